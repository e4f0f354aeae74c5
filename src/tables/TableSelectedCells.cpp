// Operations on the content of the selected cells: clearing them, and applying a text style
// or a style conversion to all their text, each recorded so that undo and redo replay it.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "editing/DocumentEdits.h"
#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "platform/PagoraError.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {

constexpr const char* kInvalidRowOrCol = "Invalid row or column index";

std::size_t Z(int i) { return static_cast<std::size_t>(i); }

TPGEditPGData* EditorDocument(const TPGTableItemInfo& table) { return table.HostEditorData(); }

// The editor control whose document holds the table, or none.
TCustomPagoraEdit* HostEditor(const TPGTableItemInfo& table) {
  TPGEditPGData* data = EditorDocument(table);
  return data ? dynamic_cast<TCustomPagoraEdit*>(&data->Control()) : nullptr;
}

// Text in a delete-protected style, or an item the editor may not remove.
bool HoldsUndeletable(const TCustomPGData& cell) {
  const TPGStyle* sheet = cell.GetStyle();
  for (int i = 0; i < cell.CountItems(); ++i) {
    const TCustomPGItemInfo& item = cell.ItemAt(i);
    if (item.IsText()) {
      const int s = cell.EffectiveStyleOf(i);
      if (sheet && sheet->TextStyles.IsValidIndex(s) && sheet->TextStyles[s].Protection.Contains(pgprDeleteProtect))
        return true;
    } else if (const auto* other = dynamic_cast<const TPGNonTextItemInfo*>(&item); other && other->Unremovable) {
      return true;
    }
  }
  return false;
}

// The own slots of the selected cells (of all cells with all) that OnCellEditing lets change.
std::vector<std::pair<int, int>> EditableCells(TPGTableItemInfo& table, bool all) {
  std::vector<std::pair<int, int>> cells;
  TPGCellRect bounds;
  if (!all && !table.GetSelectionBounds(bounds, false)) return cells;
  for (int r = 0; r < table.RowCount(); ++r)
    for (int c = 0; c < static_cast<int>(table.Rows[Z(r)]->Slots.size()); ++c) {
      if (!table.GetCellAt(r, c) || (!all && !table.IsCellSelected(r, c))) continue;
      bool allow = true;
      if (table.OnCellEditing) table.OnCellEditing(table, r, c, true, allow);
      if (allow) cells.emplace_back(r, c);
    }
  return cells;
}

}  // namespace

bool TPGTableItemInfo::CanClearSelectedCells() const {
  if (!Options.Contains(pgtoEditing) || !CellsSelected) return false;
  bool any = false;
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < static_cast<int>(Rows[Z(r)]->Slots.size()); ++c) {
      const TPGTableCellData* cell = Rows[Z(r)]->Slots[Z(c)].get();
      if (!cell || !IsCellSelected(r, c)) continue;
      if (HoldsUndeletable(ContentOf(*cell))) return false;
      any = true;
    }
  return any;
}

bool TPGTableItemInfo::ClearSelectedCells() {
  if (!CanClearSelectedCells()) return Refused();
  TCustomPagoraEdit* host = HostEditor(*this);
  if (host && !host->CanEditNow()) return false;
  // Its content and history go back to the cell first, so that they go with it.
  CloseCellEditor();
  const std::vector<std::pair<int, int>> cells = EditableCells(*this, false);
  if (cells.empty()) return false;
  TPGEditPGData* editor = EditorDocument(*this);
  const int itemNo = editor ? ItemNoInHost() : -1;
  if (!editor || itemNo < 0) {
    // Nothing can bring the content back: the cells themselves are emptied.
    for (const auto& [r, c] : cells) {
      TPGTableCellData* cell = GetCellAt(r, c);
      cell->Clear();
      cell->EnsureEmptyText();
    }
    GridChanged();
    return true;
  }
  std::vector<int> rows, cols;
  for (const auto& [r, c] : cells) {
    rows.push_back(r);
    cols.push_back(c);
  }
  auto clear = [&] {
    ReplaceCells(rows, cols, {});
    return true;
  };
  if (!editor->InOperation()) return editor->RunOperation(pgukModifyItem, clear);
  return clear();
}

void TPGTableItemInfo::ReplaceCells(const std::vector<int>& rows, const std::vector<int>& cols, TPGCellSlots cells) {
  const bool restoring = !cells.empty();
  if (rows.size() != cols.size() || (restoring && cells.size() != rows.size())) throw EPagoraError(kInvalidRowOrCol);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!GetCellAt(rows[i], cols[i]) || (restoring && !cells[i])) throw EPagoraError(kInvalidRowOrCol);
  auto r = std::make_unique<TPGUndoCellsClear>();
  r->RowList = rows;
  r->ColList = cols;
  r->Clear = restoring;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto& slot = Rows[Z(rows[i])]->Slots[Z(cols[i])];
    std::unique_ptr<TPGTableCellData> next;
    if (restoring) {
      next = std::move(cells[i]);
    } else {
      next = std::make_unique<TPGTableCellData>(this);
      AssignCellAttributes(*next, *slot);
      next->RowSpan = slot->RowSpan;
      next->ColSpan = slot->ColSpan;
      next->BestWidth = slot->BestWidth;
      next->BestHeight = slot->BestHeight;
      // Its slot, so that finding it takes no search.
      next->Row = slot->Row;
      next->Col = slot->Col;
    }
    next->Selected = slot->Selected;
    slot->Selected = false;
    if (!restoring) r->Cells.push_back(std::move(slot));
    slot = std::move(next);
  }
  RecordStructure(std::move(r));
}

bool TPGTableItemInfo::ApplyToSelectedCells(TCellsApplyKind kind, int value, bool allCells) {
  if (!Options.Contains(pgtoEditing) || !HostData || !HostData->GetStyle()) return Refused();
  TCustomPagoraEdit* host = HostEditor(*this);
  // A conversion is the host editor's handler; without one nothing would change.
  if (kind == TCellsApplyKind::StyleConversion && !(host && host->OnStyleConversion)) return false;
  if (kind == TCellsApplyKind::ParaStyleConversion && !(host && host->OnParaStyleConversion)) return false;
  if (!allCells && !CellsSelected) return Refused();
  if (host && !host->CanEditNow()) return false;
  CloseCellEditor();
  const std::vector<std::pair<int, int>> cells = EditableCells(*this, allCells);
  if (cells.empty()) return false;
  // Each cell's content changes in place through the primitives of the editor of the whole
  // document (recorded with the cell's path); outside an editor, through one that records
  // nothing.
  TPGEditPGData* root = OperationData();
  std::unique_ptr<TPGDocumentEditor> unrecorded;
  if (!root) unrecorded = std::make_unique<TPGDocumentEditor>(*HostData);
  TPGDocumentEditor& editor = root ? root->Editor() : *unrecorded;
  const TPGEditorOptions options = host ? host->EditorOptions() : kDefaultEditorOptions;
  bool changed = false;
  auto apply = [&] {
    for (const auto& [r, c] : cells) {
      TPGDocumentEdits edits(editor, *GetCellAt(r, c), options);
      switch (kind) {
        case TCellsApplyKind::TextStyle:
          changed = edits.ConvertAllTextStyles([value](int) { return value; }) || changed;
          break;
        case TCellsApplyKind::StyleConversion: {
          TCustomPagoraEdit& sender = host->DocumentOwnerEditor();
          changed = edits.ConvertAllTextStyles([&](int styleNo) {
            int newStyle = styleNo;
            host->OnStyleConversion(sender, styleNo, value, true, newStyle);
            return newStyle;
          }) || changed;
          break;
        }
        case TCellsApplyKind::ParaStyleConversion: {
          TCustomPagoraEdit& sender = host->DocumentOwnerEditor();
          changed = edits.ConvertAllParaStyles([&](int paraNo) {
            int newPara = paraNo;
            host->OnParaStyleConversion(sender, paraNo, value, true, newPara);
            return newPara;
          }) || changed;
          break;
        }
      }
    }
    return true;
  };
  if (root && !root->InOperation()) root->RunOperation(pgukModifyItem, apply);
  else apply();
  return changed;
}

}  // namespace pagora
