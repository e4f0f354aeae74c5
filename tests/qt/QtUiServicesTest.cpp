// The user-interface services on Qt, their modal dialogs answered from the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "model/FontInfo.h"
#include "qt/QtProgress.h"
#include "qt/QtUiServices.h"

namespace pagora {
namespace {

// Runs answer on the modal dialog as soon as it is open.
template <class TDialog>
void WhenOpen(std::function<void(TDialog&)> answer) {
  // The zero-delay timer runs once the dialog's exec loop is spinning, because the call under test
  // blocks until the dialog closes. WhenOpen therefore has to be called before that call. A failed
  // ASSERT inside the lambda only returns from the lambda.
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
}

class QtUiServices : public ::testing::Test {
protected:
  QtUiServices() { RegisterLanguages(); }
  // Language selection outlives the test, so English (US) is put back for the tests that follow.
  ~QtUiServices() override { SelectLanguage("English (US)"); }
  TQtUiServices ui_;
};

// Escape maps to Cancel when the buttons offer it, to No for YesNo, and to Ok for a single Ok.
TEST_F(QtUiServices, MessageBoxShowsPlainTextAndGivesTheAnswer) {
  const struct {
    TPGMessageButtons buttons;
    QMessageBox::StandardButton clicked;  // NoButton: closed with Escape
    TPGMessageResult expected;
  } cases[] = {
      {TPGMessageButtons::YesNoCancel, QMessageBox::No, TPGMessageResult::No},
      {TPGMessageButtons::YesNoCancel, QMessageBox::NoButton, TPGMessageResult::Cancel},
      {TPGMessageButtons::YesNo, QMessageBox::NoButton, TPGMessageResult::No},
      {TPGMessageButtons::OkCancel, QMessageBox::Ok, TPGMessageResult::Ok},
      {TPGMessageButtons::Ok, QMessageBox::NoButton, TPGMessageResult::Ok},
  };
  for (const auto& c : cases) {
    QString shown, title;
    Qt::TextFormat format = Qt::AutoText;
    // The answer is copied into the lambda, while the captured text, title and format are read
    // after MessageBox returns.
    WhenOpen<QMessageBox>([&, clicked = c.clicked](QMessageBox& box) {
      shown = box.text();
      title = box.windowTitle();
      format = box.textFormat();
      if (clicked == QMessageBox::NoButton) box.reject();
      else box.button(clicked)->click();
    });
    // Each "\r" becomes a line break, while the markup and '&' must reach the box as literal
    // characters: plain text, no mnemonic.
    EXPECT_EQ(ui_.MessageBox("Save & Close", "Error loading <b>a.pgf</b>.\r\rR&D", TPGMessageKind::Error, c.buttons),
              c.expected);
    EXPECT_EQ(shown, "Error loading <b>a.pgf</b>.\n\nR&D");
    EXPECT_EQ(title, "Save & Close");
    EXPECT_EQ(format, Qt::PlainText);
  }
}

TEST_F(QtUiServices, DialogsTakeTheLanguagesDirectionAndButtonCaptions) {
  for (const char* language : {"English (US)", "Persian", "German"}) {
    SCOPED_TRACE(language);
    SelectLanguage(language);
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    QString ok, cancel;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
      direction = box.layoutDirection();
      ok = box.button(QMessageBox::Ok)->text();
      cancel = box.button(QMessageBox::Cancel)->text();
      box.reject();
    });
    ui_.MessageBox("", "", TPGMessageKind::Confirmation, TPGMessageButtons::OkCancel);
    // Persian is the only language here that mirrors the dialog. The button captions come from
    // messages 195 and 196 in every language.
    EXPECT_EQ(direction, std::string(language) == "Persian" ? Qt::RightToLeft : Qt::LeftToRight);
    EXPECT_EQ(ok.toStdString(), LanguageMessage(195));
    EXPECT_EQ(cancel.toStdString(), LanguageMessage(196));
  }
}

TEST_F(QtUiServices, ListFormGivesTheChosenEntry) {
  const struct {
    const char* name;
    int selectedIn;
    std::function<void(QDialog&, QListWidget&)> answer;
    bool accepted;
    int selectedOut;
  } cases[] = {
      {"OK keeps the proposed entry", 1,
       [](QDialog& d, QListWidget&) { d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }, true,
       1},
      {"a double click chooses", 0,
       [](QDialog&, QListWidget& list) {
         list.setCurrentRow(2);
         emit list.itemDoubleClicked(list.item(2));
       },
       true, 2},
      {"another row, then OK", 0,
       [](QDialog& d, QListWidget& list) {
         list.setCurrentRow(2);
         d.accept();
       },
       true, 2},
      {"Cancel", 0, [](QDialog& d, QListWidget&) { d.reject(); }, false, 0},
      {"an entry out of range proposes the first", 7, [](QDialog& d, QListWidget&) { d.accept(); }, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // selectedIn seeds model.Selected, and ListForm writes the outcome back into that field.
    TPGListFormModel model{
        "Paste Special", "&Paste as:", {"Pagora Format", "Plain Text", "Unicode Text"}, {1, 3, 4}, c.selectedIn};
    QString label, title;
    QStringList entries;
    WhenOpen<QDialog>([&, answer = c.answer](QDialog& dialog) {
      auto* list = dialog.findChild<QListWidget*>();
      ASSERT_NE(list, nullptr);
      auto* caption = dialog.findChild<QLabel*>();
      // The caption label must name the list as its buddy, so its mnemonic moves focus to the
      // list.
      EXPECT_EQ(caption->buddy(), list);  // the '&' is the list's mnemonic
      label = caption->text();
      title = dialog.windowTitle();
      for (int i = 0; i < list->count(); ++i) entries.append(list->item(i)->text());
      answer(dialog, *list);
    });
    // Cancel leaves Selected as it was. An out-of-range proposal such as 7 is replaced with 0
    // before the dialog shows.
    EXPECT_EQ(ui_.ListForm(model), c.accepted);
    EXPECT_EQ(model.Selected, c.selectedOut);
    EXPECT_EQ(title, "Paste Special");
    EXPECT_EQ(label, "&Paste as:");
    EXPECT_EQ(entries, (QStringList{"Pagora Format", "Plain Text", "Unicode Text"}));
  }
}

TEST_F(QtUiServices, TheFontDialogShowsTheFontAsDrawnAndKeepsItsNameOnOK) {
  // "Arial" is drawn by a metric-compatible substitute; the dialog lists installed families.
  const QString drawn = QFontInfo(QFont(QStringLiteral("Arial"))).family();
  for (const bool pickAnother : {false, true}) {
    SCOPED_TRACE(pickAnother ? "another family chosen" : "OK at once");
    TFontInfo font;
    font.FontName = "Arial";
    font.Size = 13;
    QString shown;
    WhenOpen<QFontDialog>([&](QFontDialog& dialog) {
      shown = dialog.currentFont().family();
      if (pickAnother) dialog.setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 13));
      dialog.accept();
    });
    ASSERT_TRUE(ui_.FontDialog(font));
    EXPECT_EQ(shown, drawn);
    // OK without a change keeps the requested "Arial" rather than the substitute that was shown.
    // Choosing another family stores that family's name.
    EXPECT_EQ(font.FontName, pickAnother ? "DejaVu Serif" : "Arial");
    EXPECT_EQ(font.Size, 13);
  }
}

TEST_F(QtUiServices, AnEmptyListChoosesNothing) {
  TPGListFormModel model{"Caption", "Label", {}, {}, 0};
  // With no entries, accepting still reports no choice.
  WhenOpen<QDialog>([](QDialog& dialog) { dialog.accept(); });
  EXPECT_FALSE(ui_.ListForm(model));
}

// The cursor is counted. The false at the start is ignored, two trues need two falses (after the
// first false the cursor is still set), and the extra false at the end changes nothing. A services
// object destroyed while busy takes its cursor back with it.
TEST_F(QtUiServices, BusyCursorsAreBalanced) {
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ui_.SetBusy(false);  // not busy: nothing to take back
  ui_.SetBusy(true);
  ui_.SetBusy(true);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ui_.SetBusy(false);
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  ui_.SetBusy(false);
  ui_.SetBusy(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  {
    TQtUiServices forgetful;
    forgetful.SetBusy(true);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(QtUiServices, AProgressSaysWhereTheTaskIsAndItsCancelStopsIt) {
  SelectLanguage("German");
  const std::unique_ptr<IPGProgress> progress = ui_.BeginProgress("Als PDF exportieren");
  auto* qt = dynamic_cast<TQtProgress*>(progress.get());
  ASSERT_NE(qt, nullptr);
  QProgressDialog& dialog = qt->Dialog();
  // Update returns true while the user has not cancelled, and sets the label, value and maximum of
  // the dialog.
  EXPECT_TRUE(progress->Update(0, 40, "Seite 1 von 40"));
  EXPECT_TRUE(progress->Update(1, 40, "Seite 2 von 40"));
  EXPECT_EQ(dialog.windowTitle(), "Als PDF exportieren");
  EXPECT_EQ(dialog.labelText(), "Seite 2 von 40");
  EXPECT_EQ(dialog.value(), 1);
  EXPECT_EQ(dialog.maximum(), 40);
  auto* cancel = dialog.findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  // The cancel button takes the active language's caption, message 196, not Qt's own.
  EXPECT_EQ(cancel->text().toStdString(), LanguageMessage(196));
  cancel->click();
  EXPECT_FALSE(progress->Update(2, 40, "Seite 3 von 40")) << "the task is asked to stop";
}

TEST_F(QtUiServices, ClockAndRefusedAddresses) {
  // Now must pass a fixed lower bound, and OpenURL must refuse both an empty target and one that
  // does not parse.
  EXPECT_GT(ui_.Now(), 1600000000);
  EXPECT_FALSE(ui_.OpenURL(""));
  EXPECT_FALSE(ui_.OpenURL("http://exa mple.com/%zz"));
}

// Absolute paths become file URLs with spaces and '%' escaped. Relative ones are resolved against
// the current folder and cleaned, so "./" and "../" disappear, and '#' stays part of the path.
// Targets with a scheme are kept as given. Blank or unparseable targets give no URL.
TEST(QtUiServicesAddress, PlainPathsBecomeFileUrlsAndAddressesStay) {
  const QString here = QDir::currentPath();
  const auto fileUrl = [](const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); };
  const struct {
    const char* target;
    QString expected;  // empty: no address at all
  } cases[] = {
      {"/tmp/a b.pgf", QStringLiteral("file:///tmp/a%20b.pgf")},
      {"/tmp/100%.txt", QStringLiteral("file:///tmp/100%25.txt")},
      {"docs/readme.pgf", fileUrl(here + "/docs/readme.pgf")},
      {"./a#b.txt", fileUrl(here + "/a#b.txt")},
      {"../up.txt", fileUrl(QDir::cleanPath(here + "/../up.txt"))},
      {"https://example.com/a?b=c#d", QStringLiteral("https://example.com/a?b=c#d")},
      {"mailto:someone@example.com", QStringLiteral("mailto:someone@example.com")},
      {"file:///tmp/x.pgf", QStringLiteral("file:///tmp/x.pgf")},
      {"", QString()},
      {"   ", QString()},
      {"http://exa mple.com/%zz", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const QUrl url = DesktopUrlOf(c.target);
    // Either an invalid or an empty URL counts as no address.
    if (c.expected.isEmpty()) EXPECT_TRUE(!url.isValid() || url.isEmpty());
    else EXPECT_EQ(url.toString(QUrl::FullyEncoded), c.expected);
  }
}

}  // namespace
}  // namespace pagora
