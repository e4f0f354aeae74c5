// The table's cell selection: a rectangle of slots widened to the spans of its corner
// cells, with each cell inside it flagged for painting.
#include <algorithm>
#include <cstdint>

#include "tables/TableItem.h"

namespace pagora {

namespace {

// The rectangle a cell covers, or the slot itself when nothing covers it.
TPGCellRect CoveringRect(const TPGTableItemInfo& table, int row, int col) {
  // FindCoveringCell gives the cell whose span reaches this slot; when there is none, the slot
  // alone still counts as a 1 by 1 rectangle, so the union below always includes both corners.
  const TPGCellRef ref = table.FindCoveringCell(row, col);
  if (!ref.Cell) return {row, col, 1, 1};
  return {ref.Row, ref.Col, ref.Cell->RowSpan, ref.Cell->ColSpan};
}

// The smallest rectangle holding both, with exclusive ends: {1,1,2,1} and {3,0,1,1} give top 1,
// left 0, bottom max(3,4)=4, right max(2,1)=2, so {1,0,3,2}.
TPGCellRect Union(const TPGCellRect& a, const TPGCellRect& b) {
  const int top = std::min(a.Row, b.Row), left = std::min(a.Col, b.Col);
  const int bottom = std::max(a.Row + a.Rows, b.Row + b.Rows), right = std::max(a.Col + a.Cols, b.Col + b.Cols);
  return {top, left, bottom - top, right - left};
}

// Half-open ranges on both axes, so rectangles that only touch along an edge do not intersect.
bool Intersects(const TPGCellRect& a, const TPGCellRect& b) {
  return a.Row < b.Row + b.Rows && b.Row < a.Row + a.Rows && a.Col < b.Col + b.Cols && b.Col < a.Col + a.Cols;
}

}  // namespace

// The column delta comes before the row delta. A start outside the grid clears the selection
// instead of keeping an old one.
void TPGTableItemInfo::SelectCells(int startRow, int startCol, int colDelta, int rowDelta) {
  if (startRow < 0 || startCol < 0 || startRow >= RowCount() || startCol >= ColCount()) {
    ClearCellSelection();
    return;
  }
  // The end is kept inside the grid, so that the bounds never reach outside it.
  // Widened before adding: a caller's delta may be any int.
  const int endRow = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{startRow} + rowDelta, 0, RowCount() - 1));
  const int endCol = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{startCol} + colDelta, 0, ColCount() - 1));
  SelStartRow = startRow;
  SelStartCol = startCol;
  // The deltas are stored relative to the start and may be negative: start row 3 with delta -5
  // clamps to end row 0, so SelRowDelta is -3.
  SelRowDelta = endRow - startRow;
  SelColDelta = endCol - startCol;
  CellsSelected = true;
  UpdateSelectedFlags();
}

// The width is the slot count of the first selected row. A count past the last row is clamped by
// SelectCells: first row 2, count 3 in a 4-row table gives end row 3.
void TPGTableItemInfo::SelectRows(int firstRow, int count) {
  if (firstRow < 0 || firstRow >= RowCount() || count <= 0) return ClearCellSelection();
  const int slots = static_cast<int>(Rows[static_cast<std::size_t>(firstRow)]->Slots.size());
  SelectCells(firstRow, 0, slots - 1, count - 1);
}

// An out-of-range first column is left to SelectCells, which then clears the selection.
void TPGTableItemInfo::SelectCols(int firstCol, int count) {
  if (count <= 0) return ClearCellSelection();
  SelectCells(0, firstCol, count - 1, RowCount() - 1);
}

void TPGTableItemInfo::ClearCellSelection() {
  if (!CellsSelected) return;
  CellsSelected = false;
  SelStartRow = SelStartCol = -1;
  SelRowDelta = SelColDelta = 0;
  UpdateSelectedFlags();
}

// The bounds are rebuilt from the stored start and deltas and clamped again, so a grid that has
// shrunk since the selection was made cannot push them outside it. A merged cell counts as
// selected if any part of its span meets the bounds; a slot that no cell covers never does.
bool TPGTableItemInfo::IsCellSelected(int row, int col) const {
  if (!CellsSelected || SelStartRow < 0 || SelStartCol < 0 || SelStartRow >= RowCount() || SelStartCol >= ColCount())
    return false;
  const int endRow = std::clamp(SelStartRow + SelRowDelta, 0, RowCount() - 1);
  const int endCol = std::clamp(SelStartCol + SelColDelta, 0, ColCount() - 1);
  const TPGCellRect bounds = Union(CoveringRect(*this, SelStartRow, SelStartCol), CoveringRect(*this, endRow, endCol));
  const TPGCellRef ref = FindCoveringCell(row, col);
  if (!ref.Cell) return false;
  return Intersects(bounds, {ref.Row, ref.Col, ref.Cell->RowSpan, ref.Cell->ColSpan});
}

// A start left outside a shrunken grid clears the selection here, which is why this method is not
// const. Without a selection, orEditedCell falls back to the span of the cell at ChosenRow and
// ChosenCol.
bool TPGTableItemInfo::GetSelectionBounds(TPGCellRect& bounds, bool orEditedCell) {
  if (CellsSelected && (SelStartRow < 0 || SelStartCol < 0 || SelStartRow >= RowCount() || SelStartCol >= ColCount()))
    ClearCellSelection();
  if (CellsSelected) {
    const int endRow = std::clamp(SelStartRow + SelRowDelta, 0, RowCount() - 1);
    const int endCol = std::clamp(SelStartCol + SelColDelta, 0, ColCount() - 1);
    bounds = Union(CoveringRect(*this, SelStartRow, SelStartCol), CoveringRect(*this, endRow, endCol));
    return true;
  }
  if (!orEditedCell) return false;
  const TPGCellRef ref = FindCoveringCell(ChosenRow, ChosenCol);
  if (!ref.Cell) return false;
  bounds = {ref.Row, ref.Col, ref.Cell->RowSpan, ref.Cell->ColSpan};
  return true;
}

// Empty slots are skipped; each cell's Selected flag is recomputed from the current bounds, not
// merged with its old value.
void TPGTableItemInfo::UpdateSelectedFlags() {
  for (int r = 0; r < RowCount(); ++r) {
    auto& slots = Rows[static_cast<std::size_t>(r)]->Slots;
    for (int c = 0; c < static_cast<int>(slots.size()); ++c)
      if (TPGTableCellData* cell = slots[static_cast<std::size_t>(c)].get()) cell->Selected = IsCellSelected(r, c);
  }
}

}  // namespace pagora
