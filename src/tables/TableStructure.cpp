// Structural editing of the table grid: rows and columns inserted and deleted, cells merged,
// unmerged and split. Every change is made of recorded primitives, so that in an editor's
// document undo replays their inverses and redo replays those.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "editing/EditPGData.h"
#include "graphics/Graphic.h"
#include "platform/PagoraError.h"
#include "tables/GridAxis.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {

// Message of every index error thrown through Invalid(), raised by the primitives when positions,
// counts or handed-in cells do not fit the grid.
constexpr const char* kInvalidRowOrCol = "Invalid row or column index";
// Thrown by CanMergeCells when the start lies outside the grid or the rectangle, once clamped to
// the grid, is empty.
constexpr const char* kBadMergeParameters = "Parameters for cell merging are not correct";

using CellPtr = std::unique_ptr<TPGTableCellData>;

// Turns an int grid index into the size_t that vector subscripts take; the callers range-check
// indices before they subscript.
std::size_t Z(int i) { return static_cast<std::size_t>(i); }

// Saturates a 64-bit result into int range: 3000000000 becomes INT_MAX and -3000000000 becomes
// INT_MIN, instead of wrapping.
int ClampInt(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// a * b / c without overflow (c > 0).
int Scaled(int a, int b, int c) { return ClampInt(std::int64_t{a} * b / c); }

// Content worth keeping when merging: anything but nothing or one empty text item.
bool HasContent(const TPGTableCellData& cell) {
  // No items gives false, one empty text item gives false, and one non-text item or two empty text
  // items give true.
  const int n = cell.CountItems();
  if (n == 0) return false;
  return !(n == 1 && cell.ItemAt(0).IsText() && cell.TextOf(0).empty());
}

// Throws the shared index error and never returns, so code after a failed check does not run.
void Invalid() { throw EPagoraError(kInvalidRowOrCol); }

constexpr const char* kTableTooLarge = "The table would be too large";

// The product is taken in 64 bits, so 100000 rows × 100000 columns is compared with kMaxTableCells
// without overflowing first.
bool GrowthFits(std::int64_t rows, std::int64_t cols) {
  return rows <= kMaxTableRows && cols <= kMaxTableColumns && rows * cols <= kMaxTableCells;
}

// Grid growth beyond what a document may hold is refused before anything changes.
void CheckGrowth(std::int64_t rows, std::int64_t cols) {
  if (!GrowthFits(rows, cols)) throw EPagoraError(kTableTooLarge);
}

// The record's type is what tells a row deletion from a row insertion; PutRows and TakeRows fill
// both kinds with the same fields.
std::unique_ptr<TPGUndoTableRowsBase> NewRowsRecord(bool deletion) {
  if (deletion) return std::make_unique<TPGUndoDeleteRows>();
  return std::make_unique<TPGUndoInsertTableRows>();
}

// Each slots kind gets its own record type, filled with the block's top-left slot and size, so a
// put and the take that mirrors it describe the same block.
std::unique_ptr<TPGUndoTableSlotsBase> NewSlotsRecord(TPGSlotsRecordKind kind, int row, int col, int rows, int cols) {
  std::unique_ptr<TPGUndoTableSlotsBase> r;
  switch (kind) {
    case TPGSlotsRecordKind::InsertCell: r = std::make_unique<TPGUndoInsertTableCell>(); break;
    case TPGSlotsRecordKind::InsertEmpty: r = std::make_unique<TPGUndoInsertEmptyCell>(); break;
    case TPGSlotsRecordKind::DeleteCols: r = std::make_unique<TPGUndoDeleteCols>(); break;
  }
  r->Row = row;
  r->Col = col;
  r->RowCount = rows;
  r->ColCount = cols;
  return r;
}

}  // namespace

// ---- bookkeeping

TPGEditPGData* TPGTableItemInfo::OperationData() const {
  // Prefers the editor that shows the host and falls back to the root data that takes records.
  TPGEditPGData* shown = HostEditorData();
  return shown ? shown : RecordingData();
}

TPGEditPGData* TPGTableItemInfo::RecordingData() const {
  // Nothing is recorded unless the table is attached, has host data and has an item number there,
  // and the host's root data is an edit data.
  if (!Attached || !HostData || ItemNoInHost() < 0) return nullptr;
  return dynamic_cast<TPGEditPGData*>(HostData->GetRootData());
}

void TPGTableItemInfo::RecordStructure(std::unique_ptr<TPGUndoModifyItemProps> record) {
  // The grid change is reported before the record is looked at, so layout and the chosen cell
  // follow even when no record is kept.
  GridChanged();
  TPGEditPGData* editor = RecordingData();
  if (!editor) return;  // the record goes, and with it whatever it took out of the grid
  record->ItemNo = ItemNoInHost();
  // The record is marked as changing both the item's size and its width.
  record->SizeChanges = record->WidthChanges = true;
  editor->Editor().Record(*HostData, std::move(record));
}

void TPGTableItemInfo::GridChanged() {
  MarkLayoutChanged();
  // A chosen cell now outside the grid is dropped: ChosenRow 5 after the table shrinks to 4 rows
  // sets both to -1.
  if (ChosenRow >= RowCount() || ChosenCol >= ColCount()) ChosenRow = ChosenCol = -1;
  if (!Attached || !HostData) return;
  const int n = ItemNoInHost();
  if (n >= 0) HostData->NestedContentChanged(n);
}

// Signals the refusal to the host, if there is one, and returns false so that callers can end with
// `return Refused();`.
bool TPGTableItemInfo::Refused() {
  if (Attached && HostData) HostData->SignalRefusal();
  return false;
}

bool TPGTableItemInfo::RunStructureChange(const std::function<bool()>& change) {
  // The cell editor's content and history are back in place before the grid changes; the
  // editor opens again afterwards on its cell, or where the cell was when it went.
  const TPGTableCellData* edited = CellEditor ? &CellEditor->Cell() : nullptr;
  // Position and caret of the edited cell are saved now, because closing the editor below ends
  // access to them.
  int editedRow = -1, editedCol = -1;
  TPGItemPosition editedCaret;
  if (edited) {
    (void)CellEditor->CellPosition(editedRow, editedCol);
    editedCaret = CellEditor->EditData().Caret();
  }
  CloseCellEditor();
  // Returns done unchanged; it reopens the editor only after a successful change, when a cell was
  // being edited and the table still has cells.
  const auto reopen = [&](bool done) {
    if (!done || !edited || IsEmptyTable()) return done;
    int row = -1, col = -1;
    TPGEditCellOptions options;
    options.Forced = true;
    options.CaretItem = editedCaret.Item;
    options.CaretOffset = editedCaret.Offset;
    // When the edited cell has left the grid, the old position is clamped: (3, 2) in a table now
    // two rows high becomes (1, 2), with the caret at its start.
    if (!GetCellPosition(edited, row, col)) {
      row = std::min(editedRow, RowCount() - 1);
      col = std::min(editedCol, ColCount() - 1);
      options.CaretAtStart = true;
    }
    EditCell(row, col, options);
    return done;
  };
  TPGEditPGData* editor = OperationData();
  // The item number is only looked up when there is an editor to group the change in.
  const int itemNo = editor ? ItemNoInHost() : -1;
  auto run = [&] {
    ClearCellSelection();
    const bool done = change();
    if (done) GridChanged();
    if (CellsSelected) UpdateSelectedFlags();
    return done;
  };
  // With an editor, an item number and no running operation, the change runs as one modify-item
  // operation so its records group together; otherwise it runs directly, and a failed change
  // signals a refusal and yields false.
  if (editor && itemNo >= 0 && !editor->InOperation()) return reopen(editor->RunOperation(pgukModifyItem, run));
  return reopen(run()) || Refused();
}

// Copies colours, borders, alignment and background only, never content, spans or best sizes; the
// background image is cloned, so each cell owns its own.
void TPGTableItemInfo::AssignCellAttributes(TPGTableCellData& to, const TPGTableCellData& from) {
  to.Color = from.Color;
  to.BorderColor = from.BorderColor;
  to.BorderLightColor = from.BorderLightColor;
  to.VisibleBorders = from.VisibleBorders;
  to.VAlign = from.VAlign;
  to.BackgroundStyle = from.BackgroundStyle;
  to.BackgroundImageFileName = from.BackgroundImageFileName;
  to.BackgroundImage = from.BackgroundImage ? from.BackgroundImage->Clone() : nullptr;
}

// ---- primitives

void TPGTableItemInfo::PutRows(int at, std::vector<std::unique_ptr<TPGTableRow>> rows, bool deletion) {
  // at may equal RowCount() to append below the last row; an empty list is refused.
  if (at < 0 || at > RowCount() || rows.empty()) Invalid();
  const int count = static_cast<int>(rows.size());
  Rows.insert(Rows.begin() + at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  std::unique_ptr<TPGUndoTableRowsBase> r = NewRowsRecord(deletion);
  r->Row = at;
  r->Count = count;
  // The record holds only where the rows went and how many there are, flagged Remove; TakeRows'
  // record holds the rows themselves.
  r->Remove = true;
  RecordStructure(std::move(r));
}

void TPGTableItemInfo::TakeRows(int at, int count, bool deletion) {
  // Written as count > RowCount() - at so that at + count cannot overflow.
  if (at < 0 || count <= 0 || count > RowCount() - at) Invalid();
  std::unique_ptr<TPGUndoTableRowsBase> r = NewRowsRecord(deletion);
  r->Row = at;
  r->Count = count;
  for (int k = at; k < at + count; ++k) {
    // Cells that leave the grid for the record are deselected first.
    for (auto& cell : Rows[Z(k)]->Slots)
      if (cell) cell->Selected = false;
    // Each row is moved into the record before the erase, which then drops only the emptied
    // pointers.
    r->Held.push_back(std::move(Rows[Z(k)]));
  }
  Rows.erase(Rows.begin() + at, Rows.begin() + at + count);
  RecordStructure(std::move(r));
}

// slots holds one list per row from row on, all of the same width; col may equal a row's length to
// append.
void TPGTableItemInfo::PutSlots(int row, int col, std::vector<TPGCellSlots> slots, TPGSlotsRecordKind kind) {
  const int rows = static_cast<int>(slots.size());
  if (row < 0 || rows == 0 || rows > RowCount() - row) Invalid();
  // slots[0] exists here, because an empty block was refused above.
  const int cols = static_cast<int>(slots[0].size());
  // Every row is checked before any slot moves, so a badly shaped block changes nothing.
  for (int k = 0; k < rows; ++k)
    if (col < 0 || col > static_cast<int>(Rows[Z(row + k)]->Slots.size()) ||
        static_cast<int>(slots[Z(k)].size()) != cols)
      Invalid();
  for (int k = 0; k < rows; ++k) {
    auto& target = Rows[Z(row + k)]->Slots;
    target.insert(target.begin() + col, std::make_move_iterator(slots[Z(k)].begin()),
                  std::make_move_iterator(slots[Z(k)].end()));
  }
  std::unique_ptr<TPGUndoTableSlotsBase> r = NewSlotsRecord(kind, row, col, rows, cols);
  r->Remove = true;
  RecordStructure(std::move(r));
}

void TPGTableItemInfo::TakeSlots(int row, int col, int rows, int cols, TPGSlotsRecordKind kind) {
  // cols may be zero, which records a block of empty rows and takes nothing.
  if (row < 0 || rows <= 0 || rows > RowCount() - row || col < 0 || cols < 0) Invalid();
  for (int k = row; k < row + rows; ++k)
    if (cols > static_cast<int>(Rows[Z(k)]->Slots.size()) - col) Invalid();
  std::unique_ptr<TPGUndoTableSlotsBase> r = NewSlotsRecord(kind, row, col, rows, cols);
  for (int k = row; k < row + rows; ++k) {
    auto& slots = Rows[Z(k)]->Slots;
    TPGCellSlots taken;
    for (int c = col; c < col + cols; ++c) {
      if (slots[Z(c)]) slots[Z(c)]->Selected = false;
      taken.push_back(std::move(slots[Z(c)]));
    }
    slots.erase(slots.begin() + col, slots.begin() + col + cols);
    // The record holds the taken slots row by row, nulls included, in the order they stood.
    r->Held.push_back(std::move(taken));
  }
  RecordStructure(std::move(r));
}

void TPGTableItemInfo::SetSpan(int row, int col, bool rowSpan, int span) {
  TPGTableCellData* cell = GetCellAt(row, col);
  // Spans below 1 are refused; the old span goes into the record so it can be set back.
  if (!cell || span < 1) Invalid();
  auto r = std::make_unique<TPGUndoSpan>();
  r->Row = row;
  r->Col = col;
  r->IsRowSpan = rowSpan;
  r->PrevSpan = rowSpan ? cell->RowSpan : cell->ColSpan;
  (rowSpan ? cell->RowSpan : cell->ColSpan) = span;
  RecordStructure(std::move(r));
}

// Empties the slots of the rectangle without removing them; the record holds the cells, nulls
// included, in row-major order.
void TPGTableItemInfo::FreeCells(int row, int col, int rows, int cols) {
  if (row < 0 || col < 0 || rows <= 0 || cols <= 0 || rows > RowCount() - row || cols > ColCount() - col) Invalid();
  auto r = std::make_unique<TPGUndoFreeEmptyCell>();
  r->Row = row;
  r->Col = col;
  r->RowCount = rows;
  r->ColCount = cols;
  for (int k = row; k < row + rows; ++k)
    for (int c = col; c < col + cols; ++c) {
      auto& slot = Rows[Z(k)]->Slots[Z(c)];
      if (slot) slot->Selected = false;
      r->Held.push_back(std::move(slot));
    }
  RecordStructure(std::move(r));
}

// Fills empty slots of the rectangle, with fresh cells when cells is empty, else with exactly rows
// × cols cells in row-major order (a 2×3 block needs 6).
void TPGTableItemInfo::PutCells(int row, int col, int rows, int cols, TPGCellSlots cells) {
  if (row < 0 || col < 0 || rows <= 0 || cols <= 0 || rows > RowCount() - row || cols > ColCount() - col) Invalid();
  if (!cells.empty() && cells.size() != Z(rows) * Z(cols)) Invalid();
  for (int k = row; k < row + rows; ++k)
    for (int c = col; c < col + cols; ++c)
      if (Rows[Z(k)]->Slots[Z(c)]) Invalid();
  std::size_t i = 0;
  for (int k = row; k < row + rows; ++k)
    for (int c = col; c < col + cols; ++c, ++i)
      Rows[Z(k)]->Slots[Z(c)] = cells.empty() ? std::make_unique<TPGTableCellData>(this) : std::move(cells[i]);
  auto r = std::make_unique<TPGUndoFreeEmptyCell>();
  r->Row = row;
  r->Col = col;
  r->RowCount = rows;
  r->ColCount = cols;
  // Free is the flag that tells this record from the one FreeCells makes.
  r->Free = true;
  RecordStructure(std::move(r));
}

// Widens a cell's column span over the slots to its right and moves whatever they held into the
// record: ColSpan 1 at column 2 spread to 3 takes slots 3 and 4.
void TPGTableItemInfo::SpreadCell(int row, int col, int colSpan) {
  TPGTableCellData* cell = GetCellAt(row, col);
  // A span equal to the current one is allowed and takes nothing.
  if (!cell || colSpan < cell->ColSpan || colSpan > ColCount() - col) Invalid();
  auto r = std::make_unique<TPGUndoSpreadOverEmptyCells>();
  r->Row = row;
  r->Col = col;
  r->ColSpan = cell->ColSpan;
  auto& slots = Rows[Z(row)]->Slots;
  for (int c = col + cell->ColSpan; c < col + colSpan; ++c) {
    if (slots[Z(c)]) slots[Z(c)]->Selected = false;
    r->Held.push_back(std::move(slots[Z(c)]));
  }
  cell->ColSpan = colSpan;
  RecordStructure(std::move(r));
}

// Narrows a spread cell to colSpan and fills the freed slots with the given cells or with fresh
// ones: ColSpan 4 narrowed to 1 fills three slots, so cells must then hold 3.
void TPGTableItemInfo::UnspreadCell(int row, int col, int colSpan, TPGCellSlots cells) {
  TPGTableCellData* cell = GetCellAt(row, col);
  if (!cell || colSpan < 1 || colSpan > cell->ColSpan) Invalid();
  const int wide = cell->ColSpan;
  if (!cells.empty() && cells.size() != Z(wide - colSpan)) Invalid();
  auto& slots = Rows[Z(row)]->Slots;
  for (int c = col + colSpan, i = 0; c < col + wide; ++c, ++i) {
    if (slots[Z(c)]) Invalid();
    slots[Z(c)] = cells.empty() ? std::make_unique<TPGTableCellData>(this) : std::move(cells[Z(i)]);
  }
  cell->ColSpan = colSpan;
  auto r = std::make_unique<TPGUndoSpreadOverEmptyCells>();
  r->Row = row;
  r->Col = col;
  // The record keeps the wide span, with Spread set, for the matching SpreadCell.
  r->ColSpan = wide;
  r->Spread = true;
  RecordStructure(std::move(r));
}

// Cuts a cell's span at target, across at a column and otherwise at a row, and places the tail as
// a new cell at (row, target) or (target, col).
void TPGTableItemInfo::CutSpan(int row, int col, int target, bool across, bool adjust) {
  TPGTableCellData* cell = GetCellAt(row, col);
  if (!cell) Invalid();
  const int start = across ? col : row;
  const int span = across ? cell->ColSpan : cell->RowSpan;
  // target must lie strictly inside the span, and the slot where the tail goes must be empty.
  if (target <= start || target >= start + span) Invalid();
  const int tr = across ? row : target, tc = across ? target : col;
  if (GetCellAt(tr, tc)) Invalid();
  // A cell at row 2 with RowSpan 5 cut at 4 keeps rows 2 and 3, and the tail at row 4 gets rest =
  // 3 rows.
  const int rest = start + span - target;
  int& best = across ? cell->BestWidth : cell->BestHeight;
  // With prev = 100 the tail's best size is Scaled(3, 100, 5) = 60 in the example; with adjust the
  // cut cell keeps 100 - 60 = 40, without it 100.
  const int prev = best;
  auto part = std::make_unique<TPGTableCellData>(this);
  AssignCellAttributes(*part, *cell);
  part->BestWidth = cell->BestWidth;
  part->BestHeight = cell->BestHeight;
  (across ? part->BestWidth : part->BestHeight) = Scaled(rest, prev, span);
  (across ? part->RowSpan : part->ColSpan) = across ? cell->RowSpan : cell->ColSpan;
  (across ? part->ColSpan : part->RowSpan) = rest;
  if (adjust) best = ClampInt(std::int64_t{prev} - Scaled(rest, prev, span));
  (across ? cell->ColSpan : cell->RowSpan) = target - start;
  Rows[Z(tr)]->Slots[Z(tc)] = std::move(part);
  std::unique_ptr<TPGUndoCellSplitBase> r;
  if (across) r = std::make_unique<TPGUndoCellSpitVert>();
  else r = std::make_unique<TPGUndoCellSpitHorz>();
  r->Row = row;
  r->Col = col;
  r->Target = target;
  // The old best size goes into the record so JoinCut can set it back.
  r->PrevBestSize = prev;
  r->Decrease = adjust;
  RecordStructure(std::move(r));
}

// Joins back a tail that starts right where the cell's span ends: the spans add up, the best size
// is set to prevBestSize, and the tail cell is destroyed, content included.
void TPGTableItemInfo::JoinCut(int row, int col, int target, bool across, int prevBestSize, bool adjust) {
  TPGTableCellData* cell = GetCellAt(row, col);
  const int tr = across ? row : target, tc = across ? target : col;
  TPGTableCellData* part = cell ? GetCellAt(tr, tc) : nullptr;
  if (!part || (across ? col + cell->ColSpan : row + cell->RowSpan) != target) Invalid();
  (across ? cell->ColSpan : cell->RowSpan) += across ? part->ColSpan : part->RowSpan;
  (across ? cell->BestWidth : cell->BestHeight) = prevBestSize;
  Rows[Z(tr)]->Slots[Z(tc)].reset();
  std::unique_ptr<TPGUndoCellSplitBase> r;
  if (across) r = std::make_unique<TPGUndoCellSpitVert>();
  else r = std::make_unique<TPGUndoCellSpitHorz>();
  r->Row = row;
  r->Col = col;
  r->Target = target;
  r->PrevBestSize = prevBestSize;
  r->Decrease = adjust;
  // Split is set on this record and not on CutSpan's, which tells the two apart.
  r->Split = true;
  RecordStructure(std::move(r));
}

// The target must be the cell at the rectangle's top-left; the rectangle must lie inside the grid.
void TPGTableItemInfo::MergeRect(int row, int col, int rows, int cols) {
  TPGTableCellData* target = GetCellAt(row, col);
  if (!target || rows <= 0 || cols <= 0 || rows > RowCount() - row || cols > ColCount() - col) Invalid();
  auto r = std::make_unique<TPGUndoMerge>();
  r->Row = row;
  r->Col = col;
  r->RowCount = rows;
  r->ColCount = cols;
  r->PrevColSpan = target->ColSpan;
  r->PrevRowSpan = target->RowSpan;
  r->PrevBestWidth = target->BestWidth;
  r->Separate = true;
  // The combined best width: per row the percent widths when it has any, else its pixel
  // widths; a percent result beats pixels, and the larger of a kind wins.
  bool percent = false;
  // Percent widths are stored negative: a row with -30 and -20 gives pct 50 and beats a row of 200
  // pixels, so BestWidth becomes -50; pixel rows of 120 and 150 alone give 150.
  std::int64_t best = 0;
  for (int k = row; k < row + rows; ++k) {
    std::int64_t pct = 0, px = 0;
    bool hasPct = false;
    for (int c = col; c < col + cols; ++c)
      if (const TPGTableCellData* cell = Rows[Z(k)]->Slots[Z(c)].get()) {
        if (cell->BestWidth < 0) {
          pct -= cell->BestWidth;
          hasPct = true;
        } else {
          px += cell->BestWidth;
        }
      }
    if (hasPct) {
      // The first percent row replaces any pixel value found before it; after that only larger
      // percents count.
      if (!percent || pct > best) best = pct;
      percent = true;
    } else if (!percent && px > best) {
      best = px;
    }
  }
  target->BestWidth = ClampInt(percent ? -best : best);
  for (int k = row; k < row + rows; ++k)
    for (int c = col; c < col + cols; ++c) {
      auto& slot = Rows[Z(k)]->Slots[Z(c)];
      // The target itself and empty slots are skipped.
      if (!slot || slot.get() == target) continue;
      int given = 0;
      if (HasContent(*slot)) {
        // The top-left cell's own empty line gives way to the first content.
        if (!HasContent(*target) && r->TargetEmptyItems.empty())
          r->TargetEmptyItems = target->TakeItems(0, target->CountItems());
        // given is the number of items moved, so SeparateMerged can hand back exactly that many.
        given = slot->CountItems();
        // Contents are appended in row-major order after what the target already holds.
        target->InsertItems(target->CountItems(), slot->TakeItems(0, given));
      }
      slot->Selected = false;
      // Every other cell of the rectangle is kept with its position and item count, those with
      // nothing to give under 0.
      r->Items.push_back({std::move(slot), k, c, given});
    }
  target->RowSpan = rows;
  target->ColSpan = cols;
  RecordStructure(std::move(r));
}

// Gives back in reverse order from the target's end: with 2 own items, A giving 3 and B giving 1,
// B takes item 5 and A items 2 to 4.
void TPGTableItemInfo::SeparateMerged(TPGUndoMerge& merged) {
  TPGTableCellData* target = GetCellAt(merged.Row, merged.Col);
  if (!target) Invalid();
  // Each held cell must still exist and its slot must be empty; all are checked before any is put
  // back.
  for (auto& item : merged.Items)
    if (!item.Cell || GetCellAt(item.Row, item.Col)) Invalid();
  for (auto it = merged.Items.rbegin(); it != merged.Items.rend(); ++it) {
    const int count = target->CountItems();
    if (it->GivenItems > count) Invalid();
    if (it->GivenItems > 0) it->Cell->InsertItems(0, target->TakeItems(count - it->GivenItems, it->GivenItems));
    Rows[Z(it->Row)]->Slots[Z(it->Col)] = std::move(it->Cell);
  }
  // A target left empty gets back its own empty items, or else a fresh empty text.
  if (target->CountItems() == 0) {
    if (!merged.TargetEmptyItems.empty()) target->InsertItems(0, std::move(merged.TargetEmptyItems));
    else target->EnsureEmptyText();
  }
  target->ColSpan = merged.PrevColSpan;
  target->RowSpan = merged.PrevRowSpan;
  target->BestWidth = merged.PrevBestWidth;
  // The new record holds only the rectangle, not the cells that MergeRect's record holds.
  auto r = std::make_unique<TPGUndoMerge>();
  r->Row = merged.Row;
  r->Col = merged.Col;
  r->RowCount = merged.RowCount;
  r->ColCount = merged.ColCount;
  RecordStructure(std::move(r));
}

// Splits a spanned cell into single cells in the asked directions; the new cells copy its
// attributes but not its content.
void TPGTableItemInfo::UnmergeCell(int row, int col, bool rows, bool cols) {
  TPGTableCellData* cell = GetCellAt(row, col);
  if (!cell) Invalid();
  const int n = cell->RowSpan, m = cell->ColSpan;
  // A direction whose span is already 1 is ignored, and with neither left the call returns without
  // a record.
  const bool doRows = rows && n != 1, doCols = cols && m != 1;
  if (!doRows && !doCols) return;
  auto r = std::make_unique<TPGUndoUnmerge>();
  r->Row = row;
  r->Col = col;
  r->PrevColSpan = m;
  r->PrevRowSpan = n;
  r->PrevBestWidth = cell->BestWidth;
  r->PrevBestHeight = cell->BestHeight;
  r->UnmergedRows = doRows;
  r->UnmergedCols = doCols;
  r->Remerge = true;
  int bw = cell->BestWidth;
  if (doCols) {
    // Width is shared per column: 100 over 3 columns gives 33; -2 (a percent) over 3 gives 0,
    // which becomes -1, so the width stays a nonzero percent.
    bw = cell->BestWidth / m;
    if (bw == 0 && cell->BestWidth != 0) bw = cell->BestWidth > 0 ? 1 : -1;
  }
  auto newCell = [&] {
    auto c = std::make_unique<TPGTableCellData>(this);
    AssignCellAttributes(*c, *cell);
    return c;
  };
  auto place = [&](int rr, int cc, CellPtr c) {
    auto& slot = Rows[Z(rr)]->Slots[Z(cc)];
    if (slot) Invalid();
    slot = std::move(c);
  };
  // Height is shared per row without the minimum of 1: 90 over 3 rows gives 30, and 2 over 3 rows
  // gives 0.
  const int bh = doRows ? cell->BestHeight / n : cell->BestHeight;
  if (doRows) {
    // Rows are split first: each new cell below keeps the full column span m and the original
    // width, so the column pass can split it too.
    for (int k = 1; k < n; ++k) {
      CellPtr c = newCell();
      c->BestHeight = bh;
      c->BestWidth = cell->BestWidth;
      c->ColSpan = m;
      place(row + k, col, std::move(c));
    }
    cell->RowSpan = 1;
    cell->BestHeight = bh;
  }
  if (doCols)
    for (int k = row; k < row + (doRows ? n : 1); ++k) {
      // The lead is the original cell in its row and the cell just placed in each later row.
      TPGTableCellData* lead = GetCellAt(k, col);
      for (int j = 1; j < m; ++j) {
        CellPtr c = newCell();
        c->BestWidth = bw;
        c->BestHeight = lead->BestHeight;
        // New cells take the lead's height and row span, which is 1 when rows were split and n
        // otherwise.
        c->RowSpan = lead->RowSpan;
        place(k, col + j, std::move(c));
      }
      lead->ColSpan = 1;
      lead->BestWidth = bw;
    }
  // The record holds only the previous spans and sizes; the new cells stay in the grid until
  // RemergeCell clears them.
  RecordStructure(std::move(r));
}

// Clears every slot of the old rectangle but its top-left, destroying the cells there with their
// content, then sets the old spans and best sizes back.
void TPGTableItemInfo::RemergeCell(const TPGUndoUnmerge& unmerged) {
  TPGTableCellData* cell = GetCellAt(unmerged.Row, unmerged.Col);
  if (!cell || unmerged.PrevRowSpan > RowCount() - unmerged.Row || unmerged.PrevColSpan > ColCount() - unmerged.Col)
    Invalid();
  for (int k = unmerged.Row; k < unmerged.Row + unmerged.PrevRowSpan; ++k)
    for (int c = unmerged.Col; c < unmerged.Col + unmerged.PrevColSpan; ++c)
      if (k != unmerged.Row || c != unmerged.Col) Rows[Z(k)]->Slots[Z(c)].reset();
  cell->RowSpan = unmerged.PrevRowSpan;
  cell->ColSpan = unmerged.PrevColSpan;
  cell->BestWidth = unmerged.PrevBestWidth;
  cell->BestHeight = unmerged.PrevBestHeight;
  auto r = std::make_unique<TPGUndoUnmerge>();
  r->Row = unmerged.Row;
  r->Col = unmerged.Col;
  r->UnmergedRows = unmerged.UnmergedRows;
  r->UnmergedCols = unmerged.UnmergedCols;
  RecordStructure(std::move(r));
}

// ---- inserting

namespace {

// Inserting rows; adjust shares the source cells' best heights with the copies.
void InsertRowsCore(TPGTableItemInfo& t, int index, int n, int src, bool adjust) {
  // sourceRow is given as an index before the insertion; one at or below index shifts by n: index
  // 2, n 3, src 2 reads row 5.
  const int cols = t.ColCount();
  if (src >= index) src += n;
  // Cells reaching across the insertion row grow over the new rows.
  std::vector<char> covered(Z(cols), 0);
  std::vector<TPGCellRef> grown;
  // When appending below the last row, no row is crossed.
  if (index < t.RowCount())
    for (int c = 0; c < cols; ++c) {
      // Only cells that start above index and in this very column are kept, so each spanning cell
      // is found once.
      const TPGCellRef ref = t.FindCoveringCell(index, c);
      if (!ref.Cell || ref.Row >= index || ref.Col != c) continue;
      grown.push_back(ref);
      // A cell with ColSpan 2 at column 1 marks columns 1 and 2 as covered.
      for (int k = c; k < c + ref.Cell->ColSpan && k < cols; ++k) covered[Z(k)] = 1;
    }
  // Spans grow before the rows are put, so they reach across the new rows.
  for (const TPGCellRef& ref : grown) t.SetSpan(ref.Row, ref.Col, true, ref.Cell->RowSpan + n);
  std::vector<std::unique_ptr<TPGTableRow>> rows;
  for (int k = 0; k < n; ++k) {
    auto row = std::make_unique<TPGTableRow>();
    // The new rows start full of fresh cells; copies and frees below reshape them.
    for (int c = 0; c < cols; ++c) row->Slots.push_back(std::make_unique<TPGTableCellData>(&t));
    rows.push_back(std::move(row));
  }
  t.PutRows(index, std::move(rows), false);
  for (int c = 0; c < cols;) {
    // Uncovered columns copy the source row's cell starting there; where none starts, the fresh
    // cells keep their defaults.
    const TPGTableCellData* q = !covered[Z(c)] && src >= 0 ? t.GetCellAt(src, c) : nullptr;
    if (!q) {
      ++c;
      continue;
    }
    int span = 1;
    while (span < q->ColSpan && c + span < cols && !covered[Z(c + span)]) ++span;
    if (adjust && q->BestHeight != 0)
      t.SetCellProperty(src, c, "BestHeight", Scaled(q->BestHeight, q->RowSpan, n + q->RowSpan));
    for (int r = index; r < index + n; ++r) {
      TPGTableCellData* cell = t.GetCellAt(r, c);
      TPGTableItemInfo::AssignCellAttributes(*cell, *q);
      // The copies take the source's height per row of its span.
      cell->BestHeight = q->BestHeight / q->RowSpan;
      cell->BestWidth = q->BestWidth;
      // A wide source makes each copy spread over the fresh cells to its right, taking them into
      // the record.
      if (span > 1) t.SpreadCell(r, c, span);
    }
    c += span;
  }
  // In covered columns the fresh cells of the new rows are freed, since the grown spans now cover
  // those slots.
  for (const TPGCellRef& ref : grown) t.FreeCells(index, ref.Col, n, std::min(ref.Cell->ColSpan, cols - ref.Col));
}

// Inserting columns; adjust shares the source cells' best widths with the copies.
void InsertColsCore(TPGTableItemInfo& t, int index, int n, int src, bool adjust) {
  const int rows = t.RowCount();
  // Cells reaching across the insertion column grow over the new columns.
  std::vector<char> covered(Z(rows), 0);
  if (index < t.ColCount())
    for (int r = rows - 1; r >= 0; --r) {
      const TPGCellRef ref = t.FindCoveringCell(r, index);
      if (!ref.Cell || ref.Col >= index || ref.Row != r) continue;
      for (int k = r; k < r + ref.Cell->RowSpan && k < rows; ++k) covered[Z(k)] = 1;
      // Here the column span grows, so the cell reaches over the new columns.
      t.SetSpan(ref.Row, ref.Col, false, ref.Cell->ColSpan + n);
    }
  // Puts n null slots into one row, which a grown span or a copied row span covers.
  auto emptySlots = [&](int r) {
    std::vector<TPGCellSlots> slots(1);
    slots[0].resize(Z(n));
    t.PutSlots(r, index, std::move(slots), TPGSlotsRecordKind::InsertEmpty);
  };
  for (int r = 0; r < rows;) {
    if (covered[Z(r)]) {
      emptySlots(r++);
      continue;
    }
    // The source is read before this row's slots move.
    const TPGTableCellData* q = src >= 0 ? t.GetCellAt(r, src) : nullptr;
    int span = 1;
    // The copy's height is limited by the source's row span and stops at any covered row.
    if (q)
      while (span < q->RowSpan && r + span < rows && !covered[Z(r + span)]) ++span;
    if (q && adjust && q->BestWidth != 0)
      t.SetCellProperty(r, src, "BestWidth", Scaled(q->BestWidth, q->ColSpan, n + q->ColSpan));
    for (int k = 0; k < n; ++k) {
      auto cell = std::make_unique<TPGTableCellData>(&t);
      if (q) {
        TPGTableItemInfo::AssignCellAttributes(*cell, *q);
        cell->BestWidth = q->BestWidth / q->ColSpan;
        cell->BestHeight = q->BestHeight;
      }
      std::vector<TPGCellSlots> slots(1);
      slots[0].push_back(std::move(cell));
      // Each new column is put separately with its own record.
      t.PutSlots(r, index + k, std::move(slots), TPGSlotsRecordKind::InsertCell);
      if (span > 1) t.SetSpan(r, index + k, true, span);
    }
    for (int k = r + 1; k < r + span; ++k) emptySlots(k);
    r += span;
  }
}

}  // namespace

bool TPGTableItemInfo::InsertRows(int index, int count, bool select, int sourceRow) {
  // index may equal RowCount() to append; sourceRow -1 means no source, and the new cells keep
  // their defaults.
  if (index < 0 || index > RowCount() || sourceRow < -1 || sourceRow >= RowCount()) Invalid();
  // A zero count or an empty table gives false without a refusal signal.
  if (count <= 0 || IsEmptyTable()) return false;
  // The size limit is checked before anything changes, so a refused insertion leaves the grid as
  // it was.
  CheckGrowth(std::int64_t{RowCount()} + count, ColCount());
  return RunStructureChange([&] {
    InsertRowsCore(*this, index, count, sourceRow, false);
    if (select) SelectRows(index, count);
    return true;
  });
}

bool TPGTableItemInfo::InsertCols(int index, int count, bool select, int sourceCol) {
  if (index < 0 || index > ColCount() || sourceCol < -1 || sourceCol >= ColCount()) Invalid();
  if (count <= 0 || IsEmptyTable()) return false;
  CheckGrowth(RowCount(), std::int64_t{ColCount()} + count);
  return RunStructureChange([&] {
    InsertColsCore(*this, index, count, sourceCol, false);
    if (select) SelectCols(index, count);
    return true;
  });
}

bool TPGTableItemInfo::InsertRowsAbove(int count) {
  TPGCellRect b;
  if (!GetSelectionBounds(b)) return Refused();
  return InsertRows(b.Row, count, true, b.Row);
}

bool TPGTableItemInfo::InsertRowsBelow(int count) {
  TPGCellRect b;
  if (!GetSelectionBounds(b)) return Refused();
  // Rows inserted below copy the last selected row.
  return InsertRows(b.Row + b.Rows, count, true, b.Row + b.Rows - 1);
}

bool TPGTableItemInfo::InsertColsLeft(int count) {
  TPGCellRect b;
  if (!GetSelectionBounds(b)) return Refused();
  return InsertCols(b.Col, count, true, b.Col);
}

bool TPGTableItemInfo::InsertColsRight(int count) {
  TPGCellRect b;
  if (!GetSelectionBounds(b)) return Refused();
  // Columns inserted to the right copy the last selected column.
  return InsertCols(b.Col + b.Cols, count, true, b.Col + b.Cols - 1);
}

// ---- deleting

namespace {

// Deletes n lines from line a on. Cells starting among them and reaching beyond leave
// their far part behind; cells from before them lose the deleted lines from their spans
// (adjust: and that share of their best size).
void DeleteLinesCore(TPGTableItemInfo& t, TPGGridAxis axis, int a, int n, bool adjust) {
  const int end = a + n;
  const int cross = axis.CrossLines(t);
  // First pass: a cell starting among the deleted lines and reaching past them is cut at end, so
  // its tail survives; deleting rows 2 and 3 cuts a cell at row 3 with span 3 so that a tail of 2
  // rows starts at row 4.
  for (int k = a; k < end; ++k)
    for (int j = 0; j < cross; ++j)
      if (const TPGTableCellData* cell = axis.CellAt(t, k, j); cell && k + axis.Span(*cell) > end)
        t.CutSpan(axis.RowOf(k, j), axis.ColOf(k, j), end, axis.Across, adjust);
  // Second pass: cells from before a lose the deleted lines: with a = 2 and n = 2, a span of 5
  // from 0 becomes 3, and a span of 2 from 1 becomes 1.
  for (int k = 0; k < a; ++k)
    for (int j = 0; j < cross; ++j) {
      const TPGTableCellData* cell = axis.CellAt(t, k, j);
      if (!cell || k + axis.Span(*cell) <= a) continue;
      const int old = axis.Span(*cell);
      const int span = k + old > end ? old - n : a - k;
      const int row = axis.RowOf(k, j), col = axis.ColOf(k, j);
      if (adjust && axis.Best(*cell) != 0)
        t.SetCellProperty(row, col, axis.BestName(), Scaled(span, axis.Best(*cell), old));
      // On the row axis this sets row spans, on the column axis column spans.
      t.SetSpan(row, col, !axis.Across, span);
    }
  if (!axis.Across) {
    t.TakeRows(a, n, true);
    return;
  }
  // Columns are removed from every row as one block record.
  t.TakeSlots(0, a, t.RowCount(), n, TPGSlotsRecordKind::DeleteCols);
  // Rows without slots are no table rows: an emptied table has none.
  if (t.ColCount() == 0) t.TakeRows(0, t.RowCount(), true);
}

// Line k holds no cell of its own.
bool LineIsEmpty(const TPGTableItemInfo& t, TPGGridAxis axis, int k) {
  for (int j = 0; j < axis.CrossLines(t); ++j)
    if (axis.CellAt(t, k, j)) return false;
  return true;
}

}  // namespace

bool TPGTableItemInfo::StandsInEditor() const { return HostEditorData() && ItemNoInHost() >= 0; }

// Selects the whole item in the host editor and deletes it; the editor and item number are read
// before the cell editor closes.
bool TPGTableItemInfo::DeleteFromEditor() {
  if (!StandsInEditor()) return false;
  TPGEditPGData* editor = HostEditorData();
  const int itemNo = ItemNoInHost();
  CloseCellEditor();
  ClearCellSelection();
  editor->SetSelection(itemNo, 0, itemNo, 1);
  // This item may be destroyed from here on (an undo list that keeps nothing).
  return editor->DeleteSelectedContent();
}

bool TPGTableItemInfo::DeleteLines(TPGGridAxis axis, int first, int count, bool adjustBestSizes) {
  if (IsEmptyTable()) return false;
  const int lines = axis.Lines(*this);
  if (first < 0 || first >= lines || count <= 0 || (first == 0 && count > lines)) Invalid();
  count = std::min(count, lines - first);
  // A table without rows or columns is no table.
  if (count == lines && StandsInEditor()) return DeleteFromEditor();
  return RunStructureChange([&] {
    DeleteLinesCore(*this, axis, first, count, adjustBestSizes);
    return true;
  });
}

bool TPGTableItemInfo::DeleteRows(int first, int count, bool adjustBestHeights) {
  return DeleteLines(kRowAxis, first, count, adjustBestHeights);
}

bool TPGTableItemInfo::DeleteCols(int first, int count, bool adjustBestWidths) {
  return DeleteLines(kColumnAxis, first, count, adjustBestWidths);
}

bool TPGTableItemInfo::DeleteSelectedRows() {
  TPGCellRect b;
  if (!GetSelectionBounds(b)) return Refused();
  // Deleting selected rows shares the lost height with the spanning cells that remain.
  return DeleteRows(b.Row, b.Rows, true);
}

bool TPGTableItemInfo::DeleteSelectedCols() {
  TPGCellRect b;
  if (!GetSelectionBounds(b)) return Refused();
  return DeleteCols(b.Col, b.Cols, true);
}

bool TPGTableItemInfo::DeleteEmptyLines(TPGGridAxis axis) {
  bool any = false;
  // The scan stops at the first empty line; with none, the result is false and no refusal is
  // signalled.
  for (int k = 0; k < axis.Lines(*this) && !any; ++k) any = LineIsEmpty(*this, axis, k);
  if (!any) return false;
  return RunStructureChange([&] {
    // From the last line down, so that a deletion never shifts lines still to be checked.
    for (int k = axis.Lines(*this) - 1; k >= 0; --k)
      if (LineIsEmpty(*this, axis, k)) DeleteLinesCore(*this, axis, k, 1, false);
    return true;
  });
}

bool TPGTableItemInfo::DeleteEmptyRows() { return DeleteEmptyLines(kRowAxis); }

bool TPGTableItemInfo::DeleteEmptyCols() { return DeleteEmptyLines(kColumnAxis); }

// ---- merging and unmerging

bool TPGTableItemInfo::CanMergeCells(int row, int col, int rows, int cols, bool allowEmptyLines) const {
  // The start is checked before the grid is read there.
  if (row < 0 || col < 0 || row >= RowCount() || col >= ColCount()) throw EPagoraError(kBadMergeParameters);
  // The rectangle is clamped to the grid: row 3 asking for 10 rows in a 5-row table keeps 2.
  rows = std::min(rows, RowCount() - row);
  cols = std::min(cols, ColCount() - col);
  if (rows <= 0 || cols <= 0) throw EPagoraError(kBadMergeParameters);
  // A single slot has nothing to merge.
  if (rows <= 1 && cols <= 1) return false;
  const TPGTableCellData* target = GetCellAt(row, col);
  // The top-left slot needs its own cell, and a cell already covering the whole rectangle needs no
  // merge.
  if (!target || (target->RowSpan >= rows && target->ColSpan >= cols)) return false;
  bool other = false;
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) {
      // Every slot's covering cell must lie wholly inside the rectangle; a slot without one, or a
      // cell sticking out, refuses the merge.
      const TPGCellRef ref = FindCoveringCell(r, c);
      if (!ref.Cell || ref.Row < row || ref.Col < col || ref.Row + ref.Cell->RowSpan > row + rows ||
          ref.Col + ref.Cell->ColSpan > col + cols)
        return false;
      other = other || ref.Cell != target;
    }
  // With empty lines allowed, the merge is possible once any cell besides the target is inside.
  if (allowEmptyLines) return other;
  // No column or row of the rectangle but its first may be left without a cell of its own.
  for (int c = col + 1; c < col + cols; ++c) {
    bool own = false;
    // A column needs a cell of its own in some row outside the rectangle.
    for (int r = 0; r < RowCount() && !own; ++r) own = (r < row || r >= row + rows) && GetCellAt(r, c);
    if (!own) return false;
  }
  for (int r = row + 1; r < row + rows; ++r) {
    bool own = false;
    for (int c = 0; c < ColCount() && !own; ++c) own = (c < col || c >= col + cols) && GetCellAt(r, c);
    if (!own) return false;
  }
  return true;
}

bool TPGTableItemInfo::MergeCells(int row, int col, int rows, int cols, bool allowEmptyLines) {
  if (!CanMergeCells(row, col, rows, cols, allowEmptyLines)) return Refused();
  // The same clamping as in CanMergeCells, so MergeRect gets the rectangle that was checked.
  rows = std::min(rows, RowCount() - row);
  cols = std::min(cols, ColCount() - col);
  return RunStructureChange([&] {
    MergeRect(row, col, rows, cols);
    return true;
  });
}

bool TPGTableItemInfo::CanMergeSelectedCells(bool allowEmptyLines) {
  TPGCellRect b;
  return CellsSelected && GetSelectionBounds(b, false) && CanMergeCells(b.Row, b.Col, b.Rows, b.Cols, allowEmptyLines);
}

bool TPGTableItemInfo::MergeSelectedCells(bool allowEmptyLines) {
  TPGCellRect b;
  if (!CellsSelected || !GetSelectionBounds(b, false)) return Refused();
  return MergeCells(b.Row, b.Col, b.Rows, b.Cols, allowEmptyLines);
}

bool TPGTableItemInfo::UnmergeCells(int row, int col, int rows, int cols, bool unmergeRows, bool unmergeCols) {
  // Unlike merging, a bad start or a non-positive size throws the index error.
  if (row < 0 || col < 0 || row >= RowCount() || col >= ColCount() || rows <= 0 || cols <= 0) Invalid();
  rows = std::min(rows, RowCount() - row);
  cols = std::min(cols, ColCount() - col);
  // From the bottom-right, so that cells made by one unmerge are never met again.
  std::vector<std::pair<int, int>> found;
  for (int r = row + rows - 1; r >= row; --r)
    for (int c = col + cols - 1; c >= col; --c)
      if (const TPGTableCellData* cell = GetCellAt(r, c);
          cell && ((unmergeCols && cell->ColSpan != 1) || (unmergeRows && cell->RowSpan != 1)))
        found.emplace_back(r, c);
  // Nothing spanned in the asked directions gives false without a refusal signal.
  if (found.empty()) return false;
  return RunStructureChange([&] {
    for (const auto& [r, c] : found) UnmergeCell(r, c, unmergeRows, unmergeCols);
    return true;
  });
}

// ---- splitting

namespace {

// Splits the cell at (row, col) into n parts side by side (across) or stacked; returns the
// number of columns (rows) added. Along the split axis "pos" counts columns when across,
// rows otherwise; "line" counts the other way.
int SplitCellCore(TPGTableItemInfo& t, int row, int col, int n, bool across) {
  const TPGTableCellData* cell = t.GetCellAt(row, col);
  // A missing cell or fewer than two parts adds nothing.
  if (!cell || n <= 1) return 0;
  const int pos0 = across ? col : row, line0 = across ? row : col;
  const int parts0 = across ? cell->ColSpan : cell->RowSpan;
  const int thick = across ? cell->RowSpan : cell->ColSpan;
  auto cellAt = [&](int line, int pos) { return across ? t.GetCellAt(line, pos) : t.GetCellAt(pos, line); };
  auto merge = [&](int line, int pos, int lines, int poss) {
    if (across) t.MergeRect(line, pos, lines, poss);
    else t.MergeRect(pos, line, poss, lines);
  };
  auto canMerge = [&](int line, int pos, int lines, int poss) {
    return across ? t.CanMergeCells(line, pos, lines, poss, true) : t.CanMergeCells(pos, line, poss, lines, true);
  };
  // Only the split direction is unmerged: across splits columns, otherwise rows.
  t.UnmergeCell(row, col, !across, across);
  // Given ColSpan 5 and n = 2, from the far end w = 5/2 = 2 merges the last two columns, then w =
  // 3 merges the first three.
  if (parts0 >= n) {
    // Too many single parts: merge them into n groups, from the far end.
    int left = parts0, parts = n, end = pos0 + parts0;
    while (parts > 0) {
      const int w = left / parts;
      // A group one wide stays a single cell.
      if (w > 1) merge(line0, end - w, thick, w);
      end -= w;
      left -= w;
      --parts;
    }
    return 0;
  }
  // Each position from the far end takes f = parts/left parts: with 2 positions and n = 5, the
  // last gets 2 (1 inserted) and the first 3 (2 inserted), so 3 are added.
  int added = 0, left = parts0, parts = n;
  const int lines = across ? t.RowCount() : t.ColCount();
  for (int j = pos0 + parts0 - 1; j >= pos0; --j) {
    const int f = parts / left;
    if (f > 1) {
      // The copies go in before j and copy it, with best sizes shared; the cell at j moves to j +
      // f - 1.
      if (across) InsertColsCore(t, j, f - 1, j, true);
      else InsertRowsCore(t, j, f - 1, j, true);
      added += f - 1;
      // Elsewhere the new slots join the cell that now follows them, so those lines look
      // as before.
      for (int k = 0; k < lines;) {
        // Outside the split cell, own is the copy at j and next the cell that stood at j before;
        // they are merged when their thickness matches.
        const TPGTableCellData* own = k >= line0 && k < line0 + thick ? nullptr : cellAt(k, j);
        const TPGTableCellData* next = own ? cellAt(k, j + f - 1) : nullptr;
        const int ownThick = own ? (across ? own->RowSpan : own->ColSpan) : 1;
        if (next && (across ? next->RowSpan : next->ColSpan) == ownThick) {
          const int width = f - 1 + (across ? next->ColSpan : next->RowSpan);
          if (canMerge(k, j, ownThick, width)) merge(k, j, ownThick, width);
        }
        // Steps by the line's cell thickness, at least one line.
        k += std::max(1, ownThick);
      }
    }
    parts -= f;
    --left;
  }
  return added;
}

}  // namespace

bool TPGTableItemInfo::SplitCellsVertically(int count) { return SplitCells(count, true); }

bool TPGTableItemInfo::SplitCellsHorizontally(int count) { return SplitCells(count, false); }

// Without a selection this gives true; otherwise every selected row or column is counted as split:
// 3 selected rows split into 4 add 9 rows.
bool TPGTableItemInfo::SplitFits(int rows, int cols) {
  TPGCellRect b;
  if (!GetSelectionBounds(b, false)) return true;
  return GrowthFits(RowCount() + std::int64_t{std::max(rows, 1) - 1} * b.Rows,
                    ColCount() + std::int64_t{std::max(cols, 1) - 1} * b.Cols);
}

bool TPGTableItemInfo::SplitCells(int count, bool across) {
  TPGCellRect b;
  if (!GetSelectionBounds(b)) return Refused();
  if (count <= 1) return false;  // one part is the cell as it is
  // Splitting 2 selected columns into 3 parts adds 4 columns.
  const std::int64_t growth = std::int64_t{count - 1} * (across ? b.Cols : b.Rows);
  CheckGrowth(RowCount() + (across ? 0 : growth), ColCount() + (across ? growth : 0));
  // Along the split axis from the far end, so that what one split adds never moves a cell
  // still to come; across it from the start.
  std::vector<std::pair<int, int>> cells;
  if (across) {
    for (int c = b.Col + b.Cols - 1; c >= b.Col; --c)
      for (int r = b.Row; r < b.Row + b.Rows; ++r)
        if (GetCellAt(r, c)) cells.emplace_back(r, c);
  } else {
    for (int r = b.Row + b.Rows - 1; r >= b.Row; --r)
      for (int c = b.Col; c < b.Col + b.Cols; ++c)
        if (GetCellAt(r, c)) cells.emplace_back(r, c);
  }
  return RunStructureChange([&] {
    int added = 0;
    for (const auto& [r, c] : cells) added += SplitCellCore(*this, r, c, count, across);
    // The selection widens along the split axis by the lines that were added.
    SelectCells(b.Row, b.Col, b.Cols - 1 + (across ? added : 0), b.Rows - 1 + (across ? 0 : added));
    return true;
  });
}

}  // namespace pagora
