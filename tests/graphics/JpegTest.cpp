/*
 * Checks TJPEGImage on small files made by EncodeJpeg: grey, YCbCr, inverted CMYK, progressive and
 * arithmetic-coded images, then floods of scans, truncation and forged frame sizes. The 32 x 32
 * test picture has four flat 16 x 16 quadrants, and ExpectQuadrants samples 16 points away from
 * their borders within a tolerance per channel. Split cuts an encoded file into its header, its
 * scans and its end, so that tests can repeat or truncate scans. SetSize patches the frame
 * header's size fields in place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GraphicsTestUtil.h"
#include "TestImages.h"
#include "graphics/Pictures.h"

namespace pagora::test {
namespace {

using testimg::EncodeJpeg;
using testimg::JpegParts;

// Four flat 16 x 16 quadrants, so that chroma subsampling and the DCT keep the colours.
constexpr int kSize = 32;
// Quadrant colours in the order top-left, top-right, bottom-left, bottom-right.
const std::uint32_t kQuadrants[4] = {0xFFE01010u, 0xFF10C020u, 0xFF2030D0u, 0xFFF0F0F0u};
// The lower half counts 2 and the right half counts 1; for example (20, 4) gives 0 * 2 + 1 = 1,
// the second colour.
std::uint32_t QuadrantAt(int x, int y) { return kQuadrants[(y >= 16) * 2 + (x >= 16)]; }

JpegParts Colour(int components) {
  JpegParts s;
  s.Width = s.Height = kSize;
  s.Components = components;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const std::uint32_t p = QuadrantAt(x, y);
      const unsigned r = RedOf(p), g = GreenOf(p), b = BlueOf(p);
      if (components == 1) {
        // A grey file carries the green channel as its only sample, and ExpectQuadrants compares
        // against that.
        s.Samples.push_back(static_cast<std::uint8_t>(g));
      } else if (components == 3) {
        s.Samples.insert(s.Samples.end(),
                         {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
      } else {
        // Inverted CMYK with no black, as Adobe applications write it.
        s.Samples.insert(s.Samples.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                           static_cast<std::uint8_t>(b), 255});
      }
    }
  }
  return s;
}

void ExpectQuadrants(const TRasterImage& r, bool gray) {
  ASSERT_EQ(r.Width, kSize);
  ASSERT_EQ(r.Height, kSize);
  // Points 4 and 12 fall in the first quadrant and 20 and 28 in the second. Each sits in the
  // middle of an 8 x 8 block, away from the quadrant borders where lossy coding blurs colours.
  for (const int y : {4, 12, 20, 28}) {
    for (const int x : {4, 12, 20, 28}) {
      std::uint32_t want = QuadrantAt(x, y);
      // A grey image decodes to three equal channels, so the expected value repeats the green
      // sample.
      if (gray) want = MakeARGB(255, GreenOf(want), GreenOf(want), GreenOf(want));
      EXPECT_TRUE(PixelNear(r.At(x, y), want, 6)) << "at " << x << ", " << y;
    }
  }
}

TEST(JpegTest, DecodesGrayColourCmykProgressiveAndArithmetic) {
  struct Case {
    const char* Name;
    JpegParts Image;
  };
  std::vector<Case> cases = {{"gray", Colour(1)}, {"YCbCr", Colour(3)}, {"Adobe CMYK", Colour(4)}};
  cases.push_back({"progressive", Colour(3)});
  cases.back().Image.Progressive = true;
  cases.push_back({"arithmetic", Colour(3)});
  cases.back().Image.Arithmetic = true;
  for (Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Highest quality keeps the flat colours within the tolerance of 6.
    c.Image.Quality = 100;
    TJPEGImage jpeg;
    ASSERT_TRUE(jpeg.LoadFromBytes(EncodeJpeg(c.Image))) << jpeg.LastError();
    EXPECT_EQ(jpeg.Width(), kSize);
    EXPECT_EQ(jpeg.Height(), kSize);
    ExpectQuadrants(jpeg.Pixels(), c.Image.Components == 1);
  }
}

// Splits a JPEG into the part before its first scan, the scans (each SOS segment with
// its entropy data) and the rest (EOI).
struct Segments {
  std::string Head;
  std::vector<std::string> Scans;
  std::string Tail;
};
Segments Split(const std::string& j) {
  Segments p;
  // Starts after the 2-byte start-of-image marker. Each segment is 2 marker bytes plus a
  // big-endian length that counts its own 2 bytes, so pos hops from marker to marker until it
  // reaches the 0xDA start of scan.
  std::size_t pos = 2;
  auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(j[i]); };
  while (pos + 4 <= j.size() && u8(pos + 1) != 0xDA) pos += 2 + (u8(pos + 2) << 8 | u8(pos + 3));
  p.Head = j.substr(0, pos);
  while (pos + 1 < j.size() && u8(pos + 1) == 0xDA) {
    std::size_t end = pos + 2 + (u8(pos + 2) << 8 | u8(pos + 3));
    // Entropy data ends at the first 0xFF followed by a byte that is neither 0 (a stuffed 0xFF)
    // nor a restart marker from 0xD0 to 0xD7.
    while (end + 1 < j.size() && !(u8(end) == 0xFF && u8(end + 1) != 0 && (u8(end + 1) < 0xD0 || u8(end + 1) > 0xD7)))
      ++end;
    p.Scans.push_back(j.substr(pos, end - pos));
    pos = end;
    // Tables between scans (DHT) are kept with the scan before them.
    while (pos + 4 <= j.size() && u8(pos + 1) != 0xDA && u8(pos + 1) != 0xD9) {
      // Whole segments are copied by their length, so repeating a scan also repeats the tables it
      // relies on.
      const std::size_t len = 2 + (u8(pos + 2) << 8 | u8(pos + 3));
      p.Scans.back() += j.substr(pos, len);
      pos += len;
    }
  }
  // Whatever follows the last scan, normally just the end-of-image marker.
  p.Tail = j.substr(pos);
  return p;
}

TEST(JpegTest, TooManyScansFailTheDecode) {
  // A progressive file has several scans; repeating the last refinement 150 more times pushes the
  // count past the decoder's limit.
  JpegParts image = Colour(3);
  image.Progressive = true;
  const Segments parts = Split(EncodeJpeg(image));
  ASSERT_GE(parts.Scans.size(), 5u);
  std::string bytes = parts.Head;
  for (const std::string& s : parts.Scans) bytes += s;
  for (int i = 0; i < 150; ++i) bytes += parts.Scans.back();  // the same refinement, again and again
  bytes += parts.Tail;
  TJPEGImage jpeg;
  // The load itself is accepted; the failure shows as empty pixels, with the reason in LastError.
  ASSERT_TRUE(jpeg.LoadFromBytes(bytes)) << jpeg.LastError();
  EXPECT_TRUE(jpeg.Pixels().Empty());
  EXPECT_NE(jpeg.LastError().find("too many scans"), std::string::npos) << jpeg.LastError();
}

TEST(JpegTest, CutShortDecodesWhatIsThere) {
  const std::string full = EncodeJpeg(Colour(3));
  const Segments parts = Split(full);
  // Cut in the middle of the scan: the missing blocks are filled in.
  const std::string cut = full.substr(0, parts.Head.size() + parts.Scans[0].size() / 2);
  TJPEGImage jpeg;
  ASSERT_TRUE(jpeg.LoadFromBytes(cut)) << jpeg.LastError();
  const TRasterImage& r = jpeg.Pixels();
  ASSERT_EQ(r.Width, kSize);
  // Pixel (4, 4) belongs to the first block coded, well before the cut, so its colour must still
  // be right.
  EXPECT_TRUE(PixelNear(r.At(4, 4), QuadrantAt(4, 4), 6));
}

void SetSize(std::string& j, int w, int h) {
  // Finds the first baseline start-of-frame marker. After it come a 2-byte length and a 1-byte
  // precision, so the height sits at +5 and +6 and the width at +7 and +8, big-endian.
  const std::size_t sof = j.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  j[sof + 5] = static_cast<char>(h >> 8), j[sof + 6] = static_cast<char>(h & 0xFF);
  j[sof + 7] = static_cast<char>(w >> 8), j[sof + 8] = static_cast<char>(w & 0xFF);
}

TEST(JpegTest, RefusesHeadersItCannotTrust) {
  const std::string good = EncodeJpeg(Colour(3));
  const Segments parts = Split(good);
  // wide breaks the width limit outright and huge passes the pixel limit. bomb stays within both
  // limits but claims far more blocks than its few bytes can code.
  std::string wide = good, huge = good, bomb = good;
  SetSize(wide, 40000, 8);
  SetSize(huge, 30000, 30000);
  SetSize(bomb, 4000, 4000);  // 375,000 blocks need at least 46 KB of data
  struct Case {
    const char* Name;
    std::string Bytes;
    const char* Message;
  };
  // Truncated files must fail with a reason containing the decoder's "JPEG:" text, and every
  // failure must leave the image empty.
  const std::vector<Case> cases = {
      {"start of image only", good.substr(0, 3), "JPEG:"},
      {"header without a scan", parts.Head + "\xFF\xD9", "JPEG:"},
      {"wider than the limit", wide, "exceed the limit"},
      // Over the pixel limit is allowed (the decode is reduced), but not in so few bytes.
      {"more pixels than the limit", huge, "too short"},
      {"a big picture in a few bytes", bomb, "too short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TJPEGImage jpeg;
    EXPECT_FALSE(jpeg.LoadFromBytes(c.Bytes));
    EXPECT_NE(jpeg.LastError().find(c.Message), std::string::npos) << jpeg.LastError();
    EXPECT_TRUE(jpeg.Empty());
  }
}

}  // namespace
}  // namespace pagora::test
