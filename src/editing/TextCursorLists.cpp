// List operations on the selected paragraphs: applying a list, removing it, changing levels
// (by Tab at a list paragraph's start too). Each is one undoable step made of recorded
// insertions, removals and property changes.
#include <algorithm>

#include "editing/TextCursor.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"

namespace pagora {

std::vector<int> TPGTextCursor::SelectedParagraphStarts() const {
  std::vector<int> starts;
  if (CountItems() == 0) return starts;
  const int last = SelectionEnd().Item;
  for (int p = ParaFirstItem(SelectionStart().Item); p <= last && p < CountItems(); p = ParaLastItem(p) + 1)
    starts.push_back(p);
  return starts;
}

void TPGTextCursor::ReplaceMarker(int p, const std::function<void(TPGMarkerItemInfo&)>& change) {
  std::unique_ptr<TCustomPGItemInfo> copy = CopyItem(ItemAt(p), &doc_, true);
  change(static_cast<TPGMarkerItemInfo&>(*copy));
  std::vector<TPGItemEntry> entries(1);
  entries[0].Item = std::move(copy);
  entries[0].Text = doc_.TextOf(p);
  DoDeleteItems(p, 1);
  DoInsertItems(p, std::move(entries));
}

bool TPGTextCursor::ApplyList(int listStyle, int level, int restartValue, bool restart) {
  const TPGStyle* sheet = GetStyle();
  if (!sheet || !sheet->ListStyles.IsValidIndex(listStyle)) return false;
  const TPGItemPosition anchor = Anchor, caret = Position;
  return RunOperation(pgukList, [&] {
    const std::vector<int> starts = SelectedParagraphStarts();
    std::vector<int> insertedAt;  // in the numbering before the operation
    // From the last paragraph back, so that the item numbers still to come stay valid.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      const int p = *it;
      if (ItemAt(p).QueryTrait(pgitFullWidth) || ParaIsReadOnly(p)) continue;
      if (IsMarker(p)) {
        ReplaceMarker(p, [&](TPGMarkerItemInfo& m) {
          m.ListStyleNo = listStyle;
          m.LevelNo = level;
          m.RestartValue = restartValue;
          m.RestartNumbering = restart;
        });
        continue;
      }
      auto marker = std::make_unique<TPGMarkerItemInfo>(&doc_, restart, restartValue, level, listStyle);
      TPGItemProps first = PropsOf(p);
      marker->ParaNo = first.ParaNo;
      marker->SetFlag(pgifPageBreakBefore, first.Flags.Contains(pgifPageBreakBefore));
      first.Flags.Include(pgifContinuesPara).Exclude(pgifPageBreakBefore).Exclude(pgifLineBreakBefore);
      std::vector<TPGItemEntry> entries(1);
      entries[0].Item = std::move(marker);
      DoInsertItems(p, std::move(entries));
      DoSetProps(p + 1, first, pguaPara);
      insertedAt.push_back(p);
    }
    // The selection keeps its text: each marker put before it moves it on by one item.
    auto shifted = [&](TPGItemPosition pos) {
      const auto before = std::count_if(insertedAt.begin(), insertedAt.end(), [&](int p) { return p <= pos.Item; });
      return TPGItemPosition{pos.Item + static_cast<int>(before), pos.Offset};
    };
    Anchor = Clamped(shifted(anchor));
    Position = Clamped(shifted(caret));
    RenumberLists();
    return !starts.empty();
  });
}

bool TPGTextCursor::RemoveLists() {
  return RunOperation(pgukList, [&] {
    const std::vector<int> starts = SelectedParagraphStarts();
    bool removed = false;
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      const int p = *it;
      if (!IsMarker(p) || ParaIsReadOnly(p)) continue;
      const bool pageBreak = ItemAt(p).HasFlag(pgifPageBreakBefore);
      DoDeleteItems(p, 1);
      // The marker's text now begins the paragraph (a marker is never alone).
      if (p < CountItems() && !ItemAt(p).StartsPara()) {
        TPGItemProps props = PropsOf(p);
        props.Flags.Exclude(pgifContinuesPara).Exclude(pgifLineBreakBefore).Set(pgifPageBreakBefore, pageBreak);
        DoSetProps(p, props, pguaPara);
      }
      if (Position.Item > p) --Position.Item;
      else if (Position.Item == p) Position = {p, FirstOffset(std::min(p, CountItems() - 1))};
      if (Anchor.Item > p) --Anchor.Item;
      else if (Anchor.Item == p) Anchor = {p, FirstOffset(std::min(p, CountItems() - 1))};
      removed = true;
    }
    Position = Clamped(Position);
    Anchor = Clamped(Anchor);
    RenumberLists();
    return removed;
  });
}

std::vector<int> TPGTextCursor::ListParagraphsAtTab() const {
  if (CountItems() == 0) return {};
  // Where a list paragraph's text begins: on its marker or just after it.
  auto atListStart = [&](TPGItemPosition p) {
    const int first = ParaFirstItem(p.Item);
    return IsMarker(first) && (p.Item == first || (p.Item == first + 1 && p.Offset == FirstOffset(p.Item)));
  };
  const TPGItemPosition start = SelectionStart(), end = SelectionEnd();
  if (!atListStart(start)) return {};
  const int firstPara = ParaFirstItem(start.Item);
  if (!HasSelection()) return {firstPara};
  // The selection ends with a paragraph's end, or where the next list paragraph's text
  // begins (as Shift+Down leaves it): that paragraph is not part of it.
  int lastPara = ParaFirstItem(end.Item);
  if (atListStart(end)) {
    if (lastPara == firstPara) return {};
    lastPara = ParaFirstItem(lastPara - 1);
  } else if (end.Item != ParaLastItem(end.Item) || end.Offset != EndOffset(end.Item)) {
    return {};
  }
  std::vector<int> starts;
  for (int p = firstPara; p <= lastPara; p = ParaLastItem(p) + 1) {
    if (!IsMarker(p)) return {};
    starts.push_back(p);
  }
  return starts;
}

bool TPGTextCursor::ChangeListLevels(int delta) { return ChangeListLevels(delta, SelectedParagraphStarts()); }

bool TPGTextCursor::ChangeListLevels(int delta, const std::vector<int>& paraStarts) {
  const TPGStyle* sheet = GetStyle();
  if (!sheet) return false;
  return RunOperation(pgukList, [&] {
    bool changed = false;
    for (int p : paraStarts) {
      if (p < 0 || p >= CountItems()) continue;
      if (!IsMarker(p) || ParaIsReadOnly(p)) continue;
      const auto& marker = static_cast<const TPGMarkerItemInfo&>(ItemAt(p));
      if (!sheet->ListStyles.IsValidIndex(marker.ListStyleNo)) continue;
      const int levels = static_cast<int>(sheet->ListStyles[marker.ListStyleNo].Levels.size());
      const int level = std::clamp(marker.LevelNo + delta, 0, std::max(levels - 1, 0));
      if (level == marker.LevelNo) continue;
      ReplaceMarker(p, [level](TPGMarkerItemInfo& m) { m.LevelNo = level; });
      changed = true;
    }
    RenumberLists();
    return changed;
  });
}

}  // namespace pagora
