// One table cell: a complete document whose settings come from the document that holds
// its table, with the cell's own colours, borders, sizes and alignment.
#pragma once

#include <string>

#include "model/CPGData.h"
#include "platform/Colors.h"
#include "tables/TableTypes.h"

namespace pagora {

class TPGTableItemInfo;

class TPGTableCellData : public TCustomPGData {
public:
  // A new cell holds one empty text item in text and paragraph style 0.
  explicit TPGTableCellData(TPGTableItemInfo* table);

  // ---- published (their names are the stored property names)
  TColor Color = clNone;
  TColor BorderColor = clNone;
  TColor BorderLightColor = clNone;
  int BestWidth = 0;  // > 0 pixels, < 0 percent of the table's content width, 0 automatic
  int BestHeight = 0;
  TPGBooleanRect VisibleBorders;
  TPGCellVAlign VAlign = pgcVDefault;
  TPGItemBackgroundStyle BackgroundStyle = pgbsColor;
  std::string BackgroundImageFileName;

  // ---- not published
  int RowSpan = 1;
  int ColSpan = 1;
  // Layout results in device pixels: the outer rectangle inside the table.
  int Left = 0, Top = 0, Width = 0, Height = 0;

  [[nodiscard]] TPGTableItemInfo* Table() const noexcept { return table_; }

  // The document that holds the table (nothing while the table stands in no document).
  [[nodiscard]] TCustomPGData* GetParentData() const override;
  [[nodiscard]] int HolderItemNo() const override;
  [[nodiscard]] int HolderSubDocumentIndex() const override;
  [[nodiscard]] bool IsMainDocument() const override { return false; }

  // True when the cell holds nothing but the single empty text item of a new cell.
  [[nodiscard]] bool HoldsOnlyEmptyText() const;
  // Gives an empty cell its empty text item again.
  void EnsureEmptyText();

private:
  TPGTableItemInfo* table_;
};

}  // namespace pagora
