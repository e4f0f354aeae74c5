// Where the program's read-me document is: beside the program in a build, in the data
// folder once installed.
#pragma once

#include <QString>

namespace pagora::app {

// readme.pgf in programDir when it is there, else in dataDir when it is there, else the
// path beside the program (whose loading then tells the user it is missing).
[[nodiscard]] QString ReadmePath(const QString& programDir, const QString& dataDir);

}  // namespace pagora::app
