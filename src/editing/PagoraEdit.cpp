// The editor control: properties, the edit protocol, and the operations actions call.
#include "editing/PagoraEdit.h"

#include <algorithm>
#include <utility>

#include "graphics/Graphic.h"
#include "model/BreakItem.h"
#include "model/BulletItems.h"
#include "model/ControlItem.h"
#include "model/PictureItems.h"
#include "platform/EmbeddedControl.h"
#include "platform/FileIO.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"

namespace pagora {

namespace {
// The error text from ReadFileBytes is dropped, so callers only learn success or failure.
bool ReadWholeFile(const std::string& fileName, std::string& bytes) {
  std::string error;
  return ReadFileBytes(fileName, bytes, error);
}
}  // namespace

// The default factory makes a TPGEditPGData, which the constructor below requires.
TCustomPagoraEdit::TCustomPagoraEdit()
    : TCustomPagoraEdit([](TCustomPagora& control) { return std::make_unique<TPGEditPGData>(control); }) {}

TCustomPagoraEdit::TCustomPagoraEdit(const TPGDataFactory& makeData) : TCustomPagora(makeData) {
  // A factory may build any document type; one that is not a TPGEditPGData is refused by an
  // exception, since the editor's methods work through EditData.
  if (!dynamic_cast<TPGEditPGData*>(&PGData())) throw EPagoraError("The document must be an editor's document");
  Cursor = kCursorIBeam;
  TabNavigation = pgtnNone;
  // Links do not react to the mouse while the text is being edited.
  OwnerFlags.Exclude(pgofHypertext);
  TPGEditPGData& data = EditData();
  // Runs when the engine moves the caret. The visible caret is placed in this order: the cell
  // editor's when one is open; none when read-only with pgoHideReadOnlyCaret; the IME composition
  // caret while composing; otherwise the engine's caret rectangle. Without a host, no caret is
  // placed.
  data.OnCaretMove = [this] {
    // While a cell is edited in place, the caret is that editor's: it follows the layout
    // this editor just made (a resize, a scroll, a table laid out anew).
    if (inplace_) {
      PlaceInnermostCaret();
    } else if (Host()) {
      if (readOnly_ && EditorOptions().Contains(pgoHideReadOnlyCaret)) RemoveCaret();
      else if (!composition_.empty()) PlaceCompositionCaret();
      else PlaceCaret(EditData().CaretRect());
    }
    // A selection made by keys or a command is offered once it settles, by the editor the
    // window holds (a cell editor has no timers of its own).
    if (!Selecting() && EditData().HasSelection()) OutermostEditor().SelectionSettling();
    // Events are reported with the editor that owns the document as sender, not with a cell
    // editor.
    if (OnCaretMove) OnCaretMove(DocumentOwnerEditor());
  };
  // Each engine change repaints the changed rows, sets Modified and raises OnChange.
  data.OnChange = [this] { EngineChanged(); };
  // A new layout without a change (a cell editor opened or closed) is painted again whole.
  data.OnLaidOut = [this] {
    if (Host()) Host()->InvalidateAll();
  };
  // Requests to show a place go to the document owner, which walks the place's path down to the
  // editor holding it.
  data.OnShowPlace = [this](const TPGPlace& place) { DocumentOwnerEditor().ShowPlace(place); };
  data.OnCurTextStyleChanged = [this] {
    // The style-changed events fire only while a style sheet is attached.
    if (OnCurTextStyleChanged && Style) OnCurTextStyleChanged(DocumentOwnerEditor());
  };
  data.OnCurParaStyleChanged = [this] {
    if (OnCurParaStyleChanged && Style) OnCurParaStyleChanged(DocumentOwnerEditor());
  };
}

TCustomPagoraEdit::~TCustomPagoraEdit() {
  // Any open cell editor is closed first, while the handlers below still exist.
  CloseInplaceEditor(true);
  // Nothing is reported while the control goes.
  OnChange = nullptr;
  OnChanging = nullptr;
  OnCurTextStyleChanged = nullptr;
  OnCurParaStyleChanged = nullptr;
  OnCaretMove = nullptr;
}

TPagoraEdit::TPagoraEdit() = default;

// ---------------------------------------------------------------- properties

void TCustomPagoraEdit::SetEditorOptions(TPGEditorOptions options) {
  // Only this editor's document takes the options; the caret is refreshed because options such as
  // pgoHideReadOnlyCaret change how it shows.
  EditData().EditorOptions = options;
  EditData().UpdateCaret(false, true);
}

void TCustomPagoraEdit::SetReadOnly(bool on) {
  // Nothing happens when the value is unchanged; otherwise hypertext becomes active with
  // read-only, and the caret is refreshed in the innermost editor, where it is.
  if (on == readOnly_) return;
  readOnly_ = on;
  SetHypertextActive(on);
  InnermostEditor().EditData().UpdateCaret(false, true);
}

void TCustomPagoraEdit::SetUndoGroupMode(TPGUndoGroupMode mode) {
  EditData().SetUndoGroupMode(mode);
  // Passed down recursively, so a cell editor groups undo steps the same way as its host.
  if (TCustomPagoraEdit* inplace = InplaceEditor()) inplace->SetUndoGroupMode(mode);
}

void TCustomPagoraEdit::SetTabNavigation(TPGTabNavigationType navigation) {
  // Editors accept only pgtnNone; any other value throws before anything is stored.
  if (navigation != pgtnNone) throw EPagoraError(msg::NotSupportedInEditor);
  TabNavigation = navigation;
}

// ---------------------------------------------------------------- the edit protocol

bool TCustomPagoraEdit::CanEditNow(bool /*ignoreResizing*/) {
  // Editing needs a writable editor and a style sheet, and OnChanging may still veto by clearing
  // can. A refusal beeps and returns false. A go-ahead ensures the document has its minimum
  // content and turns hypertext off; the insert, delete and change methods call this before
  // touching the document.
  bool can = !readOnly_ && Style != nullptr;
  if (can && OnChanging) OnChanging(DocumentOwnerEditor(), can);
  if (!can) {
    Beep();
    return false;
  }
  EditData().EnsureDocumentNotEmpty();
  SetHypertextActive(false);
  return true;
}

void TCustomPagoraEdit::EngineChanged() {
  // What the reformat changed is painted again; nothing else is.
  int top = 0, bottom = 0;
  // The engine reports and resets the range of rows its reformat touched, and only those rows are
  // invalidated.
  EditData().TakeChangedRows(top, bottom);
  InvalidateDocumentRows(top, bottom);
  Modified = true;
  if (OnChange && Style) OnChange(DocumentOwnerEditor());
}

void TCustomPagoraEdit::DocumentChanged(bool clearRedo) {
  // Edits that start a new branch of history clear the redo stack before the change is reported.
  if (clearRedo) EditData().RedoStack.Clear();
  EngineChanged();
}

// ---------------------------------------------------------------- inserting

bool TCustomPagoraEdit::AddItemAtCaret(std::string name, std::unique_ptr<TCustomPGItemInfo> item) {
  // Inserts go to the innermost editor, so an item added while a cell is edited lands in the cell.
  // A null item or a refused edit returns false without touching the document.
  TCustomPagoraEdit& e = InnermostEditor();
  if (!item || !e.CanEditNow()) return false;
  return e.EditData().InsertItemAtCaret(std::move(item), std::move(name));
}

bool TCustomPagoraEdit::AddBreakAtCaret(int width, std::uint8_t style, TColor color) {
  auto item = std::make_unique<TPGBreakItemInfo>(&EditData());
  // Width is clamped to fit the byte field: 300 becomes 255 and -4 becomes 0.
  item->Width = static_cast<std::uint8_t>(std::clamp(width, 0, 255));
  item->Style = style;
  item->Color = color;
  return AddItemAtCaret(std::string(), std::move(item));
}

bool TCustomPagoraEdit::AddPictureAtCaret(std::string name, std::unique_ptr<TGraphic> graphic, TPGVAlign vAlign) {
  // A missing graphic fails before any item is made; the same holds for the hot picture and
  // control variants below.
  if (!graphic) return false;
  auto item = std::make_unique<TPGGraphicItemInfo>(&EditData());
  item->Image = std::move(graphic);
  item->VAlign = vAlign;
  return AddItemAtCaret(std::move(name), std::move(item));
}

bool TCustomPagoraEdit::AddHotPictureAtCaret(std::string name, std::unique_ptr<TGraphic> graphic, TPGVAlign vAlign) {
  if (!graphic) return false;
  auto item = std::make_unique<TPGHotGraphicItemInfo>(&EditData());
  item->Image = std::move(graphic);
  item->VAlign = vAlign;
  return AddItemAtCaret(std::move(name), std::move(item));
}

bool TCustomPagoraEdit::AddBulletAtCaret(std::string name, int imageIndex, TPGImageList* imageList) {
  auto item = std::make_unique<TPGBulletItemInfo>(&EditData());
  item->ImageIndex = imageIndex;
  item->ImageList = imageList;
  return AddItemAtCaret(std::move(name), std::move(item));
}

bool TCustomPagoraEdit::AddHotspotAtCaret(std::string name, int imageIndex, int hotImageIndex,
                                          TPGImageList* imageList) {
  auto item = std::make_unique<TPGHotspotItemInfo>(&EditData());
  item->ImageIndex = imageIndex;
  item->HoverImageIndex = hotImageIndex;
  item->ImageList = imageList;
  return AddItemAtCaret(std::move(name), std::move(item));
}

bool TCustomPagoraEdit::AddControlAtCaret(std::string name, std::unique_ptr<IEmbeddedControl> control,
                                          TPGVAlign vAlign) {
  if (!control) return false;
  auto item = std::make_unique<TPGControlItemInfo>(&EditData());
  item->Control = std::move(control);
  item->VAlign = vAlign;
  return AddItemAtCaret(std::move(name), std::move(item));
}

void TCustomPagoraEdit::InputLanguageChanged(TFontCharset charset) {
  // Acts only with pgoAutoSwitchLang and a style sheet, and only when the active style is valid,
  // not Unicode, and in another character set.
  if (!EditorOptions().Contains(pgoAutoSwitchLang) || !Style) return;
  TPGEditPGData& data = InnermostEditor().EditData();
  const int active = data.ActiveTextStyleNo();
  if (!Style->TextStyles.IsValidIndex(active) || Style->TextStyles[active].Unicode) return;
  if (Style->TextStyles[active].Charset == charset) return;
  // An existing variant of the active style in that character set is reused. Otherwise a copy is
  // appended, marked non-standard, and used by the index it was given as the last style.
  int variant = Style->TextStyles.FindCharsetVariant(active, charset);
  if (variant < 0) {
    TFontInfo& added = Style->TextStyles.Add();
    added.Assign(Style->TextStyles[active]);
    added.Charset = charset;
    added.Standard = false;
    variant = Style->TextStyles.Count() - 1;
  }
  data.SetActiveTextStyleNo(variant);
}

void TCustomPagoraEdit::PrepareForUnicode(std::u16string_view text) {
  const TPGStyle* sheet = Style;
  // Nothing changes without a style sheet, when the active style is invalid or already Unicode, or
  // when DefUnicodeStyle is not a valid index.
  if (!sheet) return;
  TPGEditPGData& data = EditData();
  const int active = data.ActiveTextStyleNo();
  if (!sheet->TextStyles.IsValidIndex(active) || sheet->TextStyles[active].Unicode) return;
  if (!sheet->TextStyles.IsValidIndex(sheet->DefUnicodeStyle)) return;
  // Only text the active style's code page cannot hold moves to the Unicode style.
  const TPGCodePage codePage = data.StyleCodePage(active);
  // The text is converted to the active code page and back; if it returns unchanged, the code page
  // holds it and the active style stays.
  if (CodePageToUTF16(codePage, UTF16ToCodePage(codePage, text)) == text) return;
  data.SetActiveTextStyleNo(sheet->DefUnicodeStyle);
}

bool TCustomPagoraEdit::InsertPlainText(std::string_view text, bool caretBefore) {
  // The bytes are decoded through CP_ACP to UTF-16 and then go the wide path.
  return InsertPlainTextW(CodePageToUTF16(CP_ACP, text), caretBefore);
}

bool TCustomPagoraEdit::InsertPlainTextW(std::u16string_view text, bool caretBefore) {
  TCustomPagoraEdit& e = InnermostEditor();
  if (!e.CanEditNow()) return false;
  // The style is chosen before the insert, so the new text is stored in the Unicode style when its
  // code page cannot hold the text.
  e.PrepareForUnicode(text);
  return e.EditData().InsertTextAtCaretW(text, caretBefore);
}

bool TCustomPagoraEdit::AddTaggedText(std::u16string_view text, TPGTag tag) {
  TCustomPagoraEdit& e = InnermostEditor();
  if (!e.CanEditNow()) return false;
  e.PrepareForUnicode(text);
  TPGEditPGData& data = e.EditData();
  const int style = data.ActiveTextStyleNo();
  // One new text item of the active style carries the tag, and the text is cleaned before it is
  // stored.
  auto item = CreateItem(style, &data);
  item->Tag = std::move(tag);
  std::u16string clean;
  // Tabs become SpacesInTab spaces (at least one, or 8 without a sheet), and other characters
  // below 0x20 are dropped: u"a\tb\n" with SpacesInTab 4 gives u"a    b".
  for (char16_t c : text) {
    if (c == u'\t') clean.append(static_cast<std::size_t>(Style ? std::max<int>(Style->SpacesInTab, 1) : 8), u' ');
    else if (c >= 0x20) clean += c;
  }
  std::string stored;
  // Unicode styles store the raw UTF-16 bytes with the item flagged pgifUnicode; other styles
  // store the text in the style's code page.
  if (Style && Style->TextStyles.IsValidIndex(style) && Style->TextStyles[style].Unicode) {
    item->SetFlag(pgifUnicode, true);
    stored = BytesFromU16(clean);
  } else {
    stored = UTF16ToCodePage(data.StyleCodePage(style), clean);
  }
  return data.InsertItemAtCaret(std::move(item), std::move(stored));
}

bool TCustomPagoraEdit::LoadTextFileAtCaret(const std::string& fileName) {
  TCustomPagoraEdit& e = InnermostEditor();
  if (!e.CanEditNow()) return false;
  return e.EditData().InsertTextFileAtCaret(fileName);
}

bool TCustomPagoraEdit::LoadTextFileAtCaretW(const std::string& fileName) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return false;
  // Looks for a byte order mark: FF FE means little-endian and FE FF means big-endian, and either
  // is skipped. Without a mark, the bytes are read as little-endian.
  std::size_t start = 0;
  bool swap = false;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    start = 2;
  } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
             static_cast<unsigned char>(bytes[1]) == 0xFF) {
    start = 2;
    swap = true;
  }
  std::u16string text;
  text.reserve((bytes.size() - start) / 2);
  // Reads two bytes at a time, so an odd trailing byte is ignored. For example, 41 00 gives u'A',
  // and after FE FF, 00 41 gives u'A'.
  for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    text += static_cast<char16_t>(swap ? (a << 8) | b : (b << 8) | a);
  }
  // CanEditNow runs inside InsertPlainTextW, only after the file has been read.
  return InsertPlainTextW(text);
}

bool TCustomPagoraEdit::LoadPGFAtCaret(std::string_view stream) {
  TCustomPagoraEdit& e = InnermostEditor();
  if (!e.CanEditNow()) return false;
  return e.EditData().InsertPGFAtCaret(stream);
}

bool TCustomPagoraEdit::LoadPGFFileAtCaret(const std::string& fileName) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return false;
  return LoadPGFAtCaret(bytes);
}

bool TCustomPagoraEdit::LoadRTFAtCaret(std::string_view stream) {
  TCustomPagoraEdit& e = InnermostEditor();
  // RTF goes through the RTFInserter hook; without one, RTF loading returns false.
  if (!RTFInserter || !e.CanEditNow()) return false;
  return RTFInserter(e, stream);
}

bool TCustomPagoraEdit::LoadRTFFileAtCaret(const std::string& fileName) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return false;
  return LoadRTFAtCaret(bytes);
}

bool TCustomPagoraEdit::AddPageBreakAtCaret() {
  // Page breaks go only into this editor's own document, so they are refused with a beep while a
  // cell editor is open; the same holds for removal below.
  if (InplaceEditor()) {
    Beep();
    return false;
  }
  return CanEditNow() && EditData().InsertPageBreakAtCaret();
}

bool TCustomPagoraEdit::RemovePageBreakAtCaret() {
  if (InplaceEditor()) {
    Beep();
    return false;
  }
  return CanEditNow() && EditData().RemovePageBreakAtCaret();
}

// ---------------------------------------------------------------- deleting

void TCustomPagoraEdit::DeleteSelected() {
  TCustomPagoraEdit& e = InnermostEditor();
  // Without a selection, nothing happens and no beep sounds, because CanEditNow is not reached.
  if (!e.EditData().HasSelection() || !e.CanEditNow()) return;
  e.EditData().DeleteSelectedContent();
}

void TCustomPagoraEdit::CutSelection() {
  TCustomPagoraEdit& e = InnermostEditor();
  if (!e.EditData().HasSelection() || !e.CanEditNow()) return;
  // Content is deleted only when the copy succeeded, so a failed copy loses nothing.
  if (e.CopySelection()) e.EditData().DeleteSelectedContent();
}

// ---------------------------------------------------------------- undo and redo

void TCustomPagoraEdit::UndoLastGroup() {
  // One history for the whole document: the outermost editor undoes, with the editors
  // inside it closed (the step may take their cells away) and opened again where it was.
  if (TCustomPagoraEdit& outer = DocumentOwnerEditor(); &outer != this) {
    outer.UndoLastGroup();
    return;
  }
  if (readOnly_) {
    Beep();
    return;
  }
  const TPGPlace from = InnermostEditor().EditData().Cursor().Place();
  CloseInplaceEditor();
  // A beep sounds when there is no step to undo or when the step fails.
  if (!EditData().CanUndo() || !EditData().Undo(&from)) Beep();
}

void TCustomPagoraEdit::RedoLastGroup() {
  // Redo takes the same route as undo: it is forwarded to the document owner, refused when
  // read-only, and cell editors are closed after their place is saved.
  if (TCustomPagoraEdit& outer = DocumentOwnerEditor(); &outer != this) {
    outer.RedoLastGroup();
    return;
  }
  if (readOnly_) {
    Beep();
    return;
  }
  const TPGPlace from = InnermostEditor().EditData().Cursor().Place();
  CloseInplaceEditor();
  if (!EditData().CanRedo() || !EditData().Redo(&from)) Beep();
}

void TCustomPagoraEdit::ShowPlace(const TPGPlace& place) {
  // Walks the place's document path from this editor, opening each step's sub-document for
  // editing. A step whose item number is out of range stops silently. A step whose sub-document
  // does not open as an editor puts the caret before that item instead.
  TCustomPagoraEdit* editor = this;
  for (const TPGPathStep& step : place.Document.Steps()) {
    TPGEditPGData& d = editor->EditData();
    if (step.ItemNo < 0 || step.ItemNo >= d.CountItems()) return;
    auto* inner =
        dynamic_cast<TCustomPagoraEdit*>(d.MutableItemAt(step.ItemNo).EditSubDocument(*editor, step.SubDocument));
    if (!inner) {
      d.SetCaret(step.ItemNo, 0);
      d.UpdateCaret();
      return;
    }
    editor = inner;
  }
  TPGEditPGData& d = editor->EditData();
  // Anchor and caret are set in the editor reached at the end of the path.
  d.SetSelection(place.Anchor.Item, place.Anchor.Offset, place.Caret.Item, place.Caret.Offset);
  d.UpdateCaret();
}

bool TCustomPagoraEdit::UndoAvailable() const {
  // Available when either the open cell editor or this document has a step.
  if (const TCustomPagoraEdit* inplace = InplaceEditor(); inplace && inplace->UndoAvailable()) return true;
  return EditData().CanUndo();
}

bool TCustomPagoraEdit::RedoAvailable() const {
  if (const TCustomPagoraEdit* inplace = InplaceEditor(); inplace && inplace->RedoAvailable()) return true;
  return EditData().CanRedo();
}

void TCustomPagoraEdit::ClearUndoHistory() {
  // The cell editor's history is cleared before this document's.
  if (TCustomPagoraEdit* inplace = InplaceEditor()) inplace->ClearUndoHistory();
  EditData().ClearUndoHistory();
}

// ---------------------------------------------------------------- styles

void TCustomPagoraEdit::SetParaStyleOfSelection(int paraNo) {
  TCustomPagoraEdit& e = InnermostEditor();
  if (!e.CanEditNow()) return;
  e.EditData().SetSelectedParaStyle(paraNo);
}

void TCustomPagoraEdit::ConvertTextStyleOfSelection(int userData) {
  TCustomPagoraEdit& e = InnermostEditor();
  if (!OnStyleConversion || !e.CanEditNow()) return;
  // When the item at the caret takes the styling itself, the usual conversion of the selection is
  // skipped.
  if (e.ItemAtCaretStyles(TPGSelectionStyling::TextStyleConversion, userData)) return;
  TCustomPagoraEdit& sender = DocumentOwnerEditor();
  // Each style number in the selection is offered to OnStyleConversion, with the document owner as
  // sender. The handler may replace the number, and a number it leaves alone stays.
  e.EditData().ConvertSelectedTextStyle([&](int styleNo, bool appliedToText) {
    int newStyle = styleNo;
    OnStyleConversion(sender, styleNo, userData, appliedToText, newStyle);
    return newStyle;
  });
}

void TCustomPagoraEdit::ConvertParaStyleOfSelection(int userData) {
  TCustomPagoraEdit& e = InnermostEditor();
  if (!OnParaStyleConversion || !e.CanEditNow()) return;
  if (e.ItemAtCaretStyles(TPGSelectionStyling::ParaStyleConversion, userData)) return;
  TCustomPagoraEdit& sender = DocumentOwnerEditor();
  e.EditData().ConvertSelectedParaStyle([&](int paraNo) {
    int newPara = paraNo;
    // Paragraph conversion always reports appliedToText as true.
    OnParaStyleConversion(sender, paraNo, userData, true, newPara);
    return newPara;
  });
}

// ---------------------------------------------------------------- lists

bool TCustomPagoraEdit::ApplyListStyle(int listStyle, int level, int restartValue, bool restart) {
  TCustomPagoraEdit& e = InnermostEditor();
  return e.CanEditNow() && e.EditData().ApplyListToSelection(listStyle, level, restartValue, restart);
}

bool TCustomPagoraEdit::RemoveLists() {
  TCustomPagoraEdit& e = InnermostEditor();
  return e.CanEditNow() && e.EditData().RemoveListsFromSelection();
}

bool TCustomPagoraEdit::ChangeListLevels(int delta) {
  TCustomPagoraEdit& e = InnermostEditor();
  return e.CanEditNow() && e.EditData().ChangeListLevels(delta);
}

// ---------------------------------------------------------------- items

bool TCustomPagoraEdit::ChangeItemTag(int itemNo, TPGTag tag) {
  TCustomPagoraEdit& e = InnermostEditor();
  TPGEditPGData& data = e.EditData();
  if (itemNo < 0 || itemNo >= data.CountItems() || !e.CanEditNow()) return false;
  // The tag change runs as one undoable operation of kind pgukTag.
  return data.RunOperation(pgukTag, [&] {
    data.DoSetTag(itemNo, std::move(tag));
    return true;
  });
}

bool TCustomPagoraEdit::ChangeItemText(int itemNo, std::u16string_view text) {
  TCustomPagoraEdit& e = InnermostEditor();
  TPGEditPGData& data = e.EditData();
  if (itemNo < 0 || itemNo >= data.CountItems() || !e.CanEditNow()) return false;
  // The text is normalised and then stored in the form the item uses: UTF-8 for non-text items,
  // UTF-16 bytes for Unicode text, otherwise the code page of the item's effective style.
  std::u16string clean(text);
  TCustomPGData::NormalizeTextUTF16(clean);
  const TCustomPGItemInfo& item = data.ItemAt(itemNo);
  std::string stored = !item.IsText() ? UTF16ToUTF8(clean)
                       : item.HasFlag(pgifUnicode)
                           ? BytesFromU16(clean)
                           : UTF16ToCodePage(data.StyleCodePage(data.EffectiveStyleOf(itemNo)), clean);
  const TPGItemPosition anchor = data.SelectionAnchor(), caret = data.Caret();
  return data.RunOperation(pgukModifyItem, [&] {
    data.DoChangeText(itemNo, std::move(stored));
    // The selection stays, within the text's new length.
    data.SetSelection(anchor.Item, anchor.Offset, caret.Item, caret.Offset);
    return true;
  });
}

bool TCustomPagoraEdit::ChangeItemIntProperty(int itemNo, TPGItemIntProp prop, int value) {
  TCustomPagoraEdit& e = InnermostEditor();
  TPGEditPGData& data = e.EditData();
  if (itemNo < 0 || itemNo >= data.CountItems()) return false;
  int old = 0;
  // An item that cannot report the property throws rather than returning false; so does a copy
  // that cannot take the new value.
  if (!data.GetIntProp(itemNo, prop, old)) throw EPagoraError(msg::CantGetSetInfo);
  // Setting the value the item already has is no edit: it returns false and records no history
  // step.
  if (old == value || !e.CanEditNow()) return false;
  // A changed copy replaces the item, so that undo puts the original back whole.
  std::unique_ptr<TCustomPGItemInfo> copy = CopyItem(data.ItemAt(itemNo), &data, true);
  if (!copy->SetIntProp(prop, value)) throw EPagoraError(msg::CantGetSetInfo);
  // The item's own text is carried into the replacement.
  return e.ReplaceItem(itemNo, std::move(copy), data.TextOf(itemNo));
}

bool TCustomPagoraEdit::ReplaceItem(int itemNo, std::unique_ptr<TCustomPGItemInfo> item, std::string text) {
  TPGEditPGData& data = EditData();
  // The replacement takes the old item's style number, paragraph and flags, plus a copy of its
  // checkpoint when it has none of its own.
  const TPGItemProps props = data.PropsOf(itemNo);
  item->StyleNo = data.ItemAt(itemNo).StyleNo;
  item->ParaNo = props.ParaNo;
  item->SetFlags(props.Flags);
  if (!item->Checkpoint && data.ItemAt(itemNo).Checkpoint) {
    item->Checkpoint = std::make_unique<TPGCPInfo>();
    item->Checkpoint->CopyFrom(*data.ItemAt(itemNo).Checkpoint);
  }
  const TPGItemPosition caret = data.Caret();
  // Deletion and insertion inside one operation make a single undo step, and the caret is set back
  // to its old item and offset.
  return data.RunOperation(pgukModifyItem, [&] {
    data.DoDeleteItems(itemNo, 1);
    std::vector<TPGItemEntry> entries(1);
    entries[0].Item = std::move(item);
    entries[0].Text = std::move(text);
    data.DoInsertItems(itemNo, std::move(entries));
    data.SetCaret(caret.Item, caret.Offset);
    return true;
  });
}

bool TCustomPagoraEdit::ChangeBreakItem(int itemNo, int width, std::uint8_t style, TColor color, TPGTag tag) {
  TCustomPagoraEdit& e = InnermostEditor();
  TPGEditPGData& data = e.EditData();
  if (itemNo < 0 || itemNo >= data.CountItems()) return false;
  // The item must already be a break; any other item throws.
  if (!dynamic_cast<const TPGBreakItemInfo*>(&data.ItemAt(itemNo))) throw EPagoraError(msg::CantGetSetInfo);
  if (!e.CanEditNow()) return false;
  auto item = std::make_unique<TPGBreakItemInfo>(&data);
  item->Width = static_cast<std::uint8_t>(std::clamp(width, 0, 255));
  item->Style = style;
  item->Color = color;
  item->Tag = std::move(tag);
  return e.ReplaceItem(itemNo, std::move(item), std::string());
}

bool TCustomPagoraEdit::ChangePictureItem(int itemNo, std::string name, std::unique_ptr<TGraphic> graphic,
                                          TPGVAlign vAlign, TPGTag tag) {
  TCustomPagoraEdit& e = InnermostEditor();
  TPGEditPGData& data = e.EditData();
  if (itemNo < 0 || itemNo >= data.CountItems()) return false;
  const auto* old = dynamic_cast<const TPGGraphicItemInfo*>(&data.ItemAt(itemNo));
  // Only a picture item with a new graphic can be changed; anything else throws.
  if (!old || !graphic) throw EPagoraError(msg::CantGetSetInfo);
  if (!e.CanEditNow()) return false;
  std::unique_ptr<TCustomPGItemInfo> copy = CopyItem(*old, &data, true);
  auto& picture = static_cast<TPGGraphicItemInfo&>(*copy);
  picture.Image = std::move(graphic);
  picture.VAlign = vAlign;
  picture.Tag = std::move(tag);
  // name becomes the text of the replacement item.
  return e.ReplaceItem(itemNo, std::move(copy), std::move(name));
}

bool TCustomPagoraEdit::MakePictureHot(int itemNo) {
  TCustomPagoraEdit& e = InnermostEditor();
  TPGEditPGData& data = e.EditData();
  // Only plain pictures (pgsPicture) become hot; any other item returns false without throwing.
  if (itemNo < 0 || itemNo >= data.CountItems() || data.ItemAt(itemNo).StyleNo != pgsPicture) return false;
  if (!e.CanEditNow()) return false;
  const auto& old = static_cast<const TPGGraphicItemInfo&>(data.ItemAt(itemNo));
  auto item = std::make_unique<TPGHotGraphicItemInfo>(&data);
  item->CopyPropertiesFrom(old);
  // The image is cloned rather than moved, since the old item is only read here.
  item->Image = old.Image ? old.Image->Clone() : nullptr;
  item->Tag = old.Tag;
  return e.ReplaceItem(itemNo, std::move(item), data.TextOf(itemNo));
}

bool TCustomPagoraEdit::MakeHotPicturePlain(int itemNo) {
  TCustomPagoraEdit& e = InnermostEditor();
  TPGEditPGData& data = e.EditData();
  // The reverse case: only pgsHotPicture items become plain pictures.
  if (itemNo < 0 || itemNo >= data.CountItems() || data.ItemAt(itemNo).StyleNo != pgsHotPicture) return false;
  if (!e.CanEditNow()) return false;
  const auto& old = static_cast<const TPGGraphicItemInfo&>(data.ItemAt(itemNo));
  auto item = std::make_unique<TPGGraphicItemInfo>(&data);
  item->CopyPropertiesFrom(old);
  item->Image = old.Image ? old.Image->Clone() : nullptr;
  item->Tag = old.Tag;
  return e.ReplaceItem(itemNo, std::move(item), data.TextOf(itemNo));
}

// ---------------------------------------------------------------- the editor chain

TCustomPagoraEdit& TCustomPagoraEdit::InnermostEditor() {
  // Follows InplaceEditor links down to the editor where editing happens; this is the editor
  // itself when no cell is open.
  TCustomPagoraEdit* e = this;
  while (TCustomPagoraEdit* inner = e->InplaceEditor()) e = inner;
  return *e;
}

TCustomPagoraEdit& TCustomPagoraEdit::OutermostEditor() {
  // Follows HostEditor links up to the editor that has no host.
  TCustomPagoraEdit* e = this;
  while (TCustomPagoraEdit* outer = e->HostEditor()) e = outer;
  return *e;
}

bool TCustomPagoraEdit::FindCaretItemOfClass(const std::function<bool(const TCustomPGItemInfo&)>& isClass,
                                             TCustomPagoraEdit*& editor, int& itemNo) {
  editor = nullptr;
  itemNo = -1;
  // Walks from the outermost editor inward. Each level whose caret item passes isClass overwrites
  // the result, so the innermost match wins; caret items out of range are skipped.
  for (TCustomPagoraEdit* e = &OutermostEditor(); e; e = e->InplaceEditor()) {
    const TPGEditPGData& data = e->EditData();
    const int item = data.Caret().Item;
    if (item >= 0 && item < data.CountItems() && isClass(data.ItemAt(item))) {
      editor = e;
      itemNo = item;
    }
  }
  return editor != nullptr;
}

void TCustomPagoraEdit::CopyEditorEvents(const TCustomPagoraEdit& source) {
  // Copies only the handlers; the source keeps its own.
  OnStyleConversion = source.OnStyleConversion;
  OnParaStyleConversion = source.OnParaStyleConversion;
  OnChange = source.OnChange;
  OnChanging = source.OnChanging;
  OnPaste = source.OnPaste;
  OnCaretGetOut = source.OnCaretGetOut;
  OnCurTextStyleChanged = source.OnCurTextStyleChanged;
  OnCurParaStyleChanged = source.OnCurParaStyleChanged;
  OnCaretMove = source.OnCaretMove;
  OnDropFiles = source.OnDropFiles;
}

// ---------------------------------------------------------------- selection

void TCustomPagoraEdit::Deselect() {
  // Deselect and SelectAll act in the cell editor when one is open.
  if (TCustomPagoraEdit* inplace = InplaceEditor()) return inplace->Deselect();
  ForgetChosenSubDocument();
  TPGEditPGData& data = EditData();
  // Setting the caret to its own position collapses the selection onto it.
  data.SetCaret(data.Caret().Item, data.Caret().Offset);
  data.UpdateCaret(false, true);
  if (Host()) Host()->InvalidateAll();
}

void TCustomPagoraEdit::SelectAll() {
  if (TCustomPagoraEdit* inplace = InplaceEditor()) return inplace->SelectAll();
  ForgetChosenSubDocument();
  TPGEditPGData& data = EditData();
  // An empty document is left as it is.
  if (data.CountItems() == 0) return;
  data.SelectAllItems();
  data.UpdateCaret(false, true);
  if (Host()) Host()->InvalidateAll();
}

void TCustomPagoraEdit::SelectRange(int firstItem, int firstOffset, int lastItem, int lastOffset) {
  // Items of this document: a cell being edited gives way.
  CloseInplaceEditor();
  ForgetChosenSubDocument();
  TPGEditPGData& data = EditData();
  if (data.CountItems() == 0) return;
  data.SetSelection(firstItem, firstOffset, lastItem, lastOffset);
  data.UpdateCaret(true, false);
  if (Host()) Host()->InvalidateAll();
}

void TCustomPagoraEdit::SelectionChanged() {
  TCustomPagora::SelectionChanged();
  // The mouse selected in drawing items: the engine's selection follows, with the caret at
  // its moving end.
  TPGEditPGData& data = EditData();
  // -1 marks a missing bound. If either end is missing or cannot be mapped from drawing items to
  // item positions, the engine's selection stays as it was.
  int ad = -1, ao = 0, ed = -1, eo = 0;
  data.GetSelectionBounds(ad, ao, ed, eo);
  int ai = 0, aoff = 0, ei = 0, eoff = 0;
  if (ad < 0 || ed < 0 || !data.DrawToItemPosition(ad, ao, ai, aoff) || !data.DrawToItemPosition(ed, eo, ei, eoff))
    return;
  data.SetSelection(ai, aoff, ei, eoff);
  data.UpdateCaret(false, false);
}

}  // namespace pagora
