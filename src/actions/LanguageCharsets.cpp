// Code page and reading direction of a language's charset.
#include "actions/LanguageCharsets.h"

#include "actions/Localization.h"

namespace pagora {

// Goes from the charset to its code page through CharsetToCodePage, then through ResolveCodePage.
TPGCodePage LanguageCodePage(TFontCharset charset) noexcept { return ResolveCodePage(CharsetToCodePage(charset)); }

// Any other charset, including Western and Cyrillic, counts as left to right.
bool IsRightToLeftCharset(TFontCharset charset) noexcept {
  return charset == HEBREW_CHARSET || charset == ARABIC_CHARSET;
}

// Both read CurrentLanguageCharset on each call, so they follow a language switch.
TPGCodePage CurrentLanguageCodePage() noexcept { return LanguageCodePage(CurrentLanguageCharset()); }

bool CurrentLanguageIsRightToLeft() noexcept { return IsRightToLeftCharset(CurrentLanguageCharset()); }

}  // namespace pagora
