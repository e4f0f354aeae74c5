// Clearing the selected cells and applying styles to all their content, in an editor's
// document with undo and redo, and in a document without an editor.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TableEditorFixture.h"
#include "TableTestSupport.h"
#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "support/FakeHost.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"

namespace pagora {
namespace {

using Kind = TPGTableItemInfo::TCellsApplyKind;

// A cell's items as "text:style/para", a new paragraph shown by " / ".
std::string Content(const TCustomPGData& cell) {
  std::string out;
  // Items are joined by a space inside a paragraph and by " / " where item i starts a new one; the
  // first item gets no separator, so an empty cell reads as just ":style/para".
  for (int i = 0; i < cell.CountItems(); ++i) {
    if (i > 0) out += cell.StartsPara(i) ? " / " : " ";
    // Each UTF-16 unit is narrowed to a char, which reads back correctly only for the
    // single-letter ASCII texts these tests use.
    for (char16_t ch : cell.TextOfW(i)) out += static_cast<char>(ch);
    // The style number comes first, then the value ParaOf gives for the item, so "x:1/0" is text x
    // in style 1 with 0 from ParaOf.
    out += ":" + std::to_string(cell.ItemAt(i).StyleNo) + "/" + std::to_string(cell.ParaOf(i));
  }
  return out;
}

// The grid: per slot "-" when covered, else the cell's content and its spans.
std::vector<std::string> Snapshot(const TPGTableItemInfo& t) {
  std::vector<std::string> out;
  for (int r = 0; r < t.RowCount(); ++r) {
    std::string line;
    for (int c = 0; c < t.ColCount(); ++c) {
      // A null cell means the slot is covered by a spanning cell and prints as "-"; for example, a
      // 1x2 merge at the start of a row prints "[... 1x2]-".
      const TPGTableCellData* cell = t.GetCellAt(r, c);
      line +=
          cell ? "[" + Content(*cell) + " " + std::to_string(cell->RowSpan) + "x" + std::to_string(cell->ColSpan) + "]"
               : "-";
    }
    out.push_back(line);
  }
  return out;
}

// A table in an editor's document; cell i holds the letter 'a' + i in style 0.
class TableSelectedCellsTest : public test::TableEditorFixture {
protected:
  TableSelectedCellsTest() {
    // The two styles are added in this order so that their indices match kProtected and kUnicode
    // below.
    sheet.TextStyles.Add().Protection.Include(pgprDeleteProtect);
    sheet.TextStyles.Add().Unicode = true;
  }
  // These indices hold only while the sheet starts with six text styles and the constructor adds
  // exactly these two, in this order.
  const int kProtected = 6, kUnicode = 7;  // added after the sheet's six styles
};

TEST_F(TableSelectedCellsTest, ClearingKeepsLooksAndSpansAndUndoBringsTheCellsBack) {
  TPGTableItemInfo& t = MakeTable(2, 3);
  // The merge joins the first two slots of the top row into one cell, which Snapshot shows as 1x2
  // followed by "-".
  ASSERT_TRUE(t.MergeCells(0, 0, 1, 2));
  TPGTableCellData* merged = t.GetCellAt(0, 0);
  merged->Color = clRed;
  merged->BorderColor = clBlue;
  merged->VAlign = pgcBottom;
  merged->VisibleBorders.Top = false;
  merged->BestWidth = 40;
  merged->BestHeight = -30;
  TPGTableCellData* d = t.GetCellAt(1, 0);
  // Cell d gets two paragraphs, "x" in style 1 and "y" in style 2, so undo has mixed styles and a
  // paragraph break to restore.
  d->Clear();
  d->AppendText("x", 1, 0);
  d->AppendText("y", 2, 1);
  const std::vector<std::string> before = Snapshot(t);
  const int undoSteps = editor.EditData().UndoStack.Count();

  t.SelectCells(0, 0, 1, 1);  // the merged cell and the two below it
  ASSERT_TRUE(t.CanClearSelectedCells());
  ASSERT_TRUE(t.ClearSelectedCells());
  // The merged cell, d and e each become one empty item in style 0, their spans kept; c and f lie
  // outside the selection and keep their text.
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[:0/0 1x2]-[c:0/0 1x1]", "[:0/0 1x1][:0/0 1x1][f:0/0 1x1]"}));
  const TPGTableCellData& cleared = *t.GetCellAt(0, 0);
  // Clearing puts a new cell object in the slot but copies colour, borders, alignment and best
  // sizes, and the new cell stays selected.
  EXPECT_NE(&cleared, merged);
  EXPECT_EQ(cleared.Color, clRed);
  EXPECT_EQ(cleared.BorderColor, clBlue);
  EXPECT_EQ(cleared.VAlign, pgcBottom);
  EXPECT_FALSE(cleared.VisibleBorders.Top);
  EXPECT_EQ(cleared.BestWidth, 40);
  EXPECT_EQ(cleared.BestHeight, -30);
  EXPECT_TRUE(cleared.Selected);
  EXPECT_TRUE(test::GridIsWhole(t));
  // The whole clear is recorded as a single undo step, however many cells it touches.
  EXPECT_EQ(editor.EditData().UndoStack.Count(), undoSteps + 1);

  // One step brings the very cells back, with their texts and styles.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Snapshot(t), before);
  // Undo restores the original cell objects themselves, not copies of them.
  EXPECT_EQ(t.GetCellAt(0, 0), merged);
  EXPECT_EQ(t.GetCellAt(1, 0), d);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[:0/0 1x2]-[c:0/0 1x1]", "[:0/0 1x1][:0/0 1x1][f:0/0 1x1]"}));
  EXPECT_EQ(t.GetCellAt(0, 0)->Color, clRed);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Snapshot(t), before);
  // Once undone, the step no longer counts in UndoStack.
  EXPECT_EQ(editor.EditData().UndoStack.Count(), undoSteps);
}

TEST_F(TableSelectedCellsTest, ClearingIsRefusedForProtectedContent) {
  struct Case {
    const char* Name;
    bool ProtectedText, Unremovable, ProtectedOutsideSelection, Editing, Selection;
    bool EditedInPlace;  // the protected cell's content is in its cell editor
    bool Clears;
  } const cases[] = {
      {"plain content", false, false, false, true, true, false, true},
      {"delete-protected text", true, false, false, true, true, false, false},
      {"delete-protected text being edited", true, false, false, true, true, true, false},
      {"an unremovable item", false, true, false, true, true, false, false},
      {"protection in a cell not selected", false, false, true, true, true, false, true},
      {"without pgtoEditing", false, false, false, false, true, false, false},
      {"without a selection", false, false, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    editor.Clear();
    editor.EditData().AppendText("text", 0, 0);
    TPGTableItemInfo& t = MakeTable(2, 2);
    // The protected cell is at column 1 of the top row, inside the selected row, unless the case
    // puts it in the bottom row, outside the selection.
    TPGTableCellData& b = *t.GetCellAt(c.ProtectedOutsideSelection ? 1 : 0, 1);
    // Passing -1 appends "locked" to the cell's current paragraph, in the delete-protected style.
    if (c.ProtectedText || c.ProtectedOutsideSelection) b.AppendText("locked", kProtected, -1);
    if (c.Unremovable) {
      b.AppendBreak();
      // The break just appended is the last item, and it is cast to a non-text item so that it can
      // be marked unremovable.
      dynamic_cast<TPGNonTextItemInfo&>(b.MutableItemAt(b.CountItems() - 1)).Unremovable = true;
    }
    if (c.EditedInPlace) {
      ASSERT_TRUE(t.EditCell(0, 1));
    }
    if (!c.Editing) t.Options.Exclude(pgtoEditing);
    if (c.Selection) t.SelectCells(0, 0, 1, 0);  // the top row
    const std::vector<std::string> before = Snapshot(t);
    const int beeps = host.Beeps;

    EXPECT_EQ(t.CanClearSelectedCells(), c.Clears);
    // A refused clear returns false, changes no cell and beeps once, as the else branch checks.
    EXPECT_EQ(t.ClearSelectedCells(), c.Clears);
    if (c.Clears) {
      EXPECT_EQ(Snapshot(t)[0], "[:0/0 1x1][:0/0 1x1]");
      EXPECT_EQ(Snapshot(t)[1], before[1]);
    } else {
      EXPECT_EQ(Snapshot(t), before);
      // Setup records nothing, so a false CanUndo shows that the refused clear left no step
      // either.
      EXPECT_FALSE(editor.EditData().CanUndo());
      EXPECT_EQ(host.Beeps, beeps + 1);
    }
  }
}

// The two operations on selected cells, and what each makes of cell "a" in style 0.
struct TCellsOperation {
  const char* Name;
  // Run holds a captureless lambda converted to a function pointer; Changed is what Content should
  // give for cell (0,0) after a successful Run.
  bool (*Run)(TPGTableItemInfo&);
  const char* Changed;
};
const TCellsOperation kCellsOperations[] = {
    {"clearing", [](TPGTableItemInfo& t) { return t.ClearSelectedCells(); }, ":0/0"},
    {"a text style", [](TPGTableItemInfo& t) { return t.ApplyToSelectedCells(Kind::TextStyle, 3); }, "a:3/0"},
};

TEST_F(TableSelectedCellsTest, ACellRefusedByOnCellEditingIsLeftAlone) {
  for (const TCellsOperation& c : kCellsOperations) {
    SCOPED_TRACE(c.Name);
    editor.Clear();
    editor.EditData().AppendText("text", 0, 0);
    TPGTableItemInfo& t = MakeTable(2, 2);
    std::vector<std::string> asked;
    // The handler is asked once per selected cell, in row order, with automatic set; denying (1,0)
    // leaves cell c as it was while a still changes.
    t.OnCellEditing = [&](TPGTableItemInfo& sender, int row, int col, bool automatic, bool& allow) {
      EXPECT_EQ(&sender, &t);
      EXPECT_TRUE(automatic);
      asked.push_back(std::to_string(row) + "," + std::to_string(col));
      allow = !(row == 1 && col == 0);
    };
    t.SelectCells(0, 0, 0, 1);  // the left column
    ASSERT_TRUE(c.Run(t));
    EXPECT_EQ(asked, (std::vector<std::string>{"0,0", "1,0"}));
    EXPECT_EQ(Content(*t.GetCellAt(0, 0)), c.Changed);
    EXPECT_EQ(Content(*t.GetCellAt(1, 0)), "c:0/0");
    EXPECT_EQ(Content(*t.GetCellAt(0, 1)), "b:0/0");
    // Every cell refused: nothing happens and nothing is recorded.
    const int steps = editor.EditData().UndoStack.Count();
    t.OnCellEditing = [](TPGTableItemInfo&, int, int, bool, bool& allow) { allow = false; };
    // When every cell is refused the operation returns false and records no undo step.
    EXPECT_FALSE(c.Run(t));
    EXPECT_EQ(editor.EditData().UndoStack.Count(), steps);
  }
}

TEST_F(TableSelectedCellsTest, ATextStyleOnTwoOfFourCellsUndoesAndRedoesExactly) {
  TPGTableItemInfo& t = MakeTable(2, 2);
  // Runs of several styles join when they get one style; undo must part them again.
  TPGTableCellData& b = *t.GetCellAt(0, 1);
  b.Clear();
  b.AppendText("x", 0, 0);
  // "y" continues x's paragraph in another style, and "z" opens a new paragraph in style 1.
  b.AppendText("y", 2, -1);
  b.AppendText("z", 1, 1);
  const std::vector<std::string> before = Snapshot(t);
  t.SelectCells(0, 0, 1, 0);  // the top row

  ASSERT_TRUE(t.ApplyToSelectedCells(Kind::TextStyle, kUnicode));
  // Under one style, x and y merge into a single "xy" item, so undo has to split that item back
  // into two items with their old styles.
  const std::vector<std::string> applied{"[a:7/0 1x1][xy:7/0 / z:7/1 1x1]", "[c:0/0 1x1][d:0/0 1x1]"};
  EXPECT_EQ(Snapshot(t), applied);
  // Applying the style that has Unicode set also sets pgifUnicode on the item, and undo clears it
  // again.
  EXPECT_TRUE(t.GetCellAt(0, 0)->ItemAt(0).HasFlag(pgifUnicode));
  // Two rounds check that the step can be undone and redone more than once and still give the same
  // result.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Snapshot(t), before);
    EXPECT_FALSE(t.GetCellAt(0, 0)->ItemAt(0).HasFlag(pgifUnicode));
    EXPECT_FALSE(editor.EditData().CanUndo());
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Snapshot(t), applied);
  }
  // A style the cells already have changes nothing and leaves no step behind.
  const int steps = editor.EditData().UndoStack.Count();
  // Reapplying a style the cells already have returns false.
  EXPECT_FALSE(t.ApplyToSelectedCells(Kind::TextStyle, kUnicode));
  EXPECT_EQ(editor.EditData().UndoStack.Count(), steps);
}

TEST_F(TableSelectedCellsTest, ConversionsGoThroughTheHostEditorsHandlers) {
  struct Case {
    const char* Name;
    Kind What;
    std::vector<std::string> Applied;
  } const cases[] = {
      {"text style conversion", Kind::StyleConversion, {"[a:2/0 1x1][b:0/0 1x1]", "[c:2/0 1x1][d:0/0 1x1]"}},
      {"paragraph style conversion", Kind::ParaStyleConversion, {"[a:0/1 1x1][b:0/0 1x1]", "[c:0/1 1x1][d:0/0 1x1]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    editor.Clear();
    editor.EditData().AppendText("text", 0, 0);
    TPGTableItemInfo& t = MakeTable(2, 2);
    const std::vector<std::string> before = Snapshot(t);
    // Not set yet: nothing to convert with.
    t.SelectCells(0, 0, 0, 1);  // the left column
    // With neither handler assigned a conversion returns false and leaves the cells as they were.
    EXPECT_FALSE(t.ApplyToSelectedCells(c.What, 1));
    EXPECT_EQ(Snapshot(t), before);

    int calls = 0;
    // The value given to ApplyToSelectedCells reaches the handler as userData; the handler adds 2
    // to a text style number or 1 to a paragraph style number, so style 0 becomes 2 and paragraph
    // 0 becomes 1.
    auto convert = [&](TCustomPagoraEdit& sender, int number, int userData, bool, int& result) {
      EXPECT_EQ(&sender, &editor);
      EXPECT_EQ(userData, 42);
      ++calls;
      result = number + (c.What == Kind::StyleConversion ? 2 : 1);
    };
    (c.What == Kind::StyleConversion ? editor.OnStyleConversion : editor.OnParaStyleConversion) = convert;
    ASSERT_TRUE(t.ApplyToSelectedCells(c.What, 42));
    EXPECT_GT(calls, 0);
    // Only the left column was selected, so cells b and d keep style 0.
    EXPECT_EQ(Snapshot(t), c.Applied);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Snapshot(t), before);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Snapshot(t), c.Applied);
    // Both handlers are reset so that the next case starts with neither one set.
    editor.OnStyleConversion = editor.OnParaStyleConversion = nullptr;
  }
}

TEST_F(TableSelectedCellsTest, ANestedTableComesBackAttachedToItsCell) {
  TPGTableItemInfo& t = MakeTable(1, 2);
  TPGTableCellData& a = *t.GetCellAt(0, 0);
  // The nested table's host is cell a, and the check at the end compares HostData with a.
  a.AppendItem(std::string(), std::make_unique<TPGTableItemInfo>(1, 1, &a));
  const auto* inner = dynamic_cast<const TPGTableItemInfo*>(&a.ItemAt(a.CountItems() - 1));
  ASSERT_NE(inner, nullptr);
  t.SelectCells(0, 0, 1, 0);
  // Both cells of the single row are selected, so a's items, including the nested table, and b's
  // text are all covered.
  ASSERT_TRUE(t.ApplyToSelectedCells(Kind::TextStyle, 1));
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Redo());
  // The content changed in place: the nested table is the same object, in the same cell.
  EXPECT_EQ(&a.ItemAt(a.CountItems() - 1), inner);
  EXPECT_EQ(inner->HostData, &a);
  EXPECT_EQ(Content(*t.GetCellAt(0, 1)), "b:1/0");
}

TEST_F(TableSelectedCellsTest, AnOpenCellEditorIsClosedFirst) {
  for (const TCellsOperation& c : kCellsOperations) {
    SCOPED_TRACE(c.Name);
    editor.Clear();
    editor.EditData().AppendText("text", 0, 0);
    TPGTableItemInfo& t = MakeTable(1, 2);
    // While the cell editor is open, cell a's content sits in that editor rather than in the cell.
    ASSERT_TRUE(t.EditCell(0, 0));
    t.SelectCells(0, 0, 1, 0);
    // The edited cell's content lives in its editor: the operation must reach it there.
    ASSERT_TRUE(c.Run(t));
    // The operation closes the cell editor before it applies its change.
    EXPECT_EQ(t.CellEditor, nullptr);
    EXPECT_EQ(Content(*t.GetCellAt(0, 0)), c.Changed);
    ASSERT_TRUE(Undo());
    // Undo brings back both cells in their starting state, even though a was being edited.
    EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[a:0/0 1x1][b:0/0 1x1]"}));
  }
}

// Without an editor: the content changes at once, with nothing recorded.
using TableSelectedCellsWithoutEditorTest = test::TableFixture;

TEST_F(TableSelectedCellsWithoutEditorTest, CellsAreClearedInPlaceAndStyled) {
  // The table is hosted by the fixture's document, which has no editor, so nothing is recorded for
  // undo.
  auto owned = std::make_unique<TPGTableItemInfo>(1, 3, &doc);
  TPGTableItemInfo& t = *owned;
  for (int c = 0; c < 3; ++c) test::SetCellText(*t.GetCellAt(0, c), std::string(1, static_cast<char>('a' + c)));
  doc.AppendItem(std::string(), std::move(owned));
  TPGTableCellData* a = t.GetCellAt(0, 0);
  a->Color = clRed;

  t.SelectCells(0, 0, 0, 0);
  ASSERT_TRUE(t.ClearSelectedCells());
  // Without an editor the clear empties the existing cell object in place and keeps its colour.
  EXPECT_EQ(t.GetCellAt(0, 0), a);
  EXPECT_EQ(Content(*a), ":0/0");
  EXPECT_EQ(a->Color, clRed);

  t.SelectCells(0, 1, 1, 0);
  ASSERT_TRUE(t.ApplyToSelectedCells(Kind::TextStyle, 1));
  // Only b and c took style 1; the empty cell a kept style 0.
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[:0/0 1x1][b:1/0 1x1][c:1/0 1x1]"}));
  // With the extra true argument the style reaches all three cells, including the empty a.
  EXPECT_TRUE(t.ApplyToSelectedCells(Kind::TextStyle, 2, true));
  EXPECT_EQ(Snapshot(t), (std::vector<std::string>{"[:2/0 1x1][b:2/0 1x1][c:2/0 1x1]"}));
  // Conversions belong to an editor.
  EXPECT_FALSE(t.ApplyToSelectedCells(Kind::StyleConversion, 0));
}

}  // namespace
}  // namespace pagora
