// Table layout: table widths, column widths with best widths and spans, row heights with
// row spans, positions, the cells found under a point, and how little a change in one cell
// formats again.
#include <climits>
#include <memory>

#include <gtest/gtest.h>

#include "layout/CPGFData.h"
#include "model/DataOwner.h"
#include "model/PGStyle.h"
#include "support/FakeCanvas.h"
#include "tables/CellBoxes.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"

namespace pagora {
namespace {

// A document without margins whose text area is AreaWidth wide, measured on the fake canvas.
class TableLayoutTest : public testing::Test {
protected:
  TableLayoutTest() {
    RegisterTableItemType();
    settings.Style = &sheet;
    host.Canvas = &canvas;
    host.Layout.LeftMargin = host.Layout.RightMargin = host.Layout.TopMargin = host.Layout.BottomMargin = 0;
    host.Layout.AreaWidth = 300;
    host.Layout.AreaHeight = 400;
  }

  TPGTableItemInfo& Add(int rows, int cols) {
    auto table = std::make_unique<TPGTableItemInfo>(rows, cols, &host);
    TPGTableItemInfo& t = *table;
    host.AppendItem(std::string(), std::move(table));
    return t;
  }
  // A paragraph style whose left indent is the least width of an empty cell in it.
  int IndentStyle(int indent) {
    TParaInfo& p = sheet.ParaStyles.Add();
    p.LeftIndent = indent;
    return sheet.ParaStyles.Count() - 1;
  }
  // Makes the cell an empty cell that needs `width` pixels.
  void NeedWidth(TPGTableCellData& cell, int width) {
    cell.Clear();
    cell.AppendText(std::string(), 0, IndentStyle(width));
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  test::FakeCanvas canvas;
  TCustomPGFormattedData host{&settings};
};

std::vector<int> V(std::initializer_list<int> v) { return v; }

TEST_F(TableLayoutTest, AnEmptyTableIsItsBorderAndSpacing) {
  TPGTableItemInfo& t = Add(0, 0);
  t.BorderWidth = 3;
  host.Format();
  EXPECT_EQ(t.Geometry().TotalWidth, 2 * (3 + 2));
  EXPECT_EQ(t.Geometry().TotalHeight, 2 * (3 + 2));
  EXPECT_EQ(t.GetMinWidth(nullptr, nullptr, &host), 2 * (3 + 2));
}

// Widths of tables of one row: best widths of the table and its cells, and the available
// width. Defaults: no borders, spacing 2, padding 1, so the fixed part of n columns is
// 2 * (n - 1) + 4 and each column has 2 pixels of padding.
struct WidthCase {
  const char* Name;
  int AreaWidth;
  int TableBestWidth;
  std::vector<int> CellBestWidths;
  std::vector<int> CellMinWidths;
  int WantTotal;
  std::vector<int> WantColumns;
};

TEST_F(TableLayoutTest, TableAndColumnWidths) {
  const WidthCase cases[] = {
      // An automatic table fills the width; the second column takes the odd pixel.
      {"automatic", 301, 0, {0, 0}, {0, 0}, 301, {145, 146}},
      // Pixel best widths everywhere: the table is as wide as its columns, whatever the room.
      {"natural", 600, 0, {100, 50}, {10, 10}, 6 + 4 + 150, {100, 50}},
      {"natural in little room", 120, 0, {100, 50}, {10, 10}, 6 + 4 + 150, {100, 50}},
      // Half of 600; minimums that need more make the table wider than asked.
      {"half", 600, -50, {0, 0}, {0, 0}, 300, {145, 145}},
      {"half, minimums wider", 600, -50, {0, 0}, {200, 200}, 300 + (400 - 290), {200, 200}},
      // A pixel table width.
      {"pixels", 600, 200, {0, 0}, {0, 0}, 200, {95, 95}},
      // A percent column takes its share, the free column the rest.
      {"percent column", 406, 0, {-25, 0}, {0, 0}, 406, {98, 298}},
      // A pixel column keeps its width, the free one takes what is left.
      {"pixel and free", 406, 0, {100, 0}, {0, 0}, 406, {100, 296}},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.Name);
    host.Clear();
    host.Layout.AreaWidth = c.AreaWidth;
    TPGTableItemInfo& t = Add(1, static_cast<int>(c.CellBestWidths.size()));
    t.BestWidth = c.TableBestWidth;
    for (int k = 0; k < t.ColCount(); ++k) {
      NeedWidth(*t.GetCellAt(0, k), c.CellMinWidths[static_cast<std::size_t>(k)]);
      t.GetCellAt(0, k)->BestWidth = c.CellBestWidths[static_cast<std::size_t>(k)];
    }
    host.Format();
    EXPECT_EQ(t.Geometry().TotalWidth, c.WantTotal);
    EXPECT_EQ(t.Geometry().ColumnWidths, c.WantColumns);
  }
}

TEST_F(TableLayoutTest, ASpannedCellWidensTheNarrowColumnTowardsEqualShares) {
  // Row 0: one cell over both columns needing 150; row 1: columns needing 10 and 100. The
  // span's 150 is split towards shares of 75: only the narrow column grows, to 46.
  host.Layout.AreaWidth = 50;  // no room beyond the minimums
  TPGTableItemInfo& t = Add(2, 2);
  ASSERT_TRUE(t.MergeCells(0, 0, 1, 2));
  NeedWidth(*t.GetCellAt(0, 0), 150);
  NeedWidth(*t.GetCellAt(1, 0), 10);
  NeedWidth(*t.GetCellAt(1, 1), 100);
  host.Format();
  EXPECT_EQ(t.Geometry().ColumnWidths, V({46, 100}));
  EXPECT_EQ(test::BoxOf(*t.GetCellAt(0, 0)).Width, 2 + 46 + 100 + 4);  // both columns and the gap between
  // The minimum width shares the span's need in proportion to the columns instead: 14 and
  // 132, and the padding and gaps around them.
  EXPECT_EQ(t.GetMinWidth(nullptr, nullptr, &host), 6 + 4 + 14 + 132);
}

TEST_F(TableLayoutTest, ARowSpanTallerThanItsRowsGrowsThemInProportion) {
  // (0,0) spans both rows and needs 200; the right-hand cells need 30 and 60. No row of the
  // span is free, so both grow in proportion: 106 more as 35 and 71.
  TPGTableItemInfo& t = Add(2, 2);
  ASSERT_TRUE(t.MergeCells(0, 0, 2, 1));
  t.GetCellAt(0, 0)->BestHeight = 200;
  t.GetCellAt(0, 1)->BestHeight = 30;
  t.GetCellAt(1, 1)->BestHeight = 60;
  host.Format();
  EXPECT_EQ(t.Geometry().RowSizes, V({65, 131}));
  EXPECT_EQ(t.Geometry().RowOffsets, V({2, 71}));
  EXPECT_EQ(t.Geometry().TotalHeight, 10 + 90 + 106);
  EXPECT_EQ(test::BoxOf(*t.GetCellAt(0, 0)).Height, 202);
  EXPECT_EQ(test::TopOf(*t.GetCellAt(1, 1)), 71);
  EXPECT_EQ(test::BoxOf(*t.GetCellAt(1, 1)).Height, 2 + 131);
}

TEST_F(TableLayoutTest, ContentIsAlignedVerticallyInItsBox) {
  TPGTableItemInfo& t = Add(1, 4);
  t.GetCellAt(0, 0)->BestHeight = 100;
  t.GetCellAt(0, 1)->VAlign = pgcTop;
  t.GetCellAt(0, 2)->VAlign = pgcMiddle;
  t.GetCellAt(0, 3)->VAlign = pgcBottom;
  host.Format();
  const int line = t.GetCellAt(0, 1)->DocumentHeight();
  ASSERT_GT(line, 0);
  ASSERT_LT(line, 100);
  EXPECT_EQ(test::BoxOf(*t.GetCellAt(0, 1)).ContentOffsetY, 0);
  EXPECT_EQ(test::BoxOf(*t.GetCellAt(0, 2)).ContentOffsetY, (100 - line) / 2);
  EXPECT_EQ(test::BoxOf(*t.GetCellAt(0, 3)).ContentOffsetY, 100 - line);
}

TEST_F(TableLayoutTest, CellsAreFoundUnderAPointInsideTheirBoxes) {
  TPGTableItemInfo& t = Add(2, 2);
  ASSERT_TRUE(t.MergeCells(0, 1, 2, 1));
  host.Format();
  const TPGTableCellData& a = *t.GetCellAt(0, 0);
  const TPGTableCellData& span = *t.GetCellAt(0, 1);
  EXPECT_EQ(t.SubDocumentAt(test::BoxOf(a).Left + 1, test::TopOf(a) + 1), &a);
  EXPECT_EQ(t.SubDocumentAt(test::BoxOf(span).Left + 3, test::TopOf(span) + test::BoxOf(span).Height - 2),
            &span);                                                              // in the second row
  EXPECT_EQ(t.SubDocumentAt(test::BoxOf(a).Left, test::TopOf(a) + 1), nullptr);  // the edge pixel is the border's
  EXPECT_EQ(t.SubDocumentAt(test::BoxOf(a).Left - 1, test::TopOf(a)), nullptr);  // in the border spacing
  EXPECT_EQ(t.SubDocumentAt(test::BoxOf(a).Left, test::TopOf(a) + test::BoxOf(a).Height), nullptr);  // between the rows
  EXPECT_EQ(t.SubDocumentAt(-5, -5), nullptr);
  EXPECT_EQ(t.SubDocumentAt(INT_MAX, INT_MAX), nullptr);
  // The cells know where they stand in the document.
  const TPoint origin = a.Origin();
  EXPECT_EQ(origin.X, host.DrawItem(host.FirstDrawItemOf(0)).Left + test::BoxOf(a).Left + 1);
}

TEST_F(TableLayoutTest, TypingInOneCellFormatsThatCellAndMovesTheRowsBelow) {
  TPGTableItemInfo& t = Add(100, 3);
  for (int r = 0; r < 100; ++r)
    for (int c = 0; c < 3; ++c) {
      TPGTableCellData& cell = *t.GetCellAt(r, c);
      cell.Clear();
      cell.AppendText("cell text", 0, 0);
    }
  int measured = canvas.Measurements;
  host.Format();
  const int measuredByTable = canvas.Measurements - measured;
  ASSERT_TRUE(host.IsFormatted());
  const int heightBefore = host.DocumentHeight();
  const std::vector<int> offsetsBefore = t.Geometry().RowOffsets;
  const std::vector<int> widthsBefore = t.Geometry().ColumnWidths;
  TPGTableCellData& cell = *t.GetCellAt(50, 1);
  // Words enough to wrap onto more lines in the same column.
  std::string words;
  for (int k = 0; k < 30; ++k) words += "word ";
  measured = canvas.Measurements;
  cell.SpliceTextOf(0, 0, 0, words);
  host.FormatChanged();
  // One cell's text was measured (its 30 words), not the table's 300 cells.
  EXPECT_LT((canvas.Measurements - measured) * 4, measuredByTable);
  EXPECT_EQ(t.Geometry().ColumnWidths, widthsBefore);
  EXPECT_GT(t.Geometry().RowSizes[50], t.Geometry().RowSizes[49]);
  const int grown = t.Geometry().RowOffsets[51] - offsetsBefore[51];
  EXPECT_GT(grown, 0);
  EXPECT_EQ(t.Geometry().RowOffsets[50], offsetsBefore[50]);
  EXPECT_EQ(t.Geometry().RowOffsets[99] - offsetsBefore[99], grown);
  EXPECT_EQ(host.DocumentHeight(), heightBefore + grown);
  // The same layout as one made from scratch.
  const std::vector<int> rows = t.Geometry().RowOffsets;
  host.Format();
  EXPECT_EQ(t.Geometry().RowOffsets, rows);
}

TEST_F(TableLayoutTest, ANestedTableGrowsItsCellAndTheOuterTable) {
  TPGTableItemInfo& outer = Add(1, 2);
  TPGTableCellData& holder = *outer.GetCellAt(0, 0);
  holder.Clear();
  auto innerTable = std::make_unique<TPGTableItemInfo>(2, 2, &holder);
  TPGTableItemInfo& inner = *innerTable;
  holder.AppendItem(std::string(), std::move(innerTable));
  host.Format();
  ASSERT_GT(inner.Geometry().TotalHeight, 0);
  EXPECT_GE(outer.Geometry().RowSizes[0], inner.Geometry().TotalHeight);
  const int before = outer.Geometry().TotalHeight;
  for (int k = 0; k < 20; ++k) inner.GetCellAt(1, 1)->SpliceTextOf(0, 0, 0, "more words ");
  host.FormatChanged();
  EXPECT_GT(outer.Geometry().TotalHeight, before);
  EXPECT_GE(outer.Geometry().RowSizes[0], inner.Geometry().TotalHeight);
  // The inner cells' origins are in the outer document's coordinates.
  const TPoint o = inner.GetCellAt(0, 0)->Origin();
  EXPECT_GT(o.X, holder.Origin().X);
  EXPECT_GE(o.Y, holder.Origin().Y);
}

TEST_F(TableLayoutTest, HostileSizesGiveABoundedLayout) {
  const int values[] = {INT_MAX, INT_MIN, -1, 1 << 30};
  for (const int v : values) {
    SCOPED_TRACE(v);
    host.Clear();
    TPGTableItemInfo& t = Add(3, 3);
    ASSERT_TRUE(t.MergeCells(0, 0, 2, 2));
    t.CellPadding = v;
    t.BorderWidth = v;
    t.CellHSpacing = v;
    t.CellVSpacing = v;
    t.CellBorderWidth = v;
    t.BestWidth = v;
    t.GetCellAt(0, 2)->BestWidth = v;
    t.GetCellAt(2, 2)->BestHeight = v;
    host.Format();
    EXPECT_GE(t.Geometry().TotalWidth, 0);
    EXPECT_GE(t.Geometry().TotalHeight, 0);
    EXPECT_GE(host.DocumentHeight(), 0);
  }
}

}  // namespace
}  // namespace pagora
