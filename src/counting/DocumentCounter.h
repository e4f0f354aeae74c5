// Word and character counts of a document and of the documents inside its items (table
// cells, in reading order), kept paragraph by paragraph: after an edit only the paragraphs
// it touched are counted again.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "counting/TextCounts.h"
#include "model/CPGData.h"
#include "model/DocumentObserver.h"
#include "model/PlainText.h"
#include "model/SplitVector.h"

namespace pagora {

class TPGDocumentCounter final : public IDocumentObserver {
public:
  static constexpr std::int64_t kNoBudget = std::numeric_limits<std::int64_t>::max();

  // Observes the document from now on; nothing is counted before the first Update.
  explicit TPGDocumentCounter(TCustomPGData& document);
  ~TPGDocumentCounter() override;
  TPGDocumentCounter(const TPGDocumentCounter&) = delete;
  TPGDocumentCounter& operator=(const TPGDocumentCounter&) = delete;

  // Counts again the paragraphs that changed since the last update; true when the counts
  // are complete. budget: about how many characters to read before returning (a paragraph
  // is read whole), so that the first count of a long document is spread over several idle
  // moments; until it is done, the paragraphs not yet read count as they last did.
  bool Update(std::int64_t budget = kNoBudget);
  // The whole document's counts as of the last Update.
  [[nodiscard]] const TPGTextCounts& Counts() const noexcept { return total_; }
  // Nothing changed since the last complete Update.
  [[nodiscard]] bool UpToDate() const noexcept { return dirtyFirst_ < 0; }
  // The counted document; none once it is gone.
  [[nodiscard]] TCustomPGData* Document() const noexcept { return document_; }

  // The counts of a range in the document's item coordinates (a selection): paragraphs
  // and items inside it whole as kept here (brought up to date first), its partly covered
  // paragraphs read on the spot.
  [[nodiscard]] TPGTextCounts CountRange(const TPGTextRange& range);

private:
  struct TNested;
  struct TSlot {
    TPGTextCounts Counts;  // the paragraph's, kept on its first item; nothing on the others
    bool Dirty = true;
    std::unique_ptr<TNested> Nested;  // the counters of the documents the item holds
  };

  void DocumentChanged(const TPGDocumentChange& change) override;
  void DocumentGone() override;
  void MarkDirty(int first, int last);
  [[nodiscard]] int ParagraphStart(int n) const;
  [[nodiscard]] int ParagraphEnd(int start) const;  // one past the paragraph's last item
  // Counts paragraph [start, end) again; the number of characters read.
  std::int64_t RecountParagraph(int start, int end);
  // The counts of the documents item n holds, their counters kept in its slot.
  TPGTextCounts CountNested(int n);
  [[nodiscard]] TPGTextCounts NestedCounts(int n) const;
  // Appends characters [from, to) (0-based) of text item n, or the separator for any other
  // item, and, with a line break before the item, a separator before it.
  void AppendPiece(int n, int from, int to, bool lineStart);

  TCustomPGData* document_;
  TPGObserverRegistration registration_;
  TSplitVector<TSlot> slots_;  // one per item, kept in step with the items
  TPGTextCounts total_;        // the sum of every slot's counts
  // Every dirty slot lies within [dirtyFirst_, dirtyLast_]; -1 when none is.
  int dirtyFirst_ = -1, dirtyLast_ = -1;
  std::u16string buffer_;  // a paragraph's text, kept between paragraphs for its memory
};

}  // namespace pagora
