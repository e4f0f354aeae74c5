// Text as RTF: escaping, \u words and their fallbacks, and safe names.
#include "rtfexport/RTFWriteText.h"

#include <cstdint>

namespace pagora {

namespace {

void AppendHexEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\'";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUnicodeWord(std::string& out, char16_t unit) {
  out += "\\u";
  out += std::to_string(static_cast<std::int16_t>(unit));
  out += ' ';
}

// A \u word followed by its fallback bytes; the count of bytes readers skip is changed
// around it when the fallback is not exactly one byte.
void AppendWithFallback(std::string& out, char16_t unit, const std::string& fallback) {
  const bool oneByte = fallback.size() == 1;
  if (!oneByte) out += "\\uc" + std::to_string(fallback.size());
  AppendUnicodeWord(out, unit);
  AppendRTFEscaped(out, fallback);
  if (!oneByte) out += "\\uc1 ";
}

std::string ReplaceBytes(std::string_view name, std::string_view replaced) {
  std::string s(name);
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || replaced.find(c) != std::string_view::npos) c = '_';
  }
  return s;
}

}  // namespace

void AppendRTFEscaped(std::string& out, std::string_view bytes) {
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += ch;
    } else if (c < 26 || c > 127) {
      AppendHexEscape(out, c);
    } else {
      out += ch;
    }
  }
}

void AppendRTFUnicode(std::string& out, std::u16string_view text, std::optional<TPGCodePage> fallback) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 1 && unit <= 127) {
      const char c = static_cast<char>(unit);
      AppendRTFEscaped(out, std::string_view(&c, 1));
      continue;
    }
    if (!fallback) {
      AppendUnicodeWord(out, unit);
      continue;
    }
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // The pair is one character: its fallback once, after the first unit.
      AppendWithFallback(out, unit, UTF16ToCodePage(*fallback, text.substr(i, 2)));
      AppendWithFallback(out, text[i + 1], std::string());
      ++i;
      continue;
    }
    AppendWithFallback(out, unit, UTF16ToCodePage(*fallback, text.substr(i, 1)));
  }
}

std::string RTFFontName(std::string_view name) {
  std::string out;
  AppendRTFEscaped(out, ReplaceBytes(name, ";"));
  return out;
}

std::string RTFStyleName(std::string_view name) {
  std::string out;
  AppendRTFEscaped(out, ReplaceBytes(name, "\\{};"));
  return out;
}

std::string RTFBookmarkName(std::string_view utf8Name) {
  std::string out;
  for (const char ch : utf8Name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 && c < 0xC0) continue;  // a continuation byte: its character has its "_"
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    out += alnum ? ch : '_';
  }
  return out;
}

}  // namespace pagora
