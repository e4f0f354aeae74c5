/*
 * Checks an edit script's text line by line: each line must be well-formed UTF-8, with no control
 * character other than tab and no paragraph separator, because a new paragraph is asked for with
 * "key Enter". The first faulty line is reported with its number and a message.
 */
#include "EditScriptText.h"

#include <cstdio>

#include "editing/EditScript.h"
#include "platform/TextEncoding.h"

namespace pagora::cli {

namespace {

constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";  // U+2029 in UTF-8

std::string CharacterName(unsigned char c) {
  char name[8];
  // The byte is printed in four hex digits, e.g. 0x0D gives "U+000D".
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
  std::optional<TScriptTextFault> fault;
  ForEachScriptLine(script, [&fault](int lineNo, std::string_view line) {
    if (auto message = LineFault(line)) fault = TScriptTextFault{lineNo, *message};
    return !fault;
  });
  return fault;
}

}  // namespace pagora::cli
