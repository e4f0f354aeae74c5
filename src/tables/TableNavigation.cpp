// Moving from a cell to its neighbours: by direction within the grid, and through the cells
// in reading order.
#include "platform/PagoraError.h"
#include "tables/TableItem.h"

namespace pagora {

// Returns the cell reached from the cell at (row, col) in the given direction, or an empty
// reference when there is none. Left and Right fall back to reading order at the grid's edge,
// while Up and Down give nothing there.
TPGCellRef TPGTableItemInfo::GetNeighbourCell(int row, int col, bool quiet, TCellDirection direction) {
  const TPGTableCellData* cell = row >= 0 && row < RowCount() && col >= 0 && col < ColCount() ? GetCellAt(row, col)
                                                                                              : nullptr;
  // GetCellAt must find a cell in that slot, so an in-range slot holding no cell throws just as an
  // out-of-range index does.
  if (!cell) throw EPagoraError("Invalid row or column index");
  // The next or previous slot holding a cell, row by row.
  auto inReadingOrder = [this, row, col](bool forward) -> TPGCellRef {
    int r = row, c = col;
    for (;;) {
      if (forward) {
        if (++c >= ColCount()) {
          c = 0;
          if (++r >= RowCount()) return {};
        }
      } else if (--c < 0) {
        if (--r < 0) return {};
        c = ColCount() - 1;
      }
      if (TPGTableCellData* found = GetCellAt(r, c)) return {found, r, c};
    }
  };
  TPGCellRef result;
  switch (direction) {
    // Left looks at the slot just left of col and takes the cell covering it, so a spanning
    // neighbour is found by any of its slots.
    case TCellDirection::Left: result = col > 0 ? FindCoveringCell(row, col - 1) : inReadingOrder(false); break;
    case TCellDirection::Up: result = row > 0 ? FindCoveringCell(row - 1, col) : TPGCellRef{}; break;
    case TCellDirection::Right:
      // Right and Down step past the cell's span: a cell at column 2 with ColSpan 3 looks next at
      // column 5.
      result = col + cell->ColSpan < ColCount() ? FindCoveringCell(row, col + cell->ColSpan) : inReadingOrder(true);
      break;
    case TCellDirection::Down:
      result = row + cell->RowSpan < RowCount() ? FindCoveringCell(row + cell->RowSpan, col) : TPGCellRef{};
      break;
    case TCellDirection::Next: result = inReadingOrder(true); break;
    case TCellDirection::Previous: result = inReadingOrder(false); break;
  }
  // An empty result is reported to the host only when not quiet and the table is attached with
  // host data.
  if (!result.Cell && !quiet && Attached && HostData) HostData->SignalRefusal();
  return result;
}

}  // namespace pagora
