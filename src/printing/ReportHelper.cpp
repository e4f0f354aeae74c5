/*
 * Lays out a report's own document and cuts it into pages. Init formats the whole document once
 * for one canvas and page width. FormatNextPage then adds one page at a time, at whatever height
 * the caller passes. Until Init has run, FormatNextPage returns false. The top and bottom margins
 * become every page's margins through DocTopPx and DocBottomPx, while the left and right margins
 * stay in the layout.
 */
#include "printing/ReportHelper.h"

#include <algorithm>

#include "model/PGStyle.h"
#include "platform/Canvas.h"
#include "platform/IntMath.h"

namespace pagora {

TReportPagora::TReportPagora() : data_(std::make_unique<TReportPGData>(this)) {
  // Embedded controls are placed after formatting, not printed: a report is no printout.
  TPGLayoutSettings& layout = data_->Layout;
  layout.OwnerFlags.Exclude(pgofPrinting);
}

TPGReportHelper::TPGReportHelper() { ColorMode = pgcmColor; }

TPGReportHelper::~TPGReportHelper() = default;

void TPGReportHelper::Init(ICanvas& canvas, int width) {
  CountFormatting();
  TReportPGData& d = pagora_.PGData();
  d.ResetPagination();
  d.LeftPx = d.TopPx = 0;
  d.RightPx = d.BottomPx = 0;
  // Both resolutions are kept at least 1, so the conversions below never divide by zero.
  const int screenPpi = std::max(1, d.Layout.ScreenPpi);
  const int ppiX = std::max(1, canvas.PixelsPerInchX()), ppiY = std::max(1, canvas.PixelsPerInchY());
  d.DocTopPx = SaturatingMulDiv(std::max(0, pagora_.TopMargin), ppiY, screenPpi);
  d.DocBottomPx = SaturatingMulDiv(std::max(0, pagora_.BottomMargin), ppiY, screenPpi);
  width = std::max(width, 1);
  d.PrintAreaWidth = width;
  d.PrintAreaHeight = width;
  d.Layout.LeftMargin = pagora_.LeftMargin;
  d.Layout.RightMargin = pagora_.RightMargin;
  d.Layout.TopMargin = 0;
  d.Layout.BottomMargin = 0;
  d.Layout.AreaWidth = width;
  d.Layout.AreaHeight = width;
  // The width is turned back into screen pixels before the margins come off: 1200 device pixels at
  // 600 ppi with 96 screen ppi gives 192, less 5 and 5, so 182.
  d.Layout.MaxTextWidth =
      std::max(1, SaturatingMulDiv(width, screenPpi, ppiX) - pagora_.LeftMargin - pagora_.RightMargin);
  d.Layout.MinTextWidth = 0;
  d.Canvas = &canvas;
  d.Format(true, true);
  // The canvas is set only for this Format call, so the document keeps no pointer to the caller's
  // canvas once Init returns.
  d.Canvas = nullptr;
  SetFormatted(true);
}

bool TPGReportHelper::FormatNextPage(int height) {
  TReportPGData& d = pagora_.PGData();
  if (!IsFormatted()) return false;
  // The subtraction is done in 64 bits and saturated, so a large height or large margins cannot
  // overflow int.
  return d.PaginateOnePage(SaturateToInt(std::int64_t{height} - d.DocTopPx - d.DocBottomPx));
}

TColor TPGReportHelper::BackgroundColor() const {
  if (pagora_.Color != clNone) return pagora_.Color;
  const TPGStyle* style = pagora_.Style;
  return style ? style->Color : clNone;
}

void TPGReportHelper::HyperlinkDrawn(const TCustomPGData& data, int itemNo, const TRect& r) {
  if (OnDrawHyperlink) OnDrawHyperlink(*this, data, itemNo, r);
}

}  // namespace pagora
