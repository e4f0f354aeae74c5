// An editor opened over a document held in one of an editor's items (a table cell): the
// host editor hands it the keyboard, the mouse over it and the commands, and closes it
// when something outside it happens.
#pragma once

#include "platform/Geometry.h"

namespace pagora {

class TCustomPagoraEdit;

class IPGInplaceEditor {
public:
  virtual ~IPGInplaceEditor() = default;
  [[nodiscard]] virtual TCustomPagoraEdit& Editor() = 0;
  // The item whose document it edits, in the host's document.
  [[nodiscard]] virtual int HostItemNo() const = 0;
  // Where in that item the edited document lies, as pagination cuts the item into parts
  // (a table cell's first row); -1 when the item is not cut.
  [[nodiscard]] virtual int PartPosition() const { return -1; }
  // In the host's client coordinates: the area whose presses go to the editor, and where
  // the editor's own client origin lies.
  [[nodiscard]] virtual TRect HitBoundsInHost() const = 0;
  [[nodiscard]] virtual TPoint OriginInHost() const = 0;
  // Puts the content back into its item and ends the editor (which is destroyed); its
  // history goes to the host's lists. clearing: the item itself is going.
  virtual void Close(bool clearing) = 0;
  // Runs what input handed to the editor asked for once that input is done (moving to
  // another cell by Tab or an arrow key): the editor may be destroyed by it.
  virtual void RunPending() = 0;
};

}  // namespace pagora
