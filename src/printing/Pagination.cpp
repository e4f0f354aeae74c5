// Cutting a formatted document into pages: page breaks, paragraphs kept together or with
// the next one, at least one line per page, and records split between pages.
#include <algorithm>
#include <climits>

#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "printing/PrintableData.h"

namespace pagora {

// Drawing items in document coordinates with their paragraphs, read paragraph by paragraph:
// pagination walks them in order, so one search per paragraph instead of one per item.
class TPGDrawWalk {
public:
  explicit TPGDrawWalk(const TCustomPGFormattedData& data) : d_(data), blocks_(data.Blocks()) {}

  [[nodiscard]] TPGDrawLineInfo At(int d) {
    Seek(d);
    TPGDrawLineInfo di = (*draw_)[static_cast<std::size_t>(d - first_)];
    di.Top = CoordSum(di.Top, top_);
    di.ItemNo += firstItem_;
    return di;
  }
  [[nodiscard]] bool StartsLine(int d) {
    Seek(d);
    return d == first_ || (*draw_)[static_cast<std::size_t>(d - first_)].StartsLine;
  }
  // The first drawing item of d's paragraph, and of its line.
  [[nodiscard]] int ParaFirst(int d) {
    Seek(d);
    return first_;
  }
  [[nodiscard]] int LineStart(int d) {
    Seek(d);
    int k = d - first_;
    while (k > 0 && !(*draw_)[static_cast<std::size_t>(k)].StartsLine) --k;
    return first_ + k;
  }
  [[nodiscard]] int ParaNo(int d) {
    Seek(d);
    return paraNo_;
  }
  // The first drawing item of its item.
  [[nodiscard]] bool FirstOfItem(int d) {
    Seek(d);
    const int k = d - first_;
    return k == 0 || (*draw_)[static_cast<std::size_t>(k - 1)].ItemNo != (*draw_)[static_cast<std::size_t>(k)].ItemNo;
  }
  // The smallest top and the largest bottom of the line holding d.
  void LineExtent(int d, int& top, int& bottom) {
    Seek(d);
    int f = d - first_;
    while (f > 0 && !(*draw_)[static_cast<std::size_t>(f)].StartsLine) --f;
    top = INT_MAX;
    bottom = INT_MIN;
    for (int k = f; k < count_; ++k) {
      const TPGDrawLineInfo& di = (*draw_)[static_cast<std::size_t>(k)];
      if (k > f && di.StartsLine) break;
      top = std::min(top, di.Top);
      bottom = std::max(bottom, di.Bottom());
    }
    top = CoordSum(top, top_);
    bottom = CoordSum(bottom, top_);
  }

private:
  void Seek(int d) {
    if (draw_ && d >= first_ && d < first_ + count_) return;
    const TPGParaBlocks::TPlace place = blocks_.PlaceOfDraw(d);
    draw_ = &place.Block->Draw;
    first_ = place.FirstDraw;
    count_ = static_cast<int>(draw_->size());
    top_ = CoordSum(d_.TopMargin(), place.Top);
    firstItem_ = place.FirstItem;
    paraNo_ = d_.ItemAt(firstItem_).ParaNo;
  }

  const TCustomPGFormattedData& d_;
  const TPGParaBlocks& blocks_;
  const std::vector<TPGDrawLineInfo>* draw_ = nullptr;
  int first_ = 0, count_ = 0, top_ = 0, firstItem_ = 0, paraNo_ = 0;
};

int TCustomMainPtblPGData::SpaceBefore(int paraNo) const {
  const TPGStyle* style = GetStyle();
  if (!style || !style->ParaStyles.IsValidIndex(paraNo)) return 0;
  return DeviceScale().ScaleY(ClampSize(style->ParaStyles[paraNo].SpaceBefore));
}

int TCustomMainPtblPGData::SpaceAfter(int paraNo) const {
  const TPGStyle* style = GetStyle();
  if (!style || !style->ParaStyles.IsValidIndex(paraNo)) return 0;
  return DeviceScale().ScaleY(ClampSize(style->ParaStyles[paraNo].SpaceAfter));
}

bool TCustomMainPtblPGData::HasParaOption(int paraNo, TPGParaOption option) const {
  const TPGStyle* style = GetStyle();
  return style && style->ParaStyles.IsValidIndex(paraNo) && style->ParaStyles[paraNo].Options.Contains(option);
}

void TCustomMainPtblPGData::ResetPagination() {
  Pages.clear();
  LastPageHeight = 0;
  st_ = {};
  ClearSplitRecords();
}

bool TCustomMainPtblPGData::PaginationDone() const { return st_.Started && st_.I >= DrawItemCount(); }

void TCustomMainPtblPGData::PaginateAll(int room, const std::function<void(int pages)>& pageStarted) {
  while (PaginateOnePage(room))
    if (pageStarted && !PaginationDone()) pageStarted(PageCount());
}

// Walking back from the item that did not fit to where the page should break: the start of
// its line, of its whole paragraph when its lines stay together, and further back through
// paragraphs kept with the next one.
int TCustomMainPtblPGData::ChooseBreak(TPGDrawWalk& walk, int i) const {
  const int pageStart = Pages.back().StartDrawItem;
  const int lineStartOfI = walk.LineStart(i);
  int fallback = -1;
  int d = i;
  for (;;) {
    int n = walk.LineStart(d);
    if (HasParaOption(walk.ParaNo(n), pgpaoKeepLinesTogether)) n = walk.ParaFirst(n);
    if (n <= pageStart && st_.Q < 1) return fallback >= 0 ? fallback : lineStartOfI;
    if (walk.ParaFirst(n) != n) return n;
    if (fallback < 0) fallback = n;
    if (n > 0 && HasParaOption(walk.ParaNo(n - 1), pgpaoKeepWithNext)) {
      d = n - 1;
      continue;
    }
    return n;
  }
}

// A break at the page's own start would make no progress: the page keeps at least one line.
int TCustomMainPtblPGData::KeepOneLine(TPGDrawWalk& walk, int n, int i) const {
  const int pageStart = Pages.back().StartDrawItem;
  if (n > pageStart || st_.Q >= 1) return n;
  const int count = DrawItemCount();
  int m = std::max(n, pageStart) + 1;
  while (m < count && !walk.StartsLine(m)) ++m;
  if (m >= count || m >= i || walk.ParaFirst(m) == m) return m;
  for (int p = m + 1; p <= i && p < count; ++p)
    if (walk.ParaFirst(p) == p) return p;
  return m;
}

bool TCustomMainPtblPGData::PaginateOnePage(int room) {
  const int count = DrawItemCount();
  if (count == 0 || (st_.Started && st_.I >= count)) return false;
  TPGDrawWalk walk(*this);
  const int H = room;
  if (!st_.Started) {
    st_ = {};
    st_.Started = true;
    st_.Q = StartOffset;
    Pages.push_back({0, 0, 0, 0});
  } else if (st_.Split) {
    // A page of another height continues the split record with that page's room.
    st_.R = CoordSum(st_.R, -std::int64_t{st_.PrevRoom}, H);
  }
  st_.PrevRoom = H;

  while (st_.I < count) {
    const int i = st_.I;
    const TPGDrawLineInfo di = walk.At(i);
    const int paraNo = walk.ParaNo(i);
    const int sb = SpaceBefore(paraNo), sa = SpaceAfter(paraNo);
    const bool pageStartsHere = Pages.back().StartDrawItem == i;
    const std::int64_t itemBottom = std::int64_t{di.Top} + di.Height;

    if (st_.Split) {
      TPGMultiDrawItemInfo* record = SplitRecord(i);
      if (record && record->SplitNextPart(st_.R)) {
        const int parts = record->PartCount();
        if (pageStartsHere && Pages.back().StartPart > 0)
          Pages.back().PartStartY = SaturateToInt(itemBottom - record->PartHeight(parts - 2) - sb);
        Pages.push_back({-sb, i, parts, 0});
        st_.Y0 = 0;
        st_.Q = 0;
        st_.R = CoordSum(H, -std::int64_t{sb}, -std::int64_t{sa});
        return true;
      }
      if (record && pageStartsHere && Pages.back().StartPart > 0) {
        const int y = SaturateToInt(itemBottom - record->PartHeight(record->PartCount() - 1) - sb);
        st_.Y0 = y;
        Pages.back().PartStartY = y;
      }
      st_.Split = false;
      ++st_.I;
      continue;
    }

    const bool forced = i > 0 && !pageStartsHere && walk.FirstOfItem(i) &&
                        ItemAt(di.ItemNo).HasFlag(pgifPageBreakBefore);
    TPGMultiDrawItemInfo* record = ItemAt(di.ItemNo).IsText() ? nullptr : SplitRecord(i);
    if (record && record->StartSplit()) {
      if (pageStartsHere) {
        Pages.back().StartPart = 1;
        Pages.back().StartY = -sb;
      }
      st_.R = SaturateToInt(std::int64_t{H} + st_.Y0 - st_.Q - di.Top - sa);
      st_.Split = true;
      if (!forced && (pageStartsHere || record->CanStartOnPage(st_.R))) continue;
      Pages.push_back({-sb, i, 1, 0});
      st_.Y0 = 0;
      st_.Q = 0;
      st_.R = CoordSum(H, -std::int64_t{sb}, -std::int64_t{sa});
      return true;
    }

    if (itemBottom + sa <= std::int64_t{H} + st_.Y0 - st_.Q && !forced) {
      ++st_.I;
      continue;
    }
    int n = KeepOneLine(walk, ChooseBreak(walk, i), i);
    if (n >= count) {
      st_.I = count;
      break;
    }
    int top = 0, bottom = 0;
    walk.LineExtent(n, top, bottom);
    const int startY = CoordSum(top, -std::int64_t{SpaceBefore(walk.ParaNo(n))});
    Pages.push_back({startY, n, 0, 0});
    st_.Y0 = startY;
    st_.Q = 0;
    st_.I = n;
    return true;
  }
  FinishLastPage(walk);
  return true;
}

void TCustomMainPtblPGData::FinishLastPage(TPGDrawWalk& walk) {
  const int count = DrawItemCount();
  if (count == 0 || Pages.empty()) return;
  int top = 0, bottom = 0;
  walk.LineExtent(count - 1, top, bottom);
  const TPGPageInfo& last = Pages.back();
  std::int64_t used =
      std::int64_t{bottom} + SpaceAfter(walk.ParaNo(count - 1)) - (last.StartPart > 0 ? last.PartStartY : last.StartY);
  if (Pages.size() == 1) used += StartOffset;
  LastPageHeight = SaturateToInt(used);
}

}  // namespace pagora
