// What the program was asked to do on its command line.
#pragma once

#include <string>
#include <vector>

namespace pagora::app {

struct TCommandLine {
  bool Help = false;
  bool Version = false;
  std::vector<std::string> Files;  // in the order given
  std::string Error;               // bad usage: what was wrong
};

// The arguments after the program's name: --help (-h), --version (-v), files; "--" ends the
// options, so a file may start with '-'.
[[nodiscard]] TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

[[nodiscard]] std::string UsageText();

}  // namespace pagora::app
