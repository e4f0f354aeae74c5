// The language choice dialog.
#include "app/LanguageDialog.h"

#include <QCollator>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "actions/Localization.h"

namespace pagora::app {

std::vector<std::string> SortedLanguageNames(std::vector<std::string> names) {
  QCollator collator(QLocale(QLocale::English));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(names.begin(), names.end(), [&collator](const std::string& a, const std::string& b) {
    return collator.compare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
  });
  return names;
}

std::optional<std::string> ChooseLanguage(QWidget* parent) {
  std::vector<std::string> registered;
  ListLanguages(registered);
  const std::vector<std::string> names = SortedLanguageNames(std::move(registered));
  const std::string current = CurrentLanguageName();

  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("LanguageDialog"));
  dialog.setWindowTitle(QStringLiteral("Choose Language"));
  dialog.setLayoutDirection(Qt::LeftToRight);
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(QStringLiteral("&Language:"), &dialog);
  auto* list = new QListWidget(&dialog);
  label->setBuddy(list);
  for (const std::string& name : names) {
    list->addItem(QString::fromStdString(name));
    if (name == current) list->setCurrentRow(list->count() - 1);
  }
  // Every language in view at once: fifteen names need no scrolling.
  list->setMinimumHeight(list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth());
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  layout->addWidget(label);
  layout->addWidget(list);
  layout->addWidget(buttons);

  if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return std::nullopt;
  return list->currentItem()->text().toStdString();
}

}  // namespace pagora::app
