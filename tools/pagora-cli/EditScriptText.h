// What an edit script must be before any of it runs: UTF-8 text whose lines hold no control
// characters but tabs, so that nothing typed can put line or paragraph ends inside an item.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagora::cli {

struct TScriptTextFault {
  int Line = 0;  // 1-based, counted as the script runner counts (lines end at LF)
  std::string Message;
};

// The first fault of the script, if any. A CR just before a line's LF (or at the end) ends
// the line; anywhere else it is a fault.
[[nodiscard]] std::optional<TScriptTextFault> FindScriptTextFault(std::string_view script);

}  // namespace pagora::cli
