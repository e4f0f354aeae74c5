// Undo steps of typing: a character at a time by default, a word or a burst of typing at a
// time when the editor groups by words (keys typed at given times, then the text after each
// undo), redo walking the same steps back, the undo limit, scripts of every kind; and undo
// and redo of formatting giving back the selection it applied to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EditingTestSupport.h"
#include "editing/EditScript.h"
#include "platform/TextEncoding.h"

namespace pagora {
namespace {

using test::TEditorFixture;

// The document's text in UTF-8: '\n' before each paragraph but the first, '^' at the caret.
std::string Shown(const TPGEditPGData& d) {
  std::u16string text;
  for (int i = 0; i < d.CountItems(); ++i) {
    if (i > 0 && !d.ItemAt(i).HasFlag(pgifContinuesPara)) text += u'\n';
    std::u16string item = d.ItemAt(i).IsText() ? d.TextOfW(i) : u"#";
    if (d.Caret().Item == i) item.insert(static_cast<std::size_t>(d.Caret().Offset - d.FirstOffset(i)), u"^");
    text += item;
  }
  return UTF16ToUTF8(text);
}

struct TKeys {
  std::uint64_t Ms;    // the host's clock when they are typed
  const char* Script;  // editing script lines (see EditScript.h)
};

struct TTypingCase {
  const char* Name;
  TPGUndoGroupMode Mode;
  std::vector<TKeys> Keys;
  std::vector<const char*> UndoSteps;  // the text after each undo, until none is left
  int Limit = -1;
};
void PrintTo(const TTypingCase& c, std::ostream* out) { *out << c.Name; }

const TTypingCase kTypingCases[] = {
    // By words: a word goes with the spaces after it.
    {"ASpaceEndsAWord", pgugWords, {{0, "type one two"}}, {"one ^", "^"}},
    {"SpacesAndPunctuationStayWithTheWordBefore",
     pgugWords,
     {{0, "type Hi,  don't stop."}},
     {"Hi,  don't ^", "Hi,  ^", "^"}},
    {"APauseOfASecondEndsABurst", pgugWords, {{0, "type abc"}, {1000, "type def"}}, {"abc^", "^"}},
    {"ShorterPausesDoNot", pgugWords, {{0, "type ab"}, {999, "type cd"}, {1998, "type ef"}}, {"^"}},
    {"ACaretMoveEndsAGroup",
     pgugWords,
     {{0, "type ab"}, {0, "key Left"}, {0, "key Right"}, {0, "type cd"}},
     {"ab^", "^"}},
    {"AStyleChangeEndsAGroup",
     pgugWords,
     {{0, "type ab"}, {0, "bold"}, {0, "type cd"}, {0, "bold"}, {0, "type ef"}},
     {"abcd^", "ab^", "^"}},
    {"OtherOperationsAreStepsOfTheirOwn",
     pgugWords,
     {{0, "type ab"}, {0, "key Enter"}, {0, "type cd"}, {0, "key Backspace"}, {0, "type x"}},
     {"ab\nc^", "ab\ncd^", "ab\n^", "ab^", "^"}},
    {"TypingOverASelectionIsAStepAfterTheDeletion",
     pgugWords,
     {{0, "type one two"}, {2000, "select 0 5 0 8"}, {2000, "type 2"}},
     {"one ^", "one two^", "one ^", "^"}},
    // Scripts of every kind; what shows as one character is never split.
    {"ArabicWords",
     pgugWords,
     {{0, "type \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD9\x83\xD9\x85"}},
     {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 ^", "^"}},
    {"HebrewWords",
     pgugWords,
     {{0, "type \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D"}},
     {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ^", "^"}},
    {"AnIdeographicFullStopEndsAWord",
     pgugWords,
     {{0, "type \xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x82\xE6\x97\xA5\xE6\x9C\xAC"}},  // 中文。日本
     {"\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x82^", "^"}},
    {"EmojiGoWhole",
     pgugWords,
     {{0, "type \xF0\x9F\x98\x80\xF0\x9F\x98\x80 \xF0\x9F\x91\x8D"}},
     {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80 ^", "^"}},
    {"AMarkStaysWithItsLetterAfterAPause", pgugWords, {{0, "type cafe"}, {3000, "type \xCC\x81"}}, {"^"}},
    // 👩, then after pauses a skin tone, a joiner and 💻: one character, one step.
    {"AnEmojiSequenceStaysWholeAfterPauses",
     pgugWords,
     {{0, "type ok "},
      {2000, "type \xF0\x9F\x91\xA9"},
      {4000, "type \xF0\x9F\x8F\xBD"},
      {6000, "type \xE2\x80\x8D"},
      {8000, "type \xF0\x9F\x92\xBB"}},
     {"ok ^", "^"}},
    // By characters, the default.
    {"ByDefaultEachCharacterIsAStep", pgugCharacters, {{0, "type ab c"}}, {"ab ^", "ab^", "a^", "^"}},
    {"ByDefaultAnEmojiIsOneStep", pgugCharacters, {{0, "type a\xF0\x9F\x98\x80"}}, {"a^", "^"}},
    // The undo limit counts groups.
    {"TheLimitCountsWords", pgugWords, {{0, "type one two three"}}, {"one two ^", "one ^"}, 2},
    // Moving the caret away and back starts a new group by characters too.
    {"ByCharactersACaretMoveStartsAGroup",
     pgugCharacters,
     {{0, "type ab"}, {0, "key Left"}, {0, "key Right"}, {0, "type c"}},
     {"ab^"},
     1},
};

class TypingUndoSteps : public testing::TestWithParam<TTypingCase> {};

TEST_P(TypingUndoSteps, UndoAndRedoGoByTheGroups) {
  const TTypingCase& c = GetParam();
  TEditorFixture f;
  f.Load({"2:"});  // a paragraph of Unicode text
  f.Data().UpdateCaret();
  f.editor.SetUndoGroupMode(c.Mode);
  f.editor.SetUndoLimit(c.Limit);
  for (const TKeys& k : c.Keys) {
    f.host.TickMs = k.Ms;
    const TEditScriptResult result = RunEditScript(f.editor, k.Script);
    ASSERT_TRUE(result.Ok) << result.Message;
  }
  const std::string typed = Shown(f.Data());

  std::vector<std::string> undone;
  while (f.editor.UndoAvailable() && undone.size() < 100) {
    f.editor.UndoLastGroup();
    undone.push_back(Shown(f.Data()));
  }
  EXPECT_EQ(undone, std::vector<std::string>(c.UndoSteps.begin(), c.UndoSteps.end()));

  // Redo goes the same steps back, the caret where it was after each.
  std::vector<std::string> redone;
  while (f.editor.RedoAvailable() && redone.size() < 100) {
    f.editor.RedoLastGroup();
    redone.push_back(Shown(f.Data()));
  }
  std::vector<std::string> expected(undone.rbegin(), undone.rend());
  if (!expected.empty()) expected.erase(expected.begin());
  expected.push_back(typed);
  EXPECT_EQ(redone, expected);
}

INSTANTIATE_TEST_SUITE_P(Typing, TypingUndoSteps, testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Formatting changes the look of a selection; undoing and redoing it keeps that selection,
// so that the user can go on with it.
struct TFormattingCase {
  const char* Name;
  std::vector<std::string> Document;
  const char* Select;  // a script line
  std::function<void(TEditorFixture&)> Format;
  const char* Formatted;
};
void PrintTo(const TFormattingCase& c, std::ostream* out) { *out << c.Name; }

const TFormattingCase kFormattingCases[] = {
    {"BoldForwards",
     {"0:abcdef"},
     "select 0 2 0 5",
     [](TEditorFixture& f) { (void)RunEditScript(f.editor, "bold"); },
     "0:a|1:bcd|0:ef"},
    {"BoldBackwards",
     {"0:abcdef"},
     "select 0 5 0 2",
     [](TEditorFixture& f) { (void)RunEditScript(f.editor, "bold"); },
     "0:a|1:bcd|0:ef"},
    {"BoldAcrossParagraphs",
     {"0:abc", "0:def"},
     "select 0 2 1 3",
     [](TEditorFixture& f) { (void)RunEditScript(f.editor, "bold"); },
     "0:a|1:bc\n1:de|0:f"},
    {"ParagraphStyle",
     {"0:ab", "0:cd", "0:ef"},
     "select 0 2 1 2",
     [](TEditorFixture& f) { (void)RunEditScript(f.editor, "parastyle 1"); },
     "p1:0:ab\np1:0:cd\n0:ef"},
    {"List",
     {"0:ab", "0:cd"},
     "select 1 3 0 1",
     [](TEditorFixture& f) { ASSERT_TRUE(f.Data().ApplyListToSelection(f.listStyle, 0)); },
     "*|0:ab\n*|0:cd"},
};

class FormattingUndo : public testing::TestWithParam<TFormattingCase> {};

TEST_P(FormattingUndo, UndoAndRedoKeepTheSelection) {
  const TFormattingCase& c = GetParam();
  for (const TPGUndoGroupMode mode : {pgugCharacters, pgugWords}) {
    SCOPED_TRACE(mode == pgugWords ? "by words" : "by characters");
    TEditorFixture f;
    f.editor.SetUndoGroupMode(mode);
    f.Load(c.Document);
    ASSERT_TRUE(RunEditScript(f.editor, c.Select).Ok);
    TPGEditPGData& d = f.Data();
    const std::string plain = f.Describe();
    const TPGItemPosition anchor = d.SelectionAnchor(), caret = d.Caret();
    c.Format(f);
    ASSERT_EQ(f.Describe(), c.Formatted);
    const TPGItemPosition formattedAnchor = d.SelectionAnchor(), formattedCaret = d.Caret();
    ASSERT_TRUE(d.HasSelection());

    for (int round = 0; round < 2; ++round) {
      f.editor.UndoLastGroup();
      EXPECT_EQ(f.Describe(), plain);
      EXPECT_EQ(d.SelectionAnchor(), anchor);
      EXPECT_EQ(d.Caret(), caret);
      f.editor.RedoLastGroup();
      EXPECT_EQ(f.Describe(), c.Formatted);
      EXPECT_EQ(d.SelectionAnchor(), formattedAnchor);
      EXPECT_EQ(d.Caret(), formattedCaret);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formatting, FormattingUndo, testing::ValuesIn(kFormattingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace pagora
