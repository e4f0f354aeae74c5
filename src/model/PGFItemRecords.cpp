// The native-format records of the built-in item classes: their header extras, property
// lines and bodies, written and read.
#include <string>

#include "graphics/Graphic.h"
#include "graphics/ImageList.h"
#include "graphics/InvalidPicture.h"
#include "model/BreakItem.h"
#include "model/BulletItems.h"
#include "model/CPGData.h"
#include "model/ControlItem.h"
#include "model/ControlRegistry.h"
#include "model/DataOwner.h"
#include "model/PGFFormat.h"
#include "model/PGFRecords.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "platform/EmbeddedControl.h"

namespace pagora {

namespace {
std::string KeywordLine(TPGItemIntProp p, int value) {
  // Integer properties are written as keyword=decimal, the form ApplyPGFPropertyLine parses back.
  return std::string(IntPropKeyword(p)) + "=" + std::to_string(value);
}
std::string KeywordLine(TPGItemStrProp p, const std::string& value) {
  std::string line = std::string(StrPropKeyword(p)) + "=" + value;
  // Line breaks and NULs in the value become spaces, so a string property always stays on one
  // record line. The change is not undone on reading.
  for (char& c : line)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return line;
}
}  // namespace

// ---------------------------------------------------------------- base classes

void TCustomPGItemInfo::WritePGFRecord(TPGFWriter&, int, int, const std::string&) const {}

void TCustomPGItemInfo::PGFPropertyLines(std::vector<std::string>& lines) const {
  if (IsText()) return;  // a text item's hint is in its header
  // The hint comes first, then the unremovable flag, which is written only for non-text items that
  // have it, always as value 1.
  if (!Hint().empty()) lines.push_back(KeywordLine(pgspHint, Hint()));
  if (const auto* nt = dynamic_cast<const TPGNonTextItemInfo*>(this); nt && nt->Unremovable)
    lines.push_back(KeywordLine(pgipUnremovable, 1));
}

bool TCustomPGItemInfo::ParsePGFHeaderExtras(TPGFHeaderFields& fields, TPGFReadContext&) {
  // Text items carry the hint as an optional quoted header field. If the field is missing, the
  // hint is left unchanged.
  if (IsText()) {
    std::string hint;
    if (fields.Quoted(hint)) SetHint(hint);
  }
  return true;
}

bool TCustomPGItemInfo::ParsePGFRecordLine(std::string_view line, int lineNo, int, TPGFReadContext&,
                                           std::string& name) {
  // The first record line is the item's name, and every later line is a property line.
  if (lineNo == 0) name = std::string(line);
  else ApplyPGFPropertyLine(*this, line);
  return true;
}

void ApplyPGFPropertyLine(TCustomPGItemInfo& item, std::string_view line) {
  const std::size_t eq = line.find('=');
  // Lines without '=' are skipped.
  if (eq == std::string_view::npos) return;
  const std::string_view keyword = line.substr(0, eq);
  const std::string value(line.substr(eq + 1));
  // Keywords must match exactly as written, so 'Width=3' is not the width property and ends up as
  // a custom property.
  if (const auto ip = IntPropFromKeyword(keyword)) {
    int v = 0;
    TPGFHeaderFields f(value);
    // A value that is not one whole number, such as '12px', sets 0 rather than being skipped.
    if (!f.Number(v) || !f.AtEnd()) v = 0;
    item.SetIntProp(*ip, v);
  } else if (const auto sp = StrPropFromKeyword(keyword)) {
    item.SetStrProp(*sp, value);
  } else {
    // Unknown keywords are kept as custom properties with their raw value.
    item.SetCustomProp(std::string(keyword), value);
  }
}

namespace {

void RectPropertyLines(const TPGRectItemInfo& item, std::vector<std::string>& lines) {
  // Defaults are left out: a zero shift, no absolute shift, and spacing 1.
  if (item.VShift != 0) lines.push_back(KeywordLine(pgipVShift, item.VShift));
  if (item.VShiftAbs) lines.push_back(KeywordLine(pgipVShiftAbs, 1));
  if (item.Spacing() != 1) lines.push_back(KeywordLine(pgipSpacing, item.Spacing()));
}

// Inline objects: the vertical alignment, 0 when nothing is there.
bool ReadVAlign(TPGRectItemInfo& item, TPGFHeaderFields& fields) {
  int v = 0;
  // A missing field means baseline. Only the low byte is tested, so 1 and 257 both mean middle.
  if (!fields.AtEnd() && !fields.Number(v)) return false;
  item.VAlign = (v & 0xFF) == 1 ? pgvaMiddle : pgvaBaseline;
  return true;
}

// The record of a picture or a control: name, class name, property lines and the object's
// data; or, without the data, name and property lines (mode 1: the application supplies
// the object). body writes the data line.
template <class WriteBody>
void WriteObjectRecord(TPGFWriter& w, const TPGRectItemInfo& item, int paraNo, const std::string& name,
                       const std::string* className, WriteBody writeBody) {
  std::vector<std::string> props;
  item.PGFPropertyLines(props);
  const int lines = static_cast<int>(props.size());
  const std::string valign = std::to_string(static_cast<int>(item.VAlign));
  const unsigned flags = item.Flags().Raw();
  if (className) {
    // With a class name the record has 3 + n lines: name, class, the n properties and the data
    // line. The header's data mode comes from the writer.
    w.Header(item.StyleNo, 3 + lines, paraNo, flags, w.DataMode(), item.Tag, valign);
    w.Line(name);
    w.Line(*className);
    for (const std::string& p : props) w.Line(p);
    writeBody();
  } else {
    // Mode 1 has no class or data. On reading, the owner is asked for the object by its name and
    // the record's tag.
    w.Header(item.StyleNo, 1 + lines, paraNo, flags, 1, item.Tag, valign);
    w.Line(name);
    for (const std::string& p : props) w.Line(p);
  }
}

// Decodes a body line and reports hexadecimal that is not.
bool BodyBytes(std::string_view line, TPGFReadContext& c, std::string& bytes, const char* what) {
  if (c.LineData(line, bytes)) return true;
  // On failure the read stops with an error naming what the data belonged to.
  c.Error = std::string("the ") + what + " data is not valid hexadecimal";
  return false;
}

}  // namespace

// ---------------------------------------------------------------- breaks

void TPGBreakItemInfo::WritePGFRecord(TPGFWriter& w, int, int paraNo, const std::string&) const {
  // Breaks have no record lines: their colour, style and width go in the header.
  w.Header(StyleNo, 0, paraNo, Flags().Raw(), 0, Tag,
           std::to_string(Color) + " " + std::to_string(Style) + " " + std::to_string(Width));
}

bool TPGBreakItemInfo::ParsePGFHeaderExtras(TPGFHeaderFields& fields, TPGFReadContext& c) {
  // A header without these fields reads as no colour, style 0 and width 1.
  if (fields.AtEnd()) {
    Color = clNone;
    Style = 0;
    Width = 1;
    return true;
  }
  int color = 0, style = 0, width = 0;
  if (!fields.Number(color) || !fields.Number(style) || !fields.Number(width)) {
    c.Error = "a break record needs its colour, style and width";
    return false;
  }
  Color = static_cast<TColor>(color);
  // Style and width keep only their low 8 bits, so 257 becomes 1.
  Style = static_cast<std::uint8_t>(style);
  Width = static_cast<std::uint8_t>(width);
  return true;
}

// ---------------------------------------------------------------- pictures

void TPGGraphicItemInfo::PGFPropertyLines(std::vector<std::string>& lines) const {
  // The base lines (hint, unremovable) come first, then shift and spacing, then the picture's own
  // properties.
  TPGRectItemInfo::PGFPropertyLines(lines);
  RectPropertyLines(*this, lines);
  if (ShownWidth > 0) lines.push_back(KeywordLine(pgipImageWidth, ShownWidth));
  if (ShownHeight > 0) lines.push_back(KeywordLine(pgipImageHeight, ShownHeight));
  if (MinHeightOnPage > 0) lines.push_back(KeywordLine(pgipMinHeightOnPage, MinHeightOnPage));
  if (NoHTMLSize) lines.push_back(KeywordLine(pgipNoHTMLSize, 1));
  // Transparency is written only for transparent bitmaps. The colour is added only in the fixed
  // mode, written as mode 1.
  if (Image && Image->IsBitmap() && Image->Transparent()) {
    lines.push_back(KeywordLine(pgipTransparent, 1));
    const bool fixed = Image->TransparentMode() == TTransparentMode::tmFixed;
    lines.push_back(KeywordLine(pgipTransparentMode, fixed ? 1 : 0));
    if (fixed) lines.push_back(KeywordLine(pgipTransparentColor, static_cast<int>(Image->TransparentColor())));
  }
  if (!FileName.empty()) lines.push_back(KeywordLine(pgspFileName, FileName));
  if (!Alt.empty()) lines.push_back(KeywordLine(pgspAlt, Alt));
}

void TPGGraphicItemInfo::WritePGFRecord(TPGFWriter& w, int, int paraNo, const std::string& name) const {
  // The body is written when the writer's options ask for it and an image exists. Otherwise this
  // is a mode-1 record without class or data.
  const bool body = w.Options().Contains(pgfoSavePicturesBody) && Image;
  const std::string cls = body ? Image->ClassName() : std::string();
  WriteObjectRecord(w, *this, paraNo, name, body ? &cls : nullptr, [&] { w.Data(Image->SaveToBytes()); });
}

bool TPGGraphicItemInfo::ParsePGFHeaderExtras(TPGFHeaderFields& fields, TPGFReadContext& c) {
  if (ReadVAlign(*this, fields)) return true;
  c.Error = "the vertical alignment of a picture is not a number";
  return false;
}

bool TPGGraphicItemInfo::ParsePGFRecordLine(std::string_view line, int lineNo, int lineCount, TPGFReadContext& c,
                                            std::string& name) {
  if (lineNo == 0) {
    name = std::string(line);
    // In mode 1 the owner supplies the picture from the name and the tag. With no owner, Image is
    // left as it was.
    if (c.Mode == 1 && c.Owner()) Image = c.Owner()->PGFPictureNeeded(name, c.Tag);
    return true;
  }
  if (c.Mode == 1) {
    ApplyPGFPropertyLine(*this, line);
    return true;
  }
  if (lineNo == 1) {
    // The second record line names the graphic class. With pgfoIgnoreUnknownPicFmt an unknown
    // class leaves no image, and its data line is later read and dropped.
    Image = CreateGraphic(line);
    if (!Image) {
      c.Warn(pgrwPictureClassUnknown);
      if (!c.Options().Contains(pgfoIgnoreUnknownPicFmt)) {
        c.Error = "unknown picture class '" + std::string(line) + "'";
        return false;
      }
    }
  } else if (lineNo < lineCount - 1) {
    // The lines between the class and the last line are properties.
    ApplyPGFPropertyLine(*this, line);
  } else {
    std::string bytes;
    if (!BodyBytes(line, c, bytes, "picture")) return false;
    if (Image && !Image->LoadFromBytes(bytes)) {
      // What cannot be decoded is shown as the invalid picture, with its data kept for saving.
      Image = CreateUnreadablePicture(Image->ClassName(), std::move(bytes));
      c.Warn(pgrwPictureUnreadable);
    }
  }
  // In mode 2 the data line is binary, so the reader is told while it is on the line before.
  if (c.Mode == 2 && lineNo == lineCount - 2) c.NextLineBinary();
  return true;
}

// ---------------------------------------------------------------- controls

void TPGControlItemInfo::PGFPropertyLines(std::vector<std::string>& lines) const {
  TPGRectItemInfo::PGFPropertyLines(lines);
  RectPropertyLines(*this, lines);
  if (MinHeightOnPage > 0) lines.push_back(KeywordLine(pgipMinHeightOnPage, MinHeightOnPage));
  if (Resizable) lines.push_back(KeywordLine(pgipResizable, 1));
}

void TPGControlItemInfo::WritePGFRecord(TPGFWriter& w, int itemNo, int paraNo, const std::string& name) const {
  const bool body = w.Options().Contains(pgfoSaveControlsBody) && Control;
  const std::string cls = body ? Control->ClassName() : std::string();
  WriteObjectRecord(w, *this, paraNo, name, body ? &cls : nullptr, [&] {
    TCustomPGData* root = w.Document().GetRootData();
    // Control actions bracket the serialisation on the root document, in this order, with the item
    // number and the control.
    root->RaiseControlAction(pgcaBeforePGFSave, itemNo, Control.get());
    w.Data(Control->WriteComponent());
    root->RaiseControlAction(pgcaAfterPGFSave, itemNo, Control.get());
  });
}

bool TPGControlItemInfo::ParsePGFHeaderExtras(TPGFHeaderFields& fields, TPGFReadContext& c) {
  if (ReadVAlign(*this, fields)) return true;
  c.Error = "the vertical alignment of a control is not a number";
  return false;
}

bool TPGControlItemInfo::ParsePGFRecordLine(std::string_view line, int lineNo, int lineCount, TPGFReadContext& c,
                                            std::string& name) {
  // An unresolved control is always a warning. With pgfoIgnoreUnknownCtrls the item is kept
  // without a control, otherwise the read stops.
  auto noControl = [&] {
    c.Warn(pgrwControlClassUnknown);
    if (c.Options().Contains(pgfoIgnoreUnknownCtrls)) return true;
    c.Error = "a control record gave no control";
    return false;
  };
  if (lineNo == 0) {
    name = std::string(line);
    if (c.Mode == 1) {
      if (c.Owner()) Control = c.Owner()->PGFControlNeeded(name, c.Tag);
      // A mode-1 record without property lines ends at its name, so a missing control is reported
      // here. Otherwise it is reported after the last property line.
      if (!Control && lineCount == 1) return noControl();
    }
    return true;
  }
  if (c.Mode == 1) {
    ApplyPGFPropertyLine(*this, line);
    if (!Control && lineNo == lineCount - 1) return noControl();
    return true;
  }
  if (lineNo == 1) {
    // The class name is kept until the data line, because the control is created only once its
    // bytes are there.
    className_ = std::string(line);
  } else if (lineNo < lineCount - 1) {
    ApplyPGFPropertyLine(*this, line);
  } else {
    std::string bytes;
    if (!BodyBytes(line, c, bytes, "control")) return false;
    // An unknown class and data that ReadComponent rejects both end in noControl.
    Control = CreateControl(className_);
    if (Control && !Control->ReadComponent(bytes)) Control.reset();  // a control that cannot be read is dropped
    if (!Control) return noControl();
  }
  if (c.Mode == 2 && lineNo == lineCount - 2) c.NextLineBinary();
  return true;
}

// ---------------------------------------------------------------- bullets and hot spots

void TPGBulletItemInfo::PGFPropertyLines(std::vector<std::string>& lines) const {
  TPGRectItemInfo::PGFPropertyLines(lines);
  RectPropertyLines(*this, lines);
  if (NoHTMLSize) lines.push_back(KeywordLine(pgipNoHTMLSize, 1));
}

void TPGBulletItemInfo::WritePGFRecord(TPGFWriter& w, int, int paraNo, const std::string& name) const {
  std::vector<std::string> props;
  PGFPropertyLines(props);
  // Bullets store their image list by its tag (0 when there is none) and the image index in the
  // header. The lines are the name and the properties.
  w.Header(StyleNo, 1 + static_cast<int>(props.size()), paraNo, Flags().Raw(), 0, Tag,
           std::to_string(ImageList ? ImageList->Tag : 0) + " " + std::to_string(ImageIndex));
  w.Line(name);
  for (const std::string& p : props) w.Line(p);
}

namespace {

// The image list by its tag, and an index checked against it.
bool ReadBulletImage(TPGBulletItemInfo& item, TPGFHeaderFields& fields, TPGFReadContext& c, int& index) {
  int tag = 0;
  if (!fields.Number(tag) || !fields.Number(index)) {
    c.Error = "a bullet record needs its image list and image index";
    return false;
  }
  // Tags map back to image lists through the owner. With no owner, or none returned, ImageList is
  // null and the index is not checked.
  item.ImageList = c.Owner() ? c.Owner()->PGFImageListNeeded(tag) : nullptr;
  return true;
}

bool CheckImageIndex(const TPGBulletItemInfo& item, TPGFReadContext& c, int& index) {
  // With 4 images, index 4 is beyond the list. With pgfoConvLargeImageIdxToZero it becomes 0 after
  // a warning; otherwise the read stops.
  if (!item.ImageList || index < item.ImageList->Count()) return true;
  c.Warn(pgrwImageIndexOutOfRange);
  if (c.Options().Contains(pgfoConvLargeImageIdxToZero)) {
    index = 0;
    return true;
  }
  c.Error = "image index " + std::to_string(index) + " is beyond its image list";
  return false;
}

}  // namespace

bool TPGBulletItemInfo::ParsePGFHeaderExtras(TPGFHeaderFields& fields, TPGFReadContext& c) {
  int index = 0;
  if (!ReadBulletImage(*this, fields, c, index) || !CheckImageIndex(*this, c, index)) return false;
  ImageIndex = index;
  return true;
}

void TPGHotspotItemInfo::PGFPropertyLines(std::vector<std::string>&) const {}

void TPGHotspotItemInfo::WritePGFRecord(TPGFWriter& w, int, int paraNo, const std::string& name) const {
  // Hot spots write no property lines: the record holds just the name.
  w.Header(StyleNo, 1, paraNo, Flags().Raw(), 0, Tag,
           std::to_string(ImageList ? ImageList->Tag : 0) + " " + std::to_string(ImageIndex) + " " +
               std::to_string(HoverImageIndex));
  w.Line(name);
}

bool TPGHotspotItemInfo::ParsePGFHeaderExtras(TPGFHeaderFields& fields, TPGFReadContext& c) {
  int index = 0;
  if (!ReadBulletImage(*this, fields, c, index) || !CheckImageIndex(*this, c, index)) return false;
  ImageIndex = index;
  // Without a hover index in the header, the hover uses the normal index. A given hover index is
  // checked against the same list.
  int hover = index;
  if (!fields.AtEnd()) {
    if (!fields.Number(hover)) {
      c.Error = "the hover image index is not a number";
      return false;
    }
    if (!CheckImageIndex(*this, c, hover)) return false;
  }
  HoverImageIndex = hover;
  return true;
}

// ---------------------------------------------------------------- list markers

void TPGMarkerItemInfo::PGFPropertyLines(std::vector<std::string>& lines) const {
  TPGRectItemInfo::PGFPropertyLines(lines);
  RectPropertyLines(*this, lines);
  if (NoHTMLSize) lines.push_back(KeywordLine(pgipNoHTMLSize, 1));
}

void TPGMarkerItemInfo::WritePGFRecord(TPGFWriter& w, int, int paraNo, const std::string&) const {
  std::vector<std::string> props;
  PGFPropertyLines(props);
  // Markers have no name line, so the line count is just the properties. List style, level,
  // restart value and restart flag go in the header.
  w.Header(StyleNo, static_cast<int>(props.size()), paraNo, Flags().Raw(), 0, Tag,
           std::to_string(ListStyleNo) + " " + std::to_string(LevelNo) + " " + std::to_string(RestartValue) + " " +
               (RestartNumbering ? "1" : "0"));
  for (const std::string& p : props) w.Line(p);
}

bool TPGMarkerItemInfo::ParsePGFHeaderExtras(TPGFHeaderFields& fields, TPGFReadContext& c) {
  int list = 0, level = 0, restartValue = 0, restart = 0;
  if (!fields.Number(list) || !fields.Number(level) || !fields.Number(restartValue) || !fields.Number(restart)) {
    c.Error = "a list marker record needs its list, level and restart values";
    return false;
  }
  ListStyleNo = list;
  // The level is clamped on reading, while the list style number is kept as read. A negative
  // number leaves the marker out of counting.
  LevelNo = ClampLevelNo(level);
  RestartValue = restartValue;
  // Any non-zero flag means restart.
  RestartNumbering = restart != 0;
  return true;
}

bool TPGMarkerItemInfo::ParsePGFRecordLine(std::string_view line, int, int, TPGFReadContext&, std::string&) {
  ApplyPGFPropertyLine(*this, line);  // markers have no name line
  return true;
}

}  // namespace pagora
