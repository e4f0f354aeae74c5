// Pictures in hex and binary form, the shppict/nonshppict choice, pictures that fail to
// decode, and embedded objects.
#include <gtest/gtest.h>

#include "RTFRecorder.h"

namespace pagora::test {
namespace {

using Events = std::vector<std::string>;

// A 2 x 1 PNG (a red and a blue pixel).
const std::string kPngHex =
    "89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd0000000d49444154789c63f8cf0004ff01070001ff"
    "e2239e590000000049454e44ae426082";

std::string Unhex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// A 1 x 1 24-bit DIB (header and one padded row) of one green pixel.
const std::string kDibHex = "28000000010000000100000001001800000000000400000000000000000000000000000000000000"
                            "00ff0000";

// Bare WMF records (no placeable header) that only stretch that DIB.
const std::string kWmfHex =
    "01000900000330000000000024000000000024000000430f2000cc0000000100010000000000010001000000000028000000010000000100"
    "00000100180000000000040000000000000000000000000000000000000000ff0000030000000000";

struct PictureCase {
  const char* Name;
  std::string Rtf;
  Events Expected;
};

TEST(RTFPictureTest, PicturesAsEvents) {
  const PictureCase cases[] = {
      {"hex PNG", R"({\rtf1 a{\pict\pngblip\picw2\pich1 )" + kPngHex + "}b}", {"C:a", "pictC:TPNGObject:2x1", "C:b"}},
      // Line breaks and spaces inside hex data are not data.
      {"hex with breaks",
       "{\\rtf1 {\\pict\\pngblip " + kPngHex.substr(0, 30) + "\r\n " + kPngHex.substr(30) + "}}",
       {"pictC:TPNGObject:2x1"}},
      {"binary PNG", R"({\rtf1 {\pict\pngblip\bin70 )" + Unhex(kPngHex) + "}x}", {"pictC:TPNGObject:2x1", "C:x"}},
      {"DIB", R"({\rtf1 {\pict\dibitmap0\picw1\pich1 )" + kDibHex + "}}", {"pictC:TBitmap:1x1"}},
      {"DDB, one bit",
       R"({\rtf1 {\pict\wbitmap0\picw8\pich2\wbmbitspixel1\wbmplanes1\wbmwidthbytes2 0f00f000}})",
       {"pictC:TBitmap:8x2"}},
      {"DDB shorter than its size",
       R"({\rtf1 {\pict\wbitmap0\picw80000\pich80000\wbmwidthbytes10000 00}x})",
       {"pictC:none", "C:x"}},
      {"metafile that wraps a bitmap",
       R"({\rtf1 {\pict\wmetafile8\picw26\pich26\picwgoal15\pichgoal15 )" + kWmfHex + "}}",
       {"pictC:TBitmap:1x1"}},
      // The picture starts a paragraph when it comes first in it.
      {"position", R"({\rtf1 a\par{\pict\pngblip )" + kPngHex + "}}", {"C:a", "pictP:TPNGObject:2x1"}},
      // A picture that does not decode is reported without a graphic and the rest is read.
      {"undecodable", R"({\rtf1 {\pict\pngblip 00112233}x})", {"pictC:none", "C:x"}},
      {"no codec: the bytes only", R"({\rtf1 {\pict\macpict 0011}})", {"pictC:none"}},
      // With the shape picture taken, its plain alternative is skipped.
      {"shppict taken",
       R"({\rtf1 {\*\shppict{\pict\pngblip )" + kPngHex + R"(}}{\nonshppict{\pict\wmetafile8 0011}}x})",
       {"pictC:TPNGObject:2x1", "C:x"}},
  };
  for (const PictureCase& c : cases) {
    RTFRecorder r;
    EXPECT_EQ(r.Read(c.Rtf), rteOK) << c.Name;
    EXPECT_EQ(r.Events, c.Expected) << c.Name;
  }
}

TEST(RTFPictureTest, PictureDataAndSizes) {
  RTFRecorder r;
  ASSERT_EQ(r.Read(R"({\rtf1 {\pict\pngblip\picw2\pich1\picwgoal1440\pichgoal720\picscalex50 )" + kPngHex + "}}"),
            rteOK);
  ASSERT_EQ(r.Pictures.size(), 1u);
  const TPGRTFPicture& p = r.Pictures[0];
  EXPECT_EQ(p.Kind, TPGRTFPictureKind::PNG);
  EXPECT_EQ(p.Data, Unhex(kPngHex));
  EXPECT_EQ(p.DisplayWidth, 96);
  EXPECT_EQ(p.DisplayHeight, 48);
  EXPECT_EQ(p.ScaleX, 50);
  EXPECT_TRUE(p.Error.empty());
  ASSERT_EQ(r.Read(R"({\rtf1 {\pict\pngblip 0011}})"), rteOK);
  EXPECT_FALSE(r.Pictures.back().Error.empty());
}

TEST(RTFPictureTest, MetafileBitmapsAreExtractedOnlyWhenAsked) {
  RTFRecorder r;
  r.Connect();
  r.Reader.ExtractMetafileBitmaps = false;
  r.Events.clear();
  ASSERT_EQ(r.Reader.ReadFromString(R"({\rtf1 {\pict\wmetafile8\picw2540\pich1270 )" + kWmfHex +
                                    R"(}{\pict\wmetafile1\picw1\pich1\picwgoal1440\pichgoal720 )" + kWmfHex + "}}"),
            rteOK);
  // Mapping mode 8 gives the size in hundredths of a millimetre; mode 1 takes the goal size.
  EXPECT_EQ(r.Events, (Events{"pictC:TMetafile:96x48", "pictC:TMetafile:96x48"}));
}

TEST(RTFPictureTest, RefusedShapePictureLeavesTheAlternative) {
  RTFRecorder r;
  r.InsertPictures = false;
  EXPECT_EQ(r.Read(R"({\rtf1 {\*\shppict{\pict\pngblip )" + kPngHex + R"(}}{\nonshppict{\pict\pngblip )" + kPngHex +
                   "}}}"),
            rteOK);
  EXPECT_EQ(r.Events, (Events{"pictC:TPNGObject:2x1", "pictC:TPNGObject:2x1"}));
  ASSERT_EQ(r.Pictures.size(), 2u);
  EXPECT_TRUE(r.Pictures[0].InShapePicture);
  EXPECT_FALSE(r.Pictures[1].InShapePicture);
}

TEST(RTFPictureTest, WithoutAHandlerPicturesAreSkipped) {
  RTFRecorder r;
  r.Connect();
  r.Reader.OnNewPicture = nullptr;
  EXPECT_EQ(r.Reader.ReadFromString(R"({\rtf1 a{\pict\pngblip 0011}b})"), rteOK);
  EXPECT_EQ(r.Events, (Events{"C:ab"}));
}

TEST(RTFPictureTest, ObjectsAndTheirResults) {
  const char* rtf = R"({\rtf1 {\object\objemb\objw100\objh50{\*\objclass Paint}{\*\objdata 01020304}{\result res}}x})";
  for (const auto& [handler, inserted, expected] :
       {std::tuple{false, false, Events{"C:resx"}}, std::tuple{true, false, Events{"obj:0:4", "C:res", "C:x"}},
        std::tuple{true, true, Events{"obj:0:4", "C:x"}}}) {
    RTFRecorder r;
    r.Connect();
    TPGRTFObject seen;
    if (handler)
      r.Reader.OnNewObject = [&, inserted = inserted](TPGRTFReader&, const TPGRTFObject& o, TPGRTFPosition, bool& ins) {
        r.Events.push_back("obj:" + std::to_string(static_cast<int>(o.Kind)) + ":" + std::to_string(o.Data.size()));
        seen = o;
        ins = inserted;
      };
    EXPECT_EQ(r.Reader.ReadFromString(rtf), rteOK);
    EXPECT_EQ(r.Events, expected) << handler << inserted;
    if (handler) {
      EXPECT_EQ(seen.Data, "\x01\x02\x03\x04");
      EXPECT_EQ(seen.Width, 100);
      EXPECT_EQ(seen.Height, 50);
    }
  }
}

}  // namespace
}  // namespace pagora::test
