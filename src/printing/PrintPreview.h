// The print preview control: one page of a print component's pagination drawn scaled in a
// scrolling window, with a shadow, a border and the print area, and a click to switch zoom.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "layout/PGScroll.h"
#include "platform/Canvas.h"

namespace pagora {

class TCustomPGPrint;

// Cursors the window system registers for the preview's click switching.
inline constexpr TCursorId kCursorZoomIn = 102;
inline constexpr TCursorId kCursorZoomOut = 103;
// The 3-D dark shadow system colour.
inline constexpr TColor cl3DDkShadow = 0xFF000015;

enum TPGClickMode : std::uint8_t { pgcmNone, pgcmSwitchZoom };
enum class TPGPreviewZoomMode : std::uint8_t { FullPage, PageWidth, Percentage };

// Where the window system keeps a picture of the shown page (an image of the page
// rectangle's size), so that repainting does not draw the page again.
class IPGPageImageCache {
public:
  virtual ~IPGPageImageCache() = default;
  // Makes a new picture of size; drawPage paints the page on the canvas it is given, into
  // the rectangle it is given.
  virtual void Render(TSize size, const std::function<void(ICanvas& canvas, const TRect& rect)>& drawPage) = 0;
  // Draws the picture last rendered into rect.
  virtual void Draw(ICanvas& canvas, const TRect& rect) = 0;
};

class TCustomPGPrintPreview : public TPGScroller {
public:
  static constexpr int kMinZoom = 1;
  static constexpr int kMaxZoom = 10000;

  TCustomPGPrintPreview() = default;
  ~TCustomPGPrintPreview() override;

  // ---- pages (from 1)
  [[nodiscard]] int PageNo() const noexcept { return pageNo_; }
  [[nodiscard]] int PageCount() const;
  // Limited to 1..PageCount.
  void ShowPage(int pageNo);
  void FirstPage() { ShowPage(1); }
  void PriorPage();
  void NextPage();
  void LastPage() { ShowPage(PageCount()); }
  // The pages or their size changed (formatted again): keeps the page in range, recomputes
  // the zoom from the mode and repaints.
  void PagesChanged();

  // ---- zoom
  [[nodiscard]] TPGPreviewZoomMode ZoomMode() const noexcept { return zoomMode_; }
  void SetZoomMode(TPGPreviewZoomMode mode);
  [[nodiscard]] int ZoomPercent() const noexcept { return zoom_; }
  // Selects the percentage mode.
  void SetZoomPercent(int percent);
  // What a click switches to from 100 %.
  [[nodiscard]] int AlternativeZoom() const noexcept { return altZoom_; }
  // The page at the zoom, in screen pixels (0 x 0 while not ready).
  [[nodiscard]] TSize PageSizeAtZoom() const;
  // The page rectangle in client coordinates, as painted.
  [[nodiscard]] TRect PageRect() const;
  // A print component is assigned, formatted on a printer, and has pages.
  [[nodiscard]] bool Ready() const;

  // ---- properties
  [[nodiscard]] TColor Color() const noexcept { return color_; }
  void SetColor(TColor color);
  [[nodiscard]] TPGClickMode ClickMode() const noexcept { return clickMode_; }
  void SetClickMode(TPGClickMode mode);
  [[nodiscard]] const TPenSpec& MarginsPen() const noexcept { return marginsPen_; }
  void SetMarginsPen(const TPenSpec& pen);
  [[nodiscard]] TColor PageBorderColor() const noexcept { return pageBorderColor_; }
  void SetPageBorderColor(TColor color);
  [[nodiscard]] int PageBorderWidth() const noexcept { return pageBorderWidth_; }
  void SetPageBorderWidth(int width);
  [[nodiscard]] TColor ShadowColor() const noexcept { return shadowColor_; }
  void SetShadowColor(TColor color);
  [[nodiscard]] int ShadowWidth() const noexcept { return shadowWidth_; }
  void SetShadowWidth(int width);
  [[nodiscard]] int BackgroundMargin() const noexcept { return backgroundMargin_; }
  void SetBackgroundMargin(int margin);
  TCursorId ZoomInCursor = kCursorZoomIn;
  TCursorId ZoomOutCursor = kCursorZoomOut;
  // The scroll bar's thickness, which the full-page zoom leaves free (the style's metric).
  int ScrollBarExtent = 17;

  std::function<void(TCustomPGPrintPreview& sender)> OnZoomChanged;
  std::function<void(TCustomPGPrintPreview& sender)> OnClick;

  // ---- input from the window
  void Paint(ICanvas& canvas);
  void Resized();
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // A click: in switch-zoom mode 100 % and the alternative zoom take turns.
  void Click();
  // Scrolls as the scroller does; with Ctrl held it zooms by 10 % a notch within 10..500 %.
  using TPGScroller::MouseWheel;
  bool MouseWheel(int notches, TShiftState shift);

protected:
  // What the preview asks of the pages it shows.
  [[nodiscard]] virtual bool PagesReady() const = 0;
  [[nodiscard]] virtual int PagesCount() const = 0;
  // The whole page at 100 %, in screen pixels.
  [[nodiscard]] virtual TSize PageSizeAt100() const = 0;
  virtual void DrawPageInto(ICanvas& canvas, const TRect& rect, int pageNo) = 0;
  virtual void DrawPrintArea(ICanvas& canvas, const TRect& rect, int pageNo) = 0;

  void WindowCreated() override;
  // Recomputes the zoom from the mode (when there is a window and pages to measure).
  void UpdateZoom();

private:
  void ApplyZoom(int zoom);
  void UpdateScrollRanges();
  void UpdateCursor();
  void Repaint();
  void PaintPage(ICanvas& canvas, const TRect& pageRect);

  int pageNo_ = 1;
  int zoom_ = 100;
  int altZoom_ = 50;
  TPGPreviewZoomMode zoomMode_ = TPGPreviewZoomMode::FullPage;
  TColor color_ = clBtnShadow;
  TPGClickMode clickMode_ = pgcmSwitchZoom;
  TPenSpec marginsPen_{clSilver, 1, TPenStyle::Clear};
  TColor pageBorderColor_ = clHighlight;
  int pageBorderWidth_ = 2;
  TColor shadowColor_ = cl3DDkShadow;
  int shadowWidth_ = 4;
  int backgroundMargin_ = 20;
  bool leftPressed_ = false;
};

// The preview of a print component's pages, drawn through a page picture when there is one.
class TPGPrintPreview : public TCustomPGPrintPreview {
public:
  // Pages larger than this many pixels are drawn directly: a picture of them would take
  // more memory than redrawing the visible part costs time (16 Mpx is 64 MB as RGBA).
  static constexpr std::int64_t kMaxCachedPagePixels = std::int64_t{1} << 24;

  TPGPrintPreview() = default;
  ~TPGPrintPreview() override;
  TPGPrintPreview(const TPGPrintPreview&) = delete;
  TPGPrintPreview& operator=(const TPGPrintPreview&) = delete;

  // Cleared when the component is destroyed.
  [[nodiscard]] TCustomPGPrint* PGPrint() const noexcept { return print_; }
  void SetPGPrint(TCustomPGPrint* print);

  bool CachePageImage = true;
  // The window system's page picture; without one the page is drawn directly.
  void SetPageImageCache(IPGPageImageCache* cache);

protected:
  [[nodiscard]] bool PagesReady() const override;
  [[nodiscard]] int PagesCount() const override;
  [[nodiscard]] TSize PageSizeAt100() const override;
  void DrawPageInto(ICanvas& canvas, const TRect& rect, int pageNo) override;
  void DrawPrintArea(ICanvas& canvas, const TRect& rect, int pageNo) override;

private:
  // What the cached picture shows.
  struct TCachedPage {
    int PageNo = 0;
    TSize Size;
    int FormattingNumber = 0;
    friend bool operator==(const TCachedPage&, const TCachedPage&) = default;
  };

  TCustomPGPrint* print_ = nullptr;
  int destroyNotice_ = -1;
  IPGPageImageCache* cache_ = nullptr;
  std::optional<TCachedPage> cached_;
};

}  // namespace pagora
