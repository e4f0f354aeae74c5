// The word processor's actions, one line each: a new action shows up in every menu and tool
// bar that names its class as soon as it is added here.
#include "app/ActionsModule.h"

#include "actions/ClipboardActions.h"
#include "actions/PageBreakActions.h"
#include "actions/ViewActions.h"

namespace pagora::app {

namespace {

// Every Ctrl shortcut below shares this one shift state.
constexpr TShiftState kCtrl{ssCtrl};
// Function key codes run in sequence, so F1 + 2 is F3.
constexpr int VK_F3 = VK_F1 + 2;

}  // namespace

template <class TAction>
TAction& TActionsModule::Add(const char* category, TPGShortCut shortCut, const char* icon) {
  // Add creates the action inside list_, gives it its shortcut and, when an icon name is given, an
  // image index equal to that name's position in icons_, so IconName(index) gives the name back.
  TAction& action = list_.Add<TAction>();
  action.SetShortCut(shortCut);
  if (icon) {
    // Indices follow call order: New gets 0, Open 1, Save 2, and so on. Actions without an icon
    // get no index set here, and icons_ does not grow for them.
    action.SetImageIndex(static_cast<int>(icons_.size()));
    icons_.emplace_back(icon);
  }
  // The key is the action's address, so only actions made by Add have a category.
  categories_[&action] = category;
  return action;
}

TActionsModule::TActionsModule() {
  // Category names are stored texts, not localized.
  const char* const file = "PGE File";
  const char* const edit = "PGE Edit";
  const char* const text = "PGE Text";
  const char* const bidi = "PGE BiDi";

  // The order of these calls fixes both the list's order and the icon indices.
  Add<TpgActionNew>(file, {'N', kCtrl}, "document-new");
  Open = &Add<TpgActionOpen>(file, {'O', kCtrl}, "document-open");
  Save = &Add<TpgActionSave>(file, {'S', kCtrl}, "document-save");
  Add<TpgActionSaveAs>(file, {}, "document-save-as").DialogTitle = "Save As";
  // Export has no shortcut and no icon, so it takes no slot in icons_.
  auto& exportAction = Add<TpgActionExport>(file);
  exportAction.DialogTitle = "Export";
  exportAction.ImagePrefix = "img";
  Add<TpgActionExportPDF>(file, {}, "document-export").DialogTitle = "Export to PDF";
  Add<TpgActionPageSetup>(file, {}, "document-page-setup");
  Add<TpgActionPrintPreview>(file, {}, "document-print-preview");
  Print = &Add<TpgActionPrint>(file, {'P', kCtrl}, "document-print");
  // QuickPrint reuses Print's icon name but gets its own index: Print is 7 and QuickPrint 8, after
  // New, Open, Save, Save As, Export to PDF, Page Setup and Print Preview.
  QuickPrint = &Add<TpgActionQuickPrint>(file, {}, "document-print");

  Add<TpgActionCut>(edit, {VK_X, kCtrl}, "edit-cut");
  Add<TpgActionCopy>(edit, {VK_C, kCtrl}, "edit-copy");
  Add<TpgActionPaste>(edit, {VK_V, kCtrl}, "edit-paste");
  Add<TpgActionPasteSpecial>(edit);
  Add<TpgActionSelectAll>(edit, {VK_A, kCtrl}, "edit-select-all");
  Add<TpgActionUndo>(edit, {VK_Z, kCtrl}, "edit-undo");
  Add<TpgActionRedo>(edit, {'Y', kCtrl}, "edit-redo");
  // Shift+F3.
  Add<TpgActionCharCase>(edit, {VK_F3, TShiftState{ssShift}});
  Add<TpgActionInsertPageBreak>("PGE Miscellaneous", {VK_RETURN, kCtrl});
  Add<TpgActionRemovePageBreak>("PGE Miscellaneous");

  const char* const view = "PGE View";
  Add<TpgActionWebLayout>(view);
  Add<TpgActionZoomIn>(view, {VK_OEM_PLUS, kCtrl}, "zoom-in");
  Add<TpgActionZoomOut>(view, {VK_OEM_MINUS, kCtrl}, "zoom-out");
  Add<TpgActionZoomActualSize>(view, {'0', kCtrl}, "zoom-original");

  Fonts = &Add<TpgActionFonts>(text, {}, "preferences-desktop-font");
  FontEx = &Add<TpgActionFontEx>(text);
  Add<TpgActionFontBold>(text, {'B', kCtrl}, "format-text-bold");
  Add<TpgActionFontItalic>(text, {'I', kCtrl}, "format-text-italic");
  Add<TpgActionFontUnderline>(text, {'U', kCtrl}, "format-text-underline");
  Add<TpgActionFontStrikeout>(text, {}, "format-text-strikethrough");
  Add<TpgActionFontGrow>(text, {}, "format-font-size-more");
  Add<TpgActionFontShrink>(text, {}, "format-font-size-less");
  // The one-point steps reuse the icon names of the larger steps above, each with its own index.
  Add<TpgActionFontGrowOnePoint>(text, {}, "format-font-size-more");
  Add<TpgActionFontShrinkOnePoint>(text, {}, "format-font-size-less");
  Add<TpgActionFontAllCaps>(text);
  Add<TpgActionFontOverline>(text, {}, "format-text-overline");
  FontColor = &Add<TpgActionFontColor>(text, {}, "format-text-color");
  FontBackColor = &Add<TpgActionFontBackColor>(text, {}, "format-fill-color");

  Add<TpgActionInsertFile>("PGE Insert", {}, "insert-text");

  Add<TpgActionTextRTL>(bidi, {}, "format-text-direction-rtl");
  Add<TpgActionTextLTR>(bidi, {}, "format-text-direction-ltr");
}

TpgCustomAction* TActionsModule::Find(std::string_view className) const {
  // The list's lookup takes a std::string, so one is built from the view.
  return list_.FindExactClass(std::string(className));
}

std::string TActionsModule::Category(const TpgCustomAction& action) const {
  const auto found = categories_.find(&action);
  // An action that is not in the map gets an empty string instead of a new entry.
  return found == categories_.end() ? std::string() : found->second;
}

std::string TActionsModule::IconName(int imageIndex) const {
  // A negative or too large index, such as one never set by Add, gives an empty name.
  if (imageIndex < 0 || imageIndex >= static_cast<int>(icons_.size())) return {};
  return icons_[static_cast<std::size_t>(imageIndex)];
}

}  // namespace pagora::app
