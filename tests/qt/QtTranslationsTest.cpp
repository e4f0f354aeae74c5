// Qt's own translations switched by locale: the file found for each language, Qt's English
// where it has none, and key names in shortcuts that follow at once.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QString>

#include "qt/QtTranslations.h"

namespace pagora {
namespace {

QString NativeShortcut(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

TEST(QtTranslations, QtsOwnTextsFollowTheLocaleWhereQtHasATranslation) {
  const QKeySequence save(Qt::CTRL | Qt::Key_S);
  ASSERT_EQ(NativeShortcut(save), "Ctrl+S");
  const struct {
    const char* locale;
    const char* file;  // empty: Qt has no translation, its English stays
    const char* shortcut;
  } cases[] = {
      {"de_DE", "qtbase_de.qm", "Strg+S"},
      {"pt_BR", "qtbase_pt_BR.qm", "Ctrl+S"},
      {"fa_IR", "qtbase_fa.qm", nullptr},
      {"lt_LT", "", "Ctrl+S"},
      {"nb_NO", "", "Ctrl+S"},
      {"", "", "Ctrl+S"},
  };
  TQtTranslations translations;
  for (const auto& c : cases) {
    // From German each time: a language without a translation must not keep the last one.
    ASSERT_TRUE(translations.Apply("de_DE"));
    EXPECT_EQ(translations.Apply(c.locale), *c.file != '\0') << c.locale;
    const QString file = translations.FilePath();
    const bool expected = *c.file == '\0' ? file.isEmpty() : file.endsWith(QString("/") + c.file);
    EXPECT_TRUE(expected) << c.locale << ": " << file.toStdString();
    if (c.shortcut) {
      EXPECT_EQ(NativeShortcut(save), c.shortcut) << c.locale;
    }
  }
  translations.Apply("de_DE");
  {
    const TQtTranslations other;  // leaves the first one alone when it goes
  }
  EXPECT_EQ(NativeShortcut(save), "Strg+S");
}

}  // namespace
}  // namespace pagora
