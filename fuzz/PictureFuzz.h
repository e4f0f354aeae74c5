// The common body of the picture fuzz targets: load the bytes as the given class, check
// what loading promises, then decode the pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "graphics/ImageLimits.h"
#include "graphics/Pictures.h"

namespace pagora::fuzz {

[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

template <class T>
int FuzzPicture(const std::uint8_t* data, std::size_t size, TPictureFormat wanted,
                TPictureFormat also = TPictureFormat::None) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Each target stays on its own reader; the others have targets of their own.
  const TPictureFormat format = SniffPictureFormat(bytes);
  if (format != wanted && format != also) return -1;
  T g;
  if (!g.LoadFromBytes(bytes)) {
    if (!g.Empty() || !g.SaveToBytes().empty() || g.LastError().empty()) Broken("a failed load left something behind");
    return 0;
  }
  if (g.SaveToBytes() != bytes) Broken("the bytes changed");
  if (g.PixelsDecoded()) Broken("loading decoded");
  const TRasterImage& r = g.Pixels();
  if (!r.Empty()) {
    // Only a JPEG over the pixel limit decodes smaller than its header says.
    const bool reduced = g.Format() == TPictureFormat::JPEG && std::int64_t{g.Width()} * g.Height() > kMaxImagePixels &&
                         r.Width <= g.Width() && r.Height <= g.Height();
    if (!g.IsMetafile() && !reduced && (r.Width != g.Width() || r.Height != g.Height()))
      Broken("raster and header disagree");
    if (std::int64_t{r.Width} * r.Height > kMaxImagePixels) Broken("a raster over the pixel limit");
  } else if (g.LastError().empty()) {
    Broken("an empty raster without a reason");
  }
  if (g.PictureCache()->UsedBytes() > g.PictureCache()->Budget()) Broken("the picture cache over its budget");
  const auto copy = g.Clone();
  if (copy->SaveToBytes() != bytes || copy->Width() != g.Width() || copy->Height() != g.Height())
    Broken("clone differs");
  return 0;
}

}  // namespace pagora::fuzz
