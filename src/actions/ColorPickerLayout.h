// The colour picker's buttons, keyboard moves and placement on the screen, apart from any
// window system: the wide button (Transparent or Auto), the forty palette buttons in rows of
// eight, and "More Colors...".
#pragma once

#include "platform/Geometry.h"

namespace pagora {

class TPGColorPickerLayout {
public:
  static constexpr int kWideButton = 0;
  static constexpr int kFirstPalette = 1;
  static constexpr int kPaletteCount = 40;
  static constexpr int kColumns = 8;
  static constexpr int kMoreColors = kFirstPalette + kPaletteCount;
  static constexpr int kButtonCount = kMoreColors + 1;
  static constexpr int kCell = 18;  // a palette button, square
  static constexpr int kMargin = 6;
  static constexpr int kClientWidth = kColumns * kCell + 2 * kMargin;  // 156

  // Left and Right step through every button, wrapping; Up and Down move a row within the
  // palette, and between the wide button and the palette's first row.
  [[nodiscard]] static int Left(int button);
  [[nodiscard]] static int Right(int button);
  [[nodiscard]] static int Up(int button);
  [[nodiscard]] static int Down(int button);

  // Top-left of a picker of this size under a control's screen rectangle: below it and
  // left-aligned; above it when it would leave the screen at the bottom, right-aligned with
  // it when at the right; never at negative coordinates.
  [[nodiscard]] static TPoint PlaceUnder(const TRect& caller, TSize picker, const TRect& screen);
  // At the mouse, moved left or up when it would leave the screen.
  [[nodiscard]] static TPoint PlaceAt(TPoint mouse, TSize picker, const TRect& screen);
};

}  // namespace pagora
