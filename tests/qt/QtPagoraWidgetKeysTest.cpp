// Keys and focus: Qt's keys as virtual keys, the keys the core claims, tab navigation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

#include "QtViewerWindow.h"
#include "qt/QtInput.h"

namespace pagora {
namespace {

using test::NumberedLines;
using test::TViewerWindow;

// One row of the key table: a Qt key, the modifiers held, and the stroke KeyStrokeOf should
// return, or nullopt when the key has no virtual key and only its text counts.
struct TKeyCase {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  std::optional<TKeyStroke> Expected;
};

// Backtab maps to Tab with Shift even when Qt reports no modifier. Meta gives VK_LWIN with an
// empty shift state. AltGr and GroupSwitch become Ctrl+Alt.
TEST(QtInput, QtKeysAsVirtualKeys) {
  const TShiftState none, shift{ssShift}, ctrl{ssCtrl};
  const TKeyCase cases[] = {
      {Qt::Key_Tab, Qt::NoModifier, TKeyStroke{VK_TAB, none}},
      {Qt::Key_Backtab, Qt::ShiftModifier, TKeyStroke{VK_TAB, shift}},
      {Qt::Key_Backtab, Qt::NoModifier, TKeyStroke{VK_TAB, shift}},
      {Qt::Key_Return, Qt::NoModifier, TKeyStroke{VK_RETURN, none}},
      {Qt::Key_Enter, Qt::KeypadModifier, TKeyStroke{VK_RETURN, none}},
      {Qt::Key_PageUp, Qt::NoModifier, TKeyStroke{VK_PRIOR, none}},
      {Qt::Key_PageDown, Qt::NoModifier, TKeyStroke{VK_NEXT, none}},
      {Qt::Key_Home, Qt::NoModifier, TKeyStroke{VK_HOME, none}},
      {Qt::Key_End, Qt::NoModifier, TKeyStroke{VK_END, none}},
      {Qt::Key_Left, Qt::NoModifier, TKeyStroke{VK_LEFT, none}},
      {Qt::Key_Up, Qt::NoModifier, TKeyStroke{VK_UP, none}},
      {Qt::Key_Right, Qt::NoModifier, TKeyStroke{VK_RIGHT, none}},
      {Qt::Key_Down, Qt::ShiftModifier, TKeyStroke{VK_DOWN, shift}},
      {Qt::Key_Insert, Qt::ControlModifier, TKeyStroke{VK_INSERT, ctrl}},
      {Qt::Key_C, Qt::ControlModifier, TKeyStroke{VK_C, ctrl}},
      {Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, TKeyStroke{VK_C, TShiftState{ssCtrl, ssAlt}}},
      {Qt::Key_Backspace, Qt::AltModifier, TKeyStroke{VK_BACK, TShiftState{ssAlt}}},
      {Qt::Key_Delete, Qt::ShiftModifier, TKeyStroke{VK_DELETE, shift}},
      {Qt::Key_Escape, Qt::NoModifier, TKeyStroke{VK_ESCAPE, none}},
      {Qt::Key_Space, Qt::NoModifier, TKeyStroke{VK_SPACE, none}},
      {Qt::Key_F1, Qt::NoModifier, TKeyStroke{VK_F1, none}},
      {Qt::Key_F24, Qt::NoModifier, TKeyStroke{VK_F24, none}},
      {Qt::Key_Shift, Qt::ShiftModifier, TKeyStroke{VK_SHIFT, shift}},
      {Qt::Key_Control, Qt::ControlModifier, TKeyStroke{VK_CONTROL, ctrl}},
      {Qt::Key_Alt, Qt::AltModifier, TKeyStroke{VK_MENU, TShiftState{ssAlt}}},
      {Qt::Key_Meta, Qt::MetaModifier, TKeyStroke{VK_LWIN, none}},
      {Qt::Key_Super_R, Qt::NoModifier, TKeyStroke{VK_RWIN, none}},
      {Qt::Key_Menu, Qt::NoModifier, TKeyStroke{VK_APPS, none}},
      {Qt::Key_Pause, Qt::NoModifier, TKeyStroke{VK_PAUSE, none}},
      {Qt::Key_CapsLock, Qt::NoModifier, TKeyStroke{VK_CAPITAL, none}},
      {Qt::Key_Print, Qt::NoModifier, TKeyStroke{VK_SNAPSHOT, none}},
      {Qt::Key_NumLock, Qt::NoModifier, TKeyStroke{VK_NUMLOCK, none}},
      {Qt::Key_ScrollLock, Qt::NoModifier, TKeyStroke{VK_SCROLL, none}},
      // AltGr is Ctrl+Alt, pressed alone or holding another key.
      {Qt::Key_AltGr, Qt::NoModifier, TKeyStroke{VK_MENU, TShiftState{ssCtrl, ssAlt}}},
      {Qt::Key_Q, Qt::GroupSwitchModifier, TKeyStroke{'Q', TShiftState{ssCtrl, ssAlt}}},
      {Qt::Key_K, Qt::AltModifier, TKeyStroke{'K', TShiftState{ssAlt}}},
      {Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier, TKeyStroke{'K', TShiftState{ssAlt, ssShift}}},
      {Qt::Key_At, Qt::GroupSwitchModifier, std::nullopt},  // text only
      {Qt::Key_Exclam, Qt::ShiftModifier, std::nullopt},    // text only
      {Qt::Key_VolumeUp, Qt::NoModifier, std::nullopt},
  };
  // Comparing the optionals checks both that a stroke exists and that it matches. The key's number
  // is printed on failure.
  for (const TKeyCase& c : cases) EXPECT_EQ(KeyStrokeOf(c.Key, c.Modifiers), c.Expected) << "Qt key " << c.Key;
}

// Which keys held let a key's text in: Alt or Ctrl alone never (menu keys, commands); AltGr,
// as X11 reports it (its own modifier) or as Ctrl and Alt together, does.
TEST(QtInput, ModifiersThatLetTextIn) {
  // Each row holds the modifiers Qt reports and whether the resulting shift state should still
  // type text.
  const struct {
    Qt::KeyboardModifiers Modifiers;
    bool Types;
  } cases[] = {
      {Qt::NoModifier, true},
      {Qt::ShiftModifier, true},
      {Qt::KeypadModifier, true},
      {Qt::AltModifier, false},
      {Qt::AltModifier | Qt::ShiftModifier, false},
      {Qt::ControlModifier, false},
      {Qt::ControlModifier | Qt::ShiftModifier, false},
      {Qt::GroupSwitchModifier, true},
      {Qt::GroupSwitchModifier | Qt::ShiftModifier, true},
      {Qt::ControlModifier | Qt::AltModifier, true},
      {Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, true},
  };
  // The modifiers go through ShiftStateOf first, so GroupSwitch must already have become Ctrl+Alt
  // there for KeyTypesText to accept it. The hex printout shows the failing modifier mask.
  for (const auto& c : cases)
    EXPECT_EQ(KeyTypesText(ShiftStateOf(c.Modifiers)), c.Types) << "modifiers 0x" << std::hex << c.Modifiers.toInt();
}

// Key clicks sent straight to the widget must scroll the viewer and copy its selection.
TEST(QtPagoraWidgetKeys, ScrollingAndCopyingKeysReachTheCore) {
  // A 200 by 100 view over 100 numbered lines, so PageDown has a full page to move.
  TViewerWindow w(NumberedLines(100), {200, 100});
  QTest::keyClick(&w.Widget(), Qt::Key_PageDown);
  // PageDown moves the vertical position by exactly one page, VPageUnits.
  EXPECT_EQ(w.Core().VPos(), w.Core().VPageUnits());
  QTest::keyClick(&w.Widget(), Qt::Key_Home);
  EXPECT_EQ(w.Core().VPos(), 0);

  w.Core().SelectRange(0, 1, 0, 7);  // "Line 1"
  // Both Ctrl+C and Ctrl+Insert must copy the selection.
  for (Qt::Key key : {Qt::Key_C, Qt::Key_Insert}) {
    // Clearing the clipboard first shows that this key, not the one before it, put the text there.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&w.Widget(), key, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Line 1") << "Qt key " << key;
  }
}

// Keys the core wants are not taken by the window's shortcuts; others are.
TEST(QtPagoraWidgetKeys, ClaimsItsKeysFromShortcuts) {
  TViewerWindow w(NumberedLines(100), {200, 100});
  // The window is made active and the widget focused so that key clicks pass through the window's
  // shortcut handling.
  w.Widget().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.Widget()));
  w.Widget().setFocus();
  int down = 0, f5 = 0;
  // The Down shortcut should never fire, because the core claims Down. F5 is not claimed, so its
  // shortcut fires once.
  QShortcut downShortcut(Qt::Key_Down, &w.Widget(), [&] { ++down; });
  QShortcut f5Shortcut(Qt::Key_F5, &w.Widget(), [&] { ++f5; });

  QTest::keyClick(&w.Widget(), Qt::Key_Down);
  EXPECT_EQ(down, 0);
  // Down reached the core instead of the shortcut and scrolled by one unit.
  EXPECT_EQ(w.Core().VPos(), 1);
  QTest::keyClick(&w.Widget(), Qt::Key_F5);
  EXPECT_EQ(f5, 1);
}

// Tab walks the links before it leaves the viewer; Shift+Tab comes back to the last one.
TEST(QtPagoraWidgetKeys, TabWalksLinksThenLeaves) {
  // Declared before window, so the style outlives the viewer that is given a pointer to it.
  test::TUnicodeStyle style;
  QWidget window;
  auto* before = new QLineEdit(&window);
  // The viewer is placed between two line edits, created in this order, so focus can be followed
  // entering and leaving it.
  auto* viewer = new TQtPagoraWidget(&window);
  auto* after = new QLineEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  for (QWidget* child : {static_cast<QWidget*>(before), static_cast<QWidget*>(viewer), static_cast<QWidget*>(after)})
    layout->addWidget(child);
  viewer->Core().SetStyle(&style);
  window.resize(300, 300);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  test::LoadText(viewer->Core(), NumberedLines(2), 4);  // two links
  std::vector<int> jumps;
  // Records the id of each link activated, so the effect of Return can be checked.
  viewer->Core().OnJump = [&](TCustomPagora&, int id) { jumps.push_back(id); };

  before->setFocus();
  // Tab from the first edit enters the viewer and focuses its first link, index 0.
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_TRUE(viewer->hasFocus());
  EXPECT_EQ(viewer->Core().FocusedJump(), 0);
  QTest::keyClick(viewer, Qt::Key_Tab);
  EXPECT_EQ(viewer->Core().FocusedJump(), 1);
  // Return activates the focused link and reports id 1.
  QTest::keyClick(viewer, Qt::Key_Return);
  EXPECT_EQ(jumps, std::vector<int>{1});
  // Tab past the last link leaves the viewer, and the viewer resets its focused link to -1.
  QTest::keyClick(viewer, Qt::Key_Tab);
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(viewer->Core().FocusedJump(), -1);

  // Shift+Tab coming back from the edit after the viewer lands on the last link, not the first.
  QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(viewer->hasFocus());
  EXPECT_EQ(viewer->Core().FocusedJump(), 1);
}

}  // namespace
}  // namespace pagora
