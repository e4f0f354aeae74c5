// Page starts kept in item coordinates and shifted as items come and go.
#include "printing/PageTracker.h"

#include <algorithm>

#include "printing/PGPrint.h"

namespace pagora {

void TPGPageTracker::Take(const TCustomPGPrint& print, TCustomPGData& document) {
  Clear();
  for (int page = 1; page <= print.PageCount(); ++page) starts_.push_back(print.GetPageStart(page));
  registration_ = document.AddObserver(*this);
  document_ = &document;
}

void TPGPageTracker::Clear() {
  starts_.clear();
  registration_.Reset();
  document_ = nullptr;
}

int TPGPageTracker::PageOf(int itemNo, int offset, int partPosition) const {
  // The last page that starts at or before the place.
  const auto after = std::partition_point(starts_.begin(), starts_.end(), [&](const TPGPageStart& s) {
    if (s.ItemNo != itemNo) return s.ItemNo < itemNo;
    // A page that starts inside the item (a table's later rows) holds the places from
    // that part on; one that starts at the item holds every place in it.
    if (s.PartPosition >= 0) return partPosition >= s.PartPosition;
    return s.Offset <= offset || partPosition >= 0;
  });
  return starts_.empty() ? 0 : std::max(1, static_cast<int>(after - starts_.begin()));
}

void TPGPageTracker::DocumentChanged(const TPGDocumentChange& change) {
  const int first = change.FirstItem;
  switch (change.Kind) {
    case TPGChangeKind::ItemsInserted:
      for (TPGPageStart& s : starts_)
        if (s.ItemNo >= first) s.ItemNo += change.CountAfter;
      break;
    case TPGChangeKind::ItemsTakenOut: {
      // A document emptied (to be loaded anew) has no pages to go by.
      if (document_->IsEmpty()) return Clear();
      const int count = change.CountBefore;
      for (TPGPageStart& s : starts_) {
        if (s.ItemNo >= first + count) {
          s.ItemNo -= count;
        } else if (s.ItemNo >= first) {
          // Its item went: the page now starts where the items after the gap begin.
          s = TPGPageStart{first, 0, -1};
        }
      }
      break;
    }
    case TPGChangeKind::TextChanged:
    case TPGChangeKind::PropsChanged: break;  // places inside items keep their page until the next pagination
  }
}

}  // namespace pagora
