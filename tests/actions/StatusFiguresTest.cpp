// The status bar's figures on a real editor, a fake printer and a fake clock: counted once
// the document rests, paginated after a longer rest (longer still after a slow pagination),
// kept as they were while the document changes, the caret's page at once, selections,
// pages the print actions made, page ends shown in the editor kept current, no printer,
// and the texts in the current language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/StatusFigures.h"
#include "editing/EditScript.h"
#include "editing/EditingTestSupport.h"
#include "printing/PGPrint.h"
#include "support/FakePrinter.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"
#include "tables/TableScript.h"

namespace pagora {
namespace {

// Sixteen-pixel lines on a sheet of ten without margins: 45 one-word lines are 5 pages.
constexpr int kLine = 16;
constexpr int kLines = 45;

struct FiguresBench {
  test::TEditorFixture f;
  test::FakePrinter printer{600, 10 * kLine};
  TPGPrint print{&printer};
  std::uint64_t now = 0;
  std::uint64_t paginationTakes = 0;  // what the clock advances while a pagination runs
  bool timingStarted = false;

  FiguresBench() {
    ResetActionSettings();
    RegisterLanguages();
    SelectLanguage("English (US)");
    f.editor.TopMargin = f.editor.BottomMargin = 0;
    print.LeftMarginMM = print.RightMarginMM = print.TopMarginMM = print.BottomMarginMM = 0;
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) lines.push_back("0:line" + std::to_string(i));
    f.Load(lines);
    f.editor.Format();
  }
  ~FiguresBench() { ResetActionSettings(); }
  FiguresBench(const FiguresBench&) = delete;
  FiguresBench& operator=(const FiguresBench&) = delete;

  // The status figures with this bench's clock.
  void Attach(TPGStatusFigures& figures) {
    figures.Clock = [this] {
      // Every other reading ends a pagination.
      timingStarted = !timingStarted;
      if (!timingStarted) now += paginationTakes;
      return now;
    };
  }
  // Ticks at `at` milliseconds.
  void TickAt(TPGStatusFigures& figures, std::uint64_t at) {
    now = at;
    figures.Tick(now);
  }
  [[nodiscard]] static std::string Shown(const TPGStatusFigures& figures) {
    return figures.PageText() + " | " + figures.WordsText() + " | " + figures.CharactersText();
  }
};

// "line0" ... "line44": 5 + 10 * 5 + 35 * 6 characters.
constexpr int kCharacters = 10 * 5 + 35 * 6;

TEST(StatusFigures, CountedWhenTheDocumentRestsAndPaginatedAfterALongerRest) {
  FiguresBench b;
  TPGStatusFigures figures(b.f.editor, b.print);
  b.Attach(figures);
  b.TickAt(figures, 1000);
  EXPECT_EQ(FiguresBench::Shown(figures), " |  | ") << "nothing before the first count";
  b.TickAt(figures, 1200);
  EXPECT_EQ(FiguresBench::Shown(figures), " |  | ");
  b.TickAt(figures, 1300);
  EXPECT_EQ(FiguresBench::Shown(figures), " | Words: 45 | Characters: " + std::to_string(kCharacters));
  b.TickAt(figures, 2000);
  EXPECT_EQ(figures.PageText(), "Page 1 of 5");

  // Typing: the figures stay as they were until the document rests again.
  b.f.Data().SetCaret(44, 7);
  b.f.editor.InputText(u" more");
  b.TickAt(figures, 2100);
  EXPECT_EQ(figures.WordsText(), "Words: 45");
  EXPECT_EQ(figures.PageText(), "Page 5 of 5") << "the caret's page follows at once";
  b.TickAt(figures, 2400);
  EXPECT_EQ(figures.WordsText(), "Words: 46");
  for (int k = 0; k < 10; ++k) b.f.editor.KeyDown(VK_RETURN, {});
  b.TickAt(figures, 3000);
  EXPECT_EQ(figures.PageText(), "Page 5 of 5") << "not paginated yet";
  b.TickAt(figures, 4000);
  EXPECT_EQ(figures.PageText(), "Page 6 of 6");
}

TEST(StatusFigures, TheCaretsPageAndTheSelectionFollowWithoutWaiting) {
  FiguresBench b;
  TPGStatusFigures figures(b.f.editor, b.print);
  b.Attach(figures);
  b.TickAt(figures, 0);
  b.TickAt(figures, 5000);
  ASSERT_EQ(figures.PageText(), "Page 1 of 5");
  b.f.Data().SetCaret(31, 2);
  b.TickAt(figures, 5001);
  EXPECT_EQ(figures.PageText(), "Page 4 of 5");
  b.f.editor.SelectRange(0, 1, 2, 4);
  b.TickAt(figures, 5002);
  EXPECT_EQ(figures.WordsText(), "Words: 3 of 45");
  EXPECT_EQ(figures.CharactersText(), "Characters: 13 of " + std::to_string(kCharacters));
  b.f.editor.Deselect();
  b.TickAt(figures, 5003);
  EXPECT_EQ(figures.WordsText(), "Words: 45");
}

TEST(StatusFigures, ALongPaginationWaitsFiveTimesItsTimeBeforeTheNext) {
  FiguresBench b;
  TPGStatusFigures figures(b.f.editor, b.print);
  b.Attach(figures);
  b.paginationTakes = 400;
  b.TickAt(figures, 0);
  b.TickAt(figures, 1000);
  ASSERT_EQ(figures.Figures().Pages, 5);
  const int paginations = b.print.FormattingNumber();
  b.f.editor.InputText(u"x");
  b.TickAt(figures, 10000);
  b.TickAt(figures, 11500);
  EXPECT_EQ(b.print.FormattingNumber(), paginations) << "resting 1.5 s after a pagination of 0.4 s";
  b.TickAt(figures, 12000);
  EXPECT_EQ(b.print.FormattingNumber(), paginations + 1);
}

TEST(StatusFigures, PagesThePrintActionsMadeAreTakenAndPageEndsShownFollow) {
  FiguresBench b;
  TPGStatusFigures figures(b.f.editor, b.print);
  b.Attach(figures);
  // A print: the editor shows where its pages end.
  b.print.AssignSource(b.f.editor);
  ASSERT_TRUE(b.print.FormatPages());
  b.print.SetSoftPageBreaks();
  ASSERT_EQ(b.f.Data().SoftPageBreaks.size(), 4u);
  ASSERT_EQ(b.f.Data().SoftPageBreaks[0].ItemNo, 10);
  b.TickAt(figures, 0);
  EXPECT_EQ(figures.PageText(), "Page 1 of 5") << "taken without waiting";

  // Five lines deleted: once paginated again, the page ends shown are those of four pages.
  b.f.editor.SelectRange(0, 1, 5, 1);
  b.f.editor.KeyDown(VK_DELETE, {});
  ASSERT_EQ(b.f.Data().CountItems(), 40);
  b.TickAt(figures, 10000);
  b.TickAt(figures, 20000);
  EXPECT_EQ(figures.PageText(), "Page 1 of 4");
  ASSERT_EQ(b.f.Data().SoftPageBreaks.size(), 3u);
  EXPECT_EQ(b.f.Data().SoftPageBreaks[0].ItemNo, 10);
}

TEST(StatusFigures, WithoutAPrinterThereAreNoPagesButCounts) {
  FiguresBench b;
  b.printer.Available_ = false;
  TPGStatusFigures figures(b.f.editor, b.print);
  b.Attach(figures);
  b.TickAt(figures, 0);
  b.TickAt(figures, 5000);
  EXPECT_EQ(figures.PageText(), "");
  EXPECT_EQ(figures.WordsText(), "Words: 45");
}

TEST(StatusFigures, ACaretInATableCellIsOnThePageOfItsRow) {
  RegisterTableItemType();
  RegisterTableScriptOperations();
  FiguresBench b;
  b.f.Load({"0:before"});
  auto table = std::make_unique<TPGTableItemInfo>(30, 1, &b.f.Data());
  table->PrintOptions.Set(pgtoRowsSplit, true);
  for (int r = 0; r < 30; ++r) {
    TPGTableCellData* cell = table->GetCellAt(r, 0);
    cell->Clear();
    cell->AppendText8("row" + std::to_string(r), 0, 0);
  }
  b.f.Data().AppendItem("", std::move(table));
  b.f.editor.Format();
  TPGStatusFigures figures(b.f.editor, b.print);
  b.Attach(figures);
  b.TickAt(figures, 0);
  b.TickAt(figures, 5000);
  ASSERT_GE(figures.Figures().Pages, 3);
  std::string message;
  ASSERT_TRUE(RunEditOperation(b.f.editor, "caret 1 0", message)) << message;
  ASSERT_TRUE(RunEditOperation(b.f.editor, "cell 29 0", message)) << message;
  b.TickAt(figures, 5001);
  EXPECT_EQ(figures.Figures().Page, figures.Figures().Pages);
  EXPECT_EQ(figures.Figures().Document.Words, 31) << "the cells are counted";
}

TEST(StatusFigures, TextsInTheCurrentLanguage) {
  FiguresBench b;
  TPGStatusFigures figures(b.f.editor, b.print);
  b.Attach(figures);
  b.TickAt(figures, 0);
  b.TickAt(figures, 5000);
  b.f.editor.SelectRange(0, 1, 0, 6);
  b.TickAt(figures, 5001);
  SelectLanguage("German");
  figures.Localize();
  EXPECT_EQ(FiguresBench::Shown(figures),
            "Seite 1 von 5 | W\xC3\xB6rter: 1 von 45 | Zeichen: 5 von " + std::to_string(kCharacters));
  SelectLanguage("English (US)");
}

}  // namespace
}  // namespace pagora
