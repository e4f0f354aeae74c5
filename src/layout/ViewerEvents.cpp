// Events the viewer raises on its own schedule: checkpoints scrolling into view, and the
// deferred events posted to it.
#include "layout/Pagora.h"

namespace pagora {

// ---------------------------------------------------------------- checkpoint events

void TCustomPagora::CheckpointEvents() {
  // Nothing is reported without a handler, with cpeNone, or before the document is formatted.
  if (!OnCheckpointVisible || CPEventKind == cpeNone || !data_->IsFormatted()) return;
  const int top = DocumentTopInWindow();
  const int bottom = top + ClientSize().cy;
  // A checkpoint's y is the Top of its item's first drawing item. An item that has no drawing item
  // counts as lying at the document's end.
  auto yOf = [&](const TPGCPInfo* cp) {
    const int d = data_->FirstDrawItemOf(cp->ItemNo);
    return d < 0 ? data_->DocumentHeight() : data_->DrawItem(d).Top;
  };
  const TPGCPInfo* pending = data_->PendingCheckpoint();
  const TPGCPInfo* found = nullptr;
  // The reported checkpoint is the one whose section holds the window's top. Take the first
  // checkpoint at or below the top, or the one before it if that checkpoint lies below the bottom.
  // With checkpoints at 100 and 900 and a window from 300 to 600, 900 is past the bottom, so 100
  // is reported.
  if (CPEventKind == cpeAsSectionStart) {
    const TPGCPInfo* previous = nullptr;
    const TPGCPInfo* last = nullptr;
    bool located = false;
    for (const TPGCPInfo* cp = data_->FirstCheckpoint(); cp; cp = cp->Next) {
      if (!cp->RaiseEvent || !cp->Item) continue;
      last = cp;
      if (!located && yOf(cp) >= top) {
        found = yOf(cp) > bottom ? previous : cp;
        located = true;
      }
      if (!located) previous = cp;
    }
    // When no checkpoint lies at or below the top, the pending one is used if the document's end
    // is visible, and otherwise the last one.
    if (!located) {
      const int end = data_->DocumentHeight();
      found = pending && pending->RaiseEvent && end >= top && end <= bottom ? pending : last;
    }
    if (found != lastReportedCheckpoint_ || !checkpointReported_) {
      // When nothing is found and nothing was reported, no event is raised. A null event goes out
      // only when a reported checkpoint is left.
      if (found == lastReportedCheckpoint_ && !found) return;
      lastReportedCheckpoint_ = found;
      checkpointReported_ = found != nullptr;
      OnCheckpointVisible(*this, found);
    }
    return;
  }
  // In this mode the first checkpoint inside the window is taken, and the search stops at the
  // first one that lies below the bottom.
  for (const TPGCPInfo* cp = data_->FirstCheckpoint(); cp && !found; cp = cp->Next) {
    if (!cp->RaiseEvent || !cp->Item) continue;
    const int y = yOf(cp);
    if (y >= top && y <= bottom) found = cp;
    if (y > bottom) break;
  }
  if (!found && pending && pending->RaiseEvent && data_->DocumentHeight() >= top && data_->DocumentHeight() <= bottom)
    found = pending;
  // An event is raised only when the visible checkpoint changes. When none is visible, one null
  // event follows a reported checkpoint.
  if (found) {
    if (found != lastReportedCheckpoint_) {
      lastReportedCheckpoint_ = found;
      checkpointReported_ = true;
      OnCheckpointVisible(*this, found);
    }
  } else if (checkpointReported_) {
    lastReportedCheckpoint_ = nullptr;
    checkpointReported_ = false;
    OnCheckpointVisible(*this, nullptr);
  }
}

// ---------------------------------------------------------------- deferred events

void TCustomPagora::PostEvent(std::unique_ptr<TPGMessageData> message) {
  // Without a host, the message is dropped.
  if (Host()) Host()->Post(std::move(message));
}

void TCustomPagora::Deliver(std::unique_ptr<IPostedMessage> message) {
  // Messages of any other type, and messages that arrive while the control is being destroyed, are
  // ignored.
  auto* m = dynamic_cast<TPGMessageData*>(message.get());
  if (!m || destroying_) return;
  switch (m->Kind) {
    case TPGPostedMessageKind::DblClickWord: {
      auto& d = static_cast<TPGDblClickMessageData&>(*m);
      if (OnPGDblClick) OnPGDblClick(*this, d.Word, d.Style);
      break;
    }
    case TPGPostedMessageKind::Jump:
      if (OnJump) OnJump(*this, static_cast<TPGJumpMessageData&>(*m).Id);
      break;
    case TPGPostedMessageKind::PGMouseUp:
    case TPGPostedMessageKind::PGMouseDown: {
      auto& d = static_cast<TPGMouseUpDownMessageData&>(*m);
      // Mouse up and mouse down share one data type, and Kind picks the handler.
      auto& handler = m->Kind == TPGPostedMessageKind::PGMouseUp ? OnPGMouseUp : OnPGMouseDown;
      if (handler) handler(*this, d.Button, d.Shift, d.ItemNo, d.X, d.Y);
      break;
    }
    case TPGPostedMessageKind::Click:
      if (OnClick) OnClick(*this);
      break;
    case TPGPostedMessageKind::DblClick:
      if (OnDblClick) OnDblClick(*this);
      break;
    case TPGPostedMessageKind::MouseMove: {
      auto& d = static_cast<TPGMouseMoveMessageData&>(*m);
      if (OnMouseMove) OnMouseMove(*this, d.Shift, d.X, d.Y);
      break;
    }
    case TPGPostedMessageKind::DragDrop:
    case TPGPostedMessageKind::EndDrag: {
      auto& d = static_cast<TPGDNDMessageData&>(*m);
      if (m->Kind == TPGPostedMessageKind::DragDrop) {
        if (OnDragDrop) OnDragDrop(*this, d.X, d.Y);
      } else if (OnEndDrag) {
        OnEndDrag(*this, d.X, d.Y);
      }
      break;
    }
  }
}

}  // namespace pagora
