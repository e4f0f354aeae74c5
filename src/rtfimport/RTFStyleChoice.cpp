// Text and paragraph style choice for imported RTF runs and paragraphs.
#include "rtfimport/RTFStyleChoice.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "model/PGStyle.h"
#include "model/StyleLikeness.h"
#include "platform/Charsets.h"
#include "platform/TextCase.h"
#include "rtfimport/RTFBorderConversion.h"

namespace pagora {
namespace {

// -1 below, 0 on the line, 1 above.
int VerticalPosition(int vshift) { return vshift < 0 ? -1 : vshift > 0 ? 1 : 0; }

// The shift that marks sub- and superscript text, in percent of the font height.
constexpr int kScriptShift = 50;

// Matched by name, ignoring case; a match gets SYMBOL_CHARSET in TextTemplate ahead of any charset
// the font table gives.
bool IsSymbolFont(const std::string& name) {
  return SameTextNoCase(name, "Symbol") || SameTextNoCase(name, "Wingdings");
}

// Any code other than 1, 2 or 3, including 0 and out-of-range values, gives left alignment.
TPGAlignment AlignmentOf(int rtf) {
  switch (rtf) {
    case 1: return pgaRight;
    case 2: return pgaCenter;
    case 3: return pgaJustify;
    default: return pgaLeft;
  }
}

// The paragraph's sides in the order a border is taken from: top, left, bottom, right.
constexpr TPGRTFBorderSideIndex kBorderSourceOrder[] = {rtf_side_Top, rtf_side_Left, rtf_side_Bottom, rtf_side_Right};

// Tells ConvertRTFBorder whether the side is the right or bottom one.
bool IsFarSide(int side) { return side == rtf_side_Right || side == rtf_side_Bottom; }

// Returns a reference so a side's offset can be written by index; any side other than left, top
// and right is treated as bottom.
int& OffsetOf(TPGRect& r, int side) {
  switch (side) {
    case rtf_side_Left: return r.Left;
    case rtf_side_Top: return r.Top;
    case rtf_side_Right: return r.Right;
    default: return r.Bottom;
  }
}
// Reuses the writable overload for the mapping and only reads through the result.
int OffsetOf(const TPGRect& r, int side) { return OffsetOf(const_cast<TPGRect&>(r), side); }

bool VisibleOf(const TPGBooleanRect& r, int side) {
  switch (side) {
    case rtf_side_Left: return r.Left;
    case rtf_side_Top: return r.Top;
    case rtf_side_Right: return r.Right;
    default: return r.Bottom;
  }
}

}  // namespace

// Keeps a reference to the sheet, which the FindOrAdd methods append to, so the sheet must outlive
// the chooser. An empty filter makes Admits accept every style.
TPGRTFStyleChooser::TPGRTFStyleChooser(TPGStyle& sheet, double pixelsPerTwip, TPGRTFStyleFilter filter)
    : sheet_(sheet), ppt_(pixelsPerTwip), filter_(std::move(filter)) {}

// ---- text styles

TFontInfo TPGRTFStyleChooser::TextTemplate(const TPGRTFCharProperties& run, const TPGRTFFont* font, bool unicode,
                                           bool jump, TPGCodePage runPage) const {
  TFontInfo t;
  t.Standard = false;
  // Reads TextStyles[0] when there is no font or its name is empty, so the sheet needs at least
  // one text style.
  t.FontName = font && !font->Name.empty() ? font->Name : sheet_.TextStyles[0].FontName;
  // Sub- and superscript sizes are written doubled, since a raised or lowered run shows
  // its style's size reduced.
  t.Size = std::max(run.VShift != 0 ? RoundHalfEven(run.Size / 2.0) : run.Size, 1);
  t.Color = run.Color;
  t.BackColor = run.BackColor;
  t.Style.Set(fsBold, run.Bold)
      .Set(fsItalic, run.Italic)
      .Set(fsUnderline, run.Underline)
      .Set(fsStrikeOut, run.StrikeOut);
  t.StyleEx.Set(pgfsAllCaps, run.AllCaps);
  // VShift 1 gives -50 (lowered), 2 gives +50 (raised), and any other value stays on the line.
  t.VShift = run.VShift == 1 ? -kScriptShift : run.VShift == 2 ? kScriptShift : 0;
  t.CharScale = run.HScale;
  // Spacing is in twips. With ppt_ at 1/15 (96 dpi), 30 twips gives 2 pixels.
  t.CharSpacing = RoundHalfEven(run.Spacing * ppt_);
  // A font that names no charset writes in the code page its text was read in.
  t.Charset = IsSymbolFont(t.FontName)     ? SYMBOL_CHARSET
              : font && font->CharsetGiven ? static_cast<TFontCharset>(font->Charset)
                                           : CodePageToCharset(runPage);
  t.Unicode = unicode;
  t.Jump = jump;
  t.JumpCursor = sheet_.JumpCursor;
  return t;
}

int TPGRTFStyleChooser::FindOrAddTextStyle(const TFontInfo& templ) {
  // FindLike returns -1 when no style has all the template's properties; AppendCopy then returns
  // the new style's index.
  const int found = sheet_.TextStyles.FindLike(0, templ, kAllTextStyleProperties);
  return found >= 0 ? found : sheet_.TextStyles.AppendCopy(templ);
}

// best starts at 0 with a score of 0, so style 0 is returned when no candidate gets past the
// filters or scores above 0, even if the filter refused style 0. Ties keep the earlier style.
int TPGRTFStyleChooser::ClosestTextStyle(const TFontInfo& t, bool insideLink, bool useHypertextStyles) const {
  const bool runPlain = t.Style.Empty() && !t.StyleEx.Contains(pgfsAllCaps);
  int best = 0;
  std::int64_t bestScore = 0;
  for (int i = 0; i < sheet_.TextStyles.Count(); ++i) {
    const TFontInfo& c = sheet_.TextStyles[i];
    // Unicode kind, link kind and the caller's filter are hard conditions; everything after them
    // only adds to the score.
    if (c.Unicode != t.Unicode) continue;
    if (insideLink ? !c.Jump : (c.Jump && !useHypertextStyles)) continue;
    if (!Admits(i, true)) continue;
    std::int64_t score = 0;
    if (SameTextNoCase(c.FontName, t.FontName)) score += 10000;
    // Charset and each flag match weigh 50000, more than a name match (10000), so these count for
    // more than the font name.
    if (c.Charset == t.Charset) score += 50000;
    else if (c.Charset == DEFAULT_CHARSET || t.Charset == DEFAULT_CHARSET) score += 12500;
    score += LikenessSim(t.Size, c.Size, 10000);
    score += LikenessColorSim(c.Color, t.Color, 3333, 3000);
    score += LikenessColorSim(c.BackColor, t.BackColor, 10000, 50000);
    if (c.StyleEx.Contains(pgfsAllCaps) == t.StyleEx.Contains(pgfsAllCaps)) score += 50000;
    for (TFontStyle f : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
      if (c.Style.Contains(f) == t.Style.Contains(f)) score += 50000;
    if (c.IsPlain() == runPlain) score += 50000;
    // Equal scales add 300 and scales 100 apart add 0; a larger gap makes this term negative.
    score += RoundHalfEven((1.0 - std::abs(c.CharScale - t.CharScale) / 100.0) * 300);
    score += LikenessSim(t.CharSpacing, c.CharSpacing, 10000);
    if (VerticalPosition(c.VShift) == VerticalPosition(t.VShift)) score += 50000;
    // Candidates with overline or all caps are quartered, so 400000 drops to 100000 and such
    // styles rarely win unless nothing else comes close.
    if (c.StyleEx.Contains(pgfsOverline) || c.StyleEx.Contains(pgfsAllCaps)) score /= 4;
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

// ---- paragraph styles

TPGRTFConvertedPara TPGRTFStyleChooser::ConvertPara(const TPGRTFParaProperties& p) const {
  TPGRTFConvertedPara c;
  // All lengths go from twips to pixels through ppt_ and are rounded half to even.
  c.Left = RoundHalfEven(p.LeftIndent * ppt_);
  c.Right = RoundHalfEven(p.RightIndent * ppt_);
  c.First = RoundHalfEven(p.FirstIndent * ppt_);
  c.Before = RoundHalfEven(p.SpaceBefore * ppt_);
  c.After = RoundHalfEven(p.SpaceAfter * ppt_);
  c.Alignment = AlignmentOf(p.Alignment);
  c.KeepTogether = p.KeepTogether;
  c.KeepWithNext = p.KeepWithNext;
  // Only the flag is converted here; SpacingTwips keeps the file's raw \sl value for the callers
  // to turn into a percentage.
  c.MultipleSpacing = p.LineSpacingMultiple != 0;
  c.SpacingTwips = p.LineSpacing;
  c.Background = p.Background;
  // The first side in the order top, left, bottom, right that has a kind supplies the style,
  // widths and colour for the whole border. Later sides only count below for visibility.
  for (TPGRTFBorderSideIndex side : kBorderSourceOrder) {
    const TPGRTFBorderSide& s = p.Border.Sides[side];
    if (s.Style == 0) continue;
    if (!c.HasBorder) {
      const TPGConvertedBorder b = ConvertRTFBorder(s.Style, s.Width, IsFarSide(side), ppt_);
      c.Border.Style = b.Style;
      c.Border.Width = b.Width;
      c.Border.InternalWidth = b.InternalWidth;
      c.Border.Color = s.Color;
      c.HasBorder = true;
    }
  }
  // Visibility follows each side's own kind. Offsets are set for all four side indices, including
  // sides without a border.
  if (c.HasBorder) {
    c.Border.VisibleBorders.Left = p.Border.Sides[rtf_side_Left].Style != 0;
    c.Border.VisibleBorders.Top = p.Border.Sides[rtf_side_Top].Style != 0;
    c.Border.VisibleBorders.Right = p.Border.Sides[rtf_side_Right].Style != 0;
    c.Border.VisibleBorders.Bottom = p.Border.Sides[rtf_side_Bottom].Style != 0;
    for (int side = 0; side < 4; ++side)
      OffsetOf(c.Border.BorderOffsets, side) =
          RoundHalfEven(p.Border.Sides[static_cast<std::size_t>(side)].Space * ppt_);
  }
  return c;
}

int TPGRTFStyleChooser::FindOrAddParaStyle(const TPGRTFParaProperties& para) {
  TPGRTFConvertedPara c = ConvertPara(para);
  if (c.HasBorder) {
    // Room for the border inside the paragraph's indents and spacing.
    const int t = c.Border.GetTotalWidth() - 1;
    c.Left = std::max(c.Left, c.Border.BorderOffsets.Left + t);
    c.Before = std::max(c.Before, c.Border.BorderOffsets.Top + t);
    c.Right = std::max(c.Right, c.Border.BorderOffsets.Right + t);
    c.After = std::max(c.After, c.Border.BorderOffsets.Bottom + t);
  }
  // In 64 bits: the spacing is whatever the file gave.
  const int percent =
      static_cast<int>(std::min<std::int64_t>(std::abs(std::int64_t{c.SpacingTwips}) * 100 / 240, 1 << 20));
  // Without multiple spacing any style fits. A space-between style fits only with spacing under 2
  // and a percent of at most 100. A percent style fits on an equal value, or when both are below
  // 100.
  const auto spacingFits = [&](const TParaInfo& s) {
    if (!c.MultipleSpacing) return true;
    if (s.LineSpacingType == pglsSpaceBetween) return s.LineSpacing < 2 && percent < 101;
    return s.LineSpacing == percent || (s.LineSpacing < 100 && percent < 100);
  };
  // Single borders ignore InternalWidth. Without a border, only borderless styles fit.
  const auto bordersEqual = [&](const TParaInfo& s) {
    if (!c.HasBorder) return s.Border.Style == pgbNone;
    const TPGBorder& b = s.Border;
    return b.Style == c.Border.Style && b.Width == c.Border.Width && b.Color == c.Border.Color &&
           (b.Style == pgbSingle || b.InternalWidth == c.Border.InternalWidth) &&
           b.VisibleBorders == c.Border.VisibleBorders && b.BorderOffsets == c.Border.BorderOffsets;
  };
  // The caller's filter plays no part in this exact search; the first equal style wins, otherwise
  // a new one is appended.
  for (int i = 0; i < sheet_.ParaStyles.Count(); ++i) {
    const TParaInfo& s = sheet_.ParaStyles[i];
    if (s.Alignment == c.Alignment && s.LeftIndent == c.Left && s.RightIndent == c.Right && s.FirstIndent == c.First &&
        s.SpaceBefore == c.Before && s.SpaceAfter == c.After && s.Background.Color == c.Background &&
        s.Options.Contains(pgpaoKeepLinesTogether) == c.KeepTogether &&
        s.Options.Contains(pgpaoKeepWithNext) == c.KeepWithNext && spacingFits(s) && bordersEqual(s))
      return i;
  }
  TParaInfo n;
  n.Standard = false;
  n.Alignment = c.Alignment;
  n.FirstIndent = c.First;
  n.LeftIndent = c.Left;
  n.RightIndent = c.Right;
  n.SpaceBefore = c.Before;
  n.SpaceAfter = c.After;
  // Without multiple spacing the new style keeps TParaInfo's default line spacing.
  if (c.MultipleSpacing) n.LineSpacing = percent;
  n.Background.Color = c.Background;
  n.Options.Set(pgpaoKeepLinesTogether, c.KeepTogether).Set(pgpaoKeepWithNext, c.KeepWithNext);
  if (c.HasBorder) n.Border = c.Border;
  return sheet_.ParaStyles.AppendCopy(n);
}

int TPGRTFStyleChooser::ClosestParaStyle(const TPGRTFParaProperties& para) const {
  const TPGRTFConvertedPara c = ConvertPara(para);
  // Unlike FindOrAddParaStyle, this is raised to at least 100: \sl 180 gives 75, which becomes
  // 100.
  const int percent = std::max(std::abs(c.SpacingTwips) * 100 / 240, 100);
  int best = 0;
  std::int64_t bestScore = 0;
  for (int i = 0; i < sheet_.ParaStyles.Count(); ++i) {
    if (!Admits(i, false)) continue;
    const TParaInfo& s = sheet_.ParaStyles[i];
    // The candidate's border width is added to the paragraph's indents and spacing, since
    // FindOrAddParaStyle widens these by the border.
    const int o = s.Border.GetTotalWidth();
    std::int64_t score = LikenessSim(c.Left + o, s.LeftIndent, 1000) + LikenessSim(c.Right + o, s.RightIndent, 1000) +
                         LikenessSim(c.First, s.FirstIndent, 1000) + LikenessSim(c.Before + o, s.SpaceBefore, 1000) +
                         LikenessSim(c.After + o, s.SpaceAfter, 1000) +
                         LikenessColorSim(s.Background.Color, c.Background, 10000, 50000);
    if (s.Alignment == c.Alignment) score += 50000;
    if (s.Options.Contains(pgpaoKeepLinesTogether) == c.KeepTogether) score += 500;
    if (s.Options.Contains(pgpaoKeepWithNext) == c.KeepWithNext) score += 500;
    if (c.MultipleSpacing) {
      // Space-between styles lose 20000 when their spacing is above 1. Otherwise they gain 5000
      // only when the paragraph asks for single spacing.
      if (s.LineSpacingType == pglsSpaceBetween) score += s.LineSpacing > 1 ? -20000 : percent == 100 ? 5000 : 0;
      else score += LikenessSim(percent, std::max(s.LineSpacing, 100), 5000);
    }
    // A paragraph without a border rewards only borderless styles; a bordered candidate gets
    // nothing here.
    if (!c.HasBorder) {
      if (s.Border.Style == pgbNone) score += 20000;
    } else {
      for (int side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom}) {
        const TPGRTFBorderSide& rs = para.Border.Sides[static_cast<std::size_t>(side)];
        score += LikenessSim(OffsetOf(c.Border.BorderOffsets, side), OffsetOf(s.Border.BorderOffsets, side), 1000);
        const bool candidateShows = s.Border.Style != pgbNone && VisibleOf(s.Border.VisibleBorders, side);
        // A side absent in both gains 20000, and a side shown by both gains 5000 plus width, inner
        // width and colour likeness. A mismatch earns only the offset likeness.
        if (rs.Style == 0) {
          if (!candidateShows) score += 20000;
        } else if (candidateShows) {
          const TPGConvertedBorder b = ConvertRTFBorder(rs.Style, rs.Width, IsFarSide(side), ppt_);
          score += 5000 + LikenessSim(b.Width, s.Border.Width, 1000) +
                   LikenessSim(b.InternalWidth, s.Border.InternalWidth, 1000) +
                   LikenessColorSim(s.Border.Color, rs.Color, 3333, 3000);
          if (b.Style == s.Border.Style) score += 1000;
        }
      }
    }
    // Ties keep the earlier style; best stays 0 when nothing scores above 0.
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

int TPGRTFStyleChooser::FindOrAddPlainParaStyle(TPGAlignment alignment) {
  // Returns 0 even when there is no style 0 at all.
  if (!sheet_.ParaStyles.IsValidIndex(0)) return 0;
  TParaInfo plain = sheet_.ParaStyles[0];
  if (plain.LeftIndent == 0 && plain.RightIndent == 0 && plain.FirstIndent == 0 && plain.Alignment == alignment)
    return 0;
  plain.LeftIndent = plain.RightIndent = plain.FirstIndent = 0;
  plain.Alignment = alignment;
  // The copy of style 0 with no indents and the asked alignment is looked up by every property
  // before a new one is added.
  const int found = sheet_.ParaStyles.FindLike(0, plain, kAllParaStyleProperties);
  if (found >= 0) return found;
  // The appended copy is marked non-standard, unlike style 0 whose flag it inherited.
  plain.Standard = false;
  return sheet_.ParaStyles.AppendCopy(plain);
}

}  // namespace pagora
