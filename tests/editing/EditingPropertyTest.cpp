// The editing property over every editing operation (see EditingProperty.h).
//
// CI runs a few seeds of a few hundred steps. The long run:
//   PAGORA_EDIT_SEEDS=100 PAGORA_EDIT_STEPS=10000 build/<dir>/tests/editing_tests
//     --gtest_filter='EditingProperty.*'
#include "EditingProperty.h"

namespace pagora {
namespace {

TEST(EditingProperty, RandomEditsKeepTheDocumentSoundAndUndoRestoresItExactly) { test::RunEditingProperty(); }

TEST(EditingProperty, TypingGroupedByWordsUndoesAndRedoesExactlyToo) {
  test::TEditingPropertyOptions options;
  options.UndoGroupMode = pgugWords;
  test::RunEditingProperty(options);
}

}  // namespace
}  // namespace pagora
