// Whether two names given for files name the same file (relative or absolute, through links).
#pragma once

#include <string>

namespace pagora::app {

// True when both name one existing file, or, for names of files that do not exist, when
// their absolute, cleaned paths are equal. Empty names name no file.
[[nodiscard]] bool SameFile(const std::string& first, const std::string& second);

}  // namespace pagora::app
