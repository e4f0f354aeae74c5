// Printing among the Qt user-interface services: PDF printers made like the current one,
// the print dialog's pages and what it gives back, and the current printer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>

#include "qt/QtPrintServices.h"
#include "qt/QtUiServices.h"
#include "support/FakePrinter.h"

namespace pagora {
namespace {

TEST(QtPrintServices, PdfPrintersTakeThePaperAndOrientationOfTheirModel) {
  // A PDF printer set to Letter in landscape serves as the model that the new printers should
  // copy.
  const auto letterLandscape = TQtPrinterDevice::ForPdf("");
  ASSERT_TRUE(letterLandscape->SetPaperName("Letter"));
  letterLandscape->SetOrientation(TPrinterOrientation::Landscape);
  test::FakePrinter unknownPaper(100, 100);
  // The fake accepts a paper name that Qt does not know, to test the fallback.
  ASSERT_TRUE(unknownPaper.SetPaperName("Napkin"));

  const struct {
    const char* Name;
    const IPrinterDevice* Like;
    const char* Paper;
    TPrinterOrientation Orientation;
  } cases[] = {
      {"none", nullptr, "A4", TPrinterOrientation::Portrait},
      {"letter, landscape", letterLandscape.get(), "Letter", TPrinterOrientation::Landscape},
      {"a paper Qt does not know", &unknownPaper, "A4", TPrinterOrientation::Portrait},
  };
  for (const auto& c : cases) {
    // With no model, or a model whose paper Qt does not know, the new PDF printer falls back to A4
    // in portrait orientation.
    const auto pdf = MakePdfPrinter("/tmp/out.pdf", c.Like);
    ASSERT_TRUE(pdf->Available()) << c.Name;
    EXPECT_EQ(pdf->PaperName(), c.Paper) << c.Name;
    EXPECT_EQ(pdf->Orientation(), c.Orientation) << c.Name;
    // The output file name passed in is kept on the underlying QPrinter.
    EXPECT_EQ(pdf->Printer().outputFileName(), QStringLiteral("/tmp/out.pdf")) << c.Name;
  }
}

// The print dialog opens with every page chosen; answer plays the user's part.
bool RunDialog(TQtPrinterDevice& printer, TPGPrintDialogArgs& args, std::function<void(QPrintDialog&)> answer) {
  // A zero-delay single shot fires only once the dialog's modal event loop is running, so the
  // dialog is by then the active modal widget.
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
  // RunPrintDialog blocks until the answer accepts or rejects, and its result reports whether the
  // dialog was accepted.
  return RunPrintDialog(printer, args, nullptr);
}

TEST(QtPrintServices, PrintDialogOffersThePagesAndGivesBackTheChoice) {
  const auto printer = TQtPrinterDevice::ForPdf("/tmp/print-dialog.pdf");
  TPGPrintDialogArgs args;
  // The document has pages 1 to 5, and all of them start out chosen.
  args.MinPage = 1;
  args.MaxPage = 5;
  args.FromPage = 1;
  args.ToPage = 5;
  bool offered = false;
  EXPECT_TRUE(RunDialog(*printer, args, [&offered](QPrintDialog& dialog) {
    offered = dialog.minPage() == 1 && dialog.maxPage() == 5 && dialog.fromPage() == 1 && dialog.toPage() == 5 &&
              dialog.printRange() == QAbstractPrintDialog::AllPages;
    dialog.accept();
  }));
  EXPECT_TRUE(offered) << "pages 1 to 5, all of them chosen";
  // Accepting without changes gives back all pages and a single copy.
  EXPECT_TRUE(args.AllPages);
  EXPECT_EQ(args.Copies, 1);

  // The user chooses pages 2 to 3, two copies, collated (the fields by Qt's own names).
  bool found = false;
  EXPECT_TRUE(RunDialog(*printer, args, [&found](QPrintDialog& dialog) {
    auto* range = dialog.findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
    auto* to = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
    auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
    auto* collate = dialog.findChild<QCheckBox*>(QStringLiteral("collate"));
    found = range && from && to && copies && collate;
    if (found) {
      // Checking the "printRange" radio button switches from all pages to the from/to range.
      range->setChecked(true);
      from->setValue(2);
      to->setValue(3);
      copies->setValue(2);
      collate->setChecked(true);
    }
    dialog.accept();
  }));
  ASSERT_TRUE(found) << "Qt's print dialog has other fields";
  EXPECT_FALSE(args.AllPages);
  EXPECT_EQ(args.FromPage, 2);
  EXPECT_EQ(args.ToPage, 3);
  EXPECT_EQ(args.Copies, 2);
  EXPECT_TRUE(args.Collate);

  args.Copies = 3;
  // Copies is set to 3 beforehand, so the check below shows that the rejected dialog wrote nothing
  // back into args.
  EXPECT_FALSE(RunDialog(*printer, args, [](QPrintDialog& dialog) { dialog.reject(); }));
  EXPECT_EQ(args.Copies, 3) << "a cancelled dialog changes nothing";
}

TEST(QtPrintServices, CurrentPrinterStaysTheSameAndCounts) {
  TQtUiServices ui;
  IPrinterDevice* printer = ui.Printer();
  ASSERT_NE(printer, nullptr);
  // Repeated calls return the same printer object rather than a new one each time.
  EXPECT_EQ(ui.Printer(), printer) << "print components keep pointing at it";
  // PrinterInstalled must report a printer for the services created here.
  EXPECT_TRUE(ui.PrinterInstalled());
}

}  // namespace
}  // namespace pagora
