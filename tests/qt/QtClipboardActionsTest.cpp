// The clipboard and undo actions in a window: through their QActions, through their
// shortcuts wherever the focus is, and their captions in the current language.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include <map>
#include <string>

#include "QtActionWindow.h"
#include "actions/ClipboardActions.h"
#include "actions/ControlPanel.h"
#include "actions/HintsAndFilters.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "qt/QtActions.h"
#include "qt/QtUiServices.h"

namespace pagora {
namespace {

// One window with an editor and every clipboard and undo action, each bound to a QAction that is
// added to the window so its shortcut works from any child; byName_ finds the QActions by the
// names given to Add.
class QtClipboardActions : public ::testing::Test {
protected:
  // The order matters: languages and action settings come before any action exists, the UI
  // services are set before the binding, captions are set once all actions are in the list, and
  // the final Idle lets the idle update enable or disable each action before a test looks at it.
  QtClipboardActions() {
    RegisterLanguages();
    ResetActionSettings();
    SetUiServices(&ui_);
    const TShiftState ctrl{ssCtrl};
    // As the program's action list sets them up.
    Add<TpgActionUndo>("Undo", {VK_Z, ctrl});
    // Redo is bound to Ctrl+Y, not Shift+Ctrl+Z, which the shortcut test relies on to tell the
    // program's redo from the editor's own.
    Add<TpgActionRedo>("Redo", {'Y', ctrl});
    Add<TpgActionCut>("Cut", {VK_X, ctrl});
    Add<TpgActionCopy>("Copy", {VK_C, ctrl});
    Add<TpgActionPaste>("Paste", {VK_V, ctrl});
    // Paste Special gets no shortcut, so only its QAction can run it.
    Add<TpgActionPasteSpecial>("PasteSpecial", {});
    Add<TpgActionSelectAll>("SelectAll", {VK_A, ctrl});
    // Virtual key codes for the function keys are consecutive, so VK_F1 + 2 is F3, which the
    // shortcut test presses with Shift.
    Add<TpgActionCharCase>("CharCase", {VK_F1 + 2, TShiftState{ssShift}});
    LocalizeActions(list_);
    window_.CaretAtEnd();
    Idle();
  }
  // The services pointer is cleared while ui_ still exists, because members are destroyed only
  // after this body. English is restored so a language chosen by one test does not reach the next.
  ~QtClipboardActions() override {
    SetUiServices(nullptr);
    SelectLanguage("English (US)");
  }

  // Each name must be unique: a second Add under the same name would replace the first QAction in
  // byName_.
  template <class TAction>
  void Add(const char* name, TPGShortCut shortCut) {
    auto& action = list_.Add<TAction>();
    action.SetShortCut(shortCut);
    QAction* q = actions_.Bind(action, &window_.Window());
    window_.Window().addAction(q);
    byName_[name] = q;
  }

  // What the event loop does between two commands of the user: the idle update among them.
  static void Idle() {
    // Events posted while one pass is handled are handled in a later pass, so one pass alone could
    // leave the idle update undone.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // The enabled check comes first so that a disabled action fails the test by name instead of
  // quietly doing nothing; at() throws for an unknown name.
  void Trigger(const char* name) {
    QAction* q = byName_.at(name);
    EXPECT_TRUE(q->isEnabled()) << name;
    q->trigger();
    Idle();
  }
  static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

  // Declared first, so it is destroyed after the action list and the QActions bound to it.
  test::TActionWindow window_{"Hello world"};
  TQtUiServices ui_;
  TPGActionList list_;
  TQtActions actions_;
  std::map<std::string, QAction*> byName_;
};

TEST_F(QtClipboardActions, TheirQActionsRunThemOnTheEditor) {
  // Copy needs a selection and Undo needs history, so neither is enabled on a fresh document.
  EXPECT_FALSE(byName_["Copy"]->isEnabled());  // nothing selected
  EXPECT_FALSE(byName_["Undo"]->isEnabled());
  Trigger("SelectAll");
  EXPECT_TRUE(byName_["Copy"]->isEnabled());
  // Clearing first means the next check proves Copy wrote the text, not that it was already there.
  QGuiApplication::clipboard()->clear();
  Trigger("Copy");
  EXPECT_EQ(Clipboard(), "Hello world");
  // CharCase cycles the case: from "Hello world" it gives all lower case, and pressed again, all
  // upper case.
  Trigger("CharCase");
  EXPECT_EQ(window_.Text(), "hello world");
  Trigger("CharCase");
  EXPECT_EQ(window_.Text(), "HELLO WORLD");
  Trigger("Cut");
  EXPECT_EQ(window_.Text(), "");
  EXPECT_EQ(Clipboard(), "HELLO WORLD");
  Trigger("Undo");
  EXPECT_EQ(window_.Text(), "HELLO WORLD");
  Trigger("Redo");
  EXPECT_EQ(window_.Text(), "");
  Trigger("Paste");
  // The paragraph copied whole fills the empty one the cut left.
  EXPECT_EQ(window_.Text(), "HELLO WORLD");

  // Paste Special asks which format, in the real list form.
  QGuiApplication::clipboard()->setText(QStringLiteral(" again"));
  // Lets the action list see the new clipboard contents before Paste Special is triggered.
  Idle();
  // Trigger blocks in the dialog's own event loop, so this zero-delay timer runs while the dialog
  // is showing. It picks the last format in the list, which here pastes the plain " again".
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 1);
    list->setCurrentRow(list->count() - 1);
    dialog->accept();
  });
  Trigger("PasteSpecial");
  EXPECT_EQ(window_.Text(), "HELLO WORLD again");
}

TEST_F(QtClipboardActions, TheirShortcutsWorkWhereverTheFocusIs) {
  // Both passes run the same steps; only the last step's result depends on where the focus is.
  for (QWidget* focus : {static_cast<QWidget*>(&window_.Widget()), static_cast<QWidget*>(&window_.Button())}) {
    SCOPED_TRACE(focus == &window_.Button() ? "focus on a button" : "focus in the editor");
    window_.Window().activateWindow();
    focus->setFocus();
    test::LoadText(window_.Edit(), "Hello world");
    // The load would otherwise leave undo steps behind, and the first pass's edits would reach the
    // second pass's history.
    window_.Edit().ClearUndoHistory();
    window_.CaretAtEnd();
    Idle();
    // Shift+Ctrl+Z is the editor's own key for redo; the program's shortcut is Ctrl+Y.
    const bool inEditor = focus == &window_.Widget();
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      const char* text;
      const char* clipboard;
    } steps[] = {
        {Qt::Key_A, Qt::ControlModifier, "Hello world", ""},
        {Qt::Key_C, Qt::ControlModifier, "Hello world", "Hello world"},
        {Qt::Key_F3, Qt::ShiftModifier, "hello world", "Hello world"},
        {Qt::Key_X, Qt::ControlModifier, "", "hello world"},
        {Qt::Key_Z, Qt::ControlModifier, "hello world", "hello world"},
        {Qt::Key_Y, Qt::ControlModifier, "", "hello world"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "", "hello world"},  // nothing to redo
        {Qt::Key_V, Qt::ControlModifier, "hello world", "hello world"},
        {Qt::Key_Z, Qt::ControlModifier, "", "hello world"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, inEditor ? "hello world" : "", "hello world"},
    };
    // Cleared so the first step, Ctrl+A, can expect an empty clipboard.
    QGuiApplication::clipboard()->clear();
    for (const auto& step : steps) {
      SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
      QTest::keyClick(focus, step.key, step.modifiers);
      Idle();
      EXPECT_EQ(window_.Text(), step.text);
      EXPECT_EQ(Clipboard(), step.clipboard);
    }
  }
}

TEST_F(QtClipboardActions, CaptionsFollowAChangeOfLanguage) {
  const QString english = byName_["Undo"]->text();
  // The caption is read straight from the current language's messages, with no copy of its own.
  EXPECT_EQ(english.toStdString(), LanguageMessage(39));
  SelectLanguage("German");
  EXPECT_EQ(byName_["Undo"]->text(), english);  // actions do not follow by themselves
  LocalizeActions(list_);
  for (const auto& [name, q] : byName_) {
    // Each QAction is traced back to its action by a search of the list. A caption is message
    // MessageIndex, and a status tip is the long part of the next message's hint, without its
    // mnemonic.
    const TpgCustomAction* action = nullptr;
    for (const auto& a : list_.Actions())
      if (actions_.QtActionOf(*a) == q) action = a.get();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(q->text().toStdString(), LanguageMessage(action->MessageIndex)) << name;
    EXPECT_EQ(q->statusTip(), WithoutMnemonic(SplitHint(LanguageMessage(action->MessageIndex + 1)).Long)) << name;
  }
  EXPECT_NE(byName_["Undo"]->text(), english);
}

}  // namespace
}  // namespace pagora
