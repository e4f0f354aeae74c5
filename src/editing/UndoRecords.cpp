/*
 * Each record's Undo calls one editor primitive on the document that Resolve finds from the stored
 * path, giving back what the change removed or replaced. Several records move their stored data
 * (Items, OldTag, Text) into that call, which leaves those fields moved-from afterwards. The two
 * typing records instead give back one character per call and remain to be called again.
 */
#include "editing/UndoRecords.h"

#include "editing/DocumentEditor.h"

namespace pagora {

void TPGUndoDeleteItemsInfo::Undo(TPGDocumentEditor& editor) {
  editor.InsertItems(editor.Resolve(Document), FirstItemNo, std::move(Items));
}

std::size_t TPGUndoDeleteItemsInfo::HeldBytes() const {
  std::size_t bytes = sizeof(*this) + Items.capacity() * sizeof(TPGItemEntry);
  // The 64 bytes per item is a rough allowance for the item object beside its text.
  for (const TPGItemEntry& e : Items) bytes += e.Text.capacity() + 64;  // the item object, about
  return bytes;
}

void TPGUndoInsertItemsInfo::Undo(TPGDocumentEditor& editor) {
  editor.DeleteItems(editor.Resolve(Document), ItemNo, ItemCount);
}

void TPGUndoDeleteSubstringInfo::Undo(TPGDocumentEditor& editor) {
  editor.InsertSubstring(editor.Resolve(Document), ItemNo, Position, Text);
}

void TPGUndoInsertSubstringInfo::Undo(TPGDocumentEditor& editor) {
  editor.DeleteSubstring(editor.Resolve(Document), ItemNo, Position, CharCount);
}

void TPGUndoTypingInfo::Undo(TPGDocumentEditor& editor) {
  // Takes back the last character of the run. With Position 10 and CharCount 3, this untypes the
  // character at 12 and leaves 2.
  if (CharCount <= 0) return;
  --CharCount;
  editor.UntypeCharacter(editor.Resolve(Document), ItemNo, Position + CharCount);
}

void TPGRedoTypingInfo::Undo(TPGDocumentEditor& editor) {
  // Characters are two bytes each when IsUnicode, else one. Typing "abc" at 10 and undoing it all
  // leaves Text "cba" at Position 10. The first redo retypes "a" at 10 and moves to 11, so "b"
  // goes to 11 next.
  const std::size_t unit = IsUnicode ? 2 : 1;
  if (Text.size() < unit) return;
  const std::string last = Text.substr(Text.size() - unit);
  Text.resize(Text.size() - unit);
  const int at = Position;
  ++Position;
  editor.RetypeCharacter(editor.Resolve(Document), ItemNo, at, last);
}

void TPGUndoSplitItemInfo::Undo(TPGDocumentEditor& editor) { editor.JoinSplitItem(editor.Resolve(Document), ItemNo); }

void TPGUndoJoinItemInfo::Undo(TPGDocumentEditor& editor) {
  editor.SplitTextItem(editor.Resolve(Document), ItemNo, Position);
}

void TPGUndoItemPropsInfo::Undo(TPGDocumentEditor& editor) {
  editor.SetProps(editor.Resolve(Document), ItemNo, OldProps, Action);
}

void TPGUndoParaListInfo::Undo(TPGDocumentEditor& editor) {
  editor.SetParaNumbers(editor.Resolve(Document), FirstItemNo, Numbers);
}

void TPGUndoTagInfo::Undo(TPGDocumentEditor& editor) {
  editor.SetTag(editor.Resolve(Document), ItemNo, std::move(OldTag));
}

void TPGUndoChangeTextInfo::Undo(TPGDocumentEditor& editor) {
  editor.ChangeText(editor.Resolve(Document), ItemNo, std::move(Text));
}

}  // namespace pagora
