// A table cell's content as another layout sees it (a print copy's): a formatted document
// that reads the cell's items without owning them, sized by that layout's geometry.
#pragma once

#include "layout/CPGFData.h"

namespace pagora {

class TPGTableCellData;
class TPGTableGeometry;
struct TPGCellBox;

// What a cell's content is formatted with: the box's width and height less the padding,
// the host's screen resolution and hot links.
void FillCellLayoutSettings(TPGLayoutSettings& settings, const TPGCellBox* box, int padding,
                            const TCustomPGFormattedData* host);

class TPGTableCellView final : public TCustomPGFormattedData {
public:
  TPGTableCellView(TPGTableGeometry& geometry, TPGTableCellData& cell, int row, int col);
  ~TPGTableCellView() override;

  [[nodiscard]] const TPGTableCellData* Cell() const noexcept { return cell_; }
  // The layout that laid the table out holds the style sheet and the options.
  [[nodiscard]] TCustomPGData* GetParentData() const override;
  [[nodiscard]] bool IsMainDocument() const override { return false; }
  [[nodiscard]] const TPGLayoutSettings& LayoutSettings() const override;
  [[nodiscard]] ICanvas* FormattingCanvas() const override;

protected:
  void ItemsChanged(const TPGDocumentChange& change) override;
  void ItemListReplaced() override;

private:
  TPGTableGeometry& geometry_;
  const TPGTableCellData* cell_;
  int row_, col_;
  mutable TPGLayoutSettings layout_;
};

}  // namespace pagora
