/*
 * Maps format names and file extensions to Format values, and reads or writes a document by
 * sending each Format to one of the library's plain-text, PGF or RTF readers and writers.
 * ReadDocument fills in a generic message when a reader fails without one, and for RTF can keep a
 * partly read document when the caller passes stoppedBy. WriteDocument sends RTF and both PGF
 * forms to their own writers and every other format through the plain-text writer. For 8-bit
 * output it first checks whether the code page loses characters.
 */
#include "Formats.h"

#include <algorithm>
#include <cctype>

#include "model/CPGData.h"
#include "model/PGFFormat.h"
#include "model/PlainText.h"
#include "platform/FileIO.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"
#include "rtfexport/RTFWriter.h"
#include "rtfimport/RTFReaderProperties.h"

namespace pagora::cli {

namespace {

// Returns the text from the last dot on, dot included, in lower case. It is empty when there is no
// dot, or when the last dot lies before the last slash, in a folder name: "dir.v2/Notes.TXT" gives
// ".txt", "dir.v2/notes" gives "". Only '/' counts as a separator.
std::string LowerExtension(std::string_view path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(path.substr(dot));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// The library reports a UTF-16 text of odd length with its fixed message; say what it means.
void ExplainReadError(std::string& error) {
  // The added text goes on only when error equals the fixed message exactly, so other reasons pass
  // through unchanged.
  if (error == msg::CantPerformUnicode) error += " (UTF-16 text with an odd number of bytes: the file is truncated)";
}

// Whether 8-bit output in the document's code page replaces characters of its UTF-16 text
// (8-bit items are written as they are stored).
bool LosesCharactersIn8Bit(const TCustomPGData& data) {
  const TPGCodePage codePage = data.DefCodePage();
  // Converts each Unicode text item to the code page and stops at the first one reported lossy.
  // Items without pgifUnicode are skipped, since they are already 8-bit.
  for (int n = 0; n < data.CountItems(); ++n) {
    if (!data.ItemAt(n).IsText() || !data.ItemAt(n).HasFlag(pgifUnicode)) continue;
    bool lossy = false;
    (void)UTF16ToCodePage(codePage, U16FromBytes(data.TextOf(n)), &lossy);
    if (lossy) return true;
  }
  return false;
}

}  // namespace

std::optional<Format> FormatFromName(std::string_view name) {
  if (name == "text") return Format::Text;
  if (name == "utf16") return Format::UTF16;
  if (name == "utf8") return Format::UTF8;
  if (name == "pgf") return Format::PGF;
  if (name == "pgf-binary") return Format::PGFBinary;
  if (name == "rtf") return Format::RTF;
  return std::nullopt;
}

std::optional<Format> InputFormatForPath(std::string_view path) {
  // A .txt input has its encoding found from the file. A .txt output is always 8-bit Text, because
  // DetectedText cannot be written by choice.
  if (LowerExtension(path) == ".txt") return Format::DetectedText;
  if (LowerExtension(path) == ".pgf") return Format::PGF;
  if (LowerExtension(path) == ".rtf") return Format::RTF;
  return std::nullopt;
}

std::optional<Format> OutputFormatForPath(std::string_view path) {
  if (LowerExtension(path) == ".txt") return Format::Text;
  if (LowerExtension(path) == ".pgf") return Format::PGF;
  if (LowerExtension(path) == ".rtf") return Format::RTF;
  return std::nullopt;
}

namespace {

// RTF into the document, its styles found or added; linked pictures only from the file's
// own folder.
bool ReadRTFDocument(TCustomPGData& data, const std::string& path, std::string& error, std::string* stoppedBy) {
  TPGRTFReaderProperties reader;
  reader.UnicodeMode = pgruMixed;
  reader.TextStyleMode = pgrsAddIfNeeded;
  reader.ParaStyleMode = pgrsAddIfNeeded;
  reader.LoadLinkedPictures = true;
  // The reader's modes allow mixed Unicode and 8-bit text, and add any text or paragraph style the
  // document lacks.
  const TPGRTFErrorCode code = reader.ReadRTFFile(path, data);
  if (code == rteOK) return true;
  if (code == rteNotRTF) {
    // Nothing was read: no output is made from it.
    error = "it is not RTF (an RTF document begins with {\\rtf)";
    return false;
  }
  // The bytes are read only to get the file layer's reason for the failure. If they read fine
  // after all, the RTF reader's own fault is reported instead.
  if (code == rteFileError) {
    // Why the file could not be opened, as the other formats tell it.
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
  }
  error = std::string("the RTF reader stopped: ") + RTFErrorName(code);
  // Without stoppedBy, any other reader fault is a failure. With it, what was read stays in the
  // document, the call returns true, and the fault goes both there and in error.
  if (!stoppedBy) return false;
  *stoppedBy = error;
  return true;
}

}  // namespace

bool ReadDocument(TCustomPGData& data, const std::string& path, Format format, TPGCodePage codePage, std::string& error,
                  std::string* stoppedBy) {
  TPGTextReadOptions options;
  options.CodePage = codePage;
  bool ok = false;
  switch (format) {
    case Format::Text: ok = ReadPlainText8File(data, path, options, &error); break;
    case Format::UTF16: ok = ReadPlainTextUTF16File(data, path, options, &error); break;
    case Format::UTF8: {
      // The library has no file reader for UTF-8 alone.
      std::string bytes;
      if (!ReadFileBytes(path, bytes, error)) return false;
      ok = ReadPlainTextUTF8(data, bytes, options);
      if (!ok) error = "the text could not be added to the document";
      break;
    }
    case Format::DetectedText: ok = ReadPlainTextFileDetect(data, path, options, &error); break;
    case Format::PGF:
    // One loader serves both PGF forms, since it reads either one.
    case Format::PGFBinary: ok = LoadPGFFile(data, path, nullptr, nullptr, nullptr, &error); break;
    case Format::RTF: ok = ReadRTFDocument(data, path, error, stoppedBy); break;
  }
  // Some readers can fail without a message, so a generic one is set before the odd-length
  // explanation is checked.
  if (!ok) {
    if (error.empty()) error = "the file could not be read";
    ExplainReadError(error);
  }
  return ok;
}

bool WriteDocument(TCustomPGData& data, const std::string& path, Format format, std::string& error, bool* lossy) {
  // Cleared first, so RTF and PGF outputs always report no loss.
  if (lossy) *lossy = false;
  if (format == Format::RTF) {
    // As the word processor writes it: a style sheet, and 8-bit text beside Unicode.
    TPGRTFWriter writer(data);
    writer.Options = TPGRTFOptions{pgrtfSaveStyleSheet, pgrtfDuplicateUnicode, pgrtfSaveJpegAsJpeg};
    return writer.WriteRTFFile(path, false, &error);
  }
  if (format == Format::PGF || format == Format::PGFBinary) {
    IPGDataOwner* owner = data.Owner();
    TPGFOptions options{pgfoSavePicturesBody, pgfoSaveControlsBody, pgfoSaveTextStyles, pgfoSaveParaStyles,
                        pgfoSaveDocProperties};
    if (format == Format::PGFBinary) options.Include(pgfoSaveBinary);
    // The PGF options reach the saver only through the owner. With no owner, SavePGFFile runs
    // without the options set here.
    if (owner) owner->SetPGFOptions(options);
    return SavePGFFile(data, path, {}, &error);
  }
  TPGTextWriteOptions options;
  switch (format) {
    case Format::PGF:
    case Format::PGFBinary:
    case Format::RTF: break;
    case Format::Text:
    case Format::DetectedText:
      options.Encoding = TPGTextEncoding::EightBit;
      // Checked before writing, as the writer replaces lost characters with "?".
      if (lossy) *lossy = LosesCharactersIn8Bit(data);
      break;
    case Format::UTF16:
      options.Encoding = TPGTextEncoding::UTF16;
      options.WriteBOM = true;
      break;
    case Format::UTF8: options.Encoding = TPGTextEncoding::UTF8; break;
  }
  return WritePlainTextFileAs(data, path, options, &error);
}

}  // namespace pagora::cli
