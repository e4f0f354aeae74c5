/*
 * Works out, once per process, the largest document file size to allow. It takes the smallest of
 * physical memory, a control-group memory limit and the address-space limit, divides it by
 * kDocumentMemoryShare and raises the result to at least kMinDocumentFileBytes. A test override,
 * while nonzero, is returned in place of the computed value.
 */
#include "platform/DocumentFileLimit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

namespace pagora {

namespace {

// While nonzero, DocumentFileByteLimit returns this; storing 0 brings back the computed limit.
std::atomic<std::size_t> testLimit{0};

std::uint64_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// A container may allow less than the machine has (control groups version 2, then 1);
// "max" or no file means no limit.
std::uint64_t ControlGroupMemory() {
  for (const char* file : {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
    std::ifstream in(file);
    std::uint64_t bytes = 0;
    // A text value such as "max" fails the numeric read, and a zero is skipped, so either case
    // moves on to the next file.
    if (in >> bytes && bytes > 0) return bytes;
  }
  return std::numeric_limits<std::uint64_t>::max();
}

std::uint64_t AddressSpaceLimit() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
  return std::numeric_limits<std::uint64_t>::max();
}

std::size_t ComputeLimit() {
  // Each source answers the maximum when it sets no limit, so the tightest one wins: 16 GiB of
  // memory and a 2 GiB control group give 2 GiB, and a share of 512 MiB.
  const std::uint64_t memory = std::min({PhysicalMemory(), ControlGroupMemory(), AddressSpaceLimit()});
  const std::uint64_t share = memory / kDocumentMemoryShare;
  // Clamps the share where size_t is narrower than 64 bits.
  const std::uint64_t bounded = std::min<std::uint64_t>(share, std::numeric_limits<std::size_t>::max());
  return std::max(static_cast<std::size_t>(bounded), kMinDocumentFileBytes);
}

}  // namespace

std::size_t DocumentFileByteLimit() {
  if (const std::size_t forced = testLimit.load(std::memory_order_relaxed); forced != 0) return forced;
  // Computed on the first call only; later changes to the limits are not seen.
  static const std::size_t computed = ComputeLimit();
  return computed;
}

void SetDocumentFileByteLimitForTesting(std::size_t bytes) { testLimit.store(bytes, std::memory_order_relaxed); }

}  // namespace pagora
