// HYPERLINK field instructions.
#include "rtfimport/RTFHyperlinkField.h"

#include <cctype>

namespace pagora {
namespace {

// Strips leading and trailing whitespace; an all-space string becomes empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The next argument, quoted (without its quotes) or up to the next space; s moves past it.
std::string NextArgument(std::string_view& s) {
  // An opening quote with no closing quote takes the rest of s as the argument and leaves s empty.
  // For example, "a b" \o "tip" gives a b and leaves \o "tip".
  s = Trim(s);
  std::string arg;
  if (!s.empty() && s.front() == '"') {
    const std::size_t end = s.find('"', 1);
    arg = std::string(s.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1));
    s.remove_prefix(end == std::string_view::npos ? s.size() : end + 1);
  } else {
    std::size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    arg = std::string(s.substr(0, end));
    s.remove_prefix(end);
  }
  return arg;
}

// The search resumes after the kept backslash, so four backslashes become two, not one.
void ReduceDoubledBackslashes(std::string& s) {
  for (std::size_t at = s.find("\\\\"); at != std::string::npos; at = s.find("\\\\", at + 1)) s.erase(at, 1);
}

// prefix must already be upper case: only the characters of s are upper-cased, so "hyperlink"
// matches "HYPERLINK".
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::optional<TPGRTFHyperlink> ParseHyperlinkField(std::string_view instruction, const std::string& basePath) {
  std::string_view s = Trim(instruction);
  if (!s.empty() && s.front() == '\\') s.remove_prefix(1);
  if (!StartsWithNoCase(s, "HYPERLINK")) return std::nullopt;
  // 9 is the length of "HYPERLINK".
  s.remove_prefix(9);
  // The keyword must end at a space or a quote, so "HYPERLINKS" is rejected; a bare "HYPERLINK"
  // passes with an empty target.
  if (!s.empty() && !std::isspace(static_cast<unsigned char>(s.front())) && s.front() != '"') return std::nullopt;
  TPGRTFHyperlink link;
  std::string_view rest = s;
  std::string first = NextArgument(rest);
  bool bookmark = false;
  if (first == "\\l") {  // only a place in the document
    first = NextArgument(rest);
    bookmark = true;
  }
  ReduceDoubledBackslashes(first);
  // Extras keeps every switch after the target, \o included.
  link.Extras = std::string(Trim(rest));
  // The tool tip: the argument of a \o switch anywhere after the target.
  for (std::string_view scan = rest; !Trim(scan).empty();) {
    const std::string arg = NextArgument(scan);
    // Only the first \o counts; a trailing \o with no argument gives an empty hint.
    if (arg == "\\o") {
      link.Hint = NextArgument(scan);
      break;
    }
  }
  if (bookmark) first = "#" + first;
  // A target with a colon (a scheme or drive) is kept as it is. For example, basePath "/docs/" and
  // "a.html" give "/docs/a.html".
  if (!first.empty() && !bookmark && !basePath.empty() && first.find(':') == std::string::npos)
    first = basePath + first;
  link.Target = std::move(first);
  return link;
}

}  // namespace pagora
