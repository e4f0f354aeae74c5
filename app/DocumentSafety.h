// Keeps the window's unsaved work safe: the document written aside every interval and when a
// signal ends the program, and the records of an ended run offered back at start-up.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

#include "actions/DocumentRecovery.h"

class QSocketNotifier;

namespace pagora::app {

class TMainWindow;

class TDocumentSafety : public QObject {
public:
  // The window must outlive this. folder: where records go (tests give a temporary one).
  explicit TDocumentSafety(TMainWindow& window, std::string folder = DefaultRecoveryFolder());
  ~TDocumentSafety() override;
  TDocumentSafety(const TDocumentSafety&) = delete;
  TDocumentSafety& operator=(const TDocumentSafety&) = delete;

  // 60 s, or PAGORA_RECOVERY_INTERVAL_MS when set to a positive number (read once per run,
  // so tests and the end-to-end test need not wait a minute).
  [[nodiscard]] static int DefaultIntervalMs();
  void SetInterval(int milliseconds) { timer_.setInterval(milliseconds); }

  [[nodiscard]] TPGDocumentRecovery& Store() noexcept { return store_; }
  [[nodiscard]] const std::string& DocumentId() const noexcept { return id_; }

  // At start-up, before any document is opened: each record of an ended run is offered; the
  // first one recovered goes into the editor (focused, modified); true when one did.
  bool OfferRecovery();
  // The file of the document recovered by OfferRecovery; empty when none was, or when it had
  // never been saved.
  [[nodiscard]] const std::string& RecoveredFileName() const noexcept { return recoveredFileName_; }
  // The question about one record (the document's name); true for Recover. A message box with
  // Recover as the default button unless tests replace it.
  std::function<bool(const std::string& documentName)> AskRecover;

  // SIGTERM and SIGHUP (logout) write every record and end the event loop without asking about
  // unsaved changes, so the records stay for the next start. One instance per process.
  void CatchEndSignals();
  // Ends the program after such a signal: the event loop, nested ones (an open dialog) too.
  std::function<void()> EndProgram;

private:
  void DocumentFileChanged(const std::string& fileName, bool isNew);
  void DocumentClosed();
  void SignalArrived();
  bool Recover(const TPGRecoveryRecord& record);

  TMainWindow& window_;
  TPGDocumentRecovery store_;
  std::string id_;
  std::string fileName_;  // the tracked document's own file; empty for a new one
  std::string recoveredFileName_;
  QTimer timer_;
  QSocketNotifier* signalNotifier_ = nullptr;
};

}  // namespace pagora::app
