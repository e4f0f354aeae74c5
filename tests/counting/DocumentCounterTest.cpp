// The counter of a document: words joined across items of one paragraph but not across
// paragraphs, breaks and pictures; 8-bit text in its code page; table cells, the one being
// edited included; counts of ranges; a first count spread over several updates; and a
// document or cell that goes before its counter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CountingTestSupport.h"
#include "counting/DocumentCounter.h"
#include "counting/SelectionCounts.h"
#include "editing/EditScript.h"
#include "editing/EditingTestSupport.h"
#include "model/PictureItems.h"
#include "support/FakeGraphics.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"
#include "tables/TableScript.h"

namespace pagora {
namespace {

using test::TEditorFixture;

class CounterTest : public testing::Test {
protected:
  // Every test here builds tables or runs cell operations, so registration happens in the
  // constructor.
  CounterTest() {
    RegisterTableItemType();
    RegisterTableScriptOperations();
    // 8-bit Cyrillic text, stored in code page 1251.
    cyrillic = f.sheet.TextStyles.Count();
    f.sheet.TextStyles.Add().Charset = RUSSIAN_CHARSET;
  }

  // A table of rows x cols after the document's items, cell i holding texts[i] in UTF-16.
  TPGTableItemInfo& AppendTable(int rows, int cols, const std::vector<std::u16string>& texts) {
    TPGEditPGData& d = f.Data();
    auto t = std::make_unique<TPGTableItemInfo>(rows, cols, &d);
    for (int i = 0; i < rows * cols; ++i) {
      // Cells are filled row by row: in a 2 by 2 table, i = 3 is row 1, column 1.
      TPGTableCellData& cell = *t->GetCellAt(i / cols, i % cols);
      // The cell's own starting content is dropped so that it holds only the given text; texts
      // past the vector's end leave the cell empty.
      cell.Clear();
      cell.AppendTextUTF16(i < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(i)] : u"",
                           test::kUnicode, 0);
    }
    // The reference is taken before the move, because t is empty afterwards and the document then
    // owns the table.
    TPGTableItemInfo& table = *t;
    d.AppendItem("", std::move(t));
    return table;
  }

  // An ASSERT here ends only this helper, not the calling test.
  void Run(const std::string& line) {
    std::string message;
    ASSERT_TRUE(RunEditOperation(f.editor, line, message)) << line << ": " << message;
  }

  TEditorFixture f;
  int cyrillic = 0;
};

TEST_F(CounterTest, ParagraphsItemsAndBreaks) {
  struct TCase {
    const char* Why;
    std::vector<std::string> Lines;  // the fixture's notation; style 9 is the Cyrillic one
    std::int64_t Words, Characters;
  };
  // In the first case, "He", "llo wor" and "ld" join into "Hello world": 2 words, 11 characters.
  const TCase cases[] = {
      {"a word across items of two styles", {"0:He|1:llo wor|0:ld"}, 2, 11},
      {"paragraphs end words", {"0:one", "0:two"}, 2, 6},
      {"a line break ends a word and is no character", {"0:one", ">0:two"}, 2, 6},
      {"a break line between", {"0:a", "#", "0:b"}, 2, 2},
      {"8-bit text in code page 1252", {"0:caf\xE9 cr\xE8me"}, 2, 10},
      {"8-bit text in code page 1251", {"9:\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0"}, 2, 10},
      {"empty items", {"0:", "2:"}, 0, 0},
  };
  // Each case loads its own document and builds a fresh counter for it.
  for (const TCase& c : cases) {
    f.Load(c.Lines);
    TPGDocumentCounter counter(f.Data());
    // Called without a budget, Update is expected to finish the count at once and return true.
    EXPECT_TRUE(counter.Update()) << c.Why;
    EXPECT_EQ(counter.Counts(), (TPGTextCounts{c.Words, c.Characters})) << c.Why;
  }
}

TEST_F(CounterTest, APictureSeparatesTheWordsAroundIt) {
  f.Load({"0:pic"});
  f.Data().AppendPicture("picture", std::make_unique<test::FakeGraphic>(20, 10), -1);
  f.Data().AppendText8("ture", 0, -1);
  // The picture stays inside the first paragraph, so it is the picture, not a paragraph end, that
  // splits "pic" from "ture": 2 words, 3 + 4 characters.
  ASSERT_EQ(f.Data().ParaFirstItem(2), 0);
  TPGDocumentCounter counter(f.Data());
  counter.Update();
  EXPECT_EQ(counter.Counts(), (TPGTextCounts{2, 7}));
}

TEST_F(CounterTest, TableCellsCountInReadingOrderAndTheEditedCellWithThem) {
  f.Load({"0:before"});
  AppendTable(2, 2, {u"alpha beta", u"\u03B3\u03AC\u03BC\u03BC\u03B1", u"\u65E5\u672C", u""});
  f.Data().AppendText8("after", 0, 0);
  f.editor.Format();
  TPGDocumentCounter counter(f.Data());
  counter.Update();
  // before; alpha beta; gamma; two ideographs; after.
  EXPECT_EQ(counter.Counts(), (TPGTextCounts{1 + 2 + 1 + 2 + 1, 6 + 10 + 5 + 2 + 5}));

  // The cell being edited holds its items in its editor's document: still counted.
  Run("caret 1 0");
  // The caret is on item 1, the table; this opens its empty cell at row 1, column 1.
  Run("cell 1 1");
  ASSERT_NE(f.editor.InplaceEditor(), nullptr);
  // Two more words and 9 more characters: 7 + 2 = 9 words, 28 + 9 = 37 characters.
  f.editor.InplaceEditor()->InputText(u"new words");
  counter.Update();
  EXPECT_EQ(counter.Counts(), (TPGTextCounts{9, 37}));
  EXPECT_EQ(counter.Counts(), test::FullCount(f.Data()));
  // Closing moves the text back into the cell, and the counts stay the same.
  f.editor.CloseInplaceEditor();
  counter.Update();
  EXPECT_EQ(counter.Counts(), (TPGTextCounts{9, 37}));
}

TEST_F(CounterTest, AFirstCountSpreadOverUpdatesEndsWithTheFullCount) {
  std::vector<std::string> lines;
  // Each paragraph reads "paragraph N of text", four words, so 200 of them give 800.
  for (int i = 0; i < 200; ++i) lines.push_back("0:paragraph " + std::to_string(i) + " of text");
  f.Load(lines);
  TPGDocumentCounter counter(f.Data());
  int updates = 1;
  while (!counter.Update(100)) ++updates;
  EXPECT_GT(updates, 10);
  EXPECT_EQ(counter.Counts(), test::FullCount(f.Data()));
  EXPECT_EQ(counter.Counts().Words, 800);

  // Edits between partial updates are followed too.
  f.Data().Clear();
  f.Load(lines);
  // A budget of 100 is too small for 200 paragraphs, so this first update must leave the count
  // unfinished.
  ASSERT_FALSE(counter.Update(100));
  // The edits fall between two partial updates, before the first count has been completed.
  f.Data().RemoveItems(0, 50);
  f.Data().InsertItemAt(0, "new", CreateItem(0, &f.Data()));
  while (!counter.Update(100)) {
  }
  EXPECT_EQ(counter.Counts(), test::FullCount(f.Data()));
}

TEST_F(CounterTest, ADocumentOrCellGoneBeforeItsCounterIsNoFault) {
  auto document = std::make_unique<TCustomPGData>();
  document->AppendText8("two words", 0, 0);
  TPGDocumentCounter counter(*document);
  counter.Update();
  EXPECT_EQ(counter.Counts().Words, 2);
  // The counter outlives its document: the next update ends at once with zero counts and no
  // document.
  document.reset();
  EXPECT_TRUE(counter.Update());
  EXPECT_EQ(counter.Counts(), TPGTextCounts{});
  EXPECT_EQ(counter.Document(), nullptr);

  // A table taken out and freed with its cells.
  f.Load({"0:text"});
  AppendTable(1, 2, {u"in cell", u"more"});
  f.editor.Format();
  TPGDocumentCounter withTable(f.Data());
  withTable.Update();
  EXPECT_EQ(withTable.Counts().Words, 4);
  // Item 1 is the table; without its 3 words only "text" is left: 1 word, 4 characters.
  f.Data().RemoveItems(1, 1);
  withTable.Update();
  EXPECT_EQ(withTable.Counts(), (TPGTextCounts{1, 4}));
}

TEST_F(CounterTest, RangesCountWhatTheyCover) {
  f.Load({"0:Hello wonderful world", "0:second para here", "0:third"});
  AppendTable(1, 1, {u"cell words"});
  f.Data().AppendText8("last", 0, 0);
  f.editor.Format();
  struct TCase {
    const char* Why;
    TPGTextRange Range;
    std::int64_t Words, Characters;
  };
  // Ranges are first item, first offset, last item, last offset. Text offsets start at 1: {0, 4,
  // 0, 13} covers "lo wonder", 9 characters and 2 words. Item 3, the table, has offset 0 before it
  // and 1 after it.
  const TCase cases[] = {
      {"inside an item, cutting words", {0, 4, 0, 13}, 2, 9},
      {"from a paragraph's middle into another's", {0, 17, 2, 3}, 1 + 3 + 1, 5 + 16 + 2},
      {"whole paragraphs", {0, 1, 2, 6}, 3 + 3 + 1, 21 + 16 + 5},
      {"an empty range", {1, 3, 1, 3}, 0, 0},
      {"the table whole", {3, 0, 3, 1}, 2, 10},
      {"beside the table only", {3, 1, 3, 1}, 0, 0},
      {"everything", {0, 1, 4, 5}, 3 + 3 + 1 + 2 + 1, 21 + 16 + 5 + 10 + 4},
  };
  TPGDocumentCounter counter(f.Data());
  for (const TCase& c : cases) EXPECT_EQ(counter.CountRange(c.Range), (TPGTextCounts{c.Words, c.Characters})) << c.Why;
}

TEST_F(CounterTest, SelectionsOfTheEditorCellsAndSelectedCells) {
  f.Load({"0:one two three", "0:four"});
  AppendTable(2, 2, {u"a b", u"c", u"d e f", u"g"});
  f.editor.Format();
  TPGDocumentCounter counter(f.Data());

  EXPECT_FALSE(CountSelection(f.editor, &counter).has_value()) << "nothing selected";
  // From offset 5 of "one two three", "two three", then offsets 1 to 3 of "four", "fo": 3 words, 9
  // + 2 characters.
  f.editor.SelectRange(0, 5, 1, 3);
  EXPECT_EQ(CountSelection(f.editor, &counter), (TPGTextCounts{3, 11})) << "two three, fo";
  EXPECT_EQ(CountSelection(f.editor), (TPGTextCounts{3, 11})) << "without the document's counter";

  f.editor.Deselect();
  Run("caret 2 0");
  Run("cell 1 0");
  EXPECT_FALSE(CountSelection(f.editor, &counter).has_value()) << "a caret in a cell";
  // Offsets 3 to 6 of "d e f" cover "e f": 2 words, 3 characters.
  f.editor.InplaceEditor()->SelectRange(0, 3, 0, 6);
  EXPECT_EQ(CountSelection(f.editor, &counter), (TPGTextCounts{2, 3})) << "e f, in the cell";

  Run("selectcells 0 1 1 1");
  EXPECT_EQ(CountSelection(f.editor, &counter), (TPGTextCounts{2, 2})) << "c and g, the cells of column 1";
  // All four cells: a b c d e f g gives 7 words, 3 + 1 + 5 + 1 = 10 characters.
  Run("selectcells 0 0 1 1");
  EXPECT_EQ(CountSelection(f.editor, &counter), (TPGTextCounts{7, 10})) << "every cell";
}

}  // namespace
}  // namespace pagora
