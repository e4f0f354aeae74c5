// The Symbol-font encoding: which character each code point shows, and which fonts use it.
#include <gtest/gtest.h>

#include <ios>

#include "platform/Charsets.h"
#include "platform/SymbolCharset.h"

namespace pagora {
namespace {

// In this table, codes from 0xF000 to 0xF0FF map like their low byte, so 0xF0B7 maps like 0xB7.
// 0x7F, 0x80, 0xF0 and 0xFF give a space. Control codes, 0xF000 and codes above 0xFF outside that
// block come back unchanged.
TEST(SymbolCharset, MapsSymbolCodePointsToTheCharactersTheyShow) {
  const struct {
    char16_t code;
    char16_t unicode;
  } cases[] = {
      {0x20, 0x0020},   {0x30, 0x0030},   {0x22, 0x2200},  {0x41, 0x0391},   {0x44, 0x0394},   {0x57, 0x03A9},
      {0x61, 0x03B1},   {0x6D, 0x03BC},   {0x7A, 0x03B6},  {0xA5, 0x221E},   {0xAE, 0x2192},   {0xB7, 0x2022},
      {0xBF, 0x21B5},   {0xD6, 0x221A},   {0xDE, 0x21D2},  {0xE5, 0x2211},   {0xF2, 0x222B},   {0xFE, 0xF8FE},
      {0xF0B7, 0x2022}, {0xF041, 0x0391}, {0x7F, 0x0020},  {0x80, 0x0020},   {0xF0, 0x0020},   {0xFF, 0x0020},
      {0x1F, 0x001F},   {0x0D, 0x000D},   {0x100, 0x0100}, {0x2022, 0x2022}, {0xF000, 0xF000}, {0xF100, 0xF100},
  };
  // The casts let the values print as numbers, and the failing code is shown in hex.
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<int>(SymbolToUnicode(c.code)), static_cast<int>(c.unicode))
        << std::hex << static_cast<int>(c.code);
}

// A font counts as a symbol font if its charset is SYMBOL_CHARSET, even with an empty name, or if
// its name equals "Symbol" ignoring case. "Symbolic" does not count.
TEST(SymbolCharset, SymbolFontsAreTheSymbolCharsetAndTheFaceNamedSymbol) {
  const struct {
    const char* name;
    unsigned charset;
    bool symbol;
  } cases[] = {{"Arial", SYMBOL_CHARSET, true},   {"Symbol", ANSI_CHARSET, true},    {"symbol", DEFAULT_CHARSET, true},
               {"Arial", DEFAULT_CHARSET, false}, {"Symbolic", ANSI_CHARSET, false}, {"", SYMBOL_CHARSET, true}};
  for (const auto& c : cases) EXPECT_EQ(IsSymbolFont(c.name, c.charset), c.symbol) << c.name << " " << c.charset;
}

}  // namespace
}  // namespace pagora
