// Reads every file of the shared RTF corpus and compares the document's words, in order,
// with the text expected for it. The similarity is reported, not enforced: the test fails
// only when a file crashes the import or gives no text where text is expected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/PGStyle.h"
#include "model/PlainText.h"
#include "platform/TextEncoding.h"
#include "rtfimport/RTFReaderProperties.h"

namespace pagora {
namespace {

namespace fs = std::filesystem;

fs::path CorpusFolder() {
  const char* env = std::getenv("PAGORA_RTF_CORPUS");
  return env ? fs::path(env) : fs::path("/work/shared/corpora/rtf");
}

// Words: runs of characters that are neither spaces nor ASCII punctuation.
std::vector<std::u16string> Words(const std::u16string& text) {
  std::vector<std::u16string> words;
  std::u16string word;
  for (char16_t c : text) {
    const bool separator = c <= u' ' || c == 0xA0 || (c < 0x80 && !std::isalnum(static_cast<int>(c)));
    if (separator) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// The expected text without the ("address") the extractor writes after link text.
std::u16string ExpectedText(const std::string& utf8) {
  std::string s = utf8;
  for (std::size_t at = s.find("(\""); at != std::string::npos; at = s.find("(\"", at)) {
    const std::size_t end = s.find("\")", at + 2);
    if (end == std::string::npos) break;
    s.erase(at, end + 2 - at);
  }
  return UTF8ToUTF16(s);
}

// The number of common words in order (longest common subsequence) by the shortest edit
// script; past maxEdits the estimate assumes that many edits.
std::size_t CommonWords(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b, int maxEdits) {
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  const int offset = maxEdits + 1;
  std::vector<int> v(static_cast<std::size_t>(2 * offset + 1), 0);
  for (int d = 0; d <= maxEdits; ++d) {
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d ||
               (k != d && v[static_cast<std::size_t>(offset + k - 1)] < v[static_cast<std::size_t>(offset + k + 1)]))
                  ? v[static_cast<std::size_t>(offset + k + 1)]
                  : v[static_cast<std::size_t>(offset + k - 1)] + 1;
      int y = x - k;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) ++x, ++y;
      v[static_cast<std::size_t>(offset + k)] = x;
      if (x >= n && y >= m) return static_cast<std::size_t>((n + m - d) / 2);
    }
  }
  return static_cast<std::size_t>(std::max(0, (n + m - maxEdits) / 2));
}

// The document as the program exports it as text: list numbers and table cells included.
std::u16string DocumentText(TCustomPGData& doc) {
  TPGTextWriteOptions options;
  options.Encoding = TPGTextEncoding::UTF8;
  std::string out;
  if (!WritePlainText(doc, out, options)) return {};
  return UTF8ToUTF16(out);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RTFCorpusTest, WordsOfEveryFileInOrder) {
  const fs::path folder = CorpusFolder();
  if (!fs::is_directory(folder / "rtf")) GTEST_SKIP() << "no RTF corpus at " << folder;
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder / "rtf"))
    if (e.path().extension() == ".rtf") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());

  struct Result {
    std::string name;
    double similarity;
  };
  std::vector<Result> results;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    TPGStyle sheet;
    TPGDocumentSettings settings;
    settings.Style = &sheet;
    TCustomPGData doc(&settings);
    // As the word processor reads: Unicode where the file has it, styles added as needed.
    TPGRTFReaderProperties props;
    props.UnicodeMode = pgruMixed;
    props.TextStyleMode = pgrsAddIfNeeded;
    props.ParaStyleMode = pgrsAddIfNeeded;
    const TPGRTFErrorCode code = props.ReadRTFFile(file.string(), doc);
    EXPECT_NE(code, rteException);
    const fs::path expectedFile = folder / "text" / (file.stem().string() + ".txt");
    if (!fs::exists(expectedFile)) continue;
    const std::vector<std::u16string> expected = Words(ExpectedText(ReadAll(expectedFile)));
    const std::vector<std::u16string> got = Words(DocumentText(doc));
    if (!expected.empty()) {
      EXPECT_FALSE(got.empty()) << "no text read (code " << code << ")";
    }
    const std::size_t total = expected.size() + got.size();
    const double similarity =
        total == 0 ? 100.0
                   : 200.0 * static_cast<double>(CommonWords(expected, got, 20000)) / static_cast<double>(total);
    results.push_back({file.filename().string(), similarity});
  }
  double sum = 0;
  for (const Result& r : results) sum += r.similarity;
  std::sort(results.begin(), results.end(),
            [](const Result& a, const Result& b) { return a.similarity < b.similarity; });
  std::cout << "RTF corpus: " << results.size() << " files compared, mean word similarity "
            << (results.empty() ? 0.0 : sum / static_cast<double>(results.size())) << "\n";
  for (std::size_t i = 0; i < std::min<std::size_t>(results.size(), 8); ++i)
    std::cout << "  " << results[i].similarity << "  " << results[i].name << "\n";
}

}  // namespace
}  // namespace pagora
