/*
 * Builds small image and metafile byte strings in memory for tests. Put16 and Put32 append
 * little-endian integers, and the BMP, ICO, EMF and WMF builders assemble headers and records from
 * them, each size or offset field computed from the lengths of the strings already built.
 * MakeIconDib packs rows through PackDibRows and hands them to MakeBmp, and MakeIco can place the
 * result in a directory. EMF and WMF records are made first and then wrapped by MakeEmf or
 * MakeWmf. PNG, JPEG and GIF go through libpng, libjpeg and giflib, which write into a
 * std::string; any library failure becomes std::runtime_error.
 */
#include "TestImages.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace pagora::testimg {

// Appends the low 16 bits of v, low byte first, and drops the higher bits, so a negative int cast
// to uint32 keeps its two's-complement low bits: -1 gives FF FF.
void Put16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Appends all 32 bits as two halves, low half first: 0x12345678 becomes 78 56 34 12.
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// ---- BMP ----

std::string MakeBmp(const BmpParts& parts) {
  std::string dib;
  // A 12-byte core header holds width and height in 16 bits and has no compression, image-size,
  // resolution or colour-count fields.
  if (parts.HeaderSize == 12) {
    Put32(dib, 12);
    Put16(dib, static_cast<std::uint32_t>(parts.Width));
    Put16(dib, static_cast<std::uint32_t>(parts.Height));
    Put16(dib, 1);
    Put16(dib, static_cast<std::uint32_t>(parts.BitCount));
  } else {
    Put32(dib, parts.HeaderSize);
    Put32(dib, static_cast<std::uint32_t>(parts.Width));
    // A negative Height stays negative in the 32-bit field, which marks the rows as top-down.
    Put32(dib, static_cast<std::uint32_t>(parts.Height));
    Put16(dib, 1);
    Put16(dib, static_cast<std::uint32_t>(parts.BitCount));
    Put32(dib, parts.Compression);
    // The image-size field is the byte length of Bits as given, whatever width and height say.
    Put32(dib, static_cast<std::uint32_t>(parts.Bits.size()));
    Put32(dib, 2835);
    Put32(dib, 2835);
    Put32(dib, parts.ClrUsed);
    Put32(dib, 0);
    // Headers longer than 40 bytes carry the masks inside themselves, as many as fit up to four,
    // with missing ones written as zero; the header is then cut or zero-padded to HeaderSize. For
    // 52 the loop stops after three masks (40 + 12), for 56 it writes four, and for 108 or 124 it
    // writes four and pads the rest.
    if (parts.HeaderSize > 40) {
      for (std::size_t i = 0; i < 4 && dib.size() < parts.HeaderSize; ++i)
        Put32(dib, i < parts.Masks.size() ? parts.Masks[i] : 0);
      dib.resize(parts.HeaderSize, '\0');
    } else {
      // With a 40-byte header the masks, if any, follow it as separate words before the palette.
      for (const std::uint32_t m : parts.Masks) Put32(dib, m);
    }
  }
  // Entries are 0x00RRGGBB and are written blue, green, red; only the core header's table uses
  // three bytes per entry, and the others add a zero fourth byte.
  for (const std::uint32_t c : parts.Palette) {
    dib.push_back(static_cast<char>(c & 0xFF));
    dib.push_back(static_cast<char>((c >> 8) & 0xFF));
    dib.push_back(static_cast<char>((c >> 16) & 0xFF));
    if (parts.HeaderSize != 12) dib.push_back('\0');
  }
  // Taken before Bits is appended, so it counts header, masks and palette: a 40-byte header with
  // two palette entries gives 48, and with the 14-byte file header the pixel offset is 62.
  const std::size_t bitsAt = dib.size();
  dib += parts.Bits;
  // Without the file header the result is a bare DIB, the form that icons and metafile records
  // embed.
  if (!parts.FileHeader) return dib;
  std::string file = "BM";
  Put32(file, static_cast<std::uint32_t>(14 + dib.size()));
  Put32(file, 0);
  Put32(file, static_cast<std::uint32_t>(14 + bitsAt));
  return file + dib;
}

std::string PackDibRows(int width, int rows, int bitCount, const std::function<std::uint32_t(int, int)>& value) {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    std::string row;
    // Depths below 8 are packed most significant bits first, and each value is masked to bitCount
    // bits.
    if (bitCount < 8) {
      unsigned acc = 0;
      int used = 0;
      for (int x = 0; x < width; ++x) {
        acc = (acc << bitCount) | (value(x, r) & ((1u << bitCount) - 1));
        used += bitCount;
        if (used == 8) {
          row.push_back(static_cast<char>(acc));
          acc = 0;
          used = 0;
        }
      }
      // A partial last byte is shifted so its pixels sit in the high bits: width 3 at 1 bit leaves
      // used at 3, so acc moves left by 5.
      if (used) row.push_back(static_cast<char>(acc << (8 - used)));
    } else {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t v = value(x, r);
        // From 8 bits up each value is written low byte first, bitCount / 8 bytes, so a 24-bit
        // 0x00RRGGBB comes out as blue, green, red.
        for (int b = 0; b < bitCount / 8; ++b) row.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
      }
    }
    // Each row is zero-padded to a multiple of 4 bytes: width 3 at 24 bits gives 9 bytes, padded
    // to 12.
    row.resize((row.size() + 3) / 4 * 4, '\0');
    out += row;
  }
  return out;
}

// ---- ICO ----

std::string MakeIconDib(int width, int height, int bitCount, const std::vector<std::uint32_t>& palette,
                        const std::function<std::uint32_t(int, int)>& value,
                        const std::function<bool(int, int)>& mask) {
  BmpParts s;
  s.Width = width;
  // The height is doubled because the colour rows and the AND-mask rows are stored one after the
  // other.
  s.Height = 2 * height;
  s.BitCount = bitCount;
  s.Palette = palette;
  s.FileHeader = false;
  // Row r takes image row height - 1 - r, so the bottom row is stored first.
  s.Bits = PackDibRows(width, height, bitCount, [&](int x, int r) { return value(x, height - 1 - r); });
  // The mask is always 1 bit per pixel with its own 4-byte row padding, and a true mask value
  // stores a 1.
  s.Bits += PackDibRows(width, height, 1, [&](int x, int r) { return mask(x, height - 1 - r) ? 1u : 0u; });
  return MakeBmp(s);
}

std::string MakeIco(const std::vector<IcoImage>& images) {
  std::string s;
  Put16(s, 0);
  Put16(s, 1);
  Put16(s, static_cast<std::uint32_t>(images.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per image: with two images the
  // first begins at 6 + 32 = 38.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (const IcoImage& im : images) {
    // Only the low byte is kept, so a width of 256 is written as 0.
    s.push_back(static_cast<char>(im.DirWidth & 0xFF));
    s.push_back(static_cast<char>(im.DirHeight & 0xFF));
    s.push_back(0);
    s.push_back(0);
    Put16(s, 1);
    Put16(s, static_cast<std::uint32_t>(im.DirBitCount));
    Put32(s, static_cast<std::uint32_t>(im.Data.size()));
    Put32(s, offset);
    // The offset advances in the same order in which the data are appended below, so each entry
    // points at its own image.
    offset += static_cast<std::uint32_t>(im.Data.size());
  }
  for (const IcoImage& im : images) s += im.Data;
  return s;
}

// ---- EMF / WMF ----

std::string EmfRecord(std::uint32_t type, const std::string& params) {
  std::string padded = params;
  // Parameters are zero-padded to a multiple of 4, and the size also counts the 8-byte type and
  // size: 5 parameter bytes become 8, giving a size of 16.
  padded.resize((padded.size() + 3) / 4 * 4, '\0');
  std::string s;
  Put32(s, type);
  Put32(s, static_cast<std::uint32_t>(8 + padded.size()));
  return s + padded;
}

std::string MakeEmf(EmfFrame f, const std::vector<std::string>& records) {
  std::string body;
  for (const std::string& r : records) body += r;
  std::string eof;
  Put32(eof, 0);
  // The closing record's last word is its own size, 8 + 12 = 20.
  Put32(eof, 16);
  Put32(eof, 20);
  // The closing record is appended before the header is built, so the header's byte count includes
  // it.
  body += EmfRecord(14, eof);
  std::string h;
  Put32(h, 1);
  Put32(h, 88);
  // Converts hundredths of a millimetre to pixels at 96 per inch, with 2540 hundredths to the
  // inch: an edge of 2540 gives 96.
  auto px = [](int v) { return static_cast<std::uint32_t>(v * 96 / 2540); };
  Put32(h, px(f.Left));
  Put32(h, px(f.Top));
  Put32(h, px(f.Right));
  Put32(h, px(f.Bottom));
  Put32(h, static_cast<std::uint32_t>(f.Left));
  Put32(h, static_cast<std::uint32_t>(f.Top));
  Put32(h, static_cast<std::uint32_t>(f.Right));
  Put32(h, static_cast<std::uint32_t>(f.Bottom));
  Put32(h, 0x464D4520);
  Put32(h, 0x10000);
  // The byte count covers the 88-byte header and every record, the closing one included.
  Put32(h, static_cast<std::uint32_t>(88 + body.size()));
  // Two are added to the count, one for the header itself and one for the closing record.
  Put32(h, static_cast<std::uint32_t>(records.size() + 2));
  Put16(h, 1);
  Put16(h, 0);
  Put32(h, 0);
  Put32(h, 0);
  Put32(h, 0);
  Put32(h, 1920);
  Put32(h, 1080);
  Put32(h, 508);
  Put32(h, 286);
  return h + body;
}

std::string EmfStretchDibits(const std::string& bmi, const std::string& bits, int width, int height) {
  std::string p;
  Put32(p, 0);
  Put32(p, 0);
  // The bounds are inclusive, so a 4 by 3 picture spans 0..3 by 0..2.
  Put32(p, static_cast<std::uint32_t>(width - 1));
  Put32(p, static_cast<std::uint32_t>(height - 1));
  for (int i = 0; i < 4; ++i) Put32(p, 0);  // xDest, yDest, xSrc, ySrc
  Put32(p, static_cast<std::uint32_t>(width));
  Put32(p, static_cast<std::uint32_t>(height));
  // The fixed part of the record is 80 bytes, 8 of type and size plus 72 of parameters, so the
  // bitmap header follows right after it and the bits follow that header; both offsets count from
  // the record's start.
  Put32(p, 80);
  Put32(p, static_cast<std::uint32_t>(bmi.size()));
  Put32(p, static_cast<std::uint32_t>(80 + bmi.size()));
  Put32(p, static_cast<std::uint32_t>(bits.size()));
  Put32(p, 0);           // DIB_RGB_COLORS
  Put32(p, 0x00CC0020);  // SRCCOPY
  Put32(p, static_cast<std::uint32_t>(width));
  Put32(p, static_cast<std::uint32_t>(height));
  return EmfRecord(81, p + bmi + bits);
}

std::string WmfRecord(std::uint16_t function, const std::string& params) {
  std::string padded = params;
  if (padded.size() % 2) padded.push_back('\0');
  std::string s;
  // The size is in 16-bit words and includes the 4-byte size and the 2-byte function: 3 parameter
  // bytes pad to 4, giving (6 + 4) / 2 = 5.
  Put32(s, static_cast<std::uint32_t>((6 + padded.size()) / 2));
  Put16(s, function);
  return s + padded;
}

std::string MakeWmf(const std::vector<std::string>& records, bool placeable, int bboxWidth, int bboxHeight, int inch) {
  std::string body;
  // Starts at 3, the word size of the empty record appended at the end.
  std::size_t largest = 3;
  for (const std::string& r : records) {
    body += r;
    largest = std::max(largest, r.size() / 2);
  }
  // An empty record with function 0 closes the record list.
  body += WmfRecord(0, "");
  std::string h;
  Put16(h, 1);
  Put16(h, 9);
  Put16(h, 0x300);
  // The file size is in words and counts the 18-byte header and every record.
  Put32(h, static_cast<std::uint32_t>((18 + body.size()) / 2));
  Put16(h, 0);
  Put32(h, static_cast<std::uint32_t>(largest));
  Put16(h, 0);
  if (!placeable) return h + body;
  std::string p;
  Put32(p, 0x9AC6CDD7);
  Put16(p, 0);
  Put16(p, 0);
  Put16(p, 0);
  Put16(p, static_cast<std::uint32_t>(bboxWidth));
  Put16(p, static_cast<std::uint32_t>(bboxHeight));
  Put16(p, static_cast<std::uint32_t>(inch));
  Put32(p, 0);
  std::uint16_t sum = 0;
  // XORs the first ten little-endian words of the prefix, that is, everything written before the
  // checksum.
  for (std::size_t i = 0; i < 20; i += 2)
    sum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(p[i]) | (static_cast<unsigned char>(p[i + 1]) << 8));
  Put16(p, sum);
  return p + h + body;
}

std::string WmfStretchDib(const std::string& dib, int width, int height) {
  std::string p;
  Put32(p, 0x00CC0020);
  Put16(p, 0);  // DIB_RGB_COLORS
  // The same height and width appear twice, each pair followed by two zeros, so the whole DIB is
  // drawn at its own size.
  for (const int v : {height, width, 0, 0, height, width, 0, 0}) Put16(p, static_cast<std::uint32_t>(v));
  return WmfRecord(0x0F43, p + dib);
}

// Same parameters as WmfStretchDib but without the usage word, under another function number.
std::string WmfDibStretchBlt(const std::string& dib, int width, int height) {
  std::string p;
  Put32(p, 0x00CC0020);
  for (const int v : {height, width, 0, 0, height, width, 0, 0}) Put16(p, static_cast<std::uint32_t>(v));
  return WmfRecord(0x0B41, p + dib);
}

// ---- PNG ----
// libpng and libjpeg report errors by longjmp: the guarded functions below hold no
// object with a destructor; the output string belongs to the caller.

namespace {

// The write callback appends to the std::string that WritePngGuarded registered as the io pointer.
void PngWrite(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void PngFlush(png_structp) {}

bool WritePngGuarded(png_structp png, png_infop info, const PngParts* parts, const png_color* palette, int paletteCount,
                     std::string* out) {
  // A libpng error longjmps back here with a non-zero value, so the call returns false, and
  // EncodePng still destroys the structures.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(parts->Width), static_cast<png_uint_32>(parts->Height),
               parts->BitDepth, parts->ColorType, parts->Interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (paletteCount > 0) png_set_PLTE(png, info, palette, paletteCount);
  // Declared outside the branches so it lives until png_set_tRNS has run.
  png_color_16 trns{};
  // Only one transparency source is used, in this order: palette alphas, then a gray value of zero
  // or more, then an RGB triple of exactly three entries.
  if (!parts->PaletteAlpha.empty()) {
    png_set_tRNS(png, info, parts->PaletteAlpha.data(), static_cast<int>(parts->PaletteAlpha.size()), nullptr);
  } else if (parts->TrnsGray >= 0) {
    trns.gray = static_cast<png_uint_16>(parts->TrnsGray);
    png_set_tRNS(png, info, nullptr, 0, &trns);
  } else if (parts->TrnsRgb.size() == 3) {
    trns.red = static_cast<png_uint_16>(parts->TrnsRgb[0]);
    trns.green = static_cast<png_uint_16>(parts->TrnsRgb[1]);
    trns.blue = static_cast<png_uint_16>(parts->TrnsRgb[2]);
    png_set_tRNS(png, info, nullptr, 0, &trns);
  }
  png_write_info(png, info);
  // The pass count is 7 for Adam7 and 1 otherwise; every pass gets all rows and libpng picks the
  // pixels it needs, so Rows must hold Height full rows.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < parts->Height; ++y)
      png_write_row(png, reinterpret_cast<png_const_bytep>(parts->Rows[static_cast<std::size_t>(y)].data()));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string EncodePng(const PngParts& parts) {
  std::vector<png_color> palette;
  for (const std::uint32_t c : parts.Palette)
    palette.push_back({static_cast<png_byte>((c >> 16) & 0xFF), static_cast<png_byte>((c >> 8) & 0xFF),
                       static_cast<png_byte>(c & 0xFF)});
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool ok = WritePngGuarded(png, info, &parts, palette.data(), static_cast<int>(palette.size()), &out);
  // The structures are destroyed on both paths, before any exception is thrown.
  png_destroy_write_struct(&png, &info);
  if (!ok) throw std::runtime_error("EncodePng failed");
  return out;
}

std::string PackPngSamples(const std::vector<int>& samples, int depth) {
  std::string row;
  // 16-bit samples are written high byte first: 0x1234 becomes 12 34.
  if (depth == 16) {
    for (const int v : samples) {
      row.push_back(static_cast<char>((v >> 8) & 0xFF));
      row.push_back(static_cast<char>(v & 0xFF));
    }
    return row;
  }
  if (depth == 8) {
    for (const int v : samples) row.push_back(static_cast<char>(v));
    return row;
  }
  // Smaller depths are packed MSB first and a partial last byte is left-aligned: depth 2 with
  // samples 3, 0, 1 gives 0b110001, which is shifted by 2 to 0xC4.
  unsigned acc = 0;
  int used = 0;
  for (const int v : samples) {
    acc = (acc << depth) | (static_cast<unsigned>(v) & ((1u << depth) - 1));
    used += depth;
    if (used == 8) {
      row.push_back(static_cast<char>(acc));
      acc = 0;
      used = 0;
    }
  }
  if (used) row.push_back(static_cast<char>(acc << (8 - used)));
  return row;
}

// ---- JPEG ----

namespace {

// Pub comes first, so the error-manager pointer that libjpeg holds is also the address of the
// whole struct, and JpegErrorExit casts it back to reach Jump.
struct JpegErrors {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
};

// Replaces libjpeg's error exit with a longjmp to the setjmp in WriteJpegGuarded, which then
// returns false.
void JpegErrorExit(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->Jump, 1); }

bool WriteJpegGuarded(jpeg_compress_struct* c, JpegErrors* errors, const JpegParts* parts, unsigned char** buffer,
                      unsigned long* size) {
  if (setjmp(errors->Jump)) return false;
  // The compressor is created inside the guard so that errors from creating it also jump back.
  jpeg_create_compress(c);
  // The library allocates and grows *buffer, and EncodeJpeg frees it.
  jpeg_mem_dest(c, buffer, size);
  c->image_width = static_cast<JDIMENSION>(parts->Width);
  c->image_height = static_cast<JDIMENSION>(parts->Height);
  c->input_components = parts->Components;
  c->in_color_space = parts->Components == 1 ? JCS_GRAYSCALE : parts->Components == 3 ? JCS_RGB : JCS_CMYK;
  // Defaults are set after the colour space is chosen, since jpeg_set_defaults reads
  // in_color_space.
  jpeg_set_defaults(c);
  jpeg_set_quality(c, parts->Quality, TRUE);
  if (parts->Progressive) jpeg_simple_progression(c);
  if (parts->Arithmetic) c->arith_code = TRUE;
  jpeg_start_compress(c, TRUE);
  // Samples are interleaved row by row, so 10 RGB pixels make a 30-byte row.
  const std::size_t stride = static_cast<std::size_t>(parts->Width) * static_cast<std::size_t>(parts->Components);
  while (c->next_scanline < c->image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(parts->Samples.data() + c->next_scanline * stride);
    jpeg_write_scanlines(c, &row, 1);
  }
  jpeg_finish_compress(c);
  return true;
}

}  // namespace

std::string EncodeJpeg(const JpegParts& parts) {
  jpeg_compress_struct c{};
  JpegErrors errors{};
  c.err = jpeg_std_error(&errors.Pub);
  errors.Pub.error_exit = JpegErrorExit;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = WriteJpegGuarded(&c, &errors, &parts, &buffer, &size);
  jpeg_destroy_compress(&c);
  // Bytes are copied only on success, and the library buffer is freed either way before a failure
  // is thrown.
  std::string out = ok && buffer ? std::string(reinterpret_cast<const char*>(buffer), size) : std::string();
  std::free(buffer);
  if (!ok) throw std::runtime_error("EncodeJpeg failed");
  return out;
}

// ---- GIF ----

namespace {

// Appends to the string given to EGifOpen and reports all n bytes as written.
int GifWrite(GifFileType* gif, const GifByteType* data, int n) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(n));
  return n;
}

ColorMapObject* MakeMap(const std::vector<std::uint32_t>& colors) {
  // An empty list gives no colour map, so no table is written for it.
  if (colors.empty()) return nullptr;
  std::vector<GifColorType> entries;
  for (const std::uint32_t c : colors)
    entries.push_back({static_cast<GifByteType>((c >> 16) & 0xFF), static_cast<GifByteType>((c >> 8) & 0xFF),
                       static_cast<GifByteType>(c & 0xFF)});
  return GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
}

}  // namespace

std::string EncodeGif(const GifParts& parts) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, GifWrite, &error);
  if (!gif) throw std::runtime_error("EGifOpen failed");
  // Selects GIF89, which the graphic-control extension below needs.
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = MakeMap(parts.Palette);
  bool ok = EGifPutScreenDesc(gif, parts.ScreenWidth, parts.ScreenHeight, 8, 0, global) == GIF_OK;
  for (const GifFrame& f : parts.Frames) {
    // After a failure no further frames are written, but the file is still closed below.
    if (!ok) break;
    if (f.TransparentIndex >= 0) {
      // The flags byte sets only the transparency bit, the two delay bytes are zero, and the last
      // byte is the transparent index.
      const GifByteType gce[4] = {1, 0, 0, static_cast<GifByteType>(f.TransparentIndex)};
      ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_OK;
    }
    ColorMapObject* local = MakeMap(f.LocalPalette);
    ok = ok && EGifPutImageDesc(gif, f.Left, f.Top, f.Width, f.Height, f.Interlace, local) == GIF_OK;
    std::vector<int> order;
    if (f.Interlace) {
      // Rows are stored in four passes, every eighth row from 0, every eighth from 4, every fourth
      // from 2, then every second from 1: height 5 gives 0, 4, 2, 1, 3.
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < f.Height; y += step[pass]) order.push_back(y);
    } else {
      for (int y = 0; y < f.Height; ++y) order.push_back(y);
    }
    for (const int y : order) {
      if (!ok) break;
      // Lines are cut from Indexes by row number, so Indexes must hold Width * Height entries top
      // to bottom, whatever the stored order.
      std::vector<GifPixelType> line(f.Indexes.begin() + static_cast<std::ptrdiff_t>(y) * f.Width,
                                     f.Indexes.begin() + static_cast<std::ptrdiff_t>(y + 1) * f.Width);
      ok = EGifPutLine(gif, line.data(), f.Width) == GIF_OK;
    }
    if (local) GifFreeMapObject(local);
  }
  // Closing runs even after a failure, and a failed close also fails the encode.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (global) GifFreeMapObject(global);
  if (!ok) throw std::runtime_error("EncodeGif failed");
  return out;
}

}  // namespace pagora::testimg
