// What a save may replace: the requested name followed through symbolic links to the file
// they lead to, refused unless that is a regular file (or nothing yet) that may be written.
#pragma once

#include <string>

namespace pagora {

// The file a save at requestedPath replaces, in path. False, with the reason in error and
// nothing touched, when the target is not a regular file, is read-only, sits in a read-only
// or missing folder, or the links loop.
[[nodiscard]] bool ResolveSaveTarget(const std::string& requestedPath, std::string& path, std::string& error);

// The folder a path names its file in: "." for a bare name, "/" for a file at the root.
[[nodiscard]] std::string DirectoryOf(const std::string& path);

}  // namespace pagora
