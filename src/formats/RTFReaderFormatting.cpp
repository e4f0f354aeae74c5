// Character, paragraph, border, section and document property words.
#include <algorithm>

#include "formats/RTFReader.h"

namespace pagora {
namespace {

// Sizes in half points become points, halves going to the even neighbour.
int HalfPointsToPoints(int halfPoints) {
  // Clamps to 0..32767, then rounds halves to even: 21 half points gives 10, 23 gives 12 and 24
  // gives 12.
  const int h = std::clamp(halfPoints, 0, 32767);
  const int whole = h / 2;
  return (h % 2 != 0 && whole % 2 != 0) ? whole + 1 : whole;
}

}  // namespace

int TPGRTFReader::FontIndexOf(int number) const { return fonts_.IndexOf(number); }

// An index outside the table, or an entry stored as clWindowText, yields the caller's automatic
// colour.
TColor TPGRTFReader::ColorAt(int index, TColor automatic) const {
  if (index < 0 || index >= static_cast<int>(colors_.size())) return automatic;
  const TColor c = colors_[static_cast<std::size_t>(index)];
  return c == clWindowText ? automatic : c;
}

TColor TPGRTFReader::HighlightColor(int value) const {
  // In colour-table mode the value indexes the document's colours. Otherwise values 1 to 16 pick
  // from a fixed table, and anything else, including 0, gives clNone.
  if (ConvertHighlight == rtf_hl_ColorTable) return ColorAt(value, clNone);
  static constexpr TColor kFixed[] = {clNone,   0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF,
                                      0x0000FF, 0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000,
                                      0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0};
  return value >= 1 && value <= 16 ? kFixed[value] : clNone;
}

// Writes into c rather than straight into the group, so the caller chooses which properties
// change. s is only read for the default font and language.
void TPGRTFReader::CharWord(TPGRTFCharProperties& c, TRTFWord word, int value, bool hasParam) {
  const TPGRTFReaderState& s = S();
  switch (word) {
    // Toggles turn off on a zero value and on for any other value.
    case TRTFWord::b: c.Bold = value != 0; break;
    case TRTFWord::i: c.Italic = value != 0; break;
    case TRTFWord::ul:
    case TRTFWord::uld:
    case TRTFWord::uldb:
    case TRTFWord::uldash:
    case TRTFWord::ulw:
    case TRTFWord::ulwave:
    // All the underline kinds set the same single flag.
    case TRTFWord::ulth: c.Underline = value != 0; break;
    case TRTFWord::ulnone: c.Underline = false; break;
    case TRTFWord::strike:
    case TRTFWord::striked: c.StrikeOut = value != 0; break;
    case TRTFWord::caps: c.AllCaps = value != 0; break;
    case TRTFWord::v: c.Hidden = value != 0; break;
    case TRTFWord::fs: c.Size = HalfPointsToPoints(value); break;
    case TRTFWord::f: {
      const int index = FontIndexOf(value);
      // An unknown font number falls back to the index of the default font.
      c.FontIndex = index >= 0 ? index : FontIndexOf(s.DefFont);
      break;
    }
    // Text colour uses clWindowText as its automatic value, while the background words use clNone.
    case TRTFWord::cf: c.Color = ColorAt(value, clWindowText); break;
    case TRTFWord::chcbpat:
    case TRTFWord::cb: c.BackColor = ColorAt(value, clNone); break;
    case TRTFWord::highlight:
      // In rtf_hl_Ignore mode, highlight leaves the background as it was.
      if (ConvertHighlight != rtf_hl_Ignore) c.BackColor = HighlightColor(value);
      break;
    // Without a parameter the scale is 100, and it is kept from 1 to 1000.
    case TRTFWord::charscalex: c.HScale = std::clamp(hasParam ? value : 100, 1, 1000); break;
    case TRTFWord::expndtw: c.Spacing = std::clamp(value, -32767, 32767); break;
    case TRTFWord::sub:
    case TRTFWord::super:
    // The vertical-shift words carry their shift as the value.
    case TRTFWord::nosupersub: c.VShift = value; break;
    case TRTFWord::lang: c.Language = value; break;
    // plain resets to the document's default font and language.
    case TRTFWord::plain: c.Reset(FontIndexOf(s.DefFont), s.DefLanguage); break;
    case TRTFWord::cs: c.StyleNo = value; break;
    default: break;
  }
}

void TPGRTFReader::ParaWord(TRTFWord word, int value) {
  TPGRTFParaProperties& p = S().Para;
  switch (word) {
    case TRTFWord::li:
    case TRTFWord::lin: p.LeftIndent = value; break;
    case TRTFWord::ri:
    case TRTFWord::rin: p.RightIndent = value; break;
    case TRTFWord::fi: p.FirstIndent = value; break;
    case TRTFWord::sb: p.SpaceBefore = value; break;
    case TRTFWord::sa: p.SpaceAfter = value; break;
    case TRTFWord::sl: p.LineSpacing = value; break;
    case TRTFWord::slmult: p.LineSpacingMultiple = value; break;
    case TRTFWord::ql:
    case TRTFWord::qr:
    case TRTFWord::qc:
    // The alignment words carry their kind as the value.
    case TRTFWord::qj: p.Alignment = value; break;
    case TRTFWord::keep: p.KeepTogether = value != 0; break;
    case TRTFWord::keepn: p.KeepWithNext = value != 0; break;
    case TRTFWord::intbl: p.InTable = value != 0; break;
    case TRTFWord::itap:
      // Each level opens a table: the level is bounded as table nesting is.
      p.NestingLevel = std::clamp(value, 0, kMaxRTFTableDepth);
      // A positive level also marks the paragraph as in a table.
      if (p.NestingLevel > 0) p.InTable = true;
      break;
    case TRTFWord::ls: p.ListOverride = value; break;
    // The level is kept from 0 to kMaxRTFListLevels - 1, matching the number of levels a list may
    // hold.
    case TRTFWord::ilvl: p.ListLevel = std::clamp(value, 0, kMaxRTFListLevels - 1); break;
    case TRTFWord::cbpat: p.Background = ColorAt(value, clNone); break;
    case TRTFWord::cfpat: p.PatternColor = ColorAt(value, clNone); break;
    // Shading is kept from 0 to 10000.
    case TRTFWord::shading: p.Shading = std::clamp(value, 0, 10000); break;
    case TRTFWord::absnoovrlp: p.NoOverlap = value != 0; break;
    case TRTFWord::pard: p.Reset(); break;
    case TRTFWord::s: p.StyleNo = value; break;
    default: break;
  }
}

void TPGRTFReader::BorderWord(TRTFWord word, int value) {
  TPGRTFReaderState& s = S();
  // The side words point later border words at the paragraph and select the side by their value. A
  // value outside 0 to 3 makes the following width, colour, space and style words ignored.
  if (word == TRTFWord::brdrl || word == TRTFWord::brdrt || word == TRTFWord::brdrr || word == TRTFWord::brdrb) {
    s.BorderTarget = rtf_bt_Paragraph;
    s.Para.Border.CurrentSide = value;
    return;
  }
  // Other words go to the paragraph, the row or the row's current cell, according to the target
  // last set.
  TPGRTFParaBorder& border = s.BorderTarget == rtf_bt_Paragraph ? s.Para.Border
                             : s.BorderTarget == rtf_bt_Row     ? MutableRow().Border
                                                                : MutableRow().CurrentCell.Border;
  if (border.CurrentSide < 0 || border.CurrentSide > 3) return;
  TPGRTFBorderSide& side = border.Sides[static_cast<std::size_t>(border.CurrentSide)];
  switch (word) {
    case TRTFWord::brdrw: side.Width = std::clamp(value, 0, 32767); break;
    case TRTFWord::brdrcf: side.Color = ColorAt(value, clWindowText); break;
    case TRTFWord::brsp: side.Space = std::clamp(value, 0, 32767); break;
    default: side.Style = value; break;  // the style words carry their kind as the value
  }
}

void TPGRTFReader::SectionWord(TRTFWord word, int value) {
  TPGRTFSectionProperties& sec = S().Section;
  switch (word) {
    // sectd starts the section over from default properties.
    case TRTFWord::sectd: sec = TPGRTFSectionProperties{}; break;
    // The column count is kept from 1 to 100.
    case TRTFWord::cols: sec.Columns = std::clamp(value, 1, 100); break;
    case TRTFWord::pgnx: sec.PageNumberX = value; break;
    case TRTFWord::pgny: sec.PageNumberY = value; break;
    case TRTFWord::headery: sec.HeaderY = value; break;
    case TRTFWord::footery: sec.FooterY = value; break;
    case TRTFWord::sbknone:
    case TRTFWord::sbkcol:
    case TRTFWord::sbkeven:
    case TRTFWord::sbkodd:
    case TRTFWord::sbkpage: sec.BreakKind = value; break;
    default: sec.PageNumberFormat = value; break;  // \pgndec ... \pgnlcltr
  }
}

void TPGRTFReader::DocumentWord(TRTFWord word, int value) {
  TPGRTFReaderState& s = S();
  TPGRTFDocProperties& doc = s.Doc;
  switch (word) {
    case TRTFWord::paperw: doc.PaperWidth = value; break;
    case TRTFWord::paperh: doc.PaperHeight = value; break;
    case TRTFWord::margl: doc.MarginLeft = value; break;
    case TRTFWord::margr: doc.MarginRight = value; break;
    case TRTFWord::margt: doc.MarginTop = value; break;
    case TRTFWord::margb: doc.MarginBottom = value; break;
    case TRTFWord::pgnstart: doc.FirstPageNumber = value; break;
    case TRTFWord::facingp: doc.FacingPages = true; break;
    case TRTFWord::landscape: doc.Landscape = true; break;
    case TRTFWord::deff:
      s.DefFont = value;
      // The current font is filled only when none was chosen yet, so an explicit \f before deff is
      // kept.
      if (s.Char.FontIndex < 0) s.Char.FontIndex = FontIndexOf(value);
      break;
    case TRTFWord::deflang: s.DefLanguage = value; break;
    case TRTFWord::ansicpg:
      // A code page that is not positive is ignored.
      if (value > 0) codePage_ = value;
      break;
    // ansi falls back to DefCodePage.
    case TRTFWord::ansi: codePage_ = DefCodePage; break;
    case TRTFWord::mac:
    case TRTFWord::pc:
    // mac, pc and pca take the code page from their value.
    case TRTFWord::pca: codePage_ = value; break;
    default: break;
  }
}

}  // namespace pagora
