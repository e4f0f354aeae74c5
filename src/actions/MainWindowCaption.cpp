// The word processor's window caption.
#include "actions/MainWindowCaption.h"

namespace pagora {

std::string MainWindowCaption(std::string_view fileName, bool isNew) {
  const auto slash = fileName.find_last_of('/');
  std::string caption(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
  // A "[*]" in the name itself would be taken for the placeholder: it is written doubled.
  std::string escaped;
  for (std::size_t at = 0;;) {
    const std::size_t mark = caption.find("[*]", at);
    escaped += caption.substr(at, mark == std::string::npos ? std::string::npos : mark - at);
    if (mark == std::string::npos) break;
    escaped += "[*][*]";
    at = mark + 3;
  }
  caption = escaped + "[*]";
  if (isNew) caption += " (*)";
  caption += " - Pagora";
  return caption;
}

}  // namespace pagora
