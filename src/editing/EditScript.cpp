/*
 * Parses an edit script line by line and drives a TCustomPagoraEdit with each line, the way
 * keyboard and toolbar input would. RunEditScript walks the lines through ForEachScriptLine, skips
 * blank and '#' lines, and hands each remaining line to RunEditOperation. RunEditOperation splits
 * the line into words and dispatches on the first word. Words it does not know go to the
 * operations registered by AddEditScriptOperations, tried in the order they were added. The first
 * failing line stops the run, and its number and message go into the result.
 */
#include "editing/EditScript.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "platform/TextEncoding.h"

namespace pagora {

namespace {

// Splits only on runs of spaces and tabs, so leading, trailing and repeated separators give no
// empty words: "  key   Left " gives {"key", "Left"}. The views point into line and live only as
// long as its storage.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A function-local static, so the list exists on first use whatever the order of static
// initialisation; operations added later are tried after earlier ones.
std::vector<TEditScriptOperation>& ExtraOperations() {
  static std::vector<TEditScriptOperation> operations;
  return operations;
}

}  // namespace

// Accepts a word only when from_chars consumes all of it: "12" gives 12, while "12x", "" and
// values outside the int range give false.
bool ScriptNumber(std::string_view s, int& value) {
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc{} && end == s.data() + s.size();
}

void ToggleFontStyle(TPGEditPGData& data, TFontStyle fontStyle) {
  TPGStyle* sheet = data.GetStyle();
  if (!sheet) return;
  // The on/off choice reads the active style, falling back to style 0 when the active index is not
  // a valid style.
  const int active = sheet->TextStyles.IsValidIndex(data.ActiveTextStyleNo()) ? data.ActiveTextStyleNo() : 0;
  // on is true when the active style lacks the font style, so a mixed selection is switched as a
  // whole to the opposite of the active style's state.
  const bool on = !sheet->TextStyles[active].Style.Contains(fontStyle);
  data.ConvertSelectedTextStyle([sheet, fontStyle, on](int styleNo, bool) {
    if (!sheet->TextStyles.IsValidIndex(styleNo)) return styleNo;
    // Styles already in the wanted state, and style numbers outside the list, keep their number.
    if (sheet->TextStyles[styleNo].Style.Contains(fontStyle) == on) return styleNo;
    TFontInfo wanted = sheet->TextStyles[styleNo];
    wanted.Style.Set(fontStyle, on);
    // An existing style that is equal in every text property is reused where FindLike finds one;
    // otherwise a copy with the style changed is appended and its index returned.
    const int found = sheet->TextStyles.FindLike(styleNo, wanted, kAllTextStyleProperties);
    return found >= 0 ? found : sheet->TextStyles.AppendCopy(wanted);
  });
}

void AddEditScriptOperations(TEditScriptOperation operations) { ExtraOperations().push_back(std::move(operations)); }

bool RunEditOperation(TCustomPagoraEdit& editor, std::string_view line, std::string& message) {
  // Inside a table cell the cell's editor edits; a caret line goes back to the document.
  const bool toDocument = line.starts_with("caret");
  // Any line beginning with "caret" first closes an open cell editor, so InnermostEditor below is
  // the document's own editor.
  if (toDocument) editor.CloseInplaceEditor();
  TPGEditPGData& d = editor.InnermostEditor().EditData();
  // "type" is matched before the line is split into words, so the text after "type " keeps its
  // spaces and tabs exactly.
  if (line.starts_with("type ")) {
    // As the keyboard types it: character by character through the editor, a surrogate
    // pair being one keystroke.
    (void)editor.InputText(UTF8ToUTF16(line.substr(5)));
    return true;
  }
  const std::vector<std::string_view> w = Words(line);
  if (w.empty()) return true;
  const std::string_view op = w[0];
  // Requires exactly n words after the operation and writes the message on a mismatch. Because the
  // zero-argument operations call it inside && conditions, a wrong count leaves message set and
  // falls through to the message check before the extra operations.
  const auto args = [&](std::size_t n) {
    if (w.size() == n + 1) return true;
    message = "'" + std::string(op) + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    return false;
  };
  if (op == "key") {
    if (!args(1)) return false;
    std::string_view name = w[1];
    bool shift = false, ctrl = false;
    // Modifiers are peeled in any order and may repeat, so "Ctrl+Shift+Left" and "Shift+Ctrl+Left"
    // both set both flags.
    for (;;) {
      if (name.starts_with("Shift+")) shift = true, name.remove_prefix(6);
      else if (name.starts_with("Ctrl+")) ctrl = true, name.remove_prefix(5);
      else break;
    }
    static constexpr std::pair<std::string_view, int> kKeys[] = {
        {"Left", VK_LEFT},    {"Right", VK_RIGHT},    {"Up", VK_UP},         {"Down", VK_DOWN},
        {"Home", VK_HOME},    {"End", VK_END},        {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT},
        {"Enter", VK_RETURN}, {"Backspace", VK_BACK}, {"Delete", VK_DELETE}, {"Tab", VK_TAB},
    };
    const auto key = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const auto& k) { return k.first == name; });
    if (key == std::end(kKeys)) {
      message = "unknown key '" + std::string(w[1]) + "'";
      return false;
    }
    // Through the editor's key map, as a window delivers the key; Tab types when the key
    // itself does nothing.
    TShiftState state;
    state.Set(ssShift, shift).Set(ssCtrl, ctrl);
    // A false from KeyDown means the key map did nothing; only for Tab is that turned into typing
    // a tab character.
    if (!editor.KeyDown(key->second, state) && key->second == VK_TAB) (void)editor.InputText(u"\t");
    return true;
  }
  if (op == "caret" || op == "select") {
    const std::size_t n = op == "caret" ? 2 : 4;
    if (!args(n)) return false;
    // Zero-filled so that one four-slot array serves both caret (2 numbers) and select (4
    // numbers).
    int v[4] = {};
    for (std::size_t k = 0; k < n; ++k)
      if (!ScriptNumber(w[k + 1], v[k])) {
        message = "'" + std::string(w[k + 1]) + "' is not a number";
        return false;
      }
    // The document gets its minimum content before positions are set into it.
    d.EnsureDocumentNotEmpty();
    if (op == "caret") d.SetCaret(v[0], v[1]);
    else d.SetSelection(v[0], v[1], v[2], v[3]);
    d.UpdateCaret();
    return true;
  }
  if (op == "selectall" && args(0)) {
    d.SelectAllItems();
    d.UpdateCaret(false);
    return true;
  }
  if (op == "bold" && args(0)) return ToggleFontStyle(d, fsBold), true;
  if (op == "italic" && args(0)) return ToggleFontStyle(d, fsItalic), true;
  if (op == "underline" && args(0)) return ToggleFontStyle(d, fsUnderline), true;
  if (op == "parastyle") {
    int n = 0;
    if (!args(1)) return false;
    if (!ScriptNumber(w[1], n)) {
      message = "'" + std::string(w[1]) + "' is not a number";
      return false;
    }
    const TPGStyle* sheet = d.GetStyle();
    // An out-of-range paragraph style number, or no style sheet, is accepted and changes nothing.
    if (sheet && sheet->ParaStyles.IsValidIndex(n)) d.SetSelectedParaStyle(n);
    return true;
  }
  if (op == "pagebreak" && args(0)) return editor.AddPageBreakAtCaret(), true;
  // Through the editor: a cell's own steps first, then the document's.
  // Nothing to undo or redo is no error and no signal.
  if (op == "undo" && args(0)) {
    if (editor.UndoAvailable()) editor.UndoLastGroup();
    return true;
  }
  if (op == "redo" && args(0)) {
    if (editor.RedoAvailable()) editor.RedoLastGroup();
    return true;
  }
  // A known operation with a wrong argument count has already set message; it fails here rather
  // than being offered to the extra operations.
  if (!message.empty()) return false;
  for (const TEditScriptOperation& extra : ExtraOperations())
    if (extra(editor, w, message)) return message.empty();
  // An extra operation that declined the line but set a message keeps that message.
  if (message.empty()) message = "unknown operation '" + std::string(op) + "'";
  return false;
}

void ForEachScriptLine(std::string_view script, const std::function<bool(int lineNo, std::string_view line)>& visit) {
  int lineNo = 0;
  // The loop runs while from <= size, so a script ending in '\n' yields a final empty line, and an
  // empty script yields one empty line numbered 1.
  for (std::size_t from = 0; from <= script.size();) {
    std::size_t end = script.find('\n', from);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(from, end - from);
    // Strips the CR of a CR LF ending; a lone CR inside a line stays.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    from = end + 1;
    if (!visit(++lineNo, line)) return;
  }
}

TEditScriptResult RunEditScript(TCustomPagoraEdit& editor, std::string_view script) {
  TEditScriptResult result;
  ForEachScriptLine(script, [&](int lineNo, std::string_view line) {
    // Skipped lines are still counted, so the reported number matches the script's own line
    // numbering.
    if (line.empty() || line.front() == '#') return true;
    std::string message;
    if (RunEditOperation(editor, line, message)) return true;
    result.Ok = false;
    result.Line = lineNo;
    result.Message = message;
    return false;
  });
  return result;
}

}  // namespace pagora
