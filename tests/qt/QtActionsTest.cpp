// QActions that mirror core actions: what they show, what triggering them runs, and the
// idle update that keeps them current.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "QtTestActions.h"
#include "actions/Localization.h"
#include "actions/UiServices.h"
#include "platform/PagoraError.h"
#include "qt/QtActions.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

using test::TTestAction;

// A single & is dropped, && becomes &, and a trailing & is removed. For example, "&&&File" gives
// "&" for the && and "F" for the &F.
TEST(QtActionText, MnemonicsAreRemovedForTipsAndTitles) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Cu&t", "Cut"},
      {"Save &As...", "Save As..."},
      {"Black && White", "Black & White"},
      {"&&&File", "&File"},
      {"Trailing&", "Trailing"},
      {"", ""},
      {"Schrift&größe", "Schriftgröße"},
  };
  // The expected text goes through fromUtf8 so that the non-ASCII case compares as Unicode text.
  for (const auto& c : cases) EXPECT_EQ(WithoutMnemonic(c.text), QString::fromUtf8(c.expected)) << c.text;
}

// VK_F1 + 2 maps to F3, letters and digits map by their character codes, and VK_RETURN yields both
// Return and Enter. Keys with no Qt equivalent, and key 0, give an empty list.
TEST(QtActionText, ShortcutsBecomeKeySequences) {
  TShiftState ctrl{ssCtrl}, shift{ssShift}, ctrlShift{ssCtrl, ssShift}, alt{ssAlt};
  const struct {
    TPGShortCut shortCut;
    QList<QKeySequence> expected;
  } cases[] = {
      {{VK_Z, ctrl}, {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
      {{VK_Z, ctrlShift}, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
      {{'Y', ctrl}, {QKeySequence(Qt::CTRL | Qt::Key_Y)}},
      {{VK_F1 + 2, shift}, {QKeySequence(Qt::SHIFT | Qt::Key_F3)}},
      {{VK_DELETE, {}}, {QKeySequence(Qt::Key_Delete)}},
      {{'5', alt}, {QKeySequence(Qt::ALT | Qt::Key_5)}},
      // Return and the keypad's Enter are one virtual key.
      {{VK_RETURN, ctrl}, {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}},
      {{0, ctrl}, {}},
      {{255, ctrl}, {}},  // no Qt key has this code
  };
  for (const auto& c : cases) EXPECT_EQ(KeySequencesOf(c.shortCut), c.expected) << c.shortCut.Key;
}

// list_ is declared before action_ so that the list exists when action_ is added to it. owner_ is
// the parent of the bound QActions.
class QtActionBinding : public ::testing::Test {
protected:
  TPGActionList list_;
  TTestAction& action_ = list_.Add<TTestAction>();
  TQtActions actions_;
  QObject owner_;
};

TEST_F(QtActionBinding, MirrorsEveryChangeOfTheAction) {
  // Image index 3 gives a red icon and any other index gives a blue one, so the icon's colour
  // shows which index reached the provider.
  actions_.SetIconProvider([](int index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(index == 3 ? Qt::red : Qt::blue);
    return QIcon(pixmap);
  });
  QAction& q = *actions_.Bind(action_, &owner_);
  // All cases change the same action one after another, so each starts from the state the previous
  // case left. For example, "enabled" follows "disabled".
  const struct {
    const char* name;
    std::function<void(TpgCustomAction&)> change;
    std::function<void(const QAction&)> check;
  } cases[] = {
      {"caption keeps its mnemonic", [](auto& a) { a.SetCaption("Cu&t"); },
       [](const QAction& q) { EXPECT_EQ(q.text(), "Cu&t"); }},
      {"hint splits at the first bar", [](auto& a) { a.SetHint("C&ut|Cuts the selection | and keeps && it"); },
       [](const QAction& q) {
         EXPECT_EQ(q.toolTip(), "Cut");
         // Only the first bar splits the hint. Later bars stay in the status tip, and mnemonics
         // are removed from both parts.
         EXPECT_EQ(q.statusTip(), "Cuts the selection | and keeps & it");
       }},
      {"hint without a bar serves both", [](auto& a) { a.SetHint("Plain"); },
       [](const QAction& q) {
         EXPECT_EQ(q.toolTip(), "Plain");
         EXPECT_EQ(q.statusTip(), "Plain");
       }},
      {"hint with an empty long part", [](auto& a) { a.SetHint("Insert Number|"); },
       [](const QAction& q) { EXPECT_EQ(q.statusTip(), ""); }},
      {"shortcut",
       [](auto& a) {
         a.SetShortCut({VK_X, TShiftState{ssCtrl}});
       },
       [](const QAction& q) { EXPECT_EQ(q.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X)); }},
      {"no shortcut", [](auto& a) { a.SetShortCut({}); },
       [](const QAction& q) { EXPECT_TRUE(q.shortcut().isEmpty()); }},
      {"disabled", [](auto& a) { a.SetEnabled(false); }, [](const QAction& q) { EXPECT_FALSE(q.isEnabled()); }},
      {"enabled", [](auto& a) { a.SetEnabled(true); }, [](const QAction& q) { EXPECT_TRUE(q.isEnabled()); }},
      {"hidden", [](auto& a) { a.SetVisible(false); }, [](const QAction& q) { EXPECT_FALSE(q.isVisible()); }},
      {"shown", [](auto& a) { a.SetVisible(true); }, [](const QAction& q) { EXPECT_TRUE(q.isVisible()); }},
      {"icon by image index", [](auto& a) { a.SetImageIndex(3); },
       [](const QAction& q) {
         ASSERT_FALSE(q.icon().isNull());
         EXPECT_EQ(q.icon().pixmap(16, 16).toImage().pixelColor(0, 0), QColor(Qt::red));
       }},
      {"no image", [](auto& a) { a.SetImageIndex(-1); }, [](const QAction& q) { EXPECT_TRUE(q.icon().isNull()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(action_);
    c.check(q);
  }
}

// The QAction becomes checkable only when the action is first checked, and it stays checkable
// after the action is unchecked again.
TEST_F(QtActionBinding, ABoundActionIsCheckableFromItsFirstCheck) {
  QAction& q = *actions_.Bind(action_, &owner_);
  EXPECT_FALSE(q.isCheckable());
  action_.SetChecked(true);
  EXPECT_TRUE(q.isCheckable());
  EXPECT_TRUE(q.isChecked());
  action_.SetChecked(false);
  EXPECT_TRUE(q.isCheckable());
  EXPECT_FALSE(q.isChecked());
}

TEST_F(QtActionBinding, TriggeringExecutesAndTheActionDecidesTheCheckMark) {
  int runs = 0;
  action_.OnExecute = [&runs](TpgCustomAction&) { ++runs; };  // runs without a target
  action_.SetChecked(true);
  QAction& q = *actions_.Bind(action_, &owner_);
  // OnExecute leaves Checked untouched, so the QAction's check mark must come back from the action
  // after the run, even though Qt has toggled it.
  q.trigger();  // Qt unchecks before it triggers
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(action_.Checked());
  EXPECT_TRUE(q.isChecked());
}

// The exception thrown from OnExecute is caught inside the binding's trigger handler. It becomes
// exactly one error message through the UI services.
TEST_F(QtActionBinding, AFailingActionIsReportedNotThrownIntoTheEventLoop) {
  test::FakeUiServices ui;
  SetUiServices(&ui);
  action_.OnExecute = [](TpgCustomAction&) { throw EPagoraError("Cannot find the Save As action"); };
  actions_.Bind(action_, &owner_)->trigger();
  // The services are cleared before the assertions, so a failing check cannot leave the global
  // pointing at the local ui.
  SetUiServices(nullptr);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Cannot find the Save As action");
  EXPECT_EQ(ui.Messages[0].Kind, TPGMessageKind::Error);
  EXPECT_EQ(ui.Messages[0].Caption, LanguageMessage(213));
}

// The QAction is deleted first and the binding second. Later changes to the action must reach
// neither of them, and the action's own state stays usable.
TEST_F(QtActionBinding, TheBindingMayGoBeforeTheActionAndTheQActionBeforeTheBinding) {
  auto bound = std::make_unique<TQtActions>();
  QAction* q = bound->Bind(action_, &owner_);
  delete q;
  action_.SetCaption("After the QAction");
  bound.reset();
  action_.SetCaption("After the binding");
  EXPECT_EQ(action_.Caption(), "After the binding");
}

// ---------------------------------------------------------------- the idle update

class QtActionIdleUpdate : public ::testing::Test {
protected:
  // Every action accepts any core. The processEvents call runs whatever update the binding queued,
  // and the counters are then reset so each test counts only its own updates.
  QtActionIdleUpdate() {
    for (TTestAction* a : {&first_, &second_}) {
      a->Takes = [](TCustomPagora*) { return true; };
      // Candidates are the windows' widgets: this one has no active window, so a main
      // window gives the action one to take.
      actions_.Bind(*a, &owner_);
    }
    window_.resize(100, 50);
    actions_.Targets().SetMainWindow(&window_);
    QCoreApplication::processEvents();
    first_.Updates = second_.Updates = 0;
  }

  TPGActionList list_;
  TTestAction& first_ = list_.Add<TTestAction>();
  TTestAction& second_ = list_.Add<TTestAction>();
  TQtActions actions_;
  QObject owner_;
  QWidget window_;
};

// Five key presses and five requests made before the loop is idle merge into a single update of
// each action. The pending flag clears once that update has run.
TEST_F(QtActionIdleUpdate, ManyRequestsBeforeIdleGiveOneUpdate) {
  EXPECT_FALSE(actions_.UpdatePending());
  for (int i = 0; i < 5; ++i) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&window_, &key);
    actions_.RequestUpdate();
  }
  EXPECT_TRUE(actions_.UpdatePending());
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(first_.Updates, 1);
  EXPECT_EQ(second_.Updates, 1);
  EXPECT_FALSE(actions_.UpdatePending());
}

// Without input, a pass of the event loop updates nothing. A key press sent to the window is
// enough to mark an update as pending.
TEST_F(QtActionIdleUpdate, InputAsksForAnUpdateAndAQuietLoopDoesNotUpdate) {
  QCoreApplication::processEvents();
  EXPECT_EQ(first_.Updates, 0);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(&window_, &key);
  EXPECT_TRUE(actions_.UpdatePending());
  QCoreApplication::processEvents();
  EXPECT_EQ(first_.Updates, 1);
}

TEST_F(QtActionIdleUpdate, AnUpdateThatRunsTheEventLoopStartsNoOther) {
  int depth = 0, deepest = 0;
  bool spun = false;
  // During its first call, this update requests another update, spins the event loop and calls
  // UpdateAll directly.
  first_.OnUpdate = [&](TTestAction&) {
    ++depth;
    deepest = std::max(deepest, depth);
    if (!spun) {
      spun = true;
      // As a message box in an update would.
      actions_.RequestUpdate();
      QCoreApplication::processEvents();
      actions_.UpdateAll();
    }
    --depth;
  };
  actions_.RequestUpdate();
  QCoreApplication::processEvents();
  // A depth of 1 means OnUpdate was never entered again while it was still running, neither by the
  // nested UpdateAll nor by the queued request.
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(second_.Updates, 1);
  // The update asked for meanwhile comes after.
  for (int i = 0; i < 3 && actions_.UpdatePending(); ++i) QCoreApplication::processEvents();
  // The update requested during the first pass runs afterwards, bringing second_ to two updates.
  // At most three loop passes are allowed for it.
  EXPECT_EQ(second_.Updates, 2);
}

// UpdateAll skips actions that are not visible.
TEST_F(QtActionIdleUpdate, HiddenActionsAreNotUpdated) {
  second_.SetVisible(false);
  actions_.UpdateAll();
  EXPECT_EQ(first_.Updates, 1);
  EXPECT_EQ(second_.Updates, 0);
}

// When no candidate takes either action, only the one with an OnExecute handler stays enabled,
// since that handler can run without a target.
TEST_F(QtActionIdleUpdate, WithNoTakerAnActionIsDisabledUnlessItHasAHandler) {
  first_.Takes = second_.Takes = [](TCustomPagora*) { return false; };
  second_.OnExecute = [](TpgCustomAction&) {};
  actions_.UpdateAll();
  EXPECT_FALSE(actions_.QtActionOf(first_)->isEnabled());
  EXPECT_TRUE(actions_.QtActionOf(second_)->isEnabled());
}

}  // namespace
}  // namespace pagora
