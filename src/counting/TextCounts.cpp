// Counting the words and grapheme clusters of a piece of text.
#include "counting/TextCounts.h"

#include <vector>

#include "platform/TextServices.h"
#include "platform/WordClasses.h"

namespace pagora {

namespace {

bool IsHigh(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

// The code point at pos and where the next one starts (a lone surrogate stands for itself).
char32_t CodePointAt(std::u16string_view t, std::size_t pos, std::size_t& next) noexcept {
  const char16_t c = t[pos];
  if (IsHigh(c) && pos + 1 < t.size() && IsLow(t[pos + 1])) {
    next = pos + 2;
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(t[pos + 1]) - 0xDC00);
  }
  next = pos + 1;
  return c;
}

bool IsHebrewLetter(char32_t c) noexcept { return c >= 0x05D0 && c <= 0x05F2; }

// What a punctuation character may join between the characters of one word.
enum class TJoins { Nothing, LettersOrDigits, Digits, HebrewLetters };

TJoins JoinsWithin(char32_t c) noexcept {
  // clang-format off
  switch (c) {
    case u'\'': case u'\u2019':                // apostrophes: don't, l'homme
    case u'-': case u'\u2010': case u'\u2011':  // hyphens: well-known, COVID-19
    case u'.':                                  // e.g, 3.14, www.example.org
    case u'\u00B7':                             // middle dot: Catalan l·l
    case u'\u05F3': case u'\u05F4':             // Hebrew geresh and gershayim
      return TJoins::LettersOrDigits;
    case u',': case u'\u066B': case u'\u066C':  // 1,000; Arabic decimal and thousands separators
      return TJoins::Digits;
    case u'"':                                  // Hebrew acronyms written with a plain quotation mark
      return TJoins::HebrewLetters;
    default:
      return TJoins::Nothing;
  }
  // clang-format on
}

bool IsWordCharacter(TWordClass k) noexcept { return k == TWordClass::Letter || k == TWordClass::Digit; }

// The first character after pos that is not a mark or joiner, with its class.
char32_t NextBase(std::u16string_view t, std::size_t pos, TWordClass& cls) noexcept {
  while (pos < t.size()) {
    std::size_t next = 0;
    const char32_t c = CodePointAt(t, pos, next);
    cls = WordClassOf(c);
    if (cls != TWordClass::Extend) return c;
    pos = next;
  }
  cls = TWordClass::Other;
  return 0;
}

std::int64_t CountWords(std::u16string_view t) {
  std::int64_t words = 0;
  bool inWord = false;
  char32_t last = 0;  // the word's last letter or digit
  TWordClass lastClass = TWordClass::Other;
  for (std::size_t pos = 0; pos < t.size();) {
    std::size_t next = 0;
    const char32_t c = CodePointAt(t, pos, next);
    switch (const TWordClass k = WordClassOf(c)) {
      case TWordClass::Letter:
      case TWordClass::Digit:
        if (!inWord) ++words;
        inWord = true;
        last = c;
        lastClass = k;
        break;
      case TWordClass::Extend: break;  // belongs to what it follows, a word or not
      case TWordClass::Ideograph:
        ++words;
        inWord = false;
        break;
      case TWordClass::Other: {
        if (!inWord) break;
        TWordClass following = TWordClass::Other;
        const char32_t after = NextBase(t, next, following);
        switch (JoinsWithin(c)) {
          case TJoins::LettersOrDigits: inWord = IsWordCharacter(following); break;
          case TJoins::Digits: inWord = lastClass == TWordClass::Digit && following == TWordClass::Digit; break;
          case TJoins::HebrewLetters: inWord = IsHebrewLetter(last) && IsHebrewLetter(after); break;
          case TJoins::Nothing: inWord = false; break;
        }
        break;
      }
    }
    pos = next;
  }
  return words;
}

std::int64_t CountCharacters(std::u16string_view t) {
  // Below the combining marks every character is a cluster of its own but for CR LF: the
  // common case of Latin text needs no cluster rules.
  std::int64_t pairs = 0;
  bool simple = true;
  for (std::size_t pos = 0; pos < t.size() && simple; ++pos) {
    simple = t[pos] < 0x300;
    if (t[pos] == u'\r' && pos + 1 < t.size() && t[pos + 1] == u'\n') ++pairs;
  }
  if (simple) return static_cast<std::int64_t>(t.size()) - pairs;
  const std::vector<bool> starts = ClusterBoundaries(t);
  std::int64_t characters = 0;
  for (std::size_t pos = 0; pos < t.size(); ++pos)
    if (starts[pos] && t[pos] != kPieceSeparator) ++characters;
  return characters;
}

}  // namespace

TPGTextCounts CountText(std::u16string_view text) { return {CountWords(text), CountCharacters(text)}; }

}  // namespace pagora
