// An editor's document in and out of files in the formats the file actions offer: replacing
// the document, writing it, and inserting a file at the caret. No dialogs and no messages:
// each answers whether it worked, and never lets an exception out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "actions/FileFilters.h"

namespace pagora {

class TCustomPagoraEdit;

enum class TPGTextFileEncoding : std::uint8_t { EightBit, UTF16LE, UTF16BE, UTF8 };

// How "autodetect" reads a text file: a UTF-16 mark in either byte order; without one, an
// even size with a zero byte among the 500 after the first two (the zero's place tells the
// byte order); a UTF-8 mark, or valid UTF-8 (plain ASCII too, which UTF-8 writes back
// unchanged and which then takes any script); else 8-bit text.
[[nodiscard]] TPGTextFileEncoding DetectTextFileEncoding(std::string_view bytes) noexcept;

// Reads a document file whole, within the reading limit. Only regular files (or links to
// them) are documents: a named pipe or a device could keep the program waiting or reading
// without end, so they are refused before they are opened. False with the reason otherwise.
[[nodiscard]] bool ReadDocumentFile(const std::string& fileName, std::string& bytes, std::string& error);

// The text formats: 8-bit, UTF-16, UTF-8 and the one found in the file.
[[nodiscard]] bool IsTextFormat(TpgFileImportFilter format) noexcept;

// What a file's bytes are read as, whatever line of the dialog was chosen: PGF and RTF are
// known by their first bytes, so a file is never read as a format it is not. Anything else
// is read as chosen: text in the encoding chosen (or found), while a choice of PGF or RTF
// (or another format) makes that reader refuse it. The application's own formats
// (ffiCustom) are left to its handler.
[[nodiscard]] TpgFileOpenFilter RecognizeFileFormat(std::string_view bytes, TpgFileOpenFilter chosen);

// Whether a read kept everything the file holds: pictures and objects of kinds this program
// does not know, records it skips, properties of a newer version, undecodable pictures of a
// format that does not keep their bytes, or formatting past the reader's limits are lost.
// Such a document must not be written back over its file unasked.
enum class TPGReadCompleteness : std::uint8_t { Whole, WithLosses };

// Replaces the editor's document with the one in bytes, read as format (PGF, RTF or one of
// the text kinds; text in textStyle and paraStyle, a paragraph a line). recorded is the
// format that writes it back: autodetected text records the encoding it was found in. False
// when the bytes cannot be read as that format, RTF that stops at a fault included; the
// document then stays as it was. RTF is read with the editor's connected RTF settings, else
// a word processor's; folder is the file's, where its linked pictures are looked up.
// completeness, when given, tells whether everything was read.
[[nodiscard]] bool ReplaceDocument(TCustomPagoraEdit& editor, std::string_view bytes, TpgFileOpenFilter format,
                                   int textStyle, int paraStyle, TpgFileSaveFilter& recorded,
                                   const std::string& folder = {}, TPGReadCompleteness* completeness = nullptr);

// Whether WriteDocument can write format (RTF is read only for now).
[[nodiscard]] bool CanWriteDocument(TpgFileSaveFilter format) noexcept;

// Writes the whole document in format (PGF or a text kind; text lines drawn by breaks are 80
// characters). The file is replaced atomically: on failure the old file is as it was.
[[nodiscard]] bool WriteDocument(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileSaveFilter format,
                                 std::string* error = nullptr);

// Inserts the document in bytes at the caret of the editor's innermost editor, read as
// format (PGF, RTF or a text kind), as one undoable step; nothing when it cannot be read
// whole. folder as for ReplaceDocument.
[[nodiscard]] bool InsertDocument(TCustomPagoraEdit& editor, std::string_view bytes, TpgFileImportFilter format,
                                  const std::string& folder = {});

}  // namespace pagora
