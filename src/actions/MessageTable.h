// A language's message table: exactly 586 UTF-8 strings numbered 0 to 585, constant data that
// lives for the whole run, so that pointers into it may be kept.
#pragma once

#include <array>
#include <cstddef>

namespace pagora {

inline constexpr std::size_t kMessageCount = 586;

using TPGMessageTable = std::array<const char*, kMessageCount>;

// Builds a table from exactly kMessageCount strings: a missing or extra entry fails to
// compile, where brace initialization would pad it silently.
template <class... Strings>
consteval TPGMessageTable MakeMessageTable(Strings... strings) {
  static_assert(sizeof...(Strings) == kMessageCount, "a message table has exactly 586 entries");
  return TPGMessageTable{strings...};
}

}  // namespace pagora
