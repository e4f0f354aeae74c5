// The status bar's figures: labels, the timer, and the optional log for tests.
#include "app/StatusBarFigures.h"

#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTextStream>

namespace pagora::app {

namespace {

// Parented to the bar, which owns and deletes the label; as a permanent widget it sits at the
// bar's right end, where temporary status messages do not cover it.
QLabel* AddLabel(QStatusBar& bar, const QString& name) {
  auto* label = new QLabel(&bar);
  label->setObjectName(name);
  label->setContentsMargins(6, 0, 6, 0);  // the figures stand apart
  label->setVisible(false);               // until it has a figure to show
  bar.addPermanentWidget(label);
  return label;
}

}  // namespace

// PAGORA_STATUS_LOG is read once here, so setting it later in the run changes nothing.
TStatusBarFigures::TStatusBarFigures(QStatusBar& bar, TCustomPagoraEdit& editor, TPGPrint& print)
    : QObject(&bar),
      figures_(editor, print),
      page_(AddLabel(bar, QStringLiteral("StatusPage"))),
      words_(AddLabel(bar, QStringLiteral("StatusWords"))),
      characters_(AddLabel(bar, QStringLiteral("StatusCharacters"))),
      log_(qEnvironmentVariable("PAGORA_STATUS_LOG")) {
  // The core's Clock and Tick both read this one clock, so they agree on milliseconds since
  // construction.
  clock_.start();
  figures_.Clock = [this] { return static_cast<std::uint64_t>(clock_.elapsed()); };
  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, &TStatusBarFigures::Tick);
  timer_.start();
}

// The labels are rewritten only when the core reports a change, so an idle 200 ms tick neither
// redraws nor adds a log line; Localize calls Show regardless.
void TStatusBarFigures::Tick() {
  if (figures_.Tick(static_cast<std::uint64_t>(clock_.elapsed()))) Show();
}

void TStatusBarFigures::Localize() {
  figures_.Localize();
  Show();
}

void TStatusBarFigures::Show() {
  const auto put = [](QLabel& label, const std::string& text) {
    label.setText(QString::fromStdString(text));
    // An empty text hides its label, so a figure the core has not produced yet takes no room in
    // the bar.
    label.setVisible(!text.empty());
  };
  put(*page_, figures_.PageText());
  put(*words_, figures_.WordsText());
  put(*characters_, figures_.CharactersText());
  // The file is opened and closed on each call, so a test can read it between changes; a file that
  // cannot be opened is skipped without notice.
  if (log_.isEmpty()) return;
  QFile file(log_);
  if (!file.open(QIODevice::Append | QIODevice::Text)) return;
  QTextStream(&file) << page_->text() << " | " << words_->text() << " | " << characters_->text() << '\n';
}

}  // namespace pagora::app
