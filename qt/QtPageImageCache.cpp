#include "qt/QtPageImageCache.h"

#include <QImage>
#include <QPainter>

#include "qt/QtPreviewCanvas.h"

namespace pagora {

namespace {
constexpr int kScreenDotsPerMeter = 3780;  // 96 pixels per inch: fonts size as on the screen
}  // namespace

void TQtPageImageCache::Render(TSize size, const std::function<void(ICanvas& canvas, const TRect& rect)>& drawPage) {
  picture_ = {};
  // The preview keeps page pictures to a bounded size; anything else draws nothing here.
  if (size.cx <= 0 || size.cy <= 0 || std::int64_t{size.cx} * size.cy > TPGPrintPreview::kMaxCachedPagePixels) return;
  picture_.Width = size.cx;
  picture_.Height = size.cy;
  picture_.Pixels.assign(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy), 0xFFFFFFFFu);
  // Painted in place: the image only wraps the picture's pixels.
  QImage image(reinterpret_cast<uchar*>(picture_.Pixels.data()), size.cx, size.cy, static_cast<qsizetype>(size.cx) * 4,
               QImage::Format_ARGB32);
  image.setDotsPerMeterX(kScreenDotsPerMeter);
  image.setDotsPerMeterY(kScreenDotsPerMeter);
  QPainter painter(&image);
  TQtPreviewCanvas canvas(painter, fonts_);
  drawPage(canvas, {0, 0, size.cx, size.cy});
}

void TQtPageImageCache::Draw(ICanvas& canvas, const TRect& rect) { canvas.DrawImage(rect, picture_, false); }

}  // namespace pagora
