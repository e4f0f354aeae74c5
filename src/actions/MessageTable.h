// A language's message table: exactly 602 UTF-8 strings numbered 0 to 601, constant data that
// lives for the whole run, so that pointers into it may be kept.
#pragma once

#include <array>
#include <cstddef>

namespace pagora {

inline constexpr std::size_t kMessageCount = 602;

using TPGMessageTable = std::array<const char*, kMessageCount>;

// Builds a table from exactly kMessageCount strings: a missing or extra entry fails to
// compile, where brace initialization would pad it silently.
template <class... Strings>
consteval TPGMessageTable MakeMessageTable(Strings... strings) {
  static_assert(sizeof...(Strings) == kMessageCount, "a message table has exactly 602 entries");
  return TPGMessageTable{strings...};
}

}  // namespace pagora
