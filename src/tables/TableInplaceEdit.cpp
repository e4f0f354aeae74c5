// The cell editor: its window is a part of the host editor's (coordinates offset to the
// cell), its document a view of the cell's items while it is open.
#include "tables/TableInplaceEdit.h"

#include <algorithm>
#include <utility>

#include "model/PGStyle.h"
#include "platform/InputTypes.h"
#include "tables/TableGeometry.h"

namespace pagora {

// The host editor's window seen through the cell: everything is passed on, moved by the
// cell's place; the cell editor neither scrolls nor runs timers of its own.
class TPGTableInplaceEdit::TCellHost final : public IHost {
public:
  explicit TCellHost(TPGTableInplaceEdit& editor) : editor_(editor) {}

  // The width is the one the table gave the cell's content. The height is the formatted
  // document's, but at least 1, so a document not yet formatted still reports {width_, 1}.
  [[nodiscard]] TSize ClientSize() const override {
    const int height = editor_.EditData().IsFormatted() ? editor_.EditData().DocumentHeight() : 0;
    return {editor_.width_, std::max(height, 1)};
  }
  // The rectangle comes in the cell's coordinates and is moved by the cell's origin in the host.
  // With the origin at (120, 40), (0, 0, 10, 10) becomes (120, 40, 130, 50). Without a host
  // nothing is repainted.
  void Invalidate(const TRect& r) override {
    if (IHost* h = Host()) {
      TRect moved = r;
      const TPoint o = editor_.OriginInHost();
      moved.Offset(o.X, o.Y);
      h->Invalidate(moved);
    }
  }
  // Only the cell's hit bounds in the host are repainted, not the whole host window.
  void InvalidateAll() override {
    if (IHost* h = Host()) h->Invalidate(editor_.HitBoundsInHost());
  }
  void UpdateNow() override {
    if (IHost* h = Host()) h->UpdateNow();
  }
  // The cell editor has no scroll position of its own, so a scroll request just repaints the cell.
  void ScrollContents(int, int) override { InvalidateAll(); }
  void SetScrollBar(TScrollBarKind, const TScrollBarInfo&) override {}
  // Text is measured on the host's canvas, so widths match what the host's layout measured.
  [[nodiscard]] ICanvas& MeasureCanvas() override { return Host()->MeasureCanvas(); }
  void StartTimer(int, int) override {}
  void StopTimer(int) override {}
  void Post(std::unique_ptr<IPostedMessage> message) override {
    // Events go to the host control, whose handlers the application set.
    if (IHost* h = Host()) h->Post(std::move(message));
  }
  void SetFocus() override {
    if (IHost* h = Host()) h->SetFocus();
  }
  [[nodiscard]] bool HasFocus() const override { return Host() && Host()->HasFocus(); }
  void FocusNextControl(bool backwards) override {
    if (IHost* h = Host()) h->FocusNextControl(backwards);
  }
  void CaptureMouse() override {
    if (IHost* h = Host()) h->CaptureMouse();
  }
  void ReleaseMouse() override {
    if (IHost* h = Host()) h->ReleaseMouse();
  }
  // The host's cursor is turned into cell coordinates by taking off the cell's origin. Without a
  // host it is (0, 0).
  [[nodiscard]] TPoint CursorPos() const override {
    if (!Host()) return {};
    const TPoint p = Host()->CursorPos(), o = editor_.OriginInHost();
    return {p.X - o.X, p.Y - o.Y};
  }
  [[nodiscard]] TShiftState KeyboardState() const override { return Host() ? Host()->KeyboardState() : TShiftState{}; }
  // The point is moved into the host's client coordinates first, then the host converts it to the
  // screen.
  [[nodiscard]] TPoint ClientToScreen(TPoint p) const override {
    if (!Host()) return p;
    const TPoint o = editor_.OriginInHost();
    return Host()->ClientToScreen({p.X + o.X, p.Y + o.Y});
  }
  void SetCursor(TCursorId cursor) override {
    if (IHost* h = Host()) h->SetCursor(cursor);
  }
  // Without a host these fall back to 3 lines, 500 and 10.
  [[nodiscard]] int WheelScrollLines() const override { return Host() ? Host()->WheelScrollLines() : 3; }
  [[nodiscard]] int DoubleClickInterval() const override { return Host() ? Host()->DoubleClickInterval() : 500; }
  [[nodiscard]] int DragDistance() const override { return Host() ? Host()->DragDistance() : 10; }
  [[nodiscard]] std::uint64_t TickCount() const override { return Host() ? Host()->TickCount() : 0; }
  void CreateCaret(int width, int height) override {
    if (IHost* h = Host()) h->CreateCaret(width, height);
  }
  // The caret is placed in the host window at the cell's origin plus the caret's place in the
  // cell.
  void SetCaretPos(TPoint p) override {
    if (IHost* h = Host()) {
      const TPoint o = editor_.OriginInHost();
      h->SetCaretPos({p.X + o.X, p.Y + o.Y});
    }
  }
  void ShowCaret() override {
    if (IHost* h = Host()) h->ShowCaret();
  }
  void HideCaret() override {
    if (IHost* h = Host()) h->HideCaret();
  }
  void DestroyCaret() override {
    if (IHost* h = Host()) h->DestroyCaret();
  }
  void EnableInputMethod(bool on) override {
    if (IHost* h = Host()) h->EnableInputMethod(on);
  }
  // The input method's cursor is moved into host coordinates, like Invalidate.
  void SetInputMethodCursor(const TRect& cursor) override {
    if (IHost* h = Host()) {
      TRect moved = cursor;
      const TPoint o = editor_.OriginInHost();
      moved.Offset(o.X, o.Y);
      h->SetInputMethodCursor(moved);
    }
  }
  void Beep() override {
    if (IHost* h = Host()) h->Beep();
  }
  void ShowHint(const std::string& text) override {
    if (IHost* h = Host()) h->ShowHint(text);
  }
  void CancelHint() override {
    if (IHost* h = Host()) h->CancelHint();
  }
  bool PopupMenu(TPoint screen) override { return Host() && Host()->PopupMenu(screen); }

private:
  // The host editor's host is read on every call, so these calls follow whatever host the host
  // editor has now.
  [[nodiscard]] IHost* Host() const { return editor_.host_.Host(); }
  TPGTableInplaceEdit& editor_;
};

// ---------------------------------------------------------------- the document

TPGTableInplacePGData::TPGTableInplacePGData(TCustomPagora& control, TPGDocumentEditor& recorder,
                                             TPGTableCellData& cell)
    : TPGEditPGData(control, recorder, cell) {}

void TPGTableInplacePGData::ScrollToPosition(int /*y*/) {
  // What the cell would scroll to is the top of its own frame, which the whole cell shows:
  // passed on, it put that line at the window's top at every wrap or click. The host
  // scrolls to the caret instead, as little as shows it, whenever the caret moves.
}

// ---------------------------------------------------------------- the editor

TPGTableInplaceEdit::TPGTableInplaceEdit(TPGTableItemInfo& table, TPGTableCellData& cell, TCustomPagoraEdit& host,
                                         TPGDocumentEditor& recorder)
    : TCustomPagoraEdit([&recorder, &cell](TCustomPagora& control) {
        // The base control calls this factory to make the cell editor's document: an edit document
        // over the cell's items whose changes are recorded by recorder.
        return std::make_unique<TPGTableInplacePGData>(control, recorder, cell);
      }),
      table_(table),
      cell_(cell),
      host_(host),
      cellHost_(std::make_unique<TCellHost>(*this)) {
  // No margins, no border, no wheel step and no scroll bars, so the content sits exactly where the
  // table's padding box puts it and never scrolls inside the cell.
  LeftMargin = RightMargin = TopMargin = BottomMargin = 0;
  BorderStyle = bsNone;
  WheelStep = 0;
  SetVScrollVisible(false);
  SetHScrollVisible(false);
  KeyboardScrolling = false;
  // The host's options, delimiters, direction, resolution and owner flags are copied, so the
  // cell's text formats and behaves as in the host.
  Options = host.Options;
  Delimiters = host.Delimiters;
  BiDiMode = host.BiDiMode;
  ScreenPpi = host.ScreenPpi;
  OwnerFlags = host.OwnerFlags;
  // The cell editor's document is not marked as the root.
  OwnerFlags.Exclude(pgofRoot);
  SetClipboard(host.Clipboard());
  CopyEditorEvents(host);
  // These two handlers were copied from the host by CopyEditorEvents and are cleared, so they do
  // not fire for the cell editor.
  OnChange = nullptr;
  OnCaretGetOut = nullptr;
  TPGEditorOptions options = host.EditorOptions();
  // Tabs must reach KeyDown below, where a plain Tab moves between cells and Ctrl+Tab types a tab.
  options.Include(pgoWantTabs);
  SetEditorOptions(options);
  SetReadOnly(host.ReadOnly());
  SetStyle(host.Style);
  RTFInserter = host.RTFInserter;
  RTFSelectionWriter = host.RTFSelectionWriter;
  // The width comes from the table's shown geometry. It is at least 1 when the cell has no box
  // there or a zero width.
  const TPGCellBox* box = table.Geometry().BoxOf(cell);
  width_ = std::max(box ? box->ContentWidth : 0, 1);

  // The host scrolls to the caret wherever it moves, and the application hears of it.
  OnCaretMove = [this, appCaretMove = host.OnCaretMove](TCustomPagoraEdit& sender) {
    // The host's handler is captured once, here; a handler set on the host later is not called.
    ScrollHostToCaret();
    if (appCaretMove) appCaretMove(sender);
  };
  AttachHost(cellHost_.get());
  // Formatted once at width_; later widths come through FitContentWidth.
  Format();
}

TPGTableInplaceEdit::~TPGTableInplaceEdit() {
  // An editor opened inside this cell is closed as when clearing, before the cell host is
  // detached.
  CloseInplaceEditor(true);
  DetachHost();
}

// The grid is searched by the cell's address; row and col are -1 when the cell is no longer in it.
bool TPGTableInplaceEdit::CellPosition(int& row, int& col) const { return table_.GetCellPosition(&cell_, row, col); }

// The part position is the cell's row, or -1 when the cell left the grid.
int TPGTableInplaceEdit::PartPosition() const {
  int row = -1, col = -1;
  return CellPosition(row, col) ? row : -1;
}

// The box is taken only if the geometry's box at the cell's slot holds this very cell; otherwise
// the place stays empty. Example: the table at (50, 200), Left 10, RowTop 30, Width 80, Height 40
// gives (60, 230, 140, 270).
TPGTableInplaceEdit::TCellPlace TPGTableInplaceEdit::Place() const {
  const TPGTableGeometry& g = table_.Geometry();
  TCellPlace place;
  int row = 0, col = 0;
  if (!table_.SlotOf(cell_, row, col)) return place;
  if (const TPGCellBox* box = g.BoxAt(row, col); box && box->Cell == &cell_) {
    const TPoint table = table_.PositionInRoot();
    place.Box = {table.X + box->Left, table.Y + g.RowTop(row), table.X + box->Left + box->Width,
                 table.Y + g.RowTop(row) + box->Height};
    place.Padding = g.ScaledPadding();
    place.ContentOffsetY = box->ContentOffsetY;
  }
  return place;
}

// The origin is the box's top-left plus the padding plus the vertical alignment offset. With
// padding 4 and offset 6, the box above gives document point (64, 240), then converted to host
// client coordinates.
TPoint TPGTableInplaceEdit::OriginInHost() const {
  const TCellPlace place = Place();
  return host_.DocumentToClient({place.Box.Left + place.Padding, place.Box.Top + place.Padding + place.ContentOffsetY});
}

// With the top-left at (60, 230) and an 80 by 40 box, this gives (61, 231, 139, 269).
TRect TPGTableInplaceEdit::HitBoundsInHost() const {
  const TCellPlace place = Place();
  const TPoint topLeft = host_.DocumentToClient({place.Box.Left, place.Box.Top});
  // The cell's box less its outermost pixels, as the table hits cells: the borders around
  // it stay the table's to drag.
  return {topLeft.X + 1, topLeft.Y + 1, topLeft.X + place.Box.Width() - 1, topLeft.Y + place.Box.Height() - 1};
}

// The width is raised to at least 1. Formatting is skipped only when the width is unchanged and
// the document is already formatted.
void TPGTableInplaceEdit::FitContentWidth(int width) {
  width = std::max(width, 1);
  if (width == width_ && EditData().IsFormatted()) return;
  width_ = width;
  Format();
}

void TPGTableInplaceEdit::LetGoOfContent() { EditData().ShareItemsOf(nullptr); }

// scrollingHost_ stops re-entry while the scroll and caret update below may move the caret again.
// A caret that already lies fully between 0 and the host's client height needs no scroll.
void TPGTableInplaceEdit::ScrollHostToCaret() {
  if (scrollingHost_ || !EditData().IsFormatted() || !host_.Host()) return;
  const TRect caret = EditData().CaretRect();
  const TPoint o = OriginInHost();
  const int top = caret.Top + o.Y, bottom = caret.Bottom + o.Y;
  const int height = host_.Host()->ClientSize().cy;
  if (top >= 0 && bottom <= height) return;
  scrollingHost_ = true;
  const int docTop = host_.ClientToDocument({0, top}).Y;
  TPGEditPGData& host = host_.EditData();
  host.ScrollToPosition(top < 0 ? std::max(0, docTop - 5) : host.ScrolledDownTo(docTop + (bottom - top) - height + 5));
  EditData().UpdateCaret(false, true);
  scrollingHost_ = false;
}

// The table owns the editor, so closing goes through it.
void TPGTableInplaceEdit::Close(bool clearing) { table_.CloseCellEditor(clearing); }

// A nested cell editor runs its pending move first. A leave is handled before a move.
void TPGTableInplaceEdit::RunPending() {
  if (IPGInplaceEditor* inner = InplaceEditorLink()) inner->RunPending();
  if (PendingLeave) {
    // pgdBottom leaves to the end; pgdTop leaves to the start.
    const bool toEnd = *PendingLeave == pgdBottom;
    // Cleared before the call, since the editor is destroyed inside LeaveCellEditor and must not
    // be touched afterwards.
    PendingLeave.reset();
    table_.LeaveCellEditor(toEnd);
    return;  // this editor is gone
  }
  if (PendingMove) {
    const TPGTableItemInfo::TCellDirection to = *PendingMove;
    // Cleared before the move runs, so it is not run again.
    PendingMove.reset();
    table_.MoveFromEditedCell(to);
  }
}

bool TPGTableInplaceEdit::KeyDown(int vk, TShiftState shift) {
  // Tab moves between cells; Ctrl+Tab types a tab.
  if (vk == VK_TAB && !shift.Contains(ssCtrl) && !InplaceEditor()) {
    PendingMove = shift.Contains(ssShift) ? TPGTableItemInfo::TCellDirection::Previous
                                          : TPGTableItemInfo::TCellDirection::Next;
    return true;
  }
  return TCustomPagoraEdit::KeyDown(vk, shift);
}

void TPGTableInplaceEdit::CaretLeftDocument(TPGDirection direction) {
  using D = TPGTableItemInfo::TCellDirection;
  // Side moves go to the neighbouring cell. Top and bottom leave the table for the host document,
  // and pgdNone is ignored.
  switch (direction) {
    case pgdLeft: PendingMove = D::Left; break;
    case pgdRight: PendingMove = D::Right; break;
    case pgdUp: PendingMove = D::Up; break;
    case pgdDown: PendingMove = D::Down; break;
    case pgdTop:
    case pgdBottom: PendingLeave = direction; break;
    case pgdNone: break;
  }
}

}  // namespace pagora
