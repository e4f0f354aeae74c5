// Page breaks from the program: inserting one before the caret's paragraph (Ctrl+Enter) and
// removing the one the caret's paragraph starts with.
#pragma once

#include "actions/Action.h"

namespace pagora {

// Starts a new page at the caret; not inside a table cell, where a page cannot break.
class TpgActionInsertPageBreak : public TpgAction {
public:
  explicit TpgActionInsertPageBreak(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionInsertPageBreak"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;
};

// Enabled where the caret's paragraph starts with a page break.
class TpgActionRemovePageBreak : public TpgAction {
public:
  explicit TpgActionRemovePageBreak(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionRemovePageBreak"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;
};

}  // namespace pagora
