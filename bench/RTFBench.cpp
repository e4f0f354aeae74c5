// Reading styled RTF of 1, 3 and 10 MB: through the reader's events alone (the tokenizer,
// the group stack, the control words and the handlers); into a document with styles added as
// needed; and into a document formatted 800 pixels wide on the fake canvas of the tests.
#include <benchmark/benchmark.h>

#include <string>

#include <sstream>

#include "RTFGenerator.h"
#include "formats/RTFReader.h"
#include "layout/CPGFData.h"
#include "model/PGStyle.h"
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

// Arguments: megabytes of RTF; 1 to format the document too.
void BM_RTFReadIntoDocument(benchmark::State& state) {
  const std::string rtf = GenerateStyledRTF(static_cast<std::size_t>(state.range(0)) << 20);
  const bool format = state.range(1) != 0;
  std::size_t characters = 0, items = 0, styles = 0;
  for (auto _ : state) {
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
    items = static_cast<std::size_t>(doc.CountItems());
    characters = 0;
    for (int i = 0; i < doc.CountItems(); ++i) characters += doc.TextOf(i).size();
    styles = static_cast<std::size_t>(sheet.TextStyles.Count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rtf.size()));
  state.counters["items"] = static_cast<double>(items);
  state.counters["text_bytes"] = static_cast<double>(characters);
  state.counters["text_styles"] = static_cast<double>(styles);
  state.SetLabel(format ? "read and format" : "read");
}
BENCHMARK(BM_RTFReadIntoDocument)->ArgsProduct({{1, 3, 10}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pagora::bench
