// The program's command line.
#include "app/CommandLine.h"

namespace pagora::app {

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine line;
  // Stays true until the first "--". After it, every argument, even "-h" or another "--", is a
  // file.
  bool options = true;
  for (const std::string& argument : arguments) {
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "--help" || argument == "-h")) {
      line.Help = true;
    } else if (options && (argument == "--version" || argument == "-v")) {
      line.Version = true;
    } else if (options && argument.size() > 1 && argument.front() == '-') {
      line.Error = "unknown option '" + argument + "'";
    } else {
      line.Files.push_back(argument);
    }
  }
  return line;
}

std::string UsageText() {
  return "usage: pagora [FILE]\n"
         "\n"
         "Opens FILE (a .pgf document, an .rtf document, or text in the encoding found in\n"
         "it) in the word processor, or its read-me when no file is given.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "  -v, --version  show the version and exit\n";
}

}  // namespace pagora::app
