// render, layout, edit, pdf, pages and print in a build without the Qt layer, which they
// measure and draw with.
#include <istream>
#include <ostream>

#include "Commands.h"
#include "EditCommand.h"
#include "PrintCommands.h"

namespace pagora::cli {

namespace {
int Missing(std::ostream& err) {
  err << "pagora-cli: this build has no Qt layer, which render, layout, edit, pdf, pages and print need\n";
  return kExitFileError;
}
}  // namespace

int RunRender(const CliArgs&, std::ostream& err) { return Missing(err); }
int RunLayout(const CliArgs&, std::ostream&, std::ostream& err) { return Missing(err); }
int RunEdit(const CliArgs& args, std::istream&, std::ostream& err) {
  (void)ChooseEdit(args);  // bad usage is still bad usage
  return Missing(err);
}

int RunPdf(const CliArgs&, std::ostream& err) { return Missing(err); }
int RunPages(const CliArgs&, std::ostream&, std::ostream& err) { return Missing(err); }
int RunPrint(const CliArgs&, std::ostream& err) { return Missing(err); }

}  // namespace pagora::cli
