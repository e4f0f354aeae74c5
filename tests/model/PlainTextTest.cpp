/*
 * Checks reading plain text into a document's items and writing items back out as 8-bit text,
 * UTF-16 or UTF-8, from strings and from files. The fixture appends a Unicode copy of text style 0
 * to a sheet and gives the sheet to the document through its settings. Shape() renders the item
 * list as one compact string, so each case checks structure and text at once. Save() and Opts()
 * bundle the write and read options. The file tests add a temporary directory, made in SetUp and
 * removed in TearDown.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "model/BreakItem.h"
#include "model/CPGData.h"
#include "model/PGStyle.h"
#include "model/PlainText.h"
#include "platform/FileIO.h"
#include "platform/TextEncoding.h"
#include "support/DocumentLimitOverride.h"

namespace pagora {
namespace {

// A document whose style 0 is 8-bit and style 6 Unicode.
class PlainTextTest : public testing::Test {
protected:
  PlainTextTest() {
    settings.Style = &sheet;
    // Assign copies style 0 before the Unicode flag is set, so the new style starts as style 0 and
    // then becomes Unicode.
    TFontInfo& u = sheet.TextStyles.Add();
    u.Assign(sheet.TextStyles[0]);
    u.Unicode = true;
  }

  // Item texts as UTF-8, with "|" before an item that starts a paragraph, "/" before a
  // line break, "+" before a continuing item, and "!" for a page break.
  std::string Shape() const {
    std::string s;
    for (int i = 0; i < doc.CountItems(); ++i) {
      const TCustomPGItemInfo& item = doc.ItemAt(i);
      // The flags are tested in this order, so a continuing item shows "+" even if it also has the
      // line-break flag, and each item gets exactly one of the three marks.
      s += item.HasFlag(pgifContinuesPara) ? "+" : item.HasFlag(pgifLineBreakBefore) ? "/" : "|";
      // The page mark follows the item's first mark: "|!y" is a paragraph that starts on a new
      // page.
      if (item.HasFlag(pgifPageBreakBefore)) s += "!";
      // TextOfW serves both 8-bit and Unicode items, as the 8-bit cases show. Converting to UTF-8
      // lets the expected shapes be written as ordinary literals.
      s += UTF16ToUTF8(doc.TextOfW(i));
    }
    return s;
  }

  // lineWidth sets how many characters a break item is written with: width 5 gives "=====" in the
  // save test.
  std::string Save(TPGTextEncoding encoding, bool bom = false, int lineWidth = 80) {
    TPGTextWriteOptions o;
    o.Encoding = encoding;
    o.WriteBOM = bom;
    o.LineWidth = lineWidth;
    std::string out;
    // A failed write fails the test but still returns whatever was written.
    EXPECT_TRUE(WritePlainText(doc, out, o));
    return out;
  }

  // The defaults read into text style 0 and paragraph style 0, one line per paragraph. A paragraph
  // style of -1 makes the first line continue the document's last paragraph.
  TPGTextReadOptions Opts(int textStyle = 0, int paraStyle = 0, bool single = false) {
    TPGTextReadOptions o;
    o.TextStyle = textStyle;
    o.ParaStyle = paraStyle;
    o.AsSingleParagraph = single;
    return o;
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData doc{&settings};
};

TEST_F(PlainTextTest, EightBitLines) {
  struct Case {
    const char* name;
    std::string input;
    bool single;
    const char* shape;
  };
  // CR LF, LF and a lone CR each end one line. A NUL byte becomes "?". A form feed ends the line
  // and marks the next item with a page break, and a form feed directly before a line end adds no
  // extra line. In single-paragraph mode the later lines become line breaks. The tab case expects
  // eight spaces.
  const Case cases[] = {
      {"line ends", "a\r\nb\nc\rd", false, "|a|b|c|d"},
      {"final line end adds nothing", "a\n", false, "|a"},
      {"empty lines are kept", "a\n\nb", false, "|a||b"},
      {"empty file", "", false, ""},
      {"nul becomes question mark", std::string("x\0y", 3), false, "|x?y"},
      {"form feed starts a page", "x\fy", false, "|x|!y"},
      {"form feed at the end of a line", "x\f\nz", false, "|x|!z"},
      {"only form feeds", "\f\f\nq", false, "|!|q"},
      {"single paragraph", "a\nb\nc", true, "|a/b/c"},
      {"tabs", "a\tb", false, "|a        b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing before each read keeps every shape independent of the previous case.
    doc.Clear();
    ASSERT_TRUE(ReadPlainText8(doc, c.input, Opts(0, 0, c.single)));
    EXPECT_EQ(Shape(), c.shape);
  }
}

TEST_F(PlainTextTest, EightBitIntoAUnicodeStyleUsesTheCodePage) {
  // With no code page given, the expectation shows byte E9 arriving as é. The second read names
  // code page 1251 and appends a second item at index 1.
  ASSERT_TRUE(ReadPlainText8(doc, "caf\xE9", Opts(6)));
  EXPECT_EQ(doc.TextOfW(0), u"café");
  TPGTextReadOptions o = Opts(6);
  o.CodePage = 1251;
  ASSERT_TRUE(ReadPlainText8(doc, "\xC6", o));
  EXPECT_EQ(doc.TextOfW(1), u"Ж");
  // The item takes the Unicode flag from target style 6, even though its source bytes were 8-bit.
  EXPECT_TRUE(doc.ItemAt(1).HasFlag(pgifUnicode));
}

TEST_F(PlainTextTest, ParagraphStyleMinusOneContinuesOnlyTheFirstLine) {
  doc.AppendText("start", 0, 1);
  // With paragraph style -1, "x" joins the paragraph of "start" and is shown with "+"; "y" starts
  // a paragraph again.
  ASSERT_TRUE(ReadPlainText8(doc, "x\ny", Opts(0, -1)));
  EXPECT_EQ(Shape(), "|start+x|y");
  // The new paragraph's ParaNo is 1, the value given when "start" was appended, so -1 itself is
  // never stored.
  EXPECT_EQ(doc.ItemAt(2).ParaNo, 1);
}

// The cases that put FF FE in front of this output show that it lays out units little-endian.
std::string U16(std::u16string_view s) { return BytesFromU16(s); }

TEST_F(PlainTextTest, UTF16Pieces) {
  struct Case {
    const char* name;
    std::string input;
    bool single;
    int paraStyle;
    const char* shape;
  };
  // A FE FF mark switches to big-endian, and an FF FE mark is dropped. LF CR counts as one line
  // end, as CR LF does, but two CR LF pairs leave an empty line between. U+2028, vertical tab and
  // NUL become line breaks, whereas the 8-bit reader turns NUL into "?". U+2029 always starts a
  // paragraph, even in single mode. Unlike the 8-bit reader, an empty file or a lone mark adds one
  // empty item, unless paragraph style -1 continues the previous paragraph.
  const Case cases[] = {
      {"big-endian with mark", std::string("\xFE\xFF\x00\x41\x00\x0D\x00\x0A\x00\x42", 10), false, 0, "|A|B"},
      {"little-endian mark is skipped", "\xFF\xFE" + U16(u"A"), false, 0, "|A"},
      {"lf cr is one line end", U16(u"A\n\rB"), false, 0, "|A|B"},
      {"two line ends give an empty line", U16(u"A\r\n\r\nB"), false, 0, "|A||B"},
      {"line and paragraph separators", U16(u"A\u2028B\u2029C"), false, 0, "|A/B|C"},
      {"vertical tab and nul break lines", U16(std::u16string(u"A\vB\0C", 5)), false, 0, "|A/B/C"},
      {"paragraph separator even in single mode", U16(u"A\rB\u2029C"), true, 0, "|A/B|C"},
      {"form feed", U16(u"A\fB"), false, 0, "|A|!B"},
      {"form feed after a line end", U16(u"A\r\fB"), false, 0, "|A|!B"},
      {"empty file adds one empty item", "", false, 0, "|"},
      {"empty file continuing adds nothing", "", false, -1, ""},
      {"mark only", "\xFF\xFE", false, 0, "|"},
      {"final line end adds nothing", U16(u"A\r\n"), false, 0, "|A"},
      {"surrogates survive", U16(u"x\U0001F600y"), false, 0, "|x\xF0\x9F\x98\x80y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    // Style 6 keeps the text as UTF-16, so the surrogate pair survives and comes out as one
    // four-byte UTF-8 sequence.
    ASSERT_TRUE(ReadPlainTextUTF16(doc, c.input, Opts(6, c.paraStyle, c.single)));
    EXPECT_EQ(Shape(), c.shape);
  }
}

TEST_F(PlainTextTest, UTF16OddByteCountFailsAndAddsNothing) {
  doc.AppendText("kept", 0, 0);
  std::string error;
  // After the mark, a single byte cannot form a whole unit. The read fails with this message and
  // adds no partial item after "kept".
  EXPECT_FALSE(ReadPlainTextUTF16(doc, std::string("\xFF\xFE\x41", 3), Opts(6), &error));
  EXPECT_EQ(error, "Can't perform Unicode operation");
  EXPECT_EQ(Shape(), "|kept");
}

TEST_F(PlainTextTest, UTF16IntoAnEightBitStyleConverts) {
  // Reading into 8-bit style 0 maps each character to a byte: é has one, and Ж, which has none,
  // becomes "?".
  ASSERT_TRUE(ReadPlainTextUTF16(doc, U16(u"café Ж"), Opts(0)));
  EXPECT_EQ(doc.TextOf(0), "caf\xE9 ?");
}

TEST_F(PlainTextTest, UTF8) {
  // The UTF-8 mark is dropped and CR LF splits the lines. The invalid byte FF becomes U+FFFD,
  // whose UTF-8 form is EF BF BD.
  ASSERT_TRUE(ReadPlainTextUTF8(doc,
                                "\xEF\xBB\xBF"
                                "a\xC3\xA9\r\nb\xFF",
                                Opts(6)));
  EXPECT_EQ(Shape(), "|a\xC3\xA9|b\xEF\xBF\xBD");
}

TEST_F(PlainTextTest, SavingWritesLineEndsBeforeLinesAndParagraphs) {
  // "b", with paragraph style -1, joins "a". "c" is appended with paragraph mode off. Line ends
  // are written before each later line and before the break, never after the last item. The break
  // item from AppendBreak(2) is drawn with "=". Ж is written as "?" in 8-bit output and as its own
  // code in UTF-16 and UTF-8.
  doc.AppendText("a", 0, 0);
  doc.AppendText("b", 0, -1);
  doc.SetParagraphMode(false);
  doc.AppendText("c", 0, 0);
  doc.SetParagraphMode(true);
  doc.AppendBreak(2);
  doc.AppendTextUTF16(u"Ж", 6, 0);
  EXPECT_EQ(Save(TPGTextEncoding::EightBit, false, 5), "ab\r\nc\r\n=====\r\n?");
  EXPECT_EQ(Save(TPGTextEncoding::UTF16, true, 5), "\xFF\xFE" + U16(u"ab\r\nc\r\n=====\r\nЖ"));
  EXPECT_EQ(Save(TPGTextEncoding::UTF8, false, 1), "ab\r\nc\r\n=\r\n\xD0\x96");
  // A UTF-8 mark is written only when asked for, as the three bytes EF BB BF at the start.
  EXPECT_EQ(Save(TPGTextEncoding::UTF8, true, 1).substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(PlainTextTest, EightBitOutputUsesTheDefaultCodePageForUnicodeText) {
  // The Unicode item is written through the default code page, 1251, giving the three bytes shown
  // for "Жук".
  sheet.DefCodePage = 1251;
  doc.AppendTextUTF16(u"Жук", 6, 0);
  EXPECT_EQ(Save(TPGTextEncoding::EightBit), "\xC6\xF3\xEA");
  // With a Russian charset on style 0, the 8-bit byte C6 comes out in UTF-8 as the same bytes as
  // the Unicode Ж, after a CR LF.
  sheet.TextStyles[0].Charset = RUSSIAN_CHARSET;
  doc.AppendText("\xC6", 0, 0);
  EXPECT_EQ(Save(TPGTextEncoding::UTF8), "\xD0\x96\xD1\x83\xD0\xBA\r\n\xD0\x96");
}

TEST_F(PlainTextTest, SavingARange) {
  doc.AppendText("hello", 0, 0);
  doc.AppendBreak();
  doc.AppendText("world", 0, 0);
  // Offsets count caret positions from 1, before the first character. So {0, 2} sits between "h"
  // and "e", and {2, 4} sits after "wor". The break between them is written as three "-" at width
  // 3.
  TPGTextRange r{0, 2, 2, 4};
  TPGTextWriteOptions o;
  o.Range = &r;
  o.LineWidth = 3;
  std::string out;
  ASSERT_TRUE(WritePlainText(doc, out, o));
  EXPECT_EQ(out, "ello\r\n---\r\nwor");
  // When both ends lie in one item, only the characters between them are written, with no line
  // end.
  TPGTextRange inside{0, 2, 0, 4};
  o.Range = &inside;
  out.clear();
  ASSERT_TRUE(WritePlainText(doc, out, o));
  EXPECT_EQ(out, "el");
  // Starting just after the break item and ending before "world" writes only the line end that
  // precedes "world".
  TPGTextRange afterBreak{1, 1, 2, 1};
  o.Range = &afterBreak;
  out.clear();
  ASSERT_TRUE(WritePlainText(doc, out, o));
  EXPECT_EQ(out, "\r\n");
  // The end item 9 lies past the three items, so the write fails.
  TPGTextRange bad{0, 1, 9, 1};
  o.Range = &bad;
  EXPECT_FALSE(WritePlainText(doc, out, o));
}

TEST_F(PlainTextTest, TheApplicationMayReplaceAnItemsText) {
  // The handler is called with the text format. For item 1, the break, it supplies its own text
  // and clears doDefault; the other items keep their own output.
  settings.OnSaveItemToFile = [](TCustomPGData&, const std::string&, int itemNo, TPGSaveFormat format, bool,
                                 std::string& text, bool& doDefault) {
    EXPECT_EQ(format, pgsfText);
    if (itemNo == 1) {
      text = "[picture]";
      doDefault = false;
    }
  };
  doc.AppendText("a", 0, 0);
  doc.AppendBreak();
  // The replacement stands where the break line would have been, still after a line end.
  EXPECT_EQ(Save(TPGTextEncoding::EightBit), "a\r\n[picture]");
}

TEST_F(PlainTextTest, RoundTripsThroughEveryEncoding) {
  // The text holds characters from several scripts, a character outside the BMP and an empty third
  // line, so each encoding is checked on all of them.
  const std::u16string text = u"Grüße, Жук, 日本語, \U0001F600\r\nsecond line\r\n\r\nfourth";
  for (TPGTextEncoding e : {TPGTextEncoding::UTF16, TPGTextEncoding::UTF8}) {
    doc.Clear();
    ASSERT_TRUE(ReadPlainTextUTF16(doc, U16(text), Opts(6)));
    const std::string saved = Save(e, false);
    doc.Clear();
    if (e == TPGTextEncoding::UTF16) ASSERT_TRUE(ReadPlainTextUTF16(doc, saved, Opts(6)));
    else ASSERT_TRUE(ReadPlainTextUTF8(doc, saved, Opts(6)));
    // The second save is always UTF-16 without a mark, so both passes compare against the same
    // U16(text).
    EXPECT_EQ(Save(TPGTextEncoding::UTF16), U16(text));
  }
}

class PlainTextFileTest : public PlainTextTest {
protected:
  void SetUp() override {
    // mkdtemp replaces the X's and creates the directory. If it fails, the ASSERT stops the test
    // before dir is used.
    char tmpl[] = "/tmp/pagora-text-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_F(PlainTextFileTest, FilesAreWrittenAndReadBack) {
  doc.AppendTextUTF16(u"Ünïcode", 6, 0);
  doc.AppendBreak(1);
  const std::string path = dir + "/out.txt";
  // Width 4 and true give a break line of four characters and, as the bytes show, UTF-16 with an
  // FF FE mark.
  ASSERT_TRUE(WritePlainTextFile(doc, path, 4, true));
  std::string bytes, error;
  ASSERT_TRUE(ReadFileBytes(path, bytes, error));
  EXPECT_EQ(bytes, "\xFF\xFE" + U16(u"Ünïcode\r\n----"));
  doc.Clear();
  // Detection finds the mark, and the break comes back as an ordinary text line, not as a break
  // item.
  ASSERT_TRUE(ReadPlainTextFileDetect(doc, path, Opts(6)));
  EXPECT_EQ(Shape(), "|Ünïcode|----");
}

TEST_F(PlainTextFileTest, DetectionPicksTheEncoding) {
  struct Case {
    std::string bytes;
    const char* shape;
  };
  // Marks are recognised for both UTF-16 byte orders and for UTF-8. Unmarked bytes that form valid
  // UTF-8 are read as UTF-8. "caf" followed by a lone E9 is not valid UTF-8, so it is read as
  // 8-bit text.
  const Case cases[] = {
      {"\xFF\xFE" + U16(u"Ж"), "|Ж"}, {"\xFE\xFF\x04\x16", "|Ж"}, {"\xEF\xBB\xBF\xD0\x96", "|Ж"}, {"\xD0\x96", "|Ж"},
      {"caf\xE9", "|café"},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/in.txt";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(path, std::ios::binary) << c.bytes;
    doc.Clear();
    ASSERT_TRUE(ReadPlainTextFileDetect(doc, path, Opts(6)));
    EXPECT_EQ(Shape(), c.shape);
  }
}

// Text files share the limit of document files: a file saved at it reads back, a larger
// one is refused before the old file is touched.
TEST_F(PlainTextFileTest, FilesAtTheSizeLimitReadBackAndLargerOnesAreNotWritten) {
  doc.AppendTextUTF16(u"Ünïcode text", 6, 0);
  doc.AppendText("second line", 0, 0);
  const std::string path = dir + "/out.txt";
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "UTF-16" : "8-bit");
    TPGTextWriteOptions options;
    options.Encoding = unicode ? TPGTextEncoding::UTF16 : TPGTextEncoding::EightBit;
    options.WriteBOM = unicode;
    std::string bytes, error;
    // The in-memory write gives the exact size the file will have, and that size sets both limits
    // below.
    ASSERT_TRUE(WritePlainText(doc, bytes, options));
    {
      // The override lasts only for this block. At exactly the output's size, both the write and
      // the read-back succeed.
      test::DocumentLimitOverride limit(bytes.size());
      ASSERT_TRUE(WritePlainTextFileAs(doc, path, options, &error)) << error;
      TCustomPGData back(&settings);
      ASSERT_TRUE(ReadPlainTextFileDetect(back, path, Opts(6), &error)) << error;
      EXPECT_EQ(back.CountItems(), 2);
    }
    // The old content is put in place so the refused write can be shown to leave it as it was.
    std::ofstream(path, std::ios::binary) << "old";
    {
      test::DocumentLimitOverride limit(bytes.size() - 1);
      EXPECT_FALSE(WritePlainTextFileAs(doc, path, options, &error));
      EXPECT_NE(error.find("too large"), std::string::npos) << error;
    }
    std::string left;
    ASSERT_TRUE(ReadFileBytes(path, left, error)) << error;
    EXPECT_EQ(left, "old");
  }
}

TEST_F(PlainTextFileTest, ErrorsNameTheReasonAndKeepTheDocument) {
  doc.AppendText("kept", 0, 0);
  std::string error;
  // A missing file reports the system's message. A write into a directory that does not exist
  // fails with some message. An odd-length UTF-16 file fails as the string reader does. The "kept"
  // item survives all three.
  EXPECT_FALSE(ReadPlainText8File(doc, dir + "/missing.txt", Opts(), &error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(WritePlainTextFile(doc, dir + "/no/such/dir/out.txt", 80, false, &error));
  EXPECT_FALSE(error.empty());
  const std::string odd = dir + "/odd.txt";
  std::ofstream(odd, std::ios::binary) << std::string("\xFF\xFE\x41", 3);
  EXPECT_FALSE(ReadPlainTextFileDetect(doc, odd, Opts(6), &error));
  EXPECT_EQ(error, "Can't perform Unicode operation");
  EXPECT_EQ(Shape(), "|kept");
}

}  // namespace
}  // namespace pagora
