// Comparing file names by the files they name.
#include "app/FileIdentity.h"

#include <QFileInfo>
#include <QString>

namespace pagora::app {

namespace {

QString Identity(const std::string& name) {
  const QFileInfo info(QString::fromStdString(name));
  const QString canonical = info.canonicalFilePath();  // empty for a file that does not exist
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

bool SameFile(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return false;
  return Identity(first) == Identity(second);
}

}  // namespace pagora::app
