// The page view: a document laid out as wide as a page's text area and shown on a sheet of
// paper, centred on a desk, with the page's margins around the text, so that lines break on
// screen about where they break in print.
#pragma once

#include "platform/Colors.h"

namespace pagora {

struct TPGDeviceScale;

// The page as the view shows it, in screen pixels at the viewer's ScreenPpi (the view scales
// them with the document, zoom included). Off, the document fills the window as wide as it is.
struct TPGPageView {
  bool On = false;
  int PaperWidth = 0;
  int PaperHeight = 0;
  int LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
  friend bool operator==(const TPGPageView&, const TPGPageView&) = default;
  // The text area's width; never below one pixel.
  [[nodiscard]] int TextWidth() const noexcept;
};

// The sheet's place for one window and one layout, in device pixels. Scroll coordinates run
// over the desk: a document point (x, y) is at scroll point (x + OriginX, y + OriginY).
struct TPGPageFrame {
  int SheetLeft = 0, SheetTop = 0, SheetWidth = 0, SheetHeight = 0;  // scroll coordinates
  int OriginX = 0, OriginY = 0;
  int ScrollWidth = 0, ScrollHeight = 0;
};

// The desk's border around the sheet, in device pixels for a scale.
[[nodiscard]] int PageDeskGap(const TPGDeviceScale& scale) noexcept;

// Where the sheet goes, in device pixels. documentWidth is the laid-out text's width (the
// document's own margins not included), documentHeight the document's whole height (its top
// and bottom margins included); clientWidth is the window's. The text starts at the page's
// margins: the document's own margins lie inside them. A document wider than the text area (a
// wide table) widens the sheet; a short one still shows a whole page.
[[nodiscard]] TPGPageFrame ComputePageFrame(const TPGPageView& view, const TPGDeviceScale& scale, int clientWidth,
                                            int documentWidth, int documentHeight, int leftMarginPx, int topMarginPx,
                                            int bottomMarginPx);

// The desk around the sheet, and the lines of the sheet's edge and shadow.
inline constexpr TColor kPageDeskColor = clBtnShadow;
inline constexpr TColor kPageEdgeColor = TColor{0x00707070};
inline constexpr TColor kPageCornerColor = TColor{0x00A0A0A0};

}  // namespace pagora
