// The list of document file records, one per editor.
#include "actions/DocumentFiles.h"

#include <algorithm>

#include "actions/ControlPanel.h"
#include "platform/PagoraError.h"

namespace pagora {

// Erases the records whose editor reference has gone empty because the editor was destroyed, which
// shifts the later records down.
void TPGDocumentFiles::DropGone() {
  std::erase_if(records_, [](const TpgaDocumentInfo& r) { return !r.Editor; });
}

int TPGDocumentFiles::Find(const TCustomPagoraEdit& editor) {
  // Pruning first can renumber records, so an index taken before any Find may now name another
  // record.
  DropGone();
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (records_[i].Editor.Get() == &editor) return static_cast<int>(i);
  return -1;
}

int TPGDocumentFiles::FindOrCreate(TCustomPagoraEdit& editor) {
  // Appended at the end when absent, so the new record's index is Count() - 1.
  if (const int found = Find(editor); found >= 0) return found;
  TpgaDocumentInfo record;
  record.Editor = &editor;
  record.FileName = ActionSettings().DefaultFileName;
  records_.push_back(std::move(record));
  return Count() - 1;
}

void TPGDocumentFiles::Remove(const TCustomPagoraEdit& editor) {
  // Erasing shifts the following records' indexes down by one.
  if (const int found = Find(editor); found >= 0) records_.erase(records_.begin() + found);
}

TpgaDocumentInfo& TPGDocumentFiles::operator[](int index) {
  if (index < 0 || index >= Count()) throw EPagoraError("Document record index is out of bounds");
  return records_[static_cast<std::size_t>(index)];
}

}  // namespace pagora
