// The page setup form as a model: paper, source, orientation, margins, the page header and
// footer and the first page's number, loaded from the printer, the print component and the
// process-wide records, edited on copies, and stored back only when the user accepts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "actions/HeaderFooter.h"
#include "platform/PrinterDevice.h"

namespace pagora {

class TPGPrint;

// The form's texts, by their message numbers.
enum class TPageSetupText : std::uint16_t {
  Caption = 547,
  PageTab = 548,
  HeaderFooterTab = 549,
  Margins = 550,
  MarginLeft = 551,
  MarginTop = 552,
  MarginRight = 553,
  MarginBottom = 554,
  MirrorMargins = 555,
  Orientation = 556,
  Portrait = 557,
  Landscape = 558,
  Paper = 559,
  PaperSize = 560,
  PaperSource = 561,
  Header = 562,
  HeaderText = 563,
  HeaderOnFirstPage = 564,
  HeaderFont = 565,
  HeaderLeft = 566,
  HeaderCenter = 567,
  HeaderRight = 568,
  Footer = 569,
  FooterText = 570,
  FooterOnFirstPage = 571,
  FooterFont = 572,
  FooterLeft = 573,
  FooterCenter = 574,
  FooterRight = 575,
  PageNumbers = 576,
  StartFrom = 577,
  Codes = 578,
};

class TfrmPGPageSetup {
public:
  static constexpr int kMaxMarginMM = 100;
  static constexpr int kMinStartFrom = 1, kMaxStartFrom = 10000;
  static constexpr int kSampleFontSize = 8;  // the text boxes show the fonts at this size

  // A paper or a source as its box lists it.
  struct TEntry {
    std::string Name;
    int Number = 0;
  };
  // A header or footer tab.
  struct THFTab {
    std::string Text;
    bool PrintOnFirstPage = true;
    TAlignment Alignment = taCenter;
    TFontInfo Font;  // a copy: the record keeps its font until Store
  };

  // Reads everything the form shows; false (nothing to show) without an available printer.
  // The form keeps the pointers until Store; print may be null (its margins then stay at
  // their defaults and are not stored).
  bool Load(IPrinterDevice* printer, TPGPrint* print, THFInfo& header, THFInfo& footer, int& startPageNumber);
  // Load on the current printer, the panel's print component and the process-wide records.
  bool LoadCurrent();
  // Writes the values back (after OK).
  void Store();

  // The font dialog on a tab's copy of its font; true when the user accepted.
  bool ChooseFont(THFTab& tab);
  // The tab's font as its text box shows it.
  [[nodiscard]] static TFontInfo SampleFont(const THFTab& tab);

  // The form's texts in the current language; Codes with its "&&" shown as "&" and its
  // line break as "\n", since it is a label and not a caption with accelerators.
  [[nodiscard]] static std::string Text(TPageSetupText which);

  std::vector<TEntry> PaperSizes;
  int PaperSizeIndex = -1;  // -1: none selected
  std::vector<TEntry> PaperSources;
  int PaperSourceIndex = -1;
  TPrinterOrientation Orientation = TPrinterOrientation::Portrait;
  int LeftMarginMM = 20, RightMarginMM = 20, TopMarginMM = 20, BottomMarginMM = 20;
  bool MirrorMargins = false;
  THFTab Header, Footer;
  int StartFrom = 1;

private:
  IPrinterDevice* printer_ = nullptr;
  TPGPrint* print_ = nullptr;
  THFInfo* header_ = nullptr;
  THFInfo* footer_ = nullptr;
  int* startPageNumber_ = nullptr;
};

}  // namespace pagora
