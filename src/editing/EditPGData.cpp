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

TPGEditPGData::TPGEditPGData(TCustomPagora& control) : TPagoraPGData(control) {}

TPGEditPGData::~TPGEditPGData() = default;

// ---- small questions about items

int TPGEditPGData::CharBytes(int itemNo) const { return Edits().CharBytes(itemNo); }

bool TPGEditPGData::IsMarker(int itemNo) const { return Edits().IsMarker(itemNo); }

bool TPGEditPGData::IsFullLine(int itemNo) const { return Edits().IsFullLine(itemNo); }

bool TPGEditPGData::IsEmptyText(int itemNo) const { return Edits().IsEmptyText(itemNo); }

bool TPGEditPGData::IsProtected(int itemNo, TPGProtectOption option) const {
  return Edits().IsProtected(itemNo, option);
}

bool TPGEditPGData::ParaIsReadOnly(int itemNo) const { return Edits().ParaIsReadOnly(itemNo); }

bool TPGEditPGData::CanConcatenate(int itemNo) const { return Edits().CanConcatenate(itemNo); }

std::string TPGEditPGData::Encode(std::u16string_view text, int styleNo) const { return Edits().Encode(text, styleNo); }

TPGItemEntry TPGEditPGData::NewTextEntry(int styleNo, int paraNo, std::string bytes) const {
  return Edits().NewTextEntry(styleNo, paraNo, std::move(bytes));
}

TPGItemFlags TPGEditPGData::PlaceFlags(TPGItemFlags place, const TCustomPGItemInfo& item) {
  return TPGDocumentEdits::PlaceFlags(place, item);
}

// ---- positions

TPGItemPosition TPGEditPGData::Clamped(TPGItemPosition p) const {
  if (CountItems() == 0) return {0, 0};
  p.Item = std::clamp(p.Item, 0, CountItems() - 1);
  p.Offset = std::clamp(p.Offset, FirstOffset(p.Item), EndOffset(p.Item));
  return p;
}

TPGItemPosition TPGEditPGData::Normalized(TPGItemPosition p) const {
  p = Clamped(p);
  if (CountItems() == 0) return p;
  // A list marker has no stop before it.
  if (IsMarker(p.Item) && p.Offset == 0) p.Offset = 1;
  // Between two items of a line there is one stop, the end of the first, unless their
  // directions differ: then the two ends lie apart on the screen.
  if (p.Offset == FirstOffset(p.Item) && p.Item > 0 && ItemAt(p.Item).HasFlag(pgifContinuesPara) &&
      DirectionOf(p.Item) == DirectionOf(p.Item - 1))
    p = {p.Item - 1, EndOffset(p.Item - 1)};
  return p;
}

void TPGEditPGData::SetCaret(int item, int offset) {
  UndoStack.EndTypingRun();
  caret_ = anchor_ = Normalized({item, offset});
  upDownX_ = -1;
  ShowSelection();
}

void TPGEditPGData::SetSelection(int anchorItem, int anchorOffset, int caretItem, int caretOffset) {
  UndoStack.EndTypingRun();
  anchor_ = Normalized({anchorItem, anchorOffset});
  caret_ = Normalized({caretItem, caretOffset});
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
  if (!ItemToDrawPosition(caret_.Item, caret_.Offset, cd, co)) {
    Deselect();
    return;
  }
  // Without a selection both ends stand at the caret: a mouse drag starts from there.
  if (HasSelection() && ItemToDrawPosition(anchor_.Item, anchor_.Offset, ad, ao)) SetSelectionBounds(ad, ao, cd, co);
  else SetSelectionBounds(cd, co, cd, co);
}

// ---- active styles

void TPGEditPGData::SetActiveTextStyleNo(int styleNo) {
  if (styleNo == activeTextStyle_) return;
  // What is typed next looks different: another step.
  UndoStack.EndTypingRun();
  activeTextStyle_ = styleNo;
  if (OnCurTextStyleChanged) OnCurTextStyleChanged();
}

void TPGEditPGData::SetActiveParaStyleNo(int styleNo) {
  if (styleNo == activeParaStyle_) return;
  UndoStack.EndTypingRun();
  activeParaStyle_ = styleNo;
  if (OnCurParaStyleChanged) OnCurParaStyleChanged();
}

int TPGEditPGData::CaretDrawItemIndex() const {
  int d = -1, offset = 0;
  if (!IsFormatted() || CountItems() == 0 || !ItemToDrawPosition(caret_.Item, caret_.Offset, d, offset)) return -1;
  return d;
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
  caret_ = Normalized(caret_);
  anchor_ = Normalized(anchor_);
  if (!keepStyles) {
    SetActiveParaStyleNo(ParaOf(caret_.Item));
    // The style of the text at the caret; with a backward selection ending a line, the
    // next line's first item when it goes on in the paragraph.
    int item = caret_.Item;
    if (HasSelection() && caret_ < anchor_ && caret_.Offset == EndOffset(item) && item + 1 < CountItems() &&
        ItemAt(item + 1).HasFlag(pgifContinuesPara))
      ++item;
    if (ItemAt(item).IsText()) {
      const int style = EffectiveStyleOf(item);  // never the raw paragraph-default number
      if (IsProtected(item, pgprDoNotAutoSwitch)) {
        const TPGStyle* sheet = GetStyle();
        const bool lastProtected = sheet && sheet->TextStyles.IsValidIndex(lastAutoTextStyle_) &&
                                   sheet->TextStyles[lastAutoTextStyle_].Protection.Contains(pgprDoNotAutoSwitch);
        if (!lastProtected) SetActiveTextStyleNo(lastAutoTextStyle_);
      } else {
        SetActiveTextStyleNo(style);
        lastAutoTextStyle_ = style;
      }
    }
  }
  ShowSelection();
  // A link at the caret shows as hovered.
  const bool linkShown = !EditorOptions.Contains(pgoNoCaretHighlightJumps) &&
                         ItemAt(caret_.Item).QueryStyledTrait(pgstJump, GetStyle()) && !IsEmptyText(caret_.Item);
  Control().SetCaretLinkItem(linkShown ? caret_.Item : -1);
  int x = 0, top = 0, height = 0, first = 0, last = 0;
  if (CaretGeometry(x, top, height, first, last)) {
    const int caretHeight = std::min(height + 2, 1000);
    if (scrollIntoView) {
      const int view = VerticalScrollPosition(), area = LayoutSettings().AreaHeight;
      // Near the document's start everything above it shows too (the page view's sheet).
      if (top < view + 5) ScrollToPosition(top > 5 ? top - 5 : -kMaxCoord);
      else if (top + caretHeight > view + area - 5) ScrollToPosition(std::max(0, top + caretHeight - area + 5));
    }
    // Placed where the window shows it after any scrolling above.
    const int y = top - VerticalScrollPosition();
    caretRect_ =
        TRect{x - Control().DocumentLeftInWindow(), y, x - Control().DocumentLeftInWindow() + 1, y + caretHeight};
  }
  if (OnCaretMove) OnCaretMove();
}

// ---- recording

void TPGEditPGData::RecordUndo(std::unique_ptr<TPGUndoInfo> record) { editor_.Record(*this, std::move(record)); }

void TPGEditPGData::OpenUndoGroup(TPGUndoGroupKind kind) {
  // Any other operation ends the typing before it (a refused one too: its empty group goes).
  UndoStack.EndTypingRun();
  editor_.SetRecordTarget(UndoStack.OpenGroup(kind, caret_.Item, caret_.Offset, anchor_.Item, anchor_.Offset)
                              ? TPGRecordTarget::Undo
                              : TPGRecordTarget::None);
}

std::uint64_t TPGEditPGData::TickCount() const {
  const IHost* host = Control().Host();
  return host ? host->TickCount() : 0;
}

bool TPGEditPGData::RunOperation(TPGUndoGroupKind kind, const std::function<bool()>& change) {
  EnsureDocumentNotEmpty();
  OpenUndoGroup(kind);
  ++UndoStack.GroupNesting;
  bool done = false;
  try {
    done = change();
  } catch (...) {
    --UndoStack.GroupNesting;
    FinishEdit(true);
    throw;
  }
  --UndoStack.GroupNesting;
  FinishEdit(done);
  return done ? true : Refuse();
}

bool TPGEditPGData::Refuse() {
  SignalRefusal();
  return false;
}

void TPGEditPGData::FinishEdit(bool changed, bool clearRedo) {
  // Whatever changed is laid out again (nothing when nothing did), so that the layout never
  // lags behind the items it describes.
  if (IsFormatted()) FormatChanged();
  // Any change since the last operation ended counts, whatever the operation reported: redo
  // must never replay onto a document it does not know.
  changed = changed || Revision() != finishedRevision_;
  finishedRevision_ = Revision();
  if (changed && clearRedo) RedoStack.Clear();
  lastChangeClearedRedo_ = changed && clearRedo;
  UndoStack.RemoveEmptyLast();
  caret_ = Normalized(caret_);
  anchor_ = Normalized(anchor_);
  UpdateCaret(true, false);
  if (changed && OnChange) OnChange();
}

// ---- the recorded primitives, on this document

void TPGEditPGData::DoInsertItems(int p, std::vector<TPGItemEntry> entries) {
  editor_.InsertItems(*this, p, std::move(entries));
}

void TPGEditPGData::DoDeleteItems(int first, int count) { editor_.DeleteItems(*this, first, count); }

void TPGEditPGData::DoInsertSubstring(int itemNo, int position, std::string_view bytes) {
  editor_.InsertSubstring(*this, itemNo, position, bytes);
}

void TPGEditPGData::DoDeleteSubstring(int itemNo, int position, int charCount) {
  editor_.DeleteSubstring(*this, itemNo, position, charCount);
}

void TPGEditPGData::DoSetProps(int itemNo, const TPGItemProps& props, TPGUndoAction kind) {
  editor_.SetProps(*this, itemNo, props, kind);
}

void TPGEditPGData::DoSetTag(int itemNo, TPGTag tag) { editor_.SetTag(*this, itemNo, std::move(tag)); }

void TPGEditPGData::DoSetParaNumbers(int first, const std::vector<int>& numbers) {
  editor_.SetParaNumbers(*this, first, numbers);
}

void TPGEditPGData::DoChangeText(int itemNo, std::string text) { editor_.ChangeText(*this, itemNo, std::move(text)); }

void TPGEditPGData::DoTypeCharacter(int itemNo, int position, std::string_view bytes) {
  editor_.TypeCharacter(*this, itemNo, position, bytes);
}

void TPGEditPGData::SplitTextItem(int itemNo, int offset) { editor_.SplitTextItem(*this, itemNo, offset); }

void TPGEditPGData::JoinSplitItem(int itemNo) { editor_.JoinSplitItem(*this, itemNo); }

// ---- undo and redo

bool TPGEditPGData::UndoLastGroup(TPGUndoList& from, TPGUndoList& to, TPGRecordTarget target) {
  if (from.Empty()) throw EPagoraError(msg::UndoBufferEmpty);
  // Typing after an undo or a redo is a step of its own.
  UndoStack.EndTypingRun();
  TPGUndoInfos& group = from.Last();
  const bool typing = group.Records.size() == 1 && group.Records.front()->Kind() == pguaTyping;
  const TPGItemPosition groupCaret{group.GroupCaretItem, group.GroupCaretOffset};
  // Formatting is undone and redone over the selection it applied to; other steps leave
  // the caret where they began.
  const TPGItemPosition groupAnchor =
      IsFormattingGroup(group.GroupKind) ? TPGItemPosition{group.GroupAnchorItem, group.GroupAnchorOffset} : groupCaret;
  if (!typing) {
    to.OpenGroup(group.GroupKind, caret_.Item, caret_.Offset, anchor_.Item, anchor_.Offset);
    // The inverse of a compound operation is one group too.
    ++to.GroupNesting;
  }
  const TPGRecordTarget saved = editor_.RecordTarget();
  editor_.SetRecordTarget(target);
  editor_.ForgetTypingPlace();
  anchor_ = caret_;
  try {
    for (auto it = group.Records.rbegin(); it != group.Records.rend(); ++it) (*it)->Undo(editor_);
  } catch (...) {
    editor_.SetRecordTarget(saved);
    if (!typing) --to.GroupNesting;
    throw;
  }
  editor_.SetRecordTarget(saved);
  if (!typing) {
    --to.GroupNesting;
    // A step whose inverse recorded nothing (a cell's history handed back to its editor)
    // leaves no empty group to hide the steps before it.
    to.RemoveEmptyLast();
  }
  bool keep = false;
  if (typing) {
    if (auto* t = dynamic_cast<TPGUndoTypingInfo*>(group.Records.front().get())) keep = t->CharCount > 0;
    else if (auto* r = dynamic_cast<TPGRedoTypingInfo*>(group.Records.front().get())) keep = !r->Text.empty();
    const TPGTypingPlace& place = editor_.LastTypingPlace();
    if (place.Item >= 0 && place.Document.IsRoot()) caret_ = anchor_ = {place.Item, place.Offset};
  } else {
    caret_ = groupCaret;
    anchor_ = groupAnchor;
  }
  if (!keep) from.DeleteLast();
  if (IsFormatted() && from.NoReformatCount <= 0) FormatChanged();
  finishedRevision_ = Revision();
  caret_ = Normalized(caret_);
  anchor_ = Normalized(anchor_);
  upDownX_ = -1;
  UpdateCaret(true, false);
  lastChangeClearedRedo_ = false;
  if (OnChange) OnChange();
  return true;
}

bool TPGEditPGData::Undo() {
  if (!UndoStack.UndoAvailable()) return false;
  return UndoLastGroup(UndoStack, RedoStack, TPGRecordTarget::Redo);
}

bool TPGEditPGData::Redo() {
  if (!RedoStack.UndoAvailable()) return false;
  return UndoLastGroup(RedoStack, UndoStack, TPGRecordTarget::Undo);
}

void TPGEditPGData::SetUndoGroupMode(TPGUndoGroupMode mode) {
  if (mode == undoGroupMode_) return;
  UndoStack.EndTypingRun();
  undoGroupMode_ = mode;
}

void TPGEditPGData::ClearUndoHistory() {
  UndoStack.Clear();
  RedoStack.Clear();
}

void TPGEditPGData::Clear() {
  ClearUndoHistory();
  TPagoraPGData::Clear();
  caret_ = anchor_ = {};
  lastAutoTextStyle_ = 0;
  activeParaStyle_ = 0;
  activeTextStyle_ = 0;
  upDownX_ = -1;
}

// ---- structure helpers

void TPGEditPGData::SetStartsPara(int n, bool starts, int paraNo, bool lineBreak) {
  Edits().SetStartsPara(n, starts, paraNo, lineBreak);
}

void TPGEditPGData::SpreadParaStyle(int n) { Edits().SpreadParaStyle(n); }

bool TPGEditPGData::MergeWithNext(int n) { return Edits().MergeWithNext(n); }

void TPGEditPGData::MergeAround(int first, int last) { Edits().MergeAround(first, last); }

void TPGEditPGData::RemoveMarkerOfPara(int n) { Edits().RemoveMarkerOfPara(n); }

void TPGEditPGData::InsertMarkerCopy(int markerItem, int at) { Edits().InsertMarkerCopy(markerItem, at); }

void TPGEditPGData::EnsureDocumentNotEmpty() {
  if (CountItems() > 0 || !GetStyle()) return;
  const TPGRecordTarget saved = editor_.RecordTarget();
  editor_.SetRecordTarget(TPGRecordTarget::None);
  std::vector<TPGItemEntry> entries;
  entries.push_back(NewTextEntry(activeTextStyle_, activeParaStyle_, {}));
  DoInsertItems(0, std::move(entries));
  editor_.SetRecordTarget(saved);
  if (IsFormatted()) FormatChanged();
  else if (FormattingCanvas()) Format();
  caret_ = anchor_ = {0, 1};
}

}  // namespace pagora
