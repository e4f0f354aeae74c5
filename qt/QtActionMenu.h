// The editor's context menu in Qt: rebuilt from the action list at each request, with the
// QActions that mirror the actions, and shown where it was asked for.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPoint>

#include <memory>
#include <vector>

#include "actions/PopupMenu.h"

namespace pagora {

class TCustomPagora;
class TPGActionList;
class TpgCustomAction;
class TQtActions;
class TQtPagoraWidget;

class TQtActionMenu : public QObject {
  Q_OBJECT

public:
  // Menus of the actions of list, as bound in actions; both must outlive it.
  TQtActionMenu(TPGActionList& list, TQtActions& actions, QObject* parent = nullptr);
  ~TQtActionMenu() override;
  TQtActionMenu(const TQtActionMenu&) = delete;
  TQtActionMenu& operator=(const TQtActionMenu&) = delete;

  // Opens the menu on the widget's context-menu requests.
  void Attach(TQtPagoraWidget& widget);

  // Refills the menu for a request over the control and gives the actions it holds; actions
  // without a QAction are left out.
  std::vector<TpgCustomAction*> Rebuild(TCustomPagora* popupComponent);
  // Rebuilds it, updates its actions and shows it at a screen position (nothing when empty).
  void Popup(TCustomPagora* popupComponent, QPoint screen);

  [[nodiscard]] QMenu& Menu() noexcept { return *menu_; }

private:
  TPGAPopupMenu builder_;
  TQtActions& actions_;
  std::unique_ptr<QMenu> menu_;
};

}  // namespace pagora
