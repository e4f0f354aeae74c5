// The figures the word processor's status bar shows beside its hints: the caret's page and
// the page count, and the words and characters of the document or of the selection. They
// are kept current in idle time and shown as they last were while the work waits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "counting/DocumentCounter.h"
#include "printing/PageTracker.h"

namespace pagora {

class TCustomPagoraEdit;
class TPGPrint;

class TPGStatusFigures {
public:
  // Counts the editor's document (table cells included) and paginates it through print,
  // the component the print actions use: its pagination serves both. Both must outlive
  // this object.
  TPGStatusFigures(TCustomPagoraEdit& editor, TPGPrint& print);
  TPGStatusFigures(const TPGStatusFigures&) = delete;
  TPGStatusFigures& operator=(const TPGStatusFigures&) = delete;

  // Called every few hundred milliseconds with a steady clock. A keystroke costs nothing
  // here; once the document has not changed for CountPauseMs, the changed paragraphs are
  // counted (a long document's first count is spread over ticks), and once it has rested
  // for the pagination pause it is paginated again. The caret's page follows the caret at
  // once, from the last pagination. True when a text changed.
  bool Tick(std::uint64_t nowMs);

  // Texts in the current language; empty when there is nothing to show (no pagination yet,
  // or no printer to paginate for).
  [[nodiscard]] const std::string& PageText() const noexcept { return pageText_; }
  [[nodiscard]] const std::string& WordsText() const noexcept { return wordsText_; }
  [[nodiscard]] const std::string& CharactersText() const noexcept { return charactersText_; }
  // Makes the texts again (the language changed).
  void Localize();

  struct TFigures {
    int Page = 0;  // 0 before the first pagination
    int Pages = 0;
    bool Counted = false;  // the counts below were made at least once
    TPGTextCounts Document;
    std::optional<TPGTextCounts> Selection;
  };
  [[nodiscard]] const TFigures& Figures() const noexcept { return figures_; }

  // How long the document must rest before it is counted, and at least before it is
  // paginated: a pagination that took longer waits five times as long as it took, so a long
  // document is not paginated at every pause in typing.
  std::uint64_t CountPauseMs = 250;
  std::uint64_t PaginationPauseMs = 1000;
  // Characters counted in one tick at most: about 10 ms in a Release build, so that the
  // first count of a 10 MB document takes ten short ticks rather than one long one.
  std::int64_t CountBudget = 1'000'000;
  // The steady clock in milliseconds that times paginations (nothing: they take no time).
  std::function<std::uint64_t()> Clock;

private:
  // What identifies the selection, to count it again only when it changed.
  struct TSelectionKey {
    const void* Data = nullptr;
    int StartDraw = -1, StartOffset = 0, EndDraw = -1, EndOffset = 0;
    bool Whole = false;
    std::vector<const void*> Cells;
    friend bool operator==(const TSelectionKey&, const TSelectionKey&) = default;
  };
  [[nodiscard]] TSelectionKey SelectionKey() const;
  void Paginate(std::uint64_t nowMs);
  // The caret's page from the pagination taken.
  void FollowCaret();
  void MakeTexts();

  TCustomPagoraEdit& editor_;
  TPGPrint& print_;
  TPGDocumentCounter counter_;
  TPGPageTracker pages_;
  TFigures figures_;
  std::string pageText_, wordsText_, charactersText_;

  std::uint64_t seenRevision_ = 0;
  std::uint64_t lastChangeMs_ = 0;
  bool started_ = false;
  std::uint64_t countedRevision_ = 0;
  TSelectionKey countedSelection_;
  std::uint64_t paginatedRevision_ = 0;
  bool paginated_ = false;
  int seenFormatting_ = -1;  // the print component's FormattingNumber last taken
  std::uint64_t paginationMs_ = 0;
};

}  // namespace pagora
