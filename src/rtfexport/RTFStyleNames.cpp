// Unique style names for the RTF style sheet.
#include "rtfexport/RTFStyleNames.h"

#include <unordered_map>
#include <unordered_set>

#include "rtfexport/RTFWriteText.h"

namespace pagora {
namespace {

std::string FoldASCII(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::vector<std::string> UniqueRTFStyleNames(const std::vector<std::string>& names) {
  std::vector<std::string> written;
  written.reserve(names.size());
  for (const std::string& name : names) written.push_back(RTFStyleName(name));
  // A later style's own name is never taken as a suffixed one.
  std::unordered_set<std::string> own;
  for (const std::string& name : written) own.insert(FoldASCII(name));
  std::unordered_set<std::string> used;
  std::unordered_map<std::string, int> nextSuffix;  // per folded name: where the search goes on
  for (std::string& name : written) {
    const std::string folded = FoldASCII(name);
    if (used.insert(folded).second) continue;
    int& n = nextSuffix.try_emplace(folded, 2).first->second;
    for (;; ++n) {
      const std::string candidate = name + " " + std::to_string(n);
      const std::string key = FoldASCII(candidate);
      if (own.count(key) == 0 && used.insert(key).second) {
        name = candidate;
        break;
      }
    }
    ++n;
  }
  return written;
}

}  // namespace pagora
