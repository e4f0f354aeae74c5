// Words and characters of texts in many scripts: what joins a word, what separates words,
// scripts without spaces, and clusters (marks, emoji sequences, conjuncts) as one character.
#include <gtest/gtest.h>

#include <string>

#include "counting/TextCounts.h"
#include "platform/TextEncoding.h"

namespace pagora {
namespace {

// One text with the word and character counts it must give. Spaces count as characters but are no
// words ("spaces only" gives 0 and 3). A cluster counts once: a base with its marks, or an emoji
// sequence. Emoji separate words without being words themselves: "ok", emoji, "ok" gives 2 words
// and 2 + 1 + 2 characters.
struct TCase {
  // Printed beside any mismatch to name the case that failed.
  const char* Why;
  // Kept as UTF-8 bytes so that every script fits into plain char literals. Each text is converted
  // to UTF-16 before counting, so a character outside the BMP reaches CountText as a surrogate
  // pair and still counts as one character, as the supplementary ideograph case expects.
  const char* Utf8;
  // In scripts without spaces, words come from the text's own boundaries rather than from
  // separators: the Chinese case expects one word for each of its four characters, and the Thai
  // case one word for a run with no space in it.
  std::int64_t Words, Characters;
};

// clang-format off
constexpr TCase kCases[] = {
  {"nothing",                          "",                       0, 0},
  {"spaces only",                      "   ",                    0, 3},
  {"Latin words",                      "Hello world",            2, 11},
  {"spaces around",                    "  two words  ",          2, 13},
  {"a tab between",                    "a\tb",                   2, 3},
  {"punctuation between",              "yes,no;maybe!",          3, 13},
  {"apostrophe inside",                "don't stop",             2, 10},
  {"typographic apostrophe",           "l\xE2\x80\x99homme",     1, 7},
  {"hyphenated",                       "well-known fact",        2, 15},
  {"dashes between",                   "a--b",                   2, 4},
  {"quotes alone",                     "rock 'n' roll",          3, 13},
  {"full stop at the end",             "e.g. this",              2, 9},
  {"decimal and thousands",            "3.14 and 1,000",         3, 14},
  {"comma between letters",            "apples,oranges",         2, 14},
  {"a date",                           "2024-05-01",             1, 10},
  {"letters and digits",               "COVID-19 abc123",        2, 15},
  {"decomposed accents",               "e\xCC\x81te\xCC\x81",    1, 3},
  {"a stray mark",                     "\xCC\x81 a",             1, 3},
  {"Greek",                            "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 "
                                       "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5",
                                                                 2, 14},
  {"Cyrillic",                         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80!",
                                                                 2, 12},
  {"Arabic",                           "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "
                                       "\xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85",
                                                                 2, 13},
  {"Arabic with vowel marks",          "\xD9\x83\xD9\x8E\xD8\xAA\xD9\x8E\xD8\xA8\xD9\x8E",
                                                                 1, 3},
  {"Arabic-Indic decimal",             "\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xAB\xD9\xA5",
                                                                 1, 5},
  {"Persian with a non-joiner",        "\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85",
                                                                 1, 7},
  {"Hebrew",                           "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",
                                                                 2, 9},
  {"Hebrew acronym",                   "\xD7\xA6\xD7\x94\"\xD7\x9C \xD7\x92\xD7\x93\xD7\x95\xD7\x9C",
                                                                 2, 9},
  {"quotation marks around Latin",     "say \"hi\" now",         3, 12},
  {"Thai without spaces",              "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"
                                       "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A",
                                                                 1, 7},
  {"Thai with a space",                "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5 "
                                       "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A",
                                                                 2, 8},
  {"Thai with a zero-width space",     "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"
                                       "\xE2\x80\x8B"
                                       "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A",
                                                                 2, 8},
  {"Devanagari with a conjunct",       "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 "
                                       "\xE0\xA4\xA6\xE0\xA5\x81\xE0\xA4\xA8\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE",
                                                                 2, 7},
  {"Devanagari danda ends a word",     "\xE0\xA4\x95\xE0\xA4\xB2\xE0\xA5\xA4\xE0\xA4\x86\xE0\xA4\x9C",
                                                                 2, 5},
  {"Chinese",                          "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",
                                                                 4, 4},
  {"Chinese with an ideographic space", "\xE4\xBD\xA0\xE5\xA5\xBD\xE3\x80\x80\xE4\xB8\x96\xE7\x95\x8C",
                                                                 4, 5},
  {"Chinese punctuation",              "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\xE3\x80\x82",
                                                                 4, 6},
  {"Chinese beside Latin",             "\xE6\x88\x91\xE7\x88\xB1Python",
                                                                 3, 8},
  {"Japanese kanji and kana",          "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xB8\xE8\xA1\x8C\xE3\x81\x8F",
                                                                 5, 5},
  {"katakana with length marks",       "\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x92\xE3\x83\xBC",
                                                                 4, 4},
  {"full-width digits",                "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93",
                                                                 1, 3},
  {"Hangul",                           "\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94 "
                                       "\xEC\x84\xB8\xEA\xB3\x84",
                                                                 2, 8},
  {"Hangul of jamo",                   "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8 \xE1\x84\x82\xE1\x85\xA1",
                                                                 2, 3},
  {"an emoji alone",                   "\xF0\x9F\x91\x8D",       0, 1},
  {"emoji between words",              "I \xE2\x9D\xA4\xEF\xB8\x8F you",
                                                                 2, 7},
  {"skin tone",                        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                                                                 0, 1},
  {"a family of joined emoji",         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
                                                                 0, 1},
  {"a flag",                           "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
                                                                 0, 1},
  {"emoji glued to a word",            "ok\xF0\x9F\x98\x80ok",   2, 5},
  {"supplementary ideograph",          "\xF0\xA0\x80\x8B\xF0\xA0\x80\x8B",
                                                                 2, 2},
  {"pieces of a paragraph",            "ab\xE2\x80\xA9" "cd",    2, 4},
  {"a line end in Unicode text",       "a\r\nb",                 2, 3},
};
// clang-format on

TEST(TextCounts, WordsAndCharactersOfTextsInManyScripts) {
  // Every case is checked, and a failing one does not stop the rest, because EXPECT rather than
  // ASSERT is used.
  for (const TCase& c : kCases) {
    // CountText takes UTF-16 only; all the cases go through the same conversion.
    const TPGTextCounts counts = CountText(UTF8ToUTF16(c.Utf8));
    // Words and characters are compared apart, so a message shows which of the two figures is
    // wrong.
    EXPECT_EQ(counts.Words, c.Words) << c.Why;
    EXPECT_EQ(counts.Characters, c.Characters) << c.Why;
  }
}

TEST(TextCounts, ALoneSurrogateIsOneCharacterOfNoWord) {
  // 0xD800 is a high surrogate with no low surrogate after it, and 0xDC00 a low surrogate with no
  // high surrogate before it. Text like this cannot be written as valid UTF-8, so it is built from
  // code units directly.
  const std::u16string text = {u'a', 0xD800, u'b', 0xDC00};
  const TPGTextCounts counts = CountText(text);
  // Each unpaired unit counts as a character of its own: a, D800, b and DC00 make 4.
  EXPECT_EQ(counts.Characters, 4);
  // The surrogate between a and b does not join them, and neither surrogate is a word, so only a
  // and b are counted.
  EXPECT_EQ(counts.Words, 2);
}

}  // namespace
}  // namespace pagora
