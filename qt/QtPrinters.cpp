/*
 * Lists installed printers through Qt's QPrinterInfo, and asks CUPS directly whether a queue
 * accepts jobs and whether the last spooler request failed.
 */
#include "qt/QtPrinters.h"

#include <QPrinterInfo>
#include <QString>
#include <QStringList>

#include <cups/cups.h>

#include <string>

namespace pagora {

std::vector<std::string> InstalledPrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}

std::string DefaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }

bool IsPrinterInstalled(std::string_view name) {
  if (name.empty()) return false;
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  return QPrinterInfo::availablePrinterNames().contains(wanted);
}

bool PrinterAcceptsJobs(std::string_view name) {
  const std::string queue(name);
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
  if (!dest) return false;
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  // A missing attribute counts as accepting. Only the literal "false" means the queue refuses
  // jobs.
  const bool accepts = !accepting || std::string_view(accepting) != "false";
  cupsFreeDests(1, dest);
  return accepts;
}

// IPP status codes from bad-request upward are errors.
bool LastSpoolerRequestFailed() { return cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST; }

}  // namespace pagora
