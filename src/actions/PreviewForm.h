// The print preview form as a model: its localized texts, the zoom box and the page box,
// the page buttons' enabling, and how it closes. The window system's form shows it and
// hosts its preview control.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/HintsAndFilters.h"
#include "printing/PrintPreview.h"

namespace pagora {

class TCustomPGPrint;

// What the form shows, in the current language when the form was made.
struct TPreviewFormTexts {
  std::string Caption;
  std::vector<std::string> ZoomEntries;  // percentages, then page width and full page
  std::string PageWidth, FullPage;
  std::string PagesLabel;
  THintParts PrintHint, FirstPageHint, PriorPageHint, NextPageHint, LastPageHint;
  std::string Close;
};

class TfrmPGPreview {
public:
  enum class TResult { Closed, Print };

  // The component must stay alive until the form goes.
  explicit TfrmPGPreview(TCustomPGPrint& print);
  TfrmPGPreview(const TfrmPGPreview&) = delete;
  TfrmPGPreview& operator=(const TfrmPGPreview&) = delete;

  [[nodiscard]] TPGPrintPreview& Preview() noexcept { return preview_; }
  [[nodiscard]] const TPreviewFormTexts& Texts() const noexcept { return texts_; }
  // Right-to-left languages lay the form out mirrored.
  [[nodiscard]] bool Mirrored() const noexcept { return mirrored_; }

  bool PrintEnabled = false;
  TResult Result = TResult::Closed;
  // Runs the page setup dialog.
  std::function<void()> OnPageSetup;
  // What the form shows changed (the zoom text, the page, the number of pages).
  std::function<void(TfrmPGPreview& sender)> OnChanged;

  // ---- buttons
  // True when the form closes to print.
  bool PrintClicked();
  void PageSetupClicked();
  // After the page setup dialog, accepted or not: the pages are formatted again.
  void PageSetupDone();

  // ---- the zoom box
  [[nodiscard]] const std::string& ZoomText() const noexcept { return zoomText_; }
  // A chosen or typed text: the page-width and full-page entries select those modes; other
  // text is a percentage (a trailing % allowed) from 10 to 500. Anything else is refused
  // with a warning, the zoom stays, and the box shows it again; false then.
  bool ApplyZoomText(std::string_view text);

  // ---- the page box
  [[nodiscard]] std::string PageText() const;
  // "of N" after the page box.
  [[nodiscard]] std::string PageCountText() const;
  // Digits and control characters are typed; others beep and are dropped (false).
  bool AcceptPageChar(char32_t c);
  // Goes to the page typed, limited to the pages; text that is no number keeps the page.
  void GoToPageText(std::string_view text);

  // ---- page buttons
  [[nodiscard]] bool FirstEnabled() const { return preview_.PageNo() > 1; }
  [[nodiscard]] bool PriorEnabled() const { return FirstEnabled(); }
  [[nodiscard]] bool NextEnabled() const { return preview_.PageNo() < preview_.PageCount(); }
  [[nodiscard]] bool LastEnabled() const { return NextEnabled(); }
  void FirstPage();
  void PriorPage();
  void NextPage();
  void LastPage();

private:
  void ShowZoom();
  void Changed();

  TCustomPGPrint& print_;
  TPGPrintPreview preview_;
  TPreviewFormTexts texts_;
  bool mirrored_ = false;
  std::string zoomText_;
};

}  // namespace pagora
