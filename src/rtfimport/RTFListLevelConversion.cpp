// RTF numbering levels as list levels.
#include "rtfimport/RTFListLevelConversion.h"

#include <algorithm>
#include <cstdint>

#include "model/ValueRanges.h"
#include "platform/Charsets.h"
#include "platform/TextCase.h"
#include "rtfimport/RTFBorderConversion.h"

namespace pagora {
namespace {

constexpr int kBulletNumberFormat = 23;  // \levelnfc of a bullet level

int Pixels(int twips, double ppt) { return RoundHalfEven(twips * ppt); }

// Indents are summed from file values: computed in 64 bits, kept to what layout accepts.
int Length(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -kMaxLength, kMaxLength)); }

int FontSize(int points) { return std::clamp(points, 1, kMaxFontSize); }

// The characters a counted text holds after its length character. A count beyond the
// text leaves the group's closing ";" in it, which is no part of the text.
template <typename String>
String CountedBody(const String& text) {
  if (text.empty()) return String();
  const auto count = static_cast<std::size_t>(static_cast<std::make_unsigned_t<typename String::value_type>>(text[0]));
  String body = text.substr(1, count);
  if (body.size() < count && !body.empty() && body.back() == typename String::value_type(';')) body.pop_back();
  return body;
}

std::string EscapePercent(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '%') out += "%%";
    else out.push_back(c);
  }
  return out;
}

// The name of a marker's font; an 8-bit bullet in no font known is taken as "Symbol" bytes.
std::string MarkerFontName(const TPGRTFFont* font) { return font && !font->Name.empty() ? font->Name : "Symbol"; }

// font: the level's font, or null when none is known. Call once the level's type is known.
void SetFont(TPGListLevel& level, const TPGRTFFont* font, int size, TColor color, TFontStyles style) {
  TPGMarkerFont& f = level.Font();
  if (level.ListType == pglstBullet) {
    f.Name = MarkerFontName(font);
    f.Charset = font ? static_cast<TFontCharset>(font->Charset) : SYMBOL_CHARSET;
  } else if (font) {
    // Without a name the model's marker font stays: "Symbol" would draw numbers as symbols.
    if (!font->Name.empty()) f.Name = font->Name;
    f.Charset = static_cast<TFontCharset>(font->Charset);
  }
  f.Size = FontSize(size);
  f.Color = color;
  f.Style = style;
}

// A private-use character that stands for a byte of a symbol font.
bool IsSymbolFontCharacter(char16_t c, const std::string& fontName) {
  if (SameTextNoCase(fontName, "Symbol")) return c >= 0xF0A1 && c <= 0xF0FE;
  if (SameTextNoCase(fontName, "Wingdings")) return c >= 0xF021 && c <= 0xF0FF;
  return false;
}

bool SameFormat(const TPGListLevel& existing, const TPGRTFConvertedLevel& wanted) {
  if (wanted.Level.ListType == pglstUnicodeBullet) return existing.FormatStringW == wanted.Level.FormatStringW;
  return existing.FormatString == wanted.Level.FormatString ||
         (!wanted.AlternativeFormat.empty() && existing.FormatString == wanted.AlternativeFormat);
}

bool SameFontLook(const TPGListLevel& existing, const TPGListLevel& wanted) {
  static const TPGMarkerFont kDefault;
  const TPGMarkerFont& a = existing.FontIfAny() ? *existing.FontIfAny() : kDefault;
  const TPGMarkerFont& b = wanted.FontIfAny() ? *wanted.FontIfAny() : kDefault;
  return a.Style == b.Style && a.Color == b.Color && a.Size == b.Size && SameTextNoCase(a.Name, b.Name);
}

bool SameLook(const TPGListLevel& existing, const TPGRTFConvertedLevel& wanted) {
  const TPGListLevel& w = wanted.Level;
  return existing.ListType == w.ListType && existing.MarkerAlignment == w.MarkerAlignment &&
         existing.LeftIndent == w.LeftIndent && existing.FirstIndent == w.FirstIndent &&
         existing.MarkerIndent == w.MarkerIndent && SameFontLook(existing, w) && SameFormat(existing, wanted);
}

}  // namespace

std::string RTFLevelFormatString(const std::string& levelText, std::string* alternative) {
  std::string out, alt;
  for (const char c : CountedBody(levelText)) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 10) {
      // The level whose number stands here.
      out += code == 0 ? std::string("%s") : "%" + std::to_string(code) + ":s";
      alt += "%" + std::to_string(code) + ":s";
    } else if (c == '%') {
      out += "%%";
      alt += "%%";
    } else {
      out.push_back(c);
      alt.push_back(c);
    }
  }
  if (alternative) *alternative = alt != out ? alt : std::string();
  return out;
}

TPGRTFConvertedLevel ConvertRTFListLevel(const TPGRTFListLevel97& rtf, const TPGRTFFont* font,
                                         const TPGRTFFont* textFont, double ppt) {
  TPGRTFConvertedLevel result;
  TPGListLevel& level = result.Level;
  switch (rtf.NumberFormat) {
    case 1: level.ListType = pglstUpperRoman; break;
    case 2: level.ListType = pglstLowerRoman; break;
    case 3: level.ListType = pglstUpperAlpha; break;
    case 4: level.ListType = pglstLowerAlpha; break;
    case kBulletNumberFormat: level.ListType = pglstBullet; break;
    default: level.ListType = pglstDecimal; break;
  }
  // Word processors draw the marker of a level that names no font in its paragraph's font.
  if (!font) font = textFont;
  if (level.ListType == pglstBullet) {
    // A bullet is shown as it stands: no placeholders, no escapes.
    level.FormatString = CountedBody(rtf.Text);
    if (rtf.HasUnicodeText) {
      const std::u16string text = CountedBody(rtf.UnicodeText);
      if (text.size() == 1 && IsSymbolFontCharacter(text[0], MarkerFontName(font))) {
        level.FormatString = std::string(1, static_cast<char>(text[0] - 0xF000));
      } else {
        level.ListType = pglstUnicodeBullet;
        level.FormatString = TPGListLevel().FormatString;
        level.FormatStringW = text;
      }
    }
  } else {
    level.FormatString = RTFLevelFormatString(rtf.Text, &result.AlternativeFormat);
  }
  SetFont(level, font, rtf.Char.Size, rtf.Char.Color,
          TFontStyles{}
              .Set(fsBold, rtf.Char.Bold)
              .Set(fsItalic, rtf.Char.Italic)
              .Set(fsUnderline, rtf.Char.Underline)
              .Set(fsStrikeOut, rtf.Char.StrikeOut));
  switch (rtf.Justification) {
    case 1: level.MarkerAlignment = pgmaCenter; break;
    case 2: level.MarkerAlignment = pgmaRight; break;
    default: level.MarkerAlignment = pgmaLeft; break;
  }
  const std::int64_t left = Pixels(rtf.LeftIndent, ppt);
  level.LeftIndent = Length(left);
  level.MarkerIndent = Length(Pixels(rtf.FirstIndent, ppt) + left);
  // Without a tab stop the text starts at the left indent, after the hanging marker.
  level.FirstIndent = rtf.Tab != 0 ? Length(Pixels(rtf.Tab, ppt) - left) : 0;
  level.StartFrom = rtf.StartAt;
  if (rtf.NoRestart) level.Options.Exclude(pgloLevelReset);
  if (rtf.Legal) level.Options.Include(pgloLegalStyleNumbering);
  return result;
}

TPGRTFConvertedLevel ConvertRTFOldStyleLevel(const TPGRTFMarkerProperties& n, const TPGRTFParaProperties& para,
                                             const TPGRTFFont* font, const TPGRTFFont* textFont, TColor color,
                                             int fallbackSize, double ppt) {
  TPGRTFConvertedLevel result;
  TPGListLevel& level = result.Level;
  // A body-text level without a number type is a bullet too.
  const bool bullet = n.Level == 11 || (n.Level == 10 && !n.HasNumberType);
  if (bullet) {
    level.ListType = pglstBullet;
    level.FormatString = n.TextBefore;
  } else {
    switch (n.NumberType) {
      case 1: level.ListType = pglstUpperAlpha; break;
      case 2: level.ListType = pglstUpperRoman; break;
      case 3: level.ListType = pglstLowerAlpha; break;
      case 4: level.ListType = pglstLowerRoman; break;
      default: level.ListType = pglstDecimal; break;
    }
    level.FormatString = EscapePercent(n.TextBefore) + "%s" + EscapePercent(n.TextAfter);
    result.AlternativeFormat = EscapePercent(n.TextBefore) + "%0:s" + EscapePercent(n.TextAfter);
  }
  level.MarkerAlignment = bullet ? pgmaLeft : n.Alignment == 1 ? pgmaRight : n.Alignment == 2 ? pgmaCenter : pgmaLeft;

  const std::int64_t l = Pixels(para.LeftIndent, ppt), f = Pixels(para.FirstIndent, ppt);
  const std::int64_t i = Pixels(n.Indent, ppt), s = Pixels(n.Space, ppt);
  const std::int64_t first = n.Hanging ? std::max(s, f + i) : std::max<std::int64_t>(0, std::max(i, s) + f);
  std::int64_t marker = l + f;
  if (level.MarkerAlignment == pgmaRight) marker = first + l;
  else if (level.MarkerAlignment == pgmaCenter) marker = (l + f + first + l) / 2;
  level.LeftIndent = Length(l);
  level.FirstIndent = Length(first);
  level.MarkerIndent = Length(marker);

  const int size = n.FontSize > 0 ? RoundHalfEven(n.FontSize / 2.0) : fallbackSize;
  // Numbers without a \pnf font are in the paragraph's font; a bullet's text is "Symbol"
  // bytes unless a font is named.
  SetFont(level, font || bullet ? font : textFont, size, color,
          TFontStyles{}
              .Set(fsBold, n.Bold)
              .Set(fsItalic, n.Italic)
              .Set(fsUnderline, n.Underline != 0)
              .Set(fsStrikeOut, n.StrikeOut));
  return result;
}

bool SameAsRTFLevel(const TPGListLevel& existing, const TPGRTFConvertedLevel& wanted) {
  const TPGListLevel& w = wanted.Level;
  return SameLook(existing, wanted) && existing.StartFrom == w.StartFrom &&
         existing.Options.Contains(pgloLevelReset) == w.Options.Contains(pgloLevelReset) &&
         existing.Options.Contains(pgloLegalStyleNumbering) == w.Options.Contains(pgloLegalStyleNumbering);
}

bool SameAsRTFOldStyleLevel(const TPGListLevel& existing, const TPGRTFConvertedLevel& wanted) {
  return SameLook(existing, wanted);
}

}  // namespace pagora
