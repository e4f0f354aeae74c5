/*
 * Builds the Qt printer devices that the user-interface services print on, and runs Qt's print
 * dialog on one of them. MakeCurrentPrinter tries the default installed printer and otherwise
 * falls back to PDF output with no file. MakePdfPrinter copies paper and orientation from another
 * device. RunPrintDialog loads args into the QPrinter and the dialog, then reads the user's range,
 * copies and collation back into args.
 */
#include "qt/QtPrintServices.h"

#include <QPrintDialog>

#include <algorithm>

#include "actions/LanguageCharsets.h"
#include "qt/QtPrinters.h"

namespace pagora {

std::unique_ptr<TQtPrinterDevice> MakeCurrentPrinter() {
  // An empty default name, or a queue that ForPrinter cannot find, both lead to the PDF fallback.
  if (const std::string name = DefaultPrinterName(); !name.empty())
    if (auto device = TQtPrinterDevice::ForPrinter(name); device->Available()) return device;
  // No file yet: a job sent before the print dialog named one fails instead of overwriting
  // a file the user never chose.
  return TQtPrinterDevice::ForPdf("");
}

std::unique_ptr<TQtPrinterDevice> MakePdfPrinter(const std::string& fileName, const IPrinterDevice* like) {
  auto device = TQtPrinterDevice::ForPdf(fileName);
  if (like) {
    // A paper PDF output does not know keeps the PDF printer's own (A4).
    (void)device->SetPaperName(like->PaperName());
    device->SetOrientation(like->Orientation());
  }
  return device;
}

bool RunPrintDialog(TQtPrinterDevice& printer, TPGPrintDialogArgs& args, QWidget* parent) {
  QPrinter& qt = printer.Printer();
  // Bounds are forced into a usable range: MinPage 0 and MaxPage 0 become 1..1, so the dialog
  // always has at least one page.
  const int minPage = std::max(args.MinPage, 1);
  const int maxPage = std::max(args.MaxPage, minPage);
  qt.setCopyCount(std::max(args.Copies, 1));
  qt.setCollateCopies(args.Collate);
  qt.setPrintRange(args.AllPages ? QPrinter::AllPages : QPrinter::PageRange);
  QPrintDialog dialog(&qt, parent);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  dialog.setLayoutDirection(CurrentLanguageIsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  dialog.setMinMax(minPage, maxPage);
  dialog.setFromTo(std::clamp(args.FromPage, minPage, maxPage), std::clamp(args.ToPage, minPage, maxPage));
  dialog.setPrintRange(args.AllPages ? QAbstractPrintDialog::AllPages : QAbstractPrintDialog::PageRange);
  if (dialog.exec() != QDialog::Accepted) return false;
  args.AllPages = dialog.printRange() != QAbstractPrintDialog::PageRange;
  if (!args.AllPages) {
    args.FromPage = std::clamp(dialog.fromPage(), minPage, maxPage);
    // ToPage is clamped from FromPage, so From is never above To: a 5..3 entry with maxPage 10
    // becomes 5..5.
    args.ToPage = std::clamp(dialog.toPage(), args.FromPage, maxPage);
  }
  // The dialog writes copies and collation into the QPrinter, so they are read from there.
  args.Copies = std::max(qt.copyCount(), 1);
  args.Collate = qt.collateCopies();
  return true;
}

}  // namespace pagora
