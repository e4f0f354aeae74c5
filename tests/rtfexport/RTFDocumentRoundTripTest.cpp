// Whole documents through RTF: the program's own readme (PGF) written as RTF and read back
// keeps its text item by item, and RTF read, saved as PGF and written again reads back with
// the same text items.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/Pictures.h"
#include "model/CPGData.h"
#include "model/PGFFormat.h"
#include "model/PGStyle.h"
#include "platform/TextEncoding.h"
#include "rtfexport/RTFWriter.h"
#include "rtfimport/RTFEditorReading.h"
#include "rtfimport/RTFReaderProperties.h"
#include "tables/TableRegistration.h"

namespace pagora {
namespace {

struct TDocument {
  TDocument() {
    RegisterAllGraphicClasses();
    RegisterTableItemType();
    settings.Style = &sheet;
    // As the word processor keeps them: styles with the document, links in string tags.
    settings.PGFOptions.Include(pgfoSaveTextStyles).Include(pgfoSaveParaStyles);
    settings.Options.Include(pgoTagsArePChars);
  }
  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData data{&settings};
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WriteRTF(TCustomPGData& data) {
  TPGRTFWriter writer(data);
  writer.Options = TPGRTFOptions{pgrtfSaveStyleSheet, pgrtfDuplicateUnicode};
  writer.ListIdSeed = 7;
  std::string rtf;
  EXPECT_TRUE(writer.WriteRTF(rtf, false));
  return rtf;
}

// As the word processor reads RTF for a document with the style sheet `like`.
void ReadRTF(const std::string& rtf, TDocument& into, const TPGStyle& like) {
  TPGRTFReaderProperties reader;
  UseWordProcessorRTFSettings(reader, like);
  std::istringstream in(rtf);
  EXPECT_EQ(reader.ReadRTFStream(in, into.data), rteOK);
}

// The top-level text items that hold more than spaces, in order.
std::vector<std::string> TextItems(const TCustomPGData& data) {
  std::vector<std::string> items;
  for (int i = 0; i < data.CountItems(); ++i) {
    if (!data.ItemAt(i).IsText()) continue;
    const std::string text = UTF16ToUTF8(data.TextOfW(i));
    if (text.find_first_not_of(' ') != std::string::npos) items.push_back(text);
  }
  return items;
}

TEST(RTFDocumentRoundTrip, ReadmeKeepsEveryTextItem) {
  const std::string pgf = ReadFile(std::string(PAGORA_SOURCE_DIR) + "/app/resources/readme.pgf");
  ASSERT_FALSE(pgf.empty());
  TDocument original;
  std::string error;
  ASSERT_TRUE(LoadPGFFromStream(original.data, pgf, nullptr, nullptr, nullptr, &error)) << error;
  const std::vector<std::string> before = TextItems(original.data);
  ASSERT_GT(before.size(), 20u);

  TDocument back;
  ReadRTF(WriteRTF(original.data), back, original.sheet);
  EXPECT_EQ(TextItems(back.data), before);
}

TEST(RTFDocumentRoundTrip, RTFThroughPGFAndBackChangesNoTextItem) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\f0\\fs24 Plain {\\b bold} {\\i\\cf1 red italic}\\par"
      "\\qc Centred \\u26085?\\u26412? text\\par"
      "\\ql{\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}\\line after a break\\par"
      "\\trowd\\cellx2000\\cellx4000\\intbl a cell\\cell {\\b another}\\cell\\row"
      "\\pard last}";
  TDocument first;
  ReadRTF(rtf, first, first.sheet);
  std::string pgf;
  ASSERT_TRUE(SavePGFToStream(first.data, pgf));
  TDocument second;
  ASSERT_TRUE(LoadPGFFromStream(second.data, pgf));
  TDocument third;
  ReadRTF(WriteRTF(second.data), third, second.sheet);
  EXPECT_EQ(TextItems(third.data), TextItems(first.data));
  EXPECT_EQ(third.data.CountItems(), first.data.CountItems());
}

}  // namespace
}  // namespace pagora
