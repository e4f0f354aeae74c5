#include "editing/EditScript.h"

#include <charconv>
#include <vector>

#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "platform/TextEncoding.h"

namespace pagora {

namespace {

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

bool ToInt(std::string_view s, int& value) {
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc{} && end == s.data() + s.size();
}

}  // namespace

void ToggleFontStyle(TPGEditPGData& data, TFontStyle fontStyle) {
  TPGStyle* sheet = data.GetStyle();
  if (!sheet) return;
  const int active = sheet->TextStyles.IsValidIndex(data.ActiveTextStyleNo()) ? data.ActiveTextStyleNo() : 0;
  const bool on = !sheet->TextStyles[active].Style.Contains(fontStyle);
  data.ConvertSelectedTextStyle([sheet, fontStyle, on](int styleNo, bool) {
    if (!sheet->TextStyles.IsValidIndex(styleNo)) return styleNo;
    if (sheet->TextStyles[styleNo].Style.Contains(fontStyle) == on) return styleNo;
    TFontInfo wanted = sheet->TextStyles[styleNo];
    wanted.Style.Set(fontStyle, on);
    const int found = sheet->TextStyles.FindLike(styleNo, wanted, kAllTextStyleProperties);
    return found >= 0 ? found : sheet->TextStyles.AppendCopy(wanted);
  });
}

bool RunEditOperation(TCustomPagoraEdit& editor, std::string_view line, std::string& message) {
  TPGEditPGData& d = editor.EditData();
  if (line.starts_with("type ")) {
    const std::u16string text = UTF8ToUTF16(line.substr(5));
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A surrogate pair is one keystroke.
      const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size();
      d.TypeText(std::u16string_view(text).substr(i, pair ? 2 : 1));
      if (pair) ++i;
    }
    return true;
  }
  const std::vector<std::string_view> w = Words(line);
  if (w.empty()) return true;
  const std::string_view op = w[0];
  const auto args = [&](std::size_t n) {
    if (w.size() == n + 1) return true;
    message = "'" + std::string(op) + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    return false;
  };
  if (op == "key") {
    if (!args(1)) return false;
    std::string_view name = w[1];
    bool shift = false, ctrl = false;
    for (;;) {
      if (name.starts_with("Shift+")) shift = true, name.remove_prefix(6);
      else if (name.starts_with("Ctrl+")) ctrl = true, name.remove_prefix(5);
      else break;
    }
    if (name == "Left") d.MoveCaretLeft(shift, ctrl);
    else if (name == "Right") d.MoveCaretRight(shift, ctrl);
    else if (name == "Up") d.MoveCaretUp(shift);
    else if (name == "Down") d.MoveCaretDown(shift);
    else if (name == "Home") d.MoveCaretHome(shift, ctrl);
    else if (name == "End") d.MoveCaretEnd(shift, ctrl);
    else if (name == "PageUp") d.MoveCaretPageUp(shift);
    else if (name == "PageDown") d.MoveCaretPageDown(shift);
    else if (name == "Enter") d.SplitParagraph(shift);
    else if (name == "Backspace") d.DeleteBackward(ctrl);
    else if (name == "Delete") d.DeleteForward(ctrl);
    else if (name == "Tab") d.TypeText(u"\t");
    else {
      message = "unknown key '" + std::string(w[1]) + "'";
      return false;
    }
    return true;
  }
  if (op == "caret" || op == "select") {
    const std::size_t n = op == "caret" ? 2 : 4;
    if (!args(n)) return false;
    int v[4] = {};
    for (std::size_t k = 0; k < n; ++k)
      if (!ToInt(w[k + 1], v[k])) {
        message = "'" + std::string(w[k + 1]) + "' is not a number";
        return false;
      }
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
    if (!ToInt(w[1], n)) {
      message = "'" + std::string(w[1]) + "' is not a number";
      return false;
    }
    const TPGStyle* sheet = d.GetStyle();
    if (sheet && sheet->ParaStyles.IsValidIndex(n)) d.SetSelectedParaStyle(n);
    return true;
  }
  if (op == "pagebreak" && args(0)) return d.InsertPageBreakAtCaret(), true;
  if (op == "undo" && args(0)) return d.Undo(), true;
  if (op == "redo" && args(0)) return d.Redo(), true;
  if (message.empty()) message = "unknown operation '" + std::string(op) + "'";
  return false;
}

void ForEachScriptLine(std::string_view script, const std::function<bool(int lineNo, std::string_view line)>& visit) {
  int lineNo = 0;
  for (std::size_t from = 0; from <= script.size();) {
    std::size_t end = script.find('\n', from);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    from = end + 1;
    if (!visit(++lineNo, line)) return;
  }
}

TEditScriptResult RunEditScript(TCustomPagoraEdit& editor, std::string_view script) {
  TEditScriptResult result;
  ForEachScriptLine(script, [&](int lineNo, std::string_view line) {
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
