// The page header and footer: the codes of their text, the date and time they show, and
// where and how they are drawn on a page's canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "actions/HeaderFooter.h"
#include "actions/UiServices.h"
#include "support/FakeCanvas.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

using test::FakeCanvas;

// 2026-12-13 14:05:00 UTC.
constexpr std::int64_t kFixedClock = 1797170700;

// Each case expands one text. The page shown is pageNo + firstPageNumber − 1, so page 3 starting
// at 5 gives 7, while &P, the count, stays 3. The INT_MAX case needs 2 + 2147483647 − 1 =
// 2147483648, which comes out only if that sum is not formed in int.
TEST(HeaderFooterCodes, ExpandAsTheTextSays) {
  struct Case {
    const char* what;
    const char* text;
    int pageNo, pageCount, firstPageNumber;
    const char* expanded;
  };
  const THFMoment now{"2026-12-13", "14:05"};
  // In "&-&p" the unknown "&-" is kept as two characters and scanning resumes at the next '&',
  // giving "&-2". In "&&&p" the first pair becomes one '&' and the remaining "&p" is the page
  // number.
  const Case cases[] = {
      {"the initial header", "- &p -", 1, 3, 1, "- 1 -"},
      {"the page number counts from the start number", "- &p -", 1, 3, 5, "- 5 -"},
      {"the count of pages is not shifted", "&p of &P", 1, 3, 5, "5 of 3"},
      {"later pages shift too", "&p/&P", 3, 3, 5, "7/3"},
      {"date and time", "&d &t", 1, 1, 1, "2026-12-13 14:05"},
      {"&& is one ampersand and starts no code", "&&p", 2, 3, 1, "&p"},
      {"an unknown code keeps both characters", "&x", 1, 1, 1, "&x"},
      {"an unknown code does not swallow the code after it", "&-&p", 2, 3, 1, "&-2"},
      {"one character after the last code", "Page &p.", 3, 3, 1, "Page 3."},
      {"a code at the very end", "Page &p", 3, 3, 1, "Page 3"},
      {"a lone ampersand at the end stays", "A &", 1, 1, 1, "A &"},
      {"three ampersands then a code", "&&&p", 2, 2, 1, "&2"},
      {"no codes", "Draft", 1, 1, 1, "Draft"},
      {"a start number at the top of the range does not wrap", "&p", 2, 2, INT_MAX, "2147483648"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandHeaderFooterCodes(c.text, c.pageNo, c.pageCount, c.firstPageNumber, now), c.expanded) << c.what;
}

// The local time zone set for one test, and put back.
class FixedTimeZone {
public:
  // Saves TZ only when it is set, so the destructor can tell an unset variable from an empty one.
  // It then calls tzset so the C library's local-time functions read the new zone.
  explicit FixedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // Restores the saved value, or unsets TZ if there was none, then calls tzset again; without
  // this, later tests would keep this test's zone.
  ~FixedTimeZone() {
    if (saved_) ::setenv("TZ", saved_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  // Not copyable, because each copy would restore TZ when destroyed.
  FixedTimeZone(const FixedTimeZone&) = delete;
  FixedTimeZone& operator=(const FixedTimeZone&) = delete;

private:
  std::optional<std::string> saved_;
};

// The services' clock is read in the local zone. With the zone set to UTC, the text equals the
// clock's own UTC time.
TEST(HeaderFooterCodes, DateAndTimeComeFromTheServicesClockInLocalTime) {
  const FixedTimeZone zone("UTC");
  test::FakeUiServices ui;
  ui.Clock = kFixedClock;
  SetUiServices(&ui);
  const THFMoment now = CurrentHFMoment();
  // Cleared straight after the read, before ui, which lives in this stack frame, goes out of
  // scope.
  SetUiServices(nullptr);
  EXPECT_EQ(now.Date, "2026-12-13");
  EXPECT_EQ(now.Time, "14:05");
}

// 14:05 UTC plus fourteen hours is 28:05, which is 04:05 on the following day, so both the date
// and the time differ from UTC.
TEST(HeaderFooterCodes, TheDefaultFormatsAreInLocalTime) {
  const FixedTimeZone zone("<+14>-14");  // fourteen hours east of UTC: already the next day
  EXPECT_EQ(IsoDate(kFixedClock), "2026-12-14");
  EXPECT_EQ(IsoTime(kFixedClock), "04:05");
}

// ---------------------------------------------------------------- drawing

// A 300 ppi canvas: Arial 10 pt is 42 pixels there; on the fake canvas "- 1 -" is then 95
// pixels wide and 51 high, and a twentieth of an inch is 15 pixels.
constexpr int kPpi = 300;
// The expected positions show the field order: left 100, top 400, right 1100, bottom 1400.
constexpr TRect kArea{100, 400, 1100, 1400};

THFInfo Record(const char* text, TAlignment alignment = taCenter, bool onFirstPage = true) {
  THFInfo record;
  record.Text = text;
  record.Alignment = alignment;
  record.PrintOnFirstPage = onFirstPage;
  return record;
}

// The texts drawn, as the fake canvas logs them.
std::vector<std::string> TextsDrawn(const FakeCanvas& canvas) {
  std::vector<std::string> texts;
  // Keeps only the lines that start with "text "; rfind from position 0 tests the prefix alone.
  for (const std::string& line : canvas.Log)
    if (line.rfind("text ", 0) == 0) texts.push_back(line);
  return texts;
}

// The area is 1000 wide and the text is 95 wide. Centred x = 100 + (1000 − 95) / 2 = 552 in
// integer division, and right-justified x = 1100 − 95 = 1005. Header y = 400 − 51 − 15 = 334, and
// footer y = 1400 + 15 = 1415.
TEST(HeaderFooterDrawing, OneLineAlignedInThePrintAreaATwentiethOfAnInchAwayFromIt) {
  struct Case {
    const char* what;
    TAlignment alignment;
    THFPlace place;
    const char* drawn;
  };
  const Case cases[] = {
      {"centred header: above the area by its height and the gap", taCenter, THFPlace::Top, "text 552,334 \"- 1 -\""},
      {"left header", taLeftJustify, THFPlace::Top, "text 100,334 \"- 1 -\""},
      {"right header ends at the area's right", taRightJustify, THFPlace::Top, "text 1005,334 \"- 1 -\""},
      {"centred footer: below the area by the gap", taCenter, THFPlace::Bottom, "text 552,1415 \"- 1 -\""},
  };
  for (const Case& c : cases) {
    FakeCanvas canvas(kPpi);
    DrawPageHeaderFooter(Record("- &p -", c.alignment), c.place, canvas, THFPage{1, 3, 1, {}}, kArea);
    EXPECT_EQ(TextsDrawn(canvas), std::vector<std::string>{c.drawn}) << c.what;
    // The ASSERT ends the case before front() could be read from an empty list. 10 pt at 300 ppi
    // is 10 × 300 / 72 ≈ 41.7 pixels, rounded to 42.
    ASSERT_FALSE(canvas.FontsSelected.empty());
    EXPECT_EQ(canvas.FontsSelected.front().Name, "Arial") << c.what;
    EXPECT_EQ(canvas.FontsSelected.front().PixelSize, 42) << c.what << ": 10 pt at the canvas's resolution";
  }
}

// The first-page flag matters only on page 1, so page 2 of the same record is drawn. When nothing
// is drawn, the Log must be empty: no font, colour or alignment is set either.
TEST(HeaderFooterDrawing, NothingForAnEmptyTextNorOnTheFirstPageWhenItIsLeftOut) {
  struct Case {
    const char* what;
    THFInfo record;
    int pageNo;
    bool drawn;
  };
  const Case cases[] = {
      {"empty text", Record(""), 2, false},
      {"first page left out", Record("- &p -", taCenter, false), 1, false},
      {"later pages of a record that leaves out the first", Record("- &p -", taCenter, false), 2, true},
      {"first page kept", Record("- &p -"), 1, true},
  };
  for (const Case& c : cases) {
    FakeCanvas canvas(kPpi);
    DrawPageHeaderFooter(c.record, THFPlace::Top, canvas, THFPage{c.pageNo, 3, 1, {}}, kArea);
    EXPECT_EQ(TextsDrawn(canvas).size(), c.drawn ? 1u : 0u) << c.what;
    if (!c.drawn) {
      EXPECT_TRUE(canvas.Log.empty()) << c.what << ": the canvas is not touched";
    }
  }
}

// The canvas starts in the state the page's own text left it: font, colour, alignment and extra
// character spacing.
TEST(HeaderFooterDrawing, LeavesTheCanvasAsThePageExpectsIt) {
  FakeCanvas canvas(kPpi);
  TFontSpec pageFont;
  pageFont.Name = "Courier New";
  pageFont.PixelSize = 20;
  canvas.SetFont(pageFont);
  canvas.SetTextColor(clRed);
  canvas.SetTextAlign(TA_LEFT);
  // Spacing left from the text of the page before must not widen the header.
  canvas.SetTextCharacterExtra(7);

  // Hebrew: read right to left, whatever the document's direction.
  DrawPageHeaderFooter(Record("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D &p"), THFPlace::Top, canvas, THFPage{1, 1, 1, {}},
                       kArea);
  const std::vector<std::string>& log = canvas.Log;
  // find_if gives the first text line, so the two find calls look only at the entries logged
  // before it.
  const auto text = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("text ", 0) == 0; });
  ASSERT_NE(text, log.end());
  EXPECT_NE(std::find(log.begin(), text, "align 256"), text) << "right-to-left reading before the text";
  EXPECT_NE(std::find(log.begin(), text, "extra 0"), text);

  // The header may change font, colour and alignment only for its own text; afterwards all three
  // must be back as they were set above.
  EXPECT_EQ(canvas.Font(), pageFont);
  EXPECT_EQ(canvas.TextColor(), clRed);
  EXPECT_EQ(canvas.TextAlignment(), TA_LEFT);
}

// Reset first, because these records are shared by the whole process and code run earlier may have
// changed them.
TEST(HeaderFooterRecords, StartAsTheProgramShowsThemFirst) {
  ResetPageHeaderFooter();
  const THFInfo& header = PageHeaderInfo();
  EXPECT_EQ(header.Text, "- &p -");
  EXPECT_EQ(header.Font.FontName, "Arial");
  EXPECT_EQ(header.Font.Size, 10);
  EXPECT_EQ(header.Alignment, taCenter);
  EXPECT_TRUE(header.PrintOnFirstPage);
  EXPECT_EQ(PageFooterInfo().Text, "");
}

}  // namespace
}  // namespace pagora
