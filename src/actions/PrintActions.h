// The print actions: Print Preview, Print (with the print dialog), Quick Print, Page Setup and
// Export to PDF. They borrow a print component for one run, add the page header and footer
// to every page through its page prepaint event, and give it back as it was.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "actions/Action.h"

namespace pagora {

class ICanvas;
class TCustomPGPrint;
class TPGPrint;
class TpgActionPrint;
class TpgActionSave;
struct TRect;

// The page prepaint event of a print component.
using TPGPagePrepaintHandler = std::function<void(TCustomPGPrint& sender, int pageNo, ICanvas& canvas, bool preview,
                                                  const TRect& pageRect, const TRect& printAreaRect)>;

// A print component borrowed for one action: the panel's, or a temporary one on the current
// printer. While it lives, the component's page prepaint handler is the action's (which
// calls the one it had first, then draws the header and footer); on destruction, also when
// an exception passes, the old handler is back and a temporary component is gone.
class TPGAcquiredPrint {
public:
  // Hooks print; owned is the temporary component (print itself) or null.
  TPGAcquiredPrint(TPGPrint& print, std::unique_ptr<TPGPrint> owned);
  ~TPGAcquiredPrint();
  TPGAcquiredPrint(const TPGAcquiredPrint&) = delete;
  TPGAcquiredPrint& operator=(const TPGAcquiredPrint&) = delete;

  [[nodiscard]] TPGPrint& Print() const noexcept { return print_; }
  [[nodiscard]] bool Temporary() const noexcept { return owned_ != nullptr; }

private:
  TPGPrint& print_;
  std::unique_ptr<TPGPrint> owned_;
  TPGPagePrepaintHandler saved_;
};

// A page prepaint handler that runs saved first (when set), then draws the process-wide
// header and footer.
[[nodiscard]] TPGPagePrepaintHandler HeaderFooterPrepaint(TPGPagePrepaintHandler saved);

// The three printing actions (and Export to PDF): enabled for an editor with items while a
// printer is installed.
class TpgCustomPrintAction : public TpgAction {
public:
  using TpgAction::TpgAction;
  [[nodiscard]] const char* ClassName() const override { return "TpgCustomPrintAction"; }
  void UpdateTarget(TCustomPagora* target) override;

  // The panel's print component when set, else a temporary one on the current printer;
  // null without either.
  [[nodiscard]] static std::unique_ptr<TPGAcquiredPrint> AcquirePrintComponent();
  // Formats the editor's pages on print (busy pointer on), and shows where pages end in
  // the editor when the panel says so.
  static void PreparePages(TPGPrint& print, TCustomPagoraEdit& editor);

protected:
  // The print dialog on the prepared pages, then the pages chosen there under title.
  void PrintThroughDialog(TCustomPagoraEdit& editor, const std::string& title);
};

class TpgActionPrintPreview : public TpgCustomPrintAction {
public:
  explicit TpgActionPrintPreview(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionPrintPreview"; }
  void ExecuteTarget(TCustomPagora* target) override;

  // The action the form's print button runs; unset: the first Print action in the owner's
  // list. Without one the print button is disabled.
  TpgActionPrint* ActionPrint = nullptr;

private:
  [[nodiscard]] TpgActionPrint* PrintCompanion() const;
};

class TpgActionPrint : public TpgCustomPrintAction {
public:
  explicit TpgActionPrint(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionPrint"; }
  void ExecuteTarget(TCustomPagora* target) override;

  std::string Title;  // the print job's name
};

// All pages, one copy, no dialog.
class TpgActionQuickPrint : public TpgCustomPrintAction {
public:
  explicit TpgActionQuickPrint(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionQuickPrint"; }
  void ExecuteTarget(TCustomPagora* target) override;

  std::string Title;
};

// Needs no editor: it edits the panel's print component, the printer and the header and
// footer.
class TpgActionPageSetup : public TpgAction {
public:
  explicit TpgActionPageSetup(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionPageSetup"; }
  [[nodiscard]] bool HandlesTarget(TCustomPagora* target) override;
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;

  // Loads the form, shows it and stores it when accepted; true when it was accepted.
  static bool RunPageSetup();
};

// Writes the document as a PDF file: the pages as Print would print them, header and
// footer included, on a PDF printer with the current printer's paper. The pages go to a
// temporary file beside the chosen one, which they replace only once all are written: a
// failed or stopped export leaves an existing file as it was and nothing else behind.
class TpgActionExportPDF : public TpgCustomPrintAction {
public:
  explicit TpgActionExportPDF(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionExportPDF"; }
  void ExecuteTarget(TCustomPagora* target) override;

  // What the dialog proposes: the document's file name as a PDF file's (PdfFileNameFor), in
  // its folder when it has one; a document without a record has the panel's default name.
  [[nodiscard]] std::string ProposedFileName(TCustomPagoraEdit& editor) const;
  // Writes without a dialog, showing page N of M where the task lasts; tells the user when
  // it failed. True when written; false when it failed or the user stopped it.
  bool ExportToFile(TCustomPagoraEdit& editor, const std::string& fileName);

  std::string DialogTitle;
  std::string InitialDir;  // the dialog's folder for a document that has none
  std::string FileName;    // the file last written
  std::string Title;       // the title inside the file; empty: the file's name
  // The Save action whose records name the documents; unset: the first in the owner's list.
  TpgActionSave* ActionSave = nullptr;
};

// A document's file name as a PDF file's: its last extension, if any, replaced by ".pdf"
// ("Untitled.pgf" gives "Untitled.pdf", "notes" gives "notes.pdf"); the folder stays. Empty
// for a name without a file.
[[nodiscard]] std::string PdfFileNameFor(const std::string& documentFileName);

}  // namespace pagora
