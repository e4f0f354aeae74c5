// Content of the native format and of RTF pasted at the caret: the first paragraph pasted
// goes on in the caret's paragraph (wherever the caret stands in it, and whatever follows
// it), the last one takes the rest of that paragraph, and one undo gives the document back
// exactly.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editing/EditingTestSupport.h"
#include "rtfimport/RTFEditorReading.h"
#include "rtfimport/RTFReaderProperties.h"
#include "support/MemoryClipboard.h"

namespace pagora {
namespace {

using test::TEditorFixture;

enum class TFormat { PGF, RTF };

// An editor that pastes both formats as the word processor does.
struct TPastingEditor {
  TPastingEditor() {
    UseWordProcessorRTFSettings(reading, f.sheet);
    ConnectRTFReading(f.editor, reading);
    f.editor.SetClipboard(&clipboard);
  }

  // The text of the document, styles aside: '\n' before a paragraph, "\n>" before a line
  // inside one, '^' at the caret.
  std::string Text() const {
    const TPGEditPGData& d = f.Data();
    std::string text;
    for (int i = 0; i < d.CountItems(); ++i) {
      if (i > 0 && !d.ItemAt(i).HasFlag(pgifContinuesPara)) text += '\n';
      if (d.ItemAt(i).HasFlag(pgifLineBreakBefore)) text += '>';
      std::string item;
      for (char16_t c : d.TextOfW(i)) item += c < 0x80 ? static_cast<char>(c) : '?';
      if (d.Caret().Item == i) item.insert(static_cast<std::size_t>(d.Caret().Offset - d.FirstOffset(i)), "^");
      text += item;
    }
    return text;
  }
  std::string Bytes() {
    std::string bytes;
    EXPECT_TRUE(f.editor.SavePGFToStream(bytes, false));
    return bytes;
  }

  TEditorFixture f;
  TPGRTFReaderProperties reading;
  test::MemoryClipboard clipboard;
};

// What another editor's copy puts on the clipboard in the native format: the paragraphs,
// copied whole.
std::string CopiedAsPGF(const std::vector<std::string>& paragraphs) {
  TEditorFixture source;
  test::MemoryClipboard clipboard;
  source.editor.SetClipboard(&clipboard);
  source.editor.Options.Include(pgoAutoCopyPGF);
  source.Load(paragraphs);
  source.editor.SelectAll();
  EXPECT_TRUE(source.editor.CopySelection());
  return clipboard.GetData(TClipFormat::PGF);
}

struct TPasteCase {
  const char* Name;
  std::vector<std::string> Document;
  TPGItemPosition Caret;
  bool SeveralParagraphs;  // "XY" and "Z", else "XY" alone
  const char* Expected;
};
void PrintTo(const TPasteCase& c, std::ostream* out) { *out << c.Name; }

const TPasteCase kPasteCases[] = {
    // A paragraph follows the caret's.
    {"StartWithAParagraphAfter", {"0:one", "0:two"}, {0, 1}, false, "XY^one\ntwo"},
    {"MiddleWithAParagraphAfter", {"0:one", "0:two"}, {0, 2}, false, "oXY^ne\ntwo"},
    {"EndWithAParagraphAfter", {"0:one", "0:two"}, {0, 4}, false, "oneXY^\ntwo"},
    {"SeveralAtTheStartWithAParagraphAfter", {"0:one", "0:two"}, {0, 1}, true, "XY\nZ^one\ntwo"},
    {"SeveralInTheMiddleWithAParagraphAfter", {"0:one", "0:two"}, {0, 2}, true, "oXY\nZ^ne\ntwo"},
    {"SeveralAtTheEndWithAParagraphAfter", {"0:one", "0:two"}, {0, 4}, true, "oneXY\nZ^\ntwo"},
    // The caret's paragraph is the last.
    {"StartOfTheLast", {"0:one", "0:two"}, {1, 1}, false, "one\nXY^two"},
    {"MiddleOfTheLast", {"0:one", "0:two"}, {1, 2}, false, "one\ntXY^wo"},
    {"EndOfTheLast", {"0:one", "0:two"}, {1, 4}, false, "one\ntwoXY^"},
    {"SeveralAtTheStartOfTheLast", {"0:one", "0:two"}, {1, 1}, true, "one\nXY\nZ^two"},
    {"SeveralInTheMiddleOfTheLast", {"0:one", "0:two"}, {1, 2}, true, "one\ntXY\nZ^wo"},
    {"SeveralAtTheEndOfTheLast", {"0:one", "0:two"}, {1, 4}, true, "one\ntwoXY\nZ^"},
    // A line of the paragraph (Shift+Enter) follows: the caret's line goes on.
    {"EndOfALineWithALineAfter", {"0:one", ">0:two"}, {0, 4}, false, "oneXY^\n>two"},
    {"StartOfALineAfterALine", {"0:one", ">0:two"}, {1, 1}, false, "one\n>XY^two"},
    // A paragraph of its own around the caret's empty paragraph.
    {"EmptyParagraphBetweenTwo", {"0:one", "0:", "0:two"}, {1, 1}, false, "one\nXY^\ntwo"},
};

class PasteAtTheCaret : public testing::TestWithParam<TPasteCase> {};

TEST_P(PasteAtTheCaret, JoinsTheCaretsParagraphAndUndoesInOneStep) {
  const TPasteCase& c = GetParam();
  for (const TFormat format : {TFormat::PGF, TFormat::RTF}) {
    SCOPED_TRACE(format == TFormat::PGF ? "native format" : "RTF");
    TPastingEditor e;
    ASSERT_TRUE(e.clipboard.Open());
    if (format == TFormat::PGF)
      e.clipboard.SetData(TClipFormat::PGF, CopiedAsPGF(c.SeveralParagraphs ? std::vector<std::string>{"0:XY", "0:Z"}
                                                                            : std::vector<std::string>{"0:XY"}));
    else e.clipboard.SetData(TClipFormat::RTF, c.SeveralParagraphs ? "{\\rtf1\\ansi XY\\par Z}" : "{\\rtf1\\ansi XY}");
    e.clipboard.Close();
    e.f.Load(c.Document);
    e.f.Data().SetCaret(c.Caret.Item, c.Caret.Offset);
    e.f.Data().UpdateCaret();
    const std::string before = e.Bytes();

    e.f.editor.PasteClipboard();
    EXPECT_EQ(e.Text(), c.Expected);
    EXPECT_EQ(e.f.host.Beeps, 0);
    const std::string after = e.Bytes();

    e.f.editor.UndoLastGroup();
    EXPECT_EQ(e.Bytes(), before);
    EXPECT_FALSE(e.f.editor.UndoAvailable());  // one step
    e.f.editor.RedoLastGroup();
    EXPECT_EQ(e.Bytes(), after);
  }
}

INSTANTIATE_TEST_SUITE_P(Paste, PasteAtTheCaret, testing::ValuesIn(kPasteCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The user's way: a paragraph's text copied in the editor and pasted at the end of the
// paragraph before it.
TEST(PasteAtTheCaret, ACopiedParagraphPastedAtTheEndOfTheOneBeforeJoinsIt) {
  TPastingEditor e;
  e.f.editor.Options.Include(pgoAutoCopyPGF);
  e.f.Load({"0:one", "0:two"});
  e.f.editor.SelectRange(1, 1, 1, 4);
  ASSERT_TRUE(e.f.editor.CopySelection());
  e.f.Data().SetCaret(0, 4);
  e.f.editor.PasteClipboard();
  EXPECT_EQ(e.Text(), "onetwo^\ntwo");
  e.f.editor.UndoLastGroup();
  EXPECT_EQ(e.Text(), "one^\ntwo");
}

}  // namespace
}  // namespace pagora
