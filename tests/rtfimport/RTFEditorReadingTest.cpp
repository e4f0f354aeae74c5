// RTF read into an editor: at the caret as one undo step (through the editor's hook, as
// paste and drops reach it), RTF that stops at a fault changing nothing, the clipboard's RTF
// before its text, and whole documents in place of the shown one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/EditingTestSupport.h"
#include "rtfimport/RTFEditorReading.h"
#include "rtfimport/RTFReaderProperties.h"
#include "support/MemoryClipboard.h"

namespace pagora {
namespace {

using test::TEditorFixture;

// Two paragraphs, the first with a bold word.
constexpr const char* kTwoParagraphs = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one \\b bold\\b0\\par two }";

// An editor reading RTF as the word processor does.
struct RTFEditor {
  RTFEditor() {
    UseWordProcessorRTFSettings(reading, f.sheet);
    ConnectRTFReading(f.editor, reading);
  }
  // The document's text, paragraphs on lines of their own, bold text between stars.
  std::u16string Text() {
    const TPGEditPGData& d = f.Data();
    std::u16string text;
    for (int i = 0; i < d.CountItems(); ++i) {
      if (i > 0 && !d.ItemAt(i).HasFlag(pgifContinuesPara)) text += u'\n';
      const int style = d.ItemAt(i).StyleNo;
      const bool bold = style >= 0 && f.sheet.TextStyles[style].Style.Contains(fsBold);
      if (bold) text += u'*';
      text += d.TextOfW(i);
      if (bold) text += u'*';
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
};

TEST(RTFAtTheCaret, InsertsAsOneUndoStepThatUndoAndRedoRestoreExactly) {
  RTFEditor e;
  e.f.Load({"0:hello world"});
  test::CaretAtChar(e.f.Data(), 6);
  e.f.editor.ClearUndoHistory();
  const std::string before = e.Bytes();
  ASSERT_TRUE(e.f.editor.LoadRTFAtCaret(kTwoParagraphs));
  EXPECT_EQ(e.Text(), u"hello one *bold*\ntwo world");
  EXPECT_TRUE(e.f.editor.Modified);
  const std::string after = e.Bytes();

  e.f.editor.UndoLastGroup();
  EXPECT_EQ(e.Bytes(), before);
  EXPECT_FALSE(e.f.editor.UndoAvailable());  // one step
  e.f.editor.RedoLastGroup();
  EXPECT_EQ(e.Bytes(), after);
}

TEST(RTFAtTheCaret, ReadThatStopsAtAFaultChangesNothing) {
  struct Case {
    const char* Name;
    std::string RTF;
  };
  const std::vector<Case> cases = {
      {"GroupUnderflow", "{\\rtf1 {\\b bold}}} after"},
      {"BadHexEscape", "{\\rtf1 {\\b caf\\'zz}}"},
      {"EndsInsideAnEscape", "{\\rtf1 {\\b text}\\'4"},
      {"NestedBeyondTheLimit", std::string(100000, '{') + "\\b deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RTFEditor e;
    e.f.Load({"0:hello world"});
    test::CaretAtChar(e.f.Data(), 6);
    e.f.editor.ClearUndoHistory();
    e.f.editor.Modified = false;
    const std::string before = e.Bytes();
    const int textStyles = e.f.sheet.TextStyles.Count(), paraStyles = e.f.sheet.ParaStyles.Count();
    EXPECT_FALSE(e.f.editor.LoadRTFAtCaret(c.RTF));
    EXPECT_NE(e.reading.ErrorCode(), rteOK);
    EXPECT_EQ(e.Bytes(), before);
    EXPECT_EQ(e.f.sheet.TextStyles.Count(), textStyles);  // the bold style read was not kept
    EXPECT_EQ(e.f.sheet.ParaStyles.Count(), paraStyles);
    EXPECT_FALSE(e.f.editor.UndoAvailable());
    EXPECT_FALSE(e.f.editor.Modified);
  }
}

// Files often end without their closing braces; all they hold is read.
TEST(RTFAtTheCaret, MissingClosingBracesStillInsert) {
  RTFEditor e;
  e.f.Load({"0:hello world"});
  test::CaretAtChar(e.f.Data(), 6);
  EXPECT_TRUE(e.f.editor.LoadRTFAtCaret("{\\rtf1 {\\b bold} and more"));
  EXPECT_EQ(e.reading.ErrorCode(), rteUnclosedGroup);
  EXPECT_EQ(e.Text(), u"hello *bold* and moreworld");
}

TEST(RTFAtTheCaret, ClipboardRTFComesBeforeItsTextAndReplacesTheSelection) {
  RTFEditor e;
  test::MemoryClipboard clipboard;
  e.f.editor.SetClipboard(&clipboard);
  ASSERT_TRUE(clipboard.Open());
  clipboard.SetData(TClipFormat::RTF, kTwoParagraphs);
  clipboard.SetData(TClipFormat::UnicodeText, std::string("t\0e\0x\0t\0\0\0", 10));
  clipboard.Close();
  e.f.Load({"0:hello world"});
  e.f.editor.SelectRange(0, 7, 0, 12);  // "world"
  e.f.editor.ClearUndoHistory();
  const std::string before = e.Bytes();
  e.f.editor.PasteClipboard();
  EXPECT_EQ(e.Text(), u"hello one *bold*\ntwo ");
  e.f.editor.UndoLastGroup();
  EXPECT_EQ(e.Bytes(), before);
  EXPECT_FALSE(e.f.editor.UndoAvailable());
}

TEST(RTFAtTheCaret, TextTakesTheKindOfStyleTheSheetHolds) {
  // A sheet of Unicode styles only (the word processor's) gets no 8-bit style from 8-bit RTF.
  for (const bool unicodeSheet : {false, true}) {
    SCOPED_TRACE(unicodeSheet);
    TEditorFixture f;
    if (unicodeSheet)
      for (int i = 0; i < f.sheet.TextStyles.Count(); ++i) f.sheet.TextStyles[i].Unicode = true;
    TPGRTFReaderProperties reading;
    UseWordProcessorRTFSettings(reading, f.sheet);
    ConnectRTFReading(f.editor, reading);
    ASSERT_TRUE(f.editor.LoadRTFAtCaret("{\\rtf1\\ansi caf\\'e9 \\u1071?}"));
    bool sawEightBit = false;
    std::u16string text;
    for (int i = 0; i < f.Data().CountItems(); ++i) {
      sawEightBit = sawEightBit || !f.sheet.TextStyles[f.Data().ItemAt(i).StyleNo].Unicode;
      text += f.Data().TextOfW(i);
    }
    EXPECT_EQ(text, u"café Я");
    EXPECT_EQ(sawEightBit, !unicodeSheet);
  }
}

TEST(RTFAtTheCaret, HookCarriesItsSettings) {
  RTFEditor e;
  EXPECT_EQ(ConnectedRTFReading(e.f.editor), &e.reading);
  e.f.editor.RTFInserter = nullptr;
  EXPECT_EQ(ConnectedRTFReading(e.f.editor), nullptr);
  EXPECT_FALSE(e.f.editor.LoadRTFAtCaret(kTwoParagraphs));  // no reader: nothing read
}

TEST(RTFDocumentLoad, ReplacesTheDocumentOnlyWhenReadWhole) {
  RTFEditor e;
  e.f.Load({"0:old text"});
  e.f.editor.LeftMargin = 21;
  EXPECT_EQ(LoadRTF(e.f.editor, kTwoParagraphs, e.reading), rteOK);
  EXPECT_EQ(e.Text(), u"one *bold*\ntwo ");
  EXPECT_TRUE(e.f.Data().IsFormatted());

  const std::string before = e.Bytes();
  const int textStyles = e.f.sheet.TextStyles.Count();
  EXPECT_EQ(LoadRTF(e.f.editor, "{\\rtf1 {\\i other}\\'zz text}", e.reading), rteInvalidHex);
  EXPECT_EQ(LoadRTFFile(e.f.editor, "/nonexistent/folder/doc.rtf", e.reading), rteFileError);
  EXPECT_EQ(e.Bytes(), before);
  EXPECT_EQ(e.f.sheet.TextStyles.Count(), textStyles);
  EXPECT_EQ(e.f.editor.LeftMargin, 21);
}

}  // namespace
}  // namespace pagora
