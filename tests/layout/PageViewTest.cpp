// The page view and the zoom: the sheet placed for windows of every width, a document laid out
// at the page's text width and mapped through the sheet, and a zoom that lays out and paints at
// its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "layout/PageView.h"
#include "layout/Pagora.h"
#include "model/DeviceScale.h"
#include "model/PGStyle.h"
#include "support/FakeCanvas.h"
#include "support/FakeHost.h"

namespace pagora {
namespace {

using test::FakeCanvas;
using test::FakeHost;

// A4 at 96 pixels per inch with 20 mm margins: 794 by 1123, margins of 76, text 642 wide.
TPGPageView A4() { return {true, 794, 1123, 76, 76, 76, 76}; }

TPGDeviceScale ScaleFor(int devicePpi) {
  TPGDeviceScale scale;
  scale.DevicePpiX = scale.DevicePpiY = devicePpi;
  return scale;
}

TEST(PageFrame, PlacesTheSheetForEveryWindow) {
  struct Case {
    const char* Name;
    TPGPageView View;
    int DevicePpi, Client, DocWidth, DocHeight;
    TPGPageFrame Expected;
  };
  // The document's own margins: 5 on every side (left, top and bottom count here).
  const Case cases[] = {
      // Wider than sheet and desk: centred, no horizontal scrolling.
      {"wide window", A4(), 96, 1200, 642, 100, {203, 16, 794, 1123, 274, 87, 826, 1155}},
      // Narrower: the desk's edge shows left, and the window scrolls across the rest.
      {"narrow window", A4(), 96, 600, 642, 100, {16, 16, 794, 1123, 87, 87, 826, 1155}},
      // A table wider than the text area widens the sheet.
      {"wide document", A4(), 96, 600, 900, 100, {16, 16, 1052, 1123, 87, 87, 1084, 1155}},
      // Longer than a page: the sheet holds the text and the bottom margin.
      {"long document", A4(), 96, 1200, 642, 3000, {203, 16, 794, 3142, 274, 87, 826, 3174}},
      // At 200 % everything is twice the size, the desk's gap too.
      {"zoomed", A4(), 192, 2000, 1284, 200, {206, 32, 1588, 2246, 353, 179, 1652, 2310}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPGPageFrame f = ComputePageFrame(c.View, ScaleFor(c.DevicePpi), c.Client, c.DocWidth, c.DocHeight, 5, 5, 5);
    const TPGPageFrame& e = c.Expected;
    EXPECT_EQ(f.SheetLeft, e.SheetLeft);
    EXPECT_EQ(f.SheetTop, e.SheetTop);
    EXPECT_EQ(f.SheetWidth, e.SheetWidth);
    EXPECT_EQ(f.SheetHeight, e.SheetHeight);
    EXPECT_EQ(f.OriginX, e.OriginX);
    EXPECT_EQ(f.OriginY, e.OriginY);
    EXPECT_EQ(f.ScrollWidth, e.ScrollWidth);
    EXPECT_EQ(f.ScrollHeight, e.ScrollHeight);
  }
}

TEST(PageFrame, HostileSizesStayInRange) {
  for (const int v : {INT_MIN, -1, 0, INT_MAX}) {
    SCOPED_TRACE(v);
    const TPGPageView view{true, v, v, v, v, v, v};
    EXPECT_GE(view.TextWidth(), 1);
    for (const int ppi : {1, 96, 16384}) {
      const TPGPageFrame f = ComputePageFrame(view, ScaleFor(ppi), v, v, v, v, v, v);
      EXPECT_GE(f.SheetWidth, 0);
      EXPECT_GE(f.SheetHeight, 0);
      EXPECT_GE(f.ScrollWidth, f.SheetWidth);
      EXPECT_GE(f.ScrollHeight, f.SheetHeight);
    }
  }
}

class PageViewTest : public testing::Test {
protected:
  PageViewTest() {
    viewer.SetStyle(&sheet);
    host.Client = {1200, 800};
  }
  void Show() {
    viewer.AttachHost(&host);
    viewer.Format();
  }
  TPagoraPGData& Data() { return viewer.PGData(); }
  // The widest line of the document as laid out.
  int WidestLine() {
    int widest = 0;
    for (int d = 0; d < Data().DrawItemCount(); ++d) {
      const TPGDrawLineInfo di = Data().DrawItem(d);
      widest = std::max(widest, di.Left + di.Width);
    }
    return widest;
  }

  TPGStyle sheet;
  FakeHost host;
  TPagora viewer;
};

TEST_F(PageViewTest, TheDocumentIsAsWideAsThePagesTextAndSitsOnTheSheet) {
  std::string words;
  for (int i = 0; i < 200; ++i) words += "word ";
  Data().AppendText(words, 0, 0);
  Show();
  EXPECT_GT(WidestLine(), 1000) << "without the page view the text fills the window";

  viewer.SetPageView(A4());
  EXPECT_LE(WidestLine(), 5 + 642) << "the lines break at the text area's width";
  EXPECT_GT(WidestLine(), 5 + 600);
  const TPGPageFrame frame = viewer.PageFrame();
  EXPECT_EQ(frame.SheetLeft, (1200 - 794) / 2);
  // The first letter is at the sheet's left margin, and a click there finds it.
  EXPECT_EQ(viewer.DocumentToClient({5, 5}).X, frame.SheetLeft + 76);
  EXPECT_EQ(viewer.DocumentToClient({5, 5}).Y, 16 + 76);
  EXPECT_EQ(viewer.FindItemAtClientPoint(frame.SheetLeft + 76 + 2, 16 + 76 + 4), 0);
  EXPECT_EQ(viewer.FindItemAtClientPoint(frame.SheetLeft - 20, 16 + 76 + 4), -1) << "the desk holds no text";

  // A narrower window scrolls sideways across the sheet instead of wrapping anew.
  const int widest = WidestLine();
  host.Client = {500, 800};
  viewer.Resized();
  EXPECT_EQ(WidestLine(), widest);
  EXPECT_EQ(viewer.ScrollWidth(), 794 + 32);
  viewer.SetHPos(100);
  EXPECT_EQ(viewer.DocumentToClient({5, 5}).X, 16 + 76 - 100);

  viewer.SetPageView({});
  EXPECT_EQ(viewer.DocumentToClient({5, 5}).X, 5);
}

TEST_F(PageViewTest, TheDeskAndTheSheetArePaintedBeforeTheDocument) {
  Data().AppendText("text", 0, 0);
  Show();
  viewer.SetPageView(A4());
  FakeCanvas canvas;
  viewer.Paint(canvas, {0, 0, 1200, 800});
  const auto desk = std::find_if(canvas.Log.begin(), canvas.Log.end(),
                                 [](const std::string& line) { return line.find("FF000010") != std::string::npos; });
  ASSERT_NE(desk, canvas.Log.end()) << "the desk in the button-shadow colour";
  const auto text = std::find_if(canvas.Log.begin(), canvas.Log.end(),
                                 [](const std::string& line) { return line.find("\"text\"") != std::string::npos; });
  ASSERT_NE(text, canvas.Log.end());
  EXPECT_LT(desk, text);
}

TEST_F(PageViewTest, ZoomLaysOutAndPaintsAtItsSize) {
  Data().AppendText("zoom", 0, 0);
  Show();
  const TPGDrawLineInfo at100 = Data().DrawItem(0);
  viewer.SetZoom(200);
  EXPECT_EQ(host.CanvasPpi, 192);
  const TPGDrawLineInfo at200 = Data().DrawItem(0);
  // Fonts of twice the pixel size, each letter's width rounded on its own.
  EXPECT_NEAR(at200.Width, 2 * at100.Width, 4);
  EXPECT_NEAR(at200.Height, 2 * at100.Height, 2);

  // The usual levels, and the limits.
  struct Step {
    int From, Steps, To;
  };
  for (const Step s : {Step{100, 1, 110}, Step{100, -1, 90}, Step{105, 1, 110}, Step{105, -1, 100}, Step{100, 3, 150},
                       Step{500, 1, 500}, Step{25, -1, 25}, Step{30, -1, 25}}) {
    viewer.SetZoom(s.From);
    viewer.ZoomBy(s.Steps);
    EXPECT_EQ(viewer.Zoom(), s.To) << s.From << " by " << s.Steps;
  }
  for (const int hostile : {INT_MIN, -5, 0, 100000, INT_MAX}) {
    viewer.SetZoom(hostile);
    EXPECT_GE(viewer.Zoom(), TCustomPagora::kMinZoom);
    EXPECT_LE(viewer.Zoom(), TCustomPagora::kMaxZoom);
  }
  viewer.SetZoom(100);
  EXPECT_EQ(Data().DrawItem(0).Width, at100.Width) << "back at 100 % the layout is the first one";
}

}  // namespace
}  // namespace pagora
