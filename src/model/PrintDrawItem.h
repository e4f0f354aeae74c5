// A drawing record of a printable copy that may be cut into parts, one per page: a table
// split between rows, a picture split by height. Pagination asks it where it can be cut;
// drawing a page draws one of its parts.
#pragma once

#include "model/ItemPaint.h"

namespace pagora {

class TPGMultiDrawItemInfo {
public:
  virtual ~TPGMultiDrawItemInfo() = default;

  // Whether the item agrees to be split; it then makes its first part, covering it whole.
  virtual bool StartSplit() = 0;
  // Whether its first part can begin in room device pixels left on the current page.
  [[nodiscard]] virtual bool CanStartOnPage(int room) const = 0;
  // Whether the last part had to be cut to fit room device pixels; a new last part then
  // covers the rest.
  virtual bool SplitNextPart(int room) = 0;

  [[nodiscard]] virtual int PartCount() const = 0;
  // The height of part k (0-based) in device pixels.
  [[nodiscard]] virtual int PartHeight(int part) const = 0;
  // Where part k starts inside the item: a table's first row, a picture's top in screen
  // pixels.
  [[nodiscard]] virtual int PartPosition(int part) const = 0;
  // Draws part k with its top-left corner at (left, top); right is the print area's right
  // edge for items as wide as the page.
  virtual void PaintPart(int part, int left, int right, int top, const TPGItemPaint& paint) const = 0;
};

}  // namespace pagora
