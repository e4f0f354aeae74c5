// Keeps the window's unsaved work safe.
#include "app/DocumentSafety.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStatusBar>

#include <csignal>
#include <cstdlib>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

#include "actions/FileActions.h"
#include "actions/UiServices.h"
#include "app/ActionsModule.h"
#include "app/MainWindow.h"
#include "editing/PagoraEdit.h"
#include "qt/QtPagoraWidget.h"

namespace pagora::app {

namespace {

constexpr int kDefaultIntervalMs = 60'000;
constexpr const char* kProgramName = "Pagora";
constexpr const char* kUntitled = "Untitled";
// How long a status-bar message about records stays.
constexpr int kMessageMs = 10'000;

// The signal handler may only write a byte: everything else waits for the event loop.
int signalSockets[2] = {-1, -1};
bool signalsCaught = false;

extern "C" void WriteSignalByte(int /*signal*/) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

std::string DocumentName(const TPGRecoveryRecord& record) {
  return record.FileName.empty() ? std::string(kUntitled) : record.FileName;
}

// The format Save writes a recovered document back in, by its file's extension; text files get
// Save's lost-format question, as when they were opened.
TpgFileSaveFilter SaveFormatOf(const std::string& fileName) {
  const auto endsWith = [&fileName](std::string_view suffix) {
    if (fileName.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
      const char c = fileName[fileName.size() - suffix.size() + i];
      if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != suffix[i]) return false;
    }
    return true;
  };
  if (endsWith(".pgf")) return ffePGF;
  if (endsWith(".rtf")) return ffeRTF;
  if (endsWith(".xml")) return ffeXML;
  return ffeTextUTF8;
}

bool AskWithMessageBox(QWidget* parent, const std::string& documentName) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kProgramName),
                  QString::fromStdString("Pagora ended before this document was saved:\n" + documentName +
                                         "\n\nRecover the unsaved changes?"),
                  QMessageBox::NoButton, parent);
  QPushButton* recover = box.addButton(QStringLiteral("&Recover"), QMessageBox::AcceptRole);
  box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
  box.setDefaultButton(recover);
  box.setEscapeButton(recover);  // closing the question must not throw the work away
  box.exec();
  return box.clickedButton() == recover;
}

}  // namespace

TDocumentSafety::TDocumentSafety(TMainWindow& window, std::string folder)
    : window_(window), store_(std::move(folder)), id_(store_.NewDocumentId()) {
  store_.OnError = [this](const std::string& message) {
    window_.statusBar()->showMessage(QString::fromStdString("Unsaved work cannot be kept safe: " + message),
                                     kMessageMs);
  };
  store_.Track(id_, window_.Editor(), fileName_);
  window_.OnDocumentFileChange = [this](const std::string& fileName, bool isNew) {
    DocumentFileChanged(fileName, isNew);
  };
  window_.OnDocumentClosed = [this] { DocumentClosed(); };
  timer_.setInterval(DefaultIntervalMs());
  connect(&timer_, &QTimer::timeout, this, [this] { store_.SaveAll(); });
  timer_.start();
}

TDocumentSafety::~TDocumentSafety() {
  window_.OnDocumentFileChange = nullptr;
  window_.OnDocumentClosed = nullptr;
  if (signalNotifier_) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    delete signalNotifier_;
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
    signalsCaught = false;
  }
}

int TDocumentSafety::DefaultIntervalMs() {
  static const int interval = [] {
    const char* value = std::getenv("PAGORA_RECOVERY_INTERVAL_MS");
    if (!value) return kDefaultIntervalMs;
    char* end = nullptr;
    const long parsed = std::strtol(value, &end, 10);
    return end != value && *end == '\0' && parsed > 0 && parsed <= kDefaultIntervalMs * 60 ? static_cast<int>(parsed)
                                                                                           : kDefaultIntervalMs;
  }();
  return interval;
}

void TDocumentSafety::DocumentFileChanged(const std::string& fileName, bool isNew) {
  TCustomPagoraEdit& editor = window_.Editor();
  // A failed save leaves the document without a defined file but still its own work on it.
  if (!isNew) fileName_ = fileName;
  else if (!editor.Modified) fileName_.clear();
  store_.Track(id_, editor, fileName_);
  // Opened, saved or new: nothing unsaved, so no record (a declined save-changes question too).
  if (!editor.Modified) store_.Discard(id_);
}

void TDocumentSafety::DocumentClosed() {
  store_.Discard(id_);
  store_.Untrack(id_);
}

void TDocumentSafety::CatchEndSignals() {
  if (signalsCaught) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0) return;
  signalsCaught = true;
  signalNotifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
  connect(signalNotifier_, &QSocketNotifier::activated, this, [this] { SignalArrived(); });
  struct sigaction action {};
  action.sa_handler = WriteSignalByte;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

void TDocumentSafety::SignalArrived() {
  char bytes[16];
  while (::read(signalSockets[1], bytes, sizeof bytes) > 0) {
  }
  store_.SaveAll();
  // exit, not quit: quit would close the window, which asks about unsaved changes and then
  // discards the record.
  if (EndProgram) EndProgram();
  else QCoreApplication::exit(0);
}

bool TDocumentSafety::Recover(const TPGRecoveryRecord& record) {
  TCustomPagoraEdit& editor = window_.Editor();
  std::string error;
  if (!store_.Recover(record, editor, id_, &error)) {
    if (IPGUiServices* ui = UiServices())
      ui->MessageBox(kProgramName, "The unsaved changes of " + DocumentName(record) + " cannot be read:\r" + error,
                     TPGMessageKind::Error, TPGMessageButtons::Ok);
    return false;
  }
  editor.Format();
  fileName_ = record.FileName;
  recoveredFileName_ = record.FileName;
  TpgActionSave& save = *window_.Actions().Save;
  // Modified before the record is announced, so that the caption shows the unsaved work.
  editor.Modified = true;
  // A document that had a file saves back to it; a never-saved one stays new.
  if (record.FileName.empty())
    save.SetDocumentInfo(editor, ActionSettings().DefaultFileName, false, false, false, 0, ffePGF);
  else save.SetDocumentInfo(editor, record.FileName, false, false, true, 0, SaveFormatOf(record.FileName));
  store_.Track(id_, editor, fileName_);
  window_.activateWindow();
  window_.EditorWidget().setFocus();
  return true;
}

bool TDocumentSafety::OfferRecovery() {
  IPGUiServices* ui = UiServices();
  bool recovered = false;
  std::string kept;
  for (const TPGRecoveryRecord& record : store_.Pending()) {
    if (record.Damaged()) {
      if (ui && ui->MessageBox(kProgramName,
                               "Unsaved changes were kept in " + record.Path + ", but they cannot be read:\r" +
                                   record.Problem + "\rDelete them?",
                               TPGMessageKind::Warning, TPGMessageButtons::YesNo) == TPGMessageResult::Yes)
        store_.Delete(record);
      continue;
    }
    // One editor per window: the rest stay for the next start.
    if (recovered) {
      kept += "\r" + DocumentName(record);
      continue;
    }
    const bool wanted = AskRecover ? AskRecover(DocumentName(record))
                                   : AskWithMessageBox(&window_, DocumentName(record));
    if (!wanted) store_.Delete(record);
    else recovered = Recover(record);
  }
  if (!kept.empty() && ui)
    ui->MessageBox(kProgramName,
                   "These documents' unsaved changes are kept and offered again at the next start:" + kept,
                   TPGMessageKind::Information, TPGMessageButtons::Ok);
  return recovered;
}

}  // namespace pagora::app
