// Keeping the status bar's figures current in idle time, and their texts.
#include "actions/StatusFigures.h"

#include <algorithm>

#include "actions/ControlPanel.h"
#include "actions/Localization.h"
#include "actions/MessageFormat.h"
#include "counting/SelectionCounts.h"
#include "editing/PagoraEdit.h"
#include "platform/PrinterDevice.h"
#include "printing/PGPrint.h"

namespace pagora {

namespace {

// Labels with a colon read right whatever the number, in every language.
constexpr std::uint16_t kMsgPageOf = 597;              // "Page %d of %d"
constexpr std::uint16_t kMsgWords = 598;               // "Words: %d"
// The "of" forms put the selection's count first, then the whole document's.
constexpr std::uint16_t kMsgSelectedWords = 599;       // "Words: %d of %d"
constexpr std::uint16_t kMsgCharacters = 600;          // "Characters: %d"
constexpr std::uint16_t kMsgSelectedCharacters = 601;  // "Characters: %d of %d"

// A pagination that took t waits this many times t of rest before the next one.
constexpr std::uint64_t kPaginationPauseFactor = 5;

}  // namespace

// counter_ counts the editor's data. print_ may also be used by the print actions, which lets Tick
// take their pagination instead of paginating again.
TPGStatusFigures::TPGStatusFigures(TCustomPagoraEdit& editor, TPGPrint& print)
    : editor_(editor), print_(print), counter_(editor.EditData()) {}

// Builds a key for the current selection so that Tick recounts the selection only when the key
// differs. When the caret's item has selected cells, the key is those cells; otherwise it is the
// innermost editor's normalized range.
TPGStatusFigures::TSelectionKey TPGStatusFigures::SelectionKey() const {
  TSelectionKey key;
  TCustomPagoraEdit* holder = nullptr;
  int itemNo = -1;
  std::vector<TCustomPGData*> cells;
  const auto selectsCells = [&cells](const TCustomPGItemInfo& item) {
    cells.clear();
    item.AppendSelectedSubDocuments(cells);
    return !cells.empty();
  };
  if (editor_.FindCaretItemOfClass(selectsCells, holder, itemNo)) {
    cells.clear();
    holder->EditData().ItemAt(itemNo).AppendSelectedSubDocuments(cells);
    key.Cells.assign(cells.begin(), cells.end());
    return key;
  }
  const TCustomPGFormattedData& data = editor_.InnermostEditor().SelectionData();
  key.Data = &data;
  const TPGSelectionRange r = data.NormalizedSelection();
  key.StartDraw = r.StartDraw;
  key.StartOffset = r.StartOffset;
  key.EndDraw = r.EndDraw;
  key.EndOffset = r.EndOffset;
  key.Whole = r.Whole;
  return key;
}

// Called repeatedly with the current time. Returns true only when a figure changed, and the texts
// are remade only then.
bool TPGStatusFigures::Tick(std::uint64_t nowMs) {
  const TFigures before = figures_;
  const std::uint64_t revision = editor_.EditData().Revision();
  // The first call, or any new revision, restarts the rest period that counting and pagination
  // wait for.
  if (!started_ || revision != seenRevision_) {
    started_ = true;
    seenRevision_ = revision;
    lastChangeMs_ = nowMs;
  }
  // A clock that steps backwards gives a rest of 0 instead of wrapping around the unsigned
  // subtraction.
  const std::uint64_t rest = nowMs >= lastChangeMs_ ? nowMs - lastChangeMs_ : 0;

  // The print actions or the preview paginated this very document: take their pages.
  if (print_.IsFormatted() && print_.FormattingNumber() != seenFormatting_ && print_.Source() == &editor_ &&
      !print_.SourceChanged()) {
    // Noting the formatting number means the same pagination is taken only once. Marking the
    // revision as paginated stops Paginate from redoing this revision.
    seenFormatting_ = print_.FormattingNumber();
    paginated_ = true;
    paginatedRevision_ = revision;
    if (print_.Printer() && print_.Printer()->Available()) pages_.Take(print_, editor_.EditData());
    else pages_.Clear();
  }

  // Document counts change only when Update finishes within CountBudget. Until then the previous
  // figures stay.
  if (rest >= CountPauseMs) {
    const bool documentChanged = !figures_.Counted || revision != countedRevision_;
    bool counted = false;
    if (documentChanged && counter_.Update(CountBudget)) {
      figures_.Document = counter_.Counts();
      figures_.Counted = counted = true;
      countedRevision_ = revision;
    }
    // The selection is counted only against current document counts. It is recounted when the
    // document was just counted or the selection key moved.
    if (figures_.Counted && counter_.UpToDate()) {
      TSelectionKey key = SelectionKey();
      if (counted || !(key == countedSelection_)) {
        figures_.Selection = CountSelection(editor_, &counter_);
        countedSelection_ = std::move(key);
      }
    }
  }

  // The pause grows with the cost of pagination. For example, a 40 ms pagination gives 5 × 40 =
  // 200 ms, unless PaginationPauseMs is larger, in which case that value wins.
  const std::uint64_t pause = std::max(PaginationPauseMs, kPaginationPauseFactor * paginationMs_);
  if ((!paginated_ || revision != paginatedRevision_) && rest >= pause) Paginate(nowMs);
  FollowCaret();

  const bool changed = before.Page != figures_.Page || before.Pages != figures_.Pages ||
                       before.Counted != figures_.Counted || before.Document != figures_.Document ||
                       before.Selection != figures_.Selection;
  if (changed) MakeTexts();
  return changed;
}

void TPGStatusFigures::Paginate(std::uint64_t nowMs) {
  if (print_.Source() != &editor_) print_.AssignSource(editor_);
  // Without Clock, start and end are both nowMs, so paginationMs_ becomes 0 and the pause falls
  // back to PaginationPauseMs.
  const std::uint64_t start = Clock ? Clock() : nowMs;
  const bool paged = print_.FormatPages();
  const std::uint64_t end = Clock ? Clock() : nowMs;
  paginationMs_ = end >= start ? end - start : 0;
  seenFormatting_ = print_.FormattingNumber();
  paginated_ = true;
  paginatedRevision_ = editor_.EditData().Revision();
  // Without pages, FollowCaret sets the page to 0, and MakeTexts then leaves the page text empty.
  if (!paged) {
    pages_.Clear();  // no printer to paginate for
    return;
  }
  pages_.Take(print_, editor_.EditData());
  // Page ends the editor shows from an earlier print follow the document as it is now.
  if (ActionSettings().ShowSoftPageBreaks && !editor_.PGData().SoftPageBreaks.empty()) print_.SetSoftPageBreaks();
}

void TPGStatusFigures::FollowCaret() {
  int page = 0, pages = 0;
  if (pages_.HasPagination()) {
    // In a cell's in-place editor, the page is looked up from the host item and the cell's part
    // position.
    if (const IPGInplaceEditor* cell = editor_.InplaceEditorLink())
      page = pages_.PageOf(cell->HostItemNo(), 0, cell->PartPosition());
    else page = pages_.PageOf(editor_.EditData().Caret().Item, editor_.EditData().Caret().Offset);
    // A document with nothing to print is one empty page.
    page = std::max(page, 1);
    // For example, an empty document with PageCount 0 shows "Page 1 of 1".
    pages = std::max(pages_.PageCount(), 1);
  }
  figures_.Page = page;
  figures_.Pages = pages;
}

void TPGStatusFigures::MakeTexts() {
  pageText_ = figures_.Page > 0 ? FormatMessage(LanguageMessage(kMsgPageOf), {figures_.Page, figures_.Pages})
                                : std::string();
  if (!figures_.Counted) {
    wordsText_.clear();
    charactersText_.clear();
    return;
  }
  const TPGTextCounts& all = figures_.Document;
  // A present Selection switches both texts to the "of" forms.
  if (const auto& selected = figures_.Selection) {
    wordsText_ = FormatMessage(LanguageMessage(kMsgSelectedWords), {selected->Words, all.Words});
    charactersText_ = FormatMessage(LanguageMessage(kMsgSelectedCharacters), {selected->Characters, all.Characters});
  } else {
    wordsText_ = FormatMessage(LanguageMessage(kMsgWords), {all.Words});
    charactersText_ = FormatMessage(LanguageMessage(kMsgCharacters), {all.Characters});
  }
}

// Rebuilds the texts in the current language from the figures already held, without counting or
// paginating again.
void TPGStatusFigures::Localize() { MakeTexts(); }

}  // namespace pagora
