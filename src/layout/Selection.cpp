// The selection of a formatted document: stored as drawing-item positions, ordered on
// demand, and carried across a format in item coordinates.
#include <algorithm>

#include "layout/CPGFData.h"
#include "model/PGItem.h"

namespace pagora {

// Offsets inside a drawing item differ by kind. A text run counts from 1, so offset 1 lies before
// its first character and Length + 1 after its last. Any other item uses 0 before and 1 after. A
// 5-character run gives 1 here and 6 from DrawOffsetAfter.
int TCustomPGFormattedData::DrawOffsetBefore(int drawItem) const {
  return ItemAt(DrawItem(drawItem).ItemNo).IsText() ? 1 : 0;
}

int TCustomPGFormattedData::DrawOffsetAfter(int drawItem) const {
  const TPGDrawLineInfo di = DrawItem(drawItem);
  return ItemAt(di.ItemNo).IsText() ? di.Length + 1 : 1;
}

// The anchor is stored as given and may lie after the end. NormalizedSelection puts the two ends
// in order when they are read.
void TCustomPGFormattedData::SetSelectionBounds(int anchorDraw, int anchorOffset, int endDraw, int endOffset) {
  selAnchorDraw_ = anchorDraw;
  selAnchorOffset_ = anchorOffset;
  selEndDraw_ = endDraw;
  selEndOffset_ = endOffset;
}

void TCustomPGFormattedData::GetSelectionBounds(int& anchorDraw, int& anchorOffset, int& endDraw,
                                                int& endOffset) const {
  anchorDraw = selAnchorDraw_;
  anchorOffset = selAnchorOffset_;
  endDraw = selEndDraw_;
  endOffset = selEndOffset_;
}

// If either end lies outside the drawing items, the default range is returned; this covers the -1
// that Deselect stores. Otherwise the earlier end comes first: anchor (4,2) and end (2,7) become
// start (2,7) and end (4,2).
TPGSelectionRange TCustomPGFormattedData::NormalizedSelection() const {
  const int count = DrawItemCount();
  if (selAnchorDraw_ < 0 || selEndDraw_ < 0 || selAnchorDraw_ >= count || selEndDraw_ >= count) return {};
  TPGSelectionRange r{selAnchorDraw_, selAnchorOffset_, selEndDraw_, selEndOffset_};
  if (r.StartDraw > r.EndDraw || (r.StartDraw == r.EndDraw && r.StartOffset > r.EndOffset)) {
    std::swap(r.StartDraw, r.EndDraw);
    std::swap(r.StartOffset, r.EndOffset);
  }
  return r;
}

bool TCustomPGFormattedData::SelectionExists() const {
  const TPGSelectionRange r = NormalizedSelection();
  if (r.StartDraw < 0) return false;
  if (r.StartDraw == r.EndDraw) return r.StartOffset != r.EndOffset;
  // Ends on the two sides of a boundary between drawing items select nothing.
  for (int d = r.StartDraw; d <= r.EndDraw; ++d) {
    const int from = d == r.StartDraw ? r.StartOffset : DrawOffsetBefore(d);
    const int to = d == r.EndDraw ? r.EndOffset : DrawOffsetAfter(d);
    // Ends at the junction of two items select nothing. With start (2,6) after a 5-character run
    // and end (3,1), draw 2 gives 6..6 and draw 3 gives 1..1, so the result is false.
    if (from != to) return true;
  }
  return false;
}

// A -1 drawing item puts both ends out of range, so NormalizedSelection yields the default range.
void TCustomPGFormattedData::Deselect() { SetSelectionBounds(-1, 0, -1, 0); }

void TCustomPGFormattedData::SelectAll() {
  const int count = DrawItemCount();
  if (count == 0) {
    Deselect();
    return;
  }
  // The selection runs from before the first drawing item to after the last one, using each item's
  // own offset convention.
  SetSelectionBounds(0, DrawOffsetBefore(0), count - 1, DrawOffsetAfter(count - 1));
}

// For a text run, the item offset is the run's Offset + drawOffset - 1, with drawOffset clamped to
// the run. With Offset 10 and Length 5, drawOffset 3 gives 12 and drawOffset 9 clamps to 6, giving
// 15. A non-text item gives 0 or 1.
bool TCustomPGFormattedData::DrawToItemPosition(int drawItem, int drawOffset, int& itemNo, int& itemOffset) const {
  if (drawItem < 0 || drawItem >= DrawItemCount()) return false;
  const TPGDrawLineInfo di = DrawItem(drawItem);
  itemNo = di.ItemNo;
  if (ItemAt(di.ItemNo).IsText()) itemOffset = di.Offset + std::clamp(drawOffset, 1, di.Length + 1) - 1;
  else itemOffset = std::clamp(drawOffset, 0, 1);
  return true;
}

// This is the reverse of DrawToItemPosition. It fails when the item number is out of range or the
// item has no drawing item.
bool TCustomPGFormattedData::ItemToDrawPosition(int itemNo, int itemOffset, int& drawItem, int& drawOffset) const {
  if (itemNo < 0 || itemNo >= CountItems()) return false;
  int d = FirstDrawItemOf(itemNo);
  if (d < 0) return false;
  if (!ItemAt(itemNo).IsText()) {
    drawItem = d;
    drawOffset = std::clamp(itemOffset, 0, 1);
    return true;
  }
  // The first run of the item that reaches the offset; past every run, the last one.
  const int count = DrawItemCount();
  // The runs of one item must follow each other. An offset on a run boundary goes to the end of
  // the earlier run: with runs (0,4) and (4,6), item offset 4 gives the first run at drawOffset 5.
  for (;; ++d) {
    const TPGDrawLineInfo di = DrawItem(d);
    const bool last = d + 1 >= count || DrawItem(d + 1).ItemNo != itemNo;
    if (itemOffset <= di.Offset + di.Length || last) {
      drawItem = d;
      drawOffset = std::clamp(itemOffset - di.Offset + 1, 1, di.Length + 1);
      return true;
    }
  }
}

// The selection is read in drawing-item coordinates, ordered, and turned into item numbers with
// item offsets.
bool TCustomPGFormattedData::SelectionAsItemRange(TPGTextRange& range) const {
  if (!SelectionExists()) return false;
  const TPGSelectionRange r = NormalizedSelection();
  return DrawToItemPosition(r.StartDraw, r.StartOffset, range.FirstItem, range.FirstOffs) &&
         DrawToItemPosition(r.EndDraw, r.EndOffset, range.LastItem, range.LastOffs);
}

// Drawing-item numbers do not survive a format, so the selection and the view are saved in item
// coordinates first and mapped back afterwards.
void TCustomPGFormattedData::FormatKeepingPosition(bool force) {
  // The selection, in item coordinates.
  int anchorItem = -1, anchorOffs = 0, endItem = -1, endOffs = 0;
  // This is false when either end is out of range, for example after Deselect, and then the
  // selection is left as Format leaves it.
  const bool hadSelection = DrawToItemPosition(selAnchorDraw_, selAnchorOffset_, anchorItem, anchorOffs) &&
                            DrawToItemPosition(selEndDraw_, selEndOffset_, endItem, endOffs);
  // The view: an item a little above the window's top and how far the top lies below it.
  int viewItem = -1, viewDistance = 0;
  const int count = DrawItemCount();
  if (count > 0) {
    const int top = VerticalScrollPosition();
    int d = std::min(FindDrawItemByY(top, false), count - 1);
    int first = 0, last = 0;
    GetLineRange(d, first, last);
    // The view is anchored one line above the top line, on the drawing item just before that line,
    // so the remembered item stays valid while the text around the top reflows.
    if (first > 0) GetLineRange(first - 1, first, last);
    d = std::max(first - 1, 0);
    viewItem = DrawItem(d).ItemNo;
    viewDistance = top - DrawItem(d).Top;
  }
  Format(force, false);
  if (viewItem >= 0 && viewItem < CountItems()) {
    const int d = FirstDrawItemOf(viewItem);
    // The window top goes back to the same distance below the item's first drawing item. An item
    // that has no drawing item scrolls to the top of the document.
    ScrollToPosition(d < 0 ? 0 : DrawItem(d).Top + viewDistance);
  }
  if (hadSelection) {
    int ad = -1, ao = 0, ed = -1, eo = 0;
    // If either end can no longer be mapped, the whole selection is dropped rather than kept
    // half-restored.
    if (ItemToDrawPosition(anchorItem, anchorOffs, ad, ao) && ItemToDrawPosition(endItem, endOffs, ed, eo))
      SetSelectionBounds(ad, ao, ed, eo);
    else Deselect();
  }
}

}  // namespace pagora
