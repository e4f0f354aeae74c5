// pdf, pages and print: the document cut into pages for a paper size and margins, and written
// as PDF, described page by page, or sent to an installed printer.
#pragma once

#include <iosfwd>

#include "CliArgs.h"

namespace pagora::cli {

// Each returns the exit status as the other commands do; bad usage throws UsageError before
// anything is read.
[[nodiscard]] int RunPdf(const CliArgs& args, std::ostream& err);
[[nodiscard]] int RunPages(const CliArgs& args, std::ostream& out, std::ostream& err);
[[nodiscard]] int RunPrint(const CliArgs& args, std::ostream& err);

}  // namespace pagora::cli
