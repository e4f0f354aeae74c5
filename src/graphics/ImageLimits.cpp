// The checks of a picture's claimed size against the bounds on what it may allocate.
#include "graphics/ImageLimits.h"

namespace pagora {

bool CheckImageSize(std::int64_t width, std::int64_t height, const char* what, std::string& error,
                    std::int64_t maxPixels) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width <= 0 || height <= 0) {
    error = std::string(what) + ": invalid size " + size;
    return false;
  }
  // The side checks run first, so the product is only computed when both sides are at most 32768,
  // which keeps it at or below 2^30.
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > maxPixels) {
    error = std::string(what) + ": " + size + " pixels exceed the limit (" + std::to_string(kMaxImageSide) +
            " per side, " + std::to_string(maxPixels) + " in all)";
    return false;
  }
  return true;
}

bool CheckPixelBudget(std::int64_t width, std::int64_t height, std::size_t fileBytes, const char* what,
                      std::string& error) {
  // For a 1000-byte file the budget is 2^20 + 32768000 = 33816576 pixels, so 6000 x 6000 =
  // 36000000 fails.
  const std::int64_t budget = kFreePixels + static_cast<std::int64_t>(fileBytes) * kMaxPixelsPerFileByte;
  if (width * height <= budget) return true;
  error = std::string(what) + ": " + std::to_string(width) + " x " + std::to_string(height) + " pixels from " +
          std::to_string(fileBytes) + " bytes is more than a file that small can hold";
  return false;
}

}  // namespace pagora
