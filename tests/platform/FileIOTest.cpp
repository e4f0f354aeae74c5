/*
 * Tests the file-reading and atomic-saving functions against real files in a fresh temporary
 * folder per test. The fixture makes that folder with mkdtemp, offers helpers that write, read,
 * list and stat files by name inside it, and removes it after giving the owner back full rights.
 * Reading tests cover exact bytes, failures that leave the caller's buffer alone, pipes, and a
 * size bound that is checked against the reported size and again while reading. Saving tests check
 * that a replaced file keeps its mode, that no extra names are left, that links are followed and
 * that non-regular targets are refused. Cases that need another owner run only as root, and saves
 * by another user run in a forked child that gives up its rights.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileIO.h"
#include "support/DocumentLimitOverride.h"

namespace pagora {
namespace {

namespace fs = std::filesystem;

using LimitOverride = test::DocumentLimitOverride;

// Each test gets its own folder in dir_, so tests never see one another's files.
class FileIO : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place in tmpl's buffer, so after the call tmpl holds the name
    // of the folder it made.
    std::string tmpl = (fs::temp_directory_path() / "pagora-fileio-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // A test may have made the folder, or folders in it, read-only.
    std::error_code ec;
    // The top folder is opened up first, because the iterator cannot enter a folder without read
    // and execute rights. Links are skipped because fs::permissions follows them and would change
    // their targets. Every error goes to ec, so cleanup never throws.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
      if (e.is_directory(ec) && !e.is_symlink(ec))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  [[nodiscard]] std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  // Creates or truncates the file and writes the bytes unchanged. A failing ASSERT here returns
  // only from this helper, not from the test.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream out(PathOf(name), std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good());
  }

  [[nodiscard]] std::string Get(const std::string& name) const { return GetAt(PathOf(name)); }

  // Sorted, so comparisons with expected vectors do not depend on the order in which the folder
  // lists its entries.
  [[nodiscard]] std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  [[nodiscard]] mode_t ModeOf(const std::string& name) const { return ModeAt(PathOf(name)); }

  // stat follows links, so a link reports its target's mode. The 07777 mask keeps the permission,
  // setuid, setgid and sticky bits and drops the type bits. A failed stat is reported, and the
  // zeroed struct then yields 0.
  [[nodiscard]] static mode_t ModeAt(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
  }

  // Reads the whole file in binary mode. A file that cannot be opened gives an empty string.
  [[nodiscard]] static std::string GetAt(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

// Deterministic bytes with a long period. For example, i=1 gives 131, i=2 gives 262&0xFF=6, and
// i=251 gives (32881+1)&0xFF=114.
std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return s;
}

TEST_F(FileIO, ReadsWholeFilesByteForByte) {
  // The middle case takes an explicit length of 6 because the literal contains a NUL byte. The
  // three cases are empty, control and high bytes, and 200000 bytes.
  const std::string cases[] = {"", std::string("a\0b\r\n\xFF", 6), Pattern(200000)};
  for (const std::string& content : cases) {
    SCOPED_TRACE(content.size());
    Put("doc", content);
    // bytes starts as "old", so the checks prove that the result replaces the buffer rather than
    // appending to it.
    std::string bytes = "old", error;
    ASSERT_TRUE(ReadFileBytes(PathOf("doc"), bytes, error)) << error;
    EXPECT_EQ(bytes, content);
  }
}

TEST_F(FileIO, ReadFailuresSayWhyAndKeepTheBuffer) {
  ASSERT_EQ(::mkdir(PathOf("folder").c_str(), 0755), 0);
  // A missing file, a folder, a path under a missing folder and an empty path must each fail with
  // a message and leave the buffer as it was.
  const std::string paths[] = {PathOf("missing"), PathOf("folder"), PathOf("missing/doc"), ""};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    std::string bytes = "untouched", error;
    EXPECT_FALSE(ReadFileBytes(path, bytes, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(bytes, "untouched");
  }
}

// A named pipe with no writer must give an empty, successful read instead of blocking.
TEST_F(FileIO, ANamedPipeWithoutWriterDoesNotHang) {
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
  const std::string path = PathOf("pipe");
  // In a child process, so that a hang ends as a failure instead of stopping the run.
  const auto readIt = [&path] {
    ::alarm(10);
    std::string bytes;
    std::string error;
    const bool ok = ReadFileBytes(path, bytes, error);
    std::exit(ok && bytes.empty() ? 0 : 1);
  };
  // The lambda runs in a death-test child. If the read blocks, alarm delivers SIGALRM, so the
  // child dies by signal instead of exiting with 0.
  EXPECT_EXIT(readIt(), testing::ExitedWithCode(0), "");
}

TEST_F(FileIO, APipeIsReadUntilItsWriterCloses) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The writer sleeps first, so the reader is already waiting. It then writes 5 bytes and closes
  // its end, which gives the reader end of file.
  std::thread writer([fd = fds[1]] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the reader waits first
    EXPECT_EQ(::write(fd, "hello", 5), 5);
    ::close(fd);
  });
  std::string bytes, error;
  // The read end is opened by name through /proc/self/fd. The read must go on until the writer
  // closes, not stop at the first empty moment.
  const bool ok = ReadFileBytes("/proc/self/fd/" + std::to_string(fds[0]), bytes, error);
  writer.join();
  ::close(fds[0]);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(bytes, "hello");
}

// A bound equal to the size is accepted: 10 bytes with a bound of 10 pass, while a bound of 9
// fails with "too large" and the buffer kept.
TEST_F(FileIO, SizeBoundIsInclusive) {
  Put("doc", "0123456789");
  std::string bytes, error;
  EXPECT_TRUE(ReadFileBytes(PathOf("doc"), bytes, error, 10)) << error;
  EXPECT_EQ(bytes, "0123456789");

  bytes = "untouched";
  EXPECT_FALSE(ReadFileBytes(PathOf("doc"), bytes, error, 9));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_EQ(bytes, "untouched");
}

TEST_F(FileIO, OversizedFileIsRefusedBeforeReading) {
  // A sparse file: reading it first would take the whole limit in memory.
  const std::size_t limit = std::size_t{1} << 20;
  LimitOverride lowered(limit);
  Put("huge", "");
  // truncate extends the file to 1048577 bytes without writing data. The refusal must name that
  // exact size, which shows it came from the file's reported size.
  ASSERT_EQ(::truncate(PathOf("huge").c_str(), static_cast<off_t>(limit) + 1), 0);
  std::string bytes = "untouched", error;
  EXPECT_FALSE(ReadFileBytes(PathOf("huge"), bytes, error));
  // Refused on its size, which the message names, not after reading up to the bound.
  EXPECT_NE(error.find(std::to_string(limit + 1)), std::string::npos) << error;
  EXPECT_EQ(bytes, "untouched");
}

// memory is physical pages times page size. The test is skipped below 4 GB, or when a cgroup v2 or
// v1 limit file holds a number smaller than that. A v2 file reading "max" fails to parse and does
// not cause a skip. The limit must then be at least 800 MiB (838860800 bytes) and at most half of
// memory.
TEST_F(FileIO, TheDocumentLimitLeavesRoomForLargeDocuments) {
  // 200 MB of text is 800 MB as hexadecimal UTF-16: a fixed 512 MB refused it.
  const double memory = static_cast<double>(::sysconf(_SC_PHYS_PAGES)) * static_cast<double>(::sysconf(_SC_PAGE_SIZE));
  if (memory < 4.0 * (1 << 30)) GTEST_SKIP() << "less than 4 GB of memory";
  for (const char* file : {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
    std::ifstream containerLimit(file);
    if (double bytes = 0; containerLimit >> bytes && bytes < memory) GTEST_SKIP() << "a container limits memory";
  }
  EXPECT_GE(DocumentFileByteLimit(), std::size_t{800} << 20);
  EXPECT_LE(static_cast<double>(DocumentFileByteLimit()), memory / 2);
}

TEST_F(FileIO, FilesWithoutAKnownSizeAreBoundedWhileReading) {
  // Kernel files report size 0 but have content.
  std::string bytes, error;
  // /proc/self/status reports size 0, so only the bound applied while reading can stop it. A bound
  // of 16 must refuse it.
  ASSERT_TRUE(ReadFileBytes("/proc/self/status", bytes, error)) << error;
  EXPECT_NE(bytes.find("Name:"), std::string::npos);

  bytes = "untouched";
  EXPECT_FALSE(ReadFileBytes("/proc/self/status", bytes, error, 16));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_EQ(bytes, "untouched");
}

TEST_F(FileIO, WriteReplacesAndKeepsThePermissionsOfTheReplacedFile) {
  const mode_t modes[] = {0600, 0640, 0755, 0664};
  for (mode_t mode : modes) {
    SCOPED_TRACE(testing::Message() << std::oct << mode);
    // The old content is longer than "new", so a tail left over from the old file would show in
    // Get.
    Put("doc", "old content that is longer than the new one");
    ASSERT_EQ(::chmod(PathOf("doc").c_str(), mode), 0);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(PathOf("doc"), "new", error)) << error;
    EXPECT_EQ(Get("doc"), "new");
    EXPECT_EQ(ModeOf("doc"), mode);
    // The only name left is doc, so no temporary file remains beside it.
    EXPECT_EQ(Names(), std::vector<std::string>{"doc"});
    // Puts the mode back to 0644, so each round starts from the same known mode before it sets its
    // own.
    ASSERT_EQ(::chmod(PathOf("doc").c_str(), 0644), 0);
  }
}

TEST_F(FileIO, WriteAndReadBackLargeContent) {
  // 3 << 20 is 3145728 bytes, which is larger than any single small buffer, so the round trip runs
  // through many chunks.
  const std::string content = Pattern(3 << 20);
  std::string error, bytes;
  ASSERT_TRUE(WriteFileAtomically(PathOf("big"), content, error)) << error;
  ASSERT_TRUE(ReadFileBytes(PathOf("big"), bytes, error)) << error;
  EXPECT_EQ(bytes, content);
}

// Someone else: the saves run as this user in a child process, and the files are theirs.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// The result of a save as the fixture's functions return it: whether it worked, and its message.
struct SaveOutcome {
  bool ok = false;
  std::string error;
};

// Saves as the other user, in a child process so that this one keeps its rights.
SaveOutcome SaveAsOtherUser(const std::string& path, const std::string& bytes) {
  // The pipe carries "1" or "0" followed by the error text from the child to the parent. The
  // parent reads until end of file, which comes when the child exits and its write end closes.
  int fds[2];
  if (::pipe(fds) != 0) return {false, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    SaveOutcome out;
    // Supplementary groups and the gid are changed before the uid, because once the uid is dropped
    // the process may no longer change them. Without root this fails, so callers are root-only
    // cases.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) {
      out.error = "cannot become the other user";
    } else {
      out.ok = WriteFileAtomically(path, bytes, out.error);
    }
    const std::string message = (out.ok ? "1" : "0") + out.error;
    // _exit skips atexit handlers and the test framework's teardown in the forked copy of the
    // process.
    if (::write(fds[1], message.data(), message.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // An empty message means the child ended before writing, for example by exiting with 2 after a
  // failed write.
  if (message.empty()) return {false, "the child process reported nothing"};
  return {message[0] == '1', message.substr(1)};
}

// A unix socket bound at path; the file stays after the descriptor is closed.
bool BindSocket(const std::string& path) {
  // bind creates the socket file at path. Closing the descriptor does not remove that file.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must fit in sun_path together with its terminating NUL, which the memcpy copies as
  // its final byte.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

// lstat does not follow links, so a link reports S_IFLNK. A missing path gives 0.
mode_t TypeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

TEST_F(FileIO, SavingRefusesWhatItMustNotReplaceAndFollowsLinks) {
  const bool root = ::geteuid() == 0;
  enum class Who { Me, OtherUser };
  // Each case gets a folder of its own, d; prepare makes what is there and returns the name
  // saved to; the file that ends with the content, if any, and the names left in d follow.
  struct Case {
    const char* name;
    Who who;
    bool needsRoot;
    std::function<std::string(const std::string& d)> prepare;
    const char* refusal;  // words of the message, or nullptr when the save succeeds
    const char* changed;  // the file in d that holds "new" afterwards
    std::vector<std::string> namesAfter;
    // Runs last with extra assertions about modes, types or owners. A null check adds none.
    std::function<void(const std::string& d)> check;
  };
  // The chmod after writing sets the exact mode whatever the umask is.
  const auto put = [](const std::string& path, const char* bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
  };
  // Changing the owner needs root, which is why the cases that use it are marked needsRoot.
  const auto giveAway = [](const std::string& path) { EXPECT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0); };
  // clang-format off
  const Case cases[] = {
      {"new file", Who::Me, false, [](const std::string& d) { return d + "/new.pgf"; }, nullptr, "new.pgf",
       {"new.pgf"}, [](const std::string& d) { EXPECT_EQ(ModeAt(d + "/new.pgf"), 0644u); }},
      {"existing 0644", Who::Me, false,
       [&](const std::string& d) { put(d + "/doc", "old", 0644); return d + "/doc"; }, nullptr, "doc", {"doc"},
       [](const std::string& d) { EXPECT_EQ(ModeAt(d + "/doc"), 0644u); }},
      {"existing 0444 of our own", Who::Me, false,
       [&](const std::string& d) { put(d + "/doc", "old", 0444); return d + "/doc"; }, "the file is read-only",
       nullptr, {"doc"}, [](const std::string& d) { EXPECT_EQ(ModeAt(d + "/doc"), 0444u); }},
      {"existing 0444 as another user", Who::OtherUser, true,
       [&](const std::string& d) {
         put(d + "/doc", "old", 0444);
         giveAway(d + "/doc");
         return d + "/doc";
       },
       "the file is read-only", nullptr, {"doc"}, nullptr},
      // Root may write what someone may write, and keeps the owner; what nobody may write
      // is read-only to root too.
      {"0444 of another user, saved by root", Who::Me, true,
       [&](const std::string& d) {
         put(d + "/doc", "old", 0444);
         giveAway(d + "/doc");
         return d + "/doc";
       },
       "the file is read-only", nullptr, {"doc"}, nullptr},
      {"0644 of another user, saved by root, keeps its owner", Who::Me, true,
       [&](const std::string& d) {
         put(d + "/doc", "old", 0644);
         giveAway(d + "/doc");
         return d + "/doc";
       },
       nullptr, "doc", {"doc"},
       [](const std::string& d) {
         struct stat st {};
         ASSERT_EQ(::stat((d + "/doc").c_str(), &st), 0);
         EXPECT_EQ(st.st_uid, kOtherUser);
         EXPECT_EQ(st.st_gid, kOtherGroup);
         EXPECT_EQ(ModeAt(d + "/doc"), 0644u);
       }},
      {"named pipe", Who::Me, false,
       [](const std::string& d) {
         EXPECT_EQ(::mkfifo((d + "/pipe").c_str(), 0666), 0);
         return d + "/pipe";
       },
       "it is a named pipe, not a regular file", nullptr, {"pipe"},
       [](const std::string& d) { EXPECT_EQ(TypeOf(d + "/pipe"), mode_t{S_IFIFO}); }},
      {"character device", Who::Me, true,
       [](const std::string& d) {
         EXPECT_EQ(::mknod((d + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         return d + "/null";
       },
       "it is a character device, not a regular file", nullptr, {"null"},
       [](const std::string& d) { EXPECT_EQ(TypeOf(d + "/null"), mode_t{S_IFCHR}); }},
      {"the system's null device", Who::Me, false, [](const std::string&) { return std::string("/dev/null"); },
       "it is a character device, not a regular file", nullptr, {},
       [](const std::string&) { EXPECT_EQ(TypeOf("/dev/null"), mode_t{S_IFCHR}); }},
      {"unix socket", Who::Me, false,
       [](const std::string& d) {
         EXPECT_TRUE(BindSocket(d + "/sock"));
         return d + "/sock";
       },
       "it is a socket, not a regular file", nullptr, {"sock"},
       [](const std::string& d) { EXPECT_EQ(TypeOf(d + "/sock"), mode_t{S_IFSOCK}); }},
      {"folder", Who::Me, false,
       [](const std::string& d) {
         EXPECT_EQ(::mkdir((d + "/folder").c_str(), 0755), 0);
         return d + "/folder";
       },
       "it is a folder, not a regular file", nullptr, {"folder"},
       [](const std::string& d) { EXPECT_EQ(TypeOf(d + "/folder"), mode_t{S_IFDIR}); }},
      {"symbolic link to a file", Who::Me, false,
       [&](const std::string& d) {
         put(d + "/target", "old", 0640);
         EXPECT_EQ(::symlink("target", (d + "/link").c_str()), 0);
         return d + "/link";
       },
       nullptr, "target", {"link", "target"},
       [](const std::string& d) {
         EXPECT_EQ(TypeOf(d + "/link"), mode_t{S_IFLNK});
         EXPECT_EQ(ModeAt(d + "/target"), 0640u);
       }},
      {"chain of links, absolute and relative", Who::Me, false,
       [&](const std::string& d) {
         EXPECT_EQ(::mkdir((d + "/sub").c_str(), 0755), 0);
         put(d + "/sub/target", "old", 0644);
         EXPECT_EQ(::symlink("target", (d + "/sub/inner").c_str()), 0);
         EXPECT_EQ(::symlink("sub/inner", (d + "/middle").c_str()), 0);
         // outer is an absolute link to middle, middle is relative to d, and inner is resolved
         // from sub, so the chain ends at sub/target, which alone must change.
         EXPECT_EQ(::symlink((d + "/middle").c_str(), (d + "/outer").c_str()), 0);
         return d + "/outer";
       },
       nullptr, "sub/target", {"middle", "outer", "sub"},
       [](const std::string& d) {
         EXPECT_EQ(TypeOf(d + "/outer"), mode_t{S_IFLNK});
         EXPECT_EQ(TypeOf(d + "/middle"), mode_t{S_IFLNK});
         EXPECT_EQ(TypeOf(d + "/sub/inner"), mode_t{S_IFLNK});
       }},
      {"dangling link creates its target", Who::Me, false,
       [](const std::string& d) {
         // The link points at a name that does not exist. The save is expected to create missing
         // beside it and keep link as a link.
         EXPECT_EQ(::symlink("missing", (d + "/link").c_str()), 0);
         return d + "/link";
       },
       nullptr, "missing", {"link", "missing"},
       [](const std::string& d) { EXPECT_EQ(TypeOf(d + "/link"), mode_t{S_IFLNK}); }},
      {"link to a named pipe", Who::Me, false,
       [](const std::string& d) {
         EXPECT_EQ(::mkfifo((d + "/pipe").c_str(), 0666), 0);
         EXPECT_EQ(::symlink("pipe", (d + "/link").c_str()), 0);
         return d + "/link";
       },
       "it is a named pipe, not a regular file", nullptr, {"link", "pipe"}, nullptr},
      {"links in a loop", Who::Me, false,
       [](const std::string& d) {
         // a and b point at each other, so resolving either one fails with the system's text for
         // too many levels of links.
         EXPECT_EQ(::symlink("b", (d + "/a").c_str()), 0);
         EXPECT_EQ(::symlink("a", (d + "/b").c_str()), 0);
         return d + "/a";
       },
       "Too many levels of symbolic links", nullptr, {"a", "b"}, nullptr},
      {"read-only folder", Who::Me, false,
       [&](const std::string& d) {
         put(d + "/doc", "old", 0644);
         // doc itself stays writable. Only the folder becomes 0555, and the save is still expected
         // to be refused.
         EXPECT_EQ(::chmod(d.c_str(), 0555), 0);
         return d + "/doc";
       },
       "is read-only", nullptr, {"doc"}, nullptr},
      {"missing folder", Who::Me, false, [](const std::string& d) { return d + "/nowhere/doc"; },
       "No such file or directory", nullptr, {}, nullptr},
  };
  // clang-format on
  ASSERT_EQ(::chmod(dir_.c_str(), 0711), 0);  // the other user reaches the case folders
  // With umask 022, the new-file case expects 0644. The old mask is restored after the loop.
  const mode_t oldMask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && !root) continue;  // the rest of the table still runs
    const std::string d = (dir_ / c.name).string();
    ASSERT_EQ(::mkdir(d.c_str(), 0777), 0);
    // mkdir's mode is reduced by the umask to 0755, so chmod is needed to reach 0777.
    ASSERT_EQ(::chmod(d.c_str(), 0777), 0);  // the other user saves here too
    const std::string target = c.prepare(d);
    const SaveOutcome outcome = c.who == Who::OtherUser ? SaveAsOtherUser(target, "new") : [&] {
      SaveOutcome o;
      o.ok = WriteFileAtomically(target, "new", o.error);
      return o;
    }();
    if (c.refusal) {
      EXPECT_FALSE(outcome.ok);
      EXPECT_NE(outcome.error.find(c.refusal), std::string::npos) << outcome.error;
    } else {
      EXPECT_TRUE(outcome.ok) << outcome.error;
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Comparing the whole list also shows that no temporary file was left behind, whether the save
    // worked or not.
    EXPECT_EQ(names, c.namesAfter);  // also: no temporary file left behind
    for (const std::string& name : names) {
      if (TypeOf(d + "/" + name) != S_IFREG) continue;
      // Every regular file except the one named in changed must still hold "old".
      EXPECT_EQ(GetAt(d + "/" + name), c.changed && name == c.changed ? "new" : "old") << name;
    }
    // When changed sits in a subfolder, the loop above never reaches it, because it lists only d's
    // own entries.
    if (c.changed && std::string(c.changed).find('/') != std::string::npos) {
      EXPECT_EQ(GetAt(d + "/" + c.changed), "new");
    }
    if (c.check) c.check(d);
    ::chmod(d.c_str(), 0777);
  }
  ::umask(oldMask);
}

// WriteDocumentFile is expected to accept content exactly at the read limit, so that what it
// writes opens again. Content one byte over must be refused with "too large" and the size 4096 in
// the message, leaving the old file and no other names.
TEST_F(FileIO, DocumentFilesAboveTheReadLimitAreRefusedBeforeWriting) {
  const std::string content = Pattern(4096);
  Put("doc", "old");
  std::string error, bytes;
  {
    LimitOverride lowered(content.size());
    ASSERT_TRUE(WriteDocumentFile(PathOf("doc"), content, error)) << error;
    ASSERT_TRUE(ReadFileBytes(PathOf("doc"), bytes, error)) << error;  // what was written opens again
    EXPECT_EQ(bytes, content);
  }
  // The first block replaced doc, so "old" is written again before the refused save is tried.
  Put("doc", "old");
  {
    LimitOverride lowered(content.size() - 1);
    EXPECT_FALSE(WriteDocumentFile(PathOf("doc"), content, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_NE(error.find(std::to_string(content.size())), std::string::npos) << error;
  }
  EXPECT_EQ(Get("doc"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"doc"});
}

}  // namespace
}  // namespace pagora
