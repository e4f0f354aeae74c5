// The command line: which command, which files, and the options given.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pagora::cli {

enum class Command { Help, Convert, Dump, Render, Layout, Edit, Messages, Pdf, Pages, Print };

struct CliArgs {
  Command command = Command::Help;
  std::string input;
  std::string output;                 // convert, render and edit
  std::optional<std::string> script;  // edit: the script's file, "-" for standard input
  std::optional<std::string> from;    // format names as typed; checked by the format choice
  std::optional<std::string> to;
  std::optional<int> codePage;
  std::optional<std::string> language;  // messages: the language's name as registered
  int width = 600;                      // render and layout: pixels
  // pdf, pages and print: the paper by name, margins in millimetres on every side
  std::string paper = "A4";
  int marginsMM = 20;
  bool landscape = false;
  // print only
  std::string printer;
  int copies = 1;
  bool collate = false;
  std::optional<std::string> title;  // the input's file name when not given
};

inline constexpr int kMaxWidth = 100000;
inline constexpr int kMaxMarginsMM = 1000;
inline constexpr int kMaxCopies = 999;

// Bad usage: the message says what is wrong; the caller shows it with the usage text.
class UsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Throws UsageError.
[[nodiscard]] CliArgs ParseArgs(const std::vector<std::string>& args);

// The full help, and the two lines shown after bad usage.
[[nodiscard]] std::string UsageText();
[[nodiscard]] std::string ShortUsageText();

}  // namespace pagora::cli
