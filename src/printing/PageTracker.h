// Which page a place in a document is on, from the last pagination, followed through the
// edits made since: the items before a page start may grow or shrink, and the page starts
// move with them until the document is paginated again.
#pragma once

#include <vector>

#include "model/CPGData.h"
#include "model/DocumentObserver.h"
#include "printing/PrintableData.h"

namespace pagora {

class TCustomPGPrint;

class TPGPageTracker final : public IDocumentObserver {
public:
  TPGPageTracker() = default;
  TPGPageTracker(const TPGPageTracker&) = delete;
  TPGPageTracker& operator=(const TPGPageTracker&) = delete;

  // Takes the page starts of print's pagination of document (the source it paginated).
  void Take(const TCustomPGPrint& print, TCustomPGData& document);
  // Forgets the pagination.
  void Clear();
  // A pagination is taken (and its document was not emptied since).
  [[nodiscard]] bool HasPagination() const noexcept { return document_ != nullptr; }
  // The pages of the pagination taken (0 for a document with nothing to print).
  [[nodiscard]] int PageCount() const noexcept { return static_cast<int>(starts_.size()); }
  // The page (1-based) of a place: an item, an offset in it (1-based in text, 0 before and
  // 1 after any other item) and, inside an item pagination may cut (a table), the part
  // position (its row), else -1. 0 without pages.
  [[nodiscard]] int PageOf(int itemNo, int offset, int partPosition = -1) const;

private:
  void DocumentChanged(const TPGDocumentChange& change) override;
  void DocumentGone() override { Clear(); }

  std::vector<TPGPageStart> starts_;  // in document order, one per page
  TPGObserverRegistration registration_;
  const TCustomPGData* document_ = nullptr;
};

}  // namespace pagora
