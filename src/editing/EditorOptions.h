// The editor's behaviour switches, in their stored bit order.
#pragma once

#include <cstdint>

#include "platform/EnumSet.h"

namespace pagora {

enum TPGEditorOption : std::uint8_t {
  pgoClearTagOnStyleApp = 0,     // a text style conversion clears the tag of every item it restyles
  pgoCtrlJumps = 1,              // hyperlinks become active while Ctrl is held
  pgoDoNotWantReturns = 2,       // Enter is ignored
  pgoDoNotWantShiftReturns = 3,  // Shift+Enter is ignored
  pgoWantTabs = 4,               // Tab types
  pgoAutoSwitchLang = 5,         // an input language change selects a style of its character set
  pgoHideReadOnlyCaret = 6,      // no caret while read-only
  pgoNoImageResize = 7,          // no resize handles for pictures and controls
  pgoNoCaretHighlightJumps = 8,  // a hyperlink at the caret is not highlighted
};
using TPGEditorOptions = TSet<TPGEditorOption, std::uint16_t>;
inline constexpr TPGEditorOptions kDefaultEditorOptions = TPGEditorOptions{pgoClearTagOnStyleApp};

}  // namespace pagora
