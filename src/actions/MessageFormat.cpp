// The positional %s/%d substitution for message texts.
#include "actions/MessageFormat.h"

namespace pagora {

std::string FormatMessage(std::string_view message, std::span<const TMessageArgument> arguments) {
  std::string result;
  result.reserve(message.size());
  auto next = arguments.begin();
  for (std::size_t i = 0; i < message.size(); ++i) {
    // A '%' that is the last character, or is followed by anything other than 's' or 'd', is
    // copied literally; for example "50% %d" with {7} gives "50% 7".
    const bool placeholder = message[i] == '%' && i + 1 < message.size() &&
                             (message[i + 1] == 's' || message[i + 1] == 'd');
    if (!placeholder) {
      result += message[i];
      continue;
    }
    if (next != arguments.end()) result += (next++)->Text();
    // Skips the placeholder's letter whether or not an argument was left to insert.
    ++i;
  }
  return result;
}

}  // namespace pagora
