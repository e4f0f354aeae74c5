// The font table: lookup by number and the clean-up of charset suffixes.
#include "formats/RTFDocumentTables.h"

#include <algorithm>
#include <cctype>

#include "formats/RTFLimits.h"

namespace pagora {

// Defining a number again returns the existing entry, so later values overwrite its fields. At
// kMaxRTFTableEntries fonts, a new number gets nullptr. The returned pointer points into the
// vector, and a later Define that grows it can invalidate that pointer.
TPGRTFFont* TPGRTFFontList::Define(int number) {
  if (const int i = IndexOf(number); i >= 0) return &fonts_[static_cast<std::size_t>(i)];
  if (fonts_.size() >= kMaxRTFTableEntries) return nullptr;
  indexByNumber_.emplace(number, static_cast<int>(fonts_.size()));
  TPGRTFFont font;
  font.Number = number;
  fonts_.push_back(std::move(font));
  return &fonts_.back();
}

int TPGRTFFontList::IndexOf(int number) const {
  const auto it = indexByNumber_.find(number);
  return it == indexByNumber_.end() ? -1 : it->second;
}

const TPGRTFFont* TPGRTFFontList::At(int index) const {
  return index >= 0 && index < Count() ? &fonts_[static_cast<std::size_t>(index)] : nullptr;
}

TPGRTFFont* TPGRTFFontList::At(int index) {
  return index >= 0 && index < Count() ? &fonts_[static_cast<std::size_t>(index)] : nullptr;
}

void TPGRTFFontList::StripCharsetSuffixes() {
  struct Suffix {
    int Charset;
    const char* Text;
  };
  static constexpr Suffix kSuffixes[] = {{161, " greek"}, {162, " tur"}, {186, " baltic"}, {204, " cyr"}, {238, " ce"}};
  for (TPGRTFFont& f : fonts_) {
    for (const Suffix& s : kSuffixes) {
      const std::string suffix = s.Text;
      // The name must be longer than the suffix, so stripping never leaves an empty name: "Arial
      // CYR" with charset 204 becomes "Arial", while a name of just " CE" is left alone.
      if (f.Charset != s.Charset || f.Name.size() <= suffix.size()) continue;
      std::string tail = f.Name.substr(f.Name.size() - suffix.size());
      // Only the name's tail is lowered, because the suffixes are already written in lower case.
      std::transform(tail.begin(), tail.end(), tail.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (tail == suffix) f.Name.resize(f.Name.size() - suffix.size());
    }
  }
}

// The vector and the number index are cleared together, because the index stores positions in the
// vector.
void TPGRTFFontList::Clear() {
  fonts_.clear();
  indexByNumber_.clear();
}

}  // namespace pagora
