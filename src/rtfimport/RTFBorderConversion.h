// Turns an RTF border side (its kind and width in twips) into the border style, line
// width and inner width of a paragraph border.
#pragma once

#include "model/StyleTypes.h"

namespace pagora {

struct TPGConvertedBorder {
  TPGBorderStyle Style = pgbNone;
  int Width = 0;
  int InternalWidth = 0;
};

// farSide: the right or bottom side of the box (thick-thin kinds mirror there).
// pixelsPerTwip: screen pixels per inch / 1440.
[[nodiscard]] TPGConvertedBorder ConvertRTFBorder(int kind, int widthTwips, bool farSide, double pixelsPerTwip);

// Rounds to the nearest integer, halves to the even neighbour, clamped to the int range.
[[nodiscard]] int RoundHalfEven(double value) noexcept;

}  // namespace pagora
