// Table cells: their link to the table and the document that holds it, and the settings
// they are formatted with.
#include "tables/TableCell.h"

#include "graphics/Graphic.h"
#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "tables/TableCellView.h"
#include "tables/TableGeometry.h"
#include "tables/TableItem.h"

namespace pagora {

// The item is added before the cell can reach a style sheet, so its encoding flag is set only when
// EnsureEmptyText runs again later.
TPGTableCellData::TPGTableCellData(TPGTableItemInfo* table) : TCustomPGFormattedData(nullptr), table_(table) {
  EnsureEmptyText();
}

// A cell without a table has no parent; with one, the parent is whatever the table's HostData
// holds.
TCustomPGData* TPGTableCellData::GetParentData() const { return table_ ? table_->HostData : nullptr; }

// Each Holder method answers -1 for a cell that belongs to no table, and otherwise asks the table.
int TPGTableCellData::HolderItemNo() const { return table_ ? table_->ItemNoInHost() : -1; }

int TPGTableCellData::HolderSubDocumentIndex() const { return table_ ? table_->SubDocumentIndexOf(this) : -1; }

int TPGTableCellData::HolderPathIndex() const { return table_ ? table_->PathIndexOf(*this) : -1; }

// Refills the mutable layout_ on every call, so the returned reference follows the table's current
// geometry. A missing table gives no box, zero padding and no host; a host that is not a formatted
// document is passed as null.
const TPGLayoutSettings& TPGTableCellData::LayoutSettings() const {
  const TPGTableGeometry* g = table_ ? &table_->Geometry() : nullptr;
  FillCellLayoutSettings(layout_, g ? g->BoxOf(*this) : nullptr, g ? g->ScaledPadding() : 0,
                         table_ ? dynamic_cast<const TCustomPGFormattedData*>(table_->HostData) : nullptr);
  return layout_;
}

ICanvas* TPGTableCellData::FormattingCanvas() const {
  const auto* host = table_ ? dynamic_cast<const TCustomPGFormattedData*>(table_->HostData) : nullptr;
  return host ? host->FormattingCanvas() : nullptr;
}

// Sums the table's root position, the box's left edge or the row's top, the scaled padding and,
// vertically, the box's content offset: a table at x 100, box left 20 and padding 2 give x 122. A
// detached cell, one found in no slot, or one whose slot box names another cell gets (0, 0).
TPoint TPGTableCellData::Origin() const {
  if (!table_) return {};
  const TPGTableGeometry& g = table_->Geometry();
  int row = 0, col = 0;
  if (!table_->SlotOf(*this, row, col)) return {};
  const TPGCellBox* box = g.BoxAt(row, col);
  if (!box || box->Cell != this) return {};
  const TPoint table = table_->PositionInRoot();
  const int padding = g.ScaledPadding();
  return {CoordSum(table.X, box->Left, padding), CoordSum(table.Y, g.RowTop(row), padding, box->ContentOffsetY)};
}

TPGTableCellData::~TPGTableCellData() = default;

// Zero items counts as empty too; a checkpoint, any text, or a style other than 0 makes the cell
// non-empty.
bool TPGTableCellData::HoldsOnlyEmptyText() const {
  if (CountItems() == 0) return true;
  if (CountItems() != 1) return false;
  const TCustomPGItemInfo& item = ItemAt(0);
  return item.IsText() && item.StyleNo == 0 && item.ParaNo == 0 && TextOf(0).empty() && !item.Checkpoint;
}

// Only item 0's Unicode flag changes, copied from text style 0, and only when the cell holds just
// that empty item and its sheet has text style 0.
void TPGTableCellData::EnsureEmptyText() {
  if (CountItems() == 0) AppendText(std::string(), 0, 0);
  // The empty text of a new cell is made before the cell knows its style sheet: it takes
  // the encoding of its style once it does, or text typed into it would be misread.
  if (!HoldsOnlyEmptyText()) return;
  const TPGStyle* sheet = GetStyle();
  if (!sheet || !sheet->TextStyles.IsValidIndex(0)) return;
  TCustomPGItemInfo& item = MutableItemAt(0);
  TPGItemFlags flags = item.Flags();
  flags.Set(pgifUnicode, sheet->TextStyles[0].Unicode);
  item.SetFlags(flags);
}

void TPGTableCellData::ItemsChanged(const TPGDocumentChange& change) {
  // The base class handles the change first, so the table's CellChanged sees the updated content;
  // the same order holds for a replaced item list.
  TCustomPGFormattedData::ItemsChanged(change);
  if (table_) table_->CellChanged(*this);
}

void TPGTableCellData::ItemListReplaced() {
  TCustomPGFormattedData::ItemListReplaced();
  if (table_) table_->CellChanged(*this);
}

}  // namespace pagora
