// Tables on the fake canvas of the tests (fixed widths, so the figures are the engine's own
// cost): a full format of a document holding a table of 10 columns, a keystroke in a cell at
// its start, middle and end with the host's reformat (directly, and typed through the cell
// editor), one screen painted there, and saving
// and loading the document in the native format.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "editing/PagoraEdit.h"
#include "layout/CPGFData.h"
#include "layout/DocumentPainting.h"
#include "model/PGFFormat.h"
#include "model/PGStyle.h"
#include "support/FakeCanvas.h"
#include "support/FakeHost.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"

namespace pagora::bench {
namespace {

constexpr int kColumns = 10;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kUnicodeStyle = 1;
// The keystroke goes into this column, after this many bytes of the cell's first item.
constexpr int kTypedColumn = 3;
constexpr std::size_t kTypedAt = 4;

// Latin words for every cell, and words of other scripts for every third one.
const char* const kLatinWords[] = {"quick brown fox", "lazy dog", "bakers count loaves", "sing along", "total"};
const char16_t* const kOtherWords[] = {u" Привет мир", u" 表格单元", u" مرحبا بالعالم", u" съешь ещё"};

// A document without margins, 800 pixels wide, holding one rows x 10 table and a paragraph
// of text before and after it; formatted on the fake canvas.
struct TTableDocument {
  explicit TTableDocument(int rows) {
    RegisterTableItemType();
    settings.Style = &sheet;
    TFontInfo& unicode = sheet.TextStyles.Add();
    unicode.Assign(sheet.TextStyles[0]);
    unicode.Unicode = true;
    doc.Canvas = &canvas;
    doc.Layout.LeftMargin = doc.Layout.RightMargin = doc.Layout.TopMargin = doc.Layout.BottomMargin = 0;
    doc.Layout.AreaWidth = kScreenWidth;
    doc.AppendText("A table of figures follows.", 0, 0);
    auto owned = std::make_unique<TPGTableItemInfo>(rows, kColumns, &doc);
    table = owned.get();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        TPGTableCellData& cell = *table->GetCellAt(r, c);
        cell.Clear();
        std::string words = std::to_string(r);
        words += ' ';
        words += kLatinWords[(r + c) % 5];
        cell.AppendText(words, 0, 0);
        if ((r + c) % 3 == 0) cell.AppendTextUTF16(kOtherWords[(r * kColumns + c) % 4], kUnicodeStyle, -1);
      }
    doc.AppendItem(std::string(), std::move(owned));
    doc.AppendText("The end.", 0, 0);
  }
  TPGStyle sheet;
  TPGDocumentSettings settings;
  test::FakeCanvas canvas;
  TCustomPGFormattedData doc{&settings};
  TPGTableItemInfo* table = nullptr;
};

int RowAt(benchmark::State& state, int rows) {
  const std::int64_t where = state.range(1);
  return where == 0 ? 0 : where == 1 ? rows / 2 : rows - 1;
}

const char* PlaceName(benchmark::State& state) {
  return state.range(1) == 0 ? "start" : state.range(1) == 1 ? "middle" : "end";
}

double Percentile(std::vector<double>& times, double p) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  return times[static_cast<std::size_t>(p * static_cast<double>(times.size() - 1))];
}

// Argument: rows.
void BM_TableFullFormat(benchmark::State& state) {
  TTableDocument b(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    b.doc.ClearFormatting();
    b.doc.Format();
    benchmark::DoNotOptimize(b.doc.DocumentHeight());
  }
  if (b.table->Geometry().TotalHeight <= 0) state.SkipWithError("the table was not laid out");
  state.SetItemsProcessed(state.iterations() * state.range(0) * kColumns);  // cells
  state.counters["height_px"] = b.doc.DocumentHeight();
}
BENCHMARK(BM_TableFullFormat)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One character typed into a cell and the host's reformat, then taken back out (not timed)
// so that the cell keeps its length. Arguments: rows; 0 start, 1 middle, 2 end.
void BM_TableKeystroke(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TTableDocument b(rows);
  b.doc.Format();
  TPGTableCellData& cell = *b.table->GetCellAt(RowAt(state, rows), kTypedColumn);
  const std::size_t length = cell.TextOf(0).size();
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    cell.SpliceTextOf(0, kTypedAt, 0, "x");
    b.doc.FormatChanged();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    times.push_back(seconds);
    cell.SpliceTextOf(0, kTypedAt, 1, "");
    b.doc.FormatChanged();
  }
  if (cell.TextOf(0).size() != length || !b.doc.IsFormatted()) state.SkipWithError("the cell or its layout changed");
  state.counters["median_us"] = Percentile(times, 0.5) * 1e6;
  state.counters["p99_us"] = Percentile(times, 0.99) * 1e6;
  state.SetLabel(PlaceName(state));
}
BENCHMARK(BM_TableKeystroke)->ArgsProduct({{100, 1000}, {0, 1, 2}})->UseManualTime()->Unit(benchmark::kMicrosecond);

// An editor on a fake window whose document holds a line of text, a rows x 10 table with
// words in every cell and a line after it; formatted. Text style 1 is bold.
struct TTableEditor {
  explicit TTableEditor(int rows) {
    RegisterTableItemType();
    TFontInfo& bold = sheet.TextStyles.Add();
    bold.Assign(sheet.TextStyles[0]);
    bold.Style = {fsBold};
    host.Client = {kScreenWidth, kScreenHeight};
    editor.SetStyle(&sheet);
    TPGEditPGData& d = editor.EditData();
    d.AppendText("A table of figures follows.", 0, 0);
    auto owned = std::make_unique<TPGTableItemInfo>(rows, kColumns, &d);
    table = owned.get();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        TPGTableCellData& cell = *table->GetCellAt(r, c);
        cell.Clear();
        cell.AppendText(std::to_string(r) + ' ' + kLatinWords[(r + c) % 5], 0, 0);
      }
    d.AppendItem(std::string(), std::move(owned));
    d.AppendText("The end.", 0, 0);
    editor.AttachHost(&host);
    editor.Format();
  }
  TPGStyle sheet;
  test::FakeHost host;
  TCustomPagoraEdit editor;
  TPGTableItemInfo* table = nullptr;
};

// One character typed in a cell as a person types it: through the editor into the open cell
// editor, which lays the cell out, the table and the host again and repaints; then taken
// back with Backspace (not timed). Arguments: rows; 0 start, 1 middle, 2 end.
void BM_TableCellEditorKeystroke(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TTableEditor e(rows);
  TCustomPagoraEdit& editor = e.editor;
  TPGTableItemInfo* table = e.table;
  TPGEditCellOptions options;
  options.CaretAtEnd = true;
  if (!table->EditCell(RowAt(state, rows), kTypedColumn, options)) {
    state.SkipWithError("the cell did not open");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    editor.InputText(u"x");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    times.push_back(seconds);
    editor.KeyDown(VK_BACK, {});
  }
  state.counters["median_us"] = Percentile(times, 0.5) * 1e6;
  state.counters["p99_us"] = Percentile(times, 0.99) * 1e6;
  state.SetLabel(PlaceName(state));
}
BENCHMARK(BM_TableCellEditorKeystroke)
    ->ArgsProduct({{100, 1000}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A text style applied to every cell of a rows x 10 table in an editor as one undo step
// (each cell changed in place through the editor of the whole document, with the layout
// the step ends with), then undone (not timed). Linear in the cells: 2,500, 5,000, 10,000.
void BM_TableStyleAllCells(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TTableEditor e(rows);
  TPGTableItemInfo* table = e.table;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool changed = table->ApplyToSelectedCells(TPGTableItemInfo::TCellsApplyKind::TextStyle, 1, true);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!changed) {
      state.SkipWithError("no cell changed");
      return;
    }
    e.editor.EditData().Undo();
  }
  state.counters["cells"] = rows * kColumns;
}
BENCHMARK(BM_TableStyleAllCells)->Arg(250)->Arg(500)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One 800 x 600 screen of the formatted document painted at the top, the middle and the
// end. The fake canvas records every call as a line; clearing that log is timed too.
// Arguments: rows; 0 start, 1 middle, 2 end.
void BM_TablePaintScreen(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TTableDocument b(rows);
  b.doc.Format();
  const int height = b.doc.DocumentHeight();
  TPGPaintSettings paint;
  paint.Clip = {0, 0, kScreenWidth, kScreenHeight};
  paint.ScrollY = state.range(1) == 0 ? 0 : state.range(1) == 1 ? height / 2 : std::max(height - kScreenHeight, 0);
  test::FakeCanvas screen;
  std::size_t calls = 0;
  for (auto _ : state) {
    screen.Log.clear();
    PaintFormattedData(b.doc, screen, paint);
    calls = screen.Log.size();
  }
  if (calls == 0) state.SkipWithError("nothing was painted");
  state.counters["canvas_calls"] = static_cast<double>(calls);
  state.SetLabel(PlaceName(state));
}
BENCHMARK(BM_TablePaintScreen)->ArgsProduct({{100, 1000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

// Argument: 0 text form, 1 binary form.
void BM_TableSavePGF(benchmark::State& state) {
  TTableDocument b(1000);
  b.settings.PGFOptions.Set(pgfoSaveBinary, state.range(0) == 1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    if (!SavePGFToStream(b.doc, out)) state.SkipWithError("save failed");
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
  state.counters["file_KB"] = static_cast<double>(bytes) / 1e3;
  state.SetLabel(state.range(0) == 1 ? "binary" : "text");
}
BENCHMARK(BM_TableSavePGF)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Argument: 0 text form, 1 binary form.
void BM_TableLoadPGF(benchmark::State& state) {
  TTableDocument b(1000);
  b.settings.PGFOptions.Set(pgfoSaveBinary, state.range(0) == 1);
  std::string data;
  if (!SavePGFToStream(b.doc, data)) state.SkipWithError("save failed");
  for (auto _ : state) {
    TCustomPGData doc(&b.settings);
    std::string error;
    if (!LoadPGFFromStream(doc, data, nullptr, nullptr, nullptr, &error)) state.SkipWithError(error.c_str());
    if (doc.CountItems() != b.doc.CountItems()) state.SkipWithError("items lost");
    benchmark::DoNotOptimize(doc.CountItems());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
  state.SetLabel(state.range(0) == 1 ? "binary" : "text");
}
BENCHMARK(BM_TableLoadPGF)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pagora::bench
