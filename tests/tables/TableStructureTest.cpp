// Structural table editing: merging, unmerging, splitting, inserting and deleting rows and
// columns, the cell selection, and undo and redo of every operation in an editor.
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TableEditorFixture.h"
#include "editing/EditScript.h"
#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "platform/PagoraError.h"
#include "support/FakeHost.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"
#include "tables/TableScript.h"

namespace pagora {
namespace {

// The grid as text: per slot "-" when covered, else the cell's text and its spans, and with
// sizes, its best width and height and its colour.
std::vector<std::string> Snapshot(const TPGTableItemInfo& t, bool sizes = false) {
  // Rows are read by their own slot counts rather than ColCount, so a row of the wrong length
  // shows up as a line of the wrong length instead of being hidden.
  std::vector<std::string> out;
  for (int r = 0; r < t.RowCount(); ++r) {
    std::string line;
    for (int c = 0; c < static_cast<int>(t.Rows[static_cast<std::size_t>(r)]->Slots.size()); ++c) {
      // GetCellAt gives null for a slot covered by a span, which prints as "-"; a 2x2 merge over a
      // 2x2 grid therefore reads "[abcd 2x2]-" and "--".
      const TPGTableCellData* cell = t.GetCellAt(r, c);
      // Each cell prints as "[text RxC]"; with sizes the best width, best height and colour
      // follow, as in "[ab 1x2 -30/0/2]", so attributes count whenever whole snapshots are
      // compared.
      line += cell ? "[" + test::CellText(*cell) + " " + std::to_string(cell->RowSpan) + "x" +
                         std::to_string(cell->ColSpan) +
                         (sizes ? " " + std::to_string(cell->BestWidth) + "/" + std::to_string(cell->BestHeight) + "/" +
                                      std::to_string(cell->Color)
                                : std::string()) +
                         "]"
                   : "-";
    }
    out.push_back(line);
  }
  return out;
}

// A table of rows x cols in an editor's document, each cell holding its letter.
class TableStructureTest : public test::TableEditorFixture {};

// Merging the whole grid would leave row 1 and column 1 with no cell of their own, so it is
// refused unless empty lines are allowed; a refused merge must leave neither an undo step nor any
// change to the grid.
TEST_F(TableStructureTest, MergingAllOfATwoByTwoTableNeedsEmptyLinesAllowed) {
  TPGTableItemInfo& t = MakeTable(2, 2);
  EXPECT_FALSE(t.CanMergeCells(0, 0, 2, 2, false));
  EXPECT_FALSE(t.MergeCells(0, 0, 2, 2, false));
  EXPECT_FALSE(editor.EditData().CanUndo());
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[a 1x1][b 1x1]", "[c 1x1][d 1x1]"}));

  // With empty lines allowed the merge succeeds, and the now empty second row and column can be
  // dropped, each drop being its own undo step.
  ASSERT_TRUE(t.MergeCells(0, 0, 2, 2, true));
  EXPECT_TRUE(t.DeleteEmptyRows());
  EXPECT_TRUE(t.DeleteEmptyCols());
  EXPECT_TRUE(test::GridIsWhole(t));
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[abcd 1x1]"}));
  // Undo walks back step by step to four cells with their own texts.
  ASSERT_TRUE(Undo());
  // The first undo restores the column dropped last, this one the row, which brings back the 2x2
  // span with its covered slots.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[abcd 2x2]-", "--"}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[a 1x1][b 1x1]", "[c 1x1][d 1x1]"}));
  // Redo reapplies only the merge, the next step after the original grid.
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[abcd 2x2]-", "--"}));
}

// A merged cell holds the items of its parts in row-major order: (0,0), (0,1), (1,0), (1,1) give
// a, b, c, d.
TEST_F(TableStructureTest, MergedContentKeepsReadingOrderAndUndoGivesEachCellItsOwnBack) {
  TPGTableItemInfo& t = MakeTable(2, 2);
  // Kept before the merge so that undo can be checked to reinstate this same object.
  TPGTableCellData* b = t.GetCellAt(0, 1);
  ASSERT_TRUE(t.MergeCells(0, 0, 2, 2, true));
  const TPGTableCellData& merged = *t.GetCellAt(0, 0);
  ASSERT_EQ(merged.CountItems(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(merged.TextOf(i), std::string(1, static_cast<char>('a' + i)));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(t.GetCellAt(0, 1), b);  // the very cell comes back from the undo record
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[a 1x1][b 1x1]", "[c 1x1][d 1x1]"}));
  EXPECT_TRUE(test::GridIsWhole(t));
}

// The cases show the refusals: a rectangle that cuts through a span, starts on a covered slot,
// holds only one cell, or, without AllowEmpty, leaves a row or column without a cell of its own.
TEST_F(TableStructureTest, MergeChecks) {
  struct Case {
    const char* Name;
    int Row, Col, Rows, Cols;
    bool AllowEmpty, Mergeable;
  } const cases[] = {
      // The grid holds a 2x2 cell at (1,1) in a 4x4 table.
      {"cuts through the merged cell", 0, 0, 2, 2, true, false},
      {"covers it and more", 1, 1, 3, 3, true, true},
      {"starts on a covered slot", 2, 2, 2, 2, true, false},
      {"the merged cell alone", 1, 1, 2, 2, true, false},
      {"a single slot", 0, 0, 1, 1, true, false},
      {"a row whose other rows keep cells", 0, 0, 1, 4, false, true},
      {"leaves column 3 without a cell of its own", 0, 2, 4, 2, false, false},
  };
  // Each case starts from a fresh 4x4 table owned by no document, so cases cannot affect each
  // other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPGTableItemInfo t(4, 4, nullptr);
    // Rows 1-2 and columns 1-2 become one 2x2 cell, so slots (1,2), (2,1) and (2,2) are covered.
    ASSERT_TRUE(t.MergeCells(1, 1, 2, 2));
    // CanMergeCells and MergeCells must give the same answer, and even a refused merge must leave
    // the grid whole.
    EXPECT_EQ(t.CanMergeCells(c.Row, c.Col, c.Rows, c.Cols, c.AllowEmpty), c.Mergeable);
    EXPECT_EQ(t.MergeCells(c.Row, c.Col, c.Rows, c.Cols, c.AllowEmpty), c.Mergeable);
    EXPECT_TRUE(test::GridIsWhole(t));
  }
  // A start outside the grid is refused before the grid is read there.
  TPGTableItemInfo t(2, 2, nullptr);
  // Each of the four starts lies one step past an edge of the 2x2 grid.
  for (auto [r, c] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{2, 0}, std::pair{0, 2}})
    EXPECT_THROW((void)t.CanMergeCells(r, c, 1, 2, true), EPagoraError);
}

// Negative widths stand for percentages, as the case names show: each row of the parts is summed,
// a row with a percent wins over pixel rows, and the larger magnitude is kept, so {-20,-5,-10,-30}
// gives row sums -25 and -40 and the result -40.
TEST_F(TableStructureTest, MergedBestWidthPrefersPercentThenTheLargerSum) {
  struct Case {
    const char* Name;
    int Widths[4];  // (0,0) (0,1) / (1,0) (1,1)
    int Want;
  } const cases[] = {
      {"pixels: the wider row", {10, 20, 40, 5}, 45},
      {"a percent row beats pixels; its pixels are ignored", {100, 200, -10, 30}, -10},
      {"the larger percent", {-20, -5, -10, -30}, -40},
      {"automatic", {0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPGTableItemInfo t(2, 2, nullptr);
    // Index i fills (i/2, i%2), so the four widths go to (0,0), (0,1), (1,0), (1,1) in that order.
    for (int i = 0; i < 4; ++i) t.GetCellAt(i / 2, i % 2)->BestWidth = c.Widths[i];
    ASSERT_TRUE(t.MergeCells(0, 0, 2, 2));
    EXPECT_EQ(t.GetCellAt(0, 0)->BestWidth, c.Want);
  }
}

TEST_F(TableStructureTest, SplittingVertically) {
  {
    TPGTableItemInfo& t = MakeTable(1, 1);
    // Deltas of zero select just (0,0).
    t.SelectCells(0, 0, 0, 0);
    // Splitting a lone cell into three adds two columns; the new empty cells come first and the
    // original text ends up in the last part.
    ASSERT_TRUE(t.SplitCellsVertically(3));
    EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[ 1x1][ 1x1][a 1x1]"}));
    TPGCellRect bounds;
    ASSERT_TRUE(t.GetSelectionBounds(bounds));
    // The selection grows to cover all three parts, given as row, column, rows and columns.
    EXPECT_EQ(bounds, (TPGCellRect{0, 0, 1, 3}));
    // One undo removes both added columns.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[a 1x1]"}));
  }
  {
    // A cell spanning 4 columns splits into two halves without new columns.
    TPGTableItemInfo& t = MakeTable(2, 4);
    // Row 0 becomes one cell spanning all four columns while row 1 keeps four cells.
    ASSERT_TRUE(t.MergeCells(0, 0, 1, 4));
    t.SelectCells(0, 0, 0, 0);
    // Two parts of a 4-wide span take two columns each, so the column count stays 4 and the text
    // stays with the first part.
    ASSERT_TRUE(t.SplitCellsVertically(2));
    EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[abcd 1x2]-[ 1x2]-", "[e 1x1][f 1x1][g 1x1][h 1x1]"}));
  }
}

TEST_F(TableStructureTest, SplittingOneCellOfAColumnKeepsTheOtherRowsLookingTheSame) {
  TPGTableItemInfo& t = MakeTable(2, 2);
  // Set on the cell below the one being split, to check that widening it keeps its width.
  t.GetCellAt(1, 0)->BestWidth = 90;
  t.SelectCells(0, 0, 0, 0);
  // Splitting (0,0) into three inserts two columns; in row 1 the cell c widens to span three
  // columns instead of gaining new cells, so that row keeps its look.
  ASSERT_TRUE(t.SplitCellsVertically(3));
  EXPECT_TRUE(test::GridIsWhole(t));
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[ 1x1][ 1x1][a 1x1][b 1x1]", "[c 1x3]--[d 1x1]"}));
  // The widths handed to the new columns come back together.
  EXPECT_EQ(t.GetCellAt(1, 0)->BestWidth, 90);
  // A single undo removes both columns and shrinks c back to one column.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[a 1x1][b 1x1]", "[c 1x1][d 1x1]"}));
  EXPECT_EQ(t.GetCellAt(1, 0)->BestWidth, 90);
}

TEST_F(TableStructureTest, SplittingHorizontallyStacksTheParts) {
  TPGTableItemInfo& t = MakeTable(1, 2);
  // Column delta 0 and row delta 0 select b alone.
  t.SelectCells(0, 1, 0, 0);
  // Splitting b into two stacked parts adds a row: a widens to span both rows, an empty part goes
  // on top and b moves to the lower one.
  ASSERT_TRUE(t.SplitCellsHorizontally(2));
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[a 2x1][ 1x1]", "-[b 1x1]"}));
}

TEST_F(TableStructureTest, InsertingInsideASpanWidensIt) {
  TPGTableItemInfo& t = MakeTable(2, 3);
  // The top row becomes one 1x3 cell; e at (1,1) is then coloured, and column 1 is the source the
  // insertion copies from.
  ASSERT_TRUE(t.MergeCells(0, 0, 1, 3));
  t.GetCellAt(1, 1)->Color = 0x123456;
  // Two columns go in at index 1 with column 1 as source: the top span covers that index and
  // widens from 3 to 5 columns, the new cell at (1,1) takes e's colour, and e and f move to
  // columns 3 and 4.
  ASSERT_TRUE(t.InsertCols(1, 2, true, 1));
  EXPECT_TRUE(test::GridIsWhole(t));
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[abc 1x5]----", "[d 1x1][ 1x1][ 1x1][e 1x1][f 1x1]"}));
  EXPECT_EQ(t.GetCellAt(1, 1)->Color, 0x123456u);  // copied from the source column
  // The new columns are selected, widened to the span that starts left of them.
  TPGCellRect bounds;
  ASSERT_TRUE(t.GetSelectionBounds(bounds));
  // Two rows by five columns, since the top span starting at column 0 pulls the selection out to
  // columns 0-4.
  EXPECT_EQ(bounds, (TPGCellRect{0, 0, 2, 5}));
  EXPECT_TRUE(t.GetCellAt(1, 4)->Selected);

  // One row goes in at index 1 copying row 1, so its cell in column 1 inherits the colour once
  // more.
  ASSERT_TRUE(t.InsertRows(1, 1, false, 1));
  EXPECT_TRUE(test::GridIsWhole(t));
  EXPECT_EQ(t.GetCellAt(1, 1)->Color, 0x123456u);
  // Two undos remove the inserted row, then the inserted columns, returning the span to three
  // columns.
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[abc 1x3]--", "[d 1x1][e 1x1][f 1x1]"}));
  // Redo brings back the inserted cells as they were made, attributes included.
  ASSERT_TRUE(Redo());
  EXPECT_EQ(t.GetCellAt(1, 1)->Color, 0x123456u);
}

TEST_F(TableStructureTest, InsertedRowsFollowARowSpanningSource) {
  TPGTableItemInfo& t = MakeTable(3, 2);
  ASSERT_TRUE(t.MergeCells(0, 0, 3, 1));
  // Column 0 is one cell spanning all three rows; a row inserted at index 1 from source row 0
  // lands inside that span, which grows to four rows, so the new row only needs an empty cell in
  // column 1.
  ASSERT_TRUE(t.InsertRows(1, 1, false, 0));
  EXPECT_TRUE(test::GridIsWhole(t));
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[ace 4x1][b 1x1]", "-[ 1x1]", "-[d 1x1]", "-[f 1x1]"}));
}

TEST_F(TableStructureTest, DeletingTheFirstRowOfAThreeRowSpanLeavesAnEmptyCellWithItsLooks) {
  TPGTableItemInfo& t = MakeTable(3, 2);
  ASSERT_TRUE(t.MergeCells(0, 0, 3, 1));
  t.GetCellAt(0, 0)->Color = 0xABCDEF;
  t.GetCellAt(0, 0)->BestHeight = 60;
  // Deleting row 0 takes the span's first row and with it the content "ace" and b; an empty 2x1
  // cell keeps the span's colour, and its height is scaled to the rows kept: 60 over three rows
  // becomes 60 x 2 / 3 = 40.
  ASSERT_TRUE(t.DeleteRows(0, 1, true));
  EXPECT_TRUE(test::GridIsWhole(t));
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[ 2x1][d 1x1]", "-[f 1x1]"}));
  EXPECT_EQ(t.GetCellAt(0, 0)->Color, 0xABCDEFu);
  EXPECT_EQ(t.GetCellAt(0, 0)->BestHeight, 40);
  // Undo restores the content, the three-row span and the original height.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[ace 3x1][b 1x1]", "-[d 1x1]", "-[f 1x1]"}));
  EXPECT_EQ(t.GetCellAt(0, 0)->BestHeight, 60);
}

// A cell keeps its content only while the span's first column survives: losing column 0 empties
// "ab", losing columns 1-2 keeps "ab" and empties "cd"; a count running past the end stops at the
// last column, and deleting all four leaves a table with no rows.
TEST_F(TableStructureTest, DeletingColumnsThroughSpans) {
  struct Case {
    const char* Name;
    int First, Count;
    std::vector<std::string> Want;
  } const cases[] = {
      // Start: row 0 holds "ab" over columns 0-1 and "cd" over 2-3; row 1 one cell per column.
      {"the first half of a span", 0, 1, {"[ 1x1][cd 1x2]-", "[f 1x1][g 1x1][h 1x1]"}},
      {"the ends of two spans", 1, 2, {"[ab 1x1][ 1x1]", "[e 1x1][h 1x1]"}},
      {"clamped to the end", 3, 9, {"[ab 1x2]-[cd 1x1]", "[e 1x1][f 1x1][g 1x1]"}},
      {"everything", 0, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPGTableItemInfo t(2, 4, nullptr);
    // Letters a-h fill the cells row by row before the two pairs of columns in row 0 are merged.
    for (int i = 0; i < 8; ++i)
      test::SetCellText(*t.GetCellAt(i / 4, i % 4), std::string(1, static_cast<char>('a' + i)));
    ASSERT_TRUE(t.MergeCells(0, 0, 1, 2));
    ASSERT_TRUE(t.MergeCells(0, 2, 1, 2));
    ASSERT_TRUE(t.DeleteCols(c.First, c.Count, true));
    EXPECT_TRUE(test::GridIsWhole(t));
    EXPECT_EQ(Snapshot(t), c.Want);
  }
}

// Each call is invalid for the 2x2 table: an insert index past the end, a negative index, a source
// row or column outside the grid, a delete starting or ending past the grid, a zero count, an
// unmerge column past the end; the last two would exceed the size limits.
TEST_F(TableStructureTest, BadIndexesRaiseInvalidRowOrColumnIndex) {
  TPGTableItemInfo& t = MakeTable(2, 2);
  const std::vector<std::function<void()>> calls = {
      [&] { t.InsertRows(3, 1); },
      [&] { t.InsertRows(-1, 1); },
      [&] { t.InsertRows(0, 1, false, 2); },
      [&] { t.InsertCols(3, 1); },
      [&] { t.InsertCols(0, 1, false, -2); },
      [&] { t.DeleteRows(2, 1, false); },
      [&] { t.DeleteRows(0, 3, false); },
      [&] { t.DeleteRows(0, 0, false); },
      [&] { t.DeleteCols(-1, 1, false); },
      [&] { t.UnmergeCells(0, 2, 1, 1, true, true); },
      // Beyond the table limits.
      [&] { t.InsertRows(0, kMaxTableRows); },
      [&] { t.InsertCols(0, kMaxTableColumns); },
  };
  // Each call must throw; the message differs only for the last two, which the test i + 2 < size
  // singles out.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      calls[i]();
      ADD_FAILURE() << "no error";
    } catch (const EPagoraError& e) {
      EXPECT_STREQ(e.what(), i + 2 < calls.size() ? "Invalid row or column index" : "The table would be too large");
    }
  }
  // No failed call may leave an undo step or change the grid.
  EXPECT_FALSE(editor.EditData().CanUndo());
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[a 1x1][b 1x1]", "[c 1x1][d 1x1]"}));
}

TEST_F(TableStructureTest, UnmergingGivesEveryPartItsShareAndUndoMergesAgain) {
  TPGTableItemInfo& t = MakeTable(2, 3);
  ASSERT_TRUE(t.MergeCells(0, 0, 2, 3));
  t.GetCellAt(0, 0)->BestWidth = 90;
  t.GetCellAt(0, 0)->Color = 0x010203;
  // Unmerging from the anchor of the 2x3 cell splits it into six single cells: the content stays
  // in the first, and each part gets a third of the width, 90 / 3 = 30, and the same colour.
  ASSERT_TRUE(t.UnmergeCells(0, 0, 1, 1, true, true));
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[abcdef 1x1][ 1x1][ 1x1]", "[ 1x1][ 1x1][ 1x1]"}));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(t.GetCellAt(i / 3, i % 3)->BestWidth, 30);
    EXPECT_EQ(t.GetCellAt(i / 3, i % 3)->Color, 0x010203u);
  }
  // One undo merges the six cells back, with the original width 90 rather than the sum of the
  // parts.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[abcdef 2x3]--", "---"}));
  EXPECT_EQ(t.GetCellAt(0, 0)->BestWidth, 90);
  EXPECT_FALSE(t.UnmergeCells(1, 1, 1, 1, true, true));  // nothing spans there
}

TEST_F(TableStructureTest, SelectionBoundsCoverTheSpansOfBothCorners) {
  TPGTableItemInfo& t = MakeTable(3, 3);
  // The merged cell covers rows 0-1 and columns 1-2.
  ASSERT_TRUE(t.MergeCells(0, 1, 2, 2));
  // The third argument moves the column and the fourth the row.
  t.SelectCells(2, 0, 1, -1);  // from (2,0) to (1,1), which the merged cell covers
  TPGCellRect bounds;
  ASSERT_TRUE(t.GetSelectionBounds(bounds));
  // The far corner lies in the merged cell, so the bounds widen to its whole area, reaching row 0
  // and column 2: the entire 3x3 grid.
  EXPECT_EQ(bounds, (TPGCellRect{0, 0, 3, 3}));
  EXPECT_TRUE(t.GetCellAt(0, 1)->Selected);
  // Selecting row 2 alone replaces the earlier selection; the merged cell lies outside it and is
  // deselected.
  t.SelectRows(2, 1);
  ASSERT_TRUE(t.GetSelectionBounds(bounds));
  EXPECT_EQ(bounds, (TPGCellRect{2, 0, 1, 3}));
  EXPECT_FALSE(t.GetCellAt(0, 1)->Selected);
  EXPECT_TRUE(t.GetCellAt(2, 2)->Selected);
  // Deltas of any size end at the grid's edge.
  t.SelectCells(2, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
  ASSERT_TRUE(t.GetSelectionBounds(bounds));
  // Column delta max stops at column 2 and row delta min at row 0, so rows 0-2 and columns 1-2 are
  // selected.
  EXPECT_EQ(bounds, (TPGCellRect{0, 1, 3, 2}));
  t.ClearCellSelection();
  // With no selection left, the bounds query reports false.
  EXPECT_FALSE(t.GetSelectionBounds(bounds, false));
  EXPECT_FALSE(t.GetCellAt(2, 2)->Selected);
  // Operations on the selection without one are refused.
  EXPECT_FALSE(t.MergeSelectedCells(true));
  EXPECT_FALSE(t.DeleteSelectedRows());
  // Each refusal is signalled to the host by a beep.
  EXPECT_GT(host.Beeps, 0);
}

// A table without rows or columns is no table: deleting every row or every column deletes
// the table, however the deletion is reached, and one undo step brings it back whole.
TEST_F(TableStructureTest, DeletingEveryRowOrColumnDeletesTheTableAsOneUndoStep) {
  // Makes the "deleterows" and "deletecols" script lines known to RunEditOperation.
  RegisterTableScriptOperations();
  struct Case {
    const char* name;
    int rows, cols;
    std::function<bool(TCustomPagoraEdit&, TPGTableItemInfo&)> remove;
  };
  // Turns a script line into a removal that counts as done only when the operation succeeds and
  // leaves no message.
  const auto script = [](const char* line) {
    return [line](TCustomPagoraEdit& e, TPGTableItemInfo&) {
      std::string message;
      return RunEditOperation(e, line, message) && message.empty();
    };
  };
  const Case cases[] = {
      {"every row", 2, 2, [](TCustomPagoraEdit&, TPGTableItemInfo& t) { return t.DeleteRows(0, 2, true); }},
      {"every column", 2, 3, [](TCustomPagoraEdit&, TPGTableItemInfo& t) { return t.DeleteCols(0, 3, true); }},
      {"the selected rows", 2, 2,
       [](TCustomPagoraEdit&, TPGTableItemInfo& t) {
         // From (0,1) one row down: column 1 of both rows, so the selected rows are all the rows.
         t.SelectCells(0, 1, 0, 1);
         return t.DeleteSelectedRows();
       }},
      {"the selected columns", 2, 2,
       [](TCustomPagoraEdit&, TPGTableItemInfo& t) {
         // From (1,0) one column right: all of row 1, so the selected columns are all the columns.
         t.SelectCells(1, 0, 1, 0);
         return t.DeleteSelectedCols();
       }},
      {"the row of the edited cell", 1, 2,
       [&](TCustomPagoraEdit& e, TPGTableItemInfo& t) {
         TPGEditCellOptions options;
         options.Forced = true;
         // Puts cell (0,1) into editing, so the script line acts on the row of that cell, which is
         // the table's only row.
         EXPECT_TRUE(t.EditCell(0, 1, options));
         return script("deleterows")(e, t);
       }},
      {"the column of the edited cell", 3, 1,
       [&](TCustomPagoraEdit& e, TPGTableItemInfo& t) {
         TPGEditCellOptions options;
         options.Forced = true;
         // Cell (2,0) sits in the only column of the 3x1 table.
         EXPECT_TRUE(t.EditCell(2, 0, options));
         return script("deletecols")(e, t);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPGEditPGData& d = editor.EditData();
    // Drops every item after the first so each case starts from the leading text alone, and clears
    // the undo history so one undo step can be told from several.
    if (d.CountItems() > 1) d.DoDeleteItems(1, d.CountItems() - 1);
    d.ClearUndoHistory();
    TPGTableItemInfo& t = MakeTable(c.rows, c.cols);
    const std::vector<std::string> grid = Snapshot(t);
    ASSERT_TRUE(c.remove(editor, t));
    // The table is expected right after the text item; null when it is gone.
    const auto tableAt1 = [&] {
      return d.CountItems() > 1 ? dynamic_cast<TPGTableItemInfo*>(&d.MutableItemAt(1)) : nullptr;
    };
    EXPECT_EQ(tableAt1(), nullptr);
    // The text in front of the table survives the deletion.
    EXPECT_EQ(d.TextOf(0), "text");
    ASSERT_TRUE(Undo());
    ASSERT_NE(tableAt1(), nullptr);
    // The restored table must show the grid captured before the removal.
    EXPECT_EQ(Snapshot(*tableAt1()), grid);
    EXPECT_FALSE(d.CanUndo()) << "the deletion was more than one undo step";
    // Redo removes the table again in one step.
    ASSERT_TRUE(Redo());
    EXPECT_EQ(tableAt1(), nullptr);
  }
}

TEST_F(TableStructureTest, OutsideAnEditorTheGridChangesWithoutUndo) {
  TPGStyle otherSheet;
  TPGDocumentSettings settings;
  settings.Style = &otherSheet;
  TCustomPGData doc(&settings);
  // The table's document has its own style sheet and no editor, so each change applies to the grid
  // directly.
  auto owned = std::make_unique<TPGTableItemInfo>(2, 2, &doc);
  TPGTableItemInfo& t = *owned;
  doc.AppendItem(std::string(), std::move(owned));
  const std::uint64_t laidOut = t.LayoutRevision();
  // Index 2 equals RowCount, so the row is appended at the end, giving 3 rows; deleting column 0
  // then leaves 1 column.
  ASSERT_TRUE(t.InsertRows(2, 1));
  ASSERT_TRUE(t.DeleteCols(0, 1, false));
  EXPECT_EQ(t.RowCount(), 3);
  EXPECT_EQ(t.ColCount(), 1);
  // The layout revision must have moved on, showing the table was marked for a new layout.
  EXPECT_GT(t.LayoutRevision(), laidOut);
}

// A table nested in a cell that is not being edited changes through the editor of the
// document around it: each change is one undo step there, replayed into the cell by its path.
TEST_F(TableStructureTest, ANestedTableInAClosedCellIsUndoneThroughTheRootEditor) {
  // Cell (1,1) of the outer table is emptied and given the text "in" followed by a 2x2 table, so
  // the nested table is item 1 of that cell.
  TPGTableItemInfo& outer = MakeTable(2, 2, [](TPGTableItemInfo& t) {
    TPGTableCellData& host = *t.GetCellAt(1, 1);
    host.Clear();
    host.AppendText("in", 0, 0);
    host.AppendItem("", std::make_unique<TPGTableItemInfo>(2, 2, &host));
  });
  auto& inner = dynamic_cast<TPGTableItemInfo&>(outer.GetCellAt(1, 1)->MutableItemAt(1));
  test::SetCellText(*inner.GetCellAt(0, 0), "x");
  // Lays everything out; with no cell of the outer table being edited, the nested table's changes
  // must go through the root editor.
  editor.Format();
  ASSERT_EQ(outer.CellEditor, nullptr);
  const std::vector<std::string> start = Snapshot(inner);
  // Four kinds of change: two inserted rows, a deleted column, a property, and a merge of the
  // first column's two top cells.
  const std::vector<std::function<bool()>> changes = {
      [&] { return inner.InsertRows(1, 2); },
      [&] { return inner.DeleteCols(0, 1, false); },
      [&] { return inner.SetProperty("CellPadding", 9); },
      [&] { return inner.MergeCells(0, 0, 2, 1); },
  };
  // after[k] holds the grid after change k, so undoing change k must give after[k - 1], or the
  // start for the first change.
  std::vector<std::vector<std::string>> after;
  std::int64_t padding = 0;
  for (const auto& change : changes) {
    ASSERT_TRUE(change());
    after.push_back(Snapshot(inner));
  }
  ASSERT_TRUE(inner.GetProperty("CellPadding", padding));
  EXPECT_EQ(padding, 9);
  // Each change adds exactly one step to the root editor's undo stack.
  EXPECT_EQ(editor.EditData().UndoStack.Count(), static_cast<int>(changes.size()));
  // Counts k down from the last change to 0; testing k-- > 0 stops the unsigned counter before it
  // wraps.
  for (std::size_t k = changes.size(); k-- > 0;) {
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Snapshot(inner), k == 0 ? start : after[k - 1]) << "after undoing change " << k;
  }
  ASSERT_TRUE(inner.GetProperty("CellPadding", padding));
  // Undoing the property change restores the padding of 1 the nested table started with.
  EXPECT_EQ(padding, 1);
  // Redo replays the changes in their original order.
  for (std::size_t k = 0; k < changes.size(); ++k) {
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Snapshot(inner), after[k]) << "after redoing change " << k;
  }
  EXPECT_TRUE(test::GridIsWhole(inner));
}

// Random operations on random tables in an editor, every other round on a table nested in
// a cell that is not being edited: the grid stays whole after every step, undoing everything
// gives back the start, redoing everything the end.
TEST_F(TableStructureTest, RandomOperationsKeepTheGridWholeAndUndoAndRedoExactly) {
  // A fixed seed makes every round repeat the same operations, so a failing trace can be replayed.
  std::mt19937 random(20261213);
  // Both bounds are inclusive: pick(1, 4) yields 1, 2, 3 or 4.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 200; ++round) {
    // Odd rounds work on a nested table, even rounds on the outer table itself.
    const bool nested = round % 2 == 1;
    SCOPED_TRACE(testing::Message() << "round " << round << (nested ? ", nested" : ""));
    // Each round starts from a document holding only the text item.
    editor.EditData().Clear();
    editor.EditData().AppendText("text", 0, 0);
    const int rows = pick(1, 4), cols = pick(1, 4);
    TPGTableItemInfo* made = &MakeTable(rows, cols);
    if (nested) {
      TPGTableCellData& host = *made->GetCellAt(0, 0);
      // The nested table goes after the existing content of cell (0,0) and has the same size as
      // the outer one; its cells get letters cycling through a-z.
      host.AppendItem("", std::make_unique<TPGTableItemInfo>(rows, cols, &host));
      made = &dynamic_cast<TPGTableItemInfo&>(host.MutableItemAt(host.CountItems() - 1));
      for (int i = 0; i < rows * cols; ++i)
        test::SetCellText(*made->GetCellAt(i / cols, i % cols), std::string(1, static_cast<char>('a' + i % 26)));
      editor.Format();
    }
    TPGTableItemInfo& t = *made;
    // The outer table's grid must come back unchanged once every change is undone.
    const std::vector<std::string> outerStart = Snapshot(*table);
    for (int r = 0; r < t.RowCount(); ++r)
      for (int c = 0; c < t.ColCount(); ++c) {
        TPGTableCellData& cell = *t.GetCellAt(r, c);
        // Random attributes make copying and restoring them visible in size snapshots: widths may
        // be negative, zero or positive, for example -1 x 50 = -50, heights are 0 to 80 and
        // colours 0 to 3; they are set on the fields directly, before the start snapshot.
        cell.BestWidth = pick(-1, 1) * pick(0, 120);
        cell.BestHeight = pick(0, 1) * pick(0, 80);
        cell.Color = static_cast<TColor>(pick(0, 3));
      }
    const std::vector<std::string> start = Snapshot(t, true);
    std::vector<std::string> trace;
    // At most 20 steps, ending early once the table reports itself empty.
    for (int step = 0; step < 20 && !t.IsEmptyTable(); ++step) {
      // Current sizes, which change from step to step, shadow the round's starting sizes.
      const int rows = t.RowCount(), cols = t.ColCount();
      const int r = pick(0, rows - 1), c = pick(0, cols - 1);
      const int op = pick(0, 9);
      // The trace of operation and position is printed with any failed check.
      trace.push_back(std::to_string(op) + "@" + std::to_string(r) + "," + std::to_string(c));
      switch (op) {
        case 0:
          // Growth is capped at 10 rows; the insertion index may equal rows to append at the end.
          if (rows < 10) t.InsertRows(pick(0, rows), pick(1, 2), pick(0, 1) != 0, pick(-1, rows - 1));
          break;
        case 1:
          if (cols < 10) t.InsertCols(pick(0, cols), pick(1, 2), pick(0, 1) != 0, pick(-1, cols - 1));
          break;
        case 2:
          if (rows > 1) t.DeleteRows(r, pick(1, rows - 1), pick(0, 1) != 0);
          break;
        case 3:
          if (cols > 1) t.DeleteCols(c, pick(1, cols - 1), pick(0, 1) != 0);
          break;
        case 4:
        // Merging takes two of the ten operation numbers, so it is tried twice as often; return
        // values are ignored, so a refused operation counts as a step too.
        case 5: t.MergeCells(r, c, pick(1, 3), pick(1, 3), pick(0, 1) != 0); break;
        case 6: t.UnmergeCells(r, c, pick(1, 3), pick(1, 3), pick(0, 1) != 0, pick(0, 1) != 0); break;
        case 7:
          // Selects one cell or up to a 2x2 block from (r, c) before splitting it.
          t.SelectCells(r, c, pick(0, 1), pick(0, 1));
          if (cols < 10) t.SplitCellsVertically(pick(2, 3));
          break;
        case 8:
          t.SelectCells(r, c, pick(0, 1), pick(0, 1));
          if (rows < 10) t.SplitCellsHorizontally(pick(2, 3));
          break;
        case 9:
          if (pick(0, 1)) t.DeleteEmptyRows();
          else t.DeleteEmptyCols();
          break;
      }
      // Checked after every step, refused ones included.
      ASSERT_TRUE(test::GridIsWhole(t)) << testing::PrintToString(trace);
      // The host heard of the change and laid the table out again.
      ASSERT_EQ(t.Geometry().RowOffsets.size(), static_cast<std::size_t>(t.RowCount()));
      ASSERT_EQ(t.Geometry().ColumnOffsets.size(), static_cast<std::size_t>(t.ColCount()));
    }
    // End state with attributes, for comparison after redoing everything.
    const std::vector<std::string> end = Snapshot(t, true);
    // Undoes until the history runs out, checking the grid and its layout after each step.
    while (Undo()) {
      ASSERT_TRUE(test::GridIsWhole(t)) << testing::PrintToString(trace);
      ASSERT_EQ(t.Geometry().RowOffsets.size(), static_cast<std::size_t>(t.RowCount()));
    }
    // Undoing everything must restore the grid and every attribute set at the start of the round.
    ASSERT_EQ(Snapshot(t, true), start) << testing::PrintToString(trace);
    ASSERT_EQ(Snapshot(*table), outerStart);
    // Redoes all steps, checking the grid after each one.
    while (Redo()) {
      ASSERT_TRUE(test::GridIsWhole(t)) << testing::PrintToString(trace);
    }
    // Redoing everything must reach the exact end state, attributes included.
    ASSERT_EQ(Snapshot(t, true), end) << testing::PrintToString(trace);
  }
}

}  // namespace
}  // namespace pagora
