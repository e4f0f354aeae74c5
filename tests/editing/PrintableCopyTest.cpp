// A printable copy formats an editor's items a second time, at its own width, without owning
// them: it follows every edit, never changes the items, and leaves live controls to the editor.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "EditingTestSupport.h"
#include "editing/EditScript.h"
#include "layout/CPGFData.h"
#include "model/ControlItem.h"
#include "model/DataOwner.h"
#include "platform/EmbeddedControl.h"
#include "platform/PagoraError.h"
#include "support/FakeCanvas.h"
#include "support/FakeGraphics.h"

namespace pagora {
namespace {

// Holds one layout's results so two can be compared: the defaulted equality compares all four
// fields member by member, so any difference in draw items, per-item link indices, jump positions
// or total height makes them unequal.
struct TCopySnapshot {
  std::vector<TPGDrawLineInfo> Items;
  std::vector<int> LinkIndex;
  std::vector<std::array<int, 4>> Jumps;
  int Height = 0;
  friend bool operator==(const TCopySnapshot&, const TCopySnapshot&) = default;
};

// Reads every draw item and every item's link index in order, and flattens each jump to its index,
// draw item and top-left corner.
TCopySnapshot Snapshot(const TCustomPGFormattedData& d) {
  TCopySnapshot s;
  for (int i = 0; i < d.DrawItemCount(); ++i) s.Items.push_back(d.DrawItem(i));
  for (int i = 0; i < d.CountItems(); ++i) s.LinkIndex.push_back(d.LinkIndexOf(i));
  for (const TPGJumpInfo& j : d.Jumps()) s.Jumps.push_back({j.JumpIndex, j.DrawItemNo, j.Left, j.Top});
  s.Height = d.DocumentHeight();
  return s;
}

class PrintableCopy : public testing::Test {
protected:
  // The settings member is declared before the copy, so its address is valid when the copy is
  // built; the style and canvas are set before anything is formatted.
  PrintableCopy() : copy(&settings) {
    settings.Style = &f.sheet;
    copy.Canvas = &canvas;
    copy.Layout.AreaWidth = 70;  // narrower than the editor: lines break elsewhere
    f.Load({"0:alpha beta gamma delta epsilon", "p1:8:link text|0: after", "*|2:zeta eta theta", "1:iota kappa"});
    auto control = std::make_unique<test::FakeControl>(40, 12);
    liveControl = control.get();
    f.Data().AppendControl("control", std::move(control), 0);
    // A control sized by a percentage of the area width is what lets the two layouts give it
    // different widths; the editor is formatted again so its layout includes the control before
    // the copy shares the items.
    static_cast<TPGControlItemInfo&>(f.Data().MutableItemAt(f.Data().CountItems() - 1)).WidthPercent = 50;
    f.Data().Format();
    copy.ShareItemsOf(&f.Data());
    copy.Format();
  }

  test::TEditorFixture f;
  TPGDocumentSettings settings;
  test::FakeCanvas canvas;
  TCustomPGFormattedData copy;
  IEmbeddedControl* liveControl = nullptr;
};

// Every step is checked in three ways: the copy's incremental update equals its own full format,
// formatting the copy leaves the editor's layout as it was, and both still hold the same number of
// items.
TEST_F(PrintableCopy, FollowsEveryEditAndEqualsAFullFormatOfItsOwn) {
  ASSERT_EQ(copy.CountItems(), f.Data().CountItems());
  EXPECT_NE(copy.DrawItemCount(), f.Data().DrawItemCount()) << "the copy breaks lines at its own width";
  const char* const steps[] = {
      "caret 0 7\ntype new words that wrap ",
      "key Enter",
      "key Backspace",
      "select 0 1 2 3\nbold",
      "selectall\ntype x",
      "undo",
      "redo",
      "undo\nundo\nundo",
      "caret 1 3\ntype \xD8\xA8\xD8\xAA\xD8\xAB",
      "pagebreak",
      "select 0 3 4 2\nkey Delete",
  };
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(RunEditScript(f.editor, step).Ok);
    const TCopySnapshot editor = Snapshot(f.Data());
    // The incremental result must be captured before the full Format below replaces it, or the
    // comparison would always pass.
    copy.FormatChanged();
    const TCopySnapshot incremental = Snapshot(copy);
    copy.Format();
    EXPECT_TRUE(incremental == Snapshot(copy));
    EXPECT_TRUE(editor == Snapshot(f.Data())) << "formatting the copy changed the editor's layout";
    EXPECT_EQ(copy.CountItems(), f.Data().CountItems());
  }
}

// At half of a 70-wide area the copy's control item is narrower than the editor's; the live
// control's own width is read before and after formatting the copy and must not change.
TEST_F(PrintableCopy, FitsControlsToItsOwnWidthAndLeavesTheLiveControlAlone) {
  const int n = f.Data().CountItems() - 1;
  const int liveWidth = liveControl->Width();
  const int editorWidth = f.Data().DrawItem(f.Data().FirstDrawItemOf(n)).Width;
  const int copyWidth = copy.DrawItem(copy.FirstDrawItemOf(n)).Width;
  EXPECT_LT(copyWidth, editorWidth);
  copy.Format();
  EXPECT_EQ(liveControl->Width(), liveWidth);
}

// Every call that would change or take the items throws, including sharing the copy with itself,
// and the editor's text is checked afterwards to be unchanged.
TEST_F(PrintableCopy, RefusesChangesAndFreesNothing) {
  const std::string text = f.Data().TextOf(0);
  EXPECT_THROW(copy.SetTextOf(0, "changed"), EPagoraError);
  EXPECT_THROW(copy.AppendText8("more", 0, 0), EPagoraError);
  EXPECT_THROW((void)copy.TakeItems(0, 1), EPagoraError);
  EXPECT_THROW(copy.ShareItemsOf(&copy), EPagoraError);
  EXPECT_EQ(f.Data().TextOf(0), text);
  // Clearing the copy ends the sharing; the editor keeps its items.
  const int count = f.Data().CountItems();
  copy.Clear();
  EXPECT_EQ(copy.CountItems(), 0);
  EXPECT_EQ(f.Data().CountItems(), count);
  EXPECT_FALSE(copy.IsFormatted());
}

// Destroying the source inside the inner scope must leave the copy empty, unformatted and without
// a source, and formatting it afterwards yields no draw items.
TEST(PrintableCopySource, GoingAwayEndsTheSharing) {
  TPGStyle sheet;
  TPGDocumentSettings settings;
  settings.Style = &sheet;
  test::FakeCanvas canvas;
  TCustomPGFormattedData copy(&settings);
  copy.Canvas = &canvas;
  {
    TCustomPGFormattedData source(&settings);
    source.Canvas = &canvas;
    source.AppendText8("shared text", 0, 0);
    source.AttachCheckpoint(0, {}, false, "here");
    copy.ShareItemsOf(&source);
    copy.Format();
    EXPECT_EQ(copy.CountItems(), 1);
    EXPECT_EQ(copy.CheckpointCount(), 1);
  }
  EXPECT_EQ(copy.SharedSource(), nullptr);
  EXPECT_EQ(copy.CountItems(), 0);
  EXPECT_EQ(copy.CheckpointCount(), 0);
  EXPECT_FALSE(copy.IsFormatted());
  copy.Format();
  EXPECT_EQ(copy.DrawItemCount(), 0);
}

}  // namespace
}  // namespace pagora
