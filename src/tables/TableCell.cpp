// Table cells: their link to the table and the document that holds it, and the settings
// they are formatted with.
#include "tables/TableCell.h"

#include "graphics/Graphic.h"
#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {
// Trims spaces at wraps.
constexpr TPGOwnerFlags kCellOwnerFlags = TPGOwnerFlags::FromRaw(18);
}  // namespace

TPGTableCellData::TPGTableCellData(TPGTableItemInfo* table) : TCustomPGFormattedData(nullptr), table_(table) {
  EnsureEmptyText();
}

TPGTableCellData::TPGTableCellData(TPGTableItemInfo* table, TCustomPGData& source)
    : TCustomPGFormattedData(nullptr), table_(table) {
  // No empty text first: a document that shares must hold no items of its own.
  ShareItemsOf(&source);
  SetMakesPrintCopies(true);
}

TCustomPGData* TPGTableCellData::GetParentData() const { return table_ ? table_->HostData : nullptr; }

int TPGTableCellData::HolderItemNo() const { return table_ ? table_->ItemNoInHost() : -1; }

int TPGTableCellData::HolderSubDocumentIndex() const { return table_ ? table_->SubDocumentIndexOf(this) : -1; }

int TPGTableCellData::HolderPathIndex() const { return table_ ? table_->PathIndexOf(*this) : -1; }

const TPGLayoutSettings& TPGTableCellData::LayoutSettings() const {
  layout_.LeftMargin = layout_.RightMargin = layout_.TopMargin = layout_.BottomMargin = 0;
  layout_.MinTextWidth = layout_.MaxTextWidth = 0;
  layout_.AreaWidth = ContentWidth;
  layout_.AreaHeight = std::max(0, Height - 2 * (table_ ? table_->ScaledPadding() : 0));
  layout_.OwnerFlags = kCellOwnerFlags;
  const auto* host = table_ ? dynamic_cast<const TCustomPGFormattedData*>(table_->HostData) : nullptr;
  layout_.ScreenPpi = 96;
  if (host) {
    // Asked once: a cell in a cell asks its own host, and so on up to the document.
    const TPGLayoutSettings& outer = host->LayoutSettings();
    layout_.ScreenPpi = outer.ScreenPpi;
    // Links in cells are hot where the document's are; their numbers follow the host's.
    if (outer.OwnerFlags.Contains(pgofHypertext)) layout_.OwnerFlags.Include(pgofHypertext);
  }
  return layout_;
}

ICanvas* TPGTableCellData::FormattingCanvas() const {
  const auto* host = table_ ? dynamic_cast<const TCustomPGFormattedData*>(table_->HostData) : nullptr;
  return host ? host->FormattingCanvas() : nullptr;
}

int TPGTableCellData::Top() const {
  if (!table_ || Row < 0 || Row >= static_cast<int>(table_->Geometry.RowOffsets.size())) return 0;
  return table_->Geometry.RowOffsets[static_cast<std::size_t>(Row)];
}

TPoint TPGTableCellData::Origin() const {
  if (!table_) return {};
  const TPoint table = table_->PositionInRoot();
  const int padding = table_->ScaledPadding();
  return {CoordSum(table.X, Left, padding), CoordSum(table.Y, Top(), padding, ContentOffsetY)};
}

TPGTableCellData::~TPGTableCellData() = default;

bool TPGTableCellData::HoldsOnlyEmptyText() const {
  if (CountItems() == 0) return true;
  if (CountItems() != 1) return false;
  const TCustomPGItemInfo& item = ItemAt(0);
  return item.IsText() && item.StyleNo == 0 && item.ParaNo == 0 && TextOf(0).empty() && !item.Checkpoint;
}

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
  TCustomPGFormattedData::ItemsChanged(change);
  ContentChanged = true;
  CachedMinWidth = -1;
  if (table_) table_->CellChanged(*this);
}

void TPGTableCellData::ItemListReplaced() {
  TCustomPGFormattedData::ItemListReplaced();
  ContentChanged = true;
  CachedMinWidth = -1;
  if (table_) table_->CellChanged(*this);
}

}  // namespace pagora
