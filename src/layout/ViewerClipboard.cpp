// Copying the viewer's selection: the native format, text and pictures, in the order
// readers look for them.
#include <new>

#include "layout/Pagora.h"
#include "model/PGFFormat.h"
#include "model/PGItem.h"
#include "model/PGStyle.h"
#include "model/PlainText.h"
#include "platform/PagoraError.h"

namespace pagora {

namespace {

// This message goes into the EPagoraError thrown when an allocation fails while the clipboard is
// being filled.
constexpr const char* kNoMemory = "No memory";

}  // namespace

// An empty string stands for both no selection and a failed write.
std::string TCustomPagora::GetSelectionText() const {
  TPGTextRange range;
  if (!SelectionData().SelectionAsItemRange(range)) return {};
  TPGTextWriteOptions o;
  o.Range = &range;
  std::string out;
  if (!WritePlainText(SelectionData(), out, o)) return {};
  return out;
}

std::u16string TCustomPagora::GetSelectionTextW() const {
  TPGTextRange range;
  if (!SelectionData().SelectionAsItemRange(range)) return {};
  TPGTextWriteOptions o;
  o.Encoding = TPGTextEncoding::UTF16;
  o.Range = &range;
  std::string bytes;
  if (!WritePlainText(SelectionData(), bytes, o)) return {};
  // The UTF-16 bytes are paired low byte first, and a trailing odd byte is dropped. Bytes 0x41
  // 0x00 become u'A'.
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return text;
}

// The result is true as soon as a text item in the range has an effective text style marked
// Unicode. Without a style sheet it is false.
bool TCustomPagora::SelectionHasUnicodeText(const TPGTextRange& range) const {
  if (!Style) return false;
  const TCustomPGFormattedData& sel = SelectionData();
  for (int i = range.FirstItem; i <= range.LastItem; ++i)
    if (sel.ItemAt(i).IsText() && Style->TextStyles[sel.EffectiveStyleOf(i)].Unicode) return true;
  return false;
}

bool TCustomPagora::CopySelection() {
  const bool pgf = Options.Contains(pgoAutoCopyPGF);
  const bool unicode = Options.Contains(pgoAutoCopyUnicodeText);
  const bool text = Options.Contains(pgoAutoCopyText);
  const bool image = Options.Contains(pgoAutoCopyImage);
  const bool rtf = Options.Contains(pgoAutoCopyRTF);
  // With no format enabled and no OnCopy, the clipboard is not touched. RTF counts only when a
  // writer is set.
  if (!(pgf || unicode || text || image || (rtf && RTFSelectionWriter) || OnCopy)) return false;
  TPGTextRange range;
  if (!SelectionData().SelectionAsItemRange(range) || !clipboard_) return false;
  // The clipboard is opened once. On an allocation failure it is closed before the error is
  // rethrown.
  if (!clipboard_->Open()) return false;
  try {
    clipboard_->Clear();
    // OnCopy runs after the clipboard is cleared and before the built-in formats are placed, so a
    // handler can add formats of its own.
    if (OnCopy) OnCopy(*this);
    if (pgf) {
      std::string stream;
      // True makes this a save of the selection only. An empty stream is not put on the clipboard.
      if (SavePGFToStream(stream, true) && !stream.empty())
        clipboard_->SetData(TClipFormat::PGF, WrapPGFForClipboard(stream));
    }
    // Every system here has wide characters, so Unicode text replaces 8-bit text.
    if (text && !unicode) clipboard_->SetData(TClipFormat::Text, GetSelectionText());
    if (image)
      if (const TGraphic* picture = GetSelectionPicture()) {
        const TRasterImage& pixels = picture->DisplayPixels();
        // An image is placed only when the selection yields a picture with pixels.
        if (!pixels.Empty()) clipboard_->SetImage(pixels);
      }
    // 8-bit text cannot hold every script: Unicode text goes along when the selection has it.
    if (unicode || (text && SelectionHasUnicodeText(range))) {
      // The text is stored as little-endian UTF-16 followed by two zero bytes: "Hi" becomes 6
      // bytes.
      const std::u16string w = GetSelectionTextW();
      std::string bytes;
      bytes.reserve(w.size() * 2 + 2);
      for (char16_t c : w) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
      }
      bytes.append(2, '\0');
      clipboard_->SetData(TClipFormat::UnicodeText, std::move(bytes));
    }
    if (rtf && RTFSelectionWriter) {
      std::string written;
      if (RTFSelectionWriter(*this, written) && !written.empty())
        clipboard_->SetData(TClipFormat::RTF, std::move(written));
    }
  } catch (const std::bad_alloc&) {
    clipboard_->Close();
    throw EPagoraError(kNoMemory);
  }
  clipboard_->Close();
  // The result is true even when some formats produced nothing.
  return true;
}

}  // namespace pagora
