// The print preview control: zoom, page navigation, painting and the page picture.
#include "printing/PrintPreview.h"

#include <algorithm>
#include <exception>

#include "model/ValueRanges.h"
#include "platform/IntMath.h"
#include "printing/PGPrint.h"

namespace pagora {

namespace {

// The smallest scroll range: never more than the window, so nothing scrolls.
constexpr int kNoScrollRange = 10;
// Ctrl+wheel zoom moves 10 points a notch within 10..500 %, narrower than kMinZoom..kMaxZoom.
constexpr int kWheelZoomStep = 10;
constexpr int kWheelZoomMin = 10;
constexpr int kWheelZoomMax = 500;

// Room for the page (length less the margins) as a percentage of the page's length.
int FitPercent(std::int64_t room, int length) {
  // A zero or negative length would divide by zero; the smallest zoom is used instead.
  if (length <= 0) return TCustomPGPrintPreview::kMinZoom;
  // Truncation rounds down so the page fits: room 760 over length 800 gives 95. Negative room
  // clamps to kMinZoom.
  const std::int64_t percent = room * 100 / length;
  return static_cast<int>(
      std::clamp<std::int64_t>(percent, TCustomPGPrintPreview::kMinZoom, TCustomPGPrintPreview::kMaxZoom));
}

}  // namespace

// ---------------------------------------------------------------- TCustomPGPrintPreview

TCustomPGPrintPreview::~TCustomPGPrintPreview() = default;

// Stays 0 until the pages are ready, whatever PagesCount reports.
int TCustomPGPrintPreview::PageCount() const { return PagesReady() ? PagesCount() : 0; }

bool TCustomPGPrintPreview::Ready() const { return PagesReady(); }

void TCustomPGPrintPreview::ShowPage(int pageNo) {
  // With no pages the upper bound is 1, so the page number stays 1. An unchanged page skips the
  // repaint.
  const int page = std::clamp(pageNo, 1, std::max(PageCount(), 1));
  if (page == pageNo_) return;
  pageNo_ = page;
  Repaint();
}

void TCustomPGPrintPreview::PriorPage() {
  if (pageNo_ > 1) ShowPage(pageNo_ - 1);
}

void TCustomPGPrintPreview::NextPage() {
  // With no pages PageCount is 0, so NextPage does nothing.
  if (pageNo_ < PageCount()) ShowPage(pageNo_ + 1);
}

void TCustomPGPrintPreview::PagesChanged() {
  // Pages may have shrunk: page 7 of a now 5-page pagination becomes 5.
  pageNo_ = std::clamp(pageNo_, 1, std::max(PageCount(), 1));
  UpdateZoom();
  Repaint();
}

// ---------------------------------------------------------------- zoom

void TCustomPGPrintPreview::SetZoomMode(TPGPreviewZoomMode mode) {
  zoomMode_ = mode;
  UpdateZoom();
}

void TCustomPGPrintPreview::SetZoomPercent(int percent) {
  // The mode switches so that a later UpdateZoom, as on resize, keeps this percentage.
  zoomMode_ = TPGPreviewZoomMode::Percentage;
  ApplyZoom(percent);
}

void TCustomPGPrintPreview::UpdateZoom() {
  // Starts from the current zoom, so percentage mode, no window or no pages reapply it unchanged.
  int zoom = zoom_;
  if (HasWindow() && PagesReady()) {
    const TSize page = PageSizeAt100();
    const TSize client = ClientSize();
    const int margins = 2 * backgroundMargin_;
    switch (zoomMode_) {
      case TPGPreviewZoomMode::FullPage:
        // Client 817 x 617, scroll bars 17, margins 40 and page 800 x 1000 give 760/800 = 95 and
        // 560/1000 = 56; the smaller, 56, shows the whole page.
        zoom = std::min(FitPercent(std::int64_t{client.cx} - ScrollBarExtent - margins, page.cx),
                        FitPercent(std::int64_t{client.cy} - ScrollBarExtent - margins, page.cy));
        break;
      case TPGPreviewZoomMode::PageWidth: zoom = FitPercent(std::int64_t{client.cx} - margins, page.cx); break;
      case TPGPreviewZoomMode::Percentage: break;
    }
  }
  ApplyZoom(zoom);
}

void TCustomPGPrintPreview::ApplyZoom(int zoom) {
  // A window smaller than its margins would ask for no page at all, or a negative one.
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  // Leaving another zoom for 100 remembers it: from 56 a click goes to 100 with altZoom_ 56, and
  // the next click returns to 56.
  if (zoom == 100 && zoom_ != 100) altZoom_ = zoom_;
  const int previous = zoom_;
  zoom_ = zoom;
  UpdateScrollRanges();
  UpdateCursor();
  Repaint();
  // Scroll ranges, cursor and repaint follow every call; OnZoomChanged only fires when the value
  // changed.
  if (zoom != previous && OnZoomChanged) OnZoomChanged(*this);
}

TSize TCustomPGPrintPreview::PageSizeAtZoom() const {
  // Measured from the pages each time: they may have been formatted again since the zoom was set.
  if (!PagesReady()) return {};
  const TSize page = PageSizeAt100();
  return {ClampExtent(SaturatingMulDiv(page.cx, zoom_, 100)), ClampExtent(SaturatingMulDiv(page.cy, zoom_, 100))};
}

void TCustomPGPrintPreview::UpdateScrollRanges() {
  const TSize page = PageSizeAtZoom();
  const int margins = 2 * backgroundMargin_;
  switch (zoomMode_) {
    // Full page never scrolls, page width scrolls only vertically, percentage both ways, each with
    // a margin on both sides.
    case TPGPreviewZoomMode::FullPage: SetScrollSizes(kNoScrollRange, kNoScrollRange, true); break;
    case TPGPreviewZoomMode::PageWidth: SetScrollSizes(kNoScrollRange, CoordSum(page.cy, margins), true); break;
    case TPGPreviewZoomMode::Percentage:
      SetScrollSizes(CoordSum(page.cx, margins), CoordSum(page.cy, margins), true);
      break;
  }
}

TRect TCustomPGPrintPreview::PageRect() const {
  const TSize client = ClientSize();
  const TSize page = PageSizeAtZoom();
  const int width = std::max(client.cx, ScrollWidth());
  const int height = std::max(client.cy, ScrollHeight());
  // The page is centred in the larger of client and scroll range, less the scroll position. The
  // vertical position counts in steps, so it is multiplied by VStep in 64 bits.
  const int left = (width - page.cx) / 2 - HPos();
  const int top = SaturateToInt(std::int64_t{height - page.cy} / 2 - std::int64_t{VPos()} * VStep());
  return Bounds(left, top, page.cx, page.cy);
}

// ---------------------------------------------------------------- properties

void TCustomPGPrintPreview::SetColor(TColor color) {
  color_ = color;
  Repaint();
}

void TCustomPGPrintPreview::SetClickMode(TPGClickMode mode) {
  clickMode_ = mode;
  UpdateCursor();
}

void TCustomPGPrintPreview::SetMarginsPen(const TPenSpec& pen) {
  marginsPen_ = pen;
  Repaint();
}

void TCustomPGPrintPreview::SetPageBorderColor(TColor color) {
  pageBorderColor_ = color;
  Repaint();
}

void TCustomPGPrintPreview::SetPageBorderWidth(int width) {
  pageBorderWidth_ = ClampSize(width);
  Repaint();
}

void TCustomPGPrintPreview::SetShadowColor(TColor color) {
  shadowColor_ = color;
  Repaint();
}

void TCustomPGPrintPreview::SetShadowWidth(int width) {
  shadowWidth_ = ClampSize(width);
  Repaint();
}

void TCustomPGPrintPreview::SetBackgroundMargin(int margin) {
  backgroundMargin_ = ClampSize(margin);
  UpdateZoom();
}

void TCustomPGPrintPreview::UpdateCursor() {
  if (!Host()) return;
  if (clickMode_ == pgcmNone) {
    Host()->SetCursor(kCursorDefault);
    return;
  }
  const int next = zoom_ == 100 ? altZoom_ : 100;
  Host()->SetCursor(next > zoom_ ? ZoomInCursor : ZoomOutCursor);
}

void TCustomPGPrintPreview::Repaint() {
  if (Host()) Host()->InvalidateAll();
}

// ---------------------------------------------------------------- painting

void TCustomPGPrintPreview::Paint(ICanvas& canvas) {
  const TSize client = ClientSize();
  canvas.SetBrush({color_, TBrushStyle::Solid});
  // The background is filled even without pages, so a not-ready preview shows only the colour.
  canvas.FillRect({0, 0, client.cx, client.cy});
  if (!PagesReady()) return;
  const TRect page = PageRect();
  if (page.IsEmpty()) return;
  if (shadowWidth_ > 0) {
    TRect shadow = page;
    // The shadow is drawn first, offset down and right; the page covers all of it but that strip.
    shadow.Offset(shadowWidth_, shadowWidth_);
    canvas.SetBrush({shadowColor_, TBrushStyle::Solid});
    canvas.FillRect(shadow);
  }
  PaintPage(canvas, page);
  if (pageBorderWidth_ > 0) {
    canvas.SetPen({pageBorderColor_, pageBorderWidth_, TPenStyle::Solid});
    // A clear brush keeps the border an outline over the drawn page.
    canvas.SetBrush({clNone, TBrushStyle::Clear});
    canvas.Rectangle(page);
  }
  // The default margins pen is clear, so the print area is drawn only once a visible pen is set.
  if (marginsPen_.Style != TPenStyle::Clear) {
    canvas.SetPen(marginsPen_);
    DrawPrintArea(canvas, page, pageNo_);
  }
}

void TCustomPGPrintPreview::PaintPage(ICanvas& canvas, const TRect& pageRect) {
  // The depth noted before Save lets the loop below unwind every save, including any left by a
  // throwing DrawPageInto.
  const int depth = canvas.SaveDepth();
  canvas.Save();
  canvas.IntersectClip(pageRect);
  try {
    DrawPageInto(canvas, pageRect, pageNo_);
  } catch (const std::exception&) {
    // A page that cannot be drawn (no style sheet, a failing page event) stays blank; the
    // window's painting must go on, with the canvas as it was.
  }
  while (canvas.SaveDepth() > depth) canvas.Restore();
}

// ---------------------------------------------------------------- input

void TCustomPGPrintPreview::WindowCreated() { UpdateZoom(); }

void TCustomPGPrintPreview::Resized() {
  UpdateZoom();
  UpdateScrollBars();
  Repaint();
}

void TCustomPGPrintPreview::MouseDown(TMouseButton button, TShiftState /*shift*/, int /*x*/, int /*y*/) {
  if (Host()) Host()->SetFocus();
  // A click needs both press and release of the left button on this control.
  if (button == mbLeft) leftPressed_ = true;
}

void TCustomPGPrintPreview::MouseUp(TMouseButton button, TShiftState /*shift*/, int x, int y) {
  if (button != mbLeft || !leftPressed_) return;
  leftPressed_ = false;
  const TSize client = ClientSize();
  // Released outside the window: no click, as with a button.
  if (TRect{0, 0, client.cx, client.cy}.Contains({x, y})) Click();
}

void TCustomPGPrintPreview::Click() {
  // OnClick fires in every click mode, after any zoom switch.
  if (clickMode_ == pgcmSwitchZoom) SetZoomPercent(zoom_ == 100 ? altZoom_ : 100);
  if (OnClick) OnClick(*this);
}

bool TCustomPGPrintPreview::MouseWheel(int notches, TShiftState shift) {
  if (!shift.Contains(ssCtrl)) return MouseWheel(notches);
  // Widened to 64 bits: zoom 100 and 3 notches give 130, and -20 notches give -100, clamped to 10.
  const std::int64_t zoom = std::int64_t{zoom_} + std::int64_t{notches} * kWheelZoomStep;
  SetZoomPercent(static_cast<int>(std::clamp<std::int64_t>(zoom, kWheelZoomMin, kWheelZoomMax)));
  return true;
}

// ---------------------------------------------------------------- TPGPrintPreview

TPGPrintPreview::~TPGPrintPreview() {
  if (print_) print_->RemoveDestroyNotice(destroyNotice_);
}

void TPGPrintPreview::SetPGPrint(TCustomPGPrint* print) {
  // The old component's notice goes first, so its later destruction no longer touches this
  // preview.
  if (print_) print_->RemoveDestroyNotice(destroyNotice_);
  print_ = print;
  destroyNotice_ = -1;
  if (print_)
    destroyNotice_ = print_->AddDestroyNotice([this] {
      print_ = nullptr;
      destroyNotice_ = -1;
      cached_.reset();
      PagesChanged();
    });
  // A picture from the previous component must not be drawn for the new one.
  cached_.reset();
  PagesChanged();
}

void TPGPrintPreview::SetPageImageCache(IPGPageImageCache* cache) {
  cache_ = cache;
  cached_.reset();
}

bool TPGPrintPreview::PagesReady() const {
  return print_ && print_->IsFormatted() && print_->PageCount() > 0 && print_->PageWidthPx() > 0 &&
         print_->PageHeightPx() > 0;
}

int TPGPrintPreview::PagesCount() const { return print_ ? print_->PageCount() : 0; }

TSize TPGPrintPreview::PageSizeAt100() const {
  if (!print_) return {};
  // Device pixels to screen pixels: 100 % is the page's real size on the screen.
  const TPGDeviceScale& scale = print_->Data().DeviceScale();
  // 4800 device pixels at 600 ppi on a 96 ppi screen give 768 screen pixels. ClampPpi keeps the
  // divisor usable.
  return {ClampExtent(SaturatingMulDiv(print_->PageWidthPx(), scale.ScreenPpiX, ClampPpi(scale.DevicePpiX))),
          ClampExtent(SaturatingMulDiv(print_->PageHeightPx(), scale.ScreenPpiY, ClampPpi(scale.DevicePpiY)))};
}

void TPGPrintPreview::DrawPageInto(ICanvas& canvas, const TRect& rect, int pageNo) {
  const std::int64_t pixels = std::int64_t{rect.Width()} * rect.Height();
  // Direct drawing happens without caching, without a cache, or above the pixel limit: a 4000 x
  // 5000 rectangle, 20 Mpx, exceeds it.
  if (!CachePageImage || !cache_ || pixels > kMaxCachedPagePixels) {
    print_->DrawPreview(pageNo, canvas, rect);
    return;
  }
  const TSize size{rect.Width(), rect.Height()};
  // A new page number, rectangle size or formatting number renders the picture again.
  if (!cached_ || *cached_ != TCachedPage{pageNo, size, print_->FormattingNumber()}) {
    cached_.reset();
    cache_->Render(size, [this, pageNo](ICanvas& c, const TRect& r) { print_->DrawPreview(pageNo, c, r); });
    // Drawing may have formatted the pages again (a changed document): the picture shows
    // that formatting.
    cached_ = TCachedPage{pageNo, size, print_->FormattingNumber()};
  }
  cache_->Draw(canvas, rect);
}

void TPGPrintPreview::DrawPrintArea(ICanvas& canvas, const TRect& rect, int pageNo) {
  print_->DrawMarginsRect(canvas, rect, pageNo);
}

}  // namespace pagora
