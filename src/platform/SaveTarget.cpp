#include "platform/SaveTarget.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace pagora {

namespace {

// As the kernel's bound on links followed while resolving a name.
constexpr int kMaxLinkHops = 40;

std::string ErrnoText() { return std::strerror(errno); }

bool InGroup(gid_t gid) {
  if (gid == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int n = ::getgroups(count, groups.data());
  return n > 0 && std::find(groups.begin(), groups.begin() + n, gid) != groups.begin() + n;
}

const char* KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

// Follows the last component through links; the file at the end need not exist (saving
// through a dangling link creates it). Folders on the way are resolved by the kernel.
bool FollowLinks(const std::string& requested, std::string& path, std::string& error) {
  path = requested;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (hops == kMaxLinkHops) {
      error = std::strerror(ELOOP);
      return false;
    }
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0) {
      error = ErrnoText();
      return false;
    }
    if (static_cast<std::size_t>(n) >= sizeof buffer || n == 0) {
      error = std::strerror(n == 0 ? ENOENT : ENAMETOOLONG);
      return false;
    }
    const std::string target(buffer, static_cast<std::size_t>(n));
    if (target[0] == '/') {
      path = target;
    } else {
      const std::string dir = DirectoryOf(path);
      path = (dir == "/" ? std::string() : dir) + "/" + target;
    }
  }
}

// Whether the permission bits let this process write to the file or folder, read as the
// kernel reads them: the owner's bits if we own it, else the group's if we are in its group,
// else the others'; for other users access(2) also counts ACL entries. The kernel lets root
// write anything, so root is held to the bits in a weaker sense: a file that nobody may
// write is read-only to root too, and is not replaced without a word.
bool PermissionBitsAllowWriting(const struct stat& st, const std::string& path) {
  const uid_t euid = ::geteuid();
  if (euid == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  bool allowed = false;
  if (st.st_uid == euid) allowed = (st.st_mode & S_IWUSR) != 0;
  else if (InGroup(st.st_gid)) allowed = (st.st_mode & S_IWGRP) != 0;
  else allowed = (st.st_mode & S_IWOTH) != 0;
  return allowed || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool ResolveSaveTarget(const std::string& requestedPath, std::string& path, std::string& error) {
  if (requestedPath.empty()) {
    error = std::strerror(ENOENT);
    return false;
  }
  std::string target;
  if (!FollowLinks(requestedPath, target, error)) return false;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      error = std::string("it is ") + KindName(st.st_mode) + ", not a regular file";
      return false;
    }
    if (!PermissionBitsAllowWriting(st, target)) {
      error = "the file is read-only";
      return false;
    }
  } else if (errno != ENOENT) {
    error = ErrnoText();
    return false;
  }
  const std::string dir = DirectoryOf(target);
  struct stat dirInfo {};
  if (::stat(dir.c_str(), &dirInfo) != 0) {
    error = ErrnoText();
    return false;
  }
  if (!S_ISDIR(dirInfo.st_mode)) {
    error = std::strerror(ENOTDIR);
    return false;
  }
  if (!PermissionBitsAllowWriting(dirInfo, dir)) {
    error = "the folder '" + dir + "' is read-only";
    return false;
  }
  path = std::move(target);
  return true;
}

}  // namespace pagora
