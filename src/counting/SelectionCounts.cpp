// Finding the selection along an editor's chain of cell editors, and counting it.
#include "counting/SelectionCounts.h"

#include <vector>

#include "counting/DocumentCounter.h"
#include "editing/PagoraEdit.h"

namespace pagora {

std::optional<TPGTextCounts> CountSelection(TCustomPagoraEdit& editor, TPGDocumentCounter* documentCounter) {
  // Selected cells: the innermost editor whose caret stands at an item with a selection
  // of its own.
  TCustomPagoraEdit* holder = nullptr;
  int itemNo = -1;
  const auto selectsDocuments = [](const TCustomPGItemInfo& item) {
    std::vector<TCustomPGData*> selected;
    item.AppendSelectedSubDocuments(selected);
    return !selected.empty();
  };
  if (editor.FindCaretItemOfClass(selectsDocuments, holder, itemNo)) {
    std::vector<TCustomPGData*> selected;
    holder->EditData().ItemAt(itemNo).AppendSelectedSubDocuments(selected);
    TPGTextCounts sum;
    for (TCustomPGData* d : selected) {
      TPGDocumentCounter counter(*d);
      counter.Update();
      sum += counter.Counts();
    }
    return sum;
  }
  TCustomPagoraEdit& inner = editor.InnermostEditor();
  TCustomPGFormattedData& data = inner.SelectionData();
  TPGTextRange range;
  if (!data.SelectionExists() || !data.SelectionAsItemRange(range)) return std::nullopt;
  if (documentCounter && documentCounter->Document() == &data) return documentCounter->CountRange(range);
  TPGDocumentCounter counter(data);
  return counter.CountRange(range);
}

}  // namespace pagora
