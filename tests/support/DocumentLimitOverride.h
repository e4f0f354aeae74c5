// Lowers the size limit of document files for one test, so that the boundary is reached
// with files of kilobytes instead of gigabytes.
#pragma once

#include <cstddef>

#include "platform/DocumentFileLimit.h"

namespace pagora::test {

class DocumentLimitOverride {
public:
  explicit DocumentLimitOverride(std::size_t bytes) { SetDocumentFileByteLimitForTesting(bytes); }
  ~DocumentLimitOverride() { SetDocumentFileByteLimitForTesting(0); }
  DocumentLimitOverride(const DocumentLimitOverride&) = delete;
  DocumentLimitOverride& operator=(const DocumentLimitOverride&) = delete;
};

}  // namespace pagora::test
