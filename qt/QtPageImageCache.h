// The print preview's page picture on Qt: the page drawn once into an image of its size and
// copied to the window on every later paint, until the preview asks for a new one.
#pragma once

#include "platform/RasterImage.h"
#include "printing/PrintPreview.h"

namespace pagora {

class TQtFontCache;

class TQtPageImageCache : public IPGPageImageCache {
public:
  // Pages are drawn with fonts from fonts (the caller's, kept while this lives), or a cache
  // of the picture's own.
  explicit TQtPageImageCache(TQtFontCache* fonts = nullptr) : fonts_(fonts) {}

  void Render(TSize size, const std::function<void(ICanvas& canvas, const TRect& rect)>& drawPage) override;
  void Draw(ICanvas& canvas, const TRect& rect) override;

  // The picture last rendered (empty before the first, or when its size was unusable).
  [[nodiscard]] const TRasterImage& Picture() const noexcept { return picture_; }

private:
  TQtFontCache* fonts_;
  // Kept in the canvas's own pixel layout, so that drawing it needs no conversion.
  TRasterImage picture_;
};

}  // namespace pagora
