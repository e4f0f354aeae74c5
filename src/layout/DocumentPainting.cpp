/*
 * Paints the part of a formatted document that lies in the clip, in separate passes over the
 * paragraph blocks found there: paragraph backgrounds and borders, then text-background handlers,
 * soft page breaks, and last the drawing items with their page-break, checkpoint and
 * special-character marks, so later passes draw over earlier ones. A painter object is built for
 * each call and run once. It turns the clip into document coordinates and caches the style sheet,
 * blocks and options. It also keeps per-pass state: the text style selected on the canvas, the
 * display text of the last item, and the selection band of the current line. Drawing items are
 * kept per block with tops and item numbers relative to the block. They are moved into document
 * coordinates before use, then into canvas coordinates by subtracting the scroll.
 */
#include "layout/DocumentPainting.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "model/PGStyle.h"
#include "model/ParaInfo.h"
#include "model/ValueRanges.h"
#include "platform/Canvas.h"

namespace pagora {

namespace {

constexpr char16_t kParagraphMark = u'\u00B6';
constexpr char16_t kSymbolLineBreakMark = u'\u00BF';  // the return arrow of the symbol font

// One painting pass. Its members are filled by the constructor and FindVisibleBlocks, and the
// paint passes read them in the order Run calls them.
class TPainter {
public:
  // docTop_ and docBottom_ are the clip's top and bottom in document coordinates, summed in 64
  // bits and saturated: clip top 0 with ScrollY 500 gives docTop_ 500. A ClientWidth of 0 or less
  // falls back to the layout's area width.
  TPainter(TCustomPGFormattedData& data, ICanvas& canvas, const TPGPaintSettings& settings)
      : d_(data),
        c_(canvas),
        s_(settings),
        style_(*data.GetStyle()),
        blocks_(data.Blocks()),
        options_(data.GetOptions()),
        docMode_(data.GetBiDiMode()),
        top0_(data.TopMargin()),
        // Scrolling never goes beyond the coordinates layout makes, so that canvas
        // coordinates stay within int however far a caller scrolls.
        scrollX_(ClampCoord(settings.ScrollX)),
        scrollY_(ClampCoord(settings.ScrollY)),
        docTop_(SaturateToInt(std::int64_t{settings.Clip.Top} + scrollY_)),
        docBottom_(SaturateToInt(std::int64_t{settings.Clip.Bottom} + scrollY_)),
        clientWidth_(ClampExtent(settings.ClientWidth > 0 ? settings.ClientWidth : data.LayoutSettings().AreaWidth)) {}

  // The canvas state is saved and restored around the whole pass, so the clip narrowed here does
  // not outlive the call. The final checkpoint is painted even when the document has no blocks.
  void Run() {
    c_.Save();
    c_.IntersectClip(s_.Clip);
    if (!blocks_.Empty()) {
      FindVisibleBlocks();
      PaintParagraphBacks();
      if (style_.OnDrawTextBack) PaintTextBacks();
      if (options_.Contains(pgoShowPageBreaks)) PaintSoftPageBreaks();
      PaintItems();
    }
    PaintFinalCheckpoint();
    c_.Restore();
  }

private:
  // ---- where things are
  [[nodiscard]] int BlockTop(int b) const { return CoordSum(top0_, blocks_.TopOf(b)); }
  // A drawing item of block b in document coordinates.
  [[nodiscard]] static TPGDrawLineInfo Draw(const TPGParaBlock& block, int i, int blockTop, int firstItem) {
    // A copy, so that the block-relative values can be made document-wide. For example, Top 12 in
    // a block at 300 becomes 312, and ItemNo 2 in a block whose first item is 40 becomes 42.
    TPGDrawLineInfo di = block.Draw[static_cast<std::size_t>(i)];
    di.Top = CoordSum(di.Top, blockTop);
    di.ItemNo += firstItem;
    return di;
  }
  // The line spacing below an item counts as part of it, so a line whose spacing alone reaches
  // into the clip is still painted. The sum is taken in 64 bits.
  [[nodiscard]] bool Visible(const TPGDrawLineInfo& di) const {
    return di.Top < docBottom_ && std::int64_t{di.Bottom()} + di.SpacingBelow > docTop_;
  }
  [[nodiscard]] bool InRange(int d) const { return d >= s_.FirstDraw && d <= s_.LastDraw; }
  // The drawing items of block b within the range asked for, as [from, to) relative to the
  // block: a page of a paragraph many pages long looks at its own lines only.
  [[nodiscard]] std::pair<int, int> RangeIn(int b, int count) const {
    // For example, a block whose first drawing item is 100, with FirstDraw 105, LastDraw 107 and
    // 20 items, gives [5, 8). The second clamp keeps to at or above from, so a range that ends
    // before the block gives an empty span.
    const std::int64_t first = blocks_.FirstDrawOf(b);
    const auto from = static_cast<int>(std::clamp<std::int64_t>(s_.FirstDraw - first, 0, count));
    const auto to = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{s_.LastDraw} - first + 1, from, count));
    return {from, to};
  }
  // Document to canvas coordinates.
  [[nodiscard]] int X(int x) const { return x - scrollX_; }
  [[nodiscard]] int Y(int y) const { return y - scrollY_; }

  void FindVisibleBlocks() {
    // One block more on either side: borders and shifted text may reach over the edge.
    firstBlock_ = std::max(0, blocks_.BlockAtY(ClampCoord(std::int64_t{docTop_} - top0_)) - 1);
    lastBlock_ = firstBlock_;
    while (lastBlock_ + 1 < blocks_.Count() && BlockTop(lastBlock_ + 1) <= docBottom_) ++lastBlock_;
    lastBlock_ = std::min(lastBlock_ + 1, blocks_.Count() - 1);
    // A drawing-item range was asked for, so the blocks are narrowed to it. An empty range, or one
    // that begins past the last item, leaves lastBlock_ below firstBlock_, and every pass then
    // loops over nothing.
    if (s_.FirstDraw > 0 || s_.LastDraw != INT_MAX) {
      const int count = blocks_.DrawCount();
      if (count == 0 || s_.FirstDraw >= count || s_.LastDraw < s_.FirstDraw) {
        lastBlock_ = firstBlock_ - 1;
        return;
      }
      firstBlock_ = std::max(firstBlock_, blocks_.BlockOfDraw(std::max(s_.FirstDraw, 0), nullptr));
      lastBlock_ = std::min(lastBlock_, blocks_.BlockOfDraw(std::min(s_.LastDraw, count - 1), nullptr));
    }
  }

  // ---- paragraph backgrounds and borders
  void PaintParagraphBacks() {
    // The paragraph style is the one of the block's first item. Blocks of a page-break item, and
    // blocks without drawing items, get no background.
    const TPGDeviceScale& scale = d_.DeviceScale();
    for (int b = firstBlock_; b <= lastBlock_; ++b) {
      const TPGParaBlock& block = blocks_.Block(b);
      const int firstItem = blocks_.FirstItemOf(b);
      if (block.Draw.empty() || d_.ItemAt(firstItem).StyleNo == pgsBreak) continue;
      const int paraNo = d_.ItemAt(firstItem).ParaNo;
      const TParaInfo& para = style_.ParaStyles[paraNo];
      // Nothing to draw when there is no border, no background colour and no handler.
      if (para.Border.Style == pgbNone && para.Background.Color == clNone && !style_.OnDrawParaBack) continue;
      TRect r = ParagraphRect(b, para);
      // ParagraphRect leaves Top at INT_MAX and Bottom at INT_MIN when none of the block's items
      // is in the range.
      if (r.Top > r.Bottom) continue;  // none of its lines is painted
      r = {X(r.Left), Y(r.Top), X(r.Right), Y(r.Bottom)};
      TRect back = r;
      // Only the background grows by the border offsets, which are scaled from screen to device
      // resolution. The border is drawn on the unexpanded rectangle.
      para.Background.BorderOffsets.InflateRect(back, scale.ScreenPpiX, scale.DevicePpiX);
      style_.PaintParaBack(c_, paraNo, back, s_.ColorMode);
      para.Border.Draw(r, c_, s_.ColorMode, scale.ScreenPpiX, scale.DevicePpiX);
    }
  }

  // The left edge comes from the margin and indents. A negative first-line indent (a hanging one)
  // moves it further left, because it is clamped to at most 0. The right edge has three cases: the
  // client-width option uses the area width; with no maximum text width, the wider of the area and
  // the document is used; otherwise the scaled maximum text width past the left margin is used.
  // Each case takes off the right margin and right indent.
  [[nodiscard]] TRect ParagraphRect(int b, const TParaInfo& para) const {
    const TPGDeviceScale& scale = d_.DeviceScale();
    const TPGLayoutSettings& layout = d_.LayoutSettings();
    const int leftMargin = d_.LeftMarginPixels(), rightMargin = d_.RightMarginPixels();
    TRect r;
    const int firstIndent = std::min(ClampLength(para.FirstIndent), 0);
    r.Left = CoordSum(leftMargin, scale.ScaleX(ClampLength(para.LeftIndent)), scale.ScaleX(firstIndent));
    const std::int64_t rightIndent = scale.ScaleX(ClampLength(para.RightIndent));
    if (options_.Contains(pgoClientTextWidth)) {
      r.Right = CoordSum(layout.AreaWidth, -std::int64_t{rightMargin}, -rightIndent);
    } else if (layout.MaxTextWidth < 1) {
      const int areaWidth = std::max(layout.AreaWidth, CoordSum(leftMargin, d_.DocumentWidth(), rightMargin));
      r.Right = CoordSum(areaWidth, -std::int64_t{rightMargin}, -rightIndent);
    } else {
      r.Right = CoordSum(leftMargin, scale.ScaleX(ClampSize(layout.MaxTextWidth)), -rightIndent);
    }
    r.Top = INT_MAX;
    r.Bottom = INT_MIN;
    const int blockTop = BlockTop(b), firstDraw = blocks_.FirstDrawOf(b);
    const std::vector<TPGDrawLineInfo>& draw = blocks_.Block(b).Draw;
    const auto [from, to] = RangeIn(b, static_cast<int>(draw.size()));
    // Only items inside the requested range widen the rectangle, so a paragraph split over pages
    // gets a background on each page that covers only its own lines there.
    for (int i = from; i < to; ++i) {
      if (!InRange(firstDraw + i)) continue;
      const TPGDrawLineInfo& di = draw[static_cast<std::size_t>(i)];
      r.Right = std::max(r.Right, di.Right());
      r.Top = std::min(r.Top, CoordSum(blockTop, di.Top));
      r.Bottom = std::max(r.Bottom, CoordSum(blockTop, di.Top, di.Height, di.SpacingBelow));
    }
    return r;
  }

  // ---- handlers behind text
  void PaintTextBacks() {
    // Runs only when the style sheet has a text-background handler, and calls it once for each
    // visible text drawing item.
    for (int b = firstBlock_; b <= lastBlock_; ++b) {
      const int blockTop = BlockTop(b), firstItem = blocks_.FirstItemOf(b);
      const TPGParaBlock& block = blocks_.Block(b);
      const int firstDraw = blocks_.FirstDrawOf(b);
      const auto [from, to] = RangeIn(b, static_cast<int>(block.Draw.size()));
      for (int i = from; i < to; ++i) {
        const TPGDrawLineInfo di = Draw(block, i, blockTop, firstItem);
        if (!InRange(firstDraw + i) || !Visible(di) || !d_.ItemAt(di.ItemNo).IsText()) continue;
        style_.PaintTextBack(c_, di.ItemNo, di.Offset, &d_, d_.EffectiveStyleOf(di.ItemNo), X(di.Left), Y(di.Top),
                             di.Width, di.Height, BaseTextState(di.ItemNo));
      }
    }
  }

  // ---- page breaks
  // The top of the line holding drawing item d.
  [[nodiscard]] int LineTop(int d) const {
    // The minimum over the whole line, because items of one line can have different tops.
    int first = 0, last = 0;
    d_.GetLineRange(d, first, last);
    int top = INT_MAX;
    for (int i = first; i <= last; ++i) top = std::min(top, d_.DrawItem(i).Top);
    return top;
  }

  void PaintSoftPageBreaks() {
    // Breaks of items before the first painted block are skipped.
    const int firstVisibleItem = blocks_.FirstItemOf(firstBlock_);
    for (const TPGSoftPageBreakInfo& brk : d_.SoftPageBreaks) {
      if (brk.ItemNo < firstVisibleItem) continue;
      int d = d_.FirstDrawItemOf(brk.ItemNo);
      if (d < 0) continue;
      // The drawing item of the item that holds the break's character.
      while (d + 1 < d_.DrawItemCount()) {
        const TPGDrawLineInfo next = d_.DrawItem(d + 1);
        if (next.ItemNo != brk.ItemNo || next.Offset > brk.Offset) break;
        ++d;
      }
      const TPGDrawLineInfo di = d_.DrawItem(d);
      // The list is walked in order, and the walk stops at the first break whose drawing item
      // starts below the clip.
      if (di.Top > docBottom_) break;
      // A break inside an item (between a table's rows) is drawn where it falls in it.
      const int y = brk.ExtraData >= 0 && !d_.ItemAt(brk.ItemNo).IsText()
                        ? CoordSum(di.Top, d_.ItemAt(brk.ItemNo).PageBreakOffset(brk.ExtraData))
                        : LineTop(d);
      // Drawn one pixel above the line's top.
      style_.PaintPageBreak(c_, Y(y) - 1, 0, pgpbSoftPageBreak, s_.Control, clientWidth_);
    }
  }

  // ---- drawing items
  [[nodiscard]] TPGTextDrawStates BaseTextState(int itemNo) const {
    TPGTextDrawStates state;
    // The item holding an editor's caret on a link is shown as hovered, like the one under the
    // mouse.
    if (itemNo == s_.HoverItem || itemNo == s_.CaretLinkItem) state.Include(pgtsHover);
    if (s_.Focused) state.Include(pgtsControlFocused);
    if (options_.Contains(pgoShowSpecialCharacters)) state.Include(pgtsSpecialCharacters);
    return state;
  }

  // A non-text item has offsets 0 (before) and 1 (after). It counts as selected when the selection
  // starts at or before offset 0 and ends at or after offset 1. A selection starting at offset 1
  // of the same item starts after it.
  [[nodiscard]] bool NonTextSelected(int d) const {
    const TPGSelectionRange& sel = s_.Selection;
    if (sel.Whole) return true;
    if (sel.StartDraw < 0 || sel.EndDraw < 0) return false;
    const bool afterStart = d > sel.StartDraw || (d == sel.StartDraw && sel.StartOffset == 0);
    const bool beforeEnd = d < sel.EndDraw || (d == sel.EndDraw && sel.EndOffset >= 1);
    return afterStart && beforeEnd;
  }

  // The selected characters [from, to) of a text drawing item of length n.
  void SelectedChars(int d, int n, int& from, int& to) const {
    const TPGSelectionRange& sel = s_.Selection;
    from = to = 0;
    if (sel.Whole) {
      to = n;
      return;
    }
    if (sel.StartDraw < 0 || sel.EndDraw < 0 || d < sel.StartDraw || d > sel.EndDraw) return;
    from = d == sel.StartDraw ? std::clamp(sel.StartOffset - 1, 0, n) : 0;
    to = d == sel.EndDraw ? std::clamp(sel.EndOffset - 1, 0, n) : n;
    if (to < from) to = from;
  }

  void SelectTextFont(int styleNo) {
    // A fontStyle_ of -1 forces the font to be selected again.
    if (fontStyle_ == styleNo) return;
    // A style without a direction must not inherit the reading order of the run before.
    c_.SetTextAlign(TA_LEFT | TA_TOP);
    style_.ApplyFontToCanvas(c_, styleNo, docMode_);
    fontStyle_ = styleNo;
  }

  // Used after items that may change the canvas font: the text style is forgotten, and character
  // spacing and alignment go back to their defaults.
  void ResetModes() {
    fontStyle_ = -1;
    c_.SetTextCharacterExtra(0);
    c_.SetTextAlign(TA_LEFT | TA_TOP);
  }

  // The display text of an item, kept while its drawing items are painted one by one.
  const std::u16string& TextOfItem(int itemNo) {
    // One item's text is cached, and the reference stays valid until a different item is asked
    // for.
    if (textItem_ != itemNo) {
      text_ = d_.DisplayText(itemNo);
      textItem_ = itemNo;
    }
    return text_;
  }

  // For each drawing item the order is: the link callback, a forced page-break mark and a
  // checkpoint (both only on an item's first drawing item), the content, and then the
  // special-character mark.
  void PaintItems() {
    for (int b = firstBlock_; b <= lastBlock_; ++b) {
      const TPGParaBlock& block = blocks_.Block(b);
      const int blockTop = BlockTop(b), firstItem = blocks_.FirstItemOf(b), firstDraw = blocks_.FirstDrawOf(b);
      const auto [from, to] = RangeIn(b, static_cast<int>(block.Draw.size()));
      // The cached selection band belongs to a single line. It is dropped at each new block and at
      // each line start.
      bandValid_ = false;
      for (int i = from; i < to; ++i) {
        const TPGDrawLineInfo di = Draw(block, i, blockTop, firstItem);
        if (di.StartsLine) bandValid_ = false;
        const int d = firstDraw + i;
        if (!InRange(d) || !Visible(di)) continue;
        const TCustomPGItemInfo& item = d_.ItemAt(di.ItemNo);
        if (s_.OnLinkPainted && item.QueryStyledTrait(pgstJump, &style_))
          s_.OnLinkPainted(d_, di.ItemNo, {X(di.Left), Y(di.Top), X(di.Right()), Y(di.Bottom())});
        // FirstDraw, indexed by the block-relative item number, holds the index of that item's
        // first drawing item in the block.
        const bool firstOfItem = block.FirstDraw[static_cast<std::size_t>(di.ItemNo - firstItem)] == i;
        if (firstOfItem && item.HasFlag(pgifPageBreakBefore) && options_.Contains(pgoShowPageBreaks)) {
          style_.PaintPageBreak(c_, Y(LineTop(d)) - 1, 0, pgpbPageBreak, s_.Control, clientWidth_);
        }
        if (firstOfItem && item.Checkpoint && options_.Contains(pgoShowCheckpoints)) {
          style_.PaintCheckpoint(c_, X(di.Left), Y(di.Top), di.ItemNo, 0, item.Checkpoint->RaiseEvent, s_.Control,
                                 clientWidth_);
        }
        if (item.IsText()) {
          PaintText(d, di);
        } else {
          PaintNonText(b, i, d, di, d_.ItemAt(di.ItemNo));
        }
        if (options_.Contains(pgoShowSpecialCharacters)) PaintSpecialMark(b, i, di);
      }
    }
  }

  void PaintText(int d, const TPGDrawLineInfo& di) {
    if (di.Length <= 0) return;
    const int styleNo = d_.EffectiveStyleOf(di.ItemNo);
    SelectTextFont(styleNo);
    // Kept so that a paragraph or line-break mark later in the line uses the font of the text
    // before it.
    lastTextStyle_ = styleNo;
    const std::u16string& all = TextOfItem(di.ItemNo);
    const int itemLength = static_cast<int>(all.size());
    // Offset is 1-based, so the substring starts at Offset - 1.
    const std::u16string_view text =
        std::u16string_view(all).substr(static_cast<std::size_t>(di.Offset - 1), static_cast<std::size_t>(di.Length));
    int from = 0, to = 0;
    SelectedChars(d, di.Length, from, to);
    const TPGTextDrawStates base = BaseTextState(di.ItemNo);
    auto piece = [&](int a, int z, int left, int width, int spaceBefore) {
      TPGTextDrawStates state = base;
      // A piece is marked selected only when it lies wholly inside the selected characters.
      if (a >= from && z <= to && from < to) state.Include(pgtsSelected);
      if (a == 0) state.Include(pgtsDrawItemStart);
      if (z == di.Length) state.Include(pgtsDrawItemEnd);
      if (di.Offset + a == 1) state.Include(pgtsItemStart);
      // For example, a run at Offset 5 with Length 3 in an item of 7 characters: the piece ending
      // at z = 3 gets ItemEnd, since 4 + 3 = 7.
      if (di.Offset - 1 + z == itemLength) state.Include(pgtsItemEnd);
      style_.PaintStyleText(text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(z - a)), c_, di.ItemNo,
                            di.Offset + a, &d_, styleNo, spaceBefore, left, Y(di.Top), width, di.Height, state,
                            s_.ColorMode, s_.ColorMode != pgcmColor);
      // The handler may have changed the canvas font, so the style is selected again.
      if (style_.OnDrawStyleText) {
        fontStyle_ = -1;  // a handler may have selected another font
        SelectTextFont(styleNo);
      }
    };
    const int left = X(di.Left);
    // With no selection, or a wholly selected run, the run is painted in one call with its full
    // width.
    if (from >= to || (from == 0 && to == di.Length)) {
      piece(0, di.Length, left, di.Width, di.JustifyExtra);
      return;
    }
    // Up to three pieces, each measured in the run's font, placed in visual order (the first
    // characters at the right in right-to-left text). The justification room goes with the
    // piece that stands first; the last one takes what remains of the width.
    struct TPiece {
      int From, To;
    };
    TPiece pieces[3];
    int n = 0;
    if (from > 0) pieces[n++] = {0, from};
    pieces[n++] = {from, to};
    if (to < di.Length) pieces[n++] = {to, di.Length};
    // In right-to-left reading the run's first characters stand at the right, so the pieces are
    // laid out in reverse.
    if (c_.TextAlignment() & TA_RTLREADING) std::reverse(pieces, pieces + n);
    int x = left;
    for (int k = 0; k < n; ++k) {
      const TPiece& p = pieces[k];
      const int spaceBefore = k == 0 ? di.JustifyExtra : 0;
      // The last piece takes the remaining width, so measured widths cannot leave a gap or
      // overrun. For example, with Left 100, Width 90 and JustifyExtra 4, a first piece measured
      // at 30 becomes 34 wide and ends at 134. A middle piece of 20 ends at 154, and the last one
      // gets 100 + 90 - 154 = 36.
      const int width = k + 1 == n ? CoordSum(left, di.Width, -std::int64_t{x})
                                   : ClampExtent(std::int64_t{spaceBefore} +
                                                 c_.TextExtent(text.substr(static_cast<std::size_t>(p.From),
                                                                           static_cast<std::size_t>(p.To - p.From)))
                                                     .cx);
      piece(p.From, p.To, x, width, spaceBefore);
      x = CoordSum(x, width);
    }
  }

  // The band of the line holding drawing item i of block b, for line selection.
  void ComputeBand(int b, int i, int blockTop) {
    // The line is found by walking back and forward to the StartsLine marks. The paragraph's first
    // line reaches up by the space before, and its last line down by the space after, so the bands
    // of consecutive lines join.
    const std::vector<TPGDrawLineInfo>& draw = blocks_.Block(b).Draw;
    int f = i;
    while (f > 0 && !draw[static_cast<std::size_t>(f)].StartsLine) --f;
    int l = i;
    while (l + 1 < static_cast<int>(draw.size()) && !draw[static_cast<std::size_t>(l + 1)].StartsLine) ++l;
    int top = INT_MAX, bottom = INT_MIN;
    for (int k = f; k <= l; ++k) {
      const TPGDrawLineInfo& di = draw[static_cast<std::size_t>(k)];
      top = std::min(top, di.Top);
      bottom = std::max(bottom, CoordSum(di.Top, di.Height, di.SpacingBelow));
    }
    const TParaInfo& para = style_.ParaStyles[d_.ItemAt(blocks_.FirstItemOf(b)).ParaNo];
    const TPGDeviceScale& scale = d_.DeviceScale();
    if (f == 0) top = CoordSum(top, -std::int64_t{scale.ScaleY(ClampSize(para.SpaceBefore))});
    if (l + 1 == static_cast<int>(draw.size())) bottom = CoordSum(bottom, scale.ScaleY(ClampSize(para.SpaceAfter)));
    bandTop_ = CoordSum(blockTop, top);
    bandBottom_ = CoordSum(blockTop, bottom);
    bandValid_ = true;
  }

  // The first three states are also set for text runs through BaseTextState; current is only for
  // objects.
  void PaintNonText(int b, int i, int d, const TPGDrawLineInfo& di, const TCustomPGItemInfo& item) {
    TPGItemDrawStates state;
    const bool selected = NonTextSelected(d);
    if (selected) state.Include(pgidsSelected);
    if (di.ItemNo == s_.HoverItem || di.ItemNo == s_.CaretLinkItem) state.Include(pgidsHover);
    if (di.ItemNo == s_.CurrentItem) state.Include(pgidsCurrent);
    if (s_.Focused) state.Include(pgidsControlFocused);
    TPGItemPaint paint{c_, style_, &d_, state, s_.ColorMode, di.Width, di.Height, &d_.DeviceScale(), s_.Clip};
    if (s_.OnLinkPainted) paint.OnLinkPainted = &s_.OnLinkPainted;
    // A full-width item is painted at least to the right edge of the document's text.
    if (item.QueryTrait(pgitFullWidth)) {
      const int right = std::max(di.Right(), CoordSum(d_.LeftMarginPixels(), d_.DocumentWidth()));
      item.PaintAcross(X(di.Left), X(right), Y(di.Top), paint);
    } else {
      const bool marker = item.StyleNo == pgsListMarker;
      // In line-selection style, a selected object other than a list marker gets the band of its
      // whole line behind it, in the focused or inactive selection colour.
      if (selected && !marker && style_.SelectionStyle == pgssLines) {
        const TColor color = s_.Focused ? style_.SelColor : style_.InactiveSelColor;
        if (color != clNone) {
          if (!bandValid_) ComputeBand(b, i, BlockTop(b));
          c_.SetBrush({color, TBrushStyle::Solid});
          c_.FillRect({X(di.Left), Y(bandTop_), X(di.Right()), Y(bandBottom_)});
        }
      }
      int x = di.Left;
      // A list marker is painted at its content's position inside its marker box.
      if (marker) x = CoordSum(x, d_.MarkerBoxOf(di.ItemNo).ContentX);
      item.PaintObject(X(x), Y(di.Top), Y(di.Bottom()), paint);
    }
    // Items that may change the canvas font, and list markers, leave the canvas modes reset
    // afterwards.
    if (item.QueryTrait(pgitChangesCanvasFont) || item.StyleNo == pgsListMarker) ResetModes();
  }

  // The paragraph mark after a paragraph's last drawing item, the line-break mark after the
  // last one of a line that an explicit line break ends.
  void PaintSpecialMark(int b, int i, const TPGDrawLineInfo& di) {
    if (d_.ItemAt(di.ItemNo).QueryTrait(pgitFullWidth)) return;  // a line across the page needs no mark
    const std::vector<TPGDrawLineInfo>& draw = blocks_.Block(b).Draw;
    const bool lastOfPara = i + 1 == static_cast<int>(draw.size());
    bool lineBreak = false;
    if (!lastOfPara) {
      const TPGDrawLineInfo& next = draw[static_cast<std::size_t>(i + 1)];
      const int nextItem = next.ItemNo + blocks_.FirstItemOf(b);
      // A line break is seen when the next drawing item starts a line, belongs to another item,
      // and that item carries the line-break-before flag.
      lineBreak = next.StartsLine && nextItem != di.ItemNo && d_.ItemAt(nextItem).HasFlag(pgifLineBreakBefore);
    }
    if (!lastOfPara && !lineBreak) return;
    // The mark uses the font and colours of the last text run. The clear brush keeps the mark's
    // background from being filled.
    SelectTextFont(lastTextStyle_);
    style_.ApplyColorsToCanvas(c_, lastTextStyle_, {}, s_.ColorMode, s_.ColorMode != pgcmColor);
    c_.SetBrush({clNone, TBrushStyle::Clear});
    std::u16string mark(1, kParagraphMark);
    // The line-break mark is a character of the symbol font. fontStyle_ is reset because the
    // canvas font no longer matches any text style.
    if (lineBreak) {
      TFontSpec symbol = c_.Font();
      symbol.Name = "Symbol";
      symbol.Charset = SYMBOL_CHARSET;
      symbol.Width = 0;
      c_.SetFont(symbol);
      fontStyle_ = -1;
      mark[0] = kSymbolLineBreakMark;
    }
    // The alignment is set to left-to-right while the mark is measured and drawn, and restored
    // afterwards.
    const unsigned align = c_.TextAlignment();
    c_.SetTextAlign(TA_LEFT | TA_TOP);
    const TSize measured = c_.TextExtent(mark);
    const TSize extent{ClampExtent(measured.cx), ClampExtent(measured.cy)};
    const int paraNo = d_.ItemAt(di.ItemNo).ParaNo;
    TPGBiDiMode mode = style_.ParaStyles[paraNo].BiDiMode;
    if (mode == pgbdUnspecified) mode = docMode_;
    // In right-to-left paragraphs the mark stands left of the item, otherwise right of it; its
    // bottom meets the item's bottom.
    const int x = mode == pgbdRightToLeft ? CoordSum(di.Left, -std::int64_t{extent.cx}) : di.Right();
    c_.TextOut(X(x), Y(CoordSum(di.Bottom(), -std::int64_t{extent.cy})), mark);
    c_.SetTextAlign(align);
  }

  // A checkpoint after the last item is drawn at the document's height, with a 2-pixel margin
  // around the clip.
  void PaintFinalCheckpoint() {
    const TPGCPInfo* pending = d_.PendingCheckpoint();
    if (!pending || !options_.Contains(pgoShowCheckpoints)) return;
    const int y = d_.DocumentHeight();
    if (std::int64_t{y} < std::int64_t{docTop_} - 2 || std::int64_t{y} > std::int64_t{docBottom_} + 2) return;
    style_.PaintCheckpoint(c_, X(d_.LeftMarginPixels()), Y(y), -1, 0, pending->RaiseEvent, s_.Control, clientWidth_);
  }

  TCustomPGFormattedData& d_;
  ICanvas& c_;
  const TPGPaintSettings& s_;
  TPGStyle& style_;
  const TPGParaBlocks& blocks_;
  TPGOptions options_;
  TPGBiDiMode docMode_;
  int top0_, scrollX_, scrollY_, docTop_, docBottom_, clientWidth_;
  int firstBlock_ = 0, lastBlock_ = -1;
  int fontStyle_ = -1;
  int lastTextStyle_ = 0;
  int textItem_ = -1;
  std::u16string text_;
  bool bandValid_ = false;
  int bandTop_ = 0, bandBottom_ = 0;
};

}  // namespace

void PaintFormattedData(TCustomPGFormattedData& data, ICanvas& canvas, const TPGPaintSettings& settings) {
  // Nothing is painted without a style sheet or before formatting.
  if (!data.GetStyle() || !data.IsFormatted()) return;
  TPainter(data, canvas, settings).Run();
}

}  // namespace pagora
