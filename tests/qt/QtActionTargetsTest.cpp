// The order in which the windows' widgets are offered to actions as targets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "QtViewerWindow.h"
#include "editing/PagoraEdit.h"
#include "qt/QtActionTargets.h"

namespace pagora {
namespace {

// A window holding a line edit, an editor and a hidden line edit, in that child order.
class TTargetWindow {
public:
  // Children are created in the order line, editor, hidden, which sets the child order the tests
  // check. The window is shown and made active before any test sets focus in it.
  TTargetWindow() {
    auto* layout = new QVBoxLayout(&window_);
    line_ = new QLineEdit(&window_);
    editor_ = new TQtPagoraWidget(std::make_unique<TCustomPagoraEdit>(), &window_);
    editor_->Core().SetStyle(&style_);
    hidden_ = new QLineEdit(&window_);
    layout->addWidget(line_);
    layout->addWidget(editor_);
    layout->addWidget(hidden_);
    hidden_->hide();
    window_.resize(300, 200);
    window_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
    window_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  ~TTargetWindow() { delete editor_; }  // before the style sheet it uses
  TTargetWindow(const TTargetWindow&) = delete;
  TTargetWindow& operator=(const TTargetWindow&) = delete;

  QWidget& Window() { return window_; }
  QLineEdit& Line() { return *line_; }
  QLineEdit& Hidden() { return *hidden_; }
  TQtPagoraWidget& Editor() { return *editor_; }
  // processEvents lets the focus change take effect before it is checked. The ASSERT returns only
  // from Focus, not from the calling test.
  void Focus(QWidget& widget) {
    widget.setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &widget);
  }

private:
  test::TUnicodeStyle style_;
  QWidget window_;
  QLineEdit* line_ = nullptr;
  TQtPagoraWidget* editor_ = nullptr;
  QLineEdit* hidden_ = nullptr;
};

// Returns the position of widget in widgets, or -1 when it is not there.
qsizetype IndexOf(const std::vector<QWidget*>& widgets, const QWidget* widget) {
  const auto found = std::find(widgets.begin(), widgets.end(), widget);
  return found == widgets.end() ? -1 : found - widgets.begin();
}

// The expected order is the focused widget, then its window, then the window's visible widgets
// depth-first, each one before its children. Hidden widgets never appear.
TEST(QtActionTargets, FocusWindowThenEveryVisibleWidgetDepthFirst) {
  TTargetWindow w;
  TQtActionTargets targets;
  TCustomPagora* core = &w.Editor().Core();
  // first is the core expected in the first slot: the editor's core when the editor has focus, and
  // nullptr when the line edit does.
  const struct {
    const char* name;
    QWidget* focus;
    TCustomPagora* first;
  } cases[] = {
      {"focus in the editor", &w.Editor(), core},
      {"focus in the line edit", &w.Line(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.Focus(*c.focus);
    const std::vector<QWidget*> widgets = targets.CandidateWidgets();
    const std::vector<TCustomPagora*> cores = targets.Candidates();
    // At least four entries: the focused widget, the window, and the line edit and editor among
    // the window's widgets.
    ASSERT_GE(widgets.size(), 4u);
    // Candidates() runs parallel to CandidateWidgets(): entry i is the core offered by widget i,
    // or nullptr.
    ASSERT_EQ(cores.size(), widgets.size());
    EXPECT_EQ(widgets[0], c.focus);
    EXPECT_EQ(cores[0], c.first);
    EXPECT_EQ(widgets[1], &w.Window());
    EXPECT_EQ(cores[1], nullptr);
    // Then the window's widgets in child order, each before its own children.
    const qsizetype line = IndexOf({widgets.begin() + 2, widgets.end()}, &w.Line());
    const qsizetype editor = IndexOf({widgets.begin() + 2, widgets.end()}, &w.Editor());
    const qsizetype viewport = IndexOf({widgets.begin() + 2, widgets.end()}, w.Editor().viewport());
    EXPECT_EQ(line, 0);
    EXPECT_GT(editor, line);
    // The viewport is the editor's child, so it comes directly after the editor.
    EXPECT_EQ(viewport, editor + 1);
    // Adds 2 back to map the offset to a position in the full list.
    EXPECT_EQ(cores[2 + editor], core);
    EXPECT_EQ(IndexOf(widgets, &w.Hidden()), -1);
    // Only the editor's widgets offer its core.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      // A widget offers the editor's core when it is the editor itself or has the editor as its
      // focus proxy. Every other widget must offer nullptr.
      const bool ofEditor = widgets[i] == &w.Editor() || widgets[i]->focusProxy() == &w.Editor();
      EXPECT_EQ(cores[i] != nullptr, ofEditor) << i;
    }
  }
}

TEST(QtActionTargets, AWidgetWhoseFocusProxyIsAnEditorOffersItsCore) {
  TTargetWindow w;
  w.Line().setFocusProxy(&w.Editor());
  // CoreOf follows the focus proxy. It returns nullptr for an unrelated widget and for a null
  // pointer.
  EXPECT_EQ(TQtActionTargets::CoreOf(&w.Line()), &w.Editor().Core());
  EXPECT_EQ(TQtActionTargets::CoreOf(&w.Hidden()), nullptr);
  EXPECT_EQ(TQtActionTargets::CoreOf(nullptr), nullptr);
}

TEST(QtActionTargets, TheMainWindowFollowsAnotherActiveWindow) {
  TTargetWindow main;
  main.Focus(main.Editor());
  QWidget dialog;
  auto* field = new QLineEdit(&dialog);
  dialog.resize(100, 50);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  field->setFocus();
  QCoreApplication::processEvents();

  TQtActionTargets targets;
  // With no main window set, the list is the dialog's focused field, the dialog, and then the
  // dialog's only child, the field again.
  EXPECT_EQ(targets.CandidateWidgets(), (std::vector<QWidget*>{field, &dialog, field}));
  // The main window's entries follow the dialog's three entries, at positions 3 and 4.
  targets.SetMainWindow(&main.Editor());  // any widget of it names the window
  const std::vector<QWidget*> widgets = targets.CandidateWidgets();
  ASSERT_GT(widgets.size(), 5u);
  EXPECT_EQ(widgets[3], &main.Editor());  // the main window's focused widget
  EXPECT_EQ(widgets[4], &main.Window());
  // Position 3 is the main window's focused editor, so its core is offered there.
  EXPECT_EQ(targets.Candidates()[3], &main.Editor().Core());

  // The active main window is walked once.
  main.Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main.Window()));
  // Once the main window is the active window, the dialog drops out of the list and the main
  // window is not listed a second time.
  const std::vector<QWidget*> again = targets.CandidateWidgets();
  EXPECT_EQ(IndexOf(again, &dialog), -1);
  EXPECT_EQ(std::count(again.begin(), again.end(), &main.Window()), 1);
}

}  // namespace
}  // namespace pagora
