// The printers installed on this machine, as Qt's print support finds them (CUPS queues),
// and what the spooler says of them and of the jobs sent to them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pagora {

[[nodiscard]] std::vector<std::string> InstalledPrinterNames();
// The default printer's name, empty when there is none.
[[nodiscard]] std::string DefaultPrinterName();
[[nodiscard]] bool IsPrinterInstalled(std::string_view name);

// Whether the queue takes jobs now: false when it rejects them or the spooler can't be asked.
[[nodiscard]] bool PrinterAcceptsJobs(std::string_view name);
// Whether the spooler refused the last request this thread made to it. Qt submits a job
// when its painter ends and says nothing of a refusal: this is how it is found.
[[nodiscard]] bool LastSpoolerRequestFailed();

}  // namespace pagora
