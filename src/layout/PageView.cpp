// The sheet of the page view, placed for a window and a layout.
#include "layout/PageView.h"

#include <algorithm>

#include "model/DeviceScale.h"
#include "model/ValueRanges.h"

namespace pagora {

namespace {

// The desk shows this much around the sheet (screen pixels, scaled with the document).
constexpr int kDeskGap = 16;

}  // namespace

int TPGPageView::TextWidth() const noexcept {
  return std::max(
      CoordSum(ClampSize(PaperWidth), -std::int64_t{ClampSize(LeftMargin)}, -std::int64_t{ClampSize(RightMargin)}), 1);
}

int PageDeskGap(const TPGDeviceScale& scale) noexcept { return std::max(scale.ScaleX(kDeskGap), 1); }

TPGPageFrame ComputePageFrame(const TPGPageView& view, const TPGDeviceScale& scale, int clientWidth, int documentWidth,
                              int documentHeight, int leftMarginPx, int topMarginPx, int bottomMarginPx) {
  const auto x = [&](int length) { return ClampExtent(scale.ScaleX(ClampSize(length))); };
  const auto y = [&](int length) { return ClampExtent(scale.ScaleY(ClampSize(length))); };
  const int gap = PageDeskGap(scale);
  const int marginLeft = x(view.LeftMargin), marginRight = x(view.RightMargin);
  TPGPageFrame f;
  f.SheetWidth = std::max(x(view.PaperWidth), CoordSum(marginLeft, ClampExtent(documentWidth), marginRight));
  const int spread = CoordSum(f.SheetWidth, gap, gap);
  // Centred while the window is wider than sheet and desk, else from the desk's edge.
  f.SheetLeft = clientWidth > spread ? (clientWidth - f.SheetWidth) / 2 : gap;
  f.ScrollWidth = spread;
  f.SheetTop = gap;
  // The text area starts at the page's margins; the document's own margins lie inside them.
  f.OriginX = CoordSum(f.SheetLeft, marginLeft, -std::int64_t{leftMarginPx});
  f.OriginY = CoordSum(f.SheetTop, y(view.TopMargin), -std::int64_t{topMarginPx});
  const int textBottom = CoordSum(f.OriginY, ClampExtent(documentHeight), -std::int64_t{bottomMarginPx});
  const int sheetBottom = CoordSum(textBottom, y(view.BottomMargin));
  f.SheetHeight = std::max(CoordSum(sheetBottom, -std::int64_t{f.SheetTop}), y(view.PaperHeight));
  f.ScrollHeight = CoordSum(f.SheetTop, f.SheetHeight, gap);
  return f;
}

}  // namespace pagora
