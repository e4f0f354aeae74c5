// The print actions on a real editor and a fake printer: enabling, the pages the print
// dialog's choices print, Quick Print, the header on every page after the application's own
// page prepaint handler (which is given back, also after an exception), the preview form and
// its print button, and Export to PDF.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "actions/ControlPanel.h"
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

using test::FakeCanvas;
using test::FakePrinter;

// Arial 10 pt lines are 16 pixels at 96 ppi; 20 mm margins are 76 pixels, so this sheet
// holds 10 lines a page, and 45 lines make 5 pages.
constexpr int kSheetWidth = 600, kSheetHeight = 2 * 76 + 10 * 16;
constexpr int kLines = 45, kPages = 5;

// The page numbers of the headers drawn ("- n -"), in order.
std::vector<int> HeaderPages(const FakeCanvas& canvas) {
  static const std::regex header("^text -?\\d+,-?\\d+ \"- (\\d+) -\"$");
  std::vector<int> pages;
  std::smatch m;
  for (const std::string& line : canvas.Log)
    if (std::regex_match(line, m, header)) pages.push_back(std::stoi(m[1]));
  return pages;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> pages;
  for (int p = first; p <= last; ++p) pages.push_back(p);
  return pages;
}

struct PrintBench {
  test::TEditorFixture f;
  FakePrinter printer{kSheetWidth, kSheetHeight};
  test::FakeUiServices ui;
  test::FakeActionTargets targets;
  TPGActionList actions;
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

  void EmptyDocument() {
    f.Data().Clear();
    f.editor.Format();
  }
  [[nodiscard]] std::vector<TpgCustomPrintAction*> PrintingActions() const {
    return {&preview, &print, &quickPrint, &exportPDF};
  }
};

TEST(PrintActions, TheFixturesDocumentHasFivePages) {
  PrintBench b;
  TPGPrint probe(&b.printer);
  probe.AssignSource(b.f.editor);
  ASSERT_TRUE(probe.FormatPages());
  EXPECT_EQ(probe.PageCount(), kPages);
}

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
  b.ui.FileAnswers.push_back({true, "/nonexistent/out.pdf", 1});
  bool pdfAsked = false;
  b.ui.OnPdfPrinter = [&](const std::string&, const IPrinterDevice*) {
    pdfAsked = true;
    return std::make_unique<FakePrinter>(kSheetWidth, kSheetHeight);
  };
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
  auto all = [](int copies, bool collate) { return TPGPrintDialogArgs{1, kPages, 1, kPages, true, copies, collate}; };
  auto range = [](int from, int to) { return TPGPrintDialogArgs{1, kPages, from, to, false, 1, false}; };
  std::vector<int> twice = Range(1, kPages);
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
    EXPECT_TRUE(b.print.Execute(b.targets)) << c.what;
    ASSERT_EQ(b.ui.PrintDialogs.size(), 1u) << c.what;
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
    ASSERT_FALSE(b.ui.BusyChanges.empty());
    EXPECT_FALSE(b.ui.BusyChanges.back()) << "the pointer is normal again";
  }
}

TEST(PrintActions, QuickPrintOnAFilePrinterWithoutAFileAsksThroughThePrintDialog) {
  PrintBench b;
  b.printer.NoFileNamed = true;
  b.quickPrint.Title = "Quick";
  EXPECT_TRUE(b.quickPrint.Execute(b.targets));
  ASSERT_EQ(b.ui.PrintDialogs.size(), 1u);
  EXPECT_EQ(b.ui.PrintDialogs[0].MaxPage, kPages);
}

TEST(PrintActions, TheHeaderCountsPagesFromTheStartNumber) {
  PrintBench b;
  ActionSettings().FirstPageNumber = 5;
  PageHeaderInfo().Text = "&p/&P";
  PageFooterInfo().Text = "end";
  PageFooterInfo().PrintOnFirstPage = false;
  b.quickPrint.Execute(b.targets);
  std::vector<std::string> headers, footers;
  for (const std::string& line : b.printer.JobCanvas().Log) {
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
    panelPrint.OnPagePrepaint = [this](TCustomPGPrint&, int pageNo, ICanvas& canvas, bool, const TRect&,
                                       const TRect&) {
      if (pageNo == throwOnPage) throw std::runtime_error("application fault");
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
  static const std::regex header("^text .* \"(- \\d+ -)\"$");
  std::smatch m;
  for (const std::string& line : b.printer.JobCanvas().Log) {
    if (line.rfind("app ", 0) == 0) marks.push_back(line);
    else if (std::regex_match(line, m, header)) marks.push_back(m[1]);
  }
  EXPECT_EQ(marks, (std::vector<std::string>{"app 1", "- 1 -", "app 2", "- 2 -", "app 3", "- 3 -", "app 4", "- 4 -",
                                             "app 5", "- 5 -"}));
  EXPECT_EQ(b.HandlerDraws(), std::vector<std::string>{"app 1"}) << "the application's handler alone again";
}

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
    b.ui.PrintAnswers.push_back({true, TPGPrintDialogArgs{1, kPages, 1, kPages, true, 1, false}});
    bool printButton = false;
    int pageShown = 0, pagesShown = 0;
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

// What the PDF printer was asked and sent; it outlives the printer, which the action owns.
struct PdfJob {
  bool Made = false;
  std::string FileName;
  const IPrinterDevice* Like = nullptr;
  int Jobs = 0;
  std::string Title;
  std::vector<int> HeaderPages;
};

class RecordingPdfPrinter : public FakePrinter {
public:
  explicit RecordingPdfPrinter(PdfJob& job) : FakePrinter(kSheetWidth, kSheetHeight), job_(job) {}
  ~RecordingPdfPrinter() override {
    job_.Jobs = Jobs;
    job_.Title = Title;
    job_.HeaderPages = HeaderPages(JobCanvas());
  }
  RecordingPdfPrinter(const RecordingPdfPrinter&) = delete;
  RecordingPdfPrinter& operator=(const RecordingPdfPrinter&) = delete;

private:
  PdfJob& job_;
};

TEST(ExportPDFAction, WritesThePagesAsPrintWouldOrSaysWhyNot) {
  struct Case {
    const char* what;
    bool accept;
    bool pdfPrinter;   // the services can make one
    bool jobFails;
    int panelMarginMM; // -1: no print component in the panel
    std::vector<int> pagesWritten;
    bool errorShown;
  };
  const Case cases[] = {
      {"written with a header on every page", true, true, false, -1, Range(1, kPages), false},
      {"with the panel's margins", true, true, false, 0, Range(1, 3), false},
      {"the dialog cancelled", false, true, false, -1, {}, false},
      {"no PDF printer to be had", true, false, false, -1, {}, true},
      {"the file could not be written", true, true, true, -1, Range(1, kPages), true},
  };
  for (const Case& c : cases) {
    PrintBench b;
    TPGPrint panelPrint(&b.printer);
    if (c.panelMarginMM >= 0) {
      panelPrint.LeftMarginMM = panelPrint.RightMarginMM = panelPrint.TopMarginMM = panelPrint.BottomMarginMM =
          c.panelMarginMM;
      ActionSettings().PGPrint = &panelPrint;
    }
    if (c.accept) b.ui.FileAnswers.push_back({true, "/home/user/report.pdf", 1});
    PdfJob job;
    b.ui.OnPdfPrinter = [&](const std::string& fileName, const IPrinterDevice* like) {
      job.Made = true;
      job.FileName = fileName;
      job.Like = like;
      if (!c.pdfPrinter) return std::unique_ptr<IPrinterDevice>();
      auto printer = std::make_unique<RecordingPdfPrinter>(job);
      printer->FailJob = c.jobFails;
      return std::unique_ptr<IPrinterDevice>(std::move(printer));
    };
    EXPECT_TRUE(b.exportPDF.Execute(b.targets)) << c.what;
    ASSERT_EQ(b.ui.SaveDialogs.size(), 1u) << c.what;
    EXPECT_EQ(b.ui.SaveDialogs[0].Filters, std::vector<std::string>{"PDF (*.pdf)|*.pdf"}) << c.what;
    EXPECT_EQ(job.Made, c.accept) << c.what;
    if (c.accept) {
      EXPECT_EQ(job.FileName, "/home/user/report.pdf") << c.what;
      EXPECT_EQ(job.Like, &b.printer) << c.what << ": the current printer's paper";
    }
    if (!c.pagesWritten.empty()) {
      EXPECT_EQ(job.Title, "report.pdf") << c.what << ": without a Title, the file's name";
    }
    EXPECT_EQ(job.HeaderPages, c.pagesWritten) << c.what;
    EXPECT_EQ(b.printer.Jobs, 0) << c.what << ": nothing goes to the printer itself";
    EXPECT_EQ(b.ui.Messages.size(), c.errorShown ? 1u : 0u) << c.what;
    if (c.errorShown && !b.ui.Messages.empty()) {
      EXPECT_EQ(b.ui.Messages[0].Kind, TPGMessageKind::Error) << c.what;
    }
    EXPECT_EQ(b.exportPDF.FileName, c.accept && !c.errorShown ? "/home/user/report.pdf" : "") << c.what;
  }
}

}  // namespace
}  // namespace pagora
