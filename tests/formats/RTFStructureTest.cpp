// Document structure: tables (plain and nested) as start, cell, row and end events,
// headers and footers, and fields.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "RTFRecorder.h"
#include "graphics/Pictures.h"

namespace pagora::test {
namespace {

using Events = std::vector<std::string>;

// One table-driven case: a name printed on failure, the RTF text, and the exact event strings the
// recorder must collect, in order.
struct EventCase {
  const char* Name;
  const char* Rtf;
  Events Expected;
};

TEST(RTFStructureTest, TablesAsEvents) {
  // A "row:" event lists the \cellx right edges of that row, each followed by a comma, so
  // \cellx1000\cellx2000 gives "row:1000,2000,".
  const EventCase cases[] = {
      {"two by two",
       R"({\rtf1 \trowd\cellx1000\cellx2000\intbl a\cell b\cell\row)"
       R"(\trowd\cellx1000\cellx2000\intbl c\cell d\cell\row\pard after\par})",
       {"start", "C:a", "cell", "P:b", "cell", "row:1000,2000,", "P:c", "cell", "P:d", "cell", "row:1000,2000,", "end",
        "P:after", "P:"}},
      {"empty cells still start the table",
       R"({\rtf1 \trowd\cellx500\pard\intbl\cell\row\pard x})",
       {"start", "cell", "row:500,", "end", "P:x"}},
      // The inner row's definition lives in its own group and leaves the outer one alone.
      {"nested",
       R"({\rtf1 \trowd\cellx3000\cellx6000\intbl A1\cell)"
       R"(\pard\intbl\itap2 n1\nestcell n2\nestcell{\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow}{\nonesttables\par})"
       R"(\pard\intbl\itap1 A2\cell\row\pard x\par})",
       {"start", "C:A1", "cell", "start", "P:n1", "cell", "P:n2", "cell", "row:1000,2000,", "end", "P:A2", "cell",
        "row:3000,6000,", "end", "P:x", "P:"}},
      {"a table that the document ends in is closed",
       R"({\rtf1 \trowd\cellx100\intbl a\cell\row\intbl b})",
       {"start", "C:a", "cell", "row:100,", "P:b", "end"}},
      {"cell and row ends outside a table end paragraphs", R"({\rtf1 a\cell b\row c})", {"C:a", "P:bc"}},
      // Splitting a run for a character property opens table levels, it never closes them.
      {"property change in a table",
       R"({\rtf1 \trowd\cellx100\intbl a\b b\cell\row})",
       {"start", "C:a", "C:b[b]", "cell", "row:100,", "end", "P:[b]"}},
  };
  // A fresh recorder per case keeps the events of one document out of the next.
  for (const EventCase& c : cases) {
    RTFRecorder r;
    EXPECT_EQ(r.Read(c.Rtf), rteOK) << c.Name;
    EXPECT_EQ(r.Events, c.Expected) << c.Name;
  }
}

TEST(RTFStructureTest, RowAndCellProperties) {
  RTFRecorder r;
  // Overwritten at every row end, so after reading it holds the properties of the last row read.
  TPGRTFRowProperties row;
  // -1 marks "never set"; only a table-start event replaces it.
  int alignment = -1;
  // Connect runs before OnTable is assigned, so the lambda below is the handler in place while
  // reading.
  r.Connect();
  r.Reader.OnTable = [&](TPGRTFReader& reader, TPGRTFTableEventKind k) {
    if (k == pgf_tbl_TableStart) alignment = reader.TableAlignment();
    // Row is checked for null before copying; a row end without row state leaves `row` unchanged.
    if (k == pgf_tbl_RowEnd && reader.State().Row) row = *reader.State().Row;
  };
  // The colour table has an empty entry 0 and green at entry 1, so \clcbpat1 and \brdrcf1 give
  // green while \clcbpat0 gives no colour.
  ASSERT_EQ(r.Reader.ReadFromString(
                R"({\rtf1{\colortbl;\red0\green255\blue0;})"
                R"(\trowd\trqc\trgaph108\trleft-108\trrh300\trhdr\trpaddl50\trpaddfl3\trpaddr60\trpaddfr0)"
                R"(\trwWidth2500\trftsWidth2\trbrdrt\brdrs\brdrw10)"
                R"(\clvmgf\clcbpat1\clvertalc\clbrdrb\brdrdb\brdrw15\brdrcf1\clwWidth900\clftsWidth1)"
                R"(\clpadl90\clpadfl3\clpadt120\clpadft3\clpadr30\clpadb40\clpadfb3\cellx1000)"
                R"(\clvmrg\clcbpat0\pagoracbw77\cellx2000\intbl a\cell b\cell\row})"),
            rteOK);
  // \trqc, centred rows, is reported as alignment 2.
  EXPECT_EQ(alignment, 2);
  EXPECT_EQ(row.Gap, 108);
  EXPECT_EQ(row.Left, -108);
  EXPECT_EQ(row.Height, 300);
  EXPECT_TRUE(row.Heading);
  EXPECT_EQ(row.Padding[rtf_side_Left], 50);
  EXPECT_TRUE(row.PaddingUnit[rtf_side_Left]);
  EXPECT_FALSE(row.PaddingUnit[rtf_side_Right]);  // not in twips: does not count
  EXPECT_EQ(row.PreferredWidth, -2500);           // a percentage, negated
  // \brdrs and \brdrw10 after \trbrdrt apply to the top side only: style 1, width 10.
  EXPECT_EQ(row.Border.Sides[rtf_side_Top].Style, 1);
  EXPECT_EQ(row.Border.Sides[rtf_side_Top].Width, 10);
  EXPECT_TRUE(row.OwnWords);
  ASSERT_EQ(row.Cells.size(), 2u);
  const TPGRTFCellProperties& first = row.Cells[0];
  // \clvmgf on the first cell sets VMergeFirst; \clvmrg on the second sets VMerge.
  EXPECT_TRUE(first.VMergeFirst);
  EXPECT_EQ(first.Background, RGB(0, 255, 0));
  // \clvertalc gives vertical alignment 1.
  EXPECT_EQ(first.VAlign, 1);
  // \brdrdb, \brdrw15 and \brdrcf1 after \clbrdrb give the bottom side style 4, width 15 and the
  // green of entry 1.
  EXPECT_EQ(first.Border.Sides[rtf_side_Bottom].Style, 4);
  EXPECT_EQ(first.Border.Sides[rtf_side_Bottom].Width, 15);
  EXPECT_EQ(first.Border.Sides[rtf_side_Bottom].Color, RGB(0, 255, 0));
  EXPECT_EQ(first.PreferredWidth, 0);  // unit 1: no width
  // \clpadl is the top padding and \clpadt the left one, as files mean them.
  EXPECT_EQ(first.Padding, (std::array<int, 4>{120, 90, 30, 40}));
  // Units follow the same swap: \clpadft3 marks the first slot and \clpadfl3 the second, and
  // \clpadr has no unit word, so the third slot is false.
  EXPECT_EQ(first.PaddingUnit, (std::array<bool, 4>{true, true, false, true}));
  EXPECT_EQ(row.Cells[1].Padding, (std::array<int, 4>{}));  // each cell has its own
  EXPECT_TRUE(row.Cells[1].VMerge);
  EXPECT_EQ(row.Cells[1].Background, clNone);  // automatic
  // \pagoracbw77 on the second cell fills that cell's BestWidth.
  EXPECT_EQ(row.Cells[1].BestWidth, 77);
}

TEST(RTFStructureTest, HeadersAndFooters) {
  const char* rtf = R"({\rtf1 {\header h\par}{\footer f}{\headerl skipped}body})";
  RTFRecorder supported;
  EXPECT_EQ(supported.Read(rtf), rteOK);
  // \header brackets its text with hf+:1 and hf-:1, \footer with hf+:2 and hf-:2; \headerl gives
  // no event and its text is dropped.
  EXPECT_EQ(supported.Events, (Events{"hf+:1", "C:h", "hf-:1", "hf+:2", "C:f", "hf-:2", "C:body"}));
  RTFRecorder refused;
  // With headers refused, the start events still arrive, but neither the header or footer text nor
  // their end events do; the body is unaffected.
  refused.HeadersSupported = false;
  EXPECT_EQ(refused.Read(rtf), rteOK);
  EXPECT_EQ(refused.Events, (Events{"hf+:1", "hf+:2", "C:body"}));
}

TEST(RTFStructureTest, HyperlinkFieldDeliversItsResultWithTheInstruction) {
  RTFRecorder r;
  std::vector<std::string> instructions;
  r.Connect();
  // The recorder's own text handler is kept and called first, so Events still fills; the wrapper
  // adds the field instruction in force for each run.
  const auto text = r.Reader.OnNewText;
  r.Reader.OnNewText = [&](TPGRTFReader& reader, const std::string& t, TPGRTFPosition p) {
    text(reader, t, p);
    // "-" stands for a run outside any field.
    instructions.push_back(reader.State().Field ? reader.State().Field->Instruction : "-");
  };
  // The RTF holds a doubled backslash in the URL; RTF escaping turns it into the single backslash
  // the expected instruction contains.
  ASSERT_EQ(r.Reader.ReadFromString(
                R"({\rtf1 a{\field{\*\fldinst {HYPERLINK "http://example.org/a\\b"}}{\fldrslt {\ul link}}}b})"),
            rteOK);
  EXPECT_EQ(r.Events, (Events{"C:a", "C:link[u]", "C:b"}));
  EXPECT_EQ(instructions, (std::vector<std::string>{"-", "HYPERLINK \"http://example.org/a\\b\"", "-"}));
}

TEST(RTFStructureTest, SymbolFieldGivesItsCharacterOnce) {
  RTFRecorder r;
  std::vector<std::pair<int, int>> fontAndSize;
  r.Connect();
  const auto text = r.Reader.OnNewText;
  r.Reader.OnNewText = [&](TPGRTFReader& reader, const std::string& t, TPGRTFPosition p) {
    text(reader, t, p);
    fontAndSize.emplace_back(reader.State().Char.FontIndex, reader.State().Char.Size);
  };
  // The symbol's single run reports font 1 and size 10, and the text after the field returns to
  // font 0 and size 12; the result's \'b7 is not delivered a second time.
  ASSERT_EQ(r.Reader.ReadFromString(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\ftech Symbol;}}\f0 a)"
                                    R"({\field{\*\fldinst SYMBOL 183 \\f "Symbol" \\s 10}{\fldrslt\f1\fs20 \'b7}}b})"),
            rteOK);
  EXPECT_EQ(r.Events, (Events{"C:a", "C:\xb7", "C:b"}));
  EXPECT_EQ(fontAndSize, (std::vector<std::pair<int, int>>{{0, 12}, {1, 10}, {0, 12}}));
}

// A 2 x 1 PNG (a red and a blue pixel).
constexpr const char* kPngHex =
    "89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd0000000d49444154789c63f8cf0004ff01070001ff"
    "e2239e590000000049454e44ae426082";

// Turns pairs of hex digits into bytes; a trailing odd digit is ignored because i + 1 must stay
// below the length.
std::string Unhex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

TEST(RTFStructureTest, LinkedPicturesComeFromTheHandlerOrFromInsideTheBaseFolder) {
  // The process id in the folder name keeps concurrent runs from sharing files.
  const auto dir = std::filesystem::temp_directory_path() / ("rtf_linked_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sub");
  // The PNG is written both inside the base folder and one level above it, so a link climbing out
  // with ".." has a real file to reach.
  std::ofstream(dir / "sub" / "pic.png", std::ios::binary) << Unhex(kPngHex);
  std::ofstream(dir / "outside.png", std::ios::binary) << Unhex(kPngHex);
  struct Case {
    const char* Name;
    const char* Link;
    bool Load;
    bool ByHandler;
    Events Expected;
  };
  // Each Link is pasted into the RTF as a C++ literal: "\\\\\\\\" is four backslashes in the RTF
  // text. The doubled-backslash case must still load from the base folder, while ".." with the
  // same backslashes, an absolute path and a URL must keep the field result "res".
  const Case cases[] = {
      {"from the handler", "anything.png", false, true, {"pictC:TPNGObject:2x1", "C:z"}},
      {"loading not allowed", "pic.png", false, false, {"C:res", "C:z"}},
      {"inside the folder", "pic.png", true, false, {"pictC:TPNGObject:2x1", "C:z"}},
      {"backslashes doubled", "\\\\\\\\pic.png", true, false, {"pictC:TPNGObject:2x1", "C:z"}},
      {"out of the folder", "..\\\\\\\\outside.png", true, false, {"C:res", "C:z"}},
      {"absolute", "/etc/passwd", true, false, {"C:res", "C:z"}},
      {"a URL", "http://example.org/pic.png", true, false, {"C:res", "C:z"}},
  };
  for (const Case& c : cases) {
    RTFRecorder r;
    std::string asked;
    r.Connect();
    // BasePath ends with a separator, so a relative link is appended directly.
    r.Reader.BasePath = (dir / "sub").string() + "/";
    r.Reader.LoadLinkedPictures = c.Load;
    // The handler fills g only in the ByHandler case; otherwise g stays empty and the cases expect
    // either the file loaded under BasePath or the field result.
    r.Reader.OnImportPicture = [&](TPGRTFReader&, const std::string& location, std::unique_ptr<TGraphic>& g) {
      asked = location;
      if (c.ByHandler) {
        auto png = std::make_unique<TPNGObject>();
        png->LoadFromBytes(Unhex(kPngHex));
        g = std::move(png);
      }
    };
    const std::string rtf = std::string(R"({\rtf1 {\field{\*\fldinst INCLUDEPICTURE ")") + c.Link +
                            R"(" \\* MERGEFORMAT}{\fldrslt res}}z})";
    EXPECT_EQ(r.Reader.ReadFromString(rtf), rteOK) << c.Name;
    EXPECT_EQ(r.Events, c.Expected) << c.Name;
    // Every case reaches the handler, even when loading files is off.
    EXPECT_FALSE(asked.empty()) << c.Name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pagora::test
