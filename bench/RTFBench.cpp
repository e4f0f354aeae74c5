// Reading styled RTF of 1, 3 and 10 MB through the reader's events (the tokenizer, the group
// stack, the control words and the handlers), with the events counted as a consumer would
// take them.
#include <benchmark/benchmark.h>

#include <string>

#include "RTFGenerator.h"
#include "formats/RTFReader.h"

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

}  // namespace
}  // namespace pagora::bench
