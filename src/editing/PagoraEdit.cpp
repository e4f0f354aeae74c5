#include "editing/PagoraEdit.h"

namespace pagora {

TCustomPagoraEdit::TCustomPagoraEdit()
    : TCustomPagora([](TCustomPagora& control) { return std::make_unique<TPGEditPGData>(control); }) {
  // The caret goes where the engine last placed it.
  EditData().OnCaretMove = [this] {
    if (Host()) PlaceCaret(EditData().CaretRect());
  };
}

}  // namespace pagora
