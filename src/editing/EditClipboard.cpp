// Pasting: the clipboard's formats in their order of preference, each read defensively, so
// that a bad block inserts nothing and leaves the document and its history as they were;
// and the primary selection's text where the middle button clicks.
#include <cstdint>
#include <exception>

#include "editing/PagoraEdit.h"
#include "graphics/Pictures.h"
#include "platform/CodePages.h"
#include "platform/TextEncoding.h"

namespace pagora {

namespace {

// The native format on the clipboard: a 32-bit little-endian length, then that many bytes.
// Only the announced bytes count (the block may be padded); a length past the block's end
// makes it unreadable.
bool UnwrapPGFBlock(std::string_view block, std::string_view& stream) {
  // Fewer than four bytes cannot even hold the length, so such a block is unreadable.
  if (block.size() < 4) return false;
  std::uint32_t length = 0;
  // The four length bytes are read from the last to the first, each shifted in below the ones
  // before, so the first byte ends up lowest: bytes 05 00 00 00 give a length of 5.
  for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(block[static_cast<std::size_t>(i)]);
  // The size is at least 4 here, so subtracting cannot wrap, and the announced length is never
  // added to anything. A 10-byte block accepts lengths 0 to 6.
  if (length > block.size() - 4) return false;
  stream = block.substr(4, length);
  return true;
}

}  // namespace

// An exception thrown while inserting counts as failure, the same as a false result. Either way
// the editor beeps and the caller gets false.
bool TCustomPagoraEdit::GuardedPaste(const std::function<bool()>& insert) {
  bool done = false;
  try {
    done = insert();
  } catch (const std::exception&) {
    done = false;
  }
  if (!done) Beep();
  return done;
}

bool TCustomPagoraEdit::ClipboardHasPGFData() const { return Clipboard() && Clipboard()->HasFormat(TClipFormat::PGF); }

bool TCustomPagoraEdit::ClipboardHasRTFData() const { return Clipboard() && Clipboard()->HasFormat(TClipFormat::RTF); }

// True when any of the five formats that PasteClipboard tries is on the clipboard.
bool TCustomPagoraEdit::ClipboardHasPastable() const {
  const IClipboard* clipboard = Clipboard();
  if (!clipboard) return false;
  for (TClipFormat f :
       {TClipFormat::PGF, TClipFormat::RTF, TClipFormat::UnicodeText, TClipFormat::Text, TClipFormat::Bitmap})
    if (clipboard->HasFormat(f)) return true;
  return false;
}

void TCustomPagoraEdit::PasteClipboard() {
  // A cell editor open inside this one takes the paste, so only the innermost editor checks
  // whether it may edit and raises OnPaste.
  TCustomPagoraEdit& e = InnermostEditor();
  if (&e != this) {
    e.PasteClipboard();
    return;
  }
  if (!CanEditNow()) return;
  bool doDefault = true;
  // The handler receives the owning editor and may clear doDefault to do the paste itself.
  if (OnPaste) OnPaste(DocumentOwnerEditor(), doDefault);
  const IClipboard* clipboard = Clipboard();
  if (!doDefault || !clipboard) return;
  // The first format present wins, in the order native, RTF, Unicode text, ANSI text, bitmap. RTF
  // is tried only when an RTF inserter is set; otherwise the text formats are used.
  if (clipboard->HasFormat(TClipFormat::PGF)) {
    PastePGFData();
  } else if (clipboard->HasFormat(TClipFormat::RTF) && RTFInserter) {
    PasteRTFData();
  } else if (clipboard->HasFormat(TClipFormat::UnicodeText)) {
    const int style = EditData().ActiveTextStyleNo();
    const bool unicodeStyle = Style && Style->TextStyles.IsValidIndex(style) && Style->TextStyles[style].Unicode;
    // Unicode text goes in when the active text style is Unicode or no ANSI text is offered.
    // Otherwise the ANSI text is used.
    if (unicodeStyle || !clipboard->HasFormat(TClipFormat::Text)) PasteUnicodeText();
    else PasteAnsiText();
  } else if (clipboard->HasFormat(TClipFormat::Text)) {
    PasteAnsiText();
  } else if (clipboard->HasFormat(TClipFormat::Bitmap)) {
    PasteBitmapPicture(false);
  }
}

bool TCustomPagoraEdit::PastePGFData() {
  const IClipboard* clipboard = Clipboard();
  if (!clipboard) return false;
  return GuardedPaste([&] {
    // The block is held in a local string, so the stream view into it stays valid while
    // LoadPGFAtCaret reads it.
    const std::string block = clipboard->GetData(TClipFormat::PGF);
    std::string_view stream;
    return UnwrapPGFBlock(block, stream) && LoadPGFAtCaret(stream);
  });
}

bool TCustomPagoraEdit::PasteRTFData() {
  const IClipboard* clipboard = Clipboard();
  if (!clipboard || !RTFInserter) return false;
  return GuardedPaste([&] { return LoadRTFAtCaret(clipboard->GetData(TClipFormat::RTF)); });
}

bool TCustomPagoraEdit::PasteUnicodeText() {
  const IClipboard* clipboard = Clipboard();
  if (!clipboard) return false;
  return GuardedPaste([&] {
    const std::string bytes = clipboard->GetData(TClipFormat::UnicodeText);
    // A trailing odd byte is dropped because UTF-16 units are two bytes each: 7 bytes become 6,
    // which is 3 characters.
    std::u16string text = U16FromBytes(std::string_view(bytes).substr(0, bytes.size() & ~std::size_t{1}));
    // The text ends at its first NUL.
    if (const std::size_t zero = text.find(u'\0'); zero != std::u16string::npos) text.resize(zero);
    // Text that is empty after trimming inserts nothing and fails, so the editor beeps.
    return !text.empty() && InsertPlainTextW(text);
  });
}

bool TCustomPagoraEdit::PasteAnsiText() {
  const IClipboard* clipboard = Clipboard();
  if (!clipboard) return false;
  return GuardedPaste([&] {
    std::string text = clipboard->GetData(TClipFormat::Text);
    if (const std::size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    return !text.empty() && InsertPlainText(text);
  });
}

bool TCustomPagoraEdit::PastePrimarySelectionAt(int x, int y) {
  IClipboard* clipboard = Clipboard();
  // Nothing happens when the editor is read-only or the platform has no primary selection.
  if (readOnly_ || !clipboard || !clipboard->SupportsSelection()) return false;
  std::u16string text = clipboard->SelectionText();
  if (const std::size_t zero = text.find(u'\0'); zero != std::u16string::npos) text.resize(zero);
  if (text.empty()) return false;
  TPGEditPGData& data = EditData();
  ForgetChosenSubDocument();
  data.EnsureDocumentNotEmpty();
  if (!data.IsFormatted() || data.DrawItemCount() == 0) return false;
  // The window point becomes a document point, then is made relative to the data's origin, which
  // is what FindDrawItemAtPoint takes.
  const TPoint p = ClientToDocument({x, y});
  const TPoint origin = data.Origin();
  const TCustomPGFormattedData::TPosition at = data.FindDrawItemAtPoint(p.X - origin.X, p.Y - origin.Y, false);
  int item = 0, offset = 0;
  // When nothing lies under the click, nothing is pasted and the caret stays where it was.
  if (at.DrawItem < 0 || !data.DrawToItemPosition(at.DrawItem, at.Offset, item, offset)) return false;
  // The caret moves to the click first, so the text goes in where the middle button was pressed.
  data.SetCaret(item, offset);
  data.UpdateCaret(false, false);
  // As plain text, as every program pastes what another one selected.
  return GuardedPaste([&] { return InsertPlainTextW(text); });
}

bool TCustomPagoraEdit::PasteBitmapPicture(bool textAsName) {
  const IClipboard* clipboard = Clipboard();
  if (!clipboard) return false;
  return GuardedPaste([&] {
    auto picture = std::make_unique<TBitmap>();
    // A picture that cannot be decoded is not inserted (it would show as a broken picture).
    if (!picture->LoadFromBytes(clipboard->GetData(TClipFormat::Bitmap)) || picture->Pixels().Empty()) return false;
    std::string name;
    // With textAsName, the clipboard's ANSI text becomes the picture's name. PasteClipboard passes
    // false.
    if (textAsName && clipboard->HasFormat(TClipFormat::Text)) name = clipboard->GetData(TClipFormat::Text);
    return AddPictureAtCaret(std::move(name), std::move(picture), pgvaBaseline);
  });
}

}  // namespace pagora
