// Drawing one page of a pagination: the background of the print area, the hooks around the
// content, the drawing items of the page and the parts of records split between pages.
#include <algorithm>

#include "graphics/Graphic.h"
#include "layout/DocumentPainting.h"
#include "model/ColorMode.h"
#include "model/PGFTypes.h"
#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "platform/Canvas.h"
#include "platform/PagoraError.h"
#include "printing/PrintableData.h"

namespace pagora {

namespace {

constexpr const char* kNoStyleSheet = "Style of printable TPagora component is not assigned";

// The document's background picture on the print area, sized for the device.
void DrawBackgroundPicture(ICanvas& canvas, const TPGBackground& background, const TRect& area,
                           const TPGDeviceScale& scale) {
  const TGraphic* picture = background.Picture.get();
  if (!picture || picture->Empty() || background.Style == bsNoBitmap) return;
  const TRasterImage& image = picture->DisplayPixels();
  if (image.Empty()) return;
  const int w = std::max(1, scale.ScaleX(image.Width)), h = std::max(1, scale.ScaleY(image.Height));
  canvas.Save();
  canvas.IntersectClip(area);
  switch (background.Style) {
    case bsStretched: canvas.DrawImage(area, image, true); break;
    case bsCentered:
      canvas.DrawImage(Bounds(area.Left + (area.Width() - w) / 2, area.Top + (area.Height() - h) / 2, w, h), image,
                       true);
      break;
    case bsTiled:
    case bsTiledAndScrolled:
      // On paper the tiles start at the print area's corner on every page.
      for (std::int64_t y = area.Top; y < area.Bottom; y += h)
        for (std::int64_t x = area.Left; x < area.Right; x += w)
          canvas.DrawImage(Bounds(static_cast<int>(x), static_cast<int>(y), w, h), image, true);
      break;
    case bsNoBitmap: break;
  }
  canvas.Restore();
}

}  // namespace

void TCustomMainPtblPGData::DrawPage(int page, const TPGPageDrawing& drawing) {
  TPGStyle* style = GetStyle();
  if (!style) throw EPagoraError(kNoStyleSheet);
  if (page < 1 || page > PageCount() || !IsFormatted() || DrawItemCount() == 0) return;
  ICanvas& canvas = drawing.Canvas;
  const int count = DrawItemCount();
  const TPGPageInfo& info = Pages[static_cast<std::size_t>(page - 1)];
  const int first = std::clamp(info.StartDrawItem, 0, count - 1);
  int last = count - 1;
  int tail = -1;  // a record that begins on this page and goes on to the next
  if (page < PageCount()) {
    const TPGPageInfo& next = Pages[static_cast<std::size_t>(page)];
    last = next.StartDrawItem - 1;
    if (next.StartPart > 1 && next.StartDrawItem > first) tail = next.StartDrawItem;
  }
  last = std::min(last, count - 1);

  const int x = PageLeft(page);
  const int contentTop = CoordSum(TopPx, DocTopPx);
  auto offsetFor = [&](int startY) {
    std::int64_t d = std::int64_t{startY} - contentTop;
    if (page == 1) d -= StartOffset;
    return SaturateToInt(d);
  };
  const TRect pageRect{0, 0, CoordSum(PrintAreaWidth, LeftPx, RightPx), CoordSum(PrintAreaHeight, TopPx, BottomPx)};
  const TRect printArea{x, TopPx, CoordSum(x, PrintAreaWidth), CoordSum(TopPx, PrintAreaHeight)};

  canvas.Save();
  if (drawing.Background && drawing.Background->Picture && drawing.Background->Style != bsNoBitmap) {
    if (drawing.BackgroundColor != clNone) {
      canvas.SetBrush({ApplyColorMode(drawing.BackgroundColor, drawing.ColorMode), TBrushStyle::Solid});
      canvas.FillRect(printArea);
    }
    DrawBackgroundPicture(canvas, *drawing.Background, printArea, DeviceScale());
  } else if (!drawing.TransparentBackground && drawing.BackgroundColor != clNone) {
    // Black-and-white modes print on white paper.
    const bool monochrome = drawing.ColorMode == pgcmBlackAndWhite || drawing.ColorMode == pgcmBlackOnWhite;
    const TColor color = monochrome ? clWhite : ApplyColorMode(drawing.BackgroundColor, drawing.ColorMode);
    canvas.SetBrush({color, TBrushStyle::Solid});
    canvas.FillRect(printArea);
  }
  if (drawing.Prepaint) drawing.Prepaint(page, canvas, pageRect, printArea);
  if (drawing.ClipMargins) canvas.IntersectClip(printArea);

  TPGPaintSettings settings;
  settings.Clip = drawing.ClipMargins ? printArea : pageRect;
  settings.ScrollX = -x;
  settings.ColorMode = drawing.ColorMode;
  settings.ClientWidth = CoordSum(PrintAreaWidth, x);
  settings.OnLinkPainted = drawing.Hyperlink;
  auto paintPart = [&](int d, int part, int top) {
    TPGMultiDrawItemInfo* record = SplitRecord(d);
    if (!record || part < 0 || part >= record->PartCount()) return;
    const TPGDrawLineInfo di = DrawItem(d);
    TPGItemPaint paint{canvas,         *style,       this, {}, drawing.ColorMode, di.Width, record->PartHeight(part),
                       &DeviceScale(), settings.Clip};
    if (drawing.Hyperlink) paint.OnLinkPainted = &drawing.Hyperlink;
    record->PaintPart(part, CoordSum(di.Left, x), printArea.Right, top, paint);
  };

  int rangeFirst = first;
  int dy = offsetFor(info.StartY);
  if (info.StartPart > 0) {
    // The page begins with a part of a split record at its top; the rest of the page
    // follows it from PartStartY on.
    paintPart(first, info.StartPart - 1, SaturateToInt(-std::int64_t{dy}));
    rangeFirst = first + 1;
    dy = offsetFor(info.PartStartY);
  }
  if (rangeFirst <= last) {
    settings.ScrollY = dy;
    settings.FirstDraw = rangeFirst;
    settings.LastDraw = last;
    PaintFormattedData(*this, canvas, settings);
  }
  if (tail >= 0) paintPart(tail, 0, SaturateToInt(std::int64_t{DrawItem(tail).Top} - dy));
  if (drawing.Postpaint) drawing.Postpaint(page, canvas, pageRect, printArea);
  canvas.Restore();
}

}  // namespace pagora
