// Editing a large document through the editor's own operations, undo recording and the
// incremental reformat included: typing, Enter and Backspace, deleting everything and its
// undo and redo, bold over everything, pasting, the undo list's memory per character, and
// selecting the whole document by keys with the text it offers as the primary selection.
// Built on the fake canvas (editing_bench) and, with PAGORA_BENCH_QT_CANVAS, on the Qt one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LayoutBenchDocuments.h"
#include "editing/EditScript.h"
#include "editing/PagoraEdit.h"
#include "support/FakeHost.h"
#include "support/MemoryClipboard.h"

#ifdef PAGORA_BENCH_QT_CANVAS
#include <QImage>

#include "qt/QtCanvas.h"
#endif

namespace pagora::bench {
namespace {

constexpr int kDocumentParagraphs = 100000;  // 10 MB of text

// The fake window, measuring with the canvas of this build.
class TBenchHost : public test::FakeHost {
public:
  TBenchHost() { Client = {kAreaWidth + 10, 800}; }
#ifdef PAGORA_BENCH_QT_CANVAS
  ICanvas& MeasureCanvas() override { return qtCanvas_; }

private:
  static QImage ScreenDevice() {
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(3780);  // 96 pixels per inch
    device.setDotsPerMeterY(3780);
    return device;
  }
  QImage device_ = ScreenDevice();
  TQtCanvas qtCanvas_{device_};
#endif
};

// An editor on a formatted document of paragraphs of 100 characters, with no undo history.
struct TBenchEditor {
  explicit TBenchEditor(int paragraphs) {
    SetUpBenchSheet(sheet);
    editor.SetStyle(&sheet);
    editor.AttachHost(&host);
    FillBenchDocument(Data(), TBenchText::Plain, paragraphs);
    editor.Format();
    Data().SetCaret(0, Data().FirstOffset(0));
    Data().UpdateCaret();
    Data().ClearUndoHistory();
  }
  TPGEditPGData& Data() { return editor.EditData(); }

  TPGStyle sheet;
  TBenchHost host;
  TCustomPagoraEdit editor;
};

// Sorted times, in seconds.
class TTimes {
public:
  template <typename F>
  double Time(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times_.push_back(s);
    return s;
  }
  [[nodiscard]] double Percentile(double p) {
    if (times_.empty()) return 0;
    std::sort(times_.begin(), times_.end());
    return times_[static_cast<std::size_t>(p * static_cast<double>(times_.size() - 1))];
  }

private:
  std::vector<double> times_;
};

// The item at the start, the middle or the end of the document (state.range(0) 0, 1, 2).
int ItemAt(benchmark::State& state, TPGEditPGData& data) {
  const int count = data.CountItems();
  const std::int64_t where = state.range(0);
  return where == 0 ? 0 : where == 1 ? count / 2 : count - 1;
}

const char* PlaceName(benchmark::State& state) {
  return state.range(0) == 0 ? "start" : state.range(0) == 1 ? "middle" : "end";
}

// One typed character in the middle of a paragraph, taken back with Backspace (not timed)
// so that the paragraph keeps its length. The undo history is cleared now and then (not
// timed either) so that it does not grow through the run.
void BM_TypeCharacter(benchmark::State& state) {
  TBenchEditor b(kDocumentParagraphs);
  TPGEditPGData& d = b.Data();
  const int item = ItemAt(state, d);
  const int offset = d.FirstOffset(item) + 37;
  d.SetCaret(item, offset);
  d.UpdateCaret();
  TTimes times;
  int n = 0;
  for (auto _ : state) {
    state.SetIterationTime(times.Time([&] { d.TypeText(u"x"); }));
    d.DeleteBackward(false);
    if (++n % 1024 == 0) d.ClearUndoHistory();
  }
  if (d.TextOf(item).size() != kParagraphChars) state.SkipWithError("the paragraph changed");
  state.counters["median_us"] = times.Percentile(0.5) * 1e6;
  state.counters["p99_us"] = times.Percentile(0.99) * 1e6;
  state.SetLabel(PlaceName(state));
}
BENCHMARK(BM_TypeCharacter)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Enter in the middle of a paragraph, then Backspace at the start of the new paragraph
// joining the two again; each timed alone.
void BM_EnterAndBackspace(benchmark::State& state) {
  TBenchEditor b(kDocumentParagraphs);
  TPGEditPGData& d = b.Data();
  const int item = ItemAt(state, d);
  const int offset = d.FirstOffset(item) + kParagraphChars / 2;
  const int count = d.CountItems();
  TTimes enter, backspace;
  int n = 0;
  for (auto _ : state) {
    d.SetCaret(item, offset);
    const double split = enter.Time([&] { d.SplitParagraph(false); });
    const double join = backspace.Time([&] { d.DeleteBackward(false); });
    state.SetIterationTime(split + join);
    if (++n % 1024 == 0) d.ClearUndoHistory();
  }
  if (d.CountItems() != count) state.SkipWithError("the paragraphs were not joined again");
  state.counters["enter_median_us"] = enter.Percentile(0.5) * 1e6;
  state.counters["enter_p99_us"] = enter.Percentile(0.99) * 1e6;
  state.counters["backspace_median_us"] = backspace.Percentile(0.5) * 1e6;
  state.counters["backspace_p99_us"] = backspace.Percentile(0.99) * 1e6;
  state.SetLabel(PlaceName(state));
}
BENCHMARK(BM_EnterAndBackspace)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Select all and delete, its undo and its redo, on 1, 3 or 10 MB (state.range(0)); the
// iteration's time is the three together, each reported alone.
void BM_DeleteAllUndoRedo(benchmark::State& state) {
  const int paragraphs = static_cast<int>(state.range(0)) * 1000000 / kParagraphChars;
  TBenchEditor b(paragraphs);
  TPGEditPGData& d = b.Data();
  TTimes deleting, undoing, redoing;
  for (auto _ : state) {
    d.SelectAllItems();
    d.UpdateCaret(false);
    double total = deleting.Time([&] { d.DeleteSelectedContent(); });
    total += undoing.Time([&] { d.Undo(); });
    if (d.CountItems() != paragraphs) state.SkipWithError("undo did not restore the document");
    total += redoing.Time([&] { d.Redo(); });
    state.SetIterationTime(total);
    d.Undo();  // back to the whole document for the next round
    d.ClearUndoHistory();
  }
  state.counters["delete_ms"] = deleting.Percentile(0.5) * 1e3;
  state.counters["undo_ms"] = undoing.Percentile(0.5) * 1e3;
  state.counters["redo_ms"] = redoing.Percentile(0.5) * 1e3;
}
BENCHMARK(BM_DeleteAllUndoRedo)->Arg(1)->Arg(3)->Arg(10)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Bold over the whole document, and off again: each toggle timed.
void BM_BoldEverything(benchmark::State& state) {
  TBenchEditor b(kDocumentParagraphs);
  TPGEditPGData& d = b.Data();
  TTimes times;
  for (auto _ : state) {
    d.SelectAllItems();
    d.UpdateCaret(false);
    state.SetIterationTime(times.Time([&] { ToggleFontStyle(d, fsBold); }));
    d.ClearUndoHistory();
  }
  state.counters["median_ms"] = times.Percentile(0.5) * 1e3;
}
BENCHMARK(BM_BoldEverything)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// 1 MB of text in lines of 100 characters pasted at the caret in the middle of the
// document; undone (not timed) before the next.
void BM_PasteMegabyte(benchmark::State& state) {
  TBenchEditor b(kDocumentParagraphs);
  TPGEditPGData& d = b.Data();
  std::u16string text;
  for (int i = 0; i < 1000000 / kParagraphChars; ++i) {
    if (i > 0) text += u"\r\n";
    for (char c : BenchParagraph(i + 3)) text += static_cast<char16_t>(c);
  }
  const int item = d.CountItems() / 2;
  const int count = d.CountItems();
  TTimes times;
  for (auto _ : state) {
    d.SetCaret(item, d.FirstOffset(item) + 37);
    d.UpdateCaret();
    state.SetIterationTime(times.Time([&] { d.InsertTextAtCaretW(text); }));
    d.Undo();
    d.ClearUndoHistory();
  }
  if (d.CountItems() != count) state.SkipWithError("undo did not restore the document");
  state.counters["median_ms"] = times.Percentile(0.5) * 1e3;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PasteMegabyte)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The undo list's memory per typed character after 100,000 characters: lines of 100
// typed characters with Enter after each (state.range(0) 0), or with every word typed at
// the start of its line, so that each starts a typing run of its own (1); typing grouped
// a character at a time (state.range(1) 0) or by words (1).
void BM_UndoMemoryPerCharacter(benchmark::State& state) {
  constexpr int kCharacters = 100000;
  const bool wordRuns = state.range(0) == 1;
  const bool byWords = state.range(1) == 1;
  double perChar = 0;
  for (auto _ : state) {
    TBenchEditor b(1);
    TPGEditPGData& d = b.Data();
    d.SetUndoGroupMode(byWords ? pgugWords : pgugCharacters);
    d.SetCaret(0, d.EndOffset(0));
    int typed = 0;
    for (int line = 0; typed < kCharacters; ++line) {
      if (line > 0) {
        const int item = d.Caret().Item;
        d.SetCaret(item, d.EndOffset(item));
        d.SplitParagraph(false);
      }
      for (char c : BenchParagraph(line)) {
        if (typed == kCharacters) break;
        if (wordRuns && c == ' ') {
          const int item = d.Caret().Item;
          d.SetCaret(item, d.FirstOffset(item));
        }
        const char16_t ch = static_cast<char16_t>(c);
        d.TypeText(std::u16string_view(&ch, 1));
        ++typed;
      }
    }
    if (!d.CanUndo()) state.SkipWithError("nothing was recorded");
    perChar = static_cast<double>(d.UndoStack.MemoryUse()) / kCharacters;
  }
  state.counters["undo_bytes_per_char"] = perChar;
  state.SetLabel(std::string(wordRuns ? "each word a run of its own" : "lines with Enter") +
                 (byWords ? ", grouped by words" : ""));
}
BENCHMARK(BM_UndoMemoryPerCharacter)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Shift+Ctrl+End from the start of 1, 3 or 10 MB (state.range(0)): the key itself, which
// only marks the selection to be offered, and the text made once when it has settled (the
// primary selection's timer), each reported alone.
void BM_SelectToEndAndOfferPrimary(benchmark::State& state) {
  const int paragraphs = static_cast<int>(state.range(0)) * 1000000 / kParagraphChars;
  TBenchEditor b(paragraphs);
  test::MemoryClipboard clipboard;
  b.editor.SetClipboard(&clipboard);
  TPGEditPGData& d = b.Data();
  TTimes selecting, offering;
  for (auto _ : state) {
    d.SetCaret(0, d.FirstOffset(0));
    d.UpdateCaret();
    double total = selecting.Time([&] { (void)b.editor.KeyDown(VK_END, {ssShift, ssCtrl}); });
    if (!b.host.Timers.contains(kPrimarySelectionTimerId)) state.SkipWithError("nothing waits to be offered");
    total += offering.Time([&] { b.editor.TimerFired(kPrimarySelectionTimerId); });
    state.SetIterationTime(total);
    if (clipboard.Primary.size() < static_cast<std::size_t>(paragraphs) * kParagraphChars)
      state.SkipWithError("the whole text was not offered");
    clipboard.Primary.clear();
    b.editor.Clear();  // a new offer for the same selection next round
    FillBenchDocument(d, TBenchText::Plain, paragraphs);
    b.editor.Format();
  }
  state.counters["select_ms"] = selecting.Percentile(0.5) * 1e3;
  state.counters["offer_ms"] = offering.Percentile(0.5) * 1e3;
}
BENCHMARK(BM_SelectToEndAndOfferPrimary)
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pagora::bench
