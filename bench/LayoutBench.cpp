// Formatting on the fake canvas (fixed character widths, so the figures are the engine's
// own cost): full formats of 1, 3 and 10 MB, the reformat after one keystroke at the start,
// the middle and the end of a 100,000-paragraph document, an Enter and a join there, the
// paragraph blocks alone, and the memory of the layout.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "LayoutBenchDocuments.h"
#include "layout/CPGFData.h"
#include "support/FakeCanvas.h"

namespace pagora::bench {
namespace {

std::size_t HeapInUse() { return mallinfo2().uordblks; }

struct TBenchDocument {
  explicit TBenchDocument(TBenchText kind, int paragraphs) {
    SetUpBenchSheet(sheet);
    settings.Style = &sheet;
    doc.Canvas = &canvas;
    doc.Layout.AreaWidth = kAreaWidth;
    doc.Layout.OwnerFlags = TPGOwnerFlags{pgofTrimSpaceAtWrap, pgofEditor, pgofRoot};
    FillBenchDocument(doc, kind, paragraphs);
  }
  TPGStyle sheet;
  TPGDocumentSettings settings;
  test::FakeCanvas canvas;
  TCustomPGFormattedData doc{&settings};
};

// Arguments: megabytes of text, kind of text.
void BM_FullFormat(benchmark::State& state) {
  const int paragraphs = static_cast<int>(state.range(0)) * 1000000 / kParagraphChars;
  const auto kind = static_cast<TBenchText>(state.range(1));
  TBenchDocument b(kind, paragraphs);
  std::size_t layoutBytes = 0;
  for (auto _ : state) {
    b.doc.ClearFormatting();
    const std::size_t before = HeapInUse();
    b.doc.Format();
    layoutBytes = HeapInUse() - before;
    benchmark::DoNotOptimize(b.doc.DocumentHeight());
  }
  const double chars = static_cast<double>(paragraphs) * kParagraphChars;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * chars));
  state.counters["layout_bytes_per_char"] = static_cast<double>(layoutBytes) / chars;
  state.counters["draw_items_per_char"] = b.doc.DrawItemCount() / chars;
  state.SetLabel(Name(kind));
}
BENCHMARK(BM_FullFormat)
    ->ArgsProduct({{1, 3, 10}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One paragraph of one text item, as a text file without line ends becomes: the cost must
// grow with its length, not with its square. Argument: characters.
void BM_OneLongItem(benchmark::State& state) {
  TBenchDocument b(TBenchText::Plain, 0);
  std::string text;
  for (int i = 0; static_cast<std::int64_t>(text.size()) < state.range(0); ++i) text += BenchParagraph(i) + " ";
  text.resize(static_cast<std::size_t>(state.range(0)));
  b.doc.AppendText(text, 0, 0);
  for (auto _ : state) {
    b.doc.ClearFormatting();
    b.doc.Format();
    benchmark::DoNotOptimize(b.doc.DocumentHeight());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OneLongItem)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// Keystrokes in a 100,000-paragraph document (see TimeKeystrokes).
void BM_Keystroke(benchmark::State& state) {
  TBenchDocument b(TBenchText::Plain, 100000);
  b.doc.Format();
  TimeKeystrokes(state, b.doc);
}
BENCHMARK(BM_Keystroke)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A keystroke that adds a line: the paragraph grows by a line and everything after it
// moves down.
void BM_KeystrokeNewLine(benchmark::State& state) {
  TBenchDocument b(TBenchText::Plain, 100000);
  b.doc.Format();
  const int at = state.range(0) == 0 ? 0 : b.doc.CountItems() - 1;
  const std::string original = b.doc.TextOf(at);
  const std::string longer = original + original;
  bool grown = false;
  for (auto _ : state) {
    grown = !grown;
    b.doc.SetTextOf(at, grown ? longer : original);
    b.doc.FormatParagraphs(at, at);
  }
  state.SetLabel(state.range(0) == 0 ? "start" : "end");
}
BENCHMARK(BM_KeystrokeNewLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Enter in the middle of a paragraph, then the two halves joined again: the paragraph
// count changes, and every later paragraph moves. Argument: 0 start, 1 middle, 2 end.
// format_us: the median time of the reformats alone (the layout's share, without the
// document container's own insertion and removal).
void BM_EnterAndJoin(benchmark::State& state) {
  TBenchDocument b(TBenchText::Plain, 100000);
  b.doc.Format();
  const int count = b.doc.CountItems();
  const int at = state.range(0) == 0 ? 0 : state.range(0) == 1 ? count / 2 : count - 1;
  const std::string original = b.doc.TextOf(at);
  bool split = false;
  std::vector<double> formatTimes;
  auto timedFormat = [&](int first, int last) {
    const auto start = std::chrono::steady_clock::now();
    b.doc.FormatParagraphs(first, last);
    formatTimes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  };
  for (auto _ : state) {
    split = !split;
    if (split) {
      b.doc.SetTextOf(at, original.substr(0, 50));
      auto second = CreateItem(0, &b.doc);
      second->ParaNo = 0;
      b.doc.InsertItemAt(at + 1, original.substr(50), std::move(second));
      timedFormat(at, at + 1);
    } else {
      b.doc.RemoveItems(at + 1, 1);
      b.doc.SetTextOf(at, original);
      timedFormat(at, at);
    }
  }
  std::sort(formatTimes.begin(), formatTimes.end());
  state.counters["format_us"] = formatTimes.empty() ? 0 : formatTimes[formatTimes.size() / 2] * 1e6;
  state.SetLabel(state.range(0) == 0 ? "start" : state.range(0) == 1 ? "middle" : "end");
}
BENCHMARK(BM_EnterAndJoin)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The paragraph blocks alone: a block split in two and joined again, at the start, in the
// middle and at the end of 10,000, 100,000 and 1,000,000 blocks; the cost must not grow with
// the count. Arguments: blocks, place (0 start, 1 middle, 2 end).
void BM_BlocksSplitAndJoin(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<TPGParaBlock> blocks(static_cast<std::size_t>(count));
  for (TPGParaBlock& k : blocks) {
    k.ItemCount = 1;
    k.Draw.resize(2);
    k.Content = 32;
  }
  TPGParaBlocks tree;
  tree.Replace(0, 0, std::move(blocks));
  const int at = state.range(1) == 0 ? 0 : state.range(1) == 1 ? count / 2 : count - 1;
  bool split = false;
  for (auto _ : state) {
    split = !split;
    std::vector<TPGParaBlock> halves(split ? 2 : 1);
    for (TPGParaBlock& k : halves) {
      k.ItemCount = split ? 1 : 2;
      k.Draw.resize(1);
      k.Content = 16;
    }
    tree.Replace(at, split ? 1 : 2, std::move(halves));
    benchmark::DoNotOptimize(tree.TopOf(at + 1));
  }
}
BENCHMARK(BM_BlocksSplitAndJoin)->ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

// One justified paragraph of one text item: every word is a drawing item of its own, and
// the cost must still grow with the length, not with its square. Argument: megabytes.
void BM_OneLongJustifiedItem(benchmark::State& state) {
  TBenchDocument b(TBenchText::Plain, 0);
  const std::size_t chars = static_cast<std::size_t>(state.range(0)) * 1000000;
  std::string text;
  for (int i = 0; text.size() < chars; ++i) text += BenchParagraph(i) + " ";
  text.resize(chars);
  b.doc.AppendText(text, 0, 1);
  for (auto _ : state) {
    b.doc.ClearFormatting();
    b.doc.Format();
    benchmark::DoNotOptimize(b.doc.DocumentHeight());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(chars));
}
BENCHMARK(BM_OneLongJustifiedItem)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pagora::bench
