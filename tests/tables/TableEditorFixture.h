// An editor on a fake window whose document holds a line of text followed by the table a
// test makes: the fixture of the table tests that edit with undo.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "support/FakeHost.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"

namespace pagora::test {

class TableEditorFixture : public testing::Test {
protected:
  using TSetup = std::function<void(TPGTableItemInfo&)>;
  TableEditorFixture() {
    RegisterTableItemType();
    editor.SetStyle(&sheet);
    editor.EditData().AppendText("text", 0, 0);
    editor.AttachHost(&host);
  }
  // Appends a rows x cols table and formats: without setup cell i holds the letter 'a' + i,
  // with it the cells stay empty and setup prepares the table.
  TPGTableItemInfo& MakeTable(int rows, int cols, const TSetup& setup = {}) {
    TPGEditPGData& d = editor.EditData();
    auto t = std::make_unique<TPGTableItemInfo>(rows, cols, &d);
    if (setup) setup(*t);
    else
      for (int i = 0; i < rows * cols; ++i)
        SetCellText(*t->GetCellAt(i / cols, i % cols), std::string(1, static_cast<char>('a' + i % 26)));
    table = t.get();
    d.AppendItem(std::string(), std::move(t));
    editor.Format();
    return *table;
  }
  bool Undo() { return editor.EditData().Undo(); }
  bool Redo() { return editor.EditData().Redo(); }

  TPGStyle sheet;
  FakeHost host;
  TCustomPagoraEdit editor;
  TPGTableItemInfo* table = nullptr;
};

}  // namespace pagora::test
