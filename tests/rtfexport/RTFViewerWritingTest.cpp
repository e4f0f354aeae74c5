// RTF from viewers and editors: copies carry the selection as RTF that reads back with its
// formatting, and the whole document is written for the file actions.
#include <gtest/gtest.h>

#include <string>

#include "editing/EditingTestSupport.h"
#include "rtfexport/RTFViewerWriting.h"
#include "rtfimport/RTFEditorReading.h"
#include "rtfimport/RTFReaderProperties.h"
#include "support/MemoryClipboard.h"

namespace pagora {
namespace {

// An editor that reads and writes RTF as the word processor does, on a clipboard of its own.
struct RTFEditor {
  RTFEditor() {
    UseWordProcessorRTFSettings(reading, f.sheet);
    ConnectRTFReading(f.editor, reading);
    ConnectRTFWriting(f.editor, writing);
    f.editor.SetClipboard(&clipboard);
  }
  // Paragraphs on lines of their own, bold text between stars.
  std::u16string Text() {
    const TPGEditPGData& d = f.Data();
    std::u16string text;
    for (int i = 0; i < d.CountItems(); ++i) {
      if (i > 0 && !d.ItemAt(i).HasFlag(pgifContinuesPara)) text += u'\n';
      const int style = d.ItemAt(i).StyleNo;
      const bool bold = style >= 0 && f.sheet.TextStyles[style].Style.Contains(fsBold);
      text += bold ? u"*" + d.TextOfW(i) + u"*" : d.TextOfW(i);
    }
    return text;
  }
  std::string ClipboardRTF() const {
    for (const auto& [format, bytes] : clipboard.Formats)
      if (format == TClipFormat::RTF) return bytes;
    return {};
  }

  test::TEditorFixture f;
  TPGRTFReaderProperties reading;
  TPGRTFWriteSettings writing;
  test::MemoryClipboard clipboard;
};

constexpr const char* kDocument =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one \\b bold\\b0\\par two \\u1055?\\u1088?\\par}";

TEST(RTFCopies, CarryTheSelectionAsRTFThatReadsBack) {
  RTFEditor source;
  source.f.editor.Options.Include(pgoAutoCopyRTF);
  ASSERT_TRUE(source.f.editor.LoadRTFAtCaret(kDocument));
  ASSERT_EQ(source.Text(), u"one *bold*\ntwo Пр");
  source.f.editor.SelectAll();
  ASSERT_TRUE(source.f.editor.CopySelection());
  const std::string rtf = source.ClipboardRTF();
  ASSERT_EQ(rtf.substr(0, 6), "{\\rtf1");

  RTFEditor target;
  ASSERT_TRUE(target.f.editor.LoadRTFAtCaret(rtf));
  EXPECT_EQ(target.Text(), u"one *bold*\ntwo Пр");
}

TEST(RTFCopies, OnlyWhenAskedAndConnected) {
  RTFEditor e;
  ASSERT_TRUE(e.f.editor.LoadRTFAtCaret(kDocument));
  e.f.editor.SelectAll();
  e.f.editor.Options.Include(pgoAutoCopyUnicodeText);
  e.f.editor.Options.Exclude(pgoAutoCopyRTF);
  ASSERT_TRUE(e.f.editor.CopySelection());
  EXPECT_EQ(e.ClipboardRTF(), "");  // pgoAutoCopyRTF is off

  e.f.editor.Options.Include(pgoAutoCopyRTF);
  e.f.editor.RTFSelectionWriter = nullptr;
  ASSERT_TRUE(e.f.editor.CopySelection());
  EXPECT_EQ(e.ClipboardRTF(), "");  // no writer connected
  EXPECT_EQ(ConnectedRTFWriting(e.f.editor), nullptr);
}

TEST(RTFDocumentWrite, WholeDocumentReadsBack) {
  RTFEditor e;
  ASSERT_TRUE(e.f.editor.LoadRTFAtCaret(kDocument));
  std::string rtf;
  ASSERT_TRUE(WriteViewerRTF(e.f.editor, rtf, false, e.writing));
  RTFEditor back;
  ASSERT_EQ(LoadRTF(back.f.editor, rtf, back.reading), rteOK);
  EXPECT_EQ(back.Text(), u"one *bold*\ntwo Пр");
}

}  // namespace
}  // namespace pagora
