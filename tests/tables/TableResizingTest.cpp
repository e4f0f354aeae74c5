// Table borders under the mouse and the cursors they ask for, and resizing columns and rows
// by dragging a border: the best sizes set, the layout that follows, undo and redo.
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TableEditorFixture.h"
#include "editing/PagoraEdit.h"
#include "layout/CPGFData.h"
#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "support/FakeCanvas.h"
#include "support/FakeHost.h"
#include "tables/CellBoxes.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"

namespace pagora {
namespace {

using TZone = TPGTableItemInfo::TPGTableBorderZone;
using TCursor = TPGTableItemInfo::TPGTableCursor;
using TSetup = std::function<void(TPGTableItemInfo&)>;

std::vector<int> V(std::initializer_list<int> v) { return v; }

// Every cell of the table gets these best sizes.
TSetup AllCells(int bestWidth, int bestHeight) {
  return [=](TPGTableItemInfo& t) {
    for (int r = 0; r < t.RowCount(); ++r)
      for (int c = 0; c < t.ColCount(); ++c)
        if (TPGTableCellData* cell = t.GetCellAt(r, c)) {
          cell->BestWidth = bestWidth;
          cell->BestHeight = bestHeight;
        }
  };
}

// Where the guide of a column border stands as the zone under the mouse reports it.
int ColumnGuide(const TPGTableItemInfo& t, int border) {
  const int y = t.Geometry().TotalHeight / 2;
  const int x = border == t.ColCount() ? t.Geometry().TotalWidth - 1
                                       : t.Geometry().ColumnOffsets[static_cast<std::size_t>(border)] - 1;
  const TZone zone = t.BorderZoneAt(x, y);
  EXPECT_EQ(zone.VerticalBorder, border);
  return zone.GuideX;
}

int RowGuide(const TPGTableItemInfo& t, int border) {
  const int x = t.Geometry().TotalWidth / 2;
  const int y = border == t.RowCount() ? t.Geometry().TotalHeight - 1
                                       : t.Geometry().RowOffsets[static_cast<std::size_t>(border)] - 1;
  const TZone zone = t.BorderZoneAt(x, y);
  EXPECT_EQ(zone.HorizontalBorder, border);
  return zone.GuideY;
}

// Every cell's best width and height, row by row ("-" for a covered slot).
std::vector<std::string> BestSizes(const TPGTableItemInfo& t) {
  std::vector<std::string> out;
  for (int r = 0; r < t.RowCount(); ++r)
    for (int c = 0; c < t.ColCount(); ++c) {
      const TPGTableCellData* cell = t.GetCellAt(r, c);
      out.push_back(cell ? std::to_string(cell->BestWidth) + "/" + std::to_string(cell->BestHeight) : "-");
    }
  return out;
}

// ---------------------------------------------------------------- a table in a viewer's document

// A document without margins, 300 pixels wide, on the fake canvas; nothing here records undo.
class TableBordersTest : public testing::Test {
protected:
  TableBordersTest() {
    RegisterTableItemType();
    settings.Style = &sheet;
    host.Canvas = &canvas;
    host.Layout.LeftMargin = host.Layout.RightMargin = host.Layout.TopMargin = host.Layout.BottomMargin = 0;
    host.Layout.AreaWidth = 300;
    host.Layout.AreaHeight = 400;
  }
  TPGTableItemInfo& Add(int rows, int cols, const TSetup& setup) {
    auto table = std::make_unique<TPGTableItemInfo>(rows, cols, &host);
    TPGTableItemInfo& t = *table;
    setup(t);
    host.AppendItem(std::string(), std::move(table));
    host.Format();
    return t;
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  test::FakeCanvas canvas;
  TCustomPGFormattedData host{&settings};
};

// Two rows of three columns, each cell 30 x 30. With the defaults (spacing 2, padding 1, no
// borders) the columns start at 2, 36, 70, the rows at 2, 36, and the table is 104 x 70: the
// edges catch 2 pixels around the middle of their 2-pixel band, the inner borders 2 pixels
// around the middle of the 2-pixel gap. Thick: border 6 and column spacing 10 put the
// columns at 8, 50, 92 in a table 132 wide, the edge band 8 and the gaps 10 wide.
TEST_F(TableBordersTest, ZonesUnderThePoint) {
  struct Case {
    const char* Name;
    bool Thick;
    int Ppi;
    int X, Y;
    int WantV, WantGuideX, WantH, WantGuideY;
  } const cases[] = {
      {"left edge", false, 96, 0, 15, 0, 1, -1, 0},
      {"left edge, inner end of its reach", false, 96, 3, 15, 0, 1, -1, 0},
      {"just inside the first cell", false, 96, 4, 15, -1, 0, -1, 0},
      {"middle of a cell", false, 96, 15, 15, -1, 0, -1, 0},
      {"first inner border, left end", false, 96, 33, 15, 1, 35, -1, 0},
      {"first inner border, right end", false, 96, 37, 15, 1, 35, -1, 0},
      {"beside the first inner border", false, 96, 38, 15, -1, 0, -1, 0},
      {"second inner border", false, 96, 69, 15, 2, 69, -1, 0},
      {"right edge", false, 96, 101, 15, 3, 103, -1, 0},
      {"last pixel of the table", false, 96, 103, 15, 3, 103, -1, 0},
      {"top edge", false, 96, 15, 0, -1, 0, 0, 1},
      {"inner horizontal border", false, 96, 15, 35, -1, 0, 1, 35},
      {"bottom edge", false, 96, 15, 69, -1, 0, 2, 69},
      {"corner of the edges", false, 96, 0, 0, 0, 1, 0, 1},
      {"crossing of inner borders", false, 96, 35, 35, 1, 35, 1, 35},
      {"left of the table", false, 96, -1, 15, -1, 0, -1, 0},
      {"right of the table", false, 96, 104, 15, -1, 0, -1, 0},
      {"above the table", false, 96, 15, -1, -1, 0, -1, 0},
      {"below the table", false, 96, 15, 70, -1, 0, -1, 0},
      {"far away", false, 96, INT_MIN, INT_MAX, -1, 0, -1, 0},
      {"thick: left edge reaches 8", true, 96, 8, 20, 0, 4, -1, 0},
      {"thick: before the gap", true, 96, 39, 20, -1, 0, -1, 0},
      {"thick: gap start", true, 96, 40, 20, 1, 45, -1, 0},
      {"thick: gap end", true, 96, 50, 20, 1, 45, -1, 0},
      {"thick: right edge", true, 96, 131, 20, 3, 128, -1, 0},
      // At 192 dpi every figure doubles: columns at 4, 72, 140 in a table 208 wide.
      {"192 dpi: left edge reaches 6", false, 192, 5, 30, 0, 2, -1, 0},
      {"192 dpi: inner border, left end", false, 192, 66, 30, 1, 70, -1, 0},
      {"192 dpi: inner border, right end", false, 192, 74, 30, 1, 70, -1, 0},
      {"192 dpi: beside it", false, 192, 65, 30, -1, 0, -1, 0},
      {"192 dpi: right edge", false, 192, 207, 30, 3, 206, -1, 0},
      {"192 dpi: outside", false, 192, 208, 30, -1, 0, -1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    host.Clear();
    TPGTableItemInfo& t = Add(2, 3, [&](TPGTableItemInfo& table) {
      AllCells(30, 30)(table);
      if (k.Thick) {
        table.BorderWidth = 6;
        table.CellHSpacing = 10;
      }
    });
    if (k.Ppi != 96) {
      const TPGDeviceScale scale{96, 96, k.Ppi, k.Ppi, 0};
      (void)t.FitToWidth(300, &scale, &host, &canvas, true);
    }
    const TZone zone = t.BorderZoneAt(k.X, k.Y);
    EXPECT_EQ(zone.VerticalBorder, k.WantV);
    if (k.WantV >= 0) {
      EXPECT_EQ(zone.GuideX, k.WantGuideX);
    }
    EXPECT_EQ(zone.HorizontalBorder, k.WantH);
    if (k.WantH >= 0) {
      EXPECT_EQ(zone.GuideY, k.WantGuideY);
    }
  }
}

TEST_F(TableBordersTest, ATableNotLaidOutOrWithoutCellsHasNoZones) {
  TPGTableItemInfo& empty = Add(0, 0, [](TPGTableItemInfo&) {});
  EXPECT_EQ(empty.BorderZoneAt(1, 1).VerticalBorder, -1);
  EXPECT_EQ(empty.BorderZoneAt(1, 1).HorizontalBorder, -1);
  EXPECT_FALSE(empty.ResizeColumnBorder(0, 10, false));
  EXPECT_FALSE(empty.ResizeRowBorder(0, 10));

  TPGTableItemInfo loose(1, 2, nullptr);
  EXPECT_EQ(loose.BorderZoneAt(0, 0).VerticalBorder, -1);
  EXPECT_FALSE(loose.ResizeColumnBorder(1, 10, false));
  EXPECT_FALSE(loose.ResizeRowBorder(1, 10));
  EXPECT_EQ(loose.GetCellAt(0, 0)->BestWidth, 0);
}

// Outside an editor a drag changes the best widths at once, with nothing to undo, and the
// host lays the table out again without being asked.
TEST_F(TableBordersTest, ADragOutsideAnEditorChangesAndLaysOutAgain) {
  TPGTableItemInfo& t = Add(1, 2, AllCells(40, 0));
  ASSERT_EQ(t.Geometry().ColumnWidths, V({40, 40}));
  ASSERT_TRUE(t.ResizeColumnBorder(1, ColumnGuide(t, 1) + 20, false));
  EXPECT_EQ(t.GetCellAt(0, 0)->BestWidth, 60);
  EXPECT_EQ(t.GetCellAt(0, 1)->BestWidth, 20);
  EXPECT_EQ(t.Geometry().ColumnWidths, V({60, 20}));
  // Sizing cursors belong to editors; selection cursors do not.
  EXPECT_EQ(t.BorderCursor(TZone{1, 0, -1, 0}, true), TCursor::None);
  EXPECT_EQ(t.BorderCursor(TZone{0, 0, -1, 0}, true), TCursor::RowSelect);
}

// Guides are device pixels of the layout, best sizes stored units: at 192 dpi a drag of 20
// device pixels adds 10 to the stored size.
TEST_F(TableBordersTest, ADragAtTwiceTheResolutionStoresUnscaledSizes) {
  TPGTableItemInfo& t = Add(1, 2, AllCells(40, 30));
  const TPGDeviceScale scale{96, 96, 192, 192, 0};
  (void)t.FitToWidth(300, &scale, &host, &canvas, true);
  ASSERT_EQ(t.Geometry().ColumnWidths, V({80, 80}));
  ASSERT_EQ(t.Geometry().RowSizes, V({60}));
  ASSERT_TRUE(t.ResizeColumnBorder(1, ColumnGuide(t, 1) + 20, false));
  EXPECT_EQ(BestSizes(t), (std::vector<std::string>{"50/30", "30/30"}));
  (void)t.FitToWidth(300, &scale, &host, &canvas, true);
  ASSERT_TRUE(t.ResizeRowBorder(1, RowGuide(t, 1) + 20));
  EXPECT_EQ(BestSizes(t), (std::vector<std::string>{"50/40", "30/40"}));
}

// ---------------------------------------------------------------- a table in an editor's document

class TableResizingTest : public test::TableEditorFixture {};

TEST_F(TableResizingTest, CursorsFollowTheZoneAndTheOptions) {
  struct Case {
    const char* Name;
    TZone Zone;
    TPGTableOptions Options;
    bool SelectionAllowed;
    TCursor Want;
  } const cases[] = {
      {"left edge", {0, 0, -1, 0}, kDefaultTableOptions, true, TCursor::RowSelect},
      {"left edge, selection not allowed", {0, 0, -1, 0}, kDefaultTableOptions, false, TCursor::None},
      {"left edge without row select", {0, 0, -1, 0}, {pgtoColSizing, pgtoColSelect}, true, TCursor::None},
      {"inner vertical border", {1, 0, -1, 0}, kDefaultTableOptions, false, TCursor::HorizontalSplit},
      {"right edge", {3, 0, -1, 0}, kDefaultTableOptions, true, TCursor::HorizontalSplit},
      {"vertical border without column sizing", {1, 0, -1, 0}, {pgtoRowSizing}, true, TCursor::None},
      {"top edge", {-1, 0, 0, 0}, kDefaultTableOptions, true, TCursor::ColSelect},
      {"top edge without column select", {-1, 0, 0, 0}, {pgtoRowSelect}, true, TCursor::None},
      {"bottom edge", {-1, 0, 2, 0}, kDefaultTableOptions, true, TCursor::VerticalSplit},
      {"horizontal border without row sizing", {-1, 0, 1, 0}, {pgtoColSizing}, true, TCursor::None},
      {"corner of left and top edge: row select first", {0, 0, 0, 0}, kDefaultTableOptions, true, TCursor::RowSelect},
      {"top edge on an inner column border: sizing first",
       {1, 0, 0, 0},
       kDefaultTableOptions,
       true,
       TCursor::HorizontalSplit},
      {"left edge on an inner row border, no selection",
       {0, 0, 1, 0},
       kDefaultTableOptions,
       false,
       TCursor::VerticalSplit},
      {"no border", {}, kDefaultTableOptions, true, TCursor::None},
  };
  TPGTableItemInfo& t = MakeTable(2, 3, AllCells(30, 0));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    t.Options = k.Options;
    EXPECT_EQ(t.BorderCursor(k.Zone, k.SelectionAllowed), k.Want);
  }
}

// Three columns of 40 pixels laid out at their best widths. A drag moves the border by the
// move from its guide (or to an absolute guide): the column after it gives up what the one
// before gains, so the table keeps its width, unless only the left column changes or the
// right edge moves. Columns never shrink below one pixel nor grow without bound.
TEST_F(TableResizingTest, PixelColumnsFollowTheDrag) {
  struct Case {
    const char* Name;
    int Border;
    int Move;
    std::optional<int> Guide;
    bool OnlyLeftColumn;
    std::vector<int> WantWidths;
  } const cases[] = {
      {"wider, the next column gives way", 1, 20, {}, false, {60, 20, 40}},
      {"narrower, the next column takes it", 2, -15, {}, false, {40, 25, 55}},
      {"only the left column", 1, 20, {}, true, {60, 40, 40}},
      {"the right edge widens the table", 3, 10, {}, false, {40, 40, 50}},
      {"past the next column's far edge", 1, 1000, {}, false, {79, 1, 40}},
      {"past the left column's left edge", 1, 0, INT_MIN, false, {1, 80, 40}},
      {"far right, only the left column", 1, 0, INT_MAX, true, {kMaxLength, 40, 40}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    // Each case drags a table of its own, appended after the last.
    TPGTableItemInfo& t = MakeTable(1, 3, AllCells(40, 0));
    ASSERT_EQ(t.Geometry().ColumnWidths, V({40, 40, 40}));
    const int widthBefore = t.Geometry().TotalWidth;
    const int guide = k.Guide ? *k.Guide : ColumnGuide(t, k.Border) + k.Move;
    ASSERT_TRUE(t.ResizeColumnBorder(k.Border, guide, k.OnlyLeftColumn));
    EXPECT_EQ(t.Geometry().ColumnWidths, k.WantWidths);
    int grown = 0;
    for (int i = 0; i < 3; ++i) {
      grown += k.WantWidths[static_cast<std::size_t>(i)] - 40;
      EXPECT_EQ(t.GetCellAt(0, i)->BestWidth, k.WantWidths[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(t.Geometry().TotalWidth, widthBefore + grown);
  }
}

// A column holding a percent cell gets percent widths for all its cells, of the room the
// columns share, and lays out at the dragged width; the column after it is left to the
// layout. A guide far right asks for the whole table, not more.
TEST_F(TableResizingTest, APercentColumnGetsPercentWidthsThatLayOutAsDragged) {
  TPGTableItemInfo& t = MakeTable(2, 2, [](TPGTableItemInfo& table) { table.GetCellAt(0, 0)->BestWidth = -30; });
  const int widthBefore = t.Geometry().TotalWidth;
  const int left = t.Geometry().ColumnWidths[0];
  ASSERT_TRUE(t.ResizeColumnBorder(1, ColumnGuide(t, 1) + 40, false));
  EXPECT_LT(t.GetCellAt(0, 0)->BestWidth, -30);
  EXPECT_EQ(t.GetCellAt(1, 0)->BestWidth, t.GetCellAt(0, 0)->BestWidth);
  EXPECT_EQ(t.GetCellAt(0, 1)->BestWidth, 0);
  EXPECT_EQ(t.GetCellAt(1, 1)->BestWidth, 0);
  EXPECT_NEAR(t.Geometry().ColumnWidths[0], left + 40, 2) << "room " << t.Geometry().TotalWidth;
  EXPECT_EQ(t.Geometry().TotalWidth, widthBefore);

  ASSERT_TRUE(t.ResizeColumnBorder(1, INT_MAX, false));
  EXPECT_EQ(t.GetCellAt(0, 0)->BestWidth, -100);
  ASSERT_TRUE(t.ResizeColumnBorder(1, INT_MIN, false));
  EXPECT_EQ(t.GetCellAt(0, 0)->BestWidth, -1);
}

// A cell spanning into the column before the border and ending there takes the new width
// itself when that column has no cell of its own; otherwise the column's own cells do and
// the spanning cell's best width is dropped.
TEST_F(TableResizingTest, ASpanningCellEndingAtTheBorder) {
  {
    SCOPED_TRACE("the span alone sets the width");
    // [S S][c]: S spans columns 0 and 1 at 100, c is 50, the table exactly 160 wide.
    TPGTableItemInfo& t = MakeTable(1, 3, [](TPGTableItemInfo& table) {
      ASSERT_TRUE(table.MergeCells(0, 0, 1, 2));
      table.GetCellAt(0, 0)->BestWidth = 100;
      table.GetCellAt(0, 2)->BestWidth = 50;
      table.BestWidth = 160;
    });
    const TPGTableCellData& span = *t.GetCellAt(0, 0);
    ASSERT_EQ(test::BoxOf(span).Width, 102);
    ASSERT_TRUE(t.ResizeColumnBorder(2, ColumnGuide(t, 2) + 20, false));
    EXPECT_EQ(span.BestWidth, 120);
    EXPECT_EQ(t.GetCellAt(0, 2)->BestWidth, 30);
    EXPECT_EQ(test::BoxOf(span).Width, 122);
    EXPECT_EQ(t.Geometry().ColumnWidths[2], 30);
    EXPECT_EQ(t.Geometry().TotalWidth, 160);
  }
  {
    SCOPED_TRACE("the column's own cell sets the width");
    // [S S][c] over [a][b][d], every cell 40 wide but S 60.
    TPGTableItemInfo& t = MakeTable(2, 3, [](TPGTableItemInfo& table) {
      AllCells(40, 0)(table);
      ASSERT_TRUE(table.MergeCells(0, 0, 1, 2));
      table.GetCellAt(0, 0)->BestWidth = 60;
    });
    ASSERT_EQ(t.Geometry().ColumnWidths, V({40, 40, 40}));
    ASSERT_TRUE(t.ResizeColumnBorder(2, ColumnGuide(t, 2) + 10, false));
    EXPECT_EQ(BestSizes(t), (std::vector<std::string>{"0/0", "-", "30/0", "40/0", "50/0", "30/0"}));
    EXPECT_EQ(t.Geometry().ColumnWidths, V({40, 50, 30}));
  }
}

// A row border sets the best height of the row above it so that the row lays out at the
// dragged height; cells spanning rows down to it do so only where the row has no cell of
// its own. Dragging above the row's top leaves no negative height.
TEST_F(TableResizingTest, RowsFollowTheDrag) {
  {
    SCOPED_TRACE("single-row cells");
    TPGTableItemInfo& t = MakeTable(2, 2, AllCells(40, 30));
    ASSERT_EQ(t.Geometry().RowSizes, V({30, 30}));
    const int heightBefore = t.Geometry().TotalHeight;
    ASSERT_TRUE(t.ResizeRowBorder(1, RowGuide(t, 1) + 25));
    EXPECT_EQ(t.Geometry().RowSizes, V({55, 30}));
    EXPECT_EQ(BestSizes(t), (std::vector<std::string>{"40/55", "40/55", "40/30", "40/30"}));
    ASSERT_TRUE(t.ResizeRowBorder(2, RowGuide(t, 2) + 10));
    EXPECT_EQ(t.Geometry().RowSizes, V({55, 40}));
    EXPECT_EQ(t.Geometry().TotalHeight, heightBefore + 35);
    ASSERT_TRUE(t.ResizeRowBorder(1, INT_MIN));
    EXPECT_EQ(t.GetCellAt(0, 0)->BestHeight, 0);
    EXPECT_GT(t.Geometry().RowSizes[0], 0);  // the text's own height
  }
  {
    SCOPED_TRACE("a spanning cell beside the row's own cell");
    TPGTableItemInfo& t = MakeTable(2, 2, [](TPGTableItemInfo& table) {
      AllCells(40, 30)(table);
      ASSERT_TRUE(table.MergeCells(0, 0, 2, 1));
    });
    ASSERT_TRUE(t.ResizeRowBorder(2, RowGuide(t, 2) + 10));
    EXPECT_EQ(BestSizes(t), (std::vector<std::string>{"40/0", "40/30", "-", "40/40"}));
    EXPECT_EQ(t.Geometry().RowSizes, V({30, 40}));
  }
  {
    SCOPED_TRACE("spanning cells alone end at the row");
    // Both cells span both rows, so the second row has no cell of its own.
    TPGTableItemInfo& t = MakeTable(2, 2, [](TPGTableItemInfo& table) {
      AllCells(40, 30)(table);
      ASSERT_TRUE(table.MergeCells(0, 0, 2, 1));
      ASSERT_TRUE(table.MergeCells(0, 1, 2, 1));
    });
    const int spanHeight = test::BoxOf(*t.GetCellAt(0, 0)).Height;
    const int heightBefore = t.Geometry().TotalHeight;
    ASSERT_TRUE(t.ResizeRowBorder(2, RowGuide(t, 2) + 20));
    EXPECT_EQ(t.GetCellAt(0, 0)->BestHeight, spanHeight + 20 - 2);
    EXPECT_EQ(t.GetCellAt(0, 1)->BestHeight, spanHeight + 20 - 2);
    EXPECT_EQ(test::BoxOf(*t.GetCellAt(0, 0)).Height, spanHeight + 20);
    EXPECT_EQ(t.Geometry().TotalHeight, heightBefore + 20);
  }
}

// Each drag is one undo step that restores every best size exactly, and the layout with it.
TEST_F(TableResizingTest, UndoAndRedoRestoreTheExactBestSizes) {
  TPGTableItemInfo& t = MakeTable(2, 3, [](TPGTableItemInfo& table) {
    AllCells(40, 30)(table);
    table.GetCellAt(1, 2)->BestWidth = 0;  // an automatic cell in the column that gives way
  });
  const std::vector<std::string> before = BestSizes(t);
  const std::vector<int> widthsBefore = t.Geometry().ColumnWidths;
  ASSERT_TRUE(t.ResizeColumnBorder(2, ColumnGuide(t, 2) + 7, false));
  const std::vector<std::string> afterColumns = BestSizes(t);
  ASSERT_NE(afterColumns, before);
  ASSERT_TRUE(t.ResizeRowBorder(1, RowGuide(t, 1) + 9));
  const std::vector<std::string> afterRows = BestSizes(t);
  const std::vector<int> widthsAfter = t.Geometry().ColumnWidths;
  const std::vector<int> heightsAfter = t.Geometry().RowSizes;

  ASSERT_TRUE(Undo());
  EXPECT_EQ(BestSizes(t), afterColumns);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(BestSizes(t), before);
  EXPECT_EQ(t.Geometry().ColumnWidths, widthsBefore);
  EXPECT_FALSE(editor.EditData().CanUndo());

  ASSERT_TRUE(Redo());
  ASSERT_TRUE(Redo());
  EXPECT_EQ(BestSizes(t), afterRows);
  EXPECT_EQ(t.Geometry().ColumnWidths, widthsAfter);
  EXPECT_EQ(t.Geometry().RowSizes, heightsAfter);
}

TEST_F(TableResizingTest, BordersThatCannotBeDraggedChangeNothing) {
  TPGTableItemInfo& t = MakeTable(2, 2, AllCells(40, 30));
  const std::vector<std::string> before = BestSizes(t);
  for (const int border : {0, -1, 3, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(border);
    EXPECT_FALSE(t.ResizeColumnBorder(border, 20, false));
    EXPECT_FALSE(t.ResizeRowBorder(border, 20));
  }
  EXPECT_EQ(BestSizes(t), before);
  EXPECT_FALSE(editor.EditData().CanUndo());
  EXPECT_EQ(host.Beeps, 0);
}

}  // namespace
}  // namespace pagora
