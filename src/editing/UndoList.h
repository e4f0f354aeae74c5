// The undo and redo lists of an editor: groups of records, one group per user operation.
// Undoing a record performs the inverse change, which records itself into the opposite
// list, so that redo is the same mechanism in the other direction.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "editing/TypingRun.h"
#include "model/DocumentPath.h"

namespace pagora {

class TPGDocumentEditor;

enum TPGUndoGroupKind : std::uint8_t {
  pgukNone = 0,
  pgukDelete = 1,
  pgukInsert = 2,
  pgukParaStyle = 3,
  pgukKeyEdit = 4,
  pgukInsertPageBreak = 5,
  pgukRemovePageBreak = 6,
  pgukTyping = 7,
  pgukTag = 8,
  pgukTextStyle = 9,
  pgukModifyItem = 13,
  pgukList = 14,
};

enum TPGUndoAction : std::uint8_t {
  pguaReformat = 0,
  pguaDeleteItem = 1,
  pguaDeleteItems = 2,
  pguaDeleteSubstring = 3,
  pguaInsertItem = 4,
  pguaInsertItems = 5,
  pguaInsertSubstring = 6,
  pguaNewLine = 7,
  pguaLineBreak = 8,
  pguaPara = 9,
  pguaPageBreak = 10,
  pguaTyping = 11,
  pguaTag = 12,
  pguaStyle = 13,
  pguaCheckpoint = 14,
  pguaModifyItem = 15,
  pguaChangeText = 16,
};

// One recorded change to the document at Document (a path from the editor's root); Undo
// performs its inverse through the editor's recorded primitives.
class TPGUndoInfo {
public:
  virtual ~TPGUndoInfo() = default;
  TPGDocumentPath Document;
  [[nodiscard]] virtual TPGUndoAction Kind() const = 0;
  virtual void Undo(TPGDocumentEditor& editor) = 0;
  // The memory the record keeps beyond its own object, for the undo list's accounting.
  [[nodiscard]] virtual std::size_t HeldBytes() const { return 0; }
};

// A group: the records of one operation and the caret when it began.
struct TPGUndoInfos {
  TPGUndoGroupKind GroupKind = pgukNone;
  int GroupCaretItem = 0;
  int GroupCaretOffset = 0;
  // The selection's other end when the group began (the caret without a selection): a
  // formatting step gives back the selection it applied to.
  int GroupAnchorItem = 0;
  int GroupAnchorOffset = 0;
  // The document (by its path from the root) the caret and anchor stand in.
  TPGDocumentPath GroupDocument;
  std::vector<std::unique_ptr<TPGUndoInfo>> Records;
  // Set while typing may go on in this group; anything else that happens ends it (held
  // apart: a group that has ended costs a pointer).
  std::unique_ptr<TPGTypingRun> TypingRun;
};

// Kinds whose steps apply formatting to a selection, which their undo and redo give back.
[[nodiscard]] constexpr bool IsFormattingGroup(TPGUndoGroupKind kind) noexcept {
  return kind == pgukTextStyle || kind == pgukParaStyle || kind == pgukList;
}

class TPGUndoList {
public:
  // Maximum number of groups: -1 unlimited, 0 recording off. Set it through SetLimit
  // once groups exist.
  int MaxGroups = -1;
  // Changes the limit, dropping the oldest groups beyond it; 0 drops every group, as edits
  // made without recording leave them nothing to undo against.
  void SetLimit(int maxGroups);
  // While above 0, opening a group adds to the current one (compound operations).
  int GroupNesting = 0;
  // While above 0, undo and redo do not reformat.
  int NoReformatCount = 0;

  // Starts a group, dropping an empty last group (whose caret it takes over) before the
  // oldest one; false when recording is off. The anchor is the selection's other end.
  bool OpenGroup(TPGUndoGroupKind kind, int caretItem, int caretOffset, int anchorItem, int anchorOffset,
                 const TPGDocumentPath& document = {});
  bool OpenGroup(TPGUndoGroupKind kind, int caretItem, int caretOffset) {
    return OpenGroup(kind, caretItem, caretOffset, caretItem, caretOffset);
  }
  // Appends to the current group ("Can't modify empty undo list" without one, "Incorrect
  // adding into undo list" onto a typing group).
  void AddRecord(std::unique_ptr<TPGUndoInfo> record);
  // One typed character: extends the typing group of the same item when the character
  // follows its run, else starts one. A keystroke extends only a group still open to
  // typing; redoing typing extends the group it came from.
  void AddTyping(const TPGDocumentPath& document, int itemNo, int position, bool unicode, bool keystroke = true);
  // One character taken back by undoing typing, onto the redo list: extends the redo-typing
  // group that it precedes, else starts one. bytes is the character as stored.
  void AddRedoTyping(const TPGDocumentPath& document, const std::string& bytes, int itemNo, int position, bool unicode);

  // The last group's typing run while typing may go on in it, else none.
  [[nodiscard]] TPGTypingRun* OpenTypingRun();
  // Typing goes on in a new group from now on.
  void EndTypingRun() noexcept;
  // The last group is a typing group of single characters (undone one at a time).
  [[nodiscard]] bool LastIsTyping() const;

  // Recording is on and the last group can be undone.
  [[nodiscard]] bool UndoAvailable() const;
  [[nodiscard]] int Count() const noexcept { return static_cast<int>(groups_.size()); }
  [[nodiscard]] bool Empty() const noexcept { return groups_.empty(); }
  [[nodiscard]] TPGUndoInfos& Last() { return groups_.back(); }
  [[nodiscard]] const TPGUndoInfos& Last() const { return groups_.back(); }
  [[nodiscard]] const TPGUndoInfos& Group(int i) const { return groups_[static_cast<std::size_t>(i)]; }
  void DeleteLast();
  void Clear();
  // Deletes the last group when it holds no record and no compound operation is open.
  void RemoveEmptyLast();
  // The groups themselves, oldest first: a cell editor's history moves to the host's list
  // when the editor closes, and back when it is undone there.
  [[nodiscard]] std::deque<TPGUndoInfos> TakeGroups();
  // Appends groups after the existing ones (the oldest beyond the limit are dropped).
  void PutGroups(std::deque<TPGUndoInfos> groups);
  // The bytes the records hold (their objects and what they keep), for measuring.
  [[nodiscard]] std::size_t MemoryUse() const;

private:
  TPGUndoInfos& NewTypingGroup(const TPGDocumentPath& document, int caretItem, int caretOffset);
  std::deque<TPGUndoInfos> groups_;  // oldest first
};

}  // namespace pagora
