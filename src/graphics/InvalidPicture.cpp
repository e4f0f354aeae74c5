/*
 * Draws a 16 x 16 placeholder picture: white with a grey border and a red cross. It encodes the
 * placeholder once as BMP bytes kept for the life of the process, and decodes those bytes once
 * into shared pixels. A TBitmap loaded from the same bytes stands in for pictures that cannot be
 * read. TUnreadablePicture keeps the stored class name and bytes, so saving writes back exactly
 * what was loaded, while its size and pixels come from the placeholder bitmap.
 */
#include "graphics/InvalidPicture.h"

#include "graphics/BmpWriter.h"
#include "graphics/Pictures.h"
#include "graphics/codecs/Codecs.h"

namespace pagora {

namespace {

std::string DrawInvalidPicture() {
  constexpr int kSize = 16;
  TRasterImage r;
  r.Width = r.Height = kSize;
  r.Pixels.assign(kSize * kSize, MakeARGB(255, 255, 255, 255));
  const std::uint32_t red = MakeARGB(255, 0xE0, 0, 0);
  const std::uint32_t grey = MakeARGB(255, 0x80, 0x80, 0x80);
  // Pixels are stored row by row, so (x, y) is at index y * 16 + x.
  auto set = [&](int x, int y, std::uint32_t c) { r.Pixels[static_cast<std::size_t>(y * kSize + x)] = c; };
  for (int i = 0; i < kSize; ++i) {
    set(i, 0, grey);
    set(i, kSize - 1, grey);
    set(0, i, grey);
    set(kSize - 1, i, grey);
  }
  // Two pixels thick, so the cross survives being shown at half size.
  constexpr int kFirst = 3, kLast = kSize - 4;
  // With kFirst = 3 and kLast = 12, each diagonal gets a second pixel beside it except at its last
  // step. At i = 12 the anti-diagonal is at x = 3, and 15 - 12 = 3 is not greater than 3, so both
  // strokes stay within columns 3 to 12.
  for (int i = kFirst; i <= kLast; ++i) {
    set(i, i, red);
    if (i < kLast) set(i + 1, i, red);
    set(kSize - 1 - i, i, red);
    if (kSize - 1 - i > kFirst) set(kSize - 2 - i, i, red);
  }
  return EncodeBMP(r);
}

}  // namespace

const std::string& InvalidPictureBytes() {
  static const std::string bytes = DrawInvalidPicture();
  return bytes;
}

const std::shared_ptr<const TRasterImage>& InvalidPicturePixels() {
  // The lambda runs once, at the first call. If the bytes fail to read or decode, the shared
  // raster is empty rather than partly filled.
  static const std::shared_ptr<const TRasterImage> pixels = [] {
    auto raster = std::make_shared<TRasterImage>();
    TPictureInfo info;
    std::string error;
    if (!codec::ReadBmpInfo(InvalidPictureBytes(), info, error) ||
        !codec::DecodeBmp(InvalidPictureBytes(), info, *raster, error))
      *raster = TRasterImage{};
    return raster;
  }();
  return pixels;
}

namespace {

class TUnreadablePicture : public TGraphic {
public:
  TUnreadablePicture(std::string className, std::string bytes)
      : className_(std::move(className)), bytes_(std::move(bytes)), shown_(CreateInvalidPicture()) {}
  // The copy clones shown_, so two copies never share one placeholder bitmap.
  TUnreadablePicture(const TUnreadablePicture& o)
      : TGraphic(o), className_(o.className_), bytes_(o.bytes_), shown_(o.shown_->Clone()) {}

  std::string ClassName() const override { return className_; }
  int Width() const override { return shown_->Width(); }
  int Height() const override { return shown_->Height(); }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TUnreadablePicture>(*this); }
  // Bytes that could not be read are not replaced by other bytes that cannot either.
  bool LoadFromBytes(std::string_view) override { return false; }
  std::string SaveToBytes() const override { return bytes_; }
  const TRasterImage& Pixels() const override { return shown_->Pixels(); }
  bool PixelsDecoded() const override { return shown_->PixelsDecoded(); }

private:
  std::string className_;
  std::string bytes_;
  std::unique_ptr<TGraphic> shown_;
};

}  // namespace

std::unique_ptr<TGraphic> CreateUnreadablePicture(std::string className, std::string bytes) {
  return std::make_unique<TUnreadablePicture>(std::move(className), std::move(bytes));
}

std::unique_ptr<TGraphic> CreateInvalidPicture() {
  auto bitmap = std::make_unique<TBitmap>();
  (void)bitmap->LoadFromBytes(InvalidPictureBytes());
  return bitmap;
}

}  // namespace pagora
