// The print actions on a real editor and a fake printer: enabling, the pages the print
// dialog's choices print, Quick Print, the header on every page after the application's own
// page prepaint handler (which is given back, also after an exception), the preview form and
// its print button, and Export to PDF (whole files only, page N of M, the proposed name).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "actions/ControlPanel.h"
#include "actions/FileActions.h"
#include "actions/HeaderFooter.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/PageSetupForm.h"
#include "actions/PreviewForm.h"
#include "actions/PrintActions.h"
#include "editing/EditingTestSupport.h"
#include "printing/PGPrint.h"
#include "printing/PrintPreview.h"
#include "support/FakeActionTargets.h"
#include "support/FakePrinter.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

namespace fs = std::filesystem;

using test::FakeCanvas;
using test::FakePrinter;

// Arial 10 pt lines are 16 pixels at 96 ppi; 20 mm margins are 76 pixels, so this sheet
// holds 10 lines a page, and 45 lines make 5 pages.
constexpr int kSheetWidth = 600, kSheetHeight = 2 * 76 + 10 * 16;
// 45 lines at 10 a page make four full pages and five lines on a fifth.
constexpr int kLines = 45, kPages = 5;

// The page numbers of the headers drawn ("- n -"), in order.
std::vector<int> HeaderPages(const FakeCanvas& canvas) {
  // Matches a canvas log line for a header drawn at any coordinates, possibly negative, and
  // captures n from "- n -"; body lines do not have that form.
  static const std::regex header("^text -?\\d+,-?\\d+ \"- (\\d+) -\"$");
  std::vector<int> pages;
  std::smatch m;
  // The log is read in order, so repeated copies show up as a repeated run of page numbers.
  for (const std::string& line : canvas.Log)
    if (std::regex_match(line, m, header)) pages.push_back(std::stoi(m[1]));
  return pages;
}

// Inclusive on both ends; the result is empty when first is greater than last.
std::vector<int> Range(int first, int last) {
  std::vector<int> pages;
  for (int p = first; p <= last; ++p) pages.push_back(p);
  return pages;
}

// A folder of the test's own, removed with everything in it.
struct TempFolder {
  fs::path dir;
  TempFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, which is why the mutable buffer of a local
    // string is passed; a failure throws so no test writes into an unknown folder.
    std::string tmpl = (fs::temp_directory_path() / "pagora-pdf-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("no temporary folder");
    dir = tmpl;
  }
  ~TempFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Sorted so comparisons do not depend on the order the directory is iterated in.
  [[nodiscard]] std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// An editor loaded with kLines lines, a printer sized for 10 lines a page, and all five actions in
// one list; process-wide settings and services are reset on both construction and destruction.
struct PrintBench {
  test::TEditorFixture f;
  FakePrinter printer{kSheetWidth, kSheetHeight};
  test::FakeUiServices ui;
  test::FakeActionTargets targets;
  TPGActionList actions;
  // Each reference names an action the list holds, so actions must be declared before these
  // initializers.
  TpgActionPrintPreview& preview = actions.Add<TpgActionPrintPreview>();
  TpgActionPrint& print = actions.Add<TpgActionPrint>();
  TpgActionQuickPrint& quickPrint = actions.Add<TpgActionQuickPrint>();
  TpgActionPageSetup& pageSetup = actions.Add<TpgActionPageSetup>();
  TpgActionExportPDF& exportPDF = actions.Add<TpgActionExportPDF>();

  PrintBench() {
    ResetActionSettings();
    ResetPageHeaderFooter();
    RegisterLanguages();
    SelectLanguage("English (US)");
    SetUiServices(&ui);
    ui.CurrentPrinter = &printer;
    targets.List = {&f.editor};
    f.editor.TopMargin = f.editor.BottomMargin = 0;
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) lines.push_back("0:line" + std::to_string(i));
    f.Load(lines);
  }
  ~PrintBench() {
    SetUiServices(nullptr);
    ResetActionSettings();
    ResetPageHeaderFooter();
  }
  PrintBench(const PrintBench&) = delete;
  PrintBench& operator=(const PrintBench&) = delete;

  // The data is cleared and then formatted, so the editor is left with no pages to print.
  void EmptyDocument() {
    f.Data().Clear();
    f.editor.Format();
  }
  // The four actions that print or export; Page Setup is checked separately because its enabling
  // rules differ.
  [[nodiscard]] std::vector<TpgCustomPrintAction*> PrintingActions() const {
    return {&preview, &print, &quickPrint, &exportPDF};
  }
};

// Checks that kPages matches the real layout, since every other test compares against it.
TEST(PrintActions, TheFixturesDocumentHasFivePages) {
  PrintBench b;
  TPGPrint probe(&b.printer);
  probe.AssignSource(b.f.editor);
  ASSERT_TRUE(probe.FormatPages());
  EXPECT_EQ(probe.PageCount(), kPages);
}

// The printing actions need items, a printer, panel actions enabled and the action not disabled.
// Page Setup ignores whether there are items but needs a print component in the panel; for
// example, the empty document disables printing yet still allows Page Setup.
TEST(PrintActions, EnablingFollowsTheDocumentThePrinterAndThePanel) {
  struct Case {
    const char* what;
    bool items, printer, panelPrint, actionsEnabled, disabled;
    bool printing, pageSetup;
  };
  const Case cases[] = {
      {"a document and a printer", true, true, false, true, false, true, false},
      {"a print component set in the panel too", true, true, true, true, false, true, true},
      {"an empty document", false, true, true, true, false, false, true},
      {"no printer installed", true, false, true, true, false, false, false},
      {"actions disabled in the panel", true, true, true, false, false, false, false},
      {"each action disabled", true, true, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    PrintBench b;
    TPGPrint panelPrint(&b.printer);
    if (!c.items) b.EmptyDocument();
    if (!c.printer) b.ui.CurrentPrinter = nullptr;
    if (c.panelPrint) ActionSettings().PGPrint = &panelPrint;
    ActionSettings().ActionsEnabled = c.actionsEnabled;
    // Update recomputes Enabled from the targets and the settings just changed.
    for (const auto& action : b.actions.Actions()) {
      action->Disabled = c.disabled;
      action->Update(b.targets);
    }
    for (TpgCustomPrintAction* action : b.PrintingActions())
      EXPECT_EQ(action->Enabled(), c.printing) << c.what << ": " << action->ClassName();
    EXPECT_EQ(b.pageSetup.Enabled(), c.pageSetup) << c.what;
  }
}

TEST(PrintActions, ADocumentWithoutPagesBeepsAndPrintsNothing) {
  PrintBench b;
  b.EmptyDocument();
  const TempFolder folder;
  b.ui.FileAnswers.push_back({true, (folder.dir / "out.pdf").string(), 1});
  bool pdfAsked = false;
  // The export still asks for a PDF printer on an empty document, but the test checks that no file
  // remains afterwards.
  b.ui.OnPdfPrinter = [&](const std::string&, const IPrinterDevice*) {
    pdfAsked = true;
    return std::make_unique<FakePrinter>(kSheetWidth, kSheetHeight);
  };
  // Every printing action beeps exactly once, and none of them opens a dialog, a preview or a
  // printer job.
  for (TpgCustomPrintAction* action : b.PrintingActions()) {
    const int beeps = b.ui.Beeps;
    action->ExecuteTarget(&b.f.editor);
    EXPECT_EQ(b.ui.Beeps, beeps + 1) << action->ClassName();
  }
  EXPECT_TRUE(pdfAsked);
  EXPECT_EQ(b.printer.Jobs, 0);
  EXPECT_EQ(b.ui.PrintDialogs.size(), 0u);
  EXPECT_EQ(b.ui.PreviewForms, 0);
  EXPECT_TRUE(b.ui.Messages.empty());
  EXPECT_TRUE(folder.Names().empty()) << "no PDF file, and no temporary one";
}

TEST(PrintActions, PrintPrintsWhatTheDialogChose) {
  struct Case {
    const char* what;
    bool accept;
    TPGPrintDialogArgs chosen;
    bool printerMakesCopies;
    std::vector<int> pagesDrawn;
    int copiesAsked;  // of the printer
  };
  // The lambdas fill an answer as min page, max page, from, to, all pages, copies and collate, the
  // order the checks on the shown dialog below agree with.
  auto all = [](int copies, bool collate) { return TPGPrintDialogArgs{1, kPages, 1, kPages, true, copies, collate}; };
  auto range = [](int from, int to) { return TPGPrintDialogArgs{1, kPages, from, to, false, 1, false}; };
  std::vector<int> twice = Range(1, kPages);
  // Appending 1..5 after itself gives what two collated copies draw when the printer cannot make
  // copies itself.
  twice.insert(twice.end(), twice.begin(), twice.end());
  const Case cases[] = {
      {"all pages", true, all(1, false), false, Range(1, kPages), 1},
      {"pages 2 to 3 of 5", true, range(2, 3), false, {2, 3}, 1},
      {"a range past the last page ends there", true, range(4, 9), false, {4, 5}, 1},
      {"two collated copies on a printer that cannot copy", true, all(2, true), false, twice, 1},
      {"copies beyond any dialog's are limited", true, all(1000000000, false), true, Range(1, kPages), 999},
      {"cancelled", false, all(1, false), false, {}, 0},
  };
  for (const Case& c : cases) {
    PrintBench b;
    b.print.Title = "Report";
    b.printer.MakesCopies = c.printerMakesCopies;
    b.ui.PrintAnswers.push_back({c.accept, c.chosen});
    // Execute returns true even when the dialog is cancelled.
    EXPECT_TRUE(b.print.Execute(b.targets)) << c.what;
    ASSERT_EQ(b.ui.PrintDialogs.size(), 1u) << c.what;
    // Whatever was chosen, the dialog was offered the whole document, 1 to kPages, with all pages
    // selected.
    const TPGPrintDialogArgs& shown = b.ui.PrintDialogs[0];
    EXPECT_EQ(shown.MinPage, 1) << c.what;
    EXPECT_EQ(shown.MaxPage, kPages) << c.what;
    EXPECT_EQ(shown.FromPage, 1) << c.what;
    EXPECT_EQ(shown.ToPage, kPages) << c.what;
    EXPECT_TRUE(shown.AllPages) << c.what;
    EXPECT_EQ(HeaderPages(b.printer.JobCanvas()), c.pagesDrawn) << c.what;
    EXPECT_EQ(b.printer.Jobs, c.accept ? 1 : 0) << c.what;
    if (c.accept) {
      EXPECT_EQ(b.printer.Title, "Report") << c.what;
      EXPECT_EQ(b.printer.CopiesAtPrint, c.copiesAsked) << c.what;
    }
  }
}

// Quick Print sends one copy of every page without a dialog. With soft page breaks shown, the
// editor records the 4 breaks between 5 pages; otherwise it records none.
TEST(PrintActions, QuickPrintPrintsEveryPageOnceWithoutADialog) {
  for (const bool showBreaks : {true, false}) {
    PrintBench b;
    ActionSettings().ShowSoftPageBreaks = showBreaks;
    b.quickPrint.Title = "Quick";
    EXPECT_TRUE(b.quickPrint.Execute(b.targets));
    EXPECT_TRUE(b.ui.PrintDialogs.empty());
    EXPECT_EQ(b.printer.Jobs, 1);
    EXPECT_EQ(b.printer.Title, "Quick");
    EXPECT_EQ(b.printer.CopiesAtPrint, 1);
    EXPECT_EQ(HeaderPages(b.printer.JobCanvas()), Range(1, kPages));
    EXPECT_EQ(b.f.editor.PGData().SoftPageBreaks.size(), showBreaks ? std::size_t{kPages - 1} : 0u) << showBreaks;
    // The last busy change being false means the busy pointer was turned off after printing.
    ASSERT_FALSE(b.ui.BusyChanges.empty());
    EXPECT_FALSE(b.ui.BusyChanges.back()) << "the pointer is normal again";
  }
}

// A file printer with no file named falls back to the print dialog even for Quick Print.
TEST(PrintActions, QuickPrintOnAFilePrinterWithoutAFileAsksThroughThePrintDialog) {
  PrintBench b;
  b.printer.NoFileNamed = true;
  b.quickPrint.Title = "Quick";
  EXPECT_TRUE(b.quickPrint.Execute(b.targets));
  ASSERT_EQ(b.ui.PrintDialogs.size(), 1u);
  EXPECT_EQ(b.ui.PrintDialogs[0].MaxPage, kPages);
}

// With a start of 5, "&p/&P" numbers pages from 5 while &P stays the page count, giving 5/5
// through 9/5. The footer is skipped on the first page, so only 4 are drawn.
TEST(PrintActions, TheHeaderCountsPagesFromTheStartNumber) {
  PrintBench b;
  ActionSettings().FirstPageNumber = 5;
  PageHeaderInfo().Text = "&p/&P";
  PageFooterInfo().Text = "end";
  PageFooterInfo().PrintOnFirstPage = false;
  b.quickPrint.Execute(b.targets);
  std::vector<std::string> headers, footers;
  for (const std::string& line : b.printer.JobCanvas().Log) {
    // Lines containing /5" are taken as headers, and the text is kept from the first quote on.
    if (line.find("/5\"") != std::string::npos) headers.push_back(line.substr(line.find('"')));
    if (line.find("\"end\"") != std::string::npos) footers.push_back(line);
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"\"5/5\"", "\"6/5\"", "\"7/5\"", "\"8/5\"", "\"9/5\""}));
  EXPECT_EQ(footers.size(), std::size_t{kPages - 1}) << "none on the first page";
}

// The application's own handler on the panel's print component marks the job's log.
struct AppHandlerBench : PrintBench {
  TPGPrint panelPrint{&printer};
  int throwOnPage = 0;

  AppHandlerBench() {
    ActionSettings().PGPrint = &panelPrint;
    panelPrint.OnPagePrepaint = [this](TCustomPGPrint&, int pageNo, ICanvas& canvas, bool, const TRect&, const TRect&) {
      if (pageNo == throwOnPage) throw std::runtime_error("application fault");
      // The reference dynamic_cast throws std::bad_cast if the canvas is not a FakeCanvas.
      dynamic_cast<FakeCanvas&>(canvas).Log.push_back("app " + std::to_string(pageNo));
    };
  }
  // What the component's handler draws now on a page of its own.
  std::vector<std::string> HandlerDraws() {
    FakeCanvas canvas;
    panelPrint.OnPagePrepaint(panelPrint, 1, canvas, false, {0, 0, 600, 300}, {50, 50, 550, 250});
    return canvas.Log;
  }
};

TEST(PrintActions, TheApplicationsPrepaintHandlerRunsFirstAndIsGivenBack) {
  AppHandlerBench b;
  b.quickPrint.Execute(b.targets);
  std::vector<std::string> marks;
  // Wider than HeaderPages' pattern: any "text" line whose quoted text is "- n -", keeping the
  // whole header text.
  static const std::regex header("^text .* \"(- \\d+ -)\"$");
  std::smatch m;
  for (const std::string& line : b.printer.JobCanvas().Log) {
    // rfind at position 0 is a starts-with test for the application's marks.
    if (line.rfind("app ", 0) == 0) marks.push_back(line);
    else if (std::regex_match(line, m, header)) marks.push_back(m[1]);
  }
  EXPECT_EQ(marks, (std::vector<std::string>{"app 1", "- 1 -", "app 2", "- 2 -", "app 3", "- 3 -", "app 4", "- 4 -",
                                             "app 5", "- 5 -"}));
  EXPECT_EQ(b.HandlerDraws(), std::vector<std::string>{"app 1"}) << "the application's handler alone again";
}

// The exception from page 2 escapes Execute, yet the component has its own handler back and the
// busy pointer is cleared.
TEST(PrintActions, AnErrorWhilePrintingPassesOnAfterTheComponentIsGivenBack) {
  AppHandlerBench b;
  b.throwOnPage = 2;
  EXPECT_THROW(b.quickPrint.Execute(b.targets), std::runtime_error);
  b.throwOnPage = 0;
  EXPECT_EQ(b.HandlerDraws(), std::vector<std::string>{"app 1"});
  ASSERT_FALSE(b.ui.BusyChanges.empty());
  EXPECT_FALSE(b.ui.BusyChanges.back()) << "the pointer is normal again";
}

// ---------------------------------------------------------------- the preview

TEST(PrintPreviewAction, ThePrintButtonNeedsAPrintActionAndRunsItAfterTheFormCloses) {
  // With printAction set, the preview comes from the bench's list, which also holds a Print
  // action. Otherwise it is made in a list of its own with no Print action, so the button stays
  // off and even a Print result prints nothing.
  struct Case {
    const char* what;
    bool printAction;  // a Print action in the owner's list
    bool closedByPrint;
    bool printButton;
    bool printed;
  };
  const Case cases[] = {
      {"a Print action in the owner", true, false, true, false},
      {"closed by the print button", true, true, true, true},
      {"no Print action in the owner", false, true, false, false},
  };
  for (const Case& c : cases) {
    PrintBench b;
    // The program's own component: the preview and Print borrow the same one.
    TPGPrint panelPrint(&b.printer);
    ActionSettings().PGPrint = &panelPrint;
    TPGActionList ownList;
    TpgActionPrintPreview& preview = c.printAction ? b.preview : ownList.Add<TpgActionPrintPreview>();
    // This answer is used only if Print runs after the preview closes.
    b.ui.PrintAnswers.push_back({true, TPGPrintDialogArgs{1, kPages, 1, kPages, true, 1, false}});
    bool printButton = false;
    int pageShown = 0, pagesShown = 0;
    // The hook records what the form showed and, for the print case, closes it with the Print
    // result.
    b.ui.OnPreviewForm = [&](TfrmPGPreview& form) {
      printButton = form.PrintEnabled;
      pageShown = form.Preview().PageNo();
      pagesShown = form.Preview().PageCount();
      if (c.closedByPrint) form.Result = TfrmPGPreview::TResult::Print;
      return true;
    };
    EXPECT_TRUE(preview.Execute(b.targets)) << c.what;
    EXPECT_EQ(b.ui.PreviewForms, 1) << c.what;
    EXPECT_EQ(printButton, c.printButton) << c.what;
    EXPECT_EQ(pageShown, 1) << c.what;
    EXPECT_EQ(pagesShown, kPages) << c.what;
    EXPECT_EQ(b.ui.PrintDialogs.size(), c.printed ? 1u : 0u) << c.what;
    // Printed once the preview gave the component back: one header per page, not two.
    EXPECT_EQ(HeaderPages(b.printer.JobCanvas()), c.printed ? Range(1, kPages) : std::vector<int>{}) << c.what;
  }
}

TEST(PrintPreviewAction, PageSetupFromThePreviewStoresTheForm) {
  PrintBench b;
  TPGPrint panelPrint(&b.printer);
  ActionSettings().PGPrint = &panelPrint;
  // A top margin of 0 leaves 312 - 76 = 236 pixels, or 14 lines of 16; 45 lines need four pages,
  // because 3 x 14 = 42.
  b.ui.OnPageSetupForm = [&](TfrmPGPageSetup& form) {
    form.TopMarginMM = 0;  // 14 lines a page: 4 pages
    return true;
  };
  int pagesAfter = 0;
  b.ui.OnPreviewForm = [&](TfrmPGPreview& form) {
    form.PageSetupClicked();
    pagesAfter = form.Preview().PageCount();
    return true;
  };
  b.preview.Execute(b.targets);
  EXPECT_EQ(b.ui.PageSetupForms, 1);
  EXPECT_EQ(panelPrint.TopMarginMM, 0);
  EXPECT_EQ(pagesAfter, 4) << "the preview shows the pages of the new margins";
}

// ---------------------------------------------------------------- Export to PDF

// What the PDF printer was asked and did; it outlives the printer, which the action owns.
struct PdfJob {
  bool Made = false;
  std::string FileName;  // where the printer was to write
  const IPrinterDevice* Like = nullptr;
  std::string Title;
  std::vector<int> HeaderPages;
  std::optional<std::string> TargetWhileWriting;  // the chosen file as the pages went out
};

// A file that cannot be opened gives nullopt, so a missing file compares differently from an empty
// one.
std::optional<std::string> FileContent(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PDF printer that fills its file a line per page, as a PDF writer does while the pages come.
class RecordingPdfPrinter : public FakePrinter {
public:
  RecordingPdfPrinter(PdfJob& job, fs::path target)
      : FakePrinter(kSheetWidth, kSheetHeight), job_(job), target_(std::move(target)) {}
  // Title and header pages are copied out here, since the printer object is gone by the time the
  // test looks.
  ~RecordingPdfPrinter() override {
    job_.Title = Title;
    job_.HeaderPages = HeaderPages(JobCanvas());
  }
  RecordingPdfPrinter(const RecordingPdfPrinter&) = delete;
  RecordingPdfPrinter& operator=(const RecordingPdfPrinter&) = delete;

  int FailAtPage = 0;  // starting this page fails (a full disk, say)

  // Opens the name the action passed, not the chosen target, truncating it and writing the first
  // page's line.
  ICanvas* BeginDoc() override {
    out_.open(job_.FileName, std::ios::binary | std::ios::trunc);
    out_ << "%PDF page 1\n";
    return FakePrinter::BeginDoc();
  }
  bool NewPage() override {
    // Fails before the base call, so starting page N fails when FailAtPage is N; with 0 it never
    // fails.
    if (PagesSent + 1 == FailAtPage) return false;
    (void)FakePrinter::NewPage();
    // After the base call PagesSent is the new page's number, so the first NewPage writes "page
    // 2", matching kFivePages.
    out_ << "page " << PagesSent << "\n";
    out_.flush();
    // Snapshots the chosen file after each page; only the last snapshot is kept, showing what a
    // reader saw late in the export.
    job_.TargetWhileWriting = FileContent(target_);
    return true;
  }
  // The stream is closed on both a normal end and an abort, so nothing stays open once the job is
  // over.
  bool EndDoc() override {
    out_.close();
    return FakePrinter::EndDoc();
  }
  void AbortDoc() override {
    out_.close();
    FakePrinter::AbortDoc();
  }

private:
  PdfJob& job_;
  fs::path target_;
  std::ofstream out_;
};

// The print bench with a folder of its own, the PDF printer as the case wants it, and the
// dialog answering the chosen file in that folder.
struct PdfBench : PrintBench {
  TempFolder folder;
  const fs::path& dir = folder.dir;
  fs::path target;
  PdfJob job;
  bool pdfPrinter = true;  // the services can make one
  bool failJob = false;
  int failAtPage = 0;

  PdfBench() {
    target = dir / "report.pdf";
    // Records the request whenever a PDF printer is asked for. When none is to be had it returns
    // an empty pointer; otherwise the failure settings are copied in at creation, so cases set
    // them before Execute.
    ui.OnPdfPrinter = [this](const std::string& fileName, const IPrinterDevice* like) {
      job.Made = true;
      job.FileName = fileName;
      job.Like = like;
      if (!pdfPrinter) return std::unique_ptr<IPrinterDevice>();
      auto printer = std::make_unique<RecordingPdfPrinter>(job, target);
      printer->FailJob = failJob;
      printer->FailAtPage = failAtPage;
      return std::unique_ptr<IPrinterDevice>(std::move(printer));
    };
  }
  // Queues an accepted save answer naming the target; a bench that never calls this gets the
  // dialog cancelled.
  void ChooseTarget() { ui.FileAnswers.push_back({true, target.string(), 1}); }
  [[nodiscard]] std::vector<std::string> Names() const { return folder.Names(); }
};

// The file of a whole export of the fixture's five pages.
const std::string kFivePages = "%PDF page 1\npage 2\npage 3\npage 4\npage 5\n";

// With margins of 0 the 312-pixel sheet holds 19 lines, so 45 lines take three pages. A folder at
// the chosen name is refused before any PDF printer is made, with one error, and the folder
// remains.
TEST(ExportPDFAction, WritesThePagesAsPrintWouldOrSaysWhyNot) {
  struct Case {
    const char* what;
    bool accept;
    bool pdfPrinter;
    int panelMarginMM;  // -1: no print component in the panel
    bool folderAtTarget;
    std::vector<int> pagesWritten;
    bool errorShown;
  };
  const Case cases[] = {
      {"written with a header on every page", true, true, -1, false, Range(1, kPages), false},
      {"with the panel's margins", true, true, 0, false, Range(1, 3), false},
      {"the dialog cancelled", false, true, -1, false, {}, false},
      {"no PDF printer to be had", true, false, -1, false, {}, true},
      {"a folder of the chosen name, refused before the work", true, true, -1, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdfBench b;
    TPGPrint panelPrint(&b.printer);
    if (c.panelMarginMM >= 0) {
      panelPrint.LeftMarginMM = panelPrint.RightMarginMM = panelPrint.TopMarginMM = panelPrint.BottomMarginMM =
          c.panelMarginMM;
      ActionSettings().PGPrint = &panelPrint;
    }
    b.pdfPrinter = c.pdfPrinter;
    // The folder at the target's name is why Names() still shows report.pdf in that case.
    if (c.folderAtTarget) fs::create_directory(b.target);
    if (c.accept) b.ChooseTarget();
    EXPECT_TRUE(b.exportPDF.Execute(b.targets));
    ASSERT_EQ(b.ui.SaveDialogs.size(), 1u);
    EXPECT_EQ(b.ui.SaveDialogs[0].Filters, std::vector<std::string>{"PDF (*.pdf)|*.pdf"});
    EXPECT_EQ(b.job.Made, c.accept && !c.folderAtTarget);
    if (b.job.Made) {
      EXPECT_EQ(fs::path(b.job.FileName).parent_path(), b.dir) << "written beside the chosen file";
      EXPECT_NE(fs::path(b.job.FileName), b.target) << "and not into it";
      EXPECT_EQ(b.job.Like, &b.printer) << "the current printer's paper";
    }
    if (!c.pagesWritten.empty()) {
      // With no Title set, the job's title is the chosen file's name.
      EXPECT_EQ(b.job.Title, "report.pdf") << "without a Title, the chosen file's name";
    }
    EXPECT_EQ(b.job.HeaderPages, c.pagesWritten);
    EXPECT_EQ(b.printer.Jobs, 0) << "nothing goes to the printer itself";
    EXPECT_EQ(b.ui.Messages.size(), c.errorShown ? 1u : 0u);
    if (c.errorShown && !b.ui.Messages.empty()) {
      EXPECT_EQ(b.ui.Messages[0].Kind, TPGMessageKind::Error);
    }
    const bool written = !c.pagesWritten.empty();
    EXPECT_EQ(b.Names(),
              written || c.folderAtTarget ? std::vector<std::string>{"report.pdf"} : std::vector<std::string>{});
    // FileName is set only after a successful write and stays empty otherwise.
    EXPECT_EQ(b.exportPDF.FileName, written ? b.target.string() : "");
  }
}

// An export that fails part way or is stopped by the user leaves the file that was there as
// it was (a new one is never made), and no temporary file; no one sees a half-written file
// while the pages are written.
TEST(ExportPDFAction, AFileIsReplacedWholeOrNotAtAll) {
  struct Case {
    const char* what;
    bool oldFile;
    int failAtPage;
    bool failJob;
    int stopAfterPage;  // 0: not stopped
    bool written;
    bool errorShown;
  };
  // A stop from the progress callback shows no error, while a page failure or a failing job end
  // shows one.
  const Case cases[] = {
      {"a new file", false, 0, false, 0, true, false},
      {"over an old file", true, 0, false, 0, true, false},
      {"page 3 fails, no old file", false, 3, false, 0, false, true},
      {"page 3 fails over an old file", true, 3, false, 0, false, true},
      {"the job fails at its end over an old file", true, 0, true, 0, false, true},
      {"stopped after page 2 over an old file", true, 0, false, 2, false, false},
      {"stopped after page 2, no old file", false, 0, false, 2, false, false},
  };
  const std::string old = "%PDF the good old file\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdfBench b;
    if (c.oldFile) {
      // The old file gets owner read-write and group read, so the check below can show that a
      // replacement keeps these permissions.
      std::ofstream(b.target, std::ios::binary) << old;
      fs::permissions(b.target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    b.failAtPage = c.failAtPage;
    b.failJob = c.failJob;
    // The progress callback returns false once done reaches stopAfterPage, which stops the export;
    // 0 never stops it.
    b.ui.OnProgress = [&](int done, int, const std::string&) { return c.stopAfterPage == 0 || done < c.stopAfterPage; };
    b.ChooseTarget();
    EXPECT_TRUE(b.exportPDF.Execute(b.targets));

    const std::optional<std::string> before = c.oldFile ? std::optional<std::string>(old) : std::nullopt;
    // While pages were written, the chosen file held the old content, or did not exist.
    EXPECT_EQ(b.job.TargetWhileWriting, before) << "the chosen file while the pages were written";
    EXPECT_EQ(FileContent(b.target), c.written ? std::optional<std::string>(kFivePages) : before);
    if (c.oldFile) {
      EXPECT_EQ(fs::status(b.target).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    EXPECT_EQ(b.Names(), c.written || c.oldFile ? std::vector<std::string>{"report.pdf"} : std::vector<std::string>{})
        << "no temporary file is left";
    EXPECT_EQ(b.ui.Messages.size(), c.errorShown ? 1u : 0u);
    EXPECT_EQ(b.exportPDF.FileName, c.written ? b.target.string() : "");
    if (c.stopAfterPage > 0) {
      // The last progress step is the stop page, so no later page was reported.
      EXPECT_EQ(b.ui.ProgressSteps.back().Done, c.stopAfterPage) << "no page is written after the stop";
    }
  }
}

TEST(ExportPDFAction, ShowsPageNOfMWhileWriting) {
  PdfBench b;
  b.ui.OnProgress = [](int, int, const std::string&) { return true; };
  b.ChooseTarget();
  EXPECT_TRUE(b.exportPDF.Execute(b.targets));
  // One progress run, captioned with the action's name.
  EXPECT_EQ(b.ui.ProgressCaptions, std::vector<std::string>{"Export to PDF"});
  using Step = test::FakeUiServices::ProgressStep;
  // Done counts 0 to 5 with the text naming page done + 1, capped at 5, so the final step repeats
  // "Page 5 of 5".
  EXPECT_EQ(b.ui.ProgressSteps, (std::vector<Step>{{0, 5, "Page 1 of 5"},
                                                   {1, 5, "Page 2 of 5"},
                                                   {2, 5, "Page 3 of 5"},
                                                   {3, 5, "Page 4 of 5"},
                                                   {4, 5, "Page 5 of 5"},
                                                   {5, 5, "Page 5 of 5"}}));
  EXPECT_EQ(b.ui.OpenProgresses, 0) << "the progress ends with the export";
  EXPECT_EQ(FileContent(b.target), kFivePages);
}

// The dialog proposes the document's own name as a PDF file's, in the document's folder; a
// document without a folder is proposed in the action's folder.
TEST(ExportPDFAction, ProposesTheDocumentsNameAsPDF) {
  struct Case {
    const char* document;  // the Save action's record; nullptr: none (a new document)
    const char* proposed;
    const char* initialDir;
  };
  // The last extension is replaced by pdf whatever its case, and a name without one gets .pdf
  // appended. A dot in a folder name or at the start of a file name is kept, and a trailing dot is
  // replaced.
  const Case cases[] = {
      {nullptr, "Untitled.pdf", "/home/user/exports"},
      {"Untitled.pgf", "Untitled.pdf", "/home/user/exports"},
      {"/home/user/docs/report.pgf", "/home/user/docs/report.pdf", ""},
      {"/home/user/docs/report.rtf", "/home/user/docs/report.pdf", ""},
      {"/home/user/docs/report.txt", "/home/user/docs/report.pdf", ""},
      {"/home/user/docs/REPORT.PGF", "/home/user/docs/REPORT.pdf", ""},
      {"/home/user/docs/README", "/home/user/docs/README.pdf", ""},
      {"/home/user/docs/report.final.v2.pgf", "/home/user/docs/report.final.v2.pdf", ""},
      {"/home/user/v1.2/notes", "/home/user/v1.2/notes.pdf", ""},
      {"/home/user/docs/.notes", "/home/user/docs/.notes.pdf", ""},
      {"/home/user/docs/notes.", "/home/user/docs/notes.pdf", ""},
      {"/home/user/документы/отчёт.rtf", "/home/user/документы/отчёт.pdf", ""},
      {"報告.pgf", "報告.pdf", "/home/user/exports"},
      {"/report.pgf", "/report.pdf", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document ? c.document : "no record");
    PrintBench b;
    TpgActionSave& save = b.actions.Add<TpgActionSave>();
    // The record gives the document's path; the remaining arguments are the same in every case.
    if (c.document) save.SetDocumentInfo(b.f.editor, c.document, false, false, true, 0, ffePGF);
    b.exportPDF.InitialDir = "/home/user/exports";
    EXPECT_TRUE(b.exportPDF.Execute(b.targets));
    ASSERT_EQ(b.ui.SaveDialogs.size(), 1u);
    EXPECT_EQ(b.ui.SaveDialogs[0].FileName, c.proposed);
    // A proposal with a folder carries the full path and an empty InitialDir; a bare name uses the
    // action's InitialDir.
    EXPECT_EQ(b.ui.SaveDialogs[0].InitialDir, c.initialDir);
  }
}

}  // namespace
}  // namespace pagora
