/*
 * These tests cover the core behaviour of a TCustomPGData document built on the fixture's own
 * style sheet: how text is encoded and normalised, and how the paragraph argument and paragraph
 * mode shape paragraphs and lines. They also check non-text items, page breaks, text direction and
 * the settings' item and control callbacks. Checkpoints are followed from pending to attached,
 * through moves, removals, clears and joins. The later tests cover when neighbours may be joined,
 * how unused styles are purged and renumbered, word delimiters, and a document with no settings.
 * Shape() condenses the paragraph structure into a string so that expectations read as one line.
 */
#include <gtest/gtest.h>

#include "model/BreakItem.h"
#include "model/BulletItems.h"
#include "model/CPGData.h"
#include "model/ControlItem.h"
#include "model/PGStyle.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"
#include "support/FakeGraphics.h"

namespace pagora {
namespace {

using test::FakeControl;
using test::FakeGraphic;
using test::FakeImageList;

// A document with its own style sheet; text style 6 is a Unicode copy of style 0.
class DocumentTest : public testing::Test {
protected:
  // The added style becomes index 6 and copies style 0 with Unicode turned on, which gives tests a
  // Unicode text style.
  DocumentTest() {
    settings.Style = &sheet;
    TFontInfo& u = sheet.TextStyles.Add();
    u.Assign(sheet.TextStyles[0]);
    u.Unicode = true;
    u.StyleName = "Unicode";
  }

  // "P" for a paragraph start, "L" for a line break, "C" for continuing; with the ParaNo.
  std::string Shape() const {
    // Continuation takes precedence over line break, and "!" marks a page break. For example, two
    // paragraphs of styles 0 and 1 with a continuation read "P0 C0 P1"; an empty document gives
    // "".
    std::string s;
    for (int i = 0; i < doc.CountItems(); ++i) {
      const TCustomPGItemInfo& item = doc.ItemAt(i);
      s += item.HasFlag(pgifContinuesPara) ? 'C' : item.HasFlag(pgifLineBreakBefore) ? 'L' : 'P';
      s += std::to_string(item.ParaNo);
      if (item.HasFlag(pgifPageBreakBefore)) s += '!';
      s += ' ';
    }
    if (!s.empty()) s.pop_back();
    return s;
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData doc{&settings};
};

TEST_F(DocumentTest, TabsBecomeSpacesInBothEncodings) {
  // A tab becomes exactly SpacesInTab spaces, so "a\tb" turns into "a" plus four spaces plus "b"
  // in both 8-bit and UTF-16 items.
  sheet.SpacesInTab = 4;
  doc.AppendText("a\tb", 0, 0);
  EXPECT_EQ(doc.TextOf(0), "a    b");
  doc.AppendTextUTF16(u"x\ty", 6, 0);
  EXPECT_EQ(doc.TextOfW(1), u"x    y");
  EXPECT_TRUE(doc.ItemAt(1).HasFlag(pgifUnicode));
}

TEST_F(DocumentTest, ParagraphStyleMinusOneContinuesExceptAtTheStartAndAfterABreak) {
  doc.AppendText("a", 0, -1);
  doc.AppendText("b", 0, -1);
  doc.AppendText("c", 0, 1);
  doc.AppendText("d", 0, -1);
  doc.AppendBreak();
  doc.AppendText("e", 0, -1);
  // -1 continues a paragraph except on the first item and after a break, where it starts one in
  // paragraph style 0.
  EXPECT_EQ(Shape(), "P0 C0 P1 C1 P0 P0");
}

TEST_F(DocumentTest, ParagraphModeOffMakesLineBreaksButNeverOnTheFirstItemOrAfterABreak) {
  // With paragraph mode off, a new paragraph argument starts a line instead. "e" with paragraph 1
  // becomes L0, because a line takes its paragraph's style.
  doc.SetParagraphMode(false);
  doc.AppendText("a", 0, 1);
  doc.AppendText("b", 0, 0);
  doc.AppendText("c", 0, 0);
  doc.AppendBreak();
  doc.AppendText("d", 0, 0);
  doc.AppendText("e", 0, 1);
  // Lines inside a paragraph carry the paragraph's style.
  EXPECT_EQ(Shape(), "P1 L1 L1 P0 P0 L0");
  // Item 2 is a line of the paragraph started at 0, which ends at item 2.
  EXPECT_EQ(doc.ParaFirstItem(2), 0);
  EXPECT_EQ(doc.LineFirstItem(2), 2);
  EXPECT_EQ(doc.ParaLastItem(0), 2);
}

TEST_F(DocumentTest, AParagraphAfterAMarkerGetsAnEmptyTextItemFirst) {
  auto marker = std::make_unique<TPGBulletItemInfo>(&doc);  // stands in for a marker
  marker->StyleNo = pgsListMarker;
  marker->ParaNo = 1;
  // A marker with empty text in paragraph 1. Appending a new paragraph then puts an empty style-0
  // text item after the marker as its continuation, which makes three items.
  doc.AppendItem("", std::move(marker));
  doc.AppendText("next paragraph", 0, 0);
  ASSERT_EQ(doc.CountItems(), 3);
  EXPECT_EQ(doc.ItemAt(1).StyleNo, 0);
  EXPECT_EQ(doc.TextOf(1), "");
  EXPECT_EQ(Shape(), "P1 C1 P0");
}

TEST_F(DocumentTest, UnicodeAndEightBitStylesConvertOnTheWayIn) {
  doc.AppendText8("caf\xE9", 6, 0);  // 8-bit into a Unicode style
  EXPECT_EQ(doc.TextOfW(0), u"café");
  doc.AppendTextUTF16(u"café Ж", 0, 0);  // Unicode into an 8-bit style
  // A character with no 8-bit form in the style's charset becomes '?', and the item is stored as
  // 8-bit.
  EXPECT_EQ(doc.TextOf(1), "caf\xE9 ?");
  EXPECT_FALSE(doc.ItemAt(1).HasFlag(pgifUnicode));
  // With a Cyrillic charset the same character has an 8-bit form, and TextOfW converts it back.
  sheet.TextStyles[1].Charset = RUSSIAN_CHARSET;
  doc.AppendTextUTF16(u"Ж", 1, 0);
  EXPECT_EQ(doc.TextOf(2), "\xC6");
  EXPECT_EQ(doc.TextOfW(2), u"Ж");
  // The length counts characters, not stored bytes: four for "café".
  EXPECT_EQ(doc.ItemLength(0), 4);
}

TEST_F(DocumentTest, DefaultTextStyleNumberResolvesThroughTheParagraph) {
  sheet.ParaStyles[1].DefStyleNo = 6;
  doc.AppendTextUTF16(u"x", -1, 1);
  // The stored style number stays the "use the paragraph's default" value. EffectiveStyleOf
  // resolves it through DefStyleNo, so paragraph 1 gives 6, and being Unicode the item is flagged
  // so.
  EXPECT_EQ(doc.ItemAt(0).StyleNo, kDefaultTextStyleOfPara);
  EXPECT_EQ(doc.EffectiveStyleOf(0), 6);
  EXPECT_TRUE(doc.ItemAt(0).HasFlag(pgifUnicode));
  doc.AppendText("y", -1, 0);
  // Paragraph 0 has no default style set here, so it resolves to 0.
  EXPECT_EQ(doc.EffectiveStyleOf(1), 0);
}

TEST_F(DocumentTest, TextThatWouldBreakStoredDocumentsIsNormalised) {
  doc.AppendText(std::string("a\0b\rc\nd", 7), 0, 0);
  // NUL becomes '?', and CR and LF each become a space. In UTF-16, U+2029 also becomes a space.
  EXPECT_EQ(doc.TextOf(0), "a?b c d");
  doc.AppendTextUTF16(std::u16string(u"a\0b\u2029c", 5), 6, 0);
  EXPECT_EQ(doc.TextOfW(1), u"a?b c");
  // Three bytes cannot be UTF-16, so a Unicode style refuses them, both when appending and when
  // replacing text.
  EXPECT_THROW(doc.AppendText("odd", 6, 0), EPagoraError);
  EXPECT_THROW(doc.SetTextOf(1, "odd"), EPagoraError);
}

TEST_F(DocumentTest, NonTextItems) {
  FakeImageList images(16, 16, 4);
  doc.AppendPicture("pic", std::make_unique<FakeGraphic>(10, 10), 0, pgvaMiddle);
  doc.AppendHotspot("spot", 1, 2, &images, -1, TPGTag::Int(9));
  doc.AppendBullet("bullet", 3, &images, -1);
  doc.AppendControl("ctl", std::make_unique<FakeControl>(30, 20), -1);
  doc.AppendBreak(2, 1, clRed);
  ASSERT_EQ(doc.CountItems(), 5);
  // The picture starts paragraph 0 and the next three continue it. The break starts a new
  // paragraph.
  EXPECT_EQ(Shape(), "P0 C0 C0 C0 P0");
  EXPECT_EQ(doc.TextOf(0), "pic");
  EXPECT_EQ(doc.FirstOffset(0), 0);
  // A non-text item spans offsets 0 to 1.
  EXPECT_EQ(doc.EndOffset(0), 1);
  const TPGImageItemInfo info = doc.ReadImageItem(1);
  EXPECT_EQ(info.Name, "spot");
  EXPECT_EQ(info.ImageIndex, 1);
  EXPECT_EQ(info.ImageList, &images);
  EXPECT_EQ(info.Tag, TPGTag::Int(9));
  doc.WriteImageItem(2, "b2", 0, TPGTag::Int(1));
  EXPECT_EQ(doc.TextOf(2), "b2");
  // An image query on a picture is refused with this exact message.
  try {
    (void)doc.ReadImageItem(0);
    ADD_FAILURE();
  } catch (const EPagoraError& e) {
    EXPECT_STREQ(e.what(), "Can't get or set this kind of information for this item");
  }
  auto& br = dynamic_cast<const TPGBreakItemInfo&>(doc.ItemAt(4));
  EXPECT_EQ(br.Width, 2);
  EXPECT_EQ(br.Color, clRed);
  auto& ctl = dynamic_cast<const TPGControlItemInfo&>(doc.ItemAt(3));
  EXPECT_FALSE(ctl.Control->Visible());  // hidden until the layout places it
}

TEST_F(DocumentTest, PageBreaks) {
  doc.AppendText("a", 0, 0);
  doc.AppendText("b", 0, -1);
  doc.SetPageBreak(0, true);
  EXPECT_TRUE(doc.HasPageBreak(0));
  // A page break only applies to an item that starts a paragraph. Here it is ignored without an
  // error, while an index out of range throws.
  doc.SetPageBreak(1, true);  // an item inside a paragraph cannot carry one
  EXPECT_FALSE(doc.HasPageBreak(1));
  EXPECT_THROW((void)doc.HasPageBreak(2), EPagoraError);
  EXPECT_THROW(doc.SetPageBreak(-1, true), EPagoraError);
}

TEST_F(DocumentTest, Directions) {
  sheet.ParaStyles[1].BiDiMode = pgbdRightToLeft;
  sheet.TextStyles[1].BiDiMode = pgbdLeftToRight;
  settings.BiDiMode = pgbdLeftToRight;
  doc.AppendText("a", 0, 0);
  doc.AppendText("b", 0, 1);
  doc.AppendText("c", 1, 1);
  // The most specific direction that is set wins: document LTR for item 0, paragraph 1 RTL for
  // item 1, and text style 1 LTR over paragraph RTL for item 2.
  EXPECT_EQ(doc.DirectionOf(0), pgbdLeftToRight);
  EXPECT_EQ(doc.DirectionOf(1), pgbdRightToLeft);
  EXPECT_EQ(doc.DirectionOf(2), pgbdLeftToRight);
}

TEST_F(DocumentTest, ItemActionsSeeInsertionAndMayChangeTheText) {
  std::vector<std::string> seen;
  // The callback sees the action number and text. On insertion it may edit the text, which is how
  // "hi" is stored as "hi!".
  settings.OnItemAction = [&](TCustomPGData&, TPGItemAction a, TCustomPGItemInfo*, std::string& text) {
    seen.push_back(std::to_string(a) + ":" + text);
    if (a == pgiaInserting) text += "!";
  };
  doc.AppendText("hi", 0, 0);
  EXPECT_EQ(doc.TextOf(0), "hi!");
  // A count of 5 on a one-item document is clipped to 1. Removal then reports with the stored
  // "hi!".
  doc.RemoveItems(0, 5);
  EXPECT_EQ(seen, (std::vector<std::string>{"0:hi", "1:", "3:hi!"}));
}

// ---- checkpoints

TEST_F(DocumentTest, PendingCheckpointAttachesToTheNextItem) {
  // Only one checkpoint can wait for the next item. A second call while one waits is dropped and
  // returns the same number.
  EXPECT_EQ(doc.AppendCheckpoint("one", true), 0);
  EXPECT_EQ(doc.AppendCheckpoint("ignored", false), 0);  // one is already waiting
  doc.AppendText("a", 0, 0);
  ASSERT_NE(doc.CheckpointOf(0), nullptr);
  EXPECT_EQ(doc.CheckpointOf(0)->Name, "one");
  EXPECT_TRUE(doc.CheckpointOf(0)->RaiseEvent);
  EXPECT_EQ(doc.AppendCheckpoint("two", false), 1);
  EXPECT_EQ(doc.CheckpointCount(), 2);
  doc.AppendText("b", 0, 0);
  EXPECT_EQ(doc.FirstCheckpoint()->Name, "one");
  EXPECT_EQ(doc.LastCheckpoint()->Name, "two");
  EXPECT_EQ(doc.FirstCheckpoint()->Next, doc.LastCheckpoint());
  EXPECT_EQ(doc.CheckpointItemNo(doc.LastCheckpoint()), 1);
}

TEST_F(DocumentTest, AttachedCheckpointsJoinTheChainInItemOrder) {
  for (const char* t : {"a", "b", "c", "d"}) doc.AppendText(t, 0, 0);
  // Attached out of order, the chain still follows item order a, c, d.
  doc.AttachCheckpoint(2, {}, false, "c");
  doc.AttachCheckpoint(0, {}, false, "a");
  doc.AttachCheckpoint(3, {}, false, "d");
  std::vector<std::string> names;
  for (TPGCPInfo* cp = doc.FirstCheckpoint(); cp; cp = cp->Next) names.push_back(cp->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "d"}));
  // CheckpointBefore finds the nearest checkpoint on an earlier item, and returns null for item 0.
  EXPECT_EQ(doc.CheckpointBefore(3)->Name, "c");
  EXPECT_EQ(doc.CheckpointBefore(0), nullptr);
  // An item that already has a checkpoint refuses a second one.
  EXPECT_THROW(doc.AttachCheckpoint(2, {}, false, "again"), EPagoraError);
  doc.UpdateCheckpoint(2, TPGTag::Int(4), true, "renamed");
  EXPECT_EQ(doc.CheckpointOf(2)->Name, "renamed");
  const auto d = doc.DescribeCheckpoint(doc.CheckpointOf(2));
  EXPECT_EQ(d.Tag, TPGTag::Int(4));
  EXPECT_TRUE(d.RaiseEvent);
  EXPECT_THROW((void)doc.DescribeCheckpoint(nullptr), EPagoraError);
  // Removing b and c drops c's checkpoint, and d's checkpoint moves to item 1 while staying linked
  // after a's.
  doc.RemoveItems(1, 2);
  EXPECT_EQ(doc.CheckpointCount(), 2);
  EXPECT_EQ(doc.CheckpointItemNo(doc.LastCheckpoint()), 1);
  EXPECT_EQ(doc.FirstCheckpoint()->Next, doc.LastCheckpoint());
}

TEST_F(DocumentTest, AnItemsOwnCheckpointBecomesPending) {
  doc.AppendCheckpoint("pending", false);
  auto item = CreateItem(0, &doc);
  item->Checkpoint = std::make_unique<TPGCPInfo>();
  item->Checkpoint->Name = "own";
  // The item's own checkpoint takes the place of the pending one, so only "own" is counted.
  doc.AppendItem("x", std::move(item));
  EXPECT_EQ(doc.CheckpointCount(), 1);
  EXPECT_EQ(doc.CheckpointOf(0)->Name, "own");
}

// ---- moving, removing and clearing

TEST_F(DocumentTest, TakeItemsFromMovesEverythingAndContinuesParagraphs) {
  TCustomPGData other(&settings);
  other.AppendText("x", 0, 1);
  other.AppendText("y", 0, -1);
  other.AttachCheckpoint(1, {}, false, "y");
  other.AppendCheckpoint("after", false);
  doc.AppendText("a", 0, 0);
  // All items and checkpoints leave other. Its paragraph-1 start stays a start and "y" continues
  // it, so the shape is "P0 P1 C1".
  doc.TakeItemsFrom(other);
  EXPECT_EQ(other.CountItems(), 0);
  EXPECT_EQ(other.CheckpointCount(), 0);
  EXPECT_EQ(Shape(), "P0 P1 C1");
  EXPECT_EQ(doc.CheckpointOf(2)->Name, "y");
  ASSERT_NE(doc.PendingCheckpoint(), nullptr);
  // other's pending checkpoint becomes this document's pending one and is already counted. The
  // next append attaches it.
  EXPECT_EQ(doc.PendingCheckpoint()->Name, "after");
  EXPECT_EQ(doc.CheckpointCount(), 2);
  doc.AppendText("z", 0, 0);
  EXPECT_EQ(doc.LastCheckpoint()->Name, "after");
}

TEST_F(DocumentTest, TakeItemsFromRefusesMixedTagKinds) {
  TPGDocumentSettings stringTags;
  stringTags.Style = &sheet;
  stringTags.Options.Include(pgoTagsArePChars);
  TCustomPGData other(&stringTags);
  other.AppendText("x", 0, 0);
  try {
    // The two documents differ in pgoTagsArePChars. The move is refused and neither document
    // changes.
    doc.TakeItemsFrom(other);
    ADD_FAILURE();
  } catch (const EPagoraError& e) {
    EXPECT_STREQ(e.what(), "Can't assign Pagora to Pagora - tags types mismatch");
  }
  EXPECT_EQ(other.CountItems(), 1);
  EXPECT_EQ(doc.CountItems(), 0);
}

TEST_F(DocumentTest, RemovingKeepsTheParagraphStructure) {
  doc.AppendText("a", 0, 1);
  doc.AppendText("b", 0, -1);
  doc.AppendText("c", 0, 0);
  doc.AppendText("d", 0, -1);
  // The first remaining item must start a paragraph, so "b" does so in its own paragraph style 1.
  doc.RemoveItems(0, 1);  // "b" now starts the document
  EXPECT_EQ(Shape(), "P1 P0 C0");
  // Removing "c", a paragraph start, leaves "d" continuing the paragraph before it, which is
  // "b"'s.
  doc.RemoveItems(1, 1);  // "d" continues the paragraph of "b"
  EXPECT_EQ(Shape(), "P1 C1");
  doc.RemoveItems(5, 1);    // nothing there
  doc.RemoveItems(1, 100);  // count clipped
  EXPECT_EQ(doc.CountItems(), 1);
}

// Items are stored with a gap at the last edit: edits far apart move it back and forth.
TEST_F(DocumentTest, EditsFarApartKeepItemsAndCheckpointsInOrder) {
  std::vector<std::string> want;
  // Forty items "0" to "39". want mirrors every edit so the final order can be compared item by
  // item.
  for (int i = 0; i < 40; ++i) {
    want.push_back(std::to_string(i));
    doc.AppendText(want.back(), 0, 0);
  }
  doc.AttachCheckpoint(10, {}, false, "ten");
  doc.AttachCheckpoint(30, {}, false, "thirty");
  auto insert = [&](int p, const std::string& text) {
    auto item = CreateItem(0, &doc);
    // Inserted items use paragraph style 0 like the appended ones.
    item->ParaNo = 0;
    doc.InsertItemAt(p, text, std::move(item));
    want.insert(want.begin() + p, text);
  };
  insert(0, "start");
  insert(21, "middle");
  doc.RemoveItems(40, 2);  // "38", "39": the end
  want.erase(want.begin() + 40, want.begin() + 42);
  insert(1, "second");
  // At this point index 5 holds "3": start, second, 0, 1, 2 come before it.
  doc.RemoveItems(5, 3);  // "3", "4", "5"
  want.erase(want.begin() + 5, want.begin() + 8);
  insert(doc.CountItems(), "end");
  std::vector<std::string> got;
  for (int i = 0; i < doc.CountItems(); ++i) got.push_back(doc.TextOf(i));
  EXPECT_EQ(got, want);
  // The checkpoints must still sit on "10" and "30" after the inserts and removals around them.
  EXPECT_EQ(doc.TextOf(doc.CheckpointItemNo(doc.FirstCheckpoint())), "10");
  EXPECT_EQ(doc.TextOf(doc.CheckpointItemNo(doc.LastCheckpoint())), "30");
  doc.Clear();
  doc.AppendText("again", 0, 0);
  EXPECT_EQ(doc.CountItems(), 1);
  EXPECT_EQ(doc.TextOf(0), "again");
}

TEST_F(DocumentTest, ControlsAreAnnouncedBeforeTheyGo) {
  std::vector<int> actions;
  settings.OnControlAction = [&](TCustomPGData&, TPGControlAction a, int itemNo, IEmbeddedControl* c) {
    EXPECT_NE(c, nullptr);
    // Each action is encoded as action*100+item, so the single expected entry is a destroy notice
    // for the control at item 1.
    actions.push_back(a * 100 + itemNo);
  };
  doc.AppendText("a", 0, 0);
  doc.AppendControl("c", std::make_unique<FakeControl>(5, 5), -1);
  doc.AppendCheckpoint("x", false);
  doc.Clear();
  EXPECT_EQ(actions, (std::vector<int>{pgcaDestroy * 100 + 1}));
  EXPECT_EQ(doc.CountItems(), 0);
  EXPECT_EQ(doc.CheckpointCount(), 0);
  // Clear also drops the pending checkpoint.
  EXPECT_EQ(doc.PendingCheckpoint(), nullptr);
}

// ---- joining

TEST_F(DocumentTest, JoiningNeighbours) {
  // The cases check these rules: same text style, equal tags and no checkpoint on the second item
  // are needed. A paragraph start blocks the join unless ignoreBoundary is set. An empty item
  // joins across styles unless the empty second carries a checkpoint, and a text item and a break
  // are refused even when the boundary is ignored.
  struct Case {
    const char* name;
    void (*build)(TCustomPGData&);
    bool ignoreBoundary;
    bool joinable;
  };
  // clang-format off
  const Case cases[] = {
      {"same style", [](TCustomPGData& d) { d.AppendText("a", 0, 0); d.AppendText("b", 0, -1); }, false, true},
      {"other style", [](TCustomPGData& d) { d.AppendText("a", 0, 0); d.AppendText("b", 1, -1); }, false, false},
      {"new paragraph", [](TCustomPGData& d) { d.AppendText("a", 0, 0); d.AppendText("b", 0, 0); }, false, false},
      {"boundary ignored", [](TCustomPGData& d) { d.AppendText("a", 0, 0); d.AppendText("b", 0, 0); }, true, true},
      {"different tags", [](TCustomPGData& d) { d.AppendText("a", 0, 0, TPGTag::Int(1)); d.AppendText("b", 0, -1); },
       false, false},
      {"equal tags",
       [](TCustomPGData& d) { d.AppendText("a", 0, 0, TPGTag::Int(1)); d.AppendText("b", 0, -1, TPGTag::Int(1)); },
       false, true},
      {"checkpoint on the second",
       [](TCustomPGData& d) { d.AppendText("a", 0, 0); d.AppendCheckpoint("x", false); d.AppendText("b", 0, -1); },
       false, false},
      {"checkpoint on an empty second",
       [](TCustomPGData& d) { d.AppendText("a", 0, 0); d.AppendCheckpoint("x", false); d.AppendText("", 0, -1); },
       false, false},
      {"empty first, other style", [](TCustomPGData& d) { d.AppendText("", 0, 0); d.AppendText8("b", 6, -1); }, false,
       true},
      {"empty second, other style", [](TCustomPGData& d) { d.AppendText("a", 0, 0); d.AppendText("", 6, -1); }, false,
       true},
      {"picture", [](TCustomPGData& d) { d.AppendText("a", 0, 0); d.AppendBreak(); }, true, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case reuses the fixture document, so it is cleared first.
    doc.Clear();
    c.build(doc);
    EXPECT_EQ(doc.CanJoinItems(0, c.ignoreBoundary), c.joinable);
  }
}

TEST_F(DocumentTest, ModifyOrConcateProtectionPreventsJoining) {
  sheet.TextStyles[2].Protection.Include(pgprConcateProtect);
  doc.AppendText("a", 2, 0);
  doc.AppendText("b", 2, -1);
  // Style 2 carries concatenation protection, so its neighbours stay apart even though they are
  // otherwise joinable.
  EXPECT_FALSE(doc.CanJoinItems(0, false));
}

TEST_F(DocumentTest, JoinedTextIsAppended) {
  doc.AppendText("ab", 0, 0);
  doc.AppendText("cd", 0, -1);
  doc.AppendText("ef", 0, -1);
  // Only item 1 is merged into item 0; "ef" stays a separate item.
  doc.JoinItems(0);
  ASSERT_EQ(doc.CountItems(), 2);
  EXPECT_EQ(doc.TextOf(0), "abcd");
  EXPECT_EQ(Shape(), "P0 C0");
}

TEST_F(DocumentTest, AnEmptyFirstItemGivesWayToTheSecondWithItsStyleAndCheckpoint) {
  doc.AppendText("", 0, 1);
  doc.AppendCheckpoint("mark", false);
  doc.AppendTextUTF16(u"Жук", 6, -1);
  ASSERT_TRUE(doc.CanJoinItems(0, false));
  doc.JoinItems(0);
  ASSERT_EQ(doc.CountItems(), 1);
  // The empty first item takes the second's style, Unicode flag, text and checkpoint, but keeps
  // its own paragraph style 1.
  EXPECT_EQ(doc.ItemAt(0).StyleNo, 6);
  EXPECT_TRUE(doc.ItemAt(0).HasFlag(pgifUnicode));
  EXPECT_EQ(doc.TextOfW(0), u"Жук");
  ASSERT_NE(doc.CheckpointOf(0), nullptr);
  EXPECT_EQ(doc.CheckpointOf(0)->Name, "mark");
  EXPECT_EQ(Shape(), "P1");
  EXPECT_EQ(doc.CheckpointCount(), 1);
}

TEST_F(DocumentTest, JoiningAcrossParagraphsMovesTheRestIntoTheFirst) {
  doc.AppendText("a", 0, 1);
  doc.AppendText("b", 0, 0);
  doc.AppendText("c", 0, -1);
  doc.JoinItems(0);
  // "c", which continued "b"'s paragraph, now continues paragraph 1 after the join.
  EXPECT_EQ(Shape(), "P1 C1");
}

// ---- deleting unused styles

TEST_F(DocumentTest, PurgeKeepsReachableStylesAndRenumbersEverything) {
  // 6: Unicode (non-standard after this), 7: used, 8: unused, 9: reached by NextStyleNo.
  sheet.TextStyles[6].Standard = false;
  // Adds styles 7, 8 and 9 with sizes 20, 21 and 22.
  for (int i = 0; i < 3; ++i) {
    TFontInfo& f = sheet.TextStyles.Add();
    f.Standard = false;
    f.Size = 20 + i;
  }
  sheet.TextStyles[7].NextStyleNo = 9;
  sheet.TextStyles[9].BaseStyleNo = 8;    // reached from 9: kept too
  TParaInfo& p = sheet.ParaStyles.Add();  // 2: unused
  p.Standard = false;
  TParaInfo& q = sheet.ParaStyles.Add();  // 3: used
  q.Standard = false;
  q.DefStyleNo = 9;
  sheet.DefUnicodeStyle = 6;

  // Paragraph 3 is used directly, and style 9 is reached through its DefStyleNo by item "y".
  doc.AppendText("x", 7, 3);
  doc.AppendText("y", kDefaultTextStyleOfPara, 3);
  doc.AppendText("z", 99, 0);  // a missing style stays as it is
  doc.PurgeStyles(true, true, true);

  EXPECT_EQ(sheet.TextStyles.Count(), 10);  // all reachable
  ASSERT_EQ(sheet.ParaStyles.Count(), 3);
  // Unused paragraph style 2 is removed, so paragraph 3 is renumbered to 2 in the item and the
  // sheet.
  EXPECT_EQ(doc.ItemAt(0).ParaNo, 2);
  EXPECT_EQ(doc.ItemAt(1).StyleNo, kDefaultTextStyleOfPara);
  EXPECT_EQ(doc.ItemAt(2).StyleNo, 99);
  EXPECT_EQ(sheet.ParaStyles[2].DefStyleNo, 9);

  // Without the base reference style 8 goes, and 6 too once it is not the Unicode default:
  // everything after them moves down.
  sheet.TextStyles[9].BaseStyleNo = -1;
  sheet.DefUnicodeStyle = 9;
  // Styles 6 and 8 go, so old 7 becomes 6 and old 9 becomes 7 (size 22). Every reference is
  // renumbered: NextStyleNo, DefStyleNo and DefUnicodeStyle. Style 99 is left alone.
  doc.PurgeStyles(true, false, false);
  ASSERT_EQ(sheet.TextStyles.Count(), 8);
  EXPECT_EQ(sheet.TextStyles[7].Size, 22);
  EXPECT_EQ(sheet.TextStyles[6].NextStyleNo, 7);
  EXPECT_EQ(sheet.ParaStyles[2].DefStyleNo, 7);
  EXPECT_EQ(sheet.DefUnicodeStyle, 7);
  EXPECT_EQ(doc.ItemAt(0).StyleNo, 6);
  EXPECT_EQ(doc.ItemAt(2).StyleNo, 99);
}

TEST_F(DocumentTest, PurgeDropsUnusedListStylesAndResetsBrokenReferences) {
  TPGListInfo& l = sheet.ListStyles.Add();
  l.Standard = false;
  sheet.ParaStyles[0].NextParaNo = 40;
  sheet.DefUnicodeStyle = 77;
  doc.AppendText("x", 0, 0);
  doc.PurgeStyles(true, true, true);
  // The unused non-standard list style goes, and references to missing paragraph 40 and text style
  // 77 are reset to -1.
  EXPECT_EQ(sheet.ListStyles.Count(), 0);
  EXPECT_EQ(sheet.ParaStyles[0].NextParaNo, -1);
  EXPECT_EQ(sheet.DefUnicodeStyle, -1);
}

TEST_F(DocumentTest, WordDelimiters) {
  EXPECT_TRUE(doc.IsWordDelimiter(' '));
  EXPECT_TRUE(doc.IsWordDelimiter('\\'));
  EXPECT_FALSE(doc.IsWordDelimiter('a'));
  EXPECT_TRUE(doc.IsWordDelimiterW(u'('));
  // U+2028 is not a delimiter.
  EXPECT_FALSE(doc.IsWordDelimiterW(u'\u2028'));
  EXPECT_FALSE(doc.IsWordDelimiterW(0x012C));  // its low byte is ','; only 8-bit characters count
}

TEST(DocumentWithoutOwner, GivesNeutralAnswers) {
  TCustomPGData doc;
  // Without settings there is no style sheet and no options. A tab becomes eight spaces, and the
  // effective style is 0.
  EXPECT_EQ(doc.GetStyle(), nullptr);
  EXPECT_TRUE(doc.GetOptions().Empty());
  doc.AppendText("a\tb", 0, 0);
  EXPECT_EQ(doc.TextOf(0), "a        b");
  EXPECT_EQ(doc.EffectiveStyleOf(0), 0);
  EXPECT_EQ(doc.TextOfW(0), u"a        b");
}

}  // namespace
}  // namespace pagora
