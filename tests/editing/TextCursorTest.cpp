// A text cursor of its own on an editor's document: replacing a range keeps the looks of the
// text it replaces, as find and replace and spelling corrections need, and is one undo step.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "editing/TextCursor.h"
#include "model/DocumentCheck.h"

namespace pagora {
namespace {

struct TReplaceCase {
  const char* name;
  std::vector<std::string> document;
  int fromChar, toChar;
  std::u16string text;
  const char* expected;
};

class TextCursorReplace : public testing::TestWithParam<TReplaceCase> {};

TEST_P(TextCursorReplace, TakesTheLooksOfTheFirstReplacedCharacterAndUndoesInOneStep) {
  const TReplaceCase& c = GetParam();
  test::TEditorFixture f;
  f.Load(c.document);
  TPGEditPGData& d = f.Data();
  const std::string before = f.Describe();
  test::CaretAtChar(d, c.fromChar);
  const TPGItemPosition from = d.Caret();
  test::CaretAtChar(d, c.toChar);
  const TPGItemPosition to = d.Caret();
  d.SetCaret(0, 1);

  TPGTextCursor cursor(d.Editor(), d, d.EditorOptions);
  ASSERT_TRUE(cursor.ReplaceRange(from, to, c.text));
  EXPECT_EQ(f.Describe(), c.expected);
  std::string why;
  EXPECT_TRUE(CheckDocumentStructure(d, &why)) << why;
  ASSERT_TRUE(d.Undo());
  EXPECT_EQ(f.Describe(), before);
  EXPECT_FALSE(d.CanUndo());
}

const TReplaceCase kReplaceCases[] = {
    {"InsideARun", {"0:plain|1:bold|0:tail"}, 6, 8, u"XY", "0:plain|1:bXYd|0:tail"},
    {"AWholeRunFromItsStart", {"0:plain|1:bold|0:tail"}, 5, 9, u"X", "0:plain|1:X|0:tail"},
    {"AcrossRunsTakesTheFirst", {"0:plain|1:bold|0:tail"}, 3, 11, u"X", "0:plaXil"},
    {"WithNothingDeletes", {"0:plain|1:bold|0:tail"}, 5, 9, u"", "0:plaintail"},
    {"WithLinesMakesParagraphs", {"p1:0:one two"}, 3, 4, u"\r\n", "p1:0:one\np1:0:two"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextCursorReplace, testing::ValuesIn(kReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pagora
