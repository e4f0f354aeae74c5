/*
 * Sets up the printable copy of a document and answers page questions from the Pages list that
 * pagination fills. SplitRecord builds, on first request, the print draw record of each non-text
 * drawing item and caches it by drawing-item index. The cache is dropped on item changes, on a
 * replaced item list, or when the drawing item count no longer matches it. GetPageStart,
 * PageItemRange and SoftPageBreaks turn a page's starting drawing item into item coordinates.
 */
#include "printing/PrintableData.h"

#include <algorithm>

#include "model/PGStyle.h"

namespace pagora {

namespace {
// A printable copy wraps at its width, measures fitted text, draws records of its own and
// prints; hypertext is not hot on paper.
constexpr TPGOwnerFlags kPrintableOwnerFlags{pgofTrimSpaceAtWrap, pgofPrinting, pgofItemDrawRecords, pgofExtentFit,
                                             pgofRoot};
}  // namespace

TCustomPrintablePGData::TCustomPrintablePGData(IPGDataOwner* owner) : TCustomPGFormattedData(owner) {
  Layout.OwnerFlags = kPrintableOwnerFlags;
  // Zero margins put drawing item tops at 0, and TPGDrawWalk adds TopMargin to every top it
  // reports.
  Layout.TopMargin = 0;
  Layout.BottomMargin = 0;
}

TCustomPrintablePGData::~TCustomPrintablePGData() = default;

TPGMultiDrawItemInfo* TCustomPrintablePGData::SplitRecord(int d) {
  if (d < 0 || d >= DrawItemCount()) return nullptr;
  // A count that differs from the flags' size means the layout changed since caching. For example,
  // 40 flags against 42 drawing items drops every flag and record.
  if (recordAsked_.size() != static_cast<std::size_t>(DrawItemCount())) {
    recordAsked_.assign(static_cast<std::size_t>(DrawItemCount()), false);
    records_.clear();
  }
  // Each drawing item is asked only once; the flag also marks items that gave no record, so they
  // are not asked again.
  if (!recordAsked_[static_cast<std::size_t>(d)]) {
    recordAsked_[static_cast<std::size_t>(d)] = true;
    const TPGDrawLineInfo di = DrawItem(d);
    // Text items never get a record; others get one sized to their drawing item's width and
    // height.
    if (!ItemAt(di.ItemNo).IsText()) {
      if (auto record = ItemAt(di.ItemNo).CreatePrintDrawItem(*this, DeviceScale(), di.Width, di.Height))
        records_[d] = std::move(record);
    }
  }
  const auto it = records_.find(d);
  return it == records_.end() ? nullptr : it->second.get();
}

void TCustomPrintablePGData::ClearSplitRecords() {
  records_.clear();
  recordAsked_.clear();
}

void TCustomPrintablePGData::ItemsChanged(const TPGDocumentChange& change) {
  // Records point into the items and the geometry laid out here.
  ClearSplitRecords();
  TCustomPGFormattedData::ItemsChanged(change);
}

void TCustomPrintablePGData::ItemListReplaced() {
  ClearSplitRecords();
  TCustomPGFormattedData::ItemListReplaced();
}

// ---------------------------------------------------------------- pages

TCustomMainPtblPGData::TCustomMainPtblPGData(IPGDataOwner* owner) : TCustomPrintablePGData(owner) {}

// Even pages take MirrorLeftPx only with MirrorMargins: page 2 gets MirrorLeftPx, page 3 LeftPx.
int TCustomMainPtblPGData::PageLeft(int page) const { return MirrorMargins && page % 2 == 0 ? MirrorLeftPx : LeftPx; }

TPGPageStart TCustomMainPtblPGData::GetPageStart(int page) const {
  TPGPageStart start;
  // A page out of range, or no drawing items, gives a default-constructed start.
  if (page < 1 || page > PageCount() || DrawItemCount() == 0) return start;
  const TPGPageInfo& info = Pages[static_cast<std::size_t>(page - 1)];
  const TPGDrawLineInfo di = DrawItem(std::clamp(info.StartDrawItem, 0, DrawItemCount() - 1));
  start.ItemNo = di.ItemNo;
  start.Offset = ItemAt(di.ItemNo).IsText() ? di.Offset : 0;
  // StartPart counts from 1, so part StartPart - 1 gives the position. const_cast is needed
  // because SplitRecord fills its cache.
  if (info.StartPart > 0) {
    if (const auto* record = const_cast<TCustomMainPtblPGData*>(this)->SplitRecord(info.StartDrawItem))
      start.PartPosition = record->PartPosition(info.StartPart - 1);
  }
  return start;
}

TPGPageItemRange TCustomMainPtblPGData::PageItemRange(int page) const {
  TPGPageItemRange range;
  const int count = DrawItemCount();
  if (page < 1 || page > PageCount() || count == 0) return range;
  const TPGPageInfo& info = Pages[static_cast<std::size_t>(page - 1)];
  const int first = std::clamp(info.StartDrawItem, 0, count - 1);
  int last = count - 1;
  // The last page runs to the final drawing item. Another page ends before the next page's start,
  // or at it when that page resumes a record from part 2 on: next start 30 with StartPart 3 gives
  // 30, with StartPart 0 gives 29.
  if (page < PageCount()) {
    const TPGPageInfo& next = Pages[static_cast<std::size_t>(page)];
    // A page followed by a later part of the same record shows a part of it too.
    last = next.StartPart > 1 ? next.StartDrawItem : next.StartDrawItem - 1;
    last = std::clamp(last, first, count - 1);
  }
  const TPGDrawLineInfo a = DrawItem(first), z = DrawItem(last);
  const bool textA = ItemAt(a.ItemNo).IsText(), textZ = ItemAt(z.ItemNo).IsText();
  range.FirstItem = a.ItemNo;
  range.FirstOffset = textA ? a.Offset : 0;
  range.LastItem = z.ItemNo;
  // A text item ends at Offset + Length; any other item ends at offset 1, after it.
  range.LastOffset = textZ ? z.Offset + z.Length : 1;
  return range;
}

std::vector<TPGSoftPageBreakInfo> TCustomMainPtblPGData::SoftPageBreaks() const {
  std::vector<TPGSoftPageBreakInfo> breaks;
  // Page 1 has no break before it.
  for (int page = 2; page <= PageCount(); ++page) {
    const TPGPageStart start = GetPageStart(page);
    breaks.push_back({start.ItemNo, start.Offset, start.PartPosition});
  }
  return breaks;
}

}  // namespace pagora
