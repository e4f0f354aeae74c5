/*
 * Checks the item layer through its public entry points. CreateItem and RegisterItemType map style
 * numbers to item classes, and each item class answers flag, property, size, trait, copy and
 * plain-text questions on its own. Most tests build items directly with no document, passing null
 * data pointers. They feed items fake images, image lists and controls so that sizes come out as
 * fixed numbers. Style sheets are default-constructed TPGStyle objects, so link and hover answers
 * rest on the styles that default sheet holds or that a test sets. Tags are tested on their own,
 * as values of either an int or a string kind.
 */
#include <gtest/gtest.h>

#include "model/BreakItem.h"
#include "model/BulletItems.h"
#include "model/ControlItem.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "platform/PagoraError.h"
#include "support/FakeGraphics.h"

namespace pagora {
namespace {

using test::FakeControl;
using test::FakeGraphic;
using test::FakeImageList;

// Test-only item class for the registry. Its CreateEmpty returns a TableLikeItem, so an empty
// instance made from one keeps the derived type.
class TableLikeItem : public TPGFullLineItemInfo {
public:
  using TPGFullLineItemInfo::TPGFullLineItemInfo;
  std::unique_ptr<TCustomPGItemInfo> CreateEmpty(TCustomPGData* c) const override {
    return std::make_unique<TableLikeItem>(c);
  }
};
// A second, distinct class with TableLikeItem's behaviour, used only to make a conflicting
// registration.
class OtherItem : public TableLikeItem {
public:
  using TableLikeItem::TableLikeItem;
};

TEST(CreateItem, BuiltInTypesAndTheRegistry) {
  struct Case {
    int styleNo;
    bool created;
  };
  // Every non-negative number here creates an item, up to INT_MAX. Among the negatives only -1,
  // -3, -4, -5, -6 and -10 do, while -2, -7, -8, -9 and -77 return null. Each created item carries
  // the number it was asked for.
  const Case cases[] = {{0, true},   {7, true},   {2147483647, true}, {-1, true},  {-2, false},
                        {-3, true},  {-4, true},  {-5, true},         {-6, true},  {-7, false},
                        {-8, false}, {-9, false}, {-10, true},        {-77, false}};
  for (const Case& c : cases) {
    auto item = CreateItem(c.styleNo, nullptr);
    EXPECT_EQ(item != nullptr, c.created) << c.styleNo;
    if (item) {
      EXPECT_EQ(item->StyleNo, c.styleNo);
    }
  }
  // Spot checks of the concrete classes: 0 gives text, -4 a hotspot and -10 a hot graphic.
  EXPECT_NE(dynamic_cast<TPGTextItemInfo*>(CreateItem(0, nullptr).get()), nullptr);
  EXPECT_NE(dynamic_cast<TPGHotspotItemInfo*>(CreateItem(-4, nullptr).get()), nullptr);
  EXPECT_NE(dynamic_cast<TPGHotGraphicItemInfo*>(CreateItem(-10, nullptr).get()), nullptr);

  // -61 starts unregistered. Registering it twice with the same class is accepted, but binding a
  // different class to it afterwards throws EPagoraError.
  EXPECT_EQ(CreateItem(-61, nullptr), nullptr);
  RegisterItemType<TableLikeItem>(-61);
  RegisterItemType<TableLikeItem>(-61);  // the same pair again is fine
  auto item = CreateItem(-61, nullptr);
  ASSERT_NE(dynamic_cast<TableLikeItem*>(item.get()), nullptr);
  EXPECT_EQ(item->StyleNo, -61);
  EXPECT_THROW(RegisterItemType<OtherItem>(-61), EPagoraError);
  // -9 creates nothing yet still cannot be registered. -3, which CreateItem builds itself, is
  // refused with the message checked below.
  EXPECT_THROW(RegisterItemType<OtherItem>(-9), EPagoraError);
  try {
    RegisterItemType<OtherItem>(-3);
  } catch (const EPagoraError& e) {
    EXPECT_STREQ(e.what(), "Can't register Pagora item type - this StyleNo is already registered");
  }
}

TEST(ItemFlags, TheThreePlacementFlagsExcludeOneAnother) {
  TPGTextItemInfo text;
  // Line break before, continues paragraph and page break before form one placement: setting any
  // of them replaces whichever was set, as the three expectations trace.
  text.SetFlag(pgifLineBreakBefore, true);
  text.SetFlag(pgifContinuesPara, true);
  EXPECT_EQ(text.Flags(), TPGItemFlags{pgifContinuesPara});
  text.SetFlag(pgifPageBreakBefore, true);
  EXPECT_EQ(text.Flags(), TPGItemFlags{pgifPageBreakBefore});
  text.SetFlag(pgifLineBreakBefore, true);
  EXPECT_EQ(text.Flags(), TPGItemFlags{pgifLineBreakBefore});
  // Other flags sit beside the placement flag without clearing it.
  text.SetFlag(pgifUnicode, true);
  EXPECT_TRUE(text.HasFlag(pgifLineBreakBefore));

  // The break item, a full-width item, refuses the line-break flag outright. For the picture, the
  // last placement flag set wins.
  TPGBreakItemInfo line;
  line.SetFlag(pgifLineBreakBefore, true);  // refused for full-width items
  EXPECT_FALSE(line.HasFlag(pgifLineBreakBefore));
  TPGGraphicItemInfo picture;
  picture.SetFlag(pgifContinuesPara, true);
  picture.SetFlag(pgifLineBreakBefore, true);
  EXPECT_EQ(picture.Flags(), TPGItemFlags{pgifLineBreakBefore});
}

TEST(ItemProperties, ByNumberAndKeyword) {
  TPGGraphicItemInfo picture;
  picture.Image = std::make_unique<FakeGraphic>(40, 30);
  // Negative spacing is clamped to 0, yet the setter still reports success.
  EXPECT_TRUE(picture.SetIntProp(pgipSpacing, -5));
  EXPECT_EQ(picture.Spacing(), 0);
  // Keyword lookup yields the same enum the numeric setter takes, and "width" sets ShownWidth.
  EXPECT_TRUE(picture.SetIntProp(*IntPropFromKeyword("width"), 80));
  EXPECT_EQ(picture.ShownWidth, 80);
  // Transparency is stored on the image, not on the item.
  EXPECT_TRUE(picture.SetIntProp(pgipTransparent, 1));
  EXPECT_TRUE(picture.Image->Transparent());
  EXPECT_TRUE(picture.SetStrProp(pgspAlt, "a cat"));
  EXPECT_EQ(picture.Alt, "a cat");
  // A false return means the class does not take that property; pictures do not take
  // pgipResizable.
  EXPECT_FALSE(picture.SetIntProp(pgipResizable, 1));

  TPGGraphicItemInfo jpeg;
  jpeg.Image = std::make_unique<FakeGraphic>(4, 3, "TJPEGImage");
  int v = 0;
  EXPECT_FALSE(jpeg.SetIntProp(pgipTransparent, 1));  // transparency is for bitmaps only
  // Reading the transparent colour also fails for this image kind.
  EXPECT_FALSE(jpeg.GetIntProp(pgipTransparentColor, v));

  TPGTextItemInfo text;
  EXPECT_FALSE(text.SetIntProp(pgipUnremovable, 1));
  // The CR LF pair becomes two spaces, one per character.
  EXPECT_TRUE(text.SetStrProp(pgspHint, "tip\r\nnext"));
  EXPECT_EQ(text.Hint(), "tip  next");  // a hint stays on one line
  EXPECT_FALSE(text.SetStrProp(pgspAlt, "x"));
  // Break items take only the properties that apply to them: Unremovable yes, Spacing no.
  TPGBreakItemInfo line;
  EXPECT_TRUE(line.SetIntProp(pgipUnremovable, 1));
  EXPECT_TRUE(line.Unremovable);
  EXPECT_FALSE(line.SetIntProp(pgipSpacing, 3));

  struct Kw {
    const char* word;
    int number;
  };
  // Keyword numbers run 1 to 12 in this order. Both directions are checked so the table and the
  // reverse map stay in step.
  const Kw ints[] = {{"vshift", 1},      {"vshiftabs", 2},  {"width", 3},        {"height", 4},
                     {"transparent", 5}, {"tmode", 6},      {"tcolor", 7},       {"minheightonpage", 8},
                     {"spacing", 9},     {"resizable", 10}, {"unremovable", 11}, {"nohtmlsize", 12}};
  for (const Kw& k : ints) {
    EXPECT_EQ(static_cast<int>(*IntPropFromKeyword(k.word)), k.number);
    EXPECT_EQ(IntPropKeyword(static_cast<TPGItemIntProp>(k.number)), k.word);
  }
  // Lookup is case sensitive, so "Width" is unknown.
  EXPECT_FALSE(IntPropFromKeyword("Width").has_value());
  // String properties have their own keyword table, where "filename" maps to 3.
  EXPECT_EQ(static_cast<int>(*StrPropFromKeyword("filename")), 3);
}

TEST(ItemSizes, SpacingFramesEveryInlineObject) {
  TPGGraphicItemInfo picture;
  picture.Image = std::make_unique<FakeGraphic>(40, 30);
  // Spacing is added on every side: a 40x30 image with spacing 3 gives 40+2*3 = 46 by 30+2*3 = 36.
  picture.SetSpacing(3);
  EXPECT_EQ(picture.BoxWidth(), 46);
  EXPECT_EQ(picture.BoxHeight(), 36);
  EXPECT_EQ(picture.GetMinWidth(nullptr, nullptr, nullptr), 46);
  // ShownWidth replaces the image's own width in the box: 100+6 = 106.
  picture.ShownWidth = 100;
  EXPECT_EQ(picture.BoxWidth(), 106);
  const TPGDeviceScale printer{96, 96, 600, 600, 0};
  // Scaling from 96 to 600 dpi: 106*600/96 = 662.5, expected as 663.
  EXPECT_EQ(picture.GetMinWidth(&printer, nullptr, nullptr), 663);

  // Bullets get 1 px of spacing per side without any SetSpacing: 16x12 gives 18x14, with a descent
  // of 1.
  FakeImageList images(16, 12, 3);
  TPGBulletItemInfo bullet;
  bullet.ImageList = &images;
  EXPECT_EQ(bullet.BoxWidth(), 18);
  EXPECT_EQ(bullet.BoxHeight(), 14);
  EXPECT_EQ(bullet.BoxDescent(), 1);

  TPGControlItemInfo control;
  control.Control = std::make_unique<FakeControl>(80, 20);
  // Controls also get 1 px per side: 80+2 = 82.
  EXPECT_EQ(control.BoxWidth(), 82);
  EXPECT_EQ(control.GetMinWidth(nullptr, nullptr, nullptr), 82);
  // With WidthPercent set, the minimum width no longer follows the control's 82. Fitting then
  // sizes from the available width: 50% of 400 is 200, less 2 for spacing, giving 198.
  control.WidthPercent = 50;
  EXPECT_EQ(control.GetMinWidth(nullptr, nullptr, nullptr), 20);
  const TPGFitResult fit = control.FitToWidth(400, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(fit.ContentWidth, 198);
  EXPECT_EQ(control.Control->Width(), 80);  // fitting leaves the live control to its viewer
  EXPECT_EQ(fit.Descent, 1);

  TPGTextItemInfo text;
  EXPECT_EQ(text.GetMinWidth(nullptr, nullptr, nullptr), 20);
  // The text minimum of 20 scales with the printer: 20*600/96 = 125.
  EXPECT_EQ(text.GetMinWidth(&printer, nullptr, nullptr), 125);
}

TEST(ItemTraits, WhatEachClassAnswers) {
  FakeImageList images(16, 16, 2);
  TPGStyle sheet;
  TPGTextItemInfo text;
  TPGTextItemInfo link;
  link.StyleNo = 4;
  TPGBreakItemInfo line;
  TPGGraphicItemInfo picture;
  TPGGraphicItemInfo metafile;
  metafile.Image = std::make_unique<FakeGraphic>(10, 10, "TMetafile");
  TPGGraphicItemInfo icon;
  icon.Image = std::make_unique<FakeGraphic>(10, 10, "TIcon");
  TPGHotGraphicItemInfo hotPicture;
  TPGHotspotItemInfo hotspot;
  TPGControlItemInfo control;

  // Trait answers come from the class plus its current state, so some of them flip as fields
  // change below.
  EXPECT_TRUE(line.QueryTrait(pgitFullWidth));
  EXPECT_FALSE(picture.QueryTrait(pgitFullWidth));
  EXPECT_FALSE(line.QueryTrait(pgitReadsPGFLines));
  EXPECT_TRUE(text.QueryTrait(pgitReadsPGFLines));
  // A trait number outside the known set is answered true.
  EXPECT_TRUE(text.QueryTrait(static_cast<TPGItemTrait>(20)));  // unknown questions: yes
  // Validity needs content: an image for pictures, an image list for hotspots and a live control
  // for controls.
  EXPECT_FALSE(picture.QueryTrait(pgitValid));                  // no image
  EXPECT_TRUE(metafile.QueryTrait(pgitValid));
  EXPECT_FALSE(hotspot.QueryTrait(pgitValid));
  hotspot.ImageList = &images;
  EXPECT_TRUE(hotspot.QueryTrait(pgitValid));
  EXPECT_FALSE(control.QueryTrait(pgitValid));
  EXPECT_TRUE(control.QueryTrait(pgitTabNavigable));
  // A control is resizable only while Resizable is set and WidthPercent is 0; setting 20% takes
  // resizing away again.
  EXPECT_FALSE(control.QueryTrait(pgitResizable));
  control.Resizable = true;
  EXPECT_TRUE(control.QueryTrait(pgitResizable));
  control.WidthPercent = 20;
  EXPECT_FALSE(control.QueryTrait(pgitResizable));
  // Metafile images are resizable, icons are not.
  EXPECT_TRUE(metafile.QueryTrait(pgitResizable));
  EXPECT_FALSE(icon.QueryTrait(pgitResizable));
  EXPECT_TRUE(picture.QueryTrait(pgitChangesCanvasFont));
  EXPECT_FALSE(text.QueryTrait(pgitChoosable));
  EXPECT_TRUE(hotspot.QueryTrait(pgitChoosable));

  // Printing via a bitmap is answered per item and image kind: text and icons yes, breaks and
  // metafiles no.
  EXPECT_TRUE(text.QueryStyledTrait(pgstPrintViaBitmap, &sheet));
  EXPECT_FALSE(line.QueryStyledTrait(pgstPrintViaBitmap, &sheet));
  EXPECT_FALSE(metafile.QueryStyledTrait(pgstPrintViaBitmap, &sheet));
  EXPECT_TRUE(icon.QueryStyledTrait(pgstPrintViaBitmap, &sheet));
  // Jump answers come from the style sheet: in a default TPGStyle, text style 4 is a link and
  // style 0 is not. Hot pictures answer yes, plain pictures no.
  EXPECT_FALSE(text.QueryStyledTrait(pgstJump, &sheet));
  EXPECT_TRUE(link.QueryStyledTrait(pgstJump, &sheet));
  EXPECT_TRUE(link.QueryStyledTrait(pgstShowsJumpCursor, &sheet));
  EXPECT_TRUE(hotPicture.QueryStyledTrait(pgstJump, &sheet));
  EXPECT_FALSE(picture.QueryStyledTrait(pgstJump, &sheet));
  // Hotspots are focusable. Controls are focusable only once their live control is created with
  // the last FakeControl argument set to true.
  EXPECT_TRUE(hotspot.QueryStyledTrait(pgstFocusable, &sheet));
  EXPECT_FALSE(control.QueryStyledTrait(pgstFocusable, &sheet));
  control.Control = std::make_unique<FakeControl>(10, 10, true);
  EXPECT_TRUE(control.QueryStyledTrait(pgstFocusable, &sheet));
  EXPECT_FALSE(control.QueryStyledTrait(pgstShowsJumpCursor, &sheet));

  // A paragraph whose default text style is a link makes default-styled text a link.
  TPGTextItemInfo byDefault;
  // kDefaultTextStyleOfPara defers to ParaStyles[ParaNo].DefStyleNo. Setting that to 5 makes the
  // item a jump, so style 5 is a link in the default sheet.
  byDefault.StyleNo = kDefaultTextStyleOfPara;
  byDefault.ParaNo = 1;
  EXPECT_FALSE(byDefault.QueryStyledTrait(pgstJump, &sheet));
  sheet.ParaStyles[1].DefStyleNo = 5;
  EXPECT_TRUE(byDefault.QueryStyledTrait(pgstJump, &sheet));
}

TEST(ItemTraits, HoverSensitivity) {
  TPGStyle sheet;
  TPGHotspotItemInfo hotspot;
  // A hotspot reacts to hover only when its hover image differs from its normal one;
  // ImageIndexFor(true) picks the hover index.
  hotspot.ImageIndex = hotspot.HoverImageIndex = 2;
  EXPECT_FALSE(hotspot.QueryStyledTrait(pgstHoverSensitive, &sheet));
  hotspot.HoverImageIndex = 3;
  EXPECT_TRUE(hotspot.QueryStyledTrait(pgstHoverSensitive, &sheet));
  EXPECT_EQ(hotspot.ImageIndexFor(true), 3);
  EXPECT_EQ(hotspot.ImageIndexFor(false), 2);

  TPGTextItemInfo link;
  link.StyleNo = 4;
  EXPECT_FALSE(link.QueryStyledTrait(pgstHoverSensitive, &sheet));
  // Link text becomes hover sensitive once its text style has a HoverColor; the default sheet
  // gives style 4 none.
  sheet.TextStyles[4].HoverColor = clRed;
  EXPECT_TRUE(link.QueryStyledTrait(pgstHoverSensitive, &sheet));
  TPGTextItemInfo plain;
  sheet.TextStyles[0].HoverColor = clRed;  // not a link: never hover sensitive
  EXPECT_FALSE(plain.QueryStyledTrait(pgstHoverSensitive, &sheet));
}

TEST(CopyItem, CopiesPropertiesTagAndCheckpointIndependently) {
  TPGGraphicItemInfo picture;
  picture.StyleNo = pgsPicture;
  picture.ParaNo = 3;
  picture.SetHint("hint");
  picture.Image = std::make_unique<FakeGraphic>(5, 6);
  picture.ShownHeight = 12;
  picture.SetSpacing(4);
  picture.Tag = TPGTag::Str("http://example.com/");
  // The item owns its checkpoint through a unique_ptr, so a copy needs a checkpoint of its own.
  picture.Checkpoint = std::make_unique<TPGCPInfo>();
  picture.Checkpoint->Name = "here";
  picture.Checkpoint->Persistent = true;

  // Passing true copies the checkpoint, and the copied checkpoint points back to the copy rather
  // than to the source.
  auto copy = CopyItem(picture, nullptr, true);
  auto* p = dynamic_cast<TPGGraphicItemInfo*>(copy.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ParaNo, 3);
  EXPECT_EQ(p->Hint(), "hint");
  EXPECT_EQ(p->ShownHeight, 12);
  EXPECT_EQ(p->Spacing(), 4);
  ASSERT_NE(p->Image, nullptr);
  // The image is duplicated rather than shared, so each item owns one.
  EXPECT_NE(p->Image.get(), picture.Image.get());
  EXPECT_EQ(p->Tag.AsString(), "http://example.com/");
  ASSERT_NE(p->Checkpoint, nullptr);
  EXPECT_EQ(p->Checkpoint->Name, "here");
  EXPECT_TRUE(p->Checkpoint->Persistent);
  EXPECT_EQ(p->Checkpoint->Item, p);

  copy.reset();  // freeing the copy leaves the original's tag intact
  EXPECT_EQ(picture.Tag.AsString(), "http://example.com/");
  // Passing false copies no checkpoint.
  EXPECT_EQ(CopyItem(picture, nullptr, false)->Checkpoint, nullptr);

  FakeImageList images(8, 8, 1);
  TPGHotspotItemInfo hotspot;
  hotspot.ImageList = &images;
  hotspot.HoverImageIndex = 7;
  auto hc = CopyItem(hotspot, nullptr, false);
  auto* h = dynamic_cast<TPGHotspotItemInfo*>(hc.get());
  ASSERT_NE(h, nullptr);
  // Image lists are held by plain pointer, so a copy points to the same list.
  EXPECT_EQ(h->ImageList, &images);  // image lists are shared
  EXPECT_EQ(h->HoverImageIndex, 7);
}

TEST(Tags, KindsAndEquality) {
  // An empty tag equals both an int zero and an empty string. Tags of different kinds differ even
  // when they spell the same value, as "5" and 5 show.
  EXPECT_EQ(TPGTag(), TPGTag::Int(0));
  EXPECT_EQ(TPGTag(), TPGTag::Str(""));
  EXPECT_EQ(TPGTag::Int(5), TPGTag::Int(5));
  EXPECT_FALSE(TPGTag::Int(5) == TPGTag::Int(6));
  EXPECT_EQ(TPGTag::Str("a"), TPGTag::Str("a"));
  EXPECT_FALSE(TPGTag::Str("a") == TPGTag::Str("b"));
  EXPECT_FALSE(TPGTag::Str("5") == TPGTag::Int(5));
  TPGTag s = TPGTag::Str("x");
  // A copied string tag gets its own buffer, as the differing data pointers show.
  TPGTag copy = s;
  EXPECT_NE(copy.AsString().data(), s.AsString().data());
  // A string tag read as an int yields 0.
  EXPECT_EQ(TPGTag::Str("x").AsInt(), 0);
}

TEST(ItemText, BreaksExportAsALineOfDashesOrEquals) {
  TPGBreakItemInfo thin;
  // A break's text is a run of '-' as long as the first argument; a length of 0 still gives one
  // character.
  EXPECT_EQ(thin.AsText(5, nullptr, "", "", false, false), "-----");
  EXPECT_EQ(thin.AsText(0, nullptr, "", "", false, false), "-");
  TPGBreakItemInfo thick;
  // Width 2 switches the character to '='.
  thick.Width = 2;
  EXPECT_EQ(thick.AsText(5, nullptr, "", "", false, false), "=====");
  // Pictures have no text form and export as an empty string.
  TPGGraphicItemInfo picture;
  EXPECT_EQ(picture.AsText(5, nullptr, "", "", false, false), "");
}

}  // namespace
}  // namespace pagora
