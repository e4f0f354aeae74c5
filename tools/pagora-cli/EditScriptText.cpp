#include "EditScriptText.h"

#include <cstdio>

#include "platform/TextEncoding.h"

namespace pagora::cli {

namespace {

constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";  // U+2029 in UTF-8

std::string CharacterName(unsigned char c) {
  char name[8];
  std::snprintf(name, sizeof name, "U+%04X", c);
  return name;
}

std::optional<std::string> LineFault(std::string_view line) {
  if (!IsValidUTF8(line)) return "ill-formed UTF-8";
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\t')
      return "control character " + CharacterName(byte) + " (use 'key Enter' for a new paragraph)";
  }
  if (line.find(kParagraphSeparator) != std::string_view::npos)
    return "paragraph separator U+2029 (use 'key Enter' for a new paragraph)";
  return std::nullopt;
}

}  // namespace

std::optional<TScriptTextFault> FindScriptTextFault(std::string_view script) {
  int lineNo = 0;
  for (std::size_t from = 0; from <= script.size();) {
    std::size_t end = script.find('\n', from);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNo;
    from = end + 1;
    if (auto message = LineFault(line)) return TScriptTextFault{lineNo, *message};
  }
  return std::nullopt;
}

}  // namespace pagora::cli
