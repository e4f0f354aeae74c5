// The records of the undo and redo lists: each keeps what its change removed or replaced
// and undoes it through the editor's recorded primitives, which record the inverse.
#pragma once

#include <string>
#include <vector>

#include "editing/UndoList.h"
#include "model/CPGData.h"

namespace pagora {

class TPGUndoItemNoInfo : public TPGUndoInfo {
public:
  int ItemNo = -1;
};

// Items taken out of the document, kept whole (their text, checkpoints and markers).
class TPGUndoDeleteItemsInfo : public TPGUndoInfo {
public:
  int FirstItemNo = 0;
  std::vector<TPGItemEntry> Items;
  [[nodiscard]] TPGUndoAction Kind() const override { return Items.size() == 1 ? pguaDeleteItem : pguaDeleteItems; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override;
};

class TPGUndoInsertItemsInfo : public TPGUndoItemNoInfo {
public:
  int ItemCount = 0;
  [[nodiscard]] TPGUndoAction Kind() const override { return ItemCount == 1 ? pguaInsertItem : pguaInsertItems; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this); }
};

class TPGUndoDeleteSubstringInfo : public TPGUndoItemNoInfo {
public:
  int Position = 0;
  std::string Text;  // the characters as stored
  [[nodiscard]] TPGUndoAction Kind() const override { return pguaDeleteSubstring; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + Text.capacity(); }
};

class TPGUndoInsertSubstringInfo : public TPGUndoItemNoInfo {
public:
  int Position = 0;
  int CharCount = 0;
  [[nodiscard]] TPGUndoAction Kind() const override { return pguaInsertSubstring; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this); }
};

// A run of typed characters; undoing takes back the last one only.
class TPGUndoTypingInfo : public TPGUndoInsertSubstringInfo {
public:
  bool IsUnicode = false;
  [[nodiscard]] TPGUndoAction Kind() const override { return pguaTyping; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this); }
};

// Characters taken back from typing, the last taken back first to return, each to Position.
class TPGRedoTypingInfo : public TPGUndoItemNoInfo {
public:
  int Position = 0;
  std::string Text;  // characters as stored, in the order they were taken back
  bool IsUnicode = false;
  [[nodiscard]] TPGUndoAction Kind() const override { return pguaTyping; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + Text.capacity(); }
};

// A text item split in two at Position: undoing joins them again.
class TPGUndoSplitItemInfo : public TPGUndoItemNoInfo {
public:
  int Position = 0;
  [[nodiscard]] TPGUndoAction Kind() const override { return pguaInsertItem; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this); }
};

// Two items joined where a split had cut them: undoing splits again at Position.
class TPGUndoJoinItemInfo : public TPGUndoItemNoInfo {
public:
  int Position = 0;
  [[nodiscard]] TPGUndoAction Kind() const override { return pguaDeleteItem; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this); }
};

// An item's text style, paragraph style and flags as they were: what paragraph starts,
// line breaks, page breaks and style changes record.
class TPGUndoItemPropsInfo : public TPGUndoItemNoInfo {
public:
  TPGUndoAction Action = pguaStyle;
  TPGItemProps OldProps;
  [[nodiscard]] TPGUndoAction Kind() const override { return Action; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this); }
};

class TPGUndoParaListInfo : public TPGUndoInfo {
public:
  int FirstItemNo = 0;
  std::vector<int> Numbers;  // the paragraph style each item had
  [[nodiscard]] TPGUndoAction Kind() const override { return pguaPara; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + Numbers.capacity() * sizeof(int); }
};

class TPGUndoTagInfo : public TPGUndoItemNoInfo {
public:
  TPGTag OldTag;
  [[nodiscard]] TPGUndoAction Kind() const override { return pguaTag; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this); }
};

class TPGUndoChangeTextInfo : public TPGUndoItemNoInfo {
public:
  std::string Text;  // the text before
  [[nodiscard]] TPGUndoAction Kind() const override { return pguaChangeText; }
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + Text.capacity(); }
};

}  // namespace pagora
