// The page setup form: what it loads from the printer, the print component and the header
// and footer records, that it edits copies, what it stores back, and the Page Setup action
// that shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/PageSetupForm.h"
#include "actions/PrintActions.h"
#include "printing/PGPrint.h"
#include "support/FakeActionTargets.h"
#include "support/FakePrinter.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

// A printer that offers papers and trays.
class TrayPrinter : public test::FakePrinter {
public:
  // The current paper starts as Letter, which is second in Papers(), so a form loaded from this
  // printer selects paper index 1.
  TrayPrinter() : FakePrinter(800, 1100) { SetPaperName("Letter"); }
  // Each paper is given as a name, a number and two sizes; Legal carries number 5, which the load
  // test reads back from PaperSizes[2].
  std::vector<TPrinterPaper> Papers() const override {
    return {{"A4", 9, 210, 297}, {"Letter", 1, 215.9, 279.4}, {"Legal", 5, 215.9, 355.6}};
  }
  // The two trays are numbered 1 and 2, so the tray number a form stores is the chosen entry's
  // number and not its index.
  std::vector<TPrinterPaperSource> PaperSources() const override { return {{"Upper tray", 1}, {"Lower tray", 2}}; }
  int PaperSource() const override { return source_; }
  // Any number is accepted and reported as set, so whatever Store passes shows up unchanged in
  // PaperSource().
  bool SetPaperSource(int number) override {
    source_ = number;
    return true;
  }

private:
  // Starting on tray 2 makes a stored index 0 visible as tray 1. The range test relies on it
  // staying 2 when no tray is chosen.
  int source_ = 2;
};

// Holds the printer, a print component over it, the header and footer records and the start page:
// everything Load reads and Store writes back. The fake UI services are installed for the bench's
// lifetime.
struct PageSetupBench {
  TrayPrinter printer;
  // Declared after printer, so the component is built with the address of a printer that already
  // exists, since members are constructed in declaration order.
  TPGPrint print{&printer};
  THFInfo header, footer;
  int startPage = 1;
  test::FakeUiServices ui;

  PageSetupBench() {
    // Each field set here differs from a fresh record, so the tests can tell a loaded value from a
    // default one.
    header.Text = "- &p -";
    footer.Text = "&d";
    footer.Alignment = taRightJustify;
    footer.PrintOnFirstPage = false;
    print.LeftMarginMM = 10;
    print.RightMarginMM = 15;
    // Load clamps this to kMaxMarginMM, as the first test checks.
    print.TopMarginMM = 150;  // beyond what the form offers
    print.BottomMarginMM = 25;
    // The services are process-wide; the destructor clears them so nothing keeps the address of
    // this bench's ui once it is gone.
    SetUiServices(&ui);
  }
  ~PageSetupBench() { SetUiServices(nullptr); }
  // Copying is deleted because print holds the printer's address and the services hold ui's
  // address; a copy would still point into the original.
  PageSetupBench(const PageSetupBench&) = delete;
  PageSetupBench& operator=(const PageSetupBench&) = delete;

  // The records and start page passed here are the ones Store later overwrites, which is how the
  // tests see stored values in b.header, b.footer and b.startPage.
  bool Load(TfrmPGPageSetup& form) { return form.Load(&printer, &print, header, footer, startPage); }
};

TEST(PageSetupForm, LoadsWhatThePrinterThePrintComponentAndTheRecordsHold) {
  PageSetupBench b;
  b.startPage = 5;
  // The orientation is set on the printer before loading, so the form's Orientation can only have
  // come from the printer.
  b.printer.SetOrientation(TPrinterOrientation::Landscape);
  TfrmPGPageSetup form;
  ASSERT_TRUE(b.Load(form));

  ASSERT_EQ(form.PaperSizes.size(), 3u);
  EXPECT_EQ(form.PaperSizes[2].Name, "Legal");
  EXPECT_EQ(form.PaperSizes[2].Number, 5);
  EXPECT_EQ(form.PaperSizeIndex, 1) << "the current paper is selected";
  ASSERT_EQ(form.PaperSources.size(), 2u);
  EXPECT_EQ(form.PaperSourceIndex, 1) << "the current tray is selected";
  EXPECT_EQ(form.Orientation, TPrinterOrientation::Landscape);
  EXPECT_EQ(form.LeftMarginMM, 10);
  EXPECT_EQ(form.RightMarginMM, 15);
  // The 150 mm top margin comes back as kMaxMarginMM, while the margins within range arrive
  // unchanged.
  EXPECT_EQ(form.TopMarginMM, TfrmPGPageSetup::kMaxMarginMM);
  EXPECT_EQ(form.BottomMarginMM, 25);
  EXPECT_EQ(form.Header.Text, "- &p -");
  EXPECT_EQ(form.Footer.Alignment, taRightJustify);
  EXPECT_FALSE(form.Footer.PrintOnFirstPage);
  EXPECT_EQ(form.StartFrom, 5);
}

TEST(PageSetupForm, WithoutAnAvailablePrinterThereIsNothingToShow) {
  PageSetupBench b;
  TfrmPGPageSetup form;
  // A null printer is refused before anything is read.
  EXPECT_FALSE(form.Load(nullptr, &b.print, b.header, b.footer, b.startPage));
  // A printer that reports itself unavailable is refused as well.
  b.printer.Available_ = false;
  EXPECT_FALSE(b.Load(form));
  form.Store();  // never loaded: writes nowhere
  EXPECT_EQ(b.header.Text, "- &p -");
}

// Every field is changed from its loaded value, so each check below proves that Store wrote that
// particular field. Index 2 is Legal, and index 0 is the upper tray, number 1.
TEST(PageSetupForm, StoresEveryEditedValueBack) {
  PageSetupBench b;
  TfrmPGPageSetup form;
  ASSERT_TRUE(b.Load(form));
  form.PaperSizeIndex = 2;
  form.PaperSourceIndex = 0;
  form.Orientation = TPrinterOrientation::Landscape;
  form.LeftMarginMM = 0;
  form.RightMarginMM = 100;
  form.TopMarginMM = 30;
  form.BottomMarginMM = 40;
  form.MirrorMargins = true;
  form.Header.Text = "Page &p of &P";
  form.Header.Alignment = taLeftJustify;
  form.Header.PrintOnFirstPage = false;
  form.Header.Font.FontName = "Times New Roman";
  // An empty footer text is stored as it stands and not replaced by the old "&d".
  form.Footer.Text = "";
  form.StartFrom = 7;
  form.Store();

  EXPECT_EQ(b.printer.PaperName(), "Legal");
  EXPECT_EQ(b.printer.PaperSource(), 1);
  EXPECT_EQ(b.printer.Orientation(), TPrinterOrientation::Landscape);
  EXPECT_EQ(b.print.LeftMarginMM, 0);
  EXPECT_EQ(b.print.RightMarginMM, 100);
  EXPECT_EQ(b.print.TopMarginMM, 30);
  EXPECT_EQ(b.print.BottomMarginMM, 40);
  EXPECT_TRUE(b.print.MirrorMargins);
  EXPECT_EQ(b.header.Text, "Page &p of &P");
  EXPECT_EQ(b.header.Alignment, taLeftJustify);
  EXPECT_FALSE(b.header.PrintOnFirstPage);
  EXPECT_EQ(b.header.Font.FontName, "Times New Roman");
  EXPECT_EQ(b.footer.Text, "");
  EXPECT_EQ(b.startPage, 7);
}

// Each value lies just outside a range: -5 is stored as 0, 1000 as kMaxMarginMM and 0 as
// kMinStartFrom. An out-of-range paper or tray index leaves the printer's current setting alone.
TEST(PageSetupForm, ValuesOutsideTheFormsRangesAreStoredWithinThem) {
  PageSetupBench b;
  TfrmPGPageSetup form;
  ASSERT_TRUE(b.Load(form));
  form.LeftMarginMM = -5;
  form.BottomMarginMM = 1000;
  form.StartFrom = 0;
  form.PaperSizeIndex = 3;     // past the list: the paper stays
  form.PaperSourceIndex = -1;  // none chosen: the tray stays
  form.Store();
  EXPECT_EQ(b.print.LeftMarginMM, 0);
  EXPECT_EQ(b.print.BottomMarginMM, TfrmPGPageSetup::kMaxMarginMM);
  EXPECT_EQ(b.startPage, TfrmPGPageSetup::kMinStartFrom);
  EXPECT_EQ(b.printer.PaperName(), "Letter");
  EXPECT_EQ(b.printer.PaperSource(), 2);
}

TEST(PageSetupForm, TheFontButtonsEditCopiesUntilStored) {
  PageSetupBench b;
  TfrmPGPageSetup form;
  ASSERT_TRUE(b.Load(form));
  // The first font dialog is cancelled and the second accepted, so ChooseFont returns false and
  // then true, and both dialogs are counted.
  b.ui.FontAnswers = {false, true};
  form.Header.Font.Size = 14;  // as if the dialog had chosen it
  EXPECT_FALSE(form.ChooseFont(form.Header));
  EXPECT_TRUE(form.ChooseFont(form.Header));
  EXPECT_EQ(b.ui.FontDialogs, 2);
  // Both ChooseFont calls changed only the form's copy, so the record still has its loaded size of
  // 10 until Store runs.
  EXPECT_EQ(b.header.Font.Size, 10) << "the record keeps its font until Store";
  // SampleFont draws at the fixed kSampleFontSize whatever size the copy has, here 14.
  EXPECT_EQ(TfrmPGPageSetup::SampleFont(form.Header).Size, TfrmPGPageSetup::kSampleFontSize);
  form.Store();
  EXPECT_EQ(b.header.Font.Size, 14);
}

TEST(PageSetupForm, TheCodesLabelShowsSingleAmpersands) {
  // Languages must be registered and one selected before Text can return its captions.
  RegisterLanguages();
  SelectLanguage("English (US)");
  // The Codes text shows each ampersand once, while the StartFrom caption below keeps its
  // ampersand as an accelerator marker.
  EXPECT_EQ(TfrmPGPageSetup::Text(TPageSetupText::Codes),
            "Special character combinations:\n&p - page number; &P - count of pages; &d - current date; &t - current "
            "time.");
  EXPECT_EQ(TfrmPGPageSetup::Text(TPageSetupText::Caption), "Page Setup");
  EXPECT_EQ(TfrmPGPageSetup::Text(TPageSetupText::StartFrom), "&Start from:") << "captions keep their accelerators";
}

// ---------------------------------------------------------------- the action

struct PageSetupActionBench : PageSetupBench {
  TPGActionList actions;
  // Add returns a reference to an action the list holds, so actions must be declared first to
  // exist when this initializer runs.
  TpgActionPageSetup& pageSetup = actions.Add<TpgActionPageSetup>();
  test::FakeActionTargets targets;

  PageSetupActionBench() {
    // Settings and the page header and footer are process-wide, so they are reset both here and in
    // the destructor to keep one test from leaking into the next.
    ResetActionSettings();
    ResetPageHeaderFooter();
    // The action edits the panel's print component, which here is the bench's own, so its margins
    // can be checked directly.
    ActionSettings().PGPrint = &print;
    ui.CurrentPrinter = &printer;
    targets.List = {nullptr};  // a window with none of the library's controls
  }
  ~PageSetupActionBench() {
    ResetActionSettings();
    ResetPageHeaderFooter();
  }
  PageSetupActionBench(const PageSetupActionBench&) = delete;
  PageSetupActionBench& operator=(const PageSetupActionBench&) = delete;
};

TEST(PageSetupAction, StoresTheFormOnlyWhenTheUserAccepts) {
  // Each pass uses a fresh bench: the first refuses the form, the second accepts it.
  for (const bool accept : {false, true}) {
    PageSetupActionBench b;
    // The hook edits the form as a user would; its return value is taken as the form's result.
    b.ui.OnPageSetupForm = [&](TfrmPGPageSetup& form) {
      EXPECT_EQ(form.Header.Text, "- &p -") << "loaded from the process-wide header";
      form.Header.Text = "Draft";
      form.LeftMarginMM = 33;
      form.StartFrom = 9;
      return accept;
    };
    EXPECT_TRUE(b.pageSetup.Execute(b.targets)) << "needs no editor";
    EXPECT_EQ(b.ui.PageSetupForms, 1);
    EXPECT_EQ(PageHeaderInfo().Text, accept ? "Draft" : "- &p -") << accept;
    EXPECT_EQ(b.print.LeftMarginMM, accept ? 33 : 10) << accept;
    // FirstPageNumber receives the form's StartFrom only on acceptance; otherwise it stays at its
    // reset value of 1.
    EXPECT_EQ(ActionSettings().FirstPageNumber, accept ? 9 : 1) << accept;
  }
}

TEST(PageSetupAction, IsNotShownWhenThePrinterCannotBeRead) {
  PageSetupActionBench b;
  b.printer.Available_ = false;
  // The return value of Execute is not checked here, only that no form was counted.
  b.pageSetup.Execute(b.targets);
  EXPECT_EQ(b.ui.PageSetupForms, 0);
}

}  // namespace
}  // namespace pagora
