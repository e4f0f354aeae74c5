// Counting a document paragraph by paragraph, and following its changes.
#include "counting/DocumentCounter.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "model/PGItem.h"
#include "platform/CodePages.h"

namespace pagora {

// One counter per document of the item, in the order AppendSubDocuments gave them.
struct TPGDocumentCounter::TNested {
  std::vector<std::unique_ptr<TPGDocumentCounter>> Counters;
};

// The observer is registered before the slots exist, and every slot starts dirty; an empty
// document gives MarkDirty(0, -1), which marks nothing and leaves the counter up to date.
TPGDocumentCounter::TPGDocumentCounter(TCustomPGData& document)
    : document_(&document), registration_(document.AddObserver(*this)) {
  for (int i = 0; i < document.CountItems(); ++i) slots_.push_back(TSlot{});
  MarkDirty(0, document.CountItems() - 1);
}

TPGDocumentCounter::~TPGDocumentCounter() = default;

// Clamps to the slots and widens the dirty span to cover both spans, clean slots between them
// included; with 5 slots, MarkDirty(-1, 2) marks 0..2.
void TPGDocumentCounter::MarkDirty(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(slots_.size()) - 1);
  if (first > last) return;
  for (int i = first; i <= last; ++i) slots_[static_cast<std::size_t>(i)].Dirty = true;
  dirtyFirst_ = dirtyFirst_ < 0 ? first : std::min(dirtyFirst_, first);
  dirtyLast_ = std::max(dirtyLast_, last);
}

void TPGDocumentCounter::DocumentChanged(const TPGDocumentChange& change) {
  const int first = change.FirstItem;
  switch (change.Kind) {
    // Inserted slots start empty and dirty; dirty bounds at or after the gap move with their
    // items: dirty [4,6] with 2 items inserted at 3 becomes [6,8], then MarkDirty(2, 4) widens it
    // to [2,8].
    case TPGChangeKind::ItemsInserted: {
      const int count = change.CountAfter;
      for (int i = 0; i < count; ++i) slots_.insert(static_cast<std::size_t>(first + i), TSlot{});
      if (dirtyFirst_ >= first) dirtyFirst_ += count;
      if (dirtyLast_ >= first) dirtyLast_ += count;
      // The paragraph before may now go on into the new items.
      MarkDirty(first - 1, first + count - 1);
      break;
    }
    case TPGChangeKind::ItemsTakenOut: {
      const int count = change.CountBefore;
      // Each removed paragraph-start slot takes its counts out of the total; other slots hold
      // none.
      for (int i = first; i < first + count; ++i) total_ -= slots_[static_cast<std::size_t>(i)].Counts;
      slots_.erase(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
      // Indices inside the removed run fall to first: with first 3 and count 2, 2 stays 2, 3 and 4
      // become 3, 6 becomes 4.
      const auto shifted = [&](int n) { return n < first ? n : n >= first + count ? n - count : first; };
      if (dirtyFirst_ >= 0) {
        dirtyFirst_ = shifted(dirtyFirst_);
        dirtyLast_ = shifted(dirtyLast_);
      }
      if (slots_.empty()) {
        dirtyFirst_ = dirtyLast_ = -1;
        break;
      }
      // Removing the last items can leave dirtyLast_ at first, one past the end.
      dirtyLast_ = std::min(dirtyLast_, static_cast<int>(slots_.size()) - 1);
      // The paragraph before the gap lost its end, or goes on into what followed it.
      MarkDirty(first - 1, first);
      break;
    }
    case TPGChangeKind::TextChanged:
    case TPGChangeKind::PropsChanged:
      // A paragraph start that came or went changes the paragraph before too.
      MarkDirty(first - 1, first + change.CountAfter - 1);
      break;
  }
}

void TPGDocumentCounter::DocumentGone() {
  document_ = nullptr;
  slots_.clear();
  total_ = {};
  dirtyFirst_ = dirtyLast_ = -1;
}

// Item 0 always starts a paragraph, so the walk stops there.
int TPGDocumentCounter::ParagraphStart(int n) const {
  while (n > 0 && !document_->StartsPara(n)) --n;
  return n;
}

// At least start + 1, so every paragraph holds its start item.
int TPGDocumentCounter::ParagraphEnd(int start) const {
  const int count = document_->CountItems();
  int end = start + 1;
  while (end < count && !document_->StartsPara(end)) ++end;
  return end;
}

// Reading starts at the paragraph holding dirtyFirst_; clean paragraphs are skipped unread, and
// each dirty one costs its length plus 1, so empty paragraphs still use up the budget.
bool TPGDocumentCounter::Update(std::int64_t budget) {
  if (!document_ || dirtyFirst_ < 0) return true;
  const int count = document_->CountItems();
  int p = ParagraphStart(std::min(dirtyFirst_, count - 1));
  std::int64_t spent = 0;
  while (p < count && p <= dirtyLast_) {
    const int end = ParagraphEnd(p);
    bool dirty = false;
    for (int i = p; i < end && !dirty; ++i) dirty = slots_[static_cast<std::size_t>(i)].Dirty;
    if (dirty) spent += RecountParagraph(p, end) + 1;
    p = end;
    // A paragraph is never split: with budget 100, a 150-character paragraph is read whole (spent
    // 151) before stopping; dirtyFirst_ then points at the next paragraph start and dirtyLast_ is
    // kept.
    if (spent >= budget && p < count && p <= dirtyLast_) {
      dirtyFirst_ = p;
      return false;
    }
  }
  dirtyFirst_ = dirtyLast_ = -1;
  return true;
}

void TPGDocumentCounter::AppendPiece(int n, int from, int to, bool lineStart) {
  if (lineStart) buffer_ += kPieceSeparator;
  const TCustomPGItemInfo& item = document_->ItemAt(n);
  if (!item.IsText()) {
    buffer_ += kPieceSeparator;
    return;
  }
  const std::string& bytes = document_->TextOf(n);
  // Unicode items hold UTF-16 little-endian byte pairs: character k is bytes 2k and 2k+1.
  if (item.HasFlag(pgifUnicode)) {
    for (int k = from; k < to; ++k) {
      const auto at = static_cast<std::size_t>(k) * 2;
      buffer_ += static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                       static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
    }
  } else {
    const std::string_view part =
        std::string_view(bytes).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    // Other items are converted from the code page of their effective style.
    buffer_ += CodePageToUTF16(document_->StyleCodePage(document_->EffectiveStyleOf(n)), part);
  }
}

TPGTextCounts TPGDocumentCounter::CountNested(int n) {
  TSlot& slot = slots_[static_cast<std::size_t>(n)];
  std::vector<TCustomPGData*> documents;
  document_->ItemAt(n).AppendSubDocuments(documents);
  if (documents.empty()) {
    slot.Nested.reset();
    return {};
  }
  // Counters of documents no longer held stay in old and are destroyed when it goes out of scope.
  std::vector<std::unique_ptr<TPGDocumentCounter>> old;
  if (slot.Nested) old = std::move(slot.Nested->Counters);
  // A counter goes on with its document wherever that moved (rows inserted before it); a
  // document that is new, or stands where a gone one stood, gets a new counter.
  std::unordered_map<const TCustomPGData*, std::size_t> oldIndex;
  for (std::size_t k = 0; k < old.size(); ++k)
    if (old[k] && old[k]->Document()) oldIndex.emplace(old[k]->Document(), k);
  auto nested = std::make_unique<TNested>();
  nested->Counters.reserve(documents.size());
  TPGTextCounts sum;
  for (TCustomPGData* d : documents) {
    std::unique_ptr<TPGDocumentCounter> counter;
    if (const auto found = oldIndex.find(d); found != oldIndex.end() && old[found->second])
      counter = std::move(old[found->second]);
    else counter = std::make_unique<TPGDocumentCounter>(*d);
    // Nested documents are counted whole, without a budget.
    counter->Update();
    sum += counter->Counts();
    nested->Counters.push_back(std::move(counter));
  }
  slot.Nested = std::move(nested);
  return sum;
}

// Uses the kept nested counters as they stand, without updating them.
TPGTextCounts TPGDocumentCounter::NestedCounts(int n) const {
  TPGTextCounts sum;
  if (const TNested* nested = slots_[static_cast<std::size_t>(n)].Nested.get())
    for (const auto& counter : nested->Counters) sum += counter->Counts();
  return sum;
}

std::int64_t TPGDocumentCounter::RecountParagraph(int start, int end) {
  TPGTextCounts nested;
  buffer_.clear();
  for (int i = start; i < end; ++i) {
    TSlot& slot = slots_[static_cast<std::size_t>(i)];
    // Every slot's old counts leave the total, though only the start slot held any; the
    // paragraph's new counts are then kept on that start slot alone.
    total_ -= slot.Counts;
    slot.Counts = {};
    slot.Dirty = false;
    const bool lineStart = i > start && document_->StartsLine(i);
    if (document_->ItemAt(i).IsText()) AppendPiece(i, 0, document_->ItemLength(i), lineStart);
    else {
      AppendPiece(i, 0, 0, lineStart);
      nested += CountNested(i);
    }
  }
  const TPGTextCounts counts = CountText(buffer_) + nested;
  slots_[static_cast<std::size_t>(start)].Counts = counts;
  total_ += counts;
  // The number of UTF-16 units read, separators included.
  return static_cast<std::int64_t>(buffer_.size());
}

TPGTextCounts TPGDocumentCounter::CountRange(const TPGTextRange& range) {
  Update();
  TPGTextCounts result;
  if (!document_ || document_->IsEmpty()) return result;
  const int count = document_->CountItems();
  const int firstItem = std::clamp(range.FirstItem, 0, count - 1);
  const int lastItem = std::clamp(range.LastItem, 0, count - 1);
  if (firstItem > lastItem) return result;
  // Offsets are 1-based (AppendPiece takes firstOffset - 1); an end clamped into the document
  // takes the item's own first or end offset.
  const int firstOffset = firstItem == range.FirstItem ? range.FirstOffs : document_->FirstOffset(firstItem);
  const int lastOffset = lastItem == range.LastItem ? range.LastOffs : document_->EndOffset(lastItem);
  const bool fromItemStart = firstOffset <= document_->FirstOffset(firstItem);
  const bool toItemEnd = lastOffset >= document_->EndOffset(lastItem);
  for (int p = ParagraphStart(firstItem); p <= lastItem;) {
    const int end = ParagraphEnd(p);
    const bool wholeStart = p > firstItem || (p == firstItem && fromItemStart);
    const bool wholeEnd = end - 1 < lastItem || (end - 1 == lastItem && toItemEnd);
    // A paragraph inside the range is taken from its kept counts; only partly covered ones are
    // read again.
    if (wholeStart && wholeEnd) {
      result += slots_[static_cast<std::size_t>(p)].Counts;
    } else {
      buffer_.clear();
      TPGTextCounts nested;
      const int from = std::max(p, firstItem), to = std::min(end - 1, lastItem);
      for (int i = from; i <= to; ++i) {
        const bool lineStart = i > from && document_->StartsLine(i);
        if (document_->ItemAt(i).IsText()) {
          const int length = document_->ItemLength(i);
          // In "hello", FirstOffs 2 and LastOffs 4 on the same item give a = 1 and b = 3, so "el"
          // is read.
          const int a = i == firstItem ? std::clamp(firstOffset - 1, 0, length) : 0;
          const int b = i == lastItem ? std::clamp(lastOffset - 1, 0, length) : length;
          AppendPiece(i, a, std::max(a, b), lineStart);
        } else {
          AppendPiece(i, 0, 0, lineStart);
          // An object counts when the range holds it, not only a place beside it.
          const bool inside = (i > firstItem || firstOffset <= 0) && (i < lastItem || lastOffset >= 1);
          if (inside) nested += NestedCounts(i);
        }
      }
      result += CountText(buffer_) + nested;
    }
    p = end;
  }
  return result;
}

}  // namespace pagora
