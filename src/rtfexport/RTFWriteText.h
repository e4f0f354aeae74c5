// Text as RTF: escaped 8-bit bytes, UTF-16 as \u words with an optional 8-bit fallback, and
// names for the font table, the style sheet and bookmarks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/CodePages.h"

namespace pagora {

// "\", "{" and "}" get a backslash; bytes below 26 and above 127 become "\'hh".
void AppendRTFEscaped(std::string& out, std::string_view bytes);

// UTF-16 text unit by unit: 1 to 127 escaped, any other unit as "\uN " (N the signed 16-bit
// value). With a fallback code page, each \u word is followed by the unit in that code page,
// the fallback count changed around it when that is not one byte. A surrogate pair's
// fallback follows its first unit.
void AppendRTFUnicode(std::string& out, std::u16string_view text, std::optional<TPGCodePage> fallback);

// A font name: ";" (which ends a font table entry) and control bytes become "_", the rest
// escaped.
[[nodiscard]] std::string RTFFontName(std::string_view name);
// A style name: the delimiters "\", "{", "}" and ";" become "_", the rest escaped.
[[nodiscard]] std::string RTFStyleName(std::string_view name);
// A bookmark name: every character but ASCII letters and digits becomes "_".
[[nodiscard]] std::string RTFBookmarkName(std::string_view utf8Name);

}  // namespace pagora
