/*
 * Implements the paragraph style's copying, comparison and scoring. Styles are compared in full,
 * with style-number references ignored, with chosen properties masked out, or with references
 * matched through a style map. Likeness gives a weighted score for picking the closest existing
 * style. TranslateReferences rewrites the style numbers a paragraph style holds after styles are
 * renumbered.
 */
#include "model/ParaInfo.h"

#include "model/StyleLikeness.h"

namespace pagora {

// The base part is always copied. The paragraph fields are copied only when the source is itself a
// TParaInfo, so from another style kind the paragraph fields keep their values.
void TParaInfo::Assign(const TCustomPGInfo& source) {
  TCustomPGInfo::Assign(source);
  if (const auto* s = dynamic_cast<const TParaInfo*>(&source)) {
    FirstIndent = s->FirstIndent;
    LeftIndent = s->LeftIndent;
    RightIndent = s->RightIndent;
    SpaceBefore = s->SpaceBefore;
    SpaceAfter = s->SpaceAfter;
    LineSpacing = s->LineSpacing;
    LineSpacingType = s->LineSpacingType;
    Alignment = s->Alignment;
    Border = s->Border;
    NextParaNo = s->NextParaNo;
    Background = s->Background;
    Options = s->Options;
    BiDiMode = s->BiDiMode;
    DefStyleNo = s->DefStyleNo;
  }
}

std::unique_ptr<TCustomPGInfo> TParaInfo::CreateEmpty() const { return std::make_unique<TParaInfo>(); }

// NextParaNo and DefStyleNo are the two fields holding style numbers; ignoreReferences leaves only
// them out. Any non-paragraph style compares unequal.
bool TParaInfo::EqualsStyle(const TCustomPGInfo& other, bool ignoreReferences) const {
  const auto* o = dynamic_cast<const TParaInfo*>(&other);
  if (!o) return false;
  if (Alignment != o->Alignment || FirstIndent != o->FirstIndent || LeftIndent != o->LeftIndent ||
      RightIndent != o->RightIndent || SpaceBefore != o->SpaceBefore || SpaceAfter != o->SpaceAfter ||
      LineSpacing != o->LineSpacing || LineSpacingType != o->LineSpacingType || Options != o->Options ||
      BiDiMode != o->BiDiMode)
    return false;
  if (!ignoreReferences && (NextParaNo != o->NextParaNo || DefStyleNo != o->DefStyleNo)) return false;
  return Background == o->Background && Border == o->Border;
}

// A property named in ignore never makes the styles differ. For example, with pspAlignment
// ignored, a left-aligned and a centred style still compare equal. Only the six listed option
// flags are compared, and the background only by colour and its four offsets.
bool TParaInfo::EqualsStyleMasked(const TParaInfo& o, TPGParaStyleProperties ignore) const {
  auto differs = [&](TPGParaStyleProperty p, bool unequal) { return !ignore.Contains(p) && unequal; };
  const TPGBorder& b = Border;
  const TPGBorder& ob = o.Border;
  // clang-format off
  return !(differs(pspFirstIndent, FirstIndent != o.FirstIndent) ||
           differs(pspLeftIndent, LeftIndent != o.LeftIndent) ||
           differs(pspRightIndent, RightIndent != o.RightIndent) ||
           differs(pspSpaceBefore, SpaceBefore != o.SpaceBefore) ||
           differs(pspSpaceAfter, SpaceAfter != o.SpaceAfter) ||
           differs(pspAlignment, Alignment != o.Alignment) ||
           differs(pspNextParaNo, NextParaNo != o.NextParaNo) ||
           differs(pspDefStyleNo, DefStyleNo != o.DefStyleNo) ||
           differs(pspLineSpacing, LineSpacing != o.LineSpacing) ||
           differs(pspLineSpacingType, LineSpacingType != o.LineSpacingType) ||
           differs(pspBackgroundColor, Background.Color != o.Background.Color) ||
           differs(pspBackgroundOffsetLeft, Background.BorderOffsets.Left != o.Background.BorderOffsets.Left) ||
           differs(pspBackgroundOffsetTop, Background.BorderOffsets.Top != o.Background.BorderOffsets.Top) ||
           differs(pspBackgroundOffsetRight, Background.BorderOffsets.Right != o.Background.BorderOffsets.Right) ||
           differs(pspBackgroundOffsetBottom, Background.BorderOffsets.Bottom != o.Background.BorderOffsets.Bottom) ||
           differs(pspBorderColor, b.Color != ob.Color) || differs(pspBorderStyle, b.Style != ob.Style) ||
           differs(pspBorderWidth, b.Width != ob.Width) ||
           differs(pspBorderInternalWidth, b.InternalWidth != ob.InternalWidth) ||
           differs(pspBorderOffsetLeft, b.BorderOffsets.Left != ob.BorderOffsets.Left) ||
           differs(pspBorderOffsetTop, b.BorderOffsets.Top != ob.BorderOffsets.Top) ||
           differs(pspBorderOffsetRight, b.BorderOffsets.Right != ob.BorderOffsets.Right) ||
           differs(pspBorderOffsetBottom, b.BorderOffsets.Bottom != ob.BorderOffsets.Bottom) ||
           differs(pspBorderVisibleLeft, b.VisibleBorders.Left != ob.VisibleBorders.Left) ||
           differs(pspBorderVisibleTop, b.VisibleBorders.Top != ob.VisibleBorders.Top) ||
           differs(pspBorderVisibleRight, b.VisibleBorders.Right != ob.VisibleBorders.Right) ||
           differs(pspBorderVisibleBottom, b.VisibleBorders.Bottom != ob.VisibleBorders.Bottom) ||
           differs(pspNoWrap, Options.Contains(pgpaoNoWrap) != o.Options.Contains(pgpaoNoWrap)) ||
           differs(pspReadOnly, Options.Contains(pgpaoReadOnly) != o.Options.Contains(pgpaoReadOnly)) ||
           differs(pspStyleProtect, Options.Contains(pgpaoStyleProtect) != o.Options.Contains(pgpaoStyleProtect)) ||
           differs(pspDoNotWantReturns,
                   Options.Contains(pgpaoDoNotWantReturns) != o.Options.Contains(pgpaoDoNotWantReturns)) ||
           differs(pspKeepLinesTogether,
                   Options.Contains(pgpaoKeepLinesTogether) != o.Options.Contains(pgpaoKeepLinesTogether)) ||
           differs(pspKeepWithNext, Options.Contains(pgpaoKeepWithNext) != o.Options.Contains(pgpaoKeepWithNext)) ||
           differs(pspBiDiMode, BiDiMode != o.BiDiMode));
  // clang-format on
}

// EqualsStyle has already returned false for any other type, so the cast holds. DefStyleNo is not
// compared here; only NextParaNo is matched through the map.
bool TParaInfo::EqualsStyleMapped(const TCustomPGInfo& other, const TPGStyleMap& map) const {
  if (!EqualsStyle(other, true)) return false;
  const auto& o = static_cast<const TParaInfo&>(other);
  return ReferenceMatches(NextParaNo, map, o.NextParaNo);
}

// In percent mode 100 is plain spacing, so 100 gives false and 150 true. In any other mode every
// value of 1 or more counts.
bool TParaInfo::HasExtraLineSpacing() const noexcept {
  return LineSpacingType == pglsPercent ? LineSpacing >= 101 : LineSpacing >= 1;
}

namespace {

// Sides shown on both borders multiply the colour, width, gap and style scores by their count.
// Each side hidden on both adds 20000, a side shown on only one subtracts 20000, and a side shown
// on both adds its offset likeness. For two borders showing only the top, both is 1, and the three
// hidden sides add 60000.
std::int64_t BorderLikeness(const TPGBorder& t, const TPGBorder& c) {
  const bool tShows[4] = {t.ShowsLeft(), t.ShowsTop(), t.ShowsRight(), t.ShowsBottom()};
  const bool cShows[4] = {c.ShowsLeft(), c.ShowsTop(), c.ShowsRight(), c.ShowsBottom()};
  const int tOff[4] = {t.BorderOffsets.Left, t.BorderOffsets.Top, t.BorderOffsets.Right, t.BorderOffsets.Bottom};
  const int cOff[4] = {c.BorderOffsets.Left, c.BorderOffsets.Top, c.BorderOffsets.Right, c.BorderOffsets.Bottom};
  int both = 0;
  for (int i = 0; i < 4; ++i) both += (tShows[i] && cShows[i]) ? 1 : 0;
  std::int64_t score = 0;
  if (both > 0) {
    score = (LikenessColorSim(t.Color, c.Color, 3333, 3000) + LikenessSim(t.Width, c.Width, 1000) +
             LikenessSim(t.InternalWidth, c.InternalWidth, 1000) + (t.Style == c.Style ? 1000 : 0)) *
            both;
  }
  for (int i = 0; i < 4; ++i) {
    if (!tShows[i] && !cShows[i]) score += 20000;
    else if (tShows[i] != cShows[i]) score -= 20000;
    else score += LikenessSim(tOff[i], cOff[i], 100);
  }
  return score;
}

}  // namespace

// A higher score means more alike, and any non-paragraph style scores 0. The read-only option
// weighs most at 100000, then alignment at 50000. The sum is built in 64 bits and ClampScore
// brings it back into an int.
int TParaInfo::Likeness(const TCustomPGInfo& other) const {
  const auto* c = dynamic_cast<const TParaInfo*>(&other);
  if (!c) return 0;
  const TParaInfo& t = *this;
  std::int64_t score =
      LikenessSim(t.FirstIndent, c->FirstIndent, 1000) + LikenessSim(t.LeftIndent, c->LeftIndent, 1000) +
      LikenessSim(t.RightIndent, c->RightIndent, 1000) + LikenessSim(t.SpaceBefore, c->SpaceBefore, 1000) +
      LikenessSim(t.SpaceAfter, c->SpaceAfter, 1000);
  const TPGRect& tb = t.Background.BorderOffsets;
  const TPGRect& cb = c->Background.BorderOffsets;
  score += LikenessColorSim(t.Background.Color, c->Background.Color, 10000, 50000) +
           LikenessSim(tb.Left, cb.Left, 100) + LikenessSim(tb.Top, cb.Top, 100) +
           LikenessSim(tb.Right, cb.Right, 100) + LikenessSim(tb.Bottom, cb.Bottom, 100);
  score += BorderLikeness(t.Border, c->Border);
  if (t.Alignment == c->Alignment) score += 50000;
  if (t.BiDiMode == c->BiDiMode) score += 10000;
  auto same = [&](TPGParaOption o) { return t.Options.Contains(o) == c->Options.Contains(o); };
  if (same(pgpaoNoWrap)) score += 1000;
  if (same(pgpaoReadOnly)) score += 100000;
  if (same(pgpaoStyleProtect)) score += 1000;
  if (same(pgpaoDoNotWantReturns)) score += 10000;
  if (same(pgpaoKeepLinesTogether)) score += 500;
  if (same(pgpaoKeepWithNext)) score += 500;
  // Spacing values are compared only under the same type. Across types the score drops by 20000
  // only when one style adds extra spacing and the other does not.
  if (t.LineSpacingType == c->LineSpacingType) score += LikenessSim(t.LineSpacing, c->LineSpacing, 5000);
  else if (t.HasExtraLineSpacing() != c->HasExtraLineSpacing()) score -= 20000;
  return ClampScore(score);
}

// A negative reference is kept as it is. DefStyleNo is translated only when a text style map is
// supplied, because it refers to a text style.
void TParaInfo::TranslateReferences(const TPGStyleMap& map, const TPGStyleMap* textStyleMap) {
  TCustomPGInfo::TranslateReferences(map, textStyleMap);
  if (NextParaNo >= 0) NextParaNo = TranslateReference(NextParaNo, map);
  if (textStyleMap && DefStyleNo >= 0) DefStyleNo = TranslateReference(DefStyleNo, *textStyleMap);
}

}  // namespace pagora
