// One direction of a table's grid, so that what rows and columns share is written once:
// along the rows a line is a row and a cell's extent its RowSpan and BestHeight; across,
// a line is a column and its extent ColSpan and BestWidth. "Cross" is the other direction.
#pragma once

#include "tables/TableItem.h"

namespace pagora {

struct TPGGridAxis {
  bool Across = false;  // the lines are columns

  [[nodiscard]] int Lines(const TPGTableItemInfo& t) const { return Across ? t.ColCount() : t.RowCount(); }
  [[nodiscard]] int CrossLines(const TPGTableItemInfo& t) const { return Across ? t.RowCount() : t.ColCount(); }
  [[nodiscard]] int RowOf(int line, int cross) const { return Across ? cross : line; }
  [[nodiscard]] int ColOf(int line, int cross) const { return Across ? line : cross; }
  // The cell whose own slot is at (line, cross); none for a covered slot.
  [[nodiscard]] TPGTableCellData* CellAt(const TPGTableItemInfo& t, int line, int cross) const {
    return t.GetCellAt(RowOf(line, cross), ColOf(line, cross));
  }
  [[nodiscard]] int Span(const TPGTableCellData& cell) const { return Across ? cell.ColSpan : cell.RowSpan; }
  [[nodiscard]] int Best(const TPGTableCellData& cell) const { return Across ? cell.BestWidth : cell.BestHeight; }
  [[nodiscard]] const char* BestName() const { return Across ? "BestWidth" : "BestHeight"; }
};

inline constexpr TPGGridAxis kRowAxis{false};
inline constexpr TPGGridAxis kColumnAxis{true};

}  // namespace pagora
