// One table cell: a complete formatted document whose settings come from the document that
// holds its table, with the cell's own colours, borders, sizes and alignment.
#pragma once

#include <string>

#include "layout/CPGFData.h"
#include "platform/Colors.h"
#include "tables/TableTypes.h"

namespace pagora {

class TPGTableItemInfo;
class TGraphic;

class TPGTableCellData : public TCustomPGFormattedData {
public:
  // A new cell holds one empty text item in text and paragraph style 0.
  explicit TPGTableCellData(TPGTableItemInfo* table);
  ~TPGTableCellData() override;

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
  // The picture behind the cell's content, placed by BackgroundStyle.
  std::unique_ptr<TGraphic> BackgroundImage;

  // ---- not published
  int RowSpan = 1;
  int ColSpan = 1;
  // The slot the table last found the cell in (-1 before): a hint that SlotOf checks.
  mutable int Row = -1, Col = -1;
  // Set while the cell belongs to the table's cell selection: its content paints as selected.
  bool Selected = false;

  [[nodiscard]] TPGTableItemInfo* Table() const noexcept { return table_; }

  // The document that holds the table (nothing while the table stands in no document).
  [[nodiscard]] TCustomPGData* GetParentData() const override;
  [[nodiscard]] int HolderItemNo() const override;
  [[nodiscard]] int HolderSubDocumentIndex() const override;
  [[nodiscard]] int HolderPathIndex() const override;
  [[nodiscard]] bool IsMainDocument() const override { return false; }

  // ---- as a formatted document: the table gives the width, the host everything else
  [[nodiscard]] const TPGLayoutSettings& LayoutSettings() const override;
  [[nodiscard]] ICanvas* FormattingCanvas() const override;
  // The cell's content origin in the coordinates of the outermost document.
  [[nodiscard]] TPoint Origin() const override;

  // True when the cell holds nothing but the single empty text item of a new cell.
  [[nodiscard]] bool HoldsOnlyEmptyText() const;
  // Gives an empty cell its empty text item again.
  void EnsureEmptyText();

protected:
  void ItemsChanged(const TPGDocumentChange& change) override;
  void ItemListReplaced() override;

private:
  TPGTableItemInfo* table_;
  mutable TPGLayoutSettings layout_;
};

}  // namespace pagora
