// What shows one of an editor's documents, and what it hears when an operation ends: one
// notice to every view, innermost first, in place of calls each change would make on the
// views it knows of.
#pragma once

#include <cstdint>

namespace pagora {

class TCustomPGData;
class IPGDocumentView;

struct TPGEditNotice {
  // The root document's revision once the operation ended.
  std::uint64_t Revision = 0;
  // The root's items the operation touched, [FirstItem, EndItem) as numbered after it
  // (an item that holds a changed document counts); empty when none was.
  int FirstItem = 0;
  int EndItem = 0;
  // False when only the layout is new (a cell editor opened or closed): nothing to save.
  bool Changed = false;
  // What changed is laid out again; false while the undo list holds reformatting back.
  bool Reformat = true;
  // The view whose cursor ran the operation: its caret follows the edit. None for a new
  // layout or an operation no view ran.
  const IPGDocumentView* Origin = nullptr;
  // The origin keeps the active styles as the operation set them.
  bool KeepStyles = false;
};

class IPGDocumentView {
public:
  virtual ~IPGDocumentView() = default;
  [[nodiscard]] virtual const TCustomPGData& ShownDocument() const = 0;
  // First, innermost views first: what changed is laid out again, so that a table measures
  // an open cell's new layout when the view around it lays the table out.
  virtual void LayOutChanges(const TPGEditNotice& notice) = 0;
  // Then, in the same order: the caret, what to paint again, the listeners.
  virtual void ShowChanges(const TPGEditNotice& notice) = 0;
};

}  // namespace pagora
