// The word processor's window caption: which document it shows, whether that document has a
// file yet, and where the mark of unsaved changes goes.
#pragma once

#include <string>
#include <string_view>

namespace pagora {

// The file name without its folder, "[*]" where the window shows its unsaved-changes mark
// (the window system's placeholder, which shows as "*" while the document is modified and
// as nothing otherwise), " (*)" while the document has no file of its own yet (isNew), then
// " - Pagora". fileName is UTF-8, with '/' separating folders.
[[nodiscard]] std::string MainWindowCaption(std::string_view fileName, bool isNew);

}  // namespace pagora
