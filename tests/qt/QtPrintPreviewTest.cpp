// The print preview on Qt: the widget painting a print component's pages (the page on the
// control's colour, its text at the size it was laid out with, the zoom cursors), and the
// preview window whose zoom box, page box, buttons and texts follow the form's model.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>

#include "QtViewerWindow.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/PreviewForm.h"
#include "actions/UiServices.h"
#include "graphics/Pictures.h"
#include "printing/PGPrint.h"
#include "printing/PrintPreview.h"
#include "qt/QtPagoraWidget.h"
#include "qt/QtPreviewCanvas.h"
#include "qt/QtPreviewForm.h"
#include "qt/QtPrintPreviewWidget.h"
#include "qt/QtPrinterDevice.h"
#include "qt/QtSystemColors.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

// The source directory macro and the path literal are joined into one string at compile time.
constexpr const char* kReadme = PAGORA_SOURCE_DIR "/app/resources/readme.pgf";

// Uses the same grey threshold of 100 as the viewer tests.
bool IsDark(QRgb p) { return qGray(p) < 100; }

// A document in a viewer, paginated on an A4 PDF printer (600 pixels per inch).
class PrintPreviewFixture : public ::testing::Test {
protected:
  // The style is attached before anything is loaded into the core.
  PrintPreviewFixture() { source_.Core().SetStyle(&style_); }

  void LoadReadme() {
    RegisterAllGraphicClasses();                         // as the programs do: the read-me holds a picture
    source_.Core().Options.Set(pgoTagsArePChars, true);  // and links whose tags are text
    std::string error;
    // LoadPGF fills error on failure, and the assertion prints it.
    ASSERT_TRUE(source_.Core().LoadPGF(kReadme, &error)) << error;
    // Lays out the loaded document in the viewer.
    source_.Core().Format();
  }
  void Paginate() {
    // The print component takes the viewer's core as its source; FormatPages then splits it into
    // pages for the fixture's printer.
    print_.AssignSource(source_.Core());
    ASSERT_TRUE(print_.FormatPages());
    ASSERT_GT(print_.PageCount(), 0);
  }
  // The preview's widget shown at size.
  std::unique_ptr<TQtPrintPreviewWidget> ShowPreview(QSize size) {
    // The widget draws preview_, a fixture member that outlives the returned widget.
    auto widget = std::make_unique<TQtPrintPreviewWidget>(preview_);
    widget->resize(size);
    widget->show();
    // EXPECT rather than ASSERT, so the helper can still return the widget.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    return widget;
  }
  static QImage Shot(TQtPrintPreviewWidget& widget) {
    // Converted to RGB32 so that pixels compare directly with qRgb values and with converted
    // colours.
    return widget.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  test::TUnicodeStyle style_;
  TQtPagoraWidget source_;  // never shown: it only holds the document
  // Members initialise in declaration order, so printer_ must come before print_, which is built
  // from printer_.get().
  std::unique_ptr<TQtPrinterDevice> printer_ = TQtPrinterDevice::ForPdf("");
  TPGPrint print_{printer_.get()};
  TPGPrintPreview preview_;
};

using QtPrintPreviewWidget = PrintPreviewFixture;

TEST_F(QtPrintPreviewWidget, ShowsThePageWhiteWithTextOnTheControlsColour) {
  LoadReadme();
  Paginate();
  preview_.SetPGPrint(&print_);
  auto widget = ShowPreview({420, 600});
  const QImage shot = Shot(*widget);
  // PageRect gives the sheet's rectangle in viewport coordinates.
  const TRect page = preview_.PageRect();
  ASSERT_FALSE(page.IsEmpty());
  ASSERT_TRUE(shot.rect().contains(QRect(page.Left, page.Top, page.Width(), page.Height())));

  // Full page: all of the sheet shows, with the background, border and shadow around it.
  EXPECT_EQ(shot.pixel(1, 1), ToQColor(clBtnShadow).rgb()) << "background";
  // The border is sampled on the sheet's left edge at its vertical middle, (Top + Bottom) / 2.
  EXPECT_EQ(shot.pixel(page.Left, (page.Top + page.Bottom) / 2), ToQColor(clHighlight).rgb()) << "border";
  // The shadow is sampled one pixel beyond the bottom-right corner.
  EXPECT_EQ(shot.pixel(page.Right + 1, page.Bottom + 1), ToQColor(cl3DDkShadow).rgb()) << "shadow";
  int white = 0, dark = 0, all = 0;
  // The count stays 3 pixels inside the rectangle, which keeps the border out of it.
  for (int y = page.Top + 3; y < page.Bottom - 3; ++y)
    for (int x = page.Left + 3; x < page.Right - 3; ++x) {
      const QRgb p = shot.pixel(x, y);
      ++all;
      white += p == qRgb(255, 255, 255) ? 1 : 0;
      dark += IsDark(p) ? 1 : 0;
    }
  EXPECT_GT(white, all * 3 / 4) << "a white sheet";
  EXPECT_GT(dark, 300) << "with the read-me's text on it";
}

TEST_F(QtPrintPreviewWidget, WithoutPagesOnlyTheBackgroundShows) {
  LoadReadme();
  // An unformatted print has no pages, so no sheet, border or shadow is drawn and every pixel must
  // be the background colour.
  preview_.SetPGPrint(&print_);  // never formatted
  auto widget = ShowPreview({300, 300});
  const QImage shot = Shot(*widget);
  const QRgb background = ToQColor(clBtnShadow).rgb();
  int other = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) other += shot.pixel(x, y) != background ? 1 : 0;
  EXPECT_EQ(other, 0);
}

// Text is laid out at the printer's resolution: drawn scaled into the preview it keeps its
// size on the paper, so 36-point capitals at 100 % stand about 34 screen pixels tall.
TEST_F(QtPrintPreviewWidget, TextKeepsItsSizeOnThePage) {
  // Text style 0 is changed before the text is loaded, so the layout uses Arial at 36 points.
  style_.TextStyles[0].FontName = "Arial";
  style_.TextStyles[0].Size = 36;
  test::LoadText(source_.Core(), "HHHH");
  Paginate();
  preview_.SetPGPrint(&print_);
  auto widget = ShowPreview({500, 300});
  // The zoom is set after the widget is shown, replacing the initial whole-page zoom.
  preview_.SetZoomPercent(100);
  const QImage shot = Shot(*widget);
  const TRect page = preview_.PageRect();
  int top = shot.height(), bottom = -1;
  // The scan is clipped to both the sheet and the image, since a sheet at 100 % can extend past
  // the viewport.
  for (int y = std::max(page.Top + 3, 0); y < std::min(page.Bottom, shot.height()); ++y)
    for (int x = std::max(page.Left + 3, 0); x < std::min(page.Right - 3, shot.width()); ++x)
      if (IsDark(shot.pixel(x, y))) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(bottom, top) << "no text shows";
  // 36 points is half an inch, which is 48 pixels at 96 pixels per inch; Arial capitals take
  // roughly seven tenths of that, about 34, and 6 pixels either way are allowed.
  EXPECT_NEAR(bottom - top + 1, 34, 6);
}

// The printer's resolution lasts while its page is drawn, and nothing drawn after it keeps it.
TEST(QtPreviewCanvas, FontResolutionLastsUntilTheMatchingRestore) {
  QImage image(10, 10, QImage::Format_RGB32);
  // 3780 dots per metre is 96 dots per inch (3780 / 39.37), which the canvas reports before
  // anything is set.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  QPainter painter(&image);
  TQtPreviewCanvas canvas(painter);
  EXPECT_EQ(canvas.FontPixelsPerInch(), 96);
  // Save and Restore form a stack: each resolution that is set lasts until the Restore that
  // matches the Save before it.
  canvas.Save();
  canvas.SetFontPixelsPerInch(600);
  canvas.Save();
  canvas.SetFontPixelsPerInch(1200);
  EXPECT_EQ(canvas.FontPixelsPerInch(), 1200);
  canvas.Restore();
  EXPECT_EQ(canvas.FontPixelsPerInch(), 600);
  canvas.Restore();
  EXPECT_EQ(canvas.FontPixelsPerInch(), 96);
  canvas.Restore();  // unmatched
  // The extra Restore leaves the default of 96 in place.
  EXPECT_EQ(canvas.FontPixelsPerInch(), 96);
}

TEST_F(QtPrintPreviewWidget, ClicksSwitchZoomAndTheCursorSaysWhich) {
  LoadReadme();
  Paginate();
  preview_.SetPGPrint(&print_);
  auto widget = ShowPreview({420, 600});
  // At 420 by 600 the whole page fits below 100 %, so the cursor offers to zoom in.
  ASSERT_LT(preview_.ZoomPercent(), 100);  // the whole page fits
  EXPECT_EQ(widget->CursorId(), kCursorZoomIn);
  EXPECT_EQ(widget->viewport()->cursor().shape(), Qt::BitmapCursor);
  // One click anywhere on the view switches to 100 %, and the cursor then offers to zoom out.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, QPoint(200, 300));
  EXPECT_EQ(preview_.ZoomPercent(), 100);
  EXPECT_EQ(widget->CursorId(), kCursorZoomOut);
  QCoreApplication::processEvents();  // the scroll area lays its bars out
  EXPECT_TRUE(widget->verticalScrollBar()->isVisible()) << "a page at 100 % scrolls";
}

// ---------------------------------------------------------------- the preview window

class QtPreviewForm : public PrintPreviewFixture {
protected:
  // The fake services are installed for the whole test, and the destructor removes them so that no
  // later test reaches the destroyed fake.
  QtPreviewForm() { SetUiServices(&ui_); }
  ~QtPreviewForm() override { SetUiServices(nullptr); }

  // A plain document of several pages.
  void LoadPages() {
    // 300 numbered lines give at least three pages, enough for first, middle and last pages to
    // differ.
    test::LoadText(source_.Core(), test::NumberedLines(300));
    Paginate();
    ASSERT_GE(print_.PageCount(), 3);
  }

  test::FakeUiServices ui_;
};

// A step the user takes in the window, by name.
void Step(TQtPreviewForm& window, const std::string& step) {
  // Selecting all before typing makes the typed text replace the page number shown, rather than
  // append to it.
  const auto type = [&window](const char* text) {
    window.PageBox().setFocus();
    window.PageBox().selectAll();
    QTest::keyClicks(&window.PageBox(), text);
    QTest::keyClick(&window.PageBox(), Qt::Key_Return);
  };
  // A step name that matches nothing, such as "start", does nothing, which lets the first case
  // check the opening state.
  if (step == "Page Down") QTest::keyClick(&window, Qt::Key_PageDown);
  else if (step == "Page Up") QTest::keyClick(&window, Qt::Key_PageUp);
  else if (step == "Ctrl+End") QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
  else if (step == "Ctrl+Home") QTest::keyClick(&window, Qt::Key_Home, Qt::ControlModifier);
  else if (step == "type 2") type("2");
  else if (step == "type 9x9") type("9x9");  // the letter is refused: 99, past the end
  else if (step == "Last button") window.Button("Last")->click();
  else if (step == "Prior button") window.Button("Prior")->click();
}

TEST_F(QtPreviewForm, PageKeysBoxAndButtonsFollowTheModel) {
  LoadPages();
  // The form is the model and the window its view; the form is declared first, so it outlives the
  // window.
  TfrmPGPreview form(print_);
  TQtPreviewForm window(form);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const int pages = print_.PageCount();
  EXPECT_EQ(window.PageCountLabel().text().toStdString(), form.PageCountText());
  EXPECT_FALSE(window.Button("Print")->isEnabled()) << "no Print action to run";

  const struct {
    const char* Step;
    int Page;
    bool BackEnabled, ForwardEnabled;  // first and prior; next and last
  } cases[] = {
      {"start", 1, false, true},           {"Page Down", 2, true, true},
      {"Ctrl+End", pages, true, false},    {"Page Up", pages - 1, true, true},
      {"Ctrl+Home", 1, false, true},       {"type 2", 2, true, true},
      {"type 9x9", pages, true, false},    {"Prior button", pages - 1, true, true},
      {"Last button", pages, true, false},
  };
  // The steps run in sequence, each from the page the previous one left.
  for (const auto& c : cases) {
    Step(window, c.Step);
    EXPECT_EQ(form.Preview().PageNo(), c.Page) << c.Step;
    EXPECT_EQ(window.PageBox().text().toStdString(), std::to_string(c.Page)) << c.Step;
    EXPECT_EQ(window.Button("First")->isEnabled(), c.BackEnabled) << c.Step;
    EXPECT_EQ(window.Button("Prior")->isEnabled(), c.BackEnabled) << c.Step;
    EXPECT_EQ(window.Button("Next")->isEnabled(), c.ForwardEnabled) << c.Step;
    EXPECT_EQ(window.Button("Last")->isEnabled(), c.ForwardEnabled) << c.Step;
  }
  // The x in "9x9" is the only refused key in the whole sequence, hence exactly one beep.
  EXPECT_EQ(ui_.Beeps, 1) << "the letter typed in the page box";
}

TEST_F(QtPreviewForm, ZoomBoxListsTheEntriesAndAppliesWhatIsChosenOrTyped) {
  LoadPages();
  TfrmPGPreview form(print_);
  TQtPreviewForm window(form);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QComboBox& zoom = window.ZoomBox();
  // The box lists exactly the form's zoom entries, in order.
  ASSERT_EQ(zoom.count(), static_cast<int>(form.Texts().ZoomEntries.size()));
  for (int i = 0; i < zoom.count(); ++i)
    EXPECT_EQ(zoom.itemText(i).toStdString(), form.Texts().ZoomEntries[static_cast<std::size_t>(i)]);
  EXPECT_EQ(zoom.maxVisibleItems(), 10);
  EXPECT_EQ(zoom.currentText().toStdString(), form.ZoomText()) << "the full page's percentage";

  const auto typeZoom = [&](const char* text) {
    zoom.lineEdit()->setFocus();
    zoom.lineEdit()->selectAll();
    QTest::keyClicks(zoom.lineEdit(), text);
    QTest::keyClick(zoom.lineEdit(), Qt::Key_Return);
  };
  const struct {
    const char* Typed;  // nullptr: the page-width entry chosen from the list
    TPGPreviewZoomMode Mode;
    int Zoom;  // 0: whatever page width gives
    std::size_t Warnings;
  } cases[] = {
      {"75%", TPGPreviewZoomMode::Percentage, 75, 0},  {"150", TPGPreviewZoomMode::Percentage, 150, 0},
      {nullptr, TPGPreviewZoomMode::PageWidth, 0, 0},  {"40", TPGPreviewZoomMode::Percentage, 40, 0},
      {"600%", TPGPreviewZoomMode::Percentage, 40, 1},  // refused with a warning; the zoom stays
      {"many", TPGPreviewZoomMode::Percentage, 40, 2},
  };
  // Warnings accumulate in ui_.Messages across the cases, so "many" expects 2 because "600%" has
  // already added 1.
  for (const auto& c : cases) {
    const std::string name = c.Typed ? c.Typed : "page width";
    if (c.Typed) {
      typeZoom(c.Typed);
    } else {
      // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the
      // signal is emitted by hand for index 7, the entry chosen here for page width.
      zoom.setCurrentIndex(7);
      emit zoom.activated(7);
    }
    EXPECT_EQ(form.Preview().ZoomMode(), c.Mode) << name;
    // The percentage that page width gives depends on the viewport, so it is checked only through
    // the box text below.
    if (c.Zoom != 0) {
      EXPECT_EQ(form.Preview().ZoomPercent(), c.Zoom) << name;
    }
    EXPECT_EQ(ui_.Messages.size(), c.Warnings) << name;
    // After every step, refused ones included, the box shows the effective percentage with a
    // percent sign.
    EXPECT_EQ(zoom.currentText().toStdString(), std::to_string(form.Preview().ZoomPercent()) + "%") << name;
    EXPECT_EQ(zoom.count(), 9) << name << ": nothing typed is added to the list";
  }
}

TEST_F(QtPreviewForm, PrintClosesToPrintAndEscapeJustCloses) {
  LoadPages();
  // Each run builds a new form and window on the same formatted print.
  for (const bool print : {true, false}) {
    TfrmPGPreview form(print_);
    // Setting PrintEnabled before the window is built is what enables the Print button.
    form.PrintEnabled = true;
    TQtPreviewForm window(form);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.Button("Print")->isEnabled());
    if (print) {
      QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    } else {
      QTest::keyClick(&window, Qt::Key_Escape);
    }
    EXPECT_FALSE(window.isVisible());
    // Ctrl+P accepts the dialog and sets the form's result to Print; Escape rejects it and sets
    // Closed; either way the window is hidden.
    EXPECT_EQ(window.result(), print ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(form.Result, print ? TfrmPGPreview::TResult::Print : TfrmPGPreview::TResult::Closed);
  }
}

TEST_F(QtPreviewForm, TextsAreTheLanguagesAndRightToLeftOnesMirrorTheWindow) {
  LoadPages();
  // Languages must be registered before SelectLanguage can find them by name.
  RegisterLanguages();
  for (const char* language : {"English (US)", "Persian"}) {
    SelectLanguage(language);
    TfrmPGPreview form(print_);
    // The window is never shown: the texts and directions are checked as the constructor sets
    // them.
    const TQtPreviewForm window(form);
    EXPECT_EQ(window.windowTitle().toStdString(), form.Texts().Caption) << language;
    EXPECT_EQ(window.Button("Close")->text().toStdString(), form.Texts().Close) << language;
    EXPECT_EQ(window.Button("Next")->toolTip().toStdString(), form.Texts().NextPageHint.Short) << language;
    EXPECT_EQ(window.layoutDirection(), form.Mirrored() ? Qt::RightToLeft : Qt::LeftToRight) << language;
    EXPECT_EQ(form.Mirrored(), std::string(language) == "Persian");
    // Even in a mirrored window the preview's viewport stays left to right.
    EXPECT_EQ(window.PreviewWidget().viewport()->layoutDirection(), Qt::LeftToRight)
        << language << ": the page never mirrors";
  }
  // English is selected again, so that later tests start in the default language.
  SelectLanguage("English (US)");
}

}  // namespace
}  // namespace pagora
