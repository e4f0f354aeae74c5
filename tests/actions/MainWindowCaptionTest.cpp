// The word processor's caption: the file's name without its folder, the place of the
// unsaved-changes mark, and a mark while the document has no file yet.
#include <gtest/gtest.h>

#include "actions/MainWindowCaption.h"

namespace pagora {
namespace {

TEST(MainWindowCaption, NamesTheFileAndMarksANewDocument) {
  const struct {
    const char* fileName;
    bool isNew;
    const char* caption;
  } cases[] = {
      {"Untitled.pgf", true, "Untitled.pgf[*] (*) - Pagora"},
      {"/home/ann/letters/Letter.pgf", false, "Letter.pgf[*] - Pagora"},
      {"/home/ann/Letter.pgf", true, "Letter.pgf[*] (*) - Pagora"},
      {"relative/notes.txt", false, "notes.txt[*] - Pagora"},
      {"/home/ann/Пісня.pgf", false, "Пісня.pgf[*] - Pagora"},
      {"/home/ann/folder/", false, "[*] - Pagora"},  // no name: nothing invented
      {"", true, "[*] (*) - Pagora"},
      // The placeholder in a name is doubled, which shows it as it is.
      {"/tmp/draft[*].pgf", false, "draft[*][*].pgf[*] - Pagora"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(MainWindowCaption(c.fileName, c.isNew), c.caption);
  }
}

}  // namespace
}  // namespace pagora
