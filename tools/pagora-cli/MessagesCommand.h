// messages: the interface's languages, or one language's message table, as JSON.
#pragma once

#include <iosfwd>

#include "CliArgs.h"

namespace pagora::cli {

// Without --language, the names in registration order; with it, that language's table. An
// unknown name is bad usage (UsageError); a failed write to out is status 1.
[[nodiscard]] int RunMessages(const CliArgs& args, std::ostream& out, std::ostream& err);

}  // namespace pagora::cli
