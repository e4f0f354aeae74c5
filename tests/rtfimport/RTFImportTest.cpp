// Reading small RTF documents into a document: items, paragraph structure, the text and
// paragraph styles chosen in each mode, links, pictures, insertion and errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"
#include "rtfimport/RTFReaderProperties.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

// A 2 x 1 PNG.
const std::string kPngHex =
    "89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd0000000d49444154789c63f8cf0004ff01070001ff"
    "e2239e590000000049454e44ae426082";

// The default style sheet plus style 6, a Unicode copy of style 0.
class RTFImportTest : public testing::Test {
protected:
  // Style is set before any test reads. The copy of style 0 takes the next free index, 6 after the
  // default sheet, which the Unicode cases expect for every Unicode run.
  RTFImportTest() {
    settings.Style = &sheet;
    TFontInfo& u = sheet.TextStyles.Add();
    u.Assign(sheet.TextStyles[0]);
    u.Unicode = true;
  }

  // The stream is read into doc without clearing it, so content already there stays ahead of what
  // is read; tests that loop over cases call doc.Clear() first.
  TPGRTFErrorCode Read(const std::string& rtf) {
    std::istringstream in(rtf);
    return props.ReadRTFStream(in, doc);
  }

  // Per item: "|" starts a paragraph (with its style when not 0, as "|2:"), "/" a line
  // inside one, "+" continues; "!" a page break; text items "text#style", pictures
  // "[pic WxH]".
  std::string Describe() const {
    std::string s;
    for (int i = 0; i < doc.CountItems(); ++i) {
      const TCustomPGItemInfo& item = doc.ItemAt(i);
      if (i) s += ' ';
      // A continuation wins over a line break, and a paragraph start shows its style only when not
      // 0: a run of style 2 opening a paragraph in style 1 reads "|1:a#2".
      if (item.HasFlag(pgifContinuesPara)) s += '+';
      else if (item.HasFlag(pgifLineBreakBefore)) s += '/';
      else s += item.ParaNo ? "|" + std::to_string(item.ParaNo) + ":" : "|";
      // The page break mark follows the paragraph mark, as in "|!b#0".
      if (item.HasFlag(pgifPageBreakBefore)) s += '!';
      if (item.IsText()) {
        s += UTF16ToUTF8(doc.TextOfW(i)) + "#" + std::to_string(item.StyleNo);
      } else if (const auto* pic = dynamic_cast<const TPGGraphicItemInfo*>(&item)) {
        s += "[pic " + std::to_string(pic->ImageWidth()) + "x" + std::to_string(pic->ImageHeight()) + "]";
      } else if (const auto* table = dynamic_cast<const TPGTableItemInfo*>(&item)) {
        s += "[table " + std::to_string(table->RowCount()) + "x" + std::to_string(table->ColCount()) + "]";
      } else {
        s += "[?]";
      }
    }
    return s;
  }

  // Both look up the sheet entry the item's number points at, so tests check a style's properties
  // rather than its index.
  const TFontInfo& TextStyleOf(int item) const { return sheet.TextStyles[doc.ItemAt(item).StyleNo]; }
  const TParaInfo& ParaStyleOf(int item) const { return sheet.ParaStyles[doc.ItemAt(item).ParaNo]; }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData doc{&settings};
  TPGRTFReaderProperties props;
};

// The paragraph structure, with every run in style 0 and every paragraph in style 0.
TEST_F(RTFImportTest, ParagraphsLinesAndBreaks) {
  struct Case {
    const char* name;
    std::string rtf;
    const char* shape;
    bool lineBreaksAsParagraphs = false;
  };
  const Case cases[] = {
      {"plain text", R"({\rtf1 hello world})", "|hello world#0"},
      {"paragraphs", R"({\rtf1 a\par b})", "|a#0 |b#0"},
      {"empty paragraph kept", R"({\rtf1 a\par\par b})", "|a#0 |#0 |b#0"},
      {"the last paragraph end opens nothing", R"({\rtf1 a\par})", "|a#0"},
      {"an empty last paragraph", R"({\rtf1 a\par\par})", "|a#0 |#0"},
      {"line break", R"({\rtf1 a\line b})", "|a#0 /b#0"},
      {"line break as paragraph", R"({\rtf1 a\line b})", "|a#0 |b#0", true},
      {"page break", R"({\rtf1 a\page b})", "|a#0 |!b#0"},
      {"runs continue the paragraph", R"({\rtf1 a{\b b}c})", "|a#0 +b#0 +c#0"},
      {"hidden text is dropped", R"({\rtf1 a{\v secret}b})", "|a#0 +b#0"},
      // The paragraph a hidden run started still starts.
      {"hidden run keeps its paragraph start", R"({\rtf1 a\par{\v x} b})", "|a#0 | b#0"},
      {"tab expands", "{\\rtf1 a\\tab b}", "|a        b#0"},
      {"unicode with skip, 8-bit mode", R"({\rtf1\uc2 a\u1046 XXb})", "|a?b#0"},
      {"a table", R"({\rtf1 \trowd\cellx1000\cellx2000\intbl one\cell two\cell\row after\par})",
       "|[table 1x2] |after#0"},
      // A page break where no paragraph has begun goes on the next one: no empty paragraph.
      {"page break after a paragraph end", R"({\rtf1 a\par\page b})", "|a#0 |!b#0"},
      {"page break after a table", R"({\rtf1 \trowd\cellx1000\intbl x\cell\row\page\pard b})", "|[table 1x1] |!b#0"},
      {"an empty paragraph after a table, then a page break",
       R"({\rtf1 \trowd\cellx1000\intbl x\cell\row\pard\par\page b})", "|[table 1x1] |#0 |!b#0"},
      // The runs of the paragraph after a table that arrived before the table ended, and
      // those after, make one paragraph.
      {"the paragraph after a table", R"({\rtf1 \trowd\cellx1000\intbl x\cell\row\pard a{\b b}c\par})",
       "|[table 1x1] |a#0 +b#0 +c#0"},
      // Without a container for it a header is skipped.
      {"header skipped", R"({\rtf1 {\header top\par}body})", "|body#0"},
  };
  // No specified number is set here, so every run and paragraph takes 0, the stored default that
  // StyleNumbersRefuseNegativeValues sees.
  props.TextStyleMode = pgrsUseSpecified;
  props.ParaStyleMode = pgrsUseSpecified;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    // props is shared by all cases, so the flag is set each time rather than left over from the
    // one case that turns it on.
    props.LineBreaksAsParagraphs = c.lineBreaksAsParagraphs;
    EXPECT_EQ(Read(c.rtf), rteOK);
    EXPECT_EQ(Describe(), c.shape);
  }
}

// A negative number throws, and the stored number keeps its value, 0 here.
TEST_F(RTFImportTest, StyleNumbersRefuseNegativeValues) {
  EXPECT_THROW(props.SetTextStyleNo(-1), EPagoraError);
  EXPECT_THROW(props.SetParaStyleNo(-1), EPagoraError);
  EXPECT_EQ(props.TextStyleNo(), 0);
}

TEST_F(RTFImportTest, SpecifiedStylesTakeEveryRunAndParagraph) {
  props.TextStyleMode = pgrsUseSpecified;
  props.ParaStyleMode = pgrsUseSpecified;
  props.SetTextStyleNo(2);
  props.SetParaStyleNo(1);
  // Font, size, bold, italic and alignment in the RTF are all ignored: every run takes text style
  // 2 and every paragraph style 1.
  ASSERT_EQ(Read(R"({\rtf1 {\fonttbl{\f0 Courier;}}\qr\fs40 a{\b\i b}\par\ql c})"), rteOK);
  EXPECT_EQ(Describe(), "|1:a#2 +b#2 |1:c#2");
}

// With styles added as needed, each run's formatting arrives whole in its style.
TEST_F(RTFImportTest, AddedTextStylesCarryTheRunFormatting) {
  props.TextStyleMode = pgrsAddIfNeeded;
  // Fonts f0 to f3; the colour table's leading ";" is entry 0, so \cf1 picks red and \cb2 blue.
  const std::string header =
      R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}{\f2\fcharset204 Arial Cyr;}{\f3 Symbol;}})"
      R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})";
  struct Case {
    const char* name;
    std::string body;
    std::string text;
    std::function<void(const TFontInfo&)> check;
  };
  // \fs counts half points, so \fs30 is 15 points; under \super the 16 points of \fs32 are
  // expected halved to 8. The 1251 case reads bytes through charset 204 from the font the table
  // names Arial Cyr, and expects an 8-bit style named Arial.
  const Case cases[] = {
      {"second font", R"(\f1 x)", "x", [](const TFontInfo& f) { EXPECT_EQ(f.FontName, "Times New Roman"); }},
      {"size in points", R"(\fs30 x)", "x", [](const TFontInfo& f) { EXPECT_EQ(f.Size, 15); }},
      {"bold in a group", R"({\b x})", "x",
       [](const TFontInfo& f) {
         EXPECT_TRUE(f.Style.Contains(fsBold));
         EXPECT_FALSE(f.Style.Contains(fsItalic));
       }},
      {"italic underline strike", R"(\i\ul\strike x)", "x",
       [](const TFontInfo& f) {
         EXPECT_TRUE(f.Style.Contains(fsItalic));
         EXPECT_TRUE(f.Style.Contains(fsUnderline));
         EXPECT_TRUE(f.Style.Contains(fsStrikeOut));
       }},
      {"text and background colour", R"(\cf1\cb2 x)", "x",
       [](const TFontInfo& f) {
         EXPECT_EQ(f.Color, RGB(255, 0, 0));
         EXPECT_EQ(f.BackColor, RGB(0, 0, 255));
       }},
      {"superscript raises, its written size halved", R"(\super\fs32 x)", "x",
       [](const TFontInfo& f) {
         EXPECT_GT(f.VShift, 0);
         EXPECT_EQ(f.Size, 8);
       }},
      {"subscript lowers", R"(\sub x)", "x", [](const TFontInfo& f) { EXPECT_LT(f.VShift, 0); }},
      {"all caps", R"(\caps x)", "x", [](const TFontInfo& f) { EXPECT_TRUE(f.StyleEx.Contains(pgfsAllCaps)); }},
      {"symbol font gets the symbol charset", R"(\f3 x)", "x",
       [](const TFontInfo& f) { EXPECT_EQ(f.Charset, SYMBOL_CHARSET); }},
      {"a 1251 paragraph", R"(\f2 \'c0\'e1\'e2)", "\xD0\x90\xD0\xB1\xD0\xB2",  // "Абв"
       [](const TFontInfo& f) {
         EXPECT_EQ(f.Charset, 204);
         EXPECT_EQ(f.FontName, "Arial");
         EXPECT_FALSE(f.Unicode);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    // The shared header leaves the document's group open, so each body is closed here; one item
    // means the run was not split.
    ASSERT_EQ(Read(header + c.body + "}"), rteOK);
    ASSERT_EQ(doc.CountItems(), 1);
    EXPECT_EQ(UTF16ToUTF8(doc.TextOfW(0)), c.text);
    // Standard is false for a style the reader added rather than one of the sheet's own.
    EXPECT_FALSE(TextStyleOf(0).Standard);
    c.check(TextStyleOf(0));
  }
}

// 8-bit text in a font that names no charset is in the document's code page, and its
// style takes that code page's charset so the text keeps its letters.
TEST_F(RTFImportTest, FontsWithoutACharsetUseTheDocumentCodePage) {
  struct Case {
    const char* name;
    const char* rtf;
    const char* text;
    TFontCharset charset;
  };
  // With \ansicpg1251 and no \fcharset the bytes decode as Cyrillic under RUSSIAN_CHARSET;
  // \fcharset0 on the font overrides the code page, and with no code page \'e9 decodes as é under
  // ANSI_CHARSET.
  const Case cases[] = {
      {"Cyrillic document", R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 Arial;}}\f0 \'cf\'f0\'e8})",
       "\xD0\x9F\xD1\x80\xD0\xB8", RUSSIAN_CHARSET},
      {"Greek document", R"({\rtf1\ansi\ansicpg1253{\fonttbl{\f0 Arial;}}\f0 \'e1\'e2})", "\xCE\xB1\xCE\xB2",
       GREEK_CHARSET},
      {"a Western font in a Cyrillic document", R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}}\f0 \'e9})",
       "\xC3\xA9", ANSI_CHARSET},
      {"no code page given", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 \'e9})", "\xC3\xA9", ANSI_CHARSET},
  };
  props.TextStyleMode = pgrsAddIfNeeded;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    ASSERT_EQ(Read(c.rtf), rteOK);
    ASSERT_EQ(doc.CountItems(), 1);
    EXPECT_EQ(UTF16ToUTF8(doc.TextOfW(0)), c.text);
    EXPECT_EQ(TextStyleOf(0).Charset, c.charset);
  }
}

TEST_F(RTFImportTest, AddIfNeededAddsOneStyleForRepeatedEqualRuns) {
  props.TextStyleMode = pgrsAddIfNeeded;
  props.ParaStyleMode = pgrsAddIfNeeded;
  const int textStyles = sheet.TextStyles.Count();
  const int paraStyles = sheet.ParaStyles.Count();
  ASSERT_EQ(Read(R"({\rtf1 {\fonttbl{\f0 Arial;}}\fs20 {\b one} {\b two}\par\qc {\b three}\par\qc four})"), rteOK);
  // One bold and one plain style (ANSI Arial is not style 0's default charset); centred
  // paragraphs find style 1.
  EXPECT_EQ(sheet.TextStyles.Count(), textStyles + 2);
  EXPECT_EQ(sheet.ParaStyles.Count(), paraStyles);
  // The sheet held 7 styles (0 to 6), so bold Arial becomes 7 and plain Arial 8; the space between
  // the two bold groups is a plain run of its own.
  EXPECT_EQ(Describe(), "|one#7 + #8 +two#7 |1:three#7 |1:four#8");
  // Reading the same again adds nothing.
  ASSERT_EQ(Read(R"({\rtf1 {\fonttbl{\f0 Arial;}}\fs20 {\b again} plain})"), rteOK);
  // Bold and plain 10-point Arial already exist as 7 and 8, so the second read finds them.
  EXPECT_EQ(sheet.TextStyles.Count(), textStyles + 2);
}

// The closest existing style: the default sheet's bold styles win for bold text, the
// centred paragraph style for centred paragraphs, the jump styles inside links.
TEST_F(RTFImportTest, ClosestStylesAmongTheExistingOnes) {
  // No mode is set, so the reader's default applies; the indented paragraph after \pard is
  // expected back in paragraph style 0.
  ASSERT_EQ(Read(R"({\rtf1 {\fonttbl{\f0 Arial;}}\fs20 plain {\i it}\par\qc {\b bold}\par\pard\li1440 x})"), rteOK);
  EXPECT_EQ(doc.ItemAt(0).StyleNo, 0);
  EXPECT_EQ(doc.ItemAt(1).StyleNo, 3);  // the only italic style
  // Which bold style is taken is left open, only that it is bold; its centred paragraph takes
  // style 1.
  EXPECT_TRUE(TextStyleOf(2).Style.Contains(fsBold));
  EXPECT_EQ(doc.ItemAt(2).ParaNo, 1);
  EXPECT_EQ(doc.ItemAt(3).ParaNo, 0);
  // A filter that refuses the italic style leaves the plain one.
  doc.Clear();
  // Returning false for text style 3 rules it out, leaving the italic run in style 0.
  props.StyleFilter = [](int styleNo, bool textStyle) { return !(textStyle && styleNo == 3); };
  ASSERT_EQ(Read(R"({\rtf1 {\fonttbl{\f0 Arial;}}\fs20 {\i it}})"), rteOK);
  EXPECT_EQ(doc.ItemAt(0).StyleNo, 0);
}

TEST_F(RTFImportTest, UnicodeModes) {
  struct Case {
    const char* name;
    TPGReaderUnicode mode;
    std::string rtf;
    const char* shape;
  };
  const std::string cyrillicFont = R"({\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial;}})";
  const Case cases[] = {
      {"no unicode: the fallback", pgruNoUnicode, R"({\rtf1 a\u1046?b})", "|a?b#0"},
      {"mixed: unicode text in a unicode style", pgruMixed, R"({\rtf1 a\u1046?b})", "|a#0 +Ж#6 +b#0"},
      {"mixed: 8-bit text stays 8-bit", pgruMixed, R"({\rtf1 abc})", "|abc#0"},
      {"only unicode: 8-bit text too", pgruOnlyUnicode, R"({\rtf1 abc})", "|abc#6"},
      {"only unicode: 8-bit text from its charset", pgruOnlyUnicode, "{\\rtf1 " + cyrillicFont + "\\f1 \\'c6}", "|Ж#6"},
      // The reader's 8-bit and \u halves of one run go into one item.
      {"only unicode: one run, one item", pgruOnlyUnicode, R"({\rtf1 Gr\u252?\u223?e \u1088?\u1091?{\b x}})",
       "|Grüße ру#6 +x#6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    props.UnicodeMode = c.mode;
    ASSERT_EQ(Read(c.rtf), rteOK);
    EXPECT_EQ(Describe(), c.shape);
    // Each item's Unicode flag must agree with the Unicode field of the style it uses.
    for (int i = 0; i < doc.CountItems(); ++i) EXPECT_EQ(doc.ItemAt(i).HasFlag(pgifUnicode), TextStyleOf(i).Unicode);
  }
}

TEST_F(RTFImportTest, AddedParagraphStyles) {
  props.ParaStyleMode = pgrsAddIfNeeded;
  struct Case {
    const char* name;
    std::string words;
    std::function<void(const TParaInfo&)> check;
  };
  // A twip is 1/15 pixel here: \li1440 gives 96, \ri720 48, \fi-360 -24, \sb240 16, \sa120 8.
  // \sl480 with \slmult1 is twice a 240-twip single line, expected as 200. The 30-twip double
  // border is two 2-pixel lines with a 3-pixel gap, \brsp20 gives an offset of 1, and space after
  // is expected at 2*2+3-1+1 = 7.
  const Case cases[] = {
      {"alignment and indents", R"(\qj\li1440\ri720\fi-360\sb240\sa120)",
       [](const TParaInfo& p) {
         EXPECT_EQ(p.Alignment, pgaJustify);
         EXPECT_EQ(p.LeftIndent, 96);
         EXPECT_EQ(p.RightIndent, 48);
         EXPECT_EQ(p.FirstIndent, -24);
         EXPECT_EQ(p.SpaceBefore, 16);
         EXPECT_EQ(p.SpaceAfter, 8);
       }},
      {"line spacing", R"(\sl480\slmult1)", [](const TParaInfo& p) { EXPECT_EQ(p.LineSpacing, 200); }},
      {"keep options", R"(\keep\keepn)",
       [](const TParaInfo& p) {
         EXPECT_TRUE(p.Options.Contains(pgpaoKeepLinesTogether));
         EXPECT_TRUE(p.Options.Contains(pgpaoKeepWithNext));
       }},
      {"bottom double border", R"(\brdrb\brdrdb\brdrw30\brsp20)",
       [](const TParaInfo& p) {
         EXPECT_EQ(p.Border.Style, pgbDouble);
         EXPECT_EQ(p.Border.Width, 2);
         EXPECT_EQ(p.Border.InternalWidth, 3);
         EXPECT_EQ(p.Border.VisibleBorders, ([] {
                     TPGBooleanRect r(false);
                     r.Bottom = true;
                     return r;
                   })());
         EXPECT_EQ(p.Border.BorderOffsets.Bottom, 1);
         EXPECT_EQ(p.SpaceAfter, 2 * 2 + 3 - 1 + 1);
       }},
      {"shaded background", R"(\cbpat1)", [](const TParaInfo& p) { EXPECT_EQ(p.Background.Color, RGB(255, 0, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    const int before = sheet.ParaStyles.Count();
    // Both paragraphs carry the same words, so they must share the one added style; \cbpat1 names
    // colour 1, red.
    ASSERT_EQ(Read(R"({\rtf1 {\colortbl;\red255\green0\blue0;})" + c.words + " x\\par " + c.words + " y}"), rteOK);
    ASSERT_EQ(doc.CountItems(), 2);
    EXPECT_EQ(sheet.ParaStyles.Count(), before + 1);  // both paragraphs share it
    EXPECT_EQ(doc.ItemAt(0).ParaNo, doc.ItemAt(1).ParaNo);
    EXPECT_FALSE(ParaStyleOf(0).Standard);
    c.check(ParaStyleOf(0));
  }
}

TEST_F(RTFImportTest, HyperlinksBecomeJumpTextWithTheTargetAsTag) {
  const std::string link =
      R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://example.org/a" \\o "A tip"}{\fldrslt link}} end})";
  ASSERT_EQ(Read(link), rteOK);
  // The link text is item 1 in style 4, tagged with the target and hinted with the \o text; the
  // runs around it get no tag.
  EXPECT_EQ(Describe(), "|see #0 +link#4 + end#0");
  EXPECT_EQ(doc.TagOf(1).AsString(), "http://example.org/a");
  EXPECT_EQ(doc.ItemAt(1).Hint(), "A tip");
  EXPECT_TRUE(doc.TagOf(0).IsEmpty());

  // A relative target gets the base path; the handler may choose the style and tag.
  doc.Clear();
  props.BasePath = "http://example.org/docs/";
  // The handler sees the target after the base path has been joined to it, and the style and tag
  // it sets replace the reader's.
  props.OnReadHyperlink = [](const std::string& target, const std::string&, int& style, TPGTag& tag) {
    style = 5;
    tag = TPGTag::Str("seen " + target);
  };
  ASSERT_EQ(Read(R"({\rtf1 {\field{\*\fldinst HYPERLINK page.html}{\fldrslt here}}})"), rteOK);
  EXPECT_EQ(Describe(), "|here#5");
  EXPECT_EQ(doc.TagOf(0).AsString(), "seen http://example.org/docs/page.html");

  // Each field its own target; other fields give ordinary text.
  doc.Clear();
  // props is shared across these blocks, so the handler and base path are reset.
  props.OnReadHyperlink = nullptr;
  props.BasePath.clear();
  ASSERT_EQ(Read(R"({\rtf1 {\field{\*\fldinst HYPERLINK "http://a/"}{\fldrslt A}})"
                 R"({\field{\*\fldinst HYPERLINK "http://b/"}{\fldrslt B}})"
                 R"({\field{\*\fldinst PAGE}{\fldrslt 7}}})"),
            rteOK);
  // The PAGE field's result "7" stays in plain style 0 with no tag.
  EXPECT_EQ(Describe(), "|A#4 +B#4 +7#0");
  EXPECT_EQ(doc.TagOf(0).AsString(), "http://a/");
  EXPECT_EQ(doc.TagOf(1).AsString(), "http://b/");
  EXPECT_TRUE(doc.TagOf(2).IsEmpty());

  // Added styles are jump styles.
  doc.Clear();
  props.OnReadHyperlink = nullptr;
  props.TextStyleMode = pgrsAddIfNeeded;
  // With styles added, the run "see " gets a style that is not a jump style and the link text an
  // added jump style.
  ASSERT_EQ(Read(link), rteOK);
  EXPECT_FALSE(TextStyleOf(0).Jump);
  EXPECT_TRUE(TextStyleOf(1).Jump);
}

TEST_F(RTFImportTest, Pictures) {
  struct Case {
    const char* name;
    std::string rtf;
    const char* shape;
    bool ignore = false;
  };
  // \picw2\pich1 match the PNG's own 2 x 1. \picwgoal1440 and \pichgoal720 give 96 x 48 pixels,
  // scaled by 50% and 200% to 48 x 96. With pictures ignored, a and b join into one item; a
  // picture after \par starts a paragraph of its own.
  const Case cases[] = {
      {"inline PNG", R"({\rtf1 a{\pict\pngblip\picw2\pich1 )" + kPngHex + "}b}", "|a#0 +[pic 2x1] +b#0"},
      {"scaled", R"({\rtf1 {\pict\pngblip\picwgoal1440\pichgoal720\picscalex50\picscaley200 )" + kPngHex + "}}",
       "|[pic 48x96]"},
      {"ignored", R"({\rtf1 a{\pict\pngblip )" + kPngHex + "}b}", "|ab#0", true},
      {"a picture starting a paragraph", R"({\rtf1 a\par{\pict\pngblip )" + kPngHex + "}}", "|a#0 |[pic 2x1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    // Set in every case, as props is shared.
    props.IgnorePictures = c.ignore;
    ASSERT_EQ(Read(c.rtf), rteOK);
    EXPECT_EQ(Describe(), c.shape);
  }
  // Undecodable data keeps its place as the invalid picture, with a warning.
  doc.Clear();
  props.IgnorePictures = false;
  // The data is not a valid PNG: the picture keeps its place as item 0 before "x", the read still
  // succeeds, and one warning is left.
  ASSERT_EQ(Read(R"({\rtf1 {\pict\pngblip 00112233}x})"), rteOK);
  ASSERT_EQ(doc.CountItems(), 2);
  EXPECT_FALSE(doc.ItemAt(0).IsText());
  EXPECT_EQ(props.Warnings().size(), 1u);
}

// Pictures a file links to are read only when allowed, and only from the file's folder.
TEST_F(RTFImportTest, LinkedPicturesStayInsideTheDocumentsFolder) {
  namespace fs = std::filesystem;
  // The folder is named after the process id; one PNG goes inside "doc" and one in the folder
  // above it.
  const fs::path root = fs::temp_directory_path() / ("rtfimport_links_" + std::to_string(::getpid()));
  fs::create_directories(root / "doc");
  std::string png;
  // Each pair of hex digits becomes one byte of the PNG file.
  for (std::size_t i = 0; i + 1 < kPngHex.size(); i += 2)
    png.push_back(static_cast<char>(std::stoi(kPngHex.substr(i, 2), nullptr, 16)));
  for (const fs::path& at : {root / "doc" / "pic.png", root / "outside.png"})
    std::ofstream(at, std::ios::binary) << png;
  // Rewrites d.rtf with an INCLUDEPICTURE field naming the link; "alt" is the field result kept
  // when no picture is loaded.
  const auto write = [&](const std::string& name) {
    std::ofstream(root / "doc" / "d.rtf")
        << R"({\rtf1 {\field{\*\fldinst INCLUDEPICTURE ")" << name << R"("}{\fldrslt alt}}})";
  };
  std::vector<std::string> asked;
  // Records each location the reader asks about, supplying no graphic.
  props.OnImportPicture = [&](const std::string& location, std::unique_ptr<TGraphic>&) { asked.push_back(location); };
  props.TextStyleMode = pgrsUseSpecified;
  struct Case {
    const char* name;
    std::string link;
    bool load;
    const char* shape;
  };
  const Case cases[] = {
      {"not loaded unless allowed", "pic.png", false, "|alt#0"},
      {"loaded beside the document", "pic.png", true, "|[pic 2x1]"},
      {"never from outside the folder", "../outside.png", true, "|alt#0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    asked.clear();
    write(c.link);
    props.LoadLinkedPictures = c.load;
    EXPECT_EQ(props.ReadRTFFile((root / "doc" / "d.rtf").string(), doc), rteOK);
    EXPECT_EQ(Describe(), c.shape);
    // The handler is asked once in every case, even with loading off or a link that leaves the
    // folder, with the document's folder, "/" and the link as written.
    EXPECT_EQ(asked, std::vector<std::string>{(root / "doc").string() + "/" + c.link});
  }
  // Removes both PNGs and d.rtf.
  fs::remove_all(root);
}

// A file of very many distinct formats adds a bounded number of styles and keeps its text.
TEST_F(RTFImportTest, DistinctFormatsAddABoundedNumberOfStyles) {
  props.TextStyleMode = pgrsAddIfNeeded;
  std::string rtf = "{\\rtf1 ";
  const int runs = 4300;
  // 4300 runs of distinct formats: sizes cycle through 2 to 3200 half points, runs 1600 to 3199
  // are bold, and runs 3200 to 4299 are italic only, since (i / 1600) % 2 is 0 again there.
  for (int i = 0; i < runs; ++i)
    rtf += "{\\fs" + std::to_string(2 * (i % 1600 + 1)) + ((i / 1600) % 2 ? "\\b" : "") +
           ((i / 3200) % 2 ? "\\i" : "") + " x}";
  rtf += "}";
  const int before = sheet.TextStyles.Count();
  ASSERT_EQ(Read(rtf), rteOK);
  // At most 4096 styles are added, a warning is left, and every run still gives its own item.
  EXPECT_LE(sheet.TextStyles.Count(), before + 4096);
  EXPECT_EQ(doc.CountItems(), runs);
  EXPECT_FALSE(props.Warnings().empty());
}

TEST_F(RTFImportTest, ErrorsKeepWhatWasRead) {
  props.TextStyleMode = pgrsUseSpecified;
  // The unclosed group is reported, yet everything read up to the end stays, the bold run
  // included.
  EXPECT_EQ(Read(R"({\rtf1 first\par second {\b bold)"), rteUnclosedGroup);
  EXPECT_EQ(props.ErrorCode(), rteUnclosedGroup);
  EXPECT_EQ(Describe(), "|first#0 |second #0 +bold#0");

  doc.Clear();
  EXPECT_EQ(Read(R"({\rtf1 a} extra})"), rteGroupUnderflow);
  // Only the start is checked; what follows the extra brace is not.
  EXPECT_EQ(Describe().substr(0, 4), "|a#0");

  doc.Clear();
  // A missing file leaves the document empty.
  EXPECT_EQ(props.ReadRTFFile("/nonexistent/folder/file.rtf", doc), rteFileError);
  EXPECT_EQ(doc.CountItems(), 0);
}

// A document whose insertion rules refuse what is read.
class TRefusingData : public TCustomPGData {
public:
  using TCustomPGData::TCustomPGData;
  // Refuses every read item, so the read stops at the first one.
  bool InsertFirstReadItem(int&, std::string, std::unique_ptr<TCustomPGItemInfo>) override { return false; }
};

TEST_F(RTFImportTest, InsertingAtAnItem) {
  doc.AppendText8("one", 0, 0);
  doc.AppendText8("two", 0, 0);
  props.TextStyleMode = pgrsUseSpecified;
  props.ParaStyleMode = pgrsUseSpecified;
  std::istringstream in(R"({\rtf1 x\par y})");
  int index = 1;
  // Reading at item 1 puts x into the paragraph of "one" and y into a paragraph of its own before
  // "two"; index comes back 2, the last item inserted, and two items were inserted.
  ASSERT_EQ(props.ReadRTFIntoData(in, doc, index), rteOK);
  // The first run joins the paragraph at the position; the rest follows it.
  EXPECT_EQ(Describe(), "|one#0 +x#0 |y#0 |two#0");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(props.InsertedCount(), 2);

  // Content ending with a paragraph end splits the paragraph it went into.
  doc.Clear();
  doc.AppendText8("one", 0, 0);
  doc.AppendText8("two", 0, -1);
  std::istringstream paragraph(R"({\rtf1 x\par})");
  index = 1;
  ASSERT_EQ(props.ReadRTFIntoData(paragraph, doc, index), rteOK);
  EXPECT_EQ(Describe(), "|one#0 +x#0 |two#0");
  // index comes back 1, the one item inserted, x.
  EXPECT_EQ(index, 1);

  std::istringstream nothing(R"({\rtf1 })");
  index = 0;
  ASSERT_EQ(props.ReadRTFIntoData(nothing, doc, index), rteOK);
  // Nothing is read, so index comes back -1 and the document is left as it was.
  EXPECT_EQ(index, -1);

  TRefusingData refusing(&settings);
  std::istringstream refused(R"({\rtf1 x\par y})");
  index = 0;
  // The refusal stops the read with an error, nothing is inserted and index is -1.
  EXPECT_NE(props.ReadRTFIntoData(refused, refusing, index), rteOK);
  EXPECT_TRUE(props.DocumentStoppedRead());
  EXPECT_EQ(refusing.CountItems(), 0);
  EXPECT_EQ(index, -1);
}

TEST_F(RTFImportTest, LoadingAppendsAfterTheDocumentsContent) {
  doc.AppendText8("before", 0, 0);
  props.TextStyleMode = pgrsUseSpecified;
  // Read does not clear doc, so "after" starts a paragraph after "before".
  ASSERT_EQ(Read(R"({\rtf1 after})"), rteOK);
  EXPECT_EQ(Describe(), "|before#0 |after#0");
}

}  // namespace
}  // namespace pagora
