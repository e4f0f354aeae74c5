// Writing documents as RTF: the exact fragments the header, paragraphs, runs, text escaping,
// links, bookmarks and lists produce, selections, and failures.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "platform/TextEncoding.h"
#include "rtfexport/RTFWriteSession.h"
#include "rtfexport/RTFWriter.h"

namespace pagora {
namespace {

// Background colour for the colour-table case. None of the fixed colours matches it, so it is
// appended after the text colour and gets index 18.
constexpr TColor clYellowish = RGB(10, 20, 30);

// The fixture ties a style sheet, settings, a document and a writer together, and each test fills
// the document and reads the RTF string back. The members are declared in dependency order: doc
// keeps a pointer to settings and writer is built on doc, so reordering them would hand
// constructors objects not yet built.
class RTFWriterTest : public testing::Test {
protected:
  // The constructor body runs after all members are built, so this is the first point where
  // settings can point at the sheet. The fixed seed makes list ids, and with them whole outputs,
  // repeat from one call to the next.
  RTFWriterTest() {
    settings.Style = &sheet;
    writer.ListIdSeed = 7;
  }

  // A failed write counts as a test failure, but whatever was written is still returned, so the
  // fragment checks can show the partial output.
  std::string Write(bool selectionOnly = false) {
    std::string out;
    EXPECT_TRUE(writer.WriteRTF(out, selectionOnly));
    return out;
  }
  // The body: what follows the header's last line.
  std::string Body() {
    const std::string rtf = Write();
    const std::size_t uc = rtf.find("\r\n\\uc");
    return uc == std::string::npos ? rtf : rtf.substr(uc + 2);
  }
  // Adds a copy of text style 0 marked Unicode and returns its index, which is the new last one,
  // so a case can append UTF-16 text with it.
  int AddUnicodeStyle() {
    TFontInfo& u = sheet.TextStyles.Add();
    u.Assign(sheet.TextStyles[0]);
    u.Unicode = true;
    return sheet.TextStyles.Count() - 1;
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData doc{&settings};
  TPGRTFWriter writer{doc};
};

TEST_F(RTFWriterTest, OneParagraphWritesHeaderThenThePlainParagraph) {
  doc.AppendText8("abc", 0, 0);
  const std::string rtf = Write();
  // rfind starting at position 0 can only match at the very start, so this asserts that the output
  // begins with the header up to the colour table.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}{\\colortbl;", 0),
            0u)
      << rtf;
  // Style 0 comes out as \f0\fs20, RTF counting size in half-points. The only paragraph is closed
  // by the document's final brace, with no \par.
  EXPECT_NE(rtf.find("\r\n\\uc0\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 abc}"),
            std::string::npos)
      << rtf;
  // This holds only if the first "\par" found is the start of the first \pard, meaning no
  // paragraph end comes before the first paragraph.
  EXPECT_EQ(rtf.find("\\par"), rtf.find("\\pard")) << "no \\par before the first paragraph";
}

// Each case builds a small document (and sets options) and names fragments the written RTF
// must hold, and fragments it must not.
TEST_F(RTFWriterTest, WrittenFragments) {
  // build fills the fixture through captured references. Every present fragment must be found
  // somewhere in the output, and no absent fragment may appear.
  struct Case {
    const char* name;
    std::function<void()> build;
    std::vector<std::string> present;
    std::vector<std::string> absent = {};
  };
  const std::vector<Case> cases = {
      {"superscript size 8 writes the doubled size twice",
       [&] {
         // The size is doubled into half-points and doubled again for the shifted run: 8 → 16 →
         // 32, hence \fs32. The subscript case starts from style 0's size, written \fs20, and so
         // reads \fs40.
         TFontInfo& sup = sheet.TextStyles.Add();
         sup.Size = 8;
         sup.VShift = 50;
         doc.AppendText8("x", sheet.TextStyles.Count() - 1, 0);
       },
       {"\\super\\fs32 x"}},
      {"subscript",
       [&] {
         TFontInfo& sub = sheet.TextStyles.Add();
         sub.VShift = -30;
         doc.AppendText8("x", sheet.TextStyles.Count() - 1, 0);
       },
       {"\\sub\\fs40 x"}},
      {"delimiters, a high byte and a control byte are escaped",
       [&] { doc.AppendText8(std::string("{a}\\\xE9\x05"), 0, 0); },
       {"\\{a\\}\\\\\\'e9\\'05}"}},
      {"Unicode without fallback: signed units after \\uc0",
       [&] { doc.AppendTextUTF16(u"\u4E2D\uFF21", AddUnicodeStyle(), 0); },
       {"\r\n\\uc0\r\n", "\\u20013 \\u-223 }"}},
      {"Unicode ASCII is written as text, escaped",
       [&] { doc.AppendTextUTF16(u"a{b", AddUnicodeStyle(), 0); },
       {"a\\{b}"}},
      {"duplicated Unicode: a fallback in the style's code page",
       [&] {
         writer.Options.Include(pgrtfDuplicateUnicode);
         const int u = AddUnicodeStyle();
         sheet.TextStyles[u].Charset = RUSSIAN_CHARSET;
         doc.AppendTextUTF16(u"\u0416\u4E2D", u, 0);
       },
       {"\r\n\\uc1\r\n", "\\u1046 \\'c6\\u20013 ?}", "\\fcharset204 Arial;"}},
      {"duplicated Unicode: a surrogate pair has one fallback",
       [&] {
         writer.Options.Include(pgrtfDuplicateUnicode);
         doc.AppendTextUTF16(u"\U0001F600", AddUnicodeStyle(), 0);
       },
       {"\\u-10179 ?\\uc0\\u-8704 \\uc1 }"}},
      {"duplicated Unicode: a double-byte fallback changes the skip count",
       [&] {
         writer.Options.Include(pgrtfDuplicateUnicode);
         const int u = AddUnicodeStyle();
         sheet.TextStyles[u].Charset = GB2312_CHARSET;
         doc.AppendTextUTF16(u"\u4E2D", u, 0);
       },
       {"\\uc2\\u20013 \\'d6\\'d0\\uc1 }"}},
      {"style sheet: \\cs is the text style after the paragraph styles",
       [&] {
         writer.Options.Include(pgrtfSaveStyleSheet);
         sheet.ParaStyles.Add();
         sheet.TextStyles[2].StyleName = "Sub{heading};\\";
         doc.AppendText8("x", 2, 0);
       },
       {"{\\stylesheet{\\s0\\fi0\\li0\\ql\\ri0\\sb0\\sa0 Paragraph Style;}",
        "{\\*\\cs5\\f0\\b\\fs20\\cf9 Sub_heading___;}", "\\pard\\s0\\fi0", "\\plain \\cs5\\f0\\b\\fs20\\cf9 x}"}},
      {"the colour table starts with the highlight colours",
       [&] { doc.AppendText8("x", 0, 0); },
       {"{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"}},
      {"a colour of its own gets the next index",
       [&] {
         // The empty entry 0 and the fixed colours fill indexes up to 16, so the text colour takes
         // 17 and the background 18. The run writes \chcbpat before \cf.
         sheet.TextStyles[0].Color = RGB(1, 2, 3);
         sheet.TextStyles[0].BackColor = clYellowish;
         doc.AppendText8("x", 0, 0);
       },
       {"\\red192\\green192\\blue192;\\red1\\green2\\blue3;\\red10\\green20\\blue30;}", "\\chcbpat18\\cf17 x"}},
      {"font names are escaped",
       [&] {
         // Font names escape braces and backslashes, while ; becomes _, since a ; would end the
         // font entry.
         sheet.TextStyles[0].FontName = "Evil}Font;\\";
         doc.AppendText8("x", 0, 0);
       },
       {"{\\f0\\fnil\\fcharset0 Evil\\}Font_\\\\;}"}},
      {"default-charset text is written in the charset of its code page, whatever \\ansicpg says",
       [&] {
         // Text bytes are not converted: E9 is written as \'e9 under font charset 0, even though
         // the header names code page 1251.
         sheet.DefCodePage = 1251;
         doc.AppendText8("\xE9", 0, 0);
       },
       {"\\ansicpg1251", "{\\f0\\fnil\\fcharset0 Arial;}", "\\f0\\fs20 \\'e9}"}},
      {"an 8-bit style of another charset writes its language",
       [&] {
         // The Greek charset gets a font entry of its own, f1 with \fcharset161, and the run
         // writes \lang1032 after the font.
         TFontInfo& greek = sheet.TextStyles.Add();
         greek.Charset = GREEK_CHARSET;
         doc.AppendText8("\xE1", sheet.TextStyles.Count() - 1, 0);
       },
       {"{\\f1\\fnil\\fcharset161 Arial;}", "\\f1\\lang1032\\fs20 \\'e1}"}},
      {"character effects in order",
       [&] {
         // The effects come out in a fixed order whatever order they are set in. CharSpacing 2
         // becomes \expndtw30 (15 twips per unit), and CharScale 80 is written unchanged.
         TFontInfo& f = sheet.TextStyles.Add();
         f.Style = TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut};
         f.CharScale = 80;
         f.CharSpacing = 2;
         f.StyleEx.Include(pgfsAllCaps);
         f.BiDiMode = pgbdRightToLeft;
         doc.AppendText8("x", sheet.TextStyles.Count() - 1, 0);
       },
       {"\\plain \\f0\\b\\i\\ul\\strike\\charscalex80\\expndtw30\\caps\\rtlch\\fs20 x"}},
      {"paragraph formatting in order",
       [&] {
         // Each length unit is written as 15 twips: FirstIndent 10 → \fi150, LeftIndent 20 →
         // \li300, RightIndent 4 → \ri60, SpaceBefore 6 → \sb90, SpaceAfter 8 → \sa120. A
         // LineSpacing of 150 percent becomes \sl360 with \slmult1, where 240 is single spacing.
         TParaInfo& p = sheet.ParaStyles.Add();
         p.LineSpacing = 150;
         p.Options = TPGParaOptions{pgpaoKeepLinesTogether, pgpaoKeepWithNext};
         p.FirstIndent = 10;
         p.LeftIndent = 20;
         p.RightIndent = 4;
         p.SpaceBefore = 6;
         p.SpaceAfter = 8;
         p.Alignment = pgaJustify;
         p.BiDiMode = pgbdLeftToRight;
         p.Background.Color = clWhite;
         doc.AppendText8("x", 0, sheet.ParaStyles.Count() - 1);
       },
       {"\\pard\\sl360\\slmult1\\keep\\keepn\\fi150\\li300\\qj\\ri60\\sb90\\sa120\\ltrpar\\cbpat8\\itap0 \\plain"}},
      {"sizes whose twips leave the int range are clamped",
       [&] {
         // Indents computed as value × 15 are clamped to INT_MAX and INT_MIN. Line spacing and
         // font size are written at their wider computed values: INT_MAX × 2.4, truncated, gives
         // 5153960752, and INT_MAX × 2 gives 4294967294.
         TParaInfo& p = sheet.ParaStyles.Add();
         p.FirstIndent = INT_MAX;
         p.LeftIndent = INT_MIN;
         p.LineSpacing = INT_MAX;
         sheet.TextStyles[0].Size = INT_MAX;
         doc.AppendText8("x", 0, sheet.ParaStyles.Count() - 1);
       },
       {"\\sl5153960752\\slmult1\\fi2147483647\\li-2147483648\\ql", "\\fs4294967294 x"}},
      {"borders: thick styles mirrored on the far sides, widths doubled",
       [&] {
         // \brdrbtw comes first, then one group per visible side. The left side keeps the
         // thick-thin style, while the right and bottom sides get the mirrored thin-thick one.
         // Width 1 is 15 twips, doubled to \brdrw30. The left offset 2 becomes \brsp30, and the
         // other sides get 0. The hidden top side writes nothing.
         TParaInfo& p = sheet.ParaStyles.Add();
         p.Border.Style = pgbThickInside;
         p.Border.Width = 1;
         p.Border.Color = clRed;
         p.Border.BorderOffsets.Left = 2;
         p.Border.VisibleBorders.Top = false;
         doc.AppendText8("x", 0, sheet.ParaStyles.Count() - 1);
       },
       {"\\brdrbtw\\brdrl\\brsp30\\brdrthtnmg\\brdrcf6\\brdrw30\\brdrr\\brsp0\\brdrtnthmg\\brdrcf6\\brdrw30"
        "\\brdrb\\brsp0\\brdrtnthmg\\brdrcf6\\brdrw30\\itap0 "},
       {"\\brdrt\\brsp"}},
      {"paragraphs, line breaks and page breaks",
       [&] {
         // Item 1 has a line break before it, so b stays in a's paragraph after \line. c opens a
         // new paragraph in the centred paragraph style 1, and d's page break is written as
         // \par\page before its \pard.
         doc.AppendText8("a", 0, 0);
         doc.AppendText8("b", 1, 0);
         doc.MutableItemAt(1).SetFlag(pgifLineBreakBefore, true);
         doc.AppendText8("c", 0, 1);
         doc.AppendText8("d", 0, 0);
         doc.MutableItemAt(3).SetFlag(pgifPageBreakBefore, true);
       },
       {"\\fs20 a\r\n\\line\\plain \\f0\\b", "\\fs20 c\r\n\\par\\page\\pard\\fi0", "\r\n\\par\\pard\\fi0\\li0\\qc"}},
      {"a break ends the paragraph before it and its own",
       [&] {
         // The break's output closes both a's paragraph and its own, so b's paragraph opens with
         // \pard and no further \par. The break's colour appears as border colour index 6.
         doc.AppendText8("a", 0, 0);
         doc.AppendBreak(2, 0, clRed);
         doc.AppendText8("b", 0, 0);
       },
       {"\\fs20 a\r\n\\par\\pard", "\\brdrcf6", "\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 b}"},
       {"\\par\r\n\\pard\\fi0"}},
      {"a trailing empty paragraph ends with \\par",
       [&] {
         // Without a closing \par the empty last paragraph would leave no trace, so one is written
         // just before the document's final brace.
         doc.AppendText8("a", 0, 0);
         doc.AppendText8("", 0, 0);
       },
       {"\\plain \\f0\\fs20 \\par}"}},
      {"RTF code in text is written unchanged",
       [&] {
         // Text in a style with the RTF-code option is copied byte for byte, with its braces and
         // backslashes left unescaped.
         TFontInfo& code = sheet.TextStyles.Add();
         code.Options.Include(pgteoRTFCode);
         doc.AppendText8("{\\b x}", sheet.TextStyles.Count() - 1, 0);
       },
       {"\\fs20 {\\b x}}"}},
      {"a link style with a string tag becomes a HYPERLINK field; quotes cannot end its target",
       [&] { doc.AppendText8("link", 4, 0, TPGTag::Str("http://x/?q=\"a\"")); },
       {"{\\field{\\*\\fldinst HYPERLINK \"http://x/?q=%22a%22\"}{\\fldrslt\\plain \\f0\\ul\\fs20\\cf11 link}}"}},
      {"a plain style's tag is no link",
       [&] { doc.AppendText8("x", 0, 0, TPGTag::Str("http://x")); },
       {"\\fs20 x}"},
       {"HYPERLINK"}},
      {"the application's link target and switches",
       [&] {
         // Only item 1 is given a target, and only b is written as a field. The target is escaped
         // as text, so t{1} becomes t\{1\}, and each backslash of the extra switches is doubled.
         // pgifContinuesPara keeps b in a's paragraph, so the field follows a directly.
         writer.OnWriteHyperlink = [](const TCustomPGData&, int itemNo, std::string& target, std::string& extras) {
           if (itemNo == 1) {
             target = "t{1}";
             extras = "\\o \"tip\"";
           }
         };
         doc.AppendText8("a", 0, 0);
         doc.AppendText8("b", 1, 0);
         doc.MutableItemAt(1).SetFlag(pgifContinuesPara, true);
       },
       {"\\fs20 a{\\field{\\*\\fldinst HYPERLINK \"t\\{1\\}\" \\\\o \"tip\"}{\\fldrslt\\plain \\f0\\b\\fs20\\cf2 b}}}"}},
      {"checkpoints become bookmarks; unnamed ones are numbered",
       [&] {
         // Each checkpoint becomes an empty bookmark at the start of the paragraph it precedes,
         // right after \itap0, or after the last run when nothing follows it. A space or ! in a
         // name becomes _, so "Chapter 1!" becomes Chapter_1_. Unnamed checkpoints are numbered 1,
         // 2 in document order.
         doc.AppendCheckpoint("Chapter 1!", false);
         doc.AppendText8("a", 0, 0);
         doc.AppendCheckpoint("", false);
         doc.AppendText8("b", 0, 0);
         doc.AppendCheckpoint("", false);
       },
       {"\\itap0 {\\*\\bkmkstart Chapter_1_}{\\*\\bkmkend Chapter_1_}\\plain",
        "\\itap0 {\\*\\bkmkstart PagoraCheckpoint1}{\\*\\bkmkend PagoraCheckpoint1}\\plain",
        "\\fs20 b{\\*\\bkmkstart PagoraCheckpoint2}{\\*\\bkmkend PagoraCheckpoint2}}"}},
      {"the application's extra code",
       [&] {
         writer.OnSaveRTFExtra = [](TPGRTFSaveArea area, const TCustomPGInfo*, int number, bool inStyleSheet,
                                    std::string& code) {
           if (area == pg_rtfs_Doc) code = "\\doccode";
           if (area == pg_rtfs_TextStyle && !inStyleSheet) code = "\\textcode" + std::to_string(number);
         };
         doc.AppendText8("x", 1, 0);
       },
       {"\\doccode\r\n\\uc0", "\\cf2\\textcode1 x"}},
      {"the application may write an item",
       [&] {
         // Returning true replaces item 0's text with the supplied RTF. For item 1 the callback
         // returns false, so the rtf it assigned is ignored and b is written normally.
         writer.OnSaveItemToFile = [](const TCustomPGData&, int itemNo, std::string& rtf) {
           rtf = "{\\mine}";
           return itemNo == 0;
         };
         doc.AppendText8("a", 0, 0);
         doc.AppendText8("b", 1, 0);
         doc.MutableItemAt(1).SetFlag(pgifContinuesPara, true);
       },
       {"\\fs20 {\\mine}\\plain \\f0\\b\\fs20\\cf2 b}"}},
  };
  // All cases share the fixture, so the document, styles, code page, options and callbacks are
  // reset before each build; otherwise one case's styles or handlers would leak into later
  // outputs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    sheet.CreateDefaultTextStyles();
    sheet.CreateDefaultParaStyles();
    sheet.DefCodePage = CP_ACP;
    writer.Options = {};
    writer.OnWriteHyperlink = nullptr;
    writer.OnSaveRTFExtra = nullptr;
    writer.OnSaveItemToFile = nullptr;
    c.build();
    const std::string rtf = Write();
    for (const std::string& fragment : c.present)
      EXPECT_NE(rtf.find(fragment), std::string::npos) << fragment << "\nin\n" << rtf;
    for (const std::string& fragment : c.absent)
      EXPECT_EQ(rtf.find(fragment), std::string::npos) << fragment << "\nin\n" << rtf;
  }
}

class RTFWriterListTest : public RTFWriterTest {
protected:
  // Adds a new list with a single level. The returned reference lets the caller set indents or a
  // Unicode format before writing.
  TPGListLevel& AddList(TPGListType type, const std::string& format) {
    TPGListLevel& level = sheet.ListStyles.Add().AddLevel();
    level.ListType = type;
    level.FormatString = format;
    return level;
  }
  // A paragraph of text with a marker of the list in front.
  void AddListPara(const std::string& text, int list, int level, bool restart = false, int restartValue = 1) {
    // ApplyListToPara takes the restart value before the restart flag, the reverse of this
    // helper's parameter order. The marker goes on the paragraph just appended.
    doc.AppendText8(text, 0, 0);
    doc.ApplyListToPara(doc.CountItems() - 1, list, level, restartValue, restart, 0);
  }
};

// The level text of numbered levels: level references become level-index bytes, literal
// text (digits included) stays text.
TEST_F(RTFWriterListTest, LevelTextsAndNumbers) {
  struct Case {
    TPGListType type;
    std::string format;
    std::string fragment;
  };
  // In \leveltext the first byte is the text's length, and each level reference is one byte
  // holding a level index. \levelnumbers lists the 1-based positions of those bytes. "1.%s.%1:s)"
  // becomes 1 . \'00 . \'01 ), 6 long, with references at 3 and 5.
  const Case cases[] = {
      {pglstDecimal, "%s.",
       "\\listsimple1\r\n{\\listlevel\\levelnfc0\\leveljc0\\li0\\fi0\\jclisttab\\tx150\\levelstartat1"
       "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\f0\\fs16}\r\n"},
      {pglstLowerAlpha, "1.%s.%1:s)", "\\levelnfc4\\leveljc0"},
      {pglstLowerAlpha, "1.%s.%1:s)", "{\\leveltext\\'061.\\'00.\\'01);}{\\levelnumbers\\'03\\'05;}"},
      {pglstUpperRoman, "{%s}", "\\levelnfc1\\leveljc0"},
      {pglstUpperRoman, "{%s}", "{\\leveltext\\'03\\{\\'00\\};}{\\levelnumbers\\'02;}"},
      {pglstBullet, "\xB7",
       "\\levelnfc23\\leveljc0\\li0\\fi0\\jclisttab\\tx150{\\leveltext\\'01\\'b7;}{\\levelnumbers;}"},
      {pglstPicture, "", "{\\leveltext\\'00;}{\\levelnumbers;}}\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // The lists are cleared on each round, so the one added is the only list and its level is the
    // one the fragment describes.
    sheet.ListStyles.Clear();
    AddList(c.type, c.format);
    const std::string rtf = Write();
    EXPECT_NE(rtf.find(c.fragment), std::string::npos) << rtf;
  }
}

TEST_F(RTFWriterListTest, UnicodeBulletInTheHeaderHasAFallbackByte) {
  TPGListLevel& level = AddList(pglstUnicodeBullet, "");
  level.FormatStringW = u"\u25A0";
  AddListPara("a", 0, 0);
  const std::string rtf = Write();
  // The header reads \uc1: without its "?" the ";" would be skipped.
  EXPECT_NE(rtf.find("{\\leveltext\\'01\\u9632 ?;}{\\levelnumbers;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\listtext\\pard\\plain\\f0\\fs16 \\u9632 \\tab}\\ls1\\ilvl0"), std::string::npos) << rtf;
}

TEST_F(RTFWriterListTest, MultiLevelListsWriteNineLevelsRepeatingTheLast) {
  TPGListInfo& list = sheet.ListStyles.Add();
  // Two levels are defined, yet nine are written: levels 3 to 9 repeat level 2, so \levelstartat2
  // follows level 2's text again. In "%s.%1:s.", %s becomes \'00 and %1:s becomes \'01, at
  // positions 1 and 3.
  for (int k = 0; k < 2; ++k) {
    TPGListLevel& level = list.AddLevel();
    level.ListType = pglstDecimal;
    level.FormatString = k == 0 ? "%s." : "%s.%1:s.";
    level.StartFrom = k + 1;
  }
  const std::string rtf = Write();
  EXPECT_EQ(rtf.find("\\listsimple1"), std::string::npos);
  std::size_t levels = 0;
  // Each search starts one character past the previous match, so every level group is counted
  // once.
  for (std::size_t at = rtf.find("{\\listlevel"); at != std::string::npos; at = rtf.find("{\\listlevel", at + 1))
    ++levels;
  EXPECT_EQ(levels, 9u);
  EXPECT_NE(rtf.find("\\levelstartat2{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}\\f0\\fs16}\r\n"
                     "{\\listlevel\\levelnfc0\\leveljc0\\li0\\fi0\\jclisttab\\tx150\\levelstartat2"),
            std::string::npos)
      << rtf;
}

// A marker that restarts numbering gets an override of its own with the start value; the
// other markers of its list take the list's first override.
TEST_F(RTFWriterListTest, RestartingMarkersGetOverrides) {
  AddList(pglstBullet, "\xB7");
  AddList(pglstDecimal, "%s.");
  // The two lists give two list ids and the overrides ls1 and ls2. The marker restarting at 5 gets
  // a third override, ls3, on list 2's id, while "two" goes back to ls2.
  AddListPara("b", 0, 0);
  AddListPara("one", 1, 0);
  AddListPara("five", 1, 0, true, 5);
  AddListPara("two", 1, 0);
  // This seed differs from the fixture's, so the ids are not predicted but read from the list
  // table below.
  writer.ListIdSeed = 3;
  const std::string rtf = Write();
  const std::size_t table = rtf.find("{\\*\\listoverridetable\r\n");
  ASSERT_NE(table, std::string::npos) << rtf;
  // Takes the override table up to the blank line that ends it.
  const std::string overrides = rtf.substr(table, rtf.find("}\r\n\r\n", table) - table);
  // Ids are drawn from the seed: take them from the list table.
  std::vector<std::string> ids;
  // "\listid" is 7 characters long, so each id is the text from there to the next brace. Only
  // matches before the override table are counted.
  for (std::size_t at = rtf.find("\\listid"); at < table; at = rtf.find("\\listid", at + 1))
    ids.push_back(rtf.substr(at + 7, rtf.find('}', at) - at - 7));
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(overrides, "{\\*\\listoverridetable\r\n{\\listoverride\\listid" + ids[0] +
                           "\\listoverridecount0\\ls1}\r\n"
                           "{\\listoverride\\listid" +
                           ids[1] +
                           "\\listoverridecount0\\ls2}\r\n"
                           "{\\listoverride\\listid" +
                           ids[1] +
                           "\\listoverridecount1"
                           "{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls3}\r\n");
  EXPECT_NE(rtf.find("{\\listtext\\pard\\plain\\f0\\fs16 \\'b7\\tab}\\ls1\\ilvl0\\plain \\f0\\fs20 b"),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("\\tab}\\ls2\\ilvl0\\plain \\f0\\fs20 one"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\listtext\\pard\\plain\\f0\\fs16 5.\\tab}\\ls3\\ilvl0\\plain \\f0\\fs20 five"),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("\\tab}\\ls2\\ilvl0\\plain \\f0\\fs20 two"), std::string::npos) << rtf;
  // The same seed writes the same file.
  EXPECT_EQ(Write(), rtf);
}

TEST_F(RTFWriterListTest, ListParagraphsTakeTheLevelIndents) {
  TPGListLevel& level = AddList(pglstDecimal, "%s)");
  // Indents use 15 twips per unit: left 24 → \li360. The marker sits at 4, so \fi = (4 − 24) × 15
  // = −300. The tab stop after the marker is at left plus first indent: (24 + 16) × 15 = 600.
  level.LeftIndent = 24;
  level.MarkerIndent = 4;
  level.FirstIndent = 16;
  AddListPara("a", 0, 0);
  const std::string rtf = Write();
  EXPECT_NE(rtf.find("\\pard\\li360\\fi-300\\jclisttab\\tx600\\ql\\ri0\\sb0\\sa0\\itap0 {\\listtext"),
            std::string::npos)
      << rtf;
}

// Readers find styles by name and take two of one name for one style (a paragraph and a
// character style called "Title" lost the title's formatting): every name is written once.
TEST_F(RTFWriterTest, StyleSheetNamesAreUnique) {
  // Names are given out in sheet order, paragraph styles first. A clash takes the lowest suffix
  // from 2 that no style owns or has already been given, compared without letter case. So text
  // style 1 skips "Title 2", owned by text style 2, and gets "Title 3", and TITLE then gets 4.
  writer.Options.Include(pgrtfSaveStyleSheet);
  sheet.ParaStyles[1].StyleName = "Title";
  sheet.TextStyles[1].StyleName = "Title";
  sheet.TextStyles[2].StyleName = "Title 2";  // a later style's own name is not taken
  sheet.TextStyles[3].StyleName = "TITLE";    // letter case does not tell names apart
  sheet.TextStyles[4].StyleName = "Sub;title";
  sheet.TextStyles[5].StyleName = "Sub_title";  // equal once the delimiter is replaced
  doc.AppendText8("x", 1, 1);
  const std::string rtf = Write();
  // Captures the name after the first space of each \s or \*\cs entry, up to the ; that closes it.
  const std::regex entry(R"(\{\\(?:s|\*\\cs)\d+[^ ]* ([^;]*);\})");
  std::vector<std::string> names;
  const std::string sheetText = rtf.substr(rtf.find("{\\stylesheet"));
  for (auto it = std::sregex_iterator(sheetText.begin(), sheetText.end(), entry); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1]);
  const std::vector<std::string> expected = {"Paragraph Style", "Title",   "Normal text", "Title 3",
                                             "Title 2",         "TITLE 4", "Sub_title",   "Sub_title 2"};
  EXPECT_EQ(names, expected) << rtf;
}

TEST_F(RTFWriterTest, WithoutListsOnlyALineEnd) {
  doc.AppendText8("x", 0, 0);
  const std::string rtf = Write();
  EXPECT_EQ(rtf.find("listtable"), std::string::npos);
  EXPECT_NE(rtf.find(";}\r\n\r\n\\uc0"), std::string::npos) << rtf;
}

// A cell's paragraphs as the table writer asks for them: in-table marks at the nesting
// level, no paragraph end before the first paragraph or after the last.
TEST_F(RTFWriterTest, HeldDocumentParagraphsAreMarkedAtTheNestingLevel) {
  // Cell paragraphs are written through a session over the fixture's document. Prepare runs first,
  // and the nesting level is set before the held document is written.
  TCustomPGData cell{&settings};
  cell.AppendText8("a", 0, 0);
  cell.AppendText8("b", 1, 1);
  struct Case {
    int level;
    std::string expected;
  };
  // Level 1 writes \itap1 followed by \intbl, while level 2 writes only \itap2. The output opens
  // with a line end and \pard, with no \par, and has no \par after the last paragraph.
  const Case cases[] = {
      {1, "\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap1\\intbl \\plain \\f0\\fs20 a"
          "\r\n\\par\\pard\\fi0\\li0\\qc\\ri0\\sb0\\sa0\\itap1\\intbl \\plain \\f0\\b\\fs20\\cf2 b"},
      {2, "\r\n\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap2 \\plain \\f0\\fs20 a"
          "\r\n\\par\\pard\\fi0\\li0\\qc\\ri0\\sb0\\sa0\\itap2 \\plain \\f0\\b\\fs20\\cf2 b"},
  };
  for (const Case& c : cases) {
    std::string out;
    // Each case gets a fresh session and an empty string, so the comparison covers exactly that
    // level's output.
    TPGRTFWriteSession session(writer, doc, sheet, out);
    session.Prepare();
    session.SetNestingLevel(c.level);
    session.WriteHeldDocument(cell);
    EXPECT_EQ(out, c.expected);
  }
}

TEST_F(RTFWriterTest, SelectionInsideAListParagraphKeepsItsMarker) {
  TPGListLevel& level = sheet.ListStyles.Add().AddLevel();
  level.ListType = pglstDecimal;
  level.FormatString = "%s.";
  doc.AppendText8("abc", 0, 0);
  // Paragraph style −1 together with pgifContinuesPara keeps def in abc's paragraph, which carries
  // the list marker.
  doc.AppendText8("def", 1, -1);
  doc.MutableItemAt(1).SetFlag(pgifContinuesPara, true);
  doc.ApplyListToPara(0, 0, 0, 1, false, 0);
  // The selection starts inside the second item, yet the written paragraph still carries marker 1.
  // and \ls1 from its start, and the run keeps item 2's style 1.
  writer.Selection = TPGTextRange{2, 2, 2, 4};  // "ef"
  const std::string rtf = Write(true);
  EXPECT_NE(
      rtf.find(
          "\\uc0\r\n\\pard\\li0\\fi0\\jclisttab\\tx150\\ql\\ri0\\sb0\\sa0\\itap0 {\\listtext\\pard\\plain\\f0\\fs16 "
          "1.\\tab}\\ls1\\ilvl0\\plain \\f0\\b\\fs20\\cf2 ef}"),
      std::string::npos)
      << rtf;
  writer.Selection.reset();
  // Writing the selection only, with no selection set, gives the header followed by the closing
  // brace.
  EXPECT_TRUE(Write(true).ends_with("\r\n\\uc0}")) << "no selection, no body";
}

}  // namespace
}  // namespace pagora
