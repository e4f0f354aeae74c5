// Printing as the user-interface services offer it on Qt: the current printer (the default
// installed printer, else PDF output), the print dialog on it, and PDF printers like it.
#pragma once

#include <memory>
#include <string>

#include "actions/UiServices.h"
#include "qt/QtPrinterDevice.h"

class QWidget;

namespace pagora {

// The default installed printer; without one (or when it cannot be reached) PDF output,
// so that preview, page setup and export work on any machine. Its file is chosen in the
// print dialog.
[[nodiscard]] std::unique_ptr<TQtPrinterDevice> MakeCurrentPrinter();

// A PDF printer writing fileName, with the paper and orientation of like when given.
[[nodiscard]] std::unique_ptr<TQtPrinterDevice> MakePdfPrinter(const std::string& fileName, const IPrinterDevice* like);

// The print dialog on printer: pages args.MinPage..MaxPage offered, the whole range chosen
// at first. The user's choice of printer, paper and file stays with printer; the range,
// copies and collation go back in args. False when cancelled.
bool RunPrintDialog(TQtPrinterDevice& printer, TPGPrintDialogArgs& args, QWidget* parent);

}  // namespace pagora
