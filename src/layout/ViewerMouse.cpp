// The viewer's mouse: hover over links, presses, selection by characters, words, lines and
// paragraphs, clicks on links, double clicks, auto-scrolling, and the word at a point.
#include <algorithm>

#include "layout/Pagora.h"
#include "model/ControlItem.h"
#include "model/PGItem.h"
#include "model/PGStyle.h"
#include "platform/TextEncoding.h"

namespace pagora {

namespace {

using TPosition = TCustomPGFormattedData::TPosition;

// Positions are ordered by draw item first and by offset within it; two equal positions are not
// before each other, so callers that use this test get strict comparisons.
bool Before(TPosition a, TPosition b) {
  return a.DrawItem < b.DrawItem || (a.DrawItem == b.DrawItem && a.Offset < b.Offset);
}

// The step grows with the distance past either edge, with a 20-pixel band of slow scrolling. For
// size 300: v = -25 gives -10, v = -5 gives -1, v = 310 gives 1, v = 330 gives 10, and any v from
// 0 to 300 gives 0.
int AutoScrollAmount(int v, int size) {
  if (v < -20) return -10;
  if (v < 0) return -1;
  if (v > size + 20) return 10;
  if (v > size) return 1;
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- words

bool TCustomPagora::IsDelimiter(char16_t c) const {
  // Single-byte delimiters are compared directly, which avoids converting the delimiter string for
  // the common case.
  for (unsigned char d : Delimiters)
    if (d < 0x80 && c == d) return true;
  // An ASCII character that no ASCII delimiter matched cannot match a multi-byte one, so only
  // characters from 0x80 up pay for the UTF-16 conversion.
  if (c < 0x80) return false;
  const std::u16string wide = UTF8ToUTF16(Delimiters);
  return wide.find(c) != std::u16string::npos;
}

// Offsets are 1-based boundaries: offset 1 lies before the first character. For text "ab cd" with
// space as a delimiter, offset 5 gives p = 4; 'c' lies left and 'd' lies right, so the scan stops
// at the space and returns start 4 and end 6, which is the word "cd". The method returns false for
// draw items out of range and for items that are not text.
bool TCustomPagora::WordAround(const TCustomPGFormattedData& d, int drawItem, int offset, int& start, int& end) const {
  if (drawItem < 0 || drawItem >= d.DrawItemCount()) return false;
  if (!d.ItemAt(d.DrawItem(drawItem).ItemNo).IsText()) return false;
  const std::u16string text = d.DrawItemText(drawItem);
  const int p = offset - 1;  // the boundary before character p
  const int n = static_cast<int>(text.size());
  // A word touches the boundary if the character just before it or just after it is not a
  // delimiter. The range checks make both text ends count as outside.
  const bool leftIn = p > 0 && p <= n && !IsDelimiter(text[static_cast<std::size_t>(p - 1)]);
  const bool rightIn = p >= 0 && p < n && !IsDelimiter(text[static_cast<std::size_t>(p)]);
  if (!leftIn && !rightIn) return false;
  int s = p, e = p;
  while (s > 0 && !IsDelimiter(text[static_cast<std::size_t>(s - 1)])) --s;
  while (e < n && !IsDelimiter(text[static_cast<std::size_t>(e)])) ++e;
  // The scan ran on 0-based character indexes; adding 1 turns them back into boundaries.
  start = s + 1;
  end = e + 1;
  return true;
}

// The point goes from client to document coordinates, then into the innermost document under it,
// which may be a table cell, by subtracting that document's origin. The result keeps Data and
// ItemNo even when no word is found.
TPGClickedWord TCustomPagora::WordAtClientPoint(int x, int y) {
  TPGClickedWord result;
  if (!data_->IsFormatted()) return result;
  // Within a table, the word is looked for in the cell under the point.
  TPGDocumentPath path;
  const TPoint doc = ClientToDocument({x, y});
  TCustomPGFormattedData& data = DocumentAtPoint(doc, path);
  const TPoint origin = data.Origin();
  const TPoint p{doc.X - origin.X, doc.Y - origin.Y};
  const int d = data.FindDrawItemUnderPoint(p.X, p.Y);
  if (d < 0) return result;
  const TPGDrawLineInfo di = data.DrawItem(d);
  const TCustomPGItemInfo& item = data.ItemAt(di.ItemNo);
  result.Data = &data;
  result.ItemNo = di.ItemNo;
  // A non-text item counts as one word made of its whole text, with its own style number and
  // offset 0.
  if (!item.IsText()) {
    result.Word = data.TextOfW(di.ItemNo);
    result.Style = item.StyleNo;
    result.Offset = 0;
    return result;
  }
  result.Style = data.EffectiveStyleOf(di.ItemNo);
  const int c = data.CharacterAtX(d, p.X);
  const std::u16string text = data.DrawItemText(d);
  // If the point is past the text or on a delimiter, only the offset is filled in. max keeps a
  // negative character index from pulling the offset below the draw item's start.
  if (c < 0 || c >= static_cast<int>(text.size()) || IsDelimiter(text[static_cast<std::size_t>(c)])) {
    result.Offset = di.Offset + std::max(c, 0);
    return result;
  }
  int s = 0, e = 0;
  // c + 1 is the boundary before character c. For "ab cd" with c = 3, WordAround gives s = 4 and e
  // = 6, so the word is substr(3, 2) = "cd" at offset di.Offset + 3.
  WordAround(data, d, c + 1, s, e);
  result.Word = text.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s));
  result.Offset = di.Offset + s - 1;
  return result;
}

// Works in the selection's document, which may be a table cell's. It returns whether a selection
// was set.
bool TCustomPagora::SelectWordAt(int x, int y) {
  TCustomPGFormattedData& sel = SelectionData();
  const TPoint doc = ClientToDocument({x, y});
  const TPoint origin = sel.Origin();
  const TPoint p{doc.X - origin.X, doc.Y - origin.Y};
  const int d = sel.FindDrawItemUnderPoint(p.X, p.Y);
  if (d < 0) return false;
  if (!sel.ItemAt(sel.DrawItem(d).ItemNo).IsText()) {
    // A non-text draw item is selected whole, from offset 0 to 1.
    sel.SetSelectionBounds(d, 0, d, 1);
    return true;
  }
  const int c = sel.CharacterAtX(d, p.X);
  int s = 0, e = 0;
  // A point on the delimiter just after a word still finds that word through its left side, but
  // then e equals c + 1. That case is rejected, so a click on the space after "ab" selects
  // nothing.
  if (c < 0 || !WordAround(sel, d, c + 1, s, e) || c + 1 >= e) return false;
  sel.SetSelectionBounds(d, s, d, e);
  return true;
}

// ---------------------------------------------------------------- selection helpers

bool TCustomPagora::BeforeSelection(TPosition p) const {
  const TPGSelectionRange r = SelectionData().NormalizedSelection();
  // A negative StartDraw means there is no selection, and then every position counts as outside
  // it, both before and after.
  return r.StartDraw < 0 || Before(p, {r.StartDraw, r.StartOffset});
}

bool TCustomPagora::AfterSelection(TPosition p) const {
  const TPGSelectionRange r = SelectionData().NormalizedSelection();
  return r.StartDraw < 0 || Before({r.EndDraw, r.EndOffset}, p);
}

bool TCustomPagora::InsideSelection(int drawItem, int offset) const {
  if (!SelectionData().SelectionExists()) return false;
  const TPGSelectionRange r = SelectionData().NormalizedSelection();
  const TPosition p{drawItem, offset};
  // The test is strict, so a point exactly on either edge of the selection is not inside.
  return Before({r.StartDraw, r.StartOffset}, p) && Before(p, {r.EndDraw, r.EndOffset});
}

void TCustomPagora::SelectionChanged() {
  if (Host()) Host()->InvalidateAll();
}

// Turning hypertext off clears the hovered link. With a host, turning it on re-evaluates the hover
// at the current cursor; turning it off puts back the control's own cursor.
void TCustomPagora::SetHypertextActive(bool on) {
  if (on == HypertextActive()) return;
  OwnerFlags.Set(pgofHypertext, on);
  if (!on) SetHoveredJump(-1);
  if (IHost* host = Host()) {
    const TPoint p = host->CursorPos();
    if (on) UpdateHover({}, p.X, p.Y);
    else host->SetCursor(Cursor);
  }
}

void TCustomPagora::RaiseSelect() {
  if (OnSelect && HasWindow() && !destroying_) OnSelect(*this);
}

// Selects whole lines from the anchor's line to the end's line. In paragraph mode, when the two
// draw items lie in different paragraphs, the range widens to whole paragraphs.
void TCustomPagora::SelectLines(int anchorDraw, int endDraw) {
  TCustomPGFormattedData& sel = SelectionData();
  int af = 0, al = 0, ef = 0, el = 0;
  sel.GetLineRange(anchorDraw, af, al);
  sel.GetLineRange(endDraw, ef, el);
  if (Style && Style->SelectionMode == pgsmParagraph) {
    const int aFirstItem = sel.ParaFirstItem(sel.DrawItem(anchorDraw).ItemNo);
    const int eFirstItem = sel.ParaFirstItem(sel.DrawItem(endDraw).ItemNo);
    if (aFirstItem != eFirstItem) {
      auto paraDraws = [&](int d, int& first, int& last) {
        const int item = sel.DrawItem(d).ItemNo;
        first = sel.FirstDrawItemOf(sel.ParaFirstItem(item));
        const int next = sel.ParaLastItem(item) + 1;
        // A paragraph's last draw item is the one just before the next paragraph's first draw
        // item. If items 3..5 form the paragraph and item 6 starts at draw item 14, last is 13.
        // The last paragraph ends at the final draw item.
        last = next < sel.CountItems() ? sel.FirstDrawItemOf(next) - 1 : sel.DrawItemCount() - 1;
      };
      paraDraws(anchorDraw, af, al);
      paraDraws(endDraw, ef, el);
    }
  }
  // When dragging upward, the bounds run from the end of the anchor's line back to the start of
  // the end's line. This keeps the anchor on the anchor side.
  if (endDraw >= anchorDraw) sel.SetSelectionBounds(af, sel.DrawOffsetBefore(af), el, sel.DrawOffsetAfter(el));
  else sel.SetSelectionBounds(al, sel.DrawOffsetAfter(al), ef, sel.DrawOffsetBefore(ef));
}

// Moves the selection end to at, following Style->SelectionMode. Without selecting info or a
// style, or in character mode, the current anchor stays and only the end moves.
void TCustomPagora::ApplySelectionModes(TPosition at) {
  TCustomPGFormattedData& sel = SelectionData();
  TPGSelectingInfo* info = selectingInfo_.get();
  int anchorDraw = 0, anchorOffset = 0, endDraw = 0, endOffset = 0;
  sel.GetSelectionBounds(anchorDraw, anchorOffset, endDraw, endOffset);
  if (!info || !Style || Style->SelectionMode == pgsmChar) {
    sel.SetSelectionBounds(anchorDraw, anchorOffset, at.DrawItem, at.Offset);
    return;
  }
  const TPosition anchor{info->AnchorDraw, info->AnchorOffset};
  if (Style->SelectionMode == pgsmParagraph) {
    const int ai = sel.DrawItem(anchor.DrawItem).ItemNo, ei = sel.DrawItem(at.DrawItem).ItemNo;
    // Within one paragraph, paragraph mode selects by characters from the press point.
    if (sel.ParaFirstItem(ai) == sel.ParaFirstItem(ei)) {
      sel.SetSelectionBounds(anchor.DrawItem, anchor.Offset, at.DrawItem, at.Offset);
      return;
    }
    auto paraBounds = [&](int item, int& first, int& last) {
      first = sel.FirstDrawItemOf(sel.ParaFirstItem(item));
      const int next = sel.ParaLastItem(item) + 1;
      last = next < sel.CountItems() ? sel.FirstDrawItemOf(next) - 1 : sel.DrawItemCount() - 1;
    };
    int af = 0, al = 0, ef = 0, el = 0;
    paraBounds(ai, af, al);
    paraBounds(ei, ef, el);
    if (Before(anchor, at)) sel.SetSelectionBounds(af, sel.DrawOffsetBefore(af), el, sel.DrawOffsetAfter(el));
    else sel.SetSelectionBounds(al, sel.DrawOffsetAfter(al), ef, sel.DrawOffsetBefore(ef));
    return;
  }
  // Word mode. The mouse back where it was pressed selects nothing, even at a word's edge.
  const bool atAnchor = at.DrawItem == info->AnchorDraw && at.Offset == info->AnchorOffset;
  // AnchorInWord is set only for a press strictly inside a word. While the mouse stays in that
  // word, the selection follows it by characters and all snapping is undone.
  const bool inAnchorWord = atAnchor || (info->AnchorInWord && at.DrawItem == info->AnchorDraw &&
                                         at.Offset >= info->AnchorWordStart && at.Offset <= info->AnchorWordEnd);
  if (inAnchorWord) {
    info->AnchorSnapped = info->EndSnapped = info->EndByChars = false;
    info->LastDraw = at.DrawItem;
    info->LastOffset = at.Offset;
    sel.SetSelectionBounds(anchor.DrawItem, anchor.Offset, at.DrawItem, at.Offset);
    return;
  }
  const bool backwards = Before(at, anchor);
  TPosition newAnchor = anchor;
  if (info->AnchorInWord) {
    // Once the mouse leaves the anchor's word, the anchor moves to that word's far edge so the
    // whole word stays selected: its end when dragging backwards, its start when dragging
    // forwards.
    newAnchor.Offset = backwards ? info->AnchorWordEnd : info->AnchorWordStart;
    info->AnchorSnapped = true;
  }
  TPosition end = at;
  // The end is still within the word it last snapped to.
  const bool inEndWord = info->EndSnapped && at.DrawItem == info->EndWordDraw && at.Offset >= info->EndWordStart &&
                         at.Offset <= info->EndWordEnd;
  int s = 0, e = 0;
  if (inEndWord) {
    const TPosition last{info->LastDraw, info->LastOffset};
    // Backing up toward the anchor inside the snapped word switches the end to character steps.
    // For example, dragging forward with the end snapped to 10, the mouse moves from 9 to 8.
    // Before(at, last) is true, so the end follows the mouse until it leaves the word.
    if (backwards ? Before(last, at) : Before(at, last)) info->EndByChars = true;  // moved back
    if (!info->EndByChars) end.Offset = backwards ? info->EndWordStart : info->EndWordEnd;
  } else if (WordAround(sel, at.DrawItem, at.Offset, s, e)) {
    // Entering a new word snaps the end to its far edge in the drag direction and records that
    // word for the checks above.
    end.Offset = backwards ? s : e;
    info->EndSnapped = true;
    info->EndByChars = false;
    info->EndWordDraw = at.DrawItem;
    info->EndWordStart = s;
    info->EndWordEnd = e;
  } else {
    // Outside any word, the end follows the mouse exactly.
    info->EndSnapped = info->EndByChars = false;
  }
  // The last position is kept so that the next call can tell when the mouse backs up.
  info->LastDraw = at.DrawItem;
  info->LastOffset = at.Offset;
  sel.SetSelectionBounds(newAnchor.DrawItem, newAnchor.Offset, end.DrawItem, end.Offset);
}

void TCustomPagora::MoveSelectionEnd(int x, int y) {
  TCustomPGFormattedData& sel = SelectionData();
  if (!sel.IsFormatted() || sel.DrawItemCount() == 0) return;
  const TSize client = ClientSize();
  // The point is clamped into the client area, so a drag beyond the window still selects up to its
  // edge while the timer scrolls.
  x = std::clamp(x, 0, std::max(client.cx - 1, 0));
  y = std::clamp(y, 0, std::max(client.cy - 1, 0));
  const TPosition at = SelectionPositionAtClientPoint(x, y, false);
  if (at.DrawItem < 0) return;
  int a0 = 0, a1 = 0, e0 = 0, e1 = 0;
  sel.GetSelectionBounds(a0, a1, e0, e1);
  if (lineSelecting_ && selectingInfo_) SelectLines(selectingInfo_->AnchorDraw, at.DrawItem);
  else ApplySelectionModes(at);
  int b0 = 0, b1 = 0, f0 = 0, f1 = 0;
  sel.GetSelectionBounds(b0, b1, f0, f1);
  // Bounds are compared before and after, so the window is repainted only on a real change.
  if (a0 != b0 || a1 != b1 || e0 != f0 || e1 != f1) SelectionChanged();
}

// ---------------------------------------------------------------- hover

int TCustomPagora::JumpAtDocumentPoint(TPoint p) const {
  if (!data_->IsFormatted()) return -1;
  const std::optional<TPGJumpInfo> j = data_->JumpAtPoint(p.X, p.Y);
  return j ? j->JumpIndex : -1;
}

// The early return means OnPGMouseMove fires only when the hovered link changes. It reports jump +
// FirstJumpNo, or -1 for none.
void TCustomPagora::SetHoveredJump(int jump) {
  if (jump == hoverJump_) return;
  const int old = hoverJump_;
  const bool wasActive = hoverActive_;
  hoverJump_ = jump;
  hoverActive_ = false;
  if (jump >= 0) {
    const auto areas = data_->JumpAreas(jump);
    // The link may stand in a table cell: its own document says what it is.
    if (!areas.empty() && areas.front().Data) {
      const TCustomPGFormattedData& d = *areas.front().Data;
      // hoverActive_ is set only if the link's item has the hover-sensitive style trait, judged in
      // the document that holds the link.
      hoverActive_ = d.ItemAt(d.DrawItem(areas.front().DrawItemNo).ItemNo).QueryStyledTrait(pgstHoverSensitive, Style);
    }
  }
  // The old link is repainted only if it was drawn as hovered, and the new one only if it will be.
  if (old >= 0 && wasActive) InvalidateJump(old);
  if (hoverActive_) InvalidateJump(jump);
  if (OnPGMouseMove) OnPGMouseMove(*this, jump >= 0 ? jump + FirstJumpNo : -1);
}

// host is used without a check. MouseMove and SetHypertextActive reach this only after Host()
// returned non-null.
void TCustomPagora::UpdateHover(TShiftState /*shift*/, int x, int y) {
  IHost* host = Host();
  const TPoint p = ClientToDocument({x, y});
  // A link under the point takes priority: its cursor is shown, and hints and the drag cursor are
  // skipped.
  if (const std::optional<TPGJumpInfo> j = data_->JumpAtPoint(p.X, p.Y)) {
    SetHoveredJump(j->JumpIndex);
    host->SetCursor(j->Cursor);
    return;
  }
  SetHoveredJump(-1);
  const int d = data_->IsFormatted() ? data_->FindDrawItemUnderPoint(p.X, p.Y) : -1;
  if (Options.Contains(pgoShowItemHints)) {
    if (d < 0) {
      host->CancelHint();
    } else {
      const int itemNo = data_->DrawItem(d).ItemNo;
      std::string hint = data_->ItemAt(itemNo).Hint();
      // The handler may replace the item's hint; an empty result cancels any hint being shown.
      if (OnItemHint) OnItemHint(*this, *data_, itemNo, hint);
      if (hint.empty()) host->CancelHint();
      else host->ShowHint(hint);
    }
  }
  // The arrow over the selection shows that it can be dragged. This happens only when the main
  // document holds the selection, because the position is taken from data_.
  if (CanDragSelection() && d >= 0 && !SubDocumentChosen()) {
    const TPosition at = data_->FindDrawItemAtPoint(p.X, p.Y, false);
    if (InsideSelection(at.DrawItem, at.Offset)) {
      host->SetCursor(kCursorArrow);
      return;
    }
  }
  host->SetCursor(Cursor);
}

// ---------------------------------------------------------------- mouse events

void TCustomPagora::MouseMove(TShiftState shift, int x, int y) {
  IHost* host = Host();
  if (!host) return;
  const TSize client = ClientSize();
  // Both amounts are refreshed on every move, so the timer scrolls only while the mouse is outside
  // the client area.
  autoScrollY_ = AutoScrollAmount(y, client.cy);
  autoScrollX_ = AutoScrollAmount(x, client.cx);
  if (selecting_) MoveSelectionEnd(x, y);
  const bool rtl = BiDiMode == pgbdRightToLeft;
  // The left margin shows the line-select cursor, except while selecting, in right-to-left mode,
  // or when selection is not allowed.
  if (selecting_ || ClientToDocument({x, y}).X >= LeftMargin || rtl || !AllowSelection()) {
    UpdateHover(shift, x, y);
  } else {
    SetHoveredJump(-1);
    host->SetCursor(Style ? Style->LineSelectCursor : kCursorDefault);
  }
}

void TCustomPagora::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  IHost* host = Host();
  if (!host) return;
  const TPoint p = ClientToDocument({x, y});
  const bool formatted = data_->IsFormatted() && data_->DrawItemCount() > 0;
  const int under = formatted ? data_->FindDrawItemUnderPoint(p.X, p.Y) : -1;
  // A double or triple click takes no focus again; the first press already did.
  if (!shift.Contains(ssDouble)) host->SetFocus();
  if (focusedJump_ >= 0) {
    InvalidateJump(focusedJump_);
    focusedJump_ = -1;
  }
  // The raw press is reported for every button before any selection work, with -1 when no item is
  // under the point.
  if (OnPGMouseDown) OnPGMouseDown(*this, button, shift, under < 0 ? -1 : data_->DrawItem(under).ItemNo, x, y);
  if (button != mbLeft) return;
  // The autoscroll timer and mouse capture keep drag events coming when the mouse leaves the
  // window. MouseUp undoes both.
  host->StartTimer(kAutoScrollTimerId, kAutoScrollInterval);
  host->CaptureMouse();
  pressedJump_ = JumpAtDocumentPoint(p);
  // In single-click mode, a plain press raises the double-click word event.
  if (SingleClick() && OnPGDblClick && !shift.Contains(ssDouble)) {
    const TPGClickedWord word = WordAtClientPoint(x, y);
    if (word.Found()) OnPGDblClick(*this, word.Word, word.Style);
  }
  if (!AllowSelection() || !formatted) return;
  // A press in a table cell selects in the cell's document; Shift extends where the
  // selection already is.
  if (!shift.Contains(ssShift)) {
    // Without Shift, the press chooses the document under it, possibly a table cell, as the
    // selection's document.
    TPGDocumentPath path;
    (void)DocumentAtPoint(p, path);
    ChooseSelectionData(std::move(path));
  }
  TCustomPGFormattedData& sel = SelectionData();
  const bool nested = &sel != data_.get();
  const TPosition at = SelectionPositionAtClientPoint(x, y, false);
  int anchorDraw = 0, anchorOffset = 0, endDraw = 0, endOffset = 0;
  sel.GetSelectionBounds(anchorDraw, anchorOffset, endDraw, endOffset);
  // A plain press inside an existing selection in the main document starts dragging that selection
  // instead of making a new one.
  if (!shift.Contains(ssShift) && !nested && p.X >= LeftMargin && CanDragSelection() &&
      InsideSelection(at.DrawItem, at.Offset)) {
    StartSelectionDrag();
    return;
  }
  // Shift extends from the current anchor only if it names a valid draw item; otherwise the press
  // starts a new selection.
  const bool extend = shift.Contains(ssShift) && anchorDraw >= 0 && anchorDraw < sel.DrawItemCount();
  if (!extend) {
    anchorDraw = at.DrawItem;
    anchorOffset = at.Offset;
  }
  selectingInfo_.reset();
  // A press that hits no position clears the selection.
  if (at.DrawItem < 0) {
    sel.Deselect();
    SelectionChanged();
    return;
  }
  selecting_ = true;
  sel.SetSelectionBounds(anchorDraw, anchorOffset, at.DrawItem, at.Offset);
  auto info = std::make_unique<TPGSelectingInfo>();
  info->AnchorDraw = anchorDraw;
  info->AnchorOffset = anchorOffset;
  const bool rtl = BiDiMode == pgbdRightToLeft;
  // A plain press in the left margin of the main document, in left-to-right mode, selects whole
  // lines from here on.
  if (!rtl && !nested && p.X < LeftMargin && !shift.Contains(ssShift)) {
    lineSelecting_ = true;
    selectingInfo_ = std::move(info);
    SelectLines(anchorDraw, anchorDraw);
  } else if (Style && Style->SelectionMode != pgsmChar) {
    // The anchor counts as in a word only strictly inside it. For word boundaries 4..6, a press at
    // 5 qualifies, but presses at 4 or 6 do not.
    info->AnchorInWord = Style->SelectionMode == pgsmWord &&
                         WordAround(sel, anchorDraw, anchorOffset, info->AnchorWordStart, info->AnchorWordEnd) &&
                         anchorOffset > info->AnchorWordStart && anchorOffset < info->AnchorWordEnd;
    selectingInfo_ = std::move(info);
    // In paragraph mode, Shift widens to whole paragraphs at once instead of waiting for the mouse
    // to move.
    if (Style->SelectionMode == pgsmParagraph && shift.Contains(ssShift)) ApplySelectionModes(at);
  }
  SelectionChanged();
}

void TCustomPagora::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  IHost* host = Host();
  if (!host) return;
  if (button == mbLeft) {
    autoScrollX_ = autoScrollY_ = 0;
    host->StopTimer(kAutoScrollTimerId);
    host->ReleaseMouse();
    if (selecting_) {
      // After a double or triple click has set a word or paragraph selection, the release must not
      // move its end.
      if (!ignoreNextRelease_) MoveSelectionEnd(x, y);
      selecting_ = lineSelecting_ = false;
      selectingInfo_.reset();
      SelectionChanged();
      RaiseSelect();
      // Made into text once, when the mouse has made it.
      OfferPrimarySelection();
    }
    ignoreNextRelease_ = false;
  }
  const bool formatted = data_->IsFormatted() && data_->DrawItemCount() > 0;
  if (button == mbRight && Options.Contains(pgoRClickDeselects) && AllowSelection() && formatted) {
    const TPosition at = SelectionPositionAtClientPoint(x, y, false);
    // A right click outside the selection collapses it to the clicked point; a right click inside
    // keeps it.
    if (at.DrawItem >= 0 && (BeforeSelection(at) || AfterSelection(at))) {
      SelectionData().SetSelectionBounds(at.DrawItem, at.Offset, at.DrawItem, at.Offset);
      SelectionChanged();
      RaiseSelect();
    }
  }
  const TPoint p = ClientToDocument({x, y});
  const int under = formatted ? data_->FindDrawItemUnderPoint(p.X, p.Y) : -1;
  // A click on an embedded control that can take focus gives it the keyboard, but only when
  // nothing is selected.
  if (under >= 0 && button != mbMiddle && !HasSelection()) {
    // A click on an embedded control gives it the keyboard.
    const auto* item = dynamic_cast<const TPGControlItemInfo*>(&data_->ItemAt(data_->DrawItem(under).ItemNo));
    if (item && item->Control && item->Control->CanFocus()) item->Control->SetFocus();
  }
  if (OnPGMouseUp) OnPGMouseUp(*this, button, shift, under < 0 ? -1 : data_->DrawItem(under).ItemNo, x, y);
  if (button == mbRight && OnPGRightClick) {
    const TPGClickedWord word = WordAtClientPoint(x, y);
    const TPoint screen = host->ClientToScreen({x, y});
    if (word.Found()) OnPGRightClick(*this, word.Word, word.Style, screen.X, screen.Y);
  }
  // The jump fires only when the release is over the same link that was pressed and nothing is
  // selected. Dragging off the link or selecting across it does not jump.
  if (button == mbLeft && pressedJump_ >= 0 && OnJump && !HasSelection() && JumpAtDocumentPoint(p) == pressedJump_)
    OnJump(*this, pressedJump_ + FirstJumpNo);
  if (button == mbLeft) pressedJump_ = -1;
  // The popup menu comes after OnPGRightClick, at screen coordinates.
  if (button == mbRight) host->PopupMenu(host->ClientToScreen({x, y}));
}

void TCustomPagora::DoubleClick(TShiftState shift, int x, int y) {
  // The press runs first with ssDouble, so it neither refocuses nor raises the single-click word
  // event.
  MouseDown(mbLeft, shift | TShiftState{ssDouble}, x, y);
  const bool selectsWord = Options.Contains(pgoDblClickSelectsWord);
  if (!selectsWord && !(OnPGDblClick && !SingleClick())) return;
  const TPGClickedWord word = WordAtClientPoint(x, y);
  if (selectsWord && AllowSelection()) {
    // Setting ignoreNextRelease_ stops the coming release from replacing the word selection.
    if (SelectWordAt(x, y)) ignoreNextRelease_ = true;
    SelectionChanged();
  }
  if (OnPGDblClick && word.Found()) OnPGDblClick(*this, word.Word, word.Style);
}

// Selects the whole paragraph under the point, with its last draw item found as in SelectLines.
void TCustomPagora::TripleClick(TShiftState shift, int x, int y) {
  MouseDown(mbLeft, shift | TShiftState{ssDouble}, x, y);
  TCustomPGFormattedData& sel = SelectionData();
  if (!AllowSelection() || !sel.IsFormatted() || sel.DrawItemCount() == 0) return;
  const TPosition at = SelectionPositionAtClientPoint(x, y, false);
  if (at.DrawItem < 0) return;
  const int item = sel.DrawItem(at.DrawItem).ItemNo;
  const int first = sel.FirstDrawItemOf(sel.ParaFirstItem(item));
  const int next = sel.ParaLastItem(item) + 1;
  const int last = next < sel.CountItems() ? sel.FirstDrawItemOf(next) - 1 : sel.DrawItemCount() - 1;
  sel.SetSelectionBounds(first, sel.DrawOffsetBefore(first), last, sel.DrawOffsetAfter(last));
  ignoreNextRelease_ = true;
  SelectionChanged();
}

void TCustomPagora::MouseLeave() { SetHoveredJump(-1); }

void TCustomPagora::MousePress(TMouseButton button, TShiftState shift, int x, int y, std::uint64_t timeMs) {
  IHost* host = Host();
  const bool third = host && button == mbLeft &&
                     tripleClick_.IsThirdClick({x, y}, timeMs, host->DoubleClickInterval(), host->DragDistance());
  // Every press resets the detector, so a fourth click starts a new sequence.
  tripleClick_.Reset();
  if (third) TripleClick(shift, x, y);
  else MouseDown(button, shift, x, y);
}

void TCustomPagora::MouseDoublePress(TMouseButton button, TShiftState shift, int x, int y, std::uint64_t timeMs) {
  tripleClick_.Reset();
  if (button == mbLeft) {
    DoubleClick(shift, x, y);
    // Only a left double click arms triple-click detection; other buttons are handled as presses
    // marked ssDouble.
    tripleClick_.DoubleClicked({x, y}, timeMs);
  } else {
    MouseDown(button, shift | TShiftState{ssDouble}, x, y);
  }
}

void TCustomPagora::TimerFired(int id) {
  if (id == kPrimarySelectionTimerId) {
    OfferPrimarySelection();
    return;
  }
  if (id != kAutoScrollTimerId || !Host()) return;
  if (autoScrollX_ == 0 && autoScrollY_ == 0) return;
  if (autoScrollY_ != 0) SetVPos(VPos() + autoScrollY_);
  if (autoScrollX_ != 0) SetHPos(HPos() + autoScrollX_);
  const TPoint p = Host()->CursorPos();
  // After scrolling, a synthetic move at the cursor extends the selection into the newly shown
  // text and recomputes the scroll amounts.
  MouseMove(Host()->KeyboardState(), p.X, p.Y);
}

}  // namespace pagora
