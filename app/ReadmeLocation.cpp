// Where the program's read-me document is.
#include "app/ReadmeLocation.h"

#include <QDir>
#include <QFileInfo>

namespace pagora::app {

// An empty dataDir is skipped because QDir("") is the current directory, which would make the
// fallback a readme.pgf wherever the program was started from.
QString ReadmePath(const QString& programDir, const QString& dataDir) {
  const QString beside = QDir(programDir).filePath(QStringLiteral("readme.pgf"));
  if (QFileInfo(beside).isFile()) return beside;
  const QString installed = QDir(dataDir).filePath(QStringLiteral("readme.pgf"));
  if (!dataDir.isEmpty() && QFileInfo(installed).isFile()) return installed;
  return beside;
}

}  // namespace pagora::app
