// The word processor's actions: every command it offers, created once at start-up with its
// shortcut, category and icon, in the order menus and the context menu find them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "actions/Action.h"
#include "actions/ColorActions.h"
#include "actions/FileActions.h"
#include "actions/PrintActions.h"
#include "actions/TextStyleActions.h"

namespace pagora::app {

class TActionsModule {
public:
  TActionsModule();
  TActionsModule(const TActionsModule&) = delete;
  TActionsModule& operator=(const TActionsModule&) = delete;

  [[nodiscard]] TPGActionList& List() noexcept { return list_; }
  // The action of exactly this class, or none while the program has no such action yet.
  [[nodiscard]] TpgCustomAction* Find(std::string_view className) const;
  // "PGE File", "PGE Edit", "PGE Text"...; empty for an action not made here.
  [[nodiscard]] std::string Category(const TpgCustomAction& action) const;
  // The desktop theme's (freedesktop) icon name of an action's image index; empty for none.
  [[nodiscard]] std::string IconName(int imageIndex) const;

  // The actions the window works with directly.
  TpgActionOpen* Open = nullptr;
  TpgActionSave* Save = nullptr;
  TpgActionFonts* Fonts = nullptr;
  TpgActionFontEx* FontEx = nullptr;
  TpgActionFontColor* FontColor = nullptr;
  TpgActionFontBackColor* FontBackColor = nullptr;
  // Their job titles follow the document's name.
  TpgActionPrint* Print = nullptr;
  TpgActionQuickPrint* QuickPrint = nullptr;

private:
  template <class TAction>
  TAction& Add(const char* category, TPGShortCut shortCut = {}, const char* icon = nullptr);

  TPGActionList list_;
  std::map<const TpgCustomAction*, std::string> categories_;
  std::vector<std::string> icons_;
};

}  // namespace pagora::app
