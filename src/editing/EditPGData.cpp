// The editor's document: its state, the recorded primitives, the caret and undo and redo.
#include "editing/EditPGData.h"

#include <algorithm>

#include "editing/UndoRecords.h"
#include "model/PGStyle.h"
#include "model/ParagraphRules.h"
#include "model/ValueRanges.h"
#include "platform/CodePages.h"
#include "platform/PagoraError.h"
#include "platform/TextServices.h"

namespace pagora {

TPGEditPGData::TPGEditPGData(TCustomPagora& control) : TPagoraPGData(control), cursor_(editor_, *this) {
  editor_.SetOwner(this);
  editor_.AddView(*this);
  Connect();
}

TPGEditPGData::TPGEditPGData(TCustomPagora& control, TPGDocumentEditor& recorder, TCustomPGData& doc)
    : TPagoraPGData(control), cursor_(recorder, doc) {
  // This document shows doc: the cursor's edits are laid out and shown here.
  cursor_.SetView(this);
  ShareItemsOf(&doc, true);
  recorder.AddView(*this);
  Connect();
}

void TPGEditPGData::Connect() {
  cursor_.OnTextStyleChanged = [this] {
    if (OnCurTextStyleChanged) OnCurTextStyleChanged();
  };
  cursor_.OnParaStyleChanged = [this] {
    if (OnCurParaStyleChanged) OnCurParaStyleChanged();
  };
  // Delete or Backspace that steps onto an item of its own line shows the caret there.
  cursor_.OnMovedWithoutEdit = [this] {
    upDownX_ = -1;
    ShowSelection();
    UpdateCaret();
  };
}

TPGEditPGData::~TPGEditPGData() { Editor().RemoveView(*this); }

// ---- small questions about items

bool TPGEditPGData::IsMarker(int itemNo) const { return Edits().IsMarker(itemNo); }

bool TPGEditPGData::IsEmptyText(int itemNo) const { return Edits().IsEmptyText(itemNo); }

// ---- the caret and the selection

void TPGEditPGData::SetCaret(int item, int offset) {
  cursor_.MoveTo({item, offset});
  upDownX_ = -1;
  ShowSelection();
}

void TPGEditPGData::SetSelection(int anchorItem, int anchorOffset, int caretItem, int caretOffset) {
  cursor_.Select({anchorItem, anchorOffset}, {caretItem, caretOffset});
  upDownX_ = -1;
  ShowSelection();
}

void TPGEditPGData::SelectAllItems() {
  if (CountItems() == 0) return;
  SetSelection(0, FirstOffset(0), CountItems() - 1, EndOffset(CountItems() - 1));
}

void TPGEditPGData::ShowSelection() {
  if (!IsFormatted() || CountItems() == 0) return;
  int ad = -1, ao = 0, cd = -1, co = 0;
  if (!ItemToDrawPosition(cursor_.Position.Item, cursor_.Position.Offset, cd, co)) {
    Deselect();
    return;
  }
  // Without a selection both ends stand at the caret: a mouse drag starts from there.
  if (HasSelection() && ItemToDrawPosition(cursor_.Anchor.Item, cursor_.Anchor.Offset, ad, ao))
    SetSelectionBounds(ad, ao, cd, co);
  else SetSelectionBounds(cd, co, cd, co);
}

// ---- active styles

void TPGEditPGData::SetActiveTextStyleNo(int styleNo) { cursor_.SetTextStyleNo(styleNo); }

void TPGEditPGData::SetActiveParaStyleNo(int styleNo) { cursor_.SetParaStyleNo(styleNo); }

int TPGEditPGData::CaretDrawItemIndex() const {
  int d = -1, offset = 0;
  if (!IsFormatted() || CountItems() == 0 ||
      !ItemToDrawPosition(cursor_.Position.Item, cursor_.Position.Offset, d, offset))
    return -1;
  return d;
}

int TPGEditPGData::ScrolledDownTo(int y) const {
  // The window scrolls by whole units: rounded down, the caret's last pixels stayed hidden.
  const std::int64_t step = std::max(Control().VStep(), 1);
  return static_cast<int>(std::clamp<std::int64_t>((std::int64_t{y} + step - 1) / step * step, 0, kMaxCoord));
}

void TPGEditPGData::UpdateCaret(bool scrollIntoView, bool keepStyles) {
  if (CountItems() == 0) {
    // Nothing holds the caret yet (a new document): it shows where typing will begin, not
    // where the last document had it.
    int x = 0, top = 0, height = 0;
    if (!EmptyDocumentCaretGeometry(x, top, height)) return;
    const int y = top - VerticalScrollPosition();
    caretRect_ = TRect{x - Control().DocumentLeftInWindow(), y, x - Control().DocumentLeftInWindow() + 1,
                       y + std::min(height + 2, 1000)};
    if (OnCaretMove) OnCaretMove();
    return;
  }
  cursor_.Position = Normalized(cursor_.Position);
  cursor_.Anchor = Normalized(cursor_.Anchor);
  if (!keepStyles) cursor_.TakeStylesAtPosition();
  ShowSelection();
  // A link at the caret shows as hovered.
  const bool linkShown = !EditorOptions.Contains(pgoNoCaretHighlightJumps) &&
                         ItemAt(cursor_.Position.Item).QueryStyledTrait(pgstJump, GetStyle()) &&
                         !IsEmptyText(cursor_.Position.Item);
  Control().SetCaretLinkItem(linkShown ? cursor_.Position.Item : -1);
  int x = 0, top = 0, height = 0, first = 0, last = 0;
  if (CaretGeometry(x, top, height, first, last)) {
    const int caretHeight = std::min(height + 2, 1000);
    if (scrollIntoView) {
      const int view = VerticalScrollPosition(), area = LayoutSettings().AreaHeight;
      // Near the document's start everything above it shows too (the page view's sheet).
      if (top < view + 5) ScrollToPosition(top > 5 ? top - 5 : -kMaxCoord);
      else if (top + caretHeight > view + area - 5) ScrollToPosition(ScrolledDownTo(top + caretHeight - area + 5));
    }
    // Placed where the window shows it after any scrolling above.
    const int y = top - VerticalScrollPosition();
    caretRect_ =
        TRect{x - Control().DocumentLeftInWindow(), y, x - Control().DocumentLeftInWindow() + 1, y + caretHeight};
  }
  if (OnCaretMove) OnCaretMove();
}

// ---- recording

void TPGEditPGData::RecordUndo(std::unique_ptr<TPGUndoInfo> record) {
  Editor().Record(cursor_.Document(), std::move(record));
}

void TPGEditPGData::OpenUndoGroup(TPGUndoGroupKind kind) { cursor_.OpenUndoGroup(kind); }

bool TPGEditPGData::RunOperation(TPGUndoGroupKind kind, const std::function<bool()>& change) {
  return cursor_.RunOperation(kind, change);
}

// ---- as the owner of the document editor

void TPGEditPGData::DocumentFilled() {
  if (IsFormatted()) FormatChanged();
  else if (FormattingCanvas()) Format();
}

void TPGEditPGData::LayOutAll() {
  if (IsFormatted()) Format();
}

std::uint64_t TPGEditPGData::TickCount() const {
  const IHost* host = Control().Host();
  return host ? host->TickCount() : 0;
}

void TPGEditPGData::FinishEdit(bool changed, bool clearRedo, bool keepStyles) {
  // Any change since the last operation ended counts, whatever the operation reported: redo
  // must never replay onto a document it does not know.
  changed = changed || Revision() != finishedRevision_;
  finishedRevision_ = Revision();
  if (changed && clearRedo) RedoStack.Clear();
  UndoStack.RemoveEmptyLast();
  TPGEditNotice notice;
  notice.Changed = changed;
  notice.Origin = this;
  notice.KeepStyles = keepStyles;
  Editor().TellViews(notice);
}

void TPGEditPGData::LayOutChanges(const TPGEditNotice& notice) {
  // Whatever changed is laid out again (nothing when nothing did), so that the layout never
  // lags behind the items it describes.
  if (notice.Reformat && IsFormatted()) FormatChanged();
}

void TPGEditPGData::ShowChanges(const TPGEditNotice& notice) {
  if (notice.Origin == this) {
    cursor_.Position = Normalized(cursor_.Position);
    cursor_.Anchor = Normalized(cursor_.Anchor);
    UpdateCaret(true, notice.KeepStyles);
  } else if (&cursor_.Document() != &Editor().Root() && IsFormatted()) {
    UpdateCaret(false, true);  // an open cell moves with the table's new layout
  }
  if (notice.Changed) {
    if (OnChange) OnChange();
  } else if (OnLaidOut) {
    OnLaidOut();
  }
}

// ---- the recorded primitives, on the edited document

void TPGEditPGData::DoInsertItems(int p, std::vector<TPGItemEntry> entries) {
  Editor().InsertItems(cursor_.Document(), p, std::move(entries));
}

void TPGEditPGData::DoDeleteItems(int first, int count) { Editor().DeleteItems(cursor_.Document(), first, count); }

void TPGEditPGData::DoInsertSubstring(int itemNo, int position, std::string_view bytes) {
  Editor().InsertSubstring(cursor_.Document(), itemNo, position, bytes);
}

void TPGEditPGData::DoDeleteSubstring(int itemNo, int position, int charCount) {
  Editor().DeleteSubstring(cursor_.Document(), itemNo, position, charCount);
}

void TPGEditPGData::DoSetProps(int itemNo, const TPGItemProps& props, TPGUndoAction kind) {
  Editor().SetProps(cursor_.Document(), itemNo, props, kind);
}

void TPGEditPGData::DoSetTag(int itemNo, TPGTag tag) { Editor().SetTag(cursor_.Document(), itemNo, std::move(tag)); }

void TPGEditPGData::DoSetParaNumbers(int first, const std::vector<int>& numbers) {
  Editor().SetParaNumbers(cursor_.Document(), first, numbers);
}

void TPGEditPGData::DoChangeText(int itemNo, std::string text) {
  Editor().ChangeText(cursor_.Document(), itemNo, std::move(text));
}

void TPGEditPGData::DoTypeCharacter(int itemNo, int position, std::string_view bytes) {
  Editor().TypeCharacter(cursor_.Document(), itemNo, position, bytes);
}

void TPGEditPGData::SplitTextItem(int itemNo, int offset) {
  Editor().SplitTextItem(cursor_.Document(), itemNo, offset);
}

void TPGEditPGData::JoinSplitItem(int itemNo) { Editor().JoinSplitItem(cursor_.Document(), itemNo); }

// ---- undo and redo

bool TPGEditPGData::UndoLastGroup(TPGUndoList& from, TPGUndoList& to, TPGRecordTarget target,
                                  const TPGPlace* fromPlace) {
  if (from.Empty()) throw EPagoraError(msg::UndoBufferEmpty);
  TPGDocumentEditor& editor = Editor();
  // Typing after an undo or a redo is a step of its own.
  UndoStack.EndTypingRun();
  editor.BeginOperation();
  TPGUndoInfos& group = from.Last();
  const bool typing = group.Records.size() == 1 && group.Records.front()->Kind() == pguaTyping;
  TPGPlace shown{group.GroupDocument, {group.GroupCaretItem, group.GroupCaretOffset}, {}};
  // Formatting is undone and redone over the selection it applied to; other steps leave
  // the caret where they began.
  shown.Anchor = IsFormattingGroup(group.GroupKind) ? TPGItemPosition{group.GroupAnchorItem, group.GroupAnchorOffset}
                                                    : shown.Caret;
  if (!typing) {
    const TPGPlace here = fromPlace ? *fromPlace : cursor_.Place();
    to.OpenGroup(group.GroupKind, here.Caret.Item, here.Caret.Offset, here.Anchor.Item, here.Anchor.Offset,
                 here.Document);
    // The inverse of a compound operation is one group too.
    ++to.GroupNesting;
  }
  const TPGRecordTarget saved = editor.RecordTarget();
  editor.SetRecordTarget(target);
  editor.ForgetTypingPlace();
  cursor_.Anchor = cursor_.Position;
  try {
    for (auto it = group.Records.rbegin(); it != group.Records.rend(); ++it) (*it)->Undo(editor);
  } catch (...) {
    editor.SetRecordTarget(saved);
    if (!typing) --to.GroupNesting;
    throw;
  }
  editor.SetRecordTarget(saved);
  if (!typing) {
    --to.GroupNesting;
    // A step whose inverse recorded nothing leaves no empty group to hide the steps before it.
    to.RemoveEmptyLast();
  }
  bool keep = false;
  if (typing) {
    if (auto* t = dynamic_cast<TPGUndoTypingInfo*>(group.Records.front().get())) keep = t->CharCount > 0;
    else if (auto* r = dynamic_cast<TPGRedoTypingInfo*>(group.Records.front().get())) keep = !r->Text.empty();
    const TPGTypingPlace& place = editor.LastTypingPlace();
    if (place.Item >= 0) shown = {place.Document, {place.Item, place.Offset}, {place.Item, place.Offset}};
  }
  const bool here = shown.Document == cursor_.Place().Document;
  if (here) {
    cursor_.Position = shown.Caret;
    cursor_.Anchor = shown.Anchor;
  }
  if (!keep) from.DeleteLast();
  finishedRevision_ = Revision();
  upDownX_ = -1;
  TPGEditNotice notice;
  notice.Changed = true;
  notice.Reformat = from.NoReformatCount <= 0;
  notice.Origin = this;
  editor.TellViews(notice);
  // The step happened in another document (a table cell): its editor shows it.
  if (!here && OnShowPlace) OnShowPlace(shown);
  return true;
}

bool TPGEditPGData::Undo(const TPGPlace* from) {
  if (!UndoStack.UndoAvailable()) return false;
  return UndoLastGroup(UndoStack, RedoStack, TPGRecordTarget::Redo, from);
}

bool TPGEditPGData::Redo(const TPGPlace* from) {
  if (!RedoStack.UndoAvailable()) return false;
  return UndoLastGroup(RedoStack, UndoStack, TPGRecordTarget::Undo, from);
}

void TPGEditPGData::SetUndoGroupMode(TPGUndoGroupMode mode) {
  if (mode == Editor().GroupMode) return;
  UndoStack.EndTypingRun();
  Editor().GroupMode = mode;
}

void TPGEditPGData::ClearUndoHistory() {
  UndoStack.Clear();
  RedoStack.Clear();
}

void TPGEditPGData::Clear() {
  // A view of a document held in an item keeps the whole document's history.
  if (&Editor() == &editor_) ClearUndoHistory();
  TPagoraPGData::Clear();
  cursor_.Position = cursor_.Anchor = {};
  cursor_.ResetStyles();
  upDownX_ = -1;
}

// ---- editing, through the cursor

void TPGEditPGData::EnsureDocumentNotEmpty() { cursor_.EnsureDocumentNotEmpty(); }

void TPGEditPGData::SelectAroundCaret(int from, int length) { cursor_.SelectAroundPosition(from, length); }

bool TPGEditPGData::TypeText(std::u16string_view text) { return cursor_.TypeText(text); }

bool TPGEditPGData::InsertTextAtCaretW(std::u16string_view text, bool caretBefore) {
  return cursor_.InsertText(text, caretBefore);
}

bool TPGEditPGData::InsertItemAtCaret(std::unique_ptr<TCustomPGItemInfo> item, std::string text, bool caretBefore) {
  return cursor_.InsertItem(std::move(item), std::move(text), caretBefore);
}

bool TPGEditPGData::InsertTextFileAtCaret(const std::string& fileName, bool oem) {
  return cursor_.InsertTextFile(fileName, oem);
}

bool TPGEditPGData::InsertPGFAtCaret(std::string_view stream) { return cursor_.InsertPGF(stream); }

bool TPGEditPGData::InsertReadDocument(TCustomPGData& source) { return cursor_.InsertReadDocument(source); }

bool TPGEditPGData::CanDeleteSelectedContent() const { return cursor_.CanDeleteSelection(); }

bool TPGEditPGData::DeleteSelectedContent() { return cursor_.DeleteSelection(); }

bool TPGEditPGData::DeleteForward(bool ctrl) { return cursor_.DeleteForward(ctrl); }

bool TPGEditPGData::DeleteBackward(bool ctrl) { return cursor_.DeleteBackward(ctrl); }

bool TPGEditPGData::SplitParagraph(bool lineBreakOnly) { return cursor_.SplitParagraph(lineBreakOnly); }

bool TPGEditPGData::InsertPageBreakAtCaret() { return cursor_.InsertPageBreak(); }

bool TPGEditPGData::RemovePageBreakAtCaret() { return cursor_.RemovePageBreak(); }

bool TPGEditPGData::CaretParaHasPageBreak() const { return cursor_.ParaHasPageBreak(); }

bool TPGEditPGData::ConvertSelectedTextStyle(const TStyleConversion& convert) {
  return cursor_.ConvertSelectedTextStyle(convert);
}

bool TPGEditPGData::SetSelectedParaStyle(int paraNo) { return cursor_.SetSelectedParaStyle(paraNo); }

bool TPGEditPGData::ConvertSelectedParaStyle(const TParaStyleConversion& convert) {
  return cursor_.ConvertSelectedParaStyle(convert);
}

bool TPGEditPGData::ApplyListToSelection(int listStyle, int level, int restartValue, bool restart) {
  return cursor_.ApplyList(listStyle, level, restartValue, restart);
}

bool TPGEditPGData::RemoveListsFromSelection() { return cursor_.RemoveLists(); }

bool TPGEditPGData::ChangeListLevels(int delta) { return cursor_.ChangeListLevels(delta); }

bool TPGEditPGData::ChangeListLevels(int delta, const std::vector<int>& paraStarts) {
  return cursor_.ChangeListLevels(delta, paraStarts);
}

std::vector<int> TPGEditPGData::ListParagraphsAtTab() const { return cursor_.ListParagraphsAtTab(); }

}  // namespace pagora
