// Moving the caret by keyboard: characters (whole clusters), words, lines, pages and the
// document's ends, extending the selection with Shift.
#include <algorithm>

#include "editing/EditPGData.h"
#include "model/DataOwner.h"
#include "model/PGStyle.h"
#include "platform/TextServices.h"

namespace pagora {

// ---- the caret on the layout

bool TPGEditPGData::CaretGeometry(int& x, int& top, int& height, int& firstDraw, int& lastDraw) const {
  auto& self = const_cast<TPGEditPGData&>(*this);
  int d = -1, offset = 0;
  // This fails when the document is not laid out, has no items, or the caret's position maps to no
  // draw item. Callers then treat the caret as having no place on screen.
  if (!IsFormatted() || CountItems() == 0 ||
      !ItemToDrawPosition(cursor_.Position.Item, cursor_.Position.Offset, d, offset))
    return false;
  // The end of a line's last run belongs to that line, not to the next line's start.
  const TPGDrawLineInfo di = DrawItem(d);
  // The x comes from the draw item and offset, not from the item, so a caret at a line's end stays
  // on that line.
  x = self.XAtDrawPosition(d, offset);
  top = di.Top;
  height = di.Height;
  // firstDraw to lastDraw are the draw items of the caret's whole line.
  GetLineRange(d, firstDraw, lastDraw);
  return true;
}

bool TPGEditPGData::EmptyDocumentCaretGeometry(int& x, int& top, int& height) const {
  TPGStyle* sheet = GetStyle();
  // This applies only to a document with no items, where the caret stands in a paragraph that does
  // not exist yet.
  if (!sheet || !FormattingCanvas() || CountItems() != 0) return false;
  // That paragraph laid out apart, with this document's settings: its place depends on the
  // paragraph style (indents, alignment, direction, spacing) and its height on the font.
  TPGDocumentSettings settings;
  settings.Style = sheet;
  settings.Options = GetOptions();
  settings.BiDiMode = GetBiDiMode();
  // A temporary laid-out copy with this document's style, options, direction, layout and canvas.
  // It is gone on return, so the document itself is untouched.
  TCustomPGFormattedData paragraph(&settings);
  paragraph.Layout = LayoutSettings();
  paragraph.Canvas = FormattingCanvas();
  // An invalid cursor paragraph style falls back to style 0.
  paragraph.AppendTextUTF16(u"", ValidTextStyle(cursor_.TextStyleNo()),
                            sheet->ParaStyles.IsValidIndex(cursor_.ParaStyleNo()) ? cursor_.ParaStyleNo() : 0);
  paragraph.Format();
  if (!paragraph.IsFormatted() || paragraph.DrawItemCount() == 0) return false;
  const TPGDrawLineInfo di = paragraph.DrawItem(0);
  // Text offsets start at 1, so offset 1 is the start of the empty run, where typing would begin.
  x = paragraph.XAtDrawPosition(0, 1);
  top = di.Top;
  height = di.Height;
  return true;
}

// Builds every place on the caret's line where the caret may stand, with its x, in draw order. A
// non-text item gives offsets 0 and 1, a list marker only 1. A text run gives each offset o from 1
// to Length+1 whose index o-1 is a cluster boundary; a two-character run "ab" gives up to 1, 2 and
// 3.
std::vector<TPGCharPos> TPGEditPGData::CaretStops() {
  std::vector<TPGCharPos> stops;
  int x = 0, top = 0, height = 0, first = 0, last = 0;
  if (!CaretGeometry(x, top, height, first, last)) return stops;
  for (int d = first; d <= last; ++d) {
    const TPGDrawLineInfo di = DrawItem(d);
    if (!ItemAt(di.ItemNo).IsText()) {
      if (ItemAt(di.ItemNo).StyleNo != pgsListMarker) stops.push_back({XAtDrawPosition(d, 0), d, 0});
      stops.push_back({XAtDrawPosition(d, 1), d, 1});
      continue;
    }
    const std::u16string text = DrawItemText(d);
    for (int o = 1; o <= di.Length + 1; ++o)
      if (IsClusterBoundary(text, static_cast<std::size_t>(o - 1))) stops.push_back({XAtDrawPosition(d, o), d, o});
  }
  return stops;
}

// This returns the index in CaretStops of the caret's own stop, or -1 when the caret stands on
// none.
int TPGEditPGData::CaretStopIndex() {
  int d = -1, offset = 0;
  if (!IsFormatted() || CountItems() == 0 ||
      !ItemToDrawPosition(cursor_.Position.Item, cursor_.Position.Offset, d, offset))
    return -1;
  const std::vector<TPGCharPos> stops = CaretStops();
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i].StopDrawItem == d && stops[i].StopOffset == offset) return static_cast<int>(i);
  return -1;
}

// Without Shift the anchor joins the position and the selection collapses. With Shift the anchor
// stays and the selection grows.
void TPGEditPGData::StartOrCollapse(bool shift) {
  if (!shift) {
    cursor_.Anchor = cursor_.Position;
    return;
  }
  // In paragraph selection mode a selection across paragraphs takes them whole.
  const TPGStyle* style = GetStyle();
  if (!style || style->SelectionMode != pgsmParagraph || CountItems() == 0) return;
  // Paragraph selection mode widens only a selection that spans paragraphs; one within a paragraph
  // is left as moved.
  if (ParaFirstItem(cursor_.Anchor.Item) == ParaFirstItem(cursor_.Position.Item)) return;
  const auto start = [this](int item) {
    const int first = ParaFirstItem(item);
    return Normalized({first, FirstOffset(first)});
  };
  const auto end = [this](int item) {
    const int last = ParaLastItem(item);
    return TPGItemPosition{last, EndOffset(last)};
  };
  // A forward selection runs from the start of the anchor's paragraph to the end of the
  // position's. A backward one is mirrored, so the position keeps the moving end.
  if (cursor_.Anchor < cursor_.Position) {
    cursor_.Anchor = start(cursor_.Anchor.Item);
    cursor_.Position = end(cursor_.Position.Item);
  } else {
    cursor_.Anchor = end(cursor_.Anchor.Item);
    cursor_.Position = start(cursor_.Position.Item);
  }
}

// ---- the moves

bool TPGEditPGData::CaretParaReadsRightToLeft() const {
  if (CountItems() == 0) return false;
  const TPGStyle* style = GetStyle();
  const int para = ParaOf(Normalized(cursor_.Position).Item);
  // The paragraph style's own direction is used; an unspecified one falls back to the document's
  // direction.
  TPGBiDiMode mode = style && style->ParaStyles.IsValidIndex(para) ? style->ParaStyles[para].BiDiMode : pgbdUnspecified;
  if (mode == pgbdUnspecified) mode = GetBiDiMode();
  return mode == pgbdRightToLeft;
}

bool TPGEditPGData::CaretLineMixesDirections() const {
  int x = 0, top = 0, height = 0, first = 0, last = 0;
  if (!CaretGeometry(x, top, height, first, last)) return false;
  bool ltr = false, rtl = false;
  int left = 0;
  for (int d = first; d <= last; ++d) {
    const TPGDrawLineInfo di = DrawItem(d);
    // Runs standing out of their logical order were reordered for display.
    if (d > first && di.Left < left) return true;
    left = di.Left;
    if (!ItemAt(di.ItemNo).IsText()) continue;
    (DirectionOf(di.ItemNo) == pgbdRightToLeft ? rtl : ltr) = true;
  }
  return ltr && rtl;
}

bool TPGEditPGData::MoveToNeighbourLine(bool next, bool shift) {
  int x = 0, top = 0, height = 0, first = 0, last = 0;
  if (!CaretGeometry(x, top, height, first, last)) return false;
  // The draw item just past the line's end going forward, or just before its start going back.
  const int d = next ? last + 1 : first - 1;
  if (d < 0 || d >= DrawItemCount()) return false;
  // The next line's start, or the previous line's end.
  int item = 0, offset = 0;
  if (!DrawToItemPosition(d, next ? DrawOffsetBefore(d) : DrawOffsetAfter(d), item, offset)) return false;
  cursor_.Position = Normalized({item, offset});
  StartOrCollapse(shift);
  // upDownX_ is cleared so the next Up or Down takes its column from the new caret place.
  upDownX_ = -1;
  UpdateCaret();
  return true;
}

// Stops are compared by their x on screen, not by their order. With stops at x 10, 30 and 50 and
// the caret on 30, moving right picks 50.
bool TPGEditPGData::MoveAlongStops(bool right) {
  const std::vector<TPGCharPos> stops = CaretStops();
  int d = -1, offset = 0;
  if (stops.empty() || !ItemToDrawPosition(cursor_.Position.Item, cursor_.Position.Offset, d, offset)) return false;
  const auto at = std::find_if(stops.begin(), stops.end(),
                               [&](const TPGCharPos& s) { return s.StopDrawItem == d && s.StopOffset == offset; });
  if (at == stops.end()) return false;
  // The nearest stop on the screen in that direction; none at the line's end.
  const TPGCharPos* best = nullptr;
  for (const TPGCharPos& s : stops) {
    if (right ? s.StopLeft <= at->StopLeft : s.StopLeft >= at->StopLeft) continue;
    if (!best || (right ? s.StopLeft < best->StopLeft : s.StopLeft > best->StopLeft)) best = &s;
  }
  if (!best) return false;
  int item = 0, itemOffset = 0;
  if (!DrawToItemPosition(best->StopDrawItem, best->StopOffset, item, itemOffset)) return false;
  cursor_.Position = Normalized({item, itemOffset});
  return true;
}

// In a right-to-left paragraph the keys move the way the text reads on screen, and in a
// line that mixes directions from stop to stop as the line is shown.
TPGDirection TPGEditPGData::MoveCaretRight(bool shift, bool ctrl) { return MoveCaretSideways(true, shift, ctrl); }

TPGDirection TPGEditPGData::MoveCaretLeft(bool shift, bool ctrl) { return MoveCaretSideways(false, shift, ctrl); }

TPGDirection TPGEditPGData::MoveCaretSideways(bool right, bool shift, bool ctrl) {
  // A caret moved by hand ends the typing before it.
  UndoStack.EndTypingRun();
  const TPGDirection outward = right ? pgdRight : pgdLeft;
  // On a mixed line the caret moves by screen position, but not with Ctrl, and not when an
  // unshifted key will collapse a selection.
  if (!ctrl && (shift || !HasSelection()) && CaretLineMixesDirections()) {
    if (MoveAlongStops(right)) {
      StartOrCollapse(shift);
      upDownX_ = -1;
      UpdateCaret();
      return pgdNone;
    }
    // At the line's end the caret goes to the neighbour line; with no line there, the screen
    // direction is returned so the caller can let the caret leave the document.
    return MoveToNeighbourLine(right, shift) ? pgdNone : outward;
  }
  // Forward in the text is rightward unless the paragraph reads right to left.
  const bool forward = right != CaretParaReadsRightToLeft();
  const TPGDirection out = forward ? MoveCaretForward(shift, ctrl) : MoveCaretBackward(shift, ctrl);
  // The result is given as a screen direction, whichever way the caret moved in the text.
  return out == pgdNone ? pgdNone : outward;
}

TPGDirection TPGEditPGData::MoveCaretForward(bool shift, bool ctrl) {
  EnsureDocumentNotEmpty();
  // The document may still have no items after EnsureDocumentNotEmpty, so the caret leaves to the
  // right.
  if (CountItems() == 0) return pgdRight;
  // An unshifted move collapses a selection to its end without stepping further.
  if (!shift && HasSelection()) {
    cursor_.Position = cursor_.Anchor = SelectionEnd();
    UpdateCaret();
    return pgdNone;
  }
  TPGItemPosition p = Normalized(cursor_.Position);
  TPGDirection out = pgdNone;
  if (p.Offset < EndOffset(p.Item)) {
    // Inside a non-text item the caret jumps to after it; inside text it steps one cluster, or one
    // word with Ctrl.
    if (!ItemAt(p.Item).IsText()) p.Offset = 1;
    else p.Offset = ctrl ? Edits().WordStartAfter(p.Item, p.Offset) : Edits().ClusterAfter(p.Item, p.Offset);
  } else if (p.Item + 1 < CountItems()) {
    const int next = p.Item + 1;
    // Where the next item continues the paragraph, the boundary between the items is one place.
    // The step therefore also passes the next item's first character, and an empty text item is
    // entered at offset 1.
    if (ItemAt(next).HasFlag(pgifContinuesPara)) {
      // Into the next item of the line: its first character goes by.
      if (!ItemAt(next).IsText()) p = {next, 1};
      else if (ItemLength(next) == 0) p = {next, 1};
      else p = {next, ctrl ? Edits().WordStartAfter(next, 1) : Edits().ClusterAfter(next, 1)};
    } else {
      p = {next, FirstOffset(next)};
    }
  } else {
    // At the last item's end the position stays put and pgdRight is reported.
    out = pgdRight;
  }
  cursor_.Position = Normalized(p);
  StartOrCollapse(shift);
  upDownX_ = -1;
  UpdateCaret();
  return out;
}

TPGDirection TPGEditPGData::MoveCaretBackward(bool shift, bool ctrl) {
  EnsureDocumentNotEmpty();
  if (CountItems() == 0) return pgdLeft;
  if (!shift && HasSelection()) {
    cursor_.Position = cursor_.Anchor = SelectionStart();
    UpdateCaret();
    return pgdNone;
  }
  TPGItemPosition p = Normalized(cursor_.Position);
  TPGDirection out = pgdNone;
  // The caret counts as at a line start at an item's first offset, or just after a list marker.
  const bool atLineStart = p.Offset == FirstOffset(p.Item) || (IsMarker(p.Item) && p.Offset == 1);
  if (!atLineStart) {
    if (!ItemAt(p.Item).IsText()) p.Offset = 0;
    else p.Offset = ctrl ? Edits().WordStartBefore(p.Item, p.Offset) : Edits().ClusterBefore(p.Item, p.Offset);
    // The start of an item inside a line is the end of the one before.
    p = Normalized(p);
  } else {
    int prev = p.Item - 1;
    if (IsMarker(p.Item)) prev = p.Item - 1;
    // Stepping back from the first item reports pgdLeft and leaves the position as it was.
    if (prev < 0) out = pgdLeft;
    else p = {prev, EndOffset(prev)};
  }
  cursor_.Position = Normalized(p);
  StartOrCollapse(shift);
  upDownX_ = -1;
  UpdateCaret();
  return out;
}

TPGDirection TPGEditPGData::MoveCaretHome(bool shift, bool ctrl) {
  UndoStack.EndTypingRun();
  EnsureDocumentNotEmpty();
  if (CountItems() == 0) return pgdNone;
  // With Ctrl the caret goes to the document's start and pgdTop is reported. Otherwise it goes to
  // the start of the line's first draw item, or to the first item of its line when there is no
  // layout.
  if (ctrl) {
    cursor_.Position = Normalized({0, FirstOffset(0)});
  } else {
    int x = 0, top = 0, height = 0, first = 0, last = 0;
    if (CaretGeometry(x, top, height, first, last)) {
      int item = 0, offset = 0;
      if (DrawToItemPosition(first, DrawOffsetBefore(first), item, offset))
        cursor_.Position = Normalized({item, offset});
    } else {
      cursor_.Position =
          Normalized({LineFirstItem(cursor_.Position.Item), FirstOffset(LineFirstItem(cursor_.Position.Item))});
    }
  }
  StartOrCollapse(shift);
  upDownX_ = -1;
  UpdateCaret();
  return ctrl ? pgdTop : pgdNone;
}

TPGDirection TPGEditPGData::MoveCaretEnd(bool shift, bool ctrl) {
  UndoStack.EndTypingRun();
  EnsureDocumentNotEmpty();
  if (CountItems() == 0) return pgdNone;
  // With Ctrl the caret goes to the last item's end. Without layout, it walks forward across the
  // items that continue the caret's paragraph.
  if (ctrl) {
    cursor_.Position = Normalized({CountItems() - 1, EndOffset(CountItems() - 1)});
  } else {
    int x = 0, top = 0, height = 0, first = 0, last = 0;
    if (CaretGeometry(x, top, height, first, last)) {
      int item = 0, offset = 0;
      if (DrawToItemPosition(last, DrawOffsetAfter(last), item, offset)) cursor_.Position = Normalized({item, offset});
    } else {
      int n = cursor_.Position.Item;
      while (n + 1 < CountItems() && ItemAt(n + 1).HasFlag(pgifContinuesPara)) ++n;
      cursor_.Position = Normalized({n, EndOffset(n)});
    }
  }
  StartOrCollapse(shift);
  upDownX_ = -1;
  UpdateCaret();
  return ctrl ? pgdBottom : pgdNone;
}

// x and y are in the document's coordinates. When nothing lies there, the position stays put but
// StartOrCollapse still sets the anchor.
void TPGEditPGData::MoveToPoint(int x, int y, bool shift) {
  UndoStack.EndTypingRun();
  const TPosition pos = FindDrawItemAtPoint(x, y, false);
  int item = 0, offset = 0;
  if (pos.DrawItem >= 0 && DrawToItemPosition(pos.DrawItem, pos.Offset, item, offset))
    cursor_.Position = Normalized({item, offset});
  StartOrCollapse(shift);
}

TPGDirection TPGEditPGData::MoveCaretUp(bool shift) {
  UndoStack.EndTypingRun();
  EnsureDocumentNotEmpty();
  int x = 0, top = 0, height = 0, first = 0, last = 0;
  if (!CaretGeometry(x, top, height, first, last)) return pgdUp;
  if (upDownX_ < 0) upDownX_ = x;
  // On the first line, Shift selects to the document's start; without it the view scrolls to the
  // top. pgdUp is returned either way.
  if (first == 0) {
    if (shift) {
      cursor_.Position = Normalized({0, FirstOffset(0)});
      UpdateCaret();
    } else {
      ScrollToPosition(0);
    }
    return pgdUp;
  }
  int pf = 0, pl = 0;
  GetLineRange(first - 1, pf, pl);
  // A line that is only a list marker is passed over.
  if (pf == pl && pf > 0 && IsMarker(DrawItem(pf).ItemNo)) GetLineRange(pf - 1, pf, pl);
  // The remembered column is saved before the move and put back after it, so a run of Up and Down
  // presses keeps aiming at the column of the first press.
  const int keepX = upDownX_;
  // One pixel below the line's top falls inside its first draw item.
  MoveToPoint(keepX, DrawItem(pf).Top + 1, shift);
  upDownX_ = keepX;
  UpdateCaret();
  upDownX_ = keepX;
  return pgdNone;
}

TPGDirection TPGEditPGData::MoveCaretDown(bool shift) {
  UndoStack.EndTypingRun();
  EnsureDocumentNotEmpty();
  int x = 0, top = 0, height = 0, first = 0, last = 0;
  if (!CaretGeometry(x, top, height, first, last)) return pgdDown;
  if (upDownX_ < 0) upDownX_ = x;
  // On the last line without Shift the view scrolls to the bottom: a document 1000 high in a
  // 300-high area scrolls to 700, and to 0 when it is shorter than the area.
  if (last + 1 >= DrawItemCount()) {
    if (shift) {
      cursor_.Position = Normalized({CountItems() - 1, EndOffset(CountItems() - 1)});
      UpdateCaret();
    } else {
      ScrollToPosition(std::max(0, DocumentHeight() - LayoutSettings().AreaHeight));
    }
    return pgdDown;
  }
  int nf = 0, nl = 0;
  GetLineRange(last + 1, nf, nl);
  if (nf == nl && nl + 1 < DrawItemCount() && IsMarker(DrawItem(nf).ItemNo)) GetLineRange(nl + 1, nf, nl);
  const int keepX = upDownX_;
  MoveToPoint(keepX, DrawItem(nf).Top + 1, shift);
  UpdateCaret();
  upDownX_ = keepX;
  return pgdNone;
}

TPGDirection TPGEditPGData::MoveCaretPageUp(bool shift) {
  UndoStack.EndTypingRun();
  EnsureDocumentNotEmpty();
  int x = 0, top = 0, height = 0, first = 0, last = 0;
  if (!CaretGeometry(x, top, height, first, last)) return pgdNone;
  // The height is taken as at least 2, so client * 2 / 3 is at least 1 and the search begins above
  // the scroll position.
  const int client = std::max(LayoutSettings().AreaHeight, 2);
  // The step is at least one pixel, however small the window.
  const int step = std::max(client / 2, 1);
  // The search starts two thirds of a window above the scroll position and climbs by half a window
  // until it finds a line above the caret's. With scroll 900 and client 600 it tries y 500, then
  // 200. Finding none ends like Ctrl+Home.
  for (int y = VerticalScrollPosition() - client * 2 / 3; y > 0; y -= step) {
    const int d = FindDrawItemByY(y, true);
    if (d >= 0 && d < first && DrawItem(d).Top < top) {
      MoveToPoint(x, y, shift);
      UpdateCaret();
      return pgdNone;
    }
  }
  return MoveCaretHome(shift, true);
}

TPGDirection TPGEditPGData::MoveCaretPageDown(bool shift) {
  UndoStack.EndTypingRun();
  EnsureDocumentNotEmpty();
  int x = 0, top = 0, height = 0, first = 0, last = 0;
  if (!CaretGeometry(x, top, height, first, last)) return pgdNone;
  const int client = std::max(LayoutSettings().AreaHeight, 2);
  const int step = std::max(client / 2, 1);
  // The search starts two thirds of a window below the scroll position and descends by half a
  // window until it finds a line past the caret's, which then scrolls to the top. Finding none
  // before the document's height ends like Ctrl+End.
  for (int y = VerticalScrollPosition() + client * 2 / 3; y < DocumentHeight(); y += step) {
    const int d = FindDrawItemByY(y, true);
    if (d > last) {
      MoveToPoint(x, DrawItem(d).Top + 1, shift);
      ScrollToPosition(DrawItem(d).Top);
      UpdateCaret(false);
      return pgdNone;
    }
  }
  return MoveCaretEnd(shift, true);
}

}  // namespace pagora
