// The editor and the editor open inside one of its items (a table cell): the mouse over it
// and the caret go to it, and a press elsewhere closes it; items under the mouse may take
// the mouse themselves (a table's borders and cells).
#include <utility>

#include "editing/PagoraEdit.h"
#include "model/PGItem.h"

namespace pagora {

namespace {
bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }
}  // namespace

void TCustomPagoraEdit::SetInplaceEditor(IPGInplaceEditor* editor, bool placeCaret) {
  if (editor == inplace_) return;
  // One caret for the window: the host's goes while a cell editor shows its own.
  if (editor) RemoveCaret();
  inplace_ = editor;
  if (mouseTarget_ == TMouseTarget::Inplace) mouseTarget_ = TMouseTarget::Self;
  if (!editor && placeCaret && EditData().IsFormatted()) EditData().UpdateCaret(false, true);
}

void TCustomPagoraEdit::CloseInplaceEditor(bool clearing) {
  if (inplace_) inplace_->Close(clearing);
}

void TCustomPagoraEdit::LaidOutAnew() {
  if (inplace_) {
    PlaceInnermostCaret();
    return;
  }
  // A cell editor's caret is placed by the editor holding it, once it is open.
  if (HostEditor()) return;
  // The caret's place is one of the old layout (a click in the document a new one
  // replaced): it goes where the new layout puts its item and offset, or, in a document
  // with no items yet, where typing will begin.
  TPGEditPGData& data = EditData();
  if (data.IsFormatted() || data.CountItems() == 0) data.UpdateCaret(false, true);
}

void TCustomPagoraEdit::PlaceInnermostCaret() {
  TCustomPagoraEdit& e = InnermostEditor();
  if (&e != this) e.CaretFrameMoved();
  if (e.EditData().IsFormatted()) e.EditData().UpdateCaret(false, true);
}

bool TCustomPagoraEdit::RouteMouse(TPGItemMouseEvent::TKind kind, TMouseButton button, TShiftState shift, int x,
                                   int y) {
  using TKind = TPGItemMouseEvent::TKind;
  const bool press = kind == TKind::Down || kind == TKind::DoubleClick;
  auto toInplace = [&](TKind k) {
    TCustomPagoraEdit& e = inplace_->Editor();
    const TPoint o = inplace_->OriginInHost();
    const int ex = x - o.X, ey = y - o.Y;
    switch (k) {
      case TKind::Move: e.MouseMove(shift, ex, ey); break;
      case TKind::Down: e.MouseDown(button, shift, ex, ey); break;
      case TKind::Up: e.MouseUp(button, shift, ex, ey); break;
      case TKind::DoubleClick: e.DoubleClick(shift, ex, ey); break;
    }
    if (inplace_) inplace_->RunPending();
  };
  // The item (and its draw item's box) under a window point.
  auto itemEvent = [&](TKind k, int itemNo, TPGItemMouseEvent& event) -> TCustomPGItemInfo* {
    TPGEditPGData& d = EditData();
    if (!d.IsFormatted() || d.DrawItemCount() == 0) return nullptr;
    const TPoint p = ClientToDocument({x, y});
    int drawNo = -1;
    if (itemNo >= 0) {
      if (itemNo >= d.CountItems()) return nullptr;
      drawNo = d.FirstDrawItemOf(itemNo);
    } else {
      drawNo = d.FindDrawItemUnderPoint(p.X, p.Y);
    }
    if (drawNo < 0 || drawNo >= d.DrawItemCount()) return nullptr;
    const TPGDrawLineInfo di = d.DrawItem(drawNo);
    event.Kind = k;
    event.Button = button;
    event.Shift = shift;
    event.X = p.X - di.Left;
    event.Y = p.Y - di.Top;
    event.Control = this;
    event.ItemNo = di.ItemNo;
    return &d.MutableItemAt(di.ItemNo);
  };

  if (!press) {
    // A held button goes on where its press went.
    if (mouseTarget_ == TMouseTarget::Inplace) {
      if (kind == TKind::Up) mouseTarget_ = TMouseTarget::Self;
      if (!inplace_) return true;
      if (kind == TKind::Move && !Inside(inplace_->HitBoundsInHost(), x, y)) {
        // Dragged out of the cell: its item may take the drag over (a table selects cells).
        TPGItemMouseEvent event;
        TCustomPGItemInfo* item = itemEvent(kind, inplace_->HostItemNo(), event);
        event.DraggedOut = true;
        if (item && item->HandleMouse(event) && event.Capture) {
          mouseTarget_ = TMouseTarget::Item;
          mouseItem_ = event.ItemNo;
          return true;
        }
      }
      toInplace(kind);
      return true;
    }
    if (mouseTarget_ == TMouseTarget::Item) {
      if (kind == TKind::Up) {
        mouseTarget_ = TMouseTarget::Self;
        if (Host()) Host()->ReleaseMouse();
      }
      TPGItemMouseEvent event;
      if (TCustomPGItemInfo* item = itemEvent(kind, mouseItem_, event)) {
        item->HandleMouse(event);
        if (Host() && event.Cursor != kCursorDefault) Host()->SetCursor(event.Cursor);
      }
      return true;
    }
    if (kind != TKind::Move) return false;
    if (inplace_ && Inside(inplace_->HitBoundsInHost(), x, y)) {
      toInplace(kind);
      return true;
    }
    TPGItemMouseEvent event;
    TCustomPGItemInfo* item = itemEvent(kind, -1, event);
    if (!item || !item->HandleMouse(event)) return false;
    if (Host()) Host()->SetCursor(event.Cursor != kCursorDefault ? event.Cursor : Cursor);
    return true;
  }

  if (inplace_ && Inside(inplace_->HitBoundsInHost(), x, y)) {
    if (button == mbLeft) mouseTarget_ = TMouseTarget::Inplace;
    toInplace(kind);
    return true;
  }
  // A press elsewhere ends editing in the cell; the item under it may open another. The
  // item holding the open editor decides itself (a border drag reopens the cell after).
  TPGItemMouseEvent event;
  TCustomPGItemInfo* item = itemEvent(TKind::Down, -1, event);
  if (!(inplace_ && item && event.ItemNo == inplace_->HostItemNo())) CloseInplaceEditor();
  if (!item || !item->HandleMouse(event)) {
    CloseInplaceEditor();
    return false;
  }
  if (event.Capture && button == mbLeft) {
    mouseTarget_ = TMouseTarget::Item;
    mouseItem_ = event.ItemNo;
  }
  if (inplace_ && Inside(inplace_->HitBoundsInHost(), x, y)) {
    if (button == mbLeft) mouseTarget_ = TMouseTarget::Inplace;
    toInplace(kind);
  }
  return true;
}

void TCustomPagoraEdit::MouseMove(TShiftState shift, int x, int y) {
  if (!RouteMouse(TPGItemMouseEvent::TKind::Move, mbLeft, shift, x, y)) TCustomPagora::MouseMove(shift, x, y);
}

void TCustomPagoraEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (RouteMouse(TPGItemMouseEvent::TKind::Down, button, shift, x, y)) return;
  TCustomPagora::MouseDown(button, shift, x, y);
  if (button == mbMiddle) PastePrimarySelectionAt(x, y);
}

void TCustomPagoraEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!RouteMouse(TPGItemMouseEvent::TKind::Up, button, shift, x, y)) TCustomPagora::MouseUp(button, shift, x, y);
}

void TCustomPagoraEdit::DoubleClick(TShiftState shift, int x, int y) {
  if (!RouteMouse(TPGItemMouseEvent::TKind::DoubleClick, mbLeft, shift, x, y)) TCustomPagora::DoubleClick(shift, x, y);
}

void TCustomPagoraEdit::TripleClick(TShiftState shift, int x, int y) {
  if (inplace_ && Inside(inplace_->HitBoundsInHost(), x, y)) {
    const TPoint o = inplace_->OriginInHost();
    inplace_->Editor().TripleClick(shift, x - o.X, y - o.Y);
    mouseTarget_ = TMouseTarget::Inplace;
    return;
  }
  TCustomPagora::TripleClick(shift, x, y);
}

}  // namespace pagora
