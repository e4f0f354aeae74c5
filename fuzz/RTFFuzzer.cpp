// Reads arbitrary bytes as RTF with every event handled, and checks that each table level
// the reader opened was closed again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "formats/RTFReader.h"

using namespace pagora;

// Returns 0 for every input. It aborts only if the table depth goes below zero or above
// kMaxRTFTableDepth, if a row ends with more than kMaxRTFCellsPerRow cells, or if levels stay open
// after the read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the handlers and options; the rest is the file.
  const std::uint8_t mode = data[0];
  const std::string_view rtf(reinterpret_cast<const char*>(data + 1), size - 1);

  TPGRTFReader reader;
  int open = 0;
  std::size_t textBytes = 0;
  // The value mode % 3 picks one of three highlight conversions. For example, mode 0x2A (42) gives
  // 0. The bits tested below overlap with this choice.
  reader.ConvertHighlight = static_cast<TPGRTFHighlightConvert>(mode % 3);
  reader.ExtractMetafileBitmaps = (mode & 0x04) != 0;
  // A nonzero default code page is set only when bit 0x08 is set.
  reader.DefCodePage = (mode & 0x08) ? 932 : 0;
  reader.OnNewText = [&](TPGRTFReader& r, const std::string& text, TPGRTFPosition) {
    textBytes += text.size();
    (void)r.State().Char;
    (void)r.CurrentCodePage();
  };
  // The Unicode text handler is installed only with bit 0x10. Without it, the reader has only
  // OnNewText to deliver text to.
  if (mode & 0x10)
    reader.OnNewUnicodeText = [&](TPGRTFReader&, const std::u16string& text, TPGRTFPosition) {
      textBytes += text.size();
    };
  // The counter open is the number of TableStart events minus the number of TableEnd events. It is
  // checked after each event, so a TableEnd before any TableStart aborts at once.
  reader.OnTable = [&](TPGRTFReader& r, TPGRTFTableEventKind k) {
    if (k == pgf_tbl_TableStart) ++open;
    if (k == pgf_tbl_TableEnd) --open;
    if (open < 0 || open > kMaxRTFTableDepth) abort();
    // Row may be null, so it is tested before its Cells are read.
    if (k == pgf_tbl_RowEnd && r.State().Row &&
        r.State().Row->Cells.size() > static_cast<std::size_t>(kMaxRTFCellsPerRow))
      abort();
  };
  if (mode & 0x20)
    reader.OnNewPicture = [&](TPGRTFReader&, const TPGRTFPicture*, std::unique_ptr<TGraphic>& g, TPGRTFPosition,
                              bool& inserted) {
      if (g) (void)g->Pixels();
      // The value of inserted follows bit 0x40, the same bit that installs OnNewObject.
      inserted = (mode & 0x40) != 0;
    };
  if (mode & 0x40)
    reader.OnNewObject = [&](TPGRTFReader&, const TPGRTFObject&, TPGRTFPosition, bool& inserted) { inserted = true; };
  reader.OnHeaderFooter = [&](TPGRTFReader&, TPGRTFHeaderFooterType, bool, bool& supported) {
    supported = (mode & 0x80) != 0;
  };
  reader.OnRequiredPageBreak = [](TPGRTFReader&) {};
  reader.OnUpdateMarker = [](TPGRTFReader& r) { (void)r.State().Para.Marker; };

  const TPGRTFErrorCode code = reader.ReadFromString(rtf);
  // Open levels are accepted only when the read ended with a handler error.
  if (code != rteHandlerError && open != 0) {
    fprintf(stderr, "%d table levels left open (code %d)\n", open, code);
    abort();
  }
  return 0;
}
