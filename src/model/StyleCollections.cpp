/*
 * Keeps an ordered list of owned style objects made by a factory, with bounds-checked access,
 * appending, deletion and whole-list copying, each change followed by Changed(). The text,
 * paragraph and list collections install a default factory for their own style type and cast
 * entries back to that type. Text and paragraph collections answer an out-of-range index with a
 * cached fallback style drawn in red instead of throwing. They also search for a style equal to a
 * template in chosen properties, or differing from a base only in charset or alignment. List
 * collections find or add lists, carry list identifiers through Assign and drop references to an
 * image list.
 */
#include "model/StyleCollections.h"

#include "platform/PagoraError.h"

namespace pagora {

TCustomPGInfos::TCustomPGInfos(TPGStyle* owner, Factory factory) : owner_(owner), factory_(std::move(factory)) {}

TCustomPGInfos::~TCustomPGInfos() = default;

// IsValidIndex is the only guard, so the cast to size_t never sees a negative index; anything
// outside 0..Count()-1 throws EPagoraError.
TCustomPGInfo& TCustomPGInfos::Info(int i) {
  if (!IsValidIndex(i)) throw EPagoraError("Style index is out of bounds");
  return *items_[static_cast<std::size_t>(i)];
}

const TCustomPGInfo& TCustomPGInfos::Info(int i) const {
  if (!IsValidIndex(i)) throw EPagoraError("Style index is out of bounds");
  return *items_[static_cast<std::size_t>(i)];
}

// The factory given at construction decides the object's type. Styles live behind unique_ptr, so
// the returned reference survives vector growth but not Delete, Clear, Retain or Assign of that
// entry.
TCustomPGInfo& TCustomPGInfos::AddInfo() {
  items_.push_back(factory_());
  Changed();
  return *items_.back();
}

// Changed() fires inside AddInfo, before Assign fills the copy; the result is the new last index,
// Count() - 1.
int TCustomPGInfos::AppendCopy(const TCustomPGInfo& style) {
  TCustomPGInfo& added = AddInfo();
  added.Assign(style);
  return Count() - 1;
}

// Later entries shift down by one: deleting index 3 of 5 moves the old index 4 to 3.
void TCustomPGInfos::Delete(int i) {
  if (!IsValidIndex(i)) throw EPagoraError("Style index is out of bounds");
  items_.erase(items_.begin() + i);
  Changed();
}

void TCustomPGInfos::Clear() {
  items_.clear();
  Changed();
}

// The early return matters because clearing first would destroy the source's own styles. Each
// source style is copied into a fresh factory-made object, so the destination keeps its own style
// type; Changed() runs once per style added and once more at the end.
void TCustomPGInfos::Assign(const TCustomPGInfos& source) {
  if (&source == this) return;
  items_.clear();
  for (int i = 0; i < source.Count(); ++i) AddInfo().Assign(source.Info(i));
  Changed();
}

// keep is read by position, and entries past its end count as false: keep {true, false} on four
// styles leaves only style 0. Kept styles keep their order and are moved rather than copied, so
// references to them stay valid.
void TCustomPGInfos::Retain(const std::vector<bool>& keep) {
  std::vector<std::unique_ptr<TCustomPGInfo>> kept;
  kept.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (i < keep.size() && keep[i]) kept.push_back(std::move(items_[i]));
  items_ = std::move(kept);
  Changed();
}

// One name per style in index order, duplicates and empty names included.
std::vector<std::string> TCustomPGInfos::Names() const {
  std::vector<std::string> names;
  names.reserve(items_.size());
  for (const auto& s : items_) names.push_back(s->StyleName);
  return names;
}

// ---- text styles

TFontInfos::TFontInfos(TPGStyle* owner, Factory factory)
    : TCustomPGInfos(
          owner, factory ? std::move(factory) : [] { return std::make_unique<TFontInfo>(); }) {}

// Built on first use and cached: a copy of style 0 if there is one, then white on red so bad
// references stand out. Later edits to style 0 do not reach a fallback that is already built.
TFontInfo& TFontInfos::Fallback() const {
  if (!fallback_) {
    fallback_ = std::make_unique<TFontInfo>();
    if (Count() > 0) fallback_->Assign(Info(0));
    fallback_->BackColor = clRed;
    fallback_->Color = clWhite;
  }
  return *fallback_;
}

// Any invalid index, including -1, yields the fallback instead of the exception Info would throw.
TFontInfo& TFontInfos::operator[](int i) {
  if (!IsValidIndex(i)) return Fallback();
  return static_cast<TFontInfo&>(Info(i));
}

const TFontInfo& TFontInfos::operator[](int i) const {
  if (!IsValidIndex(i)) return Fallback();
  return static_cast<const TFontInfo&>(Info(i));
}

TFontInfo& TFontInfos::Add() { return static_cast<TFontInfo&>(AddInfo()); }

// Properties not in compare are ignored. The preferred index is tried first, so it wins over an
// equal style at a lower index; -1 means no match, as on an empty collection.
int TFontInfos::FindLike(int preferred, const TFontInfo& templ, TPGTextStyleProperties compare) const {
  const TPGTextStyleProperties ignore = kAllTextStyleProperties - compare;
  if (IsValidIndex(preferred) && templ.EqualsStyleMasked((*this)[preferred], ignore)) return preferred;
  for (int i = 0; i < Count(); ++i)
    if (i != preferred && templ.EqualsStyleMasked((*this)[i], ignore)) return i;
  return -1;
}

// A candidate must be non-Unicode, have the requested charset and match the base in everything
// else. The base itself comes first, then the lowest other index; an invalid base gives -1.
int TFontInfos::FindCharsetVariant(int baseIndex, TFontCharset charset) const {
  if (!IsValidIndex(baseIndex)) return -1;
  const TFontInfo& base = (*this)[baseIndex];
  const TPGTextStyleProperties ignore{tspCharset, tspUnicode};
  auto qualifies = [&](int i) {
    const TFontInfo& s = (*this)[i];
    return !s.Unicode && s.Charset == charset && base.EqualsStyleMasked(s, ignore);
  };
  if (qualifies(baseIndex)) return baseIndex;
  for (int i = 0; i < Count(); ++i)
    if (i != baseIndex && qualifies(i)) return i;
  return -1;
}

// ---- paragraph styles

TParaInfos::TParaInfos(TPGStyle* owner, Factory factory)
    : TCustomPGInfos(
          owner, factory ? std::move(factory) : [] { return std::make_unique<TParaInfo>(); }) {}

// Copies style 0 if present, then sets spacing and indents of 1 and a single red border 2 wide
// with offsets of 1, so that bad paragraph references are visible.
TParaInfo& TParaInfos::Fallback() const {
  if (!fallback_) {
    fallback_ = std::make_unique<TParaInfo>();
    if (Count() > 0) fallback_->Assign(Info(0));
    TParaInfo& f = *fallback_;
    f.SpaceBefore = f.SpaceAfter = f.LeftIndent = f.RightIndent = 1;
    f.Border.Style = pgbSingle;
    f.Border.Color = clRed;
    f.Border.Width = 2;
    f.Border.BorderOffsets.SetAll(1);
  }
  return *fallback_;
}

TParaInfo& TParaInfos::operator[](int i) {
  if (!IsValidIndex(i)) return Fallback();
  return static_cast<TParaInfo&>(Info(i));
}

const TParaInfo& TParaInfos::operator[](int i) const {
  if (!IsValidIndex(i)) return Fallback();
  return static_cast<const TParaInfo&>(Info(i));
}

TParaInfo& TParaInfos::Add() { return static_cast<TParaInfo&>(AddInfo()); }

int TParaInfos::FindLike(int preferred, const TParaInfo& templ, TPGParaStyleProperties compare) const {
  const TPGParaStyleProperties ignore = kAllParaStyleProperties - compare;
  if (IsValidIndex(preferred) && templ.EqualsStyleMasked((*this)[preferred], ignore)) return preferred;
  for (int i = 0; i < Count(); ++i)
    if (i != preferred && templ.EqualsStyleMasked((*this)[i], ignore)) return i;
  return -1;
}

// The base wins if it already has the alignment; otherwise the lowest index that equals the base
// in everything but alignment is returned.
int TParaInfos::FindAlignmentVariant(int baseIndex, TPGAlignment alignment) const {
  if (!IsValidIndex(baseIndex)) return -1;
  const TParaInfo& base = (*this)[baseIndex];
  const TPGParaStyleProperties ignore{pspAlignment};
  auto qualifies = [&](int i) {
    const TParaInfo& s = (*this)[i];
    return s.Alignment == alignment && base.EqualsStyleMasked(s, ignore);
  };
  if (qualifies(baseIndex)) return baseIndex;
  for (int i = 0; i < Count(); ++i)
    if (i != baseIndex && qualifies(i)) return i;
  return -1;
}

// ---- list styles

TPGListInfos::TPGListInfos(TPGStyle* owner, Factory factory)
    : TCustomPGInfos(
          owner, factory ? std::move(factory) : [] { return std::make_unique<TPGListInfo>(); }) {}

// List collections have no fallback: a bad index throws through Info.
TPGListInfo& TPGListInfos::operator[](int i) { return static_cast<TPGListInfo&>(Info(i)); }
const TPGListInfo& TPGListInfos::operator[](int i) const { return static_cast<const TPGListInfo&>(Info(i)); }
TPGListInfo& TPGListInfos::Add() { return static_cast<TPGListInfo&>(AddInfo()); }

// The first list equal by EqualsStyleEx(templ, true) wins. When add is set, a copy is appended and
// marked non-standard; otherwise -1 is returned.
int TPGListInfos::FindOrAddList(const TPGListInfo& templ, bool add) {
  for (int i = 0; i < Count(); ++i)
    if ((*this)[i].EqualsStyleEx(templ, true)) return i;
  if (!add) return -1;
  TPGListInfo& added = Add();
  added.Assign(templ);
  added.Standard = false;
  return Count() - 1;
}

// Only a list with the same number of levels, each equal in order, matches; the name plays no part
// in the match and is used only for a new list.
int TPGListInfos::FindOrAddListByLevels(const std::vector<TPGListLevel>& levels, const std::string& name, bool add) {
  for (int i = 0; i < Count(); ++i) {
    const TPGListInfo& s = (*this)[i];
    if (s.Levels.size() != levels.size()) continue;
    bool equal = true;
    for (std::size_t l = 0; l < levels.size() && equal; ++l) equal = s.Levels[l].IsEqual(levels[l]);
    if (equal) return i;
  }
  if (!add) return -1;
  TPGListInfo& added = Add();
  added.Standard = false;
  added.StyleName = name;
  added.OneLevelPreview = true;
  added.Levels = levels;
  return Count() - 1;
}

// After the base copy, list identifiers are copied at each position where the source entry is a
// list that has one; the two-count bound keeps both indexes valid.
void TPGListInfos::Assign(const TCustomPGInfos& source) {
  TCustomPGInfos::Assign(source);
  for (int i = 0; i < Count() && i < source.Count(); ++i)
    if (const auto* s = dynamic_cast<const TPGListInfo*>(&source.Info(i)); s && s->HasListID())
      (*this)[i].SetListID(s->ListID());
}

// Clears every level's pointer to this image list, in all lists; other levels keep their image
// lists.
void TPGListInfos::ForgetImageList(const TPGImageList* imageList) {
  for (int i = 0; i < Count(); ++i)
    for (TPGListLevel& level : (*this)[i].Levels)
      if (level.ImageList == imageList) level.ImageList = nullptr;
}

}  // namespace pagora
