/*
 * Implements list styles: marker fonts, list levels that own their picture and font, and list
 * infos that hold the levels. Levels compare exactly through IsEqual or by a weighted score
 * through Likeness, and the list info builds its style equality and likeness on these. List
 * identifiers are drawn lazily from one shared random generator, which SeedListIDs reseeds.
 */
#include "model/ListInfo.h"

#include <algorithm>
#include <random>

#include "graphics/Graphic.h"
#include "platform/TextCase.h"

namespace pagora {

namespace {
// A function-local static, created and seeded from random_device on first use. Reseeding it
// changes every ID drawn afterwards.
std::mt19937& IdGenerator() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}
}  // namespace

void SeedListIDs(std::uint32_t seed) { IdGenerator().seed(seed); }

bool TPGMarkerFont::IsDefault() const {
  // StoredHeight is not compared, so a font read with a pixel height can still count as the
  // default.
  return Size == 8 && Color == clWindowText && Charset == DEFAULT_CHARSET && Style.Empty() &&
         SameTextNoCase(Name, "Arial");
}

bool TPGMarkerFont::SameAs(const TPGMarkerFont& o) const {
  return Size == o.Size && Style == o.Style && Color == o.Color && Charset == o.Charset && SameTextNoCase(Name, o.Name);
}

TPGListLevel::TPGListLevel() = default;
TPGListLevel::~TPGListLevel() = default;

// The members start from their defaults, then operator= copies every field and duplicates the
// owned objects.
TPGListLevel::TPGListLevel(const TPGListLevel& other) { *this = other; }

TPGListLevel& TPGListLevel::operator=(const TPGListLevel& other) {
  if (this == &other) return *this;
  ListType = other.ListType;
  ImageList = other.ImageList;
  ImageIndex = other.ImageIndex;
  FormatString = other.FormatString;
  FormatStringW = other.FormatStringW;
  LeftIndent = other.LeftIndent;
  FirstIndent = other.FirstIndent;
  MarkerIndent = other.MarkerIndent;
  MarkerAlignment = other.MarkerAlignment;
  Options = other.Options;
  StartFrom = other.StartFrom;
  // The picture and the font are cloned, not shared. ImageList is borrowed and is copied as a
  // plain pointer.
  picture_ = other.picture_ ? other.picture_->Clone() : nullptr;
  font_ = other.font_ ? std::make_unique<TPGMarkerFont>(*other.font_) : nullptr;
  return *this;
}

void TPGListLevel::SetPicture(const TGraphic* graphic) {
  if (!graphic || graphic->Empty()) {
    picture_.reset();
    return;
  }
  picture_ = graphic->Clone();
  picture_->SetTransparent(true);
}

TPGMarkerFont& TPGListLevel::Font() {
  // Even a read through Font creates the default font, which makes HasFont true while
  // HasDefaultFont also stays true.
  if (!font_) font_ = std::make_unique<TPGMarkerFont>();
  return *font_;
}

bool TPGListLevel::HasDefaultFont() const { return !font_ || font_->IsDefault(); }

bool TPGListLevel::SameFont(const TPGListLevel& o) const {
  // A level without a font and a level whose font holds the default values compare as the same
  // font.
  if (HasDefaultFont() && o.HasDefaultFont()) return true;
  return font_ && o.font_ && font_->SameAs(*o.font_);
}

bool TPGListLevel::SamePicture(const TPGListLevel& o) const {
  const bool empty1 = !picture_ || picture_->Empty();
  const bool empty2 = !o.picture_ || o.picture_->Empty();
  // A missing picture and an empty one count alike. Non-empty pictures compare their size first,
  // then their saved bytes.
  if (empty1 || empty2) return empty1 && empty2;
  return picture_->Width() == o.picture_->Width() && picture_->Height() == o.picture_->Height() &&
         picture_->SaveToBytes() == o.picture_->SaveToBytes();
}

bool TPGListLevel::IsEqual(const TPGListLevel& o) const {
  return ListType == o.ListType && StartFrom == o.StartFrom && ImageList == o.ImageList && ImageIndex == o.ImageIndex &&
         FormatString == o.FormatString && FormatStringW == o.FormatStringW && LeftIndent == o.LeftIndent &&
         FirstIndent == o.FirstIndent && MarkerIndent == o.MarkerIndent && MarkerAlignment == o.MarkerAlignment &&
         Options == o.Options && SameFont(o) && SamePicture(o);
}

// A matching list type weighs 5000, more than all other matches together (9 × 100 + 200 + 100 +
// 100 = 1300). Two identical levels score 6300.
int TPGListLevel::Likeness(const TPGListLevel& o) const {
  int score = 0;
  if (ListType == o.ListType) score += 5000;
  score += (StartFrom == o.StartFrom) * 100 + (ImageList == o.ImageList) * 100 + (ImageIndex == o.ImageIndex) * 100 +
           (FormatString == o.FormatString) * 100 + (FormatStringW == o.FormatStringW) * 100 +
           (LeftIndent == o.LeftIndent) * 100 + (MarkerIndent == o.MarkerIndent) * 100 +
           (MarkerAlignment == o.MarkerAlignment) * 100 + (Options == o.Options) * 100;
  if (FirstIndent == o.FirstIndent) score += 200;
  if (SameFont(o)) score += 100;
  if (SamePicture(o)) score += 100;
  return score;
}

std::int32_t TPGListInfo::ListID() const {
  // 0 means no ID yet. The ID is filled on the first read, which is why listId_ is mutable even in
  // const calls.
  if (listId_ == 0) {
    std::uniform_int_distribution<std::int32_t> dist(1, 2147483646);
    listId_ = dist(IdGenerator());
  }
  return listId_;
}

TPGListLevel& TPGListInfo::AddLevel() {
  Levels.emplace_back();
  return Levels.back();
}

bool TPGListInfo::HasNumberedLevel() const noexcept {
  return std::any_of(Levels.begin(), Levels.end(),
                     [](const TPGListLevel& l) { return IsNumberedListType(l.ListType); });
}

bool TPGListInfo::AllLevelsNumbered() const noexcept {
  return std::all_of(Levels.begin(), Levels.end(),
                     [](const TPGListLevel& l) { return IsNumberedListType(l.ListType); });
}

bool TPGListInfo::HasNumberTextLevel() const noexcept {
  return std::any_of(Levels.begin(), Levels.end(), [](const TPGListLevel& l) { return HasNumberText(l.ListType); });
}

void TPGListInfo::Assign(const TCustomPGInfo& source) {
  TCustomPGInfo::Assign(source);
  if (const auto* s = dynamic_cast<const TPGListInfo*>(&source)) {
    Levels = s->Levels;
    OneLevelPreview = s->OneLevelPreview;
  }
}

std::unique_ptr<TCustomPGInfo> TPGListInfo::CreateEmpty() const { return std::make_unique<TPGListInfo>(); }

bool TPGListInfo::EqualsStyleEx(const TPGListInfo& o, bool ignoreID) const {
  if (OneLevelPreview != o.OneLevelPreview || Levels.size() != o.Levels.size()) return false;
  // ListID gives an ID to either side that had none. The comparison can therefore change those
  // lists' state, and two fresh lists almost never match.
  if (!ignoreID && ListID() != o.ListID()) return false;
  for (std::size_t i = 0; i < Levels.size(); ++i)
    if (!Levels[i].IsEqual(o.Levels[i])) return false;
  return true;
}

bool TPGListInfo::EqualsStyle(const TCustomPGInfo& other, bool) const {
  const auto* o = dynamic_cast<const TPGListInfo*>(&other);
  return o && EqualsStyleEx(*o, false);
}

bool TPGListInfo::EqualsStyleMapped(const TCustomPGInfo& other, const TPGStyleMap&) const {
  // The map and the flag are unused here. This makes the same ID-sensitive comparison as
  // EqualsStyle.
  return EqualsStyle(other, true);
}

int TPGListInfo::Likeness(const TCustomPGInfo& other) const {
  const auto* o = dynamic_cast<const TPGListInfo*>(&other);
  if (!o) return 0;
  int score = 0;
  // A shared ID adds 50, the same preview flag 100, and each common level its own score. Each
  // level that only one side has subtracts 100, so three levels against two lose 100.
  if (ListID() == o->ListID()) score += 50;
  if (OneLevelPreview == o->OneLevelPreview) score += 100;
  const std::size_t common = std::min(Levels.size(), o->Levels.size());
  for (std::size_t i = 0; i < common; ++i) score += Levels[i].Likeness(o->Levels[i]);
  const std::size_t longer = std::max(Levels.size(), o->Levels.size());
  score -= static_cast<int>(longer - common) * 100;
  return score;
}

}  // namespace pagora
