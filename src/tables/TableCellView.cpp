// A table cell's content as another layout of the table sees it, and the settings every
// cell's content is formatted with.
#include "tables/TableCellView.h"

#include <algorithm>

#include "tables/TableGeometry.h"
#include "tables/TableItem.h"

namespace pagora {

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
