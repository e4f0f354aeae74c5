// Splitting hints and parsing file filter lines.
#include "actions/HintsAndFilters.h"

namespace pagora {

namespace {

// Trims only the space character, not tabs or line breaks; an empty or all-space text gives an
// empty view. Once a non-space is found, find_last_not_of cannot fail, so the length is never
// npos-based.
std::string_view Trimmed(std::string_view text) noexcept {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

THintParts SplitHint(std::string_view hint) {
  const auto bar = hint.find('|');
  // Without a bar, the whole hint is copied into both parts, so the tooltip and the status bar
  // show the same text.
  if (bar == std::string_view::npos) return {std::string(hint), std::string(hint)};
  return {std::string(hint.substr(0, bar)), std::string(hint.substr(bar + 1))};
}

TFileFilter ParseFileFilter(std::string_view line) {
  const auto bar = line.find('|');
  // substr(0, npos) keeps the whole line, so a line without '|' becomes the description alone.
  TFileFilter filter{std::string(line.substr(0, bar)), {}};
  if (bar == std::string_view::npos) return filter;
  std::string_view masks = line.substr(bar + 1);
  // Each pass takes one ';'-separated mask: "*.htm; ;*.html;" gives {"*.htm", "*.html"}, and the
  // trailing ';' leaves an empty rest that ends the loop.
  while (!masks.empty()) {
    const auto semicolon = masks.find(';');
    const std::string_view mask = Trimmed(masks.substr(0, semicolon));
    if (!mask.empty()) filter.Masks.emplace_back(mask);
    masks = semicolon == std::string_view::npos ? std::string_view() : masks.substr(semicolon + 1);
  }
  return filter;
}

std::string NameFilterText(const TFileFilter& filter) {
  std::string_view description = Trimmed(filter.Description);
  // The bracketed tail is dropped even when there are no masks to replace it: "Text (x)" with no
  // masks returns "Text".
  if (!description.empty() && description.back() == ')') {
    if (const auto open = description.rfind('('); open != std::string_view::npos)
      description = Trimmed(description.substr(0, open));
  }
  std::string text(description);
  if (filter.Masks.empty()) return text;
  // An empty description gives just "(*.txt)", with no leading space.
  if (!text.empty()) text += ' ';
  text += '(';
  for (std::size_t i = 0; i < filter.Masks.size(); ++i) {
    if (i > 0) text += ' ';
    text += filter.Masks[i];
  }
  text += ')';
  return text;
}

}  // namespace pagora
