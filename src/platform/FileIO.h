// Whole-file reading with a size bound, and saving that never leaves a half-written file:
// the bytes go to a temporary file beside the target, are flushed to the disk, and only
// then replace the target.
#pragma once

#include <cstddef>
#include <string>

#include "platform/DocumentFileLimit.h"

namespace pagora {

// Reads the whole file into bytes. False with a message naming the reason when the file
// cannot be opened or read, or is larger than maxBytes.
[[nodiscard]] bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error,
                                 std::size_t maxBytes = DocumentFileByteLimit());

// Replaces the file with the bytes, atomically: after a crash or power loss the file holds
// either its old or its new content. A symbolic link is followed to the file it leads to; the
// replaced file keeps its permissions and, where allowed, its owner. False with a message,
// and nothing on disk changed, when it cannot be written, when the target is not a regular
// file (a pipe, a device, a socket, a folder) or when it or its folder is read-only.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// Saves a document file as above, refused before anything is written when it is larger than
// the readers take: every document file saved can be opened again.
[[nodiscard]] bool WriteDocumentFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace pagora
