// The print preview control on a fake window: zoom switching, zoom from the window's size,
// scroll ranges and page placement, painting, the page picture, and page navigation.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editing/EditingTestSupport.h"
#include "platform/PagoraError.h"
#include "printing/PGPrint.h"
#include "printing/PrintPreview.h"
#include "support/FakeCanvas.h"
#include "support/FakeHost.h"
#include "support/FakePrinter.h"

namespace pagora {
namespace {

using test::FakeCanvas;
using test::FakeHost;
using test::FakePrinter;
using test::TEditorFixture;

// A page picture that counts how often it was made and marks where it was drawn.
class CountingPageCache : public IPGPageImageCache {
public:
  // Renders counts calls to Render; Sizes keeps each requested size in call order, so a test can
  // read the latest picture's size from its back.
  int Renders = 0;
  std::vector<TSize> Sizes;

  // The page is drawn into a throwaway FakeCanvas, so the drawing code runs but its output never
  // reaches the window's canvas log; the rectangle passed to drawPage starts at the origin and
  // spans the requested size.
  void Render(TSize size, const std::function<void(ICanvas&, const TRect&)>& drawPage) override {
    ++Renders;
    Sizes.push_back(size);
    FakeCanvas picture;
    drawPage(picture, {0, 0, size.cx, size.cy});
  }
  // Logs an empty raster image at the page rectangle, which shows in a paint log as "image ...
  // 0x0".
  void Draw(ICanvas& canvas, const TRect& rect) override { canvas.DrawImage(rect, TRasterImage{}); }
};

// An editor's document of a given number of lines, paginated on a 600 x 800 sheet with
// margins of 20 mm (76 px at 96 ppi): 40 lines of 16 px a page.
class PrintPreviewTest : public testing::Test {
protected:
  // The host is attached first so that cursor, focus and client-size queries made by later calls
  // all go to the fake host.
  PrintPreviewTest() { preview.AttachHost(&host); }

  // The printer, if given, is swapped in before formatting, and the preview is attached only after
  // FormatPages, so it sees finished pages. At 40 lines a page, 10 lines make one page and 100
  // make three (40, 40, 20).
  void Paginate(int lines, FakePrinter* on = nullptr) {
    std::vector<std::string> text;
    for (int k = 0; k < lines; ++k) text.push_back("0:line" + std::to_string(k));
    f.Load(text);
    if (on) print.SetPrinter(on);
    print.AssignSource(f.editor);
    print.FormatPages();
    preview.SetPGPrint(&print);
  }

  TEditorFixture f;
  FakePrinter printer{600, 800};
  TPGPrint print{&printer};
  FakeHost host;  // 300 x 200
  TPGPrintPreview preview;
};

TEST_F(PrintPreviewTest, ClicksSwitchBetweenHundredAndTheAlternativeZoom) {
  // A step sets a percentage (> 0) or clicks (0); then the zoom, the alternative and the
  // cursor telling which way the next click goes.
  struct Step {
    int set;
    int zoom, alternative;
    TCursorId cursor;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"a click at 100 goes to 50 and back, 50 stays the alternative",
       {{100, 100, 50, kCursorZoomOut}, {0, 50, 50, kCursorZoomIn}, {0, 100, 50, kCursorZoomOut}}},
      {"setting 100 from 75 makes 75 the alternative",
       {{75, 75, 50, kCursorZoomIn}, {100, 100, 75, kCursorZoomOut}, {0, 75, 75, kCursorZoomIn}}},
      {"a click away from 100 goes to 100 and remembers where it came from",
       {{200, 200, 50, kCursorZoomOut}, {0, 100, 200, kCursorZoomIn}, {0, 200, 200, kCursorZoomOut}}},
  };
  Paginate(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same state, zoom 100 with 50 as the alternative, whatever the
    // previous case left behind.
    preview.SetZoomPercent(100);
    preview.SetZoomPercent(50);
    preview.SetZoomPercent(100);  // the alternative is 50 again
    for (const Step& s : c.steps) {
      // A positive value sets a percentage; zero stands for a click.
      if (s.set > 0) preview.SetZoomPercent(s.set);
      else preview.Click();
      EXPECT_EQ(preview.ZoomMode(), TPGPreviewZoomMode::Percentage);
      EXPECT_EQ(preview.ZoomPercent(), s.zoom);
      EXPECT_EQ(preview.AlternativeZoom(), s.alternative);
      // The cursor shows the direction of the next click: at 100 with 50 as the alternative it
      // zooms out, and at 100 with 200 as the alternative it zooms in.
      EXPECT_EQ(host.CursorShape, s.cursor);
    }
  }
}

TEST_F(PrintPreviewTest, ClicksAreReleasesInsideAndDoNothingWithoutSwitching) {
  Paginate(10);
  preview.SetZoomPercent(50);
  preview.SetZoomPercent(100);
  int changes = 0;
  preview.OnZoomChanged = [&](TCustomPGPrintPreview&) { ++changes; };

  // Pressing the button gives the window focus even before any click is decided.
  preview.MouseDown(mbLeft, {}, 10, 10);
  EXPECT_TRUE(host.Focused);
  preview.MouseUp(mbLeft, {}, 400, 10);  // outside the 300 x 200 window
  EXPECT_EQ(preview.ZoomPercent(), 100);

  preview.MouseDown(mbLeft, {}, 10, 10);
  // A release inside the window counts as a click even away from the press point, so 100 goes to
  // its alternative 50 and fires one change.
  preview.MouseUp(mbLeft, {}, 20, 20);
  EXPECT_EQ(preview.ZoomPercent(), 50);
  EXPECT_EQ(changes, 1);
  preview.SetZoomPercent(50);
  EXPECT_EQ(changes, 1) << "the same zoom again is no change";

  // With no click mode, the cursor falls back to the default and a full press and release leaves
  // the zoom alone.
  preview.SetClickMode(pgcmNone);
  EXPECT_EQ(host.CursorShape, kCursorDefault);
  preview.MouseDown(mbLeft, {}, 10, 10);
  preview.MouseUp(mbLeft, {}, 10, 10);
  EXPECT_EQ(preview.ZoomPercent(), 50);
}

// Worked case at 300 x 200: (300 - 57) * 100 / 600 = 40 and (200 - 57) * 100 / 800 = 17, so 17
// wins. At 30 x 30 both terms are negative and the zoom is held at 1.
TEST_F(PrintPreviewTest, FullPageAndPageWidthZoomFollowTheWindowsSize) {
  // Full page: the smaller of (width - 17 - 40) * 100 / page width and (height - 17 - 40) *
  // 100 / page height; page width: (width - 40) * 100 / page width. Percentages are whole.
  struct Case {
    const char* what;
    TPGPreviewZoomMode mode;
    TSize client;
    int ppi;  // the printer's; the page is 600 x 800 screen pixels at every resolution
    int zoom;
  };
  const std::vector<Case> cases = {
      {"full page, the height decides", TPGPreviewZoomMode::FullPage, {300, 200}, 96, 17},
      {"full page, the width decides", TPGPreviewZoomMode::FullPage, {400, 2000}, 96, 57},
      {"full page, above 100 %", TPGPreviewZoomMode::FullPage, {700, 900}, 96, 105},
      {"full page, a printer of twice the screen's resolution", TPGPreviewZoomMode::FullPage, {700, 900}, 192, 105},
      {"full page in a window smaller than its margins", TPGPreviewZoomMode::FullPage, {30, 30}, 96, 1},
      {"page width", TPGPreviewZoomMode::PageWidth, {340, 200}, 96, 50},
      {"page width, the height does not count", TPGPreviewZoomMode::PageWidth, {640, 50}, 96, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sheet is given in printer pixels, scaled by ppi, so at 192 ppi it is 1200 x 1600 yet
    // still 600 x 800 on screen and gives the same 105.
    FakePrinter sheet(600 * c.ppi / 96, 800 * c.ppi / 96, c.ppi);
    Paginate(10, &sheet);
    preview.SetZoomMode(c.mode);
    host.Client = c.client;
    // Resized recomputes the zoom from host.Client in the fitting modes.
    preview.Resized();
    EXPECT_EQ(preview.ZoomPercent(), c.zoom);
    // The page size is truncated like the zoom: at 17 % it is 600 * 17 / 100 = 102 by 800 * 17 /
    // 100 = 136.
    EXPECT_EQ(preview.PageSizeAtZoom(), (TSize{600 * c.zoom / 100, 800 * c.zoom / 100}));
    // The fixture's printer is restored and the preview detached before the local sheet goes out
    // of scope, so the next case starts clean.
    print.SetPrinter(&printer);
    preview.SetPGPrint(nullptr);
  }
}

TEST_F(PrintPreviewTest, TheZoomIsComputedWhenTheComponentComesAndKeptInPercentageMode) {
  // The client size is set before Paginate because the full-page zoom is computed the moment the
  // component is attached.
  host.Client = {700, 900};
  Paginate(10);
  EXPECT_EQ(preview.ZoomPercent(), 105) << "full page from the start";
  preview.SetZoomPercent(80);
  host.Client = {300, 200};
  // In percentage mode a resize keeps the chosen 80 instead of fitting the page again.
  preview.Resized();
  EXPECT_EQ(preview.ZoomPercent(), 80);
}

// Full page at 17 % is 102 x 136, centred at (300 - 102) / 2 = 99 and (200 - 136) / 2 = 32, and
// ignores the scroll values. Page width at 43 % is 258 x 344, with a height range of 344 + 40 =
// 384; scrolling 3 units moves its top from 20 to -10. At 20 % the page is 120 x 160 in a 160 x
// 200 range, centred across the 300 px window at 90.
TEST_F(PrintPreviewTest, ScrollRangesAndThePagesPlaceFollowTheMode) {
  // The page is centred in the larger of the window (300 x 200) and the scroll range, and
  // moved by the scroll position (vertical units of 10 pixels).
  struct Case {
    const char* what;
    TPGPreviewZoomMode mode;
    int zoom;  // for the percentage mode
    int hPos, vUnits;
    TSize range;
    TRect page;
  };
  const std::vector<Case> cases = {
      {"full page does not scroll", TPGPreviewZoomMode::FullPage, 0, 50, 5, {10, 10}, {99, 32, 201, 168}},
      {"page width (43 %) scrolls down only", TPGPreviewZoomMode::PageWidth, 0, 0, 0, {10, 384}, {21, 20, 279, 364}},
      {"page width, scrolled", TPGPreviewZoomMode::PageWidth, 0, 50, 3, {10, 384}, {21, -10, 279, 334}},
      {"percentage, the page with its margins",
       TPGPreviewZoomMode::Percentage,
       50,
       0,
       0,
       {340, 440},
       {20, 20, 320, 420}},
      {"percentage, scrolled", TPGPreviewZoomMode::Percentage, 50, 15, 2, {340, 440}, {5, 0, 305, 400}},
      {"percentage, a page smaller than the window is centred",
       TPGPreviewZoomMode::Percentage,
       20,
       0,
       0,
       {160, 200},
       {90, 20, 210, 180}},
  };
  Paginate(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both positions are zeroed first so that no case inherits the previous case's scroll while
    // its mode is being set.
    preview.SetHPos(0);
    preview.SetVPos(0);
    if (c.mode == TPGPreviewZoomMode::Percentage) preview.SetZoomPercent(c.zoom);
    else preview.SetZoomMode(c.mode);
    preview.SetHPos(c.hPos);
    preview.SetVPos(c.vUnits);
    EXPECT_EQ((TSize{preview.ScrollWidth(), preview.ScrollHeight()}), c.range);
    EXPECT_EQ(preview.PageRect(), c.page);
  }
}

// Each case lacks finished pages in a different way, and each must leave only the background fill
// over the 300 x 200 client area.
TEST_F(PrintPreviewTest, WithoutPagesToShowOnlyTheBackgroundIsPainted) {
  struct Case {
    const char* what;
    bool assign, format, withPrinter;
  };
  const std::vector<Case> cases = {
      {"no print component", false, false, true},
      {"a component never formatted", true, false, true},
      {"a component formatted without a printer", true, true, false},
  };
  f.Load({"0:text"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The component lives only for one case, so the preview is detached from it before the loop
    // moves on.
    TPGPrint component(c.withPrinter ? &printer : nullptr);
    component.AssignSource(f.editor);
    if (c.format) component.FormatPages();
    preview.SetPGPrint(c.assign ? &component : nullptr);
    FakeCanvas canvas;
    preview.Paint(canvas);
    EXPECT_EQ(canvas.Log, (std::vector<std::string>{"brush FF000010 solid", "fillrect 0,0-300,200"}));
    EXPECT_FALSE(preview.Ready());
    preview.SetPGPrint(nullptr);
  }
}

// Once its component is destroyed, the preview must hold a null pointer, and painting afterwards
// must not touch the freed component.
TEST_F(PrintPreviewTest, APreviewLetsGoOfAComponentThatIsDestroyed) {
  f.Load({"0:text"});
  auto component = std::make_unique<TPGPrint>(&printer);
  component->AssignSource(f.editor);
  component->FormatPages();
  preview.SetPGPrint(component.get());
  ASSERT_TRUE(preview.Ready());
  component.reset();
  EXPECT_EQ(preview.PGPrint(), nullptr);
  FakeCanvas canvas;
  preview.Paint(canvas);
  EXPECT_FALSE(preview.Ready());
  // And a component that outlives its preview forgets it.
  TPGPrint longer(&printer);
  {
    // The preview is destroyed at the end of this block while longer lives on, so longer's own
    // destruction at the end of the test must not reach the gone preview.
    TPGPrintPreview shortLived;
    shortLived.SetPGPrint(&longer);
  }
}

// The margins at 50 % are 76 / 2 = 38 px, so the print area runs from 20 + 38 = 58 to 320 - 38 =
// 282 and 420 - 38 = 382. The shadow is the page moved 4 px right and down.
TEST_F(PrintPreviewTest, APageIsPaintedWithShadowBorderAndPrintArea) {
  CountingPageCache cache;
  preview.SetPageImageCache(&cache);
  Paginate(10);
  preview.SetZoomPercent(50);  // the page at 20,20-320,420; its print area 38 px in
  preview.SetMarginsPen({clGray, 1, TPenStyle::Dot});
  FakeCanvas canvas;
  preview.Paint(canvas);
  EXPECT_EQ(canvas.Log, (std::vector<std::string>{
                            "brush FF000010 solid", "fillrect 0,0-300,200",                             // background
                            "brush FF000015 solid", "fillrect 24,24-324,424",                           // shadow
                            "clip 20,20-320,420", "image 20,20-320,420 0x0",                            // page
                            "pen FF00000D 2 solid", "brush 1FFFFFFF clear", "rectangle 20,20-320,420",  // border
                            "pen 00808080 1 dot", "brush 1FFFFFFF clear", "rectangle 58,58-282,382",    // print area
                        }));
  // A save depth of zero means every canvas save made while painting was restored.
  EXPECT_EQ(canvas.SaveDepth(), 0);
}

TEST_F(PrintPreviewTest, APageThatFailsToDrawLeavesTheCanvasBalanced) {
  Paginate(10);
  // The handler saves the canvas and then throws, so Paint must both catch the error and undo the
  // unbalanced save.
  print.OnPagePrepaint = [](TCustomPGPrint&, int, ICanvas& canvas, bool, const TRect&, const TRect&) {
    canvas.Save();
    throw EPagoraError("header failed");
  };
  FakeCanvas canvas;
  EXPECT_NO_THROW(preview.Paint(canvas));
  EXPECT_EQ(canvas.SaveDepth(), 0);
  // The last log entry must be the page border at PageRect, which shows that painting went on
  // after the failed page.
  EXPECT_EQ(canvas.Log.back(),
            "rectangle " + std::to_string(preview.PageRect().Left) + "," + std::to_string(preview.PageRect().Top) +
                "-" + std::to_string(preview.PageRect().Right) + "," + std::to_string(preview.PageRect().Bottom))
      << "the border is still drawn";
}

TEST_F(PrintPreviewTest, ThePagePictureIsMadeAgainOnlyWhenWhatItShowsChanged) {
  struct Step {
    const char* what;
    std::function<void()> change;
    bool rendered;
  };
  const std::vector<Step> steps = {
      {"the first paint", [] {}, true},
      {"a repaint", [] {}, false},
      {"scrolling moves the picture only", [this] { preview.SetVPos(3); }, false},
      {"another page", [this] { preview.NextPage(); }, true},
      {"another zoom", [this] { preview.SetZoomPercent(60); }, true},
      {"formatting again, same page and size", [this] { print.FormatPages(); }, true},
  };
  CountingPageCache cache;
  preview.SetPageImageCache(&cache);
  // 100 lines give three pages, so NextPage has a page to move to.
  Paginate(100);
  preview.SetZoomPercent(50);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const int before = cache.Renders;
    s.change();
    FakeCanvas canvas;
    preview.Paint(canvas);
    EXPECT_EQ(cache.Renders - before, s.rendered ? 1 : 0);
  }
  // The last render was made at 60 %: 600 * 60 / 100 = 360 by 800 * 60 / 100 = 480.
  EXPECT_EQ(cache.Sizes.back(), (TSize{360, 480}));
}

TEST_F(PrintPreviewTest, PagesAreDrawnDirectlyWithoutCachingOrWhenTooLargeToKeep) {
  struct Case {
    const char* what;
    bool cachePageImage;
    int zoom;
    bool cached;
  };
  const std::vector<Case> cases = {
      {"caching", true, 100, true},
      {"caching off", false, 100, false},
      {"a page too large for a picture", true, 2000, false},  // 12000 x 16000 pixels
  };
  Paginate(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new cache for each case, so Renders counts only that case's single paint.
    CountingPageCache cache;
    preview.SetPageImageCache(&cache);
    preview.CachePageImage = c.cachePageImage;
    preview.SetZoomPercent(c.zoom);
    FakeCanvas canvas;
    preview.Paint(canvas);
    EXPECT_EQ(cache.Renders, c.cached ? 1 : 0);
    // A direct draw leaves a "map" entry in the log; a cached one leaves only the image.
    const bool mapped = std::any_of(canvas.Log.begin(), canvas.Log.end(),
                                    [](const std::string& line) { return line.rfind("map ", 0) == 0; });
    EXPECT_EQ(mapped, !c.cached) << "a page drawn directly is mapped onto the window's canvas";
  }
  preview.SetPageImageCache(nullptr);
}

TEST_F(PrintPreviewTest, NavigationStaysWithinThePages) {
  // 100 lines at 40 a page give 40, 40 and 20 lines.
  Paginate(100);  // three pages
  ASSERT_EQ(preview.PageCount(), 3);
  struct Step {
    const char* what;
    void (TCustomPGPrintPreview::*move)();
    int page;
  };
  const std::vector<Step> steps = {
      {"prior on the first page", &TCustomPGPrintPreview::PriorPage, 1},
      {"next", &TCustomPGPrintPreview::NextPage, 2},
      {"last", &TCustomPGPrintPreview::LastPage, 3},
      {"next on the last page", &TCustomPGPrintPreview::NextPage, 3},
      {"prior", &TCustomPGPrintPreview::PriorPage, 2},
      {"first", &TCustomPGPrintPreview::FirstPage, 1},
  };
  for (const Step& s : steps) {
    (preview.*s.move)();
    EXPECT_EQ(preview.PageNo(), s.page) << s.what;
  }
  // ShowPage clamps its argument to the range 1 to PageCount: 0 and -5 show page 1, and 99 shows
  // page 3.
  for (const auto& [asked, shown] : std::vector<std::pair<int, int>>{{0, 1}, {-5, 1}, {2, 2}, {99, 3}}) {
    preview.ShowPage(asked);
    EXPECT_EQ(preview.PageNo(), shown) << "ShowPage(" << asked << ")";
  }

  // The loop leaves page 3 shown; after reformatting to a single page, PagesChanged must bring the
  // shown page back to 1.
  f.Load({"0:one page now"});
  print.FormatPages();
  preview.PagesChanged();
  EXPECT_EQ(preview.PageNo(), 1) << "the page shown went with the pages";
}

TEST_F(PrintPreviewTest, TheWheelScrollsAndWithCtrlZooms) {
  Paginate(10);
  // At 100 % the range is 640 x 840, larger than the 300 x 200 window, so the wheel has room to
  // scroll.
  preview.SetZoomPercent(100);  // 640 x 840: scrolls
  host.Lines = 3;
  EXPECT_TRUE(preview.MouseWheel(-2, {}));
  EXPECT_EQ(preview.VPos(), 4) << "two units a notch";
  EXPECT_EQ(preview.ZoomPercent(), 100);

  struct Case {
    int from, notches, zoom;
  };
  // With Ctrl each notch changes the zoom by 10, held between 10 and 500: 495 + 20 stops at 500,
  // 15 - 10 stops at 10, and 10 - 50 stays at 10.
  for (const Case& c : std::vector<Case>{{100, 1, 110}, {100, -3, 70}, {495, 2, 500}, {15, -1, 10}, {10, -5, 10}}) {
    preview.SetZoomPercent(c.from);
    // The true result means the wheel event was handled both when scrolling and when zooming.
    EXPECT_TRUE(preview.MouseWheel(c.notches, TShiftState{ssCtrl}));
    EXPECT_EQ(preview.ZoomPercent(), c.zoom) << c.from << " by " << c.notches;
  }
}

}  // namespace
}  // namespace pagora
