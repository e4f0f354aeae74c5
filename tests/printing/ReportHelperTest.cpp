// The report helper: a document of its own laid out page by page with heights chosen per
// page, drawn on any canvas with its links reported.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/PGStyle.h"
#include "printing/ReportHelper.h"
#include "support/FakeCanvas.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

// Every height in these tests is built from this line height.
constexpr int kLine = 16;  // Arial 10 pt on the fake canvas at 96 ppi

class ReportHelperTest : public testing::Test {
protected:
  ReportHelperTest() {
    // The count taken before Add is the index of the style added next, which has Jump set and so
    // serves as the link style.
    linkStyle = sheet.TextStyles.Count();
    sheet.TextStyles.Add().Jump = true;
    // The helper's control gets the fixture's style sheet, so the link style index is valid in its
    // documents.
    helper.Pagora().Style = &sheet;
  }
  // n paragraphs of one short line each.
  void Lines(int n) {
    TReportPGData& d = helper.Pagora().PGData();
    // Each call appends one item in style 0, and each item is laid out as its own 16 px line here.
    for (int k = 0; k < n; ++k) d.AppendText8("line " + std::to_string(k), 0, 0);
  }

  TPGStyle sheet;
  int linkStyle = 0;
  TPGReportHelper helper;
  test::FakeCanvas canvas;
};

TEST_F(ReportHelperTest, ADocumentThatFitsGivesOnePageThenNoMore) {
  Lines(3);
  helper.Init(canvas, 400);
  EXPECT_TRUE(helper.FormatNextPage(1000));
  EXPECT_EQ(helper.PageCount(), 1);
  // The only page holds all three lines, 3 * 16 = 48 px.
  EXPECT_EQ(helper.LastPageHeight(), 3 * kLine);
  // Once nothing is left to lay out, FormatNextPage returns false and adds no page.
  EXPECT_FALSE(helper.FormatNextPage(1000));
  EXPECT_EQ(helper.PageCount(), 1);
}

TEST_F(ReportHelperTest, EachPageHasTheRoomOfItsOwnHeightLessTheMargins) {
  helper.Pagora().TopMargin = 8;
  helper.Pagora().BottomMargin = 8;
  Lines(20);
  helper.Init(canvas, 400);
  // 10 lines of room, then 5.
  EXPECT_TRUE(helper.FormatNextPage(10 * kLine + 16));
  EXPECT_EQ(helper.PageCount(), 2);
  EXPECT_EQ(helper.GetPageStart(2).ItemNo, 10);
  // A height of 96 leaves 80 px, five lines, so the third page starts at item 15; the last five
  // lines then fit and the call after that returns false.
  EXPECT_TRUE(helper.FormatNextPage(5 * kLine + 16));
  EXPECT_EQ(helper.GetPageStart(3).ItemNo, 15);
  EXPECT_TRUE(helper.FormatNextPage(10 * kLine + 16));
  EXPECT_FALSE(helper.FormatNextPage(10 * kLine + 16));
  EXPECT_EQ(helper.PageCount(), 3);
  // The control keeps its margins: they live in the page geometry only.
  EXPECT_EQ(helper.Pagora().TopMargin, 8);
  EXPECT_EQ(helper.Pagora().BottomMargin, 8);
  // The top margin appears only as the document's 8 px offset, while the first item itself is
  // placed at 0.
  EXPECT_EQ(helper.Data().DocTopPx, 8);
  EXPECT_EQ(helper.Data().DrawItem(0).Top, 0);
}

TEST_F(ReportHelperTest, AnEmptyDocumentHasNoPage) {
  helper.Init(canvas, 400);
  EXPECT_FALSE(helper.FormatNextPage(1000));
  EXPECT_EQ(helper.PageCount(), 0);
}

TEST_F(ReportHelperTest, InitStartsANewLayoutAndCountsIt) {
  Lines(4);
  helper.Init(canvas, 400);
  EXPECT_TRUE(helper.FormatNextPage(2 * kLine));
  const int number = helper.FormattingNumber();
  helper.Init(canvas, 400);
  // Each Init increments the formatting number by one and drops the pages laid out so far.
  EXPECT_EQ(helper.FormattingNumber(), number + 1);
  EXPECT_EQ(helper.PageCount(), 0);
  EXPECT_TRUE(helper.FormatNextPage(1000));
  EXPECT_EQ(helper.PageCount(), 1);
}

TEST_F(ReportHelperTest, ColoursAreKeptUnlikePrinting) {
  // The helper's default keeps colours, while the print component's default is pgcmPrinterColor.
  EXPECT_EQ(helper.ColorMode, pgcmColor);
  EXPECT_EQ(TPGPrint().ColorMode, pgcmPrinterColor);
}

TEST_F(ReportHelperTest, LinksReportWhereTheyAreDrawnOnTheirPage) {
  helper.Pagora().TopMargin = 4;
  TReportPGData& d = helper.Pagora().PGData();
  d.AppendText8("first", 0, 0);
  d.AppendText8("second", 0, 0);
  d.AppendText8("link", linkStyle, -1);
  helper.Init(canvas, 400);
  // A room of kLine + 4 less the 4 px top margin holds one line, so each call lays out one line as
  // a page.
  ASSERT_TRUE(helper.FormatNextPage(kLine + 4));
  ASSERT_TRUE(helper.FormatNextPage(kLine + 4));
  std::vector<std::pair<int, TRect>> links;
  helper.OnDrawHyperlink = [&](TPGReportHelper&, const TCustomPGData& data, int itemNo, const TRect& r) {
    // A link in the top-level text is reported with the helper's own document.
    EXPECT_EQ(&data, &helper.Pagora().PGData());
    links.emplace_back(itemNo, r);
  };
  helper.DrawPage(1, canvas, false, false);
  // Page 1 holds no link, so drawing it must not call the handler.
  EXPECT_TRUE(links.empty());
  helper.DrawPage(2, canvas, false, false);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].first, 2);
  // On the page, the second line's row starts below the top margin.
  EXPECT_EQ(links[0].second.Top, 4);
  EXPECT_EQ(links[0].second.Height(), kLine);
}

TEST_F(ReportHelperTest, LinksInTableCellsReportWithTheirCellsDocument) {
  TReportPGData& d = helper.Pagora().PGData();
  d.AppendText8("before", 0, 0);
  // The table has one row of two cells and is appended after the "before" line; the link is the
  // second item of the second cell's own document.
  auto table = std::make_unique<TPGTableItemInfo>(1, 2, &d);
  TPGTableCellData* cell = table->GetCellAt(0, 1);
  cell->Clear();
  cell->AppendText8("plain ", 0, 0);
  cell->AppendText8("cell link", linkStyle, -1);
  d.AppendItem("", std::move(table));
  helper.Init(canvas, 400);
  ASSERT_TRUE(helper.FormatNextPage(1000));
  std::vector<std::pair<const TCustomPGData*, int>> links;
  std::vector<TRect> rects;
  helper.OnDrawHyperlink = [&](TPGReportHelper&, const TCustomPGData& data, int itemNo, const TRect& r) {
    links.emplace_back(&data, itemNo);
    rects.push_back(r);
  };
  helper.DrawPage(1, canvas, false, false);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_NE(links[0].first, &d) << "reported with the cell's document";
  // The item number counts within the cell's document, not the outer one.
  EXPECT_EQ(links[0].second, 1);
  // Below the first line, inside the table's second column.
  EXPECT_GE(rects[0].Top, kLine);
  EXPECT_GT(rects[0].Left, 100);
}

TEST_F(ReportHelperTest, APreviewScalesTheWholePageIntoTheRectangle) {
  Lines(2);
  helper.Init(canvas, 400);
  ASSERT_TRUE(helper.FormatNextPage(1000));
  // The log is cleared so that the first entry seen comes from DrawPreview itself.
  canvas.Log.clear();
  helper.DrawPreview(1, canvas, {10, 10, 110, 110});
  ASSERT_FALSE(canvas.Log.empty());
  EXPECT_EQ(canvas.Log.front(), "brush 00FFFFFF solid");
  bool mapped = false;
  // A "map" entry shows that the whole page was scaled into the 100 x 100 rectangle instead of
  // drawn at full size.
  for (const std::string& line : canvas.Log) mapped = mapped || line.rfind("map ", 0) == 0;
  EXPECT_TRUE(mapped);
}

}  // namespace
}  // namespace pagora
