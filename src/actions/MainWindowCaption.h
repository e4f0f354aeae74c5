// The word processor's window caption: which document it shows and whether that document
// has a file yet.
#pragma once

#include <string>
#include <string_view>

namespace pagora {

// The file name without its folder, " (*)" while the document has no file of its own yet
// (isNew), then " - Pagora". fileName is UTF-8, with '/' separating folders.
[[nodiscard]] std::string MainWindowCaption(std::string_view fileName, bool isNew);

}  // namespace pagora
