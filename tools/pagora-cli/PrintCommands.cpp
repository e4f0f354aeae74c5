#include "PrintCommands.h"

#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "GuiSession.h"
#include "JsonWriter.h"
#include "ToolDocument.h"
#include "layout/Pagora.h"
#include "model/PGStyle.h"
#include "platform/FileIO.h"
#include "platform/SaveTarget.h"
#include "printing/PGPrint.h"
#include "qt/QtPrinterDevice.h"
#include "qt/QtPrinters.h"

namespace pagora::cli {

namespace {

// The least print area margins may leave, each way.
constexpr double kMinPrintAreaMM = 10;

// What the page commands choose from the command line, checked before anything is read.
struct TPageChoices {
  Format From;
  TPGCodePage CodePage;
};

TPageChoices ChoosePages(const CliArgs& args) {
  TPageChoices choices{ChooseFormat(args.from, args.input, true), CodePageOf(args)};
  QPageSize size;
  if (!PageSizeByName(args.paper, size))
    throw UsageError("unknown paper '" + args.paper + "' (A4, A3, A5, B5, Letter, Legal, Executive, Tabloid, ...)");
  const QSizeF mm = size.size(QPageSize::Millimeter);
  const double room = std::min(mm.width(), mm.height()) - 2.0 * args.marginsMM;
  if (room < kMinPrintAreaMM)
    throw UsageError("margins of " + std::to_string(args.marginsMM) + " mm leave no room to print on " + args.paper);
  return choices;
}

// A document read into a viewer that has no window, and the print component paginating it
// for a device. Members go in reverse order: the pagination before the items it shares,
// the viewer before its style sheet.
class TPagedDocument {
public:
  TPagedDocument(const CliArgs& args, const TPageChoices& choices, IPrinterDevice& device)
      : args_(args), choices_(choices), print_(&device) {
    PrepareToolStyle(style_, choices.CodePage);
    viewer_.SetStyle(&style_);
    PrepareToolOptions(viewer_);
    // The page's margins are the whole margin: none of the window's is added.
    viewer_.LeftMargin = viewer_.RightMargin = viewer_.TopMargin = viewer_.BottomMargin = 0;
    print_.LeftMarginMM = print_.RightMarginMM = print_.TopMarginMM = print_.BottomMarginMM = args.marginsMM;
  }

  // Reads and paginates; false, with the exit status, when the file cannot be read.
  bool Load(std::ostream& err, int& status) {
    std::string error;
    if (!ReadDocument(viewer_.PGData(), args_.input, choices_.From, choices_.CodePage, error)) {
      status = FileError(err, "read", args_.input, error);
      return false;
    }
    print_.AssignSource(viewer_);
    print_.FormatPages();
    return true;
  }

  [[nodiscard]] TPGPrint& Print() { return print_; }

private:
  const CliArgs& args_;
  TPageChoices choices_;
  TPGStyle style_;
  TCustomPagora viewer_;
  TPGPrint print_;
};

// The paper and orientation asked for; false, with a message, when the device lacks the paper.
bool SetUpPaper(IPrinterDevice& device, const CliArgs& args, const std::string& deviceName, std::ostream& err) {
  if (!device.SetPaperName(args.paper)) {
    err << "pagora-cli: " << deviceName << " has no paper '" << args.paper << "'\n";
    return false;
  }
  device.SetOrientation(args.landscape ? TPrinterOrientation::Landscape : TPrinterOrientation::Portrait);
  return true;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The PDF device for a file in folder: pdf writes it, pages only measures with it.
std::unique_ptr<TQtPrinterDevice> PdfDevice(const QTemporaryDir& folder) {
  return TQtPrinterDevice::ForPdf(folder.filePath(QStringLiteral("pages.pdf")).toStdString());
}

bool BlankPage(IPrinterDevice& device, const std::string& title) {
  device.SetTitle(title);
  return device.BeginDoc() != nullptr && device.EndDoc();
}

}  // namespace

int RunPdf(const CliArgs& args, std::ostream& err) {
  const TPageChoices choices = ChoosePages(args);
  std::string target, error;
  // Refused before the work when the output could never be written.
  if (!ResolveSaveTarget(args.output, target, error)) return FileError(err, "write", args.output, error);

  TGuiSession gui;
  // The PDF is made aside and replaces the output whole only once complete.
  const QTemporaryDir folder;
  if (!folder.isValid()) return FileError(err, "write", args.output, "no temporary folder for the PDF");
  const auto device = PdfDevice(folder);
  if (!SetUpPaper(*device, args, "PDF", err)) return kExitUsage;
  TPagedDocument doc(args, choices, *device);
  int status = kExitOk;
  if (!doc.Load(err, status)) return status;
  // An empty document has no page; its PDF is one blank page, as a PDF needs one.
  const bool printed = doc.Print().PageCount() > 0 ? doc.Print().PrintAll(FileNameOf(args.input), 1, false)
                                                   : BlankPage(*device, FileNameOf(args.input));
  if (!printed) return FileError(err, "write", args.output, "the PDF could not be made");

  std::string pdf;
  if (!ReadFileBytes(folder.filePath(QStringLiteral("pages.pdf")).toStdString(), pdf, error) ||
      !WriteFileAtomically(args.output, pdf, error))
    return FileError(err, "write", args.output, error);
  return kExitOk;
}

int RunPages(const CliArgs& args, std::ostream& out, std::ostream& err) {
  const TPageChoices choices = ChoosePages(args);
  TGuiSession gui;
  const QTemporaryDir folder;  // nothing is written into it
  const auto device = PdfDevice(folder);
  if (!SetUpPaper(*device, args, "PDF", err)) return kExitUsage;
  TPagedDocument doc(args, choices, *device);
  int status = kExitOk;
  if (!doc.Load(err, status)) return status;

  const TCustomMainPtblPGData& data = doc.Print().Data();
  JsonWriter json(out);
  json.BeginObject();
  json.Key("pages");
  json.BeginArray();
  for (int page = 1; page <= data.PageCount(); ++page) {
    const TPGPageItemRange range = data.PageItemRange(page);
    json.BeginObject();
    json.IntField("firstItem", range.FirstItem);
    json.IntField("firstOffset", range.FirstOffset);
    json.IntField("lastItem", range.LastItem);
    json.IntField("lastOffset", range.LastOffset);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  json.Finish();
  if (!out) return FileError(err, "write", "standard output", "write error");
  return kExitOk;
}

int RunPrint(const CliArgs& args, std::ostream& err) {
  const TPageChoices choices = ChoosePages(args);
  TGuiSession gui;
  const auto device = TQtPrinterDevice::ForPrinter(args.printer);
  if (!device->Available()) {
    err << "pagora-cli: no printer named '" << args.printer << "' is installed";
    const std::vector<std::string> names = InstalledPrinterNames();
    if (names.empty()) err << " (there are none)";
    for (std::size_t i = 0; i < names.size(); ++i) err << (i == 0 ? " (installed: " : ", ") << names[i];
    err << (names.empty() ? "\n" : ")\n");
    return kExitFileError;
  }
  if (!SetUpPaper(*device, args, "printer '" + args.printer + "'", err)) return kExitFileError;
  TPagedDocument doc(args, choices, *device);
  int status = kExitOk;
  if (!doc.Load(err, status)) return status;
  if (doc.Print().PageCount() == 0) {
    err << "pagora-cli: '" << args.input << "' is empty: nothing was sent to the printer\n";
    return kExitOk;
  }
  if (!doc.Print().PrintAll(args.title.value_or(FileNameOf(args.input)), args.copies, args.collate)) {
    err << "pagora-cli: printer '" << args.printer << "' refused the job\n";
    return kExitFileError;
  }
  return kExitOk;
}

}  // namespace pagora::cli
