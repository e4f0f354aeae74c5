// Where the table's shown layout put a cell, for tests that check it.
#pragma once

#include <vector>

#include "tables/TableGeometry.h"
#include "tables/TableItem.h"

namespace pagora::test {

inline const TPGCellBox& BoxOf(const TPGTableCellData& cell) {
  static const TPGCellBox kNone;
  const TPGCellBox* box = cell.Table()->Geometry().BoxOf(cell);
  return box ? *box : kNone;
}

// The top of the cell's box: its row's.
inline int TopOf(const TPGTableCellData& cell) {
  int row = 0, col = 0;
  return cell.Table()->SlotOf(cell, row, col) ? cell.Table()->Geometry().RowTop(row) : 0;
}

// A layout's edges, kept to compare with a later layout's.
struct TTableEdges {
  std::vector<int> ColumnOffsets, RowOffsets;
  int TotalHeight = 0;
};
inline TTableEdges EdgesOf(const TPGTableGeometry& g) { return {g.ColumnOffsets, g.RowOffsets, g.TotalHeight}; }

}  // namespace pagora::test

namespace pagora {

// Lays a table out by hand for tests of what reads a layout (painting, cutting across
// pages): the shown geometry, made in the document the table stands in.
struct TPGTableGeometryTestAccess {
  // The shown geometry with a box for every cell at its own slot, all numbers zero.
  static TPGTableGeometry& HandLaidOut(TPGTableItemInfo& table) {
    TPGTableGeometry& g = *table.GeometryFor(table.HostData);
    table.shown_ = &g;
    g.ColumnWidths.clear();
    g.ColumnOffsets.clear();
    g.RowSizes.clear();
    g.RowOffsets.clear();
    g.TotalWidth = g.TotalHeight = 0;
    g.rows_ = table.RowCount();
    g.cols_ = table.ColCount();
    g.boxes_.clear();
    g.boxes_.resize(static_cast<std::size_t>(g.rows_) * static_cast<std::size_t>(g.cols_));
    for (int r = 0; r < g.rows_; ++r)
      for (int c = 0; c < g.cols_; ++c) g.boxes_[g.Slot(r, c)].Cell = table.GetCellAt(r, c);
    g.laidOutFor_ = 0;
    g.layoutRevision_ = table.LayoutRevision();
    return g;
  }
  static TPGCellBox& Box(TPGTableGeometry& g, int row, int col) { return g.boxes_[g.Slot(row, col)]; }
};

}  // namespace pagora
