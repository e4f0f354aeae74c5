// Item classes an application adds that derive from none of the built-in object classes:
// line placement sizes them by their own size queries instead of assuming a rectangle item.
#include <gtest/gtest.h>

#include "layout/CPGFData.h"
#include "model/PGStyle.h"
#include "support/FakeCanvas.h"

namespace pagora {
namespace {

// Derives straight from the item base class, so layout can learn its size only from the overridden
// ContentWidth and ContentHeight and its full-line choice only from QueryTrait.
class BareItem : public TCustomPGItemInfo {
public:
  BareItem(int width, int height, bool fullLine) : width_(width), height_(height), fullLine_(fullLine) {
    // Set in the constructor, so the copies that CreateEmpty makes carry the same style number.
    StyleNo = -71;
  }
  [[nodiscard]] bool QueryTrait(TPGItemTrait trait) const override {
    // Claims full width only when the item was built as full-line; every other trait, and full
    // width for an inline item, falls to the base class answer.
    return (trait == pgitFullWidth && fullLine_) || TCustomPGItemInfo::QueryTrait(trait);
  }
  [[nodiscard]] int ContentWidth(const TPGStyle*) const override { return width_; }
  [[nodiscard]] int ContentHeight(const TPGStyle*) const override { return height_; }
  [[nodiscard]] std::unique_ptr<TCustomPGItemInfo> CreateEmpty(TCustomPGData*) const override {
    // The copy keeps the size and the full-line choice, so an empty clone lays out like the
    // original.
    return std::make_unique<BareItem>(width_, height_, fullLine_);
  }

private:
  int width_, height_;
  bool fullLine_;
};

struct Case {
  const char* name;
  bool fullLine;
  int paraNo;  // -1: inline after the text
};

class ForeignItemLayoutTest : public testing::TestWithParam<Case> {};

TEST_P(ForeignItemLayoutTest, TakesItsContentSize) {
  TPGStyle sheet;
  TPGDocumentSettings settings;
  settings.Style = &sheet;
  test::FakeCanvas canvas;
  TCustomPGFormattedData doc(&settings);
  doc.Canvas = &canvas;
  doc.Layout.AreaWidth = 400;
  doc.AppendText("text", 0, 0);
  // At 30 by 20 the item fits easily in the 400 px area, so its drawing item must take exactly
  // these sizes.
  auto item = std::make_unique<BareItem>(30, 20, GetParam().fullLine);
  item->ParaNo = GetParam().paraNo;
  doc.AppendItem("", std::move(item));
  doc.AppendText("after", 0, -1);
  doc.Format();
  // Item 1 is the foreign item, between "text" at 0 and "after" at 2.
  const int d = doc.FirstDrawItemOf(1);
  ASSERT_GE(d, 0);
  EXPECT_EQ(doc.DrawItem(d).Width, 30);
  EXPECT_EQ(doc.DrawItem(d).Height, 20);
  // Only the full-line kind opens a line of its own; the inline kind follows "text" on its line.
  EXPECT_EQ(doc.DrawItem(d).StartsLine, GetParam().fullLine);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ForeignItemLayoutTest,
                         testing::Values(Case{"Inline", false, -1}, Case{"FullLine", true, 0}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pagora
