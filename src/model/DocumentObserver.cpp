// Registering document observers and telling them of changes.
#include "model/DocumentObserver.h"

#include <algorithm>
#include <utility>

namespace pagora {

TPGObserverRegistration::TPGObserverRegistration(TPGObserverRegistration&& other) noexcept
    : list_(std::move(other.list_)), observer_(std::exchange(other.observer_, nullptr)) {}

TPGObserverRegistration& TPGObserverRegistration::operator=(TPGObserverRegistration&& other) noexcept {
  if (this != &other) {
    Reset();
    list_ = std::move(other.list_);
    observer_ = std::exchange(other.observer_, nullptr);
  }
  return *this;
}

void TPGObserverRegistration::Reset() noexcept {
  IDocumentObserver* observer = std::exchange(observer_, nullptr);
  const std::shared_ptr<TPGObserverList> list = list_.lock();
  list_.reset();
  if (!observer || !list) return;
  auto& entries = list->Entries;
  const auto it = std::find(entries.begin(), entries.end(), observer);
  if (it == entries.end()) return;
  // Mid-notification the loop holds indices into the list: blank the entry, drop it later.
  if (list->Notifying > 0) *it = nullptr;
  else entries.erase(it);
}

TPGObserverRegistration TPGDocumentObservers::Add(IDocumentObserver& observer) {
  list_->Entries.push_back(&observer);
  return {list_, &observer};
}

template <class Tell>
void TPGDocumentObservers::ForEach(Tell tell) const {
  if (list_->Entries.empty()) return;
  // Held here so that an observer destroying the document does not pull the list away.
  const std::shared_ptr<TPGObserverList> list = list_;
  const std::size_t count = list->Entries.size();
  ++list->Notifying;
  struct TEnd {
    TPGObserverList& List;
    ~TEnd() {
      if (--List.Notifying == 0) std::erase(List.Entries, nullptr);
    }
  } end{*list};
  for (std::size_t i = 0; i < count; ++i)
    if (IDocumentObserver* observer = list->Entries[i]) tell(*observer);
}

void TPGDocumentObservers::Notify(const TPGDocumentChange& change) const {
  ForEach([&change](IDocumentObserver& o) { o.DocumentChanged(change); });
}

void TPGDocumentObservers::NotifyGone() const {
  ForEach([](IDocumentObserver& o) { o.DocumentGone(); });
}

}  // namespace pagora
