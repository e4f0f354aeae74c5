// The caret of a control that shows one (the editor): the host is told only what changed,
// and the caret shows only while the control has the focus.
#include "layout/Pagora.h"

namespace pagora {

void TCustomPagora::PlaceCaret(const TRect& caret) {
  IHost* host = Host();
  if (!host) return;
  const bool reshaped = !caretPlaced_ || caret.Width() != caret_.Width() || caret.Height() != caret_.Height();
  if (reshaped) {
    // A new shape is a new caret, hidden and at no position yet.
    host->CreateCaret(caret.Width(), caret.Height());
    caretShown_ = false;
    host->EnableInputMethod(true);
  }
  if (reshaped || caretFrameMoved_ || caret.Left != caret_.Left || caret.Top != caret_.Top)
    host->SetCaretPos({caret.Left, caret.Top});
  caretFrameMoved_ = false;
  caret_ = caret;
  caretPlaced_ = true;
  host->SetInputMethodCursor(caret);
  CaretFocusChanged(host->HasFocus());
}

void TCustomPagora::RemoveCaret() {
  IHost* host = Host();
  if (caretPlaced_ && host) {
    host->DestroyCaret();
    host->EnableInputMethod(false);
  }
  caretPlaced_ = caretShown_ = false;
}

void TCustomPagora::CaretFocusChanged(bool focused) {
  IHost* host = Host();
  if (!host || !caretPlaced_ || focused == caretShown_) return;
  if (focused) host->ShowCaret();
  else host->HideCaret();
  caretShown_ = focused;
}

}  // namespace pagora
