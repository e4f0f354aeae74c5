/*
 * Carries out every recorded change to the root document and to the documents held inside it,
 * keeps the undo and redo lists, and tells views what changed. Each primitive changes the document
 * first. Then, if RecordingList gives a list, it adds a record with what is needed to reverse the
 * change, stamped with the document's path from the root. target_ chooses that list: OpenGroup
 * sets it, and the split and join primitives switch it to None while they reuse simpler
 * primitives, so each adds only one record. As the root's observer, DocumentChanged widens a
 * touched item range that TellViews hands to the views and then clears.
 */
#include "editing/DocumentEditor.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "editing/UndoRecords.h"
#include "platform/PagoraError.h"

namespace pagora {

namespace {

// Bytes per stored character: 2 for an item flagged Unicode, 1 otherwise. Every byte offset below
// is scaled by it.
int CharBytes(const TCustomPGData& doc, int itemNo) { return doc.ItemAt(itemNo).HasFlag(pgifUnicode) ? 2 : 1; }

// Positions are 1-based item offsets. Position 1 is byte 0, and position 3 in a Unicode item is
// byte (3 - 1) * 2 = 4.
std::size_t ByteAt(int position, int unit) {
  return static_cast<std::size_t>(position - 1) * static_cast<std::size_t>(unit);
}

}  // namespace

// ---- operations

void TPGDocumentEditor::OpenGroup(TPGUndoGroupKind kind, const TPGPlace& place) {
  // Any other operation ends the typing before it (a refused one too: its empty group goes).
  UndoStack.EndTypingRun();
  // Only the outermost group resets the touched range, so nested groups share one range for the
  // views.
  if (UndoStack.GroupNesting == 0) BeginOperation();
  const bool open = UndoStack.OpenGroup(kind, place.Caret.Item, place.Caret.Offset, place.Anchor.Item,
                                        place.Anchor.Offset, place.Document);
  // When the undo list opens no group, nothing the operation does is recorded.
  target_ = open ? TPGRecordTarget::Undo : TPGRecordTarget::None;
}

// rootWatch_ comes from the root's AddObserver, so DocumentChanged hears of changes to the root.
TPGDocumentEditor::TPGDocumentEditor(TCustomPGData& root) : root_(root), rootWatch_(root.AddObserver(*this)) {}

// ---- views

void TPGDocumentEditor::AddView(IPGDocumentView& view) {
  // A view added twice is kept once, so it hears each notice once.
  if (std::find(views_.begin(), views_.end(), &view) == views_.end()) views_.push_back(&view);
}

void TPGDocumentEditor::RemoveView(IPGDocumentView& view) noexcept { std::erase(views_, &view); }

// Keeps [touchedFirst_, touchedEnd_) over every changed item, in current numbering. Example: with
// [2, 5) touched, a change at item 3 that replaces 1 item with 3 gives before = 4. The end 5 is at
// or past it, so it shifts by 2 to 7, and the start stays 2, giving [2, 7).
void TPGDocumentEditor::DocumentChanged(const TPGDocumentChange& change) {
  const int first = change.FirstItem;
  const int after = first + change.CountAfter;
  // The first change since the range was cleared sets the range outright.
  if (!touched_) {
    touched_ = true;
    touchedFirst_ = first;
    touchedEnd_ = after;
    return;
  }
  // What stood after the change moved with it; what stood inside it is inside it still.
  const int before = first + change.CountBefore;
  if (touchedEnd_ >= before) touchedEnd_ += change.CountAfter - change.CountBefore;
  else if (touchedEnd_ > first) touchedEnd_ = after;
  touchedFirst_ = std::min(touchedFirst_, first);
  // Taking touchedFirst_ into the max keeps the end from falling below the start.
  touchedEnd_ = std::max({touchedEnd_, after, touchedFirst_});
}

void TPGDocumentEditor::BeginOperation() noexcept { touched_ = false; }

void TPGDocumentEditor::TellViews(TPGEditNotice notice) {
  notice.Revision = root_.Revision();
  // With nothing touched, both bounds are 0.
  notice.FirstItem = touched_ ? touchedFirst_ : 0;
  notice.EndItem = touched_ ? touchedEnd_ : 0;
  // The range is cleared before any view hears, so changes a view makes while it hears start a new
  // range.
  touched_ = false;
  // Innermost first: a table lays out an open cell by that cell's view.
  std::vector<std::pair<int, IPGDocumentView*>> order;
  order.reserve(views_.size());
  for (IPGDocumentView* view : views_) order.emplace_back(PathOf(view->ShownDocument()).Depth(), view);
  // Deeper documents come first, and stable_sort keeps views of equal depth in the order they were
  // added.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // A view may close another (or itself) while it hears: those gone hear nothing more.
  const auto stillThere = [this](IPGDocumentView* view) {
    return std::find(views_.begin(), views_.end(), view) != views_.end();
  };
  // Every remaining view lays out before any view shows, so showing comes after all layouts are
  // done.
  for (const auto& [depth, view] : order)
    if (stillThere(view)) view->LayOutChanges(notice);
  for (const auto& [depth, view] : order)
    if (stillThere(view)) view->ShowChanges(notice);
}

void TPGDocumentEditor::FinishOperation(bool changed, bool keepStyles) {
  // With an owner, clearing redo and dropping an empty group are left to the owner.
  if (owner_) {
    owner_->OperationFinished(changed, keepStyles);
    return;
  }
  if (changed) RedoStack.Clear();
  // A last group that recorded nothing is not left as an undo step.
  UndoStack.RemoveEmptyLast();
}

bool TPGDocumentEditor::Refuse() {
  if (owner_) owner_->OperationRefused();
  return false;
}

std::uint64_t TPGDocumentEditor::TickCount() const { return owner_ ? owner_->TickCount() : 0; }

// ---- recording

TPGUndoList* TPGDocumentEditor::RecordingList() {
  switch (target_) {
    // A MaxGroups of 0 turns off undo recording even while an operation runs.
    case TPGRecordTarget::Undo: return UndoStack.MaxGroups != 0 ? &UndoStack : nullptr;
    case TPGRecordTarget::Redo: return &RedoStack;
    case TPGRecordTarget::None: return nullptr;
  }
  return nullptr;
}

void TPGDocumentEditor::Record(const TCustomPGData& doc, std::unique_ptr<TPGUndoInfo> record) {
  TPGUndoList* list = RecordingList();
  if (!list) return;
  // The path is set here, so callers fill in only what the change itself needs.
  record->Document = PathOf(doc);
  list->AddRecord(std::move(record));
}

TPGDocumentPath TPGDocumentEditor::PathOf(const TCustomPGData& doc) const {
  // The root is named by an empty path. Any other document gets TPGDocumentPath::Of(doc).
  return &doc == &root_ ? TPGDocumentPath{} : TPGDocumentPath::Of(doc);
}

TCustomPGData& TPGDocumentEditor::Resolve(const TPGDocumentPath& path) const {
  if (path.IsRoot()) return root_;
  TCustomPGData* doc = path.Resolve(root_);
  // A record whose document can no longer be reached cannot be replayed, so this throws UndoError.
  if (!doc) throw std::runtime_error(msg::UndoError);
  return *doc;
}

// ---- the recorded primitives

void TPGDocumentEditor::InsertItems(TCustomPGData& doc, int p, std::vector<TPGItemEntry> entries) {
  const int count = static_cast<int>(entries.size());
  // No items means no change and no record.
  if (count == 0) return;
  doc.InsertItems(p, std::move(entries));
  if (RecordingList()) {
    auto record = std::make_unique<TPGUndoInsertItemsInfo>();
    record->ItemNo = p;
    // Only the place and the count are kept, since undoing deletes the items again.
    record->ItemCount = count;
    Record(doc, std::move(record));
  }
}

void TPGDocumentEditor::DeleteItems(TCustomPGData& doc, int first, int count) {
  if (count <= 0) return;
  // TakeItems hands back the removed items, and they move into the record so undo can put them
  // back.
  std::vector<TPGItemEntry> taken = doc.TakeItems(first, count);
  if (RecordingList()) {
    auto record = std::make_unique<TPGUndoDeleteItemsInfo>();
    record->FirstItemNo = first;
    record->Items = std::move(taken);
    Record(doc, std::move(record));
  }
}

void TPGDocumentEditor::InsertSubstring(TCustomPGData& doc, int itemNo, int position, std::string_view bytes) {
  // An item number out of range, or one naming a non-text item, throws UndoError before anything
  // is spliced.
  if (itemNo < 0 || itemNo >= doc.CountItems() || !doc.ItemAt(itemNo).IsText())
    throw std::runtime_error(msg::UndoError);
  const int unit = CharBytes(doc, itemNo);
  doc.SpliceTextOf(itemNo, ByteAt(position, unit), 0, bytes);
  if (RecordingList()) {
    auto record = std::make_unique<TPGUndoInsertSubstringInfo>();
    record->ItemNo = itemNo;
    record->Position = position;
    // The count is stored in characters: 6 bytes in a Unicode item record 3.
    record->CharCount = static_cast<int>(bytes.size()) / unit;
    Record(doc, std::move(record));
  }
}

void TPGDocumentEditor::DeleteSubstring(TCustomPGData& doc, int itemNo, int position, int charCount) {
  if (charCount <= 0) return;
  const int unit = CharBytes(doc, itemNo);
  const std::size_t at = ByteAt(position, unit);
  const std::size_t bytes = static_cast<std::size_t>(charCount) * static_cast<std::size_t>(unit);
  // The removed bytes are kept so that undoing can put them back.
  std::string removed = doc.TextOf(itemNo).substr(at, bytes);
  doc.SpliceTextOf(itemNo, at, bytes, {});
  if (RecordingList()) {
    auto record = std::make_unique<TPGUndoDeleteSubstringInfo>();
    record->ItemNo = itemNo;
    record->Position = position;
    record->Text = std::move(removed);
    Record(doc, std::move(record));
  }
}

void TPGDocumentEditor::SetProps(TCustomPGData& doc, int itemNo, const TPGItemProps& props, TPGUndoAction kind) {
  const TPGItemProps old = doc.PropsOf(itemNo);
  // Equal props change nothing and add no record.
  if (old == props) return;
  doc.SetItemProps(itemNo, props);
  if (RecordingList()) {
    auto record = std::make_unique<TPGUndoItemPropsInfo>();
    record->ItemNo = itemNo;
    record->Action = kind;
    record->OldProps = old;
    Record(doc, std::move(record));
  }
}

void TPGDocumentEditor::SetTag(TCustomPGData& doc, int itemNo, TPGTag tag) {
  // An equal tag changes nothing and adds no record.
  if (doc.TagOf(itemNo) == tag) return;
  TPGTag old = doc.TagOf(itemNo);
  doc.SetTagOf(itemNo, std::move(tag));
  if (RecordingList()) {
    auto record = std::make_unique<TPGUndoTagInfo>();
    record->ItemNo = itemNo;
    record->OldTag = std::move(old);
    Record(doc, std::move(record));
  }
}

void TPGDocumentEditor::SetParaNumbers(TCustomPGData& doc, int first, const std::vector<int>& numbers) {
  std::vector<int> old;
  old.reserve(numbers.size());
  bool changed = false;
  // Every old number is kept, changed or not, so the record restores the whole run from first.
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    const int n = first + static_cast<int>(k);
    TPGItemProps props = doc.PropsOf(n);
    old.push_back(props.ParaNo);
    if (props.ParaNo == numbers[k]) continue;
    props.ParaNo = numbers[k];
    doc.SetItemProps(n, props);
    changed = true;
  }
  // A run in which no number changed adds no record.
  if (!changed || !RecordingList()) return;
  auto record = std::make_unique<TPGUndoParaListInfo>();
  record->FirstItemNo = first;
  record->Numbers = std::move(old);
  Record(doc, std::move(record));
}

void TPGDocumentEditor::ChangeText(TCustomPGData& doc, int itemNo, std::string text) {
  // There is no equality check here: the old text is recorded even when it is the same as the new.
  std::string old = doc.TextOf(itemNo);
  doc.SetTextOf(itemNo, std::move(text));
  if (RecordingList()) {
    auto record = std::make_unique<TPGUndoChangeTextInfo>();
    record->ItemNo = itemNo;
    record->Text = std::move(old);
    Record(doc, std::move(record));
  }
}

// Example: "abcdef" split at offset 3 keeps "ab" in itemNo and puts "cdef" (restChars 4) in a new
// item at itemNo + 1.
void TPGDocumentEditor::SplitTextItem(TCustomPGData& doc, int itemNo, int offset) {
  const int unit = CharBytes(doc, itemNo);
  const std::string rest = doc.TextOf(itemNo).substr(ByteAt(offset, unit));
  const int restChars = static_cast<int>(rest.size()) / unit;
  TPGItemEntry copy;
  copy.Item = CopyItem(doc.ItemAt(itemNo), &doc, false);
  // The copy's flags are cleared, then it is marked as continuing the paragraph with the item's
  // encoding kept, so no paragraph, line or page break moves to it.
  copy.Item->SetFlags({});
  copy.Item->SetFlag(pgifContinuesPara, true);
  copy.Item->SetFlag(pgifUnicode, unit == 2);
  copy.Text = rest;
  // Recorded as one split, not as the text cut out: undo memory stays constant however long
  // the item is.
  const TPGRecordTarget saved = target_;
  // With recording off, the delete and insert below add no records of their own.
  target_ = TPGRecordTarget::None;
  DeleteSubstring(doc, itemNo, offset, restChars);
  std::vector<TPGItemEntry> entries;
  entries.push_back(std::move(copy));
  InsertItems(doc, itemNo + 1, std::move(entries));
  // The saved target is restored before the single split record is added.
  target_ = saved;
  if (RecordingList()) {
    auto record = std::make_unique<TPGUndoSplitItemInfo>();
    record->ItemNo = itemNo;
    record->Position = offset;
    Record(doc, std::move(record));
  }
}

void TPGDocumentEditor::JoinSplitItem(TCustomPGData& doc, int itemNo) {
  if (itemNo < 0 || itemNo + 1 >= doc.CountItems() || !doc.ItemAt(itemNo).IsText() || !doc.ItemAt(itemNo + 1).IsText())
    throw std::runtime_error(msg::UndoError);
  // This is the offset after the last character: an item of length 2 takes the text at offset 3.
  const int offset = doc.ItemLength(itemNo) + 1;
  const std::string rest = doc.TextOf(itemNo + 1);
  const TPGRecordTarget saved = target_;
  target_ = TPGRecordTarget::None;
  // Recording is off for both steps, as in SplitTextItem, so only one join record is left.
  InsertSubstring(doc, itemNo, offset, rest);
  DeleteItems(doc, itemNo + 1, 1);
  target_ = saved;
  if (RecordingList()) {
    auto record = std::make_unique<TPGUndoJoinItemInfo>();
    record->ItemNo = itemNo;
    record->Position = offset;
    Record(doc, std::move(record));
  }
}

void TPGDocumentEditor::TypeCharacter(TCustomPGData& doc, int itemNo, int position, std::string_view bytes) {
  const int unit = CharBytes(doc, itemNo);
  doc.SpliceTextOf(itemNo, ByteAt(position, unit), 0, bytes);
  // Typing is recorded only when the target is Undo, through AddTyping rather than Record.
  // MaxGroups is not consulted here.
  if (target_ == TPGRecordTarget::Undo) UndoStack.AddTyping(PathOf(doc), itemNo, position, unit == 2);
}

void TPGDocumentEditor::UntypeCharacter(TCustomPGData& doc, int itemNo, int position) {
  const int unit = CharBytes(doc, itemNo);
  const std::size_t at = ByteAt(position, unit);
  // Exactly one stored character (unit bytes) is removed at position.
  const std::string removed = doc.TextOf(itemNo).substr(at, static_cast<std::size_t>(unit));
  doc.SpliceTextOf(itemNo, at, static_cast<std::size_t>(unit), {});
  TPGDocumentPath path = PathOf(doc);
  // The character goes onto the redo list whatever target_ is.
  RedoStack.AddRedoTyping(path, removed, itemNo, position, unit == 2);
  // The caret stays at position, where the character was.
  typingPlace_ = {std::move(path), itemNo, position};
}

void TPGDocumentEditor::RetypeCharacter(TCustomPGData& doc, int itemNo, int position, std::string_view bytes) {
  const int unit = CharBytes(doc, itemNo);
  doc.SpliceTextOf(itemNo, ByteAt(position, unit), 0, bytes);
  TPGDocumentPath path = PathOf(doc);
  UndoStack.AddTyping(path, itemNo, position, unit == 2, false);
  // The caret goes after the character that was put back.
  typingPlace_ = {std::move(path), itemNo, position + 1};
}

}  // namespace pagora
