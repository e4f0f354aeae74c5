// The values each numeric control word may carry. The reader clamps a parameter to its
// word's range where the word is read, so no later arithmetic meets a number a file made
// up (an edge of 2^31 twips, a line spacing of -2^31).
#pragma once

#include "formats/RTFWords.h"

namespace pagora {

struct TRTFParameterRange {
  int Min = 0;
  int Max = 0;
  // On or off: any value but 0 is on, as writers mean it.
  bool Switch = false;
};

// The range of a word that takes a number; nullptr for words whose value is fixed.
[[nodiscard]] const TRTFParameterRange* RTFParameterRange(TRTFWord word) noexcept;
// The value within the word's range.
[[nodiscard]] int ClampRTFParameter(TRTFWord word, int value) noexcept;

}  // namespace pagora
