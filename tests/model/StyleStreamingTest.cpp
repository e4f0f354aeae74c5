/*
 * Tests the binary streaming of style collections: WriteStyleCollection turns a collection of
 * text, paragraph or list styles into bytes, and ReadStyleCollection fills a collection back from
 * them, reporting what it cannot place in a list of problems. Expected bytes are spelt out with
 * the helper Bytes and compared through HexDump, so a mismatch shows as readable hex. A collection
 * begins with byte 14, each style starts with byte 1 and closes its property list with 0, and a
 * final 0 closes the collection; each property is its name, a value-type byte and the value. Image
 * lists reach the stream only through a TPGStreamContext, and pictures are rebuilt through classes
 * registered with RegisterGraphicClass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/StyleCollections.h"
#include "model/StyleStreaming.h"
#include "platform/ComponentStream.h"
#include "support/Bytes.h"
#include "support/FakeGraphics.h"

namespace pagora {
namespace {

using test::Bytes;
using test::FakeGraphic;
using test::FakeImageList;
using test::HexDump;

// Pictures of a class that only these tests use, so no real codec is replaced.
constexpr const char* kTestPictureClass = "TTestPicture";

class StyleStreaming : public testing::Test {
protected:
  // gtest runs SetUpTestSuite once before the suite's first test, so the fake picture class is
  // registered before any test writes or reads a picture of it.
  static void SetUpTestSuite() {
    RegisterGraphicClass(kTestPictureClass, [] { return std::make_unique<FakeGraphic>(4, 4, kTestPictureClass); });
  }
};

// The property names of a list of properties (up to its vaNull), in order.
std::vector<std::string> NamesOf(std::string_view props) {
  // Reads each name and skips its value, stopping at the closing 0, at the end of the data or at
  // the first read error, which the EXPECT below then reports.
  TComponentReader r(props);
  std::vector<std::string> names;
  while (r.Ok() && !r.EndOfList() && !r.AtEnd()) {
    std::string name;
    if (r.ReadStr(name) && r.SkipValue()) names.push_back(name);
  }
  EXPECT_TRUE(r.Ok()) << r.Error();
  return names;
}

// The properties of the first style of a collection: after the bytes 14 and 1.
std::string FirstStyleProperties(const std::string& collection) {
  EXPECT_GE(collection.size(), 2u);
  // Only the first style's list is needed, since NamesOf stops at its closing 0.
  return collection.substr(2);
}

// Compares the base properties that EqualsStyle leaves out (name, base style and Standard), so the
// round trips check them here.
void ExpectSameBase(const TCustomPGInfo& a, const TCustomPGInfo& b) {
  EXPECT_EQ(a.StyleName, b.StyleName);
  EXPECT_EQ(a.BaseStyleNo, b.BaseStyleNo);
  EXPECT_EQ(a.Standard, b.Standard);
}

// Reads data into a fresh collection of the class of T, which must succeed without problems.
template <class T>
std::unique_ptr<T> ReadClean(const std::string& data, const TPGStreamContext* context = nullptr) {
  auto styles = std::make_unique<T>(nullptr);
  std::vector<std::string> problems;
  EXPECT_TRUE(ReadStyleCollection(data, *styles, context, &problems));
  EXPECT_TRUE(problems.empty()) << problems.front();
  return styles;
}

TEST_F(StyleStreaming, DefaultStylesWriteOnlyTheirFraming) {
  TFontInfos text(nullptr);
  // An empty collection is just byte 14 and the closing 0.
  EXPECT_EQ(HexDump(WriteStyleCollection(text)), "0E 00");
  text.Add();
  text.Add();
  // Two default styles write only their framing, 01 and 00 each, because properties at their
  // default values are not stored.
  EXPECT_EQ(HexDump(WriteStyleCollection(text)), "0E 01 00 01 00 00");

  TParaInfos paras(nullptr);
  paras.Add();
  EXPECT_EQ(HexDump(WriteStyleCollection(paras)), "0E 01 00 00");

  // A list style always keeps its identifier.
  TPGListInfos lists(nullptr);
  lists.Add().SetListID(1000);
  // 1000 does not fit the one-byte integer form 02, so it goes out as value type 03 with two
  // bytes, low byte first: E8 03.
  EXPECT_EQ(HexDump(WriteStyleCollection(lists)), HexDump(Bytes(R"(0E 01 "LstID" 03 E8 03 00 00)")));
}

TEST_F(StyleStreaming, TextStylesByteForByte) {
  TFontInfos text(nullptr);
  TFontInfo& normal = text.Add();
  normal.StyleName = "Normal text";
  normal.Size = 12;
  normal.Color = clRed;
  normal.Style = {fsBold};
  TFontInfo& link = text.Add();
  link.Standard = false;
  link.Jump = true;
  // JumpCursor -21 is written by its name crHandPoint, as an identifier value.
  link.JumpCursor = -21;
  // 0x123456 has no colour name, so it is written as a four-byte integer, low byte first: 56 34 12
  // 00.
  link.BackColor = 0x123456;
  link.Charset = RUSSIAN_CHARSET;
  // Booleans carry their value in the type byte alone, 08 for false and 09 for true; the first
  // style's Standard stays at its default and is not written.
  const std::string expected = Bytes(R"(0E
      01 "StyleName" 06 "Normal text" "Size" 02 0C "Color" 07 "clRed" "Style" 0B "fsBold" 00 00
      01 "Standard" 08 "Jump" 09 "JumpCursor" 07 "crHandPoint" "BackColor" 04 56 34 12 00
         "Charset" 07 "RUSSIAN_CHARSET" 00
      00)");
  EXPECT_EQ(HexDump(WriteStyleCollection(text)), HexDump(expected));

  const auto back = ReadClean<TFontInfos>(expected);
  ASSERT_EQ(back->Count(), 2);
  EXPECT_EQ((*back)[0].StyleName, "Normal text");
  EXPECT_EQ((*back)[0].Size, 12);
  EXPECT_EQ((*back)[0].Color, clRed);
  EXPECT_EQ((*back)[0].Style, TFontStyles{fsBold});
  // The second style was given no name, and it reads back with the default name Font Style.
  EXPECT_EQ((*back)[1].StyleName, "Font Style");
  EXPECT_FALSE((*back)[1].Standard);
  EXPECT_TRUE((*back)[1].Jump);
  EXPECT_EQ((*back)[1].JumpCursor, -21);
  EXPECT_EQ((*back)[1].BackColor, 0x123456u);
  EXPECT_EQ((*back)[1].Charset, RUSSIAN_CHARSET);
}

TEST_F(StyleStreaming, ParagraphStylesByteForByte) {
  TParaInfos paras(nullptr);
  TParaInfo& p = paras.Add();
  p.SpaceBefore = 1000;
  p.Alignment = pgaCenter;
  p.Border.Color = clNavy;
  p.Border.Style = pgbSingle;
  p.Border.VisibleBorders.Left = false;
  p.Border.BorderOffsets.Top = 2;
  p.Background.BorderOffsets.Bottom = -1;
  // 0x00FFFF is written by the colour name clYellow, so a colour that has a name is stored by name
  // even when set as a number.
  p.Background.Color = 0x00FFFF;
  p.Options = {pgpaoKeepWithNext};
  // Nested properties are written under dotted names; only the hidden left border is stored, and
  // the offsets 2 and -1 take one byte each, 02 and FF.
  const std::string expected = Bytes(R"(0E 01
      "SpaceBefore" 03 E8 03  "Alignment" 07 "pgaCenter"  "Border.Color" 07 "clNavy"  "Border.Style" 07 "pgbSingle"
      "Border.VisibleBorders.Left" 08  "Border.BorderOffsets.Top" 02 02  "Background.BorderOffsets.Bottom" 02 FF
      "Background.Color" 07 "clYellow"  "Options" 0B "pgpaoKeepWithNext" 00
      00 00)");
  EXPECT_EQ(HexDump(WriteStyleCollection(paras)), HexDump(expected));

  const auto back = ReadClean<TParaInfos>(expected);
  ASSERT_EQ(back->Count(), 1);
  // This style leaves name and base style at their defaults, so EqualsStyle covers everything that
  // was set.
  EXPECT_TRUE((*back)[0].EqualsStyle(p, false));
}

TEST_F(StyleStreaming, ListStylesByteForByte) {
  TPGListInfos lists(nullptr);
  TPGListInfo& list = lists.Add();
  list.StyleName = "Bullets";
  list.SetListID(7);
  TPGListLevel& level = list.AddLevel();
  level.ListType = pglstDecimal;
  level.StartFrom = 3;
  // The format string is stored as FormatStringCode, two hex digits per character.
  level.FormatString = "%0:s.";
  level.Font().Name = "Symbol";
  // Size 10 is stored as Font.Height F3, a height of -13; see
  // MarkerFontsStoreTheirSizeAsAPixelHeight.
  level.Font().Size = 10;
  level.Options = {pgloLevelReset};
  // Levels is a nested collection framed like the outer one, 14, then 1 per level and a closing 0,
  // and it comes before LstID.
  const std::string expected = Bytes(R"(0E 01 "StyleName" 06 "Bullets"
      "Levels" 0E
        01 "ListType" 07 "pglstDecimal" "StartFrom" 02 03 "Font.Name" 06 "Symbol" "Font.Height" 02 F3
           "Options" 0B "pgloLevelReset" 00 "FormatStringCode" 06 "25303A732E" 00
        00
      "LstID" 02 07 00 00)");
  EXPECT_EQ(HexDump(WriteStyleCollection(lists)), HexDump(expected));

  const auto back = ReadClean<TPGListInfos>(expected);
  ASSERT_EQ(back->Count(), 1);
  EXPECT_TRUE((*back)[0].EqualsStyle(list, false));
  EXPECT_EQ((*back)[0].Levels[0].Font().Size, 10);
}

TEST_F(StyleStreaming, TextStylesWithEveryPropertySetRoundTripInPublishedOrder) {
  TFontInfos text(nullptr);
  TFontInfo& f = text.Add();
  f.BaseStyleNo = 3;
  // Two literals are needed because \x9C followed directly by b would be read as one longer hex
  // escape.
  f.StyleName = "\xC3\x9C"
                "berschrift";
  f.Standard = false;
  f.BiDiMode = pgbdRightToLeft;
  f.Jump = true;
  f.JumpCursor = -21;
  f.FontName = "Times New Roman";
  f.Size = 14;
  f.Color = clBlue;
  f.BackColor = 0xABCDEF;
  f.HoverColor = clRed;
  f.HoverBackColor = 0x00FFFF;
  f.Style = {fsBold, fsStrikeOut};
  f.StyleEx = {pgfsOverline, pgfsAllCaps};
  f.VShift = -33;
  f.NextStyleNo = 2;
  f.Charset = GREEK_CHARSET;
  f.Unicode = true;
  // FromRaw sets the protection options from a raw bit mask, here the low ten bits.
  f.Protection = TPGProtectOptions::FromRaw(0x3FF);
  f.Options = {pgteoHTMLCode, pgteoRTFCode};
  f.CharScale = 150;
  f.CharSpacing = 70000;
  const std::string data = WriteStyleCollection(text);
  // The names come out in a fixed order that does not follow the order in which the test set them.
  EXPECT_EQ(NamesOf(FirstStyleProperties(data)),
            (std::vector<std::string>{"BaseStyleNo", "StyleName",      "Standard", "BiDiMode",   "Jump",
                                      "JumpCursor",  "FontName",       "Size",     "Color",      "BackColor",
                                      "HoverColor",  "HoverBackColor", "Style",    "StyleEx",    "VShift",
                                      "NextStyleNo", "Charset",        "Unicode",  "Protection", "Options",
                                      "CharScale",   "CharSpacing"}));
  const auto back = ReadClean<TFontInfos>(data);
  ASSERT_EQ(back->Count(), 1);
  EXPECT_TRUE((*back)[0].EqualsStyle(f, false));
  ExpectSameBase((*back)[0], f);
  // Writing what was read gives the same bytes, so reading keeps everything the writer stores.
  EXPECT_EQ(WriteStyleCollection(*back), data);
}

TEST_F(StyleStreaming, ParagraphStylesWithEveryPropertySetRoundTripInPublishedOrder) {
  TParaInfos paras(nullptr);
  TParaInfo& p = paras.Add();
  p.BaseStyleNo = 1;
  p.StyleName = "Quote";
  p.Standard = false;
  p.FirstIndent = -20;
  p.LeftIndent = 40;
  p.RightIndent = 300;
  p.SpaceBefore = 5;
  p.SpaceAfter = 6;
  p.LineSpacing = 150;
  p.LineSpacingType = pglsSpaceBetween;
  p.Alignment = pgaJustify;
  p.Border.Color = clGreen;
  p.Border.Style = pgbThickOutside;
  p.Border.Width = 3;
  p.Border.InternalWidth = 2;
  // With all four borders hidden, each VisibleBorders entry is written, in the order Top, Left,
  // Right, Bottom.
  p.Border.VisibleBorders.SetAll(false);
  p.Border.BorderOffsets = {1, 2, 3, 4};
  // Only non-default values are written, so NextParaNo 0 appearing in the list below shows that 0
  // is not its default.
  p.NextParaNo = 0;
  p.Background.BorderOffsets = {5, 6, 7, 8};
  p.Background.Color = clSilver;
  // Six option bits set at once still yield a single Options property.
  p.Options = TPGParaOptions::FromRaw(0x3F);
  p.BiDiMode = pgbdLeftToRight;
  p.DefStyleNo = 4;
  const std::string data = WriteStyleCollection(paras);
  EXPECT_EQ(NamesOf(FirstStyleProperties(data)), (std::vector<std::string>{"BaseStyleNo",
                                                                           "StyleName",
                                                                           "Standard",
                                                                           "FirstIndent",
                                                                           "LeftIndent",
                                                                           "RightIndent",
                                                                           "SpaceBefore",
                                                                           "SpaceAfter",
                                                                           "LineSpacing",
                                                                           "LineSpacingType",
                                                                           "Alignment",
                                                                           "Border.Color",
                                                                           "Border.Style",
                                                                           "Border.Width",
                                                                           "Border.InternalWidth",
                                                                           "Border.VisibleBorders.Top",
                                                                           "Border.VisibleBorders.Left",
                                                                           "Border.VisibleBorders.Right",
                                                                           "Border.VisibleBorders.Bottom",
                                                                           "Border.BorderOffsets.Top",
                                                                           "Border.BorderOffsets.Left",
                                                                           "Border.BorderOffsets.Right",
                                                                           "Border.BorderOffsets.Bottom",
                                                                           "NextParaNo",
                                                                           "Background.BorderOffsets.Top",
                                                                           "Background.BorderOffsets.Left",
                                                                           "Background.BorderOffsets.Right",
                                                                           "Background.BorderOffsets.Bottom",
                                                                           "Background.Color",
                                                                           "Options",
                                                                           "BiDiMode",
                                                                           "DefStyleNo"}));
  const auto back = ReadClean<TParaInfos>(data);
  ASSERT_EQ(back->Count(), 1);
  EXPECT_TRUE((*back)[0].EqualsStyle(p, false));
  ExpectSameBase((*back)[0], p);
  EXPECT_EQ(WriteStyleCollection(*back), data);
}

TEST_F(StyleStreaming, ListStylesWithEveryPropertySetRoundTripInPublishedOrder) {
  FakeImageList images(16, 16, 8);
  images.Tag = 5;
  TPGStreamContext context;
  // The context resolves the image-list tag on writing and reading; only tag 5 is known.
  context.ImageListNeeded = [&](int tag) -> TPGImageList* { return tag == 5 ? &images : nullptr; };

  TPGListInfos lists(nullptr);
  TPGListInfo& list = lists.Add();
  list.BaseStyleNo = 0;
  list.StyleName = "Numbers";
  list.Standard = false;
  list.OneLevelPreview = true;
  list.SetListID(123456789);
  list.AddLevel();
  list.AddLevel();  // the second level keeps its defaults
  TPGListLevel& level = list.Levels[0];
  level.ListType = pglstImageListCounter;
  level.StartFrom = 0;
  level.ImageList = &images;
  level.ImageIndex = 2;
  level.FormatString = "%0:s)";
  level.FormatStringW = u"\u2022";
  level.LeftIndent = 24;
  level.FirstIndent = -12;
  level.MarkerIndent = 6;
  level.MarkerAlignment = pgmaRight;
  // The picture uses the test class registered for the suite, so reading can rebuild it.
  FakeGraphic picture(4, 4, kTestPictureClass);
  picture.LoadFromBytes("PICTURE-BYTES");
  level.SetPicture(&picture);
  level.Font().Name = "Wingdings";
  level.Font().Size = 12;
  level.Font().Color = clMaroon;
  level.Font().Style = {fsItalic};
  level.Font().Charset = SYMBOL_CHARSET;
  level.Options = {pgloLegalStyleNumbering};

  // The context lets the writer store the level's image list by its tag.
  const std::string data = WriteStyleCollection(lists, &context);
  EXPECT_EQ(NamesOf(FirstStyleProperties(data)),
            (std::vector<std::string>{"BaseStyleNo", "StyleName", "Standard", "Levels", "OneLevelPreview", "LstID"}));
  // A level's properties are written on their own to check their order, since NamesOf skips the
  // nested Levels value as a whole.
  TComponentWriter levelWriter;
  WriteProperties(levelWriter, ListLevelClass(), &level, &context);
  // ILTag comes from images.Tag, and the UTF-16 format string precedes the 8-bit one.
  EXPECT_EQ(NamesOf(levelWriter.Data()),
            (std::vector<std::string>{"ListType", "StartFrom", "ImageIndex", "LeftIndent", "FirstIndent",
                                      "MarkerIndent", "MarkerAlignment", "Picture.Data", "Font.Charset", "Font.Color",
                                      "Font.Name", "Font.Style", "Font.Height", "Options", "ILTag", "FormatStringWCode",
                                      "FormatStringCode"}));

  const auto back = ReadClean<TPGListInfos>(data, &context);
  ASSERT_EQ(back->Count(), 1);
  const TPGListInfo& b = (*back)[0];
  EXPECT_TRUE(b.EqualsStyleEx(list, false));  // levels, fonts, pictures, image lists and the identifier
  ExpectSameBase(b, list);
  ASSERT_EQ(b.Levels.size(), 2u);
  EXPECT_EQ(b.Levels[0].ImageList, &images);
  EXPECT_EQ(b.Levels[0].FontIfAny()->Size, 12);
  ASSERT_TRUE(b.Levels[0].HasPicture());
  EXPECT_EQ(b.Levels[0].Picture()->SaveToBytes(), "PICTURE-BYTES");
  // The untouched second level reads back without a font.
  EXPECT_FALSE(b.Levels[1].HasFont());
  EXPECT_EQ(WriteStyleCollection(*back, &context), data);
}

// One property of a list level on its own, as written.
std::string LevelProperties(const TPGListLevel& level, const TPGStreamContext* context = nullptr) {
  // With no context, a level's image list is not written; an all-default level yields an empty
  // string.
  TComponentWriter w;
  WriteProperties(w, ListLevelClass(), &level, context);
  return w.Take();
}

// A list style whose only level has the given properties.
std::string ListWithLevel(const std::string& levelProperties) {
  // Wraps the level's properties as a collection of one list style with one level and LstID 1.
  return Bytes(R"(0E 01 "Levels" 0E 01)") + levelProperties + Bytes(R"(00 00 "LstID" 02 01 00 00)");
}

TEST_F(StyleStreaming, PicturesKeepTheirClassAndTheSizeConventionOfIt) {
  // The bytes the bitmap graphic saves; the TBitmap case below prefixes them with a size.
  const std::string bmp =
      Bytes("'BM' 3A 00 00 00 00 00 00 00 36 00 00 00  28 00 00 00 01 00 00 00 01 00 00 00 01 00 18 00"
            " 00 00 00 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  00 00 FF 00");
  const struct {
    const char* cls;
    std::string bytes;  // what the graphic saves
    std::string body;   // what follows the class name
  } cases[] = {
      {kTestPictureClass, "PICTURE", "PICTURE"},
      {"TBitmap", bmp, Bytes("3A 00 00 00") + bmp},  // a size that leaves itself out
      {"TJPEGImage", "JPG", Bytes("03 00 00 00 'JPG'")},
      {"TMetafile", "WMF", Bytes("07 00 00 00 'WMF'")},  // a size that counts itself
  };
  // The body is the saved bytes as they are for the test class, prefixed by their count for JPEG
  // (3 for JPG), and for metafiles by a count that includes its own four bytes, 3 + 4 = 7.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.cls);
    FakeGraphic picture(1, 1, t.cls);
    picture.LoadFromBytes(t.bytes);
    TPGListLevel level;
    level.SetPicture(&picture);
    const std::string cls = t.cls;
    TComponentWriter expected;
    expected.WritePropName("Picture.Data");
    // Picture.Data is a binary value holding one length byte, the class name, then the body for
    // that class.
    expected.WriteBinary(static_cast<char>(cls.size()) + cls + t.body);
    EXPECT_EQ(HexDump(LevelProperties(level)), HexDump(expected.Data()));
  }

  // Reading a bitmap back: with the platform's bitmap class when there is one.
  if (!IsGraphicClassRegistered("TBitmap"))
    RegisterGraphicClass("TBitmap", [] { return std::make_unique<FakeGraphic>(1, 1, "TBitmap"); });
  TComponentWriter w;
  w.WritePropName("Picture.Data");
  // The size prefix bounds the picture data, so the trailing text is not loaded into the bitmap.
  w.WriteBinary(Bytes(R"("TBitmap" 3A 00 00 00)") + bmp + "trailing bytes after the bitmap");
  const auto lists = ReadClean<TPGListInfos>(ListWithLevel(w.Data()));
  ASSERT_TRUE((*lists)[0].Levels[0].HasPicture());
  EXPECT_EQ((*lists)[0].Levels[0].Picture()->ClassName(), "TBitmap");
  EXPECT_EQ((*lists)[0].Levels[0].Picture()->SaveToBytes(), bmp);
}

TEST_F(StyleStreaming, PicturesThatCannotBeRebuiltAreProblemsNotFailures) {
  // A zero-length class name means no picture and no problem; a metafile size of 2 is below the 4
  // bytes of the size itself and is reported as cut short.
  const struct {
    const char* what;
    std::string data;
    const char* problem;  // "" for none
  } cases[] = {
      {"no class name", Bytes("00"), ""},
      {"nothing at all", "", "class name is cut short"},
      {"class name cut short", Bytes("09 'TBit'"), "class name is cut short"},
      {"unknown class", Bytes(R"("TNoSuchPicture" 'abc')"), "unknown picture class \"TNoSuchPicture\""},
      {"size beyond the data", Bytes(R"("TBitmap" 10 00 00 00 'BM')"), "data is cut short"},
      {"no size", Bytes(R"("TBitmap" 01 00)"), "data is cut short"},
      {"a metafile size below its own", Bytes(R"("TMetafile" 02 00 00 00)"), "data is cut short"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    TComponentWriter w;
    w.WritePropName("Picture.Data");
    w.WriteBinary(t.data);
    w.WritePropName("StartFrom");
    w.WriteInteger(4);
    TPGListInfos lists(nullptr);
    std::vector<std::string> problems;
    // Each bad picture leaves the read successful and the level without a picture, and StartFrom
    // after it is still read, so reading resumes after the binary value.
    ASSERT_TRUE(ReadStyleCollection(ListWithLevel(w.Data()), lists, nullptr, &problems));
    EXPECT_FALSE(lists[0].Levels[0].HasPicture());
    EXPECT_EQ(lists[0].Levels[0].StartFrom, 4);
    // An empty problem text means no problem is expected.
    if (*t.problem) {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(t.problem), std::string::npos) << problems[0];
    } else {
      EXPECT_TRUE(problems.empty());
    }
  }
}

TEST_F(StyleStreaming, UnknownPropertiesOfEveryValueTypeAreSkippedAndReported) {
  // One value of each value type, from 00 up to 15 in hex.
  const char* values[] = {
      "00",
      "01 02 01 06 \"x\" 00",
      "02 01",
      "03 01 00",
      "04 01 00 00 00",
      "05 00 00 00 00 00 00 00 80 FF 3F",
      "06 \"abc\"",
      "07 \"clRed\"",
      "08",
      "09",
      "0A 02 00 00 00 01 02",
      "0B \"a\" \"b\" 00",
      "0C 01 00 00 00 'x'",
      "0D",
      "0E 01 \"A\" 02 01 00 02 03 01 00 00",
      "0F 00 00 C0 3F",
      "10 00 00 00 00 00 00 00 00",
      "11 00 00 00 00 00 00 00 40",
      "12 01 00 00 00 41 00",
      "13 00 00 00 80 00 00 00 00",
      "14 01 00 00 00 'x'",
      "15 00 00 00 00 00 00 F0 3F",
  };
  for (const char* value : values) {
    SCOPED_TRACE(value);
    // Each value sits under an unknown name before a known Size, and a second style follows;
    // reading both sizes shows the skipped value ended exactly at its last byte.
    const std::string data =
        Bytes(R"(0E 01 "FutureProperty")") + Bytes(value) + Bytes(R"("Size" 02 0C 00 01 "Size" 02 0D 00 00)");
    TFontInfos text(nullptr);
    std::vector<std::string> problems;
    ASSERT_TRUE(ReadStyleCollection(data, text, nullptr, &problems)) << problems.back();
    ASSERT_EQ(problems.size(), 1u);
    // Offset 2 is where the unknown name begins, just after the bytes 14 and 1.
    EXPECT_EQ(problems[0], "offset 2: unknown property \"FutureProperty\"");
    ASSERT_EQ(text.Count(), 2);
    EXPECT_EQ(text[0].Size, 12);
    EXPECT_EQ(text[1].Size, 13);
  }

  // Inside a list level, and a value that does not fit a known property.
  const std::string inLevel = ListWithLevel(Bytes(R"("Future" 0E 00 "StartFrom" 06 "5" "ImageIndex" 02 05)"));
  TPGListInfos lists(nullptr);
  std::vector<std::string> problems;
  ASSERT_TRUE(ReadStyleCollection(inLevel, lists, nullptr, &problems));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("unknown property \"Future\""), std::string::npos);
  // StartFrom given as a string cannot be stored; it is reported and keeps its default 1, while
  // ImageIndex after it is still read.
  EXPECT_NE(problems[1].find("property \"StartFrom\" cannot hold a vaString value"), std::string::npos);
  EXPECT_EQ(lists[0].Levels[0].ImageIndex, 5);
  EXPECT_EQ(lists[0].Levels[0].StartFrom, 1);
}

TEST_F(StyleStreaming, ValuesAsOtherWritersStoreThem) {
  // Each case writes one property the way another writer might: 8-bit text converted to UTF-8,
  // UTF-16 text, numbers in place of colour, charset and cursor names, integers wider than needed,
  // and names in other case.
  const struct {
    const char* what;
    const char* property;
    std::function<bool(const TFontInfo&)> check;
  } cases[] = {
      {"8-bit name in the ANSI code page", R"("StyleName" 06 04 'Gr' FC 'n')",
       [](auto& f) { return f.StyleName == "Gr\xC3\xBCn"; }},
      {"UTF-16 font name", R"("FontName" 12 03 00 00 00 'C' 00 'o' 00 'u' 00)",
       [](auto& f) { return f.FontName == "Cou"; }},
      {"colour as a number", R"("Color" 04 08 00 00 FF)", [](auto& f) { return f.Color == clWindowText; }},
      {"size wider than needed", R"("Size" 04 0C 00 00 00)", [](auto& f) { return f.Size == 12; }},
      {"charset as a number", R"("Charset" 02 00)", [](auto& f) { return f.Charset == ANSI_CHARSET; }},
      {"cursor as a number", R"("JumpCursor" 02 66)", [](auto& f) { return f.JumpCursor == 102; }},
      {"property names in other case", R"("fontname" 06 "Tahoma")", [](auto& f) { return f.FontName == "Tahoma"; }},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    const auto text = ReadClean<TFontInfos>(Bytes("0E 01") + Bytes(t.property) + Bytes("00 00"));
    ASSERT_EQ(text->Count(), 1);
    EXPECT_TRUE(t.check((*text)[0]));
  }
}

TEST_F(StyleStreaming, SingleSymbolsIsReadAsProtectionAndNeverWritten) {
  // SingleSymbols true adds pgprStyleProtect and pgprDoNotAutoSwitch, false adds nothing, and it
  // joins a Protection already read rather than replacing it.
  const struct {
    const char* props;
    TPGProtectOptions protection;
  } cases[] = {
      {R"("SingleSymbols" 09)", {pgprStyleProtect, pgprDoNotAutoSwitch}},
      {R"("SingleSymbols" 08)", {}},
      {R"("Protection" 0B "pgprSticking" 00 "SingleSymbols" 09)",
       {pgprSticking, pgprStyleProtect, pgprDoNotAutoSwitch}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.props);
    const auto text = ReadClean<TFontInfos>(Bytes("0E 01") + Bytes(t.props) + Bytes("00 00"));
    EXPECT_EQ((*text)[0].Protection, t.protection);
    // On writing, only Protection appears, and only when it is not empty.
    EXPECT_EQ(NamesOf(FirstStyleProperties(WriteStyleCollection(*text))),
              t.protection.Empty() ? std::vector<std::string>{} : std::vector<std::string>{"Protection"});
  }
}

TEST_F(StyleStreaming, FormatCodesDecodeOnlyWholeUnits) {
  // FormatStringCode holds two hex digits per character and FormatStringWCode four per UTF-16
  // unit; lengths that do not fit are skipped silently, a non-hex digit such as G is reported, and
  // without FormatStringCode the 8-bit string keeps its default.
  const struct {
    const char* props;
    std::string formatString;
    std::u16string formatStringW;
    bool problem;
  } cases[] = {
      {R"("FormatStringCode" 06 "41")", "A", u"", false},
      {R"("FormatStringCode" 06 00)", "", u"", false},
      {R"("FormatStringCode" 06 "414")", "", u"", false},  // odd length
      {R"("FormatStringCode" 06 "b7")", "\xB7", u"", false},
      {R"("FormatStringCode" 06 "4G")", "", u"", true},
      {R"("FormatStringWCode" 06 "0041")", "\xB7", u"A", false},
      {R"("FormatStringWCode" 06 "20AC0041")", "\xB7",
       u"\u20AC"
       u"A",
       false},
      {R"("FormatStringWCode" 06 "004")", "\xB7", u"", false},  // not a multiple of 4
      {R"("FormatStringWCode" 06 "D83DDE00")", "\xB7", u"\xD83D\xDE00", false},
      {R"("FormatString" 06 01 95)", "\x95", u"", false},  // the names of old files
      {R"("FormatStringW" 12 01 00 00 00 22 20)", "\xB7", u"\u2022", false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.props);
    TPGListInfos lists(nullptr);
    std::vector<std::string> problems;
    ASSERT_TRUE(ReadStyleCollection(ListWithLevel(Bytes(t.props)), lists, nullptr, &problems));
    EXPECT_EQ(problems.size(), t.problem ? 1u : 0u);
    EXPECT_EQ(lists[0].Levels[0].FormatString, t.formatString);
    EXPECT_EQ(lists[0].Levels[0].FormatStringW, t.formatStringW);
  }

  TPGListLevel level;
  EXPECT_EQ(LevelProperties(level), "");  // the default bullet is not stored
  level.FormatString = "";
  // Surrogate halves are written as they are, and the emptied 8-bit string is stored as an empty
  // code so reading does not bring back the default.
  level.FormatStringW = u"\u2022\xD800";
  EXPECT_EQ(HexDump(LevelProperties(level)),
            HexDump(Bytes(R"("FormatStringWCode" 06 "2022D800" "FormatStringCode" 06 00)")));
}

TEST_F(StyleStreaming, ListIdentifiersAreKept) {
  // The first two styles hold 42 (2A) and 2147483646 (FE FF FF 7F); the third has no LstID.
  const auto lists = ReadClean<TPGListInfos>(
      Bytes(R"(0E 01 "LstID" 02 2A 00 01 "LstID" 04 FE FF FF 7F 00 01 "OneLevelPreview" 09 00 00)"));
  ASSERT_EQ(lists->Count(), 3);
  EXPECT_EQ((*lists)[0].ListID(), 42);
  EXPECT_EQ((*lists)[1].ListID(), 2147483646);
  EXPECT_FALSE((*lists)[2].HasListID());  // drawn when first needed
  const std::string again = WriteStyleCollection(*lists);
  const auto back = ReadClean<TPGListInfos>(again);
  EXPECT_EQ((*back)[0].ListID(), 42);
  EXPECT_EQ((*back)[1].ListID(), 2147483646);
  // Writing stores an identifier for the third style, and that value is what the original then
  // reports.
  EXPECT_EQ((*back)[2].ListID(), (*lists)[2].ListID());
  EXPECT_NE((*back)[2].ListID(), 0);
}

TEST_F(StyleStreaming, ImageListsTravelByTagThroughTheContext) {
  FakeImageList images(16, 16, 4);
  images.Tag = 77;
  std::vector<int> asked;
  TPGStreamContext context;
  context.ImageListNeeded = [&](int tag) -> TPGImageList* {
    asked.push_back(tag);
    return tag == 77 ? &images : nullptr;
  };
  TPGListLevel level;
  level.ListType = pglstImageList;
  level.ImageList = &images;
  EXPECT_EQ(HexDump(LevelProperties(level, &context)),
            HexDump(Bytes(R"("ListType" 07 "pglstImageList" "ILTag" 02 4D)")));
  EXPECT_EQ(HexDump(LevelProperties(level)), HexDump(Bytes(R"("ListType" 07 "pglstImageList")")));

  const std::string data = ListWithLevel(Bytes(R"("ILTag" 02 4D)"));
  EXPECT_EQ(ReadClean<TPGListInfos>(data, &context)->operator[](0).Levels[0].ImageList, &images);
  // Reading asks the context once, for tag 77.
  EXPECT_EQ(asked, std::vector<int>{77});
  // Without a context, or with an unknown tag, the level gets no image list and no problem is
  // reported.
  EXPECT_EQ(ReadClean<TPGListInfos>(data)->operator[](0).Levels[0].ImageList, nullptr);
  const std::string unknownTag = ListWithLevel(Bytes(R"("ILTag" 02 05)"));
  EXPECT_EQ(ReadClean<TPGListInfos>(unknownTag, &context)->operator[](0).Levels[0].ImageList, nullptr);
}

TEST_F(StyleStreaming, MarkerFontsStoreTheirSizeAsAPixelHeight) {
  // Size 8 is the default and writes nothing; other sizes are stored as a height of about size ×
  // 96 / 72 with the sign flipped: 10 → -13 (F3), 12 → -16 (F0), 72 → -96 (A0), 1 → -1, -12 → 16.
  const struct {
    int size;
    const char* bytes;  // "" when nothing is stored
  } cases[] = {
      {8, ""},
      {10, R"("Font.Height" 02 F3)"},
      {12, R"("Font.Height" 02 F0)"},
      {72, R"("Font.Height" 02 A0)"},
      {1, R"("Font.Height" 02 FF)"},
      {0, R"("Font.Height" 02 00)"},
      {-12, R"("Font.Height" 02 10)"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.size);
    TPGListLevel level;
    level.Font().Size = t.size;
    const std::string props = LevelProperties(level);
    EXPECT_EQ(HexDump(props), HexDump(Bytes(t.bytes)));
    const auto lists = ReadClean<TPGListInfos>(ListWithLevel(props));
    EXPECT_EQ(lists->operator[](0).Levels[0].Font().Size, t.size);
  }
  TPGListLevel named;
  named.Font().Name = "arial";  // only the exact default name goes unstored
  EXPECT_EQ(HexDump(LevelProperties(named)), HexDump(Bytes(R"("Font.Name" 06 "arial")")));

  // A height of -20 (EC) reads as size 15, and Font.Pitch is accepted without a problem.
  const auto odd = ReadClean<TPGListInfos>(ListWithLevel(Bytes(R"("Font.Height" 02 EC "Font.Pitch" 07 "fpFixed")")));
  EXPECT_EQ(odd->operator[](0).Levels[0].Font().Size, 15);
}

TEST_F(StyleStreaming, MarkerFontHeightsThatPointsCannotExpressAreWrittenBackAsRead) {
  // -10 px is 7.5 pt, kept as 8 pt, which would be written as -11 px.
  const char* heights[] = {R"(02 F6)",          R"(02 EC)",          R"(02 0A)",
                           R"(04 00 00 00 80)", R"(04 FF FF FF 7F)", R"(04 01 00 00 80)"};
  for (const char* height : heights) {
    SCOPED_TRACE(height);
    const std::string props = Bytes(std::string(R"("Font.Height" )") + height);
    auto lists = ReadClean<TPGListInfos>(ListWithLevel(props));
    // Each such height, including the 32-bit extremes, is written back byte for byte.
    EXPECT_EQ(HexDump(LevelProperties(lists->operator[](0).Levels[0])), HexDump(props));
  }
  // A size changed after reading is written from the size.
  auto lists = ReadClean<TPGListInfos>(ListWithLevel(Bytes(R"("Font.Height" 02 F6)")));
  // A size set after reading replaces the height read, so 12 is written as -16 (F0).
  lists->operator[](0).Levels[0].Font().Size = 12;
  EXPECT_EQ(HexDump(LevelProperties(lists->operator[](0).Levels[0])), HexDump(Bytes(R"("Font.Height" 02 F0)")));
}

TEST_F(StyleStreaming, DataThatCannotBeReadToItsEnd) {
  const std::string twoStyles = Bytes(R"(0E 01 "Size" 02 0C 00 01 "Size" 02 0D 00 00)");
  // The three styles added first never survive: a failed read keeps only the styles it completed,
  // one when the data ends inside the second style and both when only the closing byte is missing;
  // a string length of 0x7FFFFFFF is refused with a problem that mentions exceeds.
  const struct {
    const char* what;
    std::string data;
    int stylesKept;
    const char* problem;
  } cases[] = {
      {"cut in the second style", twoStyles.substr(0, twoStyles.size() - 4), 1, "unexpected end of data"},
      {"cut before the end", twoStyles.substr(0, twoStyles.size() - 1), 2, "unexpected end of data"},
      {"not a collection", Bytes(R"(01 "Size" 02 0C 00)"), 0, "offset 0: a style collection must begin with byte 14"},
      {"a huge string", Bytes(R"(0E 01 "StyleName" 0C FF FF FF 7F 00 00)"), 0, "exceeds"},
      {"an unknown value type", Bytes(R"(0E 01 "Size" 20 00 00)"), 0, "unknown value type 32"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    TFontInfos text(nullptr);
    text.Add();
    text.Add();
    text.Add();
    std::vector<std::string> problems;
    EXPECT_FALSE(ReadStyleCollection(t.data, text, nullptr, &problems));
    EXPECT_EQ(text.Count(), t.stylesKept);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.back().find(t.problem), std::string::npos) << problems.back();
  }

  TFontInfos text(nullptr);
  text.Add();
  // Empty data succeeds and clears the collection, and the problem list may be null.
  EXPECT_TRUE(ReadStyleCollection("", text, nullptr, nullptr));  // no data: no styles
  EXPECT_EQ(text.Count(), 0);
}

TEST_F(StyleStreaming, TheItemClassFollowsTheCollection) {
  // The same bytes fill any collection; what a class does not know is a problem.
  const std::string data = Bytes(R"(0E 01 "StyleName" 06 "S" "Alignment" 07 "pgaRight" 00 00)");
  const auto paras = ReadClean<TParaInfos>(data);
  EXPECT_EQ((*paras)[0].Alignment, pgaRight);
  TFontInfos text(nullptr);
  std::vector<std::string> problems;
  // Reading into text styles still succeeds: the name is kept, and Alignment, unknown to
  // TFontInfo, becomes the one problem.
  EXPECT_TRUE(ReadStyleCollection(data, text, nullptr, &problems));
  EXPECT_EQ(text[0].StyleName, "S");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("unknown property \"Alignment\""), std::string::npos);
}

}  // namespace
}  // namespace pagora
