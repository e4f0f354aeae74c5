// Reads the instruction of an RTF HYPERLINK field: its target, the rest of the
// instruction and the tool-tip text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagora {

struct TPGRTFHyperlink {
  std::string Target;
  std::string Extras;  // the instruction after the target
  std::string Hint;    // the text of the \o switch
};

// Nothing when the instruction is not a hyperlink. A relative target (no ":") gets
// basePath in front. A target given only as a bookmark (\l) becomes "#bookmark".
[[nodiscard]] std::optional<TPGRTFHyperlink> ParseHyperlinkField(std::string_view instruction,
                                                                 const std::string& basePath);

}  // namespace pagora
