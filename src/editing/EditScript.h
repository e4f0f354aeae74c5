// Scripts of editing operations, one a line, applied to an editor as the keyboard and the
// toolbar would: how a fault in editing is reproduced without a window.
//   type TEXT            types TEXT (UTF-8) character by character, replacing a selection
//   key [Shift+][Ctrl+]NAME   Left Right Up Down Home End PageUp PageDown Enter Backspace Delete Tab
//   caret ITEM OFFSET    select ITEM OFFSET ITEM OFFSET (anchor, then caret)    selectall
//   bold | italic | underline   toggles that font style on the selection (or the active style)
//   parastyle N | pagebreak | undo | redo
// Lines after which the caret is in a table cell edit in that cell until a caret line;
// other layers add operations of their own (tables add theirs).
// Empty lines and lines starting with '#' are skipped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/FontInfo.h"

namespace pagora {

class TCustomPagoraEdit;
class TPGEditPGData;

struct TEditScriptResult {
  bool Ok = true;
  int Line = 0;  // the bad line, 1-based
  std::string Message;
};

// Calls visit with each line of a script (1-based number, without its CR LF or LF end) until
// visit returns false.
void ForEachScriptLine(std::string_view script, const std::function<bool(int lineNo, std::string_view line)>& visit);

// Applies the script; stops at the first line that is not an operation.
TEditScriptResult RunEditScript(TCustomPagoraEdit& editor, std::string_view script);

// A whole word of a script line as a number; false when it is none.
[[nodiscard]] bool ScriptNumber(std::string_view word, int& value);

// Applies one operation line; false (with a message) when it is not one.
bool RunEditOperation(TCustomPagoraEdit& editor, std::string_view line, std::string& message);

// An operation another layer adds: given the line's words, it returns true when the line is
// its operation (message set when the line is bad), false when the line is none of its.
using TEditScriptOperation =
    std::function<bool(TCustomPagoraEdit& editor, const std::vector<std::string_view>& words, std::string& message)>;
void AddEditScriptOperations(TEditScriptOperation operations);

// Toggles a font style on the selection, or on the active style without one, through the
// style conversion: each style becomes an equal existing style where there is one, else a
// new one. Whether the style goes on or off follows the active style.
void ToggleFontStyle(TPGEditPGData& data, TFontStyle fontStyle);

}  // namespace pagora
