// The cursor's place and styles, and how its edits become undo steps.
#include "editing/TextCursor.h"

#include <algorithm>

#include "model/PGStyle.h"

namespace pagora {

TPGTextCursor::TPGTextCursor(TPGDocumentEditor& editor, TCustomPGData& doc, TPGEditorOptions options)
    : Options(options), editor_(editor), doc_(doc) {}

// ---- the place

TPGItemPosition TPGTextCursor::Clamped(TPGItemPosition p) const {
  if (CountItems() == 0) return {0, 0};
  p.Item = std::clamp(p.Item, 0, CountItems() - 1);
  p.Offset = std::clamp(p.Offset, FirstOffset(p.Item), EndOffset(p.Item));
  return p;
}

TPGItemPosition TPGTextCursor::Normalized(TPGItemPosition p) const {
  p = Clamped(p);
  if (CountItems() == 0) return p;
  // A list marker has no stop before it.
  if (IsMarker(p.Item) && p.Offset == 0) p.Offset = 1;
  // Between two items of a line there is one stop, the end of the first, unless their
  // directions differ: then the two ends lie apart on the screen.
  if (p.Offset == FirstOffset(p.Item) && p.Item > 0 && ItemAt(p.Item).HasFlag(pgifContinuesPara) &&
      doc_.DirectionOf(p.Item) == doc_.DirectionOf(p.Item - 1))
    p = {p.Item - 1, EndOffset(p.Item - 1)};
  return p;
}

void TPGTextCursor::MoveTo(TPGItemPosition p) {
  // Typing somewhere else is another step.
  editor_.UndoStack.EndTypingRun();
  Position = Anchor = Normalized(p);
}

void TPGTextCursor::Select(TPGItemPosition anchor, TPGItemPosition position) {
  editor_.UndoStack.EndTypingRun();
  Anchor = Normalized(anchor);
  Position = Normalized(position);
}

void TPGTextCursor::SelectAll() {
  if (CountItems() == 0) return;
  Select({0, FirstOffset(0)}, {CountItems() - 1, EndOffset(CountItems() - 1)});
}

// ---- styles

void TPGTextCursor::SetTextStyleNo(int styleNo) {
  if (styleNo == textStyle_) return;
  // What is typed next looks different: another step.
  editor_.UndoStack.EndTypingRun();
  textStyle_ = styleNo;
  if (OnTextStyleChanged) OnTextStyleChanged();
}

void TPGTextCursor::SetParaStyleNo(int styleNo) {
  if (styleNo == paraStyle_) return;
  editor_.UndoStack.EndTypingRun();
  paraStyle_ = styleNo;
  if (OnParaStyleChanged) OnParaStyleChanged();
}

int TPGTextCursor::ValidTextStyle(int styleNo) const {
  const TPGStyle* style = GetStyle();
  return style && style->TextStyles.IsValidIndex(styleNo) ? styleNo : 0;
}

void TPGTextCursor::TakeStylesAtPosition() {
  if (CountItems() == 0) return;
  const TPGItemPosition p = Normalized(Position);
  SetParaStyleNo(ParaOf(p.Item));
  int item = p.Item;
  if (HasSelection() && Position < Anchor && p.Offset == EndOffset(item) && item + 1 < CountItems() &&
      ItemAt(item + 1).HasFlag(pgifContinuesPara))
    ++item;
  if (!ItemAt(item).IsText()) return;
  const int style = EffectiveStyleOf(item);  // never the raw paragraph-default number
  if (IsProtected(item, pgprDoNotAutoSwitch)) {
    const TPGStyle* sheet = GetStyle();
    const bool lastProtected = sheet && sheet->TextStyles.IsValidIndex(LastAutoTextStyle) &&
                               sheet->TextStyles[LastAutoTextStyle].Protection.Contains(pgprDoNotAutoSwitch);
    if (!lastProtected) SetTextStyleNo(LastAutoTextStyle);
  } else {
    SetTextStyleNo(style);
    LastAutoTextStyle = style;
  }
}

// ---- operations

void TPGTextCursor::EnsureDocumentNotEmpty() {
  if (CountItems() > 0 || !GetStyle()) return;
  // Not a change anyone undoes: an empty document shows this paragraph anyway.
  const TPGRecordTarget saved = editor_.RecordTarget();
  editor_.SetRecordTarget(TPGRecordTarget::None);
  std::vector<TPGItemEntry> entries;
  entries.push_back(NewTextEntry(textStyle_, paraStyle_, {}));
  DoInsertItems(0, std::move(entries));
  editor_.SetRecordTarget(saved);
  Position = Anchor = {0, 1};
  if (view_) view_->DocumentFilled();
  else if (IPGEditorOwner* owner = editor_.Owner(); owner && &doc_ == &editor_.Root()) owner->DocumentFilled();
}

void TPGTextCursor::OpenUndoGroup(TPGUndoGroupKind kind) {
  // Undo gives back this cursor's selection where it is shown or stands in the root; a
  // cursor nobody shows (in a closed cell) gives back the selection shown now.
  TPGPlace place;
  if (view_ || &doc_ == &editor_.Root()) place = Place();
  else if (IPGEditorOwner* owner = editor_.Owner()) place = owner->CurrentPlace();
  editor_.OpenGroup(kind, place);
}

bool TPGTextCursor::RunOperation(TPGUndoGroupKind kind, const std::function<bool()>& change) {
  EnsureDocumentNotEmpty();
  OpenUndoGroup(kind);
  ++editor_.UndoStack.GroupNesting;
  bool done = false;
  try {
    done = change();
  } catch (...) {
    --editor_.UndoStack.GroupNesting;
    Finish(true);
    throw;
  }
  --editor_.UndoStack.GroupNesting;
  Finish(done);
  return done ? true : Refuse();
}

void TPGTextCursor::Finish(bool changed, bool keepStyles) {
  if (view_) {
    view_->OperationFinished(changed, keepStyles);
    return;
  }
  if (&doc_ != &editor_.Root()) {
    // The root's owner normalizes only its own caret.
    Position = Normalized(Position);
    Anchor = Normalized(Anchor);
  }
  editor_.FinishOperation(changed, keepStyles);
}

bool TPGTextCursor::Refuse() {
  if (!view_) return editor_.Refuse();
  view_->OperationRefused();
  return false;
}

bool TPGTextCursor::ReplaceRange(TPGItemPosition from, TPGItemPosition to, std::u16string_view text) {
  Select(from, to);
  if (CountItems() > 0) {
    // The first replaced character's item: after an item's end, the next item of the line.
    TPGItemPosition first = Clamped(SelectionStart());
    if (first.Offset == EndOffset(first.Item) && first < SelectionEnd() && first.Item + 1 < CountItems() &&
        ItemAt(first.Item + 1).HasFlag(pgifContinuesPara))
      first = {first.Item + 1, FirstOffset(first.Item + 1)};
    SetParaStyleNo(ParaOf(first.Item));
    if (ItemAt(first.Item).IsText()) SetTextStyleNo(EffectiveStyleOf(first.Item));
  }
  if (text.empty()) return !HasSelection() || DeleteSelection();
  return InsertText(text);
}

}  // namespace pagora
