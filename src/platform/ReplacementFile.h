// A file written aside and put in place whole: the new content goes to a temporary file beside
// the target and replaces it only when committed, so that no one sees it half written and a
// failed or abandoned write leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

namespace pagora {

class TReplacementFile {
public:
  TReplacementFile() = default;
  // Removes the temporary file unless it was committed.
  ~TReplacementFile();
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;

  // Makes the temporary file for a save at requestedPath, with the permissions and, where
  // allowed, the owner of the file it is to replace. False with the reason, and nothing on
  // disk changed, when the target may not be replaced (ResolveSaveTarget says why) or its
  // folder takes no new file.
  [[nodiscard]] bool Open(const std::string& requestedPath, std::string& error);
  [[nodiscard]] bool IsOpen() const noexcept { return fd_ >= 0; }

  // Where the new content goes: Write, or a writer that opens TemporaryPath() by name (opening
  // it again with truncation keeps its permissions).
  [[nodiscard]] const std::string& TemporaryPath() const noexcept { return temporary_; }
  // The file replaced: the requested name with its symbolic links followed.
  [[nodiscard]] const std::string& TargetPath() const noexcept { return target_; }
  // Appends bytes to the temporary file; false with the reason.
  [[nodiscard]] bool Write(std::string_view bytes, std::string& error);

  // Flushes the temporary file to the disk and renames it over the target: after a crash or a
  // power loss the target holds either its old or its new content. False with the reason, the
  // temporary file removed and the target as it was, when that fails.
  [[nodiscard]] bool Commit(std::string& error);
  // Removes the temporary file; the target stays as it was.
  void Discard() noexcept;

private:
  int fd_ = -1;
  std::string target_, temporary_;
};

}  // namespace pagora
