/*
 * Encodes a raster as an uncompressed BMP file held in memory. When every pixel has alpha 255 it
 * writes 24-bit pixels under a 40-byte info header. Otherwise it writes 32-bit pixels under a
 * 108-byte header, whose bit masks place the blue, green, red and alpha bytes. An empty raster
 * gives an empty string.
 */
#include "graphics/BmpWriter.h"

#include <algorithm>
#include <cstdint>

#include "platform/LittleEndian.h"

namespace pagora {

std::string EncodeBMP(const TRasterImage& raster) {
  if (raster.Empty()) return {};
  const bool opaque =
      std::all_of(raster.Pixels.begin(), raster.Pixels.end(), [](std::uint32_t p) { return AlphaOf(p) == 255; });
  const std::uint32_t headerSize = opaque ? 40 : 108;
  const std::uint32_t bpp = opaque ? 24 : 32;
  // Each row is padded to a multiple of four bytes: a width of 5 at 24 bits gives (120 + 31) / 32
  // * 4 = 16 bytes, one past the 15 bytes of pixels.
  const std::uint32_t stride = (static_cast<std::uint32_t>(raster.Width) * bpp + 31) / 32 * 4;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(raster.Height);
  const std::uint32_t offBits = 14 + headerSize;
  std::string s;
  s.reserve(offBits + imageSize);
  s += "BM";
  AppendLE32(s, offBits + imageSize);
  AppendLE32(s, 0);
  AppendLE32(s, offBits);
  AppendLE32(s, headerSize);
  AppendLE32(s, static_cast<std::uint32_t>(raster.Width));
  AppendLE32(s, static_cast<std::uint32_t>(raster.Height));
  AppendLE16(s, 1);
  AppendLE16(s, bpp);
  AppendLE32(s, opaque ? 0 : 3);  // BI_RGB or BI_BITFIELDS
  AppendLE32(s, imageSize);
  AppendLE32(s, 3780);  // 96 pixels per inch
  AppendLE32(s, 3780);
  AppendLE32(s, 0);
  AppendLE32(s, 0);
  if (!opaque) {
    AppendLE32(s, 0x00FF0000);
    AppendLE32(s, 0x0000FF00);
    AppendLE32(s, 0x000000FF);
    AppendLE32(s, 0xFF000000);
    AppendLE32(s, 0x73524742);  // LCS_sRGB
    s.append(48, '\0');         // endpoints and gamma, unused with sRGB
  }
  // The positive height in the header means the file is stored bottom-up, so the raster's last row
  // is written first.
  for (int y = raster.Height - 1; y >= 0; --y) {
    const std::size_t rowStart = s.size();
    for (int x = 0; x < raster.Width; ++x) {
      const std::uint32_t p = raster.At(x, y);
      s.push_back(static_cast<char>(BlueOf(p)));
      s.push_back(static_cast<char>(GreenOf(p)));
      s.push_back(static_cast<char>(RedOf(p)));
      if (!opaque) s.push_back(static_cast<char>(AlphaOf(p)));
    }
    s.append(stride - (s.size() - rowStart), '\0');
  }
  return s;
}

}  // namespace pagora
