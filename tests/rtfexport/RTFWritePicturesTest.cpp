// Pictures and breaks written as RTF: every kind of picture reads back through the RTF
// import with its bytes or pixels and its shown size; the exact words of a picture and a
// break; pictures too large to hold as hex whole.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakeRTFWriteContext.h"
#include "graphics/InvalidPicture.h"
#include "graphics/Pictures.h"
#include "graphics/TestImages.h"
#include "model/CPGData.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "rtfexport/RTFWritePictures.h"
#include "rtfimport/RTFReaderProperties.h"

namespace pagora {
namespace {

using namespace testimg;

// Turns bytes into uppercase hex, two digits a byte with the high half first, so byte 0xA5 becomes
// "A5". The tests compare pictures through it, so a mismatch prints as readable digits, and
// WrittenWords builds its expected picture text with it.
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (const char c : bytes) {
    // The cast to unsigned char keeps bytes above 0x7F from shifting to a negative index where
    // char is signed.
    s += kDigits[static_cast<unsigned char>(c) >> 4];
    s += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return s;
}

// An RGB PNG whose pixels all differ; with noise, one that hardly compresses.
std::string Png(int width, int height, bool noise = false) {
  // A fixed seed makes the noisy picture the same on every run, so its size and compressibility do
  // not change between runs.
  std::uint32_t seed = 12345;
  PngParts parts;
  parts.Width = width;
  parts.Height = height;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        // The seed advances for every channel, but its bits from 16 up are used only with noise.
        // Without noise the byte is x*7 + y*13 + channel*29, cut to 8 bits; for example x=1, y=0,
        // channel=2 gives 65.
        seed = seed * 1103515245u + 12345u;
        row += static_cast<char>(noise ? seed >> 16 : x * 7 + y * 13 + channel * 29);
      }
    }
    // Each row holds width * 3 bytes, one each for R, G and B.
    parts.Rows.push_back(row);
  }
  return EncodePng(parts);
}

std::string Wmf() {
  // The test expects this metafile to be written as \picw2540\pich1270, half as tall as wide, like
  // its extent.
  const std::string extent = WmfRecord(0x020C, std::string("\xD0\x02\xA0\x05", 4));  // 1440 x 720 units
  const std::string line = WmfRecord(0x0213, std::string("\x10\x00\x20\x00", 4));    // a line: no lone bitmap
  return MakeWmf({extent, line}, true, 1440, 720, 1440);
}

// This uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
// returning void. On failure it prints LastError and still returns the graphic, which may hold
// nothing.
template <class T>
std::unique_ptr<TGraphic> Load(const std::string& bytes) {
  auto graphic = std::make_unique<T>();
  EXPECT_TRUE(graphic->LoadFromBytes(bytes)) << graphic->LastError();
  return graphic;
}

// Each test gets a fresh style sheet, document, reader and writer.
class RTFWritePicturesTest : public testing::Test {
protected:
  RTFWritePicturesTest() {
    // Graphic classes are registered before any picture is loaded or read back.
    RegisterAllGraphicClasses();
    settings.Style = &sheet;
    // The reader takes text and paragraph styles as pgrsUseSpecified.
    props.TextStyleMode = pgrsUseSpecified;
    props.ParaStyleMode = pgrsUseSpecified;
  }

  // Writes the picture item as the only thing in a document and reads it back.
  const TPGGraphicItemInfo* RoundTrip(const TPGGraphicItemInfo& item) {
    // The writer is reset so that Out and Document hold only this picture; a loop calls RoundTrip
    // once per case.
    writer = test::FakeRTFWriteContext();
    WritePictureRTF(writer, item);
    doc.Clear();
    std::istringstream in(writer.Document());
    EXPECT_EQ(props.ReadRTFStream(in, doc), rteOK);
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when there is a warning.
    EXPECT_TRUE(props.Warnings().empty()) << props.Warnings().front();
    // Null means the document did not hold exactly one item, or that item is not a picture; the
    // callers' ASSERT_NE covers both.
    if (doc.CountItems() != 1) return nullptr;
    return dynamic_cast<const TPGGraphicItemInfo*>(&doc.ItemAt(0));
  }

  // Takes ownership of the graphic. A shown side of 0 stands for the natural size, as the "natural
  // size" and "only the height changes" cases use it.
  static std::unique_ptr<TPGGraphicItemInfo> Item(std::unique_ptr<TGraphic> graphic, int shownWidth = 0,
                                                  int shownHeight = 0) {
    auto item = std::make_unique<TPGGraphicItemInfo>();
    item->Image = std::move(graphic);
    item->ShownWidth = shownWidth;
    item->ShownHeight = shownHeight;
    return item;
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  // doc is declared after sheet and settings, so both exist when it is built; settings.Style
  // points at sheet.
  TCustomPGData doc{&settings};
  TPGRTFReaderProperties props;
  test::FakeRTFWriteContext writer;
};

const std::vector<std::uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// A 3 x 2 GIF of the four colours; transparentIndex -1 for none.
std::string Gif(int transparentIndex) {
  GifFrame frame;
  frame.Width = 3;
  frame.Height = 2;
  // The indexes are in row order, 0,1,2 then 3,2,1, so all four palette entries are used.
  frame.Indexes = {0, 1, 2, 3, 2, 1};
  // A transparentIndex of 2 makes the third palette entry transparent.
  frame.TransparentIndex = transparentIndex;
  GifParts parts;
  parts.ScreenWidth = 3;
  parts.ScreenHeight = 2;
  parts.Palette = kPalette;
  parts.Frames = {frame};
  return EncodeGif(parts);
}

TEST_F(RTFWritePicturesTest, EveryKindReadsBack) {
  // Bytes compares the saved files, Pixels the decoded pixels, and Records only the metafile
  // records and width, for pictures whose bytes may change in transit.
  enum class Same { Bytes, Pixels, Records };
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TGraphic>()> make;
    const char* kindWord;
    const char* classBack;
    Same same;
  };
  const Case cases[] = {
      {"PNG keeps its bytes", [] { return Load<TPNGObject>(Png(3, 2)); }, "\\pngblip", "TPNGObject", Same::Bytes},
      {"JPEG keeps its bytes",
       [] {
         // The JPEG is 8 x 8 with 3 channels, which takes 192 bytes, all set to 0x80.
         return Load<TJPEGImage>(EncodeJpeg({8, 8, 3, std::vector<std::uint8_t>(192, 0x80)}));
       },
       "\\jpegblip", "TJPEGImage", Same::Bytes},
      {"a PNG held by another class", [] { return Load<TBitmap>(Png(2, 2)); }, "\\pngblip", "TPNGObject", Same::Bytes},
      {"a BMP keeps its palette and bytes",
       [] {
         BmpParts bmp;
         bmp.Width = 3, bmp.Height = 2, bmp.BitCount = 8, bmp.Palette = kPalette, bmp.ClrUsed = 4;
         // (x + y) % 4 keeps every index within the four palette entries. Three one-byte pixels
         // are padded to a 4-byte row, hence \wbmwidthbytes4.
         bmp.Bits = PackDibRows(3, 2, 8, [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 4); });
         return Load<TBitmap>(MakeBmp(bmp));
       },
       "\\dibitmap0\\wbmwidthbytes4", "TBitmap", Same::Bytes},
      {"a BMP whose bits do not follow its header is converted",
       [] {
         BmpParts bmp;
         // The expected row widths for converted pictures are 8 for this 2-pixel picture and 12
         // for the 3-pixel GIFs, which is four bytes a pixel.
         bmp.HeaderSize = 12, bmp.Width = 2, bmp.Height = 2, bmp.BitCount = 8, bmp.Palette = kPalette;
         // x + 2*y gives the indexes 0 to 3 across the 2 x 2 picture.
         bmp.Bits = PackDibRows(2, 2, 8, [](int x, int y) { return static_cast<std::uint32_t>(x + 2 * y); });
         return Load<TBitmap>(MakeBmp(bmp));
       },
       "\\dibitmap0\\wbmwidthbytes8", "TBitmap", Same::Pixels},
      {"a GIF is converted", [] { return Load<TGIFImage>(Gif(-1)); }, "\\dibitmap0\\wbmwidthbytes12", "TBitmap",
       Same::Pixels},
      {"a GIF with a transparent colour keeps it", [] { return Load<TGIFImage>(Gif(2)); },
       "\\dibitmap0\\wbmwidthbytes12", "TBitmap", Same::Pixels},
      {"a Windows metafile keeps its records", [] { return Load<TMetafile>(Wmf()); },
       "\\wmetafile8\\picw2540\\pich1270", "TMetafile", Same::Records},
      {"an enhanced metafile keeps its bytes",
       [] {
         // The enhanced metafile's bounds of 5080 by 2540 appear unchanged as \picw5080\pich2540.
         return Load<TMetafile>(MakeEmf({0, 0, 5080, 2540}, {}));
       },
       "\\emfblip\\picw5080\\pich2540", "TMetafile", Same::Bytes},
      {"a picture that cannot be read is written as what it shows",
       [] { return CreateUnreadablePicture("TGIFImage", "not a picture"); }, "\\dibitmap0", "TBitmap", Same::Pixels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto owned = Item(c.make());
    const TPGGraphicItemInfo& item = *owned;
    const TGraphic& source = *item.Image;
    const TPGGraphicItemInfo* back = RoundTrip(item);
    // When the read fails, the first 200 characters of the written RTF are printed.
    ASSERT_NE(back, nullptr) << writer.Out.substr(0, 200);
    EXPECT_NE(writer.Out.find(c.kindWord), std::string::npos) << writer.Out.substr(0, 200);
    const TGraphic& read = *back->Image;
    EXPECT_EQ(read.ClassName(), c.classBack);
    EXPECT_EQ(read.Width(), source.Width());
    EXPECT_EQ(read.Height(), source.Height());
    // Both the graphic's own size and the item's shown size must survive.
    EXPECT_EQ(back->ImageWidth(), item.ImageWidth());
    EXPECT_EQ(back->ImageHeight(), item.ImageHeight());
    switch (c.same) {
      case Same::Bytes: EXPECT_EQ(Hex(read.SaveToBytes()), Hex(source.SaveToBytes())); break;
      case Same::Pixels:
        EXPECT_EQ(read.Pixels().Width, source.Pixels().Width);
        EXPECT_EQ(read.Pixels().Pixels, source.Pixels().Pixels);
        break;
      case Same::Records:
        // Only the records and the width are compared here, not the whole bytes.
        EXPECT_EQ(Hex(dynamic_cast<const TMetafile&>(read).WMFRecords()),
                  Hex(dynamic_cast<const TMetafile&>(source).WMFRecords()));
        EXPECT_EQ(dynamic_cast<const TMetafile&>(read).MMWidth(), dynamic_cast<const TMetafile&>(source).MMWidth());
        break;
    }
  }
}

TEST_F(RTFWritePicturesTest, ShownSizeReadsBackExactly) {
  struct Case {
    const char* name;
    int shownWidth, shownHeight;
  };
  const Case cases[] = {
      {"natural size", 0, 0},
      {"doubled and halved", 600, 100},
      {"a whole percentage", 3, 2},
      {"one pixel wider than natural", 301, 200},
      {"no whole percentage fits", 1000, 7},
      {"only the height changes", 0, 199},
      {"wider than any reader shows", INT_MAX, 1},
  };
  // Natural size is 300 x 200. For the cases: 600 x 100 is 200% by 50%, 3 x 2 is 1%, and 1000 x 7
  // is 333.3% by 3.5%, which no whole percentage gives.
  const std::string png = Png(300, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The picture is loaded afresh for each case, because Item takes ownership of it.
    const auto owned = Item(Load<TPNGObject>(png), c.shownWidth, c.shownHeight);
    const TPGGraphicItemInfo& item = *owned;
    const TPGGraphicItemInfo* back = RoundTrip(item);
    ASSERT_NE(back, nullptr);
    // The import shows no side larger than 32767 pixels.
    EXPECT_EQ(back->ImageWidth(), std::min(item.ImageWidth(), 32767)) << writer.Out.substr(0, 100);
    EXPECT_EQ(back->ImageHeight(), item.ImageHeight()) << writer.Out.substr(0, 100);
  }

  // A metafile is shown at its goal size.
  const auto metafile = Item(Load<TMetafile>(Wmf()), 250, 33);
  const TPGGraphicItemInfo* back = RoundTrip(*metafile);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ImageWidth(), 250);
  EXPECT_EQ(back->ImageHeight(), 33);
}

// The exact words written for pictures and breaks.
TEST_F(RTFWritePicturesTest, WrittenWords) {
  const std::string png = Png(2, 1);
  // The PNG must be longer than 64 bytes so that its hex spans two lines.
  ASSERT_GT(png.size(), 64u);
  // 64 bytes a line.
  const std::string hex = "\r\n" + Hex(png.substr(0, 64)) + "\r\n" + Hex(png.substr(64));
  struct Case {
    const char* name;
    std::function<void(test::FakeRTFWriteContext&)> write;
    std::string expected;
  };
  // The temporary item lives until the end of the WritePictureRTF call's full expression, so it
  // outlives the write.
  const auto picture = [](const std::string& bytes, int shownWidth, int shownHeight) {
    return [=](test::FakeRTFWriteContext& w) {
      WritePictureRTF(w, *Item(Load<TPNGObject>(bytes), shownWidth, shownHeight));
    };
  };
  // The colour is added to the writer only when it is not clNone. Blue then gets index 1 and is
  // written \brdrcf1, while clNone gives \brdrcf0.
  const auto line = [](int level, TColor color) {
    return [=](test::FakeRTFWriteContext& w) {
      w.SetNestingLevel(level);
      if (color != clNone) w.AddColor(color);
      TPGBreakItemInfo item;
      // A width of 2 appears as \brdrw30, and a 2 x 1 picture as \picwgoal30\pichgoal15, 15 units
      // per pixel. Showing it at 4 x 3 gives \picscalex200\picscaley300.
      item.Width = 2;
      item.Color = color;
      WriteBreakRTF(w, item);
    };
  };
  const Case cases[] = {
      {"a PNG", picture(png, 0, 0), "{\\pict\\pngblip\\picw2\\pich1\\picwgoal30\\pichgoal15 " + hex + "}"},
      {"a PNG shown larger", picture(png, 4, 3),
       "{\\pict\\picscalex200\\picscaley300\\pngblip\\picw2\\pich1\\picwgoal30\\pichgoal15 " + hex + "}"},
      {"a break", line(0, 0x0000FF), "\\pard\\itap0\\plain\\fs6\\brdrb\\brdrs\\brdrw30\\brdrcf1\\par\\pard\\itap0"},
      {"a break in a cell", line(1, clNone),
       "\\pard\\intbl\\itap1\\plain\\fs6\\brdrb\\brdrs\\brdrw30\\brdrcf0\\par\\pard\\intbl\\itap1"},
      {"a break in a nested cell", line(2, clNone),
       "\\pard\\itap2\\plain\\fs6\\brdrb\\brdrs\\brdrw30\\brdrcf0\\par\\pard\\itap2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The writer is reset for each case, so Out holds only that case's words.
    writer = test::FakeRTFWriteContext();
    c.write(writer);
    EXPECT_EQ(writer.Out, c.expected);
  }
}

// A large picture goes out in pieces and lines of 128 digits, and still reads back whole.
TEST_F(RTFWritePicturesTest, LargePicturesAreWrittenInPieces) {
  // Noisy pixels of 120 x 100 take 36000 raw bytes, and the PNG must stay above 30000 so its hex
  // far exceeds one write.
  const std::string png = Png(120, 100, true);
  ASSERT_GT(png.size(), 30000u);
  const auto item = Item(Load<TPNGObject>(png));
  const TPGGraphicItemInfo* back = RoundTrip(*item);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Image->SaveToBytes(), png);
  // Each single write stays below 10000 bytes, though the hex alone is over 60000 digits.
  EXPECT_LT(writer.LargestWrite, 10000u);
  std::size_t longest = 0;
  for (std::size_t at = writer.Out.find("\r\n"); at != std::string::npos;) {
    const std::size_t next = writer.Out.find("\r\n", at + 2);
    // For the last line, size() - 1 leaves out the closing brace of the picture group.
    longest = std::max(longest, (next == std::string::npos ? writer.Out.size() - 1 : next) - at - 2);
    at = next;
  }
  // The longest line is exactly 128 digits, which is 64 bytes.
  EXPECT_EQ(longest, 128u);
}

TEST_F(RTFWritePicturesTest, APictureItemWithoutAPictureWritesNothing) {
  // This item holds no Image.
  WritePictureRTF(writer, TPGGraphicItemInfo());
  EXPECT_EQ(writer.Out, "");
}

}  // namespace
}  // namespace pagora
