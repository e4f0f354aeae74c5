// Every language's table against the English one: what code reads out of a message (its
// placeholders, hint bars, line breaks, file masks) must survive translation, and every text
// must fit its language's code page. All faults are listed at once, by language and number.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "actions/LanguageCharsets.h"
#include "actions/LanguageRegistration.h"
#include "actions/messages/MessageTables.h"
#include "platform/CodePages.h"
#include "platform/TextEncoding.h"

namespace pagora {
namespace {

constexpr std::size_t kFirstFilter = 217, kLastFilter = 225;

// The sequence of %s and %d, as "sd...".
std::string Placeholders(std::string_view text) {
  std::string kinds;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && (text[i + 1] == 's' || text[i + 1] == 'd')) kinds += text[++i];
  }
  return kinds;
}

// Accelerator marks: '&' before a character; "&&" shows one '&' and is none.
int Accelerators(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (i + 1 < text.size() && text[i + 1] == '&') ++i;
    else ++count;
  }
  return count;
}

// The "&&x" codes (the page setup's header and footer codes), sorted.
std::vector<std::string> AmpersandCodes(std::string_view text) {
  std::vector<std::string> codes;
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '&' && text[i + 1] == '&') {
      codes.emplace_back(text.substr(i, 3));
      i += 2;
    }
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

bool HasControlOtherThanCR(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\r') || c == 0x7F; });
}

std::string AfterBar(std::string_view text) {
  const auto bar = text.find('|');
  return bar == std::string_view::npos ? std::string() : std::string(text.substr(bar + 1));
}

// Whether the text converts to the code page without loss. Persian is written with the Farsi
// yeh (U+06CC), which code page 1256 lacks; its Arabic yeh (U+064A) is the same letter there.
bool FitsCodePage(std::string_view utf8, TPGCodePage codePage) {
  std::u16string text = UTF8ToUTF16(utf8);
  if (codePage == 1256) std::replace(text.begin(), text.end(), u'\u06CC', u'\u064A');
  bool lossy = false;
  (void)UTF16ToCodePage(codePage, text, &lossy);
  return !lossy;
}

// The text in quotes on one line: control characters escaped, ill-formed UTF-8 as U+FFFD.
std::string Shown(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown = "\"";
  for (const char c : UTF16ToUTF8(UTF8ToUTF16(text))) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') shown += "\\r";
    else if (byte < 0x20 || byte == 0x7F) shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    else shown += c;
  }
  return shown + "\"";
}

TEST(MessageTables, EveryLanguageKeepsWhatCodeReadsFromEnglish) {
  TPGLanguageRegistry registry;
  RegisterLanguages(registry);
  const TPGMessageTable& english = messages::EnglishUS();
  ASSERT_EQ(registry.Languages().size(), 15u);

  std::vector<std::string> faults;
  for (const TPGALanguageInfo& language : registry.Languages()) {
    const TPGMessageTable& table = *language.Messages;
    const TPGCodePage codePage = LanguageCodePage(language.Charset);
    ASSERT_EQ(table.size(), kMessageCount) << language.Name;
    for (std::size_t n = 0; n < table.size(); ++n) {
      if (table[n] == nullptr) {
        faults.push_back(language.Name + " #" + std::to_string(n) + ": no text (null)");
        continue;
      }
      const std::string_view text = table[n], reference = english[n];
      std::vector<std::string> problems;
      if (n == 0 && !text.empty()) problems.push_back("entry 0 must be empty");
      if (!IsValidUTF8(text)) problems.push_back("ill-formed UTF-8");
      if (HasControlOtherThanCR(text)) problems.push_back("a control character other than \\r");
      if (Placeholders(text) != Placeholders(reference))
        problems.push_back("%s/%d sequence '" + Placeholders(text) + "', English '" + Placeholders(reference) + "'");
      for (const char separator : {'|', '\r'}) {
        const auto count = std::count(text.begin(), text.end(), separator);
        const auto wanted = std::count(reference.begin(), reference.end(), separator);
        if (count != wanted)
          problems.push_back(std::to_string(count) + (separator == '|' ? " '|'" : " \\r") + ", English " +
                             std::to_string(wanted));
      }
      if (Accelerators(text) > Accelerators(reference))
        problems.push_back(std::to_string(Accelerators(text)) + " accelerators, English " +
                           std::to_string(Accelerators(reference)));
      if (AmpersandCodes(text) != AmpersandCodes(reference)) problems.push_back("'&&' codes differ from English");
      if (n >= kFirstFilter && n <= kLastFilter && AfterBar(text) != AfterBar(reference))
        problems.push_back("file masks '" + AfterBar(text) + "', English '" + AfterBar(reference) + "'");
      if (IsValidUTF8(text) && !FitsCodePage(text, codePage))
        problems.push_back("not representable in code page " + std::to_string(codePage));
      for (const std::string& problem : problems)
        faults.push_back(language.Name + " #" + std::to_string(n) + " " + Shown(text) + ": " + problem);
    }
  }
  std::ostringstream report;
  for (const std::string& fault : faults) report << fault << '\n';
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report.str();
}

}  // namespace
}  // namespace pagora
