// Filling %s and %d, splitting hints and reading file filter lines, case by case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/HintsAndFilters.h"
#include "actions/MessageFormat.h"

namespace pagora {
namespace {

// Each %s or %d takes the next argument in order, whatever the argument's kind, so "%s and %s"
// with one argument leaves the second empty. Only a lowercase s or d after % counts, so %S, %D, %x
// and a trailing % stay as written. An inserted argument is never scanned again, so "%s%d" appears
// literally.
TEST(MessageFormat, ReplacesOnlyPercentSAndPercentDInOrder) {
  struct TCase {
    const char* message;
    std::vector<TMessageArgument> arguments;
    const char* expected;
  };
  const TCase cases[] = {
      {"Save changes to %s?", {"letter.pgf"}, "Save changes to letter.pgf?"},
      {"%d strings replaced.", {12}, "12 strings replaced."},
      {"Default size: %d x %d", {640, 480}, "Default size: 640 x 480"},
      {"Level %d", {-3}, "Level -3"},
      {"Cannot navigate to \"%s\"", {std::string("http://a/%20b")}, "Cannot navigate to \"http://a/%20b\""},
      // A % that starts no placeholder stays, wherever it stands.
      {"Gray-80%", {}, "Gray-80%"},
      {"by 10% %x %S %D %", {"unused"}, "by 10% %x %S %D %"},
      // Missing arguments give empty text; extra ones are ignored.
      {"%s and %s", {"one"}, "one and "},
      {"%d", {1, 2, 3}, "1"},
      {"", {"x"}, ""},
      // An argument is inserted as it is, not read for placeholders.
      {"%s, %s", {"%s%d", "b"}, "%s%d, b"},
      {"Рядок '%s' не знайдено.", {"ü"}, "Рядок 'ü' не знайдено."},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatMessage(c.message, c.arguments), c.expected) << c.message;
}

// The short hint is the text before the first bar, and the long hint is everything after it,
// further bars included. With no bar, both are the whole hint.
TEST(Hints, SplitAtTheFirstBar) {
  struct TCase {
    const char* hint;
    const char* shortHint;
    const char* longHint;
  };
  const TCase cases[] = {
      {"New|Creates a new blank document", "New", "Creates a new blank document"},
      {"Insert Number|", "Insert Number", ""},
      {"|only long", "", "only long"},
      {"a|b|c", "a", "b|c"},
      {"No bar", "No bar", "No bar"},
      {"", "", ""},
  };
  for (const TCase& c : cases) {
    const THintParts parts = SplitHint(c.hint);
    EXPECT_EQ(parts.Short, c.shortHint) << c.hint;
    EXPECT_EQ(parts.Long, c.longHint) << c.hint;
  }
}

// Masks are split at ';', trimmed, and empty ones dropped, so "*.txt; ;*.log ;" gives two. A
// description that already shows its masks in parentheses gets its semicolons shown as spaces.
// Otherwise the masks are appended in parentheses, with no space before them when the description
// is empty. With no masks, the description stays as it is.
TEST(FileFilters, DescriptionMasksAndNameFilterText) {
  struct TCase {
    const char* line;
    const char* description;
    std::vector<std::string> masks;
    const char* nameFilter;
  };
  const TCase cases[] = {
      {"Pagora Files (*.pgf)|*.pgf", "Pagora Files (*.pgf)", {"*.pgf"}, "Pagora Files (*.pgf)"},
      {"HTML Files (*.htm;*.html)|*.htm;*.html",
       "HTML Files (*.htm;*.html)",
       {"*.htm", "*.html"},
       "HTML Files (*.htm *.html)"},
      {"Text - Unicode (*.txt)|*.txt", "Text - Unicode (*.txt)", {"*.txt"}, "Text - Unicode (*.txt)"},
      {"Texte|*.txt; ;*.log ;", "Texte", {"*.txt", "*.log"}, "Texte (*.txt *.log)"},
      {"Файли (*.pgf)|*.pgf", "Файли (*.pgf)", {"*.pgf"}, "Файли (*.pgf)"},
      {"No masks", "No masks", {}, "No masks"},
      {"Empty masks|", "Empty masks", {}, "Empty masks"},
      {"|*.a", "", {"*.a"}, "(*.a)"},
  };
  for (const TCase& c : cases) {
    const TFileFilter filter = ParseFileFilter(c.line);
    EXPECT_EQ(filter.Description, c.description) << c.line;
    EXPECT_EQ(filter.Masks, c.masks) << c.line;
    EXPECT_EQ(NameFilterText(filter), c.nameFilter) << c.line;
  }
}

}  // namespace
}  // namespace pagora
