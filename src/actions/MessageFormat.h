// Fills the %s and %d of a message with arguments, in order. Translated texts never reach a
// printf-style formatter: a stray % in them ("Gray-80%") could otherwise read arbitrary memory.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace pagora {

// One argument, kept as the text it stands for: %s and %d both take the next argument.
class TMessageArgument {
public:
  TMessageArgument(std::string_view text) : text_(text) {}
  TMessageArgument(const char* text) : text_(text ? text : "") {}
  TMessageArgument(const std::string& text) : text_(text) {}
  TMessageArgument(std::int64_t number) : text_(std::to_string(number)) {}
  TMessageArgument(int number) : TMessageArgument(static_cast<std::int64_t>(number)) {}

  [[nodiscard]] const std::string& Text() const noexcept { return text_; }

private:
  std::string text_;
};

// Replaces each %s and %d of the message by the next argument; any other % stays as it is.
// A placeholder without an argument becomes empty text; arguments left over are ignored.
// Arguments are inserted as they are, never scanned for placeholders themselves.
[[nodiscard]] std::string FormatMessage(std::string_view message, std::span<const TMessageArgument> arguments);
[[nodiscard]] inline std::string FormatMessage(std::string_view message,
                                               std::initializer_list<TMessageArgument> arguments) {
  return FormatMessage(message, std::span<const TMessageArgument>(arguments.begin(), arguments.size()));
}

}  // namespace pagora
