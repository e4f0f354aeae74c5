// The print preview form's model on a paginated document: the zoom box, the page box, the
// page buttons, page setup, the print button, and its texts per language.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/PreviewForm.h"
#include "actions/UiServices.h"
#include "editing/EditingTestSupport.h"
#include "printing/PGPrint.h"
#include "support/FakeHost.h"
#include "support/FakePrinter.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

using test::FakeHost;
using test::FakePrinter;
using test::FakeUiServices;
using test::TEditorFixture;

// 100 lines on 600 x 800 pages with 20 mm margins: three pages of 40 lines. The form is
// shown in a 300 x 200 window.
class PreviewFormTest : public testing::Test {
protected:
  // Languages and services are set up before any form exists. The document is loaded and formatted
  // before the form is made, and the host is attached last, which gives the preview the window
  // size the zoom percentages depend on.
  PreviewFormTest() {
    RegisterLanguages();
    SelectLanguage("English (US)");
    SetUiServices(&ui);
    std::vector<std::string> lines;
    // 100 lines, which the fixture comment says make three pages of 40.
    for (int k = 0; k < 100; ++k) lines.push_back("0:line" + std::to_string(k));
    f.Load(lines);
    print.AssignSource(f.editor);
    print.FormatPages();
    form = std::make_unique<TfrmPGPreview>(print);
    form->Preview().AttachHost(&host);
  }
  ~PreviewFormTest() override {
    SetUiServices(nullptr);
    // Restores English so that a test switching to Persian leaves the next test unaffected.
    SelectLanguage("English (US)");
  }

  TPGPrintPreview& Preview() { return form->Preview(); }

  // Members are destroyed in reverse order, so form, declared last, goes before the print
  // component and editor it was built from.
  FakeUiServices ui;
  TEditorFixture f;
  FakePrinter printer{600, 800};
  TPGPrint print{&printer};
  FakeHost host;
  std::unique_ptr<TfrmPGPreview> form;
};

// Each case starts from 100% with no messages. An accepted text sets the mode and zoom; a rejected
// one leaves 100% in place and raises exactly one warning.
TEST_F(PreviewFormTest, ZoomTextsSelectAModeOrAPercentageFromTenToFiveHundred) {
  // In a 300 x 200 window the page width is 43 % and the full page 17 %.
  struct Case {
    const char* text;
    bool accepted;
    TPGPreviewZoomMode mode;
    int zoom;
    const char* shown;
  };
  // Rejected texts include numbers just outside 10..500 ("9" and "501"), malformed input ("%",
  // "75%%", "7 5") and a number too large to fit an int.
  const auto percentage = TPGPreviewZoomMode::Percentage;
  const std::vector<Case> cases = {
      {"75", true, percentage, 75, "75%"},
      {"75%", true, percentage, 75, "75%"},
      {" 150 % ", true, percentage, 150, "150%"},
      {"10", true, percentage, 10, "10%"},
      {"500%", true, percentage, 500, "500%"},
      {"9", false, percentage, 100, "100%"},
      {"501", false, percentage, 100, "100%"},
      {"abc", false, percentage, 100, "100%"},
      {"", false, percentage, 100, "100%"},
      {"%", false, percentage, 100, "100%"},
      {"75%%", false, percentage, 100, "100%"},
      {"7 5", false, percentage, 100, "100%"},
      {"99999999999", false, percentage, 100, "100%"},
      {"Page width", true, TPGPreviewZoomMode::PageWidth, 43, "43%"},
      {"Full page", true, TPGPreviewZoomMode::FullPage, 17, "17%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // Resetting to 100% on each pass makes a rejected text visible, because the zoom stays at the
    // value set here.
    Preview().SetZoomPercent(100);
    ui.Messages.clear();
    EXPECT_EQ(form->ApplyZoomText(c.text), c.accepted);
    EXPECT_EQ(Preview().ZoomMode(), c.mode);
    EXPECT_EQ(Preview().ZoomPercent(), c.zoom);
    EXPECT_EQ(form->ZoomText(), c.shown);
    if (c.accepted) {
      EXPECT_TRUE(ui.Messages.empty());
    } else {
      // ASSERT stops the case before Messages[0] could be read from an empty list.
      ASSERT_EQ(ui.Messages.size(), 1u);
      EXPECT_EQ(ui.Messages[0].Caption, "Print Preview");
      EXPECT_EQ(ui.Messages[0].Text, "Please enter number from 10 to 500");
      EXPECT_EQ(ui.Messages[0].Kind, TPGMessageKind::Warning);
    }
  }
}

// A click on the preview alternates between 100% and full page, and each change both updates the
// box and fires OnChanged once.
TEST_F(PreviewFormTest, TheZoomBoxFollowsTheZoomWhereverItChanges) {
  EXPECT_EQ(form->ZoomText(), "17%") << "full page in the window it was shown in";
  int changes = 0;
  form->OnChanged = [&](TfrmPGPreview&) { ++changes; };
  Preview().Click();
  EXPECT_EQ(form->ZoomText(), "100%");
  Preview().Click();
  EXPECT_EQ(form->ZoomText(), "17%");
  EXPECT_EQ(changes, 2);
}

// Digits and the editing keys backspace, carriage return and 0x7F are let through silently. Every
// other key, including a digit from a non-ASCII script, is refused with one beep.
TEST_F(PreviewFormTest, ThePageBoxTakesDigitsAndGoesToPagesWithinTheDocument) {
  struct Key {
    char32_t c;
    bool accepted;
  };
  const std::vector<Key> keys = {
      {U'0', true},  {U'9', true},  {U'\b', true}, {U'\r', true},      {0x7F, true},
      {U'a', false}, {U'-', false}, {U' ', false}, {U'\u0663', false},  // an Arabic-Indic three
  };
  for (const Key& k : keys) {
    const int beeps = ui.Beeps;
    // The cast makes a failure print the code point as a number rather than a raw char32_t.
    EXPECT_EQ(form->AcceptPageChar(k.c), k.accepted) << static_cast<unsigned>(k.c);
    EXPECT_EQ(ui.Beeps - beeps, k.accepted ? 0 : 1) << static_cast<unsigned>(k.c);
  }

  struct Entry {
    const char* text;
    int page;  // from page 2 of 3
  };
  // From page 2, in-range numbers are reached even with surrounding spaces; 0 is raised to 1 and
  // 99 lowered to 3. Empty, non-numeric and overflowing texts leave the page at 2.
  const std::vector<Entry> entries = {
      {"3", 3}, {"1", 1}, {" 3 ", 3}, {"0", 1}, {"99", 3}, {"", 2}, {"abc", 2}, {"2x", 2}, {"99999999999", 2},
  };
  for (const Entry& e : entries) {
    Preview().ShowPage(2);
    form->GoToPageText(e.text);
    EXPECT_EQ(Preview().PageNo(), e.page) << '"' << e.text << '"';
    // The page box always shows the page actually reached, not the text typed.
    EXPECT_EQ(form->PageText(), std::to_string(e.page));
  }
}

TEST_F(PreviewFormTest, PageButtonsAreEnabledWhereThereIsAPageToGoTo) {
  struct Case {
    int page;
    bool first, prior, next, last;
  };
  // On page 1 only next and last are enabled, on page 3 only first and prior, and on page 2 all
  // four.
  for (const Case& c :
       std::vector<Case>{{1, false, false, true, true}, {2, true, true, true, true}, {3, true, true, false, false}}) {
    Preview().ShowPage(c.page);
    EXPECT_EQ(form->FirstEnabled(), c.first) << c.page;
    EXPECT_EQ(form->PriorEnabled(), c.prior) << c.page;
    EXPECT_EQ(form->NextEnabled(), c.next) << c.page;
    EXPECT_EQ(form->LastEnabled(), c.last) << c.page;
  }
  // The navigation calls update the page box as well as the preview.
  form->LastPage();
  EXPECT_EQ(form->PageText(), "3");
  form->PriorPage();
  EXPECT_EQ(form->PageText(), "2");

  // One page: nowhere to go.
  f.Load({"0:short"});
  form->PageSetupDone();
  EXPECT_FALSE(form->FirstEnabled() || form->PriorEnabled() || form->NextEnabled() || form->LastEnabled());
}

TEST_F(PreviewFormTest, PageSetupFormatsThePagesAgainAndTheFormFollows) {
  form->LastPage();
  ASSERT_EQ(form->PageCountText(), "of 3");
  int changes = 0;
  form->OnChanged = [&](TfrmPGPreview&) { ++changes; };
  // Twice the paper height: two pages, and page 3 is gone.
  form->OnPageSetup = [&] { printer.Geometry_.PaperHeight = printer.Geometry_.PageHeight = 1600; };
  form->PageSetupClicked();
  EXPECT_EQ(form->PageCountText(), "of 2");
  EXPECT_EQ(form->PageText(), "2");
  EXPECT_EQ(form->ZoomText(), "8%") << "the full page of a taller sheet";
  EXPECT_GT(changes, 0);
}

// The form is built before FormatPages, yet once its window attaches it reports the formatted
// pages. A 600 x 800 page at full page in 300 x 200 is 102 x 136, centred at ((300-102)/2,
// (200-136)/2) = (99, 32).
TEST_F(PreviewFormTest, AFormMadeBeforeThePagesShowsThemWhenItsWindowComes) {
  // The preview action makes the form, then formats, then shows the form.
  TPGPrint later(&printer);
  later.AssignSource(f.editor);
  TfrmPGPreview early(later);
  later.FormatPages();
  FakeHost window;
  early.Preview().AttachHost(&window);
  EXPECT_EQ(early.ZoomText(), "17%");
  EXPECT_EQ(early.PageCountText(), "of 3");
  EXPECT_EQ(early.Preview().PageRect(), (TRect{99, 32, 201, 168}));
}

TEST_F(PreviewFormTest, ThePrintButtonClosesTheFormOnlyWhenPrintingIsThere) {
  // Printing is off unless PrintEnabled is set, and then the click neither closes with Print nor
  // reports success.
  EXPECT_FALSE(form->PrintClicked());
  EXPECT_EQ(form->Result, TfrmPGPreview::TResult::Closed);
  form->PrintEnabled = true;
  EXPECT_TRUE(form->PrintClicked());
  EXPECT_EQ(form->Result, TfrmPGPreview::TResult::Print);
}

TEST_F(PreviewFormTest, TextsAndMirroringFollowTheLanguage) {
  const TPreviewFormTexts& t = form->Texts();
  EXPECT_EQ(t.Caption, "Print Preview");
  EXPECT_EQ(t.ZoomEntries,
            (std::vector<std::string>{"200%", "150%", "100%", "75%", "50%", "25%", "10%", "Page width", "Full page"}));
  EXPECT_EQ(t.PagesLabel, "Pages:");
  EXPECT_EQ(t.PrintHint.Short, "Print");
  EXPECT_EQ(t.PrintHint.Long, "Sets print settings and prints the document");
  EXPECT_EQ((std::vector<std::string>{t.FirstPageHint.Short, t.PriorPageHint.Short, t.NextPageHint.Short,
                                      t.LastPageHint.Short}),
            (std::vector<std::string>{"First Page", "Prior Page", "Next Page", "Last Page"}));
  EXPECT_EQ(t.Close, "Close");
  EXPECT_FALSE(form->Mirrored());

  SelectLanguage("Persian");
  // A second form made while Persian is selected is mirrored and gets different texts from the
  // English one.
  const TfrmPGPreview persian(print);
  EXPECT_TRUE(persian.Mirrored());
  EXPECT_NE(persian.Texts().Caption, "Print Preview");
}

}  // namespace
}  // namespace pagora
