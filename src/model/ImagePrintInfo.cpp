#include "model/ImagePrintInfo.h"

#include <algorithm>

#include "model/PGItem.h"
#include "platform/Canvas.h"
#include "platform/IntMath.h"

namespace pagora {

TPGMultiImagePrintInfo::TPGMultiImagePrintInfo(const TPGRectItemInfo& item, const TPGDeviceScale& scale, int width,
                                               int height)
    : item_(item), scale_(scale), width_(std::max(width, 0)), height_(std::max(height, 0)) {
  imageHeight_ = ToScreen(height_);
}

int TPGMultiImagePrintInfo::ToScreen(int devicePixels) const {
  if (scale_.DevicePpiY <= 0 || scale_.ScreenPpiY == scale_.DevicePpiY) return devicePixels;
  return SaturatingMulDiv(devicePixels, scale_.ScreenPpiY, scale_.DevicePpiY);
}

int TPGMultiImagePrintInfo::ToDevice(int screenPixels) const { return scale_.ScaleY(screenPixels); }

bool TPGMultiImagePrintInfo::StartSplit() {
  parts_.clear();
  if (item_.MinHeightOnPage <= 0) return false;
  parts_.push_back({0, imageHeight_});
  return true;
}

bool TPGMultiImagePrintInfo::CanStartOnPage(int room) const {
  const int r = ToScreen(room);
  const int least = item_.MinHeightOnPage;
  // Only what is printed through a picture can be cut into slices.
  if (r <= 0 || !item_.QueryStyledTrait(pgstPrintViaBitmap, nullptr) || r < least) return false;
  return std::int64_t{imageHeight_} - r >= least || imageHeight_ <= r;
}

bool TPGMultiImagePrintInfo::SplitNextPart(int room) {
  if (parts_.empty()) return false;
  const int r = ToScreen(room);
  const int least = item_.MinHeightOnPage;
  TPart& last = parts_.back();
  if (last.Height <= least || r < least || std::int64_t{last.Height} - r < least) return false;
  const TPart rest{last.Top + r, last.Height - r};
  last.Height = r;
  parts_.push_back(rest);
  return true;
}

int TPGMultiImagePrintInfo::PartHeight(int part) const {
  if (part < 0 || part >= PartCount()) return 0;
  // Every part but the last is its slice on the device; the last takes what remains, so
  // that the parts add up to the item's box whatever the rounding.
  if (part + 1 < PartCount()) return ToDevice(parts_[static_cast<std::size_t>(part)].Height);
  return std::max(0, height_ - ToDevice(parts_[static_cast<std::size_t>(part)].Top));
}

int TPGMultiImagePrintInfo::PartPosition(int part) const {
  if (part < 0 || part >= PartCount()) return 0;
  return parts_[static_cast<std::size_t>(part)].Top;
}

void TPGMultiImagePrintInfo::PaintPart(int part, int left, int, int top, const TPGItemPaint& paint) const {
  if (part < 0 || part >= PartCount()) return;
  const int shift = ToDevice(parts_[static_cast<std::size_t>(part)].Top);
  // The whole picture drawn shifted up, only the slice of this part showing.
  paint.Canvas.Save();
  paint.Canvas.IntersectClip({left, top, left + width_, top + PartHeight(part)});
  TPGItemPaint whole = paint;
  whole.Width = width_;
  whole.Height = height_;
  item_.PaintObject(left, top - shift, top - shift + height_, whole);
  paint.Canvas.Restore();
}

}  // namespace pagora
