// Tables in printable copies: the table laid out a second time at the printer's resolution
// beside the screen's layout of it, and the record that cuts it between rows across pages.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TableEditorFixture.h"
#include "TableTestSupport.h"
#include "editing/EditScript.h"
#include "layout/CPGFData.h"
#include "model/DataOwner.h"
#include "model/PGStyle.h"
#include "support/FakeCanvas.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"
#include "tables/TablePrint.h"
#include "tables/TableRegistration.h"
#include "tables/TableScript.h"

namespace pagora {
namespace {

// A printable copy: the source's items formatted again on a printer's canvas, as the
// printing layer makes one.
class PrintableCopy : public TCustomPGFormattedData {
public:
  PrintableCopy(IPGDataOwner* owner, TCustomPGData& source, int ppi, int width)
      : TCustomPGFormattedData(owner), printer_(ppi) {
    layout_.LeftMargin = layout_.RightMargin = layout_.TopMargin = layout_.BottomMargin = 0;
    layout_.AreaWidth = width;
    layout_.AreaHeight = 100000;
    layout_.ScreenPpi = 96;
    layout_.OwnerFlags = TPGOwnerFlags{pgofPrinting};
    ShareItemsOf(&source);
  }
  [[nodiscard]] const TPGLayoutSettings& LayoutSettings() const override { return layout_; }
  [[nodiscard]] ICanvas* FormattingCanvas() const override { return &printer_; }

  // This copy's layout of the table at item n.
  [[nodiscard]] const TPGTableGeometry& TableAt(int n) const {
    const auto& table = dynamic_cast<const TPGTableItemInfo&>(ItemAt(n));
    const TPGTableGeometry* g = table.GeometryIn(this);
    if (!g) throw std::runtime_error("the copy did not lay the table out");
    return *g;
  }

private:
  TPGLayoutSettings layout_;
  mutable test::FakeCanvas printer_;
};

// What one layout of a table measured, and its cells' layouts.
struct TCellLayout {
  int Left, Width, Height, Row, Col, ContentWidth, ContentOffsetY, DevicePpi, DocumentHeight;
  std::vector<TPGDrawLineInfo> Lines;
  friend bool operator==(const TCellLayout&, const TCellLayout&) = default;
};
struct TTableLayout {
  std::vector<int> ColumnWidths, ColumnOffsets, RowSizes, RowOffsets;
  int TotalWidth, TotalHeight, DevicePpiX, DevicePpiY;
  std::vector<TCellLayout> Cells;
  friend bool operator==(const TTableLayout&, const TTableLayout&) = default;
};

TTableLayout LayoutOf(const TPGTableGeometry& g) {
  TTableLayout s{g.ColumnWidths,       g.ColumnOffsets,      g.RowSizes, g.RowOffsets, g.TotalWidth, g.TotalHeight,
                 g.Scale().DevicePpiX, g.Scale().DevicePpiY, {}};
  for (int r = 0; r < static_cast<int>(g.RowOffsets.size()); ++r)
    for (int c = 0; c < static_cast<int>(g.ColumnOffsets.size()); ++c) {
      const TPGCellBox* box = g.BoxAt(r, c);
      if (!box) continue;
      const TCustomPGFormattedData& content = *g.ContentAt(r, c);
      TCellLayout cell{box->Left,
                       box->Width,
                       box->Height,
                       r,
                       c,
                       box->ContentWidth,
                       box->ContentOffsetY,
                       content.DeviceScale().DevicePpiX,
                       content.DocumentHeight(),
                       {}};
      for (int d = 0; d < content.DrawItemCount(); ++d) cell.Lines.push_back(content.DrawItem(d));
      s.Cells.push_back(std::move(cell));
    }
  return s;
}

// The table as its own document laid it out (the screen's).
TTableLayout LayoutOf(const TPGTableItemInfo& t) { return LayoutOf(t.Geometry()); }

// A cell's content as a layout of the table laid it out.
const TCustomPGFormattedData& CellOf(const TPGTableGeometry& g, int row, int col) { return *g.ContentAt(row, col); }

// A source document on the screen (96 ppi, 300 pixels wide) holding the tables a test adds.
class TablePrintCopyTest : public test::TableFixture {
protected:
  TablePrintCopyTest() {
    source.Canvas = &screen;
    source.Layout.LeftMargin = source.Layout.RightMargin = source.Layout.TopMargin = source.Layout.BottomMargin = 0;
    source.Layout.AreaWidth = 300;
  }
  TPGTableItemInfo& AddTable(TCustomPGData& to, int rows, int cols) {
    auto t = std::make_unique<TPGTableItemInfo>(rows, cols, &to);
    TPGTableItemInfo& table = *t;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        test::SetCellText(*table.GetCellAt(r, c), "cell " + std::to_string(r) + std::to_string(c) + " words");
    to.AppendItem(std::string(), std::move(t));
    return table;
  }

  test::FakeCanvas screen;
  TCustomPGFormattedData source{&settings};
};

TEST_F(TablePrintCopyTest, FormattingTheCopyLeavesTheTableAndItsCellsAsLaidOutOnScreen) {
  TPGTableItemInfo& table = AddTable(source, 3, 2);
  table.BorderWidth = 1;
  table.CellBorderWidth = 1;
  test::SetCellText(*table.GetCellAt(1, 1), "a longer text that wraps in its cell on the screen");
  source.Format();
  const TTableLayout screenLayout = LayoutOf(table);

  const TPGTableGeometry& shown = table.Geometry();
  PrintableCopy printable(&settings, source, 600, 1875);
  printable.Format();
  EXPECT_TRUE(LayoutOf(table) == screenLayout) << "the printer's layout landed in the screen's";
  EXPECT_EQ(&table.Geometry(), &shown);

  const TPGTableGeometry& copy = printable.TableAt(0);
  ASSERT_NE(&copy, &shown);
  EXPECT_FALSE(copy.OwnCells());
  EXPECT_EQ(copy.Container(), &printable);
  // The copy's cell layouts read the table's cells' items.
  EXPECT_EQ(CellOf(copy, 1, 1).SharedSource(), table.GetCellAt(1, 1));
  EXPECT_NE(&CellOf(copy, 1, 1), table.GetCellAt(1, 1));
  EXPECT_EQ(test::CellText(CellOf(copy, 1, 1)), test::CellText(*table.GetCellAt(1, 1)));

  // Printer pixels: 600 / 96 of the screen's. The border and spacing above the first row
  // are 1 + 2 + 1 screen pixels, the table as wide as the print area.
  const TTableLayout printed = LayoutOf(copy);
  EXPECT_EQ(printed.DevicePpiX, 600);
  EXPECT_EQ(printed.DevicePpiY, 600);
  EXPECT_EQ(printed.TotalWidth, 1875);
  EXPECT_EQ(printed.RowOffsets[0], 25);
  EXPECT_GT(printed.TotalHeight, 5 * screenLayout.TotalHeight);
  for (const TCellLayout& cell : printed.Cells) EXPECT_EQ(cell.DevicePpi, 600);

  // Formatting either one again changes nothing in the other.
  source.Format();
  printable.Format();
  EXPECT_TRUE(LayoutOf(table) == screenLayout);
  EXPECT_TRUE(LayoutOf(printable.TableAt(0)) == printed);
}

// A layout is kept by the item it measured: an item that leaves the document leaves no
// layout behind in either document, since its address may come back as another item's.
TEST_F(TablePrintCopyTest, ATableTakenOutLeavesNoLayoutBehindAndIsLaidOutAnewWhenBack) {
  source.AppendText("before", 0, 0);
  TPGTableItemInfo& table = AddTable(source, 2, 2);
  source.Format();
  PrintableCopy printable(&settings, source, 600, 1875);
  printable.Format();
  const TTableLayout screenLayout = LayoutOf(table);
  const TTableLayout printed = LayoutOf(printable.TableAt(1));
  ASSERT_NE(source.ItemLayoutOf(table), nullptr);

  std::vector<TPGItemEntry> taken = source.TakeItems(1, 1);
  EXPECT_EQ(source.ItemLayoutOf(table), nullptr);
  EXPECT_EQ(printable.ItemLayoutOf(table), nullptr);
  EXPECT_FALSE(table.Geometry().LaidOut()) << "the table still shows a dropped layout";

  source.InsertItems(1, std::move(taken));
  source.FormatChanged();
  printable.FormatChanged();
  EXPECT_TRUE(LayoutOf(table) == screenLayout);
  EXPECT_TRUE(LayoutOf(printable.TableAt(1)) == printed);
}

TEST_F(TablePrintCopyTest, TheCopyShowsAnEditInACellOnceFormattedAgain) {
  TPGTableItemInfo& table = AddTable(source, 2, 2);
  source.Format();
  PrintableCopy printable(&settings, source, 300, 940);
  printable.Format();
  const int before = printable.TableAt(0).TotalHeight;

  test::SetCellText(*table.GetCellAt(1, 0), "edited text long enough to take several lines in its column");
  source.Format();
  const TTableLayout screenLayout = LayoutOf(table);
  printable.Format();
  const TPGTableGeometry& copy = printable.TableAt(0);
  EXPECT_EQ(test::CellText(CellOf(copy, 1, 0)), "edited text long enough to take several lines in its column");
  EXPECT_GT(CellOf(copy, 1, 0).DrawItemCount(), 1);
  EXPECT_GT(copy.TotalHeight, before);
  EXPECT_TRUE(LayoutOf(table) == screenLayout);
}

TEST_F(TablePrintCopyTest, ANestedTableIsLaidOutAgainInsideTheCopysLayoutOfItsCell) {
  TPGTableItemInfo& outer = AddTable(source, 2, 2);
  TPGTableCellData& holder = *outer.GetCellAt(0, 1);
  TPGTableItemInfo& inner = AddTable(holder, 2, 1);
  source.Format();
  const TTableLayout innerOnScreen = LayoutOf(inner);
  const TTableLayout outerOnScreen = LayoutOf(outer);

  PrintableCopy printable(&settings, source, 600, 1875);
  printable.Format();
  EXPECT_TRUE(LayoutOf(inner) == innerOnScreen);
  EXPECT_TRUE(LayoutOf(outer) == outerOnScreen);

  const TCustomPGFormattedData& copyHolder = CellOf(printable.TableAt(0), 0, 1);
  const TPGTableGeometry* innerCopy = inner.GeometryIn(&copyHolder);
  ASSERT_NE(innerCopy, nullptr);
  EXPECT_EQ(inner.GeometryIn(&holder), &inner.Geometry());
  EXPECT_FALSE(innerCopy->OwnCells());
  EXPECT_EQ(innerCopy->Scale().DevicePpiY, 600);
  EXPECT_EQ(CellOf(*innerCopy, 1, 0).SharedSource(), inner.GetCellAt(1, 0));
  EXPECT_GT(innerCopy->TotalHeight, 5 * innerOnScreen.TotalHeight);
}

TEST_F(TablePrintCopyTest, OnlyACopyThatLaidTheTableOutMakesASplitRecord) {
  TPGTableItemInfo& table = AddTable(source, 2, 1);
  source.Format();
  PrintableCopy printable(&settings, source, 600, 1875);
  EXPECT_EQ(table.CreatePrintDrawItem(printable, {}, 100, 100), nullptr) << "not laid out there yet";
  printable.Format();
  EXPECT_NE(table.CreatePrintDrawItem(printable, {}, 100, 100), nullptr);
  TCustomPGFormattedData elsewhere{&settings};
  EXPECT_EQ(table.CreatePrintDrawItem(elsewhere, {}, 100, 100), nullptr);
}

// A copy's layout as drawing items and, for each table in it, the copy's layout of the table.
struct TCopyLayout {
  std::vector<TPGDrawLineInfo> Lines;
  std::vector<TTableLayout> Tables;
  int Height = 0;
  friend bool operator==(const TCopyLayout&, const TCopyLayout&) = default;
};

TCopyLayout CopyLayoutOf(const PrintableCopy& copy) {
  TCopyLayout s;
  for (int d = 0; d < copy.DrawItemCount(); ++d) s.Lines.push_back(copy.DrawItem(d));
  for (int n = 0; n < copy.CountItems(); ++n)
    if (dynamic_cast<const TPGTableItemInfo*>(&copy.ItemAt(n))) s.Tables.push_back(LayoutOf(copy.TableAt(n)));
  s.Height = copy.DocumentHeight();
  return s;
}

// Two layouts of one document, the editor's on the screen and a printable copy: edits made
// through the editor (text around the table, typing in cells, grid changes, undo and redo)
// leave the copy, laid out again where things changed, equal to a copy made anew, and the
// editor's own layout equal to a full one.
class TablePrintTwoLayoutsTest : public test::TableEditorFixture {};

TEST_F(TablePrintTwoLayoutsTest, EditsKeepBothLayoutsEqualToFreshOnes) {
  RegisterTableScriptOperations();
  MakeTable(3, 3);
  editor.EditData().AppendText("after the table", 0, 0);
  editor.Format();
  TPGDocumentSettings settings;
  settings.Style = &sheet;
  PrintableCopy copy(&settings, editor.EditData(), 300, 940);
  copy.Format();
  const char* const steps[] = {
      "caret 0 3\ntype some words before the table",
      "cell 1 1\ntype a longer text typed into the middle cell",
      "key Enter\ntype second line",
      "selectcells 0 0 1 0\ninsertrow below",
      "cell 0 2\ntype x",
      "selectcells 0 0 0 1\nmerge",
      "undo",
      "redo",
      "selectcells 2 1 0 0\ndeletecols",
      "undo\nundo",
      "caret 2 1\ntype end",
  };
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(RunEditScript(editor, step).Ok);
    const TTableLayout screen = LayoutOf(*table);
    copy.FormatChanged();
    const TCopyLayout incremental = CopyLayoutOf(copy);
    PrintableCopy fresh(&settings, editor.EditData(), 300, 940);
    fresh.Format();
    EXPECT_TRUE(incremental == CopyLayoutOf(fresh)) << "the copy lags behind the edit";
    EXPECT_TRUE(LayoutOf(*table) == screen) << "laying the copy out changed the editor's table";
    editor.EditData().Format();
    EXPECT_TRUE(LayoutOf(*table) == screen) << "the editor's layout lags behind the edit";
  }
  // The steps did what they say: a row more (below the selection's rows); the deletion
  // and the merge undone.
  EXPECT_EQ(table->RowCount(), 4);
  EXPECT_EQ(table->ColCount(), 3);
  EXPECT_EQ(table->GetCellAt(0, 0)->ColSpan, 1);
  EXPECT_NE(test::CellText(table->ContentOf(*table->GetCellAt(1, 1))).find("second line"), std::string::npos);
}

class TablePrintEditedCellTest : public test::TableEditorFixture {};

TEST_F(TablePrintEditedCellTest, TheCellBeingEditedPrintsWhatItsEditorShows) {
  MakeTable(2, 2);
  ASSERT_TRUE(table->EditCell(1, 0, {.Forced = true, .CaretAtEnd = true}));
  editor.InputText(u"xy");
  const TTableLayout screenLayout = LayoutOf(*table);

  TPGDocumentSettings settings;
  settings.Style = &sheet;
  PrintableCopy printable(&settings, editor.EditData(), 600, 1875);
  printable.Format();
  const int n = editor.EditData().IndexOfItem(table);
  const TPGTableGeometry& copy = printable.TableAt(n);
  EXPECT_EQ(test::CellText(CellOf(copy, 1, 0)), "cxy");
  EXPECT_EQ(test::CellText(CellOf(copy, 0, 1)), "b");
  EXPECT_GT(CellOf(copy, 1, 0).DrawItemCount(), 0);
  EXPECT_TRUE(LayoutOf(*table) == screenLayout);

  // Closed, the cell has its items back; the copy, made again, reads them there.
  table->CloseCellEditor();
  printable.Format();
  EXPECT_EQ(test::CellText(CellOf(printable.TableAt(n), 1, 0)), "cxy");
  EXPECT_EQ(CellOf(printable.TableAt(n), 1, 0).SharedSource(), table->GetCellAt(1, 0));
}

// ---------------------------------------------------------------- cutting between rows

// A table of one or two columns laid out by hand: rows of the given heights, margin pixels
// above and below the rows, no spacing, padding or cell borders.
constexpr int kMargin = 5;

void PlaceRows(TPGTableGeometry& g, const std::vector<int>& heights) {
  int y = kMargin;
  for (const int h : heights) {
    g.RowOffsets.push_back(y);
    g.RowSizes.push_back(h);
    y += h;
  }
  g.TotalHeight = y + kMargin;
  g.TotalWidth = 100;
}

// The parts as "first+count:height", separated by spaces.
std::string Parts(const TPGTablePrintInfo& record) {
  std::string s;
  for (int k = 0; k < record.PartCount(); ++k) {
    if (k > 0) s += ' ';
    s += std::to_string(record.PartPosition(k)) + "+" + std::to_string(record.PartRowCount(k)) + ":" +
         std::to_string(record.PartHeight(k));
  }
  return s;
}

struct SplitCase {
  const char* Name;
  std::vector<int> RowHeights;
  int HeadingRows;
  std::vector<std::pair<int, int>> RowSpans;  // (row, rows) of the cell in column 0
  bool RowsSplit;
  bool WantStart;
  int LeastStartRoom;      // the least room CanStartOnPage takes; INT_MAX: none
  std::vector<int> Rooms;  // SplitNextPart, in order
  std::vector<bool> WantCut;
  std::string WantParts;
};

class TablePrintSplitTest : public test::TableFixture {};

TEST_F(TablePrintSplitTest, CutsOnlyBetweenRowGroupsWithTheHeadingInEveryPart) {
  const std::vector<int> four(4, 10);
  // clang-format off
  const SplitCase cases[] = {
      {"rows not to be split", four, 0, {}, false, false, 20, {}, {}, "0+4:50"},
      {"heading rows are all the rows", four, 4, {}, true, false, INT_MAX, {}, {}, "0+4:50"},
      {"more heading rows than rows", four, 9, {}, true, false, INT_MAX, {}, {}, "0+4:50"},
      // Overhead 10 (the margins): two rows fit in 35, then the rest fits.
      {"cuts between rows", four, 0, {}, true, true, 20, {35, 35}, {true, false}, "0+2:30 2+2:30"},
      {"a room that takes the part whole", four, 0, {}, true, true, 20, {50, 1000}, {false, false}, "0+4:50"},
      // The heading row (10) is in every part's height; the first part starts after it.
      {"heading in every part", std::vector<int>(5, 10), 1, {}, true, true, 30, {35, 35, 35, 35},
       {true, true, true, false}, "1+1:30 2+1:30 3+1:30 4+1:30"},
      {"heading and room for two rows", std::vector<int>(5, 10), 1, {}, true, true, 30, {40, 40},
       {true, false}, "1+2:40 3+2:40"},
      // A cell over rows 1-3: the cut falls before it, then after it, however little room.
      {"a spanning cell is never cut through", std::vector<int>(5, 10), 0, {{1, 3}}, true, true, 20, {35, 35, 35},
       {true, true, false}, "0+1:20 1+3:40 4+1:20"},
      {"the first group after the heading spans", std::vector<int>(5, 10), 1, {{1, 2}}, true, true, 40, {}, {},
       "1+4:60"},
      // Heading rows a cell reaches out of are no heading: nothing is repeated.
      {"a heading reached out of is none", four, 1, {{0, 2}}, true, true, 30, {35}, {true}, "0+2:30 2+2:30"},
      {"a part of one group goes on whole", {10, 10, 10}, 0, {{0, 3}}, true, true, 40, {15}, {false}, "0+3:40"},
      {"one tall row is never cut", {10, 100}, 0, {}, true, true, 20, {30, 30, 5}, {true, false, false},
       "0+1:20 1+1:110"},
      // Rooms no page has: each part keeps one row, nothing overflows.
      {"negative and zero rooms", four, 0, {}, true, true, 20, {-5, INT_MIN, 0, -1}, {true, true, true, false},
       "0+1:20 1+1:20 2+1:20 3+1:20"},
      {"a huge room", four, 0, {}, true, true, 20, {INT_MAX}, {false}, "0+4:50"},
      {"a table without rows", {}, 0, {}, true, false, 10, {10, -1}, {false, false}, "0+0:10"},
  };
  // clang-format on
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int rows = static_cast<int>(c.RowHeights.size());
    TPGTableItemInfo table(rows, rows > 0 ? 2 : 0, &doc);
    table.CellPadding = 0;
    table.HeadingRowCount = c.HeadingRows;
    if (!c.RowsSplit) table.PrintOptions.Exclude(pgtoRowsSplit);
    for (const auto& [row, count] : c.RowSpans) ASSERT_TRUE(table.MergeCells(row, 0, count, 1));
    TPGTableGeometry g(&table, nullptr, false);
    PlaceRows(g, c.RowHeights);
    TPGTablePrintInfo record(table, g);
    EXPECT_EQ(record.StartSplit(), c.WantStart);
    if (c.LeastStartRoom == INT_MAX) {
      EXPECT_FALSE(record.CanStartOnPage(INT_MAX));
    } else {
      EXPECT_TRUE(record.CanStartOnPage(c.LeastStartRoom));
      EXPECT_FALSE(record.CanStartOnPage(c.LeastStartRoom - 1));
    }
    for (std::size_t i = 0; i < c.Rooms.size(); ++i)
      EXPECT_EQ(record.SplitNextPart(c.Rooms[i]), c.WantCut[i]) << "room " << c.Rooms[i];
    EXPECT_EQ(Parts(record), c.WantParts);
    EXPECT_EQ(record.PartHeight(-1), 0);
    EXPECT_EQ(record.PartHeight(99), 0);
    EXPECT_EQ(record.PartPosition(99), 0);
  }
}

// Parts painted from a printable copy laid out at 300 ppi: a heading row and three rows.
TEST_F(TablePrintCopyTest, EveryPartPaintsTheHeadingRowsThenOnlyItsOwnRows) {
  TPGTableItemInfo& table = AddTable(source, 4, 1);
  test::SetCellText(*table.GetCellAt(0, 0), "Head");
  for (int r = 1; r < 4; ++r) test::SetCellText(*table.GetCellAt(r, 0), "row" + std::to_string(r));
  table.HeadingRowCount = 1;
  table.BorderWidth = 1;
  source.Format();
  PrintableCopy printable(&settings, source, 300, 940);
  printable.Format();
  const TPGTableGeometry& copy = printable.TableAt(0);
  auto record = table.CreatePrintDrawItem(printable, printable.DeviceScale(), copy.TotalWidth, copy.TotalHeight);
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->StartSplit());
  EXPECT_EQ(record->PartHeight(0), copy.TotalHeight);
  // Rows are equally high and taller than the borders: this room takes the heading and one
  // row, not two.
  const int room = copy.RowOffsets[3] - 1;
  while (record->SplitNextPart(room)) {
  }
  ASSERT_EQ(record->PartCount(), 3);

  const int top = 1000;
  std::vector<int> headY;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    test::FakeCanvas canvas(300);
    const TPGItemPaint paint{canvas, sheet, &printable, {}, pgcmColor, copy.TotalWidth, record->PartHeight(k)};
    record->PaintPart(k, 0, copy.TotalWidth, top, paint);
    std::vector<std::string> texts;
    int y = 0;
    for (const std::string& entry : canvas.Log)
      if (entry.rfind("text ", 0) == 0) {
        texts.push_back(entry.substr(entry.find('"')));
        if (texts.size() == 1) y = std::stoi(entry.substr(entry.find(',') + 1));
        else EXPECT_LT(y, std::stoi(entry.substr(entry.find(',') + 1)));
      }
    const std::vector<std::string> want = {"\"Head\"", "\"row" + std::to_string(k + 1) + "\""};
    EXPECT_EQ(texts, want);
    headY.push_back(y);
    // Everything is drawn inside the part's box.
    EXPECT_EQ(canvas.SaveDepth(), 0);
  }
  EXPECT_EQ(headY[0], headY[1]);
  EXPECT_EQ(headY[1], headY[2]);
  EXPECT_GE(headY[0], top);
  EXPECT_LT(headY[0], top + record->PartHeight(0));
}

}  // namespace
}  // namespace pagora
