// The printer device on Qt's print support: a QPrinter, either an installed CUPS printer
// or a PDF file, measured and drawn on through the Qt canvas at the printer's resolution.
#pragma once

#include <QPrinter>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PrinterDevice.h"
#include "qt/QtCanvas.h"

class QPainter;

namespace pagora {

class TQtPrinterDevice : public IPrinterDevice {
public:
  // An installed printer by its queue name; Available() is false when there is none of that name.
  [[nodiscard]] static std::unique_ptr<TQtPrinterDevice> ForPrinter(std::string_view name);
  // A PDF file at 600 pixels per inch, its print area the whole sheet.
  [[nodiscard]] static std::unique_ptr<TQtPrinterDevice> ForPdf(std::string_view path);
  ~TQtPrinterDevice() override;
  TQtPrinterDevice(const TQtPrinterDevice&) = delete;
  TQtPrinterDevice& operator=(const TQtPrinterDevice&) = delete;

  [[nodiscard]] bool Available() const override { return available_; }
  [[nodiscard]] TPrinterGeometry Geometry() const override;
  [[nodiscard]] ICanvas* MeasuringCanvas() override;

  [[nodiscard]] std::string PaperName() const override;
  bool SetPaperName(std::string_view name) override;
  [[nodiscard]] TPrinterOrientation Orientation() const override;
  void SetOrientation(TPrinterOrientation orientation) override;
  // The printer's own papers (CUPS), or the common ones for PDF output, named as
  // SetPaperName takes them; sources as Qt knows them, numbered from 1.
  [[nodiscard]] std::vector<TPrinterPaper> Papers() const override;
  [[nodiscard]] std::vector<TPrinterPaperSource> PaperSources() const override;
  [[nodiscard]] int PaperSource() const override;
  [[nodiscard]] bool NeedsOutputFile() const override;
  bool SetPaperSource(int number) override;

  void SetTitle(std::string_view title) override;
  [[nodiscard]] bool SupportsMultipleCopies() const override;
  [[nodiscard]] int Copies() const override;
  void SetCopies(int copies) override;
  ICanvas* BeginDoc() override;
  bool NewPage() override;
  bool EndDoc() override;
  // Qt cancels a job only where its print engine can. Its PDF engine cannot: it writes the
  // pages drawn so far, and whoever named the file drops it.
  void AbortDoc() override;

  // Whether copies come collated (Qt's default) or page by page; uncollated copies are
  // always sent (the printer makes only collated ones).
  void SetCollate(bool collate) override { printer_.setCollateCopies(collate); }
  [[nodiscard]] bool CollateCopies() const { return printer_.collateCopies(); }

  [[nodiscard]] bool Printing() const noexcept { return painter_ != nullptr; }
  [[nodiscard]] QPrinter& Printer() noexcept { return printer_; }

private:
  explicit TQtPrinterDevice(bool available);
  // Ends the painting of a job; false when the printer reports the job as failed.
  bool FinishJob();
  // Sent to a CUPS queue (else written to a file).
  [[nodiscard]] bool Spooled() const;

  QPrinter printer_{QPrinter::HighResolution};
  bool available_ = false;
  bool jobFailed_ = false;
  // Measuring and drawing share the fonts, so that text is drawn where it was measured.
  TQtFontCache fonts_;
  std::unique_ptr<TQtCanvas> measuring_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<TQtCanvas> canvas_;
};

// The size by its name as a printer or the user gives it ("A4", "letter", "ISO A4", ...):
// false when Qt knows no size of that name.
[[nodiscard]] bool PageSizeByName(std::string_view name, QPageSize& size);

}  // namespace pagora
