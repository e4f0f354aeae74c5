// Document shapes whose cost once grew faster than their size, each at three sizes: the
// time per unit (items_per_second) must stay level as the size grows.
//   BM_PaginateLineBreaks/N       one paragraph of N line breaks, read, paginated and drawn
//   BM_ReadVerticalMerge/N        a cell merged down N rows, read
//   BM_WriteTableRTF/N            a 3-column table of N rows written as RTF (bytes per second
//                                 beside BM_WriteTextRTF, text of the same size)
//   BM_PaginateEmptyParagraphs/N  N empty paragraphs read, paginated and drawn; heap_per_para is
//                                 what the document and its pages hold per paragraph,
//                                 read_per_para what the read document holds
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <sstream>
#include <string>

#include "graphics/Pictures.h"
#include "layout/Pagora.h"
#include "model/CPGData.h"
#include "model/PGStyle.h"
#include "printing/PGPrint.h"
#include "rtfexport/RTFWriter.h"
#include "rtfimport/RTFEditorReading.h"
#include "rtfimport/RTFReaderProperties.h"
#include "support/FakeCanvas.h"
#include "support/FakePrinter.h"
#include "tables/TableRegistration.h"

namespace pagora::bench {
namespace {

std::size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

std::string Repeated(const std::string& head, const std::string& unit, int count, const std::string& tail) {
  std::string rtf = head;
  rtf.reserve(head.size() + unit.size() * static_cast<std::size_t>(count) + tail.size());
  for (int k = 0; k < count; ++k) rtf += unit;
  return rtf + tail;
}

// Read as the word processor reads, then cut into the pages of an A4 sheet at 96 ppi and
// every page drawn, as an export to PDF does.
struct TPaginated {
  explicit TPaginated(const std::string& rtf) {
    RegisterAllGraphicClasses();
    RegisterTableItemType();
    viewer.SetStyle(&sheet);
    TPGRTFReaderProperties reading;
    UseWordProcessorRTFSettings(reading, sheet);
    ok = LoadRTF(viewer, rtf, reading) == rteOK;
    heapRead = HeapInUse();
    print.AssignSource(viewer);
    ok = ok && print.FormatPages();
    test::FakeCanvas canvas;
    for (int page = 1; page <= print.PageCount(); ++page) {
      print.DrawPage(page, canvas, false, false);
      canvas.Log.clear();
    }
  }
  TPGStyle sheet;
  TPagora viewer;
  test::FakePrinter printer{794, 1123};
  TPGPrint print{&printer};
  std::size_t heapRead = 0;  // the heap once the document is read
  bool ok = false;
};

void BM_PaginateLineBreaks(benchmark::State& state) {
  const int breaks = static_cast<int>(state.range(0));
  const std::string rtf = Repeated("{\\rtf1\\ansi line", "\\line line", breaks, "\\par}");
  int pages = 0;
  for (auto _ : state) {
    TPaginated doc(rtf);
    if (!doc.ok) state.SkipWithError("the document did not read or paginate");
    pages = doc.print.PageCount();
  }
  state.SetItemsProcessed(state.iterations() * breaks);
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PaginateLineBreaks)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_PaginateEmptyParagraphs(benchmark::State& state) {
  const int paragraphs = static_cast<int>(state.range(0));
  const std::string rtf = Repeated("{\\rtf1\\ansi ", "\\par ", paragraphs, "}");
  std::size_t held = 0, read = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    TPaginated doc(rtf);
    if (!doc.ok) state.SkipWithError("the document did not read or paginate");
    held = HeapInUse() - before;
    read = doc.heapRead - before;
  }
  state.SetItemsProcessed(state.iterations() * paragraphs);
  state.counters["heap_per_para"] = static_cast<double>(held) / paragraphs;
  state.counters["read_per_para"] = static_cast<double>(read) / paragraphs;
}
BENCHMARK(BM_PaginateEmptyParagraphs)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);

struct TReadDocument {
  explicit TReadDocument(const std::string& rtf) {
    RegisterTableItemType();
    settings.Style = &sheet;
    TPGRTFReaderProperties reader;
    UseWordProcessorRTFSettings(reader, sheet);
    std::istringstream in(rtf);
    ok = reader.ReadRTFStream(in, data) == rteOK;
  }
  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData data{&settings};
  bool ok = false;
};

void BM_ReadVerticalMerge(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string rtf =
      "{\\rtf1\\ansi\\trowd\\clvmgf\\cellx2000\\cellx4000\\pard\\intbl top\\cell a\\cell\\row" +
      Repeated("", "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl\\cell b\\cell\\row", rows - 1, "\\pard\\par}");
  for (auto _ : state) {
    TReadDocument doc(rtf);
    if (!doc.ok) state.SkipWithError("the document did not read");
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadVerticalMerge)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void Write(benchmark::State& state, const std::string& rtf, std::int64_t units) {
  TReadDocument doc(rtf);
  if (!doc.ok) state.SkipWithError("the document did not read");
  std::size_t written = 0;
  for (auto _ : state) {
    TPGRTFWriter writer(doc.data);
    writer.Options = TPGRTFOptions{pgrtfSaveStyleSheet};
    std::string out;
    if (!writer.WriteRTF(out, false)) state.SkipWithError("the document did not write");
    written = out.size();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(written));
  state.SetItemsProcessed(state.iterations() * units);
  state.counters["written_bytes"] = static_cast<double>(written);
}

void BM_WriteTableRTF(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Write(state,
        Repeated("{\\rtf1\\ansi",
                 "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl one\\cell two\\cell three\\cell\\row", rows,
                 "\\pard\\par}"),
        rows);
}
BENCHMARK(BM_WriteTableRTF)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Paragraphs of the same words, as many as the table has rows.
void BM_WriteTextRTF(benchmark::State& state) {
  const int paragraphs = static_cast<int>(state.range(0));
  Write(state, Repeated("{\\rtf1\\ansi", "\\pard one two three\\par", paragraphs, "}"), paragraphs);
}
BENCHMARK(BM_WriteTextRTF)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pagora::bench
