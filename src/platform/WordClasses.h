// What words are made of: the class of every character to a word count, from the Unicode
// character database (tools/gen/make_word_table.py).
#pragma once

#include <cstdint>

namespace pagora {

enum class TWordClass : std::uint8_t {
  Other,      // spaces, punctuation, symbols, emoji: between words
  Letter,     // letters of alphabets and syllabaries, numbers other than decimal digits
  Digit,      // decimal digits of every script
  Extend,     // combining marks and format characters (joiners, soft hyphen): part of the word they follow
  Ideograph,  // Han ideographs, kana, Bopomofo, Yi: a word each, as word processors count them
};

[[nodiscard]] TWordClass WordClassOf(char32_t c) noexcept;

}  // namespace pagora
