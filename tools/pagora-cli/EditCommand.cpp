#include "EditCommand.h"

#include <istream>
#include <ostream>
#include <string>

#include "Commands.h"
#include "EditScriptText.h"
#include "Formats.h"
#include "ToolDocument.h"
#include "WindowlessHost.h"
#include "editing/EditScript.h"
#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "platform/DocumentFileLimit.h"
#include "platform/FileIO.h"

namespace pagora::cli {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A pipe has no size to check first: read it in pieces up to the limit.
bool ReadStream(std::istream& in, std::string& bytes, std::string& error, std::size_t maxBytes) {
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto n = static_cast<std::size_t>(in.gcount());
    if (bytes.size() + n > maxBytes) {
      error = "the script is too large (more than " + std::to_string(maxBytes) + " bytes)";
      return false;
    }
    bytes.append(buffer, n);
  }
  if (in.bad()) {
    error = "read error";
    return false;
  }
  return true;
}

int ScriptLineError(std::ostream& err, const std::string& scriptName, int line, const std::string& message) {
  err << "pagora-cli: " << scriptName << ": line " << line << ": " << message << '\n';
  return kExitUsage;
}

}  // namespace

TEditChoices ChooseEdit(const CliArgs& args) {
  return {ChooseFormat(args.from, args.input, true), ChooseFormat(args.to, args.output, false), CodePageOf(args)};
}

int RunEditWith(const CliArgs& args, const TEditChoices& choices, ICanvas& measureCanvas, std::istream& scriptInput,
                std::ostream& err) {
  const TPGCodePage codePage = choices.CodePage;
  const std::string& scriptPath = args.script.value();
  const bool scriptFromInput = scriptPath == "-";
  const std::string scriptName = scriptFromInput ? "standard input" : scriptPath;

  std::string script, error;
  const bool scriptRead = scriptFromInput ? ReadStream(scriptInput, script, error, DocumentFileByteLimit())
                                          : ReadFileBytes(scriptPath, script, error);
  if (!scriptRead) return FileError(err, "read", scriptName, error);
  // Editors may start UTF-8 files with a byte-order mark; it is no part of the first line.
  if (script.starts_with(kUtf8Bom)) script.erase(0, kUtf8Bom.size());
  if (const auto fault = FindScriptTextFault(script))
    return ScriptLineError(err, scriptName, fault->Line, fault->Message);

  // The host outlives the editor, which reaches it until it is gone, and the editor leaves
  // the style sheet's users before the sheet goes.
  TPGStyle style;
  PrepareToolStyle(style, codePage);
  TWindowlessHost host(measureCanvas, {args.width, kEditWindowHeight});
  TCustomPagoraEdit editor;
  editor.SetStyle(&style);
  PrepareToolOptions(editor);
  TPGEditPGData& data = editor.EditData();
  if (!ReadDocument(data, args.input, choices.From, codePage, error)) return FileError(err, "read", args.input, error);

  editor.AttachHost(&host);
  editor.Format();
  if (data.CountItems() > 0) data.SetCaret(0, data.FirstOffset(0));
  data.UpdateCaret();
  const TEditScriptResult result = RunEditScript(editor, script);
  if (!result.Ok) return ScriptLineError(err, scriptName, result.Line, result.Message);
  // A cell still open puts its content back before the document is written.
  editor.CloseInplaceEditor();

  bool lossy = false;
  if (!WriteDocument(data, args.output, choices.To, error, &lossy)) return FileError(err, "write", args.output, error);
  if (lossy)
    err << "pagora-cli: warning: '" << args.output << "': characters that code page " << codePage
        << " lacks were written as '?'\n";
  return kExitOk;
}

}  // namespace pagora::cli
