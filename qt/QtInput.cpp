#include "qt/QtInput.h"

#include <QKeyEvent>

namespace pagora {

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s;
  // AltGr is Ctrl+Alt to the core, as the key maps expect (the shortcuts that need Ctrl
  // without Alt then leave AltGr characters alone).
  const bool altGr = modifiers.testFlag(Qt::GroupSwitchModifier);
  s.Set(ssShift, modifiers.testFlag(Qt::ShiftModifier));
  s.Set(ssCtrl, modifiers.testFlag(Qt::ControlModifier) || altGr);
  s.Set(ssAlt, modifiers.testFlag(Qt::AltModifier) || altGr);
  s.Set(ssLeft, buttons.testFlag(Qt::LeftButton));
  s.Set(ssRight, buttons.testFlag(Qt::RightButton));
  s.Set(ssMiddle, buttons.testFlag(Qt::MiddleButton));
  return s;
}

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return std::nullopt;
  }
}

namespace {

// The virtual key of a Qt key that is not a letter or digit; 0 for none.
int VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Meta:  // the logo key on Linux keyboards
    case Qt::Key_Super_L: return VK_LWIN;
    case Qt::Key_Super_R: return VK_RWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    // Shortcuts name the key of '+' and '=' or of '-' whichever character a layout types.
    case Qt::Key_Plus:
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    default: break;
  }
  // Letters and digits have the same codes in both (VK_C among them).
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  return 0;
}

}  // namespace

std::optional<TKeyStroke> KeyStrokeOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  const int vk = VirtualKeyOf(qtKey);
  if (vk == 0) return std::nullopt;
  TShiftState shift = ShiftStateOf(modifiers);
  if (qtKey == Qt::Key_Backtab) shift.Include(ssShift);
  // AltGr pressed alone reports no modifier yet.
  if (qtKey == Qt::Key_AltGr) shift.Include(ssCtrl).Include(ssAlt);
  return TKeyStroke{vk, shift};
}

std::optional<TKeyStroke> KeyStrokeOf(const QKeyEvent& event) { return KeyStrokeOf(event.key(), event.modifiers()); }

}  // namespace pagora
