// The table operations of editing scripts, on the table at or around the caret:
//   table ROWS COLS          inserts a table at the caret
//   cell ROW COL             edits in that cell (its caret at the start)
//   selectcells ROW COL ROW COL
//   merge | split ROWS COLS | insertrow above|below | insertcol left|right
//   deleterows | deletecols  (of the selected cells, else of the edited one)
#include "tables/TableScript.h"

#include <memory>
#include <string>

#include "editing/EditScript.h"
#include "editing/PagoraEdit.h"
#include "platform/PagoraError.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {

// Big enough for any table a person makes; a script cannot ask for millions of cells.
constexpr int kMaxScriptTableSide = 1000;

// A table at the innermost caret or beside it (a table just put into a cell included),
// else the table whose cell is being edited.
TPGTableItemInfo* CurrentTable(TCustomPagoraEdit& editor) {
  TCustomPagoraEdit& inner = editor.InnermostEditor();
  TPGEditPGData& d = inner.EditData();
  const int caret = d.Caret().Item;
  for (const int n : {caret, caret - 1, caret + 1})
    if (n >= 0 && n < d.CountItems())
      if (auto* table = dynamic_cast<TPGTableItemInfo*>(&d.MutableItemAt(n))) return table;
  if (auto* cellEditor = dynamic_cast<TPGTableInplaceEdit*>(&inner)) return &cellEditor->Table();
  return nullptr;
}

// A cell being edited becomes the selection that row and column operations act on.
void SelectEditedCell(TPGTableItemInfo& table) {
  if (!table.CellEditor || table.CellsSelected) return;
  int row = -1, col = -1;
  if (!table.CellEditor->CellPosition(row, col)) return;
  table.CloseCellEditor();
  table.SelectCells(row, col, 0, 0);
}

bool TableOperation(TCustomPagoraEdit& editor, const std::vector<std::string_view>& w, std::string& message) {
  if (w.empty()) return false;
  const std::string_view op = w[0];
  static constexpr std::string_view kOps[] = {"table",     "cell",      "selectcells", "merge",     "split",
                                              "insertrow", "insertcol", "deleterows",  "deletecols"};
  bool known = false;
  for (std::string_view k : kOps) known = known || k == op;
  if (!known) return false;
  std::vector<int> n;
  for (std::size_t k = 1; k < w.size(); ++k) {
    int v = 0;
    if (op == "insertrow" || op == "insertcol") break;
    if (!ScriptNumber(w[k], v)) {
      message = "'" + std::string(w[k]) + "' is not a number";
      return true;
    }
    n.push_back(v);
  }
  auto expect = [&](std::size_t count) {
    if (w.size() == count + 1) return true;
    message = "'" + std::string(op) + "' takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s");
    return false;
  };

  if (op == "table") {
    if (!expect(2)) return true;
    if (n[0] < 1 || n[1] < 1 || n[0] > kMaxScriptTableSide || n[1] > kMaxScriptTableSide) {
      message = "a table has 1 to " + std::to_string(kMaxScriptTableSide) + " rows and columns";
      return true;
    }
    TCustomPagoraEdit& e = editor.InnermostEditor();
    e.AddItemAtCaret(std::string(), std::make_unique<TPGTableItemInfo>(n[0], n[1], &e.EditData()));
    return true;
  }
  TPGTableItemInfo* table = CurrentTable(editor);
  if (!table) {
    message = "there is no table at the caret";
    return true;
  }
  if (op == "cell") {
    if (!expect(2)) return true;
    if (n[0] < 0 || n[1] < 0 || n[0] >= table->RowCount() || n[1] >= table->ColCount()) {
      message = "the table has no cell " + std::to_string(n[0]) + " " + std::to_string(n[1]);
      return true;
    }
    TPGEditCellOptions options;
    options.Forced = true;
    options.CaretAtStart = true;
    if (!table->EditCell(n[0], n[1], options)) message = "the cell cannot be edited here";
    return true;
  }
  if (op == "selectcells") {
    if (!expect(4)) return true;
    for (int k = 0; k < 4; ++k)
      if (n[static_cast<std::size_t>(k)] < 0 ||
          n[static_cast<std::size_t>(k)] >= (k % 2 == 0 ? table->RowCount() : table->ColCount())) {
        message = "the table has no cell " + std::to_string(n[k - k % 2]) + " " + std::to_string(n[k - k % 2 + 1]);
        return true;
      }
    table->CloseCellEditor();
    table->SelectCells(n[0], n[1], n[3] - n[1], n[2] - n[0]);
    return true;
  }
  if (op == "merge") {
    if (!expect(0)) return true;
    SelectEditedCell(*table);
    table->MergeSelectedCells(true);
    return true;
  }
  if (op == "split") {
    if (!expect(2)) return true;
    if (n[0] < 1 || n[1] < 1 || n[0] > kMaxScriptTableSide || n[1] > kMaxScriptTableSide) {
      message = "a cell splits into 1 to " + std::to_string(kMaxScriptTableSide) + " parts each way";
      return true;
    }
    SelectEditedCell(*table);
    // Both ways or neither: a split that fits one way only would leave half of it done.
    if (!table->SplitFits(n[0], n[1])) {
      message = "the table would be too large";
      return true;
    }
    if (n[0] > 1) table->SplitCellsHorizontally(n[0]);
    if (n[1] > 1) table->SplitCellsVertically(n[1]);
    return true;
  }
  if (op == "insertrow" || op == "insertcol") {
    if (!expect(1)) return true;
    const bool rows = op == "insertrow";
    const std::string_view where = w[1];
    if (rows ? where != "above" && where != "below" : where != "left" && where != "right") {
      message = rows ? "insertrow takes above or below" : "insertcol takes left or right";
      return true;
    }
    SelectEditedCell(*table);
    if (where == "above") table->InsertRowsAbove(1);
    else if (where == "below") table->InsertRowsBelow(1);
    else if (where == "left") table->InsertColsLeft(1);
    else table->InsertColsRight(1);
    return true;
  }
  // deleterows, deletecols
  if (!expect(0)) return true;
  SelectEditedCell(*table);
  if (op == "deleterows") table->DeleteSelectedRows();
  else table->DeleteSelectedCols();
  return true;
}

}  // namespace

void RegisterTableScriptOperations() {
  static const bool registered = [] {
    AddEditScriptOperations(
        [](TCustomPagoraEdit& editor, const std::vector<std::string_view>& words, std::string& message) {
          try {
            return TableOperation(editor, words, message);
          } catch (const EPagoraError& error) {
            message = error.what();
            return true;
          }
        });
    return true;
  }();
  (void)registered;
}

}  // namespace pagora
