// The paragraph-structure rules: kinds and flags of an item and its neighbour in, the
// item's flags and paragraph style out; and the container keeping them on append.
#include <gtest/gtest.h>

#include "model/CPGData.h"
#include "model/DocumentCheck.h"
#include "model/PGStyle.h"
#include "model/ParagraphRules.h"

namespace pagora {
namespace {

// Kind 0 for a text item; kNone reuses 1 only as a marker meaning no previous item, and Make is
// never called with it.
constexpr int kText = 0;
constexpr int kNone = 1;  // no item before

// CreateItem gets no document, so the item stands alone and PlaceAfter can be tested without a
// container.
std::unique_ptr<TCustomPGItemInfo> Make(int kind, int paraNo, TPGItemFlags flags) {
  auto item = CreateItem(kind, nullptr);
  item->ParaNo = paraNo;
  item->SetFlags(flags);
  return item;
}

constexpr TPGItemFlags kStarts{};
constexpr TPGItemFlags kContinues{pgifContinuesPara};
constexpr TPGItemFlags kLine{pgifLineBreakBefore};
constexpr TPGItemFlags kPage{pgifPageBreakBefore};

struct PlaceCase {
  const char* name;
  int prev;  // kind of the item before, or kNone
  int item;
  // -1 asks the rules to continue the previous item's paragraph; any other value is a paragraph
  // style.
  int paraNo;  // -1 asks to continue
  TPGItemFlags flags;
  TPGItemFlags wantFlags;
  int wantParaNo;  // the item before is in paragraph style 5
};

class PlaceAfterTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceAfterTest, SettlesFlagsAndStyle) {
  const PlaceCase& c = GetParam();
  auto prev = c.prev == kNone ? nullptr : Make(c.prev, 5, kStarts);
  auto item = Make(c.item, c.paraNo, c.flags);
  // The true passes page-break support; PageBreaksDropWhereUnsupported passes false.
  PlaceAfter(prev.get(), *item, true);
  EXPECT_EQ(item->Flags(), c.wantFlags);
  EXPECT_EQ(item->ParaNo, c.wantParaNo);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PlaceAfterTest,
    testing::Values(PlaceCase{"TextContinuesText", kText, kText, -1, kStarts, kContinues, 5},
                    PlaceCase{"TextStartsAParagraph", kText, kText, 2, kStarts, kStarts, 2},
                    PlaceCase{"LineBreakTakesTheParagraphStyle", kText, kText, 2, kLine, kLine, 5},
                    PlaceCase{"PageBreakStays", kText, kText, 2, kPage, kPage, 2},
                    PlaceCase{"ContinuingWinsOverALineBreak", kText, kText, -1, kLine, kContinues, 5},
                    PlaceCase{"FirstItemCannotContinue", kNone, kText, -1, kStarts, kStarts, 0},
                    PlaceCase{"NoLineBreakOnTheFirstItem", kNone, kText, 2, kLine, kStarts, 2},
                    PlaceCase{"NoContinuingAfterABreak", pgsBreak, kText, -1, kStarts, kStarts, 0},
                    PlaceCase{"NoLineBreakAfterABreak", pgsBreak, kText, 2, kLine, kStarts, 2},
                    PlaceCase{"ABreakNeverContinues", kText, pgsBreak, -1, kStarts, kStarts, 0},
                    PlaceCase{"PictureContinuesText", kText, pgsPicture, -1, kStarts, kContinues, 5},
                    PlaceCase{"PictureMayBreakALine", kText, pgsPicture, 3, kLine, kLine, 5},
                    PlaceCase{"TextContinuesAPicture", pgsPicture, kText, -1, kStarts, kContinues, 5},
                    PlaceCase{"MarkerStartsInTheStyleItWasToContinue", kText, pgsListMarker, -1, kStarts, kStarts, 5},
                    PlaceCase{"MarkerNeverBreaksALine", kText, pgsListMarker, 2, kLine, kStarts, 2},
                    PlaceCase{"MarkerFirst", kNone, pgsListMarker, -1, kStarts, kStarts, 0},
                    PlaceCase{"TextContinuesAMarker", pgsListMarker, kText, -1, kStarts, kContinues, 5}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(ParagraphRulesTest, PageBreaksDropWhereUnsupported) {
  auto prev = Make(kText, 0, kStarts);
  auto item = Make(kText, 1, kPage);
  // With page breaks unsupported the flag is cleared and the item just starts a paragraph.
  PlaceAfter(prev.get(), *item, false);
  EXPECT_EQ(item->Flags(), kStarts);
}

TEST(ParagraphRulesTest, MarkerStandsAloneUntilItsParagraphGoesOn) {
  auto marker = Make(pgsListMarker, 0, kStarts);
  auto next = Make(kText, 0, kStarts);
  EXPECT_TRUE(MarkerStandsAlone(*marker, nullptr));
  // A marker stands alone until the item after it continues its paragraph. MarkerStandsAlone is
  // false for any item that is not a marker.
  EXPECT_TRUE(MarkerStandsAlone(*marker, next.get()));
  next->SetFlag(pgifContinuesPara, true);
  EXPECT_FALSE(MarkerStandsAlone(*marker, next.get()));
  EXPECT_FALSE(MarkerStandsAlone(*next, nullptr));
}

// Items put in raw (as a removal or an insertion leaves them), then made whole again.
struct NormaliseCase {
  const char* name;
  std::vector<std::pair<int, TPGItemFlags>> items;  // kind, flags; item k has style k
  int first, last;
  std::vector<TPGItemFlags> wantFlags;
  std::vector<int> wantParaNo;
};

class NormaliseTest : public testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseTest, RestoresTheRules) {
  const NormaliseCase& c = GetParam();
  TPGStyle sheet;
  // Six paragraph styles exist so that each item k can be in style k.
  for (int k = 0; k < 6; ++k) sheet.ParaStyles.Add();
  TPGDocumentSettings settings;
  settings.Style = &sheet;
  TCustomPGData doc(&settings);
  for (std::size_t k = 0; k < c.items.size(); ++k)
    doc.InsertItemAt(static_cast<int>(k), "", Make(c.items[k].first, static_cast<int>(k), c.items[k].second));
  // Normalises the items from first to last, and, as the cases show, the rest of the paragraph
  // that the last one begins.
  NormaliseParaStructure(doc, c.first, c.last);
  for (int k = 0; k < doc.CountItems(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(doc.ItemAt(k).Flags(), c.wantFlags[static_cast<std::size_t>(k)]);
    EXPECT_EQ(doc.ItemAt(k).ParaNo, c.wantParaNo[static_cast<std::size_t>(k)]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, NormaliseTest,
    testing::Values(
        NormaliseCase{"FirstItemStarts", {{kText, kLine}, {kText, kContinues}}, 0, 1, {kStarts, kContinues}, {0, 0}},
        NormaliseCase{"AfterABreakStarts",
                      {{kText, kStarts}, {pgsBreak, kStarts}, {kText, kContinues}, {kText, kLine}},
                      2,
                      3,
                      {kStarts, kStarts, kStarts, kLine},
                      {0, 1, 2, 2}},
        NormaliseCase{"BreakStarts", {{kText, kStarts}, {pgsBreak, kContinues}}, 1, 2, {kStarts, kStarts}, {0, 1}},
        NormaliseCase{"MarkerStarts",
                      {{kText, kStarts}, {pgsListMarker, kContinues}, {kText, kContinues}},
                      1,
                      2,
                      {kStarts, kStarts, kContinues},
                      {0, 1, 1}},
        NormaliseCase{"TheRestOfTheParagraphTakesItsStyle",
                      {{kText, kStarts}, {kText, kContinues}, {kText, kLine}, {kText, kStarts}},
                      1,
                      1,
                      {kStarts, kContinues, kLine, kStarts},
                      {0, 0, 0, 3}},
        NormaliseCase{"OutsideTheRangeUntouched", {{kText, kLine}, {kText, kStarts}}, 1, 2, {kLine, kStarts}, {0, 1}}),
    [](const testing::TestParamInfo<NormaliseCase>& info) { return std::string(info.param.name); });

// Appending asks the rules too, so a marker appended as if continuing, or with a line
// break, still begins its paragraph.
TEST(ParagraphRulesTest, AppendedMarkerBeginsItsParagraph) {
  for (const TPGItemFlags flags : {kStarts, kLine}) {
    TPGStyle sheet;
    TPGDocumentSettings settings;
    settings.Style = &sheet;
    TCustomPGData doc(&settings);
    doc.AppendText("before", 0, 0);
    auto marker = CreateItem(pgsListMarker, &doc);
    // Asked either to continue (-1) or to break the line in style 0, the marker must still start
    // paragraph 1.
    marker->ParaNo = flags == kLine ? 0 : -1;
    marker->SetFlags(flags);
    doc.AppendItem("", std::move(marker));
    doc.AppendText("item", 0, -1);
    std::string why;
    EXPECT_TRUE(CheckDocumentStructure(doc, &why)) << why;
    EXPECT_TRUE(doc.StartsPara(1));
  }
}

}  // namespace
}  // namespace pagora
