// Printing in the word processor's main window: the print actions and Export to PDF in the
// File menu and the Main tool bar, enabled for a document on the current printer (PDF output
// when the machine has none), the window's print component as the panel's, and the soft
// page breaks a pagination leaves in the editor, and a PDF export that replaces its file whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QtViewerWindow.h"
#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/PrintActions.h"
#include "actions/UiServices.h"
#include "app/ActionsModule.h"
#include "app/MainWindow.h"
#include "editing/PagoraEdit.h"
#include "printing/PGPrint.h"
#include "qt/QtPagoraWidget.h"
#include "qt/QtPrintServices.h"
#include "qt/QtPrinterDevice.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

using app::TActionsModule;
using app::TMainWindow;

class MainWindowPrinting : public ::testing::Test {
protected:
  MainWindowPrinting() {
    RegisterLanguages();
    ResetActionSettings();
    // This window is built from the actions alone, with no settings object passed in.
    window_ = std::make_unique<TMainWindow>(actions_);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  ~MainWindowPrinting() override {
    // The window is destroyed while the services it was built with are still set; clearing them
    // afterwards leaves none for the next test.
    window_.reset();
    SetUiServices(nullptr);
  }
  void Idle() {
    // Asks for the actions' states to be refreshed; the passes of processEvents let that queued
    // work, and work it queues in turn, run before the test reads the actions.
    window_->QtActions().RequestUpdate();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  QAction* QtActionOf(const char* className) {
    // Looked up by class name; a class the module does not hold gives nullptr.
    TpgCustomAction* action = actions_.Find(className);
    return action ? window_->QtActions().QtActionOf(*action) : nullptr;
  }
  // The classes of a container's actions in order, separators as "-".
  std::vector<std::string> Classes(QWidget& container) {
    // Each Qt action is matched against every action of the module, so Qt actions that belong to
    // no module action are left out. A menu holding Export, a separator and Print gives
    // {"TpgActionExport", "-", "TpgActionPrint"}.
    std::vector<std::string> out;
    for (QAction* q : container.actions()) {
      if (q->isSeparator()) {
        out.emplace_back("-");
        continue;
      }
      for (const auto& action : actions_.List().Actions())
        if (window_->QtActions().QtActionOf(*action) == q) out.emplace_back(action->ClassName());
    }
    return out;
  }

  TActionsModule actions_;
  std::unique_ptr<TMainWindow> window_;
};

TEST_F(MainWindowPrinting, FileMenuAndMainBarHoldThePrintActions) {
  QMenu* file = window_->Menu(QStringLiteral("mitFile"));
  ASSERT_NE(file, nullptr);
  const std::vector<std::string> menu = Classes(*file);
  const std::vector<std::string> expected{"TpgActionExport",    "TpgActionExportPDF",    "-",
                                          "TpgActionPageSetup", "TpgActionPrintPreview", "TpgActionPrint"};
  // std::search finds the run whole and in order, so other entries may come before or after it,
  // but none between its members.
  const auto at = std::search(menu.begin(), menu.end(), expected.begin(), expected.end());
  EXPECT_NE(at, menu.end()) << "Export to PDF after Export, then Page Setup, Print Preview and Print";

  // The tool bar is found by its object name.
  auto* bar = window_->findChild<QToolBar*>(QStringLiteral("Main"));
  ASSERT_NE(bar, nullptr);
  const std::vector<std::string> tools = Classes(*bar);
  const std::vector<std::string> printing{"TpgActionPrintPreview", "TpgActionQuickPrint"};
  // On the bar, Print Preview must be directly followed by Quick Print.
  EXPECT_NE(std::search(tools.begin(), tools.end(), printing.begin(), printing.end()), tools.end());

  EXPECT_EQ(QtActionOf("TpgActionPrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  // Each printing action must exist, belong to the "PGE File" category and carry an icon.
  for (const char* name :
       {"TpgActionPrintPreview", "TpgActionPrint", "TpgActionQuickPrint", "TpgActionPageSetup", "TpgActionExportPDF"}) {
    ASSERT_NE(actions_.Find(name), nullptr) << name;
    EXPECT_EQ(actions_.Category(*actions_.Find(name)), "PGE File") << name;
    EXPECT_FALSE(QtActionOf(name)->icon().isNull()) << name;
  }
}

TEST_F(MainWindowPrinting, ActionsAreEnabledForADocumentOnTheCurrentPrinter) {
  // The action settings must point at the window's own print component, so the actions print what
  // the window lays out.
  ASSERT_EQ(ActionSettings().PGPrint, &window_->Print());
  ASSERT_NE(UiServices(), nullptr);
  EXPECT_TRUE(UiServices()->PrinterInstalled()) << "PDF output counts as a printer";
  // Both name the same printer device, so a printer chosen in one is the one the other uses.
  EXPECT_EQ(window_->Print().Printer(), UiServices()->Printer());

  // An emptied and formatted document is the case where there is nothing to print.
  window_->Editor().Clear();
  window_->Editor().Format();
  Idle();
  const struct {
    const char* Name;
    bool EnabledEmpty;  // Page Setup needs no document
  } cases[] = {{"TpgActionPrintPreview", false},
               {"TpgActionPrint", false},
               {"TpgActionQuickPrint", false},
               {"TpgActionExportPDF", false},
               {"TpgActionPageSetup", true}};
  // On an empty document only Page Setup is enabled.
  for (const auto& c : cases) EXPECT_EQ(QtActionOf(c.Name)->isEnabled(), c.EnabledEmpty) << c.Name << " empty";
  test::LoadText(window_->Editor(), "Some text to print");
  Idle();
  // Once the document has text, every case is enabled.
  for (const auto& c : cases) EXPECT_TRUE(QtActionOf(c.Name)->isEnabled()) << c.Name;
}

TEST_F(MainWindowPrinting, PreviewShowsWherePagesEndInTheEditor) {
  // 200 numbered lines run over more than one page, which the test asserts below.
  test::LoadText(window_->Editor(), test::NumberedLines(200));
  Idle();
  // The real printer is taken before the fake services replace the real ones, so pagination uses
  // the same page.
  IPrinterDevice* printer = UiServices()->Printer();
  test::FakeUiServices ui;
  ui.CurrentPrinter = printer;
  int pages = 0;
  // Called when the preview would show; it records the page count the print component holds at
  // that moment and answers true.
  ui.OnPreviewForm = [&pages](TfrmPGPreview&) {
    pages = ActionSettings().PGPrint->PageCount();
    return true;
  };
  SetUiServices(&ui);
  // Cleared first, so the check after the preview sees only what the preview did.
  window_->Editor().Modified = false;
  EXPECT_TRUE(window_->Editor().PGData().SoftPageBreaks.empty());
  QtActionOf("TpgActionPrintPreview")->trigger();
  EXPECT_EQ(ui.PreviewForms, 1);
  ASSERT_GT(pages, 1);
  // N pages leave N−1 breaks between them, so 3 pages give 2 soft page breaks.
  EXPECT_EQ(static_cast<int>(window_->Editor().PGData().SoftPageBreaks.size()), pages - 1);
  EXPECT_FALSE(window_->Editor().Modified) << "showing pages changes nothing to save";
  // Put back before the fake services go out of scope at the end of this test.
  SetUiServices(nullptr);
}

TEST_F(MainWindowPrinting, ExportToPDFProposesTheDocumentsNameAndReplacesTheFileWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString document = dir.filePath(QStringLiteral("notes.txt"));
  const QString pdf = dir.filePath(QStringLiteral("notes.pdf"));
  // The PDF already exists with other bytes, so the test can tell a file replaced whole from one
  // written over in part.
  for (const auto& [path, bytes] :
       {std::pair{document, QByteArray("A line of notes\n")}, std::pair{pdf, QByteArray("%PDF the old file")}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // Opening a document gives the export a name to propose.
  ASSERT_TRUE(window_->OpenDocument(document.toStdString()));
  Idle();
  // The program's own PDF printer, and the dialog answered from the test.
  test::FakeUiServices ui;
  // The fake services hand back the program's real printer, and for the chosen file a real PDF
  // printer, so a real file is written.
  ui.CurrentPrinter = UiServices()->Printer();
  ui.OnPdfPrinter = [](const std::string& fileName, const IPrinterDevice* like) -> std::unique_ptr<IPrinterDevice> {
    return MakePdfPrinter(fileName, like);
  };
  // One save-dialog answer is queued, accepted with the PDF's path.
  ui.FileAnswers.push_back({true, pdf.toStdString(), 1});
  SetUiServices(&ui);
  QtActionOf("TpgActionExportPDF")->trigger();
  // Cleared at once, so nothing after the export reaches the fake services.
  SetUiServices(nullptr);
  ASSERT_EQ(ui.SaveDialogs.size(), 1u);
  // The proposed name is the document's, with .pdf in place of .txt, in the same folder.
  EXPECT_EQ(ui.SaveDialogs[0].FileName, pdf.toStdString());
  EXPECT_TRUE(ui.Messages.empty());
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-")) << bytes.left(40).toStdString();
  // A whole PDF starts with "%PDF-" and ends with "%%EOF"; the old bytes did neither.
  EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF")) << "a whole PDF file";
  // entryList is sorted by name, so exactly these two files mean the export left nothing else in
  // the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"notes.pdf", "notes.txt"}))
      << "no temporary file is left";
}

}  // namespace
}  // namespace pagora
