/*
 * Tests for reading and writing the PGF text format. SavePGFToStream and SavePGFFile turn a
 * TCustomPGData into records, each a line of space-separated fields followed by its text lines;
 * ReadPGF, LoadPGFFromStream and LoadPGFFile build items back from them. The fixture ties one
 * settings object to a style sheet, an image list reached through a tag-7 callback, and a test
 * picture and control class registered by name, so the reader can recreate them. Writing tests
 * compare exact output. Reading tests feed handwritten records and check the items and
 * settings.ReadWarnings. Round trips check that saving what was read gives the same bytes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "graphics/InvalidPicture.h"
#include "graphics/Pictures.h"
#include "model/BreakItem.h"
#include "model/BulletItems.h"
#include "model/CPGData.h"
#include "model/ControlItem.h"
#include "model/ControlRegistry.h"
#include "model/DocumentCheck.h"
#include "model/MarkerList.h"
#include "model/PGFFormat.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "platform/FileIO.h"
#include "platform/TextEncoding.h"
#include "support/DocumentDescription.h"
#include "support/DocumentLimitOverride.h"
#include "support/FakeGraphics.h"

namespace pagora {
namespace {

using test::DescribeItems;
using test::DescribeStyles;

// A picture class for these tests: its bytes must begin with "TG".
class TestGraphic : public TGraphic {
public:
  std::string ClassName() const override { return "TTestGraphic"; }
  // Width is the byte count, so "TGabc" gives a picture 5 wide; height is fixed at 2.
  int Width() const override { return static_cast<int>(bytes_.size()); }
  int Height() const override { return 2; }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TestGraphic>(*this); }
  bool LoadFromBytes(std::string_view b) override {
    // Data not starting with "TG" is refused and the earlier bytes stay. The reader relies on this
    // refusal to test unreadable pictures, as with "XX".
    if (b.substr(0, 2) != "TG") return false;
    bytes_ = b;
    return true;
  }
  std::string SaveToBytes() const override { return bytes_; }
  bool IsBitmap() const override { return true; }

private:
  std::string bytes_;
};

// The EXPECT records a failure if the bytes do not start with "TG", but the picture is returned
// either way.
std::unique_ptr<TGraphic> Picture(std::string bytes) {
  auto g = std::make_unique<TestGraphic>();
  EXPECT_TRUE(g->LoadFromBytes(bytes));
  return g;
}

// A control that stores its caption as its component data.
class TestControl : public test::FakeControl {
public:
  TestControl() : FakeControl(40, 20) {}
  std::string ClassName() const override { return "TTestControl"; }
  // The saved body is "caption=" plus the caption; ReadComponent below accepts only that shape.
  std::string WriteComponent() const override { return "caption=" + Caption; }
  bool ReadComponent(std::string_view data) override {
    // Anything after the eight-character prefix, including an empty rest, becomes the caption.
    if (data.substr(0, 8) != "caption=") return false;
    Caption = data.substr(8);
    return true;
  }
  std::string Caption;
};

class PGFTest : public testing::Test {
protected:
  PGFTest() {
    // Registering the test classes by name lets the reader create them from the class name stored
    // in a picture or control record.
    RegisterGraphicClass("TTestGraphic", [] { return std::make_unique<TestGraphic>(); });
    RegisterAllGraphicClasses();
    RegisterControlClass("TTestControl", [] { return std::make_unique<TestControl>(); });
    settings.Style = &sheet;
    settings.PGFOptions = {};
    // Only tag 7 finds a list; any other tag yields null, which the bullet test uses to have an
    // item dropped.
    settings.OnPGFImageListNeeded = [this](int tag) -> TPGImageList* { return tag == 7 ? &images : nullptr; };
    images.Tag = 7;
    // The default sheet has six text styles, so this Unicode copy of style 0 becomes index 6, the
    // style the Unicode tests use.
    TFontInfo& u = sheet.TextStyles.Add();  // 6: Unicode
    u.Assign(sheet.TextStyles[0]);
    u.Unicode = true;
    u.StyleName = "Unicode";
  }

  std::string Save(TCustomPGData& d, const TPGFSaveArgs& args = {}) {
    std::string out;
    // A failed save is recorded by the EXPECT, and the partial output is still returned.
    EXPECT_TRUE(SavePGFToStream(d, out, args));
    return out;
  }

  TPGFReadResult Read(TCustomPGData& d, std::string_view data, bool inserting = false) {
    // Reading at CountItems() appends after the current items; ReadPGF moves the position, but
    // this copy is discarded.
    int position = d.CountItems();
    TPGFReadArgs args;
    args.Inserting = inserting;
    return ReadPGF(d, data, position, args);
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  test::FakeImageList images{16, 16, 4};
  TCustomPGData doc{&settings};
};

// ---- writing

TEST_F(PGFTest, AnEmptyDocumentWritesNothing) {
  std::string out;
  EXPECT_TRUE(SavePGFToStream(doc, out));
  EXPECT_EQ(out, "");
}

TEST_F(PGFTest, ParagraphsOfOneStyleShareOneTextRecord) {
  doc.AppendText("first", 0, 0);
  doc.AppendText("second", 0, 0);
  doc.AppendText("third", 0, 0);
  // The header "-8 1 3" is the version record. The three paragraphs share style 0 and flags, so
  // one record with line count 3 carries all of them.
  EXPECT_EQ(Save(doc), "-8 1 3\r\n0 3 0 0 0 0\r\nfirst\r\nsecond\r\nthird\r\n");
}

TEST_F(PGFTest, RecordsSplitWhereItemsDiffer) {
  doc.AppendText("a", 0, 0);
  // With paragraph -1 the record shows -1 in the third field and 1 in the fourth, where the others
  // show 0.
  doc.AppendText("b", 1, -1);  // continues its paragraph: other flags, a record of its own
  doc.AppendText("c", 1, 0);
  // The integer tag 5 goes into the sixth field, so "d" also needs a record of its own.
  doc.AppendText("d", 1, 0, TPGTag::Int(5));
  doc.AppendText("e", 1, 1);
  EXPECT_EQ(Save(doc), "-8 1 3\r\n0 1 0 0 0 0\r\na\r\n1 1 -1 1 0 0\r\nb\r\n1 1 0 0 0 0\r\nc\r\n1 1 0 0 0 5\r\nd\r\n"
                       "1 1 1 0 0 0\r\ne\r\n");
}

TEST_F(PGFTest, HintsTagsAndStyleNames) {
  settings.Options.Include(pgoTagsArePChars);
  // With pgfoUseStyleNames, styles are written as quoted names; with pgoTagsArePChars the tag is a
  // quoted string; the hint follows as a last quoted field. Each embedded quote is doubled.
  settings.PGFOptions = {pgfoUseStyleNames};
  sheet.TextStyles[3].StyleName = "Key \"words\"";
  doc.AppendText("x", 3, 1, TPGTag::Str("http://a/?q=\"1\""));
  doc.MutableItemAt(0).SetHint("tip");
  EXPECT_EQ(Save(doc), "-8 1 3\r\n\"Key \"\"words\"\"\" 1 \"Centered\" 0 0 \"http://a/?q=\"\"1\"\"\" \"tip\"\r\nx\r\n");
  TCustomPGData back(&settings);
  ASSERT_TRUE(LoadPGFFromStream(back, Save(doc)));
  EXPECT_EQ(DescribeItems(back), DescribeItems(doc));
}

TEST_F(PGFTest, UnicodeTextInBothForms) {
  doc.AppendTextUTF16(u"Жук", 6, 0);
  doc.AppendTextUTF16(u"日本", 6, 0);
  // In the hexadecimal form each item is one line of hex-encoded UTF-16, and the fifth field is 3.
  EXPECT_EQ(Save(doc), "-8 1 3\r\n6 2 0 8 3 0\r\n160443043A04\r\n" + EncodeHex(BytesFromU16(u"日本")) + "\r\n");
  settings.PGFOptions = {pgfoSaveBinary};
  const std::string binary = Save(doc);
  // In the binary form the fifth field is 0, and the texts follow as raw UTF-16 bytes, each ended
  // by U+2029, with no CRLF after them.
  EXPECT_EQ(binary, "-8 1 3\r\n6 2 0 8 0 0\r\n" + BytesFromU16(u"Жук\u2029日本\u2029"));
  // An 8-bit item after the binary Unicode record checks that reading resumes correctly once the
  // binary text ends.
  doc.AppendText("after", 0, 0);
  TCustomPGData back(&settings);
  ASSERT_TRUE(LoadPGFFromStream(back, Save(doc)));
  EXPECT_EQ(DescribeItems(back), DescribeItems(doc));
}

TEST_F(PGFTest, SelectionInsideOneItem) {
  doc.AppendText("hello world", 0, 1);
  // Offsets are caret positions from 1, before the first character: 3 to 6 in "hello world" covers
  // characters 3 to 5, "llo".
  TPGTextRange mid{0, 3, 0, 6};
  // A selection starting inside the item writes it as continuing (-1), even though the item starts
  // a paragraph.
  EXPECT_EQ(Save(doc, {&mid}), "-8 1 3\r\n0 1 -1 0 0 0\r\nllo\r\n");
  TPGTextRange start{0, 1, 0, 6};
  // From offset 1 the item is whole at its start, so its own paragraph number 1 is kept.
  EXPECT_EQ(Save(doc, {&start}), "-8 1 3\r\n0 1 1 0 0 0\r\nhello\r\n");
  TPGTextRange none{0, 4, 0, 4};
  // Equal start and end select nothing, so only the version record is written.
  EXPECT_EQ(Save(doc, {&none}), "-8 1 3\r\n");
}

TEST_F(PGFTest, ASelectionAfterAMarkerBeginsWithIt) {
  TPGListInfo& list = sheet.ListStyles.Add();
  list.AddLevel().ListType = pglstDecimal;
  // Items: 0 the list marker, 1 "one ", 2 "two", 3 "next".
  doc.ApplyListToPara(-1, 0, 0, 1, false, 0);
  doc.AppendText("one ", 0, -1);
  doc.AppendText("two", 1, -1);
  doc.AppendText("next", 0, 0);
  TPGTextRange r{2, 1, 3, 3};  // "two" whole and "ne" of the next paragraph
  // The marker record comes first even though the range starts at item 2. "one " is left out, and
  // "two" keeps its continuing flags.
  EXPECT_EQ(Save(doc, {&r}), "-8 1 3\r\n-11 0 0 0 0 0 0 0 1 0\r\n1 1 -1 1 0 0\r\ntwo\r\n0 1 0 0 0 0\r\nne\r\n");
}

TEST_F(PGFTest, PendingCheckpointTravelsAtTheEnd) {
  doc.AppendText("text", 0, 0);
  doc.AppendCheckpoint("end", true, TPGTag::Int(3));
  const std::string data = Save(doc);
  // A checkpoint appended after the last item is not attached to it; it is written as a trailing
  // -2 record after the text.
  EXPECT_EQ(data, "-8 1 3\r\n0 1 0 0 0 0\r\ntext\r\n-2 1 0 0 0 3 1 0\r\nend\r\n");
  TCustomPGData back(&settings);
  ASSERT_TRUE(LoadPGFFromStream(back, data));
  // On reading, the trailing record becomes the pending checkpoint again rather than marking an
  // item.
  ASSERT_NE(back.PendingCheckpoint(), nullptr);
  EXPECT_EQ(back.PendingCheckpoint()->Name, "end");
  EXPECT_TRUE(back.PendingCheckpoint()->RaiseEvent);
  EXPECT_EQ(back.CheckpointCount(), 1);
}

// ---- reading: the header rules

TEST_F(PGFTest, WithoutAVersionRecordThereAreNoFlagsAndNoQuotedTags) {
  settings.Options.Include(pgoTagsArePChars);
  // Before any version record a text record has five fields, with no flags field, and a quoted tag
  // keeps its quote characters.
  ASSERT_TRUE(Read(doc, "0 1 0 0 \"x\"\r\nplain\r\n").Ok);
  EXPECT_EQ(doc.TagOf(0).AsString(), "\"x\"");
  ASSERT_TRUE(
      Read(doc, "-8 1 3\r\n0 1 0 0 0 \"x y\"\r\nq\r\n0 1 0 0 0 0\r\nn\r\n-8 1 2\r\n0 1 0 0 0 \"0\"\r\nw\r\n").Ok);
  EXPECT_EQ(doc.TagOf(1).AsString(), "x y");
  // A bare 0 tag reads as no tag.
  EXPECT_TRUE(doc.TagOf(2).IsEmpty());
  EXPECT_EQ(doc.TagOf(3).AsString(), "\"0\"");  // version 1.2 takes no quoted tags
  doc.Clear();
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n0 1 0 0 0 \"0\"\r\nq\r\n").Ok);
  // Under version 1.3 a quoted "0" is the string 0, unlike the bare 0 that gives an empty tag.
  EXPECT_EQ(doc.TagOf(0).AsString(), "0");
}

TEST_F(PGFTest, StyleNamesAndNumbers) {
  ASSERT_TRUE(
      Read(doc, "-8 1 3\r\n\"Keywords\" 1 \"Centered\" 0 0 0\r\na\r\n\"Nothing like it\" 1 0 0 0 0\r\nb\r\n").Ok);
  EXPECT_EQ(doc.ItemAt(0).StyleNo, 3);
  EXPECT_EQ(doc.ItemAt(0).ParaNo, 1);
  EXPECT_EQ(doc.ItemAt(1).StyleNo, 0);

  const TPGFReadResult r = Read(doc, "-8 1 3\r\n7 1 0 0 0 0\r\nc\r\n");  // 7 styles: 0..6
  // An out-of-range style fails the read with a warning, and no item from it is added.
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(settings.ReadWarnings.Contains(pgrwStyleOutOfRange));
  EXPECT_EQ(doc.CountItems(), 2);
  settings.PGFOptions = {pgfoConvUnknownStylesToZero};
  // With pgfoConvUnknownStylesToZero both style 7 and paragraph 9 become 0, and the warning is
  // still raised.
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n7 1 9 0 0 0\r\nc\r\n").Ok);
  EXPECT_EQ(doc.ItemAt(2).StyleNo, 0);
  EXPECT_EQ(doc.ItemAt(2).ParaNo, 0);
  EXPECT_TRUE(settings.ReadWarnings.Contains(pgrwStyleOutOfRange));
}

TEST_F(PGFTest, WarningsBelongToTheLastRead) {
  settings.PGFOptions = {pgfoConvUnknownStylesToZero};
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n70 1 0 0 0 0\r\nc\r\n").Ok);
  EXPECT_FALSE(settings.ReadWarnings.Empty());
  // ReadWarnings is cleared at the start of each read, so a clean read empties it.
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n0 1 0 0 0 0\r\nd\r\n").Ok);
  EXPECT_TRUE(settings.ReadWarnings.Empty());
}

TEST_F(PGFTest, TextChangesEncodingToFitItsStyle) {
  // Unicode text given for the 8-bit style 0 is converted: é fits and Ж becomes "?", with a
  // warning.
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n0 1 0 8 3 0\r\n" + EncodeHex(BytesFromU16(u"café Ж")) + "\r\n").Ok);
  EXPECT_EQ(doc.TextOf(0), "caf\xE9 ?");
  EXPECT_FALSE(doc.ItemAt(0).HasFlag(pgifUnicode));
  EXPECT_TRUE(settings.ReadWarnings.Contains(pgrwTextMadeAnsi));
  // 8-bit text given for the Unicode style 6 is converted the other way, with its own warning.
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n6 1 0 0 0 0\r\ncaf\xE9\r\n").Ok);
  EXPECT_EQ(doc.TextOfW(1), u"café");
  EXPECT_TRUE(settings.ReadWarnings.Contains(pgrwTextMadeUnicode));
}

TEST_F(PGFTest, FramingCharactersInHexadecimalTextAreNormalised) {
  // The text holds a NUL and a U+2029, characters the document uses as framing. The reader turns
  // the NUL into "?" and U+2029 into a space, and the structure check must still pass.
  ASSERT_TRUE(
      Read(doc, "-8 1 3\r\n6 1 0 8 3 0\r\n" + EncodeHex(BytesFromU16(std::u16string(u"a\0b\u2029c", 5))) + "\r\n").Ok);
  EXPECT_EQ(doc.TextOfW(0), u"a?b c");
  std::string why;
  EXPECT_TRUE(CheckDocumentStructure(doc, &why)) << why;
}

TEST_F(PGFTest, BreaksHotSpotsAndBullets) {
  // Records: a break with no extra fields, a break with colour 255, style 1 and width 3, a hotspot
  // from list tag 7 at index 2, and a two-line bullet whose second line holds its settings.
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n-1 0 0 0 0 0\r\n-1 0 0 0 0 0 255 1 3\r\n-4 1 0 0 0 0 7 2\r\nspot\r\n"
                        "-6 2 -1 0 0 0 7 3\r\nbul\r\nspacing=4\r\n")
                  .Ok);
  const auto& b0 = dynamic_cast<const TPGBreakItemInfo&>(doc.ItemAt(0));
  // A break record without its three extra fields takes the defaults clNone, style 0 and width 1.
  EXPECT_EQ(b0.Color, clNone);
  EXPECT_EQ(b0.Style, 0);
  EXPECT_EQ(b0.Width, 1);
  const auto& b1 = dynamic_cast<const TPGBreakItemInfo&>(doc.ItemAt(1));
  EXPECT_EQ(b1.Color, 255u);
  EXPECT_EQ(b1.Style, 1);
  EXPECT_EQ(b1.Width, 3);
  const auto& spot = dynamic_cast<const TPGHotspotItemInfo&>(doc.ItemAt(2));
  EXPECT_EQ(spot.ImageIndex, 2);
  EXPECT_EQ(spot.HoverImageIndex, 2);  // no hover index: the image itself
  EXPECT_EQ(doc.TextOf(2), "spot");
  const auto& bul = dynamic_cast<const TPGBulletItemInfo&>(doc.ItemAt(3));
  EXPECT_EQ(bul.Spacing(), 4);
  // The bullet was read with paragraph -1, so it continues the paragraph.
  EXPECT_TRUE(bul.HasFlag(pgifContinuesPara));

  EXPECT_FALSE(Read(doc, "-8 1 3\r\n-6 1 0 0 0 0 7 9\r\nx\r\n").Ok);  // index beyond the list
  EXPECT_TRUE(settings.ReadWarnings.Contains(pgrwImageIndexOutOfRange));
  // One extra field is not enough; a break's extra fields come as all three or none.
  EXPECT_FALSE(Read(doc, "-8 1 3\r\n-1 0 0 0 0 0 5\r\n").Ok);  // a break needs all three
  const int before = doc.CountItems();
  // Tag 99 finds no image list, since the fixture callback returns null, so the item is dropped
  // and the read still succeeds.
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n-6 1 0 0 0 0 99 0\r\nx\r\n").Ok);  // no such image list: dropped
  EXPECT_EQ(doc.CountItems(), before);
}

TEST_F(PGFTest, Pictures) {
  // Four lines follow the record: the item text, the picture class name, a settings line and the
  // hex-encoded picture bytes.
  const std::string good =
      "-8 1 3\r\n-3 4 0 0 0 0 1\r\npic\r\nTTestGraphic\r\nwidth=30\r\n" + EncodeHex("TGabc") + "\r\n";
  ASSERT_TRUE(Read(doc, good).Ok);
  const auto& p = dynamic_cast<const TPGGraphicItemInfo&>(doc.ItemAt(0));
  EXPECT_EQ(p.Image->SaveToBytes(), "TGabc");
  EXPECT_EQ(p.ShownWidth, 30);
  EXPECT_EQ(p.VAlign, pgvaMiddle);

  // Five hex digits cannot make whole bytes, so the read fails.
  EXPECT_FALSE(Read(doc, "-8 1 3\r\n-3 3 0 0 0 0 0\r\np\r\nTTestGraphic\r\n54474\r\n").Ok);  // odd hexadecimal
  EXPECT_FALSE(Read(doc, "-8 1 3\r\n-3 3 0 0 0 0 0\r\np\r\nTNoSuchClass\r\n00\r\n").Ok);
  EXPECT_TRUE(settings.ReadWarnings.Contains(pgrwPictureClassUnknown));
  settings.PGFOptions = {pgfoIgnoreUnknownPicFmt};
  const int before = doc.CountItems();
  // With pgfoIgnoreUnknownPicFmt the unknown picture is skipped and the read goes on to the next
  // record.
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n-3 3 0 0 0 0 0\r\np\r\nTNoSuchClass\r\n00\r\n0 1 0 0 0 0\r\nafter\r\n").Ok);
  EXPECT_EQ(doc.CountItems(), before + 1);  // the picture was dropped, the text kept

  // The class is known but LoadFromBytes refuses "XX". The read still succeeds with a warning and
  // keeps an item.
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n-3 3 0 0 0 0 0\r\nbad\r\nTTestGraphic\r\n" + EncodeHex("XX") + "\r\n").Ok);
  EXPECT_TRUE(settings.ReadWarnings.Contains(pgrwPictureUnreadable));
  const auto& invalid = dynamic_cast<const TPGGraphicItemInfo&>(doc.ItemAt(doc.CountItems() - 1));
  ASSERT_NE(invalid.Image, nullptr);
  EXPECT_FALSE(invalid.Image->Empty());  // shown as the invalid picture ...
  EXPECT_EQ(invalid.Image->ClassName(), "TTestGraphic");
  EXPECT_EQ(invalid.Image->SaveToBytes(), "XX");  // ... and saved as it came

  // Without the data the application supplies the picture by name.
  settings.OnPGFPictureNeeded = [](const std::string& name, const TPGTag&) { return Picture("TG" + name); };
  // This record has one line, the name; with 1 in the fifth field the picture comes from
  // OnPGFPictureNeeded, which here builds "TG" plus the name.
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n-3 1 0 0 1 0 0\r\nlogo\r\n").Ok);
  EXPECT_EQ(dynamic_cast<const TPGGraphicItemInfo&>(doc.ItemAt(doc.CountItems() - 1)).Image->SaveToBytes(), "TGlogo");
}

TEST_F(PGFTest, TruncatedDataKeepsWhatWasRead) {
  // The second record declares two lines but gives one, so the read stops with an error. The
  // complete first record has already become an item.
  const TPGFReadResult r = Read(doc, "-8 1 3\r\n0 1 0 0 0 0\r\nkept\r\n0 2 0 0 0 0\r\nonly one\r\n");
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.StoppedByError);
  ASSERT_GE(doc.CountItems(), 1);
  EXPECT_EQ(doc.TextOf(0), "kept");
}

TEST_F(PGFTest, RecordsOfUnknownKindsAreSkippedWithAWarning) {
  // The -2 checkpoint is followed by a record of the unknown kind -60 with three lines. The reader
  // skips those lines by count and resumes at "after".
  const std::string table = "-8 1 3\r\n0 1 0 0 0 0\r\nbefore\r\n-2 1 0 0 0 0\r\ngone\r\n-60 3 0 0 0 0 x\r\nname\r\n"
                            "a=1\r\n00FF\r\n0 1 0 0 0 0\r\nafter\r\n";
  ASSERT_TRUE(Read(doc, table).Ok);
  EXPECT_TRUE(settings.ReadWarnings.Contains(pgrwRecordSkipped));
  ASSERT_EQ(doc.CountItems(), 2);
  EXPECT_EQ(doc.TextOf(1), "after");
  // The checkpoint would have attached to the skipped record's item, so it is dropped with it.
  EXPECT_EQ(doc.CheckpointCount(), 0);  // the checkpoint before the skipped record went with it
}

TEST_F(PGFTest, ATrailingMarkerGetsItsText) {
  // A list with one level must exist for the marker's list number 0 to be accepted.
  sheet.ListStyles.Add().AddLevel();
  // The data ends right after a marker, so the reader appends an empty text item in style 0 that
  // continues the marker's paragraph.
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n-11 0 0 0 0 0 0 0 1 0\r\n").Ok);
  ASSERT_EQ(doc.CountItems(), 2);
  EXPECT_EQ(doc.ItemAt(1).StyleNo, 0);
  EXPECT_TRUE(doc.ItemAt(1).HasFlag(pgifContinuesPara));
  ASSERT_NE(doc.GetMarkerList(), nullptr);
  EXPECT_EQ(doc.GetMarkerList()->Count(), 1);
}

TEST_F(PGFTest, OnlyTheFirstOfTwoCheckpointsBeforeAnItemAttaches) {
  // The first checkpoint carries two extra fields, and its second one shows up as Persistent. The
  // second checkpoint before the same item is discarded.
  ASSERT_TRUE(Read(doc, "-8 1 3\r\n-2 1 0 0 0 0 1 1\r\nfirst\r\n-2 1 0 0 0 0\r\nsecond\r\n0 1 0 0 0 0\r\nx\r\n").Ok);
  ASSERT_NE(doc.CheckpointOf(0), nullptr);
  EXPECT_EQ(doc.CheckpointOf(0)->Name, "first");
  EXPECT_TRUE(doc.CheckpointOf(0)->Persistent);
  EXPECT_EQ(doc.CheckpointCount(), 1);
}

TEST_F(PGFTest, LayoutRecords) {
  // Builds a layout body from little-endian four-byte integers: 0, the given number, then 1 to 6,
  // then the byte 2, then the given count of filler bytes, hex-encoded under a -9 record.
  auto layout = [](int size, int extra) {
    std::string d;
    auto put = [&](int v) {
      for (int i = 0; i < 4; ++i) d.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(0);
    put(size);
    for (int v : {1, 2, 3, 4, 5, 6}) put(v);
    d.push_back(2);
    d.append(static_cast<std::size_t>(extra), 'x');
    return "-8 1 3\r\n-9 2 0 0 0 0 3\r\n\r\n" + EncodeHex(d) + "\r\n0 1 0 0 0 0\r\nt\r\n";
  };
  // A layout record is only parsed into the TPGLayoutInfo when pgfoLoadLayout is set.
  settings.PGFOptions = {pgfoLoadLayout};
  TPGLayoutInfo l;
  // layout(33, 8) gives 4 + 4 + 24 + 1 + 8 = 41 bytes. The 1 lands in LeftMargin, the 6 in
  // MaxTextWidth and the byte 2 in right-to-left.
  ASSERT_TRUE(LoadPGFFromStream(doc, layout(33, 8), nullptr, &l));
  EXPECT_TRUE(l.WasRead);
  EXPECT_EQ(l.LeftMargin, 1);
  EXPECT_EQ(l.MaxTextWidth, 6);
  EXPECT_EQ(l.BiDiMode, pgbdRightToLeft);
  EXPECT_EQ(doc.CountItems(), 1);
  TPGLayoutInfo bad;
  std::string error;
  // layout(24, 0) gives 33 bytes with 24 in the second integer; this load is refused with the
  // format error.
  EXPECT_FALSE(LoadPGFFromStream(doc, layout(24, 0), nullptr, &bad, nullptr, &error));
  EXPECT_EQ(error, "Invalid PGF format");
}

TEST_F(PGFTest, StylesReplaceOnLoadAndMergeOnInsert) {
  TPGStyle other;
  other.TextStyles.Clear();
  // The five styles have sizes 10 to 14. Writing is done with pgfoSaveTextStyles, so the data
  // carries them.
  for (int i = 0; i < 5; ++i) other.TextStyles.Add().Size = 10 + i;  // size 10 equals style 0
  TPGDocumentSettings os;
  os.Style = &other;
  os.PGFOptions = {pgfoSaveTextStyles};
  TCustomPGData source(&os);
  source.AppendText("x", 4, 0);
  std::string data;
  ASSERT_TRUE(SavePGFToStream(source, data));

  // A plain load replaces the sheet's seven text styles with the five from the data.
  ASSERT_TRUE(LoadPGFFromStream(doc, data));
  EXPECT_EQ(sheet.TextStyles.Count(), 5);
  EXPECT_EQ(sheet.TextStyles[4].Size, 14);

  TPGStyle target;
  TPGDocumentSettings ts;
  ts.Style = &target;
  // With pgf_sInsertMerge an inserting read adds only the styles the target lacks and renumbers
  // the items to match.
  ts.PGFTextStylesReadMode = pgf_sInsertMerge;
  TCustomPGData into(&ts);
  into.AppendText("start", 0, 0);
  ASSERT_TRUE(Read(into, data, true).Ok);
  // The target starts with six default styles. The size-10 style matches "Normal text" and is
  // reused, so 11 to 14 are appended.
  EXPECT_EQ(target.TextStyles.Count(), 6 + 4);  // sizes 11..14 appended, 10 is "Normal text"
  EXPECT_EQ(target.TextStyles[into.ItemAt(1).StyleNo].Size, 14);
  EXPECT_FALSE(target.TextStyles[9].Standard);
}

TEST_F(PGFTest, ClipboardWrapperAndNestedDocuments) {
  // The wrapper puts the length first as four little-endian bytes: 3 for "abc".
  EXPECT_EQ(WrapPGFForClipboard("abc"), std::string("\x03\0\0\0abc", 7));
  std::string_view pgf;
  const std::string longer("\x03\0\0\0abcdef", 10);
  // Bytes past the stated length are ignored.
  ASSERT_TRUE(UnwrapPGFFromClipboard(longer, pgf));
  EXPECT_EQ(pgf, "abc");
  const std::string shorter("\x09\0\0\0abc", 7);
  // A stated length of 9 with only 3 bytes after it is refused, as is data shorter than the
  // four-byte prefix.
  EXPECT_FALSE(UnwrapPGFFromClipboard(shorter, pgf));
  EXPECT_FALSE(UnwrapPGFFromClipboard("ab", pgf));

  settings.PGFOptions = {pgfoSaveTextStyles, pgfoSaveBack};
  doc.AppendText("cell text", 2, 0);
  std::string stream;
  // A sub-document is written inside a larger stream; reading must consume exactly its own bytes
  // and leave the view on what follows.
  ASSERT_TRUE(WriteSubDocumentData(doc, stream));
  stream += "trailing";
  std::string_view view = stream;
  TCustomPGData cell(&settings);
  ASSERT_TRUE(ReadSubDocumentData(cell, view));
  EXPECT_EQ(view, "trailing");
  EXPECT_EQ(DescribeItems(cell), DescribeItems(doc));
  // Writing a sub-document changes these options while it runs; afterwards the caller's set must
  // be back, pgfoSaveBack included.
  EXPECT_TRUE(settings.PGFOptions.Contains(pgfoSaveBack));  // restored after writing
}

TEST_F(PGFTest, ControlsWithAndWithoutTheirData) {
  auto control = std::make_unique<TestControl>();
  control->Caption = "OK";
  doc.AppendText("before", 0, 0);
  doc.AppendControl("button", std::move(control), -1, pgvaMiddle);
  std::vector<int> actions;
  // Collects the control actions raised during save and load, so their order can be checked.
  settings.OnControlAction = [&](TCustomPGData&, TPGControlAction a, int, IEmbeddedControl*) { actions.push_back(a); };
  // With pgfoSaveControlsBody the control's WriteComponent output is saved, so the load can
  // rebuild the caption.
  settings.PGFOptions = {pgfoSaveControlsBody};
  const std::string data = Save(doc);
  EXPECT_EQ(actions, (std::vector<int>{pgcaBeforePGFSave, pgcaAfterPGFSave}));
  TCustomPGData back(&settings);
  ASSERT_TRUE(LoadPGFFromStream(back, data));
  EXPECT_EQ(DescribeItems(back), DescribeItems(doc));
  EXPECT_EQ(actions.back(), pgcaAfterPGFLoad);

  settings.PGFOptions = {};
  const std::string bare = Save(doc);
  TCustomPGData none(&settings);
  // Without the body the reader can only get the control from OnPGFControlNeeded, which is not set
  // yet, so the load fails with a warning.
  EXPECT_FALSE(LoadPGFFromStream(none, bare));  // nobody supplies the control
  EXPECT_TRUE(settings.ReadWarnings.Contains(pgrwControlClassUnknown));
  settings.OnPGFControlNeeded = [](const std::string& name, const TPGTag&) {
    auto c = std::make_unique<TestControl>();
    c->Caption = name;
    return c;
  };
  // The handler gets the item text as its name, so the rebuilt control's caption is "button".
  ASSERT_TRUE(LoadPGFFromStream(none, bare));
  EXPECT_EQ(dynamic_cast<TestControl&>(*dynamic_cast<const TPGControlItemInfo&>(none.ItemAt(1)).Control).Caption,
            "button");
}

// ---- round trips

struct RoundTripCase {
  const char* name;
  void (*build)(TCustomPGData&, TPGStyle&, TPGImageList&);
};

// Covers every item kind and the properties that must survive a round trip: a two-level list,
// hints, tags, Unicode beyond the BMP, picture settings, checkpoints both attached and pending, a
// line break and a page break.
void BuildMixed(TCustomPGData& d, TPGStyle& s, TPGImageList& images) {
  TPGListInfo& list = s.ListStyles.Add();
  list.AddLevel().ListType = pglstDecimal;
  list.Levels[0].FormatString = "%0:s.";
  list.AddLevel().ListType = pglstUpperRoman;
  d.AppendCheckpoint("top", true, TPGTag::Int(1));
  d.AppendText("Heading", 1, 1);
  d.AppendText("plain", 0, 0);
  d.AppendText("more", 3, -1, TPGTag::Int(9));
  d.MutableItemAt(2).SetHint("a hint");
  d.AppendTextUTF16(u"Ünïcödé 日本語 \U0001F600", 6, 0);
  d.AppendBreak(2, 1, clRed);
  // The explicit length keeps the embedded NUL. CR, LF and NUL in the bytes check that binary
  // picture data is not mangled.
  d.AppendPicture("pic", Picture(std::string("TGpicture bytes \r\n\0 all", 23)), 0, pgvaMiddle, TPGTag::Int(4));
  d.AppendHotPicture("hot", Picture("TGhot"), -1);
  d.AppendBullet("b", 1, &images, -1);
  d.AppendHotspot("h", 1, 2, &images, -1);
  // Applying list 0, level 0, before "item one"; the next call moves to level 1 starting at 5.
  d.ApplyListToPara(-1, 0, 0, 1, false, 0);
  d.AppendText("item one", 0, -1);
  d.ApplyListToPara(-1, 0, 1, 5, true, 0);
  d.AppendText("item two", 0, -1);
  // With paragraph mode off, the next text is appended after a line break instead of starting a
  // new paragraph.
  d.SetParagraphMode(false);
  d.AppendText("second line", 0, 0);
  d.SetParagraphMode(true);
  d.AppendText("page", 0, 0);
  d.SetPageBreak(d.CountItems() - 1, true);
  // Index 5 is the picture, after the checkpoint-free items 0 to 4: three texts, the Unicode text
  // and the break.
  auto& pic = dynamic_cast<TPGGraphicItemInfo&>(d.MutableItemAt(5));
  pic.ShownWidth = 50;
  pic.SetSpacing(3);
  pic.VShift = -20;
  pic.Alt = "alternative";
  pic.FileName = "a/b.png";
  pic.Unremovable = true;
  pic.Image->SetTransparent(true);
  pic.Image->SetTransparentMode(TTransparentMode::tmFixed);
  pic.Image->SetTransparentColor(clLime);
  // Attaches a checkpoint to item 4, the break, apart from the one attached when "top" was
  // appended.
  d.AttachCheckpoint(4, TPGTag::Int(2), false, "at the break");
  auto control = std::make_unique<TestControl>();
  control->Caption = "Press";
  d.AppendControl("button", std::move(control), -1, pgvaMiddle);
  dynamic_cast<TPGControlItemInfo&>(d.MutableItemAt(d.CountItems() - 1)).Resizable = true;
  // Appended after the last item, this checkpoint stays pending and is written at the end.
  d.AppendCheckpoint("end", false);
}

// Real pictures of every class, from the fuzzing seeds.
std::unique_ptr<TGraphic> Seed(const char* className, const char* file) {
  std::string bytes, error;
  // PAGORA_SOURCE_DIR locates the seed files; a missing file or unreadable bytes fail the test at
  // the EXPECT but still return the picture object.
  EXPECT_TRUE(ReadFileBytes(std::string(PAGORA_SOURCE_DIR) + "/fuzz/corpus/" + file, bytes, error)) << file;
  std::unique_ptr<TGraphic> g = CreateGraphic(className);
  EXPECT_TRUE(g && g->LoadFromBytes(bytes)) << file;
  return g;
}

void BuildPictures(TCustomPGData& d, TPGStyle&, TPGImageList&) {
  const struct {
    const char* cls;
    const char* file;
  } pictures[] = {{"TBitmap", "bmp/rgb8.bmp"},
                  {"TBitmap", "bmp/v5alpha32.bmp"},
                  {"TPNGObject", "png/gray16.png"},
                  {"TJPEGImage", "jpeg/rgb.jpg"},
                  {"TGIFImage", "gif/transparent_offset.gif"},
                  {"TIcon", "ico/four_depths.ico"},
                  {"TMetafile", "metafile/bitmap.emf"},
                  {"TMetafile", "metafile/placeable_bitmap.wmf"}};
  for (const auto& p : pictures) {
    d.AppendText(p.file, 0, 0);
    // Each picture follows a text item naming its file, so a failure in DescribeItems shows which
    // seed it was.
    d.AppendPicture(p.cls, Seed(p.cls, p.file), -1);
  }
  // A picture whose data cannot be read keeps its bytes through a round trip.
  d.AppendPicture("broken", CreateUnreadablePicture("TPNGObject", "\x89PNG not really"), 0);
}

const RoundTripCase kRoundTrips[] = {
    {"mixed", BuildMixed},
    {"pictures of every class", BuildPictures},
    {"8-bit only",
     [](TCustomPGData& d, TPGStyle&, TPGImageList&) {
       // Styles cycle 0 to 5 and paragraphs alternate 0 and 1, giving many short records with no
       // Unicode style.
       for (int i = 0; i < 50; ++i) d.AppendText("line " + std::to_string(i), i % 6, i % 2);
     }},
    {"empty texts",
     [](TCustomPGData& d, TPGStyle&, TPGImageList&) {
       d.AppendText("", 0, 0);
       // Empty texts, including one continuing a paragraph and an empty Unicode item, must still
       // take one line each and read back.
       d.AppendText("", 0, -1);
       d.AppendTextUTF16(u"", 6, 0);
     }},
};

TEST_F(PGFTest, RoundTripsAreExactInBothForms) {
  for (const RoundTripCase& c : kRoundTrips) {
    SCOPED_TRACE(c.name);
    TPGStyle style;
    // Appended after the six defaults, this Unicode style becomes index 6, which the builders use
    // for Unicode text.
    TFontInfo& u = style.TextStyles.Add();
    u.Unicode = true;
    TPGDocumentSettings s;
    s.Style = &style;
    s.OnPGFImageListNeeded = [this](int tag) -> TPGImageList* { return tag == 7 ? &images : nullptr; };
    TCustomPGData original(&s);
    c.build(original, style, images);
    std::string why;
    ASSERT_TRUE(CheckDocumentStructure(original, &why)) << why;
    std::string forms[2];
    for (int binary = 0; binary < 2; ++binary) {
      // The options are reset on each pass, so the binary flag from the first pass never leaks
      // into the text pass.
      s.PGFOptions = {pgfoSavePicturesBody, pgfoSaveControlsBody, pgfoSaveTextStyles, pgfoSaveParaStyles};
      if (binary) s.PGFOptions.Include(pgfoSaveBinary);
      ASSERT_TRUE(SavePGFToStream(original, forms[binary]));

      TPGStyle style2;
      // Copying the settings keeps the options and callbacks, but the styles read from the data go
      // into style2, leaving the source sheet unchanged.
      TPGDocumentSettings s2 = s;
      s2.Style = &style2;
      TCustomPGData back(&s2);
      std::string error;
      ASSERT_TRUE(LoadPGFFromStream(back, forms[binary], nullptr, nullptr, nullptr, &error)) << error;
      EXPECT_EQ(DescribeItems(back), DescribeItems(original));
      EXPECT_EQ(DescribeStyles(style2), DescribeStyles(style));
      EXPECT_TRUE(CheckDocumentStructure(back, &why)) << why;
      std::string again;
      ASSERT_TRUE(SavePGFToStream(back, again));
      // Saving what was read must reproduce the first save byte for byte.
      EXPECT_EQ(again, forms[binary]);
    }
    // The text and binary forms must differ, showing that pgfoSaveBinary took effect.
    EXPECT_NE(forms[0], forms[1]);
  }
}

// Whatever the writer saves, the reader opens: at the size limit a file is written and
// read back, one byte above it the save is refused before the old file is touched.
TEST_F(PGFTest, FilesAtTheSizeLimitReadBackAndLargerOnesAreNotWritten) {
  // mkdtemp replaces the Xs and creates the directory, so parallel runs do not share the file.
  char tmpl[] = "/tmp/pagora-pgf-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string path = std::string(tmpl) + "/doc.pgf";
  BuildMixed(doc, sheet, images);
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    settings.PGFOptions = {pgfoSavePicturesBody, pgfoSaveControlsBody, pgfoSaveTextStyles, pgfoSaveParaStyles};
    if (binary) settings.PGFOptions.Include(pgfoSaveBinary);
    const std::string bytes = Save(doc);
    std::string error;
    {
      // Sets the size limit to exactly this save's size for the scope; the file at the limit must
      // save and load.
      test::DocumentLimitOverride limit(bytes.size());
      ASSERT_TRUE(SavePGFFile(doc, path, {}, &error)) << error;
      TPGStyle style2;
      TPGDocumentSettings s2 = settings;
      s2.Style = &style2;
      TCustomPGData back(&s2);
      ASSERT_TRUE(LoadPGFFile(back, path, nullptr, nullptr, nullptr, &error)) << error;
      EXPECT_EQ(DescribeItems(back), DescribeItems(doc));
    }
    // Overwrites the saved file with a marker so the next block can show that a refused save
    // leaves the file alone.
    std::ofstream(path, std::ios::binary) << "old";
    {
      // One byte under the size makes the save fail with a "too large" message.
      test::DocumentLimitOverride limit(bytes.size() - 1);
      EXPECT_FALSE(SavePGFFile(doc, path, {}, &error));
      EXPECT_NE(error.find("too large"), std::string::npos) << error;
    }
    std::string left;
    ASSERT_TRUE(ReadFileBytes(path, left, error)) << error;
    EXPECT_EQ(left, "old");
  }
  std::filesystem::remove_all(tmpl);
}

TEST_F(PGFTest, ReadingIntoTheMiddleOfADocument) {
  doc.AppendText("head", 0, 0);
  doc.AppendText("tail", 0, 0);
  int position = 1;
  TPGFReadArgs args;
  args.Inserting = true;
  // Inserting at position 1 puts the two lines between "head" and "tail".
  const TPGFReadResult r = ReadPGF(doc, "-8 1 3\r\n0 2 1 0 0 0\r\nx\r\ny\r\n", position, args);
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.ItemsAdded, 2);
  EXPECT_EQ(r.FirstItemAdded, 1);
  // The position is passed by reference and left after the last added item: 1 + 2 = 3.
  EXPECT_EQ(position, 3);
  EXPECT_EQ(doc.TextOf(1), "x");
  EXPECT_EQ(doc.TextOf(3), "tail");
  std::string why;
  EXPECT_TRUE(CheckDocumentStructure(doc, &why)) << why;
}

}  // namespace
}  // namespace pagora
