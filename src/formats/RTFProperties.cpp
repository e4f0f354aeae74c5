// Resets of the character and paragraph properties (\plain and \pard).
#include "formats/RTFProperties.h"

namespace pagora {

void TPGRTFCharProperties::Reset(int defaultFont, int defaultLanguage) {
  *this = TPGRTFCharProperties{};
  FontIndex = defaultFont;
  Language = defaultLanguage;
}

void TPGRTFParaProperties::Reset() { *this = TPGRTFParaProperties{}; }

}  // namespace pagora
