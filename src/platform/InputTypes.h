// Mouse buttons, the keys and buttons held during an input event, and the virtual key
// codes the controls react to.
#pragma once

#include <cstdint>

#include "platform/EnumSet.h"

namespace pagora {

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag, std::uint8_t>;

// Virtual key codes, with the window system's values that stored shortcuts use.
enum TVirtualKey : std::uint16_t {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_MENU = 18,  // Alt
  VK_PAUSE = 19,
  VK_CAPITAL = 20,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,  // Page Up
  VK_NEXT = 34,   // Page Down
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_SNAPSHOT = 44,  // Print Screen
  VK_INSERT = 45,
  VK_DELETE = 46,
  VK_A = 'A',
  VK_C = 'C',
  VK_V = 'V',
  VK_X = 'X',
  VK_Z = 'Z',
  VK_LWIN = 91,
  VK_RWIN = 92,
  VK_APPS = 93,  // the context-menu key
  VK_F1 = 112,
  VK_F24 = 135,
  VK_NUMLOCK = 144,
  VK_SCROLL = 145,
  VK_OEM_PLUS = 187,    // the key of '+' and '=' (and the number pad's plus)
  VK_OEM_MINUS = 189,   // the key of '-' (and the number pad's minus)
  VK_PROCESSKEY = 229,  // a key an input method is using
};

// Cursor numbers as styles store them; the window system maps them to its cursors.
using TCursorId = std::int16_t;
inline constexpr TCursorId kCursorDefault = 0;
inline constexpr TCursorId kCursorArrow = -2;
inline constexpr TCursorId kCursorIBeam = -4;
inline constexpr TCursorId kCursorHSplit = -14;  // a column border to drag sideways
inline constexpr TCursorId kCursorVSplit = -15;  // a row border to drag up or down
inline constexpr TCursorId kCursorRowSelect = 104;
inline constexpr TCursorId kCursorColSelect = 105;

}  // namespace pagora
