// The word processor's main window, built whole as the program builds it: its menus in every
// language, its direction, its shortcuts and font boxes, its caption, links, and what the
// program takes from its command line.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QtViewerWindow.h"
#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/UiServices.h"
#include "app/ActionsModule.h"
#include "app/CommandLine.h"
#include "app/FontBoxes.h"
#include "app/MainWindow.h"
#include "app/ReadmeLocation.h"
#include "app/ZoomBox.h"
#include "editing/EditScript.h"
#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "printing/PGPrint.h"
#include "qt/QtPagoraWidget.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

using app::TActionsModule;
using app::TMainWindow;

class MainWindowTest : public ::testing::Test {
protected:
  // Languages are registered and action settings reset here, but the window is built only by Open,
  // after a test has picked its language.
  MainWindowTest() {
    RegisterLanguages();
    ResetActionSettings();
  }
  ~MainWindowTest() override {
    // The window goes first, then English, left-to-right layout and the real services are put
    // back, since a test may change all three for the whole application.
    window_.reset();
    SelectLanguage("English (US)");
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    SetUiServices(nullptr);
  }

  void Open(const std::string& text = "") {
    // The window must be exposed and active before keys are sent, so that QTest's key clicks reach
    // a focused widget. Any text is loaded after showing, and the editor then takes the keyboard.
    window_ = std::make_unique<TMainWindow>(actions_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    if (!text.empty()) test::LoadText(Edit(), text);
    window_->EditorWidget().setFocus();
    // Lets the window's actions and font boxes catch up with the loaded text before the test
    // starts.
    Idle();
  }
  // The user's own services, counting beeps and answering questions.
  void Script() { SetUiServices(&ui_); }
  void Idle() {
    // Refreshes the actions' states, then three passes of the event loop let queued updates run
    // before the test reads them.
    window_->QtActions().RequestUpdate();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  TCustomPagoraEdit& Edit() { return window_->Editor(); }
  // item is an index into the document's items, not a character position; its StyleNo picks the
  // TextStyles entry that formats it.
  const TFontInfo& StyleOfItem(int item) { return Edit().Style->TextStyles[Edit().EditData().ItemAt(item).StyleNo]; }

  TActionsModule actions_;
  std::unique_ptr<TMainWindow> window_;
  test::FakeUiServices ui_;
};

// Every entry of a menu and of its sub-menus, with where it is.
void CollectEntries(const QMenu& menu, const QString& path, std::vector<std::pair<QString, QAction*>>& out) {
  // Separators are skipped. Each entry's path is its menu's path plus " > " and its caption,
  // mnemonic marks included, so "Undo" under "&Edit" becomes "&Edit > Undo"; a sub-menu's entries
  // go under its own, longer path.
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    out.emplace_back(path + " > " + action->text(), action);
    if (action->menu()) CollectEntries(*action->menu(), path + " > " + action->text(), out);
  }
}

TEST_F(MainWindowTest, BuildsInEveryLanguageWithEveryMenuEntryCaptioned) {
  std::vector<std::string> languages;
  ListLanguages(languages);
  // The program registers fifteen languages; the language dialog's list in the language tests
  // holds the same fifteen.
  ASSERT_EQ(languages.size(), 15u);
  for (const std::string& language : languages) {
    SCOPED_TRACE(language);
    // The language is selected before Open, so the window is built in it rather than switched to
    // it.
    SelectLanguage(language);
    Open();
    const QList<QAction*> top = window_->menuBar()->actions();
    ASSERT_GE(top.size(), 3) << "File, Edit and Font at least";
    std::vector<std::pair<QString, QAction*>> entries;
    for (QAction* action : top) {
      ASSERT_NE(action->menu(), nullptr);
      // Mnemonic marks and outer spaces are removed first, so a caption of only "&" or blanks
      // counts as empty.
      EXPECT_FALSE(action->text().remove('&').trimmed().isEmpty()) << "a top-level menu";
      CollectEntries(*action->menu(), action->text(), entries);
    }
    for (const auto& [where, action] : entries)
      EXPECT_FALSE(action->text().remove('&').trimmed().isEmpty()) << where.toStdString();
    // Persian is the only right-to-left language; it turns the window and its menu bar, while the
    // editor's viewport stays left to right.
    EXPECT_EQ(window_->isRightToLeft(), language == "Persian");
    EXPECT_EQ(window_->menuBar()->isRightToLeft(), language == "Persian");
    EXPECT_FALSE(window_->EditorWidget().viewport()->isRightToLeft()) << "the document keeps its own directions";
    // Each language gets a fresh window rather than one translated after it was built.
    window_.reset();
  }
}

TEST_F(MainWindowTest, MenusHoldTheActionsThatExistInTheirOrder) {
  Open();
  ASSERT_NE(window_->Menu("mitFile"), nullptr);
  ASSERT_NE(window_->Menu("mitFont"), nullptr);
  EXPECT_EQ(window_->Menu("mitTable"), nullptr) << "no table actions yet, so no empty menu";
  QStringList edit;
  for (QAction* action : window_->Menu("mitEdit")->actions())
    edit << (action->isSeparator() ? QStringLiteral("-") : WithoutMnemonic(action->text().toStdString()));
  EXPECT_EQ(edit.join('|').toStdString(),
            "Undo|Redo|-|Cut|Copy|Paste|Paste Special...|-|Character Case|-|Insert Page Break|Remove Page Break|-|"
            "Select All");
  // The two Font entries differ; the sub-menus keep their own captions.
  QStringList font;
  // Separators are dropped here, so font[0] to font[3] are the first four real entries.
  for (QAction* action : window_->Menu("mitFont")->actions())
    if (!action->isSeparator()) font << action->text();
  ASSERT_GE(font.size(), 4);
  // Only the endings are checked; the words before them are not fixed here.
  EXPECT_TRUE(font[0].endsWith(" (Standard)")) << font[0].toStdString();
  EXPECT_TRUE(font[1].endsWith(" (Advanced)")) << font[1].toStdString();
  EXPECT_EQ(font[2], "&Style");
  EXPECT_EQ(font[3], "S&ize");
}

TEST_F(MainWindowTest, CtrlBMakesTheSelectionBold) {
  Open("Hello world");
  ASSERT_TRUE(RunEditScript(Edit(), "select 0 1 0 6").Ok);
  Idle();
  // The key goes to the editor widget, and the window turns Ctrl+B into bold for the selection.
  QTest::keyClick(&window_->EditorWidget(), Qt::Key_B, Qt::ControlModifier);
  Idle();
  // The first item is bold and the next is not, so only the selected text changed.
  EXPECT_TRUE(StyleOfItem(0).Style.Contains(fsBold));
  EXPECT_FALSE(StyleOfItem(1).Style.Contains(fsBold));
}

TEST_F(MainWindowTest, TextTypedInAnyScriptIsKept) {
  Open();
  // QTest types ASCII only; these are the key events a keyboard layout of each script sends.
  for (const QChar c : QString::fromUtf8("Привет, שלום, 你好")) {
    // The editor takes the event's text, not its key code, so Qt::Key_unknown carrying one
    // character stands for whatever key a layout sends for it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&window_->EditorWidget(), &press);
  }
  Idle();
  std::string text;
  TPGTextWriteOptions options;
  // UTF-8, so every script typed comes back unchanged in one std::string.
  options.Encoding = TPGTextEncoding::UTF8;
  ASSERT_TRUE(WritePlainText(Edit().EditData(), text, options));
  EXPECT_EQ(text, "Привет, שלום, 你好");
}

TEST_F(MainWindowTest, FontBoxesApplyWhatIsTypedAndBeepAtWhatIsNoFontOrSize) {
  Open("Hello world");
  Script();
  app::TFontBoxes& boxes = window_->FontBoxes();
  ASSERT_TRUE(RunEditScript(Edit(), "select 0 1 0 6").Ok);
  Idle();
  // Selecting all of the edit text first makes the typing replace it; Return commits the entry,
  // and Idle lets the boxes and the editor catch up.
  const auto typeInto = [this](QComboBox& box, const QString& text) {
    box.setFocus();
    box.lineEdit()->selectAll();
    QTest::keyClicks(box.lineEdit(), text);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    Idle();
  };

  // A typed size applies to the selection only, and the keyboard returns to the editor.
  typeInto(boxes.SizeBox(), QStringLiteral("24"));
  EXPECT_EQ(StyleOfItem(0).Size, 24);
  EXPECT_EQ(StyleOfItem(1).Size, 10) << "only the selection";
  EXPECT_TRUE(window_->EditorWidget().hasFocus()) << "back to the editor";
  EXPECT_EQ(ui_.Beeps, 0);

  const std::string before = StyleOfItem(0).FontName;
  // The box's last family serves as one that exists; it differs from the selection's font, as
  // checked below.
  const QString family = boxes.NameBox().itemText(boxes.NameBox().count() - 1);
  typeInto(boxes.NameBox(), family);
  EXPECT_EQ(StyleOfItem(0).FontName, family.toStdString());
  EXPECT_EQ(StyleOfItem(0).Size, 24) << "the size stays";
  EXPECT_NE(before, family.toStdString());

  // Each refused entry (not a number, zero, a number too large, a family no font has) beeps once
  // and leaves the selection at size 24 in the chosen family. The beeps count up from 0 across the
  // loop.
  const struct {
    QComboBox* box;
    QString text;
  } refused[] = {
      {&boxes.SizeBox(), QStringLiteral("twelve")},
      {&boxes.SizeBox(), QStringLiteral("0")},
      {&boxes.SizeBox(), QStringLiteral("99999999999")},
      {&boxes.NameBox(), QStringLiteral("No Such Font Anywhere")},
  };
  int beeps = 0;
  for (const auto& r : refused) {
    SCOPED_TRACE(r.text.toStdString());
    typeInto(*r.box, r.text);
    EXPECT_EQ(ui_.Beeps, ++beeps);
    EXPECT_EQ(StyleOfItem(0).Size, 24);
    EXPECT_EQ(StyleOfItem(0).FontName, family.toStdString());
  }
}

TEST_F(MainWindowTest, FontBoxesShowTheFontAtTheCaret) {
  Open("Hello world");
  ASSERT_TRUE(RunEditScript(Edit(), "select 0 1 0 6").Ok);
  // The size is set and applied directly, without typing into the box.
  window_->FontBoxes().SizeBox().setEditText(QStringLiteral("18"));
  window_->FontBoxes().ApplySize();
  Idle();
  ASSERT_TRUE(RunEditScript(Edit(), "caret 0 3").Ok);
  Idle();
  // With the caret inside the sized text, the box shows 18.
  EXPECT_EQ(window_->FontBoxes().SizeBox().currentText(), "18");
  ASSERT_TRUE(RunEditScript(Edit(), "caret 1 3").Ok);
  Idle();
  // Outside it, the boxes show the rest's unchanged 10 points and Arial.
  EXPECT_EQ(window_->FontBoxes().SizeBox().currentText(), "10");
  EXPECT_EQ(window_->FontBoxes().NameBox().currentText(), "Arial");
}

// Tab types in the document and leaves the keyboard there: the font boxes after the editor
// never get it (the next letter went into the font name box).
TEST_F(MainWindowTest, TabTypesInTheDocumentAndNeverMovesTheFocus) {
  Open("ab");
  Script();
  ASSERT_TRUE(RunEditScript(Edit(), "caret 0 3").Ok);
  // The font name is read before Tab, so the test can see whether any key reached the box.
  const QString fontName = window_->FontBoxes().NameBox().currentText();
  QTest::keyClick(&window_->EditorWidget(), Qt::Key_Tab);
  QTest::keyClick(&window_->EditorWidget(), Qt::Key_X);
  Idle();
  EXPECT_TRUE(window_->EditorWidget().hasFocus());
  // Tab went into the document as text, and the x typed after it followed it there.
  EXPECT_EQ(test::DocumentText(Edit().EditData()), "ab        x");
  // The name box is unchanged, so neither key was typed into it.
  EXPECT_EQ(window_->FontBoxes().NameBox().currentText(), fontName);
  // Shift+Tab outside a list must neither beep nor move the keyboard.
  QTest::keyClick(&window_->EditorWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  Idle();
  EXPECT_TRUE(window_->EditorWidget().hasFocus());
  EXPECT_EQ(ui_.Beeps, 0);
}

TEST_F(MainWindowTest, TabAndShiftTabAtAListItemsStartChangeItsLevel) {
  Open("one\ntwo");
  // A list of three decimal levels is added to the document's list styles and then applied to the
  // paragraph at the caret.
  TPGListInfo& list = Edit().Style->ListStyles.Add();
  for (int level = 0; level < 3; ++level) list.AddLevel().ListType = pglstDecimal;
  ASSERT_TRUE(RunEditScript(Edit(), "caret 0 1").Ok);
  ASSERT_TRUE(Edit().ApplyListStyle(Edit().Style->ListStyles.Count() - 1));
  const TPGEditPGData& data = Edit().EditData();
  ASSERT_EQ(data.ListMarkerInfo(0).LevelNo, 0);
  // Each Tab at the item's start moves it one level deeper, from 0 to 1 to 2; Shift+Tab takes it
  // back one level, to 1.
  QTest::keyClick(&window_->EditorWidget(), Qt::Key_Tab);
  QTest::keyClick(&window_->EditorWidget(), Qt::Key_Tab);
  EXPECT_EQ(data.ListMarkerInfo(0).LevelNo, 2);
  QTest::keyClick(&window_->EditorWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(data.ListMarkerInfo(0).LevelNo, 1);
  // Three items, and "one" still the text of item 1, show that no Tab was typed as text.
  EXPECT_EQ(data.CountItems(), 3);
  EXPECT_EQ(data.TextOfW(1), u"one") << "nothing typed";
  EXPECT_TRUE(window_->EditorWidget().hasFocus());
}

// A new document after a click far down in the old one: its caret stands at its start, not
// where the old document had it.
TEST_F(MainWindowTest, ANewDocumentsCaretStandsAtItsStart) {
  Open();
  Idle();
  // The caret rectangle as the input method sees it, in the editor widget's coordinates.
  const auto caret = [this] { return window_->EditorWidget().inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
  const QRect start = caret();
  ASSERT_FALSE(start.isEmpty());
  // Forty lines carry the text far enough down that a click at half the viewport's height lands
  // well below the first line.
  test::LoadText(Edit(), test::NumberedLines(40));
  Edit().Format();
  QWidget* viewport = window_->EditorWidget().viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(60, viewport->height() / 2));
  Idle();
  ASSERT_GT(caret().top(), start.top() + 50) << "the click placed the caret down in the text";
  Script();
  // No answers the question about the unsaved old document, so Ctrl+N discards it.
  ui_.MessageAnswers = {TPGMessageResult::No};
  QTest::keyClick(&window_->EditorWidget(), Qt::Key_N, Qt::ControlModifier);
  Idle();
  // At most one item left means the new document is empty.
  ASSERT_EQ(Edit().EditData().CountItems() <= 1, true) << "a new, empty document";
  // The caret is back where it stood in the empty window, and the view is scrolled to the top.
  EXPECT_EQ(caret(), start);
  EXPECT_EQ(Edit().VPos(), 0);
}

// The title as the window system shows it, with the unsaved-changes mark put in.
QString ShownTitle(const QWidget& window) { return window.windowHandle()->title(); }

TEST_F(MainWindowTest, CaptionNamesTheOpenedFileAndMarksUnsavedChanges) {
  Open();
  // A document with no file of its own shows "(*)" after its name; the "*" for unsaved changes is
  // a separate mark, as the read-me test shows.
  EXPECT_EQ(ShownTitle(*window_), "Untitled.pgf (*) - Pagora");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("Notes.txt"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Some notes\n");
  }
  // Opening a file names the window after it and clears the modified state.
  ASSERT_TRUE(window_->OpenDocument(path.toStdString()));
  Idle();
  EXPECT_EQ(ShownTitle(*window_), "Notes.txt - Pagora");
  EXPECT_FALSE(window_->isWindowModified());

  QTest::keyClicks(&window_->EditorWidget(), QStringLiteral("More "));
  Idle();
  EXPECT_TRUE(window_->isWindowModified());
  // The unsaved-changes mark stands right after the file name.
  EXPECT_EQ(ShownTitle(*window_), "Notes.txt* - Pagora");

  Script();
  ui_.MessageAnswers = {TPGMessageResult::Yes};  // saving as text may lose formatting: go on
  // Saving through the action clears the mark.
  window_->QtActions().Execute(*actions_.Save);
  Idle();
  EXPECT_FALSE(window_->isWindowModified());
  EXPECT_EQ(ShownTitle(*window_), "Notes.txt - Pagora");
}

// The read-me's list of keyboard shortcuts: "- Ctrl+N new document, Ctrl+O open" gives
// Ctrl+N and Ctrl+O.
QStringList ReadmeShortcuts() {
  // PAGORA_SOURCE_DIR is joined to the path at compile time, so the read-me source is read from
  // the source tree. An unreadable file gives an empty list, which the test's size check then
  // rejects.
  QFile source(QStringLiteral(PAGORA_SOURCE_DIR "/app/resources/readme-source.txt"));
  if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList keys;
  bool inList = false;
  for (const QString& line : QString::fromUtf8(source.readAll()).split('\n')) {
    // Every "## " heading switches the list on or off, so only "- " lines under exactly "##
    // Keyboard shortcuts" are read. Each line is split at ", " and the first word of each part
    // kept, so "- Ctrl+Shift+Z redo, F1 help" gives Ctrl+Shift+Z and F1.
    if (line.startsWith(QLatin1String("## "))) inList = line == QLatin1String("## Keyboard shortcuts");
    else if (inList && line.startsWith(QLatin1String("- ")))
      for (const QString& entry : line.mid(2).split(QStringLiteral(", "))) keys << entry.section(' ', 0, 0);
  }
  return keys;
}

TEST_F(MainWindowTest, EveryShortcutTheReadmeListsIsOneOfTheWindowsActions) {
  Open();
  const QStringList keys = ReadmeShortcuts();
  ASSERT_GE(keys.size(), 10) << "the read-me lists its shortcuts under \"## Keyboard shortcuts\"";
  const QList<QAction*> actions = window_->findChildren<QAction*>();
  for (const QString& key : keys) {
    SCOPED_TRACE(key.toStdString());
    // Parsed as portable text, the form the read-me writes; a name Qt cannot read gives an empty
    // sequence and stops the check.
    const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
    ASSERT_FALSE(sequence.isEmpty());
    // Any QAction child of the window counts, whether or not it sits in a menu, and only a whole
    // sequence in its shortcut list matches.
    const bool found = std::any_of(actions.begin(), actions.end(),
                                   [&](const QAction* a) { return a->shortcuts().contains(sequence); });
    EXPECT_TRUE(found) << "no action of the window has this shortcut";
  }
}

TEST_F(MainWindowTest, CtrlEnterStartsANewPageAndEnterANewParagraph) {
  Open("first");
  ASSERT_TRUE(RunEditScript(Edit(), "caret 0 6").Ok);
  // Ctrl+Return followed by typing puts "second" into a new item.
  QTest::keyClick(&window_->EditorWidget(), Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(&window_->EditorWidget(), QStringLiteral("second"));
  Idle();
  const TPGEditPGData& data = Edit().EditData();
  ASSERT_EQ(data.CountItems(), 2);
  EXPECT_EQ(data.TextOfW(1), u"second");
  // The new item starts its own paragraph and carries the page break before it.
  EXPECT_FALSE(data.ItemAt(1).HasFlag(pgifContinuesPara));
  EXPECT_TRUE(data.ItemAt(1).HasFlag(pgifPageBreakBefore)) << "Ctrl+Enter breaks the page";
  // A plain Return adds a third item that starts a paragraph but no page.
  QTest::keyClick(&window_->EditorWidget(), Qt::Key_Return);
  Idle();
  ASSERT_EQ(data.CountItems(), 3);
  EXPECT_FALSE(data.ItemAt(2).HasFlag(pgifPageBreakBefore)) << "Enter only starts a paragraph";
}

TEST_F(MainWindowTest, TheDocumentShowsOnItsPageAndZoomsFromKeysWheelAndBox) {
  Open("Some text on the page");
  ASSERT_TRUE(Edit().PageView().On) << "the page as it prints, from the start";
  // The page view's text width is the printer page's, scaled to the editor's screen resolution.
  EXPECT_EQ(Edit().PageView().TextWidth(), window_->Print().ScreenPageView(Edit().ScreenPpi).TextWidth());
  QWidget& editor = window_->EditorWidget();
  struct Step {
    const char* Name;
    std::function<void()> Do;
    int Zoom;
  };
  // The steps run in order on one editor, so each expected zoom follows from the one before. Plus
  // and = step 100 to 110 to 125, minus goes back to 110, and Ctrl+0 to 100. A wheel turn of 240,
  // two notches of 120, steps up twice to 125 again.
  const Step steps[] = {
      {"Ctrl+plus", [&] { QTest::keyClick(&editor, Qt::Key_Plus, Qt::ControlModifier); }, 110},
      {"Ctrl+=", [&] { QTest::keyClick(&editor, Qt::Key_Equal, Qt::ControlModifier); }, 125},
      {"Ctrl+minus", [&] { QTest::keyClick(&editor, Qt::Key_Minus, Qt::ControlModifier); }, 110},
      {"Ctrl+0", [&] { QTest::keyClick(&editor, Qt::Key_0, Qt::ControlModifier); }, 100},
      {"Ctrl and the wheel",
       [&] {
         // The wheel event goes to the viewport, with Ctrl held and a vertical angle delta of 240.
         QWheelEvent wheel(QPointF(50, 50), editor.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 240), Qt::NoButton,
                           Qt::ControlModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(window_->EditorWidget().viewport(), &wheel);
       },
       125},
      {"the zoom box",
       [&] {
         window_->ZoomBox().setEditText(QStringLiteral("200 %"));
         // Setting the text alone is not yet an entry; emitting editingFinished stands for the
         // user leaving the box.
         emit window_->ZoomBox().lineEdit()->editingFinished();
       },
       200},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Do();
    Idle();
    EXPECT_EQ(Edit().Zoom(), step.Zoom);
    // The box shows the zoom as a number followed by " %", such as "200 %".
    EXPECT_EQ(window_->ZoomBox().currentText(), QStringLiteral("%1 %").arg(step.Zoom));
  }
  // None of the keys or the wheel put text into the document.
  EXPECT_EQ(test::DocumentText(Edit().EditData()), "Some text on the page") << "nothing typed";
}

TEST_F(MainWindowTest, TheReadmeOpensAsAnUntitledCopyThatNeverSavesOverItself) {
  QTemporaryDir installed;
  ASSERT_TRUE(installed.isValid());
  const QString readme = installed.filePath(QStringLiteral("readme.pgf"));
  // The read-me is copied to a temporary folder, so the test can check that the copy it opened is
  // never written to.
  ASSERT_TRUE(QFile::copy(QStringLiteral(PAGORA_SOURCE_DIR "/app/resources/readme.pgf"), readme));
  QFile original(readme);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray bytes = original.readAll();
  // Closed so it can be opened again later for the comparison.
  original.close();

  Open();
  Script();
  ASSERT_TRUE(window_->OpenReadme(readme.toStdString()));
  Idle();
  // The read-me opens untitled, keeping its name for the caption.
  EXPECT_EQ(ShownTitle(*window_), "readme.pgf (*) - Pagora");
  // It is not added to the recent files.
  EXPECT_TRUE(window_->RecentFiles().Files().isEmpty());
  QTest::keyClicks(&window_->EditorWidget(), QStringLiteral("Edited "));
  Idle();
  EXPECT_EQ(ShownTitle(*window_), "readme.pgf* (*) - Pagora");

  // Ctrl+S asks where to save, proposing the read-me's name in no folder of its own.
  QTemporaryDir mine;
  ASSERT_TRUE(mine.isValid());
  const QString copy = mine.filePath(QStringLiteral("my-readme.pgf"));
  // The save dialog is answered with a path in another temporary folder.
  ui_.FileAnswers = {{true, copy.toStdString(), 1}};
  window_->QtActions().Execute(*actions_.Save);
  ASSERT_EQ(ui_.SaveDialogs.size(), 1u);
  // The proposed name carries no folder, so the dialog is not pointed at the installed read-me.
  EXPECT_EQ(ui_.SaveDialogs[0].FileName, "readme.pgf");
  EXPECT_TRUE(QFile::exists(copy));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(original.readAll(), bytes) << "the installed read-me is as it was";
  Idle();
  // The window now belongs to the saved copy, with no unsaved changes.
  EXPECT_EQ(ShownTitle(*window_), "my-readme.pgf - Pagora");
}

TEST_F(MainWindowTest, AMissingDocumentIsReportedAndTheWindowStays) {
  Open("Kept");
  Script();
  // A path that does not exist fails the open and raises exactly one error message.
  EXPECT_FALSE(window_->OpenDocument("/nonexistent/readme.pgf"));
  ASSERT_EQ(ui_.Messages.size(), 1u);
  EXPECT_EQ(ui_.Messages[0].Kind, TPGMessageKind::Error);
}

TEST_F(MainWindowTest, LinksToTheWebOpenAndOthersOnlyWhenTheUserAgrees) {
  Open();
  Script();
  // Web and mail links open without a question.
  window_->FollowLink("https://example.org/");
  window_->FollowLink("mailto:ann@example.org");
  EXPECT_TRUE(ui_.Messages.empty()) << "no question for web and mail";

  // Two answers are queued and used in order: No for the file link, which is then not opened, and
  // Yes for the bare path, which is.
  ui_.MessageAnswers = {TPGMessageResult::No, TPGMessageResult::Yes};
  window_->FollowLink("file:///usr/bin/xterm");
  window_->FollowLink("/home/ann/letter.pgf");
  EXPECT_EQ(ui_.OpenedURLs,
            (std::vector<std::string>{"https://example.org/", "mailto:ann@example.org", "/home/ann/letter.pgf"}));
  ASSERT_EQ(ui_.Messages.size(), 2u);
  EXPECT_EQ(ui_.Messages[0].Kind, TPGMessageKind::Confirmation);
  // The question names the link it asks about.
  EXPECT_NE(ui_.Messages[0].Text.find("file:///usr/bin/xterm"), std::string::npos);

  // A failed open gives a warning naming the link, with no question first.
  ui_.OpenURLResult = false;
  window_->FollowLink("http://unreachable.example/");
  ASSERT_EQ(ui_.Messages.size(), 3u);
  EXPECT_EQ(ui_.Messages[2].Text, "Cannot navigate to \"http://unreachable.example/\"");
  EXPECT_EQ(ui_.Messages[2].Kind, TPGMessageKind::Warning);

  window_->FollowLink("");  // a link without an address does nothing
  EXPECT_EQ(ui_.Messages.size(), 3u);
}

TEST_F(MainWindowTest, ClosingAsksAboutUnsavedChangesAndCancelKeepsTheWindow) {
  Open();
  Script();
  QTest::keyClicks(&window_->EditorWidget(), QStringLiteral("typed"));
  Idle();
  ASSERT_TRUE(Edit().Modified);
  // Cancel refuses the close and keeps the window shown after one question.
  ui_.MessageAnswers = {TPGMessageResult::Cancel};
  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(ui_.Messages.size(), 1u);
  // No closes without saving.
  ui_.MessageAnswers = {TPGMessageResult::No};
  EXPECT_TRUE(window_->close());
}

TEST(PagoraCommandLine, FilesOptionsAndBadUsage) {
  // "--" ends the options, so "-odd.pgf" after it is a file, and "-" alone is a file too. An
  // unknown option sets Error, yet the files beside it are still collected.
  const struct {
    std::vector<std::string> arguments;
    bool help, version;
    std::vector<std::string> files;
    bool error;
  } cases[] = {
      {{}, false, false, {}, false},
      {{"a.pgf"}, false, false, {"a.pgf"}, false},
      {{"a.pgf", "b.txt"}, false, false, {"a.pgf", "b.txt"}, false},
      {{"--help"}, true, false, {}, false},
      {{"-v"}, false, true, {}, false},
      {{"--", "-odd.pgf"}, false, false, {"-odd.pgf"}, false},
      {{"-"}, false, false, {"-"}, false},
      {{"--frobnicate", "a.pgf"}, false, false, {"a.pgf"}, true},
  };
  for (const auto& c : cases) {
    const app::TCommandLine line = app::ParseCommandLine(c.arguments);
    // Each case is traced by its first argument.
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    EXPECT_EQ(line.Help, c.help);
    EXPECT_EQ(line.Version, c.version);
    EXPECT_EQ(line.Files, c.files);
    EXPECT_EQ(!line.Error.empty(), c.error);
  }
}

TEST(PagoraReadme, FoundBesideTheProgramElseInTheDataFolder) {
  QTemporaryDir program, data;
  ASSERT_TRUE(program.isValid() && data.isValid());
  // Opening a QFile for writing creates the file empty; it closes when the lambda returns.
  const auto touch = [](const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  };
  const QString beside = program.filePath(QStringLiteral("readme.pgf"));
  const QString installed = data.filePath(QStringLiteral("readme.pgf"));
  // With neither file present, the path beside the program is returned even though it is missing.
  EXPECT_EQ(app::ReadmePath(program.path(), data.path()), beside) << "neither: the missing one beside";
  touch(installed);
  // The data folder's copy is used only while the program's folder has none.
  EXPECT_EQ(app::ReadmePath(program.path(), data.path()), installed);
  touch(beside);
  // Once both exist, the one beside the program wins.
  EXPECT_EQ(app::ReadmePath(program.path(), data.path()), beside);
}

}  // namespace
}  // namespace pagora
