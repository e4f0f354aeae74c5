// The names an RTF style sheet gives its styles: made safe for RTF and unique within the
// sheet, since readers find styles by name and merge two of the same name.
#pragma once

#include <string>
#include <vector>

namespace pagora {

// names: the style names (UTF-8) in the order the sheet lists them. Gives each as it is
// written (RTFStyleName), a name met before (compared as written, without regard to ASCII
// case) followed by " 2", " 3", ...: the first such name that no style of the sheet has,
// so an earlier style keeps its name and the result does not depend on anything else.
[[nodiscard]] std::vector<std::string> UniqueRTFStyleNames(const std::vector<std::string>& names);

}  // namespace pagora
