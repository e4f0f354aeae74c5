// The control-word table and its lookup.
#include "formats/RTFControlWords.h"

#include <algorithm>
#include <vector>

namespace pagora {
namespace {

const std::vector<TRTFControlWord>& SortedTable() {
  // Built and sorted once, on the first call. The initialisation of a function-local static runs
  // only once even with concurrent callers.
  static const std::vector<TRTFControlWord> table = [] {
    std::vector<TRTFControlWord> words = {
#include "formats/RTFControlWordTable.inc"
    };
    std::sort(words.begin(), words.end(),
              [](const TRTFControlWord& a, const TRTFControlWord& b) { return a.Name < b.Name; });
    return words;
  }();
  return table;
}

}  // namespace

const TRTFControlWord* FindControlWord(std::string_view name) noexcept {
  const auto& table = SortedTable();
  // This comparison must order names exactly as the sort did. lower_bound gives the first name not
  // less than name, so the equality test turns a near miss into nullptr.
  const auto it = std::lower_bound(table.begin(), table.end(), name,
                                   [](const TRTFControlWord& w, std::string_view n) { return w.Name < n; });
  return it != table.end() && it->Name == name ? &*it : nullptr;
}

// The span refers to the static vector, so it stays valid for the rest of the program.
std::span<const TRTFControlWord> ControlWordTable() noexcept { return SortedTable(); }

}  // namespace pagora
