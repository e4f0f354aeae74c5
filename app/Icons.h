// The program's icons: the desktop theme's where it has the name, else the one bundled with
// the program, so tool bars show pictures on a desktop without an icon theme too.
#pragma once

#include <QIcon>
#include <QString>

namespace pagora::app {

// The icon of a freedesktop icon name ("document-open"); null only for a name that neither
// the theme nor the bundled set has.
[[nodiscard]] QIcon ProgramIcon(const QString& name);

// The bundled icon alone, the theme not asked; null for a name the program does not bundle.
[[nodiscard]] QIcon BundledIcon(const QString& name);

}  // namespace pagora::app
