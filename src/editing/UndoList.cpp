/*
 * Keeps the undo groups in a deque, oldest first, and holds them to MaxGroups by dropping from the
 * front before each new group is appended. OpenGroup and both typing adders first discard an empty
 * last group, so a refused operation leaves no step behind. Typing is kept as a group of one
 * record that later characters grow in place, and AddRecord throws rather than add to such a
 * group. The TypingRun on the last group marks whether a keystroke may still extend it;
 * EndTypingRun clears it.
 */
#include "editing/UndoList.h"

#include <utility>

#include "editing/UndoRecords.h"
#include "platform/PagoraError.h"

namespace pagora {

// Goes by the single record's kind, not the group's kind. Both TPGUndoTypingInfo and
// TPGRedoTypingInfo report pguaTyping, so a redo-typing group counts too.
bool TPGUndoList::LastIsTyping() const {
  if (groups_.empty()) return false;
  const TPGUndoInfos& last = groups_.back();
  return last.Records.size() == 1 && last.Records.front()->Kind() == pguaTyping;
}

bool TPGUndoList::OpenGroup(TPGUndoGroupKind kind, int caretItem, int caretOffset, int anchorItem, int anchorOffset,
                            const TPGDocumentPath& document) {
  if (MaxGroups == 0) return false;
  // Inside a compound operation records join the open last group. A typing group is the exception,
  // because AddRecord would throw on it, so a new group is opened after it instead.
  if (GroupNesting >= 1 && !groups_.empty() && !LastIsTyping()) return true;
  // An empty group left by a refused operation goes first, so that a refusal never costs
  // a real step at the limit; the new group starts where it did.
  TPGDocumentPath place = document;
  // For example, if the empty group began with the caret at item 2, offset 5, the new group also
  // begins there, whatever caret the caller passed.
  if (!groups_.empty() && groups_.back().Records.empty()) {
    place = std::move(groups_.back().GroupDocument);
    caretItem = groups_.back().GroupCaretItem;
    caretOffset = groups_.back().GroupCaretOffset;
    anchorItem = groups_.back().GroupAnchorItem;
    anchorOffset = groups_.back().GroupAnchorOffset;
    groups_.pop_back();
  }
  // MaxGroups is not 0 here, so this only runs for a real limit. With a limit of 3 and three
  // groups held, the oldest is dropped before appending, which leaves 3.
  if (MaxGroups > 0)
    while (static_cast<int>(groups_.size()) >= MaxGroups) groups_.pop_front();
  TPGUndoInfos& group = groups_.emplace_back();
  group.GroupKind = kind;
  group.GroupCaretItem = caretItem;
  group.GroupCaretOffset = caretOffset;
  group.GroupAnchorItem = anchorItem;
  group.GroupAnchorOffset = anchorOffset;
  group.GroupDocument = std::move(place);
  return true;
}

void TPGUndoList::AddRecord(std::unique_ptr<TPGUndoInfo> record) {
  if (groups_.empty()) throw EPagoraError(msg::CantModifyEmptyUndoList);
  if (LastIsTyping()) throw EPagoraError(msg::IncorrectAddingIntoUndoList);
  groups_.back().Records.push_back(std::move(record));
}

void TPGUndoList::AddTyping(const TPGDocumentPath& document, int itemNo, int position, bool unicode, bool keystroke) {
  if (MaxGroups == 0) return;
  // Unlike OpenGroup, the empty group's caret is not taken over, since the new typing group's
  // caret comes from the character itself.
  if (!groups_.empty() && groups_.back().Records.empty()) groups_.pop_back();
  // A keystroke extends only a group whose TypingRun is still set. A non-keystroke (redone typing)
  // extends any single typing record. The dynamic_cast below passes over redo-typing records,
  // which also report pguaTyping.
  if (LastIsTyping() && (!keystroke || groups_.back().TypingRun)) {
    TPGUndoInfos& last = groups_.back();
    // The character must directly follow the run in the same item and document. A record at
    // Position 10 with CharCount 3 accepts position 13, then holds 4 characters with the caret
    // offset at 14.
    if (auto* typing = dynamic_cast<TPGUndoTypingInfo*>(last.Records.front().get());
        typing && typing->ItemNo == itemNo && position == typing->Position + typing->CharCount &&
        typing->Document == document) {
      ++typing->CharCount;
      last.GroupCaretOffset = position + 1;
      return;
    }
  }
  if (MaxGroups > 0)
    while (static_cast<int>(groups_.size()) >= MaxGroups) groups_.pop_front();
  auto record = std::make_unique<TPGUndoTypingInfo>();
  record->Document = document;
  record->ItemNo = itemNo;
  record->Position = position;
  record->CharCount = 1;
  record->IsUnicode = unicode;
  // The caret and anchor are placed after the new character. A group started by redone typing gets
  // no TypingRun, so the next keystroke opens a group of its own.
  TPGUndoInfos& group = NewTypingGroup(document, itemNo, position + 1);
  group.Records.push_back(std::move(record));
  if (keystroke) group.TypingRun = std::make_unique<TPGTypingRun>();
}

// Undoing typing takes characters back from the end, so each one lies just before the last one
// recorded. A record at Position 12 accepts position 11, appends the bytes and moves to 11; Text
// ends up holding the characters last-typed first.
void TPGUndoList::AddRedoTyping(const TPGDocumentPath& document, const std::string& bytes, int itemNo, int position,
                                bool unicode) {
  if (MaxGroups == 0) return;
  if (!groups_.empty() && groups_.back().Records.empty()) groups_.pop_back();
  if (!groups_.empty() && groups_.back().Records.size() == 1 && groups_.back().Records.front()->Kind() == pguaTyping) {
    if (auto* redo = dynamic_cast<TPGRedoTypingInfo*>(groups_.back().Records.front().get());
        redo && redo->ItemNo == itemNo && position + 1 == redo->Position && redo->Document == document) {
      redo->Text += bytes;
      redo->Position = position;
      groups_.back().GroupCaretOffset = position;
      return;
    }
  }
  if (MaxGroups > 0)
    while (static_cast<int>(groups_.size()) >= MaxGroups) groups_.pop_front();
  auto record = std::make_unique<TPGRedoTypingInfo>();
  record->Document = document;
  record->ItemNo = itemNo;
  record->Position = position;
  record->Text = bytes;
  record->IsUnicode = unicode;
  NewTypingGroup(document, itemNo, position).Records.push_back(std::move(record));
}

// Does not trim to the limit; each caller trims before calling it. Caret and anchor are set equal,
// so the group has no selection.
TPGUndoInfos& TPGUndoList::NewTypingGroup(const TPGDocumentPath& document, int caretItem, int caretOffset) {
  TPGUndoInfos& group = groups_.emplace_back();
  group.GroupDocument = document;
  group.GroupKind = pgukTyping;
  group.GroupCaretItem = group.GroupAnchorItem = caretItem;
  group.GroupCaretOffset = group.GroupAnchorOffset = caretOffset;
  return group;
}

// nullptr both when there is no group and when the last group's run has ended.
TPGTypingRun* TPGUndoList::OpenTypingRun() { return groups_.empty() ? nullptr : groups_.back().TypingRun.get(); }

void TPGUndoList::EndTypingRun() noexcept {
  if (!groups_.empty()) groups_.back().TypingRun.reset();
}

void TPGUndoList::SetLimit(int maxGroups) {
  // Any negative value becomes -1 (unlimited). Lowering the limit drops the oldest groups at once.
  MaxGroups = maxGroups < 0 ? -1 : maxGroups;
  if (MaxGroups == 0) groups_.clear();
  else if (MaxGroups > 0)
    while (static_cast<int>(groups_.size()) > MaxGroups) groups_.pop_front();
}

bool TPGUndoList::UndoAvailable() const {
  // A pgukNone group or an empty group is not offered for undo, even though it stays in the list.
  return MaxGroups != 0 && !groups_.empty() && groups_.back().GroupKind != pgukNone && !groups_.back().Records.empty();
}

void TPGUndoList::DeleteLast() {
  if (!groups_.empty()) groups_.pop_back();
}

void TPGUndoList::Clear() { groups_.clear(); }

void TPGUndoList::RemoveEmptyLast() {
  // While a compound operation is open, the empty last group may be the one about to receive its
  // records, so it is kept.
  if (GroupNesting <= 0 && !groups_.empty() && groups_.back().Records.empty()) groups_.pop_back();
}

std::size_t TPGUndoList::MemoryUse() const {
  std::size_t bytes = 0;
  for (const TPGUndoInfos& g : groups_) {
    // An estimate: each group's object and record-pointer capacity plus each record's HeldBytes.
    // The deque's own blocks and the TypingRun objects are not counted.
    bytes += sizeof(TPGUndoInfos) + g.Records.capacity() * sizeof(std::unique_ptr<TPGUndoInfo>);
    for (const auto& r : g.Records) bytes += r->HeldBytes();
  }
  return bytes;
}

// Leaves this list empty.
std::deque<TPGUndoInfos> TPGUndoList::TakeGroups() { return std::exchange(groups_, {}); }

// The appended groups come after the existing ones, so trimming to the limit drops the existing
// oldest groups first.
void TPGUndoList::PutGroups(std::deque<TPGUndoInfos> groups) {
  for (TPGUndoInfos& g : groups) groups_.push_back(std::move(g));
  if (MaxGroups > 0)
    while (static_cast<int>(groups_.size()) > MaxGroups) groups_.pop_front();
}

}  // namespace pagora
