// The report helper: a document of its own laid out on any canvas page by page, each page
// as high as the caller chooses when it is laid out, then drawn; hypertext items report
// where they were drawn.
#pragma once

#include <functional>
#include <memory>

#include "model/DataOwner.h"
#include "printing/PGPrint.h"

namespace pagora {

class TPGReportHelper;

// The report's container: it owns its items like any document.
class TReportPGData : public TCustomMainPtblPGData {
public:
  explicit TReportPGData(IPGDataOwner* owner) : TCustomMainPtblPGData(owner) {}
};

// What holds the report's document: its style sheet, options and margins (screen pixels).
class TReportPagora : public TPGDocumentSettings {
public:
  TReportPagora();
  int LeftMargin = 5, RightMargin = 5;
  // Moved into the page geometry when laid out: the document itself gets no top or bottom
  // margin, each page does.
  int TopMargin = 0, BottomMargin = 0;
  TColor Color = clNone;  // clNone: the style sheet's colour

  [[nodiscard]] TReportPGData& PGData() noexcept { return *data_; }
  [[nodiscard]] const TReportPGData& PGData() const noexcept { return *data_; }

private:
  std::unique_ptr<TReportPGData> data_;
};

class TPGReportHelper : public TCustomPGPrint {
public:
  TPGReportHelper();
  ~TPGReportHelper() override;

  [[nodiscard]] TReportPagora& Pagora() noexcept { return pagora_; }

  std::function<void(TPGReportHelper& sender, const TCustomPGData& data, int itemNo, const TRect& r)> OnDrawHyperlink;

  // Formats the document on canvas for pages width pixels of the canvas wide.
  void Init(ICanvas& canvas, int width);
  // Lays out one more page, height pixels of the canvas high with its top and bottom
  // margins; false when the whole document was already laid out.
  bool FormatNextPage(int height);

  [[nodiscard]] TCustomMainPtblPGData& Data() override { return pagora_.PGData(); }
  [[nodiscard]] const TCustomMainPtblPGData& Data() const override { return pagora_.PGData(); }

protected:
  [[nodiscard]] TColor BackgroundColor() const override;
  void HyperlinkDrawn(const TCustomPGData& data, int itemNo, const TRect& r) override;
  [[nodiscard]] bool ReportsHyperlinks() const override { return static_cast<bool>(OnDrawHyperlink); }

private:
  TReportPagora pagora_;
};

}  // namespace pagora
