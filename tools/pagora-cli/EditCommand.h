// edit: a document changed by a script of editing operations, applied in the editor as the
// keyboard and the toolbar would apply them, then written out.
#pragma once

#include <iosfwd>

#include "CliArgs.h"
#include "Formats.h"

namespace pagora {
class ICanvas;
}

namespace pagora::cli {

// The editor's window: the tool's width, and a height for PageUp and PageDown.
inline constexpr int kEditWindowHeight = 400;

// The formats and code page of an edit, chosen before anything is read or started.
struct TEditChoices {
  Format From;
  Format To;
  TPGCodePage CodePage;
};
// Throws UsageError for choices that cannot be made.
[[nodiscard]] TEditChoices ChooseEdit(const CliArgs& args);

// Runs edit, measuring on measureCanvas; a script of "-" is read from scriptInput. The exit
// status: 0 done (refused edits included), 1 a file could not be read or written, 2 a script
// line that is not an operation (the message names its number).
[[nodiscard]] int RunEditWith(const CliArgs& args, const TEditChoices& choices, ICanvas& measureCanvas,
                              std::istream& scriptInput, std::ostream& err);

}  // namespace pagora::cli
