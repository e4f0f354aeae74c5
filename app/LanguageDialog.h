// The language choice: a small dialog listing the interface's languages by name.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace pagora::app {

// The names sorted for the list (registration order is no order for a reader).
[[nodiscard]] std::vector<std::string> SortedLanguageNames(std::vector<std::string> names);

// Shows the registered languages sorted, the current one selected; the chosen name, or none
// when cancelled. Its own texts stay English: whoever cannot read the current language must
// still find the way back.
[[nodiscard]] std::optional<std::string> ChooseLanguage(QWidget* parent);

}  // namespace pagora::app
