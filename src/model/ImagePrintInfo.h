// A picture or control cut by height across pages: each part is a horizontal slice of the
// image, none lower than the item's least height per page.
#pragma once

#include <vector>

#include "model/DeviceScale.h"
#include "model/PrintDrawItem.h"

namespace pagora {

class TPGRectItemInfo;

class TPGMultiImagePrintInfo : public TPGMultiDrawItemInfo {
public:
  // height: the item's box on the device, device pixels.
  TPGMultiImagePrintInfo(const TPGRectItemInfo& item, const TPGDeviceScale& scale, int width, int height);

  bool StartSplit() override;
  [[nodiscard]] bool CanStartOnPage(int room) const override;
  bool SplitNextPart(int room) override;
  [[nodiscard]] int PartCount() const override { return static_cast<int>(parts_.size()); }
  [[nodiscard]] int PartHeight(int part) const override;
  [[nodiscard]] int PartPosition(int part) const override;
  void PaintPart(int part, int left, int right, int top, const TPGItemPaint& paint) const override;

private:
  struct TPart {
    int Top = 0;     // inside the image, screen pixels
    int Height = 0;  // screen pixels
  };
  [[nodiscard]] int ToScreen(int devicePixels) const;
  [[nodiscard]] int ToDevice(int screenPixels) const;

  const TPGRectItemInfo& item_;
  TPGDeviceScale scale_;
  int width_, height_;  // device pixels
  int imageHeight_;     // screen pixels
  std::vector<TPart> parts_;
};

}  // namespace pagora
