/*
 * Writes a document and its style sheet as one JSON object holding four arrays: text styles,
 * paragraph styles, list styles and items, each in index order. Each item becomes an object made
 * of the fields common to every item, followed by the fields of its kind, which are found by
 * trying dynamic casts against the known item classes. Tables recurse, because each cell's own
 * items go through the same item writer. Enumerations and sets are written through the name
 * tables, and 8-bit strings are converted so that every string field is written as UTF-8.
 */
#include "DocumentDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "DumpNames.h"
#include "JsonWriter.h"
#include "graphics/Graphic.h"
#include "graphics/ImageList.h"
#include "model/BreakItem.h"
#include "model/BulletItems.h"
#include "model/CPGData.h"
#include "model/ControlItem.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "platform/EmbeddedControl.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"
#include "tables/TableItem.h"

namespace pagora::cli {

namespace {

// 8-bit strings that carry no code page of their own (list bullets) are read as 1252.
std::string Utf8From1252(std::string_view bytes) { return UTF16ToUTF8(CodePageToUTF16(1252, bytes)); }

// A string tag is application data of unknown encoding: kept when it is UTF-8, else read
// as 1252 so that no byte is lost to a replacement character.
std::string Utf8FromTagBytes(std::string_view bytes) {
  // Example: the bytes "caf\xE9" are not valid UTF-8, so the whole string is read as 1252 and
  // comes out as "café".
  return IsValidUTF8(bytes) ? std::string(bytes) : Utf8From1252(bytes);
}

// The class name of an item, so that classes registered later name themselves too.
std::string ClassNameOf(const TCustomPGItemInfo& item) {
  // typeid on a reference to a polymorphic item gives its dynamic type, so derived item classes
  // are named, not the base class.
  const char* mangled = typeid(item).name();
  int status = 0;
  // __cxa_demangle returns memory from malloc, which the unique_ptr frees with std::free. On a
  // nonzero status or a null result, the mangled name is used as it is.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Namespaces are dropped: e.g. "pagora::TPGBreakItemInfo" becomes "TPGBreakItemInfo".
  if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

void WriteTag(JsonWriter& json, const TPGTag& tag) {
  // An empty tag is written as null, a string tag as a JSON string, and any other tag as its
  // integer.
  if (tag.IsEmpty()) json.Null();
  else if (tag.IsString()) json.String(Utf8FromTagBytes(tag.AsString()));
  else json.Int(tag.AsInt());
}

void WriteOffsets(JsonWriter& json, const TPGRect& r) {
  json.BeginObject();
  json.IntField("Top", r.Top);
  json.IntField("Left", r.Left);
  json.IntField("Right", r.Right);
  json.IntField("Bottom", r.Bottom);
  json.EndObject();
}

void WritePicture(JsonWriter& json, const TGraphic& graphic) {
  json.BeginObject();
  json.StringField("Class", graphic.ClassName());
  json.IntField("Width", graphic.Width());
  json.IntField("Height", graphic.Height());
  // Bytes is the size of the picture as saved, found by serializing it, so every picture in a dump
  // is saved once just to be measured.
  json.IntField("Bytes", static_cast<std::int64_t>(graphic.SaveToBytes().size()));
  json.EndObject();
}

// The fields that every style kind shares, written first in each style's object.
void WriteBaseFields(JsonWriter& json, const TCustomPGInfo& info) {
  json.StringField("StyleName", info.StyleName);
  json.IntField("BaseStyleNo", info.BaseStyleNo);
  json.BoolField("Standard", info.Standard);
}

void DumpTextStyle(JsonWriter& json, const TFontInfo& s) {
  json.BeginObject();
  WriteBaseFields(json, s);
  json.Key("BiDiMode");
  WriteEnum(json, s.BiDiMode, kBiDiModeNames);
  json.BoolField("Jump", s.Jump);
  json.IntField("JumpCursor", s.JumpCursor);
  json.StringField("FontName", s.FontName);
  json.IntField("Size", s.Size);
  json.IntField("Color", s.Color);
  json.IntField("BackColor", s.BackColor);
  json.IntField("HoverColor", s.HoverColor);
  json.IntField("HoverBackColor", s.HoverBackColor);
  json.Key("Style");
  WriteSet(json, s.Style, kFontStyleNames);
  json.Key("StyleEx");
  WriteSet(json, s.StyleEx, kFontStyleExNames);
  json.IntField("VShift", s.VShift);
  json.IntField("NextStyleNo", s.NextStyleNo);
  json.IntField("Charset", s.Charset);
  json.BoolField("Unicode", s.Unicode);
  json.Key("Protection");
  WriteSet(json, s.Protection, kProtectionNames);
  json.Key("Options");
  WriteSet(json, s.Options, kTextOptionNames);
  json.IntField("CharScale", s.CharScale);
  json.IntField("CharSpacing", s.CharSpacing);
  json.EndObject();
}

void DumpBorder(JsonWriter& json, const TPGBorder& b) {
  json.BeginObject();
  json.IntField("Color", b.Color);
  json.Key("Style");
  WriteEnum(json, b.Style, kBorderStyleNames);
  json.IntField("Width", b.Width);
  json.IntField("InternalWidth", b.InternalWidth);
  json.Key("VisibleBorders");
  json.BeginObject();
  json.BoolField("Top", b.VisibleBorders.Top);
  json.BoolField("Left", b.VisibleBorders.Left);
  json.BoolField("Right", b.VisibleBorders.Right);
  json.BoolField("Bottom", b.VisibleBorders.Bottom);
  json.EndObject();
  json.Key("BorderOffsets");
  WriteOffsets(json, b.BorderOffsets);
  json.EndObject();
}

void DumpParaStyle(JsonWriter& json, const TParaInfo& s) {
  json.BeginObject();
  WriteBaseFields(json, s);
  json.IntField("FirstIndent", s.FirstIndent);
  json.IntField("LeftIndent", s.LeftIndent);
  json.IntField("RightIndent", s.RightIndent);
  json.IntField("SpaceBefore", s.SpaceBefore);
  json.IntField("SpaceAfter", s.SpaceAfter);
  json.IntField("LineSpacing", s.LineSpacing);
  json.Key("LineSpacingType");
  WriteEnum(json, s.LineSpacingType, kLineSpacingTypeNames);
  json.Key("Alignment");
  WriteEnum(json, s.Alignment, kAlignmentNames);
  json.Key("Border");
  DumpBorder(json, s.Border);
  json.IntField("NextParaNo", s.NextParaNo);
  json.Key("Background");
  json.BeginObject();
  json.Key("BorderOffsets");
  WriteOffsets(json, s.Background.BorderOffsets);
  json.IntField("Color", s.Background.Color);
  json.EndObject();
  json.Key("Options");
  WriteSet(json, s.Options, kParaOptionNames);
  json.Key("BiDiMode");
  WriteEnum(json, s.BiDiMode, kBiDiModeNames);
  json.IntField("DefStyleNo", s.DefStyleNo);
  json.EndObject();
}

void DumpListLevel(JsonWriter& json, const TPGListLevel& level) {
  json.BeginObject();
  json.Key("ListType");
  WriteEnum(json, level.ListType, kListTypeNames);
  json.IntField("StartFrom", level.StartFrom);
  // ImageList is written only when a list is attached, and then as its Tag rather than its
  // contents; ImageIndex is written in either case.
  if (level.ImageList) json.IntField("ImageList", level.ImageList->Tag);
  json.IntField("ImageIndex", level.ImageIndex);
  // FormatString holds 8-bit bytes with no code page of their own, so it is read as 1252;
  // FormatStringW is UTF-16 and is converted directly.
  json.StringField("FormatString", Utf8From1252(level.FormatString));
  json.StringField("FormatStringW", UTF16ToUTF8(level.FormatStringW));
  json.IntField("LeftIndent", level.LeftIndent);
  json.IntField("FirstIndent", level.FirstIndent);
  json.IntField("MarkerIndent", level.MarkerIndent);
  json.Key("MarkerAlignment");
  WriteEnum(json, level.MarkerAlignment, kMarkerAlignmentNames);
  // The Picture and Font keys appear only when the level has them, so a reader of the dump must
  // allow them to be absent.
  if (const TGraphic* picture = level.Picture()) {
    json.Key("Picture");
    WritePicture(json, *picture);
  }
  if (const TPGMarkerFont* font = level.FontIfAny()) {
    json.Key("Font");
    json.BeginObject();
    json.StringField("Name", font->Name);
    json.IntField("Size", font->Size);
    json.IntField("Color", font->Color);
    json.Key("Style");
    WriteSet(json, font->Style, kFontStyleNames);
    json.IntField("Charset", font->Charset);
    json.EndObject();
  }
  json.Key("Options");
  WriteSet(json, level.Options, kListLevelOptionNames);
  json.EndObject();
}

void DumpListStyle(JsonWriter& json, const TPGListInfo& s) {
  json.BeginObject();
  WriteBaseFields(json, s);
  json.Key("Levels");
  json.BeginArray();
  for (const TPGListLevel& level : s.Levels) DumpListLevel(json, level);
  json.EndArray();
  json.BoolField("OneLevelPreview", s.OneLevelPreview);
  // Asking a list for its identifier draws one; a dump must not change the style sheet
  // nor differ from run to run.
  json.Key("ListID");
  if (s.HasListID()) json.Int(s.ListID());
  else json.Null();
  json.EndObject();
}

// The item's text as UTF-8. A UTF-16 text of odd length (which the container refuses to
// convert) is shown up to its last whole code unit, followed by U+FFFD.
std::string ItemText(const TCustomPGData& data, int n) {
  try {
    return UTF16ToUTF8(data.TextOfW(n));
  } catch (const EPagoraError&) {
    // TextOf gives the raw bytes. For example, a 5-byte text shows its first two code units,
    // followed by U+FFFD written as its UTF-8 bytes.
    return UTF16ToUTF8(U16FromBytes(data.TextOf(n))) + "\xEF\xBF\xBD";
  }
}

// Declared ahead because DumpTable calls back into it for the items inside each cell.
void DumpItem(JsonWriter& json, const TCustomPGData& data, int n);

// A table: its size properties, then its rows, one entry per column: a cell with its spans,
// properties and the items of its document, or null for a slot a spanning cell covers.
void DumpTable(JsonWriter& json, const TPGTableItemInfo& table) {
  // Writes into the item object that DumpItem has already opened, so it begins no object of its
  // own.
  json.IntField("BestWidth", table.BestWidth);
  json.IntField("BorderWidth", table.BorderWidth);
  json.IntField("CellBorderWidth", table.CellBorderWidth);
  json.IntField("CellPadding", table.CellPadding);
  json.IntField("CellHSpacing", table.CellHSpacing);
  json.IntField("CellVSpacing", table.CellVSpacing);
  json.IntField("HeadingRowCount", table.HeadingRowCount);
  json.IntField("Color", table.Color);
  json.Key("Rows");
  json.BeginArray();
  for (const auto& row : table.Rows) {
    json.BeginArray();
    for (const auto& cell : row->Slots) {
      // A null slot is one that a spanning cell covers; writing null keeps every row array at one
      // entry per column.
      if (!cell) {
        json.Null();
        continue;
      }
      json.BeginObject();
      json.IntField("ColSpan", cell->ColSpan);
      json.IntField("RowSpan", cell->RowSpan);
      json.IntField("BestWidth", cell->BestWidth);
      json.IntField("BestHeight", cell->BestHeight);
      json.IntField("Color", cell->Color);
      json.IntField("VAlign", cell->VAlign);
      json.Key("Items");
      json.BeginArray();
      // Each cell is a data container of its own, so its items are indexed from 0 within that
      // cell.
      for (int n = 0; n < cell->CountItems(); ++n) DumpItem(json, *cell, n);
      json.EndArray();
      json.EndObject();
    }
    json.EndArray();
  }
  json.EndArray();
}

// Tables return first. Non-text items get Unremovable, break items also get their line fields, and
// rectangle items get their placement fields followed by the fields of at most one of picture,
// bullet, marker or control. Items that are not non-text items get nothing here.
void DumpKindFields(JsonWriter& json, const TCustomPGItemInfo& item) {
  if (const auto* table = dynamic_cast<const TPGTableItemInfo*>(&item)) {
    DumpTable(json, *table);
    return;
  }
  const auto* nonText = dynamic_cast<const TPGNonTextItemInfo*>(&item);
  if (!nonText) return;
  json.BoolField("Unremovable", nonText->Unremovable);
  if (const auto* brk = dynamic_cast<const TPGBreakItemInfo*>(&item)) {
    json.IntField("Width", brk->Width);
    json.IntField("Style", brk->Style);
    json.IntField("Color", brk->Color);
  }
  const auto* rect = dynamic_cast<const TPGRectItemInfo*>(&item);
  if (!rect) return;
  json.Key("VAlign");
  WriteEnum(json, rect->VAlign, kVAlignNames);
  json.IntField("VShift", rect->VShift);
  json.BoolField("VShiftAbs", rect->VShiftAbs);
  json.IntField("Spacing", rect->Spacing());
  json.IntField("MinHeightOnPage", rect->MinHeightOnPage);
  if (const auto* picture = dynamic_cast<const TPGGraphicItemInfo*>(&item)) {
    json.IntField("ShownWidth", picture->ShownWidth);
    json.IntField("ShownHeight", picture->ShownHeight);
    json.BoolField("NoHTMLSize", picture->NoHTMLSize);
    json.StringField("Alt", picture->Alt);
    json.StringField("FileName", picture->FileName);
    if (picture->Image) {
      json.Key("Picture");
      WritePicture(json, *picture->Image);
    }
  } else if (const auto* bullet = dynamic_cast<const TPGBulletItemInfo*>(&item)) {
    if (bullet->ImageList) json.IntField("ImageList", bullet->ImageList->Tag);
    json.IntField("ImageIndex", bullet->ImageIndex);
    // Checked only inside the bullet branch, so an item written here has the bullet fields plus
    // HoverImageIndex.
    if (const auto* hotspot = dynamic_cast<const TPGHotspotItemInfo*>(&item))
      json.IntField("HoverImageIndex", hotspot->HoverImageIndex);
    json.BoolField("NoHTMLSize", bullet->NoHTMLSize);
  } else if (const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&item)) {
    json.IntField("ListStyleNo", marker->ListStyleNo);
    json.IntField("LevelNo", marker->LevelNo);
    json.BoolField("RestartNumbering", marker->RestartNumbering);
    json.IntField("RestartValue", marker->RestartValue);
    json.IntField("CounterValue", marker->CounterValue);
    // The marker text is 8-bit in the level font's charset; shown as it reads.
    json.StringField("MarkerText", UTF16ToUTF8(CodePageToUTF16(1252, marker->MarkerText)));
    json.BoolField("NoHTMLSize", marker->NoHTMLSize);
  } else if (const auto* control = dynamic_cast<const TPGControlItemInfo*>(&item)) {
    json.Key("Class");
    // A control item without a control still writes the Class key, with null as its value.
    if (control->Control) json.String(control->Control->ClassName());
    else json.Null();
    json.IntField("WidthPercent", control->WidthPercent);
    json.BoolField("Resizable", control->Resizable);
  }
}

void DumpItem(JsonWriter& json, const TCustomPGData& data, int n) {
  // Kind, StyleNo, ParaNo, Flags, Text, Tag and Checkpoint are always written, in that order; Hint
  // is written only when it is non-empty, and then the kind fields follow.
  const TCustomPGItemInfo& item = data.ItemAt(n);
  json.BeginObject();
  json.StringField("Kind", ClassNameOf(item));
  json.IntField("StyleNo", item.StyleNo);
  json.IntField("ParaNo", item.ParaNo);
  json.Key("Flags");
  WriteSet(json, item.Flags(), kItemFlagNames);
  json.StringField("Text", ItemText(data, n));
  json.Key("Tag");
  WriteTag(json, item.Tag);
  json.Key("Checkpoint");
  // Checkpoint is always present, and is null when the item has none.
  if (const TPGCPInfo* cp = item.Checkpoint.get()) {
    json.BeginObject();
    json.StringField("Name", cp->Name);
    json.BoolField("RaiseEvent", cp->RaiseEvent);
    json.BoolField("Persistent", cp->Persistent);
    json.Key("Tag");
    WriteTag(json, cp->Tag);
    json.EndObject();
  } else {
    json.Null();
  }
  if (!item.Hint().empty()) json.StringField("Hint", item.Hint());
  DumpKindFields(json, item);
  json.EndObject();
}

}  // namespace

// Position i in each style array is that style's index in the sheet, because every array is filled
// by index from 0 to Count() - 1.
void DumpDocument(JsonWriter& json, const TCustomPGData& data, const TPGStyle& style) {
  json.BeginObject();
  json.Key("textStyles");
  json.BeginArray();
  for (int i = 0; i < style.TextStyles.Count(); ++i) DumpTextStyle(json, style.TextStyles[i]);
  json.EndArray();
  json.Key("paraStyles");
  json.BeginArray();
  for (int i = 0; i < style.ParaStyles.Count(); ++i) DumpParaStyle(json, style.ParaStyles[i]);
  json.EndArray();
  json.Key("listStyles");
  json.BeginArray();
  for (int i = 0; i < style.ListStyles.Count(); ++i) DumpListStyle(json, style.ListStyles[i]);
  json.EndArray();
  json.Key("items");
  json.BeginArray();
  for (int n = 0; n < data.CountItems(); ++n) DumpItem(json, data, n);
  json.EndArray();
  json.EndObject();
}

}  // namespace pagora::cli
