// The print actions: enabling, borrowing the print component, preparing pages, the print
// dialog, the preview form, the page setup form and writing PDF files whole.
#include "actions/PrintActions.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "actions/ControlPanel.h"
#include "actions/FileActions.h"
#include "actions/HeaderFooter.h"
#include "actions/HintsAndFilters.h"
#include "actions/Localization.h"
#include "actions/MessageFormat.h"
#include "actions/PageSetupForm.h"
#include "actions/PreviewForm.h"
#include "actions/UiServices.h"
#include "actions/ViewActions.h"
#include "editing/PagoraEdit.h"
#include "platform/ReplacementFile.h"
#include "printing/PGPrint.h"

namespace pagora {

namespace {

constexpr std::uint16_t kMsgError = 213, kMsgSaveError = 216;
constexpr std::uint16_t kMsgPrintPreview = 21, kMsgPrint = 23, kMsgQuickPrint = 25, kMsgPageSetup = 27,
                        kMsgExportPDF = 579, kMsgExportPDFHint = 580, kMsgPageOfPages = 586;
// A printer that cannot make copies itself is sent the pages once per copy: a number from a
// dialog must not turn into an unbounded job.
constexpr int kMaxCopies = 999;
constexpr const char* kPdfFilter = "PDF (*.pdf)|*.pdf";

// The pointer shows the program busy while an instance lives (also when an exception passes).
class TBusyPointer {
public:
  TBusyPointer() { Set(true); }
  ~TBusyPointer() { Set(false); }
  TBusyPointer(const TBusyPointer&) = delete;
  TBusyPointer& operator=(const TBusyPointer&) = delete;

private:
  static void Set(bool on) {
    if (IPGUiServices* ui = UiServices()) ui->SetBusy(on);
  }
};

void Beep() {
  if (IPGUiServices* ui = UiServices()) ui->Beep();
}

IPrinterDevice* CurrentPrinter() {
  IPGUiServices* ui = UiServices();
  return ui ? ui->Printer() : nullptr;
}

bool PrinterInstalled() {
  IPGUiServices* ui = UiServices();
  return ui && ui->PrinterInstalled();
}

// The editor's pages on print; with the panel's ShowSoftPageBreaks the editor shows where
// they end.
void FormatEditorPages(TPGPrint& print, TCustomPagoraEdit& editor) {
  print.AssignSource(editor);
  print.FormatPages();
  if (ActionSettings().ShowSoftPageBreaks) print.SetSoftPageBreaks();
}

// Formats again (the print dialog may have changed the printer) and prints; false when the
// job failed.
bool PrintFormatted(TPGPrint& print, TCustomPagoraEdit& editor, const std::string& title,
                    const TPGPrintDialogArgs& chosen) {
  TBusyPointer busy;
  FormatEditorPages(print, editor);
  const int pages = print.PageCount();
  if (pages == 0) return true;
  const int copies = std::clamp(chosen.Copies, 1, kMaxCopies);
  if (chosen.AllPages) return print.PrintAll(title, copies, chosen.Collate);
  const int first = std::clamp(chosen.FromPage, 1, pages);
  const int last = std::clamp(chosen.ToPage, 1, pages);
  return print.PrintPages(first, last, title, copies, chosen.Collate);
}

// The margins and hooks of the panel's component, for a component of another printer.
void CopyPageSettings(const TPGPrint& from, TPGPrint& to) {
  to.LeftMarginMM = from.LeftMarginMM;
  to.RightMarginMM = from.RightMarginMM;
  to.TopMarginMM = from.TopMarginMM;
  to.BottomMarginMM = from.BottomMarginMM;
  to.HeaderYMM = from.HeaderYMM;
  to.FooterYMM = from.FooterYMM;
  to.MirrorMargins = from.MirrorMargins;
  to.ClipMargins = from.ClipMargins;
  to.ColorMode = from.ColorMode;
  to.TransparentBackground = from.TransparentBackground;
  to.OnPagePrepaint = from.OnPagePrepaint;
  to.OnPagePostpaint = from.OnPagePostpaint;
}

}  // namespace

// ---------------------------------------------------------------- the borrowed component

TPGPagePrepaintHandler HeaderFooterPrepaint(TPGPagePrepaintHandler saved) {
  return [saved = std::move(saved)](TCustomPGPrint& sender, int pageNo, ICanvas& canvas, bool preview,
                                    const TRect& pageRect, const TRect& printAreaRect) {
    if (saved) saved(sender, pageNo, canvas, preview, pageRect, printAreaRect);
    const THFPage page{pageNo, sender.PageCount(), ActionSettings().FirstPageNumber, CurrentHFMoment()};
    DrawPageHeaderFooter(PageHeaderInfo(), THFPlace::Top, canvas, page, printAreaRect);
    DrawPageHeaderFooter(PageFooterInfo(), THFPlace::Bottom, canvas, page, printAreaRect);
  };
}

TPGAcquiredPrint::TPGAcquiredPrint(TPGPrint& print, std::unique_ptr<TPGPrint> owned)
    : print_(print), owned_(std::move(owned)), saved_(print.OnPagePrepaint) {
  print_.OnPagePrepaint = HeaderFooterPrepaint(saved_);
}

TPGAcquiredPrint::~TPGAcquiredPrint() { print_.OnPagePrepaint = std::move(saved_); }

// ---------------------------------------------------------------- TpgCustomPrintAction

void TpgCustomPrintAction::UpdateTarget(TCustomPagora* target) {
  const TCustomPagoraEdit* editor = GetControl(target);
  if (editor && editor->EditData().CountItems() > 0 && PrinterInstalled()) TpgAction::UpdateTarget(target);
  else SetEnabled(false);
}

std::unique_ptr<TPGAcquiredPrint> TpgCustomPrintAction::AcquirePrintComponent() {
  if (TPGPrint* panel = ActionSettings().PGPrint) return std::make_unique<TPGAcquiredPrint>(*panel, nullptr);
  IPrinterDevice* printer = CurrentPrinter();
  if (!printer) return nullptr;
  auto temporary = std::make_unique<TPGPrint>(printer);
  TPGPrint& print = *temporary;
  return std::make_unique<TPGAcquiredPrint>(print, std::move(temporary));
}

void TpgCustomPrintAction::PreparePages(TPGPrint& print, TCustomPagoraEdit& editor) {
  TBusyPointer busy;
  FormatEditorPages(print, editor);
}

// ---------------------------------------------------------------- Print Preview

TpgActionPrintPreview::TpgActionPrintPreview(TPGActionList* owner) : TpgCustomPrintAction(owner) {
  MessageIndex = kMsgPrintPreview;
}

TpgActionPrint* TpgActionPrintPreview::PrintCompanion() const {
  if (ActionPrint) return ActionPrint;
  return Owner() ? Owner()->Find<TpgActionPrint>() : nullptr;
}

void TpgActionPrintPreview::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  IPGUiServices* ui = UiServices();
  if (!editor || !ui) return;
  TpgActionPrint* companion = PrintCompanion();
  bool printChosen = false;
  {
    const std::unique_ptr<TPGAcquiredPrint> acquired = AcquirePrintComponent();
    if (!acquired) return Beep();
    TPGPrint& print = acquired->Print();
    TfrmPGPreview form(print);
    form.PrintEnabled = companion != nullptr;
    PreparePages(print, *editor);
    if (print.PageCount() == 0) return Beep();
    // The form formats the pages again itself once the dialog closed.
    form.OnPageSetup = [] { TpgActionPageSetup::RunPageSetup(); };
    form.Preview().ShowPage(1);
    ui->PreviewForm(form);
    printChosen = form.Result == TfrmPGPreview::TResult::Print;
  }
  // The component is given back first: Print borrows it again, and hooked twice it would
  // draw every header and footer twice.
  if (printChosen && companion) {
    companion->UpdateTarget(target);
    if (companion->Enabled()) companion->ExecuteTarget(target);
  }
}

// ---------------------------------------------------------------- Print

TpgActionPrint::TpgActionPrint(TPGActionList* owner) : TpgCustomPrintAction(owner) { MessageIndex = kMsgPrint; }

void TpgActionPrint::ExecuteTarget(TCustomPagora* target) {
  if (TCustomPagoraEdit* editor = GetControl(target)) PrintThroughDialog(*editor, Title);
}

void TpgCustomPrintAction::PrintThroughDialog(TCustomPagoraEdit& editor, const std::string& title) {
  IPGUiServices* ui = UiServices();
  if (!ui) return;
  const std::unique_ptr<TPGAcquiredPrint> acquired = AcquirePrintComponent();
  if (!acquired) return Beep();
  TPGPrint& print = acquired->Print();
  PreparePages(print, editor);
  const int pages = print.PageCount();
  if (pages == 0) return Beep();
  TPGPrintDialogArgs args;
  args.MinPage = 1;
  args.MaxPage = pages;
  args.FromPage = 1;
  args.ToPage = pages;
  args.AllPages = true;
  args.Copies = 1;
  if (!ui->PrintDialog(args)) return;
  // The dialog may have chosen another printer: a temporary component follows it.
  if (acquired->Temporary())
    if (IPrinterDevice* printer = ui->Printer(); printer && printer != print.Printer()) print.SetPrinter(printer);
  // No message tells of a failed job; the printing system reports its own faults.
  if (!PrintFormatted(print, editor, title, args)) Beep();
}

// ---------------------------------------------------------------- Quick Print

TpgActionQuickPrint::TpgActionQuickPrint(TPGActionList* owner) : TpgCustomPrintAction(owner) {
  MessageIndex = kMsgQuickPrint;
}

void TpgActionQuickPrint::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  if (!editor) return;
  // A printer that would write a file no one named (PDF output where no printer is
  // installed) asks through the print dialog, where the user names the file.
  if (IPGUiServices* ui = UiServices(); ui && ui->Printer() && ui->Printer()->NeedsOutputFile())
    return PrintThroughDialog(*editor, Title);
  const std::unique_ptr<TPGAcquiredPrint> acquired = AcquirePrintComponent();
  if (!acquired) return Beep();
  TPGPrint& print = acquired->Print();
  bool printed = true;
  {
    TBusyPointer busy;
    FormatEditorPages(print, *editor);
    if (print.PageCount() == 0) printed = false;
    else printed = print.PrintAll(Title, 1, false);
  }
  if (!printed) Beep();
}

// ---------------------------------------------------------------- Page Setup

TpgActionPageSetup::TpgActionPageSetup(TPGActionList* owner) : TpgAction(owner) { MessageIndex = kMsgPageSetup; }

bool TpgActionPageSetup::HandlesTarget(TCustomPagora* /*target*/) { return true; }

void TpgActionPageSetup::UpdateTarget(TCustomPagora* target) {
  if (ActionSettings().PGPrint && PrinterInstalled()) TpgAction::UpdateTarget(target);
  else SetEnabled(false);
}

void TpgActionPageSetup::ExecuteTarget(TCustomPagora* /*target*/) { RunPageSetup(); }

bool TpgActionPageSetup::RunPageSetup() {
  IPGUiServices* ui = UiServices();
  if (!ui) return false;
  TfrmPGPageSetup form;
  if (!form.LoadCurrent() || !ui->PageSetupForm(form)) return false;
  form.Store();
  // A page view shows the new paper and margins.
  if (TCustomPagoraEdit* editor = ActionSettings().DefaultControl.Get()) RefreshPageView(*editor);
  return true;
}

// ---------------------------------------------------------------- Export to PDF

namespace {

enum class TPdfOutcome : std::uint8_t { Written, Empty, Stopped, Failed };

// The pages written by a PDF printer into fileName (the temporary file), with page N of M
// shown while they are sent; the printer and its component are gone when it returns, so the
// file is closed.
TPdfOutcome WritePdfPages(IPGUiServices& ui, TCustomPagoraEdit& editor, const std::string& fileName,
                          const std::string& title) {
  const std::unique_ptr<IPrinterDevice> pdf = ui.PdfPrinter(fileName, ui.Printer());
  if (!pdf || !pdf->Available()) return TPdfOutcome::Failed;
  TPGPrint print(pdf.get());
  if (const TPGPrint* panel = ActionSettings().PGPrint) CopyPageSettings(*panel, print);
  const TPGAcquiredPrint hooked(print, nullptr);
  {
    TBusyPointer busy;
    // No soft page breaks: the editor shows the pages of its printer, not of the file.
    print.AssignSource(editor);
    print.FormatPages();
  }
  const int pages = print.PageCount();
  if (pages == 0) return TPdfOutcome::Empty;
  const std::unique_ptr<IPGProgress> progress = ui.BeginProgress(SplitHint(LanguageMessage(kMsgExportPDFHint)).Short);
  // Without a progress to stop it, the pointer shows the wait; with one, it would claim that
  // the Cancel button does not answer.
  std::optional<TBusyPointer> busy;
  if (!progress) busy.emplace();
  int done = 0;
  print.OnSendingToPrinter = [&](TCustomPGPrint&, int /*page*/, TPGPrintingStep step) {
    if (!progress || step == pgpsFinished) return;
    done = step == pgpsStarting ? 0 : done + 1;
    const std::string text = FormatMessage(LanguageMessage(kMsgPageOfPages), {std::min(done + 1, pages), pages});
    if (!progress->Update(done, pages, text)) print.Abort();
  };
  if (print.PrintAll(title, 1, false)) return TPdfOutcome::Written;
  return print.Aborted() ? TPdfOutcome::Stopped : TPdfOutcome::Failed;
}

}  // namespace

std::string PdfFileNameFor(const std::string& documentFileName) {
  const std::size_t slash = documentFileName.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  if (base == documentFileName.size()) return {};
  // A dot that starts the name (".notes") makes it hidden; it begins no extension.
  const std::size_t dot = documentFileName.find_last_of('.');
  const bool extension = dot != std::string::npos && dot > base;
  return (extension ? documentFileName.substr(0, dot) : documentFileName) + ".pdf";
}

TpgActionExportPDF::TpgActionExportPDF(TPGActionList* owner) : TpgCustomPrintAction(owner) {
  MessageIndex = kMsgExportPDF;
}

std::string TpgActionExportPDF::ProposedFileName(TCustomPagoraEdit& editor) const {
  std::string documentName = ActionSettings().DefaultFileName;
  TpgActionSave* save = ActionSave ? ActionSave : (Owner() ? Owner()->Find<TpgActionSave>() : nullptr);
  if (save)
    if (const int index = save->Documents().Find(editor); index >= 0) documentName = save->Documents()[index].FileName;
  return PdfFileNameFor(documentName);
}

void TpgActionExportPDF::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  IPGUiServices* ui = UiServices();
  if (!editor || !ui) return;
  TPGFileDialogArgs args;
  args.Title = DialogTitle;
  args.Filters = {kPdfFilter};
  args.FilterIndex = 1;
  args.FileName = ProposedFileName(*editor);
  args.DefaultExt = "pdf";
  if (args.FileName.find('/') == std::string::npos) args.InitialDir = InitialDir;
  if (!ui->SaveFileDialog(args) || args.FileName.empty()) return;
  if (ExportToFile(*editor, args.FileName)) FileName = args.FileName;
}

bool TpgActionExportPDF::ExportToFile(TCustomPagoraEdit& editor, const std::string& fileName) {
  IPGUiServices* ui = UiServices();
  if (!ui) return false;
  const auto fail = [ui] {
    ui->MessageBox(LanguageMessage(kMsgError), LanguageMessage(kMsgSaveError), TPGMessageKind::Error,
                   TPGMessageButtons::Ok);
    return false;
  };
  // Made first, so that a file that may not be replaced is refused before the work; removed
  // again, whatever happens, unless committed.
  TReplacementFile file;
  std::string why;
  if (!file.Open(fileName, why)) return fail();
  // The document's title inside the file: Title, else the file's own name.
  const std::string title = Title.empty() ? fileName.substr(fileName.find_last_of('/') + 1) : Title;
  switch (WritePdfPages(*ui, editor, file.TemporaryPath(), title)) {
    case TPdfOutcome::Written: return file.Commit(why) || fail();
    case TPdfOutcome::Empty: Beep(); return false;
    case TPdfOutcome::Stopped: return false;  // the user's own choice: nothing to tell
    case TPdfOutcome::Failed: break;
  }
  return fail();
}

}  // namespace pagora
