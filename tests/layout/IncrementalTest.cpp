/*
 * Checks that incremental reformatting gives the same layout as a full Format of the same
 * document. The parameterized test builds a random document from a fixed seed and then makes 400
 * random edits: new text, removals, typing, pictures, paragraph style changes, list paragraphs and
 * breaks. The Insert helper keeps the paragraph structure an editor would keep, and each edit
 * reformats only the touched paragraphs with FormatParagraphs. After every step the structure is
 * checked, a Snapshot is taken, Format runs, and a second Snapshot must equal the first; Describe
 * prints both on the first mismatch. A second test changes text and properties and relies on
 * FormatChanged to find what changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "layout/CPGFData.h"
#include "model/DocumentCheck.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "support/FakeCanvas.h"
#include "support/FakeGraphics.h"

namespace pagora {
namespace {

// Random edits through the container, each followed by the incremental reformat an editor
// does; after each, the layout must equal a full format, drawing item by drawing item.
struct Snapshot {
  std::vector<TPGDrawLineInfo> Items;
  std::vector<int> FirstDraw;
  int Height = 0;
  int Width = 0;
  // Defaulted equality compares every field, the drawing items through their own comparison.
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot Take(const TCustomPGFormattedData& d) {
  Snapshot s;
  for (int i = 0; i < d.DrawItemCount(); ++i) s.Items.push_back(d.DrawItem(i));
  // One entry per item, so a changed mapping from items to drawing items fails even when the
  // drawing items match.
  for (int i = 0; i < d.CountItems(); ++i) s.FirstDraw.push_back(d.FirstDrawItemOf(i));
  s.Height = d.DocumentHeight();
  s.Width = d.DocumentWidth();
  return s;
}

std::string Describe(const Snapshot& s) {
  std::string out = "height " + std::to_string(s.Height) + " width " + std::to_string(s.Width) + "\n";
  // One line per drawing item: item:offset+length @left,top widthxheight, "L" at a line start,
  // then the justification extra and the spacing below.
  for (const auto& d : s.Items)
    out += std::to_string(d.ItemNo) + ":" + std::to_string(d.Offset) + "+" + std::to_string(d.Length) + " @" +
           std::to_string(d.Left) + "," + std::to_string(d.Top) + " " + std::to_string(d.Width) + "x" +
           std::to_string(d.Height) + (d.StartsLine ? " L" : "") + " j" + std::to_string(d.JustifyExtra) + " s" +
           std::to_string(d.SpacingBelow) + "\n";
  return out;
}

struct Config {
  const char* name;
  TPGAlignment align;
  int lineSpacing;
  int width;
};

class IncrementalTest : public testing::TestWithParam<Config> {};

TEST_P(IncrementalTest, EqualsAFullFormatAfterEveryEdit) {
  const Config& cfg = GetParam();
  TPGStyle sheet;
  // Styles that differ in spacing, font size and vertical shift, so a stale layout shows up as
  // wrong positions.
  sheet.ParaStyles[0].Alignment = cfg.align;
  sheet.ParaStyles[0].LineSpacing = cfg.lineSpacing;
  sheet.ParaStyles[0].SpaceBefore = 2;
  sheet.ParaStyles[1].SpaceAfter = 5;
  sheet.TextStyles[1].Size = 18;
  sheet.TextStyles[3].VShift = 30;
  TPGListInfo& list = sheet.ListStyles.Add();
  list.AddLevel().ListType = pglstDecimal;
  list.Levels[0].FormatString = "%0:s.";
  list.Levels[0].LeftIndent = 20;
  TPGDocumentSettings settings;
  settings.Style = &sheet;
  test::FakeCanvas canvas;
  TCustomPGFormattedData doc(&settings);
  doc.Canvas = &canvas;
  doc.Layout.AreaWidth = cfg.width;
  doc.Layout.OwnerFlags = TPGOwnerFlags{pgofTrimSpaceAtWrap, pgofEditor, pgofRoot};

  // A fixed seed makes every run repeat the same edits, so a failing step number can be traced
  // again.
  std::mt19937 rng(1234);
  // Gives 0 to n - 1; n must be positive.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // The two space-only entries give runs of several spaces and items made only of spaces.
  const char* words[] = {"a", "quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog", "  ", " "};
  auto text = [&] {
    std::string s;
    const int n = 1 + pick(12);
    // A space follows the word two times in three.
    for (int i = 0; i < n; ++i) s += std::string(words[pick(11)]) + (pick(3) ? " " : "");
    return s;
  };
  // Twelve items in text styles 0 to 3, each in paragraph style 0 or 1.
  for (int i = 0; i < 12; ++i) doc.AppendText(text(), pick(4), pick(2));
  doc.Format();

  // Changes only ParaNo and writes back the other properties unchanged.
  auto SetParaNo = [&](int k, int paraNo) {
    TPGItemProps props = doc.PropsOf(k);
    props.ParaNo = paraNo;
    doc.SetItemProps(k, props);
  };
  // Puts an item where an editor could: what must start a paragraph does, a paragraph
  // keeps one style, and the paragraphs touched are reformatted.
  auto Insert = [&](int at, std::string t, std::unique_ptr<TCustomPGItemInfo> item) {
    const TCustomPGItemInfo* prev = at > 0 ? &doc.ItemAt(at - 1) : nullptr;
    const bool next = at < doc.CountItems();
    // At the document start or after a full-width item, the new item must begin a paragraph, so
    // both continuation flags are cleared.
    if (!prev || prev->QueryTrait(pgitFullWidth) || (next && doc.ItemAt(at).QueryTrait(pgitFullWidth) && false)) {
      item->SetFlag(pgifContinuesPara, false);
      item->SetFlag(pgifLineBreakBefore, false);
    }
    // After a marker the item joins the marker's paragraph.
    if (prev && prev->StyleNo == pgsListMarker) item->SetFlag(pgifContinuesPara, true);
    if (next && doc.ItemAt(at).StyleNo == pgsListMarker && !item->StartsPara()) {
      item->SetFlag(pgifContinuesPara, false);  // a marker begins its paragraph
      item->SetFlag(pgifLineBreakBefore, false);
    }
    doc.InsertItemAt(at, std::move(t), std::move(item));
    // The item after a full-width one must begin a paragraph as well.
    if (at + 1 < doc.CountItems() && doc.ItemAt(at).QueryTrait(pgitFullWidth)) {
      TPGItemProps after = doc.PropsOf(at + 1);
      after.Flags.Exclude(pgifContinuesPara).Exclude(pgifLineBreakBefore);
      doc.SetItemProps(at + 1, after);
    }
    // f is the first item of the new item's paragraph and l the last item of the paragraph that
    // holds the next item, or of the new item when it is last; this covers every paragraph the
    // insert can split or join.
    const int f = doc.ParaFirstItem(at), l = doc.ParaLastItem(std::min(at + 1, doc.CountItems() - 1));
    // Items from f up to the next paragraph start take f's style, so the paragraph keeps one
    // style.
    for (int k = f; k <= l; ++k)
      if (doc.ItemAt(k).StartsPara() && k > f) break;
      else SetParaNo(k, doc.ItemAt(f).ParaNo);
    // The paragraph holding the following item takes its own first item's style throughout, in
    // case the insert split a paragraph.
    for (int k = doc.ParaFirstItem(std::min(at + 1, doc.CountItems() - 1)); k <= l; ++k)
      SetParaNo(k, doc.ItemAt(doc.ParaFirstItem(k)).ParaNo);
    // Only this range is reformatted; the full Format after the step checks the result.
    doc.FormatParagraphs(f, l);
  };

  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    const int count = doc.CountItems();
    // An existing item index, or 0 in an empty document.
    const int at = count ? pick(count) : 0;
    switch (pick(7)) {
      case 0: {  // new text item at a position, continuing or starting a paragraph or a line
        auto item = CreateItem(pick(4), &doc);
        // Kind 0 leaves the flags as created, 1 continues the paragraph, 2 starts a new line
        // within it.
        const int kind = pick(3);
        if (kind == 1) item->SetFlag(pgifContinuesPara, true);
        if (kind == 2) item->SetFlag(pgifLineBreakBefore, true);
        item->ParaNo = pick(2);
        Insert(at, text(), std::move(item));
        break;
      }
      case 1:  // remove a few items
        if (count > 1) {
          doc.RemoveItems(at, 1 + pick(3));
          // A marker whose text went goes too, as an editor deletes it with its paragraph.
          for (int k = doc.CountItems() - 1; k >= 0; --k)
            if (doc.ItemAt(k).StyleNo == pgsListMarker && (k + 1 == doc.CountItems() || doc.ItemAt(k + 1).StartsPara()))
              doc.RemoveItems(k, 1);
          // Reformats around the removal point: the item before it and the one now at it.
          if (doc.CountItems() > 0) doc.FormatParagraphs(std::max(0, at - 1), std::min(at, doc.CountItems() - 1));
        }
        break;
      case 2:  // typing: the text of an item changes
        // Only text items are typed into.
        if (count > 0 && doc.ItemAt(at).IsText()) {
          std::string t = doc.TextOf(at);
          // Inserts "x" three times in four, else a space, at any position up to the end.
          t.insert(static_cast<std::size_t>(pick(static_cast<int>(t.size()) + 1)), pick(4) ? "x" : " ");
          doc.SetTextOf(at, t);
          doc.FormatParagraphs(at, at);
        }
        break;
      case 3: {  // a picture
        auto p = std::make_unique<TPGGraphicItemInfo>(&doc);
        p->Image = std::make_unique<test::FakeGraphic>(10 + pick(40), 5 + pick(40));
        // Two pictures in three continue the paragraph, though Insert may clear the flag.
        if (pick(3)) p->SetFlag(pgifContinuesPara, true);
        Insert(at, "pic", std::move(p));
        break;
      }
      case 4:  // a paragraph's style changes
        if (count > 0) {
          // The whole paragraph gets the new style, so it stays uniform.
          const int f = doc.ParaFirstItem(at), l = doc.ParaLastItem(at);
          const int p = pick(2);
          for (int k = f; k <= l; ++k) SetParaNo(k, p);
          doc.FormatParagraphs(f, l);
        }
        break;
      case 5:  // a paragraph becomes a list paragraph
        // A paragraph that begins with a full-width item is not made a list paragraph.
        if (count > 0 && !doc.ItemAt(doc.ParaFirstItem(at)).QueryTrait(pgitFullWidth)) {
          const int m = doc.ApplyListToPara(at, 0, 0, 1, false, 0);
          // m is where reformatting starts; a negative m leaves nothing to reformat.
          if (m >= 0) doc.FormatParagraphs(m, doc.ParaLastItem(m));
        }
        break;
      case 6:  // a break, between paragraphs
        // A break goes only after the first item, not right after a marker, and where a paragraph
        // starts.
        if (at > 0 && doc.ItemAt(at - 1).StyleNo != pgsListMarker && (at == count || doc.ItemAt(at).StartsPara()))
          Insert(at, "", CreateItem(pgsBreak, &doc));
        break;
    }
    std::string why;
    // The structure must hold before the layouts are compared; why names what is broken.
    ASSERT_TRUE(CheckDocumentStructure(doc, &why)) << why;
    const Snapshot incremental = Take(doc);
    doc.Format();
    const Snapshot full = Take(doc);
    if (!(incremental == full)) {
      ADD_FAILURE() << "incremental:\n" << Describe(incremental) << "full:\n" << Describe(full);
      // Stops after the first mismatch, so the report shows a single pair of layouts.
      return;
    }
  }
}

// Each layout varies alignment, line spacing and area width; 60 px forces many wraps and cut
// words.
INSTANTIATE_TEST_SUITE_P(Layouts, IncrementalTest,
                         testing::Values(Config{"left", pgaLeft, 100, 150}, Config{"justified", pgaJustify, 100, 120},
                                         Config{"spaced", pgaCenter, 150, 200}, Config{"narrow", pgaRight, 100, 60}),
                         [](const testing::TestParamInfo<Config>& info) { return std::string(info.param.name); });

// Changes of text and properties mark their own paragraphs: reformatting what changed,
// without naming it, equals a full format.
TEST(IncrementalChangesTest, TextAndPropertyChangesAreReformattedWithoutBeingNamed) {
  TPGStyle sheet;
  sheet.ParaStyles[1].SpaceAfter = 5;
  TPGDocumentSettings settings;
  settings.Style = &sheet;
  test::FakeCanvas canvas;
  TCustomPGFormattedData doc(&settings);
  doc.Canvas = &canvas;
  doc.Layout.AreaWidth = 200;
  // Six paragraphs of the same text, all in paragraph style 0.
  for (int i = 0; i < 6; ++i) doc.AppendText("the quick brown fox", 0, 0);
  doc.Format();
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"text that now wraps", [&] { doc.SetTextOf(2, "the quick brown fox jumps over the lazy dog again and again"); }},
      {"a paragraph joins the one before",
       [&] {
         // Continuing the paragraph merges item 4 into item 3's paragraph.
         TPGItemProps p = doc.PropsOf(4);
         p.Flags.Include(pgifContinuesPara);
         doc.SetItemProps(4, p);
       }},
      {"another paragraph style",
       [&] {
         // Style 1 adds 5 px after the paragraph, shifting everything below it.
         TPGItemProps p = doc.PropsOf(0);
         p.ParaNo = 1;
         doc.SetItemProps(0, p);
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    // Nothing is named here: FormatChanged must find the changed paragraphs itself.
    doc.FormatChanged();
    const Snapshot incremental = Take(doc);
    doc.Format();
    // Compared as text, so a failure prints both layouts.
    EXPECT_EQ(Describe(incremental), Describe(Take(doc)));
  }
}

}  // namespace
}  // namespace pagora
