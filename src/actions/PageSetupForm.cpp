// The page setup form's loading and storing steps.
#include "actions/PageSetupForm.h"

#include <algorithm>

#include "actions/ControlPanel.h"
#include "actions/Localization.h"
#include "actions/UiServices.h"
#include "printing/PGPrint.h"

namespace pagora {

namespace {

// Applied both when loading and when storing; for example -5 becomes 0 and 250 becomes 100.
int ClampMargin(int mm) { return std::clamp(mm, 0, TfrmPGPageSetup::kMaxMarginMM); }

// Copies every field, font included, so edits in the form touch only the tab until Store writes
// them back.
TfrmPGPageSetup::THFTab TabOf(const THFInfo& record) {
  return {record.Text, record.PrintOnFirstPage, record.Alignment, record.Font};
}

void StoreTab(const TfrmPGPageSetup::THFTab& tab, THFInfo& record) {
  record.Text = tab.Text;
  record.PrintOnFirstPage = tab.PrintOnFirstPage;
  // The radio buttons offer three placements; anything else reads as centred.
  record.Alignment = tab.Alignment == taLeftJustify || tab.Alignment == taRightJustify ? tab.Alignment : taCenter;
  record.Font = tab.Font;
}

// Rejects negative indices, including -1 for no selection, and indices past the list; Store then
// leaves that printer setting as it is.
bool ValidIndex(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

bool TfrmPGPageSetup::Load(IPrinterDevice* printer, TPGPrint* print, THFInfo& header, THFInfo& footer,
                           int& startPageNumber) {
  // Nothing is kept on failure, so printer_ stays null and a later Store does nothing.
  if (!printer || !printer->Available()) return false;
  printer_ = printer;
  print_ = print;
  header_ = &header;
  footer_ = &footer;
  // The references are kept as pointers, so the caller's records must stay alive until Store.
  startPageNumber_ = &startPageNumber;

  PaperSources.clear();
  PaperSourceIndex = -1;
  const int currentSource = printer->PaperSource();
  for (const TPrinterPaperSource& source : printer->PaperSources()) {
    // Only the first source with the current number is selected; later duplicates are listed but
    // not chosen, and with no match the index stays -1.
    if (source.Number == currentSource && PaperSourceIndex < 0)
      PaperSourceIndex = static_cast<int>(PaperSources.size());
    PaperSources.push_back({source.Name, source.Number});
  }
  // Papers are matched by name: a platform may number none of them.
  PaperSizes.clear();
  PaperSizeIndex = -1;
  const std::string currentPaper = printer->PaperName();
  for (const TPrinterPaper& paper : printer->Papers()) {
    if (paper.Name == currentPaper && PaperSizeIndex < 0) PaperSizeIndex = static_cast<int>(PaperSizes.size());
    PaperSizes.push_back({paper.Name, paper.Number});
  }
  Orientation = printer->Orientation();

  // Without a print component the margin fields are left as they already are.
  if (print) {
    LeftMarginMM = ClampMargin(print->LeftMarginMM);
    RightMarginMM = ClampMargin(print->RightMarginMM);
    TopMarginMM = ClampMargin(print->TopMarginMM);
    BottomMarginMM = ClampMargin(print->BottomMarginMM);
    MirrorMargins = print->MirrorMargins;
  }
  Header = TabOf(header);
  Footer = TabOf(footer);
  // Example: a stored first page number of 0 shows as 1, and 20000 shows as 10000.
  StartFrom = std::clamp(startPageNumber, kMinStartFrom, kMaxStartFrom);
  return true;
}

bool TfrmPGPageSetup::LoadCurrent() {
  IPGUiServices* ui = UiServices();
  TPGASettings& settings = ActionSettings();
  // Missing UI services give a null printer, so Load returns false and nothing is kept.
  return Load(ui ? ui->Printer() : nullptr, settings.PGPrint, PageHeaderInfo(), PageFooterInfo(),
              settings.FirstPageNumber);
}

void TfrmPGPageSetup::Store() {
  // printer_ is set only by a successful Load, which also set header_, footer_ and
  // startPageNumber_, so the dereferences below rely on it.
  if (!printer_) return;  // never loaded
  if (print_) {
    print_->LeftMarginMM = ClampMargin(LeftMarginMM);
    print_->RightMarginMM = ClampMargin(RightMarginMM);
    print_->TopMarginMM = ClampMargin(TopMarginMM);
    print_->BottomMarginMM = ClampMargin(BottomMarginMM);
    print_->MirrorMargins = MirrorMargins;
  }
  // Any orientation value other than Landscape is stored as Portrait.
  printer_->SetOrientation(Orientation == TPrinterOrientation::Landscape ? TPrinterOrientation::Landscape
                                                                         : TPrinterOrientation::Portrait);
  if (ValidIndex(PaperSizeIndex, PaperSizes.size()))
    printer_->SetPaperName(PaperSizes[static_cast<std::size_t>(PaperSizeIndex)].Name);
  if (ValidIndex(PaperSourceIndex, PaperSources.size()))
    printer_->SetPaperSource(PaperSources[static_cast<std::size_t>(PaperSourceIndex)].Number);
  StoreTab(Header, *header_);
  StoreTab(Footer, *footer_);
  *startPageNumber_ = std::clamp(StartFrom, kMinStartFrom, kMaxStartFrom);
}

bool TfrmPGPageSetup::ChooseFont(THFTab& tab) {
  IPGUiServices* ui = UiServices();
  if (!ui) return false;
  // Works on a copy, so a cancelled dialog leaves the tab's font as it was even if the dialog
  // changed its argument.
  TFontInfo chosen = tab.Font;
  if (!ui->FontDialog(chosen)) return false;
  tab.Font = chosen;
  return true;
}

TFontInfo TfrmPGPageSetup::SampleFont(const THFTab& tab) {
  TFontInfo sample = tab.Font;
  // Everything except the size is taken from the tab's font.
  sample.Size = kSampleFontSize;
  return sample;
}

std::string TfrmPGPageSetup::Text(TPageSetupText which) {
  // The enum values are the message numbers themselves, so the cast selects the text directly.
  std::string text = LanguageMessage(static_cast<std::uint16_t>(which));
  if (which != TPageSetupText::Codes) return text;
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A doubled '&' collapses to one: skipping the first copies the second, while a single '&'
    // stays. Example: "A && B\r" becomes "A & B\n".
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
    shown += text[i] == '\r' ? '\n' : text[i];
  }
  return shown;
}

}  // namespace pagora
