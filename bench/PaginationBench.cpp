// Pagination of 1, 3 and 10 MB documents for a 600 ppi A4 printer measured with real fonts:
// the printer format with the page cuts, and the page cuts alone.
#include <benchmark/benchmark.h>

#include <QImage>

#include <string>

#include "LayoutBenchDocuments.h"
#include "layout/Pagora.h"
#include "platform/PrinterDevice.h"
#include "printing/PGPrint.h"
#include "qt/QtCanvas.h"

namespace pagora::bench {
namespace {

constexpr int kPpi = 600;

// An A4 sheet at 600 ppi whose fonts are measured on an image of that resolution: what a
// printer gives the pagination, without a job.
class TBenchPrinter : public IPrinterDevice {
public:
  TBenchPrinter() = default;
  static QImage& Prepared(QImage& image) {
    const int dpm = static_cast<int>(kPpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
  }
  bool Available() const override { return true; }
  TPrinterGeometry Geometry() const override { return {kPpi, kPpi, 0, 0, 4961, 7016, 4961, 7016}; }
  ICanvas* MeasuringCanvas() override { return &canvas_; }
  std::string PaperName() const override { return "A4"; }
  bool SetPaperName(std::string_view) override { return false; }
  TPrinterOrientation Orientation() const override { return TPrinterOrientation::Portrait; }
  void SetOrientation(TPrinterOrientation) override {}
  void SetTitle(std::string_view) override {}
  bool SupportsMultipleCopies() const override { return false; }
  int Copies() const override { return 1; }
  void SetCopies(int) override {}
  ICanvas* BeginDoc() override { return nullptr; }
  bool NewPage() override { return false; }
  bool EndDoc() override { return false; }

private:
  QImage device_{1, 1, QImage::Format_ARGB32_Premultiplied};
  TQtCanvas canvas_{Prepared(device_)};
};

struct TPaginationBench {
  explicit TPaginationBench(int megabytes) {
    SetUpBenchSheet(sheet);
    viewer.SetStyle(&sheet);
    paragraphs = megabytes * 1000000 / kParagraphChars;
    FillBenchDocument(viewer.PGData(), TBenchText::Styled, paragraphs);
    print.AssignSource(viewer);
  }
  TPGStyle sheet;
  TPagora viewer;
  TBenchPrinter printer;
  TPGPrint print{&printer};
  int paragraphs = 0;
};

void Report(benchmark::State& state, const TPaginationBench& b) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(b.paragraphs) * kParagraphChars);
  state.counters["pages"] = b.print.PageCount();
  state.counters["draw_items"] = b.print.Data().DrawItemCount();
}

// The printer format and the page cuts: what FormatPages costs before a preview or a print.
void BM_FormatPages(benchmark::State& state) {
  TPaginationBench b(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(b.print.FormatPages());
  Report(state, b);
}
BENCHMARK(BM_FormatPages)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page cuts alone over a document already formatted for the printer.
void BM_PageCuts(benchmark::State& state) {
  TPaginationBench b(static_cast<int>(state.range(0)));
  b.print.FormatPages();
  TCustomMainPtblPGData& d = b.print.Data();
  const int room = d.PrintAreaHeight - d.DocTopPx - d.DocBottomPx;
  for (auto _ : state) {
    d.ResetPagination();
    d.PaginateAll(room);
    benchmark::DoNotOptimize(d.PageCount());
  }
  Report(state, b);
}
BENCHMARK(BM_PageCuts)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pagora::bench
