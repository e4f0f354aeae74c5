// The cursor's deleting: the selection, Delete and Backspace, with the paragraphs they join.
#include <algorithm>

#include "editing/TextCursor.h"
#include "model/PGStyle.h"
#include "model/ParagraphRules.h"
#include "platform/TextServices.h"

namespace pagora {

bool TPGTextCursor::CanDeleteSelection() const {
  if (!HasSelection()) return true;
  const TPGItemPosition from = SelectionStart(), to = SelectionEnd();
  for (int n = from.Item + 1; n < to.Item; ++n)
    if (IsProtected(n, pgprDeleteProtect)) return false;
  // The end items: cut text must not be modify-protected, whole items not delete-protected.
  const auto endAllowed = [&](int item, bool whole) {
    return whole ? !IsProtected(item, pgprDeleteProtect) : !IsProtected(item, pgprModifyProtect);
  };
  if (from.Item == to.Item) {
    const bool whole = from.Offset == FirstOffset(from.Item) && to.Offset == EndOffset(to.Item);
    if (!endAllowed(from.Item, whole)) return false;
  } else {
    if (from.Offset < EndOffset(from.Item) && !endAllowed(from.Item, from.Offset == FirstOffset(from.Item)))
      return false;
    if (to.Offset > FirstOffset(to.Item) && !endAllowed(to.Item, to.Offset == EndOffset(to.Item))) return false;
  }
  // A read-only paragraph may be touched only at its boundaries.
  if (ParaIsReadOnly(from.Item)) {
    const int first = ParaFirstItem(from.Item);
    const bool atStart = from.Item == first && from.Offset == FirstOffset(first);
    const bool atEnd = from.Item == ParaLastItem(from.Item) && from.Offset == EndOffset(from.Item);
    if (!atStart && !atEnd) return false;
  }
  if (ParaIsReadOnly(to.Item)) {
    const int last = ParaLastItem(to.Item);
    const bool atEnd = to.Item == last && to.Offset == EndOffset(last);
    const bool atStart = to.Item == ParaFirstItem(to.Item) && to.Offset == FirstOffset(to.Item);
    if (!atStart && !atEnd) return false;
  }
  const TPGStyle* style = GetStyle();
  return !(style && style->ParaStyles.IsValidIndex(paraStyle_) &&
           style->ParaStyles[paraStyle_].Options.Contains(pgpaoReadOnly));
}

bool TPGTextCursor::DeleteRange(TPGItemPosition from, TPGItemPosition to) {
  if (to < from) std::swap(from, to);
  if (from == to || CountItems() == 0) return false;
  const int a = from.Item, b = to.Item;
  const int aParaFirst = ParaFirstItem(a), bParaLast = ParaLastItem(b);
  const int aParaNo = ParaOf(ParaFirstItem(a));
  const int aStyle = ItemAt(a).IsText() ? ItemAt(a).StyleNo : textStyle_;
  const TPGItemFlags aParaFlags = ItemAt(aParaFirst).Flags();
  TPGItemFlags bParaFlags = ItemAt(ParaFirstItem(b)).Flags();
  bParaFlags.Set(pgifLineBreakBefore, false);

  // What goes: whole items from..to, cut text at the ends.
  const bool aWhole = from.Offset == FirstOffset(a) && (a != b || to.Offset == EndOffset(b));
  const bool bWhole = a != b && to.Offset == EndOffset(b);
  if (a == b) {
    if (!aWhole) {
      if (ItemAt(a).IsText()) DoDeleteSubstring(a, from.Offset, to.Offset - from.Offset);
      Position = Anchor = from;
      return true;
    }
  } else {
    if (!bWhole && ItemAt(b).IsText() && to.Offset > FirstOffset(b)) DoDeleteSubstring(b, 1, to.Offset - 1);
  }
  const int removeFirst = aWhole ? a : a + 1;
  const int removeLast = a == b ? a : (bWhole ? b : b - 1);
  if (!aWhole && ItemAt(a).IsText() && from.Offset < EndOffset(a))
    DoDeleteSubstring(a, from.Offset, EndOffset(a) - from.Offset);
  if (removeLast >= removeFirst) DoDeleteItems(removeFirst, removeLast - removeFirst + 1);

  // The items on either side of the cut, and whether each kept a part of its paragraph.
  const int removed = std::max(0, removeLast - removeFirst + 1);
  const int left = aWhole ? a - 1 : a;  // -1: none
  const int right = left + 1 < CountItems() ? left + 1 : -1;
  const int rightOriginal = right < 0 ? -1 : right + removed;
  const bool fromKept = left >= 0 && left >= aParaFirst;
  const bool toKept = right >= 0 && rightOriginal <= bParaLast;
  TPGItemPosition cut{0, 0};
  if (fromKept && toKept) {
    if (MustStartPara(&ItemAt(left), ItemAt(right))) {
      // After an item on its own line the rest stays a paragraph, as its own was.
      if (!ItemAt(right).StartsPara()) {
        TPGItemProps props = PropsOf(right);
        props.Flags = TPGDocumentEdits::PlaceFlags(bParaFlags, ItemAt(right));
        DoSetProps(right, props, pguaNewLine);
      }
    } else {
      // The rest of the last paragraph joins the first (it may continue already, when the
      // item that started its paragraph went), taking the first paragraph's style.
      if (!ItemAt(right).HasFlag(pgifContinuesPara)) Edits().SetStartsPara(right, false, ParaOf(left));
      Edits().SpreadParaStyle(left);
    }
    cut = {left, EndOffset(left)};
  } else if (fromKept) {
    cut = {left, EndOffset(left)};
  } else if (toKept) {
    if (!ItemAt(right).StartsPara()) {
      TPGItemProps props = PropsOf(right);
      props.Flags = TPGDocumentEdits::PlaceFlags(aParaFlags, ItemAt(right));
      props.ParaNo = ItemAt(right).ParaNo;
      DoSetProps(right, props, pguaNewLine);
    }
    cut = {right, FirstOffset(right)};
  } else {
    // The paragraph lost everything but its mark: it stays, empty.
    const int at = left + 1;
    TPGItemEntry entry = NewTextEntry(aStyle, aParaNo, {});
    entry.Item->SetFlag(pgifPageBreakBefore, aParaFlags.Contains(pgifPageBreakBefore));
    std::vector<TPGItemEntry> entries;
    entries.push_back(std::move(entry));
    DoInsertItems(at, std::move(entries));
    cut = {at, 1};
  }
  // A marker keeps a text item after it.
  if (cut.Item >= 0 && IsMarker(cut.Item) &&
      (cut.Item + 1 >= CountItems() || !ItemAt(cut.Item + 1).HasFlag(pgifContinuesPara))) {
    TPGItemEntry entry = NewTextEntry(aStyle, ParaOf(cut.Item), {});
    entry.Item->SetFlag(pgifContinuesPara, true);
    std::vector<TPGItemEntry> entries;
    entries.push_back(std::move(entry));
    DoInsertItems(cut.Item + 1, std::move(entries));
    cut = {cut.Item + 1, 1};
  }
  // Neighbours that may be one item become one; the caret stays at the seam.
  if (cut.Item >= 0 && ItemAt(cut.Item).IsText() && cut.Offset == EndOffset(cut.Item)) {
    const int length = ItemLength(cut.Item);
    const bool leftEmpty = length == 0;
    if (Edits().MergeWithNext(cut.Item))
      cut = leftEmpty ? TPGItemPosition{cut.Item, 1} : TPGItemPosition{cut.Item, length + 1};
  } else if (cut.Item > 0 && cut.Offset == FirstOffset(cut.Item) && ItemAt(cut.Item).HasFlag(pgifContinuesPara)) {
    const int length = ItemAt(cut.Item - 1).IsText() ? ItemLength(cut.Item - 1) : 0;
    if (Edits().MergeWithNext(cut.Item - 1)) cut = {cut.Item - 1, length + 1};
  }
  Position = Anchor = Clamped(cut);
  return true;
}

bool TPGTextCursor::DeleteSelection() {
  if (!HasSelection()) return true;
  if (!CanDeleteSelection()) return Refuse();
  OpenUndoGroup(pgukDelete);
  const bool changed = DeleteRange(SelectionStart(), SelectionEnd());
  EnsureDocumentNotEmpty();
  Finish(changed);
  return true;
}

bool TPGTextCursor::DeleteForward(bool ctrl) {
  if (HasSelection()) return DeleteSelection();
  EnsureDocumentNotEmpty();
  const TPGItemPosition p = Normalized(Position);
  if (ParaIsReadOnly(p.Item)) return Refuse();
  TPGItemPosition to = p;
  if (p.Offset < EndOffset(p.Item)) {
    if (!ItemAt(p.Item).IsText()) to.Offset = 1;
    else to.Offset = ctrl ? Edits().WordStartAfter(p.Item, p.Offset) : Edits().ClusterAfter(p.Item, p.Offset);
    if (IsProtected(p.Item, pgprModifyProtect) || (!ItemAt(p.Item).IsText() && IsProtected(p.Item, pgprDeleteProtect)))
      return Refuse();
  } else {
    const int next = p.Item + 1;
    if (next >= CountItems()) {
      // At the document's end only an empty paragraph goes, as Backspace would take it.
      return IsEmptyText(p.Item) && p.Item > 0 ? DeleteBackward(false) : false;
    }
    if (IsFullLine(p.Item) || IsFullLine(next)) {
      MoveTo({next, FirstOffset(next)});
      if (OnMovedWithoutEdit) OnMovedWithoutEdit();
      return false;
    }
    if (ItemAt(next).HasFlag(pgifContinuesPara)) {
      // The next character, or the next item, on the same line.
      if (!ItemAt(next).IsText()) {
        if (IsProtected(next, pgprDeleteProtect)) return Refuse();
        to = {next, 1};
      } else if (ItemLength(next) == 0) {
        to = {next, 1};
      } else {
        if (IsProtected(next, pgprModifyProtect)) return Refuse();
        to = {next, ctrl ? Edits().WordStartAfter(next, 1) : Edits().ClusterAfter(next, 1)};
      }
    } else {
      if (ParaIsReadOnly(next)) return Refuse();
      to = {next, FirstOffset(next)};  // the paragraph end: the next paragraph joins this one
      if (IsMarker(next)) to.Offset = 1;
    }
  }
  OpenUndoGroup(pgukDelete);
  const bool changed = DeleteRange(p, to);
  Finish(changed);
  return changed;
}

bool TPGTextCursor::DeleteBackward(bool ctrl) {
  if (HasSelection()) return DeleteSelection();
  EnsureDocumentNotEmpty();
  TPGItemPosition p = Normalized(Position);
  // At the start of an item inside a line (where directions change) what goes is the end of
  // the item before.
  if (p.Offset == FirstOffset(p.Item) && p.Item > 0 && ItemAt(p.Item).HasFlag(pgifContinuesPara))
    p = {p.Item - 1, EndOffset(p.Item - 1)};
  if (ParaIsReadOnly(p.Item)) return Refuse();
  TPGItemPosition from = p;
  if (p.Offset > FirstOffset(p.Item) && !IsMarker(p.Item)) {
    if (!ItemAt(p.Item).IsText()) {
      if (IsProtected(p.Item, pgprDeleteProtect)) return Refuse();
      from.Offset = 0;
    } else {
      if (IsProtected(p.Item, pgprModifyProtect)) return Refuse();
      from.Offset = ctrl ? Edits().WordStartBefore(p.Item, p.Offset) : Edits().ClusterBefore(p.Item, p.Offset);
    }
  } else {
    // At the start of a paragraph (just after its marker: the marker goes, ending the
    // list) or of a line in it.
    const int first = p.Item;
    if (IsMarker(first)) {
      OpenUndoGroup(pgukDelete);
      Edits().RemoveMarkerOfPara(first);
      Position = Anchor = {first, FirstOffset(first)};
      Finish(true);
      return true;
    }
    if (first == 0) return false;
    const int prev = first - 1;
    if (IsFullLine(prev) || IsFullLine(first)) {
      MoveTo({prev, EndOffset(prev)});
      if (OnMovedWithoutEdit) OnMovedWithoutEdit();
      return false;
    }
    if (ParaIsReadOnly(prev)) return Refuse();
    from = {prev, EndOffset(prev)};
  }
  OpenUndoGroup(pgukDelete);
  const bool changed = DeleteRange(from, p);
  Finish(changed);
  return changed;
}

}  // namespace pagora
