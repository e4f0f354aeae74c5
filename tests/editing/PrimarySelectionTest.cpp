// The primary selection (X11's middle-click paste) on the fake host: a settled selection is
// offered as text once, by the mouse when its button goes up and by keys after a pause; a
// middle click pastes it as plain text where it points.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "EditingTestSupport.h"
#include "editing/EditScript.h"
#include "support/MemoryClipboard.h"

namespace pagora {
namespace {

using test::TEditorFixture;
using namespace std::string_view_literals;

class PrimarySelection : public testing::Test {
protected:
  PrimarySelection() { f.editor.SetClipboard(&clipboard); }

  // A window point on the caret's line, where the caret stands at item and offset.
  TPoint PointAt(int item, int offset) {
    TPGEditPGData& d = f.Data();
    d.SetCaret(item, offset);
    d.UpdateCaret(false, true);
    const TRect r = d.CaretRect();
    return {r.Left, r.Top + 2};
  }
  [[nodiscard]] bool Settling() const { return f.host.Timers.contains(kPrimarySelectionTimerId); }
  void Settle() {
    ASSERT_TRUE(Settling());
    f.editor.TimerFired(kPrimarySelectionTimerId);
  }

  TEditorFixture f;
  test::MemoryClipboard clipboard;
};

TEST_F(PrimarySelection, AMouseSelectionIsOfferedOnceWhenTheButtonGoesUp) {
  f.Load({"0:abcdef"});
  const TPoint from = PointAt(0, 2), to = PointAt(0, 5);
  f.editor.MouseDown(mbLeft, {ssLeft}, from.X, from.Y);
  for (int x = from.X; x <= to.X; ++x) f.editor.MouseMove({ssLeft}, x, to.Y);
  EXPECT_EQ(clipboard.PrimaryOffers, 0) << "not while the mouse is still selecting";
  EXPECT_FALSE(Settling());
  f.editor.MouseUp(mbLeft, {}, to.X, to.Y);
  EXPECT_EQ(clipboard.Primary, u"bcd");
  EXPECT_EQ(clipboard.PrimaryOffers, 1);
  EXPECT_FALSE(Settling());
  EXPECT_TRUE(clipboard.Formats.empty()) << "the clipboard itself is left alone";

  // A double click selects a word, offered when its button goes up.
  f.Load({"0:one two three"});
  const TPoint word = PointAt(0, 6);
  f.editor.MousePress(mbLeft, {ssLeft}, word.X, word.Y, 1000);
  f.editor.MouseUp(mbLeft, {}, word.X, word.Y);
  f.editor.MouseDoublePress(mbLeft, {ssLeft, ssDouble}, word.X, word.Y, 1100);
  f.editor.MouseUp(mbLeft, {}, word.X, word.Y);
  EXPECT_EQ(clipboard.Primary, u"two");
}

TEST_F(PrimarySelection, AKeyboardSelectionIsOfferedOnceWhenItSettles) {
  f.Load({"0:abcdef", "0:ghi"});
  ASSERT_TRUE(RunEditScript(f.editor, "caret 0 1").Ok);
  for (int i = 0; i < 3; ++i) (void)f.editor.KeyDown(VK_RIGHT, {ssShift});
  EXPECT_EQ(clipboard.PrimaryOffers, 0) << "each key only restarts the wait";
  Settle();
  EXPECT_EQ(clipboard.Primary, u"abc");
  EXPECT_EQ(clipboard.PrimaryOffers, 1);
  EXPECT_FALSE(Settling());

  // The same selection reported again is not made into text again.
  f.Data().UpdateCaret(false, true);
  if (Settling()) f.editor.TimerFired(kPrimarySelectionTimerId);
  EXPECT_EQ(clipboard.PrimaryOffers, 1);

  // Moving without Shift leaves nothing selected: the last offer stays, as on every desktop.
  (void)f.editor.KeyDown(VK_END, {});
  EXPECT_FALSE(Settling());
  EXPECT_EQ(clipboard.Primary, u"abc");

  (void)f.editor.KeyDown(VK_DOWN, {ssShift});
  Settle();
  EXPECT_EQ(clipboard.Primary, u"\r\nghi");
}

TEST_F(PrimarySelection, SelectAllIsOfferedOnceItSettles) {
  f.Load({"0:one", "0:two"});
  f.editor.SelectAll();
  Settle();
  EXPECT_EQ(clipboard.Primary, u"one\r\ntwo");
}

TEST_F(PrimarySelection, NothingIsOfferedWithoutAPrimarySelection) {
  clipboard.SupportsPrimary = false;
  f.Load({"0:abcdef"});
  ASSERT_TRUE(RunEditScript(f.editor, "caret 0 1").Ok);
  (void)f.editor.KeyDown(VK_RIGHT, {ssShift});
  EXPECT_FALSE(Settling());
  EXPECT_FALSE(f.editor.OfferPrimarySelection());
  EXPECT_EQ(clipboard.PrimaryOffers, 0);
}

struct TMiddleClickCase {
  const char* name;
  std::vector<std::string> doc;
  std::u16string_view primary;
  int item, offset;  // where the click points
  bool readOnly;
  const char* after;
};

class PrimarySelectionPaste : public PrimarySelection, public testing::WithParamInterface<TMiddleClickCase> {};

TEST_P(PrimarySelectionPaste, AMiddleClickPastesThePrimarySelectionWhereItPoints) {
  const TMiddleClickCase& c = GetParam();
  f.Load(c.doc);
  clipboard.Primary = std::u16string(c.primary);
  const TPoint at = PointAt(c.item, c.offset);
  ASSERT_TRUE(RunEditScript(f.editor, "select 0 1 0 2").Ok);  // the caret and a selection elsewhere
  f.editor.SetReadOnly(c.readOnly);
  const int beeps = f.host.Beeps;
  const std::string before = f.Describe();
  f.editor.MouseDown(mbMiddle, {ssMiddle}, at.X, at.Y);
  f.editor.MouseUp(mbMiddle, {}, at.X, at.Y);
  EXPECT_EQ(f.Describe(!c.readOnly), c.after);
  EXPECT_EQ(f.host.Beeps, beeps);
  EXPECT_TRUE(clipboard.Formats.empty()) << "the clipboard is not read";
  if (f.Describe() != before) {
    EXPECT_EQ(f.Data().UndoStack.Count(), 1) << "one step";
    f.editor.UndoLastGroup();
    EXPECT_EQ(f.Describe(), before);
  }
}

const TMiddleClickCase kMiddleClickCases[] = {
    {"AtThePoint", {"0:abcdef"}, u"XY", 0, 4, false, "0:abcXY^def"},
    {"InAnotherParagraph", {"0:abc", "0:def"}, u"XY", 1, 2, false, "0:abc\n0:dXY^ef"},
    {"LinesBecomeParagraphs", {"0:abcdef"}, u"one\ntwo", 0, 4, false, "0:abcone\n0:two^def"},
    {"OnlyUpToAZero", {"0:abcdef"}, u"X\0Y"sv, 0, 4, false, "0:abcX^def"},
    {"NothingToPaste", {"0:abcdef"}, u"", 0, 4, false, "0:a^bcdef"},
    {"ReadOnlyPastesNothing", {"0:abcdef"}, u"XY", 0, 4, true, "0:abcdef"},
};

INSTANTIATE_TEST_SUITE_P(Editor, PrimarySelectionPaste, testing::ValuesIn(kMiddleClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pagora
