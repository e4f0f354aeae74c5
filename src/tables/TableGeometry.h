// What one layout of a table measured: the edges of its columns and rows, each cell's box,
// and what the next layout needs to redo only what changed. It belongs to the formatted
// document that laid the table out, so that a window and a print copy lay out the same
// table at once and neither writes into it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "layout/ItemLayout.h"
#include "model/DeviceScale.h"

namespace pagora {

class TCustomPGFormattedData;
class TPGTableCellData;
class TPGTableCellView;
class TPGTableItemInfo;

// One cell as laid out in its own slot.
struct TPGCellBox {
  TPGCellBox();
  TPGCellBox(TPGCellBox&&) noexcept;
  TPGCellBox& operator=(TPGCellBox&&) noexcept;
  ~TPGCellBox();

  const TPGTableCellData* Cell = nullptr;
  // The layout of the cell's content when it is not the cell's own (a print copy's).
  std::unique_ptr<TPGTableCellView> View;
  // The padding box inside the table, in device pixels. Its top is its row's, so that a
  // row growing moves the rows below without touching their cells.
  int Left = 0, Width = 0, Height = 0;
  // The width the content is formatted for, and its offset inside the box (alignment).
  int ContentWidth = 0;
  int ContentOffsetY = 0;
  // The content's least width as last measured (-1: measure again), and the one the
  // columns were chosen with.
  int CachedMinWidth = -1;
  int MinWidthAtLayout = -1;
  int LinksAtLayout = 0;
  bool ContentChanged = true;
};

class TPGTableGeometry final : public TPGItemLayout {
public:
  // ownCells: the layout of the document the table stands in (or of an editor's live view
  // of it), which formats the cells themselves; any other lays out views of their items.
  TPGTableGeometry(const TPGTableItemInfo* table, const TCustomPGFormattedData* container, bool ownCells);
  ~TPGTableGeometry() override;

  std::vector<int> ColumnWidths, ColumnOffsets, RowSizes, RowOffsets;
  int TotalWidth = 0;
  int TotalHeight = 0;

  [[nodiscard]] bool OwnCells() const noexcept { return ownCells_; }
  [[nodiscard]] const TCustomPGFormattedData* Container() const noexcept { return container_; }
  // The box of the cell laid out with its own slot there, or none.
  [[nodiscard]] const TPGCellBox* BoxAt(int row, int col) const {
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return nullptr;
    const TPGCellBox& box = boxes_[Slot(row, col)];
    return box.Cell ? &box : nullptr;
  }
  // The box of a cell of the table, or none when it was not laid out here (TableItem.h).
  [[nodiscard]] inline const TPGCellBox* BoxOf(const TPGTableCellData& cell) const;
  // The document that lays out the content of the cell at its own slot here: the cell,
  // the cell editor's document while it is edited in place, or this layout's view.
  [[nodiscard]] TCustomPGFormattedData* ContentAt(int row, int col) const;
  // Top of a row inside the table; TotalHeight at or beyond the end.
  [[nodiscard]] int RowTop(int row) const;
  // CellPadding in device pixels.
  [[nodiscard]] int ScaledPadding() const;
  [[nodiscard]] const TPGDeviceScale& Scale() const noexcept { return scale_; }
  // Links in the cells as laid out.
  [[nodiscard]] int HeldLinks() const noexcept { return heldLinks_; }
  [[nodiscard]] bool LaidOut() const noexcept { return laidOutFor_ >= 0; }

  // The content of the cell at a slot changed: the next layout formats it again.
  void CellChanged(int row, int col);
  // The geometry of a table no layout has laid out.
  [[nodiscard]] static const TPGTableGeometry& None();
  // The table is going: nothing of it may be read any more.
  void TableGone() noexcept { table_ = nullptr; }

private:
  friend class TPGTableLayout;
  friend class TPGTableItemInfo;
  friend struct TPGTableGeometryTestAccess;  // tests that lay a table out by hand
  [[nodiscard]] std::size_t Slot(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
  }

  const TPGTableItemInfo* table_;
  const TCustomPGFormattedData* container_;
  bool ownCells_;
  // The grid as laid out, its boxes by slot (empty for covered slots).
  int rows_ = 0, cols_ = 0;
  std::vector<TPGCellBox> boxes_;
  TPGDeviceScale scale_;
  int laidOutFor_ = -1;
  // The table's layout revision the geometry was made for.
  std::uint64_t layoutRevision_ = 0;
  bool cellsChanged_ = false;
  // The slots of the cells whose content changed since the last layout.
  std::vector<std::pair<int, int>> changedCells_;
  bool hasRowSpans_ = false;
  int heldLinks_ = 0;
  // The minimum width for scale_, or -1 when it must be found again.
  int cachedMinWidth_ = -1;
};

}  // namespace pagora
