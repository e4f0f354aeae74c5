// Pictures within memory bounds: no picture claims more than the pixel limit, and the
// decoded rasters of pictures share a budget, beyond which the least recently drawn are
// released, and a picture too large alone is reduced or replaced, its bytes untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestUtil.h"
#include "TestImages.h"
#include "graphics/ImageLimits.h"
#include "graphics/InvalidPicture.h"
#include "graphics/PictureCache.h"
#include "graphics/Pictures.h"
#include "graphics/codecs/Codecs.h"

namespace pagora::test {
namespace {

using namespace testimg;

constexpr std::size_t kPixelBytes = 4;

// A run-length bitmap that declares width x height and holds a few runs and the end.
std::string RleBitmap(int width, int height, int bitCount = 8, bool fileHeader = true) {
  BmpParts s;
  s.Width = width, s.Height = height, s.BitCount = bitCount, s.Compression = bitCount == 8 ? 1 : 2;
  s.Palette = {0x000000, 0xFFFFFF};
  s.Bits = std::string("\x10\x01\x10\x00\x00\x01", 6);
  s.FileHeader = fileHeader;
  return MakeBmp(s);
}

// The bomb a user found: 16384 x 16384 pixels, a gigabyte decoded, in a few bytes.
TEST(PictureBudgetTest, RunLengthBombFailsBeforeAllocating) {
  const std::string bomb = RleBitmap(16384, 16384);
  ASSERT_LT(bomb.size(), 100u);
  auto cache = std::make_shared<TPictureCache>();
  TBitmap bmp;
  bmp.SetPictureCache(cache);
  EXPECT_FALSE(bmp.LoadFromBytes(bomb));
  EXPECT_NE(bmp.LastError().find("exceed the limit"), std::string::npos) << bmp.LastError();
  EXPECT_TRUE(bmp.Pixels().Empty());
  EXPECT_EQ(cache->PeakBytes(), 0u);

  // The decoder refuses on its own too, before the raster exists.
  TPictureInfo info;
  info.Format = TPictureFormat::BMP, info.Width = info.Height = 16384;
  TRasterImage raster;
  std::string error;
  EXPECT_FALSE(codec::DecodeBmp(bomb, info, raster, error));
  EXPECT_EQ(raster.Pixels.capacity(), 0u);
  EXPECT_NE(error.find("exceed the limit"), std::string::npos) << error;
}

// Minimal PNG and GIF headers; the readers look at the sizes before any checksum or data.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  auto chunk = [](const std::string& type, const std::string& data) {
    std::string c;
    for (const int shift : {24, 16, 8, 0}) c.push_back(static_cast<char>((data.size() >> shift) & 0xFF));
    return c + type + data + std::string(4, '\0');
  };
  std::string ihdr;
  for (const std::uint32_t v : {width, height})
    for (const int shift : {24, 16, 8, 0}) ihdr.push_back(static_cast<char>((v >> shift) & 0xFF));
  ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1-bit gray
  return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", std::string(9000, 'x'));
}
std::string GifClaiming(int screenWidth, int screenHeight, int frameWidth, int frameHeight) {
  std::string s = "GIF89a";
  Put16(s, static_cast<std::uint32_t>(screenWidth)), Put16(s, static_cast<std::uint32_t>(screenHeight));
  s += std::string("\0\0\0,\0\0\0\0", 8);
  Put16(s, static_cast<std::uint32_t>(frameWidth)), Put16(s, static_cast<std::uint32_t>(frameHeight));
  s += std::string("\0\x02", 2);
  for (int i = 0; i < 40; ++i) s += std::string("\xFF", 1) + std::string(255, '\0');
  return s + std::string("\0;", 2);
}
// A header only: the icon reader judges the image by it.
std::string IcoClaiming(int width, int height) {
  BmpParts s;
  s.Width = width, s.Height = 2 * height, s.BitCount = 32, s.FileHeader = false;
  return MakeIco({{MakeBmp(s), 0, 0, 32}});
}
std::string JpegClaiming(int width, int height) {
  JpegParts p;
  p.Width = p.Height = 8, p.Components = 1, p.Samples.assign(64, 128);
  std::string j = EncodeJpeg(p);
  const std::size_t sof = j.find("\xFF\xC0");
  j[sof + 5] = static_cast<char>(height >> 8), j[sof + 6] = static_cast<char>(height & 0xFF);
  j[sof + 7] = static_cast<char>(width >> 8), j[sof + 8] = static_cast<char>(width & 0xFF);
  return j;
}

// One pixel past the limit in each reader; the message comes before any data check.
TEST(PictureBudgetTest, EachReaderRefusesSizesOverTheLimit) {
  BmpParts plain;
  plain.Width = 8192, plain.Height = 8193, plain.BitCount = 24;
  BmpParts bitfields = plain;
  bitfields.BitCount = 16, bitfields.Compression = 3, bitfields.Masks = {0xF800, 0x07E0, 0x001F};
  BmpParts topDown = plain;
  topDown.Height = -8193;
  struct Case {
    const char* Name;
    std::string Bytes;
  };
  const std::vector<Case> cases = {
      {"BMP 24 bits", MakeBmp(plain)},
      {"BMP bit fields", MakeBmp(bitfields)},
      {"BMP top-down", MakeBmp(topDown)},
      {"BMP RLE8", RleBitmap(8192, 8193)},
      {"BMP RLE4", RleBitmap(8193, 8192, 4)},
      {"BMP wider than a side may be", RleBitmap(32769, 1)},
      {"ICO bitmap image", IcoClaiming(8192, 8193)},
      {"ICO PNG image", MakeIco({{PngClaiming(8192, 8193), 0, 0, 1}})},
      {"PNG", PngClaiming(8192, 8193)},
      {"GIF frame", GifClaiming(8192, 8193, 8192, 8193)},
      {"GIF screen", GifClaiming(8192, 8193, 16, 16)},
      // A JPEG decodes at a reduced scale, so only its sides are bounded.
      {"JPEG", JpegClaiming(32769, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto cache = std::make_shared<TPictureCache>();
    TBitmap g;
    g.SetPictureCache(cache);
    EXPECT_FALSE(g.LoadFromBytes(c.Bytes));
    EXPECT_NE(g.LastError().find("exceed the limit"), std::string::npos) << g.LastError();
    EXPECT_TRUE(g.Pixels().Empty());
    EXPECT_EQ(cache->PeakBytes(), 0u);
  }
}

// A metafile around such a bitmap shows the placeholder in the metafile's size.
TEST(PictureBudgetTest, MetafileAroundAnOversizedBitmapShowsThePlaceholder) {
  const std::string dib = RleBitmap(16384, 16384, 8, false);
  const std::string bmi = dib.substr(0, dib.size() - 6), bits = dib.substr(dib.size() - 6);
  const std::string emf = MakeEmf({0, 0, 5080, 2540}, {EmfStretchDibits(bmi, bits, 16384, 16384)});
  auto cache = std::make_shared<TPictureCache>();
  TMetafile mf;
  mf.SetPictureCache(cache);
  ASSERT_TRUE(mf.LoadFromBytes(emf)) << mf.LastError();
  EXPECT_EQ(mf.ExtractBitmap(), nullptr);
  const TRasterImage& r = mf.Pixels();
  EXPECT_EQ(r.Width, mf.Width());
  EXPECT_EQ(r.Height, mf.Height());
  EXPECT_LE(cache->PeakBytes(), std::size_t{192} * 96 * kPixelBytes);
  EXPECT_EQ(mf.SaveToBytes(), emf);
}

// An 8 x 8 bitmap, one colour, so that a picture's pixels tell which picture it is.
std::string FlatBmp(std::uint32_t rgb) {
  BmpParts s;
  s.Width = s.Height = 8, s.BitCount = 24;
  s.Bits = PackDibRows(8, 8, 24, [&](int, int) { return rgb; });
  return MakeBmp(s);
}
constexpr std::size_t kFlatBytes = 8 * 8 * kPixelBytes;

TEST(PictureBudgetTest, LeastRecentlyDrawnRastersAreReleasedAndComeBack) {
  // Room for three of the four pictures.
  auto cache = std::make_shared<TPictureCache>(3 * kFlatBytes + 10);
  const std::uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
  std::vector<std::unique_ptr<TBitmap>> pictures;
  for (const std::uint32_t c : colours) {
    pictures.push_back(std::make_unique<TBitmap>());
    pictures.back()->SetPictureCache(cache);
    ASSERT_TRUE(pictures.back()->LoadFromBytes(FlatBmp(c)));
  }
  auto draw = [&](int i) {
    const TRasterImage& r = pictures[static_cast<std::size_t>(i)]->Pixels();
    return RasterIs(r, 8, 8, [&](int, int) { return 0xFF000000u | colours[i]; });
  };
  auto held = [&] {
    std::string s;
    for (const auto& p : pictures) s += p->PixelsDecoded() ? '+' : '-';
    return s;
  };
  EXPECT_TRUE(draw(0));
  EXPECT_TRUE(draw(1));
  EXPECT_TRUE(draw(2));
  EXPECT_EQ(held(), "+++-");
  EXPECT_TRUE(draw(0));  // now 1 is the least recently drawn
  EXPECT_TRUE(draw(3));
  EXPECT_EQ(held(), "+-++");
  EXPECT_TRUE(draw(1));  // decoded again
  EXPECT_EQ(held(), "++-+");
  EXPECT_EQ(cache->UsedBytes(), 3 * kFlatBytes);
  EXPECT_LE(cache->PeakBytes(), cache->Budget());

  // A transparent picture's keyed copy counts as well.
  pictures[1]->SetTransparent(true);
  EXPECT_EQ(pictures[1]->DisplayPixels().At(0, 0), 0u);
  EXPECT_EQ(cache->UsedBytes(), 3 * kFlatBytes);
  EXPECT_EQ(cache->HeldRasters(), 2u);

  // A smaller budget releases at once; destroyed pictures leave the cache.
  cache->SetBudget(kFlatBytes);
  EXPECT_LE(cache->UsedBytes(), kFlatBytes);
  pictures.clear();
  EXPECT_EQ(cache->UsedBytes(), 0u);
  EXPECT_EQ(cache->HeldRasters(), 0u);
}

TEST(PictureBudgetTest, ClonesShareTheDecodedRasterAndItsBudget) {
  auto cache = std::make_shared<TPictureCache>();
  TBitmap original;
  original.SetPictureCache(cache);
  ASSERT_TRUE(original.LoadFromBytes(FlatBmp(0x123456)));
  const auto copy = original.Clone();
  (void)copy->Pixels();
  EXPECT_TRUE(original.PixelsDecoded());
  EXPECT_EQ(cache->UsedBytes(), kFlatBytes);
  EXPECT_EQ(&original.Pixels(), &copy->Pixels());
}

// A 32 x 32 JPEG of four flat quadrants.
std::string QuadrantJpeg() {
  JpegParts s;
  s.Width = s.Height = 32;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const std::uint8_t v = (y < 16 ? 40 : 200) + (x < 16 ? 0 : 40);
      s.Samples.insert(s.Samples.end(), {v, v, v});
    }
  return EncodeJpeg(s);
}

TEST(PictureBudgetTest, JpegLargerThanItsBudgetDecodesAtAReducedScale) {
  const std::string bytes = QuadrantJpeg();
  struct Case {
    std::size_t BudgetPixels;
    int Side;  // of the raster; 0: the invalid picture
  };
  const std::vector<Case> cases = {{32 * 32, 32}, {32 * 32 - 1, 16}, {16 * 16, 16}, {15 * 15, 8},
                                   {8 * 8, 8},    {4 * 4, 4},        {3 * 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.BudgetPixels);
    auto cache = std::make_shared<TPictureCache>(c.BudgetPixels * kPixelBytes);
    TJPEGImage jpeg;
    jpeg.SetPictureCache(cache);
    ASSERT_TRUE(jpeg.LoadFromBytes(bytes)) << jpeg.LastError();
    const TRasterImage& r = jpeg.Pixels();
    EXPECT_EQ(jpeg.Width(), 32);  // shown at its own size, the raster stretched
    EXPECT_EQ(jpeg.SaveToBytes(), bytes);
    EXPECT_LE(cache->PeakBytes(), cache->Budget());
    if (c.Side == 0) {
      EXPECT_EQ(&r, InvalidPicturePixels().get());
      EXPECT_NE(jpeg.LastError().find("do not fit"), std::string::npos) << jpeg.LastError();
      EXPECT_EQ(cache->UsedBytes(), 0u);
      continue;
    }
    ASSERT_EQ(r.Width, c.Side);
    ASSERT_EQ(r.Height, c.Side);
    const int q = c.Side / 4;  // the middle of each quadrant
    EXPECT_TRUE(PixelNear(r.At(q, q), 0xFF282828u, 8));
    EXPECT_TRUE(PixelNear(r.At(3 * q, 3 * q), 0xFFF0F0F0u, 8));
  }
}

TEST(PictureBudgetTest, JpegReductionIsTheLeastThatFits) {
  struct Case {
    std::int64_t Width, Height, MaxPixels;
    int Reduction;
  };
  const std::vector<Case> cases = {
      {8192, 8192, kMaxImagePixels, 1},
      {8193, 8192, kMaxImagePixels, 2},
      {16384, 16384, kMaxImagePixels, 2},
      {32768, 32768, kMaxImagePixels, 4},
      {9, 9, 4, 8},
      {9, 9, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << " in " << c.MaxPixels);
    EXPECT_EQ(codec::JpegReduction(c.Width, c.Height, c.MaxPixels), c.Reduction);
  }
}

// Over the limit for any picture: accepted, since the decode will be reduced; with a
// budget too small even for 1/8 it shows the invalid picture without decoding.
TEST(PictureBudgetTest, JpegOverThePixelLimitLoads) {
  std::string bytes = JpegClaiming(9000, 9000);
  bytes.insert(bytes.size() - 2, std::string(160 << 10, '\0'));  // enough scan data for that many blocks
  auto cache = std::make_shared<TPictureCache>(64 * 64 * kPixelBytes);
  TJPEGImage jpeg;
  jpeg.SetPictureCache(cache);
  ASSERT_TRUE(jpeg.LoadFromBytes(bytes)) << jpeg.LastError();
  EXPECT_EQ(jpeg.Width(), 9000);
  EXPECT_EQ(&jpeg.Pixels(), InvalidPicturePixels().get());
  EXPECT_EQ(cache->PeakBytes(), 0u);
  EXPECT_EQ(jpeg.SaveToBytes(), bytes);
}

TEST(PictureBudgetTest, PictureThatAloneExceedsTheBudgetShowsTheInvalidPicture) {
  const std::string bytes = FlatBmp(0x00FF00);
  auto cache = std::make_shared<TPictureCache>(kFlatBytes - 1);
  TBitmap bmp;
  bmp.SetPictureCache(cache);
  bmp.SetTransparent(true);
  ASSERT_TRUE(bmp.LoadFromBytes(bytes));
  EXPECT_EQ(&bmp.Pixels(), InvalidPicturePixels().get());
  EXPECT_EQ(&bmp.DisplayPixels(), InvalidPicturePixels().get());  // not keyed: it is not the picture
  EXPECT_EQ(bmp.Width(), 8);
  EXPECT_EQ(cache->PeakBytes(), 0u);
  EXPECT_EQ(bmp.SaveToBytes(), bytes);
  // With room, the same picture decodes.
  cache->SetBudget(kFlatBytes);
  EXPECT_TRUE(RasterIs(bmp.Pixels(), 8, 8, [](int, int) { return 0xFF00FF00u; }));
}

}  // namespace
}  // namespace pagora::test
