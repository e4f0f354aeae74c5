/*
 * Turns the command-line words into a CliArgs value and supplies the usage texts. ParseArgs reads
 * the command word first, because each option is checked against the commands that accept it. It
 * then walks the remaining words, sorting them into option values and file operands and converting
 * numbers through the from_chars helpers. After the walk it checks how many files the command
 * needs and which options some commands require. Every mistake is thrown as UsageError with a
 * message for the user.
 */
#include "CliArgs.h"

#include <charconv>
#include <string_view>

namespace pagora::cli {

namespace {

// The whole text must be digits forming a non-negative int. from_chars accepts a leading '-',
// which is then rejected as negative, refuses '+' and reports values too large as an error. "1252"
// passes, while "12x" stops short of the end.
int ParseCodePage(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < 0)
    throw UsageError("--codepage needs a code page number, not '" + text + "'");
  return value;
}

// The same checks as for code pages, with the range 1 to kMaxWidth; "0" and "-5" both fail.
int ParseWidth(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < 1 || value > kMaxWidth)
    throw UsageError("--width needs a number of pixels from 1 to " + std::to_string(kMaxWidth) + ", not '" + text +
                     "'");
  return value;
}

// A whole number from low to high for an option, else UsageError naming what it needs.
int ParseBoundedInt(const std::string& option, const std::string& text, int low, int high, const char* what) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
    throw UsageError(option + " needs " + what + " from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", not '" + text + "'");
  return value;
}

// The commands that paginate, which are the only ones that take --paper, --margins and
// --landscape.
bool IsPageCommand(Command c) { return c == Command::Pdf || c == Command::Pages || c == Command::Print; }

}  // namespace

CliArgs ParseArgs(const std::vector<std::string>& args) {
  CliArgs result;
  if (args.empty()) throw UsageError("no command given");
  const std::string& command = args[0];
  // Help as the command word returns at once, with every field of the result left at its default.
  if (command == "-h" || command == "--help" || command == "help") return result;
  if (command == "convert") result.command = Command::Convert;
  else if (command == "dump") result.command = Command::Dump;
  else if (command == "render") result.command = Command::Render;
  else if (command == "layout") result.command = Command::Layout;
  else if (command == "edit") result.command = Command::Edit;
  else if (command == "messages") result.command = Command::Messages;
  else if (command == "pdf") result.command = Command::Pdf;
  else if (command == "pages") result.command = Command::Pages;
  else if (command == "print") result.command = Command::Print;
  else throw UsageError("unknown command '" + command + "'");

  std::vector<std::string> files;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-", any word not starting with '-' and every word after "--" are operands. They are
    // assigned to input and output only after the loop.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Help anywhere after the command wins: the remaining words and the file checks are skipped.
    if (arg == "-h" || arg == "--help") {
      result.command = Command::Help;
      return result;
    }
    // Options without a value.
    if (arg == "--landscape" || arg == "--collate") {
      // --landscape needs a paginating command; --collate needs print.
      if (arg == "--landscape" ? !IsPageCommand(result.command) : result.command != Command::Print)
        throw UsageError(arg + (arg == "--landscape" ? " is an option of pdf, pages and print only"
                                                     : " is an option of print only"));
      (arg == "--landscape" ? result.landscape : result.collate) = true;
      continue;
    }
    // "--name value" or "--name=value".
    std::string name = arg;
    std::optional<std::string> value;
    // Splits at the first '=', so "--title=a=b" gives the value "a=b" and "--title=" gives an
    // empty value.
    if (const auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const bool pageOption = name == "--paper" || name == "--margins";
    const bool printOption = name == "--printer" || name == "--copies" || name == "--title";
    // Name checks run before command checks, so an unknown option is reported as unknown whatever
    // the command.
    if (name != "--from" && name != "--codepage" && name != "--to" && name != "--width" && name != "--script" &&
        name != "--language" && !pageOption && !printOption)
      throw UsageError("unknown option '" + name + "'");
    if (pageOption && !IsPageCommand(result.command))
      throw UsageError(name + " is an option of pdf, pages and print only");
    if (printOption && result.command != Command::Print) throw UsageError(name + " is an option of print only");
    // messages accepts --language and nothing else, and no other command accepts --language. Page
    // and print options given to messages are already caught above with their own messages.
    if ((name == "--language") != (result.command == Command::Messages))
      throw UsageError(name == "--language" ? "--language is an option of messages only"
                                            : name + " is not an option of messages");
    if (name == "--to" && result.command != Command::Convert && result.command != Command::Edit)
      throw UsageError("--to is an option of convert and edit only");
    if (name == "--script" && result.command != Command::Edit) throw UsageError("--script is an option of edit only");
    if (name == "--width" && result.command != Command::Render && result.command != Command::Layout)
      throw UsageError("--width is an option of render and layout only");
    // Without '=', the next word is taken as the value even if it starts with '-': "--title
    // --collate" gives the title "--collate".
    if (!value) {
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      value = args[++i];
    }
    // A repeated option keeps its last value. The final else can only be --codepage, because every
    // other accepted name is handled before it.
    if (name == "--from") result.from = *value;
    else if (name == "--to") result.to = *value;
    else if (name == "--width") result.width = ParseWidth(*value);
    else if (name == "--script") result.script = *value;
    else if (name == "--language") result.language = *value;
    else if (name == "--paper") result.paper = *value;
    else if (name == "--margins") result.marginsMM = ParseBoundedInt(name, *value, 0, kMaxMarginsMM, "millimetres");
    else if (name == "--printer") result.printer = *value;
    else if (name == "--copies") result.copies = ParseBoundedInt(name, *value, 1, kMaxCopies, "a number of copies");
    else if (name == "--title") result.title = *value;
    else result.codePage = ParseCodePage(*value);
  }

  const bool twoFiles = result.command == Command::Convert || result.command == Command::Render ||
                        result.command == Command::Edit || result.command == Command::Pdf;
  // messages takes no files; convert, render, edit and pdf take an input and an output; dump,
  // layout, pages and print take an input only.
  const std::size_t wanted = result.command == Command::Messages ? 0 : twoFiles ? 2 : 1;
  if (files.size() < wanted) {
    throw UsageError(std::string(command) + (twoFiles ? " needs an input and an output file" : " needs an input file"));
  }
  // Any extra word is an error that names the first word past those wanted.
  if (files.size() > wanted) throw UsageError("unexpected argument '" + files[wanted] + "'");
  if (wanted > 0) result.input = files[0];
  if (wanted == 2) result.output = files[1];
  if (result.command == Command::Edit && !result.script) throw UsageError("edit needs --script FILE");
  // An empty name from "--printer=" is refused as well.
  if (result.command == Command::Print && result.printer.empty()) throw UsageError("print needs --printer NAME");
  return result;
}

namespace {
// The synopsis lines shared by both usage texts.
constexpr std::string_view kUsageLines =
    "usage: pagora-cli convert INPUT OUTPUT [--from FMT] [--to FMT] [--codepage N]\n"
    "       pagora-cli dump INPUT [--from FMT] [--codepage N]\n"
    "       pagora-cli render INPUT OUTPUT.png [--width N] [--from FMT] [--codepage N]\n"
    "       pagora-cli layout INPUT [--width N] [--from FMT] [--codepage N]\n"
    "       pagora-cli edit INPUT OUTPUT --script FILE [--from FMT] [--to FMT] [--codepage N]\n"
    "       pagora-cli messages [--language NAME]\n"
    "       pagora-cli pdf INPUT OUTPUT.pdf [--paper NAME] [--margins MM] [--landscape] [--from FMT] [--codepage N]\n"
    "       pagora-cli pages INPUT [--paper NAME] [--margins MM] [--landscape] [--from FMT] [--codepage N]\n"
    "       pagora-cli print INPUT --printer NAME [--paper NAME] [--margins MM] [--landscape] [--copies N]\n"
    "                  [--collate] [--title T] [--from FMT] [--codepage N]\n";
}  // namespace

// The short form: the synopsis plus a pointer to --help.
std::string ShortUsageText() { return std::string(kUsageLines) + "Try 'pagora-cli --help' for more.\n"; }

// The full help: the same synopsis followed by the formats, the commands in detail and the exit
// statuses.
std::string UsageText() {
  return std::string(kUsageLines) +
         "\n"
         "FMT is one of\n"
         "  text    8-bit text in the code page (1252 unless --codepage says otherwise)\n"
         "  utf16   UTF-16LE text with a byte-order mark\n"
         "  utf8    UTF-8 text\n"
         "  pgf         the native format, text form (either form is read)\n"
         "  pgf-binary  the native format with binary blocks\n"
         "  rtf         Rich Text Format\n"
         "Without --from or --to the format follows the extension: a .txt file is read in the\n"
         "encoding found in it (UTF-16 or UTF-8 mark, valid UTF-8, else 8-bit) and written as\n"
         "8-bit text; a .pgf file is the native format (written in text form); a .rtf file is\n"
         "RTF. An RTF file whose reading stops at a fault is used up to it, and the status is 1.\n"
         "\n"
         "dump writes the document (styles and items) as JSON to the standard output.\n"
         "render formats the document N pixels wide (600 unless --width says otherwise) and\n"
         "writes it, painted, as a PNG picture; layout formats it the same way and writes the\n"
         "document's size and line count as JSON to the standard output.\n"
         "edit loads the document into the editor, formats it 600 pixels wide in a window 400\n"
         "pixels tall, puts the caret at its start, applies the script (FILE, or - for the\n"
         "standard input; UTF-8, one operation a line) and writes the result. Operations:\n"
         "  type TEXT          types TEXT, replacing the selection\n"
         "  key [Shift+][Ctrl+]NAME   Left Right Up Down Home End PageUp PageDown Enter\n"
         "                     Backspace Delete Tab\n"
         "  caret ITEM OFFSET  select ITEM OFFSET ITEM OFFSET  selectall\n"
         "  bold  italic  underline  parastyle N  pagebreak  undo  redo\n"
         "Offsets count from 1 before a text item's first character, 0 before other items.\n"
         "Empty lines and lines starting with # are skipped. An edit the document refuses is\n"
         "left undone; a line that is no operation stops the script (status 2, its number).\n"
         "messages writes the names of the interface's languages, in registration order, as a\n"
         "JSON array; with --language, that language's charset, code page, direction and its\n"
         "messages (UTF-8, numbered from 0) as a JSON object.\n"
         "pdf paginates the document for paper NAME (A4 unless --paper says otherwise: A3, A5,\n"
         "B5, Letter, Legal, Executive, Tabloid and the other sizes Qt knows by name), portrait\n"
         "unless --landscape, with margins of MM millimetres on every side (20 unless --margins\n"
         "says otherwise; they must leave room to print), and writes it as PDF with its text.\n"
         "pages paginates the same way and writes where each page starts and ends, in the\n"
         "document's items and offsets, as JSON to the standard output. print sends the pages to\n"
         "the installed printer NAME (a CUPS queue), N copies (1 unless --copies says otherwise),\n"
         "collated with --collate, as the job T (the input's name unless --title says otherwise).\n"
         "Exit status: 0 done, 1 a file could not be read or written (or the printer refused the\n"
         "job), 2 bad usage.\n";
}

}  // namespace pagora::cli
