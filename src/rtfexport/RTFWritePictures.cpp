// Pictures and breaks as RTF. PNG, JPEG and metafiles keep their own bytes; a BMP keeps
// them when a reader can find its pixels without the file header; every other picture is
// written as a device-independent bitmap of its pixels, so that each one reads back.
#include "rtfexport/RTFWritePictures.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/BmpWriter.h"
#include "graphics/InvalidPicture.h"
#include "graphics/Pictures.h"
#include "model/BreakItem.h"
#include "model/PictureItems.h"
#include "platform/IntMath.h"
#include "platform/LittleEndian.h"
#include "rtfexport/RTFWriteContext.h"

namespace pagora {
namespace {

constexpr std::size_t kBmpFileHeaderSize = 14;
// Sides beyond this many pixels are taken as this many, so that twips stay within int
// (readers show no picture side above 32767 pixels anyway).
constexpr int kMaxSide = 1 << 20;
// 128 hex digits a line; lines are gathered into pieces of this many bytes of data, so a
// picture is never held as hex whole.
constexpr std::size_t kHexBytesPerLine = 64;
constexpr std::size_t kHexBytesPerPiece = 64 * kHexBytesPerLine;

void WriteHex(IPGRTFWriteContext& writer, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string piece;
  piece.reserve(kHexBytesPerPiece * 2 + kHexBytesPerPiece / kHexBytesPerLine * 2);
  for (std::size_t at = 0; at < bytes.size(); at += kHexBytesPerPiece) {
    piece.clear();
    const std::string_view part = bytes.substr(at, kHexBytesPerPiece);
    for (std::size_t i = 0; i < part.size(); ++i) {
      if (i % kHexBytesPerLine == 0) piece += "\r\n";
      const auto byte = static_cast<unsigned char>(part[i]);
      piece += kDigits[byte >> 4];
      piece += kDigits[byte & 15];
    }
    writer.Write(piece);
  }
}

// What a picture is written as: the words naming its kind and size in its own units, the
// size readers give the graphic (pixels), and its data.
struct TPictureData {
  TPictureData() = default;
  TPictureData(const TPictureData&) = delete;  // Data may point into Held
  TPictureData& operator=(const TPictureData&) = delete;
  std::string KindWords;
  int Width = 0, Height = 0;
  bool Metafile = false;
  std::string_view Data;
  std::string Held;  // the data when it had to be made (converted pixels, a copy)
};

// The goal size (pixels) and scale (percent) that make a raster picture of the natural
// size show at the shown size. Readers show goal x scale / 100 (truncated), and a raster
// picture at its natural size when the scale is 100.
struct TGoalScale {
  int Goal = 0;
  int Scale = 100;
};

TGoalScale RasterGoal(int natural, int shown) {
  natural = std::min(natural, kMaxSide);
  shown = std::min(shown, kMaxSide);
  if (natural <= 0 || shown <= 0 || shown == natural) return {std::max(natural, 0), 100};
  const int scale = static_cast<int>(std::clamp<std::int64_t>(Round(shown * 100.0 / natural), 1, 1 << 20));
  if (scale != 100 && std::int64_t{natural} * scale / 100 == shown) return {natural, scale};
  // Twice the size at half the scale comes out exact for every size.
  return {2 * shown, 50};
}

// A BMP file's DIB can go without its file header when the bits follow the header, masks
// and palette directly: that is where readers look for them once the file header is gone.
bool DibFollowsHeader(std::string_view bmp) {
  if (bmp.size() < kBmpFileHeaderSize + 40) return false;
  const std::uint32_t offBits = ReadLE32(bmp, 10);
  const std::uint32_t headerSize = ReadLE32(bmp, 14);
  if (headerSize < 40 || headerSize > bmp.size() - kBmpFileHeaderSize) return false;
  const std::uint32_t bitCount = ReadLE32(bmp, 26) >> 16;
  const std::uint32_t compression = ReadLE32(bmp, 30);
  const std::uint32_t used = ReadLE32(bmp, 46);
  const std::uint64_t colors = used != 0 ? used : bitCount <= 8 ? (std::uint64_t{1} << bitCount) : 0;
  if (colors > 256) return false;
  std::uint64_t expected = kBmpFileHeaderSize + std::uint64_t{headerSize} + colors * 4;
  if (headerSize == 40 && (compression == 3 || compression == 6)) expected += compression == 3 ? 12 : 16;
  return offBits == expected;
}

// "\dibitmap0..." for a BMP file (its DIB after the file header).
void DescribeDib(std::string_view bmp, TPictureData& out) {
  const auto width = static_cast<std::int32_t>(ReadLE32(bmp, 18));
  const auto height = static_cast<std::int32_t>(ReadLE32(bmp, 22));  // negative: rows top down
  const std::uint32_t bitCount = ReadLE32(bmp, 26) >> 16;
  const std::int64_t widthBytes = (std::int64_t{width} * bitCount + 31) / 32 * 4;
  out.Width = std::clamp(width, 0, kMaxSide);
  out.Height = static_cast<int>(std::min<std::int64_t>(height < 0 ? -std::int64_t{height} : height, kMaxSide));
  out.KindWords = "\\dibitmap0\\wbmwidthbytes" + std::to_string(widthBytes);
  out.Data = bmp.substr(kBmpFileHeaderSize);
}

// Pixels as a BMP, for pictures whose own bytes RTF cannot carry.
void DescribePixels(const TGraphic& graphic, TPictureData& out) {
  const TRasterImage& pixels = graphic.Pixels();
  out.Held = pixels.Empty() ? InvalidPictureBytes() : EncodeBMP(pixels);
  if (out.Held.empty()) out.Held = InvalidPictureBytes();
  DescribeDib(out.Held, out);
}

void DescribePicture(const TGraphic& graphic, TPictureData& out) {
  std::string_view bytes;
  const auto* coded = dynamic_cast<const TCodedGraphic*>(&graphic);
  if (coded) {
    bytes = coded->Bytes();
  } else {
    out.Held = graphic.SaveToBytes();
    bytes = out.Held;
  }
  TPictureFormat format = graphic.Format();
  if (format == TPictureFormat::None) format = SniffPictureFormat(bytes);
  const auto* metafile = dynamic_cast<const TMetafile*>(&graphic);
  if (metafile && !metafile->Empty() && (format == TPictureFormat::WMF || format == TPictureFormat::EMF)) {
    // Metafiles are sized in hundredths of a millimetre. An enhanced metafile stays one:
    // nothing here can convert it to a Windows metafile.
    out.Metafile = true;
    out.Width = metafile->Width();
    out.Height = metafile->Height();
    const std::string size =
        "\\picw" + std::to_string(metafile->MMWidth()) + "\\pich" + std::to_string(metafile->MMHeight());
    if (metafile->Enhanced()) {
      out.KindWords = "\\emfblip" + size;
      out.Data = bytes;
    } else {
      out.KindWords = "\\wmetafile8" + size;
      out.Data = metafile->WMFRecords();
    }
    return;
  }
  if ((format == TPictureFormat::PNG || format == TPictureFormat::JPEG) && !graphic.Empty()) {
    out.KindWords = format == TPictureFormat::PNG ? "\\pngblip" : "\\jpegblip";
    out.Width = graphic.Width();
    out.Height = graphic.Height();
    out.Data = bytes;
    return;
  }
  if (format == TPictureFormat::BMP && DibFollowsHeader(bytes)) {
    DescribeDib(bytes, out);
    return;
  }
  DescribePixels(graphic, out);
}

}  // namespace

void WritePictureRTF(IPGRTFWriteContext& writer, const TPGGraphicItemInfo& item) {
  if (!item.Image) return;
  TPictureData picture;
  DescribePicture(*item.Image, picture);
  const int shownWidth = item.ImageWidth();
  const int shownHeight = item.ImageHeight();
  std::string words = "{\\pict";
  TGoalScale x, y;
  if (picture.Metafile) {
    // Readers show a metafile at its goal size.
    x = {std::clamp(shownWidth, 0, kMaxSide), 100};
    y = {std::clamp(shownHeight, 0, kMaxSide), 100};
  } else {
    x = RasterGoal(picture.Width, shownWidth);
    y = RasterGoal(picture.Height, shownHeight);
  }
  if (x.Scale != 100) words += "\\picscalex" + std::to_string(x.Scale);
  if (y.Scale != 100) words += "\\picscaley" + std::to_string(y.Scale);
  words += picture.KindWords;
  if (!picture.Metafile) words += "\\picw" + std::to_string(picture.Width) + "\\pich" + std::to_string(picture.Height);
  words += "\\picwgoal" + std::to_string(writer.Twips(x.Goal));
  words += "\\pichgoal" + std::to_string(writer.Twips(y.Goal)) + " ";
  writer.Write(words);
  WriteHex(writer, picture.Data);
  writer.Write("}");
}

void WriteBreakRTF(IPGRTFWriteContext& writer, const TPGBreakItemInfo& item) {
  const int level = writer.NestingLevel();
  // No colour of its own: text style 0's, which the automatic colour stands for.
  const int colorIndex = item.Color == clNone ? 0 : writer.ColorIndex(item.Color);
  const std::string inTable = level == 1 ? "\\intbl\\itap1" : "\\itap" + std::to_string(level);
  writer.Write("\\pard" + inTable + "\\plain\\fs6\\brdrb\\brdrs\\brdrw" + std::to_string(writer.Twips(item.Width)) +
               "\\brdrcf" + std::to_string(colorIndex) + "\\par\\pard" + inTable);
}

}  // namespace pagora
