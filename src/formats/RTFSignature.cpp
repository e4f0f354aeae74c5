// The RTF signature check.
#include "formats/RTFSignature.h"

namespace pagora {

// Cutting the prefix first bounds the search for white space, so a long run of blanks before the
// signature fails. Only one byte-order mark is removed.
bool LooksLikeRTF(std::string_view prefix) noexcept {
  if (prefix.size() > kRTFSignatureProbeBytes) prefix = prefix.substr(0, kRTFSignatureProbeBytes);
  if (prefix.substr(0, 3) == "\xEF\xBB\xBF") prefix.remove_prefix(3);
  const std::size_t start = prefix.find_first_not_of(" \t\r\n\f\v");
  return start != std::string_view::npos && prefix.substr(start, 5) == "{\\rtf";
}

}  // namespace pagora
