// The window's language as a person meets it: the first start in the desktop's language, the
// choice kept for the next start, the Language button and its dialog in the current language
// with every language under its own name, Qt's own texts (key names in shortcuts) following,
// and the editor's vertical scroll bar on the interface's side while the document stays put.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QtViewerWindow.h"
#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/UiServices.h"
#include "app/ActionsModule.h"
#include "app/LanguageDialog.h"
#include "app/MainWindow.h"
#include "editing/PagoraEdit.h"
#include "qt/QtPagoraWidget.h"

namespace pagora {
namespace {

using app::TActionsModule;
using app::TLanguageDialog;
using app::TMainWindow;

// Native text is the form menus show, and Qt translates the modifier names in it through its own
// loaded translations, which is how the German run below turns "Ctrl+S" into "Strg+S".
QString NativeShortcut(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

// An environment variable set for one test and restored after it.
class TScopedVariable {
public:
  // The old value is saved only when the variable is set. A variable that was unset before leaves
  // old_ empty, and the destructor unsets it again instead of leaving some value behind.
  TScopedVariable(const char* name, std::optional<QByteArray> value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
    Set(value);
  }
  // Restores whatever the constructor found: the saved value, or no variable at all.
  ~TScopedVariable() { Set(old_); }
  // Copies are refused so that exactly one object puts the variable back when its scope ends.
  TScopedVariable(const TScopedVariable&) = delete;
  TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
  // An empty optional removes the variable; any held value sets it.
  void Set(const std::optional<QByteArray>& value) {
    if (value) qputenv(name_, *value);
    else qunsetenv(name_);
  }
  // Only the pointer is kept, so the name must outlive the object; the string literals passed in
  // this file do.
  const char* name_;
  std::optional<QByteArray> old_;
};

class MainWindowLanguageTest : public ::testing::Test {
protected:
  // Languages are registered and the action settings reset before any window exists, so every test
  // sees the same languages and no setting left by an earlier test.
  MainWindowLanguageTest() {
    RegisterLanguages();
    ResetActionSettings();
  }
  // The window goes first, while the language it was built in is still selected. English,
  // left-to-right layout and no UI services are then put back, because SelectLanguage and
  // setLayoutDirection act on the whole application and the next test must start from them.
  ~MainWindowLanguageTest() override {
    window_.reset();
    SelectLanguage("English (US)");
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    SetUiServices(nullptr);
  }

  // A run of the program with the test's settings, on a desktop whose locale is LC_ALL.
  void Start(const char* desktopLocale) {
    // The previous window is destroyed before the language changes, as a program ends before it
    // starts again. The language is set back to English so that only the settings and LC_ALL
    // decide what the new window chooses.
    window_.reset();
    SelectLanguage("English (US)");  // as every run begins
    // Both variables hold only until Start returns, which is enough because the window reads the
    // desktop's locale while it is constructed. LANGUAGE is removed so that it cannot name other
    // languages ahead of LC_ALL.
    const TScopedVariable locale("LC_ALL", QByteArray(desktopLocale));
    const TScopedVariable list("LANGUAGE", std::nullopt);
    // The same settings_ serve every Start of a test, so a language chosen in one run is what the
    // next run reads.
    window_ = std::make_unique<TMainWindow>(actions_, &settings_);
    window_->show();
    // A failed wait returns from Start only; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  // Clicks the Language button and answers its dialog by choosing the language of that
  // registered name; what the dialog showed is kept.
  void Choose(const std::string& name) {
    // click() does not return while the modal dialog runs its own event loop. The answer is
    // therefore queued as a zero-delay timer, which fires inside that loop while the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [this, name] {
      auto* dialog = dynamic_cast<TLanguageDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      shownTitle_ = dialog->windowTitle();
      QListWidget& list = dialog->List();
      for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->data(Qt::UserRole).toString().toStdString() == name) list.setCurrentRow(row);
      // Accepting ends the dialog's loop, and click() returns to the test with the language
      // applied.
      dialog->accept();
    });
    window_->LanguageButton().click();
  }

  // The Save action's shortcut as its Qt action shows it, with the current language's key names.
  QString SaveShortcutShown() { return NativeShortcut(window_->QtActions().QtActionOf(*actions_.Save)->shortcut()); }

  QTemporaryDir dir_;
  // dir_ is declared above settings_, so the temporary folder exists when the file path is taken
  // from it; the settings file lives and dies with the test.
  QSettings settings_{dir_.filePath("settings.ini"), QSettings::IniFormat};
  TActionsModule actions_;
  std::unique_ptr<TMainWindow> window_;
  // Written by the timer in Choose, so it holds the title of the last dialog answered.
  QString shownTitle_;
};

TEST_F(MainWindowLanguageTest, TheFirstStartSpeaksTheDesktopsLanguageWhereTheProgramHasIt) {
  // Each desktop locale maps to a registered language. Where the program has none for it (Japanese
  // here), or the locale names no language (C), it maps to English (US).
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"de_DE.UTF-8", "German"},   {"pt_BR.UTF-8", "Portuguese (Brazilian)"},
      {"fa_IR.UTF-8", "Persian"},  {"ja_JP.UTF-8", "English (US)"},
      {"C.UTF-8", "English (US)"},
  };
  // Each Start builds a new window from the same, still empty settings, so every case is a first
  // start.
  for (const auto& c : cases) {
    Start(c.locale);
    EXPECT_EQ(CurrentLanguageName(), c.language) << c.locale;
  }
  EXPECT_FALSE(settings_.contains("Interface/language")) << "following the desktop is no choice to keep";
}

TEST_F(MainWindowLanguageTest, TheChosenLanguageIsKeptForTheNextStartOverTheDesktops) {
  Start("C.UTF-8");
  // On a C locale the window starts in English (US), so the button reads "Language" before
  // anything is chosen.
  ASSERT_EQ(window_->LanguageButton().text(), "Language");
  Choose("German");
  EXPECT_EQ(shownTitle_, "Choose Language");
  EXPECT_EQ(CurrentLanguageName(), "German");
  EXPECT_EQ(window_->LanguageButton().text(), "Sprache");

  // The German choice is now in settings_, and a Persian desktop must not override it.
  Start("fa_IR.UTF-8");
  EXPECT_EQ(CurrentLanguageName(), "German") << "the user's choice beats the desktop";
  EXPECT_EQ(window_->LanguageButton().text(), "Sprache");
  Choose("Persian");
  // The dialog was opened while German was current, so its title is German even though Persian is
  // being chosen.
  EXPECT_EQ(shownTitle_, "Sprache wählen") << "the dialog speaks the current language";

  // Persian, chosen last, now wins over a German desktop.
  Start("de_DE.UTF-8");
  EXPECT_EQ(CurrentLanguageName(), "Persian");

  // A stored name that is no longer registered is no choice: the desktop decides again.
  settings_.setValue("Interface/language", "Klingon");
  Start("de_DE.UTF-8");
  EXPECT_EQ(CurrentLanguageName(), "German");
}

TEST_F(MainWindowLanguageTest, TheDialogListsEveryLanguageByItsOwnNameInTheCurrentLanguage) {
  // No window is needed: the dialog takes its texts and direction from the language selected when
  // it is built.
  SelectLanguage("German");
  TLanguageDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Sprache wählen");
  const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
  // There is exactly one label, and its buddy is the list, so its mnemonic moves the keyboard to
  // the list.
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), "&Sprache:");
  EXPECT_EQ(labels[0]->buddy(), &dialog.List());
  QStringList buttons;
  for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) buttons << button->text();
  // Sorted because the order of a button box's buttons follows the platform's style.
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"Abbrechen", "OK"}));
  EXPECT_EQ(dialog.layoutDirection(), Qt::LeftToRight);

  QStringList shown;
  for (int row = 0; row < dialog.List().count(); ++row) shown << dialog.List().item(row)->text();
  // Every registered language appears once, in exactly this order, written in its own language and
  // script whatever the current language is.
  EXPECT_EQ(shown, (QStringList{"Čeština", "Deutsch", "English (US)", "Español", "Français", "Italiano", "Lietuvių",
                                "Nederlands", "Norsk bokmål", "Português (Brasil)", "Slovenčina", "Svenska", "Русский",
                                "Українська", "فارسی"}));
  ASSERT_NE(dialog.List().currentItem(), nullptr);
  EXPECT_EQ(dialog.List().currentItem()->text(), "Deutsch") << "the current language is selected";
  EXPECT_EQ(dialog.Chosen(), "German") << "the registered name, which settings keep";
  dialog.List().setCurrentRow(shown.indexOf("Français"));
  // Chosen gives the registered name, which may differ from the shown one: the row shown as
  // "Français" is registered as "Francais".
  EXPECT_EQ(dialog.Chosen(), "Francais");

  SelectLanguage("Persian");
  TLanguageDialog persian;
  EXPECT_EQ(persian.windowTitle(), "انتخاب زبان");
  // Persian turns the dialog right to left, where German left it left to right.
  EXPECT_EQ(persian.layoutDirection(), Qt::RightToLeft);
}

TEST_F(MainWindowLanguageTest, MenuShortcutsNameTheKeysInTheChosenLanguage) {
  Start("C.UTF-8");
  // Before any choice, the C locale gives English (US) and Qt's English key names.
  EXPECT_EQ(SaveShortcutShown(), "Ctrl+S");
  Choose("German");
  EXPECT_EQ(SaveShortcutShown(), "Strg+S");
  // The German key names come from Qt's own German translation file, which the window loads beside
  // the program's texts.
  EXPECT_TRUE(window_->QtTranslations().FilePath().endsWith("qtbase_de.qm"));
  // Choosing English (US) must drop that file again, not only the program's texts.
  Choose("English (US)");
  EXPECT_EQ(SaveShortcutShown(), "Ctrl+S");
  window_.reset();
  // With the window gone, Qt's key names outside any window are English.
  EXPECT_EQ(NativeShortcut(QKeySequence(Qt::CTRL | Qt::Key_S)), "Ctrl+S") << "the window took its translator along";
}

// Where the editor's vertical bar stands against its document area, in window coordinates.
struct TBarSide {
  // True when the bar's left edge lies left of the document area's left edge.
  bool left;
  // Whether the document area itself is laid out right to left.
  bool documentMirrored;
  // Whether the horizontal bar runs right to left.
  bool horizontalMirrored;
};
// Both origins are mapped into the window's coordinates, so the comparison holds whatever widgets
// lie between them; a bar on the left has the smaller x.
TBarSide BarSide(TQtPagoraWidget& editor) {
  QScrollBar& bar = *editor.verticalScrollBar();
  const int barX = bar.mapTo(editor.window(), QPoint(0, 0)).x();
  const int viewportX = editor.viewport()->mapTo(editor.window(), QPoint(0, 0)).x();
  return {barX < viewportX, editor.viewport()->isRightToLeft(), editor.horizontalScrollBar()->isRightToLeft()};
}

TEST_F(MainWindowLanguageTest, TheEditorsScrollBarStandsOnTheInterfacesSideAndTheDocumentStaysLeftToRight) {
  Start("C.UTF-8");
  std::string lines;
  // 200 lines are more than the editor shows at once, so the vertical bar has to appear.
  for (int i = 0; i < 200; ++i) lines += "Line " + std::to_string(i) + "\n";
  test::LoadText(window_->Editor(), lines);
  TQtPagoraWidget& editor = window_->EditorWidget();
  // The bar shows only after the document is laid out, so the test polls for it instead of reading
  // it at once.
  ASSERT_TRUE(QTest::qWaitFor([&editor] { return editor.verticalScrollBar()->isVisible(); }));

  // Persian, English, then Persian again checks both changes of direction, not only the first.
  for (const std::string language : {"Persian", "English (US)", "Persian"}) {
    Choose(language);
    // Lets the relayout that follows the change of direction happen before positions are read.
    QCoreApplication::processEvents();
    // Persian is the only right-to-left language used here.
    const bool rightToLeft = language == "Persian";
    const TBarSide side = BarSide(editor);
    EXPECT_EQ(side.left, rightToLeft) << language;
    EXPECT_FALSE(side.documentMirrored) << language;
    EXPECT_FALSE(side.horizontalMirrored) << language << ": its start would show the document's end";
    EXPECT_EQ(editor.isRightToLeft(), rightToLeft) << language;
  }
  // Persian from the start, as a stored choice brings it.
  Start("fa_IR.UTF-8");
  // The new window starts with an empty document, so the lines are loaded again and the bar waited
  // for again.
  test::LoadText(window_->Editor(), lines);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->EditorWidget().verticalScrollBar()->isVisible(); }));
  // The bar stands on the left from the first layout, without any change of language to move it.
  EXPECT_TRUE(BarSide(window_->EditorWidget()).left);
  EXPECT_FALSE(BarSide(window_->EditorWidget()).documentMirrored);
}

}  // namespace
}  // namespace pagora
