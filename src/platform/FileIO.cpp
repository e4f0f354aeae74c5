/*
 * Reads whole files with a size bound and saves documents atomically. Reading opens a descriptor
 * that a small wrapper closes on every return path, rejects directories, and checks the size both
 * before and during the read. Saving checks DocumentFileByteLimit first, then calls
 * TReplacementFile's Open, Write and Commit in that order, stopping at the first failure. Every
 * failure leaves a readable message in error.
 */
#include "platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ReplacementFile.h"

namespace pagora {

namespace {

// errno is read here, so this must be called straight after the failing call.
std::string ErrnoText() { return std::strerror(errno); }

// Copying is deleted so that one descriptor is never closed twice.
class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  [[nodiscard]] int get() const noexcept { return fd_; }

private:
  int fd_;
};

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error, std::size_t maxBytes) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come;
  // reads block again afterwards so that pipes are read whole.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    error = ErrnoText();
    return false;
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = ErrnoText();
    return false;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    error = ErrnoText();
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "is a directory";
    return false;
  }
  // A size reported by stat refuses a large file before reading; a size of 0, as pipes report, is
  // bounded during the read instead.
  if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) > maxBytes) {
    error = "file is too large (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(maxBytes) + ")";
    return false;
  }
  std::string data;
  data.reserve(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      // A read interrupted by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      error = ErrnoText();
      return false;
    }
    if (n == 0) break;
    // Checked before appending, so data never exceeds maxBytes: with 90 bytes held, a read of 20
    // and a limit of 100, 110 is refused.
    if (data.size() + static_cast<std::size_t>(n) > maxBytes) {  // a pipe or a growing file
      error = "file is too large (more than " + std::to_string(maxBytes) + " bytes)";
      return false;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  // bytes is assigned only on success, so a failed read leaves the caller's string unchanged.
  bytes = std::move(data);
  return true;
}

bool WriteFileAtomically(const std::string& requestedPath, const std::string& bytes, std::string& error) {
  TReplacementFile file;
  // The && chain runs Commit only after Open and Write both succeed.
  return file.Open(requestedPath, error) && file.Write(bytes, error) && file.Commit(error);
}

bool WriteDocumentFile(const std::string& path, const std::string& bytes, std::string& error) {
  const std::size_t limit = DocumentFileByteLimit();
  if (bytes.size() > limit) {
    error = "the document is too large to save: " + std::to_string(bytes.size()) + " bytes, more than the " +
            std::to_string(limit) + " this computer can open again";
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace pagora
