// The word processor's window caption.
#include "actions/MainWindowCaption.h"

namespace pagora {

std::string MainWindowCaption(std::string_view fileName, bool isNew) {
  const auto slash = fileName.find_last_of('/');
  std::string caption(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
  if (isNew) caption += " (*)";
  caption += " - Pagora";
  return caption;
}

}  // namespace pagora
