// The editing control's core: a viewer whose document is an editor's document. It turns
// keys, typed and composed text and the clipboard into calls of the editing engine, guards
// every change (read-only, OnChanging), reports changes and caret moves, and offers the
// operations that editor actions call. The window system's widget only translates events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editing/EditPGData.h"
#include "editing/InplaceEditor.h"
#include "layout/Pagora.h"

namespace pagora {

class TGraphic;
class TPGImageList;
class IEmbeddedControl;

// Formats taken from drops (and preferred for own drags), in their stored bit order.
enum TPGDragDropFormat : std::uint8_t {
  pgddPGF,
  pgddRTF,
  pgddText,
  pgddUnicodeText,
  pgddBitmap,
  pgddMetafile,
  pgddURL,
  pgddFiles,
};
using TPGDragDropFormats = TSet<TPGDragDropFormat, std::uint8_t>;
inline constexpr TPGDragDropFormats kDefaultDragDropFormats = TPGDragDropFormats::FromRaw(191);  // all but URLs

enum TPGDropFileAction : std::uint8_t { pgdfNone, pgdfInsert, pgdfLink };
using TPGGetOutDirection = TPGDirection;

class TCustomPagoraEdit : public TCustomPagora {
public:
  TCustomPagoraEdit();
  ~TCustomPagoraEdit() override;

  [[nodiscard]] TPGEditPGData& EditData() noexcept { return static_cast<TPGEditPGData&>(PGData()); }
  [[nodiscard]] const TPGEditPGData& EditData() const noexcept { return static_cast<const TPGEditPGData&>(PGData()); }

  // ---- properties
  TPGDragDropFormats AcceptDragDropFormats = kDefaultDragDropFormats;
  [[nodiscard]] TPGEditorOptions EditorOptions() const noexcept { return EditData().EditorOptions; }
  void SetEditorOptions(TPGEditorOptions options);
  [[nodiscard]] bool ReadOnly() const noexcept { return readOnly_; }
  // Read-only editors let links react to the mouse; editing ones do not.
  void SetReadOnly(bool on);
  // -1 unlimited, 0 undo off.
  [[nodiscard]] int UndoLimit() const noexcept { return EditData().UndoStack.MaxGroups; }
  void SetUndoLimit(int limit) { EditData().UndoStack.SetLimit(limit); }
  // How typing becomes undo steps: a character at a time (the default), or a word or a
  // burst of typing at a time (pgugWords). An open cell editor follows.
  [[nodiscard]] TPGUndoGroupMode UndoGroupMode() const noexcept { return EditData().UndoGroupMode(); }
  void SetUndoGroupMode(TPGUndoGroupMode mode);
  // Set by every change, cleared when the document is cleared (and by whoever saves it).
  bool Modified = false;
  // An editor navigates inside its text: any tab navigation other than none is refused.
  void SetTabNavigation(TPGTabNavigationType navigation);

  // ---- events (the sender is the editor that owns the outermost document)
  std::function<void(TCustomPagoraEdit& sender, bool& canEdit)> OnChanging;
  std::function<void(TCustomPagoraEdit& sender)> OnChange;
  std::function<void(TCustomPagoraEdit& sender)> OnCaretMove;
  std::function<void(TCustomPagoraEdit& sender)> OnCurTextStyleChanged;
  std::function<void(TCustomPagoraEdit& sender)> OnCurParaStyleChanged;
  using TStyleConversionEvent =
      std::function<void(TCustomPagoraEdit& sender, int styleNo, int userData, bool appliedToText, int& newStyleNo)>;
  TStyleConversionEvent OnStyleConversion;
  TStyleConversionEvent OnParaStyleConversion;
  std::function<void(TCustomPagoraEdit& sender, bool& doDefault)> OnPaste;
  std::function<void(TCustomPagoraEdit& sender, TPGGetOutDirection direction)> OnCaretGetOut;
  std::function<void(TCustomPagoraEdit& sender, const std::vector<std::string>& files, TPGDropFileAction& action,
                     bool& doDefault)>
      OnDropFiles;

  // Readers of formats above this layer (RTF, HTML) plug in here: each inserts its data at
  // the caret and returns false when it could not read it. Unset, those formats are skipped.
  std::function<bool(TCustomPagoraEdit& editor, std::string_view data)> RTFInserter;

  // ---- the edit protocol
  // True when an edit may happen now (not read-only, a style sheet, OnChanging agrees);
  // then the document is made non-empty. False beeps.
  bool CanEditNow(bool ignoreResizing = false);
  // After a change made from outside the engine's operations.
  void DocumentChanged(bool clearRedo = true);

  // ---- inserting
  bool AddItemAtCaret(std::string name, std::unique_ptr<TCustomPGItemInfo> item);
  bool AddBreakAtCaret(int width = 1, std::uint8_t style = 0, TColor color = clNone);
  bool AddPictureAtCaret(std::string name, std::unique_ptr<TGraphic> graphic, TPGVAlign vAlign = pgvaBaseline);
  bool AddHotPictureAtCaret(std::string name, std::unique_ptr<TGraphic> graphic, TPGVAlign vAlign = pgvaBaseline);
  bool AddBulletAtCaret(std::string name, int imageIndex, TPGImageList* imageList);
  bool AddHotspotAtCaret(std::string name, int imageIndex, int hotImageIndex, TPGImageList* imageList);
  bool AddControlAtCaret(std::string name, std::unique_ptr<IEmbeddedControl> control, TPGVAlign vAlign = pgvaBaseline);
  // 8-bit text in the system code page, and UTF-16 text; line breaks make paragraphs.
  bool InsertPlainText(std::string_view text, bool caretBefore = false);
  bool InsertPlainTextW(std::u16string_view text, bool caretBefore = false);
  // One text item in the active style carrying tag.
  bool AddTaggedText(std::u16string_view text, TPGTag tag);
  bool LoadTextFileAtCaret(const std::string& fileName);
  bool LoadTextFileAtCaretW(const std::string& fileName);
  bool LoadPGFAtCaret(std::string_view stream);
  bool LoadPGFFileAtCaret(const std::string& fileName);
  bool LoadRTFAtCaret(std::string_view stream);
  bool LoadRTFFileAtCaret(const std::string& fileName);
  bool AddPageBreakAtCaret();
  bool RemovePageBreakAtCaret();

  // ---- deleting and the clipboard
  void DeleteSelected();
  void CutSelection();
  // The formats of the clipboard in their priority: native, RTF, text, picture.
  void PasteClipboard();
  bool PastePGFData();
  bool PasteRTFData();
  bool PasteUnicodeText();
  bool PasteAnsiText();
  bool PasteBitmapPicture(bool textAsName = false);
  [[nodiscard]] bool ClipboardHasPastable() const;
  [[nodiscard]] bool ClipboardHasPGFData() const;
  [[nodiscard]] bool ClipboardHasRTFData() const;

  // ---- undo and redo
  void UndoLastGroup();
  void RedoLastGroup();
  [[nodiscard]] bool UndoAvailable() const;
  [[nodiscard]] bool RedoAvailable() const;
  void ClearUndoHistory();
  void OpenUndoGroup(TPGUndoGroupKind kind) { EditData().OpenUndoGroup(kind); }

  // ---- styles
  void SetParaStyleOfSelection(int paraNo);
  void ConvertTextStyleOfSelection(int userData);
  void ConvertParaStyleOfSelection(int userData);
  void SetActiveTextStyle(int styleNo) { EditData().SetActiveTextStyleNo(styleNo); }
  void SetActiveParaStyle(int paraNo) { EditData().SetActiveParaStyleNo(paraNo); }
  [[nodiscard]] int ActiveTextStyleNo() const noexcept { return EditData().ActiveTextStyleNo(); }
  [[nodiscard]] int ActiveParaStyleNo() const noexcept { return EditData().ActiveParaStyleNo(); }

  // ---- lists on the selected paragraphs
  bool ApplyListStyle(int listStyle, int level = 0, int restartValue = 1, bool restart = false);
  bool RemoveLists();
  bool ChangeListLevels(int delta);

  // ---- items
  bool ChangeItemTag(int itemNo, TPGTag tag);
  bool ChangeItemText(int itemNo, std::u16string_view text);
  bool ChangeItemIntProperty(int itemNo, TPGItemIntProp prop, int value);
  // Replaces a break or picture by a new one of the same class; other items raise
  // "Can't get or set this kind of information for this item".
  bool ChangeBreakItem(int itemNo, int width, std::uint8_t style, TColor color, TPGTag tag);
  bool ChangePictureItem(int itemNo, std::string name, std::unique_ptr<TGraphic> graphic, TPGVAlign vAlign, TPGTag tag);
  bool MakePictureHot(int itemNo);
  bool MakeHotPicturePlain(int itemNo);
  // The item at the caret.
  [[nodiscard]] int CaretItem() const noexcept { return EditData().Caret().Item; }

  // ---- the editor chain: a table cell being edited has an editor of its own, and every
  // operation above goes to the innermost one.
  [[nodiscard]] TCustomPagoraEdit* InplaceEditor() const { return inplace_ ? &inplace_->Editor() : nullptr; }
  [[nodiscard]] IPGInplaceEditor* InplaceEditorLink() const noexcept { return inplace_; }
  // The item's editor opening (or, with none, closing): set by the item.
  void SetInplaceEditor(IPGInplaceEditor* editor, bool placeCaret = true);
  // Closes the open in-place editor (and any inside it); nothing when none is open.
  void CloseInplaceEditor(bool clearing = false);
  [[nodiscard]] TCustomPagoraEdit& InnermostEditor();
  // The editor whose in-place editor this is, or none; the outermost of the chain.
  [[nodiscard]] virtual TCustomPagoraEdit* HostEditor() const { return nullptr; }
  [[nodiscard]] TCustomPagoraEdit& OutermostEditor();
  // Searches the chain from the outermost editor inward for the innermost editor whose
  // caret item is of a class (isClass decides); false when none is.
  bool FindCaretItemOfClass(const std::function<bool(const TCustomPGItemInfo&)>& isClass, TCustomPagoraEdit*& editor,
                            int& itemNo);
  [[nodiscard]] virtual TCustomPagoraEdit& DocumentOwnerEditor() { return *this; }
  // Opens the editors along place's path (cells inside cells) and selects there; where a
  // step cannot be opened, the caret goes to the item that holds the rest.
  void ShowPlace(const TPGPlace& place);
  void CopyEditorEvents(const TCustomPagoraEdit& source);

  // ---- selection in item coordinates
  void Deselect() override;
  void SelectAll() override;
  void SelectRange(int firstItem, int firstOffset, int lastItem, int lastOffset) override;

  // ---- input from the window
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoubleClick(TShiftState shift, int x, int y) override;
  void TripleClick(TShiftState shift, int x, int y) override;
  bool KeyDown(int vk, TShiftState shift) override;
  void KeyUp(int vk, TShiftState shift) override;
  bool InputText(std::u16string_view text) override;
  void SetComposition(std::u16string_view text, int cursor) override;
  bool CommitComposition(std::u16string_view text) override;
  bool ReplaceAroundCaret(int from, int length, std::u16string_view text) override;
  [[nodiscard]] std::u16string SurroundingText(int& cursor) const override;
  [[nodiscard]] const TFontInfo* CompositionFont() const override;
  [[nodiscard]] bool WantsKey(int vk, TShiftState shift) const override;
  void FocusIn(bool backwards, bool byTab) override;
  void FocusReceived();
  // The keyboard's input language changed to one written in charset: with the option, the
  // active 8-bit style becomes its variant in that charset (added when there is none).
  void InputLanguageChanged(TFontCharset charset);
  // The text being composed, and its cursor.
  [[nodiscard]] const std::u16string& Composition() const noexcept { return composition_; }

protected:
  // An editor on a document of its own making (an in-place editor's).
  explicit TCustomPagoraEdit(const TPGDataFactory& makeData);
  void SelectionChanged() override;
  // The selection offered as the primary selection is the innermost editor's.
  [[nodiscard]] TCustomPagora& PrimarySelectionSource() override { return InnermostEditor(); }
  // Where the mouse goes while a button is held: the window, an in-place editor, or an item.
  enum class TMouseTarget : std::uint8_t { Self, Inplace, Item };
  // The caret tried to leave the document by a navigation key.
  virtual void CaretLeftDocument(TPGDirection direction);
  // The caret (a cell editor's included) moves to where the new layout put its place.
  void LaidOutAnew() override;
  // The caret moves with the content when it scrolls.
  void AfterVScroll() override;
  void AfterHScroll() override;
  void PaintOverlay(ICanvas& canvas) override;

private:
  // One character of typed text (Algorithm of typed characters).
  bool TypeCharacter(std::u16string_view character);
  bool InsertTab();
  // Switches to the sheet's default Unicode style before text the active style cannot hold.
  void PrepareForUnicode(std::u16string_view text);
  // Moves the caret by a navigation key; false for other keys.
  bool Navigate(int vk, TShiftState shift);
  // Left or Right at an item that takes the caret (a table opens a cell); true when it did.
  bool EnterItemByKey(int vk);
  // A key (0: typed text) for the item at the caret while it holds a selection of its own
  // (a table's selected cells); true when the item used it.
  bool ItemAtCaretTakesKey(int vk, TShiftState shift);
  // A style command for the item at the caret while it holds a selection of its own.
  bool ItemAtCaretStyles(TPGSelectionStyling kind, int userData);
  // The caret's rectangle moved past the composition's cursor.
  void PlaceCompositionCaret();
  // The engine finished an operation that changed the document.
  void EngineChanged();
  // A paste path: runs the insertion; any failure beeps and leaves the document as it was.
  bool GuardedPaste(const std::function<bool()>& insert);
  // A middle click: the primary selection's text goes in as plain text at the point, where
  // the caret moves. False when nothing was pasted (read-only, no primary selection).
  bool PastePrimarySelectionAt(int x, int y);
  bool ReplaceItem(int itemNo, std::unique_ptr<TCustomPGItemInfo> item, std::string text);

  // Mouse input for an in-place editor or an item under the point; false when the editor
  // itself handles it.
  bool RouteMouse(TPGItemMouseEvent::TKind kind, TMouseButton button, TShiftState shift, int x, int y);
  // Moves an open in-place editor's caret after this editor's view changed.
  void PlaceInnermostCaret();
  void PaintCompositionAt(ICanvas& canvas, TPoint origin);

  bool readOnly_ = false;
  bool ctrlJumps_ = false;
  IPGInplaceEditor* inplace_ = nullptr;
  TMouseTarget mouseTarget_ = TMouseTarget::Self;
  int mouseItem_ = -1;  // links active because Ctrl is held
  std::u16string composition_;
  int compositionCursor_ = 0;
};

// The editor with its properties published.
class TPagoraEdit : public TCustomPagoraEdit {
public:
  TPagoraEdit();
};

}  // namespace pagora
