// Opens and inserts arbitrary bytes as a document file the way the file actions do: read as
// what they hold (the native format and RTF by their first bytes), else as the line chosen
// (text in each encoding, autodetection included). Whatever the bytes, the document
// keeps its structure, and a file that cannot be read leaves the document exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "actions/DocumentFileIO.h"
#include "editing/EditingTestSupport.h"
#include "model/DocumentCheck.h"
#include "model/PGFFormat.h"

using namespace pagora;

namespace {

std::string Pgf(TCustomPGData& data) {
  std::string out;
  TPGFSaveArgs args;
  if (!SavePGFToStream(data, out, args)) abort();
  return out;
}

void CheckStructure(TCustomPGData& data) {
  std::string why;
  if (!CheckDocumentStructure(data, &why)) {
    std::fprintf(stderr, "broken document: %s\n", why.c_str());
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the format and whether the file replaces or is inserted.
  static constexpr TpgFileOpenFilter kFormats[] = {ffiPGF,      ffiRTF,         ffiTextAuto,
                                                   ffiTextANSI, ffiTextUnicode, ffiTextUTF8};
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const TpgFileOpenFilter format = RecognizeFileFormat(bytes, kFormats[data[0] % 6]);
  const bool insert = (data[0] & 0x80) != 0;

  test::TEditorFixture f;
  f.Load({"0:before", "p1:2:unicode text"});
  const std::string before = Pgf(f.Data());
  bool read = false;
  if (insert) {
    read = InsertDocument(f.editor, bytes, format);
  } else {
    TpgFileSaveFilter recorded = ffePGF;
    read = ReplaceDocument(f.editor, bytes, format, 0, 0, recorded);
  }
  CheckStructure(f.Data());
  if (!read && Pgf(f.Data()) != before) {
    std::fprintf(stderr, "a file that could not be read changed the document\n");
    abort();
  }
  (void)DetectTextFileEncoding(bytes);
  return 0;
}
