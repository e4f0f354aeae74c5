// The tokenizer alone: words, parameters, delimiters, symbols, escapes and \bin data.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "formats/RTFScanner.h"

namespace pagora {
namespace {

// Tokens as short strings: "{", "}", "\\word", "\\word-5", "sym:x", "hex:41", "t:a", "bad", "trunc".
std::vector<std::string> Tokens(const std::string& input) {
  std::istringstream in(input);
  TRTFScanner scanner(in);
  std::vector<std::string> out;
  for (;;) {
    const TRTFToken t = scanner.Next();
    switch (t.Kind) {
      case TRTFTokenKind::End: return out;
      case TRTFTokenKind::GroupStart: out.push_back("{"); break;
      case TRTFTokenKind::GroupEnd: out.push_back("}"); break;
      case TRTFTokenKind::ControlWord:
        out.push_back("\\" + std::string(t.Word) + (t.HasParam ? std::to_string(t.Param) : ""));
        break;
      case TRTFTokenKind::ControlSymbol: out.push_back(std::string("sym:") + static_cast<char>(t.Byte)); break;
      case TRTFTokenKind::HexByte: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "hex:%02x", t.Byte);
        out.push_back(buf);
        break;
      }
      case TRTFTokenKind::BadHex: out.push_back("bad"); break;
      case TRTFTokenKind::Text: out.push_back(std::string("t:") + static_cast<char>(t.Byte)); break;
      case TRTFTokenKind::Truncated: out.push_back("trunc"); return out;
    }
  }
}

struct ScanCase {
  const char* Input;
  std::vector<std::string> Expected;
};

TEST(RTFScannerTest, TokensOfSmallInputs) {
  const ScanCase cases[] = {
      {"{\\b a}", {"{", "\\b", "t:a", "}"}},
      {"\\fs24 x", {"\\fs24", "t:x"}},
      {"\\li-720x", {"\\li-720", "t:x"}},  // a non-space delimiter is read again
      {"\\b-x", {"\\b", "t:-", "t:x"}},    // '-' without digits is text
      {"\\b  x", {"\\b", "t: ", "t:x"}},   // only one space is the delimiter
      {"a\r\nb", {"t:a", "t:b"}},          // line ends are not text
      {"\\'e9\\'4G", {"hex:e9", "bad"}},
      {"\\~\\{\\\\", {"sym:~", "sym:{", "sym:\\"}},
      {"\\u-3913?", {"\\u-3913", "t:?"}},
      {"\\x99999999999 y", {"\\x2147483647", "t:y"}},  // parameters saturate, every digit is eaten
      {"\\x-99999999999 y", {"\\x-2147483648", "t:y"}},
      {"ab\\", {"t:a", "t:b", "trunc"}},
      {"\\'4", {"trunc"}},
  };
  for (const ScanCase& c : cases) EXPECT_EQ(Tokens(c.Input), c.Expected) << c.Input;
}

TEST(RTFScannerTest, WordsAcrossBufferBoundariesAndBinaryData) {
  // The word, its parameter and the '-' that is text straddle the 4096-byte block edge.
  for (std::size_t pad : {4090u, 4091u, 4092u, 4093u, 4094u, 4095u}) {
    const std::string input = std::string(pad, ' ') + "\\fs-2-x";
    const auto tokens = Tokens(input);
    ASSERT_GE(tokens.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(tokens.end() - 3, tokens.end()),
              (std::vector<std::string>{"\\fs-2", "t:-", "t:x"}))
        << pad;
  }
  std::string data(10000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  std::istringstream in("\\bin10000 " + data + "}");
  TRTFScanner scanner(in);
  const TRTFToken bin = scanner.Next();
  ASSERT_EQ(bin.Kind, TRTFTokenKind::ControlWord);
  std::string read;
  EXPECT_EQ(scanner.ReadBinary(10000, [&](std::string_view b) { read.append(b); }), 10000u);
  EXPECT_EQ(read, data);
  EXPECT_EQ(scanner.Next().Kind, TRTFTokenKind::GroupEnd);
  // Asking for more than there is gives what there is.
  EXPECT_EQ(scanner.ReadBinary(1u << 30, {}), 0u);
}

}  // namespace
}  // namespace pagora
