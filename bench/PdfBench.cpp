// Writing generated documents of 1, 3 and 10 MB as PDF through the print component and the
// Qt PDF device: paginating alone, and paginating with every page drawn and written.
// Pages per second are the counter to watch.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "LayoutBenchDocuments.h"
#include "layout/Pagora.h"
#include "model/PGStyle.h"
#include "printing/PGPrint.h"
#include "qt/QtPrinterDevice.h"

namespace pagora::bench {
namespace {

// A viewer holding styled prose of about megabytes MB, as the print component takes it.
struct TBenchSource {
  explicit TBenchSource(int megabytes) {
    SetUpBenchSheet(sheet);
    viewer.SetStyle(&sheet);
    FillBenchDocument(viewer.PGData(), TBenchText::Styled, megabytes * 1000000 / kParagraphChars);
  }
  TPGStyle sheet;
  TCustomPagora viewer;
};

void ReportPages(benchmark::State& state, int pages) {
  state.counters["pages"] = pages;
  state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(std::to_string(state.range(0)) + " MB");
}

// Arguments: megabytes of text.
void BM_PdfPaginate(benchmark::State& state) {
  TBenchSource source(static_cast<int>(state.range(0)));
  QTemporaryDir folder;
  const auto device = TQtPrinterDevice::ForPdf(folder.filePath("bench.pdf").toStdString());
  int pages = 0;
  for (auto _ : state) {
    TPGPrint print(device.get());
    print.AssignSource(source.viewer);
    print.FormatPages();
    pages = print.PageCount();
  }
  ReportPages(state, pages);
}
BENCHMARK(BM_PdfPaginate)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PdfWrite(benchmark::State& state) {
  TBenchSource source(static_cast<int>(state.range(0)));
  QTemporaryDir folder;
  const QString path = folder.filePath("bench.pdf");
  int pages = 0;
  for (auto _ : state) {
    const auto device = TQtPrinterDevice::ForPdf(path.toStdString());
    TPGPrint print(device.get());
    print.AssignSource(source.viewer);
    print.FormatPages();
    if (!print.PrintAll("bench", 1, false)) {
      state.SkipWithError("the PDF could not be written");
      return;
    }
    pages = print.PageCount();
  }
  ReportPages(state, pages);
  state.counters["pdf_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_PdfWrite)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace pagora::bench
