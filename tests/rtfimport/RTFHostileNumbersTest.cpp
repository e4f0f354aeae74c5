// Every control word that takes a number, at the values a crafted file carries, in every
// place the reader takes it (font, colour and style tables, lists, old-style numbering,
// sections, paragraphs, rows, cells, borders, pictures, objects, fields): reading, laying
// out, printing and writing the document back must stay defined. The sanitizer builds run
// this; each value would otherwise reach arithmetic that overflows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editing/EditingTestSupport.h"
#include "formats/RTFControlWords.h"
#include "graphics/Pictures.h"
#include "printing/PGPrint.h"
#include "rtfexport/RTFWriter.h"
#include "rtfimport/RTFEditorReading.h"
#include "rtfimport/RTFReaderProperties.h"
#include "support/FakeCanvas.h"
#include "support/FakePrinter.h"
#include "tables/TableRegistration.h"

namespace pagora {
namespace {

// "@" marks each place the word under test goes, "#" each place in a picture, where words
// that give characters (\\u, \\uc) would change the picture's data.
constexpr std::string_view kTemplate =
    "{\\rtf1\\ansi\\ansicpg1252@\\deff0@\\deflang1033@"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0@ Arial;}{\\f1\\froman@ Symbol;}}"
    "{\\colortbl;\\red255\\green0\\blue0@;\\red0@\\green128\\blue0;}"
    "{\\stylesheet{\\s0@ Normal;}{\\s1\\sbasedon0\\snext1@ Heading;}{\\*\\cs10@ Emphasis;}}"
    "{\\*\\listtable{\\list\\listtemplateid1\\listid1@{\\listlevel\\levelnfc0\\levelstartat1@"
    "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720@}{\\listname L@;}}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0@\\ls1}}"
    "\\paperw12240\\paperh15840@\\margl1440\\margr1440@\\sectd@\\cols1@"
    "{\\header\\pard@ head\\par}"
    "\\pard\\plain@ one @two {\\b@ three}\\par"
    "{\\pntext 1.}{\\*\\pn\\pnlvlbody\\pndec@{\\pntxta .@}}\\pard\\fi-360\\li720@ numbered\\par"
    "\\pard\\ls1\\ilvl0@ item\\tab@ text\\par"
    "\\trowd@\\trgaph108@\\trleft-108@\\clvmgf@\\clbrdrt\\brdrs\\brdrw10@\\cellx2000@"
    "\\clvmrg@\\clpadl50@\\cellx4000@\\pard\\intbl@ a\\cell b\\cell\\row"
    "\\trowd@\\cellx2000@\\clvmrg\\cellx4000\\pard\\intbl c\\cell\\cell\\row"
    "\\pard\\brdrb\\brdrs@\\brsp20@ bordered\\par"
    "{\\pict\\pngblip#\\picw1\\pich1#\\picwgoal100\\pichgoal100# "
    "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c63f8cfc000"
    "0003010100c9fe92ef0000000049454e44ae426082}"
    "{\\object\\objemb@\\objw100\\objh100@{\\*\\objdata 00}{\\result obj@}}"
    "{\\field{\\*\\fldinst HYPERLINK \"x\"@}{\\fldrslt link@}}"
    "\\par}";

std::string WithWord(std::string_view word, bool givesCharacters) {
  std::string rtf;
  for (const char c : kTemplate) {
    if (c == '@' || (c == '#' && !givesCharacters)) {
      rtf += '\\';
      rtf += word;
    } else if (c != '#') {
      rtf += c;
    }
  }
  return rtf;
}

// Read as the word processor reads, laid out, paginated and drawn, written and read back.
void ReadLayOutPrintAndWrite(const std::string& rtf) {
  test::TEditorFixture f;
  TPGRTFReaderProperties reading;
  UseWordProcessorRTFSettings(reading, f.sheet);
  const TPGRTFErrorCode read = LoadRTF(f.editor, rtf, reading);
  ASSERT_EQ(read, rteOK) << rtf;

  test::FakePrinter printer(816, 1056);
  TPGPrint print(&printer);
  print.AssignSource(f.editor);
  (void)print.FormatPages();
  test::FakeCanvas canvas;
  if (print.PageCount() > 0) print.DrawPage(1, canvas, false, false);

  TPGRTFWriter writer(f.editor.EditData());
  writer.Options = TPGRTFOptions{pgrtfSaveStyleSheet, pgrtfDuplicateUnicode};
  std::string written;
  ASSERT_TRUE(writer.WriteRTF(written, false));
  test::TEditorFixture again;
  TPGRTFReaderProperties readingAgain;
  UseWordProcessorRTFSettings(readingAgain, again.sheet);
  EXPECT_EQ(LoadRTF(again.editor, written, readingAgain), rteOK);
}

class RTFHostileNumbers : public testing::TestWithParam<const char*> {
protected:
  static void SetUpTestSuite() {
    RegisterAllGraphicClasses();
    RegisterTableItemType();
  }
};

TEST_P(RTFHostileNumbers, EveryNumericWordEverywhereItIsRead) {
  for (const TRTFControlWord& w : ControlWordTable()) {
    if (w.Kind != TRTFWordKind::Property || w.ForceDefault) continue;
    const std::string word = std::string(w.Name) + GetParam();
    SCOPED_TRACE(word);
    ReadLayOutPrintAndWrite(WithWord(word, w.Group == TRTFWordGroup::Text));
    if (HasFatalFailure()) return;
  }
}

// The scanner saturates numbers beyond 32 bits; the rest are the edges of 32 bits.
INSTANTIATE_TEST_SUITE_P(Values, RTFHostileNumbers,
                         testing::Values("0", "-1", "2147483647", "-2147483647", "-2147483648", "9223372036854775807",
                                         "-9223372036854775808"));

}  // namespace
}  // namespace pagora
