// The documents held in items (table cells) as the viewer meets them: finding the one under
// a point, and choosing it as the document the selection is in.
#include "layout/Pagora.h"
#include "model/PGItem.h"

namespace pagora {

namespace {
// Held documents nest no deeper than tables do; a path longer than this is not followed.
constexpr int kMaxChosenDepth = 64;
}  // namespace

TCustomPGFormattedData& TCustomPagora::SelectionData() const {
  if (chosenPath_.IsRoot()) return *data_;
  if (chosenData_ && chosenRevision_ == data_->Revision()) return *chosenData_;
  auto* d = dynamic_cast<TCustomPGFormattedData*>(chosenPath_.Resolve(*data_));
  if (!d || !d->IsFormatted()) {
    chosenPath_ = {};  // the document changed under the path
    return *data_;
  }
  chosenData_ = d;
  chosenRevision_ = data_->Revision();
  return *d;
}

TCustomPGFormattedData& TCustomPagora::DocumentAtPoint(TPoint p, TPGDocumentPath& path) const {
  path = {};
  TCustomPGFormattedData* d = data_.get();
  while (d->IsFormatted() && d->DrawItemCount() > 0 && path.Depth() < kMaxChosenDepth) {
    const TPoint origin = d->Origin();
    const int x = p.X - origin.X, y = p.Y - origin.Y;
    const int drawItem = d->FindDrawItemUnderPoint(x, y);
    if (drawItem < 0) break;
    const TPGDrawLineInfo di = d->DrawItem(drawItem);
    const TCustomPGItemInfo& item = d->ItemAt(di.ItemNo);
    if (!item.QueryTrait(pgitHasSubDocuments)) break;
    auto* sub = dynamic_cast<TCustomPGFormattedData*>(item.SubDocumentAt(x - di.Left, y - di.Top));
    if (!sub || !sub->IsFormatted()) break;
    path = path.Child(di.ItemNo, sub->HolderPathIndex());
    d = sub;
  }
  return *d;
}

void TCustomPagora::ChooseSelectionData(TPGDocumentPath path) {
  TCustomPGFormattedData& before = SelectionData();
  if (path == chosenPath_) return;
  before.Deselect();
  chosenPath_ = std::move(path);
  chosenData_ = nullptr;
}

void TCustomPagora::ForgetChosenSubDocument() {
  if (!SubDocumentChosen()) return;
  SelectionData().Deselect();
  chosenPath_ = {};
  if (Host()) Host()->InvalidateAll();
}

TCustomPGFormattedData::TPosition TCustomPagora::SelectionPositionAtClientPoint(int x, int y, bool strict) {
  TCustomPGFormattedData& d = SelectionData();
  const TPoint p = ClientToDocument({x, y});
  const TPoint origin = d.Origin();
  return d.FindDrawItemAtPoint(p.X - origin.X, p.Y - origin.Y, strict);
}

}  // namespace pagora
