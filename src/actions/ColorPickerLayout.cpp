// The colour picker's keyboard moves and placement.
#include "actions/ColorPickerLayout.h"

#include <algorithm>

namespace pagora {

// Buttons are numbered 0 to 41; Left(0) wraps to 41, More Colors, and Right(41) wraps back to 0.
int TPGColorPickerLayout::Left(int button) { return (button + kButtonCount - 1) % kButtonCount; }
int TPGColorPickerLayout::Right(int button) { return (button + 1) % kButtonCount; }

// The wide button and More Colors do not move up; Up(12) gives 4, and a first-row button such as 5
// goes to the wide button.
int TPGColorPickerLayout::Up(int button) {
  if (button < kFirstPalette || button >= kMoreColors) return button;
  const int index = button - kFirstPalette;
  return index < kColumns ? kWideButton : button - kColumns;
}

// A bottom-row button stays put: Down(35) has index 34, and 34 + 8 = 42 is past 40; Down(30) gives
// 38.
int TPGColorPickerLayout::Down(int button) {
  if (button == kWideButton) return kFirstPalette;
  if (button >= kMoreColors) return button;
  const int index = button - kFirstPalette;
  return index + kColumns < kPaletteCount ? button + kColumns : button;
}

TPoint TPGColorPickerLayout::PlaceUnder(const TRect& caller, TSize picker, const TRect& screen) {
  TPoint p{caller.Left, caller.Bottom};
  // Example: with caller top 200, caller bottom 220, picker height 120 and screen bottom 300, 340
  // is past 300, so the picker's top moves to 80, above the caller.
  if (p.Y + picker.cy > screen.Bottom) p.Y = caller.Top - picker.cy;
  if (p.X + picker.cx > screen.Right) p.X = caller.Right - picker.cx;
  return {std::max(p.X, 0), std::max(p.Y, 0)};
}

// After the moves left and up, the result is clamped to the screen's left and top, which win when
// the picker is larger than the screen.
TPoint TPGColorPickerLayout::PlaceAt(TPoint mouse, TSize picker, const TRect& screen) {
  TPoint p = mouse;
  if (p.X + picker.cx > screen.Right) p.X = screen.Right - picker.cx;
  if (p.Y + picker.cy > screen.Bottom) p.Y = screen.Bottom - picker.cy;
  return {std::max(p.X, screen.Left), std::max(p.Y, screen.Top)};
}

}  // namespace pagora
