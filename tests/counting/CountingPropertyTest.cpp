// The incremental counter against a full count: random edits through the editor (typing in
// every script, Enter, deleting, pasting, breaks, pictures, lists, undo and redo, tables and
// typing in their cells), and after every step the counter's figures equal those of a count
// made from scratch; random ranges too.
//
// The long run: PAGORA_EDIT_SEEDS=100 PAGORA_EDIT_STEPS=5000 build/<dir>/tests/counting_tests
//   --gtest_filter='CountingProperty.*'
#include "CountingTestSupport.h"
#include "counting/DocumentCounter.h"
#include "editing/EditingProperty.h"
#include "tables/TableRegistration.h"
#include "tables/TableScript.h"

namespace pagora {
namespace {

std::string TableStep(test::TRandomEditing& random, test::TEditorFixture& f) {
  const auto n = [&](int below) { return std::to_string(random.Pick(below)); };
  std::string op;
  switch (random.Pick(8)) {
    case 0: op = "table " + std::to_string(1 + random.Pick(3)) + " " + std::to_string(1 + random.Pick(3)); break;
    case 1:
    case 2: op = "cell " + n(3) + " " + n(3); break;
    case 3: op = random.Pick(2) ? "merge" : "split 2 1"; break;
    case 4: op = random.Pick(2) ? "insertrow below" : "deletecols"; break;
    case 5: op = "key Tab"; break;
    case 6: op = "type \xE4\xB8\xAD\xE6\x96\x87 and \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"; break;
    default: op = "type two words"; break;
  }
  std::string message;
  (void)RunEditOperation(f.editor, op, message);  // refused where no table or cell is
  return op;
}

// The counts of a range built from the items' UTF-16 text, paragraph by paragraph.
TPGTextCounts FullRangeCount(const TCustomPGData& d, const TPGTextRange& r) {
  TPGTextCounts sum;
  std::u16string paragraph;
  for (int i = r.FirstItem; i <= r.LastItem; ++i) {
    if (i > r.FirstItem && d.StartsPara(i)) {
      sum += CountText(paragraph);
      paragraph.clear();
    } else if (i > r.FirstItem && d.StartsLine(i)) {
      paragraph += kPieceSeparator;
    }
    if (d.ItemAt(i).IsText()) {
      std::u16string text = d.TextOfW(i);
      const int from = i == r.FirstItem ? r.FirstOffs - 1 : 0;
      const int to = i == r.LastItem ? r.LastOffs - 1 : static_cast<int>(text.size());
      if (from < to) paragraph += text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
      continue;
    }
    paragraph += kPieceSeparator;
    if ((i > r.FirstItem || r.FirstOffs == 0) && (i < r.LastItem || r.LastOffs == 1)) {
      std::vector<TCustomPGData*> documents;
      d.ItemAt(i).AppendSubDocuments(documents);
      for (const TCustomPGData* sub : documents) sum += test::FullCount(*sub);
    }
  }
  return sum + CountText(paragraph);
}

TEST(CountingProperty, TheCounterFollowingRandomEditsEqualsAFullCount) {
  RegisterTableItemType();
  RegisterTableScriptOperations();
  test::TEditingPropertyOptions options;
  options.ExtraStep = TableStep;
  options.ExtraChance = 6;
  options.ThroughEditor = true;
  const int seeds = test::EnvInt("PAGORA_EDIT_SEEDS", 6);
  const int steps = test::EnvInt("PAGORA_EDIT_STEPS", 250);
  const int firstSeed = test::EnvInt("PAGORA_EDIT_FIRST_SEED", 1);
  for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::TRandomEditing random(static_cast<unsigned>(seed), options);
    test::TEditorFixture f;
    f.sheet.ListStyles[f.listStyle].AddLevel().ListType = pglstDecimal;
    f.Load(random.RandomDocument());
    TPGEditPGData& d = f.Data();
    TPGDocumentCounter counter(d);
    for (int step = 0; step < steps; ++step) {
      const std::string op = random.Step(f);
      // Counted at some steps only, so that changes pile up between updates as they do
      // while a person types.
      if (random.Pick(3) == 0) continue;
      // Now and then a first count spread over several updates.
      while (!counter.Update(random.Pick(2) ? TPGDocumentCounter::kNoBudget : 1 + random.Pick(40))) {
      }
      ASSERT_EQ(counter.Counts(), test::FullCount(d)) << "after " << op << " (step " << step << ")\n"
                                                      << f.Describe(true);
      if (d.IsEmpty()) continue;
      TPGTextRange range;
      const int a = random.Pick(d.CountItems()), b = random.Pick(d.CountItems());
      range.FirstItem = std::min(a, b);
      range.LastItem = std::max(a, b);
      const auto anyOffset = [&](int n) {
        return d.FirstOffset(n) + random.Pick(d.EndOffset(n) - d.FirstOffset(n) + 1);
      };
      range.FirstOffs = anyOffset(range.FirstItem);
      range.LastOffs = anyOffset(range.LastItem);
      if (range.FirstItem == range.LastItem && range.LastOffs < range.FirstOffs)
        std::swap(range.FirstOffs, range.LastOffs);
      ASSERT_EQ(counter.CountRange(range), FullRangeCount(d, range))
          << "range " << range.FirstItem << ":" << range.FirstOffs << "-" << range.LastItem << ":" << range.LastOffs
          << " after " << op << " (step " << step << ")\n"
          << f.Describe(true);
    }
  }
}

}  // namespace
}  // namespace pagora
