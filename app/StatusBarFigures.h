// The status bar's figures in labels beside the hints: the caret's page and the page count,
// and the words and characters of the document or the selection, refreshed on a timer from
// the idle work of the core (TPGStatusFigures).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "actions/StatusFigures.h"

class QLabel;
class QStatusBar;

namespace pagora {
class TCustomPagoraEdit;
class TPGPrint;
}  // namespace pagora

namespace pagora::app {

class TStatusBarFigures : public QObject {
public:
  // Adds the labels to the bar (as permanent widgets, after any there already). The editor
  // and the print component must outlive this object.
  TStatusBarFigures(QStatusBar& bar, TCustomPagoraEdit& editor, TPGPrint& print);

  // The texts again in the current language.
  void Localize();
  [[nodiscard]] TPGStatusFigures& Figures() noexcept { return figures_; }
  [[nodiscard]] QLabel& PageLabel() const noexcept { return *page_; }
  [[nodiscard]] QLabel& WordsLabel() const noexcept { return *words_; }
  [[nodiscard]] QLabel& CharactersLabel() const noexcept { return *characters_; }

  // How often the figures look for work to do.
  static constexpr int kTickMs = 200;

private:
  void Tick();
  void Show();

  TPGStatusFigures figures_;
  QLabel* page_;
  QLabel* words_;
  QLabel* characters_;
  QTimer timer_;
  QElapsedTimer clock_;
  // With PAGORA_STATUS_LOG naming a file, every change of the texts is appended to it, one
  // line each: how tests driving the program read what the bar shows.
  QString log_;
};

}  // namespace pagora::app
