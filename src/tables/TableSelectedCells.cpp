// Operations on the content of the selected cells: clearing them, and applying a text style
// or a style conversion to all their text, each recorded so that undo and redo replay it.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "platform/PagoraError.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {

constexpr const char* kInvalidRowOrCol = "Invalid row or column index";

std::size_t Z(int i) { return static_cast<std::size_t>(i); }

TPGEditPGData* EditorDocument(const TPGTableItemInfo& table) {
  return table.Attached ? dynamic_cast<TPGEditPGData*>(table.HostData) : nullptr;
}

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

// The list's groups, oldest first, taken out of it; groups without records are dropped.
std::vector<TPGUndoInfos> TakeGroups(TPGUndoList& list) {
  std::vector<TPGUndoInfos> groups;
  for (TPGUndoInfos& group : list.TakeGroups())
    if (!group.Records.empty()) groups.push_back(std::move(group));
  return groups;
}

// An editor without a window that holds one cell's content while an editing operation runs
// on it, with the settings of the document around the table. The content goes back to the
// cell however the operation ends.
class TCellContentEditor {
public:
  TCellContentEditor(const TPGTableItemInfo& table, const TCustomPagoraEdit* host, int undoLimit) {
    if (const TCustomPGData* doc = table.HostData) {
      editor_.SetStyle(doc->GetStyle());
      // Tags must be of the same kind on both sides of the move.
      editor_.Options = doc->GetOptions();
    }
    if (host) editor_.SetEditorOptions(host->EditorOptions());
    editor_.SetUndoLimit(undoLimit);
  }
  ~TCellContentEditor() { Unload(); }
  TCellContentEditor(const TCellContentEditor&) = delete;
  TCellContentEditor& operator=(const TCellContentEditor&) = delete;

  [[nodiscard]] TPGEditPGData& Data() noexcept { return editor_.EditData(); }

  void Load(TPGTableCellData& cell) {
    Unload();
    Data().InsertItems(0, cell.TakeItems(0, cell.CountItems()));
    cell_ = &cell;
  }
  void Unload() {
    if (!cell_) return;
    TPGTableCellData& cell = *std::exchange(cell_, nullptr);
    cell.InsertItems(0, Data().TakeItems(0, Data().CountItems()));
    cell.EnsureEmptyText();
  }

private:
  TCustomPagoraEdit editor_;
  TPGTableCellData* cell_ = nullptr;
};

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
      // The edited cell's content is in its editor.
      const bool edited = CellEditor && &CellEditor->Cell() == cell;
      if (HoldsUndeletable(edited ? static_cast<const TCustomPGData&>(CellEditor->EditData()) : *cell)) return false;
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
      // Where the old cell was laid out, until the table is laid out again.
      next->Left = slot->Left;
      next->Width = slot->Width;
      next->Height = slot->Height;
      next->Row = slot->Row;
      next->Col = slot->Col;
      next->ContentWidth = slot->ContentWidth;
      next->ContentOffsetY = slot->ContentOffsetY;
      next->LinksAtLayout = slot->LinksAtLayout;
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
  TPGEditPGData* editor = EditorDocument(*this);
  const int itemNo = editor ? ItemNoInHost() : -1;
  const bool recording = itemNo >= 0 && host;
  bool changed = false;
  auto apply = [&] {
    TCellContentEditor hidden(*this, host, recording ? host->UndoLimit() : 0);
    TPGEditPGData& data = hidden.Data();
    auto record = std::make_unique<TPGUndoMultiCellsModify>();
    for (const auto& [r, c] : cells) {
      hidden.Load(*GetCellAt(r, c));
      const std::uint64_t revision = data.Revision();
      data.SelectAllItems();
      switch (kind) {
        case TCellsApplyKind::TextStyle: data.ConvertSelectedTextStyle([value](int, bool) { return value; }); break;
        case TCellsApplyKind::StyleConversion: {
          TCustomPagoraEdit& sender = host->DocumentOwnerEditor();
          data.ConvertSelectedTextStyle([&](int styleNo, bool appliedToText) {
            int newStyle = styleNo;
            host->OnStyleConversion(sender, styleNo, value, appliedToText, newStyle);
            return newStyle;
          });
          break;
        }
        case TCellsApplyKind::ParaStyleConversion: {
          TCustomPagoraEdit& sender = host->DocumentOwnerEditor();
          data.ConvertSelectedParaStyle([&](int paraNo) {
            int newPara = paraNo;
            host->OnParaStyleConversion(sender, paraNo, value, true, newPara);
            return newPara;
          });
          break;
        }
      }
      changed = changed || data.Revision() != revision;
      std::vector<TPGUndoInfos> groups = TakeGroups(data.UndoStack);
      data.RedoStack.Clear();
      hidden.Unload();
      if (groups.empty()) continue;
      record->Cells.push_back({r, c, static_cast<int>(groups.size())});
      std::move(groups.begin(), groups.end(), std::back_inserter(record->Groups));
    }
    if (!record->Cells.empty()) RecordStructure(std::move(record));
    else if (changed) GridChanged();
    return true;
  };
  if (recording && !editor->InOperation()) editor->RunOperation(pgukModifyItem, apply);
  else apply();
  return changed;
}

void TPGTableItemInfo::ReplayCellsModify(TPGUndoMultiCellsModify& record) {
  // Checked whole before any cell changes.
  std::size_t total = 0;
  for (const TPGCellGroups& cell : record.Cells) {
    if (cell.GroupCount < 0 || !GetCellAt(cell.Row, cell.Col)) throw EPagoraError(kInvalidRowOrCol);
    total += Z(cell.GroupCount);
  }
  if (total != record.Groups.size()) throw EPagoraError(kInvalidRowOrCol);
  // Unlimited: every group of a cell must stay until it is replayed.
  TCellContentEditor hidden(*this, HostEditor(*this), -1);
  TPGEditPGData& data = hidden.Data();
  TPGUndoList& from = record.Redo ? data.RedoStack : data.UndoStack;
  TPGUndoList& to = record.Redo ? data.UndoStack : data.RedoStack;
  // The opposite groups per cell, last cell first.
  std::vector<std::pair<TPGCellGroups, std::vector<TPGUndoInfos>>> replayed;
  std::size_t end = record.Groups.size();
  for (auto it = record.Cells.rbegin(); it != record.Cells.rend(); ++it) {
    const std::size_t begin = end - Z(it->GroupCount);
    hidden.Load(*GetCellAt(it->Row, it->Col));
    from.PutGroups({std::make_move_iterator(record.Groups.begin() + static_cast<std::ptrdiff_t>(begin)),
                    std::make_move_iterator(record.Groups.begin() + static_cast<std::ptrdiff_t>(end))});
    for (int k = 0; k < it->GroupCount; ++k)
      if (!(record.Redo ? data.Redo() : data.Undo())) break;
    from.Clear();
    std::vector<TPGUndoInfos> opposite = TakeGroups(to);
    hidden.Unload();
    if (!opposite.empty())
      replayed.emplace_back(TPGCellGroups{it->Row, it->Col, static_cast<int>(opposite.size())}, std::move(opposite));
    end = begin;
  }
  record.Cells.clear();
  record.Groups.clear();
  auto r = std::make_unique<TPGUndoMultiCellsModify>();
  r->Redo = !record.Redo;
  for (auto it = replayed.rbegin(); it != replayed.rend(); ++it) {
    r->Cells.push_back(it->first);
    std::move(it->second.begin(), it->second.end(), std::back_inserter(r->Groups));
  }
  RecordStructure(std::move(r));
}

}  // namespace pagora
