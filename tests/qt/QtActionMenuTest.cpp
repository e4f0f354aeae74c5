// The editor's context menu: its entries by what lies at the caret, and its opening on the
// editor widget's request.
#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>

#include <string>

#include "QtActionWindow.h"
#include "QtTestActions.h"
#include "graphics/Pictures.h"
#include "qt/QtActionMenu.h"
#include "qt/QtActions.h"

namespace pagora {
namespace {

using test::TTestAction;

// The menu as text: captions, "-" for separators.
std::string Describe(const QMenu& menu) {
  // Joins the entries with single spaces, so a menu with no entries yields the empty string and a
  // separator shows as a lone "-" between captions.
  std::string text;
  for (const QAction* action : menu.actions()) {
    if (!text.empty()) text += ' ';
    text += action->isSeparator() ? "-" : action->text().toStdString();
  }
  return text;
}

// Nine actions, each named by its class name alone, captioned with that name and bound to a
// QAction owned by the test window. menu_ is declared last so that list_ and actions_ already
// exist when it is built from them.
class QtActionMenu : public ::testing::Test {
protected:
  QtActionMenu() {
    // Stand-ins for the real actions: the menu finds them by class name alone.
    for (const char* name :
         {"Cut", "Copy", "Paste", "FontEx", "Paragraph", "ParaList", "ItemProperties", "InsertHyperlink", "Undo"}) {
      auto& action = list_.Add<TTestAction>(std::string("TpgAction") + name);
      action.SetCaption(name);
      actions_.Bind(action, &window_.Window());
    }
  }

  test::TActionWindow window_{"Some text"};
  TPGActionList list_;
  TQtActions actions_;
  TQtActionMenu menu_{list_, actions_};
};

TEST_F(QtActionMenu, EntriesFollowWhatIsAtTheCaret) {
  window_.CaretAtEnd();
  // Before the first Rebuild the menu holds no entries at all.
  EXPECT_EQ(Describe(menu_.Menu()), "");
  menu_.Rebuild(&window_.Edit());
  // With the caret in plain text, neither ItemProperties nor Undo appears, and a separator stands
  // before InsertHyperlink.
  EXPECT_EQ(Describe(menu_.Menu()), "Cut Copy Paste FontEx Paragraph ParaList - InsertHyperlink");

  // Encodes a 4×4 green image as PNG in memory, so the editor receives real picture bytes to
  // insert at the caret.
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::green);
  QByteArray png;
  QBuffer buffer(&png);
  image.save(&buffer, "PNG");
  auto picture = std::make_unique<TBitmap>();
  ASSERT_TRUE(picture->LoadFromBytes({png.constData(), static_cast<std::size_t>(png.size())}));
  ASSERT_TRUE(window_.Edit().AddPictureAtCaret("", std::move(picture)));
  menu_.Rebuild(&window_.Edit());
  // With the picture at the caret, ItemProperties appears between two separators.
  EXPECT_EQ(Describe(menu_.Menu()), "Cut Copy Paste FontEx Paragraph ParaList - ItemProperties - InsertHyperlink");

  // Over a control that is no editor, and with entries the program has no QAction for.
  menu_.Rebuild(nullptr);
  // Without an editor, the menu gets the same entries as it does for plain text.
  EXPECT_EQ(Describe(menu_.Menu()), "Cut Copy Paste FontEx Paragraph ParaList - InsertHyperlink");
  TPGActionList partial;
  // This action is never bound, so it has no QAction. The expected "Cut" shows that it is dropped,
  // together with the separator that would have come before it.
  partial.Add<TTestAction>("TpgActionInsertHyperlink").SetCaption("Unbound");
  TTestAction& cut = partial.Add<TTestAction>("TpgActionCut");
  cut.SetCaption("Cut");
  actions_.Bind(cut, &window_.Window());
  TQtActionMenu partialMenu(partial, actions_);
  partialMenu.Rebuild(&window_.Edit());
  EXPECT_EQ(Describe(partialMenu.Menu()), "Cut");
}

TEST_F(QtActionMenu, TheEditorsRequestOpensItUpdated) {
  menu_.Attach(window_.Widget());
  // The static_cast holds because the fixture adds only TTestAction objects under these class
  // names.
  auto* cut = static_cast<TTestAction*>(list_.FindExactClass("TpgActionCut"));
  // When it is updated, Cut now disables itself. The disabled QAction checked below proves that
  // the menu updated its actions before it opened.
  cut->EnableOnUpdate = false;
  // A keyboard-style request at (5, 5) in widget coordinates, with the matching global position.
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), window_.Widget().mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&window_.Widget(), &request);
  EXPECT_TRUE(menu_.Menu().isVisible());
  EXPECT_EQ(Describe(menu_.Menu()), "Cut Copy Paste FontEx Paragraph ParaList - InsertHyperlink");
  EXPECT_GE(cut->Updates, 1);
  EXPECT_FALSE(actions_.QtActionOf(*cut)->isEnabled());
  // Closes the open menu so that it does not outlive the fixture.
  menu_.Menu().close();
}

}  // namespace
}  // namespace pagora
