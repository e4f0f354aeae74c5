/*
 * Lays out one paragraph's items as drawing items in a TPGParaBlock. Build dispatches each item:
 * text to PlaceText, full-width items to PlaceFullLine, and anything else to PlaceObject. All
 * three share the line state (baseline y_, ascent_, pending descent_, x_, lineLeft_, lineWidth_,
 * lineStart_). StartNewLine trims a wrapped line's trailing space, calls FinishLine on the
 * previous line and computes the next line's indents. FinishLine aligns, justifies, sets line
 * spacing, reorders bidirectional text and frees texts no later line needs. Measuring requires
 * SelectStyle first, because the canvas font is shared between paragraphs through CanvasStyle.
 */
#include "layout/LineBuilder.h"

#include <algorithm>

#include "layout/BidiOrder.h"
#include "layout/CPGFData.h"
#include "layout/LineBreaking.h"
#include "model/BreakItem.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "platform/Canvas.h"
#include "platform/TextServices.h"

namespace pagora {

namespace {
// Only U+0020 counts, so tabs and no-break spaces stay inside words for wrapping and
// justification.
bool IsSpace(char16_t c) { return c == u' '; }

// The box an object takes: its own when it has one; a registered class that is no
// non-text item gives its content and frame.
TSize BoxOf(const TCustomPGItemInfo& item, const TPGStyle* style) {
  // A non-text item reports its own box; any other class gets content plus a frame on each side,
  // for example content 100 and frame 3 give 106.
  if (const auto* nonText = dynamic_cast<const TPGNonTextItemInfo*>(&item))
    return {nonText->BoxWidth(), nonText->BoxHeight()};
  return {CoordSum(ClampSize(item.ContentWidth(style)), 2 * ClampSize(item.FrameWidth())),
          CoordSum(ClampSize(item.ContentHeight(style)), 2 * ClampSize(item.FrameHeight()))};
}
}  // namespace

// A negative ContentWidth means the item gave no fitted width, so the scaled box width is used.
// Otherwise a rectangle item adds its scaled Spacing on both sides: content 200 with spacing 4 at
// 1:1 scale gives 208.
int TPGLineBuilder::FittedWidth(const TCustomPGItemInfo& item, const TPGFitResult& fit, TSize box) const {
  if (fit.ContentWidth < 0) return ClampExtent(p_.Scale.ScaleX(box.cx));
  const auto* rect = dynamic_cast<const TPGRectItemInfo*>(&item);
  const int frame = rect ? p_.Scale.ScaleX(2 * ClampSize(rect->Spacing())) : 0;
  return ClampExtent(CoordSum(fit.ContentWidth, frame));
}

int TPGLineBuilder::ParaNoOf(int itemNo) const { return p_.Data->ItemAt(itemNo).ParaNo; }

// Looks back only within the paragraph, so the paragraph's first item never counts as following a
// marker.
bool TPGLineBuilder::PrevIsMarker(int itemNo) const {
  return itemNo > first_ && p_.Data->ItemAt(itemNo - 1).StyleNo == pgsListMarker;
}

// The index is relative to first_, so itemNo must lie within the items Build was given. The
// returned reference stays valid until that entry is released or Build clears the vectors.
const std::u16string& TPGLineBuilder::TextOf(int itemNo) {
  const auto rel = static_cast<std::size_t>(itemNo - first_);
  if (!converted_[rel]) {
    texts_[rel] = p_.Data->DisplayText(itemNo);
    converted_[rel] = true;
  }
  return texts_[rel];
}

// Advances textsKeptFrom_ and never moves it back; swapping with an empty string frees the
// capacity, which clear() would keep. Resetting converted_ makes a later TextOf convert the text
// again.
void TPGLineBuilder::ReleaseTextsBefore(int itemNo) {
  for (; textsKeptFrom_ < itemNo - first_; ++textsKeptFrom_) {
    std::u16string().swap(texts_[static_cast<std::size_t>(textsKeptFrom_)]);
    converted_[static_cast<std::size_t>(textsKeptFrom_)] = false;
  }
}

bool TPGLineBuilder::IsJustified() const { return p_.Style->ParaStyles[paraNo_].Alignment == pgaJustify; }

// Only the block and the text caches are reset here; the line state carries whatever the previous
// call left.
TPGParaBlock TPGLineBuilder::Build(int first, int last) {
  block_ = TPGParaBlock{};
  first_ = first;
  paraNo_ = p_.Data->ItemAt(first).ParaNo;
  block_.ItemCount = last - first + 1;
  // -1 marks an item that has no drawing item yet.
  block_.FirstDraw.assign(static_cast<std::size_t>(block_.ItemCount), -1);
  // Sized once: PlaceText holds a reference into it while lines are finished.
  texts_.assign(static_cast<std::size_t>(block_.ItemCount), std::u16string());
  converted_.assign(static_cast<std::size_t>(block_.ItemCount), false);
  textsKeptFrom_ = 0;
  TCustomPGData& d = *p_.Data;
  for (int i = first; i <= last; ++i) {
    const TCustomPGItemInfo& item = d.ItemAt(i);
    if (item.IsText()) {
      const std::u16string& text = TextOf(i);
      const int n = static_cast<int>(text.size());
      // Each word carries its leading space: for "ab cd" the pieces are "ab" and " cd", and two
      // spaces in a row yield a piece holding only a space.
      if (IsJustified() && n > 0) {
        // Every word is a drawing item of its own, so that justification can widen the gaps.
        int s = 0;
        bool firstWord = true;
        while (s < n) {
          int e = s + (IsSpace(text[static_cast<std::size_t>(s)]) ? 1 : 0);
          while (e < n && !IsSpace(text[static_cast<std::size_t>(e)])) ++e;
          // Only the first word may start a line because of the item itself; later words start
          // lines only by wrapping.
          PlaceText(i, text, s, e - s, firstWord, firstWord);
          firstWord = false;
          s = e;
        }
      } else {
        PlaceText(i, text, 0, n, true, true);
      }
    } else if (item.QueryTrait(pgitFullWidth)) {
      PlaceFullLine(i);
    } else {
      PlaceObject(i);
    }
  }
  // The last line is closed as the paragraph end, so it is never justified.
  FinishLine(true);
  // The content height is the last baseline plus the pending descent below it.
  block_.Content = ClampExtent(std::int64_t{y_} + descent_);
  block_.SpacingBelow = spacingBelow_;
  block_.SpaceAfter = ClampExtent(p_.Scale.ScaleY(ClampSize(p_.Style->ParaStyles[paraNo_].SpaceAfter)));
  // References from TextOf are invalid after this point.
  texts_.clear();
  converted_.clear();
  return std::move(block_);
}

void TPGLineBuilder::SelectStyle(int itemNo) {
  const int style = p_.Data->EffectiveStyleOf(itemNo);
  ICanvas& c = *p_.Canvas;
  // The font is switched only when the shared style differs, which saves switches across
  // paragraphs; the metrics are read on every call.
  if (*p_.CanvasStyle != style) {
    const TFontInfo& f = p_.Style->TextStyles[style];
    TPGBiDiMode mode = p_.Style->ParaStyles[paraNo_].BiDiMode;
    if (mode == pgbdUnspecified) mode = p_.DocBiDiMode;
    p_.Style->ApplyFontToCanvas(c, style, mode);
    const bool oneToOne = p_.Scale.ScreenPpiX == p_.Scale.DevicePpiX;
    if (f.CharSpacing != 0 && !oneToOne && f.BiDiMode == pgbdUnspecified && mode == pgbdUnspecified)
      c.SetTextCharacterExtra(ClampCharSpacing(p_.Scale.ScaleX(ClampCharSpacing(f.CharSpacing))));
    *p_.CanvasStyle = style;
  }
  TTextMetrics tm;
  // A failed query leaves all metrics zero.
  if (!c.GetTextMetrics(tm)) tm = {};
  // What a canvas reports is trusted no further than the lengths of a style.
  m_.Ascent = ClampSize(tm.Ascent);
  m_.Descent = ClampSize(tm.Descent);
  m_.Height = ClampSize(tm.Height);
  // VShift is a percentage of the line height: height 20 with VShift 30 gives 6.
  m_.VShift = ClampCoord(SaturatingMulDiv(m_.Height, ClampPercent(p_.Style->TextStyles[style].VShift), 100));
}

int TPGLineBuilder::FitCount(const std::u16string& text, int s, int n, int width, bool unicode) {
  ICanvas& c = *p_.Canvas;
  const std::u16string_view piece =
      std::u16string_view(text).substr(static_cast<std::size_t>(s), static_cast<std::size_t>(n));
  // Without wrapping, the whole piece goes on the line.
  if (p_.Style->ParaStyles[paraNo_].Options.Contains(pgpaoNoWrap)) return n;
  // Measure little more than can fit: a chunk of a quarter more characters than the width
  // holds at the font's average width, doubled while everything in it fits. One very long
  // item thus costs time in proportion to what is placed, not to its length per line; and
  // text that needs shaping, whose measuring costs most, is measured about once per line.
  // The guess starts from the width per character of the lines fitted before in the same
  // style: scripts of narrow joined letters, or of letters with marks, hold far more
  // characters than the font's average suggests.
  std::int64_t unitWidth = fittedStyle_ == *p_.CanvasStyle ? fittedUnitWidth_ : 0;
  if (unitWidth <= 0) {
    TTextMetrics tm;
    // Widths here are in 1/64 pixel: an average character width of 8 gives 512.
    unitWidth = std::int64_t{c.GetTextMetrics(tm) && tm.AveCharWidth > 0 ? tm.AveCharWidth : 1} * 64;
  }
  // Example: a width of 400 at 512 per character holds 50 characters, so the first chunk is 50 +
  // 12 + 16 = 78 (capped at the piece size). Callers pass n > 0, so the chunk is never empty.
  const std::size_t fitting = static_cast<std::size_t>(std::int64_t{std::max(width, 0)} * 64 / unitWidth);
  std::size_t chunk = std::min<std::size_t>(piece.size(), fitting + fitting / 4 + 16);
  std::vector<int> widths;
  for (;;) {
    widths.resize(chunk);
    c.PrefixWidths(piece.substr(0, chunk), widths);
    if (chunk == piece.size() || widths.back() > width) break;
    chunk = std::min(piece.size(), chunk * 2);
  }
  // The unit width is learned only from chunks of 16 or more characters with a positive width: 78
  // characters measuring 624 give 624 * 64 / 78 = 512.
  if (widths.back() > 0 && chunk >= 16) {
    fittedStyle_ = *p_.CanvasStyle;
    fittedUnitWidth_ = std::max<std::int64_t>(1, std::int64_t{widths.back()} * 64 / static_cast<std::int64_t>(chunk));
  }
  // Prefix widths never decrease: the largest prefix of positive width not above the width.
  int k = static_cast<int>(std::upper_bound(widths.begin(), widths.end(), width) - widths.begin());
  while (k > 0 && widths[static_cast<std::size_t>(k - 1)] <= 0) --k;
  // k moves to the next cluster boundary only when that prefix was measured (b <= chunk) and fits;
  // otherwise it moves back to the previous boundary.
  if (unicode && k > 0 && k < n) {
    std::size_t b = NextClusterBoundary(piece, static_cast<std::size_t>(k));
    if (b > static_cast<std::size_t>(k) && (b > chunk || widths[b - 1] > width))
      b = PreviousClusterBoundary(piece, static_cast<std::size_t>(k));
    k = static_cast<int>(b);
  }
  return k;
}

// Only ever lowers the baseline. Example: ascent_ 10 and a new ascent of 14 move every drawing
// item of the current line and y_ down by 4.
void TPGLineBuilder::RaiseLine(int ascent) {
  if (ascent <= ascent_) return;
  const int delta = ascent - ascent_;
  for (std::size_t i = static_cast<std::size_t>(lineStart_); i < block_.Draw.size(); ++i)
    block_.Draw[i].Top = CoordSum(block_.Draw[i].Top, delta);
  y_ = CoordSum(y_, delta);
  ascent_ = ascent;
}

void TPGLineBuilder::StartNewLine(int itemNo, bool becauseOfItem) {
  TCustomPGData& d = *p_.Data;
  spaceConsumed_ = false;
  // A wrapped line does not end with the space it wrapped at.
  if (!becauseOfItem && !block_.Draw.empty()) {
    const int last = static_cast<int>(block_.Draw.size()) - 1;
    TPGDrawLineInfo& prev = block_.Draw[static_cast<std::size_t>(last)];
    const int prevItem = first_ + prev.ItemNo;
    // The first piece of the item right after a marker is left untouched.
    const bool afterMarker = prevItem > first_ && d.ItemAt(prevItem - 1).StyleNo == pgsListMarker &&
                             (last == 0 || block_.Draw[static_cast<std::size_t>(last - 1)].ItemNo != prev.ItemNo);
    if (d.ItemAt(prevItem).IsText() && prev.Length > 0 && !prev.StartsLine && !afterMarker) {
      const std::u16string& text = TextOf(prevItem);
      // Offset is 1-based, so the last character of the piece sits at Offset - 1 + Length - 1.
      if (IsSpace(text[static_cast<std::size_t>(prev.Offset - 1 + prev.Length - 1)])) {
        const bool ownItemBefore = last > 0 && block_.Draw[static_cast<std::size_t>(last - 1)].ItemNo == prev.ItemNo;
        // A lone space is removed outright only when an earlier piece of the same item comes right
        // before it, so that item's FirstDraw still points at a drawing item. Otherwise the piece
        // is cut to length 0.
        if (prev.Length > 1 || !ownItemBefore) {
          --prev.Length;
          SelectStyle(prevItem);  // measured in its own font; the caller selects its own again
          prev.Width =
              ClampExtent(std::int64_t{prev.JustifyExtra} +
                          p_.Canvas
                              ->TextExtent(std::u16string_view(text).substr(static_cast<std::size_t>(prev.Offset - 1),
                                                                            static_cast<std::size_t>(prev.Length)))
                              .cx);
        } else {
          block_.Draw.pop_back();
        }
        // Tells PlaceText that the wrap's space is already gone, so it does not drop another.
        spaceConsumed_ = true;
      }
    }
  }
  FinishLine(becauseOfItem);
  const TCustomPGItemInfo& item = d.ItemAt(itemNo);
  const bool newParagraph = becauseOfItem && item.StartsPara();
  const TParaInfo& para = p_.Style->ParaStyles[paraNo_];
  // SpaceBefore is added to the pending descent, so it falls between the previous line and the new
  // paragraph's first line.
  if (newParagraph) descent_ = CoordSum(descent_, p_.Scale.ScaleY(ClampSize(para.SpaceBefore)));
  // Indents of the new line.
  int left = ClampLength(para.LeftIndent), right = ClampLength(para.RightIndent);
  // A list level replaces the paragraph's left indent, or its right indent in right-to-left text:
  // MarkerIndent on the marker's line and LeftIndent on the others.
  const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&d.ItemAt(first_));
  const TPGListLevel* level = marker ? marker->LevelOf(p_.Style) : nullptr;
  TPGBiDiMode mode = para.BiDiMode == pgbdUnspecified ? p_.DocBiDiMode : para.BiDiMode;
  markerLine_ = marker && itemNo == first_;
  if (level) {
    const int levelIndent = ClampLength(markerLine_ ? level->MarkerIndent : level->LeftIndent);
    if (mode == pgbdRightToLeft) right = levelIndent;
    else left = levelIndent;
  } else if (newParagraph && !item.QueryTrait(pgitFullWidth)) {
    left += ClampLength(para.FirstIndent);
  }
  const int wrap = para.Options.Contains(pgpaoNoWrap) ? p_.DocumentWidth : p_.WrapWidth;
  lineWidth_ = CoordSum(wrap, -std::int64_t{p_.Scale.ScaleX(left)}, -std::int64_t{p_.Scale.ScaleX(right)});
  lineLeft_ = CoordSum(p_.LeftMarginPx, p_.Scale.ScaleX(left));
  // Example: margin 10 and a scaled indent of -30 give lineLeft_ -20, which becomes 0 with the
  // width reduced by 20.
  if (lineLeft_ < 0) {  // a line never starts left of the page; its right edge stays
    lineWidth_ = CoordSum(lineWidth_, lineLeft_);
    lineLeft_ = 0;
  }
  x_ = 0;
  lineStart_ = static_cast<int>(block_.Draw.size());
}

void TPGLineBuilder::FinishLine(bool paragraphEnd) {
  // The first call has no line to close; it only marks that a line now exists.
  if (noLineYet_) {
    noLineYet_ = false;
    spacingBelow_ = 0;
    return;
  }
  const int first = lineStart_;
  const int last = static_cast<int>(block_.Draw.size()) - 1;
  if (last < first) {
    spacingBelow_ = 0;
    return;
  }
  TCustomPGData& d = *p_.Data;
  const TPGDrawLineInfo& lastItem = block_.Draw[static_cast<std::size_t>(last)];
  const TParaInfo& para = p_.Style->ParaStyles[ParaNoOf(first_ + lastItem.ItemNo)];
  TPGBiDiMode mode = para.BiDiMode == pgbdUnspecified ? p_.DocBiDiMode : para.BiDiMode;
  TPGAlignment align = para.Alignment;
  // Justification applies only without an explicit direction; any bidi mode turns it into left
  // alignment.
  if (align == pgaJustify && mode != pgbdUnspecified) align = pgaLeft;
  const int rightEdge = CoordSum(lineLeft_, lineWidth_);
  int free = 0;
  // Free space lies right of the last item: right edge 500, last Left 300 and Width 150 give 50,
  // which centring halves to 25.
  if (align == pgaRight || align == pgaCenter || (align == pgaJustify && !paragraphEnd))
    free = CoordSum(rightEdge, -std::int64_t{lastItem.Left}, -std::int64_t{lastItem.Width});
  if (align == pgaCenter) free = std::max(free / 2, 0);
  // A line never starts left of 0, and justification never narrows a gap.
  free = std::max(free, 0);
  // Line spacing.
  int spacing = 0;
  // A percentage scales the text items' height: Top 0 to Bottom 20 at 150% adds 10, and at 80%
  // adds -4.
  if (para.LineSpacingType == pglsSpaceBetween) {
    spacing = ClampCoord(p_.Scale.ScaleY(ClampSize(para.LineSpacing)));
  } else if (para.LineSpacing >= 50) {
    int top = 0, bottom = 0;
    bool any = false;
    for (int i = first; i <= last; ++i) {
      const TPGDrawLineInfo& di = block_.Draw[static_cast<std::size_t>(i)];
      if (!d.ItemAt(first_ + di.ItemNo).IsText()) continue;
      top = any ? std::min(top, di.Top) : di.Top;
      bottom = any ? std::max(bottom, di.Bottom()) : di.Bottom();
      any = true;
    }
    if (any) spacing = ClampCoord((std::int64_t{bottom} - top) * (ClampPercent(para.LineSpacing) - 100) / 100);
  }
  if (spacing != 0)
    for (int i = first; i <= last; ++i) block_.Draw[static_cast<std::size_t>(i)].SpacingBelow = spacing;
  // The next line's Top adds spacingBelow_ to the previous line's baseline and descent.
  spacingBelow_ = spacing;

  const bool justified = align == pgaJustify && !paragraphEnd && mode == pgbdUnspecified;
  if (!justified) {
    if (free != 0)
      for (int i = first; i <= last; ++i)
        block_.Draw[static_cast<std::size_t>(i)].Left = CoordSum(block_.Draw[static_cast<std::size_t>(i)].Left, free);
  } else if (last > first) {
    // A gap is each text piece after the line's first piece that begins with a space.
    int gaps = 0;
    for (int i = first + 1; i <= last; ++i) {
      const TPGDrawLineInfo& di = block_.Draw[static_cast<std::size_t>(i)];
      if (d.ItemAt(first_ + di.ItemNo).IsText() && di.Length > 0 &&
          IsSpace(TextOf(first_ + di.ItemNo)[static_cast<std::size_t>(di.Offset - 1)]))
        ++gaps;
    }
    for (int i = first + 1; i <= last; ++i) {
      TPGDrawLineInfo& di = block_.Draw[static_cast<std::size_t>(i)];
      if (gaps > 0 && d.ItemAt(first_ + di.ItemNo).IsText() && di.Length > 0 &&
          IsSpace(TextOf(first_ + di.ItemNo)[static_cast<std::size_t>(di.Offset - 1)])) {
        // Remainders go to later gaps: 10 pixels over 3 gaps give 3, 3 and 4. Each piece after the
        // first is then placed right after the one before it, so widened pieces push the rest
        // along.
        const int extra = free / gaps;
        di.JustifyExtra = extra;
        di.Width = CoordSum(di.Width, extra);
        free -= extra;
        --gaps;
      }
      const TPGDrawLineInfo& prev = block_.Draw[static_cast<std::size_t>(i - 1)];
      di.Left = CoordSum(prev.Left, prev.Width);
    }
  }
  // Reordering happens after alignment, on positions that are already final.
  if (mode != pgbdUnspecified)
    ReorderBidi(*p_.Data, p_.Style, block_, first_, first, last, mode, p_.Scale,
                [this](int itemNo) -> const std::u16string& { return TextOf(itemNo); });
  // Every later line starts at this line's last item or after it, so earlier texts are no longer
  // needed.
  ReleaseTextsBefore(first_ + lastItem.ItemNo);
}

void TPGLineBuilder::PlaceText(int itemNo, const std::u16string& text, int s, int n, bool mayStartLine,
                               bool firstWord) {
  TCustomPGData& d = *p_.Data;
  const TCustomPGItemInfo& item = d.ItemAt(itemNo);
  SelectStyle(itemNo);
  const bool unicode = item.HasFlag(pgifUnicode);
  bool mustStart = mayStartLine && s == 0 && item.StartsLine();
  const int rel = itemNo - first_;
  // A piece that starts a line sets the baseline from the previous line's spacing and descent; any
  // other piece may lower the current baseline and only widens the descent.
  auto add = [&](TPGDrawLineInfo di, bool startsLine) {
    if (startsLine) {
      di.Top = CoordSum(y_, spacingBelow_, descent_);
      ascent_ = m_.Ascent + m_.VShift;
      y_ = CoordSum(di.Top, ascent_);
      descent_ = m_.Descent - m_.VShift;
      spacingBelow_ = 0;
    } else {
      RaiseLine(m_.Ascent + m_.VShift);
      di.Top = CoordSum(y_, -m_.Ascent, -m_.VShift);
      descent_ = std::max(descent_, m_.Descent - m_.VShift);
    }
    di.StartsLine = startsLine;
    di.ItemNo = rel;
    if (block_.FirstDraw[static_cast<std::size_t>(rel)] < 0)
      block_.FirstDraw[static_cast<std::size_t>(rel)] = static_cast<int>(block_.Draw.size());
    block_.Draw.push_back(di);
  };
  // An empty text still gets a zero-width drawing item with the height of a space, so its line has
  // a height.
  if (n == 0) {
    const int height = ClampExtent(p_.Canvas->TextExtent(u" ").cy);
    if (mustStart) StartNewLine(itemNo, true);
    TPGDrawLineInfo di;
    di.Left = CoordSum(lineLeft_, x_);
    di.Width = 0;
    di.Height = height;
    di.Offset = s + 1;
    di.Length = 0;
    add(di, mustStart);
    return;
  }
  bool firstPiece = true;
  bool startsLine = false;
  while (n > 0) {
    if (mustStart) {
      // Only the item's own first piece starts a line because of the item; every later start is a
      // wrap.
      const bool becauseOfItem = firstPiece && firstWord && s == 0 && item.StartsLine();
      StartNewLine(itemNo, becauseOfItem);
      SelectStyle(itemNo);
      // A leading wrap space is dropped unless StartNewLine already trimmed one, and never when it
      // is the piece's only character.
      if (!becauseOfItem && !spaceConsumed_ && n > 1 && IsSpace(text[static_cast<std::size_t>(s)])) {
        ++s;  // the space at the wrap belongs to no line
        --n;
      }
      startsLine = true;
      mustStart = false;
    }
    const int available = std::max(0, CoordSum(lineWidth_, -std::int64_t{x_}));
    int k = FitCount(text, s, n, available, unicode);
    const bool lineEmpty = static_cast<int>(block_.Draw.size()) == lineStart_;
    const bool afterMarker = firstPiece && s == 0 && PrevIsMarker(itemNo);
    // An empty line, or the spot right after a marker, takes at least one character (or one
    // cluster) so placement always progresses; otherwise the piece moves to a new line.
    if (k == 0) {
      if (lineEmpty || afterMarker) {
        k = 1;
        if (unicode)
          k = static_cast<int>(NextClusterBoundary(
              std::u16string_view(text).substr(static_cast<std::size_t>(s), static_cast<std::size_t>(n)), 1));
      } else {
        mustStart = true;
        firstPiece = false;
        continue;
      }
    }
    bool consumed = false;
    if (k < n) {
      const bool moreOnLine = itemNo + 1 < d.CountItems() && d.ItemAt(itemNo + 1).HasFlag(pgifContinuesPara);
      const std::u16string_view piece =
          std::u16string_view(text).substr(static_cast<std::size_t>(s), static_cast<std::size_t>(n));
      const TPGBreak br = FindLineBreak(piece, k, moreOnLine, unicode);
      // The break's run replaces the fit count, and a consumed space is skipped past rather than
      // placed.
      if (br.Found) {
        k = br.RunLength;
        consumed = br.SpaceConsumed;
      } else if (!lineEmpty && !afterMarker) {
        mustStart = true;
        firstPiece = false;
        continue;
      }
    }
    TPGDrawLineInfo di;
    di.Left = CoordSum(lineLeft_, x_);
    const TSize extent = p_.Canvas->TextExtent(
        std::u16string_view(text).substr(static_cast<std::size_t>(s), static_cast<std::size_t>(k)));
    di.Width = ClampExtent(extent.cx);
    di.Height = ClampExtent(extent.cy);
    di.Offset = s + 1;
    di.Length = k;
    add(di, startsLine);
    startsLine = false;
    x_ = CoordSum(x_, di.Width);
    s += k + (consumed ? 1 : 0);
    n -= k + (consumed ? 1 : 0);
    firstPiece = false;
    // The rest of the piece always continues on a new line.
    if (n > 0) mustStart = true;
  }
}

void TPGLineBuilder::PlaceObject(int itemNo) {
  TCustomPGData& d = *p_.Data;
  const TCustomPGItemInfo& item = p_.Data->ItemAt(itemNo);
  // Placement within the line is a rectangle item's; any other class sits on the baseline.
  const auto* rect = dynamic_cast<const TPGRectItemInfo*>(&item);
  const TParaInfo& para = p_.Style->ParaStyles[paraNo_];
  // The available width subtracts all three indents, whatever line the object lands on.
  const int indents = ClampLength(para.FirstIndent) + ClampLength(para.LeftIndent) + ClampLength(para.RightIndent);
  const int available = std::max(0, CoordSum(p_.WrapWidth, -std::int64_t{p_.Scale.ScaleX(indents)}));
  int w = 0, h = 0, desc = 0, offset = 0;
  if (const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&item)) {
    TPGBiDiMode mode = para.BiDiMode == pgbdUnspecified ? p_.DocBiDiMode : para.BiDiMode;
    const TPGMarkerBox box = marker->ComputeBox(p_.Style, p_.Canvas, &p_.Scale, mode == pgbdRightToLeft);
    *p_.CanvasStyle = -1;  // the marker selected its own font
    w = box.Width;
    h = box.Height;
    desc = box.Descent;
    offset = box.Offset;
    block_.HasMarker = true;
    block_.MarkerBox = box;
  } else {
    const TPGFitResult fit = item.FitToWidth(available, &p_.Scale, &d, p_.Canvas, p_.FullReformat);
    if (item.QueryTrait(pgitChangesCanvasFont)) *p_.CanvasStyle = -1;
    const TSize box = BoxOf(item, p_.Style);
    w = FittedWidth(item, fit, box);
    h = fit.Height >= 0 ? ClampExtent(fit.Height) : ClampExtent(p_.Scale.ScaleY(box.cy));
    desc = rect ? ClampExtent(p_.Scale.ScaleY(ClampSize(rect->BoxDescent()))) : 0;
    offset = ClampCoord(fit.HOffset);
  }
  int shift = 0;
  if (rect)
    shift = ClampCoord(rect->VShiftAbs ? p_.Scale.ScaleY(ClampLength(rect->VShift))
                                       : SaturatingMulDiv(h, ClampPercent(rect->VShift), 100));
  // Example: height 40 and descent 8 put 32 above the baseline; middle alignment puts 20.
  const int above = rect && rect->VAlign == pgvaMiddle ? h / 2 : h - desc;
  const bool noWrap = para.Options.Contains(pgpaoNoWrap);
  // The object stays on the line when it fits, when wrapping is off, or right after a marker,
  // unless it must start a line.
  const bool stays = !item.StartsLine() && (std::int64_t{x_} + w <= lineWidth_ || noWrap || PrevIsMarker(itemNo));
  TPGDrawLineInfo di;
  if (stays) {
    RaiseLine(above + shift);
    di.Top = CoordSum(y_, -above, -shift);
    descent_ = std::max(descent_, CoordSum(h, -above, -shift));
    di.StartsLine = false;
  } else {
    StartNewLine(itemNo, item.StartsLine());
    di.Top = CoordSum(y_, spacingBelow_, descent_);
    ascent_ = above + shift;
    y_ = CoordSum(di.Top, ascent_);
    descent_ = CoordSum(h, -ascent_);
    spacingBelow_ = 0;
    di.StartsLine = true;
  }
  di.Left = std::max(0, CoordSum(lineLeft_, x_, offset));
  di.Width = w;
  di.Height = h;
  di.ItemNo = itemNo - first_;
  x_ = CoordSum(x_, w, offset);
  // Each object has exactly one drawing item, so FirstDraw is set without a check.
  block_.FirstDraw[static_cast<std::size_t>(di.ItemNo)] = static_cast<int>(block_.Draw.size());
  block_.Draw.push_back(di);
}

void TPGLineBuilder::PlaceFullLine(int itemNo) {
  TCustomPGData& d = *p_.Data;
  const TCustomPGItemInfo& item = p_.Data->ItemAt(itemNo);
  // The open line is closed as a paragraph end before the full-line item.
  FinishLine(true);
  spacingBelow_ = 0;  // the spacing of the line before is recorded on it, but does not move this item
  // Set so that the next StartNewLine finishes this item's line.
  noLineYet_ = false;
  const TParaInfo& para = p_.Style->ParaStyles[paraNo_];
  descent_ = CoordSum(descent_, p_.Scale.ScaleY(ClampSize(para.SpaceBefore)));
  TPGDrawLineInfo di;
  di.ItemNo = itemNo - first_;
  di.StartsLine = true;
  // A break is a band 2m + 1 high with its baseline just below the middle: m = 5 gives height 11,
  // with 6 above the baseline and 5 below.
  if (dynamic_cast<const TPGBreakItemInfo*>(&item)) {
    descent_ = CoordSum(descent_, p_.Scale.ScaleY(ClampSize(p_.Style->ParaStyles[0].SpaceBefore)));
    const int m = p_.Scale.ScaleY(5);
    di.Left = p_.LeftMarginPx;
    di.Top = CoordSum(y_, descent_);
    di.Width = p_.WrapWidth;
    di.Height = 2 * m + 1;
    y_ = CoordSum(di.Top, m, 1);
    ascent_ = m;
    descent_ = m;
  } else {
    const int leftIndent = p_.Scale.ScaleX(ClampLength(para.LeftIndent));
    const int available = CoordSum(p_.WrapWidth, -std::int64_t{leftIndent},
                                   -std::int64_t{p_.Scale.ScaleX(ClampLength(para.RightIndent))});
    const TPGFitResult fit = item.FitToWidth(available, &p_.Scale, &d, p_.Canvas, p_.FullReformat);
    *p_.CanvasStyle = -1;
    const TSize box = BoxOf(item, p_.Style);
    const int w = FittedWidth(item, fit, box);
    const int h = fit.Height >= 0 ? ClampExtent(fit.Height) : ClampExtent(p_.Scale.ScaleY(box.cy));
    int alignOffset = 0;
    // The alignment offset can be negative when the item is wider than the available width; the
    // Left below is clamped to at least 0.
    if (para.Alignment == pgaRight) alignOffset = available - w;
    else if (para.Alignment == pgaCenter) alignOffset = (available - w) / 2;
    di.Left = std::max(0, CoordSum(p_.LeftMarginPx, leftIndent, alignOffset, fit.HOffset));
    di.Top = CoordSum(y_, descent_);
    di.Width = w;
    di.Height = h;
    y_ = CoordSum(di.Top, h);
    ascent_ = h;
    descent_ = 0;
  }
  // With x_ equal to the line's width, no text or object fits beside the item, so whatever follows
  // wraps.
  lineLeft_ = di.Left;
  lineWidth_ = di.Width;
  lineStart_ = static_cast<int>(block_.Draw.size());
  x_ = di.Width;
  block_.FullWidth = true;
  block_.FirstDraw[static_cast<std::size_t>(di.ItemNo)] = lineStart_;
  block_.Draw.push_back(di);
}

}  // namespace pagora
