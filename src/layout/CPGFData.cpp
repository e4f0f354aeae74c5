/*
 * Turns the document's items into laid-out paragraph blocks, keeps the document and wrap widths,
 * and updates the layout after edits without redoing all of it. Format computes the widths,
 * measures the widest unbreakable piece, lays every paragraph out through the line builder when a
 * width changed, and then sets the scroll sizes, repeating once if that changed the area. Edits
 * arrive through ItemsChanged, which adjusts block item counts and marks dirty block ranges.
 * FormatChanged widens those ranges to whole paragraphs, lays them out again and relays out list
 * markers whose number boxes changed. Link numbering and hit testing read the blocks' link
 * entries. scale_, the widths and canvasStyle_ (the style whose font the canvas holds, -1 when
 * unknown) are shared by all these passes.
 */
#include "layout/CPGFData.h"

#include <algorithm>

#include "layout/LineBuilder.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "platform/Canvas.h"
#include "platform/TextCase.h"
#include "platform/TextEncoding.h"

namespace pagora {

TCustomPGFormattedData::TCustomPGFormattedData(IPGDataOwner* owner) : TCustomPGData(owner) {}

TCustomPGFormattedData::~TCustomPGFormattedData() = default;

// Layouts are keyed by the item's address; null when none is kept for it.
TPGItemLayout* TCustomPGFormattedData::ItemLayoutOf(const TCustomPGItemInfo& item) const {
  const auto it = itemLayouts_.find(&item);
  return it == itemLayouts_.end() ? nullptr : it->second.get();
}

// Replaces any layout kept for the same item; the map is filled from const methods. The returned
// reference points at the owned object and stays valid until its entry is replaced or erased.
TPGItemLayout& TCustomPGFormattedData::KeepItemLayout(const TCustomPGItemInfo& item,
                                                      std::unique_ptr<TPGItemLayout> layout) const {
  auto& kept = itemLayouts_[&item];
  kept = std::move(layout);
  return *kept;
}

// Entries are keyed by address, so a removed item's entry must go before another item can take
// that address. Only insertions and removals touch the cache; text and property changes leave it.
void TCustomPGFormattedData::DropItemLayouts(const TPGDocumentChange& change) {
  if (itemLayouts_.empty()) return;
  if (change.Kind == TPGChangeKind::ItemsTakenOut) {
    if (change.TakenItems) {
      for (const TPGItemEntry& entry : *change.TakenItems) itemLayouts_.erase(entry.Item.get());
    } else {
      // Without the list of taken items there is no telling which entries died, so all of them go.
      itemLayouts_.clear();
    }
  } else if (change.Kind == TPGChangeKind::ItemsInserted) {
    // An item new here has no layout here, whatever its address held before.
    for (int i = change.FirstItem; i < change.FirstItem + change.CountAfter && i < CountItems(); ++i)
      itemLayouts_.erase(&ItemAt(i));
  }
}

// Non-text items give an empty string. Unicode items hold UTF-16 in their bytes; other items are
// converted from their style's code page.
std::u16string TCustomPGFormattedData::DisplayText(int itemNo) const {
  const TCustomPGItemInfo& item = ItemAt(itemNo);
  if (!item.IsText()) return {};
  std::u16string text;
  if (item.HasFlag(pgifUnicode)) {
    text = U16FromBytes(TextOf(itemNo));
  } else {
    // One code unit per byte, so that offsets in the item and in the display text agree.
    const std::string& bytes = TextOf(itemNo);
    const TPGCodePage cp = StyleCodePage(EffectiveStyleOf(itemNo));
    text = CodePageToUTF16(cp, bytes);
    // A whole-string conversion that changed the length is redone byte by byte. Any byte that
    // gives zero or several units becomes '?', so a 5-byte item always gives 5 units.
    if (text.size() != bytes.size()) {
      text.clear();
      for (char b : bytes) {
        const std::u16string one = CodePageToUTF16(cp, std::string_view(&b, 1));
        text.push_back(one.size() == 1 ? one[0] : u'?');
      }
    }
  }
  // Upper-casing goes one code unit to one, so the length and the offsets stay as they were.
  const TPGStyle* style = GetStyle();
  if (style && style->TextStyles[EffectiveStyleOf(itemNo)].StyleEx.Contains(pgfsAllCaps))
    for (char16_t& c : text) c = UpperChar(c);
  return text;
}

// ---------------------------------------------------------------- widths

int TCustomPGFormattedData::ParagraphMinWidth(int first, int last) {
  // Returns the width the paragraph cannot be made narrower than: the sum of all items for a
  // no-wrap paragraph, else the widest item, each plus the least indent. The style is dereferenced
  // without a check, so it must be set.
  const TPGStyle* style = GetStyle();
  ICanvas* canvas = FormattingCanvas();
  const TParaInfo& para = style->ParaStyles[ItemAt(first).ParaNo];
  // The least indent a line of the paragraph can have.
  int indent = ClampLength(para.LeftIndent) + ClampLength(para.RightIndent);
  // A list marker's level sets the left and first indents. The far side takes the paragraph's
  // right indent, or its left indent in a right-to-left paragraph. A negative first indent counts
  // as 0.
  if (const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&ItemAt(first))) {
    if (const TPGListLevel* level = marker->LevelOf(style))
      indent = ClampLength(level->LeftIndent) + std::max(ClampLength(level->FirstIndent), 0) +
               ClampLength(para.BiDiMode == pgbdRightToLeft ? para.LeftIndent : para.RightIndent);
  } else if (para.FirstIndent > 0 && !ItemAt(first).QueryTrait(pgitFullWidth)) {
    indent += ClampLength(para.FirstIndent);
  }
  // The indent is in document units; it becomes device pixels here, clamped to the coordinate
  // range.
  indent = ClampCoord(scale_.ScaleX(indent));
  int result = 0;
  // A no-wrap paragraph is one line, so its minimum is the whole line: indent plus every item.
  if (para.Options.Contains(pgpaoNoWrap)) {
    int sum = indent;
    for (int i = first; i <= last; ++i) {
      if (ItemAt(i).IsText()) {
        // Without a canvas, text cannot be measured and adds nothing to the sum.
        if (canvas) {
          GetStyle()->ApplyFontToCanvas(*canvas, EffectiveStyleOf(i), GetBiDiMode());
          // Records which style the canvas font now holds, so later measuring can skip selecting
          // it again.
          canvasStyle_ = EffectiveStyleOf(i);
          sum = CoordSum(sum, canvas->TextExtent(DisplayText(i)).cx);
        }
      } else {
        sum = CoordSum(sum, ItemAt(i).GetMinWidth(&scale_, canvas, this));
        // After an item that sets its own font, the canvas font is unknown.
        if (ItemAt(i).QueryTrait(pgitChangesCanvasFont)) canvasStyle_ = -1;
      }
    }
    // Clamped at 0, since a negative first indent could push the sum below it.
    return std::max(sum, 0);
  }
  // Wrapped, each item may stand alone on a line, so the widest item plus the indent is the
  // minimum.
  for (int i = first; i <= last; ++i) {
    int w = CoordSum(indent, ItemAt(i).GetMinWidth(&scale_, canvas, this));
    // An item that continues the paragraph after a list marker shares the marker's line. With
    // indent 20, marker 15 and item 100 this gives 135.
    if (i > first && ItemAt(i - 1).StyleNo == pgsListMarker && ItemAt(i).HasFlag(pgifContinuesPara))
      w = CoordSum(w, ItemAt(i - 1).GetMinWidth(&scale_, canvas, this));
    // Markers select their own fonts, so the canvas font is unknown after one.
    if (ItemAt(i).QueryTrait(pgitChangesCanvasFont) || ItemAt(i).StyleNo == pgsListMarker) canvasStyle_ = -1;
    result = std::max(result, w);
  }
  return result;
}

// The widths are computed first so that scale_ matches the current canvas before anything is
// measured.
int TCustomPGFormattedData::MeasureMinDocumentWidth() {
  if (!GetStyle()) return 0;
  ComputeWidths();
  canvasStyle_ = -1;
  return CalculateMinDocumentWidth();
}

// Splits the items into paragraphs at each item that starts one, and takes the largest paragraph
// minimum; 0 with no items.
int TCustomPGFormattedData::CalculateMinDocumentWidth() {
  int result = 0;
  for (int first = 0; first < CountItems();) {
    int last = first;
    while (last + 1 < CountItems() && !ItemAt(last + 1).StartsPara()) ++last;
    result = std::max(result, ParagraphMinWidth(first, last));
    first = last + 1;
  }
  return result;
}

// The device scale comes from the canvas, or from the screen resolution when there is no canvas.
void TCustomPGFormattedData::ComputeWidths() {
  const TPGLayoutSettings& s = LayoutSettings();
  ICanvas* canvas = FormattingCanvas();
  scale_.ScreenPpiX = scale_.ScreenPpiY = ClampPpi(s.ScreenPpi);
  scale_.DevicePpiX = ClampPpi(canvas ? canvas->PixelsPerInchX() : s.ScreenPpi);
  scale_.DevicePpiY = ClampPpi(canvas ? canvas->PixelsPerInchY() : s.ScreenPpi);
  // Every margin and text-width length is converted horizontally, clamped before and after
  // scaling.
  auto pixels = [this](int length) { return ClampCoord(scale_.ScaleX(ClampSize(length))); };
  leftMarginPx_ = pixels(s.LeftMargin);
  scale_.LeftMarginPx = leftMarginPx_;
  const int rightMarginPx = pixels(s.RightMargin);
  const int minText = pixels(s.MinTextWidth);
  const int maxText = pixels(s.MaxTextWidth);
  // The client width may come out negative when the area is narrower than the margins, hence the
  // floors at 0. With area 800, margins 40 and 40, and a minimum width of 900, the document width
  // is 900. The wrap width is this too, unless the client-width option on a main document wraps to
  // the client, or a positive maximum text width below the document width caps it.
  const int client = CoordSum(s.AreaWidth, -std::int64_t{leftMarginPx_}, -std::int64_t{rightMarginPx});
  // Widths are never negative, however narrow the area.
  documentWidth_ = std::max({client, minWidth_, minText, 0});
  // Only a top document wraps to its window: a nested one (a table cell) wraps to its box.
  if (GetOptions().Contains(pgoClientTextWidth) && IsMainDocument()) wrapWidth_ = std::max({client, minText, 0});
  else if (maxText < documentWidth_) wrapWidth_ = s.MaxTextWidth < 1 ? documentWidth_ : maxText;
  else wrapWidth_ = documentWidth_;
}

// ---------------------------------------------------------------- formatting

TPGParaBlock TCustomPGFormattedData::LayoutParagraph(int firstItem, int lastItem) {
  // The builder gets a copy of the widths and scale, and a pointer to canvasStyle_ so that it can
  // keep the font record current.
  TPGLineBuilder::TParams p;
  p.Data = this;
  p.Style = GetStyle();
  p.Canvas = FormattingCanvas();
  p.Scale = scale_;
  p.DocumentWidth = documentWidth_;
  p.WrapWidth = wrapWidth_;
  p.LeftMarginPx = leftMarginPx_;
  p.DocBiDiMode = GetBiDiMode();
  p.CanvasStyle = &canvasStyle_;
  p.FullReformat = fullReformat_;
  TPGParaBlock block = TPGLineBuilder(p).Build(firstItem, lastItem);
  // The minimum width is measured apart from the lines; the blocks' largest minimum feeds the next
  // width computation.
  block.MinWidth = ParagraphMinWidth(firstItem, lastItem);
  // Link entries take block-relative item numbers, starting at firstItem.
  CollectLinks(block, firstItem);
  // The numbering is stored so that Relayout can tell whether a marker changed list, level or
  // restart.
  if (block.HasMarker)
    if (const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&ItemAt(firstItem)))
      block.Numbering = {marker->ListStyleNo, marker->LevelNo, marker->RestartNumbering, marker->RestartValue};
  return block;
}

// Leaves an unformatted state whose height is the margins alone; item layouts go too.
void TCustomPGFormattedData::ClearFormatting() {
  blocks_.Clear();
  lastFormattedItem_ = -1;
  documentHeight_ = TopMargin() + BottomMargin();
  formatted_ = false;
  dirty_.Clear();
  markersChangedFrom_ = -1;
  itemLayouts_.clear();
}

// Deselects before the formatting goes, and clears the items last.
void TCustomPGFormattedData::Clear() {
  Deselect();
  ClearFormatting();
  TCustomPGData::Clear();
}

// Marks the whole document as changed, from 0 to the end, for repainting.
void TCustomPGFormattedData::LayoutAll() {
  changedTop_ = 0;
  changedBottom_ = INT64_MAX;
  std::vector<TPGParaBlock> blocks;
  for (int first = 0; first < CountItems();) {
    int last = first;
    while (last + 1 < CountItems() && !ItemAt(last + 1).StartsPara()) ++last;
    blocks.push_back(LayoutParagraph(first, last));
    first = last + 1;
  }
  // The old blocks are replaced only after every paragraph was laid out, so an exception in
  // LayoutParagraph leaves them as they were.
  blocks_.Clear();
  blocks_.Replace(0, 0, std::move(blocks));
  formatted_ = true;
  dirty_.Clear();
  markersChangedFrom_ = -1;
}

void TCustomPGFormattedData::Format(bool force, bool fullReformat) {
  if (passDepth_ > 0) return;  // a pass caused by its own scroll-bar update
  const TPGStyle* style = GetStyle();
  ICanvas* canvas = FormattingCanvas();
  // Without a style or canvas nothing can be measured; the state stays as it was.
  if (!style || !canvas) return;
  ++passDepth_;
  fullReformat_ = fullReformat;
  try {
    for (int round = 0; round < 2; ++round) {
      const int oldDocumentWidth = documentWidth_, oldWrapWidth = wrapWidth_;
      const TPGLayoutSettings before = LayoutSettings();
      canvasStyle_ = -1;
      const TPGDeviceScale oldScale = scale_;
      ComputeWidths();  // first with the minimum width of the last pass
      // Every block's minimum width is current when nothing waits to be laid out and the
      // scale is the same: no need to measure the document again.
      const bool minWidthsKnown = !force && formatted_ && dirty_.Empty() && scale_.ScreenPpiX == oldScale.ScreenPpiX &&
                                  scale_.DevicePpiX == oldScale.DevicePpiX;
      // The blocks already hold every paragraph's minimum width, so the largest is taken without
      // measuring the document again.
      minWidth_ = minWidthsKnown ? blocks_.MaxMinWidth() : CalculateMinDocumentWidth();
      // Computed again so that the document and wrap widths take the new minimum into account.
      ComputeWidths();
      // When not forced and already formatted with the same two widths, every line would wrap as
      // before.
      const bool skip = !force && formatted_ && oldDocumentWidth == documentWidth_ && oldWrapWidth == wrapWidth_;
      if (!skip) LayoutAll();
      // Setting the scroll sizes can change the area, which the next line compares.
      FinishPass();
      const TPGLayoutSettings& after = LayoutSettings();
      if (after.AreaWidth == before.AreaWidth && after.AreaHeight == before.AreaHeight) break;
      force = true;  // a scroll bar came or went: once more for the new area
    }
  } catch (...) {
    lastFormattedItem_ = CountItems() - 1;
    fullReformat_ = false;
    --passDepth_;
    throw;
  }
  lastFormattedItem_ = CountItems() - 1;
  fullReformat_ = false;
  --passDepth_;
}

// passDepth_ is raised around SetScrollSizes so that a Format set off from inside it returns at
// once. The height is summed in 64 bits before clamping.
void TCustomPGFormattedData::FinishPass() {
  documentHeight_ = ClampExtent(std::int64_t{TopMargin()} + blocks_.Height() + BottomMargin());
  ++passDepth_;
  SetScrollSizes(CoordSum(leftMarginPx_, documentWidth_, RightMarginPixels()), documentHeight_);
  --passDepth_;
}

// Links are reported only when the layout exists and the owner enables hypertext.
bool TCustomPGFormattedData::HypertextShown() const {
  return formatted_ && LayoutSettings().OwnerFlags.Contains(pgofHypertext);
}

void TCustomPGFormattedData::CollectLinks(TPGParaBlock& block, int firstItem) const {
  const TPGStyle* style = GetStyle();
  // Entries are pushed in item order, which the binary search in LinkOfItem relies on. Their
  // numbers are local to the block, counted in LinkCount.
  for (int i = 0; i < block.ItemCount; ++i) {
    const TCustomPGItemInfo& it = ItemAt(firstItem + i);
    if (it.QueryTrait(pgitHasSubDocuments)) {
      // The links of held documents (table cells) take numbers here, in their order.
      const int nested = it.HeldLinkCount();
      // A holder whose documents have no links gets no entry; one that has them takes a range of
      // nested numbers.
      if (nested > 0) {
        block.Links.push_back({i, block.LinkCount, crJump, nested});
        block.LinkCount += nested;
      }
      continue;
    }
    if (!it.QueryStyledTrait(pgstJump, style)) continue;
    // An empty text link gets an entry numbered -3, which takes no number, so the links after it
    // stay consecutive.
    if (it.IsText() && TextOf(firstItem + i).empty()) {
      block.Links.push_back({i, -3, crJump});
      continue;
    }
    // Text uses its own text style's cursor, and any other item the style's general jump cursor.
    const TCursor cursor = it.IsText() ? style->TextStyles[EffectiveStyleOf(firstItem + i)].JumpCursor
                                       : style->JumpCursor;
    block.Links.push_back({i, block.LinkCount++, cursor});
  }
}

// Gives the item's sub-documents in the item's order, keeping only formatted data.
std::vector<const TCustomPGFormattedData*> TCustomPGFormattedData::FormattedSubDocuments(
    const TCustomPGItemInfo& item) {
  std::vector<TCustomPGData*> all;
  item.AppendSubDocuments(all);
  std::vector<const TCustomPGFormattedData*> out;
  out.reserve(all.size());
  for (TCustomPGData* d : all)
    if (const auto* f = dynamic_cast<const TCustomPGFormattedData*>(d); f && f->IsFormatted()) out.push_back(f);
  return out;
}

// local counts through the links of all the item's documents in turn. With documents of 2 and 3
// links, local 3 is link 1 of the second. The areas found carry the outer jumpIndex; the result is
// empty when local is past them all.
std::vector<TPGJumpInfo> TCustomPGFormattedData::NestedJumpAreas(const TCustomPGItemInfo& item, int local,
                                                                 int jumpIndex) {
  for (const TCustomPGFormattedData* sub : FormattedSubDocuments(item)) {
    const int n = sub->CollectedLinkCount();
    if (local < n) {
      std::vector<TPGJumpInfo> areas = sub->JumpAreas(local);
      for (TPGJumpInfo& a : areas) a.JumpIndex = jumpIndex;
      return areas;
    }
    local -= n;
  }
  return {};
}

namespace {
// Binary search over the entries ordered by item; null when the item has no entry.
const TPGBlockLink* LinkOfItem(const TPGParaBlock& block, int item) {
  const auto it = std::lower_bound(block.Links.begin(), block.Links.end(), item,
                                   [](const TPGBlockLink& l, int n) { return l.Item < n; });
  return it != block.Links.end() && it->Item == item ? &*it : nullptr;
}

// A paragraph's drawing items grouped by item, each group in drawing order: a counting sort,
// so that a paragraph of many links costs its length, not its square.
class TDrawsByItem {
public:
  // Counts each item's drawing items in start_[i+1], then turns the counts into prefix sums, so
  // start_[i] is item i's first slot; next_ holds the fill positions. Draws of items [0,1,0] give
  // start_ [0,2,3] and draws_ [0,2,1]. Out-of-range item numbers are skipped.
  void Group(const TPGParaBlock& block) {
    start_.assign(static_cast<std::size_t>(block.ItemCount) + 1, 0);
    for (const TPGDrawLineInfo& di : block.Draw)
      if (di.ItemNo >= 0 && di.ItemNo < block.ItemCount) ++start_[static_cast<std::size_t>(di.ItemNo) + 1];
    for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    draws_.assign(static_cast<std::size_t>(start_.back()), 0);
    next_.assign(start_.begin(), start_.end() - 1);
    for (std::size_t k = 0; k < block.Draw.size(); ++k) {
      const int i = block.Draw[k].ItemNo;
      if (i >= 0 && i < block.ItemCount)
        draws_[static_cast<std::size_t>(next_[static_cast<std::size_t>(i)]++)] = static_cast<int>(k);
    }
  }
  // The drawing items (indexes into the block's Draw) of item i of the paragraph.
  [[nodiscard]] std::span<const int> Of(int i) const {
    // i must lie in [0, ItemCount) of the block grouped last.
    const auto at = static_cast<std::size_t>(i);
    return std::span<const int>(draws_).subspan(static_cast<std::size_t>(start_[at]),
                                                static_cast<std::size_t>(start_[at + 1] - start_[at]));
  }

private:
  std::vector<int> start_, next_, draws_;
};
}  // namespace

// Gives the document rectangle of drawing item k: x is moved by the origin, and y adds the top
// margin, the block's top and the item's top. The cursor defaults to crJump when the item has no
// entry.
TPGJumpInfo TCustomPGFormattedData::HotArea(const TPGParaBlocks::TPlace& place, int k, int number) const {
  const TPGDrawLineInfo& di = place.Block->Draw[static_cast<std::size_t>(k)];
  const TPoint origin = Origin();
  const TPGBlockLink* link = LinkOfItem(*place.Block, di.ItemNo);
  return {this,
          CoordSum(di.Left, origin.X),
          CoordSum(TopMargin(), place.Top, di.Top, origin.Y),
          di.Width,
          di.Height,
          number,
          place.FirstDraw + k,
          link ? link->Cursor : crJump};
}

// Only blocks holding links are visited, and each block is grouped once, so many links cost the
// paragraph's length.
std::vector<TPGJumpInfo> TCustomPGFormattedData::Jumps() const {
  std::vector<TPGJumpInfo> out;
  if (!HypertextShown()) return out;
  TDrawsByItem byItem;
  for (int b = blocks_.NextLinkBlock(0); b >= 0; b = blocks_.NextLinkBlock(b + 1)) {
    // The block's first link gives its place, with the first item, first drawing item and first
    // global link number.
    const TPGParaBlocks::TPlace place = blocks_.PlaceOfLink(blocks_.FirstLinkOf(b));
    byItem.Group(*place.Block);
    for (const TPGBlockLink& link : place.Block->Links) {
      // Entries numbered -3 are skipped.
      if (link.Number < 0) continue;
      // Local link j of the nested documents gets the global number FirstLink + Number + j.
      if (link.Nested > 0) {
        for (int local = 0; local < link.Nested; ++local)
          for (const TPGJumpInfo& a :
               NestedJumpAreas(ItemAt(place.FirstItem + link.Item), local, place.FirstLink + link.Number + local))
            out.push_back(a);
        continue;
      }
      // A link wrapped over several lines gives one area per drawing item.
      for (const int k : byItem.Of(link.Item)) out.push_back(HotArea(place, k, place.FirstLink + link.Number));
    }
  }
  return out;
}

// The count is 0 while hypertext is not shown, which also makes JumpAreas and JumpAtPoint find
// nothing.
int TCustomPGFormattedData::JumpCount() const { return HypertextShown() ? blocks_.LinkCount() : 0; }

// Returns an empty result for an index out of range or one no entry carries.
std::vector<TPGJumpInfo> TCustomPGFormattedData::JumpAreas(int jumpIndex) const {
  std::vector<TPGJumpInfo> out;
  if (jumpIndex < 0 || jumpIndex >= JumpCount()) return out;
  const TPGParaBlocks::TPlace place = blocks_.PlaceOfLink(jumpIndex);
  // The block-local number to look for.
  const int number = jumpIndex - place.FirstLink;
  // The entry either carries this number or is a nested range that holds it.
  const auto link = std::find_if(place.Block->Links.begin(), place.Block->Links.end(), [number](const TPGBlockLink& l) {
    return l.Number == number || (l.Nested > 0 && l.Number <= number && number < l.Number + l.Nested);
  });
  if (link == place.Block->Links.end()) return out;
  if (link->Nested > 0) return NestedJumpAreas(ItemAt(place.FirstItem + link->Item), number - link->Number, jumpIndex);
  // A plain scan of the paragraph's drawing items is enough for one link.
  for (std::size_t k = 0; k < place.Block->Draw.size(); ++k)
    if (place.Block->Draw[k].ItemNo == link->Item) out.push_back(HotArea(place, static_cast<int>(k), jumpIndex));
  return out;
}

// The point is moved into the data's own coordinates by its origin, with the 64-bit difference
// saturated to int.
std::optional<TPGJumpInfo> TCustomPGFormattedData::JumpAtPoint(int x, int y) const {
  if (JumpCount() == 0) return std::nullopt;
  const TPoint origin = Origin();
  const int d =
      FindDrawItemUnderPoint(SaturateToInt(std::int64_t{x} - origin.X), SaturateToInt(std::int64_t{y} - origin.Y));
  if (d < 0) return std::nullopt;
  const TPGParaBlocks::TPlace place = blocks_.PlaceOfDraw(d);
  const int k = d - place.FirstDraw;
  const TPGDrawLineInfo& di = place.Block->Draw[static_cast<std::size_t>(k)];
  const TPGBlockLink* link = LinkOfItem(*place.Block, di.ItemNo);
  // No entry, or an entry that takes no number, means no link.
  if (!link || link->Number < 0) return std::nullopt;
  if (link->Nested > 0) {
    // The document under the point answers, numbered after the links of those before it.
    const TCustomPGItemInfo& item = ItemAt(place.FirstItem + di.ItemNo);
    // The drawing item's top in document coordinates; the point goes to SubDocumentAt relative to
    // the item's box.
    const int top = CoordSum(TopMargin(), place.Top, di.Top);
    const TCustomPGData* under = item.SubDocumentAt(SaturateToInt(std::int64_t{x} - origin.X - di.Left),
                                                    SaturateToInt(std::int64_t{y} - origin.Y - top));
    int before = 0;
    for (const TCustomPGFormattedData* sub : FormattedSubDocuments(item)) {
      if (sub == under) {
        std::optional<TPGJumpInfo> found = sub->JumpAtPoint(x, y);
        // The inner index is local to that document; the block's first link, the entry's number
        // and the links of the earlier documents are added.
        if (found) found->JumpIndex += place.FirstLink + link->Number + before;
        return found;
      }
      before += sub->CollectedLinkCount();
    }
    return std::nullopt;
  }
  const TPGJumpInfo area = HotArea(place, k, place.FirstLink + link->Number);
  // The untranslated point is checked against the area, whose coordinates HotArea put back in the
  // origin's frame.
  if (!Bounds(area.Left, area.Top, area.Width, area.Height).Contains({x, y})) return std::nullopt;
  return area;
}

// ---------------------------------------------------------------- incremental formatting

void TCustomPGFormattedData::MarkDirty(int firstBlock, int lastBlock) {
  // Clamped to the existing blocks, so callers can pass the neighbours b - 1 and b + 1 freely; a
  // range empty after clamping is ignored.
  firstBlock = std::max(firstBlock, 0);
  lastBlock = std::min(lastBlock, blocks_.Count() - 1);
  if (firstBlock > lastBlock) return;
  dirty_.Add(firstBlock, lastBlock);
}

void TCustomPGFormattedData::NoteMarkersChangedFrom(int itemNo) {
  // Keeps the smallest item from which markers need renumbering; -1 means none.
  markersChangedFrom_ = markersChangedFrom_ < 0 ? itemNo : std::min(markersChangedFrom_, itemNo);
}

void TCustomPGFormattedData::ItemsChanged(const TPGDocumentChange& change) {
  // Cached layouts are dropped before the blocks are adjusted to the change.
  DropItemLayouts(change);
  switch (change.Kind) {
    case TPGChangeKind::ItemsInserted: ItemsInserted(change.FirstItem, change.CountAfter); break;
    case TPGChangeKind::ItemsTakenOut: ItemsRemoved(change.FirstItem, change.CountBefore); break;
    case TPGChangeKind::TextChanged:
    case TPGChangeKind::PropsChanged: ItemsEdited(change.FirstItem, change.CountAfter); break;
  }
}

// A replaced item list has no layout worth keeping; the next Format lays out everything.
void TCustomPGFormattedData::ItemListReplaced() {
  Deselect();
  ClearFormatting();
}

void TCustomPGFormattedData::ItemsEdited(int first, int count) {
  // The neighbour blocks are marked as well, since an edit can make a paragraph start or stop
  // there.
  if (!formatted_ || blocks_.Empty() || count <= 0) return;
  const int b0 = blocks_.BlockOfItem(first, nullptr);
  const int b1 = blocks_.BlockOfItem(first + count - 1, nullptr);
  MarkDirty(b0 - 1, b1 + 1);
}

void TCustomPGFormattedData::ItemsInserted(int first, int count) {
  if (!formatted_) return;
  // One inserted marker is enough to renumber from the first new item on.
  for (int i = first; i < first + count; ++i)
    if (ItemAt(i).StyleNo == pgsListMarker) {
      NoteMarkersChangedFrom(first);  // a new marker counts in its list: those after it move on
      break;
    }
  // With no blocks yet, the new items form one placeholder block, laid out by the next
  // FormatChanged.
  if (blocks_.Empty()) {
    TPGParaBlock block;
    block.ItemCount = count;
    blocks_.Replace(0, 0, {std::move(block)});
    MarkDirty(0, 0);
    return;
  }
  // The items join the paragraph before them; laying it out again splits what starts anew.
  const int holder = first > 0 ? first - 1 : 0;
  int firstOfBlock = 0;
  const int b = blocks_.BlockOfItem(holder, &firstOfBlock);
  // The new items are counted into the holder's block. Only when first is 0 does that block start
  // at first, and b - 1 is then clamped away.
  blocks_.AdjustItemCount(b, count);
  MarkDirty(b - (first == firstOfBlock ? 1 : 0), b + 1);
}

void TCustomPGFormattedData::ItemsRemoved(int first, int count) {
  if (!formatted_) return;
  if (CountItems() == 0) {
    blocks_.Clear();
    dirty_.Clear();
    markersChangedFrom_ = -1;
    return;
  }
  int b0First = 0, b1First = 0;
  // The blocks that hold the first and the last removed item.
  const int b0 = blocks_.BlockOfItem(first, &b0First);
  const int b1 = blocks_.BlockOfItem(first + count - 1, &b1First);
  const int marker = blocks_.NextMarkerBlock(b0);
  // Only a marker block within the removed range starts renumbering.
  if (marker >= 0 && marker <= b1) NoteMarkersChangedFrom(first);  // the markers after a removed one count down
  int remaining = 0;
  for (int b = b0; b <= b1; ++b) remaining += blocks_.Block(b).ItemCount;
  // The items left in those blocks form one placeholder block, laid out later. Blocks of 3 and 4
  // items losing 5 leave 2; a removal of whole blocks leaves none.
  remaining -= count;
  std::vector<TPGParaBlock> merged;
  if (remaining > 0) {
    TPGParaBlock block;
    block.ItemCount = remaining;
    merged.push_back(std::move(block));
  }
  const int kept = static_cast<int>(merged.size());
  blocks_.Replace(b0, b1 - b0 + 1, std::move(merged));
  dirty_.Replaced(b0, b1 - b0 + 1, kept);  // dirty ranges move with the blocks that went
  // When nothing was kept, b0 now names the block after the removed ones.
  MarkDirty(b0 - 1, b0 + 1);
}

void TCustomPGFormattedData::FormatParagraphs(int firstItem, int lastItem) {
  // Without a layout there is nothing to update in part, so everything is formatted.
  if (!formatted_ || CountItems() == 0) {
    Format(true, false);
    return;
  }
  // The range is clamped to the items; lastItem is never before firstItem.
  firstItem = std::clamp(firstItem, 0, CountItems() - 1);
  lastItem = std::clamp(lastItem, firstItem, CountItems() - 1);
  const int b0 = blocks_.BlockOfItem(firstItem, nullptr);
  const int b1 = blocks_.BlockOfItem(lastItem, nullptr);
  MarkDirty(b0 - 1, b1 + 1);  // neighbours, for paragraph starts that came or went
  FormatChanged();
}

void TCustomPGFormattedData::FormatChanged() {
  if (!formatted_) {
    Format(true, false);
    return;
  }
  // Nothing dirty, or nothing to measure with. The dirty ranges are kept for a later pass.
  if (dirty_.Empty() || !GetStyle() || !FormattingCanvas()) return;
  // Widened on the blocks as they stand, then laid out from the last range back: laying out
  // one range moves the block numbers after it, never those before.
  TPGDirtyBlocks whole;
  // Placeholder blocks left by insertions and removals need not start a paragraph, so each range
  // is widened first.
  for (const TPGDirtyBlocks::TRange& r : dirty_.Ranges()) {
    const TPGDirtyBlocks::TRange w = WholeParagraphs(r);
    whole.Add(w.First, w.Last);
  }
  dirty_.Clear();
  canvasStyle_ = -1;
  for (auto r = whole.Ranges().rbegin(); r != whole.Ranges().rend(); ++r) Relayout(r->First, r->Last);
  RelayoutRenumberedMarkers();
  // A new minimum width can change the widths everything is wrapped to.
  if (blocks_.MaxMinWidth() != minWidth_) {
    const int oldDocumentWidth = documentWidth_, oldWrapWidth = wrapWidth_;
    minWidth_ = blocks_.MaxMinWidth();
    ComputeWidths();
    // A full layout is needed only if one of the two widths really changed.
    if (documentWidth_ != oldDocumentWidth || wrapWidth_ != oldWrapWidth) LayoutAll();
  }
  FinishPass();
  lastFormattedItem_ = CountItems() - 1;
}

TPGDirtyBlocks::TRange TCustomPGFormattedData::WholeParagraphs(TPGDirtyBlocks::TRange r) const {
  // The range grows backwards while its first item continues a paragraph, and forwards while the
  // item after it does. For a dirty block 4 whose first item continues a paragraph, block 3 joins.
  int firstItem = blocks_.FirstItemOf(r.First);
  while (r.First > 0 && firstItem < CountItems() && !ItemAt(firstItem).StartsPara())
    firstItem = blocks_.FirstItemOf(--r.First);
  int endItem = blocks_.FirstItemOf(r.Last + 1);
  while (r.Last + 1 < blocks_.Count() && endItem < CountItems() && !ItemAt(endItem).StartsPara())
    endItem += blocks_.Block(++r.Last).ItemCount;
  return r;
}

void TCustomPGFormattedData::NoteChangedBlocks(int first, int count, bool heightChanged) {
  // The band reaches from the block before. Once a height changed it runs to the end, since
  // everything below moved; else it runs to the bottom of the relaid blocks. min and max merge the
  // bands of several calls.
  const int from = std::max(first - 1, 0);
  changedTop_ = std::min<std::int64_t>(changedTop_, std::int64_t{TopMargin()} + blocks_.TopOf(from));
  changedBottom_ = heightChanged ? INT64_MAX
                                 : std::max<std::int64_t>(changedBottom_,
                                                          std::int64_t{TopMargin()} +
                                                              blocks_.TopOf(std::min(first + count, blocks_.Count())));
}

void TCustomPGFormattedData::TakeChangedRows(int& top, int& bottom) {
  // Clamped to int; a band with top below bottom means nothing changed and gives 0, 0.
  top = static_cast<int>(std::clamp<std::int64_t>(changedTop_, 0, INT32_MAX));
  bottom = static_cast<int>(std::clamp<std::int64_t>(changedBottom_, 0, INT32_MAX));
  if (changedTop_ > changedBottom_) top = bottom = 0;
  // Reset to an empty band, so that the next min and max start afresh.
  changedTop_ = INT64_MAX;
  changedBottom_ = INT64_MIN;
}

void TCustomPGFormattedData::Relayout(int firstBlock, int lastBlock) {
  const int oldHeight = blocks_.Height();
  const int firstItem = blocks_.FirstItemOf(firstBlock);
  // The range ends before the first item of the block after it.
  const int endItem = blocks_.FirstItemOf(lastBlock + 1);
  std::vector<TPGMarkerNumbering> oldMarkers, newMarkers;
  // The marker numberings before layout, in block order, are compared with those after.
  for (int b = blocks_.NextMarkerBlock(firstBlock); b >= 0 && b <= lastBlock; b = blocks_.NextMarkerBlock(b + 1))
    oldMarkers.push_back(blocks_.Block(b).Numbering);
  std::vector<TPGParaBlock> blocks;
  // The items are split into paragraphs again, so the number of blocks can change.
  for (int first = firstItem; first < endItem;) {
    int last = first;
    while (last + 1 < endItem && !ItemAt(last + 1).StartsPara()) ++last;
    blocks.push_back(LayoutParagraph(first, last));
    if (blocks.back().HasMarker) newMarkers.push_back(blocks.back().Numbering);
    first = last + 1;
  }
  // A marker that changed list, level or restart changes the numbers of those after it.
  if (oldMarkers != newMarkers) NoteMarkersChangedFrom(firstItem);
  const int count = static_cast<int>(blocks.size());
  blocks_.Replace(firstBlock, lastBlock - firstBlock + 1, std::move(blocks));
  // The new block count sets how far down the changed band reaches when no height changed.
  NoteChangedBlocks(firstBlock, count, blocks_.Height() != oldHeight);
}

void TCustomPGFormattedData::RelayoutRenumberedMarkers() {
  if (markersChangedFrom_ < 0) return;
  // The item is clamped to the last one, since removals can leave markersChangedFrom_ past the
  // end.
  const int from = blocks_.BlockOfItem(std::min(markersChangedFrom_, CountItems() - 1), nullptr);
  // Markers after it may show other numbers in boxes of the same size: repaint them all.
  NoteChangedBlocks(from, blocks_.Count() - from, true);
  // A marker's text is painted as it is now; what the layout holds of it is its box.
  auto sameBox = [](const TPGMarkerBox& a, const TPGMarkerBox& b) {
    return a.Width == b.Width && a.Height == b.Height && a.Descent == b.Descent && a.Offset == b.Offset &&
           a.ContentX == b.ContentX && a.MinWidth == b.MinWidth;
  };
  const TPGStyle* style = GetStyle();
  TPGDirtyBlocks renumbered;
  for (int b = blocks_.NextMarkerBlock(from); b >= 0; b = blocks_.NextMarkerBlock(b + 1)) {
    const int first = blocks_.FirstItemOf(b);
    const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&ItemAt(first));
    if (!marker) continue;
    // The direction as the line builder takes it: the paragraph's, else the document's.
    const TPGBiDiMode paraMode = style->ParaStyles[ItemAt(first).ParaNo].BiDiMode;
    const TPGBiDiMode mode = paraMode == pgbdUnspecified ? GetBiDiMode() : paraMode;
    // Each marker's box is computed again; only blocks whose box differs are laid out again, while
    // the others are only repainted.
    const TPGMarkerBox box = marker->ComputeBox(style, FormattingCanvas(), &scale_, mode == pgbdRightToLeft);
    if (!sameBox(box, blocks_.Block(b).MarkerBox)) renumbered.Add(b, b);
  }
  canvasStyle_ = -1;  // the markers selected their fonts
  // Each block is a whole paragraph: laying one out again keeps the block numbers.
  for (const TPGDirtyBlocks::TRange& r : renumbered.Ranges()) Relayout(r.First, r.Last);
  // Cleared after the renumbering, so later passes do not repeat it.
  markersChangedFrom_ = -1;
}

// ---------------------------------------------------------------- results

int TCustomPGFormattedData::DrawItemCount() const { return formatted_ ? blocks_.DrawCount() : 0; }

// The block-relative drawing item is made absolute: its top gains the margin and the block's top,
// and its item number gains the block's first item.
TPGDrawLineInfo TCustomPGFormattedData::DrawItem(int d) const {
  const TPGParaBlocks::TPlace place = blocks_.PlaceOfDraw(d);
  TPGDrawLineInfo di = place.Block->Draw[static_cast<std::size_t>(d - place.FirstDraw)];
  di.Top = CoordSum(di.Top, TopMargin(), place.Top);
  di.ItemNo += place.FirstItem;
  return di;
}

std::u16string TCustomPGFormattedData::DrawItemText(int d) const {
  const TPGDrawLineInfo di = DrawItem(d);
  if (!ItemAt(di.ItemNo).IsText()) return {};
  // Offset counts from 1. The display text is used, so all caps and the code-page conversion
  // apply.
  return DisplayText(di.ItemNo).substr(static_cast<std::size_t>(di.Offset - 1), static_cast<std::size_t>(di.Length));
}

int TCustomPGFormattedData::FirstDrawItemOf(int itemNo) const {
  if (!formatted_ || itemNo < 0 || itemNo >= blocks_.ItemCount()) return -1;
  const TPGParaBlocks::TPlace place = blocks_.PlaceOfItem(itemNo);
  // Gives -1 when the item has no drawing item.
  const int rel = place.Block->FirstDraw[static_cast<std::size_t>(itemNo - place.FirstItem)];
  return rel < 0 ? -1 : place.FirstDraw + rel;
}

TPGMarkerBox TCustomPGFormattedData::MarkerBoxOf(int itemNo) const {
  if (!formatted_ || itemNo < 0 || itemNo >= blocks_.ItemCount()) return {};
  int firstItem = 0;
  const TPGParaBlock& block = blocks_.Block(blocks_.BlockOfItem(itemNo, &firstItem));
  // Only the first item of a block with a marker has a box; any other item gives an empty one.
  return block.HasMarker && itemNo == firstItem ? block.MarkerBox : TPGMarkerBox{};
}

int TCustomPGFormattedData::LinkIndexOf(int itemNo) const {
  if (!HypertextShown() || itemNo < 0 || itemNo >= blocks_.ItemCount()) return -1;
  const TPGParaBlocks::TPlace place = blocks_.PlaceOfItem(itemNo);
  const TPGBlockLink* link = LinkOfItem(*place.Block, itemNo - place.FirstItem);
  if (!link || link->Nested > 0) return -1;
  // A holder of nested links gives -1. An entry without a number gives its negative marker value,
  // and any other entry its global number.
  return link->Number < 0 ? link->Number : place.FirstLink + link->Number;
}

void TCustomPGFormattedData::GetLineRange(int d, int& first, int& last) const {
  const TPGParaBlocks::TPlace place = blocks_.PlaceOfDraw(d);
  const int firstDraw = place.FirstDraw;
  const std::vector<TPGDrawLineInfo>& draw = place.Block->Draw;
  int i = d - firstDraw;
  int f = i;
  while (f > 0 && !draw[static_cast<std::size_t>(f)].StartsLine) --f;
  int l = i;
  while (l + 1 < static_cast<int>(draw.size()) && !draw[static_cast<std::size_t>(l + 1)].StartsLine) ++l;
  first = firstDraw + f;
  last = firstDraw + l;
}

}  // namespace pagora
