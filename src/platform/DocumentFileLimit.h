// The size of the largest document file that is read or written: a share of the memory the
// process may use, so that every file Pagora saves can be opened again.
#pragma once

#include <cstddef>

namespace pagora {

// Reading a file holds its bytes and the document made of them (text in UTF-16 may take
// twice the bytes of 8-bit text), so a quarter of the memory leaves room for both.
inline constexpr std::size_t kDocumentMemoryShare = 4;
// Even a machine with little memory opens ordinary documents.
inline constexpr std::size_t kMinDocumentFileBytes = std::size_t{64} << 20;

// The limit for this process: a share of physical memory, or of a smaller address-space
// limit or control-group limit when one is set.
[[nodiscard]] std::size_t DocumentFileByteLimit();

// Tests replace the limit with bytes (0 restores the computed one), to reach the boundary
// without files of gigabytes.
void SetDocumentFileByteLimitForTesting(std::size_t bytes);

}  // namespace pagora
