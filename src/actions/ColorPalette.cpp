// The colour picker's palette and the names of colours.
#include "actions/ColorPalette.h"

#include "actions/Localization.h"

namespace pagora {

namespace {
// Swaps the low and high bytes and keeps the middle one; for example, 0x123456 becomes 0x563412.
constexpr TColor Rgb(unsigned rgb) {
  // The palette is written red-green-blue; colours are kept blue-green-red.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
}  // namespace

const std::array<TPGPaletteEntry, 40>& ColorPalette() {
  static constexpr unsigned kColors[40] = {
      0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333, 0x800000, 0xFF6600,
      0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080, 0xFF0000, 0xFF9900, 0x99CC00, 0x339966,
      0x33CCCC, 0x3366FF, 0x800080, 0x969696, 0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF,
      0x993366, 0xC0C0C0, 0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
  };
  // Built once, on the first call, from the table; entry i gets message 232 + i, so the messages
  // run from 232 to 271.
  static const std::array<TPGPaletteEntry, 40> palette = [] {
    std::array<TPGPaletteEntry, 40> p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = {Rgb(kColors[i]), static_cast<std::uint16_t>(232 + i)};
    return p;
  }();
  return palette;
}

std::string ColorName(TColor color) {
  // Messages 230 and 231 name no colour and the three system colours; a palette match is tried
  // next, and the first match in table order wins.
  if (color == clNone) return LanguageMessage(230);
  if (color == clWindow || color == clWindowText || color == clBtnFace) return LanguageMessage(231);
  for (const TPGPaletteEntry& e : ColorPalette())
    if (e.Color == color) return LanguageMessage(e.Message);
  // Other colours go through ColorToRGB, and the low byte is red: 0x00563412 prints as
  // RGB(18,52,86).
  const TColor rgb = ColorToRGB(color);
  return "RGB(" + std::to_string(rgb & 0xFF) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
         std::to_string((rgb >> 16) & 0xFF) + ")";
}

}  // namespace pagora
