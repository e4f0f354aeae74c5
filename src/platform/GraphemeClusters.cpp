// Where grapheme clusters begin: the extended grapheme cluster rules of Unicode, with Indic
// conjuncts (a consonant, a virama and the next consonant) kept together, since shaping
// draws them as one.
#include <algorithm>
#include <cstdint>

#include "platform/TextServices.h"

namespace pagora {

namespace {

enum class TGraphemeClass : std::uint8_t {
  Other,
  CR,
  LF,
  Control,
  Extend,
  ZWJ,
  RegionalIndicator,
  Prepend,
  SpacingMark,
  L,
  V,
  T,
  LV,
  LVT
};
enum TConjunctPart : std::uint8_t { kNotConjunct, kConsonant, kLinker, kConjunctExtend };

struct GraphemeRange {
  char32_t First, Last;
  TGraphemeClass Class;
  bool Pictographic;
  std::uint8_t Conjunct;
};

#include "platform/GraphemeBreakTable.inc"

struct TGraphemeProps {
  TGraphemeClass Class = TGraphemeClass::Other;
  bool Pictographic = false;
  std::uint8_t Conjunct = kNotConjunct;
};

TGraphemeProps SearchedPropsOf(char32_t c) noexcept {
  // The Latin blocks and the combining diacritics, without a search.
  if (c < 0x300) {
    if (c == 0x0D) return {TGraphemeClass::CR, false, kNotConjunct};
    if (c == 0x0A) return {TGraphemeClass::LF, false, kNotConjunct};
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD) return {TGraphemeClass::Control, false, kNotConjunct};
    return {TGraphemeClass::Other, c == 0xA9 || c == 0xAE, kNotConjunct};
  }
  if (c <= 0x36F) return {TGraphemeClass::Extend, false, kConjunctExtend};
  if (c >= 0xAC00 && c <= 0xD7A3)
    return {(c - 0xAC00) % 28 == 0 ? TGraphemeClass::LV : TGraphemeClass::LVT, false, kNotConjunct};
  const auto* end = std::end(kGraphemeRanges);
  const auto* it = std::upper_bound(std::begin(kGraphemeRanges), end, c,
                                    [](char32_t v, const GraphemeRange& r) { return v < r.First; });
  if (it == std::begin(kGraphemeRanges)) return {};
  --it;
  if (c > it->Last) return {};
  return {it->Class, it->Pictographic, it->Conjunct};
}

// The properties of the Basic Multilingual Plane, packed one byte each (class, pictograph,
// conjunct part), so that the text of every common script is classified without a search.
class TBmpProps {
public:
  TBmpProps() {
    for (char32_t c = 0; c < kSize; ++c) {
      const TGraphemeProps p = SearchedPropsOf(c);
      packed_[c] = static_cast<std::uint8_t>(static_cast<unsigned>(p.Class) | (p.Pictographic ? 0x10U : 0U) |
                                             static_cast<unsigned>(p.Conjunct) << 5);
    }
  }
  static constexpr char32_t kSize = 0x10000;
  [[nodiscard]] TGraphemeProps Of(char32_t c) const noexcept {
    const unsigned v = packed_[c];
    return {static_cast<TGraphemeClass>(v & 0x0F), (v & 0x10) != 0, static_cast<std::uint8_t>(v >> 5)};
  }

private:
  std::uint8_t packed_[kSize];
};

TGraphemeProps PropsOf(char32_t c) noexcept {
  static const TBmpProps bmp;
  return c < TBmpProps::kSize ? bmp.Of(c) : SearchedPropsOf(c);
}

bool IsHigh(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

// The code point that starts at pos, and the one that ends just before pos.
char32_t At(std::u16string_view t, std::size_t pos) noexcept {
  if (IsHigh(t[pos]) && pos + 1 < t.size() && IsLow(t[pos + 1]))
    return 0x10000 + ((char32_t{t[pos]} - 0xD800) << 10) + (t[pos + 1] - 0xDC00);
  return t[pos];
}
std::size_t StartBefore(std::u16string_view t, std::size_t pos) noexcept {
  return pos >= 2 && IsLow(t[pos - 1]) && IsHigh(t[pos - 2]) ? pos - 2 : pos - 1;
}

// The pair rules that need only the two neighbours; Undecided where more context counts.
enum class TPairRule { Break, Join, Undecided };

TPairRule PairRule(const TGraphemeProps& a, const TGraphemeProps& b) noexcept {
  using C = TGraphemeClass;
  if (a.Class == C::CR && b.Class == C::LF) return TPairRule::Join;
  if (a.Class == C::CR || a.Class == C::LF || a.Class == C::Control) return TPairRule::Break;
  if (b.Class == C::CR || b.Class == C::LF || b.Class == C::Control) return TPairRule::Break;
  if (a.Class == C::L && (b.Class == C::L || b.Class == C::V || b.Class == C::LV || b.Class == C::LVT))
    return TPairRule::Join;
  if ((a.Class == C::LV || a.Class == C::V) && (b.Class == C::V || b.Class == C::T)) return TPairRule::Join;
  if ((a.Class == C::LVT || a.Class == C::T) && b.Class == C::T) return TPairRule::Join;
  if (b.Class == C::Extend || b.Class == C::ZWJ || b.Class == C::SpacingMark) return TPairRule::Join;
  if (a.Class == C::Prepend) return TPairRule::Join;
  if (a.Class == C::ZWJ && b.Pictographic) return TPairRule::Undecided;
  if (a.Class == C::RegionalIndicator && b.Class == C::RegionalIndicator) return TPairRule::Undecided;
  if (a.Conjunct != kNotConjunct && b.Conjunct == kConsonant) return TPairRule::Undecided;
  return TPairRule::Break;
}

}  // namespace

bool IsClusterBoundary(std::u16string_view text, std::size_t pos) noexcept {
  if (pos == 0 || pos >= text.size()) return true;
  if (IsHigh(text[pos - 1]) && IsLow(text[pos])) return false;
  std::size_t before = StartBefore(text, pos);
  const TGraphemeProps a = PropsOf(At(text, before));
  const TGraphemeProps b = PropsOf(At(text, pos));
  switch (PairRule(a, b)) {
    case TPairRule::Break: return true;
    case TPairRule::Join: return false;
    case TPairRule::Undecided: break;
  }
  if (a.Class == TGraphemeClass::RegionalIndicator && b.Class == TGraphemeClass::RegionalIndicator) {
    // Flags pair up from the start of a run of indicators: join after an odd count.
    std::size_t count = 0;
    for (std::size_t p = pos; p > 0;) {
      p = StartBefore(text, p);
      if (PropsOf(At(text, p)).Class != TGraphemeClass::RegionalIndicator) break;
      ++count;
    }
    return count % 2 == 0;
  }
  if (a.Class == TGraphemeClass::ZWJ && b.Pictographic) {
    // A pictograph, its extenders, a joiner: the next pictograph joins the sequence.
    for (std::size_t p = before; p > 0;) {
      p = StartBefore(text, p);
      const TGraphemeProps c = PropsOf(At(text, p));
      if (c.Pictographic) return false;
      if (c.Class != TGraphemeClass::Extend) return true;
    }
    return true;
  }
  // A consonant, then extenders and at least one virama: the next consonant joins it.
  bool linker = false;
  for (std::size_t p = pos; p > 0;) {
    p = StartBefore(text, p);
    const TGraphemeProps c = PropsOf(At(text, p));
    if (c.Conjunct == kConsonant) return !linker;
    if (c.Conjunct == kLinker) linker = true;
    else if (c.Conjunct != kConjunctExtend) return true;
  }
  return true;
}

std::vector<bool> ClusterBoundaries(std::u16string_view text) {
  // One pass with the state the context rules need, so that a long run of flags or marks
  // costs time in proportion to its length.
  std::vector<bool> boundaries(text.size() + 1, false);
  boundaries.front() = boundaries.back() = true;
  TGraphemeProps prev;
  bool havePrev = false;
  std::size_t indicators = 0;  // regional indicators in a row, up to prev
  bool pictographRun = false;  // prev ends "pictograph Extend*", or that and a joiner
  int conjunct = 0;            // 0 none, 1 after a consonant and extenders, 2 after a virama too
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = At(text, pos);
    const std::size_t width = c > 0xFFFF ? 2 : 1;
    const TGraphemeProps cur = PropsOf(c);
    bool boundary = true;
    if (havePrev) {
      switch (PairRule(prev, cur)) {
        case TPairRule::Break: boundary = true; break;
        case TPairRule::Join: boundary = false; break;
        case TPairRule::Undecided:
          if (prev.Class == TGraphemeClass::RegionalIndicator && cur.Class == TGraphemeClass::RegionalIndicator)
            boundary = indicators % 2 == 0;
          else if (prev.Class == TGraphemeClass::ZWJ && cur.Pictographic) boundary = !pictographRun;
          else boundary = conjunct != 2;
          break;
      }
    }
    if (pos > 0) boundaries[pos] = boundary;
    // The state after cur.
    indicators = cur.Class == TGraphemeClass::RegionalIndicator ? indicators + 1 : 0;
    const bool extends = cur.Class == TGraphemeClass::Extend || cur.Class == TGraphemeClass::ZWJ;
    pictographRun = cur.Pictographic || (extends && pictographRun && prev.Class != TGraphemeClass::ZWJ);
    if (cur.Conjunct == kConsonant) conjunct = 1;
    else if (cur.Conjunct == kLinker && conjunct != 0) conjunct = 2;
    else if (cur.Conjunct != kConjunctExtend) conjunct = 0;
    prev = cur;
    havePrev = true;
    pos += width;
  }
  return boundaries;
}

std::size_t NextClusterBoundary(std::u16string_view text, std::size_t pos) noexcept {
  while (pos < text.size() && !IsClusterBoundary(text, pos)) ++pos;
  return pos;
}

std::size_t PreviousClusterBoundary(std::u16string_view text, std::size_t pos) noexcept {
  if (pos > text.size()) pos = text.size();
  while (pos > 0 && !IsClusterBoundary(text, pos)) --pos;
  return pos;
}

}  // namespace pagora
