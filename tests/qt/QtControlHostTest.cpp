// The widget as the host of a core it is given (a descendant's, as the editor's will be):
// text typed or composed reaches the core, and the caret the core places is drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "QtViewerWindow.h"
#include "platform/PagoraError.h"

namespace pagora {
namespace {

// This core records the plain text, the compositions and the commits that reach it. The
// using-declarations let the tests place and remove the caret directly.
class TTypingCore : public TCustomPagora {
public:
  std::u16string Typed, Committed;
  std::vector<std::u16string> Compositions;
  bool InputText(std::u16string_view text) override {
    Typed += text;
    return true;
  }
  void SetComposition(std::u16string_view text, int /*cursor*/) override { Compositions.emplace_back(text); }
  bool CommitComposition(std::u16string_view text) override {
    Committed += text;
    return true;
  }
  using TCustomPagora::PlaceCaret;
  using TCustomPagora::RemoveCaret;
};

class QtControlHost : public testing::Test {
protected:
  // The pointer is taken before ownership moves into the widget, and the style is set before the
  // widget gets the core. Waiting for an active window matters because the caret is drawn only
  // while the widget has the focus.
  QtControlHost() {
    auto owned = std::make_unique<TTypingCore>();
    core_ = owned.get();
    core_->SetStyle(&style_);
    widget_ = std::make_unique<TQtPagoraWidget>(std::move(owned));
    widget_->resize(200, 100);
    widget_->show();
    widget_->activateWindow();
    widget_->setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget_.get()));
  }

  // Declared before widget_, so it is destroyed after it.
  test::TUnicodeStyle style_;  // outlives the widget
  TTypingCore* core_ = nullptr;
  std::unique_ptr<TQtPagoraWidget> widget_;
};

TEST_F(QtControlHost, HostsTheCoreItIsGivenAndPassesItTypedAndCommittedText) {
  EXPECT_EQ(&widget_->Core(), core_);
  EXPECT_EQ(core_->Host(), widget_.get());
  QTest::keyClicks(widget_.get(), "ab");
  // A preedit with no commit reaches SetComposition, not InputText. The later commit with an empty
  // preedit then sends an empty composition, which is why two compositions are recorded.
  QInputMethodEvent composing(u"e"_qs, {});  // not committed yet: not text
  QApplication::sendEvent(widget_.get(), &composing);
  QInputMethodEvent committed;
  committed.setCommitString(u"\u00e9\u4e2d"_qs);
  QApplication::sendEvent(widget_.get(), &committed);
  EXPECT_EQ(core_->Typed, u"ab");
  EXPECT_EQ(core_->Committed, u"\u00e9\u4e2d");
  EXPECT_EQ(core_->Compositions, (std::vector<std::u16string>{u"e", u""}));  // the commit ended it
}

TEST_F(QtControlHost, DrawsTheCaretTheCorePlacesWhileFocusedAndTellsTheInputMethod) {
  ASSERT_TRUE(widget_->hasFocus());
  // Input methods stay disabled until the core places a caret.
  EXPECT_FALSE(widget_->testAttribute(Qt::WA_InputMethodEnabled));  // no caret, no text
  core_->PlaceCaret(Bounds(10, 5, 1, 16));
  EXPECT_EQ(widget_->DrawnCaret(), QRect(10, 5, 1, 16));
  EXPECT_TRUE(widget_->inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_EQ(widget_->inputMethodQuery(Qt::ImCursorRectangle).toRect(),
            QRect(10, 5, 1, 16).translated(widget_->viewport()->pos()));
  const QImage shown = widget_->viewport()->grab().toImage();
  // Row 12 falls inside the caret's rows 5 to 20, so column 10 shows the text colour and column 11
  // does not.
  EXPECT_EQ(shown.pixel(10, 12), widget_->palette().color(QPalette::Text).rgb());
  EXPECT_NE(shown.pixel(11, 12), shown.pixel(10, 12));  // one pixel wide

  widget_->clearFocus();
  EXPECT_TRUE(widget_->DrawnCaret().isEmpty());
  widget_->setFocus();
  EXPECT_EQ(widget_->DrawnCaret(), QRect(10, 5, 1, 16));
  core_->RemoveCaret();
  EXPECT_TRUE(widget_->DrawnCaret().isEmpty());
  EXPECT_FALSE(widget_->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(QtControlHostCore, AWidgetWithoutACoreIsRefused) {
  // A null core is rejected in the constructor with EPagoraError.
  EXPECT_THROW(TQtPagoraWidget(std::unique_ptr<TCustomPagora>()), EPagoraError);
}

}  // namespace
}  // namespace pagora
