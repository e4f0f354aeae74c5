// A grid change to a table nested in a cell, made with every cell closed, as the random tests
// and the editing fuzzer make it: the editor of the whole document records it by the cell's
// path, and undoes it there.
#pragma once

#include <cstdio>

#include "editing/PagoraEdit.h"
#include "tables/TableItem.h"

namespace pagora::test {

// The first table, in reading order, that stands in a table cell of d.
inline TPGTableItemInfo* FirstNestedTable(const TCustomPGData& d, bool inCell = false) {
  for (int i = 0; i < d.CountItems(); ++i) {
    const TCustomPGItemInfo& item = d.ItemAt(i);
    if (inCell)
      if (auto* table = dynamic_cast<TPGTableItemInfo*>(&const_cast<TCustomPGItemInfo&>(item))) return table;
    for (const TCustomPGData* sub : item.SubDocuments())
      if (TPGTableItemInfo* found = sub ? FirstNestedTable(*sub, true) : nullptr) return found;
  }
  return nullptr;
}

// Change kind (0 to 6) of the first nested table, with numbers a and b fitted to its grid;
// the table changed, or none when the document holds no nested table.
inline TPGTableItemInfo* ChangeNestedGrid(TCustomPagoraEdit& editor, int kind, int a, int b) {
  editor.CloseInplaceEditor();
  TPGTableItemInfo* t = FirstNestedTable(editor.EditData());
  if (!t || t->IsEmptyTable()) return nullptr;
  const int rows = t->RowCount(), cols = t->ColCount();
  switch (kind % 7) {
    case 0: t->InsertRows(a % (rows + 1), 1, false, b % (rows + 1) - 1); break;
    case 1: t->InsertCols(a % (cols + 1), 1, false, b % (cols + 1) - 1); break;
    case 2: t->DeleteRows(a % rows, 1 + b % rows, (b & 1) != 0); break;
    case 3: t->DeleteCols(a % cols, 1 + b % cols, (b & 1) != 0); break;
    case 4: t->MergeCells(a % rows, b % cols, 1 + a % 3, 1 + b % 3); break;
    case 5: t->UnmergeCells(a % rows, b % cols, 1 + a % 3, 1 + b % 3, (a & 1) != 0, (b & 1) != 0); break;
    default: t->SetProperty("CellPadding", b); break;
  }
  return t;
}

}  // namespace pagora::test
