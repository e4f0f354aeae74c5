// What reformatting costs, counted in measurements on the fake canvas: edits far apart
// lay out only the paragraphs they touched, and a format with nothing to do measures nothing.
// And what it must not skip: list markers renumbered by an edit elsewhere.
#include <gtest/gtest.h>

#include "layout/CPGFData.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "support/FakeCanvas.h"

namespace pagora {
namespace {

constexpr int kParagraphs = 40;

struct EditedDocument {
  EditedDocument() {
    settings.Style = &sheet;
    doc.Canvas = &canvas;
    doc.Layout.AreaWidth = 150;
    for (int p = 0; p < kParagraphs; ++p)
      doc.AppendText("paragraph " + std::to_string(p) + " of some words to wrap", 0, 0);
    doc.Format();
  }
  // Adds a word after an item, in its paragraph, without formatting it yet.
  void AddWordAfter(int itemNo) {
    auto item = CreateItem(0, &doc);
    item->SetFlag(pgifContinuesPara, true);
    doc.InsertItemAt(itemNo + 1, " more", std::move(item));
  }
  // Measurements of the canvas while formatting what changed.
  int FormatChangedCost() {
    canvas.Measurements = 0;
    doc.FormatChanged();
    return canvas.Measurements;
  }
  std::vector<TPGDrawLineInfo> DrawItems() const {
    std::vector<TPGDrawLineInfo> v;
    for (int i = 0; i < doc.DrawItemCount(); ++i) v.push_back(doc.DrawItem(i));
    return v;
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  test::FakeCanvas canvas;
  TCustomPGFormattedData doc{&settings};
};

TEST(ReformatCostTest, DistantEditsFormatOnlyTheParagraphsTheyTouched) {
  EditedDocument first, last, both;
  // Each paragraph is one item; in "both", paragraph 35 moved down by the word added to 3.
  first.AddWordAfter(3);
  last.AddWordAfter(35);
  both.AddWordAfter(3);
  both.AddWordAfter(36);
  const int firstCost = first.FormatChangedCost();
  const int lastCost = last.FormatChangedCost();
  ASSERT_GT(firstCost, 0);
  ASSERT_GT(lastCost, 0);
  EXPECT_EQ(both.FormatChangedCost(), firstCost + lastCost);

  const auto incremental = both.DrawItems();
  const int height = both.doc.DocumentHeight();
  both.doc.Format();
  EXPECT_EQ(both.DrawItems(), incremental);
  EXPECT_EQ(both.doc.DocumentHeight(), height);
}

// A numbered paragraph added at the top renumbers the list below it: "9." becomes "10.",
// wider, and the marker boxes laid out must follow.
TEST(ReformatCostTest, RenumberedMarkersAreLaidOutAgain) {
  EditedDocument d;
  TPGListInfo& list = d.sheet.ListStyles.Add();
  list.AddLevel().ListType = pglstDecimal;
  list.Levels[0].FormatString = "%0:s.";
  list.Levels[0].LeftIndent = 0;  // no room: the box is as wide as its text
  for (int p = 12; p >= 1; --p) d.doc.ApplyListToPara(d.doc.ParaFirstItem(p * 2), 0, 0, 1, false, 0);
  d.doc.Format();
  auto boxes = [&] {
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < d.doc.CountItems(); ++i)
      if (d.doc.ItemAt(i).StyleNo == pgsListMarker)
        v.emplace_back(d.doc.MarkerBoxOf(i).Width, d.doc.MarkerBoxOf(i).ContentX);
    return v;
  };
  const int m = d.doc.ApplyListToPara(0, 0, 0, 1, false, 0);
  d.doc.FormatParagraphs(m, d.doc.ParaLastItem(m));
  const auto incremental = boxes();
  const auto drawItems = d.DrawItems();
  d.doc.Format();
  EXPECT_EQ(incremental, boxes());
  EXPECT_TRUE(drawItems == d.DrawItems());
  // The tenth marker was "9." before: the numbers did change width, or this proves nothing.
  std::vector<std::string> texts;
  for (int i = 0; i < d.doc.CountItems(); ++i)
    if (const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&d.doc.ItemAt(i)))
      texts.push_back(marker->MarkerText);
  ASSERT_EQ(texts.size(), 13u);
  EXPECT_EQ(texts[9], "10.");
}

TEST(ReformatCostTest, AnUnforcedFormatWithNothingChangedMeasuresNothing) {
  EditedDocument d;
  d.sheet.ParaStyles[0].Options.Include(pgpaoNoWrap);  // its minimum width is measured text
  d.doc.Format();
  d.canvas.Measurements = 0;
  d.doc.Format(false);
  EXPECT_EQ(d.canvas.Measurements, 0);
  // An edit waiting to be laid out is measured, though.
  d.AddWordAfter(5);
  d.doc.Format(false);
  EXPECT_GT(d.canvas.Measurements, 0);
}

}  // namespace
}  // namespace pagora
