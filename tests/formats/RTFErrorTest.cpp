// Broken and hostile input: each case ends with its code, keeps what was read before the
// fault, and neither crashes, hangs nor allocates beyond the input.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RTFRecorder.h"
#include "formats/RTFLimits.h"

namespace pagora::test {
namespace {

using Events = std::vector<std::string>;

// One broken input, the code the read must end with, and the recorder events emitted before the
// fault; Name only labels failures.
struct ErrorCase {
  const char* Name;
  std::string Rtf;
  TPGRTFErrorCode Code;
  Events Expected;
};

TEST(RTFErrorTest, BrokenInputGivesItsCodeAndWhatWasReadSoFar) {
  // Text read before a fault is still delivered, as "C:a" in most cases shows. In "huge \bin" the
  // count takes the rest of the input as raw bytes, so "xy}" arrives as text and the read runs out
  // of file. In "too deep inside text", kMaxRTFGroupDepth braces after the outer group pass the
  // limit.
  const ErrorCase cases[] = {
      {"extra }", R"({\rtf1 a}})", rteGroupUnderflow, {"C:a"}},
      {"unclosed group", R"({\rtf1 a\par b{\b c)", rteUnclosedGroup, {"C:a", "P:b", "C:c[b]"}},
      {"unclosed table",
       R"({\rtf1 \trowd\cellx100\intbl a\cell b)",
       rteUnclosedGroup,
       {"start", "C:a", "cell", "P:b", "end"}},
      {"unclosed field", R"({\rtf1 a{\field{\*\fldinst HYPERLINK x}{\fldrslt lin)", rteUnclosedGroup, {"C:a", "C:lin"}},
      {"truncated picture", R"({\rtf1 a{\pict\pngblip 89504e47)", rteUnclosedGroup, {"C:a"}},
      {"bad hex escape", R"({\rtf1 a\'4g})", rteInvalidHex, {"C:a"}},
      {"backslash at the end", R"({\rtf1 a\)", rteEndOfFile, {"C:a"}},
      {"escape at the end", R"({\rtf1 a\'4)", rteEndOfFile, {"C:a"}},
      {"truncated \\bin in a picture", R"({\rtf1 a{\pict\pngblip\bin100 abc)", rteEndOfFile, {"C:a"}},
      // A huge count costs nothing before its bytes arrive.
      {"huge \\bin", R"({\rtf1 a\bin2147483647 xy})", rteEndOfFile, {"C:axy}"}},
      {"picture in a picture", R"({\rtf1 {\pict{\pict 00}}})", rtePictureError, {}},
      {"bad picture data", R"({\rtf1 a{\pict\pngblip 0g}})", rtePictureError, {"C:a"}},
      {"too deep", "{\\rtf1" + std::string(100000, '{'), rteNoMemory, {}},
      {"too deep inside text", "{\\rtf1 a" + std::string(kMaxRTFGroupDepth, '{') + "b", rteNoMemory, {"C:a"}},
  };
  // Each case gets a fresh recorder, so events and reader state of one case cannot leak into the
  // next.
  for (const ErrorCase& c : cases) {
    RTFRecorder r;
    const TPGRTFErrorCode code = r.Read(c.Rtf);
    EXPECT_EQ(code, c.Code) << c.Name << ": " << RTFErrorName(code);
    EXPECT_EQ(r.Events, c.Expected) << c.Name;
    // The reader keeps the code after the read returns, and it must match the returned one.
    EXPECT_EQ(r.Reader.ErrorCode(), code) << c.Name;
  }
}

TEST(RTFErrorTest, HostileSizesAreBounded) {
  // Nesting tables a million deep opens no more levels than tables may nest.
  RTFRecorder r;
  ASSERT_EQ(r.Read(R"({\rtf1 \itap1000000 x})"), rteOK);
  // Equal start and end counts show that every level that was opened is also closed.
  EXPECT_EQ(std::count(r.Events.begin(), r.Events.end(), "start"), kMaxRTFTableDepth);
  EXPECT_EQ(std::count(r.Events.begin(), r.Events.end(), "end"), kMaxRTFTableDepth);
  // Cell definitions beyond the limit are dropped.
  std::string cells;
  for (int i = 0; i < kMaxRTFCellsPerRow + 50; ++i) cells += "\\cellx" + std::to_string(i * 10 + 10);
  std::size_t defined = 0;
  // Connect assigns OnTable itself, so the counting handler must be set after it or it would be
  // replaced.
  r.Connect();
  r.Reader.OnTable = [&](TPGRTFReader& reader, TPGRTFTableEventKind k) {
    // At the row end the definition is complete, so the cell count here is what the reader kept.
    if (k == pgf_tbl_RowEnd) defined = reader.State().Row->Cells.size();
  };
  ASSERT_EQ(r.Reader.ReadFromString("{\\rtf1 \\trowd" + cells + "\\intbl a\\cell\\row}"), rteOK);
  EXPECT_EQ(defined, static_cast<std::size_t>(kMaxRTFCellsPerRow));
  // Nested groups share a large row definition; each one that changes it copies it, and
  // those copies are bounded.
  const std::string nested = std::string(kMaxRTFGroupDepth - 2, '{') + "x" + std::string(kMaxRTFGroupDepth - 2, '}');
  EXPECT_EQ(r.Reader.ReadFromString("{\\rtf1 \\trowd" + cells + nested + "}"), rteOK);
  std::string changing;
  for (int i = 0; i < kMaxRTFGroupDepth - 2; ++i) changing += "{\\trrh1 ";
  // Every group changes the row height and so copies the large row definition. The groups are
  // never closed, so rteNoMemory must come before the end of the input could give
  // rteUnclosedGroup.
  EXPECT_EQ(r.Reader.ReadFromString("{\\rtf1 \\trowd" + cells + changing + "}"), rteNoMemory);
}

TEST(RTFErrorTest, AnExceptionInAHandlerStopsTheRead) {
  RTFRecorder r;
  r.Connect();
  int calls = 0;
  r.Reader.OnNewText = [&](TPGRTFReader&, const std::string&, TPGRTFPosition) {
    // Text is delivered at each \par, so the second call comes from "b".
    if (++calls == 2) throw std::runtime_error("consumer failed");
  };
  // The exception is caught inside the reader and becomes a code; calls of 2 shows no handler runs
  // after the throw.
  EXPECT_EQ(r.Reader.ReadFromString(R"({\rtf1 a\par b\par c\par})"), rteHandlerError);
  EXPECT_EQ(calls, 2);
}

TEST(RTFErrorTest, MissingFile) {
  TPGRTFReader reader;
  EXPECT_EQ(reader.ReadFromFile("/nonexistent/file.rtf"), rteFileError);
}

TEST(RTFErrorTest, ProgressOfLargeInputs) {
  RTFRecorder r;
  r.Connect();
  std::vector<std::pair<TPGRTFProgressStage, int>> stages;
  r.Reader.OnProgress = [&](TPGRTFReader&, TPGRTFProgressStage s, std::uint8_t p) { stages.emplace_back(s, p); };
  ASSERT_EQ(r.Reader.ReadFromString("{\\rtf1 " + std::string(30000, 'x') + "}"), rteOK);
  ASSERT_GE(stages.size(), 3u);
  EXPECT_EQ(stages.front().first, pgprtfprStarting);
  EXPECT_EQ(stages.back().first, pgprtfprEnding);
  // The last report before Ending is Running at 100; the small read below reports no stage at all.
  EXPECT_EQ(stages[stages.size() - 2], std::make_pair(pgprtfprRunning, 100));
  stages.clear();
  ASSERT_EQ(r.Reader.ReadFromString("{\\rtf1 small}"), rteOK);
  EXPECT_TRUE(stages.empty());
}

}  // namespace
}  // namespace pagora::test
