// Reading a file into an editor in place of its document or at its caret, and writing the
// document, by format: PGF, RTF, text in 8-bit code pages, UTF-16 in either byte order and
// UTF-8.
#include "actions/DocumentFileIO.h"

#include <sys/stat.h>

#include <algorithm>

#include "editing/PagoraEdit.h"
#include "formats/RTFSignature.h"
#include "model/PGFFormat.h"
#include "model/PlainText.h"
#include "platform/CodePages.h"
#include "platform/FileIO.h"
#include "platform/TextEncoding.h"
#include "rtfexport/RTFViewerWriting.h"
#include "rtfimport/RTFEditorReading.h"
#include "rtfimport/RTFReaderProperties.h"

namespace pagora {

namespace {

// How far the zero-byte test for UTF-16 without a mark looks.
constexpr std::size_t kUTF16ProbeBytes = 500;

bool StartsWith(std::string_view bytes, std::string_view prefix) noexcept { return bytes.starts_with(prefix); }

// Unicode text as UTF-16; false for UTF-16 of odd length (a truncated file).
bool DecodeUnicodeText(std::string_view bytes, TPGTextFileEncoding encoding, std::u16string& text) {
  if (encoding == TPGTextFileEncoding::UTF8) {
    if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
    text = UTF8ToUTF16(bytes);
    return true;
  }
  if (bytes.size() % 2 != 0) return false;
  if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) bytes.remove_prefix(2);
  text = U16FromBytes(bytes);
  if (encoding == TPGTextFileEncoding::UTF16BE)
    for (char16_t& unit : text) unit = static_cast<char16_t>((unit << 8) | (unit >> 8));
  return true;
}

// What an explicit choice of format reads the bytes as.
TPGTextFileEncoding EncodingOf(TpgFileImportFilter format, std::string_view bytes) noexcept {
  switch (format) {
    case ffiTextUnicode:
      return StartsWith(bytes, "\xFE\xFF") ? TPGTextFileEncoding::UTF16BE : TPGTextFileEncoding::UTF16LE;
    case ffiTextUTF8: return TPGTextFileEncoding::UTF8;
    case ffiTextAuto: return DetectTextFileEncoding(bytes);
    default: return TPGTextFileEncoding::EightBit;
  }
}

TpgFileSaveFilter SaveFormatOf(TPGTextFileEncoding encoding) noexcept {
  switch (encoding) {
    case TPGTextFileEncoding::EightBit: return ffeTextANSI;
    case TPGTextFileEncoding::UTF8: return ffeTextUTF8;
    default: return ffeTextUnicode;
  }
}

// Unicode text read into an 8-bit style would lose what its code page lacks: such text goes
// into the style sheet's default Unicode style when there is one.
int TextStyleFor(const TCustomPagoraEdit& editor, int textStyle, std::u16string_view text) {
  const TPGStyle* sheet = editor.Style;
  if (!sheet || !sheet->TextStyles.IsValidIndex(textStyle) || sheet->TextStyles[textStyle].Unicode) return textStyle;
  if (!sheet->TextStyles.IsValidIndex(sheet->DefUnicodeStyle)) return textStyle;
  const TPGCodePage codePage = editor.PGData().StyleCodePage(textStyle);
  if (CodePageToUTF16(codePage, UTF16ToCodePage(codePage, text)) == text) return textStyle;
  return sheet->DefUnicodeStyle;
}

// What a PGF read warns of that leaves out part of the file (an undecodable picture keeps
// its bytes, and styles out of range are drawn with a fallback but written back as read).
constexpr TPGReadWarnings kPGFReadLosses{pgrwPictureClassUnknown, pgrwControlClassUnknown, pgrwRecordSkipped,
                                         pgrwStylePropertyUnknown};

// Reads text into a document of its own first, so that text that cannot be read leaves
// the editor's document alone.
bool ReplaceWithText(TCustomPagoraEdit& editor, std::string_view bytes, TPGTextFileEncoding encoding, int textStyle,
                     int paraStyle) {
  TPGDocumentSettings reader = editor;
  reader.OnItemAction = nullptr;  // the items are announced once, when they reach the editor
  reader.OnControlAction = nullptr;
  TCustomPGData read(&reader);
  TPGTextReadOptions options;
  options.TextStyle = textStyle;
  options.ParaStyle = paraStyle;
  bool ok = false;
  if (encoding == TPGTextFileEncoding::EightBit) {
    ok = ReadPlainText8(read, bytes, options);
  } else {
    std::u16string text;
    if (DecodeUnicodeText(bytes, encoding, text)) {
      options.TextStyle = TextStyleFor(editor, textStyle, text);
      ok = ReadPlainTextUTF16(read, BytesFromU16(text), options);
    }
  }
  if (!ok) {
    read.Clear();
    return false;
  }
  editor.Clear();
  editor.PGData().TakeItemsFrom(read);
  return true;
}

// Runs read with the RTF settings connected to the editor, else with a word processor's
// settings for its style sheet.
template <class Read>
bool WithRTFSettings(TCustomPagoraEdit& editor, Read read) {
  if (TPGRTFReaderProperties* connected = ConnectedRTFReading(editor)) return read(*connected);
  TPGRTFReaderProperties own;
  if (editor.Style) UseWordProcessorRTFSettings(own, *editor.Style);
  return read(own);
}

}  // namespace

bool IsTextFormat(TpgFileImportFilter format) noexcept {
  return format == ffiTextANSI || format == ffiTextUnicode || format == ffiTextAuto || format == ffiTextUTF8;
}

bool ReadDocumentFile(const std::string& fileName, std::string& bytes, std::string& error) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file";
    return false;
  }
  return ReadFileBytes(fileName, bytes, error);
}

TPGTextFileEncoding DetectTextFileEncoding(std::string_view bytes) noexcept {
  if (StartsWith(bytes, "\xFF\xFE")) return TPGTextFileEncoding::UTF16LE;
  if (StartsWith(bytes, "\xFE\xFF")) return TPGTextFileEncoding::UTF16BE;
  if (StartsWith(bytes, "\xEF\xBB\xBF")) return TPGTextFileEncoding::UTF8;
  if (bytes.size() >= 2 && bytes.size() % 2 == 0) {
    const std::string_view probe = bytes.substr(2, kUTF16ProbeBytes);
    if (const std::size_t zero = probe.find('\0'); zero != std::string_view::npos)
      return (zero + 2) % 2 == 0 ? TPGTextFileEncoding::UTF16BE : TPGTextFileEncoding::UTF16LE;
  }
  if (IsValidUTF8(bytes)) return TPGTextFileEncoding::UTF8;
  return TPGTextFileEncoding::EightBit;
}

TpgFileOpenFilter RecognizeFileFormat(std::string_view bytes, TpgFileOpenFilter chosen) {
  if (chosen == ffiCustom) return chosen;
  if (LooksLikeRTF(bytes)) return ffiRTF;
  if (LooksLikePGF(bytes)) return ffiPGF;
  return chosen;
}

bool ReplaceDocument(TCustomPagoraEdit& editor, std::string_view bytes, TpgFileOpenFilter format, int textStyle,
                     int paraStyle, TpgFileSaveFilter& recorded, const std::string& folder,
                     TPGReadCompleteness* completeness) {
  TPGReadCompleteness read = TPGReadCompleteness::Whole;
  try {
    if (format == ffiPGF) {
      // The reader takes no bytes for an empty document, but no PGF file is empty: such a
      // file lost its content, and opening it must not pass for success.
      if (bytes.empty() || !editor.LoadPGFFromStream(bytes)) return false;
      if (!(editor.ReadWarnings & kPGFReadLosses).Empty()) read = TPGReadCompleteness::WithLosses;
      recorded = ffePGF;
    } else if (format == ffiRTF) {
      // No RTF file is empty either.
      if (bytes.empty() || !WithRTFSettings(editor, [&](TPGRTFReaderProperties& properties) {
            if (LoadRTF(editor, bytes, properties, folder) != rteOK) return false;
            if (!properties.Warnings().empty()) read = TPGReadCompleteness::WithLosses;
            return true;
          }))
        return false;
      recorded = ffeRTF;
    } else {
      if (!IsTextFormat(format)) return false;
      const TPGTextFileEncoding encoding = EncodingOf(format, bytes);
      if (!ReplaceWithText(editor, bytes, encoding, textStyle, paraStyle)) return false;
      // Bytes that are no UTF-8 become replacement characters, which would be written back.
      if (encoding == TPGTextFileEncoding::UTF8 && !IsValidUTF8(bytes)) read = TPGReadCompleteness::WithLosses;
      recorded = SaveFormatOf(encoding);
    }
    if (completeness) *completeness = read;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool CanWriteDocument(TpgFileSaveFilter format) noexcept {
  return format == ffePGF || format == ffeRTF || format == ffeTextANSI || format == ffeTextUnicode ||
         format == ffeTextUTF8;
}

bool WriteDocument(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileSaveFilter format,
                   std::string* error) {
  constexpr int kLineWidth = 80;
  try {
    switch (format) {
      case ffePGF: return editor.SavePGF(fileName, false, error);
      case ffeRTF: {
        // With the settings the editor copies RTF with, else the word processor's.
        const TPGRTFWriteSettings defaults;
        const TPGRTFWriteSettings* connected = ConnectedRTFWriting(editor);
        return WriteViewerRTFFile(editor, fileName, connected ? *connected : defaults, error);
      }
      case ffeTextANSI: return editor.SaveText(fileName, kLineWidth, false, error);
      case ffeTextUnicode: return editor.SaveText(fileName, kLineWidth, true, error);
      case ffeTextUTF8: {
        TPGTextWriteOptions options;
        options.Encoding = TPGTextEncoding::UTF8;
        options.LineWidth = kLineWidth;
        return WritePlainTextFileAs(editor.PGData(), fileName, options, error);
      }
      default:
        if (error) *error = "this format cannot be written";
        return false;
    }
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

bool InsertDocument(TCustomPagoraEdit& editor, std::string_view bytes, TpgFileImportFilter format,
                    const std::string& folder) {
  try {
    if (format == ffiPGF) return !bytes.empty() && editor.LoadPGFAtCaret(bytes);
    if (format == ffiRTF)
      return !bytes.empty() && WithRTFSettings(editor, [&](TPGRTFReaderProperties& properties) {
        return InsertRTFAtCaret(editor, bytes, properties, folder);
      });
    if (!IsTextFormat(format)) return false;
    const TPGTextFileEncoding encoding = EncodingOf(format, bytes);
    if (encoding == TPGTextFileEncoding::EightBit) return bytes.empty() || editor.InsertPlainText(bytes);
    std::u16string text;
    if (!DecodeUnicodeText(bytes, encoding, text)) return false;
    return text.empty() || editor.InsertPlainTextW(text);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace pagora
