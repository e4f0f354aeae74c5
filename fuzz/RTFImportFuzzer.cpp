// Reads arbitrary bytes as RTF into a document, in the reading modes the first byte picks,
// appended or inserted at an item, and checks that the document keeps its structure and
// that a read adds no more styles than its bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "model/CPGData.h"
#include "model/DocumentCheck.h"
#include "model/PGStyle.h"
#include "rtfimport/RTFReaderProperties.h"

using namespace pagora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::string rtf(reinterpret_cast<const char*>(data + 1), size - 1);

  TPGStyle sheet;
  TPGDocumentSettings settings;
  settings.Style = &sheet;
  TCustomPGData doc(&settings);
  doc.AppendText("before", 0, 0);
  doc.AppendText("after", 0, 0);

  TPGRTFReaderProperties reader;
  reader.UnicodeMode = static_cast<TPGReaderUnicode>(mode % 3);
  reader.TextStyleMode = static_cast<TPGReaderStyleMode>((mode / 3) % 3);
  reader.ParaStyleMode = static_cast<TPGReaderStyleMode>((mode / 9) % 3);
  reader.IgnorePictures = (mode & 0x40) != 0;
  const int stylesBefore = sheet.TextStyles.Count();
  std::istringstream in(rtf);
  if (mode & 0x80) {
    int at = 1;
    (void)reader.ReadRTFIntoData(in, doc, at);
  } else {
    (void)reader.ReadRTFStream(in, doc);
  }
  std::string why;
  if (!CheckDocumentStructure(doc, &why)) std::abort();
  // A read adds styles for the formats it meets, within its bound.
  if (sheet.TextStyles.Count() - stylesBefore > 5000) std::abort();
  return 0;
}
