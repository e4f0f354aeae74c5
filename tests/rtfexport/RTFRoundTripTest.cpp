// Documents written as RTF and read back: text in several scripts and code pages, the
// formatting RTF carries, breaks, lists and links come back as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "platform/FileIO.h"
#include "platform/TextEncoding.h"
#include "rtfexport/RTFWriter.h"
#include "rtfimport/RTFReaderProperties.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

// Prints ColorToRGB's value as six uppercase hex digits, zero-padded, so a value of 0xFF reads
// "0000FF". The 16-byte buffer holds any unsigned value in hex plus the terminator.
std::string Hex(TColor c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(ColorToRGB(c)));
  return buf;
}

// What RTF carries of a document, independent of style numbers: per item its place in the
// paragraph ("|" paragraph, "/" line, "+" continued, "!" page break), text with its font, and
// paragraph formatting at paragraph starts; markers by list level and number text. Runs of
// one font in a row count as one (readers split runs where \\u text meets plain text).
std::string Describe(const TCustomPGData& doc, const TPGStyle& sheet) {
  // The description is built item by item. lastFont keeps the font key of the text run just
  // written, so a continuing run in the same font can be merged into it.
  std::string s;
  std::string lastFont;
  for (int n = 0; n < doc.CountItems(); ++n) {
    const TCustomPGItemInfo& item = doc.ItemAt(n);
    // A continued item takes "+" even if it also has a line-break flag. Every other item that is
    // not a line break starts a new "\n|" line, so the result begins with a newline.
    s += item.HasFlag(pgifContinuesPara) ? "+" : item.HasFlag(pgifLineBreakBefore) ? "/" : "\n|";
    if (item.HasFlag(pgifPageBreakBefore)) s += "!";
    // List markers get no paragraph formatting here; they are described below by list level and
    // number text instead.
    if (item.StartsPara() && item.StyleNo != pgsListMarker) {
      const TParaInfo& p = sheet.ParaStyles[item.ParaNo];
      s += "<a" + std::to_string(p.Alignment) + " fi" + std::to_string(p.FirstIndent) + " li" +
           std::to_string(p.LeftIndent) + " ri" + std::to_string(p.RightIndent) + " sb" +
           std::to_string(p.SpaceBefore) + " sa" + std::to_string(p.SpaceAfter) + " ls" +
           std::to_string(p.LineSpacing) + ">";
    }
    // The font key is built only from attributes: name, size, bold/italic/underline/strike bits,
    // resolved code page and the Unicode flag. Style numbers never appear, so styles the reader
    // adds in another order still compare equal.
    if (item.IsText()) {
      const TFontInfo& f = sheet.TextStyles[doc.EffectiveStyleOf(n)];
      std::string font = "{" + f.FontName + " " + std::to_string(f.Size) + " b" +
                         std::to_string(f.Style.Contains(fsBold)) + std::to_string(f.Style.Contains(fsItalic)) +
                         std::to_string(f.Style.Contains(fsUnderline)) + std::to_string(f.Style.Contains(fsStrikeOut)) +
                         " cp" + std::to_string(ResolveCodePage(CharsetToCodePage(f.Charset))) +
                         (f.Unicode ? " u" : "");
      // Default values add nothing to the key: clWindowText colour, clNone background and a zero
      // VShift.
      if (f.Color != clWindowText) font += " c" + Hex(f.Color);
      if (f.BackColor != clNone) font += " bg" + Hex(f.BackColor);
      // Only the sign of VShift is kept: 40 reads " super" and -40 reads " sub", whatever the
      // amount.
      if (f.VShift != 0) font += f.VShift > 0 ? " super" : " sub";
      if (f.Jump) font += " link:" + std::string(item.Tag.AsString());
      font += "}";
      const std::string text = UTF16ToUTF8(doc.TextOfW(n));
      // Merging a continued run in the same font: s ends with `"ab"{F}+`. pop_back drops the "+",
      // and the insert position (size - font.size() - 1) falls just before the closing quote,
      // giving `"abcd"{F}`.
      if (item.HasFlag(pgifContinuesPara) && font == lastFont) {
        s.pop_back();  // "+"
        s.insert(s.size() - font.size() - 1, text);
        continue;
      }
      // Otherwise the run starts a new quoted segment, and its font becomes the one later runs may
      // merge into.
      s += "\"" + text + "\"" + font;
      lastFont = font;
      continue;
    } else if (const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&item)) {
      // LevelOf may give null, which yields type -1 and an empty format. MarkerText compares the
      // number shown, such as "5." in a restarted list.
      const TPGListLevel* level = marker->LevelOf(&sheet);
      s += "[list type" + std::to_string(level ? level->ListType : -1) + " " + (level ? level->FormatString : "") +
           " level" + std::to_string(marker->LevelNo) + " " + marker->MarkerText + "]";
    } else if (const auto* table = dynamic_cast<const TPGTableItemInfo*>(&item)) {
      // Cells are described recursively in row-major order. Covered slots (a null cell) are
      // skipped, so spans show only through the number of cells.
      s += "[table";
      for (int r = 0; r < table->RowCount(); ++r)
        for (int c = 0; c < table->ColCount(); ++c)
          if (const TPGTableCellData* cell = table->GetCellAt(r, c)) s += " (" + Describe(*cell, sheet) + ")";
      s += "]";
    } else {
      // Any other item is known only by its style number.
      s += "[item " + std::to_string(item.StyleNo) + "]";
    }
    // A non-text item breaks the run, so text continuing after a picture or marker never merges
    // into the run before it.
    lastFont.clear();
  }
  return s;
}

// The fixture keeps two separate sheets, settings and documents. The writer reads doc with sheet,
// and the reader fills read, whose styles go to readSheet. Members are built in declaration order,
// so each sheet and settings object exists before the document that points to it, and doc exists
// before the writer bound to it.
class RTFRoundTripTest : public testing::Test {
protected:
  RTFRoundTripTest() {
    settings.Style = &sheet;
    settings.Options.Include(pgoTagsArePChars);
    readSettings.Style = &readSheet;
    readSettings.Options.Include(pgoTagsArePChars);
    writer.ListIdSeed = 11;
  }

  // Returns the new style's index (Count - 1); the tests use it as the style number when appending
  // text.
  int AddTextStyle(const std::function<void(TFontInfo&)>& set) {
    TFontInfo& f = sheet.TextStyles.Add();
    set(f);
    return sheet.TextStyles.Count() - 1;
  }
  int AddParaStyle(const std::function<void(TParaInfo&)>& set) {
    TParaInfo& p = sheet.ParaStyles.Add();
    set(p);
    return sheet.ParaStyles.Count() - 1;
  }
  // Every text style of the sheet becomes Unicode.
  void MakeSheetUnicode() {
    // Both sheets are changed, so styles already in the read-side sheet match the written ones.
    for (int i = 0; i < sheet.TextStyles.Count(); ++i) sheet.TextStyles[i].Unicode = true;
    for (int i = 0; i < readSheet.TextStyles.Count(); ++i) readSheet.TextStyles[i].Unicode = true;
  }

  // Writes the document, reads it into an empty one and compares the two.
  void ExpectRoundTrip(TPGReaderUnicode unicodeMode) {
    // Uses the writer's current options. The read document must be empty beforehand, which is why
    // a second call needs read.Clear() first.
    std::string rtf;
    ASSERT_TRUE(writer.WriteRTF(rtf, false));
    TPGRTFReaderProperties props;
    props.UnicodeMode = unicodeMode;
    props.TextStyleMode = pgrsAddIfNeeded;
    props.ParaStyleMode = pgrsAddIfNeeded;
    props.UseHypertextStyles = true;
    std::istringstream in(rtf);
    ASSERT_EQ(props.ReadRTFStream(in, read), rteOK) << rtf;
    EXPECT_EQ(Describe(read, readSheet), Describe(doc, sheet)) << rtf;
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData doc{&settings};
  TPGRTFWriter writer{doc};
  TPGStyle readSheet;
  TPGDocumentSettings readSettings;
  TCustomPGData read{&readSettings};
};

TEST_F(RTFRoundTripTest, FormattingOfTextAndParagraphs) {
  const int bold = AddTextStyle([](TFontInfo& f) {
    f.Style.Include(fsBold);
    f.FontName = "Times New Roman";
    f.Size = 14;
  });
  const int italicColored = AddTextStyle([](TFontInfo& f) {
    f.Style = TFontStyles{fsItalic, fsUnderline, fsStrikeOut};
    f.Color = RGB(200, 10, 20);
    f.BackColor = RGB(250, 250, 0);
  });
  const int super = AddTextStyle([](TFontInfo& f) {
    f.VShift = 40;
    f.Size = 8;
  });
  const int sub = AddTextStyle([](TFontInfo& f) {
    f.VShift = -40;
    f.FontName = "Courier New";
  });
  const int centered = AddParaStyle([](TParaInfo& p) {
    p.Alignment = pgaCenter;
    p.SpaceBefore = 6;
    p.SpaceAfter = 12;
  });
  const int indented = AddParaStyle([](TParaInfo& p) {
    p.Alignment = pgaJustify;
    p.LeftIndent = 40;
    p.RightIndent = 20;
    p.FirstIndent = -10;
    p.LineSpacing = 150;
  });
  const int right = AddParaStyle([](TParaInfo& p) { p.Alignment = pgaRight; });
  // AppendText8 takes text, style and paragraph style, with -1 for no new paragraph. The
  // continuation flags are set by item index: "bold" is item 1, the superscript "2" item 4, the
  // subscript "2" item 6 and "O" item 7.
  doc.AppendText8("Plain ", 0, 0);
  doc.AppendText8("bold", bold, -1);
  doc.MutableItemAt(1).SetFlag(pgifContinuesPara, true);
  doc.AppendText8("Centred", italicColored, centered);
  doc.AppendText8("E=mc", 0, indented);
  doc.AppendText8("2", super, -1);
  doc.MutableItemAt(4).SetFlag(pgifContinuesPara, true);
  doc.AppendText8("H", 0, right);
  doc.AppendText8("2", sub, -1);
  doc.MutableItemAt(6).SetFlag(pgifContinuesPara, true);
  doc.AppendText8("O", 0, -1);
  doc.MutableItemAt(7).SetFlag(pgifContinuesPara, true);
  ExpectRoundTrip(pgruMixed);
}

TEST_F(RTFRoundTripTest, EightBitTextInSeveralCodePages) {
  auto charsetStyle = [&](TFontCharset charset) { return AddTextStyle([&](TFontInfo& f) { f.Charset = charset; }); };
  // The literal is split after \xA0 because a hex escape swallows every following hex digit:
  // "\xA0b" would read as one escape.
  doc.AppendText8("Caf\xE9 {braces} back\\slash non\xA0"
                  "breaking",
                  0, 0);
  doc.AppendText8("\xCF\xF0\xE8\xE2\xE5\xF2", charsetStyle(RUSSIAN_CHARSET), 0);  // Привет
  doc.AppendText8("\xE1\xE2\xE3", charsetStyle(GREEK_CHARSET), 0);                // αβγ
  doc.AppendText8("\xD3\xE1\xC7\xE3", charsetStyle(ARABIC_CHARSET), 0);           // سلام
  doc.AppendText8("\xF9\xEC\xE5\xED", charsetStyle(HEBREW_CHARSET), 0);           // שלום
  doc.AppendText8("\xD6\xD0\xCE\xC4", charsetStyle(GB2312_CHARSET), 0);           // 中文
  ExpectRoundTrip(pgruMixed);
}

// The sheet's default code page is 1251, yet the text of default-charset style 0 must come back
// with byte E9 as é (UTF-8 C3 A9).
TEST_F(RTFRoundTripTest, EightBitDefaultTextUnderAnotherAnsiCodePage) {
  sheet.DefCodePage = 1251;
  doc.AppendText8("Caf\xE9", 0, 0);
  std::string rtf;
  ASSERT_TRUE(writer.WriteRTF(rtf, false));
  TPGRTFReaderProperties props;
  props.TextStyleMode = pgrsAddIfNeeded;
  std::istringstream in(rtf);
  ASSERT_EQ(props.ReadRTFStream(in, read), rteOK);
  ASSERT_EQ(read.CountItems(), 1);
  EXPECT_EQ(UTF16ToUTF8(read.TextOfW(0)), "Caf\xC3\xA9") << rtf;
}

TEST_F(RTFRoundTripTest, UnicodeTextInSeveralScripts) {
  // This runs before the Cyrillic style is added, so that style sets Unicode itself.
  MakeSheetUnicode();
  const int cyrillic = AddTextStyle([](TFontInfo& f) {
    f.Unicode = true;
    f.Charset = RUSSIAN_CHARSET;
    f.Style.Include(fsBold);
  });
  doc.AppendTextUTF16(u"Latin {x} \\ caf\u00E9\u00A0end", 0, 0);
  doc.AppendTextUTF16(u"\u041F\u0440\u0438\u0432\u0435\u0442", cyrillic, 0);
  doc.AppendTextUTF16(u"\u03B1\u03B2\u03B3 \u0633\u0644\u0627\u0645 \u05E9\u05DC\u05D5\u05DD", 0, 0);
  // Covers a fullwidth letter, a surrogate pair and a combining accent.
  doc.AppendTextUTF16(u"\u4E2D\u6587 \uFF21 \U0001F600 e\u0301", 0, 0);
  ExpectRoundTrip(pgruOnlyUnicode);
  // The same document is written a second time with pgrtfDuplicateUnicode, and read is cleared so
  // it is read back into an empty document.
  writer.Options.Include(pgrtfDuplicateUnicode);
  read.Clear();
  ExpectRoundTrip(pgruOnlyUnicode);
}

TEST_F(RTFRoundTripTest, LineAndPageBreaks) {
  doc.AppendText8("first", 0, 0);
  doc.AppendText8("line two", 0, 0);
  doc.MutableItemAt(1).SetFlag(pgifLineBreakBefore, true);
  doc.AppendText8("next page", 0, 0);
  doc.SetPageBreak(2, true);
  // An empty paragraph as the last one must survive the round trip too.
  doc.AppendText8("", 0, 0);
  ExpectRoundTrip(pgruMixed);
}

// Cells are written through the table writer, which asks for each cell's paragraphs.
TEST_F(RTFRoundTripTest, TablesBetweenParagraphs) {
  doc.AppendText8("before", 0, 0);
  auto table = std::make_unique<TPGTableItemInfo>(1, 2, &doc);
  TPGTableCellData& left = *table->GetCellAt(0, 0);
  left.Clear();
  left.AppendText8("cell one", 0, 0);
  // Paragraph style 1 here makes "bold" a second paragraph in the left cell.
  left.AppendText8("bold", 1, 1);
  TPGTableCellData& right = *table->GetCellAt(0, 1);
  right.Clear();
  right.AppendText8("two", 3, 0);
  doc.AppendItem(std::string(), std::move(table));
  doc.AppendText8("after", 0, 0);
  ExpectRoundTrip(pgruMixed);
}

TEST_F(RTFRoundTripTest, ListsWithRestartedNumbers) {
  TPGListInfo& numbers = sheet.ListStyles.Add();
  TPGListLevel& level = numbers.AddLevel();
  level.ListType = pglstDecimal;
  level.FormatString = "%s.";
  TPGListInfo& letters = sheet.ListStyles.Add();
  TPGListLevel& letter = letters.AddLevel();
  letter.ListType = pglstLowerAlpha;
  letter.FormatString = "(%s)";
  for (const char* text : {"one", "two", "restarted at 5", "six"}) doc.AppendText8(text, 0, 0);
  doc.AppendText8("a", 0, 0);
  doc.AppendText8("b", 0, 0);
  // From the end: each marker adds an item before its paragraph.
  doc.ApplyListToPara(5, 1, 0, 1, false, 0);
  doc.ApplyListToPara(4, 1, 0, 1, false, 0);
  doc.ApplyListToPara(3, 0, 0, 1, false, 0);
  doc.ApplyListToPara(2, 0, 0, 5, true, 0);
  doc.ApplyListToPara(1, 0, 0, 1, false, 0);
  doc.ApplyListToPara(0, 0, 0, 1, false, 0);
  // Describe ends a marker with its MarkerText then "]", so "5.]" shows that the restart already
  // numbered a paragraph 5 before writing.
  ASSERT_NE(Describe(doc, sheet).find("5.]"), std::string::npos) << Describe(doc, sheet);
  ExpectRoundTrip(pgruMixed);
}

TEST_F(RTFRoundTripTest, Hyperlinks) {
  doc.AppendText8("see ", 0, 0);
  doc.AppendText8("the site", 4, -1, TPGTag::Str("https://example.org/a?b=c&d"));
  doc.MutableItemAt(1).SetFlag(pgifContinuesPara, true);
  doc.AppendText8(" now", 0, -1);
  doc.MutableItemAt(2).SetFlag(pgifContinuesPara, true);
  std::string rtf;
  ASSERT_TRUE(writer.WriteRTF(rtf, false));
  TPGRTFReaderProperties props;
  props.TextStyleMode = pgrsAddIfNeeded;
  props.ParaStyleMode = pgrsAddIfNeeded;
  props.UseHypertextStyles = true;
  std::istringstream in(rtf);
  ASSERT_EQ(props.ReadRTFStream(in, read), rteOK);
  // Three items expected: the link stays a separate run from its plain neighbours, keeps a Jump
  // style, and its tag keeps "?" and "&".
  ASSERT_EQ(read.CountItems(), 3) << Describe(read, readSheet);
  EXPECT_TRUE(readSheet.TextStyles[read.ItemAt(1).StyleNo].Jump);
  EXPECT_EQ(read.ItemAt(1).Tag.AsString(), "https://example.org/a?b=c&d");
  EXPECT_EQ(UTF16ToUTF8(read.TextOfW(1)), "the site");
}

TEST_F(RTFRoundTripTest, SelectionWritesItsPartOnly) {
  doc.AppendText8("abcdef", 0, 0);
  doc.AppendText8("ghi", 1, 0);
  doc.AppendText8("jkl", 0, 0);
  // The expected texts show how offsets count: offset 3 of "abcdef" sits before "c", and offset 3
  // of "ghi" before "i". "jkl" lies outside the range.
  writer.Selection = TPGTextRange{0, 3, 1, 3};  // "cdef" and "gh"
  std::string rtf;
  ASSERT_TRUE(writer.WriteRTF(rtf, true));
  TPGRTFReaderProperties props;
  std::istringstream in(rtf);
  ASSERT_EQ(props.ReadRTFStream(in, read), rteOK);
  ASSERT_EQ(read.CountItems(), 2) << rtf;
  EXPECT_EQ(UTF16ToUTF8(read.TextOfW(0)), "cdef");
  EXPECT_EQ(UTF16ToUTF8(read.TextOfW(1)), "gh");
}

TEST_F(RTFRoundTripTest, FilesAreReplacedWholeAndReadBack) {
  doc.AppendText8("saved", 0, 0);
  // The process id keeps test processes running at the same time from sharing a file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("pagora-rtf-" + std::to_string(::getpid()) + ".rtf")).string();
  std::string error;
  // A 100000-byte file is written first. Reading back only "saved" shows the RTF replaced it whole
  // rather than leaving its tail.
  ASSERT_TRUE(WriteFileAtomically(path, std::string(100000, 'x'), error));
  ASSERT_TRUE(writer.WriteRTFFile(path, false, &error)) << error;
  TPGRTFReaderProperties props;
  EXPECT_EQ(props.ReadRTFFile(path, read), rteOK);
  std::filesystem::remove(path);
  ASSERT_EQ(read.CountItems(), 1);
  EXPECT_EQ(UTF16ToUTF8(read.TextOfW(0)), "saved");
}

TEST_F(RTFRoundTripTest, FailuresAreReported) {
  doc.AppendText8("x", 0, 0);
  std::string error;
  // The failures are checked in turn: an unwritable folder fills the error text, a selection
  // ending at item 5 of a one-item document, then no style sheet at all.
  EXPECT_FALSE(writer.WriteRTFFile("/nonexistent-folder/x.rtf", false, &error));
  EXPECT_FALSE(error.empty());
  writer.Selection = TPGTextRange{0, 1, 5, 1};  // beyond the document
  std::string out;
  EXPECT_FALSE(writer.WriteRTF(out, true));
  settings.Style = nullptr;  // no style sheet to write with
  EXPECT_FALSE(writer.WriteRTF(out, false));
}

}  // namespace
}  // namespace pagora
