// The candidate targets of actions in a Qt program: the focused widget and the widgets of the
// active window, then those of the main window, each offering the control core it hosts.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

#include "actions/Action.h"

namespace pagora {

class TQtActionTargets : public IPGActionTargets {
public:
  // The window searched after the active one; none by default.
  [[nodiscard]] QWidget* MainWindow() const { return mainWindow_; }
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }

  // In dispatch order: the focused widget of the active window, the window, its visible
  // widgets depth-first in child order; then the same on the main window when it is not
  // the active one. Widgets hosting no control offer nullptr.
  [[nodiscard]] std::vector<TCustomPagora*> Candidates() const override;
  // The same walk, as the widgets themselves.
  [[nodiscard]] std::vector<QWidget*> CandidateWidgets() const;

  // The core a widget offers: its own when it hosts one, else that of its focus proxy.
  [[nodiscard]] static TCustomPagora* CoreOf(QWidget* widget);

private:
  QPointer<QWidget> mainWindow_;
};

}  // namespace pagora
