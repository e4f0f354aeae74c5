// The context menu of the editor: rebuilt from the action list each time it opens, by what
// lies at the caret.
#pragma once

#include <vector>

namespace pagora {

class TCustomPagora;
class TPGActionList;
class TpgCustomAction;

class TPGAPopupMenu {
public:
  TPGActionList* ActionList = nullptr;  // not owned

  // The entries for a menu opened over popupComponent: actions, and nullptr for separators
  // (never two in a row, never first or last). Nothing without an action list.
  [[nodiscard]] std::vector<TpgCustomAction*> Build(TCustomPagora* popupComponent) const;
};

}  // namespace pagora
