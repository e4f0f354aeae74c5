// Filling and showing the context menu from the action list.
#include "qt/QtActionMenu.h"

#include <QAction>

#include "actions/Action.h"
#include "qt/QtActions.h"
#include "qt/QtPagoraWidget.h"

namespace pagora {

TQtActionMenu::TQtActionMenu(TPGActionList& list, TQtActions& actions, QObject* parent)
    : QObject(parent), actions_(actions), menu_(std::make_unique<QMenu>()) {
  builder_.ActionList = &list;
}

TQtActionMenu::~TQtActionMenu() = default;

void TQtActionMenu::Attach(TQtPagoraWidget& widget) {
  connect(&widget, &TQtPagoraWidget::PopupMenuRequested, this,
          [this, host = &widget](QPoint screen) { Popup(&host->Core(), screen); });
}

// The builder gives null entries where separators go. The flag separatorDue merges a run of them
// into one, and a separator is added only before a shown entry. So [null, A, null, null, B, null]
// gives A, separator, B.
std::vector<TpgCustomAction*> TQtActionMenu::Rebuild(TCustomPagora* popupComponent) {
  menu_->clear();
  std::vector<TpgCustomAction*> shown;
  bool separatorDue = false;
  for (TpgCustomAction* entry : builder_.Build(popupComponent)) {
    if (!entry) {
      separatorDue = true;
      continue;
    }
    QAction* action = actions_.QtActionOf(*entry);
    // An entry with no QAction is skipped and left out of the returned list.
    if (!action) continue;
    // A separator only between entries that made it into the menu.
    if (separatorDue && !menu_->isEmpty()) menu_->addSeparator();
    separatorDue = false;
    menu_->addAction(action);
    shown.push_back(entry);
  }
  return shown;
}

void TQtActionMenu::Popup(TCustomPagora* popupComponent, QPoint screen) {
  // A menu that is still open is closed before its entries are cleared and refilled.
  if (menu_->isVisible()) menu_->close();
  // Update receives only the entries that Rebuild put in the menu.
  actions_.Update(Rebuild(popupComponent));
  if (!menu_->isEmpty()) menu_->popup(screen);
}

}  // namespace pagora
