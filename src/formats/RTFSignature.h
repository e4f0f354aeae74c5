// Whether bytes are RTF at all: what the reader checks before it reads, and what a caller
// can ask of a file's first bytes before choosing a reader.
#pragma once

#include <cstddef>
#include <string_view>

namespace pagora {

// How many leading bytes LooksLikeRTF needs at most to decide (more are ignored): a
// byte-order mark, some white space and the signature.
inline constexpr std::size_t kRTFSignatureProbeBytes = 4096;

// True when prefix, the first bytes of some data, begins with "{\rtf" after an optional
// UTF-8 byte-order mark and white space (space, tab, CR, LF, FF, VT), as files written by
// hand or cut from mail often do. Letter case counts: RTF control words are case-sensitive.
// A prefix that ends before the signature is complete is not RTF.
[[nodiscard]] bool LooksLikeRTF(std::string_view prefix) noexcept;

}  // namespace pagora
