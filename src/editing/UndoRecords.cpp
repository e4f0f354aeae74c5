#include "editing/UndoRecords.h"

#include "editing/EditPGData.h"

namespace pagora {

void TPGUndoDeleteItemsInfo::Undo(TPGEditPGData& data) { data.DoInsertItems(FirstItemNo, std::move(Items)); }

std::size_t TPGUndoDeleteItemsInfo::HeldBytes() const {
  std::size_t bytes = sizeof(*this) + Items.capacity() * sizeof(TPGItemEntry);
  for (const TPGItemEntry& e : Items) bytes += e.Text.capacity() + 64;  // the item object, about
  return bytes;
}

void TPGUndoInsertItemsInfo::Undo(TPGEditPGData& data) { data.DoDeleteItems(ItemNo, ItemCount); }

void TPGUndoDeleteSubstringInfo::Undo(TPGEditPGData& data) { data.DoInsertSubstring(ItemNo, Position, Text); }

void TPGUndoInsertSubstringInfo::Undo(TPGEditPGData& data) { data.DoDeleteSubstring(ItemNo, Position, CharCount); }

void TPGUndoTypingInfo::Undo(TPGEditPGData& data) {
  if (CharCount <= 0) return;
  --CharCount;
  data.UntypeCharacter(ItemNo, Position + CharCount);
}

void TPGRedoTypingInfo::Undo(TPGEditPGData& data) {
  const std::size_t unit = IsUnicode ? 2 : 1;
  if (Text.size() < unit) return;
  const std::string last = Text.substr(Text.size() - unit);
  Text.resize(Text.size() - unit);
  const int at = Position;
  ++Position;
  data.RetypeCharacter(ItemNo, at, last);
}

void TPGUndoSplitItemInfo::Undo(TPGEditPGData& data) { data.JoinSplitItem(ItemNo); }

void TPGUndoJoinItemInfo::Undo(TPGEditPGData& data) { data.SplitTextItem(ItemNo, Position); }

void TPGUndoItemPropsInfo::Undo(TPGEditPGData& data) { data.DoSetProps(ItemNo, OldProps, Action); }

void TPGUndoParaListInfo::Undo(TPGEditPGData& data) { data.DoSetParaNumbers(FirstItemNo, Numbers); }

void TPGUndoTagInfo::Undo(TPGEditPGData& data) { data.DoSetTag(ItemNo, std::move(OldTag)); }

void TPGUndoChangeTextInfo::Undo(TPGEditPGData& data) { data.DoChangeText(ItemNo, std::move(Text)); }

}  // namespace pagora
