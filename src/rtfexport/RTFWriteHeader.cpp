// The RTF header: the font and colour tables built from the style sheet and the document,
// the style sheet, and the character and paragraph formatting of styles.
#include <algorithm>

#include "model/BreakItem.h"
#include "model/CPGData.h"
#include "model/FontInfo.h"
#include "model/ListInfo.h"
#include "model/PGStyle.h"
#include "model/ParaInfo.h"
#include "platform/IntMath.h"
#include "rtfexport/RTFStyleNames.h"
#include "rtfexport/RTFWriteSession.h"
#include "rtfexport/RTFWriteTables.h"
#include "rtfexport/RTFWriteText.h"
#include "rtfexport/RTFWriter.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {

// The colours of the highlight numbers 1 to 16, which readers take from these entries.
constexpr TColor kHighlightColors[] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
                                       0x800000, 0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0};

// A level without a font of its own gets a default-constructed one. It is a function-local static,
// so the reference returned stays valid.
const TPGMarkerFont& MarkerFontOf(const TPGListLevel& level) {
  static const TPGMarkerFont kDefault;
  const TPGMarkerFont* font = level.FontIfAny();
  return font ? *font : kDefault;
}

std::string Num(std::int64_t value) { return std::to_string(value); }

// Calls add for the colours of the non-text items in data. Duplicates are passed on, and AddColor
// drops them.
void CollectItemColorsIn(const TCustomPGData& data, const std::function<void(TColor)>& add) {
  for (int n = 0; n < data.CountItems(); ++n) {
    const TCustomPGItemInfo& item = data.ItemAt(n);
    if (item.IsText()) continue;  // its colours are its style's
    // A table's colours take in its cells' content, nested tables included: walking its cells
    // again here would go through each nested level twice as often as the one around it.
    if (const auto* table = dynamic_cast<const TPGTableItemInfo*>(&item)) {
      CollectTableColors(*table, add);
      continue;
    }
    if (const auto* rule = dynamic_cast<const TPGBreakItemInfo*>(&item)) add(rule->Color);
    // Sub-documents of other items are walked recursively, skipping null ones, so the colours of
    // their items reach the table too.
    for (const TCustomPGData* sub : item.SubDocuments())
      if (sub) CollectItemColorsIn(*sub, add);
  }
}

}  // namespace

// ---------------------------------------------------------------- preparation

int TPGRTFWriteSession::AddFont(const std::string& name, TFontCharset charset) {
  // A font is shared only when both its name and its charset match, so one face in two charsets
  // takes two entries. The index returned is the \f number written in the font table.
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i].first == name && fonts_[i].second == charset) return static_cast<int>(i);
  fonts_.emplace_back(name, charset);
  return static_cast<int>(fonts_.size()) - 1;
}

TFontCharset TPGRTFWriteSession::WrittenCharset(TFontCharset charset) const {
  if (charset != DEFAULT_CHARSET) return charset;
  // DEFAULT_CHARSET is replaced by the charset of the system ANSI code page when that code page
  // maps to a specific one. Otherwise it stays DEFAULT_CHARSET.
  const TFontCharset exact = CodePageToCharset(ResolveCodePage(CP_ACP));
  return exact == DEFAULT_CHARSET ? charset : exact;
}

void TPGRTFWriteSession::CollectFonts() {
  const TFontInfos& styles = style_.TextStyles;
  // textStyleFonts_ gives each text style its font table index for WriteCharFormatting. Text-style
  // fonts are added first, so style 0's font is \f0, the font that \deff0 in the header names as
  // the default.
  textStyleFonts_.resize(static_cast<std::size_t>(styles.Count()));
  for (int i = 0; i < styles.Count(); ++i)
    textStyleFonts_[static_cast<std::size_t>(i)] = AddFont(styles[i].FontName, WrittenCharset(styles[i].Charset));
  for (int l = 0; l < style_.ListStyles.Count(); ++l)
    for (const TPGListLevel& level : style_.ListStyles[l].Levels)
      if (IsTextMarkerType(level.ListType)) {
        const TPGMarkerFont& font = MarkerFontOf(level);
        AddFont(font.Name, WrittenCharset(font.Charset));
      }
}

// Looks up a marker font that CollectFonts added, comparing the charset as written. When the font
// is not in the table it falls back to 0, the first font.
int TPGRTFWriteSession::FontIndexOfMarker(const TPGMarkerFont& font) const {
  const TFontCharset charset = WrittenCharset(font.Charset);
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i].first == font.Name && fonts_[i].second == charset) return static_cast<int>(i);
  return 0;
}

void TPGRTFWriteSession::AddColor(TColor color) {
  // clNone means no colour and never takes an entry. Dropping duplicates gives every colour
  // exactly one index.
  if (color == clNone) return;
  if (std::find(colors_.begin(), colors_.end(), color) == colors_.end()) colors_.push_back(color);
}

void TPGRTFWriteSession::CollectColors() {
  // Entry 0 is clWindowText, the reader's automatic colour. Entries 1 to 16 are the highlight
  // colours at fixed positions, so highlight number n is table index n. All other colours follow
  // from index 17 on.
  colors_.assign(1, clWindowText);
  colors_.insert(colors_.end(), std::begin(kHighlightColors), std::end(kHighlightColors));
  for (int i = 0; i < style_.TextStyles.Count(); ++i) {
    const TFontInfo& f = style_.TextStyles[i];
    AddColor(f.Color);
    AddColor(f.BackColor);
    AddColor(f.HoverColor);
    AddColor(f.HoverBackColor);
  }
  for (int i = 0; i < style_.ParaStyles.Count(); ++i) {
    const TParaInfo& p = style_.ParaStyles[i];
    // A border's colour is collected only when the border has a style, as WriteBorder writes
    // nothing for pgbNone.
    if (p.Border.Style != pgbNone) AddColor(p.Border.Color);
    AddColor(p.Background.Color);
  }
  for (int l = 0; l < style_.ListStyles.Count(); ++l)
    for (const TPGListLevel& level : style_.ListStyles[l].Levels)
      if (IsTextMarkerType(level.ListType)) AddColor(MarkerFontOf(level).Color);
  CollectItemColorsIn(data_, [this](TColor c) { AddColor(c); });
  // A clWindow background takes no entry in the table.
  if (settings_.BackgroundColor != clWindow) AddColor(settings_.BackgroundColor);
}

int TPGRTFWriteSession::ColorIndex(TColor color) const {
  if (color == clWindowText) return 0;
  // The search starts at 1, so clWindowText is always 0. A colour that is also a highlight colour
  // gets its highlight index: black gives 1, not 0.
  const auto it = std::find(colors_.begin() + 1, colors_.end(), color);
  return it == colors_.end() ? 0 : static_cast<int>(it - colors_.begin());
}

int TPGRTFWriteSession::TwipsOf(std::int64_t pixels) const {
  // The product is rounded and then clamped to the int32 range, so very large pixel counts
  // saturate instead of overflowing. For example, 100 pixels at 15 twips per pixel gives 1500.
  return static_cast<int>(
      std::clamp<std::int64_t>(Round(static_cast<double>(pixels) * twipsPerPixel_), INT32_MIN, INT32_MAX));
}

// A style number out of range falls back to style 0.
int TPGRTFWriteSession::ValidTextStyle(int styleNo) const {
  return style_.TextStyles.IsValidIndex(styleNo) ? styleNo : 0;
}

int TPGRTFWriteSession::ValidParaStyle(int paraNo) const { return style_.ParaStyles.IsValidIndex(paraNo) ? paraNo : 0; }

const TFontInfo& TPGRTFWriteSession::TextStyle(int styleNo) const { return style_.TextStyles[ValidTextStyle(styleNo)]; }

// ---------------------------------------------------------------- header

void TPGRTFWriteSession::WriteHeader() {
  // Text style 0's charset picks \deflang. WriteLanguage later leaves out \lang for text of that
  // same charset.
  const TFontCharset baseCharset = style_.TextStyles.Count() > 0 ? style_.TextStyles[0].Charset : DEFAULT_CHARSET;
  out_ += "{\\rtf1\\ansi\\ansicpg" + Num(ansiCodePage_) + "\\uc1\\deff0";
  if (const int lang = CharsetToLanguage(baseCharset); lang != 0)
    out_ += "\\deflang" + Num(lang) + "\\deflangfe" + Num(lang);
  const TPGBiDiMode direction = data_.GetBiDiMode();
  // Any other direction mode writes no document direction keyword.
  if (direction == pgbdLeftToRight) out_ += "\\ltrdoc";
  if (direction == pgbdRightToLeft) out_ += "\\rtldoc";

  out_ += "{\\fonttbl";
  // A font's position in fonts_ is its \f number, so the indices from AddFont and textStyleFonts_
  // match what is written here.
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    out_ += "{\\f" + Num(static_cast<int>(i)) + "\\fnil\\fcharset" + Num(fonts_[i].second) + " " +
            RTFFontName(fonts_[i].first) + ";}";
  out_ += "}";

  out_ += "{\\colortbl;";
  // The loop starts at 1 because entry 0 is the bare ";" just after \colortbl. That means
  // clWindowText is never written as an RGB value. ColorToRGB turns system colours into RGB
  // values.
  for (std::size_t i = 1; i < colors_.size(); ++i) {
    const TColor rgb = ColorToRGB(colors_[i]);
    out_ += "\\red" + Num(static_cast<int>(GetRValue(rgb))) + "\\green" + Num(static_cast<int>(GetGValue(rgb))) +
            "\\blue" + Num(static_cast<int>(GetBValue(rgb))) + ";";
  }
  out_ += "}";

  // The style sheet is optional. The list tables and the document-level extra code are always
  // written.
  if (HasOption(pgrtfSaveStyleSheet)) WriteStyleSheet();
  WriteListTables();
  WriteExtra(pg_rtfs_Doc, nullptr, 0, false);
  out_ += "\r\n";
  out_ += HasOption(pgrtfDuplicateUnicode) ? "\\uc1" : "\\uc0";
}

void TPGRTFWriteSession::WriteStyleSheet() {
  out_ += "{\\stylesheet";
  const int paraCount = style_.ParaStyles.Count();
  std::vector<std::string> names;
  // Paragraph and text style names go into one list, so they are made unique across both kinds.
  // Text style j takes entry paraCount + j.
  for (int i = 0; i < paraCount; ++i) names.push_back(style_.ParaStyles[i].StyleName);
  for (int j = 0; j < style_.TextStyles.Count(); ++j) names.push_back(style_.TextStyles[j].StyleName);
  names = UniqueRTFStyleNames(names);
  for (int i = 0; i < paraCount; ++i) {
    out_ += "{\\s" + Num(i);
    WriteParaFormatting(i, true, nullptr);
    out_ += names[static_cast<std::size_t>(i)] + ";}";
  }
  for (int j = 0; j < style_.TextStyles.Count(); ++j) {
    // Character styles are numbered after the paragraph styles, so \s and \cs numbers never
    // collide. With 3 paragraph styles, text style 0 is \cs3.
    out_ += "{\\*\\cs" + Num(j + paraCount);
    WriteCharFormatting(j, true);
    out_ += names[static_cast<std::size_t>(paraCount + j)] + ";}";
  }
  out_ += "}";
}

void TPGRTFWriteSession::WriteExtra(TPGRTFSaveArea area, const TCustomPGInfo* style, int number, bool inStyleSheet) {
  // Without a handler, nothing extra is written.
  if (!settings_.OnSaveRTFExtra) return;
  std::string code;
  settings_.OnSaveRTFExtra(area, style, number, inStyleSheet, code);
  out_ += code;
}

void TPGRTFWriteSession::WriteLanguage(TFontCharset charset) {
  if (charset == DEFAULT_CHARSET) return;
  // \lang is left out when the charset is the default or the base charset that \deflang already
  // covers.
  if (style_.TextStyles.Count() > 0 && charset == style_.TextStyles[0].Charset) return;
  if (const int lang = CharsetToLanguage(charset); lang != 0) out_ += "\\lang" + Num(lang);
}

// ---------------------------------------------------------------- formatting

void TPGRTFWriteSession::WriteCharFormatting(int styleNo, bool inStyleSheet) {
  const int s = ValidTextStyle(styleNo);
  // With no text styles, only the space that ends the control words is written.
  if (style_.TextStyles.Count() == 0) {
    out_ += ' ';
    return;
  }
  const TFontInfo& f = style_.TextStyles[s];
  // This needs textStyleFonts_ as filled by CollectFonts, so CollectFonts must have run first.
  out_ += "\\f" + Num(textStyleFonts_[static_cast<std::size_t>(s)]);
  if (f.Style.Contains(fsBold)) out_ += "\\b";
  if (f.Style.Contains(fsItalic)) out_ += "\\i";
  if (f.Style.Contains(fsUnderline)) out_ += "\\ul";
  if (f.Style.Contains(fsStrikeOut)) out_ += "\\strike";
  if (f.VShift < 0) out_ += "\\sub";
  if (f.VShift > 0) out_ += "\\super";
  if (f.CharScale != 100) out_ += "\\charscalex" + Num(f.CharScale);
  if (f.CharSpacing != 0) out_ += "\\expndtw" + Num(Twips(f.CharSpacing));
  if (f.StyleEx.Contains(pgfsAllCaps)) out_ += "\\caps";
  if (f.BiDiMode == pgbdLeftToRight) out_ += "\\ltrch";
  if (f.BiDiMode == pgbdRightToLeft) out_ += "\\rtlch";
  WriteLanguage(f.Charset);
  // Readers halve the size of raised and lowered text.
  out_ += "\\fs" + Num(std::int64_t{f.Size} * (f.VShift != 0 ? 4 : 2));
  // A colour missing from the table writes index 0, the automatic colour.
  if (f.BackColor != clNone) out_ += "\\chcbpat" + Num(ColorIndex(f.BackColor));
  // clWindowText is left to the reader's automatic colour, so \cf is not written for it.
  if (f.Color != clWindowText) out_ += "\\cf" + Num(ColorIndex(f.Color));
  WriteExtra(pg_rtfs_TextStyle, &f, s, inStyleSheet);
  out_ += ' ';
}

void TPGRTFWriteSession::WriteParaFormatting(int paraNo, bool inStyleSheet, const TPGListLevel* markerLevel) {
  if (style_.ParaStyles.Count() == 0) {
    out_ += ' ';
    return;
  }
  const int p = ValidParaStyle(paraNo);
  const TParaInfo& para = style_.ParaStyles[p];
  // Only percent spacing above 100 is written. For example, 150 gives \sl360\slmult1, because 240
  // is single spacing when \slmult1 is set.
  if (para.LineSpacingType == pglsPercent && para.LineSpacing > 100)
    out_ += "\\sl" + Num(std::int64_t{para.LineSpacing} * 240 / 100) + "\\slmult1";
  if (para.Options.Contains(pgpaoKeepLinesTogether)) out_ += "\\keep";
  if (para.Options.Contains(pgpaoKeepWithNext)) out_ += "\\keepn";
  if (markerLevel) {
    // Indents come from the list level. \fi is the marker indent minus the left indent: with
    // LeftIndent 24 and MarkerIndent 0 at 15 twips per pixel, that is \li360\fi-360. The tab stop
    // is at FirstIndent + LeftIndent. The sums are taken in 64 bits before TwipsOf clamps them.
    out_ += "\\li" + Num(Twips(markerLevel->LeftIndent)) + "\\fi" +
            Num(TwipsOf(std::int64_t{markerLevel->MarkerIndent} - markerLevel->LeftIndent)) + "\\jclisttab\\tx" +
            Num(TwipsOf(std::int64_t{markerLevel->FirstIndent} + markerLevel->LeftIndent));
  } else {
    out_ += "\\fi" + Num(Twips(para.FirstIndent)) + "\\li" + Num(Twips(para.LeftIndent));
  }
  static constexpr const char* kAlignment[] = {"l", "r", "c", "j"};
  // kAlignment is indexed by the enum value. Any value past pgaJustify writes \ql.
  out_ += std::string("\\q") + kAlignment[para.Alignment <= pgaJustify ? para.Alignment : 0];
  out_ += "\\ri" + Num(Twips(para.RightIndent)) + "\\sb" + Num(Twips(para.SpaceBefore)) + "\\sa" +
          Num(Twips(para.SpaceAfter));
  if (para.BiDiMode == pgbdLeftToRight) out_ += "\\ltrpar";
  if (para.BiDiMode == pgbdRightToLeft) out_ += "\\rtlpar";
  if (para.Background.Color != clNone) out_ += "\\cbpat" + Num(ColorIndex(para.Background.Color));
  WriteBorder(para.Border);
  if (!inStyleSheet) {
    // Body paragraphs always state their nesting level, 0 outside tables. \intbl is added only at
    // level 1.
    out_ += "\\itap" + Num(nesting_);
    if (nesting_ == 1) out_ += "\\intbl";
  }
  WriteExtra(pg_rtfs_ParaStyle, &para, p, inStyleSheet);
  out_ += ' ';
}

void TPGRTFWriteSession::WriteBorder(const TPGBorder& border) {
  // Nothing is written for a border without a style or without a colour.
  if (border.Style == pgbNone || border.Color == clNone) return;
  out_ += "\\brdrbtw";
  const bool thick = border.Style == pgbThickInside || border.Style == pgbThickOutside;
  const std::string tail = "\\brdrcf" + Num(ColorIndex(border.Color)) + "\\brdrw" +
                           Num(TwipsOf(std::int64_t{border.Width} * (thick ? 2 : 1)));
  auto styleWord = [&](bool farSide) -> std::string {
    switch (border.Style) {
      case pgbDouble: return "db";
      case pgbTriple: return "triple";
      // The two thick-thin words swap between the near sides (left, top) and the far sides (right,
      // bottom), and the inside and outside styles swap them the opposite way.
      case pgbThickInside: return farSide ? "tnthmg" : "thtnmg";
      case pgbThickOutside: return farSide ? "thtnmg" : "tnthmg";
      default: return "s";
    }
  };
  auto side = [&](bool visible, const char* word, int offset, bool farSide) {
    if (!visible) return;
    // Each visible side writes its keyword, its spacing from the text (\brsp), its line style and
    // the shared colour and width.
    out_ += std::string("\\") + word + "\\brsp" + Num(Twips(offset)) + "\\brdr" + styleWord(farSide) + tail;
  };
  side(border.VisibleBorders.Left, "brdrl", border.BorderOffsets.Left, false);
  side(border.VisibleBorders.Top, "brdrt", border.BorderOffsets.Top, false);
  side(border.VisibleBorders.Right, "brdrr", border.BorderOffsets.Right, true);
  side(border.VisibleBorders.Bottom, "brdrb", border.BorderOffsets.Bottom, true);
}

}  // namespace pagora
