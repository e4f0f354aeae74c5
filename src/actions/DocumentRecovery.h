// Recovery records: documents with unsaved changes written aside to a folder of their own,
// so that a crash, a killed process or a lost session costs at most the last minute of work.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editing/PagoraEdit.h"
#include "layout/ControlRef.h"

namespace pagora {

class TCustomPGData;

// A record left in the folder, as Pending lists it.
struct TPGRecoveryRecord {
  std::string Path;          // the record's file
  std::string FileName;      // the document's own file; empty for a document never saved
  std::int64_t SavedAt = 0;  // when the record was written, in seconds since 1970
  std::string Problem;       // why the record cannot be read; empty when it can
  [[nodiscard]] bool Damaged() const noexcept { return !Problem.empty(); }
};

// $XDG_STATE_HOME/pagora/recovery, or ~/.local/state/pagora/recovery without it.
[[nodiscard]] std::string DefaultRecoveryFolder();

// The records of one program run. Each run holds a lock in the folder for as long as it lives,
// so a record is offered to another instance only once the run that wrote it has ended (a
// crash included, since the system drops the lock with the process). Record files are written
// atomically and never beside the document's own file. No method throws; failures to write are
// reported once through OnError (again only after every failing document has been written,
// saved or closed) and never stop editing.
class TPGDocumentRecovery {
public:
  explicit TPGDocumentRecovery(std::string folder = DefaultRecoveryFolder());
  ~TPGDocumentRecovery();
  TPGDocumentRecovery(const TPGDocumentRecovery&) = delete;
  TPGDocumentRecovery& operator=(const TPGDocumentRecovery&) = delete;

  [[nodiscard]] const std::string& Folder() const noexcept { return folder_; }

  // A new id for a document of this run. Ids a caller makes itself are taken when they are 1 to
  // 64 letters, digits, '-' or '_' (they become part of a file name).
  [[nodiscard]] std::string NewDocumentId();

  // Writes the document of id with its styles. An editor without unsaved changes needs no
  // record: its record, if any, is discarded instead. fileName is the document's own file,
  // empty when it has none. False (reported once) when the record cannot be written.
  bool Save(const std::string& id, TCustomPagoraEdit& editor, const std::string& fileName);
  bool Save(const std::string& id, TCustomPGData& document, const std::string& fileName);
  // Removes the record of id: the document was saved or closed normally.
  void Discard(const std::string& id);

  // The editors SaveAll writes: each open document, with its id and file name. Tracking an id
  // again replaces its editor and file name (after Save As); an editor that is destroyed drops
  // out by itself.
  void Track(const std::string& id, TCustomPagoraEdit& editor, const std::string& fileName);
  void Untrack(const std::string& id);
  // Writes a record of every tracked editor with unsaved changes (the periodic save, and the
  // last act before the program ends on a signal); the number that could not be written.
  int SaveAll();

  // Records left by runs that have ended, oldest first; damaged ones with their Problem.
  [[nodiscard]] std::vector<TPGRecoveryRecord> Pending() const;
  // Reads a record into the editor (which is then marked modified; the caller formats it) and
  // makes it the record of id in this run, so that the recovered work stays safe until it is
  // saved. False with the reason, and the editor and the record as they were, when it cannot
  // be read.
  bool Recover(const TPGRecoveryRecord& record, TCustomPagoraEdit& editor, const std::string& id,
               std::string* error = nullptr);
  // Removes a record the user chose not to recover.
  bool Delete(const TPGRecoveryRecord& record);

  // Told once about a failure to write records, with the reason.
  std::function<void(const std::string& message)> OnError;
  [[nodiscard]] const std::string& LastError() const noexcept { return lastError_; }

private:
  struct Tracked {
    std::string Id;
    TPGControlRef<TCustomPagoraEdit> Editor;
    std::string FileName;
  };

  [[nodiscard]] std::string RecordPath(const std::string& id) const;
  bool Prepare();  // the folder and this run's lock; false with LastError
  bool WriteRecord(const std::string& id, const std::string& pgf, const std::string& fileName);
  bool Failed(const std::string& id, const std::string& message);
  void Succeeded(const std::string& id);
  void RemoveLockWhenUnused(const std::string& runId) const;

  std::string folder_;
  std::string runId_;
  int lockFd_ = -1;
  int nextDocument_ = 1;
  std::set<std::string> failing_;  // ids whose last save failed
  std::string lastError_;
  std::vector<Tracked> tracked_;
};

}  // namespace pagora
