// The user-interface services on Qt: message boxes, file, font and colour dialogs, the list
// form, the progress of long tasks, printing (the current printer, the print dialog, the page
// setup and preview forms), and the desktop's beep, busy cursor, URL handler, clock and date
// formats. Dialogs take the layout direction and the OK and Cancel captions of the current
// language.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>

#include "actions/UiServices.h"

namespace pagora {

class TQtPrinterDevice;

// The address OpenURL hands the desktop: a target with a scheme as it is (invalid when it is
// malformed), a plain path (absolute, or relative to the current folder) as a file: URL.
[[nodiscard]] QUrl DesktopUrlOf(const std::string& target);

class TQtUiServices : public IPGUiServices {
public:
  // Dialogs open over parent (none: over the active window).
  explicit TQtUiServices(QWidget* parent = nullptr);
  ~TQtUiServices() override;
  TQtUiServices(const TQtUiServices&) = delete;
  TQtUiServices& operator=(const TQtUiServices&) = delete;

  TPGMessageResult MessageBox(const std::string& caption, const std::string& text, TPGMessageKind kind,
                              TPGMessageButtons buttons) override;
  bool OpenFileDialog(TPGFileDialogArgs& args) override;
  bool SaveFileDialog(TPGFileDialogArgs& args) override;
  bool FontDialog(TFontInfo& font) override;
  bool ColorDialog(TColor& color) override;
  bool ListForm(TPGListFormModel& model) override;
  bool FontForm(TPGFontFormModel& model) override;
  bool ColorPicker(TPGColorPickerModel& model) override;
  void Beep() override;
  void SetBusy(bool on) override;
  bool OpenURL(const std::string& url) override;
  [[nodiscard]] std::unique_ptr<IPGProgress> BeginProgress(const std::string& caption) override;
  [[nodiscard]] std::int64_t Now() const override;
  [[nodiscard]] std::string FormatShortDate(std::int64_t secondsSinceEpoch) const override;
  [[nodiscard]] std::string FormatShortTime(std::int64_t secondsSinceEpoch) const override;

  // The current printer, made on first use and kept for the services' life (print
  // components hold it): the default installed printer, else PDF output.
  [[nodiscard]] IPrinterDevice* Printer() override;
  [[nodiscard]] bool PrinterInstalled() override;
  [[nodiscard]] std::unique_ptr<IPrinterDevice> PdfPrinter(const std::string& fileName,
                                                           const IPrinterDevice* like) override;
  // The user's choice of printer in the dialog changes the current printer itself.
  bool PrintDialog(TPGPrintDialogArgs& args) override;
  bool PageSetupForm(TfrmPGPageSetup& form) override;
  bool PreviewForm(TfrmPGPreview& form) override;

  // How many SetBusy(true) are not yet ended.
  [[nodiscard]] int BusyDepth() const noexcept { return busy_; }

private:
  [[nodiscard]] QWidget* DialogParent() const;
  bool FileDialog(TPGFileDialogArgs& args, bool save);

  QPointer<QWidget> parent_;
  int busy_ = 0;
  std::unique_ptr<TQtPrinterDevice> printer_;
};

}  // namespace pagora
