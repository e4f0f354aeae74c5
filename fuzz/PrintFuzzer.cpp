// Prints documents read from arbitrary bytes on a fake printer whose sheet, resolution,
// offsets and margins come from the input: pagination must end, cover every drawing item
// once and in order, and every page must draw, print and report its items without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/Pictures.h"
#include "layout/Pagora.h"
#include "model/PGStyle.h"
#include "printing/PGPrint.h"
#include "support/FakeCanvas.h"
#include "support/FakePrinter.h"
#include "tables/TableRegistration.h"

using namespace pagora;

namespace {

constexpr int kMaxDrawnPages = 40;

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterAllGraphicClasses();
    RegisterTableItemType();
    return true;
  }();
  (void)registered;
  if (size < 8) return 0;
  const std::uint8_t mode = data[0];
  const int ppi = (mode & 1) ? 600 : 96;
  const int width = 40 + data[1] * 16;   // 40..4120 device pixels
  const int height = 20 + data[2] * 16;  // 20..4100
  const std::string_view bytes(reinterpret_cast<const char*>(data + 8), size - 8);

  TPGStyle sheet;
  sheet.TextStyles[1].Unicode = true;
  // Paragraph styles that keep lines together and with the next, so that inputs reach them.
  sheet.ParaStyles.Add().Options = {pgpaoKeepLinesTogether};
  sheet.ParaStyles.Add().Options = {pgpaoKeepWithNext};
  sheet.ParaStyles.Add().Options = {pgpaoKeepLinesTogether, pgpaoKeepWithNext};
  TPagora viewer;
  viewer.SetStyle(&sheet);
  viewer.TopMargin = data[3] % 64;
  viewer.BottomMargin = data[4] % 64;
  (void)viewer.LoadPGFFromStream(bytes);
  // Pictures and controls with a least height per page from the input can be cut.
  TCustomPGFormattedData& doc = viewer.PGData();
  for (int i = 0; i < doc.CountItems(); ++i)
    if (auto* rect = dynamic_cast<TPGRectItemInfo*>(&doc.MutableItemAt(i))) rect->MinHeightOnPage = data[5] % 80;

  test::FakePrinter printer(width, height, ppi);
  printer.Geometry_.OffsetX = data[6] % 40;
  printer.Geometry_.OffsetY = data[7] % 40;
  printer.Geometry_.PageWidth = std::max(1, width - 2 * printer.Geometry_.OffsetX);
  printer.Geometry_.PageHeight = std::max(1, height - 2 * printer.Geometry_.OffsetY);
  printer.MakesCopies = mode & 2;
  TPGPrint print(&printer);
  print.LeftMarginMM = print.RightMarginMM = (mode >> 2) % 8 * 5;
  print.TopMarginMM = print.BottomMarginMM = (mode >> 5) * 5;
  print.MirrorMargins = mode & 4;
  print.AssignSource(viewer);
  (void)print.FormatPages();

  const TCustomMainPtblPGData& d = print.Data();
  const int draws = d.DrawItemCount();
  if (draws > 0 && print.PageCount() == 0) Fail("a document with content has no page");
  int previous = -1;
  for (const TPGPageInfo& page : print.Pages()) {
    if (page.StartDrawItem < previous || page.StartDrawItem >= draws) Fail("pages out of order");
    if (page.StartDrawItem == previous && page.StartPart == 0) Fail("an empty page");
    previous = page.StartDrawItem;
  }
  test::FakeCanvas canvas;
  const int pages = std::min(print.PageCount(), kMaxDrawnPages);
  for (int p = 1; p <= pages; ++p) {
    print.DrawPage(p, canvas, false, false);
    canvas.Log.clear();
    const TPGPageItemRange range = d.PageItemRange(p);
    if (range.FirstItem > range.LastItem || range.LastItem >= d.CountItems()) Fail("page range outside the document");
  }
  print.DrawPreview(1, canvas, {0, 0, 100, 140});
  (void)print.PrintPages(1, pages, "fuzz", 1 + (mode & 1), mode & 8);
  print.SetSoftPageBreaks();
  return 0;
}
