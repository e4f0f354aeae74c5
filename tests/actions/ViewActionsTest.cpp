// The view actions: web layout turning the page view off and on with the print component's
// page, the zoom actions at and between their limits, and a page view that follows the paper.
#include <gtest/gtest.h>

#include "actions/ControlPanel.h"
#include "actions/ViewActions.h"
#include "editing/EditingTestSupport.h"
#include "printing/PGPrint.h"
#include "support/FakeActionTargets.h"
#include "support/FakePrinter.h"

namespace pagora {
namespace {

class ViewActions : public testing::Test {
protected:
  ViewActions() {
    ResetActionSettings();
    targets.List = {&f.editor};
    f.Load({"0:some text"});
  }
  ~ViewActions() override { ResetActionSettings(); }
  // Updates as the idle pass does, then runs when enabled; whether it ran.
  bool Run(TpgCustomAction& action) {
    action.Update(targets);
    return action.Enabled() && action.Execute(targets);
  }

  test::TEditorFixture f;
  test::FakeActionTargets targets;
  TPGActionList list;
  // A4 at 600 pixels per inch, all of it printable.
  test::FakePrinter printer{4961, 7016, 600};
  TPGPrint print{&printer};
};

TEST_F(ViewActions, WebLayoutTurnsThePageViewOffAndOnWithThePrintersPage) {
  auto& web = list.Add<TpgActionWebLayout>();
  web.Update(targets);
  EXPECT_FALSE(web.Enabled()) << "no page without a print component";

  ActionSettings().PGPrint = &print;
  ASSERT_TRUE(Run(web));
  ASSERT_TRUE(f.editor.PageView().On);
  // 210 mm at 96 pixels per inch, less 20 mm on either side.
  EXPECT_EQ(f.editor.PageView().PaperWidth, 794);
  EXPECT_EQ(f.editor.PageView().TextWidth(), 794 - 2 * 76);
  web.Update(targets);
  EXPECT_FALSE(web.Checked());

  // The paper changes (page setup): the view follows.
  print.LeftMarginMM = print.RightMarginMM = 30;
  RefreshPageView(f.editor);
  EXPECT_EQ(f.editor.PageView().LeftMargin, 113);

  ASSERT_TRUE(Run(web));
  EXPECT_FALSE(f.editor.PageView().On);
  web.Update(targets);
  EXPECT_TRUE(web.Checked());
  RefreshPageView(f.editor);
  EXPECT_FALSE(f.editor.PageView().On) << "the web layout stays";
}

TEST_F(ViewActions, ZoomStepsAndStopsAtItsLimits) {
  auto& in = list.Add<TpgActionZoomIn>();
  auto& out = list.Add<TpgActionZoomOut>();
  auto& actual = list.Add<TpgActionZoomActualSize>();
  actual.Update(targets);
  EXPECT_FALSE(actual.Enabled()) << "already at 100 %";
  ASSERT_TRUE(Run(in));
  EXPECT_EQ(f.editor.Zoom(), 110);
  ASSERT_TRUE(Run(actual));
  EXPECT_EQ(f.editor.Zoom(), 100);
  ASSERT_TRUE(Run(out));
  EXPECT_EQ(f.editor.Zoom(), 90);
  while (Run(out)) {
  }
  EXPECT_EQ(f.editor.Zoom(), TCustomPagora::kMinZoom);
  while (Run(in)) {
  }
  EXPECT_EQ(f.editor.Zoom(), TCustomPagora::kMaxZoom);
  EXPECT_EQ(f.host.CanvasPpi, 96 * 5);
}

}  // namespace
}  // namespace pagora
