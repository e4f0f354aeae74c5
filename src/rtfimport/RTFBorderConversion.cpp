// Border kinds of RTF to the three-value border model.
#include "rtfimport/RTFBorderConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pagora {
namespace {

// The kind numbers the reader gives the \brdr... words.
enum : int {
  kNone = 0,
  kThick = 2,
  kDouble = 4,
  kHair = 7,
  kTriple = 11,
  kThinThickSmall = 12,
  kThickThinSmall = 13,
  kThinThickThinSmall = 14,
  kThinThickMedium = 15,
  kThickThinMedium = 16,
  kThinThickThinMedium = 17,
  kThinThickLarge = 18,
  kThickThinLarge = 19,
  kThinThickThinLarge = 20,
  kWavyDouble = 22,
};

}  // namespace

int RoundHalfEven(double value) noexcept {
  if (std::isnan(value)) return 0;
  const double r = std::nearbyint(value);  // the default rounding mode sends halves to even
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

TPGConvertedBorder ConvertRTFBorder(int kind, int widthTwips, bool farSide, double pixelsPerTwip) {
  const double w = std::max(widthTwips, 0) * pixelsPerTwip;
  TPGConvertedBorder b;
  const TPGBorderStyle thinOutside = farSide ? pgbThickInside : pgbThickOutside;
  const TPGBorderStyle thickOutside = farSide ? pgbThickOutside : pgbThickInside;
  switch (kind) {
    case kNone: return b;
    case kThick: b = {pgbSingle, RoundHalfEven(2 * w), 0}; break;
    case kHair: b = {pgbSingle, 1, 0}; break;
    case kDouble:
    case kWavyDouble:
      b.Style = pgbDouble;
      b.Width = RoundHalfEven(w);
      b.InternalWidth = 2 * b.Width - 1;
      break;
    case kTriple:
      b.Style = pgbTriple;
      b.Width = RoundHalfEven(w);
      b.InternalWidth = 2 * b.Width - 1;
      break;
    case kThinThickThinSmall:
      b.Style = pgbTriple;
      b.Width = RoundHalfEven(w / 3);
      b.InternalWidth = 2 * b.Width - 1;
      break;
    case kThinThickThinMedium:
      b.Style = pgbTriple;
      b.Width = RoundHalfEven(w / 2);
      b.InternalWidth = 3 * b.Width - 1;
      break;
    case kThinThickThinLarge: b = {pgbTriple, 1, RoundHalfEven(w)}; break;
    case kThinThickSmall:
      b.Style = thinOutside;
      b.Width = RoundHalfEven(w / 2);
      b.InternalWidth = b.Width + (b.Width + 1) / 2;
      break;
    case kThinThickMedium:
      b.Style = thinOutside;
      b.Width = RoundHalfEven(w / 2);
      b.InternalWidth = 2 * b.Width + (b.Width + 1) / 2;
      break;
    case kThinThickLarge: b = {thinOutside, 1, RoundHalfEven(w) + 1}; break;
    // The small-gap thick-thin kind: its line width is 3/8 of the width (plus the one
    // pixel its gap needs); the inner width follows as for its thin-thick sibling.
    case kThickThinSmall:
      b.Style = thickOutside;
      b.Width = RoundHalfEven(3 * w / 8) + 1;
      b.InternalWidth = b.Width + (b.Width + 1) / 2;
      break;
    case kThickThinMedium:
      b.Style = thickOutside;
      b.Width = RoundHalfEven(w / 2);
      b.InternalWidth = 2 * b.Width + (b.Width + 1) / 2;
      break;
    case kThickThinLarge: b = {thickOutside, 1, RoundHalfEven(w) + 1}; break;
    default: b = {pgbSingle, RoundHalfEven(w), 0}; break;
  }
  // A side the file asks for stays visible however thin it is.
  b.Width = std::max(b.Width, 1);
  b.InternalWidth = std::max(b.InternalWidth, 0);
  return b;
}

}  // namespace pagora
