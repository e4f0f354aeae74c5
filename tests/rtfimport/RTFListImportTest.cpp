// Numbered and bulleted RTF paragraphs read into a document: list styles made from the
// list table and from old-style numbering, the markers and the numbers they show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/ParagraphRules.h"
#include "model/ValueRanges.h"
#include "platform/TextEncoding.h"
#include "rtfimport/RTFListLevelConversion.h"
#include "rtfimport/RTFReaderProperties.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

// Font 0 is an ordinary text font; fonts 1 and 2 have charset 2, the symbol charset, which the
// bullet cases use to tell a symbol font's private-use characters from other characters.
const std::string kFonts =
    R"({\fonttbl{\f0\fswiss Arial;}{\f1\ftech\fcharset2 Symbol;}{\f2\fnil\fcharset2 Wingdings;}})";

// A file with one list (id 10) of the given levels, overrides and body.
std::string ListFile(const std::string& levels, const std::string& overrides, const std::string& body) {
  // The levels go inside the single list group before its \listid10, and the overrides go into the
  // override table. The body follows both tables, and the last brace closes the document. With
  // empty levels, the list has no levels at all.
  return R"({\rtf1\ansi\deff0)" + kFonts + R"({\*\listtable{\list\listtemplateid1)" + levels +
         R"(\listid10})}{\*\listoverridetable)" + overrides + "}" + body + "}";
}

// Decimal "1." at level 0 and lower-alpha "1.a" at level 1 (li 720 fi -360 tx 720 each).
const std::string kTwoLevels =
    R"({\listlevel\levelnfc0\leveljc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720\tx720})"
    R"({\listlevel\levelnfc4\leveljc0\levelstartat1{\leveltext\'03\'00.\'01;}{\levelnumbers\'01\'03;}\fi-360\li1440\tx1440})";

// A read adds its list styles to sheet and its items to doc. Neither is emptied between reads in
// one test, so tests take the list style count before reading and call doc.Clear() between cases.
class RTFListImportTest : public testing::Test {
protected:
  // Pointing the settings at sheet lets the reader find and add list styles there. The
  // add-if-needed paragraph mode is what allows list styles to be made at all:
  // OtherParagraphModesGiveNoMarkers shows that the two other modes add none.
  RTFListImportTest() {
    settings.Style = &sheet;
    props.TextStyleMode = pgrsAddIfNeeded;
    props.ParaStyleMode = pgrsAddIfNeeded;
  }

  // Reading appends to doc rather than replacing it; a second Read without Clear leaves both
  // reads' markers in place, as EqualListStylesAreReusedOncePerRead relies on.
  TPGRTFErrorCode Read(const std::string& rtf) {
    std::istringstream in(rtf);
    const TPGRTFErrorCode code = props.ReadRTFStream(in, doc);
    return code;
  }

  // The paragraphs as the document shows them: "[marker text]" before a list paragraph's
  // text (the Unicode bullet for such levels), paragraphs separated by " | ".
  // Tables show their cells in braces, separated by ";".
  std::string Shown() const { return Shown(doc); }
  std::string Shown(const TCustomPGData& data) const {
    std::string s;
    for (int i = 0; i < data.CountItems(); ++i) {
      const TCustomPGItemInfo& item = data.ItemAt(i);
      // Only an item that opens a new paragraph gets a separator, so a marker and the text that
      // continues its paragraph print together as "[1.]One".
      if (i > 0 && !item.HasFlag(pgifContinuesPara)) s += " | ";
      // Tables are tested for first; an item that is neither a table, a marker nor text adds
      // nothing.
      if (const auto* table = dynamic_cast<const TPGTableItemInfo*>(&item)) {
        s += "{";
        for (int r = 0; r < table->RowCount(); ++r)
          for (int c = 0; c < table->ColCount(); ++c)
            if (const TPGTableCellData* cell = table->GetCellAt(r, c)) s += (r + c > 0 ? "; " : "") + Shown(*cell);
        s += "}";
      } else if (const auto* m = dynamic_cast<const TPGMarkerItemInfo*>(&item)) {
        // LevelOf can give null, and then the marker's own text is shown. A Unicode bullet is read
        // from the wide format string, since its 8-bit form may differ.
        const TPGListLevel* level = m->LevelOf(&sheet);
        s += "[" +
             (level && level->ListType == pglstUnicodeBullet ? UTF16ToUTF8(level->FormatStringW) : m->MarkerText) + "]";
      } else if (item.IsText()) {
        s += UTF16ToUTF8(data.TextOfW(i));
      }
    }
    return s;
  }

  // Only the document's own items are walked, so markers inside table cells are not collected.
  std::vector<const TPGMarkerItemInfo*> Markers() const {
    std::vector<const TPGMarkerItemInfo*> markers;
    for (int i = 0; i < doc.CountItems(); ++i)
      if (const auto* m = dynamic_cast<const TPGMarkerItemInfo*>(&doc.ItemAt(i))) markers.push_back(m);
    return markers;
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData doc{&settings};
  TPGRTFReaderProperties props;
};

// ls1 uses list 10 as it stands, and ls2 restarts level 0 at 5. Both name the same list, so only
// one list style is expected for them.
TEST_F(RTFListImportTest, ListTableLevelsAndAnOverrideThatRestarts) {
  const int before = sheet.ListStyles.Count();
  const std::string rtf = ListFile(
      kTwoLevels,
      R"({\listoverride\listid10\listoverridecount0\ls1})"
      R"({\listoverride\listid10\listoverridecount1{\lfolevel\listoverridestartat\levelstartat5}\ls2})",
      R"(\pard\ls1\ilvl0\fi-360\li720 One\par \ls1\ilvl1\fi-360\li1440 Sub\par \ls1\ilvl0\fi-360\li720 Two\par)"
      R"(\pard Plain\par \ls2\ilvl0 Five\par \ls2\ilvl0 Six\par)");
  ASSERT_EQ(Read(rtf), rteOK);
  // Sub shows "1.a" because its format puts the level-0 number (1) before the level-1 letter (a).
  // The \pard before Plain ends the run, but ls2's restart, not the break, sets Five to 5; Six
  // continues at 6.
  EXPECT_EQ(Shown(), "[1.]One | [1.a]Sub | [2.]Two | Plain | [5.]Five | [6.]Six");

  ASSERT_EQ(sheet.ListStyles.Count(), before + 1);
  const TPGListInfo& list = sheet.ListStyles[before];
  EXPECT_FALSE(list.Standard);
  ASSERT_EQ(list.Levels.size(), 2u);
  const TPGListLevel& l0 = list.Levels[0];
  EXPECT_EQ(l0.ListType, pglstDecimal);
  // The level text "\'02\'00." holds two characters, placeholder 0 and a dot, giving "%s.".
  EXPECT_EQ(l0.FormatString, "%s.");
  EXPECT_EQ(l0.StartFrom, 1);
  EXPECT_EQ(l0.MarkerAlignment, pgmaLeft);
  // At 96 pixels per inch: li 720 is 48 px, the marker at li + fi = 24, text at tx 720.
  EXPECT_EQ(l0.LeftIndent, 48);
  EXPECT_EQ(l0.MarkerIndent, 24);
  EXPECT_EQ(l0.FirstIndent, 0);
  // The level has no \levelnorestart, so numbering resets after a higher level.
  EXPECT_TRUE(l0.Options.Contains(pgloLevelReset));
  const TPGListLevel& l1 = list.Levels[1];
  EXPECT_EQ(l1.ListType, pglstLowerAlpha);
  // The level text "\'03\'00.\'01" holds placeholder 0, a dot and placeholder 1. The first
  // placeholder is written as a bare %s and the second as %1:s.
  EXPECT_EQ(l1.FormatString, "%s.%1:s");
  EXPECT_EQ(l1.LeftIndent, 96);
  // 1440 twips is 96 px, and 1440 - 360 = 1080 twips is 72 px.
  EXPECT_EQ(l1.MarkerIndent, 72);

  const auto markers = Markers();
  // The five markers in order are One, Sub, Two, Five and Six, so index 3 is the restarted Five
  // and index 4 the continuing Six.
  ASSERT_EQ(markers.size(), 5u);
  EXPECT_EQ(markers[1]->LevelNo, 1);
  EXPECT_TRUE(markers[3]->RestartNumbering);
  EXPECT_EQ(markers[3]->RestartValue, 5);
  EXPECT_FALSE(markers[4]->RestartNumbering);
  // The marker opens the paragraph in the paragraph's style; the text continues it.
  for (int i = 0; i < doc.CountItems(); ++i) {
    if (!IsListMarker(doc.ItemAt(i))) continue;
    // The assertion guarantees that a marker is never the last item, so the next line always reads
    // a real item.
    ASSERT_LT(i + 1, doc.CountItems());
    EXPECT_FALSE(doc.ItemAt(i).HasFlag(pgifContinuesPara));
    EXPECT_TRUE(doc.ItemAt(i + 1).HasFlag(pgifContinuesPara));
  }
}

TEST_F(RTFListImportTest, LevelOptionsAlignmentAndFont) {
  const int before = sheet.ListStyles.Count();
  ASSERT_EQ(
      Read(ListFile(R"({\listlevel\levelnfc2\leveljc2\levelstartat3\levelnorestart1\levellegal1{\leveltext\'02\'00);})"
                    R"(\f0\fs20\b\i\fi-200\li400\tx600})",
                    R"({\listoverride\listid10\listoverridecount0\ls1})", R"(\ls1 A\par B\par)")),
      rteOK);
  // levelnfc2 gives lower Roman numbers starting at 3, and the level text "\'02\'00)" gives "%s)".
  // B continues at iv.
  EXPECT_EQ(Shown(), "[iii)]A | [iv)]B");
  ASSERT_EQ(sheet.ListStyles.Count(), before + 1);
  const TPGListLevel& level = sheet.ListStyles[before].Levels.at(0);
  EXPECT_EQ(level.ListType, pglstLowerRoman);
  EXPECT_EQ(level.MarkerAlignment, pgmaRight);
  EXPECT_EQ(level.StartFrom, 3);
  EXPECT_FALSE(level.Options.Contains(pgloLevelReset));
  EXPECT_TRUE(level.Options.Contains(pgloLegalStyleNumbering));
  ASSERT_TRUE(level.HasFont());
  EXPECT_EQ(level.FontIfAny()->Name, "Arial");
  // \fs20 counts half points, so the marker font is 10 points.
  EXPECT_EQ(level.FontIfAny()->Size, 10);
  EXPECT_TRUE(level.FontIfAny()->Style.Contains(fsBold));
  EXPECT_TRUE(level.FontIfAny()->Style.Contains(fsItalic));
  // 400 twips 26.67 px, 200 twips 13.33 px, 600 twips 40 px.
  EXPECT_EQ(level.LeftIndent, 27);
  // Each part is rounded first: 27 - 13 = 14. Rounding the sum, 200 twips, would give 13.
  EXPECT_EQ(level.MarkerIndent, 27 - 13);
  EXPECT_EQ(level.FirstIndent, 40 - 27);
}

TEST_F(RTFListImportTest, EqualListStylesAreReusedOncePerRead) {
  // Two lists with the same level: the first read adds one list style for each (the
  // second may not take the first's), the second read reuses both.
  const std::string level = R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}\f0\fs24\li720\fi-360\tx720})";
  // The two lists are identical apart from their \listid, so only the rule of one list style per
  // list keeps them apart.
  const std::string rtf = R"({\rtf1\ansi\deff0)" + kFonts + R"({\*\listtable{\list)" + level + R"(\listid1}{\list)" +
                          level +
                          R"(\listid2}}{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1})"
                          R"({\listoverride\listid2\listoverridecount0\ls2}}\ls1 a\par\ls2 b\par})";
  const int before = sheet.ListStyles.Count();
  ASSERT_EQ(Read(rtf), rteOK);
  ASSERT_EQ(sheet.ListStyles.Count(), before + 2);
  ASSERT_EQ(Read(rtf), rteOK);
  EXPECT_EQ(sheet.ListStyles.Count(), before + 2);
  const auto markers = Markers();
  ASSERT_EQ(markers.size(), 4u);
  // The document was not cleared, so markers 2 and 3 come from the second read and must point at
  // the same two list styles as the first read's markers.
  EXPECT_EQ(markers[0]->ListStyleNo, before);
  EXPECT_EQ(markers[1]->ListStyleNo, before + 1);
  EXPECT_EQ(markers[2]->ListStyleNo, before);
  EXPECT_EQ(markers[3]->ListStyleNo, before + 1);
  // One list style per list, so the appended copy counts on.
  EXPECT_EQ(Shown(), "[1.]a | [1.]b | [2.]a | [2.]b");
}

// levelnfc23 makes every case a bullet level; the cases differ only in font and level text.
TEST_F(RTFListImportTest, Bullets) {
  struct Case {
    const char* name;
    std::string level;  // font and level text
    TPGListType type;
    std::string format;
    std::u16string formatW;
  };
  const Case cases[] = {
      {"8-bit bullet", R"(\f1{\leveltext\'01\'b7;})", pglstBullet, "\xB7", u""},
      {"Unicode bullet", R"(\f0{\leveltext\'01\u8226 ?;})", pglstUnicodeBullet, "\xB7", u"\u2022"},
      {"Symbol private use", R"(\f1{\leveltext\'01\u-3913 ?;})", pglstBullet, "\xB7", u""},
      {"Wingdings private use", R"(\f2{\leveltext\'01\u-3980 ?;})", pglstBullet, "\x74", u""},
      {"private use outside a symbol font", R"(\f0{\leveltext\'01\u-3913 ?;})", pglstUnicodeBullet, "\xB7", u"\uF0B7"},
      {"Symbol character below its range", R"(\f1{\leveltext\'01\u-3936 ?;})", pglstUnicodeBullet, "\xB7", u"\uF0A0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // sheet keeps the list styles of earlier cases, so the level is reached through the marker,
    // not through a fixed index.
    doc.Clear();
    ASSERT_EQ(Read(ListFile(R"({\listlevel\levelnfc23)" + c.level + "}",
                            R"({\listoverride\listid10\listoverridecount0\ls1})", R"(\ls1 item\par)")),
              rteOK);
    const auto markers = Markers();
    ASSERT_EQ(markers.size(), 1u);
    const TPGListLevel* level = markers[0]->LevelOf(&sheet);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ListType, c.type);
    EXPECT_EQ(level->FormatString, c.format);
    EXPECT_EQ(level->FormatStringW, c.formatW);
  }
}

// This test calls the conversion function directly and needs no document.
TEST(RTFLevelFormatString, PlaceholdersAndLiterals) {
  struct Case {
    std::string text;  // with its length character
    std::string format, alternative;
  };
  const Case cases[] = {
      {std::string("\x03\x00.\x01", 4), "%s.%1:s", "%0:s.%1:s"},
      {std::string("\x02\x00.", 3), "%s.", "%0:s."},
      {std::string("\x04(\x02)\x03", 5), "(%2:s)%3:s", ""},
      // A literal percent sign is no placeholder.
      {std::string("\x03\x00%s", 4), "%s%%s", "%0:s%%s"},
      // The count runs past the text: the group's ";" is not part of it.
      {std::string("\x05\x00.;", 4), "%s.", "%0:s."},
      // Characters past the count are cut.
      {std::string("\x01\x00xyz", 5), "%s", "%0:s"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // The sentinel shows that the function writes the alternative in every case, the empty text
    // included.
    std::string alternative = "unset";
    EXPECT_EQ(RTFLevelFormatString(c.text, &alternative), c.format);
    EXPECT_EQ(alternative, c.alternative);
  }
}

TEST_F(RTFListImportTest, OldStyleNumberingRestartsAfterAnUnnumberedParagraph) {
  const int before = sheet.ListStyles.Count();
  // Each numbered paragraph keeps its \pn inside its own group, so "plain" has no numbering and
  // ends the run. \pnf1 gives the bullet the Symbol font.
  ASSERT_EQ(Read(R"({\rtf1\ansi\deff0)" + kFonts +
                 R"({\pard{\*\pn\pnlvlbody\pndec\pnstart1{\pntxta .}}\li720\fi-360 one\par})"
                 R"({\pard{\*\pn\pnlvlbody\pndec\pnstart1{\pntxta .}}\li720\fi-360 two\par})"
                 R"(\pard plain\par)"
                 R"({\pard{\*\pn\pnlvlbody\pndec\pnstart1{\pntxta .}}\li720\fi-360 again\par})"
                 R"({\pard{\*\pn\pnlvlblt\pnf1{\pntxtb \'b7}}\li720\fi-360 dot\par})"
                 "}"),
            rteOK);
  EXPECT_EQ(Shown(), "[1.]one | [2.]two | plain | [1.]again | [\xB7]dot");
  const auto markers = Markers();
  ASSERT_EQ(markers.size(), 4u);
  EXPECT_TRUE(markers[0]->RestartNumbering);
  EXPECT_FALSE(markers[1]->RestartNumbering);
  // "again" is marker 2 (the plain paragraph has none), and it restarts at 1.
  EXPECT_TRUE(markers[2]->RestartNumbering);
  for (const TPGMarkerItemInfo* m : markers) EXPECT_EQ(m->LevelNo, 0);
  // One list style for the numbers (found again after the restart), one for the bullet.
  ASSERT_EQ(sheet.ListStyles.Count(), before + 2);
  EXPECT_EQ(markers[0]->ListStyleNo, markers[2]->ListStyleNo);
  const TPGListLevel& number = sheet.ListStyles[markers[0]->ListStyleNo].Levels.at(0);
  EXPECT_EQ(number.ListType, pglstDecimal);
  EXPECT_EQ(number.FormatString, "%s.");
  // li 720 and fi -360 give the same 48 and 24 px as the list-table level.
  EXPECT_EQ(number.LeftIndent, 48);
  EXPECT_EQ(number.MarkerIndent, 24);
  EXPECT_EQ(number.FirstIndent, 0);  // max(0, max(pnindent, pnsp) + fi) with both 0
  const TPGListLevel& bullet = sheet.ListStyles[markers[3]->ListStyleNo].Levels.at(0);
  EXPECT_EQ(bullet.ListType, pglstBullet);
  EXPECT_EQ(bullet.FormatString, "\xB7");
  EXPECT_EQ(bullet.FontIfAny()->Name, "Symbol");
}

// A hanging marker without a tab stop: the text starts at the left indent.
TEST_F(RTFListImportTest, LevelWithoutATabStopStartsItsTextAtTheLeftIndent) {
  const int before = sheet.ListStyles.Count();
  ASSERT_EQ(Read(ListFile(R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}\fi-360\li720})",
                          R"({\listoverride\listid10\listoverridecount0\ls1})", R"(\ls1 a\par)")),
            rteOK);
  const TPGListLevel& level = sheet.ListStyles[before].Levels.at(0);
  EXPECT_EQ(level.LeftIndent, 48);
  EXPECT_EQ(level.MarkerIndent, 24);
  // These are the same numbers as a level whose tab stop equals its left indent, so a missing tab
  // stop behaves like one at the left indent.
  EXPECT_EQ(level.FirstIndent, 0);
}

TEST_F(RTFListImportTest, OldStyleBodyLevelWithoutANumberTypeIsABullet) {
  // The \pn group has a text before the number but no number type, so only that text is shown.
  ASSERT_EQ(Read(R"({\rtf1\ansi\deff0)" + kFonts + R"({\pard{\*\pn\pnlvlbody{\pntxtb \'b7}}\li720\fi-360 body\par}})"),
            rteOK);
  EXPECT_EQ(Shown(), "[\xB7]body");
}

// Numbering that names what the file does not hold gives plain paragraphs; levels and
// indents out of range stay inside what the model takes.
TEST_F(RTFListImportTest, HostileNumbering) {
  struct Case {
    const char* name;
    std::string rtf;
    std::string shown;
  };
  const std::string override1 = R"({\listoverride\listid10\listoverridecount0\ls1})";
  const std::string oneLevel = R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}})";
  // A level number past the end of the list, or below zero, lands on the list's only level, and
  // numbering still counts on: a is 1 and b is 2. Old-style numbering with no text around it shows
  // the bare number.
  const Case cases[] = {
      {"\\ls naming a missing override", ListFile(kTwoLevels, override1, R"(\ls7 a\par)"), "a"},
      {"override naming a missing list",
       ListFile(kTwoLevels, R"({\listoverride\listid99\listoverridecount0\ls1})", R"(\ls1 a\par)"), "a"},
      {"no list tables at all", R"({\rtf1 \ls23\ilvl0 a\par})", "a"},
      {"a list without levels", ListFile("", override1, R"(\ls1 a\par)"), "a"},
      {"level beyond the list", ListFile(oneLevel, override1, R"(\ls1\ilvl40 a\par\ls1\ilvl0 b\par)"), "[1.]a | [2.]b"},
      {"negative level", ListFile(oneLevel, override1, R"(\ls1\ilvl-3 a\par)"), "[1.]a"},
      {"old-style level out of range", R"({\rtf1{\*\pn\pnlvl99\pndec}a\par})", "[1]a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    EXPECT_EQ(Read(c.rtf), rteOK);
    EXPECT_EQ(Shown(), c.shown);
    for (const TPGMarkerItemInfo* m : Markers()) {
      const TPGListLevel* level = m->LevelOf(&sheet);
      ASSERT_NE(level, nullptr);
      // The cast makes a negative LevelNo a huge value, so this single check also rejects levels
      // below zero.
      EXPECT_LT(static_cast<std::size_t>(m->LevelNo), sheet.ListStyles[m->ListStyleNo].Levels.size());
    }
  }

  doc.Clear();
  // With these values, tx - li, and each value on its own in pixels, lie far outside the model's
  // range; the loop below only checks that every indent ends up within ±kMaxLength.
  ASSERT_EQ(Read(ListFile(R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}\li2147483647\fi-2147483647\tx-2147483647})",
                          override1, R"(\ls1 a\par)")),
            rteOK);
  const auto markers = Markers();
  ASSERT_EQ(markers.size(), 1u);
  const TPGListLevel* level = markers[0]->LevelOf(&sheet);
  ASSERT_NE(level, nullptr);
  for (int v : {level->LeftIndent, level->FirstIndent, level->MarkerIndent}) {
    EXPECT_LE(v, kMaxLength);
    EXPECT_GE(v, -kMaxLength);
  }
}

TEST_F(RTFListImportTest, ManyListsAndOverridesWithLargeIds) {
  std::string lists, overrides, body;
  // Each list starts at its own index, so no two levels are equal and none of the list styles are
  // shared. The largest id, 2147483299, still fits in an int.
  for (int i = 0; i < 300; ++i) {
    const std::string id = std::to_string(2147483000 + i);
    lists += R"({\list{\listlevel\levelnfc0\levelstartat)" + std::to_string(i) + R"({\leveltext\'02\'00.;}}\listid)" +
             id + "}";
    overrides += R"({\listoverride\listid)" + id + R"(\listoverridecount0\ls)" + std::to_string(2147483000 + i) + "}";
  }
  // The last list is used before the first, so lookup cannot depend on the order of the tables.
  body = R"(\ls2147483299 last\par\ls2147483000 first\par)";
  const int before = sheet.ListStyles.Count();
  ASSERT_EQ(Read(R"({\rtf1\ansi\deff0)" + kFonts + R"({\*\listtable)" + lists + R"(}{\*\listoverridetable)" +
                 overrides + "}" + body + "}"),
            rteOK);
  EXPECT_EQ(sheet.ListStyles.Count(), before + 300);
  EXPECT_EQ(Shown(), "[299.]last | [0.]first");
}

// A level whose size the list table leaves open takes the size of its first paragraph's
// text, in a list style this read made.
TEST_F(RTFListImportTest, MarkerSizeFollowsTheText) {
  const int before = sheet.ListStyles.Count();
  // Level 0 names no size; level 1 names \fs24. All three paragraphs use \fs20 or \fs40.
  ASSERT_EQ(Read(ListFile(R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}})"
                          R"({\listlevel\levelnfc0{\leveltext\'02\'01.;}\fs24})",
                          R"({\listoverride\listid10\listoverridecount0\ls1})",
                          R"(\ls1\ilvl0\fs20 a\par\ls1\ilvl1\fs20 b\par\ls1\ilvl0\fs40 c\par)")),
            rteOK);
  const TPGListInfo& list = sheet.ListStyles[before];
  EXPECT_EQ(list.Levels.at(0).FontIfAny()->Size, 10);  // from the first paragraph only
  EXPECT_EQ(list.Levels.at(1).FontIfAny()->Size, 12);  // given by the file
}

// A level that names no font draws its marker in the font of its first paragraph's text,
// not in the document's default font (a serif number before sans-serif text) nor in
// "Symbol"; an old-style bullet without a font keeps "Symbol".
TEST_F(RTFListImportTest, MarkerFontFollowsTheText) {
  const int before = sheet.ListStyles.Count();
  const std::string fonts = R"({\fonttbl{\f0\fswiss Arial;}{\f1\ftech\fcharset2 Symbol;}{\f3\froman Times New Roman;})"
                            R"({\f4\fswiss\fcharset204 Verdana;}})";
  // The default font is font 3, so a marker falling back to the document default would show Times
  // New Roman. Paragraph e uses font 3 at level 0 after a, which must not change that level's
  // font.
  ASSERT_EQ(Read(R"({\rtf1\ansi\deff3)" + fonts +
                 R"({\*\listtable{\list\listtemplateid1)"
                 R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}})"
                 R"({\listlevel\levelnfc4\f3{\leveltext\'02\'01.;}})"
                 R"({\listlevel\levelnfc23{\leveltext\'01\'b7;}})"
                 R"({\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}})"
                 R"(\listid10}}{\*\listoverridetable{\listoverride\listid10\listoverridecount0\ls1}})"
                 R"(\pard\ls1\ilvl0\f0 a\par\pard\ls1\ilvl1\f0 b\par\pard\ls1\ilvl2\f0 c\par)"
                 R"(\pard\ls1\ilvl3\f4 d\par\pard\ls1\ilvl0\f3 e\par)"
                 R"(\pard{\*\pn\pnlvlbody\pndec{\pntxta .}}\f4 old\par})"),
            rteOK);
  // There is one list style for list 10 and one for the old-style number.
  ASSERT_EQ(sheet.ListStyles.Count(), before + 2);
  struct Expected {
    const char* name;
    int list, level;
    const char* font;
    TFontCharset charset;
  };
  // Each bullet level takes its paragraph's font rather than Symbol. Font 4 brings charset 204
  // along with its name.
  const Expected cases[] = {
      {"number without a font: its first paragraph's", before, 0, "Arial", ANSI_CHARSET},
      {"number with a font of its own", before, 1, "Times New Roman", ANSI_CHARSET},
      {"8-bit bullet without a font", before, 2, "Arial", ANSI_CHARSET},
      {"Unicode bullet without a font", before, 3, "Verdana", RUSSIAN_CHARSET},
      {"old-style number without \\pnf", before + 1, 0, "Verdana", RUSSIAN_CHARSET},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.name);
    const TPGMarkerFont* font = sheet.ListStyles[c.list].Levels.at(static_cast<std::size_t>(c.level)).FontIfAny();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Name, c.font);
    EXPECT_EQ(font->Charset, c.charset);
  }
}

// Markers in table cells belong to the document's lists; a cell's end settles its marker.
TEST_F(RTFListImportTest, ListParagraphsInTableCells) {
  const int before = sheet.ListStyles.Count();
  // \fs18 applies to the first cell's paragraph, and a later size is never asked for. After the
  // table, "after" continues the same list, while the old-style paragraph starts its own numbering
  // at 1.
  ASSERT_EQ(Read(ListFile(R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}})",
                          R"({\listoverride\listid10\listoverridecount0\ls1})",
                          R"(\trowd\cellx1000\cellx2000\pard\intbl\ls1\fs18 a\cell\pard\intbl\ls1 b\cell\row)"
                          R"(\pard\ls1 after\par\pard{\*\pn\pnlvlbody\pndec}old\par)")),
            rteOK);
  EXPECT_EQ(Shown(), "{[1.]a; [2.]b} | [3.]after | [1]old");
  // 18 half points is 9 points, taken from the paragraph in the first cell.
  EXPECT_EQ(sheet.ListStyles[before].Levels.at(0).FontIfAny()->Size, 9);
}

TEST_F(RTFListImportTest, OtherParagraphModesGiveNoMarkers) {
  const std::string rtf = ListFile(kTwoLevels, R"({\listoverride\listid10\listoverridecount0\ls1})",
                                   R"(\ls1 a\par{\*\pn\pnlvlbody\pndec}b\par)");
  // The same file holds both a list-table paragraph and an old-style one; in neither mode may
  // either become a marker.
  for (TPGReaderStyleMode mode : {pgrsUseClosest, pgrsUseSpecified}) {
    SCOPED_TRACE(mode);
    doc.Clear();
    // before is taken inside the loop, so each mode is checked on its own, against the list styles
    // left by the run before it.
    const int before = sheet.ListStyles.Count();
    props.ParaStyleMode = mode;
    ASSERT_EQ(Read(rtf), rteOK);
    EXPECT_EQ(Shown(), "a | b");
    EXPECT_EQ(sheet.ListStyles.Count(), before);
  }
}

}  // namespace
}  // namespace pagora
