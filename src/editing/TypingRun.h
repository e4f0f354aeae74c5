// How typing becomes undo steps: a character at a time, as the undo list has always kept
// it, or a word or a burst of typing at a time, and when a keystroke goes on the open run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pagora {

enum TPGUndoGroupMode : std::uint8_t {
  pgugCharacters,  // each typed character is undone on its own
  pgugWords,       // a word, or a burst of typing, is undone in one step
};

// A pause this long between two keystrokes ends a run: a second.
inline constexpr std::uint64_t kTypingPauseMs = 1000;

// The typing an undo group holds while it may take more keystrokes.
struct TPGTypingRun {
  std::uint64_t LastKeyMs = 0;  // the host's tick count at the last keystroke
  bool EndedWord = false;       // the last character typed ends a word
  std::u16string Tail;          // the last characters typed, to tell what belongs to them
};

// Characters after which a word is over: white space of every kind, and the commas and
// full stops of scripts written without spaces (ideographic and full-width). Apostrophes,
// hyphens and points inside words and numbers are not: "don't", "e-mail" and "3.14" are
// one word each.
[[nodiscard]] bool EndsWord(char32_t c) noexcept;

// Whether typed (one keystroke's text) goes on in the run when typing by words. A word
// goes on until the first character after its spaces, and no longer than a pause; a
// character that belongs to the one before it (a combining mark, a joiner, an emoji's
// modifier, the second half of a surrogate pair) always goes on, whatever the pause, so
// that undo never splits what shows as one character.
[[nodiscard]] bool JoinsTypingRun(const TPGTypingRun& run, std::u16string_view typed, std::uint64_t nowMs);

// The run after typed went on in it (or began it) at nowMs.
void ExtendTypingRun(TPGTypingRun& run, std::u16string_view typed, std::uint64_t nowMs);

}  // namespace pagora
