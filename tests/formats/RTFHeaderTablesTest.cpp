// The tables of an RTF header: fonts, colours, the style sheet, list definitions and
// overrides, and the formatting text takes from them.
#include <gtest/gtest.h>

#include "RTFRecorder.h"

namespace pagora::test {
namespace {

// The outer group is left open so that each test can append its own text and the closing brace.
// \deff1 makes font 1 the default. The third font entry has no braces of its own, and the colour
// table begins with an empty entry.
constexpr const char* kHeader =
    R"({\rtf1\ansi\deff1)"
    R"({\fonttbl{\f0\fswiss\fcharset204 Arial Cyr;}{\f1\froman Times New Roman;}\f2\fmodern\fcharset300 Courier;})"
    R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
    R"({\stylesheet{\s0\fs20 Normal;}{\s1\sbasedon0\snext0\b\fs28\qc Heading 1;}{\*\cs10\additive Default Paragraph Font;}})";

TEST(RTFHeaderTablesTest, FontsColoursAndStyles) {
  RTFRecorder r;
  ASSERT_EQ(r.Read(std::string(kHeader) + "x}"), rteOK);
  const TPGRTFFontList& fonts = r.Reader.Fonts();
  // The unbraced \f2 entry still counts as a font.
  ASSERT_EQ(fonts.Count(), 3);
  // The charset suffix goes from names whose charset it names; charsets above 255 are Mac.
  EXPECT_EQ(fonts.At(0)->Name, "Arial");
  EXPECT_EQ(fonts.At(0)->Charset, 204);
  EXPECT_EQ(fonts.At(0)->Family, 2);
  EXPECT_EQ(fonts.At(1)->Name, "Times New Roman");
  EXPECT_EQ(fonts.At(2)->Name, "Courier");
  // \fcharset300 is stored as 77 rather than as given.
  EXPECT_EQ(fonts.At(2)->Charset, 77);
  // The empty first entry becomes clWindowText, so \cf1 is red and \cf2 blue.
  EXPECT_EQ(r.Reader.Colors(), (TPGRTFColorList{clWindowText, RGB(255, 0, 0), RGB(0, 0, 255)}));

  const TPGRTFStyleSheet& styles = r.Reader.StyleSheet();
  // The character style \cs10 is an entry of the same list, with Kind telling it apart.
  ASSERT_EQ(styles.size(), 3u);
  EXPECT_EQ(styles[0].Name, "Normal");
  // \fs20 counts half-points, so Size is 10; \fs28 in Heading 1 gives 14.
  EXPECT_EQ(styles[0].Char.Size, 10);
  EXPECT_EQ(styles[1].Number, 1);
  EXPECT_EQ(styles[1].Name, "Heading 1");
  EXPECT_EQ(styles[1].BasedOn, 0);
  EXPECT_TRUE(styles[1].Char.Bold);
  EXPECT_EQ(styles[1].Char.Size, 14);
  // \qc is stored as 2 here, and \qj as 3 in the shading test.
  EXPECT_EQ(styles[1].Para.Alignment, 2);
  EXPECT_EQ(styles[2].Kind, TPGRTFStyleKind::Character);
  EXPECT_EQ(styles[2].Number, 10);
  EXPECT_TRUE(styles[2].Additive);
  // Formatting inside the style sheet stays there, and text starts in the default font.
  EXPECT_EQ(r.Events, (std::vector<std::string>{"C:x"}));
  // Text starts in font 1, the \deff1 default, not in the fonts the style sheet names.
  EXPECT_EQ(r.Reader.State().Char.FontIndex, 1);
}

// A run of control words written before the text, and a check on the character properties that
// text is read with.
struct CharCase {
  const char* Words;
  std::function<bool(const TPGRTFCharProperties&)> Check;
};

TEST(RTFHeaderTablesTest, CharacterPropertiesOfText) {
  // Out-of-range values fall back: \f9 to the default font 1, \cf99 to clWindowText, \highlight99
  // to clNone and \fs-4 to 0. For \fs23, 23 half-points are 11.5, which rounds to 12. \plain
  // resets everything, keeping only the default font.
  const CharCase cases[] = {
      {R"(\f0)", [](const auto& c) { return c.FontIndex == 0; }},
      {R"(\f9)", [](const auto& c) { return c.FontIndex == 1; }},  // unknown: the default font
      {R"(\cf1)", [](const auto& c) { return c.Color == RGB(255, 0, 0); }},
      {R"(\cf0)", [](const auto& c) { return c.Color == clWindowText; }},
      {R"(\cf99)", [](const auto& c) { return c.Color == clWindowText; }},
      {R"(\chcbpat2)", [](const auto& c) { return c.BackColor == RGB(0, 0, 255); }},
      {R"(\highlight7)", [](const auto& c) { return c.BackColor == 0x00FFFF; }},
      {R"(\highlight99)", [](const auto& c) { return c.BackColor == clNone; }},
      {R"(\fs21)", [](const auto& c) { return c.Size == 10; }},  // halves to the even neighbour
      {R"(\fs23)", [](const auto& c) { return c.Size == 12; }},
      {R"(\fs-4)", [](const auto& c) { return c.Size == 0; }},
      {R"(\super)", [](const auto& c) { return c.VShift == 2; }},
      {R"(\super\nosupersub)", [](const auto& c) { return c.VShift == 0; }},
      {R"(\charscalex150\expndtw-20)", [](const auto& c) { return c.HScale == 150 && c.Spacing == -20; }},
      {R"(\caps\strike\lang1049)", [](const auto& c) { return c.AllCaps && c.StrikeOut && c.Language == 1049; }},
      {R"(\b\i\cf1\fs40\plain)", [](const auto& c) { return c == TPGRTFCharProperties{.FontIndex = 1}; }},
  };
  for (const CharCase& c : cases) {
    RTFRecorder r;
    TPGRTFCharProperties seen;
    r.Connect();
    // Takes a copy of the character state when the text is delivered, after every word before it
    // has been applied.
    r.Reader.OnNewText = [&](TPGRTFReader& reader, const std::string&, TPGRTFPosition) { seen = reader.State().Char; };
    // The space ends the last control word, so that "x" is read as text.
    ASSERT_EQ(r.Reader.ReadFromString(std::string(kHeader) + c.Words + " x}"), rteOK) << c.Words;
    EXPECT_TRUE(c.Check(seen)) << c.Words;
  }
}

// ConvertHighlight decides what \highlight means. With FixedColors, 7 maps to a fixed colour. With
// ColorTable, the three-entry colour table has no entry 7, so the result is clNone. Ignore always
// gives clNone.
TEST(RTFHeaderTablesTest, HighlightFollowsTheChosenConversion) {
  for (const auto& [mode, expected] :
       {std::pair{rtf_hl_FixedColors, TColor{0x00FFFF}}, std::pair{rtf_hl_ColorTable, TColor{clNone}},
        std::pair{rtf_hl_Ignore, TColor{clNone}}}) {
    RTFRecorder r;
    TColor seen = 1;
    r.Connect();
    r.Reader.ConvertHighlight = mode;
    r.Reader.OnNewText = [&](TPGRTFReader& reader, const std::string&, TPGRTFPosition) {
      seen = reader.State().Char.BackColor;
    };
    ASSERT_EQ(r.Reader.ReadFromString(std::string(kHeader) + R"(\highlight7 x})"), rteOK);
    EXPECT_EQ(seen, expected) << mode;
  }
}

TEST(RTFHeaderTablesTest, ParagraphShadingMixesBackgroundAndPattern) {
  RTFRecorder r;
  TPGRTFParaProperties seen;
  r.Connect();
  r.Reader.OnNewText = [&](TPGRTFReader& reader, const std::string&, TPGRTFPosition) { seen = reader.State().Para; };
  // Red background, blue pattern at 25%.
  ASSERT_EQ(r.Reader.ReadFromString(std::string(kHeader) + R"(\cbpat1\cfpat2\shading2500\qj\li720\fi-360 x})"), rteOK);
  // The pattern colour gets 25% and the background 75%. Red is 255 × 0.75 = 191.25, giving 191,
  // and blue is 255 × 0.25 = 63.75, giving 63. Shading then reads 0, because it is already part of
  // Background.
  EXPECT_EQ(seen.Background, RGB(191, 0, 63));
  EXPECT_EQ(seen.Shading, 0);
  EXPECT_EQ(seen.Alignment, 3);
  // Indents are kept in the file's own units: \li720 and \fi-360 unchanged.
  EXPECT_EQ(seen.LeftIndent, 720);
  EXPECT_EQ(seen.FirstIndent, -360);
}

// One list with a bullet level and a numbered level that starts at 3, and an override \ls1 that
// restarts that list at 5. The paragraph uses the override at level 1.
TEST(RTFHeaderTablesTest, ListTableOverridesAndParagraphNumbering) {
  const std::string rtf =
      std::string(kHeader) +
      R"({\*\listtable{\list\listtemplateid7\listsimple)"
      R"({\listlevel\levelnfc23\leveljc0\levelfollow1\levelstartat1{\leveltext\'01\u8226 ?;}{\levelnumbers;}\f0\fi-360\li720})"
      R"({\listlevel\levelnfc0\levelstartat3{\leveltext\'02\'01.;}{\levelnumbers\'01;}\fi-360\li1440})"
      R"({\listname Bullets;}\listid42}})"
      R"({\*\listoverridetable{\listoverride\listid42\listoverridecount1{\lfolevel\listoverridestartat\levelstartat5}\ls1}})"
      R"(\pard\ls1\ilvl1 item\par})";
  RTFRecorder r;
  TPGRTFParaProperties seen;
  r.Connect();
  r.Reader.OnNewText = [&](TPGRTFReader& reader, const std::string&, TPGRTFPosition) {
    // Copies the paragraph state only until it has a list override, so later text cannot replace
    // it.
    if (seen.ListOverride < 0) seen = reader.State().Para;
  };
  ASSERT_EQ(r.Reader.ReadFromString(rtf), rteOK);
  ASSERT_EQ(r.Reader.ListTable().size(), 1u);
  const TPGRTFList97& list = r.Reader.ListTable()[0];
  EXPECT_EQ(list.Id, 42);
  EXPECT_TRUE(list.Simple);
  EXPECT_EQ(list.Name, "Bullets");
  ASSERT_EQ(list.Levels.size(), 2u);
  const TPGRTFListLevel97& bullet = list.Levels[0];
  EXPECT_EQ(bullet.NumberFormat, 23);
  EXPECT_EQ(bullet.Follow, 1);
  // The level text is cut to its length; "?" was the \u fallback and ";" lies beyond it.
  EXPECT_TRUE(bullet.HasUnicodeText);
  EXPECT_EQ(bullet.UnicodeText, u"\x01\u2022");
  // The 8-bit text keeps the same leading length byte as the Unicode text.
  EXPECT_EQ(bullet.Text, "\x01\x95");
  EXPECT_EQ(bullet.LeftIndent, 720);
  EXPECT_EQ(bullet.FirstIndent, -360);
  EXPECT_EQ(bullet.Char.FontIndex, 0);
  const TPGRTFListLevel97& numbered = list.Levels[1];
  EXPECT_EQ(numbered.StartAt, 3);
  EXPECT_EQ(numbered.Text, std::string("\x02\x01.", 3));
  EXPECT_EQ(numbered.Numbers, "\x01");
  EXPECT_FALSE(numbered.HasUnicodeText);
  ASSERT_EQ(r.Reader.ListOverrideTable().size(), 1u);
  const TPGRTFListOverride97& o = r.Reader.ListOverrideTable()[0];
  EXPECT_EQ(o.ListId, 42);
  // Number comes from \ls1, and ListId from \listid42 of the list it overrides.
  EXPECT_EQ(o.Number, 1);
  ASSERT_EQ(o.Levels.size(), 1u);
  EXPECT_TRUE(o.Levels[0].HasStartAt);
  EXPECT_EQ(o.Levels[0].StartAt, 5);
  // \ls1\ilvl1 on the paragraph give the override number and the zero-based level.
  EXPECT_EQ(seen.ListOverride, 1);
  EXPECT_EQ(seen.ListLevel, 1);
}

TEST(RTFHeaderTablesTest, OldStyleNumberingIsStoredWithTheParagraph) {
  RTFRecorder r;
  TPGRTFMarkerProperties marker;
  int updates = 0;
  r.Connect();
  r.Reader.OnUpdateMarker = [&](TPGRTFReader& reader) {
    ++updates;
    // Only a marker with a nonzero level is kept, so an update that resets it at the paragraph end
    // does not erase what was read.
    if (reader.State().Para.Marker.Level != 0) marker = reader.State().Para.Marker;
  };
  // The \pntext group carries number text already laid out, while the \*\pn group holds the
  // numbering definition.
  ASSERT_EQ(r.Reader.ReadFromString(
                std::string(kHeader) +
                R"({\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pnucrm\pnstart4\pnindent360{\pntxta .}{\pntxtb (}}a\par})"),
            rteOK);
  // The values stored for \pnlvlbody and \pnucrm, while \pnstart and \pnindent keep their numbers.
  EXPECT_EQ(marker.Level, 10);
  EXPECT_EQ(marker.NumberType, 2);
  EXPECT_EQ(marker.Start, 4);
  EXPECT_EQ(marker.Indent, 360);
  EXPECT_EQ(marker.TextAfter, ".");
  EXPECT_EQ(marker.TextBefore, "(");
  EXPECT_GE(updates, 2);                                         // before and after the paragraph end
  EXPECT_EQ(r.Events, (std::vector<std::string>{"C:a", "P:"}));  // \pntext is skipped
}

}  // namespace
}  // namespace pagora::test
