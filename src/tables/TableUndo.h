// The undo records of table and cell properties changed in an editor's document: each keeps
// the value before the change and sets it back by name, which records the inverse.
#pragma once

#include <cstdint>
#include <string>

#include "editing/UndoRecords.h"

namespace pagora {

class TPGUndoModifyItemProps : public TPGUndoItemNoInfo {
public:
  bool SizeChanges = false;   // the change may alter the table's height
  bool WidthChanges = false;  // ... and its width
  [[nodiscard]] TPGUndoAction Kind() const override { return pguaModifyItem; }
};

// A published ordinal property of the table at ItemNo.
class TPGUndoModifyItemIntProperty : public TPGUndoModifyItemProps {
public:
  std::string PropName;
  std::int64_t PrevValue = 0;
  void Undo(TPGEditPGData& data) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + PropName.capacity(); }
};

// A published ordinal property of the cell at (Row, Col) of the table at ItemNo.
class TPGUndoModifyCellIntProperty : public TPGUndoModifyItemIntProperty {
public:
  int Row = 0, Col = 0;
  void Undo(TPGEditPGData& data) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + PropName.capacity(); }
};

}  // namespace pagora
