// The editing control's core: a viewer whose document is an editor's document. Keyboard,
// input methods and the clipboard come with the editor control; this much lets the engine
// run on a control, a command-line tool and tests.
#pragma once

#include "editing/EditPGData.h"
#include "layout/Pagora.h"

namespace pagora {

class TCustomPagoraEdit : public TCustomPagora {
public:
  TCustomPagoraEdit();

  [[nodiscard]] TPGEditPGData& EditData() noexcept { return static_cast<TPGEditPGData&>(PGData()); }
  [[nodiscard]] const TPGEditPGData& EditData() const noexcept { return static_cast<const TPGEditPGData&>(PGData()); }

  bool ReadOnly = false;
  // -1 unlimited, 0 undo off.
  [[nodiscard]] int UndoLimit() const noexcept { return EditData().UndoStack.MaxGroups; }
  void SetUndoLimit(int limit) { EditData().UndoStack.SetLimit(limit); }
};

}  // namespace pagora
