// Recovery records on disk: a small header and the document's PGF in one file per document,
// named after the run that wrote it, whose lock in the folder tells whether that run lives.
#include "actions/DocumentRecovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <random>
#include <string_view>

#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/PGFFormat.h"
#include "platform/DocumentFileLimit.h"
#include "platform/FileIO.h"

namespace pagora {

namespace {

constexpr std::string_view kRecordSuffix = ".pgrecovery";
constexpr std::string_view kLockSuffix = ".lock";
constexpr std::string_view kMagicLine = "PagoraRecovery 1\n";
constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMaxFileNameBytes = 4096;  // PATH_MAX: no longer name can be opened
constexpr std::size_t kMaxHeaderLine = 40;

// What a record keeps: styles with the text so that it reads back as it was written, and the
// binary form, which is the smaller and the quicker to write every minute.
constexpr TPGFOptions kRecordSaveOptions{pgfoSavePicturesBody, pgfoSaveControlsBody,  pgfoSaveTextStyles,
                                         pgfoSaveParaStyles,   pgfoSaveDocProperties, pgfoSaveBinary};

std::string ErrnoText() { return std::strerror(errno); }

bool EndsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

bool IsValidId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// Run ids hold no '_', so a record's name splits at its first one into run and document.
std::string NewRunId() {
  std::random_device random;
  const std::uint64_t salt = (std::uint64_t{random()} << 32) ^ random();
  char hex[17];
  for (int i = 0; i < 16; ++i) hex[i] = "0123456789abcdef"[(salt >> (60 - 4 * i)) & 0xF];
  hex[16] = '\0';
  return std::to_string(::getpid()) + "-" + hex;
}

// The run that wrote a record file, from its name; empty for a name that is no record's.
std::string_view RunIdOfRecord(std::string_view name) {
  if (!EndsWith(name, kRecordSuffix)) return {};
  const std::size_t underscore = name.find('_');
  if (underscore == 0 || underscore == std::string_view::npos) return {};
  if (!IsValidId(name.substr(underscore + 1, name.size() - kRecordSuffix.size() - underscore - 1))) return {};
  return name.substr(0, underscore);
}

std::uint64_t Checksum(std::string_view bytes) {  // FNV-1a: a damaged payload, not an attack
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::string Hex64(std::uint64_t v) {
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) out[i] = "0123456789abcdef"[v & 0xF];
  return out;
}

// Creates the folder and its missing parents, private to the user: records hold documents.
bool MakeFolders(const std::string& folder, std::string& error) {
  if (folder.empty() || folder[0] != '/') {
    error = "no folder for recovery records";
    return false;
  }
  for (std::size_t slash = 1; slash <= folder.size(); ++slash) {
    if (slash != folder.size() && folder[slash] != '/') continue;
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = part + ": " + ErrnoText();
      return false;
    }
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = folder + ": not a folder";
    return false;
  }
  return true;
}

// Whether the run holding the lock at path still lives: it keeps the lock while it runs, and
// the system releases it when the process ends however it ends.
bool RunIsAlive(const std::string& lockPath) {
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  const bool alive = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // also drops the lock taken for the test
  return alive;
}

// Reads "<word> <number>\n" from the front of rest.
bool TakeNumberLine(std::string_view& rest, std::string_view word, std::uint64_t& value, int base = 10) {
  const std::size_t end = rest.substr(0, kMaxHeaderLine).find('\n');
  if (end == std::string_view::npos) return false;
  const std::string_view line = rest.substr(0, end);
  if (!line.starts_with(word) || line.size() <= word.size() + 1 || line[word.size()] != ' ') return false;
  const char* first = line.data() + word.size() + 1;
  const char* last = line.data() + line.size();
  const auto [ptr, ec] = std::from_chars(first, last, value, base);
  if (ec != std::errc() || ptr != last) return false;
  rest.remove_prefix(end + 1);
  return true;
}

struct ParsedRecord {
  std::string FileName;
  std::int64_t SavedAt = 0;
  std::string_view Pgf;  // inside the bytes parsed
};

// The header and payload of a record's bytes; the reason when they are not a whole record.
bool ParseRecord(std::string_view bytes, ParsedRecord& out, std::string& problem) {
  if (bytes.empty()) {
    problem = "the record is empty";
    return false;
  }
  if (!bytes.starts_with(kMagicLine)) {
    problem = "not a recovery record";
    return false;
  }
  std::string_view rest = bytes.substr(kMagicLine.size());
  std::uint64_t saved = 0, nameLength = 0, checksum = 0, pgfLength = 0;
  if (!TakeNumberLine(rest, "saved", saved) || saved > static_cast<std::uint64_t>(INT64_MAX) ||
      !TakeNumberLine(rest, "file", nameLength) || nameLength > kMaxFileNameBytes || nameLength + 1 > rest.size() ||
      rest[nameLength] != '\n') {
    problem = "the record's header is damaged or cut short";
    return false;
  }
  out.FileName.assign(rest.substr(0, nameLength));
  rest.remove_prefix(nameLength + 1);
  if (!TakeNumberLine(rest, "check", checksum, 16) || !TakeNumberLine(rest, "pgf", pgfLength)) {
    problem = "the record's header is damaged or cut short";
    return false;
  }
  if (pgfLength != rest.size()) {
    problem = pgfLength > rest.size() ? "the record is cut short" : "the record has bytes after its end";
    return false;
  }
  // Records are never written for an empty document (see WriteRecord).
  if (rest.empty()) {
    problem = "the record holds no document";
    return false;
  }
  if (Checksum(rest) != checksum) {
    problem = "the record's document is damaged";
    return false;
  }
  out.SavedAt = static_cast<std::int64_t>(saved);
  out.Pgf = rest;
  return true;
}

// Lends the document's owner the options a record is written with, for one save.
class TRecordOptionsScope {
public:
  explicit TRecordOptionsScope(IPGDataOwner* owner) : owner_(owner) {
    if (!owner_) return;
    saved_ = owner_->GetPGFOptions();
    owner_->SetPGFOptions(kRecordSaveOptions);
  }
  ~TRecordOptionsScope() {
    if (owner_) owner_->SetPGFOptions(saved_);
  }
  TRecordOptionsScope(const TRecordOptionsScope&) = delete;
  TRecordOptionsScope& operator=(const TRecordOptionsScope&) = delete;

private:
  IPGDataOwner* owner_;
  TPGFOptions saved_;
};

}  // namespace

std::string DefaultRecoveryFolder() {
  // Relative values of the variables are to be ignored: they would depend on the current folder.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
    return std::string(state) + "/pagora/recovery";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
      home = found->pw_dir;
  }
  if (home.empty() || home[0] != '/') return {};
  return home + "/.local/state/pagora/recovery";
}

TPGDocumentRecovery::TPGDocumentRecovery(std::string folder) : folder_(std::move(folder)), runId_(NewRunId()) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

TPGDocumentRecovery::~TPGDocumentRecovery() {
  if (lockFd_ < 0) return;
  // Records left (the program ended on a signal) stay for the next run, which finds the lock
  // gone or free: either way it offers them.
  ::unlink((folder_ + "/" + runId_ + std::string(kLockSuffix)).c_str());
  ::close(lockFd_);
}

std::string TPGDocumentRecovery::NewDocumentId() { return std::to_string(nextDocument_++); }

std::string TPGDocumentRecovery::RecordPath(const std::string& id) const {
  return folder_ + "/" + runId_ + "_" + id + std::string(kRecordSuffix);
}

bool TPGDocumentRecovery::Prepare() {
  if (lockFd_ >= 0) return true;
  std::string error;
  if (!MakeFolders(folder_, error)) {
    lastError_ = error;
    return false;
  }
  // Locked before it takes its name, so that no other instance ever sees it free while we live.
  const std::string lockPath = folder_ + "/" + runId_ + std::string(kLockSuffix);
  const std::string temporary = lockPath + ".new";
  const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    lastError_ = folder_ + ": " + ErrnoText();
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(temporary.c_str(), lockPath.c_str()) != 0) {
    const std::string why = ErrnoText();
    ::close(fd);
    ::unlink(temporary.c_str());
    lastError_ = folder_ + ": " + why;
    return false;
  }
  lockFd_ = fd;
  return true;
}

bool TPGDocumentRecovery::Failed(const std::string& id, const std::string& message) {
  lastError_ = message;
  // Reported when the first document starts failing: a document that always fails (too large)
  // beside others that succeed must not bring the message back every minute.
  const bool first = failing_.empty();
  failing_.insert(id);
  if (first) {
    if (OnError) {
      try {
        OnError(message);
      } catch (...) {  // a failing handler must not reach the editing that saved
      }
    }
  }
  return false;
}

void TPGDocumentRecovery::Succeeded(const std::string& id) {
  failing_.erase(id);
  if (failing_.empty()) lastError_.clear();
}

bool TPGDocumentRecovery::WriteRecord(const std::string& id, const std::string& pgf, const std::string& fileName) {
  if (!IsValidId(id)) return Failed(id, "invalid recovery record id");
  if (pgf.empty()) {  // a document without items: nothing to recover
    Discard(id);
    return true;
  }
  if (fileName.size() > kMaxFileNameBytes) return Failed(id, "the document's file name is too long");
  if (!Prepare()) return Failed(id, lastError_);
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  std::string bytes;
  bytes.reserve(pgf.size() + fileName.size() + 128);
  bytes += kMagicLine;
  bytes += "saved " + std::to_string(std::max<std::int64_t>(0, now.count())) + "\n";
  bytes += "file " + std::to_string(fileName.size()) + "\n" + fileName + "\n";
  bytes += "check " + Hex64(Checksum(pgf)) + "\n";
  bytes += "pgf " + std::to_string(pgf.size()) + "\n";
  bytes += pgf;
  // A record that could not be read back would only pass for safety.
  if (bytes.size() > DocumentFileByteLimit()) return Failed(id, "the document is too large for a recovery record");
  std::string why;
  if (!WriteFileAtomically(RecordPath(id), bytes, why)) return Failed(id, folder_ + ": " + why);
  Succeeded(id);
  return true;
}

bool TPGDocumentRecovery::Save(const std::string& id, TCustomPagoraEdit& editor, const std::string& fileName) {
  try {
    if (!editor.Modified) {
      Discard(id);
      return true;
    }
    std::string pgf;
    bool written = false;
    {
      TRecordOptionsScope options(&editor);
      written = editor.SavePGFToStream(pgf, false);
    }
    if (!written) return Failed(id, "the document could not be written");
    return WriteRecord(id, pgf, fileName);
  } catch (const std::exception& e) {
    return Failed(id, e.what());
  }
}

bool TPGDocumentRecovery::Save(const std::string& id, TCustomPGData& document, const std::string& fileName) {
  try {
    std::string pgf;
    bool written = false;
    {
      TRecordOptionsScope options(document.GetRootData()->Owner());
      written = SavePGFToStream(document, pgf);
    }
    if (!written) return Failed(id, "the document could not be written");
    return WriteRecord(id, pgf, fileName);
  } catch (const std::exception& e) {
    return Failed(id, e.what());
  }
}

void TPGDocumentRecovery::Discard(const std::string& id) {
  Succeeded(id);  // a document saved or closed fails no more
  if (!IsValidId(id)) return;
  ::unlink(RecordPath(id).c_str());
}

void TPGDocumentRecovery::Track(const std::string& id, TCustomPagoraEdit& editor, const std::string& fileName) {
  for (Tracked& t : tracked_) {
    if (t.Id == id) {
      t.Editor = &editor;
      t.FileName = fileName;
      return;
    }
  }
  tracked_.push_back({id, &editor, fileName});
}

void TPGDocumentRecovery::Untrack(const std::string& id) {
  std::erase_if(tracked_, [&](const Tracked& t) { return t.Id == id; });
}

int TPGDocumentRecovery::SaveAll() {
  std::erase_if(tracked_, [](const Tracked& t) { return !t.Editor; });
  int failures = 0;
  for (const Tracked& t : tracked_)
    if (!Save(t.Id, *t.Editor.Get(), t.FileName)) ++failures;
  return failures;
}

std::vector<TPGRecoveryRecord> TPGDocumentRecovery::Pending() const {
  std::vector<TPGRecoveryRecord> records;
  DIR* dir = ::opendir(folder_.c_str());
  if (!dir) return records;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);

  std::vector<std::string> deadRuns;
  for (const std::string& name : names) {
    const std::string runId(RunIdOfRecord(name));
    if (runId.empty() || runId == runId_) continue;
    if (RunIsAlive(folder_ + "/" + runId + std::string(kLockSuffix))) continue;
    TPGRecoveryRecord record;
    record.Path = folder_ + "/" + name;
    struct stat st {};
    if (::lstat(record.Path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;  // links are none of ours
    std::string bytes, why;
    ParsedRecord parsed;
    if (!ReadFileBytes(record.Path, bytes, why)) {
      record.Problem = why;
    } else if (ParseRecord(bytes, parsed, record.Problem)) {
      record.FileName = std::move(parsed.FileName);
      record.SavedAt = parsed.SavedAt;
    }
    if (record.Damaged()) record.SavedAt = static_cast<std::int64_t>(st.st_mtime);
    records.push_back(std::move(record));
    deadRuns.push_back(runId);
  }
  // Locks of ended runs whose records are all gone are litter.
  for (const std::string& name : names) {
    if (!EndsWith(name, kLockSuffix)) continue;
    const std::string runId = name.substr(0, name.size() - kLockSuffix.size());
    if (runId != runId_ && std::find(deadRuns.begin(), deadRuns.end(), runId) == deadRuns.end())
      RemoveLockWhenUnused(runId);
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const TPGRecoveryRecord& a, const TPGRecoveryRecord& b) { return a.SavedAt < b.SavedAt; });
  return records;
}

void TPGDocumentRecovery::RemoveLockWhenUnused(const std::string& runId) const {
  if (runId.empty() || runId == runId_ || runId.find('/') != std::string::npos) return;
  const std::string lockPath = folder_ + "/" + runId + std::string(kLockSuffix);
  if (RunIsAlive(lockPath)) return;
  if (DIR* dir = ::opendir(folder_.c_str())) {
    bool used = false;
    while (const dirent* entry = ::readdir(dir))
      if (RunIdOfRecord(entry->d_name) == runId) used = true;
    ::closedir(dir);
    if (used) return;
  }
  ::unlink(lockPath.c_str());
}

bool TPGDocumentRecovery::Recover(const TPGRecoveryRecord& record, TCustomPagoraEdit& editor, const std::string& id,
                                  std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  try {
    if (!IsValidId(id)) return fail("invalid recovery record id");
    std::string bytes, why;
    if (!ReadFileBytes(record.Path, bytes, why)) return fail(why);
    ParsedRecord parsed;
    if (!ParseRecord(bytes, parsed, why)) return fail(why);
    std::string loadError;
    if (!editor.LoadPGFFromStream(parsed.Pgf, &loadError))
      return fail(loadError.empty() ? "the record's document cannot be read" : loadError);
    editor.Modified = true;
    // Taken over under this run's name in one step: a crash right after still leaves it.
    const std::string runId(RunIdOfRecord(record.Path.substr(record.Path.rfind('/') + 1)));
    if (Prepare() && ::rename(record.Path.c_str(), RecordPath(id).c_str()) == 0) RemoveLockWhenUnused(runId);
    return true;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

bool TPGDocumentRecovery::Delete(const TPGRecoveryRecord& record) {
  // Only a record file of this folder: the path comes from outside this object.
  const std::size_t slash = record.Path.rfind('/');
  if (slash == std::string::npos || record.Path.substr(0, slash) != folder_) return false;
  const std::string runId(RunIdOfRecord(record.Path.substr(slash + 1)));
  if (runId.empty()) return false;
  if (::unlink(record.Path.c_str()) != 0) return false;
  RemoveLockWhenUnused(runId);
  return true;
}

}  // namespace pagora
