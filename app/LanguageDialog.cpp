// The language choice dialog.
#include "app/LanguageDialog.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "actions/LanguageCharsets.h"

namespace pagora::app {

namespace {

// Converts a UTF-8 std::string to QString.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

std::vector<TLanguageEntry> SortedLanguages(std::span<const TPGALanguageInfo> languages) {
  std::vector<TLanguageEntry> entries;
  for (const TPGALanguageInfo& language : languages) entries.push_back({language.Name, language.ShownName()});
  // The root order of scripts puts Latin first; within it "Čeština" comes between C and D.
  QCollator collator{QLocale(QLocale::English)};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // stable_sort keeps the registry's order for names the collator ranks equal.
  std::stable_sort(entries.begin(), entries.end(), [&collator](const TLanguageEntry& a, const TLanguageEntry& b) {
    return collator.compare(Q(a.Shown), Q(b.Shown)) < 0;
  });
  return entries;
}

TLanguageDialog::TLanguageDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LanguageDialog"));
  setWindowTitle(Q(LanguageMessage(kMsgChooseLanguage)));
  // The dialog mirrors when the current language is written right to left.
  setLayoutDirection(CurrentLanguageIsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(Q(LanguageMessage(kMsgLanguageLabel)), this);
  list_ = new QListWidget(this);
  label->setBuddy(list_);
  const std::string current = CurrentLanguageName();
  for (const TLanguageEntry& entry : SortedLanguages(LanguageRegistry().Languages())) {
    auto* item = new QListWidgetItem(Q(entry.Shown), list_);
    // Chosen reads the registered name back from UserRole, so the shown name is never used as a
    // key.
    item->setData(Qt::UserRole, Q(entry.Name));
    // When no entry matches the current language, nothing is selected and Chosen stays empty until
    // the user picks one.
    if (entry.Name == current) list_->setCurrentItem(item);
  }
  // Every language in view at once: fifteen names need no scrolling. Each row is measured,
  // since a script's font may be taller than the first row's.
  int rows = 0;
  for (int row = 0; row < list_->count(); ++row) rows += list_->sizeHintForRow(row);
  // The height is the sum of all rows plus the frame at top and bottom.
  list_->setMinimumHeight(rows + 2 * list_->frameWidth());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Q(LanguageMessage(195)));
  buttons->button(QDialogButtonBox::Cancel)->setText(Q(LanguageMessage(196)));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click chooses the language and closes the dialog, like OK.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(label);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  list_->setFocus();
}

std::string TLanguageDialog::Chosen() const {
  const QListWidgetItem* item = list_->currentItem();
  return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

std::optional<std::string> ChooseLanguage(QWidget* parent) {
  TLanguageDialog dialog(parent);
  // Cancel, or OK with nothing selected, gives no language.
  if (dialog.exec() != QDialog::Accepted || dialog.Chosen().empty()) return std::nullopt;
  return dialog.Chosen();
}

}  // namespace pagora::app
