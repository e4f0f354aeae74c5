// The table grid: spans, covering cells, merging, alignment, sub-documents, copies and
// text export.
#include <gtest/gtest.h>

#include <climits>

#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/DocumentPath.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "platform/PagoraError.h"
#include "support/DocumentDescription.h"
#include "tables/TableItem.h"
#include "tables/TableTestSupport.h"

namespace pagora {
namespace {

// Each test builds its tables on the fixture's doc and its list styles on its sheet, both
// inherited from test::TableFixture.
class TableModelTest : public test::TableFixture {};

// A 2 x 3 table gives six sub-documents, one per slot. Each is a cell with a single empty text
// item whose parent is the table's host, not the table.
TEST_F(TableModelTest, NewTableHasOneEmptyTextItemPerCellAndTheDefaults) {
  TPGTableItemInfo table(2, 3, &doc);
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.ColCount(), 3);
  EXPECT_EQ(table.SubDocumentCount(), 6);
  for (int i = 0; i < 6; ++i) {
    const auto* cell = dynamic_cast<TPGTableCellData*>(table.SubDocument(i));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->HoldsOnlyEmptyText());
    EXPECT_EQ(cell->CountItems(), 1);
    EXPECT_EQ(cell->GetParentData(), &doc);
  }
  EXPECT_EQ(table.StyleNo, pgsTable);
  EXPECT_TRUE(table.QueryTrait(pgitFullWidth));
  EXPECT_TRUE(table.QueryTrait(pgitHasSubDocuments));
  EXPECT_FALSE(table.QueryStyledTrait(pgstPrintViaBitmap, nullptr));
  EXPECT_EQ(table.Color, clWindow);
  EXPECT_EQ(table.CellPadding, 1);
  EXPECT_EQ(table.TextRowSeparator, "\r\n");
  EXPECT_TRUE(test::GridIsWhole(table));
  // A 0 x 0 table is allowed: it has no columns and counts as an empty table.
  EXPECT_EQ(TPGTableItemInfo(0, 0, &doc).ColCount(), 0);
  EXPECT_TRUE(TPGTableItemInfo(0, 0, &doc).IsEmptyTable());
}

// A 4 x 4 grid: (0,0) spans 2 x 2, (1,2) spans 3 rows x 2 columns, (3,0) spans 2 columns.
//   A A B C
//   A A D D
//   E F D D
//   G G D D
struct CoverCase {
  // Row and Col name the slot asked about. WantRow and WantCol name the top-left slot of the cell
  // covering it, or -1, -1 outside the grid.
  int Row, Col, WantRow, WantCol;
};

// The three merges build the grid drawn above. Each call takes start row, start column, row count
// and column count.
TEST_F(TableModelTest, FindCoveringCellAnswersTheSpanningCell) {
  TPGTableItemInfo table(4, 4, &doc);
  ASSERT_TRUE(table.MergeCells(0, 0, 2, 2));
  ASSERT_TRUE(table.MergeCells(1, 2, 3, 2));
  ASSERT_TRUE(table.MergeCells(3, 0, 1, 2));
  ASSERT_TRUE(test::GridIsWhole(table));
  const CoverCase cases[] = {
      {0, 0, 0, 0},
      {0, 1, 0, 0},
      {1, 0, 0, 0},
      {1, 1, 0, 0},
      {0, 2, 0, 2},
      {0, 3, 0, 3},
      {1, 3, 1, 2},
      {2, 2, 1, 2},
      {3, 3, 1, 2},
      {2, 0, 2, 0},
      {2, 1, 2, 1},
      {3, 1, 3, 0},
      // outside the grid
      {-1, 0, -1, -1},
      {0, 4, -1, -1},
      {4, 0, -1, -1},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.Row << "," << c.Col);
    // The answer carries the covering cell's own slot as well as the cell, so a covered slot leads
    // back to its span's corner.
    const TPGCellRef ref = table.FindCoveringCell(c.Row, c.Col);
    EXPECT_EQ(ref.Row, c.WantRow);
    EXPECT_EQ(ref.Col, c.WantCol);
    // Outside the grid there is no cell to compare, so only covered or own slots are checked
    // against GetCellAt.
    if (c.WantRow >= 0) {
      EXPECT_EQ(ref.Cell, table.GetCellAt(c.WantRow, c.WantCol));
    }
  }
  // A covered slot holds no cell of its own, so GetCellAt there is null.
  EXPECT_EQ(table.GetCellAt(1, 1), nullptr);
  // 16 slots less 3 covered by A, 5 by D and 1 by G leaves 7 cells, and so 7 sub-documents.
  EXPECT_EQ(table.SubDocumentCount(), 7);
}

// Slots are reset straight on the grid, past MergeCells, to give a grid no merge could make.
TEST_F(TableModelTest, FindCoveringCellOnADamagedGridEndsWithoutAnAnswer) {
  TPGTableItemInfo table(3, 3, &doc);
  table.Rows[0]->Slots[1].reset();  // nothing covers (0,1) any more
  table.Rows[2]->Slots[2].reset();
  EXPECT_EQ(table.FindCoveringCell(0, 1).Cell, nullptr);
  // (2,2) finds (2,1) to its left, which does not reach it; rows above do not either.
  EXPECT_EQ(table.FindCoveringCell(2, 2).Cell, nullptr);
  // GridIsWhole notices the hole the resets left.
  EXPECT_FALSE(test::GridIsWhole(table));
}

// Merged is what MergeCells should return. The spans are checked only when it merges.
struct MergeCase {
  const char* Name;
  int Row, Col, Rows, Cols;
  bool Merged;
  int WantRowSpan, WantColSpan;
};

// Every case starts from a fresh 3 x 3 grid where (0,0) spans two rows and one column. A merge
// from (1,0) either cuts that span or starts on a slot it covers, and both are refused.
TEST_F(TableModelTest, MergingKeepsTheGridWholeAndRefusesToCutASpan) {
  // "Clamped": from (1,1), 9 x 9 shrinks to the 2 x 2 left in a 3 x 3 grid, so the spans are 2 and
  // 2.
  const MergeCase cases[] = {
      {"clamped to the grid", 1, 1, 9, 9, true, 2, 2},
      {"cuts through the 2x1 span at (0,0)", 1, 0, 2, 2, false, 1, 1},
      {"encloses the 2x1 span", 0, 0, 3, 2, true, 3, 2},
      {"corner covered by the span", 1, 0, 1, 1, false, 0, 0},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPGTableItemInfo table(3, 3, &doc);
    ASSERT_TRUE(table.MergeCells(0, 0, 2, 1));
    EXPECT_EQ(table.MergeCells(c.Row, c.Col, c.Rows, c.Cols), c.Merged);
    EXPECT_TRUE(test::GridIsWhole(table));
    if (c.Merged) {
      EXPECT_EQ(table.GetCellAt(c.Row, c.Col)->RowSpan, c.WantRowSpan);
      EXPECT_EQ(table.GetCellAt(c.Row, c.Col)->ColSpan, c.WantColSpan);
    }
  }
  TPGTableItemInfo table(2, 2, &doc);
  // Bad arguments throw rather than return false: zero rows, a negative column count, or a start
  // row equal to the row count.
  EXPECT_THROW(table.MergeCells(0, 0, 0, 1), EPagoraError);
  EXPECT_THROW(table.MergeCells(0, 0, 1, -3), EPagoraError);
  EXPECT_THROW(table.MergeCells(2, 0, 1, 1), EPagoraError);
}

// The corner cell (0,0) starts empty, so after the merge its text is only that of the merged
// cells, in column order: "bc".
TEST_F(TableModelTest, MergingKeepsTheTextOfMergedCells) {
  TPGTableItemInfo table(1, 3, &doc);
  test::SetCellText(*table.GetCellAt(0, 1), "b");
  test::SetCellText(*table.GetCellAt(0, 2), "c");
  ASSERT_TRUE(table.MergeCells(0, 0, 1, 3));
  EXPECT_EQ(test::CellText(*table.GetCellAt(0, 0)), "bc");
}

// The cell's own alignment wins. pgcVDefault defers to the row, and a row at pgcVDefault gives
// pgcMiddle.
TEST_F(TableModelTest, EffectiveVAlignFallsBackToTheRowThenToMiddle) {
  struct Case {
    TPGCellVAlign Cell, Row, Want;
  } const cases[] = {
      {pgcVDefault, pgcVDefault, pgcMiddle},
      {pgcVDefault, pgcBottom, pgcBottom},
      {pgcVDefault, pgcTop, pgcTop},
      {pgcTop, pgcBottom, pgcTop},
  };
  TPGTableItemInfo table(1, 1, &doc);
  for (const Case& c : cases) {
    table.GetCellAt(0, 0)->VAlign = c.Cell;
    // The row's alignment lives on the row object, not on its cells.
    table.Rows[0]->VAlign = c.Row;
    EXPECT_EQ(table.EffectiveVAlign(*table.GetCellAt(0, 0), 0), c.Want);
  }
}

// Each slot writes its text and then a separator: TextColSeparator between columns,
// TextRowSeparator after a row's last slot.
TEST_F(TableModelTest, TextExportWritesASeparatorForEverySlot) {
  auto make = [&] {
    auto table = std::make_unique<TPGTableItemInfo>(2, 2, &doc);
    const char* texts[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) test::SetCellText(*table->GetCellAt(i / 2, i % 2), texts[i]);
    table->TextColSeparator = "S";
    table->TextRowSeparator = "R";
    return table;
  };
  auto plain = make();
  EXPECT_EQ(plain->AsText(80, &doc, "", "", false, false), "aSbRcSdR");
  // With the last flag set, each character of the same output is followed by a zero byte: 8
  // characters become 16 bytes.
  EXPECT_EQ(plain->AsText(80, &doc, "", "", false, true), std::string("a\0S\0b\0R\0c\0S\0d\0R\0", 16));
  auto spanned = make();
  // (0,1) is emptied first so the merge brings no text into (0,0). Its slot, though covered, still
  // writes the S in "aSR".
  test::SetCellText(*spanned->GetCellAt(0, 1), "");
  ASSERT_TRUE(spanned->MergeCells(0, 0, 1, 2));
  EXPECT_EQ(spanned->AsText(80, &doc, "", "", false, false), "aSRcSdR");
}

// The table is item 1, after the "before" text.
TEST_F(TableModelTest, CellsAreSubDocumentsOfTheTableInItsHost) {
  doc.AppendText("before", 0, 0);
  auto owned = std::make_unique<TPGTableItemInfo>(2, 2, &doc);
  TPGTableItemInfo& table = *owned;
  doc.AppendItem("", std::move(owned));
  ASSERT_TRUE(table.MergeCells(0, 0, 1, 2));
  EXPECT_EQ(table.HostData, &doc);
  const TCustomPGData* cell = table.GetCellAt(1, 1);
  EXPECT_EQ(cell->GetParentData(), &doc);
  // After the merge the cells are (0,0), (1,0) and (1,1), so (1,1) is sub-document 2 and there is
  // no sub-document 3.
  EXPECT_EQ(cell->HolderItemNo(), 1);
  EXPECT_EQ(cell->HolderSubDocumentIndex(), 2);
  EXPECT_EQ(table.SubDocument(2), cell);
  EXPECT_EQ(table.SubDocument(3), nullptr);
  int r = 0, c = 0;
  EXPECT_TRUE(table.GetCellPosition(cell, r, c));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(c, 1);
  // A document that is no cell of the table is refused, and the row comes back as -1.
  EXPECT_FALSE(table.GetCellPosition(&doc, r, c));
  EXPECT_EQ(r, -1);
}

// A path is a list of steps, each an item number and a slot within that item.
TEST_F(TableModelTest, APathLeadsToANestedCellUntilTheTreeChangesUnderIt) {
  doc.AppendText("before", 0, 0);
  doc.AppendItem("", std::make_unique<TPGTableItemInfo>(2, 2, &doc));
  auto& outer = dynamic_cast<TPGTableItemInfo&>(doc.MutableItemAt(1));
  ASSERT_TRUE(outer.MergeCells(0, 0, 1, 2));  // cells: (0,0) spanning, (1,0), (1,1)
  TPGTableCellData& host = *outer.GetCellAt(1, 1);
  // The host cell already holds its empty text item, so the inner table becomes item 1 there.
  host.AppendItem("", std::make_unique<TPGTableItemInfo>(1, 2, &host));
  auto& inner = dynamic_cast<TPGTableItemInfo&>(host.MutableItemAt(1));
  const TCustomPGData& deep = *inner.GetCellAt(0, 1);

  // The path names slots, not sub-document numbers. The host (1,1) is slot 3 here, though it is
  // sub-document 2 once (0,0) spans the top row.
  const TPGDocumentPath path = TPGDocumentPath::Of(deep);
  // Cells are named by their slots: (1,1) of two columns is 3.
  EXPECT_EQ(path, TPGDocumentPath({{1, 3}, {1, 1}}));
  EXPECT_EQ(path.Resolve(doc), &deep);
  EXPECT_EQ(path.Parent().Resolve(doc), &host);
  EXPECT_TRUE(path.IsWithin(path.Parent()));
  EXPECT_FALSE(path.Parent().IsWithin(path));
  EXPECT_TRUE(TPGDocumentPath::Of(doc).IsRoot());
  EXPECT_LT(path.Parent(), path);  // a document before the documents inside it

  // Steps that lead nowhere: no such item, an item holding no documents, no such document,
  // hostile numbers.
  const TPGDocumentPath nowhere[] = {
      TPGDocumentPath({{2, 0}}),
      TPGDocumentPath({{0, 0}}),
      TPGDocumentPath({{1, 4}}),
      TPGDocumentPath({{1, 1}}),  // the slot the spanning cell covers
      TPGDocumentPath({{1, 3}, {0, 0}}),
      TPGDocumentPath({{-1, 0}}),
      TPGDocumentPath({{1, INT_MIN}}),
      TPGDocumentPath({{1, INT_MAX}}),
      TPGDocumentPath({{INT_MAX, INT_MAX}}),
  };
  // From the top: item 2 does not exist, item 0 is text, slot 4 is past the four slots, slot 1 is
  // covered, item 0 in the host cell is text, and the last four steps hold negative or extreme
  // numbers.
  for (const TPGDocumentPath& p : nowhere) EXPECT_EQ(p.Resolve(doc), nullptr);

  // The nested table goes: the path no longer leads anywhere rather than to freed memory.
  host.RemoveItems(1, 1);
  // The removal makes the full path resolve to null, while its parent, the host cell, still
  // resolves.
  EXPECT_EQ(path.Resolve(doc), nullptr);
  EXPECT_EQ(path.Parent().Resolve(doc), &host);
}

// NestingLevel counts the tables around a table: the outer one has none, the inner one has one.
TEST_F(TableModelTest, CopiesAreDeepAndNestedTablesKnowTheirLevel) {
  TPGTableItemInfo outer(1, 2, &doc);
  outer.BorderWidth = 3;
  TPGTableCellData& host = *outer.GetCellAt(0, 1);
  host.Clear();
  host.AppendItem("", std::make_unique<TPGTableItemInfo>(2, 1, &host));
  auto& inner = dynamic_cast<TPGTableItemInfo&>(host.MutableItemAt(0));
  test::SetCellText(*inner.GetCellAt(1, 0), "deep");
  EXPECT_EQ(inner.NestingLevel(), 1);
  EXPECT_EQ(outer.NestingLevel(), 0);

  // The copy holds a new inner table with the same text, and its cells' parent is the copied cell,
  // not the original.
  auto copy = CopyItem(outer, &doc, false);
  auto& t = dynamic_cast<TPGTableItemInfo&>(*copy);
  EXPECT_EQ(t.BorderWidth, 3);
  const auto& innerCopy = dynamic_cast<const TPGTableItemInfo&>(t.GetCellAt(0, 1)->ItemAt(0));
  EXPECT_NE(&innerCopy, &inner);
  EXPECT_EQ(test::CellText(*innerCopy.GetCellAt(1, 0)), "deep");
  EXPECT_EQ(innerCopy.GetCellAt(0, 0)->GetParentData(), t.GetCellAt(0, 1));
}

// One decimal level is used, so a paragraph's counter is its place among all numbered paragraphs
// in reading order.
TEST_F(TableModelTest, ListsAreNumberedThroughCellsInDocumentOrder) {
  TPGListLevel& level = sheet.ListStyles.Add().AddLevel();
  level.ListType = pglstDecimal;
  level.FormatString = "%0:s.";
  auto numberedPara = [](TCustomPGData& d, const char* text) {
    ASSERT_GE(d.ApplyListToPara(-1, 0, 0, 1, false, 0), 0);
    d.AppendText(text, 0, -1);
  };
  numberedPara(doc, "one");
  auto owned = std::make_unique<TPGTableItemInfo>(2, 2, &doc);
  TPGTableItemInfo& t = *owned;
  doc.AppendItem("", std::move(owned));
  // Reading order: row by row, left to right; a nested table in between.
  TPGTableCellData& a = *t.GetCellAt(0, 0);
  TPGTableCellData& b = *t.GetCellAt(0, 1);
  TPGTableCellData& c = *t.GetCellAt(1, 0);
  // The three cells are emptied before their numbered paragraphs go in.
  for (TPGTableCellData* cell : {&a, &b, &c}) cell->Clear();
  numberedPara(a, "two");
  auto inner = std::make_unique<TPGTableItemInfo>(1, 1, &b);
  TPGTableCellData& innerCell = *inner->GetCellAt(0, 0);
  b.AppendItem("", std::move(inner));
  innerCell.Clear();
  numberedPara(innerCell, "three");
  numberedPara(c, "four");
  numberedPara(doc, "five");
  // The numbers are handed out by RebuildMarkerList, so each change is followed by that call
  // before counters are read.
  doc.RebuildMarkerList();
  // A numbered paragraph appended last is a marker followed by its text, so the marker is the
  // second-to-last item.
  auto counter = [](const TCustomPGData& d) {
    return dynamic_cast<const TPGMarkerItemInfo&>(d.ItemAt(d.CountItems() - 2)).CounterValue;
  };
  EXPECT_EQ(counter(a), 2);
  EXPECT_EQ(counter(innerCell), 3);
  EXPECT_EQ(counter(c), 4);
  // The order is doc "one" 1, cell a 2, inner cell in b 3, cell c 4, doc "five" 5.
  EXPECT_EQ(counter(doc), 5);
  // A cell's marker taken away renumbers those after it.
  c.Clear();
  doc.RebuildMarkerList();
  // Once c's marker is gone, "five" drops from 5 to 4.
  EXPECT_EQ(counter(doc), 4);
}

}  // namespace
}  // namespace pagora
