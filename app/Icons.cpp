// The program's icons: the desktop theme's first, the bundled SVG set as the fallback.
#include "app/Icons.h"

#include <QFile>

// The resources live in a static library: without this reference the linker drops them.
static void InitBundledIcons() { Q_INIT_RESOURCE(icons); }

namespace pagora::app {

QIcon BundledIcon(const QString& name) {
  static const bool initialized = (InitBundledIcons(), true);
  (void)initialized;
  const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
  // QIcon of a missing file is not null, so ask for the file first.
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon ProgramIcon(const QString& name) {
  if (name.isEmpty()) return {};
  return QIcon::fromTheme(name, BundledIcon(name));
}

}  // namespace pagora::app
