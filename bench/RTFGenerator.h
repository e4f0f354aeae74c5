// Styled RTF in the shape word processors write it: a font and a colour table, a style
// sheet, a list table, then paragraphs of runs in several fonts, sizes, colours, bold and
// italic, with a list every page and a table every few pages, non-Latin text through \u and
// accented Latin through \'hh. Deterministic for a given size, so figures compare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pagora::bench {

// Builds the document by appending one piece per loop pass, with no input read. The seed is fixed,
// so a given size always gives the same text, and a smaller size gives a prefix of a larger one
// (less the closing brace).
inline std::string GenerateStyledRTF(std::size_t targetBytes) {
  std::string out;
  out.reserve(targetBytes + 4096);
  out +=
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
      "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}"
      "{\\f2\\fmodern\\fcharset0 Courier New;}{\\f3\\fswiss\\fcharset204 Arial Cyr;}}\r\n"
      "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green96\\blue160;\\red0\\green128\\blue0;}\r\n"
      "{\\stylesheet{\\ql \\f0\\fs24 \\snext0 Normal;}{\\s1\\sb240\\sa60\\keepn\\f1\\fs32\\b \\sbasedon0 \\snext0 heading 1;}"
      "{\\s2\\li720\\fi-360\\f0\\fs24 \\sbasedon0 \\snext2 List Paragraph;}{\\*\\cs10 \\additive Default Paragraph Font;}}\r\n"
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"
      "\\fi-360\\li1440}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\r\n"
      "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\r\n";
  // next(20) picks an index into these twenty words.
  static const char* const kWords[] = {"the",  "quick", "brown",   "fox",      "jumps", "over",   "lazy",
                                       "dog",  "while", "bakers",  "count",    "fresh", "loaves", "in",
                                       "each", "long",  "morning", "sentence", "of",    "text"};
  std::uint32_t seed = 12345;
  // A linear congruential step: it advances the shared seed and returns a value in 0..n-1, so
  // next(2) gives 0 or 1.
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::size_t paragraph = 0;
  // Stops only once the target is reached, so the result is longer than targetBytes by up to the
  // last piece plus the closing brace.
  while (out.size() < targetBytes) {
    ++paragraph;
    // Paragraphs 1, 41, 81 and so on are headings. Paragraph 41 gives 41/40+1, that is "Chapter
    // 2".
    if (paragraph % 40 == 1) {
      out += "\\pard\\plain\\s1\\sb240\\sa60\\keepn\\f1\\fs32\\b Chapter " + std::to_string(paragraph / 40 + 1) +
             "\\par\r\n";
      continue;
    }
    // Paragraphs 60, 180, 300 and so on become tables. 60 % 40 is 20, so a table never lands on a
    // heading slot, and each table still uses one paragraph number.
    if (paragraph % 120 == 60) {  // a table of 3 rows and 4 columns
      for (int row = 0; row < 3; ++row) {
        out += "\\trowd\\trgaph108\\trleft-108";
        // The cell edges fall at 2200, 4400, 6600 and 8800 twips.
        for (int c = 1; c <= 4; ++c)
          out +=
              "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
              std::to_string(c * 2200);
        out += "\r\n";
        for (int c = 0; c < 4; ++c)
          out += "\\pard\\intbl\\plain\\f0\\fs20 " + std::string(kWords[next(20)]) + " " + std::to_string(row * 4 + c) +
                 "\\cell ";
        out += "\\row\r\n";
      }
      out += "\\pard\\plain\r\n";
      continue;
    }
    // Slots 31 to 35 of each 40 are list items, five per chapter.
    const bool listItem = paragraph % 40 > 30 && paragraph % 40 < 36;
    // The level from next(2) is 0 or 1, matching the two levels of list 1.
    out += listItem ? "\\pard\\plain\\s2\\ls1\\ilvl" + std::to_string(next(2)) + "\\li720\\fi-360\\f0\\fs24 "
                    : "\\pard\\plain\\qj\\sa120\\f0\\fs24 ";
    const int runs = 3 + static_cast<int>(next(5));
    for (int r = 0; r < runs; ++r) {
      const std::uint32_t kind = next(8);
      std::string text;
      // Words are drawn for every run, even the fixed-text kinds 4 to 6, so each run makes the
      // same number of next() calls whatever its kind.
      for (int w = 3 + static_cast<int>(next(8)); w > 0; --w) {
        text += kWords[next(20)];
        text += ' ';
      }
      switch (kind) {
        case 0: out += "{\\b " + text + "}"; break;
        case 1: out += "{\\i " + text + "}"; break;
        case 2: out += "{\\f1\\fs20\\cf3 " + text + "}"; break;
        case 3: out += "{\\f2\\fs18 " + text + "}"; break;
        case 4: out += "{\\f3\\fs24 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 }"; break;      // Cyrillic in 1251
        case 5: out += "{\\uc1\\u1605?\\u1585?\\u1581?\\u1576?\\u1575? }"; break;  // Arabic through \u
        case 6: out += "caf\\'e9 na\\'efve "; break;
        default: out += text; break;
      }
    }
    out += "\\par\r\n";
    // 200 is a multiple of 40, so 199 % 40 is 39. The break therefore always follows a body
    // paragraph and never a skipped heading or table.
    if (paragraph % 200 == 199) out += "\\page\r\n";
  }
  out += "}";
  return out;
}

}  // namespace pagora::bench
