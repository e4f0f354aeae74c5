// pagora-cli: the library without a window. Converts documents between formats, dumps
// them as JSON, formats and renders them, edits them by script, lists the interface's messages,
// and paginates them into PDF files or onto printers.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "Commands.h"
#include "MessagesCommand.h"
#include "PrintCommands.h"

int main(int argc, char** argv) {
  using namespace pagora::cli;
  try {
    const CliArgs args = ParseArgs(std::vector<std::string>(argv + 1, argv + argc));
    switch (args.command) {
      case Command::Help: std::cout << UsageText(); return kExitOk;
      case Command::Convert: return RunConvert(args, std::cerr);
      case Command::Dump: return RunDump(args, std::cout, std::cerr);
      case Command::Render: return RunRender(args, std::cerr);
      case Command::Layout: return RunLayout(args, std::cout, std::cerr);
      case Command::Edit: return RunEdit(args, std::cin, std::cerr);
      case Command::Messages: return RunMessages(args, std::cout, std::cerr);
      case Command::Pdf: return RunPdf(args, std::cerr);
      case Command::Pages: return RunPages(args, std::cout, std::cerr);
      case Command::Print: return RunPrint(args, std::cerr);
    }
  } catch (const UsageError& e) {
    std::cerr << "pagora-cli: " << e.what() << '\n' << ShortUsageText();
    return kExitUsage;
  } catch (const std::exception& e) {
    std::cerr << "pagora-cli: " << e.what() << '\n';
    return kExitFileError;
  }
  return kExitOk;
}
