// The language registry: registration order, selection by exact name, messages by number,
// and pointers that outlive a change of language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/LanguageCharsets.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/messages/MessageTables.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"

namespace pagora {
namespace {

// The order in which RegisterLanguages adds the languages. English comes last yet is current
// afterwards.
const std::vector<std::string> kRegistrationOrder = {"Ukrainian", "Spanish",    "Lithuanian",  "Persian",
                                                     "Slovak",    "Dutch (NL)", "Czech",       "Portuguese (Brazilian)",
                                                     "Francais",  "Italian",    "German",      "Norsk (Bokmål)",
                                                     "Svenska",   "Russian",    "English (US)"};

// A table whose message 1 is the given text and every other message empty.
TPGMessageTable TableWith(const char* message1) {
  // fill("") makes every entry a non-null empty string, so tables built here differ only in
  // message 1.
  TPGMessageTable table;
  table.fill("");
  table[1] = message1;
  return table;
}

// Seeded with one entry so the result shows whether ListLanguages clears the vector first; none of
// the expected lists contains "left over".
std::vector<std::string> Names(const TPGLanguageRegistry& registry) {
  std::vector<std::string> names = {"left over"};
  registry.ListLanguages(names);
  return names;
}

// The first language added becomes current, as a later test shows, and Ukrainian is added first.
// English being current therefore means registration selects it at the end. No registered language
// has a help file, and each has a message table.
TEST(LanguageRegistry, RegistersFifteenLanguagesInOrderWithEnglishCurrent) {
  TPGLanguageRegistry registry;
  RegisterLanguages(registry);
  EXPECT_EQ(Names(registry), kRegistrationOrder);
  EXPECT_EQ(registry.CurrentLanguageName(), "English (US)");
  EXPECT_EQ(registry.CurrentLanguageCharset(), ANSI_CHARSET);
  EXPECT_EQ(registry.CurrentLanguageHelpFile(), "");
  EXPECT_STREQ(registry.LanguageMessagePChar(1), "&File");
  for (const TPGALanguageInfo& language : registry.Languages()) {
    EXPECT_EQ(language.HelpFile, "") << language.Name;
    EXPECT_NE(language.Messages, nullptr) << language.Name;
  }
}

// An empty registry answers without throwing: no current entry, empty strings and DEFAULT_CHARSET.
// The message pointer is an empty string rather than null.
TEST(LanguageRegistry, WithoutLanguagesAnswersEmptyAndDefaultCharset) {
  const TPGLanguageRegistry registry;
  EXPECT_EQ(registry.Current(), nullptr);
  EXPECT_EQ(registry.CurrentLanguageName(), "");
  EXPECT_EQ(registry.CurrentLanguageCharset(), DEFAULT_CHARSET);
  EXPECT_EQ(registry.CurrentLanguageHelpFile(), "");
  EXPECT_STREQ(registry.LanguageMessagePChar(1), "");
  EXPECT_EQ(registry.LanguageMessage(1), "");
  EXPECT_EQ(Names(registry), std::vector<std::string>{});
}

TEST(LanguageRegistry, FirstLanguageAddedIsCurrentUntilAnotherIsSelected) {
  // Static because the registry keeps a pointer to each table, so the tables must outlive it.
  static const TPGMessageTable first = TableWith("first"), second = TableWith("second");
  TPGLanguageRegistry registry;
  registry.AddLanguage("First", RUSSIAN_CHARSET, first, "first.hlp");
  // No help file is passed, so the help file is empty once Second is current.
  registry.AddLanguage("Second", ARABIC_CHARSET, second);
  EXPECT_EQ(registry.CurrentLanguageName(), "First");
  EXPECT_EQ(registry.CurrentLanguageCharset(), RUSSIAN_CHARSET);
  EXPECT_EQ(registry.CurrentLanguageHelpFile(), "first.hlp");
  EXPECT_EQ(registry.LanguageMessage(1), "first");

  registry.SelectLanguage("Second");
  EXPECT_EQ(registry.CurrentLanguageName(), "Second");
  EXPECT_EQ(registry.CurrentLanguageCharset(), ARABIC_CHARSET);
  EXPECT_EQ(registry.CurrentLanguageHelpFile(), "");
  EXPECT_EQ(registry.LanguageMessage(1), "second");
}

// Names must match byte for byte, so all of these fail: other case, a trailing space, a prefix,
// the empty name, and "Bokmal" without the ring. Each throws EPagoraError with the text "Invalid
// language: " plus the name, and English (US) stays current.
TEST(LanguageRegistry, SelectsByExactNameAndLeavesTheCurrentLanguageOnError) {
  TPGLanguageRegistry registry;
  RegisterLanguages(registry);
  for (const char* wrong : {"english (us)", "English (US) ", "English", "", "Norsk (Bokmal)"}) {
    try {
      registry.SelectLanguage(wrong);
      ADD_FAILURE() << "'" << wrong << "' was accepted";
    } catch (const EPagoraError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Invalid language: ") + wrong);
    }
    EXPECT_EQ(registry.CurrentLanguageName(), "English (US)") << wrong;
  }
  registry.SelectLanguage("Norsk (Bokmål)");
  EXPECT_EQ(registry.CurrentLanguageName(), "Norsk (Bokmål)");
}

// Two entries share one name, and selection takes the earlier one, whose message 1 is "first".
TEST(LanguageRegistry, SelectsTheFirstOfTwoLanguagesWithOneName) {
  static const TPGMessageTable first = TableWith("first"), second = TableWith("second"), other = TableWith("other");
  TPGLanguageRegistry registry;
  registry.AddLanguage("Other", ANSI_CHARSET, other);
  registry.AddLanguage("Twin", ANSI_CHARSET, first);
  registry.AddLanguage("Twin", ANSI_CHARSET, second);
  registry.SelectLanguage("Twin");
  EXPECT_EQ(registry.LanguageMessage(1), "first");
}

// kMessageCount is the first number past the table. It, 1000 and the uint16 maximum each give a
// non-null empty string, whose padded form is just two spaces. The last valid number still gives
// the English text.
TEST(LanguageRegistry, NumbersOutsideTheTableGiveEmptyMessages) {
  TPGLanguageRegistry registry;
  RegisterLanguages(registry);
  for (const std::uint16_t number :
       {static_cast<std::uint16_t>(kMessageCount), std::uint16_t{1000}, std::uint16_t{65535}}) {
    ASSERT_NE(registry.LanguageMessagePChar(number), nullptr);
    EXPECT_STREQ(registry.LanguageMessagePChar(number), "") << number;
    EXPECT_EQ(registry.LanguageMessage(number), "") << number;
    EXPECT_EQ(registry.LanguageMessagePadded(number), "  ") << number;
  }
  EXPECT_STREQ(registry.LanguageMessagePChar(kMessageCount - 1), messages::EnglishUS()[kMessageCount - 1]);
}

// 300 two-byte letters make 600 bytes. The padded message keeps 255 characters (510 bytes) between
// its spaces, so the cut falls between letters and the result stays valid UTF-8. Message 0 is
// empty and pads to two spaces.
TEST(LanguageRegistry, PaddedMessagesKeepAtMost255CharactersWithoutSplittingOne) {
  std::string cyrillic;
  for (int i = 0; i < 300; ++i) cyrillic += "Ж";  // two bytes each
  // Static, like the table, because the table stores only the c_str pointer into this string.
  static std::string longMessage;
  longMessage = cyrillic;
  static TPGMessageTable table = TableWith("Table size");
  table[2] = longMessage.c_str();
  TPGLanguageRegistry registry;
  registry.AddLanguage("Test", RUSSIAN_CHARSET, table);

  EXPECT_EQ(registry.LanguageMessagePadded(1), " Table size ");
  EXPECT_EQ(registry.LanguageMessagePadded(0), "  ");
  const std::string padded = registry.LanguageMessagePadded(2);
  EXPECT_EQ(padded, " " + cyrillic.substr(0, 255 * 2) + " ");
  EXPECT_TRUE(IsValidUTF8(padded));
}

// Message 232 is read in English, then in Ukrainian. The English pointer, taken before both
// switches, must still point at the English table's entry.
TEST(LanguageRegistry, MessagePointersStayValidAcrossLanguageChanges) {
  TPGLanguageRegistry registry;
  RegisterLanguages(registry);
  const char* english = registry.LanguageMessagePChar(232);
  registry.SelectLanguage("Ukrainian");
  const char* ukrainian = registry.LanguageMessagePChar(232);
  registry.SelectLanguage("English (US)");
  // Both point into their tables, which live for the whole run.
  EXPECT_EQ(english, messages::EnglishUS()[232]);
  EXPECT_EQ(ukrainian, messages::Ukrainian()[232]);
  EXPECT_STREQ(english, "Black");
  EXPECT_GT(std::string(ukrainian).size(), 0u);
}

// Each charset maps to its Windows code page. Of these, only the Arabic and Hebrew charsets read
// right to left, and DEFAULT_CHARSET does not.
TEST(LanguageCharsets, CodePagesAndDirectionOfTheLanguagesCharsets) {
  struct TCase {
    TFontCharset charset;
    TPGCodePage codePage;
    bool rightToLeft;
  };
  const TCase cases[] = {
      {ANSI_CHARSET, 1252, false},  {EASTEUROPE_CHARSET, 1250, false}, {RUSSIAN_CHARSET, 1251, false},
      {ARABIC_CHARSET, 1256, true}, {BALTIC_CHARSET, 1257, false},     {HEBREW_CHARSET, 1255, true},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(LanguageCodePage(c.charset), c.codePage) << int(c.charset);
    EXPECT_EQ(IsRightToLeftCharset(c.charset), c.rightToLeft) << int(c.charset);
  }
  EXPECT_FALSE(IsRightToLeftCharset(DEFAULT_CHARSET));
}

// The process-wide registry, as the program and the tool use it.
TEST(ProgramLanguages, RegisteringTwiceKeepsOneListAndEnglishCurrent) {
  // Called twice to show that a second registration neither duplicates the list nor changes the
  // current language.
  RegisterLanguages();
  RegisterLanguages();
  std::vector<std::string> names;
  ListLanguages(names);
  EXPECT_EQ(names, kRegistrationOrder);
  EXPECT_EQ(CurrentLanguageName(), "English (US)");
  EXPECT_EQ(LanguageMessage(210), "Confirm");
  EXPECT_EQ(LanguageMessagePadded(353), " Table size ");
  EXPECT_FALSE(CurrentLanguageIsRightToLeft());
  EXPECT_EQ(CurrentLanguageCodePage(), 1252);

  // After Persian is selected, the charset, direction, code page and messages all follow it. A
  // wrong-case name throws and leaves Persian current.
  SelectLanguage("Persian");
  EXPECT_EQ(CurrentLanguageCharset(), ARABIC_CHARSET);
  EXPECT_TRUE(CurrentLanguageIsRightToLeft());
  EXPECT_EQ(CurrentLanguageCodePage(), 1256);
  EXPECT_EQ(LanguageMessagePChar(232), messages::Persian()[232]);
  EXPECT_THROW(SelectLanguage("persian"), EPagoraError);
  EXPECT_EQ(CurrentLanguageName(), "Persian");
  // Put back so that later tests in this process find English current.
  SelectLanguage("English (US)");
}

}  // namespace
}  // namespace pagora
