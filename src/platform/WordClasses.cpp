// The word class of a character: a table lookup for the Basic Multilingual Plane, a search
// of the generated ranges beyond it.
#include "platform/WordClasses.h"

#include <algorithm>
#include <iterator>

namespace pagora {

namespace {

struct WordClassRange {
  char32_t First, Last;
  TWordClass Class;
};

#include "platform/WordClassTable.inc"

TWordClass SearchedClassOf(char32_t c) noexcept {
  const auto* it = std::upper_bound(std::begin(kWordClassRanges), std::end(kWordClassRanges), c,
                                    [](char32_t v, const WordClassRange& r) { return v < r.First; });
  if (it == std::begin(kWordClassRanges)) return TWordClass::Other;
  --it;
  return c <= it->Last ? it->Class : TWordClass::Other;
}

// One byte per character of the Basic Multilingual Plane (64 KB, made on first use): a
// count of 10 MB of text classifies every character without a search.
class TBmpClasses {
public:
  static constexpr char32_t kSize = 0x10000;
  TBmpClasses() {
    for (char32_t c = 0; c < kSize; ++c) classes_[c] = SearchedClassOf(c);
  }
  [[nodiscard]] TWordClass Of(char32_t c) const noexcept { return classes_[c]; }

private:
  TWordClass classes_[kSize];
};

}  // namespace

TWordClass WordClassOf(char32_t c) noexcept {
  static const TBmpClasses bmp;
  return c < TBmpClasses::kSize ? bmp.Of(c) : SearchedClassOf(c);
}

}  // namespace pagora
