/*
 * Implements list marker items, which measure, draw and render as text the bullet or number of a
 * list level taken from the style's list styles. The marker stores only a list style number, a
 * level number and restart settings, and LevelOf resolves them against a TPGStyle on every call.
 * ComputeBox turns the level's picture, image list or text into a box whose width reaches at least
 * to the content start, and GetMinWidth reads that box. Copying, style usage, renumbering and
 * properties extend the rectangle item's versions with the marker's own fields.
 */
#include "model/PGMarker.h"

#include <algorithm>

#include "graphics/Graphic.h"
#include "graphics/ImageList.h"
#include "model/CPGData.h"
#include "model/ListNumbering.h"
#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "platform/Canvas.h"
#include "platform/TextCase.h"
#include "platform/TextEncoding.h"

namespace pagora {

// Keeps a level number within 0 to kMaxListLevels - 1; for example, -3 becomes 0.
int ClampLevelNo(int levelNo) noexcept { return std::clamp(levelNo, 0, kMaxListLevels - 1); }

TPGMarkerItemInfo::TPGMarkerItemInfo(TCustomPGData* container, bool restartNumbering, int restartValue, int levelNo,
                                     int listStyleNo)
    : TPGRectItemInfo(container),
      ListStyleNo(listStyleNo),
      LevelNo(ClampLevelNo(levelNo)),
      RestartNumbering(restartNumbering),
      RestartValue(restartValue) {
  StyleNo = pgsListMarker;
  // Clears continues-paragraph, so a new marker starts its paragraph.
  SetFlag(pgifContinuesPara, false);
}

const TPGListLevel* TPGMarkerItemInfo::LevelOf(const TPGStyle* style) const {
  // No level for a missing style, a negative list or level number, a list number past the list
  // styles, or a list with no levels.
  if (!style || ListStyleNo < 0 || LevelNo < 0 || ListStyleNo >= style->ListStyles.Count()) return nullptr;
  const TPGListInfo& list = style->ListStyles[ListStyleNo];
  if (list.Levels.empty()) return nullptr;
  // A level number past the list's levels uses the last level: LevelNo 5 in a three-level list
  // reads index 2.
  return &list.Levels[static_cast<std::size_t>(std::min<int>(LevelNo, static_cast<int>(list.Levels.size()) - 1))];
}

TFontSpec TPGMarkerItemInfo::LevelFont(const TPGListLevel& level, const TPGStyle& style, ICanvas& canvas) {
  const TPGMarkerFont defaults;
  const TPGMarkerFont& font = level.FontIfAny() ? *level.FontIfAny() : defaults;
  // The style's font resolution applies only when it is set and the font has a positive size;
  // otherwise the canvas's own pixels per inch is used.
  const int resolution = style.TextStyles.FontResolution != 0 && font.Size > 0 ? style.TextStyles.FontResolution
                                                                               : canvas.FontPixelsPerInch();
  return CanvasFontOf(font.Name, font.Size, font.Style, font.Charset, resolution);
}

namespace {

// 8-bit marker text in the code page of the level font's charset.
std::u16string MarkerTextW(const std::string& text, const TPGListLevel& level) {
  // A level with no font of its own converts through the default charset's code page.
  const TFontCharset charset = level.FontIfAny() ? level.FontIfAny()->Charset : DEFAULT_CHARSET;
  return CodePageToUTF16(CharsetToCodePage(charset), text);
}

}  // namespace

std::u16string TPGMarkerItemInfo::DisplayedText(const TPGListLevel& level) const {
  // Unicode bullets already hold UTF-16 text; every other type's MarkerText is 8-bit and is
  // converted.
  return level.ListType == pglstUnicodeBullet ? level.FormatStringW : MarkerTextW(MarkerText, level);
}

TPGMarkerBox TPGMarkerItemInfo::ComputeBox(const TPGStyle* style, ICanvas* canvas, const TPGDeviceScale* scale,
                                           bool rightToLeft) const {
  TPGMarkerBox box;
  const TPGListLevel* level = LevelOf(style);
  if (!level) return box;
  int w = 0, h = 0;
  switch (level->ListType) {
    case pglstPicture:
      if (level->Picture() && !level->Picture()->Empty()) {
        w = ClampSize(level->Picture()->Width());
        h = ClampSize(level->Picture()->Height());
      }
      // Picture and image list sizes are unscaled and are scaled only when a scale is given.
      if (scale) {
        w = scale->ScaleX(w);
        h = scale->ScaleY(h);
      }
      break;
    case pglstImageList:
    case pglstImageListCounter:
      if (level->ImageList) {
        w = ClampSize(level->ImageList->Width());
        h = ClampSize(level->ImageList->Height());
      }
      if (scale) {
        w = scale->ScaleX(w);
        h = scale->ScaleY(h);
      }
      break;
    default:
      // Text markers are measured with the level font set on the canvas, which is why the item
      // answers pgitChangesCanvasFont; with no canvas their size stays 0 by 0.
      if (canvas) {
        canvas->SetFont(LevelFont(*level, *style, *canvas));
        canvas->SetTextCharacterExtra(0);
        canvas->SetTextAlign(TA_LEFT | TA_TOP);
        const TSize extent = canvas->TextExtent(DisplayedText(*level));
        TTextMetrics tm;
        w = ClampExtent(extent.cx);
        h = ClampExtent(extent.cy);
        // Descent changes only when the metrics can be read; otherwise the box default stays.
        if (canvas->GetTextMetrics(tm)) box.Descent = ClampExtent(tm.Descent);
      }
      break;
  }
  // before is the part of the marker ahead of its position and after the part past it. When
  // centred, an odd width puts the spare pixel before: a width of 11 gives after 5 and before 6.
  int before = 0, after = w;
  if (level->MarkerAlignment == pgmaRight) {
    before = w;
    after = 0;
  } else if (level->MarkerAlignment == pgmaCenter) {
    after = w / 2;
    before = w - after;
  }
  // gap runs from the marker position to the content start: LeftIndent plus FirstIndent minus
  // MarkerIndent, scaled to the device.
  int gap =
      CoordSum(ClampLength(level->LeftIndent), ClampLength(level->FirstIndent), -ClampLength(level->MarkerIndent));
  if (scale) gap = ClampCoord(scale->ScaleX(gap));
  // The box reaches at least to the content start, and further if the marker is wider. Example,
  // right-aligned, w 10, gap 24: before 10, after 0, right 24, so Width is 34 and Offset is -10
  // from left to right.
  const int right = std::max(after, gap);
  box.MinWidth = right;
  box.Width = CoordSum(before, right);
  box.Height = h;
  box.Offset = rightToLeft ? before : -before;
  // From right to left the marker sits at the far end: in that example ContentX is 10 + 24 - 10 =
  // 24.
  box.ContentX = rightToLeft ? CoordSum(before, right, -w) : 0;
  return box;
}

bool TPGMarkerItemInfo::QueryTrait(TPGItemTrait trait) const {
  switch (trait) {
    case pgitChangesCanvasFont:
    case pgitUnicodeText: return true;
    default: return TPGRectItemInfo::QueryTrait(trait);
  }
}

// Every trait not named here is false, without deferring to the base class.
bool TPGMarkerItemInfo::QueryStyledTrait(TPGItemStyledTrait trait, const TPGStyle* style) const {
  switch (trait) {
    case pgstSizeInDevicePixels: return true;
    case pgstPrintViaBitmap: {
      const TPGListLevel* level = LevelOf(style);
      if (!level) return false;
      if (level->ListType == pglstImageList || level->ListType == pglstImageListCounter) return true;
      return level->ListType == pglstPicture && level->Picture() && !level->Picture()->IsMetafile();
    }
    default: return false;
  }
}

int TPGMarkerItemInfo::GetMinWidth(const TPGDeviceScale* scale, ICanvas* canvas, TCustomPGData* container) const {
  const TPGStyle* style = container ? container->GetStyle() : nullptr;
  // Measured from left to right; MinWidth leaves out the part that hangs before the marker
  // position.
  return ComputeBox(style, canvas, scale, false).MinWidth;
}

int TPGMarkerItemInfo::ContentWidth(const TPGStyle* style) const {
  const TPGListLevel* level = LevelOf(style);
  if (!level) return 0;
  // These are unscaled picture or image list sizes; text markers report 0.
  if (level->ListType == pglstPicture) return level->Picture() ? level->Picture()->Width() : 0;
  if (level->ListType == pglstImageList || level->ListType == pglstImageListCounter)
    return level->ImageList ? level->ImageList->Width() : 0;
  return 0;
}

int TPGMarkerItemInfo::ContentHeight(const TPGStyle* style) const {
  const TPGListLevel* level = LevelOf(style);
  if (!level) return 0;
  if (level->ListType == pglstPicture) return level->Picture() ? level->Picture()->Height() : 0;
  if (level->ListType == pglstImageList || level->ListType == pglstImageListCounter)
    return level->ImageList ? level->ImageList->Height() : 0;
  return 0;
}

void TPGMarkerItemInfo::CopyPropertiesFrom(const TCustomPGItemInfo& source) {
  TPGRectItemInfo::CopyPropertiesFrom(source);
  // Marker fields are copied only from another marker.
  if (const auto* s = dynamic_cast<const TPGMarkerItemInfo*>(&source)) {
    ListStyleNo = s->ListStyleNo;
    LevelNo = s->LevelNo;
    RestartValue = s->RestartValue;
    RestartNumbering = s->RestartNumbering;
    NoHTMLSize = s->NoHTMLSize;
  }
}

std::string TPGMarkerItemInfo::AsText(int, TCustomPGData* container, const std::string&, const std::string&, bool,
                                      bool unicode) const {
  const TPGStyle* style = container ? container->GetStyle() : nullptr;
  const TPGListLevel* level = LevelOf(style);
  if (!level) return {};
  switch (level->ListType) {
    case pglstUnicodeBullet: {
      const std::u16string text = level->FormatStringW + u" ";
      if (unicode) return BytesFromU16(text);
      // Characters the code page lacks show as a star rather than a question mark.
      std::string out;
      for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t units = 1;
        // A high surrogate is converted together with the unit after it as one character.
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) units = 2;
        const std::u16string_view ch = std::u16string_view(text).substr(i, units);
        const std::string converted = UTF16ToCodePage(CP_ACP, ch);
        out += (converted == "?" && ch != u"?") ? std::string("*") : converted;
        i += units - 1;
      }
      return out;
    }
    case pglstPicture:
    case pglstImageList:
    // Image markers have no text, so a star stands for them.
    case pglstImageListCounter: return unicode ? BytesFromU16(u"* ") : std::string("* ");
    default: {
      std::string text = MarkerText;
      // The font name is compared without regard to case; with another font, or no font, the bytes
      // pass through unchanged.
      if (level->FontIfAny() && SameTextNoCase(level->FontIfAny()->Name, "Symbol")) {
        // The symbol font's bullets and arrows in characters every code page has.
        std::string mapped;
        for (char c : text) {
          switch (static_cast<unsigned char>(c)) {
            case 0xA7:
            case 0xA8:
            case 0xA9:
            case 0xAA:
            case 0xB7:
            case 0xD7:
            case 0xE0: mapped += '*'; break;
            case 0xDB: mapped += "<=>"; break;
            case 0xDC: mapped += "<="; break;
            case 0xDE: mapped += "=>"; break;
            case 0xAB: mapped += "<->"; break;
            case 0xAC: mapped += "<-"; break;
            case 0xAE: mapped += "->"; break;
            // Bytes outside the table are kept as they are.
            default: mapped += c; break;
          }
        }
        text = std::move(mapped);
      }
      text += ' ';
      // The unicode form converts the 8-bit text through the ANSI code page, not the level font's
      // charset that DisplayedText uses.
      return unicode ? BytesFromU16(CodePageToUTF16(CP_ACP, text)) : text;
    }
  }
}

void TPGMarkerItemInfo::MarkUsedStyles(TPGStyleUsage& usage) const {
  TPGRectItemInfo::MarkUsedStyles(usage);
  // Besides the paragraph style, the marker refers to its list style.
  TPGStyleUsage::Mark(usage.List, ListStyleNo);
}

void TPGMarkerItemInfo::RenumberStyles(const TPGStyleRenumbering& r) {
  TPGRectItemInfo::RenumberStyles(r);
  ListStyleNo = TPGStyleRenumbering::Apply(r.List, ListStyleNo);
}

bool TPGMarkerItemInfo::SetIntProp(TPGItemIntProp prop, int value) {
  if (prop != pgipNoHTMLSize) return TPGRectItemInfo::SetIntProp(prop, value);
  // Any nonzero value turns NoHTMLSize on.
  NoHTMLSize = value != 0;
  return true;
}

bool TPGMarkerItemInfo::GetIntProp(TPGItemIntProp prop, int& value) const {
  if (prop != pgipNoHTMLSize) return TPGRectItemInfo::GetIntProp(prop, value);
  value = NoHTMLSize ? 1 : 0;
  return true;
}

std::unique_ptr<TCustomPGItemInfo> TPGMarkerItemInfo::CreateEmpty(TCustomPGData* container) const {
  return std::make_unique<TPGMarkerItemInfo>(container);
}

}  // namespace pagora
