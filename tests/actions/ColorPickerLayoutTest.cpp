// The colour picker's keyboard moves and its placement on the screen.
#include <gtest/gtest.h>

#include "actions/ColorPickerLayout.h"

namespace pagora {
namespace {

using L = TPGColorPickerLayout;

// Palette rows are eight buttons wide: Down from palette entry 3 gives 3 + 8 = 11, Up from 11
// gives 3, and Up from the top row reaches the wide button. Up from the two top buttons and Down
// from entry 35 leave the index as it is.
TEST(ColorPickerLayout, ArrowKeysMoveThroughTheButtons) {
  EXPECT_EQ(L::kClientWidth, 156);
  struct Case {
    int (*move)(int);
    int from, to;
  };
  const Case cases[] = {
      {L::Right, L::kWideButton, L::kFirstPalette},
      {L::Right, L::kMoreColors, L::kWideButton},
      {L::Left, L::kWideButton, L::kMoreColors},
      {L::Left, L::kFirstPalette + 8, L::kFirstPalette + 7},
      {L::Down, L::kWideButton, L::kFirstPalette},
      {L::Down, L::kFirstPalette + 3, L::kFirstPalette + 11},
      {L::Down, L::kFirstPalette + 35, L::kFirstPalette + 35},  // the last row stays
      {L::Up, L::kFirstPalette + 3, L::kWideButton},
      {L::Up, L::kFirstPalette + 11, L::kFirstPalette + 3},
      {L::Up, L::kWideButton, L::kWideButton},
      {L::Up, L::kMoreColors, L::kMoreColors},
  };
  for (const Case& c : cases) EXPECT_EQ(c.move(c.from), c.to) << c.from;
}

TEST(ColorPickerLayout, OpensUnderItsButtonAndStaysOnTheScreen) {
  const TRect screen{0, 0, 1000, 700};
  const TSize picker{156, 200};
  struct Case {
    const char* name;
    TRect caller;
    TPoint expected;
  };
  // For a 156 by 200 picker on a 1000 by 700 screen: below the caller at y 72. Above at 600 - 200
  // = 400 when 622 + 200 would pass 700. Right-aligned to the caller at 974 - 156 = 818. A caller
  // starting at x -50 is pulled to 0.
  const Case cases[] = {
      {"below, left-aligned", {100, 50, 124, 72}, {100, 72}},
      {"above when the bottom is near", {100, 600, 124, 622}, {100, 400}},
      {"right-aligned at the right edge", {950, 50, 974, 72}, {818, 72}},
      {"never negative", {-50, 10, 20, 30}, {0, 30}},
  };
  for (const Case& c : cases) {
    const TPoint p = L::PlaceUnder(c.caller, picker, screen);
    EXPECT_EQ(p.X, c.expected.X) << c.name;
    EXPECT_EQ(p.Y, c.expected.Y) << c.name;
  }
  // Placed at the mouse near the corner, the picker is pushed back inside: 1000 - 156 = 844 and
  // 700 - 200 = 500.
  const TPoint atMouse = L::PlaceAt({990, 690}, picker, screen);
  EXPECT_EQ(atMouse.X, 844);
  EXPECT_EQ(atMouse.Y, 500);
}

}  // namespace
}  // namespace pagora
