// Pictures (\pict) and embedded objects (\object): their words, their hex or binary data
// within bounds, and the graphic made from a picture through the picture classes.
#include <algorithm>
#include <cstdint>

#include "formats/RTFReader.h"
#include "graphics/ImageLimits.h"
#include "graphics/Pictures.h"
#include "platform/LittleEndian.h"

namespace pagora {
namespace {

// Maps an ASCII hex digit to 0..15. Any other byte gives -1, which DataCharacter treats as an
// error.
int HexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Rounds twips to the nearest pixel, since 720 is half of 1440 twips per inch. For example, 1440
// twips at 96 ppi gives (138240+720)/1440 = 96. The 64-bit product avoids overflow, and the result
// is clamped to 0..2^24.
int ToPixels(std::int64_t twips, int ppi) {
  return static_cast<int>(std::clamp<std::int64_t>((twips * ppi + 720) / 1440, 0, 1 << 24));
}

// A device-independent bitmap (\dibitmap) gets the 14-byte file header in front of it.
std::string DibToBmp(std::string_view dib, std::string& error) {
  // Fewer than 40 bytes cannot hold the common info header.
  if (dib.size() < 40) {
    error = "DIB data too short";
    return {};
  }
  // The first dword is the info header's size. It must be at least 12, the smallest header, and
  // fit within the data.
  const std::uint32_t headerSize = ReadLE32(dib, 0);
  if (headerSize < 12 || headerSize > dib.size()) {
    error = "invalid DIB header";
    return {};
  }
  // The pixel data offset in the file is the 14-byte file header, plus the info header, plus any
  // palette and masks added below.
  std::uint64_t offset = 14 + std::uint64_t{headerSize};
  if (headerSize >= 40) {
    // The dword at 12 holds the planes in its low word and the bit count in its high word.
    const std::uint32_t bitCount = ReadLE32(dib, 12) >> 16;
    const std::uint32_t compression = ReadLE32(dib, 16);
    const std::uint32_t used = ReadLE32(dib, 32);
    // Palette entries come from the used-colour count when it is nonzero, else 2^bits for up to 8
    // bits. For example, 8 bits with a count of 0 gives 256 entries, or 1024 bytes.
    const std::uint64_t colors = used != 0 ? used : bitCount <= 8 ? (std::uint64_t{1} << bitCount) : 0;
    offset += std::min<std::uint64_t>(colors, 256) * 4;
    // Only the 40-byte header is followed by separate masks: three dwords for compression 3 and
    // four for compression 6.
    if (headerSize == 40 && (compression == 3 || compression == 6)) offset += compression == 3 ? 12 : 16;
  }
  // The offset is kept within the file, so a count larger than the data cannot point past its end.
  offset = std::min<std::uint64_t>(offset, 14 + dib.size());
  std::string bmp = "BM";
  AppendLE32(bmp, static_cast<std::uint32_t>(14 + dib.size()));
  AppendLE32(bmp, 0);
  AppendLE32(bmp, static_cast<std::uint32_t>(offset));
  bmp.append(dib);
  return bmp;
}

// A device-dependent bitmap (\wbitmap): rows of widthBytes bytes, top row first. Made into
// a top-down BMP for the depths whose colours need no device palette.
std::string DdbToBmp(const TPGRTFPicture& p, std::string& error) {
  // Depth is bits per pixel times planes. For example, 8 bits on 3 planes gives 24.
  const int bits = p.BitsPerPixel * std::max(p.Planes, 1);
  if (bits != 1 && bits != 24 && bits != 32) {
    error = "unsupported device-dependent bitmap depth";
    return {};
  }
  if (!CheckImageSize(p.PicWidth, p.PicHeight, "DDB", error)) return {};
  // Bytes of pixels per row, rounded up. For example, 10 pixels at 1 bit need 2 bytes.
  const std::int64_t rowBytes = (std::int64_t{p.PicWidth} * bits + 7) / 8;
  // The source row length is \wbmwidthbytes when given, else rowBytes rounded up to even. For
  // example, 3 bytes becomes 4.
  const std::int64_t stride = p.WidthBytes > 0 ? p.WidthBytes : (rowBytes + 1) / 2 * 2;
  // The data is rejected unless every row fits: stride times height must not exceed the bytes
  // read.
  if (stride < rowBytes || stride * p.PicHeight > static_cast<std::int64_t>(p.Data.size())) {
    error = "bitmap data shorter than its size";
    return {};
  }
  // BMP rows are padded to a multiple of 4 bytes. For example, 30 bytes becomes 32.
  const std::int64_t bmpStride = (rowBytes + 3) / 4 * 4;
  const std::uint32_t paletteBytes = bits == 1 ? 8 : 0;
  std::string bmp = "BM";
  const auto total = static_cast<std::uint32_t>(14 + 40 + paletteBytes + bmpStride * p.PicHeight);
  AppendLE32(bmp, total);
  AppendLE32(bmp, 0);
  AppendLE32(bmp, 14 + 40 + paletteBytes);
  AppendLE32(bmp, 40);
  AppendLE32(bmp, static_cast<std::uint32_t>(p.PicWidth));
  // A negative height makes the BMP top-down, so the source rows are copied in their own order.
  AppendLE32(bmp, static_cast<std::uint32_t>(-p.PicHeight));  // top-down
  AppendLE16(bmp, 1);
  AppendLE16(bmp, static_cast<std::uint32_t>(bits));
  // These six zero dwords are compression, image size, both resolutions, colours used and colours
  // important.
  for (int i = 0; i < 6; ++i) AppendLE32(bmp, 0);
  // A 1-bit image gets a two-entry palette, black for 0 and white for 1.
  if (bits == 1) {
    AppendLE32(bmp, 0x000000);
    AppendLE32(bmp, 0xFFFFFF);
  }
  bmp.reserve(total);
  // Each row copies its rowBytes, skipping the source padding, then zero-fills to the BMP row
  // length.
  for (int y = 0; y < p.PicHeight; ++y) {
    bmp.append(p.Data, static_cast<std::size_t>(y * stride), static_cast<std::size_t>(rowBytes));
    bmp.append(static_cast<std::size_t>(bmpStride - rowBytes), '\0');
  }
  return bmp;
}

}  // namespace

// Clears all picture state before a new \pict. Setting hexNibble_ to -1 makes the next hex digit
// start a fresh byte.
void TPGRTFReader::StartPicture() {
  TPGRTFReaderState& s = S();
  picture_ = TPGRTFPicture{};
  picture_.InShapePicture = s.InShapePicture;
  pictureTooLarge_ = false;
  hexNibble_ = -1;
  s.Destination = rtdPicture;
}

// Size words are clamped to 0..2^24, so negative values become 0. Kind words choose the decoder,
// and the last one seen wins. \wmetafile's value is the mapping mode.
void TPGRTFReader::PictureWord(TRTFWord word, int value) {
  TPGRTFPicture& p = picture_;
  const int size = std::clamp(value, 0, 1 << 24);
  switch (word) {
    case TRTFWord::picw: p.PicWidth = size; break;
    case TRTFWord::pich: p.PicHeight = size; break;
    case TRTFWord::picwgoal: p.GoalWidth = size; break;
    case TRTFWord::pichgoal: p.GoalHeight = size; break;
    case TRTFWord::picscalex: p.ScaleX = size; break;
    case TRTFWord::picscaley: p.ScaleY = size; break;
    case TRTFWord::wbmbitspixel: p.BitsPerPixel = std::clamp(value, 1, 32); break;
    case TRTFWord::wbmplanes: p.Planes = std::clamp(value, 1, 4); break;
    case TRTFWord::wbmwidthbytes: p.WidthBytes = size; break;
    case TRTFWord::emfblip: p.Kind = TPGRTFPictureKind::EMF; break;
    case TRTFWord::pngblip: p.Kind = TPGRTFPictureKind::PNG; break;
    case TRTFWord::jpegblip: p.Kind = TPGRTFPictureKind::JPEG; break;
    case TRTFWord::macpict: p.Kind = TPGRTFPictureKind::MacPict; break;
    case TRTFWord::pmmetafile: p.Kind = TPGRTFPictureKind::PMMetafile; break;
    case TRTFWord::dibitmap: p.Kind = TPGRTFPictureKind::DIB; break;
    case TRTFWord::wbitmap: p.Kind = TPGRTFPictureKind::DDB; break;
    case TRTFWord::wmetafile:
      p.Kind = TPGRTFPictureKind::WMF;
      p.MetafileMapMode = value;
      break;
    default: break;
  }
}

// Any word other than \objw and \objh sets Kind from the value it brings, clamped to 0..7.
void TPGRTFReader::ObjectWord(TRTFWord word, int value) {
  switch (word) {
    case TRTFWord::objw: object_.Width = std::clamp(value, 0, 1 << 24); break;
    case TRTFWord::objh: object_.Height = std::clamp(value, 0, 1 << 24); break;
    default: object_.Kind = static_cast<TPGRTFObjectKind>(std::clamp(value, 0, 7)); break;
  }
}

// Decodes hex pairs into bytes, for pictures and objects alike. The pending first digit lives in
// hexNibble_ between calls, so "4" then "1" yields 0x41. Spaces and tabs are skipped. Any other
// non-hex byte throws TStop with rtePictureError.
void TPGRTFReader::DataCharacter(unsigned char c, std::string& data, bool& tooLarge) {
  if (c == ' ' || c == '\t') return;
  const int v = HexDigit(c);
  if (v < 0) throw TStop{rtePictureError};
  if (hexNibble_ < 0) {
    hexNibble_ = v;
    return;
  }
  const char byte = static_cast<char>(hexNibble_ * 16 + v);
  hexNibble_ = -1;
  DataBytes(std::string_view(&byte, 1), data, tooLarge);
}

// Appends only what fits below kMaxRTFPictureBytes and sets tooLarge when bytes are dropped. For
// example, with 2 bytes of room, 5 bytes append 2 and set the flag.
void TPGRTFReader::DataBytes(std::string_view bytes, std::string& data, bool& tooLarge) {
  const std::size_t room = kMaxRTFPictureBytes - std::min(data.size(), kMaxRTFPictureBytes);
  if (bytes.size() > room) tooLarge = true;
  data.append(bytes.substr(0, room));
}

// Builds the graphic for the finished picture. DIB and DDB data are first made into BMP bytes. WMF
// is handled through a metafile of its own. Other known kinds load their raw data. On failure it
// returns null with Error set. Unknown kinds return null with no error.
std::unique_ptr<TGraphic> TPGRTFReader::DecodePicture() {
  TPGRTFPicture& p = picture_;
  if (pictureTooLarge_) {
    p.Error = "picture data larger than the limit";
    return nullptr;
  }
  std::unique_ptr<TCodedGraphic> graphic;
  std::string bytes;
  switch (p.Kind) {
    case TPGRTFPictureKind::PNG: graphic = std::make_unique<TPNGObject>(); break;
    case TPGRTFPictureKind::JPEG: graphic = std::make_unique<TJPEGImage>(); break;
    case TPGRTFPictureKind::EMF: graphic = std::make_unique<TMetafile>(); break;
    case TPGRTFPictureKind::DIB:
      bytes = DibToBmp(p.Data, p.Error);
      // An empty result means the conversion failed and has already set Error.
      if (bytes.empty()) return nullptr;
      graphic = std::make_unique<TBitmap>();
      break;
    case TPGRTFPictureKind::DDB:
      bytes = DdbToBmp(p, p.Error);
      if (bytes.empty()) return nullptr;
      graphic = std::make_unique<TBitmap>();
      break;
    case TPGRTFPictureKind::WMF: {
      // The metafile's size in hundredths of a millimetre: the extent for the scalable
      // mapping modes (7, 8), else the goal size, else the extent taken as pixels.
      std::int64_t w = p.PicWidth, h = p.PicHeight;
      if (p.MetafileMapMode != 7 && p.MetafileMapMode != 8) {
        if (p.GoalWidth > 0 && p.GoalHeight > 0) {
          // Goal sizes are twips: 1440 twips, one inch, give 2540. Without them, 96 pixels at 96
          // ppi give the same.
          w = std::int64_t{p.GoalWidth} * 2540 / 1440;
          h = std::int64_t{p.GoalHeight} * 2540 / 1440;
        } else {
          w = w * 2540 / std::max(PixelsPerInch, 1);
          h = h * 2540 / std::max(PixelsPerInch, 1);
        }
      }
      auto metafile = std::make_unique<TMetafile>();
      // Sizes are capped at 2^24 before narrowing to int.
      if (!metafile->LoadFromWMFBits(p.Data, static_cast<int>(std::min<std::int64_t>(w, 1 << 24)),
                                     static_cast<int>(std::min<std::int64_t>(h, 1 << 24)))) {
        p.Error = metafile->LastError().empty() ? "invalid metafile" : metafile->LastError();
        return nullptr;
      }
      // When asked, a bitmap found inside the metafile is delivered in its place. Otherwise the
      // metafile itself is delivered.
      if (ExtractMetafileBitmaps) {
        if (auto bitmap = metafile->ExtractBitmap()) return bitmap;
      }
      return metafile;
    }
    default: return nullptr;  // no decoder: the data is all there is
  }
  // Converted BMP bytes are loaded when there are any, else the picture's own data.
  if (!graphic->LoadFromBytes(bytes.empty() ? std::string_view(p.Data) : std::string_view(bytes))) {
    p.Error = graphic->LastError().empty() ? "invalid picture data" : graphic->LastError();
    return nullptr;
  }
  return graphic;
}

// Without a picture handler, nothing is flushed or decoded. Pending text is flushed first, so the
// picture follows it. Goal sizes in twips become display pixels.
void TPGRTFReader::EndPicture() {
  if (!OnNewPicture) return;
  Flush(TFlush::Split);
  TPGRTFPicture& p = picture_;
  if (p.GoalWidth > 0 && p.GoalHeight > 0) {
    p.DisplayWidth = ToPixels(p.GoalWidth, PixelsPerInch);
    p.DisplayHeight = ToPixels(p.GoalHeight, PixelsPerInch);
  }
  // A picture that cannot be decoded is still reported (without a graphic, its Error set)
  // and the read goes on: one bad picture does not cost the rest of the document.
  std::unique_ptr<TGraphic> graphic = DecodePicture();
  bool inserted = false;
  DeliverPicture(&p, std::move(graphic), inserted);
  // Marks a shape's picture as taken only when the handler inserted it.
  if (p.InShapePicture && inserted) shapePictureTaken_ = true;
}

// Opens any table levels the paragraph asks for and mixes the shading before the event fires. The
// pending position goes to the picture and is then reset, so text after it continues the
// paragraph.
void TPGRTFReader::DeliverPicture(const TPGRTFPicture* picture, std::unique_ptr<TGraphic> graphic, bool& inserted) {
  SyncTableDepth(true);
  ResolveShading();
  inserted = false;
  const TPGRTFPosition position = pendingPosition_;
  pendingPosition_ = rtf_ts_ContinuePara;
  Fire(OnNewPicture, picture, graphic, position, inserted);
}

// Delivers an object like a picture, but the pending position is reset only when the handler
// inserted it. Otherwise the next text still takes that position.
void TPGRTFReader::EndObjectData() {
  Flush(TFlush::Split);
  SyncTableDepth(true);
  ResolveShading();
  bool inserted = false;
  const TPGRTFPosition position = pendingPosition_;
  Fire(OnNewObject, object_, position, inserted);
  objectInserted_ = inserted;
  if (inserted) pendingPosition_ = rtf_ts_ContinuePara;
}

}  // namespace pagora
