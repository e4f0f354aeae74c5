// The forty named colours of the colour picker, and colour names as hints show them.
#pragma once

#include <array>
#include <string>

#include "platform/Colors.h"

namespace pagora {

struct TPGPaletteEntry {
  TColor Color;           // 0x00BBGGRR
  std::uint16_t Message;  // the name's number in the message table
};

// In the picker's order: eight per row, five rows.
[[nodiscard]] const std::array<TPGPaletteEntry, 40>& ColorPalette();

// A colour's name in the current language: "Transparent" for none, "Auto" for the window,
// window text and button face colours, a palette colour's name (the first of equal ones),
// else "RGB(r,g,b)" of its value.
[[nodiscard]] std::string ColorName(TColor color);

}  // namespace pagora
