// The advanced font form as a model: what it shows and returns. A property whose bit is clear
// is undetermined (mixed in the selection, or left empty by the user).
#pragma once

#include <cstdint>
#include <string>

#include "model/StyleTypes.h"
#include "platform/Charsets.h"
#include "platform/Colors.h"
#include "platform/EnumSet.h"

namespace pagora {

enum TPGFontExProperty : std::uint8_t {
  pgfeFontName,
  pgfeSize,
  pgfeCharset,
  pgfeBold,
  pgfeItalic,
  pgfeUnderline,
  pgfeStrikeOut,
  pgfeOverline,
  pgfeAllCaps,
  pgfeVShift,
  pgfeColor,
  pgfeCharScale,
  pgfeCharSpacing,
};
using TPGFontExProperties = TSet<TPGFontExProperty, std::uint16_t>;
inline constexpr TPGFontExProperties kAllFontExProperties = TPGFontExProperties::FromRaw(0x1FFF);

struct TPGFontFormModel {
  TPGFontExProperties Valid = kAllFontExProperties;
  std::string FontName = "Arial";
  int Size = 10;
  TFontCharset Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;
  TFontStyles Style;
  TPGFontStyles StyleEx;
  int VShift = 0;          // percent of the height; negative: down
  int CharScale = 100;     // percent
  int CharSpacing = 0;     // pixels; negative: condensed
  std::string SampleText;  // UTF-8, the selection up to its first line break
};

}  // namespace pagora
