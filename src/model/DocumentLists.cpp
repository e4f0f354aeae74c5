// The list operations of a document: the marker registry kept in document order,
// numbering, and turning paragraphs into list paragraphs.
#include <algorithm>

#include "model/CPGData.h"
#include "model/MarkerList.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"

namespace pagora {

// The registry lives only on the root document, so nested documents climb to it; a document with
// source_ defers to that source. The result is null while no marker is registered.
TPGMarkerList* TCustomPGData::GetMarkerList() const {
  if (source_) return source_->GetMarkerList();
  const TCustomPGData* d = this;
  while (const TCustomPGData* p = d->GetParentData()) d = p;
  return d->markers_.get();
}

void TCustomPGData::Renumber(int listStyleNo) {
  if (TPGMarkerList* list = GetMarkerList()) list->RecalcCounters(GetStyle(), listStyleNo);
}

// Registers the marker at item n. The marker is inserted right after the nearest preceding marker,
// which keeps the registry in document order; non-markers and duplicates are ignored. Only that
// marker's list style is renumbered afterwards.
void TCustomPGData::RegisterMarker(int n) {
  CheckOwnsItems();
  auto* marker = dynamic_cast<TPGMarkerItemInfo*>(&MutableItemAt(n));
  if (!marker) return;
  TCustomPGData* root = GetRootData();
  if (!root->markers_) root->markers_ = std::make_unique<TPGMarkerList>();
  TPGMarkerList& list = *root->markers_;
  if (list.Contains(marker)) return;
  const TPGMarkerItemInfo* before = n > 0 ? FindPrecedingMarker(n - 1) : nullptr;
  // At item 0 of a nested document, -1 skips this document's own items and goes straight to the
  // holder's earlier parts.
  if (!before && n == 0 && HolderItemNo() >= 0) before = FindPrecedingMarker(-1);
  const int at = before ? list.IndexOf(before) + 1 : 0;
  list.Insert(at, marker);
  Renumber(marker->ListStyleNo);
}

// Removing the last marker drops the registry, so GetMarkerList returns null again. noRenumber
// lets callers skip recounting.
void TCustomPGData::UnregisterMarker(TPGMarkerItemInfo* marker, bool noRenumber) {
  TCustomPGData* root = GetRootData();
  if (!root->markers_ || !marker) return;
  if (root->markers_->Remove(marker) < 0) return;
  if (root->markers_->Empty()) {
    root->markers_.reset();
    return;
  }
  if (!noRenumber) Renumber(marker->ListStyleNo);
}

// Walks depth-first, each item before its subdocuments, which yields document order.
void TCustomPGData::CollectMarkers(std::vector<TPGMarkerItemInfo*>& out) const {
  for (const TPGItemEntry& e : Entries()) {
    if (auto* marker = dynamic_cast<TPGMarkerItemInfo*>(e.Item.get())) out.push_back(marker);
    for (const TCustomPGData* sub : e.Item->SubDocuments())
      if (sub) sub->CollectMarkers(out);
  }
}

// Rebuilds from scratch by rescanning the root, then recounts with -1 rather than a single list
// style.
void TCustomPGData::RebuildMarkerList() {
  CheckOwnsItems();
  TCustomPGData* root = GetRootData();
  std::vector<TPGMarkerItemInfo*> markers;
  root->CollectMarkers(markers);
  if (markers.empty()) {
    root->markers_.reset();
    return;
  }
  if (!root->markers_) root->markers_ = std::make_unique<TPGMarkerList>();
  root->markers_->Assign(std::move(markers));
  root->markers_->RecalcCounters(GetStyle(), -1);
}

namespace {

// The last marker of a document at or before item `from`, looking into the documents
// held by items from their last one backwards.
const TPGMarkerItemInfo* LastMarkerIn(const TCustomPGData& doc, int from) {
  // from is clamped to the last item; an empty document or a from of -1 finds nothing.
  // Subdocuments are searched last-first so that the latest marker wins.
  for (int i = std::min(from, doc.CountItems() - 1); i >= 0; --i) {
    const TCustomPGItemInfo& item = doc.ItemAt(i);
    if (const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&item)) return marker;
    const std::vector<TCustomPGData*> subs = item.SubDocuments();
    for (auto s = subs.rbegin(); s != subs.rend(); ++s)
      if (*s)
        if (const TPGMarkerItemInfo* m = LastMarkerIn(**s, (*s)->CountItems() - 1)) return m;
  }
  return nullptr;
}

}  // namespace

// Search order: this document's items up to n, then the holder's earlier subdocuments, then the
// parent's items before the holder, climbing one level each pass.
const TPGMarkerItemInfo* TCustomPGData::FindPrecedingMarker(int n) const {
  if (const TPGMarkerItemInfo* m = LastMarkerIn(*this, n)) return m;
  // Nested: the holding item's earlier documents, then the parent before the holder.
  const TCustomPGData* doc = this;
  while (const TCustomPGData* parent = doc->GetParentData()) {
    const int holder = doc->HolderItemNo();
    if (holder < 0 || holder >= parent->CountItems()) break;
    const TCustomPGItemInfo& item = parent->ItemAt(holder);
    const std::vector<TCustomPGData*> subs = item.SubDocuments();
    // The index is clamped so that a stale index cannot read past the holder's subdocuments.
    const int index = std::min(doc->HolderSubDocumentIndex(), static_cast<int>(subs.size()));
    for (int s = index - 1; s >= 0; --s)
      if (const TCustomPGData* sub = subs[static_cast<std::size_t>(s)])
        if (const TPGMarkerItemInfo* m = LastMarkerIn(*sub, sub->CountItems() - 1)) return m;
    if (const TPGMarkerItemInfo* m = LastMarkerIn(*parent, holder - 1)) return m;
    doc = parent;
  }
  return nullptr;
}

// Returns a position in the marker registry, not an item number: the last marker after p whose
// list style is in listStyles, or -1.
int TCustomPGData::LastMarkerOfLists(int p, const std::vector<int>& listStyles) const {
  const TPGMarkerList* list = GetMarkerList();
  if (!list) return -1;
  for (int i = list->Count() - 1; i > p; --i)
    if (std::find(listStyles.begin(), listStyles.end(), list->At(i)->ListStyleNo) != listStyles.end()) return i;
  return -1;
}

// Describes the paragraph containing item n; the info stays default when n is out of range or the
// paragraph does not begin with a marker.
TCustomPGData::TListMarkerInfo TCustomPGData::ListMarkerInfo(int n) const {
  TListMarkerInfo info;
  if (n < 0 || n >= CountItems()) return info;
  const int first = ParaFirstItem(n);
  const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&ItemAt(first));
  if (!marker) return info;
  info.ItemNo = first;
  info.ListStyleNo = marker->ListStyleNo;
  info.LevelNo = marker->LevelNo;
  info.RestartValue = marker->RestartValue;
  info.RestartNumbering = marker->RestartNumbering;
  return info;
}

void TCustomPGData::RenumberFromMarker(int n) {
  if (n < 0 || n >= CountItems()) return;
  if (const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&ItemAt(n))) Renumber(marker->ListStyleNo);
}

// Returns the marker's item number, or -1 for a full-width paragraph. An n outside the items
// appends a new list paragraph at the end.
int TCustomPGData::ApplyListToPara(int n, int listStyle, int level, int restartValue, bool restart, int paraStyle) {
  CheckOwnsItems();
  const bool atEnd = n < 0 || n >= CountItems();
  const int p = atEnd ? CountItems() : ParaFirstItem(n);
  if (!atEnd && ItemAt(p).QueryTrait(pgitFullWidth)) return -1;
  if (!atEnd) {
    if (auto* marker = dynamic_cast<TPGMarkerItemInfo*>(&MutableItemAt(p))) {
      const int oldList = marker->ListStyleNo;
      marker->ListStyleNo = listStyle;
      marker->LevelNo = ClampLevelNo(level);
      marker->RestartValue = restartValue;
      marker->RestartNumbering = restart;
      Notify(TPGChangeKind::PropsChanged, p, 1, 1);
      // A marker moved between lists leaves gaps in its old list, so both lists are recounted.
      if (oldList != listStyle) Renumber(oldList);
      Renumber(listStyle);
      return p;
    }
  }
  auto marker = std::make_unique<TPGMarkerItemInfo>(this, restart, restartValue, level, listStyle);
  if (!atEnd) {
    TPGItemProps first = PropsOf(p);
    marker->ParaNo = first.ParaNo;
    // The marker now opens the paragraph, so it takes over the page break. The old first item must
    // then continue the paragraph, which the structure check allows only without the break flags.
    if (first.Flags.Contains(pgifPageBreakBefore))
      marker->SetFlag(pgifPageBreakBefore, true);  // the marker carries it now
    // Continuing the paragraph excludes the page-break and line-break flags.
    first.Flags.Include(pgifContinuesPara).Exclude(pgifPageBreakBefore).Exclude(pgifLineBreakBefore);
    SetItemProps(p, first);
  } else {
    // paraStyle applies only when appending; a negative value takes the last item's style, or 0 in
    // an empty document.
    marker->ParaNo = paraStyle >= 0 ? paraStyle : (IsEmpty() ? 0 : ItemAt(CountItems() - 1).ParaNo);
  }
  // Insertion must come first, because RegisterMarker looks the marker up by item number.
  InsertItemAt(p, std::string(), std::move(marker));
  RegisterMarker(p);
  return p;
}

}  // namespace pagora
