// Table operations of editing scripts with the numbers a hostile script gives (0, negative,
// a million, the ends of 32 bits, beyond them): each is refused with a message and changes
// nothing, or does what it says within the table limits, and the document stays sound.
#include <gtest/gtest.h>

#include <string>

#include "editing/EditScript.h"
#include "editing/EditingTestSupport.h"
#include "model/DocumentCheck.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"
#include "tables/TableScript.h"
#include "tables/TableTypes.h"

namespace pagora {
namespace {

// The cells of every table in the document.
int CellsOfTables(const TCustomPGData& d) {
  int cells = 0;
  for (int i = 0; i < d.CountItems(); ++i)
    if (const auto* t = dynamic_cast<const TPGTableItemInfo*>(&d.ItemAt(i))) cells += t->SubDocumentCount();
  return cells;
}

TEST(TableScriptValues, HostileNumbersAreRefusedOrStayWithinTheLimits) {
  RegisterTableItemType();
  RegisterTableScriptOperations();
  const char* const kNumbers[] = {"0", "-1", "1000", "1000000", "2147483647", "-2147483648", "99999999999", "1e3", ""};
  const char* const kShapes[] = {
      "table %",     "table 2 %",   "table % 2", "split % 1",           "split 1 %",
      "split % %",   "cell % 0",    "cell 0 %",  "selectcells 0 0 % %", "selectcells % 0 0 0",
      "insertrow %", "insertcol %", "merge %",   "deleterows %"};
  for (const char* shape : kShapes)
    for (const char* number : kNumbers) {
      std::string line = shape;
      for (std::size_t at; (at = line.find('%')) != std::string::npos;) line.replace(at, 1, number);
      SCOPED_TRACE(line);
      test::TEditorFixture f;
      f.Load({"0:before", "0:after"});
      std::string message;
      // A 2 x 2 table with its first cell being edited.
      ASSERT_TRUE(RunEditOperation(f.editor, "table 2 2", message));
      ASSERT_TRUE(RunEditOperation(f.editor, "cell 0 0", message));
      ASSERT_TRUE(message.empty()) << message;
      std::string before;
      ASSERT_TRUE(f.editor.SavePGFToStream(before, false));

      (void)RunEditOperation(f.editor, line, message);
      std::string after;
      ASSERT_TRUE(f.editor.SavePGFToStream(after, false));
      if (!message.empty()) {
        EXPECT_EQ(after, before) << "refused with \"" << message << "\" but changed";
      }
      std::string why;
      EXPECT_TRUE(CheckDocumentStructure(f.Data(), &why)) << why;
      EXPECT_LE(CellsOfTables(f.Data()), kMaxTableCells + 4);
      f.editor.Format();
    }
}

}  // namespace
}  // namespace pagora
