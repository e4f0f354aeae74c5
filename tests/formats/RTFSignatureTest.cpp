// Input that is not RTF is refused before anything is read, so that a document of another
// format opened as RTF never passes for an empty one; what real files put before the
// signature is still accepted.
#include <gtest/gtest.h>

#include "RTFRecorder.h"
#include "formats/RTFSignature.h"

namespace pagora::test {
namespace {

using namespace std::string_literals;

struct SignatureCase {
  const char* Name;
  std::string Bytes;
  bool Rtf;
};

const SignatureCase kCases[] = {
    {"plain signature", R"({\rtf1 a})", true},
    {"no version number", R"({\rtf a})", true},
    {"UTF-8 byte-order mark", "\xEF\xBB\xBF{\\rtf1 a}", true},
    {"white space first", " \t\r\n\f\v{\\rtf1 a}", true},
    {"mark, then white space", "\xEF\xBB\xBF\r\n{\\rtf1 a}", true},
    {"empty", "", false},
    {"only white space", " \r\n", false},
    {"plain text", "Hello, world", false},
    {"a native document", "-8 1 3\r\n0 1 0 0 0 0\r\nHello\r\n", false},
    {"a group without the signature", R"({\b bold})", false},
    {"a closing brace", "}", false},
    {"upper case", R"({\RTF1 a})", false},
    {"text before the signature", R"(x{\rtf1 a})", false},
    {"signature cut short", R"({\rt)", false},
    {"a space inside the signature", R"({ \rtf1 a})", false},
    {"UTF-16", "\xFF\xFE{\0\\\0r\0t\0f\0"s, false},
    {"NUL first", "\0{\\rtf1 a}"s, false},
};

TEST(RTFSignatureTest, LooksLikeRTF) {
  for (const SignatureCase& c : kCases) EXPECT_EQ(LooksLikeRTF(c.Bytes), c.Rtf) << c.Name;
  // Only the first bytes are looked at.
  EXPECT_FALSE(LooksLikeRTF(std::string(kRTFSignatureProbeBytes, ' ') + "{\\rtf1 a}"));
  EXPECT_TRUE(LooksLikeRTF("{\\rtf1" + std::string(kRTFSignatureProbeBytes, 'x')));
}

TEST(RTFSignatureTest, TheReaderRefusesWhatIsNotRTF) {
  for (const SignatureCase& c : kCases) {
    RTFRecorder r;
    const TPGRTFErrorCode code = r.Read(c.Bytes);
    if (c.Rtf) {
      EXPECT_EQ(code, rteOK) << c.Name;
      EXPECT_EQ(r.Events, std::vector<std::string>{"C:a"}) << c.Name;
    } else {
      EXPECT_EQ(code, rteNotRTF) << c.Name << ": " << RTFErrorName(code);
      EXPECT_TRUE(r.Events.empty()) << c.Name;
    }
  }
}

TEST(RTFSignatureTest, ALargeInputIsJudgedByItsStart) {
  RTFRecorder r;
  EXPECT_EQ(r.Read(std::string(100000, 'x')), rteNotRTF);
  EXPECT_EQ(r.Read("{\\rtf1 " + std::string(100000, 'x') + "}"), rteOK);
  ASSERT_EQ(r.Events.size(), 1u);
  EXPECT_EQ(r.Events[0].size(), 100002u);
}

}  // namespace
}  // namespace pagora::test
