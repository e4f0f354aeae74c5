// Rebuilding the context menu from the action list.
#include "actions/PopupMenu.h"

#include "actions/Action.h"
#include "editing/PagoraEdit.h"
#include "model/ItemTypes.h"

namespace pagora {

namespace {

class TMenuBuilder {
public:
  TMenuBuilder(const TPGActionList& list, std::vector<TpgCustomAction*>& entries) : list_(list), entries_(entries) {}

  // The last action whose class is exactly this one; a missing class leaves no entry.
  void Add(const char* className) {
    if (TpgCustomAction* action = list_.FindExactClass(className)) entries_.push_back(action);
  }
  void Separator() {
    if (!entries_.empty() && entries_.back() != nullptr) entries_.push_back(nullptr);
  }

private:
  const TPGActionList& list_;
  std::vector<TpgCustomAction*>& entries_;
};

bool HasItemProperties(int styleNo) {
  return styleNo == pgsBreak || styleNo == pgsPicture || styleNo == pgsComponent || styleNo == pgsHotPicture;
}

}  // namespace

std::vector<TpgCustomAction*> TPGAPopupMenu::Build(TCustomPagora* popupComponent) const {
  std::vector<TpgCustomAction*> entries;
  if (!ActionList) return entries;
  TMenuBuilder menu(*ActionList, entries);
  menu.Add("TpgActionCut");
  menu.Add("TpgActionCopy");
  menu.Add("TpgActionPaste");
  menu.Add("TpgActionFontEx");
  menu.Add("TpgActionParagraph");
  menu.Add("TpgActionParaList");
  if (auto* editor = dynamic_cast<TCustomPagoraEdit*>(popupComponent)) {
    const TPGEditPGData& data = editor->InnermostEditor().EditData();
    const int item = data.Caret().Item;
    if (item >= 0 && item < data.CountItems() && HasItemProperties(data.ItemAt(item).StyleNo)) {
      menu.Separator();
      menu.Add("TpgActionItemProperties");
    }
    // The table entries join here with table items (inserting and deleting rows and columns,
    // the fill colour, merging or splitting cells, the table's properties).
  }
  menu.Separator();
  menu.Add("TpgActionInsertHyperlink");
  if (!entries.empty() && entries.back() == nullptr) entries.pop_back();
  return entries;
}

}  // namespace pagora
