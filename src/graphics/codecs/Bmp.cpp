// Our own reader of BMP files and device-independent bitmaps: core, info, V2 to V5 and
// OS/2 headers; 1, 4, 8, 16, 24 and 32 bits; uncompressed, RLE4, RLE8 and bit fields;
// bottom-up and top-down. Also the images of icons (height doubled, AND mask behind).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "graphics/ImageLimits.h"
#include "graphics/codecs/Bytes.h"
#include "graphics/codecs/Codecs.h"

namespace pagora::codec {

namespace {

// Marks an unknown bits offset for ParseDib. It is the same value as std::string_view::npos, so
// callers outside this file can pass that instead.
constexpr std::size_t npos = std::string_view::npos;
// The 'BM' file header that comes before the DIB. Its bits offset counts from the start of the
// file, so this size is subtracted to make it relative to the DIB.
constexpr std::size_t kFileHeaderSize = 14;

// One colour component of a bit-field pixel. Shift moves the mask down to bit 0, and Max is the
// shifted mask. For example, a mask of 0x7C00 gives Shift 10 and Max 31.
struct TChannel {
  std::uint32_t Mask = 0;
  int Shift = 0;
  std::uint32_t Max = 0;

  explicit TChannel(std::uint32_t mask) : Mask(mask) {
    if (mask != 0) {
      Shift = std::countr_zero(mask);
      Max = mask >> Shift;
    }
  }
  // The channel's value scaled to 0..255; a mask with holes in it saturates.
  [[nodiscard]] unsigned Get(std::uint32_t pixel) const noexcept {
    // A zero mask gives 0. For alpha, DecodeRows tests Max itself and uses 255 instead.
    if (Max == 0) return 0;
    const std::uint64_t v = (pixel & Mask) >> Shift;
    // Scales with rounding, using 64 bits because v * 255 can exceed 32 bits. For a 5-bit value:
    // 31 -> (7905 + 15) / 31 = 255, and 16 -> (4080 + 15) / 31 = 132.
    return static_cast<unsigned>(std::min<std::uint64_t>(255, (v * 255 + Max / 2) / Max));
  }
};

// Stored rows are padded to a multiple of 4 bytes. For example, width 3 at 24 bits gives 72 bits
// -> (72 + 31) / 32 = 3 words = 12 bytes, of which 9 hold data.
std::uint64_t Stride(int width, int bitCount) {
  return ((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32) * 4;
}
// The bytes a row really uses, without padding. The last row only needs this much, so ParseDib and
// the icon mask check accept files that leave out the final padding.
std::uint64_t RowBytes(int width, int bitCount) {
  return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 7) / 8;
}

// Decodes uncompressed rows without bounds checks of its own: ParseDib has already checked that
// every row fits in dib. palette must have 256 entries, since an 8-bit index can reach 255.
void DecodeRows(std::string_view dib, const TDibLayout& l, const std::uint32_t* palette, TRasterImage& raster) {
  const std::size_t stride = Stride(l.Width, l.BitCount);
  const TChannel red(l.Masks[0]), green(l.Masks[1]), blue(l.Masks[2]), alpha(l.Masks[3]);
  for (int r = 0; r < l.Height; ++r) {
    const std::size_t row = l.BitsOffset + static_cast<std::size_t>(r) * stride;
    // Bottom-up files store the lowest picture row first.
    const int y = l.TopDown ? r : l.Height - 1 - r;
    std::uint32_t* out = raster.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(l.Width);
    for (int x = 0; x < l.Width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      switch (l.BitCount) {
        // The most significant bit is the leftmost pixel. For example, x = 10 reads byte 1 and
        // shifts it right by 5.
        case 1: out[x] = palette[(At8(dib, row + ux / 8) >> (7 - ux % 8)) & 1]; break;
        // The high nibble is the left pixel of each pair.
        case 4: out[x] = palette[(At8(dib, row + ux / 2) >> (ux % 2 ? 0 : 4)) & 0xF]; break;
        case 8: out[x] = palette[At8(dib, row + ux)]; break;
        case 24: {
          const std::size_t p = row + ux * 3;
          // Each 24-bit pixel is stored as blue, green, red.
          out[x] = MakeARGB(255, At8(dib, p + 2), At8(dib, p + 1), At8(dib, p));
          break;
        }
        default: {
          // 16- and 32-bit pixels go through the masks. ParseDib sets default masks (5-5-5 or
          // 8-8-8) when the file gives none.
          const std::uint32_t v = l.BitCount == 16 ? Le16(dib, row + ux * 2) : Le32(dib, row + ux * 4);
          // Without an alpha mask, every pixel is opaque.
          out[x] = MakeARGB(alpha.Max ? alpha.Get(v) : 255, red.Get(v), green.Get(v), blue.Get(v));
          break;
        }
      }
    }
  }
}

// Runs, escapes and absolute runs; pixels the data skips (deltas, early ends of lines
// or of the bitmap) stay transparent. Every step consumes input, so the loop ends.
void DecodeRle(std::string_view dib, const TDibLayout& l, const std::uint32_t* palette, TRasterImage& raster) {
  // Only RLE4 and RLE8 layouts reach this function, so anything that is not RLE8 is RLE4.
  const bool rle8 = l.Compression == kBiRle8;
  std::size_t p = l.BitsOffset;
  const std::size_t end = dib.size();
  int x = 0;
  int r = 0;  // row in file order
  // Writes only inside the image, but keeps x at most Width, so the rest of a run that passes the
  // right edge is dropped.
  auto put = [&](unsigned index) {
    if (x < l.Width && r < l.Height) {
      const int y = l.TopDown ? r : l.Height - 1 - r;
      raster.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(l.Width) + static_cast<std::size_t>(x)] =
          palette[index & 0xFF];
    }
    if (x < l.Width) ++x;
  };
  // Every code is a byte pair: either a count with its value, or 0 followed by an escape.
  while (r < l.Height && end - p >= 2) {
    const unsigned count = At8(dib, p);
    const unsigned value = At8(dib, p + 1);
    p += 2;
    if (count > 0) {
      // An RLE4 run alternates the two nibbles of value. For example, count 5 and value 0x12 give
      // 1, 2, 1, 2, 1.
      for (unsigned i = 0; i < count && x < l.Width; ++i) put(rle8 ? value : (i % 2 ? value & 0xF : value >> 4));
    } else if (value == 0) {
      // End of line: the rest of this row stays transparent.
      x = 0;
      ++r;
    } else if (value == 1) {
      // End of bitmap: every pixel not yet written stays zero from AllocateRaster.
      break;
    } else if (value == 2) {
      // A delta moves right and down by the next two bytes, clamped to the image. A clamped row of
      // Height ends the loop.
      if (end - p < 2) break;
      x = std::min(l.Width, x + At8(dib, p));
      r = std::min(l.Height, r + At8(dib, p + 1));
      p += 2;
    } else {
      // An absolute run of value pixels, with RLE4 packing two pixels per byte. For example, 5
      // pixels take (5 + 1) / 2 = 3 bytes.
      const std::size_t bytes = rle8 ? value : (value + 1) / 2;
      const std::size_t have = std::min(bytes, end - p);
      for (unsigned i = 0; i < value; ++i) {
        const std::size_t at = rle8 ? i : i / 2;
        if (at >= have) break;
        const unsigned b = At8(dib, p + at);
        put(rle8 ? b : (i % 2 ? b & 0xF : b >> 4));
      }
      // On truncated data, the pixels that are present are drawn and decoding stops.
      if (have < bytes) break;
      // Absolute runs are padded to an even number of bytes: 3 bytes advance p by 4.
      p += (bytes + 1) & ~std::size_t{1};
      // A padding byte past the end would make end - p wrap around, so decoding stops here.
      if (p > end) break;
    }
  }
}

// An icon's AND mask: a set bit makes the pixel transparent. A 32-bit image that carries
// alpha ignores its mask.
void ApplyIconMask(std::string_view dib, const TDibLayout& l, TRasterImage& raster) {
  // A 32-bit icon whose alpha is zero everywhere is made opaque first, so that its mask decides
  // what is transparent.
  if (l.BitCount == 32) {
    const bool anyAlpha =
        std::any_of(raster.Pixels.begin(), raster.Pixels.end(), [](std::uint32_t p) { return AlphaOf(p) != 0; });
    if (anyAlpha) return;
    for (auto& p : raster.Pixels) p |= 0xFF000000u;
  }
  // The mask's position is known only after uncompressed bits, since RLE data has no fixed size.
  if (l.Compression != kBiRgb && l.Compression != kBiBitfields && l.Compression != kBiAlphaBitfields) return;
  // The mask follows the colour rows. l.Height is already the halved height, so this skips exactly
  // the colour image.
  const std::size_t maskOffset =
      l.BitsOffset + static_cast<std::size_t>(Stride(l.Width, l.BitCount)) * static_cast<std::size_t>(l.Height);
  const std::size_t stride = Stride(l.Width, 1);
  // All mask rows at the 1-bit stride, except the last, which only needs its own bytes.
  const std::size_t need = stride * static_cast<std::size_t>(l.Height - 1) + RowBytes(l.Width, 1);
  if (!Fits(dib, maskOffset, need)) return;  // no mask: opaque
  for (int r = 0; r < l.Height; ++r) {
    const std::size_t row = maskOffset + static_cast<std::size_t>(r) * stride;
    const int y = l.TopDown ? r : l.Height - 1 - r;
    std::uint32_t* out = raster.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(l.Width);
    for (int x = 0; x < l.Width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      // A set bit clears the pixel to 0, which is fully transparent.
      if ((At8(dib, row + ux / 8) >> (7 - ux % 8)) & 1) out[x] = 0;
    }
  }
}

}  // namespace

// CheckImageSize runs before width * height is formed. Every pixel starts at 0 (transparent),
// which DecodeRle relies on for the pixels it skips.
bool AllocateRaster(int width, int height, TRasterImage& raster, std::string& error) {
  if (!CheckImageSize(width, height, "picture", error)) return false;
  raster.Width = width;
  raster.Height = height;
  raster.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  return true;
}

bool ParseDib(std::string_view dib, std::size_t bitsOffset, bool icon, TDibLayout& l, std::string& error) {
  // Resets the whole layout so no field survives from an earlier parse.
  l = TDibLayout{};
  l.Icon = icon;
  if (!Fits(dib, 0, 4)) {
    error = "BMP: the bitmap header is cut short";
    return false;
  }
  const std::uint32_t headerSize = Le32(dib, 0);
  std::int64_t width = 0, height = 0;
  std::uint32_t clrUsed = 0;
  // The 12-byte core header has unsigned 16-bit sizes, 3-byte palette entries and no compression
  // field, which leaves kBiRgb.
  if (headerSize == 12) {
    if (!Fits(dib, 0, 12)) {
      error = "BMP: the bitmap header is cut short";
      return false;
    }
    width = Le16(dib, 4);
    height = Le16(dib, 6);
    l.BitCount = Le16(dib, 10);
    l.PaletteEntrySize = 3;
  } else if (headerSize >= 16) {
    if (!Fits(dib, 0, headerSize)) {
      error = "BMP: the bitmap header is cut short";
      return false;
    }
    width = SLe32(dib, 4);
    height = SLe32(dib, 8);
    l.BitCount = Le16(dib, 14);
    l.Compression = headerSize >= 20 ? Le32(dib, 16) : kBiRgb;
    clrUsed = headerSize >= 36 ? Le32(dib, 32) : 0;
  } else {
    error = "BMP: unknown bitmap header size " + std::to_string(headerSize);
    return false;
  }
  // A negative height means top-down rows. The 64-bit type makes negating the smallest 32-bit
  // value harmless.
  if (height < 0) {
    l.TopDown = true;
    height = -height;
  }
  // An icon's stored height covers both the image and its mask, so 64 becomes 32.
  if (icon) height /= 2;
  // Checked while still 64-bit, before narrowing to int.
  if (!CheckImageSize(width, height, "BMP", error)) return false;
  l.Width = static_cast<int>(width);
  l.Height = static_cast<int>(height);

  const int bpp = l.BitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    error = "BMP: " + std::to_string(bpp) + " bits per pixel are not supported";
    return false;
  }
  const std::uint32_t c = l.Compression;
  const bool bitfields = c == kBiBitfields || c == kBiAlphaBitfields;
  // RLE8 needs 8 bits, RLE4 needs 4 bits, bit fields need 16 or 32 bits, and uncompressed data
  // works with any supported depth.
  const bool ok = c == kBiRgb || (c == kBiRle8 && bpp == 8) || (c == kBiRle4 && bpp == 4) ||
                  (bitfields && (bpp == 16 || bpp == 32));
  if (!ok) {
    error =
        "BMP: compression " + std::to_string(c) + " with " + std::to_string(bpp) + " bits per pixel is not supported";
    return false;
  }

  // Masks and the palette start right after the header.
  std::size_t pos = headerSize;
  if (bpp == 16) {
    // Default masks for uncompressed 16 and 32 bits; bit fields below may replace them.
    l.Masks[0] = 0x7C00, l.Masks[1] = 0x03E0, l.Masks[2] = 0x001F;
  } else if (bpp == 32) {
    l.Masks[0] = 0xFF0000, l.Masks[1] = 0xFF00, l.Masks[2] = 0xFF;
    if (icon) l.Masks[3] = 0xFF000000u;  // icons carry alpha in the fourth byte
  }
  if (bitfields) {
    const int count = c == kBiAlphaBitfields ? 4 : 3;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    // Headers of 52 bytes or more hold the masks at offset 40, within the already checked header.
    // Shorter headers have three or four dwords after them, which moves the palette along.
    if (headerSize >= 52) {
      for (int i = 0; i < 3; ++i) masks[i] = Le32(dib, 40 + 4 * static_cast<std::size_t>(i));
      if (headerSize >= 56) masks[3] = Le32(dib, 52);
    } else {
      if (!Fits(dib, pos, 4 * static_cast<std::size_t>(count))) {
        error = "BMP: the colour masks are cut short";
        return false;
      }
      for (int i = 0; i < count; ++i) masks[i] = Le32(dib, pos + 4 * static_cast<std::size_t>(i));
      pos += 4 * static_cast<std::size_t>(count);
    }
    // All-zero colour masks keep the defaults.
    if (masks[0] | masks[1] | masks[2]) {
      for (int i = 0; i < 4; ++i) l.Masks[i] = masks[i];
    }
  }

  // Stored entries: the colour count if set, otherwise 2^bpp at up to 8 bits, otherwise none.
  const std::uint64_t stored = clrUsed != 0 ? clrUsed : (bpp <= 8 ? (1u << bpp) : 0u);
  // A huge count is rejected at up to 8 bits. Above that, it is rejected only when the bits'
  // position depends on the palette's size.
  if (stored > 65536 && (bpp <= 8 || bitsOffset == npos)) {
    error = "BMP: a palette of " + std::to_string(stored) + " colours";
    return false;
  }
  l.PaletteOffset = pos;
  const std::uint64_t paletteBytes = stored * static_cast<std::uint64_t>(l.PaletteEntrySize);
  // A file offset outside the DIB, or before the end of the masks, is ignored, and the bits are
  // placed after the palette instead.
  if (bitsOffset != npos && (bitsOffset < pos || bitsOffset > dib.size())) bitsOffset = npos;
  if (bpp <= 8) {
    // The entries used are limited by 2^bpp and by the bytes before the bits. For example, 8 bits
    // with a colour count of 300 and room for all of them gives 256.
    const std::size_t room = (bitsOffset != npos ? bitsOffset : dib.size()) - std::min(pos, dib.size());
    const std::uint64_t usable = std::min<std::uint64_t>(stored, 1u << bpp);
    l.PaletteCount =
        static_cast<int>(std::min<std::uint64_t>(usable, room / static_cast<std::size_t>(l.PaletteEntrySize)));
  }
  l.BitsOffset = bitsOffset != npos ? bitsOffset : static_cast<std::size_t>(pos + paletteBytes);
  if (l.BitsOffset > dib.size()) {
    error = "BMP: the pixel data is missing";
    return false;
  }
  const std::size_t available = dib.size() - l.BitsOffset;
  // RLE data needs only its first pair here, because DecodeRle checks every read itself.
  if (c == kBiRle4 || c == kBiRle8) {
    if (available < 2) {
      error = "BMP: the pixel data is missing";
      return false;
    }
  } else {
    // Full stride for every row but the last. For example, width 3 at 24 bits with height 2 needs
    // 12 + 9 = 21 bytes.
    const std::uint64_t need = Stride(l.Width, bpp) * static_cast<std::uint64_t>(l.Height - 1) + RowBytes(l.Width, bpp);
    if (available < need) {
      error =
          "BMP: the pixel data is cut short (" + std::to_string(available) + " of " + std::to_string(need) + " bytes)";
      return false;
    }
  }
  return true;
}

// l must come from ParseDib on the same dib, because every offset it holds is relative to it.
bool DecodeDib(std::string_view dib, const TDibLayout& l, TRasterImage& raster, std::string& error) {
  if (!AllocateRaster(l.Width, l.Height, raster, error)) return false;
  std::uint32_t palette[256];
  // Indexes beyond PaletteCount read opaque black.
  std::fill(std::begin(palette), std::end(palette), 0xFF000000u);
  for (int i = 0; i < l.PaletteCount; ++i) {
    const std::size_t e = l.PaletteOffset + static_cast<std::size_t>(i) * static_cast<std::size_t>(l.PaletteEntrySize);
    // Palette entries are stored blue, green, red; a fourth byte, if present, is not read.
    palette[i] = MakeARGB(255, At8(dib, e + 2), At8(dib, e + 1), At8(dib, e));
  }
  if (l.Compression == kBiRle4 || l.Compression == kBiRle8) DecodeRle(dib, l, palette, raster);
  else DecodeRows(dib, l, palette, raster);
  // The icon mask is applied after the colours, because it overwrites pixels with transparency.
  if (l.Icon) ApplyIconMask(dib, l, raster);
  return true;
}

namespace {

bool ParseBmpFile(std::string_view bytes, TDibLayout& layout, std::string& error) {
  if (!Fits(bytes, 0, kFileHeaderSize) || bytes[0] != 'B' || bytes[1] != 'M') {
    error = "BMP: not a BMP file";
    return false;
  }
  // The bits offset stored at byte 10 counts from the start of the file. Values outside the file
  // become npos.
  const std::uint32_t offBits = Le32(bytes, 10);
  const std::size_t bitsOffset = offBits >= kFileHeaderSize && offBits <= bytes.size() ? offBits - kFileHeaderSize
                                                                                       : npos;
  return ParseDib(bytes.substr(kFileHeaderSize), bitsOffset, false, layout, error);
}

}  // namespace

bool ReadBmpInfo(std::string_view bytes, TPictureInfo& info, std::string& error) {
  TDibLayout layout;
  // The full parse also checks the length of the pixel data, so a reported size belongs to a file
  // that decodes.
  if (!ParseBmpFile(bytes, layout, error)) return false;
  info.Format = TPictureFormat::BMP;
  info.Width = layout.Width;
  info.Height = layout.Height;
  return true;
}

// The info is not used; the file is parsed again.
bool DecodeBmp(std::string_view bytes, const TPictureInfo&, TRasterImage& raster, std::string& error) {
  TDibLayout layout;
  if (!ParseBmpFile(bytes, layout, error)) return false;
  return DecodeDib(bytes.substr(kFileHeaderSize), layout, raster, error);
}

}  // namespace pagora::codec
