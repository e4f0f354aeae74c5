// Text runs: positions, property changes that split runs, skipped destinations, \u with
// its fallback, and 8-bit text in single- and double-byte code pages.
#include <gtest/gtest.h>

#include "RTFRecorder.h"
#include "platform/CodePages.h"

namespace pagora::test {
namespace {

struct EventCase {
  const char* Rtf;
  std::vector<std::string> Expected;
};

TEST(RTFTextTest, RunsAndPositions) {
  const EventCase cases[] = {
      {R"({\rtf1 abc})", {"C:abc"}},
      {R"({\rtf1 a\par b})", {"C:a", "P:b"}},
      {R"({\rtf1 a\line b})", {"C:a", "L:b"}},
      // Empty paragraphs are reported, the first one too.
      {R"({\rtf1 \par a\par\par b})", {"C:", "P:a", "P:", "P:b"}},
      {R"({\rtf1 a\par})", {"C:a", "P:"}},
      {"{\\rtf1 a\\\nb\\\r\nc}", {"C:a", "P:b", "P:c"}},
      // A property change splits a run; a word that changes nothing does not.
      {R"({\rtf1 a{\b b}c})", {"C:a", "C:b[b]", "C:c"}},
      {R"({\rtf1 \b a\b0 b\b0\i0 c\ul d\ulnone e})", {"C:a[b]", "C:bc", "C:d[u]", "C:e"}},
      {R"({\rtf1 \b\i x\plain y})", {"C:x[b][i]", "C:y"}},
      // Text before a paragraph's formatting keeps the paragraph it was in.
      {R"({\rtf1 a\par \b b})", {"C:a", "P:b[b]"}},
      // Hidden text is its own run.
      {R"({\rtf1 a{\v h}b})", {"C:a", "C:h[v]", "C:b"}},
      // Unknown destinations after \* are skipped, other unknown words are ignored.
      {R"({\rtf1 {\*\unknown x}y{\unknown z}})", {"C:yz"}},
      {R"({\rtf1 {\info{\title T}{\author A}}{\*\generator G;}x})", {"C:x"}},
      {R"({\rtf1 \'41\'42{\'43}})", {"C:ABC"}},
      {R"({\rtf1 \{\}\\ \ldblquote q\rdblquote \endash})", {"C:{}\\ \"q\"-"}},
      {"{\\rtf1 a\tb\\tab c}", {"C:a\tb\tc"}},
      // NUL, CR and LF never reach text, written or escaped.
      {R"({\rtf1 a\'00b\'0dc\'0ad})", {"C:abcd"}},
      // What follows the document is not read.
      {R"({\rtf1 a}{\rtf1 b})", {"C:a"}},
  };
  for (const EventCase& c : cases) {
    RTFRecorder r;
    EXPECT_EQ(r.Read(c.Rtf), rteOK) << c.Rtf;
    EXPECT_EQ(r.Events, c.Expected) << c.Rtf;
  }
}

TEST(RTFTextTest, UnicodeCharactersAndTheirFallback) {
  const EventCase cases[] = {
      {R"({\rtf1 \u8364?x})", {"UC:€x"}},
      {R"({\rtf1 \uc2\u8364??x})", {"UC:€x"}},
      {R"({\rtf1 \uc0\u8364 x})", {"UC:€x"}},
      // A hex escape and a control word are one fallback unit each.
      {R"({\rtf1 \u8364\'80x\uc1\u8364\'3fy})", {"UC:€x€y"}},
      {R"({\rtf1 \uc1\u8364\bullet x})", {"UC:€x"}},
      // A group boundary ends the fallback, and \uc is scoped to its group.
      {R"({\rtf1 {\u8364}?{\uc2 \u8364??}\u8364??})", {"UC:€?€€?"}},
      {R"({\rtf1 \u-10179?\u-8704?})", {"UC:😀"}},
      {R"({\rtf1 \ldblquote x\rdblquote\~\bullet})", {"UC:“x”\u00a0•"}},
  };
  for (const EventCase& c : cases) {
    RTFRecorder r;
    r.Unicode = true;
    r.EightBit = false;
    EXPECT_EQ(r.Read(c.Rtf), rteOK) << c.Rtf;
    EXPECT_EQ(r.Events, c.Expected) << c.Rtf;
  }
}

TEST(RTFTextTest, EightBitAndUnicodeRunsAlternateWithinAParagraph) {
  RTFRecorder r;
  r.Unicode = true;
  EXPECT_EQ(r.Read(R"({\rtf1 a\u8364?b\par c})"), rteOK);
  EXPECT_EQ(r.Events, (std::vector<std::string>{"C:a", "UC:€", "C:b", "P:c"}));
}

struct CodePageCase {
  const char* Rtf;
  std::string Bytes;     // what the 8-bit run holds
  TPGCodePage CodePage;  // what the reader says it is in
  const char* Utf8;      // and what it means
};

TEST(RTFTextTest, EightBitTextInTheCodePageOfItsFont) {
  const CodePageCase cases[] = {
      {R"({\rtf1\ansi\ansicpg1252 \'e9})", "\xe9", 1252, "é"},
      {R"({\rtf1\ansi\ansicpg1251 \'e9})", "\xe9", 1251, "й"},
      {R"({\rtf1\mac \'8e})", "\x8e", 10000, "é"},
      {R"({\rtf1\pc \'82})", "\x82", 437, "é"},
      // Double-byte text: the pairs stay together in one run.
      {R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset134 SimSun;}}\f0 \'d6\'d0\'ce\'c4})", "\xd6\xd0\xce\xc4",
       936, "中文"},
      {R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\froman Times;}{\f1\fnil\fcharset128 MS Mincho;}}\f1 \'82\'a0})",
       "\x82\xa0", 932, "あ"},
      // \u without a Unicode handler becomes bytes of the current code page.
      {R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fcharset134 SimSun;}}\f0\uc2\u20013\'3f\'3f})", "\xd6\xd0", 936, "中"},
      {R"({\rtf1\ansi\u8364?})", "\x80", 1252, "€"},
  };
  for (const CodePageCase& c : cases) {
    RTFRecorder r;
    std::string bytes;
    TPGCodePage cp = -1;
    r.Connect();
    r.Reader.OnNewText = [&](TPGRTFReader& reader, const std::string& text, TPGRTFPosition) {
      bytes += text;
      cp = reader.CurrentCodePage();
    };
    ASSERT_EQ(r.Reader.ReadFromString(c.Rtf), rteOK) << c.Rtf;
    EXPECT_EQ(bytes, c.Bytes) << c.Rtf;
    EXPECT_EQ(cp, c.CodePage) << c.Rtf;
    EXPECT_EQ(UTF16ToUTF8(CodePageToUTF16(cp, bytes)), c.Utf8) << c.Rtf;
  }
}

TEST(RTFTextTest, AUnicodeOnlyConsumerGetsEightBitRunsConverted) {
  RTFRecorder r;
  r.Unicode = true;
  r.EightBit = false;
  EXPECT_EQ(r.Read(R"({\rtf1\ansi\ansicpg1251 \'e9\par})"), rteOK);
  EXPECT_EQ(r.Events, (std::vector<std::string>{"UC:й", "UP:"}));
}

TEST(RTFTextTest, PageBreaksEndTheParagraphWhenSomeoneListens) {
  RTFRecorder r;
  EXPECT_EQ(r.Read(R"({\rtf1 a\page b})"), rteOK);
  EXPECT_EQ(r.Events, (std::vector<std::string>{"C:a", "page", "P:b"}));
  r.Connect();
  r.Reader.OnRequiredPageBreak = nullptr;
  r.Events.clear();
  EXPECT_EQ(r.Reader.ReadFromString(R"({\rtf1 a\page b})"), rteOK);
  EXPECT_EQ(r.Events, (std::vector<std::string>{"C:ab"}));
}

}  // namespace
}  // namespace pagora::test
