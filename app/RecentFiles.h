// The documents opened or saved lately, newest first, kept in the program's settings so the
// File menu lists them in the next run too.
#pragma once

#include <QStringList>

class QSettings;

namespace pagora::app {

class TRecentFiles {
public:
  static constexpr int kMaxCount = 8;

  // settings: where the list is kept; none keeps it for this run only.
  explicit TRecentFiles(QSettings* settings = nullptr);

  [[nodiscard]] const QStringList& Files() const noexcept { return files_; }
  // Puts the file first (once: an older entry of the same file goes), the oldest beyond the
  // limit dropping out.
  void Add(const QString& fileName);
  void Remove(const QString& fileName);

private:
  void Store();

  QSettings* settings_ = nullptr;
  QStringList files_;
};

}  // namespace pagora::app
