// Reading styled RTF of 1, 3 and 10 MB: through the reader's events alone (the tokenizer,
// the group stack, the control words and the handlers); into a document with styles added as
// needed; and into a document formatted 800 pixels wide on the fake canvas of the tests.
// Writing the documents read, and reading what was written back.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <sstream>
#include <string>
#include <vector>

#include "RTFGenerator.h"
#include "formats/RTFReader.h"
#include "layout/CPGFData.h"
#include "model/PGStyle.h"
#include "rtfexport/RTFWriter.h"
#include "rtfimport/RTFReaderProperties.h"
#include "support/FakeCanvas.h"

namespace pagora::bench {
namespace {

// Argument: megabytes of RTF.
void BM_RTFReadEvents(benchmark::State& state) {
  const std::string rtf = GenerateStyledRTF(static_cast<std::size_t>(state.range(0)) << 20);
  std::size_t characters = 0, paragraphs = 0, cells = 0;
  for (auto _ : state) {
    characters = paragraphs = cells = 0;
    TPGRTFReader reader;
    reader.OnNewText = [&](TPGRTFReader&, const std::string& text, TPGRTFPosition position) {
      characters += text.size();
      if (position == rtf_ts_NewPara) ++paragraphs;
    };
    reader.OnNewUnicodeText = [&](TPGRTFReader&, const std::u16string& text, TPGRTFPosition position) {
      characters += text.size();
      if (position == rtf_ts_NewPara) ++paragraphs;
    };
    reader.OnTable = [&](TPGRTFReader&, TPGRTFTableEventKind kind) {
      if (kind == pgf_tbl_CellEnd) ++cells;
    };
    if (reader.ReadFromString(rtf) != rteOK) state.SkipWithError("the generated RTF did not read");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rtf.size()));
  state.counters["chars"] = static_cast<double>(characters);
  state.counters["paras"] = static_cast<double>(paragraphs);
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_RTFReadEvents)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

// Characters of text in a document and every document its items hold (table cells).
std::size_t CharactersIn(const TCustomPGData& data) {
  std::size_t count = 0;
  std::vector<TCustomPGData*> held;
  for (int i = 0; i < data.CountItems(); ++i) {
    const TCustomPGItemInfo& item = data.ItemAt(i);
    if (item.IsText()) count += item.HasFlag(pgifUnicode) ? data.TextOf(i).size() / 2 : data.TextOf(i).size();
    held.clear();
    item.AppendSubDocuments(held);
    for (const TCustomPGData* sub : held) count += CharactersIn(*sub);
  }
  return count;
}

// Bytes the heap holds now.
std::size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;  // small blocks and the large ones mapped on their own
}

// Arguments: megabytes of RTF; 1 to format the document too. heap_per_char: what the
// document (items, text, styles, and its layout when formatted) holds on the heap per
// character of its text.
void BM_RTFReadIntoDocument(benchmark::State& state) {
  const std::string rtf = GenerateStyledRTF(static_cast<std::size_t>(state.range(0)) << 20);
  const bool format = state.range(1) != 0;
  std::size_t characters = 0, items = 0, styles = 0, held = 0;
  for (auto _ : state) {
    const std::size_t heapBefore = HeapInUse();
    TPGStyle sheet;
    TPGDocumentSettings settings;
    settings.Style = &sheet;
    test::FakeCanvas canvas;
    TCustomPGFormattedData doc(&settings);
    doc.Canvas = &canvas;
    doc.Layout.AreaWidth = 800;
    TPGRTFReaderProperties reader;
    reader.UnicodeMode = pgruMixed;
    reader.TextStyleMode = pgrsAddIfNeeded;
    reader.ParaStyleMode = pgrsAddIfNeeded;
    std::istringstream in(rtf);
    if (reader.ReadRTFStream(in, doc) != rteOK) state.SkipWithError("the generated RTF did not read");
    if (format) doc.Format();
    held = HeapInUse() - heapBefore;
    items = static_cast<std::size_t>(doc.CountItems());
    characters = CharactersIn(doc);
    styles = static_cast<std::size_t>(sheet.TextStyles.Count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rtf.size()));
  state.counters["items"] = static_cast<double>(items);
  state.counters["chars"] = static_cast<double>(characters);
  state.counters["heap_per_char"] =
      static_cast<double>(held) / static_cast<double>(std::max<std::size_t>(characters, 1));
  state.counters["text_styles"] = static_cast<double>(styles);
  state.SetLabel(format ? "read and format" : "read");
}
BENCHMARK(BM_RTFReadIntoDocument)->ArgsProduct({{1, 3, 10}, {0, 1}})->Unit(benchmark::kMillisecond);

// A document read from the generated RTF, as the word processor reads it.
struct TReadDocument {
  explicit TReadDocument(const std::string& rtf) {
    settings.Style = &sheet;
    TPGRTFReaderProperties reader;
    reader.UnicodeMode = pgruMixed;
    reader.TextStyleMode = pgrsAddIfNeeded;
    reader.ParaStyleMode = pgrsAddIfNeeded;
    std::istringstream in(rtf);
    ok = reader.ReadRTFStream(in, data) == rteOK;
  }
  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData data{&settings};
  bool ok = false;
};

// Arguments: megabytes of RTF the document was read from; 1 to read the written RTF back
// too (the round trip).
void BM_RTFWrite(benchmark::State& state) {
  const std::string rtf = GenerateStyledRTF(static_cast<std::size_t>(state.range(0)) << 20);
  const bool readBack = state.range(1) != 0;
  TReadDocument doc(rtf);
  if (!doc.ok) state.SkipWithError("the generated RTF did not read");
  std::size_t written = 0;
  for (auto _ : state) {
    TPGRTFWriter writer(doc.data);
    writer.Options = TPGRTFOptions{pgrtfSaveStyleSheet, pgrtfDuplicateUnicode};
    writer.ListIdSeed = 1;
    std::string out;
    if (!writer.WriteRTF(out, false)) state.SkipWithError("the document did not write");
    written = out.size();
    if (readBack) {
      TReadDocument back(out);
      if (!back.ok) state.SkipWithError("the written RTF did not read back");
      benchmark::DoNotOptimize(back.data.CountItems());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(written));
  state.counters["written_bytes"] = static_cast<double>(written);
  state.SetLabel(readBack ? "write and read back" : "write");
}
BENCHMARK(BM_RTFWrite)->ArgsProduct({{1, 3, 10}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pagora::bench
