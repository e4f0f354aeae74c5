// The temporary file beside the target, its permissions, and the flushed rename that commits it.
#include "platform/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/SaveTarget.h"

namespace pagora {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// The target's name with a random suffix, in its folder (a rename does not cross file
// systems); a long name is shortened so that the suffix still fits the name limit.
std::string TemporaryNameBeside(const std::string& path) {
  constexpr std::size_t kMaxBaseBytes = 200;
  const auto slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.size() > kMaxBaseBytes) base.resize(kMaxBaseBytes);
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + base + ".XXXXXX";
}

}  // namespace

TReplacementFile::~TReplacementFile() { Discard(); }

bool TReplacementFile::Open(const std::string& requestedPath, std::string& error) {
  Discard();
  // Every refusal comes before the temporary file exists, so a refused save leaves no trace.
  std::string path;
  if (!ResolveSaveTarget(requestedPath, path, error)) return false;
  std::string tmpl = TemporaryNameBeside(path);
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) {
    error = ErrnoText();
    return false;
  }
  fd_ = fd;
  temporary_ = tmpl;
  target_ = std::move(path);
  // Keep the permissions (and, where allowed, the owner) of the file being replaced; a new
  // file gets the usual ones.
  struct stat st {};
  mode_t mode = 0666;
  if (::stat(target_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
      // Not our file to give away: it becomes ours, keeping its group where we are a member.
      if (::fchown(fd_, static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Nor is the group ours to give: the file becomes ours entirely, with its permissions.
      }
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  // After the change of owner, which clears the set-user-ID and set-group-ID bits.
  if (::fchmod(fd_, mode) != 0) {
    error = ErrnoText();
    Discard();
    return false;
  }
  return true;
}

bool TReplacementFile::Write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) {
    error = std::strerror(EBADF);
    return false;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText();
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

bool TReplacementFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = std::strerror(EBADF);
    return false;
  }
  const auto fail = [&] {
    error = ErrnoText();
    Discard();
    return false;
  };
  // The file's data, whoever wrote it and through whichever descriptor, reaches the disk
  // before the name does.
  if (::fsync(fd_) != 0) return fail();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail();
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail();
  temporary_.clear();
  // The rename itself must reach the disk too.
  const int dirFd = ::open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void TReplacementFile::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace pagora
