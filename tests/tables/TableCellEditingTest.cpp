// Editing cells in place: the cell editor opened by a click or the keyboard, typing in it,
// moving between cells, and its history in the host editor's undo and redo.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TableEditorFixture.h"
#include "editing/EditScript.h"
#include "editing/EditingProperty.h"
#include "editing/EditingTestSupport.h"
#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "platform/InputTypes.h"
#include "support/FakeHost.h"
#include "support/MemoryClipboard.h"
#include "tables/CellBoxes.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"
#include "tables/TableScript.h"

namespace pagora {
namespace {

class TableCellEditingTest : public test::TableEditorFixture {
protected:
  TableCellEditingTest() { host.Client = {600, 400}; }
  // "before", a rows x cols table whose cells hold their letters, "after", the caret in
  // "before".
  TPGTableItemInfo& MakeEditedTable(int rows, int cols) {
    TPGEditPGData& d = editor.EditData();
    d.Clear();
    d.AppendText("before", 0, 0);
    auto t = std::make_unique<TPGTableItemInfo>(rows, cols, &d);
    t->Options.Include(pgtoEditing);
    for (int i = 0; i < rows * cols; ++i)
      test::SetCellText(*t->GetCellAt(i / cols, i % cols), std::string(1, static_cast<char>('a' + i % 26)));
    table = t.get();
    d.AppendItem(std::string(), std::move(t));
    d.AppendText("after", 0, 0);
    editor.Format();
    d.SetCaret(0, 1);
    d.UpdateCaret();
    return *table;
  }
  // A window point inside the cell's content.
  TPoint CellPoint(int row, int col) const {
    const TPGTableCellData& cell = *table->GetCellAt(row, col);
    const TPoint t = table->PositionInRoot();
    return editor.DocumentToClient({t.X + test::BoxOf(cell).Left + 3, t.Y + test::TopOf(cell) + 3});
  }
  void Click(TPoint p, TShiftState shift = {}) {
    editor.MouseDown(mbLeft, shift, p.X, p.Y);
    editor.MouseUp(mbLeft, shift, p.X, p.Y);
  }
  std::string Cell(int row, int col) const {
    const TPGTableCellData* cell = table->GetCellAt(row, col);
    if (table->CellEditor && &table->CellEditor->Cell() == cell) return test::CellText(table->CellEditor->EditData());
    return test::CellText(*cell);
  }
  // The edited cell's slot, or (-1, -1).
  std::pair<int, int> Edited() const {
    int r = -1, c = -1;
    if (table->CellEditor) (void)table->CellEditor->CellPosition(r, c);
    return {r, c};
  }
  std::string Saved() {
    std::string s;
    editor.SavePGFToStream(s, false);
    return s;
  }
  void Type(const std::u16string& text) { editor.InputText(text); }
  void Key(int vk, TShiftState shift = {}) { editor.KeyDown(vk, shift); }
};

TEST_F(TableCellEditingTest, AClickOpensTheCellAndTypingGoesIntoIt) {
  MakeEditedTable(2, 2);
  Click(CellPoint(1, 0));
  ASSERT_EQ(Edited(), std::make_pair(1, 0));
  // The editor shows the cell's own items.
  EXPECT_EQ(&table->CellEditor->EditData().ItemAt(0), &table->GetCellAt(1, 0)->ItemAt(0));
  Key(VK_END);
  Type(u"xy");
  EXPECT_EQ(Cell(1, 0), "cxy");
  EXPECT_TRUE(editor.Modified);
  // The caret shows where the cell is.
  const TPoint cell = CellPoint(1, 0);
  EXPECT_GE(host.Caret.Pos.Y, cell.Y - 4);
  EXPECT_TRUE(host.Caret.Exists);
  // Saving while the cell is open saves what it holds.
  EXPECT_NE(Saved().find("cxy"), std::string::npos);

  // A click in the host's text closes the cell: its content is back.
  Click(editor.DocumentToClient({20, 5}));
  EXPECT_EQ(Edited(), std::make_pair(-1, -1));
  EXPECT_EQ(test::CellText(*table->GetCellAt(1, 0)), "cxy");
  EXPECT_NE(Saved().find("cxy"), std::string::npos);
}

TEST_F(TableCellEditingTest, TheCaretFollowsTheCellWhenTheWindowResizes) {
  MakeEditedTable(2, 2);
  Click(CellPoint(1, 1));
  Key(VK_END);
  for (const int width : {300, 160, 600}) {
    SCOPED_TRACE(width);
    host.Client.cx = width;
    editor.Resized();
    const TRect cell = table->CellEditor->HitBoundsInHost();
    EXPECT_GE(host.Caret.Pos.X, cell.Left);
    EXPECT_LE(host.Caret.Pos.X, cell.Right);
    EXPECT_GE(host.Caret.Pos.Y, cell.Top - 1);
    EXPECT_LE(host.Caret.Pos.Y, cell.Bottom);
  }
}

// A cell in the middle of a long table, shown in the middle of the window: opening it,
// typing lines into it and opening the next scroll nothing, as the caret shows all along;
// a caret that goes below the window scrolls it just enough.
TEST_F(TableCellEditingTest, EditingACellInTheWindowLeavesTheScrollAlone) {
  MakeEditedTable(40, 2);
  editor.EditData().ScrollToPosition(test::TopOf(*table->GetCellAt(15, 1)));
  const int scrolled = editor.EditData().VerticalScrollPosition();
  ASSERT_GT(scrolled, 0);
  const auto caretShown = [&] {
    return host.Caret.Pos.Y >= 0 && host.Caret.Pos.Y + host.Caret.Size.cy <= host.Client.cy;
  };
  Click(CellPoint(18, 1));
  ASSERT_EQ(Edited(), std::make_pair(18, 1));
  Key(VK_END);
  Type(u" and a great many quinces from the orchard beyond the river");
  Key(VK_RETURN);
  Type(u"another line");
  EXPECT_EQ(editor.EditData().VerticalScrollPosition(), scrolled);
  EXPECT_TRUE(caretShown());
  Click(CellPoint(20, 1));
  Type(u"Q");
  EXPECT_EQ(editor.EditData().VerticalScrollPosition(), scrolled);
  EXPECT_TRUE(caretShown());

  // Lines typed until the caret would leave the window's bottom: it scrolls, by little.
  for (int i = 0; i < 40 && editor.EditData().VerticalScrollPosition() == scrolled; ++i) {
    Key(VK_RETURN);
    Type(u"more");
  }
  const int after = editor.EditData().VerticalScrollPosition();
  EXPECT_GT(after, scrolled);
  EXPECT_LT(after, scrolled + host.Client.cy / 2);
  EXPECT_TRUE(caretShown());
}

TEST_F(TableCellEditingTest, TheCellGrowsWithItsTextAndTheLayoutMatchesAFullOne) {
  MakeEditedTable(2, 2);
  Click(CellPoint(0, 1));
  const int before = table->Geometry().TotalHeight;
  for (int i = 0; i < 6; ++i) {
    Key(VK_END);
    Key(VK_RETURN);
    Type(u"line");
  }
  EXPECT_GT(table->Geometry().TotalHeight, before);
  // A table put into the cell needs more room than the cell had: the columns change.
  RegisterTableScriptOperations();
  ASSERT_TRUE(RunEditScript(editor, "table 1 3\ncell 0 2\ntype nested").Ok);
  EXPECT_EQ(Edited(), std::make_pair(0, 1));
  // Opening and closing a cell of the inner table lays the outer one out as a full format
  // would, and changes nothing.
  TPGTableItemInfo* inner = nullptr;
  TPGEditPGData& cell = table->CellEditor->EditData();
  for (int i = 0; i < cell.CountItems() && !inner; ++i) inner = dynamic_cast<TPGTableItemInfo*>(&cell.MutableItemAt(i));
  ASSERT_NE(inner, nullptr);
  inner->CloseCellEditor();
  editor.Modified = false;
  ASSERT_TRUE(inner->EditCell(0, 0));
  EXPECT_FALSE(editor.Modified);
  const test::TTableEdges incremental = test::EdgesOf(table->Geometry());
  editor.Format();
  EXPECT_EQ(table->Geometry().RowOffsets, incremental.RowOffsets);
  EXPECT_EQ(table->Geometry().ColumnOffsets, incremental.ColumnOffsets);
  EXPECT_EQ(table->Geometry().TotalHeight, incremental.TotalHeight);
  EXPECT_EQ(Edited(), std::make_pair(0, 1));  // formatting leaves the cell open
}

TEST_F(TableCellEditingTest, TabAndArrowsMoveBetweenCells) {
  MakeEditedTable(2, 2);
  Click(CellPoint(0, 0));
  Key(VK_TAB);
  EXPECT_EQ(Edited(), std::make_pair(0, 1));
  Key(VK_TAB);
  EXPECT_EQ(Edited(), std::make_pair(1, 0));
  Key(VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(Edited(), std::make_pair(0, 1));

  // Right at the end of a row's last cell goes on to the next row's first.
  Key(VK_END);
  Key(VK_RIGHT);
  EXPECT_EQ(Edited(), std::make_pair(1, 0));
  // Tab in the last cell signals and stays.
  Click(CellPoint(1, 1));
  const int beeps = host.Beeps;
  Key(VK_TAB);
  EXPECT_EQ(Edited(), std::make_pair(1, 1));
  EXPECT_GT(host.Beeps, beeps);
  // Right at the end of the last cell leaves the table: the caret stands after it.
  Key(VK_END);
  Key(VK_RIGHT);
  EXPECT_EQ(Edited(), std::make_pair(-1, -1));
  EXPECT_EQ(editor.EditData().Caret(), (TPGItemPosition{1, 1}));
  // Up from the first row leaves before the table.
  Click(CellPoint(0, 1));
  Key(VK_UP);
  EXPECT_EQ(Edited(), std::make_pair(-1, -1));
  EXPECT_EQ(editor.EditData().Caret(), (TPGItemPosition{1, 0}));
  // Ctrl+Tab types a tab in the cell.
  Click(CellPoint(0, 0));
  Key(VK_TAB, TShiftState{ssCtrl});
  EXPECT_EQ(Edited(), std::make_pair(0, 0));
  EXPECT_NE(Cell(0, 0), "a");
}

// The primary selection and cells: a selection made by keys in an open cell is offered by
// the window's editor once it settles (a cell editor has no timers); a middle press in a
// cell opens it and pastes where it points.
TEST_F(TableCellEditingTest, ThePrimarySelectionComesFromAndGoesIntoCells) {
  test::MemoryClipboard clipboard;
  editor.SetClipboard(&clipboard);
  MakeEditedTable(2, 2);
  Click(CellPoint(0, 1));
  Key(VK_HOME);
  Key(VK_END, TShiftState{ssShift});
  ASSERT_TRUE(host.Timers.contains(kPrimarySelectionTimerId));
  editor.TimerFired(kPrimarySelectionTimerId);
  EXPECT_EQ(clipboard.Primary, u"b");

  const TPoint p = CellPoint(1, 0);
  editor.MouseDown(mbMiddle, {ssMiddle}, p.X, p.Y);
  editor.MouseUp(mbMiddle, {}, p.X, p.Y);
  EXPECT_EQ(Edited(), std::make_pair(1, 0));
  EXPECT_EQ(Cell(1, 0), "bc");
  editor.CloseInplaceEditor();
  editor.SetClipboard(nullptr);
}

TEST_F(TableCellEditingTest, TheKeyboardEntersTheTableFromAroundIt) {
  MakeEditedTable(2, 2);
  editor.EditData().SetCaret(1, 0);  // just before the table
  Key(VK_RIGHT);
  EXPECT_EQ(Edited(), std::make_pair(0, 0));
  Click(editor.DocumentToClient({20, 5}));
  editor.EditData().SetCaret(1, 1);  // just after it
  Key(VK_LEFT);
  EXPECT_EQ(Edited(), std::make_pair(1, 1));
  EXPECT_EQ(table->CellEditor->EditData().Caret().Offset, 2);  // at the end of "d"
}

TEST_F(TableCellEditingTest, UndoAfterLeavingTheCellReopensItAndTakesTheTypingBack) {
  MakeEditedTable(2, 2);
  const std::string start = Saved();
  Click(CellPoint(0, 1));
  Key(VK_END);
  Type(u"12");
  Click(editor.DocumentToClient({20, 5}));  // out of the table
  ASSERT_EQ(Edited(), std::make_pair(-1, -1));
  const std::string typed = Saved();
  ASSERT_NE(typed.find("b12"), std::string::npos);

  const TShiftState ctrl{ssCtrl}, ctrlShift{ssCtrl, ssShift};
  Key('Z', ctrl);  // typing goes back a character at a time
  EXPECT_EQ(Edited(), std::make_pair(0, 1));
  EXPECT_EQ(Cell(0, 1), "b1");
  Key('Z', ctrl);
  EXPECT_EQ(Cell(0, 1), "b");
  EXPECT_FALSE(editor.UndoAvailable());
  editor.CloseInplaceEditor();
  EXPECT_EQ(Saved(), start);
  Key('Z', ctrlShift);
  Key('Z', ctrlShift);
  EXPECT_EQ(Cell(0, 1), "b12");
  editor.CloseInplaceEditor();
  EXPECT_EQ(Saved(), typed);
}

TEST_F(TableCellEditingTest, OneHistoryUndoesTheLastStepWhereverItWasAndShowsItThere) {
  MakeEditedTable(2, 2);
  const std::string start = Saved();
  Click(CellPoint(0, 1));
  Key(VK_END);
  Type(u"1");
  Click(editor.DocumentToClient({20, 5}));  // into "before"
  Type(u"X");
  Click(CellPoint(1, 0));  // another cell open: its own typing is not what undo takes first
  const std::string typed = Saved();

  const TShiftState ctrl{ssCtrl}, ctrlShift{ssCtrl, ssShift};
  Key('Z', ctrl);  // the last step was in the document's own text: the cell closes
  EXPECT_EQ(Edited(), std::make_pair(-1, -1));
  EXPECT_EQ(test::CellText(editor.EditData()).find('X'), std::string::npos);
  Key('Z', ctrl);  // the one before was in cell (0, 1): it opens there
  EXPECT_EQ(Edited(), std::make_pair(0, 1));
  EXPECT_EQ(Cell(0, 1), "b");
  EXPECT_EQ(table->CellEditor->EditData().Caret().Offset, 2);
  EXPECT_FALSE(editor.UndoAvailable());
  editor.CloseInplaceEditor();
  EXPECT_EQ(Saved(), start);
  Key('Z', ctrlShift);
  Key('Z', ctrlShift);
  editor.CloseInplaceEditor();
  EXPECT_EQ(Saved(), typed);
}

TEST_F(TableCellEditingTest, UndoOpensTheCellsOfANestedTableAlongTheWay) {
  RegisterTableScriptOperations();
  MakeEditedTable(2, 2);
  ASSERT_TRUE(RunEditScript(editor, "cell 0 0\ntable 2 2\ncell 1 1\ntype xy").Ok);
  editor.CloseInplaceEditor();
  ASSERT_EQ(Edited(), std::make_pair(-1, -1));
  Key('Z', TShiftState{ssCtrl});
  // The typing was in the inner table's cell (1, 1): both editors open again, the inner
  // one with the caret where the undone character was.
  ASSERT_EQ(Edited(), std::make_pair(0, 0));
  TCustomPagoraEdit* inner = table->CellEditor->InplaceEditor();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(&editor.InnermostEditor(), inner);
  EXPECT_EQ(test::CellText(inner->EditData()), "x");
}

TEST_F(TableCellEditingTest, TypingByWordsInACellUndoesAWordOrABurstAtATime) {
  MakeEditedTable(2, 2);
  editor.SetUndoGroupMode(pgugWords);
  const std::string start = Saved();
  Click(CellPoint(0, 1));
  Key(VK_END);
  Type(u"1 2");
  host.TickMs += 1500;  // a pause: the cell editor reads the window's clock
  Type(u"3");
  ASSERT_EQ(Cell(0, 1), "b1 23");
  const TShiftState ctrl{ssCtrl}, ctrlShift{ssCtrl, ssShift};
  Key('Z', ctrl);
  EXPECT_EQ(Cell(0, 1), "b1 2");
  Click(editor.DocumentToClient({20, 5}));  // out of the table: the cell's steps go to the host
  ASSERT_EQ(Edited(), std::make_pair(-1, -1));
  Key('Z', ctrl);
  EXPECT_EQ(Edited(), std::make_pair(0, 1));
  EXPECT_EQ(Cell(0, 1), "b1 ");
  Key('Z', ctrl);
  EXPECT_EQ(Cell(0, 1), "b");
  EXPECT_FALSE(editor.UndoAvailable());
  editor.CloseInplaceEditor();
  EXPECT_EQ(Saved(), start);
  Key('Z', ctrlShift);
  EXPECT_EQ(Cell(0, 1), "b1 ");
  Key('Z', ctrlShift);
  Key('Z', ctrlShift);
  EXPECT_EQ(Cell(0, 1), "b1 23");
}

TEST_F(TableCellEditingTest, AStructureChangeClosesTheCellFirstAndUndoKeepsTheOrder) {
  MakeEditedTable(2, 2);
  const std::string start = Saved();
  Click(CellPoint(0, 0));
  Key(VK_END);
  Type(u"!");
  ASSERT_TRUE(table->InsertRows(1, 1));
  EXPECT_EQ(Edited(), std::make_pair(0, 0));  // open again on its cell
  EXPECT_EQ(Cell(0, 0), "a!");
  EXPECT_EQ(table->RowCount(), 3);
  // Deleting the edited cell's row opens the cell that takes its place.
  Click(CellPoint(1, 1));
  ASSERT_TRUE(table->DeleteRows(1, 1, false));
  EXPECT_EQ(Edited(), std::make_pair(1, 1));
  EXPECT_EQ(Cell(1, 1), "d");
  Key('Z', TShiftState{ssCtrl});  // from inside the cell: the cell has nothing, the table goes on
  EXPECT_EQ(table->RowCount(), 3);
  editor.UndoLastGroup();
  EXPECT_EQ(table->RowCount(), 2);
  EXPECT_EQ(Cell(0, 0), "a!");
  editor.UndoLastGroup();
  EXPECT_EQ(Cell(0, 0), "a");
  editor.CloseInplaceEditor();
  EXPECT_EQ(Saved(), start);
  // Redo replays both in their order.
  editor.RedoLastGroup();
  editor.RedoLastGroup();
  editor.CloseInplaceEditor();
  EXPECT_EQ(table->RowCount(), 3);
  EXPECT_EQ(test::CellText(*table->GetCellAt(0, 0)), "a!");
}

TEST_F(TableCellEditingTest, DraggingFromOneCellIntoAnotherSelectsCells) {
  MakeEditedTable(3, 3);
  const TPoint from = CellPoint(0, 0), to = CellPoint(1, 1);
  // Moving over other cells without a button selects nothing.
  Click(from);
  editor.MouseMove({}, to.X, to.Y);
  EXPECT_FALSE(table->CellsSelected);
  EXPECT_EQ(Edited(), std::make_pair(0, 0));
  editor.MouseDown(mbLeft, {}, from.X, from.Y);
  EXPECT_EQ(Edited(), std::make_pair(0, 0));
  editor.MouseMove({}, to.X, to.Y);
  editor.MouseUp(mbLeft, {}, to.X, to.Y);
  EXPECT_EQ(Edited(), std::make_pair(-1, -1));
  EXPECT_TRUE(table->CellsSelected);
  EXPECT_TRUE(table->IsCellSelected(1, 1));
  EXPECT_FALSE(table->IsCellSelected(2, 2));
  EXPECT_FALSE(host.Captured);

  // Delete clears the selected cells in one step; typing then edits the first of them.
  const std::string before = Saved();
  Key(VK_DELETE);
  EXPECT_EQ(Cell(0, 0) + Cell(0, 1) + Cell(1, 0) + Cell(1, 1), "");
  EXPECT_EQ(Cell(2, 2), "i");
  EXPECT_EQ(Cell(0, 2), "c");
  editor.UndoLastGroup();
  EXPECT_EQ(Saved(), before);
  // A style command of the editor goes to the selected cells, in one step.
  editor.OnStyleConversion = [](TCustomPagoraEdit&, int, int userData, bool, int& newStyle) { newStyle = userData; };
  table->SelectCells(0, 0, 1, 0);
  editor.ConvertTextStyleOfSelection(1);
  EXPECT_EQ(table->GetCellAt(0, 0)->ItemAt(0).StyleNo, 1);
  EXPECT_EQ(table->GetCellAt(0, 1)->ItemAt(0).StyleNo, 1);
  EXPECT_EQ(table->GetCellAt(1, 0)->ItemAt(0).StyleNo, 0);
  editor.UndoLastGroup();
  EXPECT_EQ(Saved(), before);
  table->SelectCells(1, 1, 1, 1);
  Type(u"q");
  EXPECT_EQ(Edited(), std::make_pair(1, 1));
  EXPECT_EQ(Cell(1, 1), "qe");
  EXPECT_FALSE(table->CellsSelected);
}

TEST_F(TableCellEditingTest, DraggingABorderResizesInOneStepAndReopensTheCellAsItWas) {
  MakeEditedTable(1, 2);
  Click(CellPoint(0, 0));
  Key(VK_END);
  // A point on the border between the columns, found through the table's own zones.
  const int y = table->Geometry().RowSizes[0] / 2;
  int x = 0;
  while (x < table->Geometry().TotalWidth && table->BorderZoneAt(x, y).VerticalBorder != 1) ++x;
  ASSERT_LT(x, table->Geometry().TotalWidth);
  const TPoint origin = table->PositionInRoot();
  const TPoint from = editor.DocumentToClient({origin.X + x, origin.Y + y});
  const int before = table->Geometry().ColumnWidths[0];
  editor.MouseMove({}, from.X, from.Y);
  EXPECT_EQ(host.CursorShape, kCursorHSplit);
  editor.MouseDown(mbLeft, {}, from.X, from.Y);
  EXPECT_EQ(Edited(), std::make_pair(-1, -1));  // closed while the border moves
  editor.MouseMove({}, from.X + 60, from.Y);
  editor.MouseUp(mbLeft, {}, from.X + 60, from.Y);
  EXPECT_NEAR(table->Geometry().ColumnWidths[0], before + 60, 2);
  EXPECT_EQ(Edited(), std::make_pair(0, 0));
  Type(u"!");
  EXPECT_EQ(Cell(0, 0), "a!");  // the caret came back where it was
  Key('Z', TShiftState{ssCtrl});
  Key('Z', TShiftState{ssCtrl});
  EXPECT_EQ(table->Geometry().ColumnWidths[0], before);
}

TEST_F(TableCellEditingTest, DestroyingTheEditorWithACellOpenLosesNothing) {
  auto owner = std::make_unique<TCustomPagoraEdit>();
  owner->SetStyle(&sheet);
  owner->AttachHost(&host);
  TPGEditPGData& d = owner->EditData();
  auto t = std::make_unique<TPGTableItemInfo>(1, 1, &d);
  t->Options.Include(pgtoEditing);
  TPGTableItemInfo* raw = t.get();
  d.AppendItem(std::string(), std::move(t));
  owner->Format();
  ASSERT_TRUE(raw->EditCell(0, 0));
  owner->InputText(u"x");
  owner.reset();  // sanitizers see any use of the editor after it went
}

TEST_F(TableCellEditingTest, ScriptsBuildAndEditTablesAndUndoThemExactly) {
  RegisterTableScriptOperations();
  TPGEditPGData& d = editor.EditData();
  d.Clear();
  d.AppendText("start", 0, 0);
  editor.Format();
  d.SetCaret(0, 6);
  d.UpdateCaret();
  const std::string start = Saved();
  const char* script = "key Enter\ntable 2 3\ncell 0 1\ntype Price\nkey Tab\ntype 12\n"
                       "selectcells 1 0 1 1\nmerge\ncell 1 0\ntype wide\ninsertrow below\ncell 0 0\nsplit 1 2\n";
  const TEditScriptResult result = RunEditScript(editor, script);
  ASSERT_TRUE(result.Ok) << result.Line << ": " << result.Message;
  editor.CloseInplaceEditor();
  TPGTableItemInfo* t = nullptr;
  for (int i = 0; i < d.CountItems() && !t; ++i) t = dynamic_cast<TPGTableItemInfo*>(&d.MutableItemAt(i));
  ASSERT_NE(t, nullptr);
  table = t;
  EXPECT_EQ(t->RowCount(), 3);
  EXPECT_EQ(t->ColCount(), 4);  // split the first cell in two
  EXPECT_EQ(Cell(0, 2), "Price");
  EXPECT_EQ(Cell(0, 3), "12");
  EXPECT_EQ(Cell(1, 0), "wide");
  EXPECT_EQ(t->GetCellAt(1, 0)->ColSpan, 3);
  // Enough undo lines give the input back byte for byte.
  std::string undos;
  for (int k = 0; k < 40; ++k) undos += "undo\n";
  ASSERT_TRUE(RunEditScript(editor, undos).Ok);
  editor.CloseInplaceEditor();
  EXPECT_EQ(Saved(), start);

  struct Bad {
    const char* line;
    const char* message;
  };
  const Bad bad[] = {
      {"merge", "there is no table at the caret"},
      {"table 0 2", "a table has 1 to 1000 rows and columns"},
      {"table 2 x", "'x' is not a number"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.line);
    const TEditScriptResult r = RunEditScript(editor, b.line);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, b.message);
  }
  ASSERT_TRUE(RunEditScript(editor, "table 1 1").Ok);
  const TEditScriptResult r = RunEditScript(editor, "cell 3 0");
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Message, "the table has no cell 3 0");
}

// Table operations, typing in cells and moving between them, in random order: after every
// step the grid is whole and the incremental layout is a full one's; undoing everything
// gives the starting document back exactly, and redoing as much the ending one.
TEST_F(TableCellEditingTest, RandomEditsUndoAndRedoExactly) {
  std::mt19937 random(1213);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    editor.ClearUndoHistory();
    TPGTableItemInfo& t = MakeEditedTable(pick(1, 3), pick(1, 3));
    editor.ClearUndoHistory();
    const std::string start = Saved();
    std::vector<std::string> trace;
    for (int step = 0; step < 25 && !t.IsEmptyTable(); ++step) {
      const int rows = t.RowCount(), cols = t.ColCount();
      const int r = pick(0, rows - 1), c = pick(0, cols - 1);
      const int op = pick(0, 8);
      trace.push_back(std::to_string(op) + "@" + std::to_string(r) + "," + std::to_string(c));
      switch (op) {
        case 0:
          if (rows < 6) t.InsertRows(pick(0, rows), 1);
          break;
        case 1:
          if (cols < 6) t.InsertCols(pick(0, cols), 1);
          break;
        case 2:
          if (rows > 1) t.DeleteRows(r, 1, true);
          break;
        case 3: t.MergeCells(r, c, pick(1, 2), pick(1, 2), true); break;
        case 4:
        case 5:
          if (t.FindCoveringCell(r, c).Cell) {
            const TPGCellRef ref = t.FindCoveringCell(r, c);
            Click(CellPoint(ref.Row, ref.Col));
            Key(VK_END);
            Type(op == 4 ? u"\u05E9\u05DC" : u"z\u0301");
            if (pick(0, 2) == 0) Key(VK_RETURN);
          }
          break;
        case 6: Key(VK_TAB, pick(0, 1) ? TShiftState{ssShift} : TShiftState{}); break;
        case 7: editor.UndoLastGroup(); break;
        case 8: Key(VK_BACK); break;
      }
      ASSERT_TRUE(test::GridIsWhole(t)) << testing::PrintToString(trace);
      const test::TTableEdges incremental = test::EdgesOf(t.Geometry());
      editor.Format();
      ASSERT_EQ(t.Geometry().RowOffsets, incremental.RowOffsets) << testing::PrintToString(trace);
      ASSERT_EQ(t.Geometry().ColumnOffsets, incremental.ColumnOffsets) << testing::PrintToString(trace);
    }
    editor.CloseInplaceEditor();
    const std::string end = Saved();
    int undone = 0;
    for (; undone < 500 && editor.UndoAvailable(); ++undone) editor.UndoLastGroup();
    editor.CloseInplaceEditor();
    ASSERT_EQ(Saved(), start) << testing::PrintToString(trace);
    // As many steps forward again (what was undone before the end stays undone).
    for (int k = 0; k < undone; ++k) editor.RedoLastGroup();
    editor.CloseInplaceEditor();
    ASSERT_EQ(Saved(), end) << testing::PrintToString(trace);
  }
}

}  // namespace
}  // namespace pagora

namespace pagora {
namespace {

// The document's own editing (not the cell editor's) replaces a selection holding the table
// whose cell is open: the editor closes with it, what is typed next goes to the document,
// and undoing everything gives the start back.
TEST(TableTakenOutTest, TakingATableOutOfTheDocumentClosesItsCellEditor) {
  RegisterTableScriptOperations();
  test::TEditorFixture f;
  f.Load({"0:plain text", "0:second paragraph"});
  TPGEditPGData& d = f.Data();
  const std::string start = test::Pgf(d);
  std::string message;
  for (const char* op : {"table 2 3", "key Shift+Up", "cell 0 1"})
    ASSERT_TRUE(RunEditOperation(f.editor, op, message)) << op;
  auto* table = dynamic_cast<TPGTableItemInfo*>(&d.MutableItemAt(0));
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->CellEditor, nullptr);

  d.InsertTextAtCaretW(u"one\r\ntwo");  // replaces the selection, the table with it
  EXPECT_EQ(d.IndexOfItem(table), -1);
  EXPECT_EQ(table->CellEditor, nullptr);
  ASSERT_TRUE(RunEditOperation(f.editor, "type a", message));
  EXPECT_EQ(f.Describe(), "0:one\n0:twoa\n0:plain text\n0:second paragraph");

  while (f.editor.UndoAvailable()) f.editor.UndoLastGroup();
  EXPECT_EQ(test::Pgf(d), start);
}

}  // namespace
}  // namespace pagora
