/*
 * Checks grapheme cluster boundaries two ways: ClusterBoundaries gives every position at once, and
 * IsClusterBoundary answers one position. The expectations come from conformance lines and from
 * hand-written script cases. Random text then checks that the two functions agree. Each case is a
 * string of space-separated hex code points, with "/" marking a boundary. Parse turns it into
 * UTF-16 text plus one expected flag per code-unit position, including both ends.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TextServices.h"

namespace pagora {
namespace {

// Each entry is one line in the format that Parse reads.
const char* const kConformanceCases[] = {
#include "GraphemeBreakCases.inc"
};

// "0020 0308 / 0020" as UTF-16, with the positions where a boundary is expected.
struct TCase {
  std::u16string Text;
  // This holds Text.size()+1 flags: flag p is for the position before code unit p, and the last
  // one is for the end of the text.
  std::vector<bool> Boundaries;
};

// Tracing "0020 0308 / 0020" gives flags [T,T], then [T,F,T] because no "/" came before 0308, then
// [T,F,T,T]. Start and end always stay true.
TCase Parse(const std::string& line) {
  TCase c;
  c.Boundaries.push_back(true);
  std::istringstream in(line);
  std::string token;
  bool boundary = false;
  while (in >> token) {
    if (token == "/") {
      boundary = true;
      continue;
    }
    // The first code point leaves the start flag true. Each later code point overwrites the
    // tentative flag that the previous one pushed.
    if (!c.Text.empty()) c.Boundaries.back() = boundary;
    boundary = false;
    const char32_t cp = static_cast<char32_t>(std::stoul(token, nullptr, 16));
    // Code points above 0xFFFF become surrogate pairs. For example, 0x1F44B minus 0x10000 is
    // 0xF44B, which gives 0xD83D then 0xDC4B. The position between the two halves is never a
    // boundary.
    if (cp > 0xFFFF) {
      c.Text += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      c.Text += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      c.Boundaries.push_back(false);
    } else {
      c.Text += static_cast<char16_t>(cp);
    }
    c.Boundaries.push_back(true);
  }
  return c;
}

void ExpectBoundaries(const TCase& c, const std::string& name) {
  const std::vector<bool> all = ClusterBoundaries(c.Text);
  // ClusterBoundaries must return one flag per position, including the end of the text.
  ASSERT_EQ(all.size(), c.Text.size() + 1) << name;
  for (std::size_t p = 0; p <= c.Text.size(); ++p) {
    // Both functions are held to the same expectation at every position.
    EXPECT_EQ(IsClusterBoundary(c.Text, p), c.Boundaries[p]) << name << " at " << p;
    EXPECT_EQ(all[p], c.Boundaries[p]) << name << " at " << p << " (all at once)";
  }
}

TEST(GraphemeClusters, FollowTheUnicodeConformanceCases) {
  for (const char* line : kConformanceCases) ExpectBoundaries(Parse(line), line);
}

// These cases expect marks, virama conjuncts, jamo sequences, emoji modifiers, joiner sequences,
// regional-indicator pairs and CR LF to stay together. The Tamil case and the trailing-virama case
// expect a break right after the virama.
TEST(GraphemeClusters, KeepTogetherWhatShapingDrawsAsOne) {
  const struct {
    const char* name;
    const char* cases;
  } scripts[] = {
      {"decomposed Latin", "0065 0301 / 0061 0308 0304 0323 / 0062"},
      {"Devanagari conjunct and vowel sign", "0915 094D 0937 093F / 0926 094D 0935 / 0928"},
      {"Devanagari virama, joiner, consonant", "0915 094D 200D 0937 / 0915"},
      {"Devanagari virama at the end", "0915 094D / 0020"},
      {"Bengali conjunct", "0995 09CD 09B7 / 0995"},
      {"Tamil virama does not join", "0B95 0BCD / 0B95"},
      {"Thai sara am and tone mark", "0E19 0E49 0E33 / 0E1C 0E39 0E49 / 0E43 / 0E2B / 0E0D 0E48"},
      {"conjoining jamo", "1112 1161 11AB / 1100 1173 11AF / 1112"},
      {"Hangul syllable and trailing jamo", "D55C / AC00 11A8 / 1100"},
      {"skin tone", "1F44B 1F3FD / 0061"},
      {"family sequence", "1F468 200D 1F469 200D 1F467 / 0061"},
      {"flags pair up", "1F1EB 1F1F7 / 1F1EF 1F1F5 / 1F1FA"},
      {"variation selector", "2764 FE0F / 0061"},
      {"CR LF", "000D 000A / 0061"},
      {"Arabic with harakat", "0628 064E / 0633 0650 / 0645"},
      {"Hebrew with points", "05E9 05C1 05B8 / 05DC"},
  };
  for (const auto& s : scripts) ExpectBoundaries(Parse(s.cases), s.name);
}

TEST(GraphemeClusters, AllAtOnceAgreesWithOnePositionAtATime) {
  // Random mixtures of the classes whose rules look past their neighbours.
  const char32_t pool[] = {0x61,   0x0301, 0x200D, 0x1F468, 0x1F3FD, 0x1F1EB, 0x1F1F7, 0x0915, 0x094D, 0x0937, 0x1100,
                           0x1161, 0x11A8, 0xAC00, 0xD55C,  0x0D,    0x0A,    0xFE0F,  0x0600, 0x0903, 0xD800, 0xDC00};
  // The fixed seed makes any failing round reproducible.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::u16string text;
    // Lengths run from 0 to 11, so empty text, where only position 0 exists, is covered.
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      // The pool includes lone 0xD800 and 0xDC00 code units, so pairs may be broken or may form by
      // chance.
      const char32_t cp = pool[random() % std::size(pool)];
      if (cp > 0xFFFF) {
        text += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        text += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        text += static_cast<char16_t>(cp);
      }
    }
    const std::vector<bool> all = ClusterBoundaries(text);
    for (std::size_t p = 0; p <= text.size(); ++p)
      ASSERT_EQ(all[p], IsClusterBoundary(text, p)) << "round " << round << " at " << p;
  }
}

}  // namespace
}  // namespace pagora
