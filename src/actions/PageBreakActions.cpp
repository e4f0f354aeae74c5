// The page break actions.
#include "actions/PageBreakActions.h"

#include "editing/PagoraEdit.h"

namespace pagora {

TpgActionInsertPageBreak::TpgActionInsertPageBreak(TPGActionList* owner) : TpgAction(owner) { MessageIndex = 69; }

void TpgActionInsertPageBreak::UpdateTarget(TCustomPagora* target) {
  // Checks the outer editor: an active InplaceEditor() disables insertion, as does a read-only
  // editor.
  UpdateWhen(target, [](TCustomPagoraEdit& e) { return !e.InplaceEditor() && !e.ReadOnly(); });
}

void TpgActionInsertPageBreak::ExecuteTarget(TCustomPagora* target) {
  if (TCustomPagoraEdit* e = GetControl(target)) e->AddPageBreakAtCaret();
}

TpgActionRemovePageBreak::TpgActionRemovePageBreak(TPGActionList* owner) : TpgAction(owner) { MessageIndex = 71; }

void TpgActionRemovePageBreak::UpdateTarget(TCustomPagora* target) {
  UpdateWhen(target, [](TCustomPagoraEdit& e) {
    // Unlike insertion, this test looks at the innermost editor, so the read-only state and the
    // page break checked are those of the editor that holds the caret.
    TCustomPagoraEdit& inner = e.InnermostEditor();
    return !inner.ReadOnly() && inner.EditData().CaretParaHasPageBreak();
  });
}

void TpgActionRemovePageBreak::ExecuteTarget(TCustomPagora* target) {
  // Runs on the same innermost editor that UpdateTarget checked.
  if (TCustomPagoraEdit* e = GetControl(target)) e->InnermostEditor().RemovePageBreakAtCaret();
}

}  // namespace pagora
