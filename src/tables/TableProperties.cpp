// Table and cell properties set by name: recorded for undo in an editor's document, simply
// assigned elsewhere, and laid out again either way.
#include <algorithm>
#include <memory>

#include "editing/EditPGData.h"
#include "platform/ComponentStream.h"
#include "tables/TableItem.h"
#include "tables/TableStream.h"
#include "tables/TableUndo.h"

namespace pagora {

namespace {

// Returns a property only when its name matches exactly and it has both an ordinal getter and
// setter; any other name yields null, so the by-name accessors below answer false.
const TPropertyInfo* OrdinalProperty(const TClassInfo& cls, std::string_view name) {
  for (const TPropertyInfo& p : cls.Properties)
    if (p.Name == name && p.GetOrd && p.SetOrd) return &p;
  return nullptr;
}

// Which table properties change the table's height, and which also its width.
bool ChangesSize(std::string_view name) {
  // A change of any of these eight names gives true; ChangesWidth then drops the two vertical
  // spacings, so "CellVSpacing" changes the size but not the width.
  static constexpr std::string_view kNames[] = {"BestWidth",       "BorderWidth", "BorderVSpacing", "BorderHSpacing",
                                                "CellBorderWidth", "CellPadding", "CellVSpacing",   "CellHSpacing"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}
bool ChangesWidth(std::string_view name) {
  return ChangesSize(name) && name != "BorderVSpacing" && name != "CellVSpacing";
}

}  // namespace

// On false the value is left untouched.
bool TPGTableItemInfo::GetProperty(std::string_view name, std::int64_t& value) const {
  const TPropertyInfo* p = OrdinalProperty(TableClassInfo(), name);
  if (!p) return false;
  value = p->GetOrd(this);
  return true;
}

// No cell at (row, col) and an unknown name both give false.
bool TPGTableItemInfo::GetCellProperty(int row, int col, std::string_view name, std::int64_t& value) const {
  const TPGTableCellData* cell = GetCellAt(row, col);
  const TPropertyInfo* p = cell ? OrdinalProperty(CellClassInfo(), name) : nullptr;
  if (!p) return false;
  value = p->GetOrd(cell);
  return true;
}

// Calls record before assign, so the undo record is made while the old state still stands; record
// runs only for an attached table in an editor's document.
bool TPGTableItemInfo::ChangeRecorded(const std::function<std::unique_ptr<TPGUndoModifyItemIntProperty>()>& record,
                                      const std::function<void()>& assign) {
  TPGEditPGData* editor = OperationData();
  // A detached table has no place in a host: it is assigned and marked for layout, but nothing is
  // recorded or reported.
  const int itemNo = Attached ? ItemNoInHost() : -1;
  auto change = [&] {
    if (editor && itemNo >= 0) {
      std::unique_ptr<TPGUndoModifyItemIntProperty> r = record();
      r->ItemNo = itemNo;
      editor->Editor().Record(*HostData, std::move(r));
    }
    assign();
    MarkLayoutChanged();
    if (HostData && itemNo >= 0) HostData->NestedContentChanged(itemNo);
    return true;
  };
  // One undo step of its own, unless an operation (or undo replaying one) is under way.
  if (editor && itemNo >= 0 && !editor->InOperation()) return editor->RunOperation(pgukModifyItem, change);
  return change();
}

bool TPGTableItemInfo::SetProperty(std::string_view name, std::int64_t value) {
  const TPropertyInfo* p = OrdinalProperty(TableClassInfo(), name);
  if (!p) return false;
  const std::int64_t old = p->GetOrd(this);
  // An equal value returns true without recording, layout or notifying the host.
  if (old == value) return true;
  return ChangeRecorded(
      [&] {
        auto r = std::make_unique<TPGUndoModifyItemIntProperty>();
        r->PropName = std::string(name);
        r->PrevValue = old;
        r->SizeChanges = ChangesSize(name);
        r->WidthChanges = ChangesWidth(name);
        return r;
      },
      [&] { p->SetOrd(this, value); });
}

bool TPGTableItemInfo::SetCellProperty(int row, int col, std::string_view name, std::int64_t value) {
  TPGTableCellData* cell = GetCellAt(row, col);
  const TPropertyInfo* p = cell ? OrdinalProperty(CellClassInfo(), name) : nullptr;
  if (!p) return false;
  const std::int64_t old = p->GetOrd(cell);
  if (old == value) return true;
  return ChangeRecorded(
      [&]() -> std::unique_ptr<TPGUndoModifyItemIntProperty> {
        auto r = std::make_unique<TPGUndoModifyCellIntProperty>();
        r->PropName = std::string(name);
        r->PrevValue = old;
        r->Row = row;
        r->Col = col;
        // For cells, only the two best sizes set the size and width flags, and always together.
        r->SizeChanges = r->WidthChanges = name == "BestWidth" || name == "BestHeight";
        return r;
      },
      [&] { p->SetOrd(cell, value); });
}

void TPGUndoModifyItemIntProperty::Undo(TPGDocumentEditor& editor) {
  // Undo goes back through SetProperty, so the table is laid out again and the host told.
  if (TPGTableItemInfo* table = TableNamedBy(editor, *this)) table->SetProperty(PropName, PrevValue);
}

void TPGUndoModifyCellIntProperty::Undo(TPGDocumentEditor& editor) {
  TPGTableItemInfo* table = TableNamedBy(editor, *this);
  // A record whose row or column lies outside the current grid restores nothing.
  if (table && Row >= 0 && Col >= 0 && Row < table->RowCount() && Col < table->ColCount())
    table->SetCellProperty(Row, Col, PropName, PrevValue);
}

}  // namespace pagora
