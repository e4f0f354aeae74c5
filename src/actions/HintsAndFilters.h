// The two structured kinds of message: a hint "short|long", and a file filter line
// "description|mask;mask" as the file dialogs take them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pagora {

struct THintParts {
  std::string Short;  // the tooltip
  std::string Long;   // the status bar text
};

// Splits at the first '|'. A hint without one serves as both parts (the toolkit's rule).
[[nodiscard]] THintParts SplitHint(std::string_view hint);

struct TFileFilter {
  std::string Description;         // "HTML Files (*.htm;*.html)"
  std::vector<std::string> Masks;  // {"*.htm", "*.html"}
};

// Splits at the first '|'; the masks after it are separated by ';' (spaces around them and
// empty ones dropped). A line without '|' is a description with no masks.
[[nodiscard]] TFileFilter ParseFileFilter(std::string_view line);

// The filter as a name-filter text with masks separated by spaces, "HTML Files (*.htm *.html)":
// a parenthesised part ending the description is replaced by the masks, since dialogs that
// read the masks from the text do not split them at ';'.
[[nodiscard]] std::string NameFilterText(const TFileFilter& filter);

}  // namespace pagora
