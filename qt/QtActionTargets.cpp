// The dispatch order of action targets over Qt's windows and widgets.
#include "qt/QtActionTargets.h"

#include <QApplication>

#include "qt/QtPagoraWidget.h"

namespace pagora {

namespace {

// Appends each visible non-window descendant in pre-order: a widget, then its whole subtree, then
// its next sibling.
void AddVisibleDescendants(const QWidget& parent, std::vector<QWidget*>& widgets) {
  for (QObject* child : parent.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // A hidden widget hides its whole subtree; other windows are not part of this one.
    if (!widget || !widget->isVisible() || widget->isWindow()) continue;
    widgets.push_back(widget);
    AddVisibleDescendants(*widget, widgets);
  }
}

void AddWindow(QWidget& window, std::vector<QWidget*>& widgets) {
  // The focused widget goes first so it is tried before the rest; the walk below may list it
  // again.
  if (QWidget* focused = window.focusWidget()) widgets.push_back(focused);
  widgets.push_back(&window);
  AddVisibleDescendants(window, widgets);
}

}  // namespace

TCustomPagora* TQtActionTargets::CoreOf(QWidget* widget) {
  if (!widget) return nullptr;
  if (auto* host = qobject_cast<TQtPagoraWidget*>(widget)) return &host->Core();
  if (auto* host = qobject_cast<TQtPagoraWidget*>(widget->focusProxy())) return &host->Core();
  return nullptr;
}

std::vector<QWidget*> TQtActionTargets::CandidateWidgets() const {
  std::vector<QWidget*> widgets;
  QWidget* active = QApplication::activeWindow();
  if (active) AddWindow(*active, widgets);
  // The pointer goes null once the widget is destroyed; window() lifts a child widget to its
  // top-level window.
  QWidget* main = mainWindow_ ? mainWindow_->window() : nullptr;
  // Skipped when it is the active window, which was already walked.
  if (main && main != active) AddWindow(*main, widgets);
  return widgets;
}

std::vector<TCustomPagora*> TQtActionTargets::Candidates() const {
  std::vector<TCustomPagora*> cores;
  // Widgets hosting no core still add nullptr, so each entry lines up with CandidateWidgets().
  for (QWidget* widget : CandidateWidgets()) cores.push_back(CoreOf(widget));
  return cores;
}

}  // namespace pagora
