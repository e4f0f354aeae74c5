// The file actions in a window, with the text style actions: a document written in several
// scripts, formatted, saved in every format the program writes, opened again into a new
// document, and compared; the file dialogs are the scripted services' (their filter lines are
// the ones the program would show).
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "QtActionWindow.h"
#include "actions/ControlPanel.h"
#include "actions/FileActions.h"
#include "actions/FileFilters.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/TextStyleActions.h"
#include "editing/EditScript.h"
#include "model/PGStyle.h"
#include "qt/QtActions.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

class QtFileActions : public ::testing::Test {
protected:
  QtFileActions() {
    RegisterLanguages();
    ResetActionSettings();
    SetUiServices(&ui_);
    for (TpgCustomAction* a : std::initializer_list<TpgCustomAction*>{
             &list_.Add<TpgActionNew>(), &list_.Add<TpgActionOpen>(), &list_.Add<TpgActionSave>(),
             &list_.Add<TpgActionSaveAs>(), &list_.Add<TpgActionFontBold>()})
      window_.Window().addAction(actions_.Bind(*a, &window_.Window()));
    LocalizeActions(list_);
    // As the word processor keeps them: documents carry their styles, since New and Open
    // delete the styles no document uses.
    window_.Edit().PGFOptions = TPGFOptions{pgfoSavePicturesBody, pgfoSaveTextStyles, pgfoSaveParaStyles,
                                            pgfoSaveDocProperties, pgfoLoadDocProperties};
  }
  ~QtFileActions() override {
    SetUiServices(nullptr);
    ResetActionSettings();
  }
  void Idle() {
    actions_.RequestUpdate();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  void Trigger(TpgCustomAction& action) {
    Idle();
    QAction* q = actions_.QtActionOf(action);
    ASSERT_TRUE(q->isEnabled()) << action.ClassName();
    q->trigger();
    Idle();
  }
  // The 1-based line of a format in the save dialog.
  static int SaveLine(TpgFileExportFilter format) {
    const TPGFilterList list = BuildExportFilterList(kAllSaveFilters, "");
    for (std::size_t i = 0; i < list.Codes.size(); ++i)
      if (list.Codes[i] == format) return static_cast<int>(i) + 1;
    return 0;
  }
  static int OpenLine(TpgFileImportFilter format) {
    const TPGFilterList list = BuildImportFilterList(kAllOpenFilters, "");
    for (std::size_t i = 0; i < list.Codes.size(); ++i)
      if (list.Codes[i] == format) return static_cast<int>(i) + 1;
    return 0;
  }

  test::TActionWindow window_;
  test::FakeUiServices ui_;
  TPGActionList list_;
  TQtActions actions_;
  QTemporaryDir dir_;
};

TEST_F(QtFileActions, WritesFormatsSavesInEveryFormatAndOpensItAgain) {
  auto& newDoc = *list_.Find<TpgActionNew>();
  auto& open = *list_.Find<TpgActionOpen>();
  auto& saveAs = *list_.Find<TpgActionSaveAs>();
  auto& bold = *list_.Find<TpgActionFontBold>();
  const std::string text = "Hello \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
  struct Case {
    const char* name;
    TpgFileExportFilter save;
    TpgFileImportFilter read;
    bool keepsBold;
  };
  const Case cases[] = {
      {"doc.pgf", ffePGF, ffiPGF, true},
      {"doc-utf8.txt", ffeTextUTF8, ffiTextAuto, false},
      {"doc-utf16.txt", ffeTextUnicode, ffiTextAuto, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.MessageAnswers = {TPGMessageResult::No};  // New: the changes of the last round are not saved
    Trigger(newDoc);
    ASSERT_TRUE(RunEditScript(window_.Edit(), "type " + text + "\nselect 0 1 0 6").Ok);
    Trigger(bold);
    const std::string path = dir_.filePath(c.name).toStdString();
    ASSERT_NE(SaveLine(c.save), 0);
    ui_.FileAnswers = {{true, path, SaveLine(c.save)}};
    ui_.MessageAnswers = {TPGMessageResult::Yes};  // yes, save text even though formatting goes
    Trigger(saveAs);
    EXPECT_FALSE(window_.Edit().Modified);
    ui_.MessageAnswers.clear();
    Trigger(newDoc);
    EXPECT_EQ(window_.Text(), "");
    ui_.FileAnswers = {{true, path, OpenLine(c.read)}};
    Trigger(open);
    for (const auto& m : ui_.Messages)
      if (m.Kind == TPGMessageKind::Error) ADD_FAILURE() << m.Caption << ": " << m.Text;
    ui_.Messages.clear();
    ASSERT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(ui_.OpenDialogs.size(), 1u);
    ui_.OpenDialogs.clear();
    EXPECT_EQ(window_.Text(), text);
    const TPGStyle& sheet = *window_.Edit().Style;
    EXPECT_EQ(sheet.TextStyles[window_.Data().ItemAt(0).StyleNo].Style.Contains(fsBold), c.keepsBold);
  }
}

}  // namespace
}  // namespace pagora
