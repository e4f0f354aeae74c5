// Where a word typed ends, and whether a keystroke goes on in the run it follows.
#include "editing/TypingRun.h"

#include <utility>

#include "platform/TextServices.h"

namespace pagora {

namespace {

// Enough of the run's end for the cluster rules (an emoji sequence with joiners is the
// longest that matters); a cut pair at the front changes nothing at the end.
constexpr std::size_t kTailUnits = 16;

bool IsHigh(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

char32_t FirstCodePoint(std::u16string_view s) {
  if (s.size() >= 2 && IsHigh(s[0]) && IsLow(s[1]))
    return static_cast<char32_t>(0x10000 + ((s[0] - 0xD800) << 10) + (s[1] - 0xDC00));
  return s.empty() ? 0 : s[0];
}

// typed continues the cluster that the run's last character began.
bool ExtendsTail(const TPGTypingRun& run, std::u16string_view typed) {
  if (run.Tail.empty() || typed.empty()) return false;
  std::u16string joined = run.Tail;
  joined += typed;
  return !IsClusterBoundary(joined, run.Tail.size());
}

}  // namespace

bool EndsWord(char32_t c) noexcept {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    // Ideographic comma and full stop, and the full-width marks that end a clause.
    case 0x3001:
    case 0x3002:
    case 0xFF01:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F: return true;
    default: return c >= 0x2000 && c <= 0x200A;  // the typographic spaces
  }
}

bool JoinsTypingRun(const TPGTypingRun& run, std::u16string_view typed, std::uint64_t nowMs) {
  if (typed.empty()) return false;
  if (ExtendsTail(run, typed)) return true;
  if (nowMs < run.LastKeyMs || nowMs - run.LastKeyMs >= kTypingPauseMs) return false;
  return !run.EndedWord || EndsWord(FirstCodePoint(typed));
}

void ExtendTypingRun(TPGTypingRun& run, std::u16string_view typed, std::uint64_t nowMs) {
  std::u16string joined = run.Tail;
  joined += typed;
  // Whether the word is over follows the base of the last character shown: a mark on a
  // space leaves it over, a mark on a letter leaves it going on.
  if (!typed.empty()) {
    const std::size_t last = PreviousClusterBoundary(joined, joined.size() - 1);
    if (last >= run.Tail.size()) run.EndedWord = EndsWord(FirstCodePoint(std::u16string_view(joined).substr(last)));
  }
  run.LastKeyMs = nowMs;
  if (joined.size() > kTailUnits) joined.erase(0, joined.size() - kTailUnits);
  run.Tail = std::move(joined);
}

}  // namespace pagora
