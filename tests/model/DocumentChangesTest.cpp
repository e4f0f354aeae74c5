// The single path of changes to a document's items: what each change tells the observers,
// taking items out and putting them back, and registrations that end in any order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/CPGData.h"
#include "model/ListInfo.h"
#include "model/PGFFormat.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "platform/PagoraError.h"
#include "support/DocumentDescription.h"

namespace pagora {
namespace {

// Keeps a copy of every change in the order it arrives, then runs OnChange, so a test can act
// while the document is still delivering that notice.
struct RecordingObserver : IDocumentObserver {
  void DocumentChanged(const TPGDocumentChange& change) override {
    Changes.push_back(change);
    if (OnChange) OnChange();
  }
  std::vector<TPGDocumentChange> Changes;
  std::function<void()> OnChange;
};

// Formats a change as "kind first before->after". The kind is used as an index into the table, so
// the table must follow the enum's order. For example, taking out two items at index 1 reads
// "taken out 1 2->0".
std::string Describe(const TPGDocumentChange& c) {
  static const char* const kinds[] = {"inserted", "taken out", "text", "props"};
  return std::string(kinds[static_cast<int>(c.Kind)]) + " " + std::to_string(c.FirstItem) + " " +
         std::to_string(c.CountBefore) + "->" + std::to_string(c.CountAfter);
}

// Two paragraphs in paragraph styles 0 and 1, each of two text items.
class DocumentChangesTest : public testing::Test {
protected:
  // Paragraph style 1 is added so that items can use ParaNo 1. The single decimal list level is
  // what ApplyListToPara numbers from in the restore test. A paragraph argument of -1 continues
  // the previous paragraph, so the items are a(P0) b(C0) c(P1) d(C1).
  DocumentChangesTest() {
    settings.Style = &sheet;
    sheet.ParaStyles.Add();
    TPGListLevel& level = sheet.ListStyles.Add().AddLevel();
    level.ListType = pglstDecimal;
    level.FormatString = "%0:s.";
    doc.AppendText("a", 0, 0);
    doc.AppendText("b", 0, -1);
    doc.AppendText("c", 0, 1);
    doc.AppendText("d", 0, -1);
  }

  // The changes seen since the observer was registered, described, with their revisions
  // checked to grow by one each time.
  std::vector<std::string> Seen(std::uint64_t revisionBefore) const {
    // Each recorded revision must be exactly one past the one before it, starting from
    // revisionBefore, and the document's current revision must equal the last one seen. A change
    // that bumps the revision without telling observers, or tells them without bumping it, fails
    // here.
    std::vector<std::string> out;
    std::uint64_t expected = revisionBefore;
    for (const TPGDocumentChange& c : observer.Changes) {
      EXPECT_EQ(c.Revision, ++expected) << Describe(c);
      out.push_back(Describe(c));
    }
    EXPECT_EQ(doc.Revision(), expected);
    return out;
  }

  // Each fresh style-0 text item is flagged to continue the paragraph, so inserting the entries
  // inside a paragraph adds no paragraph start.
  static std::vector<TPGItemEntry> TextEntries(TCustomPGData& d, int count) {
    std::vector<TPGItemEntry> entries;
    for (int i = 0; i < count; ++i) {
      auto item = CreateItem(0, &d);
      item->SetFlag(pgifContinuesPara, true);
      entries.push_back({"new", std::move(item)});
    }
    return entries;
  }

  // The saved form serves as a byte-exact fingerprint of the whole document. A failed save is
  // reported as a failed expectation, not an abort.
  std::string Pgf() {
    std::string out;
    EXPECT_TRUE(SavePGFToStream(doc, out));
    return out;
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  // Declared after sheet and settings, so both exist when doc is built with the settings' address,
  // and both are destroyed after doc.
  TCustomPGData doc{&settings};
  RecordingObserver observer;
};

TEST_F(DocumentChangesTest, EachChangeTellsTheObserversOnceWithItsRangeAndTheNextRevision) {
  struct Case {
    const char* name;
    std::function<void(TCustomPGData&)> change;
    std::vector<std::string> seen;
  };
  // Counts are before and after the change, so an insertion always reads 0->n and a take-out n->0.
  // Text and property changes keep a count of 1->1.
  const std::vector<Case> cases = {
      {"insert in bulk", [](TCustomPGData& d) { d.InsertItems(1, TextEntries(d, 2)); }, {"inserted 1 0->2"}},
      {"append", [](TCustomPGData& d) { d.AppendText("e", 0, -1); }, {"inserted 4 0->1"}},
      {"take out", [](TCustomPGData& d) { (void)d.TakeItems(1, 2); }, {"taken out 1 2->0"}},
      {"text", [](TCustomPGData& d) { d.SetTextOf(2, "zz"); }, {"text 2 1->1"}},
      {"properties",
       [](TCustomPGData& d) {
         // PropsOf returns a copy. Dropping pgifContinuesPara makes "d" start its own paragraph,
         // which is reported as a property change of item 3.
         TPGItemProps p = d.PropsOf(3);
         p.Flags.Exclude(pgifContinuesPara);
         d.SetItemProps(3, p);
       },
       {"props 3 1->1"}},
      {"tag", [](TCustomPGData& d) { d.SetTagOf(1, TPGTag::Int(4)); }, {"props 1 1->1"}},
      {"page break", [](TCustomPGData& d) { d.SetPageBreak(2, true); }, {"props 2 1->1"}},
      {"item content",
       [](TCustomPGData& d) { d.ChangeItem(0, [](TCustomPGItemInfo& i) { i.SetHint("h"); }); },
       {"props 0 1->1"}},
      // Compound operations are told step by step: the structure settled after removing
      // the start of the second paragraph moves "d" into the first paragraph's style.
      {"remove a paragraph start", [](TCustomPGData& d) { d.RemoveItems(2, 1); }, {"taken out 2 1->0", "props 2 1->1"}},
      {"join", [](TCustomPGData& d) { d.JoinItems(0); }, {"text 0 1->1", "taken out 1 1->0"}},
      {"clear", [](TCustomPGData& d) { d.Clear(); }, {"taken out 0 4->0"}},
  };
  // Each case builds its own four-item document, so no case sees another's changes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCustomPGData d(&settings);
    d.AppendText("a", 0, 0);
    d.AppendText("b", 0, -1);
    d.AppendText("c", 0, 1);
    d.AppendText("d", 0, -1);
    RecordingObserver seen;
    // Destroyed before seen and d at the end of each iteration, so the registration never outlives
    // either of them.
    const TPGObserverRegistration registration = d.AddObserver(seen);
    const std::uint64_t before = d.Revision();
    c.change(d);
    std::vector<std::string> got;
    std::uint64_t expected = before;
    for (const TPGDocumentChange& change : seen.Changes) {
      EXPECT_EQ(change.Revision, ++expected);
      got.push_back(Describe(change));
    }
    EXPECT_EQ(got, c.seen);
    EXPECT_EQ(d.Revision(), expected);
  }
}

TEST_F(DocumentChangesTest, RefusedChangesChangeNothingAndTellNobody) {
  // Item 3 is given two bytes and flagged Unicode before the observer is registered, so this setup
  // is not recorded. It gives the "odd bytes" case a Unicode item to write three bytes into.
  doc.SetTextOf(3, std::string("d\0", 2));
  doc.MutableItemAt(3).SetFlag(pgifUnicode, true);
  const TPGObserverRegistration registration = doc.AddObserver(observer);
  const std::uint64_t before = doc.Revision();
  // Captured once. Every refused change must leave the saved bytes identical to this.
  const std::string original = Pgf();
  const std::vector<std::pair<const char*, std::function<void()>>> refused = {
      {"take past the end", [&] { (void)doc.TakeItems(3, 2); }},
      {"take before the start", [&] { (void)doc.TakeItems(-1, 1); }},
      {"text item made a break",
       [&] {
         // Turns a text item into a break, which is refused.
         doc.SetItemProps(0, {pgsBreak, 0, {}});
       }},
      {"odd bytes as UTF-16", [&] { doc.SetTextOf(3, "odd"); }},
      {"an empty entry",
       [&] {
         // The entry has text but a default-constructed item.
         std::vector<TPGItemEntry> entries(1);
         entries[0].Text = "x";
         doc.InsertItems(0, std::move(entries));
       }},
  };
  for (const auto& [name, change] : refused) {
    SCOPED_TRACE(name);
    // Each refusal must throw EPagoraError and leave no notice, no revision bump and no byte
    // changed. The checks run after every case, so a partial change would also show up in the
    // cases that follow.
    EXPECT_THROW(change(), EPagoraError);
    EXPECT_TRUE(observer.Changes.empty());
    EXPECT_EQ(doc.Revision(), before);
    EXPECT_EQ(Pgf(), original);
  }
}

TEST_F(DocumentChangesTest, TakingOutAndPuttingBackRestoresTheDocumentExactly) {
  // Checkpoints, list markers (numbered through the registry), Unicode text and a break.
  doc.AppendCheckpoint("first", true, TPGTag::Int(3));
  doc.AppendText("e", 0, 0);
  // Each list application must return a non-negative result; the third marker is expected to be
  // numbered "3.".
  ASSERT_GE(doc.ApplyListToPara(-1, 0, 0, 1, false, 0), 0);
  doc.AppendText("one", 0, -1);
  doc.AppendCheckpoint("second", false);
  ASSERT_GE(doc.ApplyListToPara(-1, 0, 0, 1, false, 1), 0);
  doc.AppendText("two", 0, -1);
  doc.AppendBreak(2);
  ASSERT_GE(doc.ApplyListToPara(-1, 0, 0, 1, false, 0), 0);
  doc.AppendTextUTF16(u"three", 0, -1);
  const std::string pgf = Pgf();
  const std::string items = test::DescribeItems(doc);
  ASSERT_NE(items.find("\"3.\""), std::string::npos);

  struct Range {
    int first, count;
    bool takesMarker;  // the markers left behind are numbered without it
  };
  // Items: a b c d e(checkpoint) marker one marker(checkpoint) two break marker three.
  for (const auto& [first, count, takesMarker] : std::vector<Range>{
           {0, doc.CountItems(), true}, {5, 4, true}, {7, 1, true}, {6, 1, false}, {0, 1, false}, {10, 2, true}}) {
    SCOPED_TRACE(std::to_string(first) + "+" + std::to_string(count));
    RecordingObserver seen;
    const TPGObserverRegistration registration = doc.AddObserver(seen);
    std::vector<TPGItemEntry> taken = doc.TakeItems(first, count);
    ASSERT_EQ(static_cast<int>(taken.size()), count);
    if (takesMarker) {
      // With a marker gone, the ones left are renumbered, so no item shows "3.".
      EXPECT_EQ(test::DescribeItems(doc).find("\"3.\""), std::string::npos);
    }
    // Putting the entries back at the same index must restore the saved bytes and the item
    // description exactly, including checkpoints, marker numbers and Unicode text.
    doc.InsertItems(first, std::move(taken));
    EXPECT_EQ(Pgf(), pgf);
    EXPECT_EQ(test::DescribeItems(doc), items);
    // Two notices are expected: the take-out, then the insertion. For the whole document the
    // second reads "inserted 0 0->12".
    ASSERT_EQ(seen.Changes.size(), 2u);
    EXPECT_EQ(Describe(seen.Changes[1]), "inserted " + std::to_string(first) + " 0->" + std::to_string(count));
  }
}

TEST_F(DocumentChangesTest, MovedMarkersLeaveTheRegistryOfTheDocumentTheyLeft) {
  auto other = std::make_unique<TCustomPGData>(&settings);
  // The marker and "x" make two items, hence "taken out 0 2->0" once they move.
  ASSERT_GE(other->ApplyListToPara(-1, 0, 0, 1, false, 0), 0);
  other->AppendText("x", 0, -1);
  RecordingObserver seen;
  const TPGObserverRegistration registration = other->AddObserver(seen);
  doc.TakeItemsFrom(*other);
  EXPECT_EQ(Describe(seen.Changes.back()), "taken out 0 2->0");
  // With its only marker moved out, the source document keeps no marker list.
  EXPECT_EQ(other->GetMarkerList(), nullptr);
  doc.Clear();  // frees the moved marker: the other document must not still number it
  ASSERT_GE(other->ApplyListToPara(-1, 0, 0, 1, false, 0), 0);
  // A marker applied afresh must be numbered "1.", so the freed marker is no longer counted there.
  EXPECT_NE(test::DescribeItems(*other).find("\"1.\""), std::string::npos);
}

TEST_F(DocumentChangesTest, AnObserverMayUnregisterItselfOrAnotherWhileBeingTold) {
  RecordingObserver second;
  auto third = std::make_unique<RecordingObserver>();
  // Registered in this order. The third's registration and the observer itself are on the heap so
  // that the callback can destroy both mid-notice.
  TPGObserverRegistration first = doc.AddObserver(observer);
  TPGObserverRegistration secondReg = doc.AddObserver(second);
  auto thirdReg = std::make_unique<TPGObserverRegistration>(doc.AddObserver(*third));
  RecordingObserver late;
  // Default-constructed and inactive until the callback assigns it.
  TPGObserverRegistration lateReg;
  // The first leaves, ends the third (and frees it) and brings in a late one, all mid-notice.
  observer.OnChange = [&] {
    first.Reset();
    thirdReg.reset();
    third.reset();
    lateReg = doc.AddObserver(late);
  };
  const std::uint64_t before = doc.Revision();
  doc.SetTextOf(0, "x");
  // The current notice still reaches second after the first observer has left, but not late, which
  // registered during it.
  EXPECT_EQ(Seen(before), std::vector<std::string>{"text 0 1->1"});
  EXPECT_EQ(second.Changes.size(), 1u);
  EXPECT_TRUE(late.Changes.empty());  // registered during the notice: hears from the next one on
  EXPECT_FALSE(first.Active());

  doc.SetTextOf(1, "y");
  // The first observer stays at one notice because its registration ended, while second and late
  // hear the second change.
  EXPECT_EQ(observer.Changes.size(), 1u);
  EXPECT_EQ(second.Changes.size(), 2u);
  EXPECT_EQ(late.Changes.size(), 1u);
}

TEST_F(DocumentChangesTest, RegistrationsOutlivingTheDocumentEndQuietly) {
  auto d = std::make_unique<TCustomPGData>(&settings);
  // The same observer is registered twice, so the single append below is recorded twice.
  TPGObserverRegistration kept = d->AddObserver(observer);
  TPGObserverRegistration moved = d->AddObserver(observer);
  d->AppendText("a", 0, 0);
  EXPECT_EQ(observer.Changes.size(), 2u);
  EXPECT_TRUE(kept.Active());
  d.reset();
  // Destroying the document ends its registrations.
  EXPECT_FALSE(kept.Active());
  // Moving and resetting registrations of a document that no longer exists must not reach that
  // document.
  TPGObserverRegistration target = std::move(moved);
  target.Reset();
  kept.Reset();
}

}  // namespace
}  // namespace pagora
