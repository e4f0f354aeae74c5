/*
 * Runs the convert and dump commands and holds the helpers that the other commands share:
 * preparing a style sheet and settings the way the tool needs them, choosing the code page and the
 * formats from the arguments, and reporting file failures. Each command makes all of its usage
 * choices first, so a UsageError is thrown before any file is opened. It then reads into a
 * ToolDocument and writes or dumps it. A read that stopped at a fault still produces output, but
 * the command then returns status 1.
 */
#include "Commands.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "DocumentDump.h"
#include "Formats.h"
#include "JsonWriter.h"
#include "ToolDocument.h"
#include "graphics/Pictures.h"
#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/PGStyle.h"
#include "platform/CodePages.h"
#include "tables/TableRegistration.h"
#include "tables/TableScript.h"

namespace pagora::cli {

// Registers the graphic, table item and table script classes ahead of any read, then changes the
// sheet's existing text styles and its default code page.
void PrepareToolStyle(TPGStyle& style, TPGCodePage codePage) {
  RegisterAllGraphicClasses();
  RegisterTableItemType();  // tables are kept through every conversion
  RegisterTableScriptOperations();
  // Only the styles already in the sheet are switched to Unicode; styles added later are not
  // touched here.
  for (int i = 0; i < style.TextStyles.Count(); ++i) style.TextStyles[i].Unicode = true;
  style.DefCodePage = codePage;
}

void PrepareToolOptions(TPGDocumentSettings& settings) {
  // Like the word processor: links keep their addresses in string tags.
  settings.Options.Include(pgoTagsArePChars);
}

// settings.Style holds the address of this object's own style member, so that member must stay
// alive and in place as long as the settings are used.
ToolDocument::ToolDocument(TPGCodePage codePage) {
  PrepareToolStyle(style, codePage);
  settings.Style = &style;
  PrepareToolOptions(settings);
}

// Without a code page option the default is returned. A given page must be available, else the
// message names it, e.g. "code page 12345 is not available".
TPGCodePage CodePageOf(const CliArgs& args) {
  if (!args.codePage) return kDefaultCodePage;
  if (!IsCodePageAvailable(*args.codePage))
    throw UsageError("code page " + std::to_string(*args.codePage) + " is not available");
  return *args.codePage;
}

// An explicit name wins over the extension. The input flag picks both the option named in messages
// (--from or --to) and which extension lookup is used, because input and output formats are looked
// up separately.
Format ChooseFormat(const std::optional<std::string>& name, const std::string& path, bool input) {
  const char* option = input ? "--from" : "--to";
  if (name) {
    if (const std::optional<Format> f = FormatFromName(*name)) return *f;
    throw UsageError("unknown format '" + *name + "' for " + option + " (text, utf16, utf8, pgf, pgf-binary or rtf)");
  }
  if (auto f = input ? InputFormatForPath(path) : OutputFormatForPath(path)) return *f;
  throw UsageError("cannot tell the format of '" + path + "' from its extension; give " + option);
}

// Prints one line such as "pagora-cli: cannot read 'a.pgf': reason" and returns status 1, so
// callers can return its result directly.
int FileError(std::ostream& err, const char* what, const std::string& path, const std::string& reason) {
  err << "pagora-cli: cannot " << what << " '" << path << "': " << reason << '\n';
  return kExitFileError;
}

namespace {
// A file whose reading stopped at a fault: what was read before it went out, the fault is
// named and the status tells it.
int PartlyRead(std::ostream& err, const std::string& path, const std::string& stoppedBy) {
  // An empty stoppedBy means the read reached the end, so the status is 0.
  if (stoppedBy.empty()) return kExitOk;
  err << "pagora-cli: '" << path << "' was read up to a fault (" << stoppedBy << "); what was read was used\n";
  return kExitFileError;
}
}  // namespace

int RunConvert(const CliArgs& args, std::ostream& err) {
  // Every usage check comes before any file is touched.
  const Format from = ChooseFormat(args.from, args.input, true);
  const Format to = ChooseFormat(args.to, args.output, false);
  const TPGCodePage codePage = CodePageOf(args);

  ToolDocument doc(codePage);
  std::string error, stoppedBy;
  if (!ReadDocument(doc.data, args.input, from, codePage, error, &stoppedBy))
    return FileError(err, "read", args.input, error);
  // A lossy write is only a warning: the status stays 0 unless the read also stopped early.
  bool lossy = false;
  if (!WriteDocument(doc.data, args.output, to, error, &lossy)) return FileError(err, "write", args.output, error);
  if (lossy)
    err << "pagora-cli: warning: '" << args.output << "': characters that code page " << codePage
        << " lacks were written as '?'\n";
  return PartlyRead(err, args.input, stoppedBy);
}

int RunDump(const CliArgs& args, std::ostream& out, std::ostream& err) {
  const Format from = ChooseFormat(args.from, args.input, true);
  const TPGCodePage codePage = CodePageOf(args);

  ToolDocument doc(codePage);
  std::string error, stoppedBy;
  if (!ReadDocument(doc.data, args.input, from, codePage, error, &stoppedBy))
    return FileError(err, "read", args.input, error);
  // errno is cleared so that a value left over from earlier calls is not blamed for a stream
  // failure; if the stream fails without setting errno, the message falls back to "write error".
  errno = 0;
  JsonWriter json(out);
  DumpDocument(json, doc.data, doc.style);
  json.Finish();
  if (!out) return FileError(err, "write", "standard output", errno != 0 ? std::strerror(errno) : "write error");
  return PartlyRead(err, args.input, stoppedBy);
}

}  // namespace pagora::cli
