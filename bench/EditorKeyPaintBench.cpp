// A typed letter in the editor widget (offscreen, real fonts) on a document of about 500
// pages: the time from the key event to the end of the repaint it causes, at the start, the
// middle and the end of the document.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QRegion>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LayoutBenchDocuments.h"
#include "editing/PagoraEdit.h"
#include "qt/QtPagoraWidget.h"

namespace pagora::bench {
namespace {

constexpr int kDocumentParagraphs = 25000;  // about 500 pages of 100-character paragraphs
constexpr int kWindowWidth = 800, kWindowHeight = 600;

// Collects what the widget's viewport paints.
class TPaintWatch : public QObject {
public:
  QRegion Painted;

protected:
  bool eventFilter(QObject* /*watched*/, QEvent* e) override {
    if (e->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

long long Pixels(const QRegion& region) {
  long long n = 0;
  for (const QRect& r : region) n += static_cast<long long>(r.width()) * r.height();
  return n;
}

// The editor widget shown offscreen, its document formatted and painted.
struct TEditorWidget {
  TEditorWidget() {
    SetUpBenchSheet(sheet);
    auto core = std::make_unique<TPagoraEdit>();
    editor = core.get();
    widget = std::make_unique<TQtPagoraWidget>(std::move(core));
    editor->SetStyle(&sheet);
    FillBenchDocument(editor->EditData(), TBenchText::Plain, kDocumentParagraphs);
    widget->resize(kWindowWidth, kWindowHeight);
    widget->show();
    widget->activateWindow();
    widget->setFocus();
    editor->Format();
    widget->viewport()->installEventFilter(&paints);
    Settle();
  }

  // Lets every pending event, paints included, run.
  static void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  void Key(QEvent::Type type, Qt::Key key, const QString& text) {
    QKeyEvent event(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget.get(), &event);
  }
  // Paints what the widget marked dirty, at once, as the next pass of the event loop would.
  static void PaintDirty() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

  TPGStyle sheet;
  TPagoraEdit* editor = nullptr;
  std::unique_ptr<TQtPagoraWidget> widget;
  TPaintWatch paints;
};

double Percentile(std::vector<double>& sorted, double p) {
  return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
}

// state.range(0): 0 start, 1 middle, 2 end of the document. state.range(1): 0 paints what
// the widget was told to repaint; 1 also repaints the caret's whole line at once, the most
// a letter typed inside a line changes. Each iteration times one letter (key press to
// repainted viewport); a Backspace after it (not timed) keeps the paragraph's length, and
// the undo history is cleared now and then (not timed either).
void BM_KeyToPaint(benchmark::State& state) {
  const bool forced = state.range(1) == 1;
  TEditorWidget w;
  TPGEditPGData& d = w.editor->EditData();
  const int count = d.CountItems();
  const int item = state.range(0) == 0 ? 0 : state.range(0) == 1 ? count / 2 : count - 1;
  const std::string original = d.TextOf(item);
  d.SetCaret(item, d.FirstOffset(item) + 37);
  d.UpdateCaret();
  // Placed again now that the caret is in view: the caret rectangle that scrolled it there
  // was taken before the scroll.
  d.UpdateCaret();
  TEditorWidget::Settle();

  std::vector<double> times;
  long long pixels = 0;
  int n = 0;
  for (auto _ : state) {
    const TRect before = d.CaretRect();
    w.paints.Painted = {};
    const auto start = std::chrono::steady_clock::now();
    w.Key(QEvent::KeyPress, Qt::Key_X, QStringLiteral("x"));
    if (forced) w.widget->viewport()->repaint(0, before.Top, w.widget->viewport()->width(), before.Height());
    TEditorWidget::PaintDirty();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The letter stands between the caret's places before and after it: that much at least
    // must have been painted within the timed span.
    if (d.TextOf(item) == original) {
      state.SkipWithError("the key typed nothing");
      break;
    }
    const TRect after = d.CaretRect();
    // The caret reaches a pixel below its line: the letter's cell is the line's height.
    const QRect letter(before.Left, before.Top, std::max(after.Left - before.Left, 1),
                       std::max(before.Height() - 2, 1));
    if (!QRegion(letter).subtracted(w.paints.Painted).isEmpty()) {
      state.SkipWithError("the typed letter was not repainted: the widget was not told the text changed");
      break;
    }
    state.SetIterationTime(seconds);
    times.push_back(seconds);
    pixels += Pixels(w.paints.Painted);

    w.Key(QEvent::KeyRelease, Qt::Key_X, QStringLiteral("x"));
    w.Key(QEvent::KeyPress, Qt::Key_Backspace, {});
    w.Key(QEvent::KeyRelease, Qt::Key_Backspace, {});
    TEditorWidget::Settle();
    if (++n % 1024 == 0) w.editor->ClearUndoHistory();
  }
  if (d.TextOf(item) != original) state.SkipWithError("the paragraph changed");
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = Percentile(times, 0.5) * 1e6;
  state.counters["p99_us"] = Percentile(times, 0.99) * 1e6;
  // How much of the 800 x 600 window a keystroke repaints, on average.
  state.counters["painted_px"] = static_cast<double>(pixels) / static_cast<double>(times.size());
  state.SetLabel(std::string(state.range(0) == 0   ? "start"
                             : state.range(0) == 1 ? "middle"
                                                   : "end") +
                 (forced ? ", line repainted" : ", as invalidated"));
}
BENCHMARK(BM_KeyToPaint)->ArgsProduct({{0, 1, 2}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pagora::bench
