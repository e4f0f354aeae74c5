#include "qt/QtPrinterDevice.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>

#include "qt/QtPrinters.h"

namespace pagora {

namespace {

constexpr int kPdfResolution = 600;

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

int RoundToInt(qreal value) { return static_cast<int>(std::lround(value)); }

}  // namespace

bool PageSizeByName(std::string_view name, QPageSize& size) {
  const QString wanted = ToQString(name).trimmed();
  if (wanted.isEmpty()) return false;
  for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
    const auto sizeId = static_cast<QPageSize::PageSizeId>(id);
    if (sizeId == QPageSize::Custom) continue;
    if (QPageSize::key(sizeId).compare(wanted, Qt::CaseInsensitive) == 0 ||
        QPageSize::name(sizeId).compare(wanted, Qt::CaseInsensitive) == 0) {
      size = QPageSize(sizeId);
      return true;
    }
  }
  return false;
}

TQtPrinterDevice::TQtPrinterDevice(bool available) : available_(available) { printer_.setFullPage(false); }

std::unique_ptr<TQtPrinterDevice> TQtPrinterDevice::ForPrinter(std::string_view name) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(name));
  std::unique_ptr<TQtPrinterDevice> device(new TQtPrinterDevice(!name.empty() && !info.isNull()));
  if (device->available_) {
    device->printer_.setOutputFormat(QPrinter::NativeFormat);
    device->printer_.setPrinterName(info.printerName());
  }
  return device;
}

std::unique_ptr<TQtPrinterDevice> TQtPrinterDevice::ForPdf(std::string_view path) {
  std::unique_ptr<TQtPrinterDevice> device(new TQtPrinterDevice(true));
  QPrinter& printer = device->printer_;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(ToQString(path));
  printer.setResolution(kPdfResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  // A file has no unprintable edge: the margins asked for are measured from the sheet's.
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  return device;
}

TQtPrinterDevice::~TQtPrinterDevice() {
  // A job never ended is cancelled where the printer can, rather than sent half done.
  if (painter_) {
    printer_.abort();
    FinishJob();
  }
}

TPrinterGeometry TQtPrinterDevice::Geometry() const {
  TPrinterGeometry g;
  g.PpiX = g.PpiY = printer_.resolution();
  const QRectF paper = printer_.paperRect(QPrinter::DevicePixel);
  const QRectF page = printer_.pageRect(QPrinter::DevicePixel);
  g.OffsetX = RoundToInt(page.left() - paper.left());
  g.OffsetY = RoundToInt(page.top() - paper.top());
  g.PaperWidth = RoundToInt(paper.width());
  g.PaperHeight = RoundToInt(paper.height());
  g.PageWidth = RoundToInt(page.width());
  g.PageHeight = RoundToInt(page.height());
  return g;
}

ICanvas* TQtPrinterDevice::MeasuringCanvas() {
  if (!available_) return nullptr;
  // Fonts depend on the resolution only, which no paper or orientation changes: the one
  // canvas stays valid for the device's life.
  if (!measuring_) measuring_ = std::make_unique<TQtCanvas>(printer_, &fonts_);
  return measuring_.get();
}

namespace {

// The name SetPaperName takes back for a size: the shorter of Qt's key and name.
std::string PaperNameOf(const QPageSize& size) {
  QString best;
  for (const QString& candidate : {size.key(), size.name()}) {
    QPageSize found;
    if (PageSizeByName(candidate.toStdString(), found) && found.id() == size.id() &&
        (best.isEmpty() || candidate.size() < best.size()))
      best = candidate;
  }
  return (best.isEmpty() ? size.key() : best).toStdString();
}

// Sources by Qt's names; their numbers are Qt's values plus one (0 stays "none").
constexpr std::pair<QPrinter::PaperSource, const char*> kSources[] = {
    {QPrinter::Auto, "Automatic"},
    {QPrinter::Upper, "Upper tray"},
    {QPrinter::Lower, "Lower tray"},
    {QPrinter::Middle, "Middle tray"},
    {QPrinter::Manual, "Manual feed"},
    {QPrinter::Envelope, "Envelope"},
    {QPrinter::EnvelopeManual, "Envelope, manual feed"},
    {QPrinter::Tractor, "Tractor"},
    {QPrinter::SmallFormat, "Small format"},
    {QPrinter::LargeFormat, "Large format"},
    {QPrinter::LargeCapacity, "Large capacity"},
    {QPrinter::Cassette, "Cassette"},
    {QPrinter::FormSource, "Form source"},
};

}  // namespace

std::string TQtPrinterDevice::PaperName() const {
  // The shorter of Qt's key and name that leads back to this size ("B5", not "ISOB5"; "Letter",
  // not "Letter / ANSI A"), so that the name given back can be given again.
  return PaperNameOf(printer_.pageLayout().pageSize());
}

bool TQtPrinterDevice::SetPaperName(std::string_view name) {
  QPageSize size;
  if (Printing() || !PageSizeByName(name, size)) return false;
  return printer_.setPageSize(size);
}

std::vector<TPrinterPaper> TQtPrinterDevice::Papers() const {
  QList<QPageSize> sizes;
  if (Spooled()) sizes = QPrinterInfo::printerInfo(printer_.printerName()).supportedPageSizes();
  if (sizes.isEmpty())
    for (const auto id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
                          QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid})
      sizes.push_back(QPageSize(id));
  std::vector<TPrinterPaper> papers;
  for (const QPageSize& size : sizes) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    papers.push_back({PaperNameOf(size), size.windowsId(), mm.width(), mm.height()});
  }
  return papers;
}

std::vector<TPrinterPaperSource> TQtPrinterDevice::PaperSources() const {
  std::vector<TPrinterPaperSource> sources;
  for (const auto& [source, name] : kSources) sources.push_back({name, static_cast<int>(source) + 1});
  return sources;
}

bool TQtPrinterDevice::NeedsOutputFile() const {
  return printer_.outputFormat() == QPrinter::PdfFormat && printer_.outputFileName().isEmpty();
}

int TQtPrinterDevice::PaperSource() const { return static_cast<int>(printer_.paperSource()) + 1; }

bool TQtPrinterDevice::SetPaperSource(int number) {
  for (const auto& [source, name] : kSources)
    if (static_cast<int>(source) + 1 == number) {
      printer_.setPaperSource(source);
      return true;
    }
  return false;
}

TPrinterOrientation TQtPrinterDevice::Orientation() const {
  return printer_.pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::Landscape
                                                                       : TPrinterOrientation::Portrait;
}

void TQtPrinterDevice::SetOrientation(TPrinterOrientation orientation) {
  if (Printing()) return;  // a job keeps the orientation it started with
  printer_.setPageOrientation(orientation == TPrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
}

void TQtPrinterDevice::SetTitle(std::string_view title) { printer_.setDocName(ToQString(title)); }

bool TQtPrinterDevice::SupportsMultipleCopies() const {
  // Qt submits uncollated copies to CUPS as a single copy: those are sent page by page.
  return printer_.supportsMultipleCopies() && printer_.collateCopies();
}

int TQtPrinterDevice::Copies() const { return printer_.copyCount(); }

void TQtPrinterDevice::SetCopies(int copies) { printer_.setCopyCount(std::max(1, copies)); }

bool TQtPrinterDevice::Spooled() const { return printer_.outputFormat() == QPrinter::NativeFormat; }

ICanvas* TQtPrinterDevice::BeginDoc() {
  if (!available_ || Printing()) return nullptr;
  jobFailed_ = false;
  // A queue that rejects jobs would drop the job silently at its end.
  if (Spooled() && !PrinterAcceptsJobs(printer_.printerName().toStdString())) {
    jobFailed_ = true;
    return nullptr;
  }
  painter_ = std::make_unique<QPainter>();
  // Fails when the file cannot be created or the printer refuses the job.
  if (!painter_->begin(&printer_)) {
    painter_.reset();
    jobFailed_ = true;
    return nullptr;
  }
  canvas_ = std::make_unique<TQtCanvas>(*painter_, &fonts_);
  return canvas_.get();
}

bool TQtPrinterDevice::NewPage() {
  if (!Printing()) return false;
  if (!printer_.newPage()) jobFailed_ = true;
  return !jobFailed_;
}

bool TQtPrinterDevice::EndDoc() {
  // Without a running job there is nothing that succeeded (or it never began).
  if (!Printing()) return false;
  return FinishJob();
}

void TQtPrinterDevice::AbortDoc() {
  if (!Printing()) return;
  printer_.abort();
  (void)FinishJob();
}

bool TQtPrinterDevice::FinishJob() {
  canvas_.reset();  // gives the painter back as it was before it ends
  // Asking the spooler first also leaves this thread's last spooler status fresh, so that
  // a refusal of the job that ending the painter submits is the spooler's answer to it.
  const bool spooled = Spooled() && printer_.printerState() != QPrinter::Aborted;
  if (spooled && !PrinterAcceptsJobs(printer_.printerName().toStdString())) {
    printer_.abort();
    jobFailed_ = true;
  }
  const bool ended = painter_->end();
  painter_.reset();
  if (spooled && LastSpoolerRequestFailed()) jobFailed_ = true;
  const QPrinter::PrinterState state = printer_.printerState();
  const bool ok = ended && !jobFailed_ && state != QPrinter::Error && state != QPrinter::Aborted;
  jobFailed_ = false;
  return ok;
}

}  // namespace pagora
