// What a language's charset tells beyond its fonts: the code page its texts fit in, and
// whether its dialogs are laid out right to left.
#pragma once

#include "platform/Charsets.h"
#include "platform/CodePages.h"

namespace pagora {

// The real code page of a language's charset: 1252 for Western (0), 1250 for Central
// European (238), 1251 for Cyrillic (204), 1256 for Arabic (178), 1257 for Baltic (186).
[[nodiscard]] TPGCodePage LanguageCodePage(TFontCharset charset) noexcept;

// True for the Hebrew (177) and Arabic (178) charsets, whose dialogs are mirrored.
[[nodiscard]] bool IsRightToLeftCharset(TFontCharset charset) noexcept;

// The same for the current language (left to right while none is current).
[[nodiscard]] TPGCodePage CurrentLanguageCodePage() noexcept;
[[nodiscard]] bool CurrentLanguageIsRightToLeft() noexcept;

}  // namespace pagora
