// The cursor's styles: text and paragraph styles applied to the selection.
#include <algorithm>

#include "editing/TextCursor.h"
#include "model/PGStyle.h"
#include "platform/CodePages.h"

namespace pagora {

// Counts characters from item base up to p: each text item adds its length and any other item 1,
// then the offset within p's item. With item 0 of 5 characters and p = {1, 3} where FirstOffset is
// 1, the result is 5 + 2 = 7.
std::int64_t TPGTextCursor::LinearOffset(int base, TPGItemPosition p) const {
  std::int64_t n = 0;
  for (int i = base; i < p.Item; ++i) n += ItemAt(i).IsText() ? ItemLength(i) : 1;
  return n + p.Offset - FirstOffset(p.Item);
}

// A count of n <= length stays in the item, so a boundary maps to the end of the earlier item;
// counts past the last item are capped at its length.
TPGItemPosition TPGTextCursor::PositionAtLinear(int base, std::int64_t n) const {
  for (int i = base; i < CountItems(); ++i) {
    const int length = ItemAt(i).IsText() ? ItemLength(i) : 1;
    if (n <= length || i + 1 == CountItems())
      return {i, FirstOffset(i) + static_cast<int>(std::min<std::int64_t>(n, length))};
    n -= length;
  }
  return {CountItems() - 1, EndOffset(CountItems() - 1)};
}

void TPGTextCursor::SelectAroundPosition(int from, int length) {
  if (CountItems() == 0) return;
  editor_.UndoStack.EndTypingRun();
  const TPGItemPosition caret = Normalized(Position);
  const int first = ParaFirstItem(caret.Item), last = ParaLastItem(caret.Item);
  const std::int64_t end = LinearOffset(first, {last, EndOffset(last)});
  const std::int64_t at = LinearOffset(first, caret);
  const std::int64_t a = std::clamp<std::int64_t>(at + from, 0, end);
  // Both ends are clamped to the caret's paragraph: caret at 4 of 10 characters, from -2 and
  // length 5 select 2 to 7.
  const std::int64_t b = std::clamp<std::int64_t>(a + std::max(length, 0), a, end);
  Anchor = Clamped(PositionAtLinear(first, a));
  Position = Clamped(PositionAtLinear(first, b));
}

bool TPGTextCursor::ConvertSelectedTextStyle(const TStyleConversion& convert) {
  EnsureDocumentNotEmpty();
  if (CountItems() == 0 || !convert) return false;
  const TPGStyle* style = GetStyle();
  const int active = ValidTextStyle(textStyle_);
  // The active style is remembered unless it may not be switched automatically.
  if (style && !style->TextStyles[active].Protection.Contains(pgprDoNotAutoSwitch)) LastAutoTextStyle = active;
  const int newActive = ValidTextStyle(convert(active, false));
  const std::uint64_t revision = doc_.Revision();
  bool changed = false;
  if (!HasSelection()) {
    const TPGItemPosition p = Normalized(Position);
    // Without a selection only an empty text item at the caret is converted.
    if (IsEmptyText(p.Item)) {
      const int ns = convert(EffectiveStyleOf(p.Item), true);
      if (ns != EffectiveStyleOf(p.Item)) {
        OpenUndoGroup(pgukTextStyle);
        Edits().ConvertItemStyle(p.Item, ns);
        changed = true;
      }
    }
  } else {
    OpenUndoGroup(pgukTextStyle);
    TPGItemPosition from = SelectionStart(), to = SelectionEnd();
    const bool forward = Anchor <= Position;
    // The base sits one item before the selection, so splits, which happen at or after it, leave
    // the linear offsets valid.
    const int base = std::max(0, from.Item - 1);
    const std::int64_t linearFrom = LinearOffset(base, from), linearTo = LinearOffset(base, to);
    // Only the selected parts change: partly selected items are split at the selection.
    if (ItemAt(to.Item).IsText() && to.Offset > 1 && to.Offset < EndOffset(to.Item) &&
        !IsProtected(to.Item, pgprModifyProtect)) {
      // The end is split first, so the start's item number stays valid.
      SplitTextItem(to.Item, to.Offset);
      changed = true;
    }
    if (ItemAt(from.Item).IsText() && from.Offset > 1 && from.Offset < EndOffset(from.Item) &&
        !IsProtected(from.Item, pgprModifyProtect)) {
      SplitTextItem(from.Item, from.Offset);
      from = {from.Item + 1, 1};
      ++to.Item;
      // When both ends were in one item the end offset moves into the second half: with the start
      // at 4 and the end at 8, the first half ends at 4 and the end becomes 8 - 3 = 5.
      if (to.Item == from.Item) to.Offset = to.Offset - (EndOffset(from.Item - 1) - 1);
      changed = true;
    }
    // A start at an item's end or an end at an item's first offset excludes that item.
    const int first = from.Offset == EndOffset(from.Item) && from.Item + 1 <= to.Item ? from.Item + 1 : from.Item;
    const int last = to.Offset == FirstOffset(to.Item) && to.Item - 1 >= first ? to.Item - 1 : to.Item;
    for (int n = first; n <= last; ++n) {
      if (!ItemAt(n).IsText()) continue;
      const int old = EffectiveStyleOf(n);
      const int ns = convert(old, true);
      if (ns == old || !style || !style->TextStyles.IsValidIndex(ns)) continue;
      Edits().ConvertItemStyle(n, ns);
      changed = true;
    }
    Edits().MergeAround(first, last);
    // The selection is rebuilt from linear offsets, so it survives the splits and merges, with its
    // direction kept.
    const TPGItemPosition a = PositionAtLinear(base, linearFrom), b = PositionAtLinear(base, linearTo);
    Anchor = forward ? a : b;
    Position = forward ? b : a;
  }
  SetTextStyleNo(newActive);
  // Counted as changed when anything was edited or the document's revision moved.
  Finish(changed || doc_.Revision() != revision, true);
  return true;
}

// Builds one paragraph number per item from the first selected paragraph to the last; convert is
// called at each paragraph start and items continuing a paragraph copy its number. Style-protected
// paragraphs and invalid results keep the old number.
bool TPGTextCursor::ApplyParaNumbers(const TParaStyleConversion& convert) {
  EnsureDocumentNotEmpty();
  if (CountItems() == 0) return false;
  const TPGStyle* style = GetStyle();
  const int first = ParaFirstItem(SelectionStart().Item), last = ParaLastItem(SelectionEnd().Item);
  std::vector<int> numbers;
  numbers.reserve(static_cast<std::size_t>(last - first + 1));
  int paraStyle = 0;
  for (int n = first; n <= last; ++n) {
    const int old = ParaOf(n);
    if (ItemAt(n).StartsPara()) {
      const bool protectedStyle = style && style->ParaStyles.IsValidIndex(old) &&
                                  style->ParaStyles[old].Options.Contains(pgpaoStyleProtect);
      paraStyle = protectedStyle ? old : convert(old);
      if (!style || !style->ParaStyles.IsValidIndex(paraStyle)) paraStyle = old;
    }
    numbers.push_back(paraStyle);
  }
  OpenUndoGroup(pgukParaStyle);
  DoSetParaNumbers(first, numbers);
  Finish(true);
  return true;
}

bool TPGTextCursor::SetSelectedParaStyle(int paraNo) {
  // Every selected paragraph gets paraNo, subject to the protection and validity rules of
  // ApplyParaNumbers.
  return ApplyParaNumbers([paraNo](int) { return paraNo; });
}

bool TPGTextCursor::ConvertSelectedParaStyle(const TParaStyleConversion& convert) {
  // A missing conversion changes nothing and returns false.
  return convert ? ApplyParaNumbers(convert) : false;
}

}  // namespace pagora
