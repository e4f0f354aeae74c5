// Page setups no person would choose but a settings file or a broken printer driver can
// hand over: margins, header and footer positions and printer geometries at 0, negative,
// huge and the ends of 32 bits. Formatting, cutting into pages, drawing, previewing and
// printing stay defined (the sanitizer builds run this) and end.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "editing/EditingTestSupport.h"
#include "printing/PGPrint.h"
#include "support/FakeCanvas.h"
#include "support/FakePrinter.h"

namespace pagora {
namespace {

const int kHostile[] = {0, -1, 1, 1000000, INT_MAX, INT_MIN, INT_MAX / 2, -INT_MAX};

// A short document with a page break, printed page by page.
void FormatDrawAndPrint(test::FakePrinter& printer, const std::function<void(TPGPrint&)>& setUp) {
  test::TEditorFixture f;
  f.Load({"0:first page text that wraps over a few lines if the page is narrow", "^0:second page"});
  TPGPrint print(&printer);
  setUp(print);
  print.AssignSource(f.editor);
  (void)print.FormatPages();
  test::FakeCanvas canvas;
  const int pages = std::min(print.PageCount(), 5);
  for (int p = 1; p <= pages; ++p) print.DrawPage(p, canvas, true, false);
  print.DrawPreview(1, canvas, {0, 0, 200, 280});
  (void)print.PrintPages(1, pages, "values", 1, false);
}

TEST(PageSetupValues, HostileMarginsAndHeaderPositions) {
  int TPGPrint::*const kFields[] = {&TPGPrint::LeftMarginMM,   &TPGPrint::RightMarginMM, &TPGPrint::TopMarginMM,
                                    &TPGPrint::BottomMarginMM, &TPGPrint::HeaderYMM,     &TPGPrint::FooterYMM};
  for (int TPGPrint::*field : kFields)
    for (const int value : kHostile)
      for (const bool mirror : {false, true}) {
        SCOPED_TRACE(std::to_string(value));
        test::FakePrinter printer(794, 1123);
        FormatDrawAndPrint(printer, [&](TPGPrint& print) {
          print.*field = value;
          print.MirrorMargins = mirror;
        });
      }
  // Every margin at once.
  for (const int value : kHostile) {
    SCOPED_TRACE(std::to_string(value));
    test::FakePrinter printer(794, 1123);
    FormatDrawAndPrint(printer, [&](TPGPrint& print) {
      print.LeftMarginMM = print.RightMarginMM = print.TopMarginMM = print.BottomMarginMM = value;
    });
  }
}

TEST(PageSetupValues, HostilePrinterGeometries) {
  int TPrinterGeometry::*const kFields[] = {&TPrinterGeometry::PpiX,       &TPrinterGeometry::PpiY,
                                            &TPrinterGeometry::OffsetX,    &TPrinterGeometry::OffsetY,
                                            &TPrinterGeometry::PaperWidth, &TPrinterGeometry::PaperHeight,
                                            &TPrinterGeometry::PageWidth,  &TPrinterGeometry::PageHeight};
  for (int TPrinterGeometry::*field : kFields)
    for (const int value : kHostile) {
      SCOPED_TRACE(std::to_string(value));
      test::FakePrinter printer(794, 1123);
      printer.Geometry_.*field = value;
      FormatDrawAndPrint(printer, [](TPGPrint&) {});
    }
}

}  // namespace
}  // namespace pagora
