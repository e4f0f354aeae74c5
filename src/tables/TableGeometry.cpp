// A table's geometry as one layout measured it, and the views of cells that layouts other
// than the table's own lay out.
#include "tables/TableGeometry.h"

#include <algorithm>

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

const TPGCellBox* TPGTableGeometry::BoxAt(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return nullptr;
  const TPGCellBox& box = boxes_[Slot(row, col)];
  return box.Cell ? &box : nullptr;
}

const TPGCellBox* TPGTableGeometry::BoxOf(const TPGTableCellData& cell) const {
  int row = 0, col = 0;
  if (!table_ || !table_->SlotOf(cell, row, col)) return nullptr;
  const TPGCellBox* box = BoxAt(row, col);
  return box && box->Cell == &cell ? box : nullptr;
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

// ---------------------------------------------------------------- a cell as another layout sees it

namespace {
// Trims spaces at wraps.
constexpr TPGOwnerFlags kCellOwnerFlags = TPGOwnerFlags::FromRaw(18);
}  // namespace

void FillCellLayoutSettings(TPGLayoutSettings& settings, const TPGCellBox* box, int padding,
                            const TCustomPGFormattedData* host) {
  settings.LeftMargin = settings.RightMargin = settings.TopMargin = settings.BottomMargin = 0;
  settings.MinTextWidth = settings.MaxTextWidth = 0;
  settings.AreaWidth = box ? box->ContentWidth : 0;
  settings.AreaHeight = box ? std::max(0, box->Height - 2 * padding) : 0;
  settings.OwnerFlags = kCellOwnerFlags;
  settings.ScreenPpi = 96;
  if (host) {
    // Asked once: a cell in a cell asks its own host, and so on up to the document.
    const TPGLayoutSettings& outer = host->LayoutSettings();
    settings.ScreenPpi = outer.ScreenPpi;
    // Links in cells are hot where the document's are; their numbers follow the host's.
    if (outer.OwnerFlags.Contains(pgofHypertext)) settings.OwnerFlags.Include(pgofHypertext);
  }
}

TPGTableCellView::TPGTableCellView(TPGTableGeometry& geometry, TPGTableCellData& cell, int row, int col)
    : TCustomPGFormattedData(nullptr), geometry_(geometry), cell_(nullptr), row_(row), col_(col) {
  ShareItemsOf(&cell);
  cell_ = &cell;
}

TPGTableCellView::~TPGTableCellView() = default;

TCustomPGData* TPGTableCellView::GetParentData() const {
  return const_cast<TCustomPGFormattedData*>(geometry_.Container());
}

const TPGLayoutSettings& TPGTableCellView::LayoutSettings() const {
  FillCellLayoutSettings(layout_, geometry_.BoxAt(row_, col_), geometry_.ScaledPadding(), geometry_.Container());
  return layout_;
}

ICanvas* TPGTableCellView::FormattingCanvas() const {
  return geometry_.Container() ? geometry_.Container()->FormattingCanvas() : nullptr;
}

void TPGTableCellView::ItemsChanged(const TPGDocumentChange& change) {
  TCustomPGFormattedData::ItemsChanged(change);
  geometry_.CellChanged(row_, col_);
}

void TPGTableCellView::ItemListReplaced() {
  TCustomPGFormattedData::ItemListReplaced();
  if (!cell_) return;  // sharing begins
  // The cell is gone: the view is made anew with the table's next layout.
  cell_ = nullptr;
  geometry_.CellChanged(row_, col_);
}

}  // namespace pagora
