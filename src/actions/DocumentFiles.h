// The file behind each editor's document: its name, the format Save writes it in, and whether
// it was ever opened from or saved to that name. The Save action keeps one list of them.
#pragma once

#include <string>
#include <vector>

#include "actions/FileFilters.h"
#include "editing/PagoraEdit.h"
#include "layout/ControlRef.h"

namespace pagora {

struct TpgaDocumentInfo {
  TPGControlRef<TCustomPagoraEdit> Editor;  // not owned; empty once the editor is gone
  std::string FileName;                     // the full name; the default name for a new document
  TpgFileSaveFilter FileFormat = ffePGF;
  int CustomFilterIndex = 0;  // 1-based within the custom filter when FileFormat is ffeCustom
  bool Defined = false;       // opened from or saved to FileName (false again after a failed save)
};

class TPGDocumentFiles {
public:
  // The record of an editor, or -1. Records of editors that no longer exist are dropped
  // first, so a new editor at a freed editor's address never inherits its file.
  [[nodiscard]] int Find(const TCustomPagoraEdit& editor);
  // The record of an editor, created for a new document (the panel's default file name,
  // PGF, not defined) when it has none.
  int FindOrCreate(TCustomPagoraEdit& editor);
  void Remove(const TCustomPagoraEdit& editor);

  [[nodiscard]] int Count() const noexcept { return static_cast<int>(records_.size()); }
  // Index checked: a stale index raises EPagoraError rather than reaching another record.
  [[nodiscard]] TpgaDocumentInfo& operator[](int index);

private:
  void DropGone();
  std::vector<TpgaDocumentInfo> records_;
};

}  // namespace pagora
