// The word processor keeps unsaved work: records written on the timer and on SIGTERM, gone
// after a save or a normal close, offered back at the next start; and the recent files of the
// File menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <csignal>
#include <memory>
#include <string>

#include "QtViewerWindow.h"
#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/UiServices.h"
#include "app/ActionsModule.h"
#include "app/DocumentSafety.h"
#include "app/MainWindow.h"
#include "editing/PagoraEdit.h"
#include "qt/QtPagoraWidget.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

using app::TActionsModule;
using app::TDocumentSafety;
using app::TMainWindow;

class DocumentSafetyTest : public ::testing::Test {
protected:
  // Language registration and reset action settings give each test the same starting state.
  DocumentSafetyTest() {
    RegisterLanguages();
    ResetActionSettings();
  }
  ~DocumentSafetyTest() override {
    // Close runs first, then the global UI services pointer is cleared, because ui_ is a member
    // that goes away with the fixture.
    Close();
    SetUiServices(nullptr);
  }

  // A run of the program on the test's recovery folder and settings.
  void Start() {
    // The window is given the temporary folder's settings file, so recent files persist between
    // the runs of one test but not into other tests.
    window_ = std::make_unique<TMainWindow>(actions_, &settings_);
    // The safety object is made on *window_ and writes its records under the recovery folder.
    safety_ = std::make_unique<TDocumentSafety>(*window_, Folder());
    SetUiServices(&ui_);  // after the window, which installs its own
    window_->show();
    // Waiting until the window is exposed, then activating it and focusing the editor, lets the
    // key clicks typed later reach the editor.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    window_->EditorWidget().setFocus();
    QCoreApplication::processEvents();
  }
  // The run ends without closing the window, as a crash or kill -9 ends it.
  void Close() {
    // The safety object holds a reference to the window, so it is destroyed first.
    safety_.reset();
    window_.reset();
  }
  void Type(const QString& text) {
    QTest::keyClicks(&window_->EditorWidget(), text);
    QCoreApplication::processEvents();
  }
  [[nodiscard]] std::string Folder() const { return dir_.filePath("recovery").toStdString(); }
  [[nodiscard]] QStringList Records() const {
    return QDir(dir_.filePath("recovery")).entryList({"*.pgrecovery"}, QDir::Files);
  }
  // Waits up to 5 s for the number of records.
  [[nodiscard]] bool RecordsBecome(int count) const {
    // Records are written asynchronously, so this polls every 10 ms until the count matches or the
    // 5 s deadline passes, then checks once more.
    const QDeadlineTimer deadline(5000);
    while (Records().size() != count && !deadline.hasExpired()) QTest::qWait(10);
    return Records().size() == count;
  }
  [[nodiscard]] std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  TCustomPagoraEdit& Edit() { return window_->Editor(); }
  [[nodiscard]] QStringList RecentEntries() const {
    QStringList entries;
    // Recent entries are the File menu actions whose object names start with "mitRecent", with
    // texts such as "&1 a.txt".
    for (QAction* action : window_->Menu("mitFile")->actions())
      if (action->objectName().startsWith("mitRecent")) entries << action->text();
    return entries;
  }
  void WriteDocument(const char* name) {
    QFile file(dir_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file's text is "text of " followed by its name, which the checks on the open document
    // compare against.
    file.write("text of ");
    file.write(name);
  }

  QTemporaryDir dir_;
  QSettings settings_{dir_.filePath("settings.ini"), QSettings::IniFormat};
  TActionsModule actions_;
  test::FakeUiServices ui_;
  std::unique_ptr<TMainWindow> window_;
  std::unique_ptr<TDocumentSafety> safety_;
};

TEST_F(DocumentSafetyTest, ChangesAreWrittenOnTheIntervalAndDiscardedBySaving) {
  Start();
  // With a short interval, the 100 ms wait spans several timer ticks, so an empty folder shows
  // that an unmodified document is never written.
  safety_->SetInterval(20);
  QTest::qWait(100);
  EXPECT_TRUE(Records().isEmpty()) << "nothing unsaved, nothing written";
  Type("never saved");
  ASSERT_TRUE(RecordsBecome(1)) << "a new document's changes are kept too";

  const std::string saved = Path("saved.pgf");
  // Saving to a real file makes the document unmodified, which must remove its record.
  actions_.Save->SetDocumentInfo(Edit(), saved, true, true, true, 0, ffePGF);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(saved)));
  EXPECT_TRUE(RecordsBecome(0));
  QTest::qWait(100);
  EXPECT_TRUE(Records().isEmpty()) << "the timer writes nothing for a saved document";
}

TEST_F(DocumentSafetyTest, ANormalCloseDiscardsTheRecordAndAKilledRunKeepsIt) {
  Start();
  Type("abandoned");
  // SaveAll writes the records at once without waiting for the timer; 0 is its result when the
  // write succeeds.
  ASSERT_EQ(safety_->Store().SaveAll(), 0);
  ASSERT_EQ(Records().size(), 1);
  // The close asks about unsaved changes; answering No lets the window close, and that normal
  // close deletes the record.
  ui_.MessageAnswers = {TPGMessageResult::No};  // do not save the changes
  EXPECT_TRUE(window_->close());
  EXPECT_TRUE(Records().isEmpty());
  Close();

  Start();
  Type("crashed");
  ASSERT_EQ(safety_->Store().SaveAll(), 0);
  // Close ends the run without closing the window, so the record written just before survives.
  Close();
  EXPECT_EQ(Records().size(), 1);
}

TEST_F(DocumentSafetyTest, SigtermAndSighupWriteTheRecordAndEndTheProgramWithoutAsking) {
  Start();
  // EndProgram is replaced by a counter so the signal ends nothing and the test process goes on to
  // the next signal.
  safety_->CatchEndSignals();
  int ends = 0;
  safety_->EndProgram = [&ends] { ++ends; };
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    Type("logging out");
    ASSERT_TRUE(Records().isEmpty());
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_TRUE(RecordsBecome(1));
    EXPECT_TRUE(ui_.Messages.empty()) << "no question about unsaved changes";
    // The record is discarded after each signal, so the next iteration starts with an empty
    // folder.
    safety_->Store().Discard(safety_->DocumentId());
  }
  EXPECT_EQ(ends, 2);
}

TEST_F(DocumentSafetyTest, StartUpOffersTheRecordBackIntoTheEditor) {
  struct Case {
    const char* name;
    bool named;  // the document had a file of its own
    const char* caption;
  };
  for (const Case& c :
       {Case{"untitled", false, "Untitled.pgf* (*) - Pagora"}, Case{"named", true, "notes.pgf* - Pagora"}}) {
    SCOPED_TRACE(c.name);
    const std::string notes = Path("notes.pgf");
    Start();
    if (c.named) {
      actions_.Save->SetDocumentInfo(Edit(), notes, true, true, true, 0, ffePGF);
      ASSERT_TRUE(QFile::exists(QString::fromStdString(notes)));
    }
    Type("work in progress");
    ASSERT_EQ(safety_->Store().SaveAll(), 0);
    Close();

    Start();
    std::vector<std::string> asked;
    safety_->AskRecover = [&asked](const std::string& document) {
      asked.push_back(document);
      return true;
    };
    // The record holds the typed text, which comes back as a modified document; a named document
    // keeps its file name, so the caption shows that name, and only then does RecoveredFileName
    // return it.
    ASSERT_TRUE(safety_->OfferRecovery());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], c.named ? notes : "Untitled");
    EXPECT_EQ(test::DocumentText(Edit().PGData()), "work in progress");
    EXPECT_TRUE(Edit().Modified);
    EXPECT_EQ(window_->windowHandle()->title().toStdString(), c.caption);
    EXPECT_EQ(safety_->RecoveredFileName(), c.named ? notes : "");
    // Focus can only be checked when a window of the application is active.
    EXPECT_TRUE(window_->EditorWidget().hasFocus() || !QApplication::activeWindow());
    // The recovered work is this run's now: saving it ends the record.
    ASSERT_EQ(Records().size(), 1);
    if (c.named) {
      // A named document is saved through the Save action, whose question is answered Yes; an
      // untitled one is given a file name the way the first run's document was.
      ui_.MessageAnswers = {TPGMessageResult::Yes};
      window_->QtActions().Execute(*actions_.Save);
    } else {
      actions_.Save->SetDocumentInfo(Edit(), notes, true, true, true, 0, ffePGF);
    }
    EXPECT_FALSE(Edit().Modified);
    EXPECT_TRUE(Records().isEmpty());
    Close();
    QFile::remove(QString::fromStdString(notes));
  }
}

TEST_F(DocumentSafetyTest, DeclinedDamagedAndFurtherRecordsAtStartUp) {
  // Two ended runs' documents and a damaged record.
  for (const char* text : {"first", "second"}) {
    Start();
    Type(text);
    ASSERT_EQ(safety_->Store().SaveAll(), 0);
    Close();
  }
  {
    // A file in the record folder whose contents are not a record must be reported as damaged when
    // it is read at start-up.
    QFile damaged(QString::fromStdString(Folder() + "/deadrun_1.pgrecovery"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a record");
  }
  Start();
  int questions = 0;
  // The first record offered is declined and the second recovered; the counter shows that both
  // were asked about.
  safety_->AskRecover = [&questions](const std::string&) { return ++questions > 1; };  // Discard, then Recover
  ui_.MessageAnswers = {TPGMessageResult::Yes};                                        // delete the damaged record
  EXPECT_TRUE(safety_->OfferRecovery());
  EXPECT_EQ(questions, 2);
  ASSERT_EQ(ui_.Messages.size(), 1u);
  EXPECT_NE(ui_.Messages[0].Text.find("cannot be read"), std::string::npos);
  EXPECT_TRUE(Edit().Modified);
  // The declined and the damaged records are gone; the recovered one is this run's.
  EXPECT_EQ(Records().size(), 1);
  // The declined and the damaged records are deleted, and the recovered record now belongs to this
  // run, so no record from an ended run is left pending.
  EXPECT_TRUE(safety_->Store().Pending().empty());
}

TEST_F(DocumentSafetyTest, OneEditorRecoversTheFirstAndKeepsTheRest) {
  for (const char* text : {"first", "second"}) {
    Start();
    Type(text);
    ASSERT_EQ(safety_->Store().SaveAll(), 0);
    Close();
  }
  Start();
  safety_->AskRecover = [](const std::string&) { return true; };
  EXPECT_TRUE(safety_->OfferRecovery());
  // One editor can take only one recovery, so a message says the other record will be offered
  // again, and that record stays pending.
  ASSERT_EQ(ui_.Messages.size(), 1u);
  EXPECT_NE(ui_.Messages[0].Text.find("offered again"), std::string::npos);
  EXPECT_EQ(safety_->Store().Pending().size(), 1u);
}

TEST_F(DocumentSafetyTest, AFolderThatCannotBeWrittenIsReportedAndEditingGoesOn) {
  {
    // A plain file at the folder's path means records can never be written there.
    QFile blocker(QString::fromStdString(Folder()));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  Start();
  Type("still editing");
  // SaveAll reports one failed record, and the failure shows as a status bar message instead of
  // stopping the program.
  EXPECT_EQ(safety_->Store().SaveAll(), 1);
  EXPECT_FALSE(window_->statusBar()->currentMessage().isEmpty());
  Type(" more");
  EXPECT_EQ(test::DocumentText(Edit().PGData()), "still editing more");
}

TEST_F(DocumentSafetyTest, RecentFilesNewestFirstLimitedAndMissingOnesDropped) {
  Start();
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    WriteDocument(name);
    ASSERT_TRUE(window_->OpenDocument(Path(name)));
  }
  ASSERT_TRUE(window_->OpenDocument(Path("a.txt")));
  // Reopening a.txt moves it to the front, so the list reads newest first with no duplicate.
  EXPECT_EQ(RecentEntries().join('|').toStdString(), "&1 a.txt|&2 c.txt|&3 b.txt");
  // Kept for the next run.
  Close();
  Start();
  EXPECT_EQ(RecentEntries().size(), 3);

  for (int i = 0; i < 10; ++i) {
    const std::string name = "more" + std::to_string(i) + ".txt";
    WriteDocument(name.c_str());
    ASSERT_TRUE(window_->OpenDocument(Path(name.c_str())));
  }
  const QStringList entries = RecentEntries();
  // With ten more files opened, only the kMaxCount newest stay: more9 down to more2 as the eighth.
  ASSERT_EQ(entries.size(), app::TRecentFiles::kMaxCount);
  EXPECT_EQ(entries.front().toStdString(), "&1 more9.txt");
  EXPECT_EQ(entries.back().toStdString(), "&8 more2.txt");

  ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("more5.txt"))));
  // Opening a recent file that no longer exists shows a message naming it, drops it from the list
  // and leaves the open document in place.
  window_->OpenRecent(QString::fromStdString(Path("more5.txt")));
  ASSERT_EQ(ui_.Messages.size(), 1u);
  EXPECT_NE(ui_.Messages[0].Text.find("more5.txt"), std::string::npos);
  EXPECT_EQ(RecentEntries().size(), app::TRecentFiles::kMaxCount - 1);
  EXPECT_EQ(test::DocumentText(Edit().PGData()), "text of more9.txt") << "the open document stays";

  // Choosing an entry opens it through the menu.
  QAction* third = nullptr;
  for (QAction* action : window_->Menu("mitFile")->actions())
    if (action->objectName() == "mitRecent3") third = action;
  ASSERT_NE(third, nullptr);
  third->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(test::DocumentText(Edit().PGData()), "text of more7.txt");
  // Opening through the menu also moves the file to the front of the list.
  EXPECT_EQ(RecentEntries().front().toStdString(), "&1 more7.txt");
}

}  // namespace
}  // namespace pagora
