// The documents opened or saved lately.
#include "app/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace pagora::app {

namespace {

constexpr const char* kRecentFilesKey = "RecentFiles/files";

// One spelling per file, so the same file reached by two paths is listed once.
QString Canonical(const QString& fileName) {
  const QFileInfo info(fileName);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

TRecentFiles::TRecentFiles(QSettings* settings) : settings_(settings) {
  if (!settings_) return;
  // Whatever another program version or a hand edit left there: no empties, no doubles, no more than the limit.
  for (const QString& name : settings_->value(kRecentFilesKey).toStringList())
    if (!name.isEmpty() && !files_.contains(name) && files_.size() < kMaxCount) files_.append(name);
}

void TRecentFiles::Add(const QString& fileName) {
  if (fileName.isEmpty()) return;
  const QString name = Canonical(fileName);
  files_.removeAll(name);
  files_.prepend(name);
  while (files_.size() > kMaxCount) files_.removeLast();
  Store();
}

void TRecentFiles::Remove(const QString& fileName) {
  if (files_.removeAll(fileName) + files_.removeAll(Canonical(fileName)) > 0) Store();
}

void TRecentFiles::Store() {
  if (settings_) settings_->setValue(kRecentFilesKey, files_);
}

}  // namespace pagora::app
