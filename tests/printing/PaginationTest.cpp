// Pagination of an editor's document on a fake printer: where pages break, what each page
// draws, copies and collation, and the editor left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editing/EditingTestSupport.h"
#include "model/PictureItems.h"
#include "platform/PagoraError.h"
#include "printing/PGPrint.h"
#include "support/FakeGraphics.h"
#include "support/FakePrinter.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

using test::FakePrinter;
using test::TEditorFixture;

// Arial 10 pt lines on the fake canvas at 96 ppi.
constexpr int kLine = 16;

// Paragraph styles added to the fixture's sheet.
struct TParaStyles {
  // Indexes into the fixture sheet's ParaStyles. The constructor assigns them through
  // AddParaStyle.
  int KeepTogether = 0, KeepWithNext = 0, Both = 0;
};

// Prints on a fake printer 600 px wide with no margins on either the editor or the print side. A
// page then holds exactly the lines its height allows at kLine pixels each, which lets expected
// page starts be counted in lines.
class PaginationTest : public testing::Test {
protected:
  PaginationTest() : printer(600, 10 * kLine) {
    f.editor.TopMargin = 0;
    f.editor.BottomMargin = 0;
    // The new styles are appended after the sheet's existing ones, so their indexes follow the
    // sheet's prior count.
    styles.KeepTogether = AddParaStyle({pgpaoKeepLinesTogether});
    styles.KeepWithNext = AddParaStyle({pgpaoKeepWithNext});
    styles.Both = AddParaStyle({pgpaoKeepLinesTogether, pgpaoKeepWithNext});
    // With zero print margins the print area is the whole page, which is what PageStarts relies on
    // to make linesPerPage lines fit.
    print.LeftMarginMM = print.RightMarginMM = print.TopMarginMM = print.BottomMarginMM = 0;
  }

  int AddParaStyle(TPGParaOptions options) {
    // The count before Add is the new style's index. For example, a sheet holding one style gives
    // the new one index 1.
    const int n = f.sheet.ParaStyles.Count();
    f.sheet.ParaStyles.Add().Options = options;
    return n;
  }

  // Paragraphs of n lines: the first line starts the paragraph, the others follow line breaks.
  static std::vector<std::string> Para(int lines, int paraStyle = 0, bool pageBreak = false) {
    std::vector<std::string> out;
    for (int k = 0; k < lines; ++k) {
      // Only the first line carries the optional "^" page-break mark and the "p<style>:" prefix,
      // and the rest start with ">". For example, Para(2, 1, true) gives {"^p1:0:line0",
      // ">0:line1"}.
      std::string line = k == 0 ? (pageBreak ? "^" : "") + ("p" + std::to_string(paraStyle) + ":") : ">";
      out.push_back(line + "0:line" + std::to_string(k));
    }
    return out;
  }

  // Formats with a page of the given number of lines; the first item of every page.
  std::vector<int> PageStarts(const std::vector<std::vector<std::string>>& paras, int linesPerPage) {
    std::vector<std::string> lines;
    for (const auto& p : paras) lines.insert(lines.end(), p.begin(), p.end());
    f.Load(lines);
    // Paper and page heights are set together, so with zero margins a page holds exactly
    // linesPerPage lines.
    printer.Geometry_.PaperHeight = printer.Geometry_.PageHeight = linesPerPage * kLine;
    print.AssignSource(f.editor);
    EXPECT_TRUE(print.FormatPages());
    std::vector<int> starts;
    // Pages are numbered from 1.
    for (int p = 1; p <= print.PageCount(); ++p) starts.push_back(print.GetPageStart(p).ItemNo);
    return starts;
  }

  // A picture of that height in a paragraph of its own at the end.
  void AppendPictureParagraph(int height, int minHeightOnPage) {
    f.Data().AppendPicture("picture", std::make_unique<test::FakeGraphic>(50, height), 0);
    // The picture is the last item, and the cast throws std::bad_cast if that item is not a
    // graphic.
    auto& picture = dynamic_cast<TPGGraphicItemInfo&>(f.Data().MutableItemAt(f.Data().CountItems() - 1));
    // Clearing the flags and spacing keeps the picture's height close to the requested one, give
    // or take its frame.
    picture.SetFlags({});
    picture.SetSpacing(0);
    picture.MinHeightOnPage = minHeightOnPage;
  }

  TEditorFixture f;
  TParaStyles styles;
  FakePrinter printer;
  TPGPrint print{&printer};
};

TEST_F(PaginationTest, PagesBreakWhereKeptParagraphsAndPageBreaksAsk) {
  // Items are lines: paragraph k's lines follow one another.
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> paras;
    int linesPerPage;
    std::vector<int> starts;
  };
  // A copy, so the case list can name the style indexes briefly.
  const TParaStyles s = styles;
  const std::vector<Case> cases = {
      {"plain lines fill each page", {Para(4), Para(4), Para(4)}, 5, {0, 5, 10}},
      {"a kept-together paragraph that does not fit moves whole",
       {Para(4), Para(4, s.KeepTogether), Para(4)},
       6,
       {0, 4, 10}},
      {"a kept-together paragraph starting the page is cut where the page ends",
       {Para(10, s.KeepTogether)},
       4,
       {0, 4, 8}},
      {"the last line of a paragraph kept with the next goes with it", {Para(4, s.KeepWithNext), Para(2)}, 4, {0, 3}},
      {"a kept paragraph kept with the next goes whole", {Para(2), Para(3, s.Both), Para(3)}, 5, {0, 2, 7}},
      {"a chain of paragraphs kept with the next moves together",
       {Para(3), Para(1, s.KeepWithNext), Para(1, s.KeepWithNext), Para(3)},
       5,
       {0, 3}},
      {"a chain reaching the page's start breaks at the next paragraph", {Para(4, s.Both), Para(2)}, 4, {0, 4}},
      {"a page break starts a page with room left", {Para(2), Para(2, 0, true), Para(1)}, 10, {0, 2}},
      {"a page break on the first item adds no empty page", {Para(2, 0, true), Para(2)}, 10, {0}},
      {"a page break on a page's first item adds no empty page", {Para(3), Para(2, 0, true)}, 3, {0, 3}},
  };
  // PageStarts reloads the fixture each time, so no case sees another's items.
  for (const Case& c : cases) EXPECT_EQ(PageStarts(c.paras, c.linesPerPage), c.starts) << c.what;
}

TEST_F(PaginationTest, LinesAreSixteenPixelsAtTheScreenResolution) {
  PageStarts({Para(2)}, 10);
  ASSERT_GT(print.Data().DrawItemCount(), 0);
  // The first two draw items are consecutive lines of one paragraph, so their tops differ by one
  // line.
  EXPECT_EQ(print.Data().DrawItem(1).Top - print.Data().DrawItem(0).Top, kLine);
}

// The items are "before", the empty line, "after" and the picture at index 3, which is 40 lines
// tall on a 10-line page. Exactly one page may start at item 3, so the picture is neither repeated
// nor left hanging without the pages moving on.
TEST_F(PaginationTest, APictureTallerThanThePageStillAdvancesThePagination) {
  f.Load({"0:before", "0:", "0:after"});
  AppendPictureParagraph(40 * kLine, 0);
  print.AssignSource(f.editor);
  ASSERT_TRUE(print.FormatPages());
  // The picture paragraph holds its empty line; the picture stands on a page of its own.
  std::vector<int> starts;
  for (int p = 1; p <= print.PageCount(); ++p) starts.push_back(print.GetPageStart(p).ItemNo);
  ASSERT_GE(print.PageCount(), 2);
  EXPECT_EQ(starts.back(), 3);
  EXPECT_EQ(std::count(starts.begin(), starts.end(), 3), 1);
}

TEST_F(PaginationTest, APictureWithALeastHeightIsCutOnlyWhereBothSidesKeepIt) {
  // Ten lines per page; the picture is 6 lines high (plus its frame), at least 2 per page.
  struct Case {
    int linesBefore;
    std::vector<int> partsPerPage;  // StartPart of each page
  };
  // StartPart of each page, with ten lines per page and a picture at least two lines per page.
  // With 2 lines before, everything fits on one page. With 6 lines before, the picture is cut and
  // page 2 starts at part 2. With 9 lines before, only one line is left, below the least height of
  // two, so page 2 starts at part 1 instead.
  for (const Case& c : {Case{2, {0}}, Case{6, {0, 2}}, Case{9, {0, 1}}}) {
    std::vector<std::string> lines;
    for (int k = 0; k < c.linesBefore; ++k) lines.push_back("0:line");
    f.Load(lines);
    AppendPictureParagraph(6 * kLine, 2 * kLine);
    print.AssignSource(f.editor);
    ASSERT_TRUE(print.FormatPages());
    std::vector<int> parts;
    for (const TPGPageInfo& page : print.Pages()) parts.push_back(page.StartPart);
    EXPECT_EQ(parts, c.partsPerPage) << c.linesBefore << " lines before";
  }
}

// An emptied document still formats successfully. It reports only the starting step and no pages.
TEST_F(PaginationTest, AnEmptyDocumentHasNoPagesAndOnlyStartsFormatting) {
  f.Data().Clear();
  print.AssignSource(f.editor);
  std::vector<std::pair<int, TPGPrintingStep>> events;
  print.OnFormatting = [&](TCustomPGPrint&, int pages, TPGPrintingStep step) { events.emplace_back(pages, step); };
  EXPECT_TRUE(print.FormatPages());
  EXPECT_EQ(print.PageCount(), 0);
  EXPECT_EQ(events, (std::vector<std::pair<int, TPGPrintingStep>>{{0, pgpsStarting}}));
}

TEST_F(PaginationTest, FormattingReportsEveryPageAndCounts) {
  std::vector<std::pair<int, TPGPrintingStep>> events;
  print.OnFormatting = [&](TCustomPGPrint&, int pages, TPGPrintingStep step) { events.emplace_back(pages, step); };
  // Twelve lines at five per page give three pages. The expected sequence reports counts 0, 2 and
  // 3 on the proceeding steps, then 3 when finished.
  PageStarts({Para(12)}, 5);
  EXPECT_EQ(events,
            (std::vector<std::pair<int, TPGPrintingStep>>{
                {0, pgpsStarting}, {0, pgpsProceeding}, {2, pgpsProceeding}, {3, pgpsProceeding}, {3, pgpsFinished}}));
  const int number = print.FormattingNumber();
  print.FormatPages();
  // Each FormatPages call increments the formatting number by one.
  EXPECT_EQ(print.FormattingNumber(), number + 1);
}

TEST_F(PaginationTest, WithoutAPrinterThereAreNoPages) {
  // With the fake printer unavailable, formatting fails and leaves zero pages.
  printer.Available_ = false;
  f.Load({"0:text"});
  print.AssignSource(f.editor);
  EXPECT_FALSE(print.FormatPages());
  EXPECT_EQ(print.PageCount(), 0);
}

TEST_F(PaginationTest, TheLastPageHeightIsWhatItsLinesUse) {
  PageStarts({Para(7)}, 5);
  // Twelve lines would fill pages fully, but seven at five per page leave two lines on the last
  // page, which is 32 px.
  EXPECT_EQ(print.LastPageHeight(), 2 * kLine);
}

TEST_F(PaginationTest, MirroredMarginsSwapOnEvenPages) {
  print.LeftMarginMM = 20;
  print.RightMarginMM = 30;
  print.MirrorMargins = true;
  printer.Geometry_.PaperWidth = printer.Geometry_.PageWidth = 800;
  PageStarts({Para(12)}, 5);
  ASSERT_GE(print.PageCount(), 2);
  // 20 mm and 30 mm at 96 ppi.
  EXPECT_EQ(print.PrintAreaRect(1).Left, 76);
  EXPECT_EQ(print.PrintAreaRect(2).Left, 113);
  EXPECT_EQ(print.PrintAreaRect(3).Left, 76);
  EXPECT_EQ(print.PrintAreaRect(1).Width(), print.PrintAreaRect(2).Width());
}

TEST_F(PaginationTest, MarginsComeFromMillimetresAndThePrintersOffsets) {
  // A 600 ppi sheet whose printable area starts 50 px in and ends 70 px before the edges.
  FakePrinter offsetPrinter(4960, 7016, 600);
  // Offsets are 50 and 60 px, and the printable size is 120 and 140 px smaller than the paper, so
  // 70 and 80 px are cut off on the right and at the bottom.
  offsetPrinter.Geometry_ = {600, 600, 50, 60, 4960, 7016, 4960 - 120, 7016 - 140};
  print.SetPrinter(&offsetPrinter);
  print.LeftMarginMM = print.RightMarginMM = print.TopMarginMM = print.BottomMarginMM = 20;
  f.Load({"0:text"});
  print.AssignSource(f.editor);
  ASSERT_TRUE(print.FormatPages());
  const TCustomMainPtblPGData& d = print.Data();
  // 20 × 600 / 25.4 ≈ 472.4, which rounds to 472.
  const int mm20 = 472;  // 20 mm at 600 ppi
  // Margins are measured from the paper's edge, so the printer's unprintable strip is subtracted.
  // Left is 472 − 50 = 422, right is 472 − 70 = 402 and bottom is 472 − 80 = 392. The area width
  // is then 4840 − 422 − 402 = 4016.
  EXPECT_EQ(d.LeftPx, mm20 - 50);
  EXPECT_EQ(d.TopPx, mm20 - 60);
  EXPECT_EQ(d.RightPx, mm20 + 50 + (4960 - 120) - 4960);
  EXPECT_EQ(d.BottomPx, mm20 + 60 + (7016 - 140) - 7016);
  EXPECT_EQ(d.PrintAreaWidth, 4960 - 120 - d.LeftPx - d.RightPx);
  // The page is formatted at the printer's resolution.
  EXPECT_EQ(d.DeviceScale().DevicePpiY, 600);
  // At 600 ppi one line is taller than six 96-ppi lines.
  EXPECT_GT(d.DrawItem(0).Height, 6 * kLine);
}

TEST_F(PaginationTest, CopiesAreCollatedWhenThePrinterDoesNotMakeThem) {
  struct Case {
    bool collate, printerCopies;
    std::vector<int> order;
    int copiesAtPrint;
  };
  PageStarts({Para(12)}, 5);
  // Three copies of pages 1 and 2. When the printer cannot make copies, the pages are sent three
  // times, interleaved if collated and grouped by page if not. When it can, each page is sent once
  // and the printer's copy count is 3 during the job.
  for (const Case& c : {Case{true, false, {1, 2, 1, 2, 1, 2}, 1}, Case{false, false, {1, 1, 1, 2, 2, 2}, 1},
                        Case{true, true, {1, 2}, 3}}) {
    printer.MakesCopies = c.printerCopies;
    std::vector<int> order;
    print.OnSendingToPrinter = [&](TCustomPGPrint&, int page, TPGPrintingStep step) {
      if (step == pgpsProceeding) order.push_back(page);
    };
    EXPECT_TRUE(print.PrintPages(1, 2, "Report", 3, c.collate));
    EXPECT_EQ(order, c.order) << c.collate << c.printerCopies;
    EXPECT_EQ(printer.PagesSent, static_cast<int>(c.order.size()));
    EXPECT_EQ(printer.CopiesAtPrint, c.copiesAtPrint);
    EXPECT_EQ(printer.Copies(), 1) << "the printer's copy count is restored";
    EXPECT_EQ(printer.Title, "Report");
  }
}

TEST_F(PaginationTest, PrintingReportsAFailedJobAndDoesNothingForAnEmptyRange) {
  PageStarts({Para(3)}, 5);
  const int jobs = printer.Jobs;
  // A range whose first page is after its last succeeds without starting a job.
  EXPECT_TRUE(print.PrintPages(2, 1, "none", 1, true));
  EXPECT_EQ(printer.Jobs, jobs);
  printer.FailJob = true;
  // A job the fake printer fails makes the whole print report failure.
  EXPECT_FALSE(print.PrintAll("failing", 1, true));
}

TEST_F(PaginationTest, AbortingStopsAfterThePageAndDropsTheJob) {
  struct Case {
    const char* what;
    TPGPrintingStep abortAt;
    int abortAfterPage;  // with pgpsProceeding
    std::vector<int> pagesDrawn;
    int jobs;  // jobs begun
  };
  PageStarts({Para(12)}, 5);
  ASSERT_EQ(print.PageCount(), 3);
  // Aborting while proceeding stops after that page's drawing. Aborting at the start draws nothing
  // and begins no job. Either way the finished step is still reported.
  const Case cases[] = {
      {"after page 2", pgpsProceeding, 2, {1, 2}, 1},
      {"after the last page", pgpsProceeding, 3, {1, 2, 3}, 1},
      {"while starting", pgpsStarting, 0, {}, 0},
  };
  for (const Case& c : cases) {
    const int jobsBefore = printer.Jobs;
    std::vector<int> drawn;
    bool finished = false;
    print.OnSendingToPrinter = [&](TCustomPGPrint&, int page, TPGPrintingStep step) {
      if (step == pgpsProceeding) drawn.push_back(page);
      if (step == pgpsFinished) finished = true;
      // Aborts on the case's step, and for the proceeding step only on the chosen page.
      if (step == c.abortAt && (step != pgpsProceeding || page == c.abortAfterPage)) print.Abort();
    };
    EXPECT_FALSE(print.PrintAll("Report", 1, true)) << c.what;
    EXPECT_TRUE(print.Aborted()) << c.what;
    EXPECT_EQ(drawn, c.pagesDrawn) << c.what;
    EXPECT_TRUE(finished) << c.what << ": the end is told as always";
    EXPECT_EQ(printer.Jobs - jobsBefore, c.jobs) << c.what;
    if (c.jobs > 0) {
      EXPECT_TRUE(printer.Aborted) << c.what;
      EXPECT_FALSE(printer.Ended) << c.what << ": a stopped job is not finished as a whole one";
    }
  }
  // The next printing starts afresh.
  print.OnSendingToPrinter = nullptr;
  EXPECT_TRUE(print.PrintAll("Report", 1, true));
  EXPECT_FALSE(print.Aborted());
  EXPECT_TRUE(printer.Ended);
}

// The text drawn on a page, in drawing order.
std::vector<std::string> TextsDrawn(const test::FakeCanvas& canvas) {
  std::vector<std::string> texts;
  for (const std::string& line : canvas.Log)
    if (line.rfind("text ", 0) == 0) texts.push_back(line);
  return texts;
}

TEST_F(PaginationTest, APageDrawsItsOwnLinesFromTheTopOfThePrintArea) {
  // 10 × 96 / 25.4 ≈ 37.8, which rounds to 38. The first line on the page is drawn at that y,
  // since the page's own offset is not added.
  print.TopMarginMM = 10;  // 38 px at 96 ppi
  PageStarts({Para(12)}, 8);
  ASSERT_GE(print.PageCount(), 2);
  test::FakeCanvas canvas;
  print.DrawPage(2, canvas, false, false);
  const std::vector<std::string> texts = TextsDrawn(canvas);
  const TPGPageItemRange range = print.Data().PageItemRange(2);
  // Twelve lines at eight per page make page 2 draw exactly the items in its range, one text entry
  // per line item.
  ASSERT_EQ(static_cast<int>(texts.size()), range.LastItem - range.FirstItem + 1);
  EXPECT_NE(texts.front().find("line" + std::to_string(range.FirstItem)), std::string::npos) << texts.front();
  EXPECT_NE(texts.front().find(",38 "), std::string::npos) << texts.front();
  // Nothing is drawn for pages that do not exist.
  test::FakeCanvas none;
  // Page 0 and the page after the last are out of range and draw nothing.
  print.DrawPage(0, none, false, false);
  print.DrawPage(print.PageCount() + 1, none, false, false);
  EXPECT_TRUE(TextsDrawn(none).empty());
}

TEST_F(PaginationTest, PagesHookTheirDecorationAroundTheContent) {
  PageStarts({Para(12)}, 5);
  std::vector<std::string> calls;
  print.OnPagePrepaint = [&](TCustomPGPrint&, int page, ICanvas&, bool preview, const TRect& pageRect,
                             const TRect& area) {
    calls.push_back("pre " + std::to_string(page) + (preview ? " preview " : " ") + std::to_string(pageRect.Width()) +
                    "x" + std::to_string(pageRect.Height()) + " " + std::to_string(area.Height()));
  };
  print.OnPagePostpaint = [&](TCustomPGPrint&, int page, ICanvas&, bool, const TRect&, const TRect&) {
    calls.push_back("post " + std::to_string(page));
  };
  test::FakeCanvas canvas;
  // The last argument sets the preview flag. Page 2 is 600 by 5 × 16 = 80 px, and the print area
  // is also 80 px tall because the margins are zero.
  print.DrawPage(2, canvas, false, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"pre 2 preview 600x80 80", "post 2"}));
}

TEST_F(PaginationTest, DrawingWithoutAStyleSheetIsAnError) {
  PageStarts({Para(2)}, 5);
  // The sheet is removed and the source assigned again, so drawing must find no sheet.
  f.editor.SetStyle(nullptr);
  print.AssignSource(f.editor);
  test::FakeCanvas canvas;
  EXPECT_THROW(print.Data().DrawPage(1, TPGPageDrawing(canvas)), EPagoraError);
}

TEST_F(PaginationTest, ThePrintCopyLeavesTheEditorAndFollowsItsEdits) {
  f.Load({"0:first paragraph", "0:second paragraph", "0:third"});
  f.editor.Format();
  test::CaretAtChar(f.Data(), 3);
  const int items = f.Data().CountItems();
  std::vector<TPGDrawLineInfo> before;
  for (int d = 0; d < f.Data().DrawItemCount(); ++d) before.push_back(f.Data().DrawItem(d));
  int anchorDraw = 0, anchorOffset = 0, endDraw = 0, endOffset = 0;
  f.Data().GetSelectionBounds(anchorDraw, anchorOffset, endDraw, endOffset);

  // Pagination on a 600-ppi printer, checked against the editor's state captured above.
  FakePrinter fine(4960, 7016, 600);
  print.SetPrinter(&fine);
  print.AssignSource(f.editor);
  ASSERT_TRUE(print.FormatPages());
  EXPECT_EQ(print.PageCount(), 1);

  // The editor's layout and caret are its own.
  std::vector<TPGDrawLineInfo> after;
  for (int d = 0; d < f.Data().DrawItemCount(); ++d) after.push_back(f.Data().DrawItem(d));
  EXPECT_EQ(after, before);
  int a1 = 0, o1 = 0, e1 = 0, eo1 = 0;
  f.Data().GetSelectionBounds(a1, o1, e1, eo1);
  EXPECT_EQ(std::vector<int>({a1, o1, e1, eo1}), std::vector<int>({anchorDraw, anchorOffset, endDraw, endOffset}));
  // The editor keeps its own 96-ppi scale, since pagination formats a copy.
  EXPECT_EQ(f.Data().DeviceScale().DevicePpiY, 96);

  // An edit makes the pages stale; drawing paginates again instead of reading old items.
  f.editor.SelectAll();
  // Deleting everything marks the copy stale. The next DrawPage repaginates, clearing the flag,
  // and after undo the three paragraphs are drawn again.
  f.editor.DeleteSelected();
  EXPECT_TRUE(print.SourceChanged());
  test::FakeCanvas canvas;
  print.DrawPage(1, canvas, false, false);
  EXPECT_FALSE(print.SourceChanged());
  f.editor.UndoLastGroup();
  EXPECT_EQ(f.Data().CountItems(), items);
  canvas.Log.clear();
  print.DrawPage(1, canvas, false, false);
  EXPECT_EQ(print.Data().CountItems(), items);
  const std::vector<std::string> texts = TextsDrawn(canvas);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[2].find("third"), std::string::npos);
}

// The sheet used for formatting is swapped out and destroyed. Drawing must rebuild the pages with
// the editor's current sheet, and it still draws the one line.
TEST_F(PaginationTest, PagesOfAStyleSheetTheEditorDroppedAreMadeAgainBeforeDrawing) {
  f.Load({"0:text"});
  auto other = std::make_unique<TPGStyle>();
  f.editor.SetStyle(other.get());
  print.AssignSource(f.editor);
  ASSERT_TRUE(print.FormatPages());
  f.editor.SetStyle(&f.sheet);
  other.reset();
  test::FakeCanvas canvas;
  print.DrawPage(1, canvas, false, false);
  EXPECT_EQ(TextsDrawn(canvas).size(), 1u);
}

// Once the editor is destroyed, the copy counts as changed, formatting fails and drawing produces
// nothing.
TEST_F(PaginationTest, APrintCopyOfAGoneEditorHasNoPages) {
  auto editor = std::make_unique<TCustomPagoraEdit>();
  editor->SetStyle(&f.sheet);
  editor->PGData().AppendText8("text", 0, 0);
  print.AssignSource(*editor);
  ASSERT_TRUE(print.FormatPages());
  editor.reset();
  EXPECT_TRUE(print.SourceChanged());
  EXPECT_FALSE(print.FormatPages());
  EXPECT_EQ(print.PageCount(), 0);
  test::FakeCanvas canvas;
  print.DrawPage(1, canvas, false, false);
  EXPECT_TRUE(TextsDrawn(canvas).empty());
}

TEST_F(PaginationTest, SoftPageBreaksGoBackToTheEditor) {
  PageStarts({Para(12)}, 5);
  // Page starts are copied back into the editor as soft breaks, here at items 5 and 10. ExtraData
  // is −1 for a break that is not at a table row.
  print.SetSoftPageBreaks();
  const auto& breaks = f.Data().SoftPageBreaks;
  ASSERT_EQ(breaks.size(), 2u);
  EXPECT_EQ(breaks[0].ItemNo, 5);
  EXPECT_EQ(breaks[1].ItemNo, 10);
  EXPECT_EQ(breaks[0].ExtraData, -1);
}

TEST_F(PaginationTest, PageItemRangesCoverTheDocumentWithoutGaps) {
  f.Load({"0:a long paragraph of words that wraps onto several lines in a narrow page", "0:next"});
  // A 120 px by 3-line page forces the long paragraph to be cut inside itself.
  printer.Geometry_.PaperWidth = printer.Geometry_.PageWidth = 120;
  printer.Geometry_.PaperHeight = printer.Geometry_.PageHeight = 3 * kLine;
  print.AssignSource(f.editor);
  ASSERT_TRUE(print.FormatPages());
  ASSERT_GE(print.PageCount(), 2);
  TPGPageItemRange prev = print.Data().PageItemRange(1);
  EXPECT_EQ(prev.FirstItem, 0);
  EXPECT_EQ(prev.FirstOffset, 1);
  // A page that continues the previous one's last item must not start before where that page
  // ended. Otherwise it must start at the next item, which leaves no gap.
  for (int p = 2; p <= print.PageCount(); ++p) {
    const TPGPageItemRange r = print.Data().PageItemRange(p);
    if (r.FirstItem == prev.LastItem) {
      EXPECT_GE(r.FirstOffset, prev.LastOffset) << p;
    } else {
      EXPECT_EQ(r.FirstItem, prev.LastItem + 1) << p;
    }
    prev = r;
  }
  EXPECT_EQ(prev.LastItem, 1);
  // Offsets count from 1, so a range starts at offset 1, and the four-character "next" ends at
  // offset 5.
  EXPECT_EQ(prev.LastOffset, 5);
}

TEST_F(PaginationTest, TextWrapsAtThePrintAreasWidth) {
  f.Load({"0:" + std::string(60, 'w') + " " + std::string(300, 'x')});
  FakePrinter fine(4960, 7016, 600);
  print.SetPrinter(&fine);
  print.LeftMarginMM = print.RightMarginMM = 20;
  print.AssignSource(f.editor);
  ASSERT_TRUE(print.FormatPages());
  const TCustomMainPtblPGData& d = print.Data();
  int right = 0;
  for (int k = 0; k < d.DrawItemCount(); ++k) right = std::max(right, d.DrawItem(k).Right());
  EXPECT_LE(right, d.PrintAreaWidth);
  // The longest line nearly fills the print area without passing it, which shows the wrap width
  // comes from the print area at the printer's resolution.
  EXPECT_GT(right, d.PrintAreaWidth * 9 / 10);
}

// A table of one heading row and numbered rows: where it is cut, and what each page draws.
class TablePaginationTest : public PaginationTest {
protected:
  // Item 0 is "before", item 1 is the table and item 2 is "after". Heading rows read "Head" and
  // the others "row<r>". The editor is formatted before pagination.
  void LoadTable(int rows, int heading, bool rowsSplit) {
    f.Load({"0:before"});
    auto table = std::make_unique<TPGTableItemInfo>(rows, 1, &f.Data());
    table->HeadingRowCount = heading;
    table->PrintOptions.Set(pgtoRowsSplit, rowsSplit);
    for (int r = 0; r < rows; ++r) {
      TPGTableCellData* cell = table->GetCellAt(r, 0);
      cell->Clear();
      cell->AppendText8(r < heading ? "Head" : "row" + std::to_string(r), 0, 0);
    }
    f.Data().AppendItem("", std::move(table));
    f.Data().AppendText8("after", 0, 0);
    f.editor.Format();
    print.AssignSource(f.editor);
    ASSERT_TRUE(print.FormatPages());
  }
  // The texts drawn on page p.
  std::vector<std::string> PageTexts(int p) {
    test::FakeCanvas canvas;
    print.DrawPage(p, canvas, false, false);
    std::vector<std::string> texts;
    // Drops everything before the first quote, so entries compare as quoted text.
    for (const std::string& line : TextsDrawn(canvas)) texts.push_back(line.substr(line.find('"')));
    return texts;
  }
};

TEST_F(TablePaginationTest, ATableIsCutBetweenRowsWithItsHeadingOnEveryPage) {
  LoadTable(30, 1, true);
  ASSERT_GE(print.PageCount(), 3);
  // Pages() is indexed from 0, so index 1 is page 2, which continues the table at part 2.
  EXPECT_EQ(print.Pages()[1].StartPart, 2) << "the table starts on the first page and goes on";
  std::map<std::string, int> seen;
  for (int p = 1; p <= print.PageCount(); ++p) {
    const std::vector<std::string> texts = PageTexts(p);
    const auto head = std::find(texts.begin(), texts.end(), "\"Head\"");
    const auto firstRow = std::find_if(texts.begin(), texts.end(),
                                       [](const std::string& t) { return t.find("row") != std::string::npos; });
    if (firstRow != texts.end()) {
      // On each page holding rows, the repeated heading is drawn before the first row.
      EXPECT_LT(head, firstRow) << "page " << p;
    }
    for (const std::string& t : texts) ++seen[t];
  }
  // Each body row appears on exactly one page, so there is no row lost or repeated at a cut. Row 0
  // is the heading.
  for (int r = 1; r < 30; ++r) EXPECT_EQ(seen["\"row" + std::to_string(r) + "\""], 1) << r;
  EXPECT_EQ(seen["\"after\""], 1);
  // The editor's table keeps its screen layout.
  EXPECT_EQ(dynamic_cast<const TPGTableItemInfo&>(f.Data().ItemAt(1)).LayoutScale().DevicePpiY, 96);
}

TEST_F(TablePaginationTest, TheEditorShowsABreakBetweenRowsAtThatRow) {
  LoadTable(30, 1, true);
  print.SetSoftPageBreaks();
  const auto& breaks = f.Data().SoftPageBreaks;
  ASSERT_FALSE(breaks.empty());
  ASSERT_EQ(breaks[0].ItemNo, 1);
  ASSERT_GT(breaks[0].ExtraData, 1);
  const auto& table = dynamic_cast<const TPGTableItemInfo&>(f.Data().ItemAt(1));
  // The y of the first break in editor coordinates: the table's top plus the top of the break row,
  // minus 1 and minus the document's offset in the window.
  const int expected = f.Data().DrawItem(f.Data().FirstDrawItemOf(1)).Top + table.RowTop(breaks[0].ExtraData) - 1 -
                       f.editor.DocumentTopInWindow();
  std::vector<int> drawnAt;
  f.sheet.OnDrawPageBreak = [&](TPGStyle&, ICanvas&, int y, int, TPGPageBreakType type, TCustomPagora*, bool&) {
    if (type == pgpbSoftPageBreak) drawnAt.push_back(y);
  };
  f.editor.Options.Include(pgoShowPageBreaks);
  f.host.Client = {600, 4000};
  f.editor.Format();
  test::FakeCanvas canvas;
  f.editor.Paint(canvas, {0, 0, 600, 4000});
  ASSERT_FALSE(drawnAt.empty());
  EXPECT_EQ(drawnAt[0], expected);
}

TEST_F(TablePaginationTest, ATableThatMayNotBeCutMovesWholeToTheNextPage) {
  LoadTable(5, 1, false);
  const int tableHeight = print.Data().DrawItem(1).Height;
  // The table fits a page, but not below the "before" line, so it moves whole to page 2 with part
  // 0 and "after" is pushed to page 3.
  printer.Geometry_.PaperHeight = printer.Geometry_.PageHeight = tableHeight + kLine / 2;
  ASSERT_TRUE(print.FormatPages());
  ASSERT_EQ(print.PageCount(), 3);
  EXPECT_EQ(print.GetPageStart(2).ItemNo, 1);
  EXPECT_EQ(print.Pages()[1].StartPart, 0);
  EXPECT_EQ(print.GetPageStart(3).ItemNo, 2);
}

}  // namespace
}  // namespace pagora
