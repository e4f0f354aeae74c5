// The base of pictures (colour-keyed display pixels) and the registry of picture classes.
#include "graphics/Graphic.h"

#include <algorithm>
#include <map>

namespace pagora {

namespace {
// A function-local static is built on first use, so registrations made from other static
// initializers find it ready. std::less<> lets find take a string_view without building a string.
std::map<std::string, TGraphicFactory, std::less<>>& Registry() {
  static std::map<std::string, TGraphicFactory, std::less<>> registry;
  return registry;
}
}  // namespace

// The base class always returns the same empty raster.
const TRasterImage& TGraphic::Pixels() const {
  static const TRasterImage empty;
  return empty;
}

bool TGraphic::DisplayKey(const TRasterImage& pixels, std::uint32_t& key) const {
  if (!IsBitmap() || !transparent_ || pixels.Empty()) return false;
  if (transparentMode_ == TTransparentMode::tmAuto) {
    // In the automatic mode the key is the bottom-left pixel with its alpha masked off, so only
    // RGB is compared.
    key = pixels.At(0, pixels.Height - 1) & 0xFFFFFFu;
  } else {
    const TColor rgb = ColorToRGB(transparentColor_);
    key = MakeARGB(0, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  }
  return true;
}

const TRasterImage& TGraphic::DisplayPixels() const {
  const TRasterImage& pixels = Pixels();
  std::uint32_t key = 0;
  if (!DisplayKey(pixels, key)) return pixels;
  // The copy is reused only while the pixel buffer's address and the key are unchanged. Keyed
  // pixels become 0, which is fully clear.
  if (keyed_ && keyedSource_ == pixels.Pixels.data() && keyedColor_ == key) return *keyed_;
  auto keyed = std::make_shared<TRasterImage>(pixels);
  for (std::uint32_t& p : keyed->Pixels) {
    if ((p & 0xFFFFFFu) == key) p = 0;
  }
  keyed_ = std::move(keyed);
  keyedSource_ = pixels.Pixels.data();
  keyedColor_ = key;
  return *keyed_;
}

void RegisterGraphicClass(const std::string& className, TGraphicFactory factory) {
  // Registering a name again replaces its factory.
  Registry()[className] = std::move(factory);
}

std::unique_ptr<TGraphic> CreateGraphic(std::string_view className) {
  const auto it = Registry().find(className);
  if (it == Registry().end()) return nullptr;
  return it->second();
}

bool IsGraphicClassRegistered(std::string_view className) { return Registry().find(className) != Registry().end(); }

std::vector<std::string> RegisteredGraphicClasses() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Registry()) names.push_back(name);
  return names;
}

}  // namespace pagora
