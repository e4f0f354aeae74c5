// The print preview form's model: texts, zoom box, page box and page buttons.
#include "actions/PreviewForm.h"

#include <charconv>
#include <optional>

#include "actions/LanguageCharsets.h"
#include "actions/Localization.h"
#include "actions/MessageFormat.h"
#include "actions/UiServices.h"
#include "printing/PGPrint.h"

namespace pagora {

namespace {

// Message numbers in the current language's table for the preview's texts.
enum : std::uint16_t {
  kMsgPrintHint = 24,
  kMsgClose = 197,
  kMsgCaption = 511,
  kMsgPageWidth = 512,
  kMsgFullPage = 513,
  kMsgPages = 514,
  kMsgZoomRange = 515,
  kMsgOfPages = 516,
  kMsgFirstPage = 517,
  kMsgPriorPage = 518,
  kMsgNextPage = 519,
  kMsgLastPage = 520,
};

// Inclusive bounds for a typed zoom; a value outside them brings up the range warning.
constexpr int kMinZoomText = 10;
constexpr int kMaxZoomText = 500;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Trims only spaces and tabs at both ends; text that is all blanks gives an empty view.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole text as a decimal number; none for anything else, out-of-range numbers included.
std::optional<int> ParseNumber(std::string_view text) {
  text = Trimmed(text);
  // from_chars does not accept a leading '+', so one is dropped here; a '-' still parses, so "-3"
  // gives -3.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text, a partial parse such as "12a", and a value that does not fit in an int all give
  // none.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

TPreviewFormTexts LocalizedTexts() {
  TPreviewFormTexts t;
  t.Caption = LanguageMessage(kMsgCaption);
  t.PageWidth = LanguageMessage(kMsgPageWidth);
  t.FullPage = LanguageMessage(kMsgFullPage);
  // The fixed percentages need no translation; the last two entries are the translated zoom-mode
  // texts, which ApplyZoomText recognises by exact comparison.
  t.ZoomEntries = {"200%", "150%", "100%", "75%", "50%", "25%", "10%", t.PageWidth, t.FullPage};
  t.PagesLabel = LanguageMessage(kMsgPages);
  t.PrintHint = SplitHint(LanguageMessage(kMsgPrintHint));
  t.FirstPageHint = SplitHint(LanguageMessage(kMsgFirstPage));
  t.PriorPageHint = SplitHint(LanguageMessage(kMsgPriorPage));
  t.NextPageHint = SplitHint(LanguageMessage(kMsgNextPage));
  t.LastPageHint = SplitHint(LanguageMessage(kMsgLastPage));
  t.Close = LanguageMessage(kMsgClose);
  return t;
}

}  // namespace

TfrmPGPreview::TfrmPGPreview(TCustomPGPrint& print)
    : print_(print), texts_(LocalizedTexts()), mirrored_(CurrentLanguageIsRightToLeft()) {
  // Registered before the print is attached, so zoom changes from then on update zoomText_ and
  // notify OnChanged.
  preview_.OnZoomChanged = [this](TCustomPGPrintPreview&) { ShowZoom(); };
  preview_.SetPGPrint(&print_);
  // Set directly rather than through ShowZoom, so OnChanged does not fire during construction.
  zoomText_ = std::to_string(preview_.ZoomPercent()) + "%";
}

void TfrmPGPreview::Changed() {
  if (OnChanged) OnChanged(*this);
}

void TfrmPGPreview::ShowZoom() {
  zoomText_ = std::to_string(preview_.ZoomPercent()) + "%";
  Changed();
}

// ---------------------------------------------------------------- buttons

bool TfrmPGPreview::PrintClicked() {
  // While printing is disabled, Result is left unchanged and the click reports false.
  if (!PrintEnabled) return false;
  Result = TResult::Print;
  return true;
}

void TfrmPGPreview::PageSetupClicked() {
  if (OnPageSetup) OnPageSetup();
  // Runs whether or not an OnPageSetup handler is set, so the pages are reformatted either way.
  PageSetupDone();
}

void TfrmPGPreview::PageSetupDone() {
  // Margins, paper or orientation may have changed: new pages, maybe fewer of them.
  if (auto* printer = dynamic_cast<TPGPrint*>(&print_)) printer->FormatPages();
  preview_.PagesChanged();
  Changed();
}

// ---------------------------------------------------------------- zoom box

bool TfrmPGPreview::ApplyZoomText(std::string_view text) {
  // Compared exactly with the translated texts, so a match happens only for the entries that
  // LocalizedTexts put in the box.
  if (text == texts_.PageWidth || text == texts_.FullPage) {
    // The box keeps the entry unless the zoom changes, which shows the new percentage.
    zoomText_ = std::string(text);
    preview_.SetZoomMode(text == texts_.PageWidth ? TPGPreviewZoomMode::PageWidth : TPGPreviewZoomMode::FullPage);
    Changed();
    return true;
  }
  std::string_view number = Trimmed(text);
  // One trailing '%' is dropped after trimming, so " 75% " gives 75; ParseNumber trims again,
  // which also handles "75 %".
  if (!number.empty() && number.back() == '%') number.remove_suffix(1);
  const std::optional<int> zoom = ParseNumber(number);
  // Example: "5%" parses to 5, which is below 10, so the warning is shown instead.
  if (zoom && *zoom >= kMinZoomText && *zoom <= kMaxZoomText) {
    preview_.SetZoomPercent(*zoom);
    ShowZoom();
    return true;
  }
  if (IPGUiServices* ui = UiServices())
    ui->MessageBox(texts_.Caption, LanguageMessage(kMsgZoomRange), TPGMessageKind::Warning, TPGMessageButtons::Ok);
  // Rejected text is replaced by the current zoom's percentage, so the box does not keep invalid
  // input.
  ShowZoom();
  return false;
}

// ---------------------------------------------------------------- page box

std::string TfrmPGPreview::PageText() const { return std::to_string(preview_.PageNo()); }

std::string TfrmPGPreview::PageCountText() const {
  // The page count goes in as an int argument and becomes the text of the message's first %d or
  // %s.
  return FormatMessage(LanguageMessage(kMsgOfPages), {preview_.PageCount()});
}

bool TfrmPGPreview::AcceptPageChar(char32_t c) {
  // Digits and control characters such as backspace are accepted; anything else beeps and is
  // refused.
  if ((c >= U'0' && c <= U'9') || c < 0x20 || c == 0x7F) return true;
  if (IPGUiServices* ui = UiServices()) ui->Beep();
  return false;
}

void TfrmPGPreview::GoToPageText(std::string_view text) {
  // Text that does not parse leaves the page unchanged, but OnChanged still fires so the view can
  // show the real page number again.
  if (const std::optional<int> page = ParseNumber(text)) preview_.ShowPage(*page);
  Changed();
}

// ---------------------------------------------------------------- page buttons

void TfrmPGPreview::FirstPage() {
  // Each page button moves the preview first and then notifies, so the page box reads the new
  // page.
  preview_.FirstPage();
  Changed();
}

void TfrmPGPreview::PriorPage() {
  preview_.PriorPage();
  Changed();
}

void TfrmPGPreview::NextPage() {
  preview_.NextPage();
  Changed();
}

void TfrmPGPreview::LastPage() {
  preview_.LastPage();
  Changed();
}

}  // namespace pagora
