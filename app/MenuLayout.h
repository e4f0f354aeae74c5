// What the main menu and the tool bars hold, by action class: an entry whose action the
// program does not have yet is left out, so a new action needs no change here.
#pragma once

#include <span>
#include <string_view>

namespace pagora::app {

// A class name; "-" a separator; ">Title" opens a sub-menu, "<" closes it.
using TLayoutEntry = std::string_view;

struct TMenuLayout {
  std::string_view Name;        // the menu's object name
  int Message;                  // its caption's message number
  std::string_view StoredText;  // its stored caption (until the language is applied)
  std::span<const TLayoutEntry> Entries;
};

struct TToolBarLayout {
  std::string_view Name;  // also its title: tool bar names are not localized
  std::span<const TLayoutEntry> Entries;
};

[[nodiscard]] std::span<const TMenuLayout> MainMenuLayout();
[[nodiscard]] std::span<const TToolBarLayout> ToolBarLayout();

}  // namespace pagora::app
