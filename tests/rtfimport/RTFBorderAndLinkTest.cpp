// Border kinds to paragraph borders, and HYPERLINK field instructions.
#include <gtest/gtest.h>

#include "rtfimport/RTFBorderConversion.h"
#include "rtfimport/RTFHyperlinkField.h"

namespace pagora {
namespace {

// 1440 twips to the inch drawn at 96 pixels to the inch makes a twip 1/15 pixel: a 30-twip single
// side comes out 2 pixels wide, and the 300-twip hairline would give 20 but is expected at 1.
constexpr double kPixelsPerTwip = 96.0 / 1440.0;

TEST(RTFBorderConversionTest, KindsAndWidths) {
  struct Case {
    const char* name;
    int kind, width;
    bool farSide;
    TPGBorderStyle style;
    int lineWidth, inner;
  };
  // Each row gives the RTF border kind, its width in twips and whether the side is the far one,
  // then the expected style, line width and gap in pixels; a 5-twip single side is a third of a
  // pixel yet is expected at 1, and kind 99 falls back to single.
  const Case cases[] = {
      {"no border", 0, 30, false, pgbNone, 1, 0},
      {"single", 1, 30, false, pgbSingle, 2, 0},
      {"thick doubles the width", 2, 30, false, pgbSingle, 4, 0},
      {"hairline", 7, 300, false, pgbSingle, 1, 0},
      {"double", 4, 30, false, pgbDouble, 2, 3},
      {"triple", 11, 30, false, pgbTriple, 2, 3},
      {"thin-thick small gap, near side", 12, 60, false, pgbThickOutside, 2, 3},
      {"thin-thick small gap, far side", 12, 60, true, pgbThickInside, 2, 3},
      {"thick-thin small gap mirrors it", 13, 60, false, pgbThickInside, 3, 5},
      {"thick-thin large gap, far side", 19, 60, true, pgbThickOutside, 1, 5},
      {"a thin single side stays visible", 1, 5, false, pgbSingle, 1, 0},
      {"an unknown kind is single", 99, 15, false, pgbSingle, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPGConvertedBorder b = ConvertRTFBorder(c.kind, c.width, c.farSide, kPixelsPerTwip);
    EXPECT_EQ(b.Style, c.style);
    // A side with no border has no widths to compare.
    if (c.style == pgbNone) continue;
    EXPECT_EQ(b.Width, c.lineWidth);
    EXPECT_EQ(b.InternalWidth, c.inner);
  }
}

TEST(RTFHyperlinkFieldTest, Instructions) {
  struct Case {
    const char* name;
    const char* instruction;
    const char* basePath;
    bool isLink;
    const char* target;
    const char* hint;
  };
  // isLink false means no link is expected. The base path goes only onto a relative target: not
  // onto a place (\l gives "#part2"), nor onto an absolute path. HYPERLINKS must not be taken for
  // HYPERLINK.
  const Case cases[] = {
      {"quoted target", R"(HYPERLINK "http://a.org/x y")", "", true, "http://a.org/x y", ""},
      {"leading backslash, lower case, tool tip", R"(\hyperlink http://a.org \o "the tip")", "", true, "http://a.org",
       "the tip"},
      {"doubled backslashes", R"(HYPERLINK "C:\\docs\\a.rtf")", "/base/", true, "C:\\docs\\a.rtf", ""},
      {"relative target gets the base path", R"(HYPERLINK "b.html")", "http://a.org/", true, "http://a.org/b.html", ""},
      {"a place in the document", R"(HYPERLINK \l "part2")", "http://a.org/", true, "#part2", ""},
      {"another field", R"(PAGE \* MERGEFORMAT)", "", false, "", ""},
      {"a longer word", R"(HYPERLINKS x)", "", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto link = ParseHyperlinkField(c.instruction, c.basePath);
    // ASSERT ends the whole test at the first mismatch, so link is dereferenced only when it holds
    // a value.
    ASSERT_EQ(link.has_value(), c.isLink);
    if (!link) continue;
    EXPECT_EQ(link->Target, c.target);
    EXPECT_EQ(link->Hint, c.hint);
  }
}

}  // namespace
}  // namespace pagora
