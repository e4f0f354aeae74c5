/*
 * An owner used while a document is read. At construction it copies the real owner's text,
 * paragraph and list styles into a sheet of its own, and the read changes only that copy.
 * KeepStyles copies the sheet back after a successful read. Every other call goes to the real
 * owner; with none, it answers with defaults: default options, unspecified bidi mode, empty
 * delimiters, insert-merge read modes, no warnings, and no picture, control or image list.
 */
#include "model/ReadingOwner.h"

namespace pagora {

// Each Assign replaces one collection of to with from's; other parts of to stay as they were.
void CopyStyleCollections(const TPGStyle& from, TPGStyle& to) {
  to.TextStyles.Assign(from.TextStyles);
  to.ParaStyles.Assign(from.ParaStyles);
  to.ListStyles.Assign(from.ListStyles);
}

// The sheet is filled only when the owner has a style sheet, the same case in which GetStyle
// returns it.
TPGReadingOwner::TPGReadingOwner(IPGDataOwner* owner) : owner_(owner) {
  if (owner_ && owner_->GetStyle()) CopyStyleCollections(*owner_->GetStyle(), sheet_);
}

// Until this call the real owner's styles are untouched by the read. With no owner sheet nothing
// happens.
void TPGReadingOwner::KeepStyles() {
  if (owner_ && owner_->GetStyle()) CopyStyleCollections(sheet_, *owner_->GetStyle());
}

TPGOptions TPGReadingOwner::GetOptions() const { return owner_ ? owner_->GetOptions() : kDefaultPGOptions; }

TPGBiDiMode TPGReadingOwner::GetBiDiMode() const { return owner_ ? owner_->GetBiDiMode() : pgbdUnspecified; }

// A reference is returned, so the no-owner case refers to an empty member string.
const std::string& TPGReadingOwner::GetDelimiters() const { return owner_ ? owner_->GetDelimiters() : noDelimiters_; }

void TPGReadingOwner::ItemAction(TPGItemAction action, TCustomPGItemInfo* item, std::string& text,
                                 TCustomPGData* data) {
  if (owner_) owner_->ItemAction(action, item, text, data);
}

void TPGReadingOwner::ControlAction(TPGControlAction action, int itemNo, IEmbeddedControl* control,
                                    TCustomPGData* data) {
  if (owner_) owner_->ControlAction(action, itemNo, control, data);
}

void TPGReadingOwner::Beep() {
  if (owner_) owner_->Beep();
}

TPGFOptions TPGReadingOwner::GetPGFOptions() const { return owner_ ? owner_->GetPGFOptions() : kDefaultPGFOptions; }

TPGFReaderStyleMode TPGReadingOwner::GetPGFTextStylesReadMode() const {
  return owner_ ? owner_->GetPGFTextStylesReadMode() : pgf_sInsertMerge;
}

TPGFReaderStyleMode TPGReadingOwner::GetPGFParaStylesReadMode() const {
  return owner_ ? owner_->GetPGFParaStylesReadMode() : pgf_sInsertMerge;
}

TPGReadWarnings TPGReadingOwner::GetReadWarnings() const {
  return owner_ ? owner_->GetReadWarnings() : TPGReadWarnings{};
}

// With no owner the warnings are dropped, not kept here.
void TPGReadingOwner::SetReadWarnings(TPGReadWarnings warnings) {
  if (owner_) owner_->SetReadWarnings(warnings);
}

std::unique_ptr<TGraphic> TPGReadingOwner::PGFPictureNeeded(const std::string& name, const TPGTag& tag) {
  return owner_ ? owner_->PGFPictureNeeded(name, tag) : nullptr;
}

std::unique_ptr<IEmbeddedControl> TPGReadingOwner::PGFControlNeeded(const std::string& name, const TPGTag& tag) {
  return owner_ ? owner_->PGFControlNeeded(name, tag) : nullptr;
}

TPGImageList* TPGReadingOwner::PGFImageListNeeded(int imageListTag) {
  return owner_ ? owner_->PGFImageListNeeded(imageListTag) : nullptr;
}

}  // namespace pagora
