// The owner a document is read under before it joins another: the real owner's settings
// and events, but a style sheet and document strings of its own, so that a read that
// fails leaves the real owner's styles and strings as they were.
#pragma once

#include <string>
#include <vector>

#include "model/DataOwner.h"
#include "model/PGStyle.h"

namespace pagora {

// What reading a document may change in a style sheet.
void CopyStyleCollections(const TPGStyle& from, TPGStyle& to);

class TPGReadingOwner final : public IPGDataOwner {
public:
  // owner may be null: the read then has no style sheet, as under no owner.
  explicit TPGReadingOwner(IPGDataOwner* owner);

  // The read succeeded: its styles become the real owner's.
  void KeepStyles();

  [[nodiscard]] TPGStyle* GetStyle() const override { return owner_ && owner_->GetStyle() ? &sheet_ : nullptr; }
  [[nodiscard]] TPGOptions GetOptions() const override;
  [[nodiscard]] TPGBiDiMode GetBiDiMode() const override;
  [[nodiscard]] const std::string& GetDelimiters() const override;
  void ItemAction(TPGItemAction action, TCustomPGItemInfo* item, std::string& text, TCustomPGData* data) override;
  void ControlAction(TPGControlAction action, int itemNo, IEmbeddedControl* control, TCustomPGData* data) override;
  void Beep() override;
  [[nodiscard]] TPGFOptions GetPGFOptions() const override;
  [[nodiscard]] TPGFReaderStyleMode GetPGFTextStylesReadMode() const override;
  [[nodiscard]] TPGFReaderStyleMode GetPGFParaStylesReadMode() const override;
  [[nodiscard]] TPGReadWarnings GetReadWarnings() const override;
  void SetReadWarnings(TPGReadWarnings warnings) override;
  // The strings of the file read are not the document's it joins.
  [[nodiscard]] std::vector<std::string>* DocumentInfo() override { return &documentInfo_; }
  std::unique_ptr<TGraphic> PGFPictureNeeded(const std::string& name, const TPGTag& tag) override;
  std::unique_ptr<IEmbeddedControl> PGFControlNeeded(const std::string& name, const TPGTag& tag) override;
  TPGImageList* PGFImageListNeeded(int imageListTag) override;

private:
  IPGDataOwner* owner_;
  mutable TPGStyle sheet_;
  std::vector<std::string> documentInfo_;
  std::string noDelimiters_;
};

}  // namespace pagora
