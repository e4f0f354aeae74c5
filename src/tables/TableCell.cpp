// Table cells: their link to the table and the document that holds it.
#include "tables/TableCell.h"

#include "tables/TableItem.h"

namespace pagora {

TPGTableCellData::TPGTableCellData(TPGTableItemInfo* table) : TCustomPGData(nullptr), table_(table) {
  EnsureEmptyText();
}

TCustomPGData* TPGTableCellData::GetParentData() const { return table_ ? table_->HostData : nullptr; }

int TPGTableCellData::HolderItemNo() const { return table_ ? table_->ItemNoInHost() : -1; }

int TPGTableCellData::HolderSubDocumentIndex() const { return table_ ? table_->SubDocumentIndexOf(this) : -1; }

bool TPGTableCellData::HoldsOnlyEmptyText() const {
  if (CountItems() == 0) return true;
  if (CountItems() != 1) return false;
  const TCustomPGItemInfo& item = ItemAt(0);
  return item.IsText() && item.StyleNo == 0 && item.ParaNo == 0 && TextOf(0).empty() && !item.Checkpoint;
}

void TPGTableCellData::EnsureEmptyText() {
  if (CountItems() == 0) AppendText(std::string(), 0, 0);
}

}  // namespace pagora
