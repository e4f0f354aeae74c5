// Word and character counts of 10 MB documents, as the status bar keeps them: the first
// full count, the recount after one typed letter and after Enter (median and 99th
// percentile), and a selection of the whole document counted from the kept paragraphs.
// Latin prose in 8-bit runs of two styles, and UTF-16 text of many scripts (Arabic,
// Devanagari, Thai, CJK, Hangul, emoji), whose clusters take the full cluster rules.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "LayoutBenchDocuments.h"
#include "counting/DocumentCounter.h"
#include "model/CPGData.h"
#include "model/PGStyle.h"
#include "platform/TextEncoding.h"

namespace pagora::bench {
namespace {

constexpr int kMegabytes = 10;

enum TDocumentKind { kLatin = 0, kScripts = 1 };

// About 100 UTF-16 units of text of many scripts, varied by paragraph.
std::u16string ScriptsParagraph(int i) {
  static const std::u16string pieces[] = {
      UTF8ToUTF16("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "
                  "\xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85 "),
      UTF8ToUTF16("\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 "),
      UTF8ToUTF16("\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"
                  "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A "),
      UTF8ToUTF16("\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C\xE3\x80\x82"),
      UTF8ToUTF16("\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94 "),
      UTF8ToUTF16("caf\xC3\xA9 na\xC3\xAFve "),
      UTF8ToUTF16("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD "
                  "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 "),
      UTF8ToUTF16("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D "),
  };
  std::u16string p;
  for (int k = 0; p.size() < static_cast<std::size_t>(kParagraphChars); ++k)
    p += pieces[static_cast<std::size_t>(i + k) % std::size(pieces)];
  p.resize(static_cast<std::size_t>(kParagraphChars));
  // Never end inside a surrogate pair.
  if ((p.back() & 0xFC00) == 0xD800) p.back() = u' ';
  return p;
}

struct TCountingBench {
  explicit TCountingBench(TDocumentKind kind) : document(&settings) {
    while (sheet.TextStyles.Count() < 2) sheet.TextStyles.Add();  // the two styles of the runs
    const int unicodeStyle = sheet.TextStyles.Count();
    sheet.TextStyles.Add().Unicode = true;
    settings.Style = &sheet;
    if (kind == kLatin) {
      paragraphs = kMegabytes * 1000000 / kParagraphChars;
      FillBenchDocument(document, TBenchText::Styled, paragraphs);
    } else {
      paragraphs = kMegabytes * 1000000 / (2 * kParagraphChars);  // two bytes a unit
      for (int i = 0; i < paragraphs; ++i) document.AppendTextUTF16(ScriptsParagraph(i), unicodeStyle, 0);
    }
  }
  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData document;
  int paragraphs = 0;
};

const char* KindName(std::int64_t kind) { return kind == kLatin ? "latin 8-bit, two styles" : "scripts UTF-16"; }

void ReportPercentiles(benchmark::State& state, std::vector<double>& times) {
  std::sort(times.begin(), times.end());
  auto percentile = [&](double p) {
    return times[static_cast<std::size_t>(p * static_cast<double>(times.size() - 1))];
  };
  state.counters["median_us"] = percentile(0.5) * 1e6;
  state.counters["p99_us"] = percentile(0.99) * 1e6;
}

// The first count of the whole document (what the status bar spreads over idle moments).
void BM_FullCount(benchmark::State& state) {
  TCountingBench b(static_cast<TDocumentKind>(state.range(0)));
  TPGTextCounts counts;
  for (auto _ : state) {
    TPGDocumentCounter counter(b.document);
    counter.Update();
    counts = counter.Counts();
  }
  state.SetBytesProcessed(state.iterations() * kMegabytes * 1000000);
  state.counters["words"] = static_cast<double>(counts.Words);
  state.counters["characters"] = static_cast<double>(counts.Characters);
  state.SetLabel(KindName(state.range(0)));
}
BENCHMARK(BM_FullCount)->Arg(kLatin)->Arg(kScripts)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times an edit (insert, then take out again in the next iteration) with the counter's update
// after it, and reports the percentiles of the times.
template <class Edit>
void TimeEditAndUpdate(benchmark::State& state, TPGDocumentCounter& counter, Edit edit) {
  std::vector<double> times;
  bool insert = false;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    insert = !insert;
    edit(insert);
    counter.Update();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    times.push_back(seconds);
  }
  ReportPercentiles(state, times);
  state.SetLabel(KindName(state.range(0)));
}

// A letter typed into (and taken back out of) the middle paragraph, then the update: one
// paragraph counted again, whatever the document's length.
void BM_RecountAfterKeystroke(benchmark::State& state) {
  TCountingBench b(static_cast<TDocumentKind>(state.range(0)));
  TPGDocumentCounter counter(b.document);
  counter.Update();
  const int at = b.document.CountItems() / 2;
  const bool unicode = b.document.ItemAt(at).HasFlag(pgifUnicode);
  const std::string letter = unicode ? std::string("x\0", 2) : std::string("x");
  TimeEditAndUpdate(state, counter, [&](bool insert) {
    if (insert) b.document.SpliceTextOf(at, unicode ? 20 : 10, 0, letter);
    else b.document.SpliceTextOf(at, unicode ? 20 : 10, letter.size(), {});
  });
}
BENCHMARK(BM_RecountAfterKeystroke)->Arg(kLatin)->Arg(kScripts)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A new paragraph in the middle (Enter), then the update: the counter makes room for its
// item; taken out again in the next iteration.
void BM_RecountAfterEnter(benchmark::State& state) {
  TCountingBench b(static_cast<TDocumentKind>(state.range(0)));
  TPGDocumentCounter counter(b.document);
  counter.Update();
  const int at = b.document.CountItems() / 2;
  TimeEditAndUpdate(state, counter, [&](bool insert) {
    if (insert) b.document.InsertItemAt(at, std::string(), CreateItem(0, &b.document));
    else b.document.RemoveItems(at, 1);
  });
}
BENCHMARK(BM_RecountAfterEnter)->Arg(kLatin)->Arg(kScripts)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole document selected but for a letter at either end: the two ends read, the
// paragraphs between summed from what the counter keeps.
void BM_CountSelectionOfAll(benchmark::State& state) {
  TCountingBench b(static_cast<TDocumentKind>(state.range(0)));
  TPGDocumentCounter counter(b.document);
  counter.Update();
  const int last = b.document.CountItems() - 1;
  const TPGTextRange range{0, 2, last, b.document.EndOffset(last) - 1};
  TPGTextCounts counts;
  for (auto _ : state) benchmark::DoNotOptimize(counts = counter.CountRange(range));
  state.counters["words"] = static_cast<double>(counts.Words);
  state.SetLabel(KindName(state.range(0)));
}
BENCHMARK(BM_CountSelectionOfAll)->Arg(kLatin)->Arg(kScripts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pagora::bench
