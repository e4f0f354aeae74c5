// How a document tells others that its items changed: the description of one change, the
// observer interface, and registrations that end safely whichever side goes first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pagora {

struct TPGItemEntry;

enum class TPGChangeKind : std::uint8_t {
  ItemsInserted,  // CountAfter items now stand at FirstItem
  ItemsTakenOut,  // CountBefore items at FirstItem left the document (freed or kept by the caller)
  TextChanged,    // the text of the items at FirstItem (CountBefore == CountAfter)
  PropsChanged,   // style, paragraph style, flags, tag or class properties of those items
};

struct TPGDocumentChange {
  TPGChangeKind Kind = TPGChangeKind::PropsChanged;
  int FirstItem = 0;
  int CountBefore = 0;
  int CountAfter = 0;
  // The document's revision after this change; it grows with every change.
  std::uint64_t Revision = 0;
  // For ItemsTakenOut: the items that left, still alive while the change is told.
  const std::vector<TPGItemEntry>* TakenItems = nullptr;
};

class IDocumentObserver {
public:
  virtual ~IDocumentObserver() = default;
  virtual void DocumentChanged(const TPGDocumentChange& change) = 0;
  // The document is being destroyed: nothing of it may be used any more.
  virtual void DocumentGone() {}
};

// The observers of one document. Shared with the registrations, so that either side may go
// first; entries removed while a change is being told are only blanked until it ends.
struct TPGObserverList {
  std::vector<IDocumentObserver*> Entries;
  int Notifying = 0;
};

// One observer's place in a document's list: leaving ends it (also Reset). Nothing happens
// when the document is gone already.
class TPGObserverRegistration {
public:
  TPGObserverRegistration() = default;
  TPGObserverRegistration(std::weak_ptr<TPGObserverList> list, IDocumentObserver* observer)
      : list_(std::move(list)), observer_(observer) {}
  TPGObserverRegistration(TPGObserverRegistration&& other) noexcept;
  TPGObserverRegistration& operator=(TPGObserverRegistration&& other) noexcept;
  TPGObserverRegistration(const TPGObserverRegistration&) = delete;
  TPGObserverRegistration& operator=(const TPGObserverRegistration&) = delete;
  ~TPGObserverRegistration() { Reset(); }

  void Reset() noexcept;
  // Registered with a document that still exists.
  [[nodiscard]] bool Active() const noexcept { return observer_ && !list_.expired(); }

private:
  std::weak_ptr<TPGObserverList> list_;
  IDocumentObserver* observer_ = nullptr;
};

// The document's side: adds observers and tells them, in the order they came, of a change.
class TPGDocumentObservers {
public:
  [[nodiscard]] TPGObserverRegistration Add(IDocumentObserver& observer);
  // Observers added while this runs hear from the next change on.
  void Notify(const TPGDocumentChange& change) const;
  void NotifyGone() const;

private:
  template <class Tell>
  void ForEach(Tell tell) const;

  std::shared_ptr<TPGObserverList> list_ = std::make_shared<TPGObserverList>();
};

}  // namespace pagora
