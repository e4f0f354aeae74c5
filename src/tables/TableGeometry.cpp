// A table's geometry as one layout measured it.
#include "tables/TableGeometry.h"

#include "model/ValueRanges.h"
#include "tables/TableCellView.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"

namespace pagora {

TPGCellBox::TPGCellBox() = default;
TPGCellBox::TPGCellBox(TPGCellBox&&) noexcept = default;
TPGCellBox& TPGCellBox::operator=(TPGCellBox&&) noexcept = default;
TPGCellBox::~TPGCellBox() = default;

TPGTableGeometry::TPGTableGeometry(const TPGTableItemInfo* table, const TCustomPGFormattedData* container,
                                   bool ownCells)
    : table_(table), container_(container), ownCells_(ownCells) {}

TPGTableGeometry::~TPGTableGeometry() {
  // The views go first: they read the cells' items.
  boxes_.clear();
  // Only the shown geometry is known to the table; another may outlive it (a print copy's).
  if (table_ && ownCells_) table_->GeometryGone(*this);
}

const TPGTableGeometry& TPGTableGeometry::None() {
  static const TPGTableGeometry kNone(nullptr, nullptr, false);
  return kNone;
}

TCustomPGFormattedData* TPGTableGeometry::ContentAt(int row, int col) const {
  const TPGCellBox* box = BoxAt(row, col);
  if (!box) return nullptr;
  if (box->View) return box->View.get();
  auto* cell = const_cast<TPGTableCellData*>(box->Cell);
  if (ownCells_ && table_)
    if (TCustomPGFormattedData* edited = table_->EditedContentOf(*cell)) return edited;
  return cell;
}

int TPGTableGeometry::RowTop(int row) const {
  if (row >= 0 && row < static_cast<int>(RowOffsets.size())) return RowOffsets[static_cast<std::size_t>(row)];
  return TotalHeight;
}

int TPGTableGeometry::ScaledPadding() const {
  return table_ ? ClampCoord(scale_.ScaleX(ClampLength(table_->CellPadding))) : 0;
}

void TPGTableGeometry::CellChanged(int row, int col) {
  cellsChanged_ = true;
  if (row >= 0 && col >= 0 && row < rows_ && col < cols_) {
    TPGCellBox& box = boxes_[Slot(row, col)];
    box.ContentChanged = true;
    box.CachedMinWidth = -1;
  }
  // Beyond a number of changes they are not followed one by one: the table is laid out whole.
  constexpr std::size_t kMaxTrackedCellChanges = 64;
  if (changedCells_.size() < kMaxTrackedCellChanges) changedCells_.emplace_back(row, col);
  else if (changedCells_.size() == kMaxTrackedCellChanges) changedCells_.emplace_back(-1, -1);
}

}  // namespace pagora
