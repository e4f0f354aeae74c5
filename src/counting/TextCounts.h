// Words and user-perceived characters of a piece of text, by the rules the word processor's
// status bar counts with.
#pragma once

#include <cstdint>
#include <string_view>

namespace pagora {

struct TPGTextCounts {
  std::int64_t Words = 0;
  std::int64_t Characters = 0;  // grapheme clusters: an emoji or "e" and its accent is one

  TPGTextCounts& operator+=(const TPGTextCounts& o) noexcept {
    Words += o.Words;
    Characters += o.Characters;
    return *this;
  }
  TPGTextCounts& operator-=(const TPGTextCounts& o) noexcept {
    Words -= o.Words;
    Characters -= o.Characters;
    return *this;
  }
  friend TPGTextCounts operator+(TPGTextCounts a, const TPGTextCounts& b) noexcept { return a += b; }
  friend bool operator==(const TPGTextCounts&, const TPGTextCounts&) = default;
};

// Stands between the pieces of one paragraph's text that are not joined (items around a
// picture or a line break). Stored text never holds it, and it is no character.
inline constexpr char16_t kPieceSeparator = u'\u2029';

// Counts UTF-16 text.
//
// Characters are grapheme clusters, spaces and tabs included.
//
// A word is a run of letters and digits of any script, with the marks and joiners that
// belong to them; everything else (spaces, punctuation, symbols, emoji) lies between words.
// Kept inside a word: an apostrophe, hyphen, full stop or middle dot between two of its
// letters or digits ("don't", "well-known", "e.g", "3.14"), a comma between digits
// ("1,000"), and a quotation mark between Hebrew letters (acronyms). Scripts written
// without spaces: every Han ideograph, kana and Yi syllable is a word, as word processors
// count them; Thai, Lao, Khmer and Myanmar would need a dictionary to find their words, so
// a run of their letters between spaces (or zero-width spaces) counts as one word.
[[nodiscard]] TPGTextCounts CountText(std::u16string_view text);

}  // namespace pagora
