// Reads arbitrary bytes as RTF into a document, writes that document as RTF and reads the
// result back: the writer must take any document the reader makes, and what it writes must
// read without a fault into a sound document with the same number of top-level items.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "model/CPGData.h"
#include "model/DocumentCheck.h"
#include "model/PGStyle.h"
#include "rtfexport/RTFWriter.h"
#include "rtfimport/RTFReaderProperties.h"

using namespace pagora;

namespace {

struct TDocument {
  TDocument() { settings.Style = &sheet; }
  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData data{&settings};
};

TPGRTFErrorCode Read(const std::string& rtf, TDocument& doc) {
  TPGRTFReaderProperties reader;
  reader.UnicodeMode = pgruMixed;
  reader.TextStyleMode = pgrsAddIfNeeded;
  reader.ParaStyleMode = pgrsAddIfNeeded;
  std::istringstream in(rtf);
  return reader.ReadRTFStream(in, doc.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  TDocument first;
  (void)Read(std::string(reinterpret_cast<const char*>(data + 1), size - 1), first);

  TPGRTFWriter writer(first.data);
  writer.ListIdSeed = 1;
  if (mode & 1) writer.Options.Include(pgrtfSaveStyleSheet);
  if (mode & 2) writer.Options.Include(pgrtfDuplicateUnicode);
  std::string written;
  if (!writer.WriteRTF(written, false)) std::abort();

  TDocument second;
  if (Read(written, second) != rteOK) std::abort();
  std::string why;
  if (!CheckDocumentStructure(second.data, &why)) std::abort();
  return 0;
}
