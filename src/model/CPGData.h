// A document: the ordered list of items grouped into paragraphs, the chain of
// checkpoints, and the operations that build, query and convert it without any layout.
// Every document is one of its descendants: viewer and editor documents, table cells,
// printing copies.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/Checkpoint.h"
#include "model/DataOwner.h"
#include "model/DocumentObserver.h"
#include "model/ItemTag.h"
#include "model/ItemTypes.h"
#include "model/PGFTypes.h"
#include "model/PGItem.h"
#include "model/SplitVector.h"
#include "model/StyleTypes.h"
#include "platform/CodePages.h"
#include "platform/Colors.h"

namespace pagora {

class TGraphic;
class TPGImageList;
class TPGMarkerItemInfo;
class TPGMarkerList;
class IEmbeddedControl;
class TPGStyle;

// One entry of a document: the item and its text (the content of a text item, in the
// code page of its style or as UTF-16LE bytes; the name of any other item).
struct TPGItemEntry {
  std::string Text;
  std::unique_ptr<TCustomPGItemInfo> Item;
};

// The properties of an item that the paragraph structure and the layout depend on.
struct TPGItemProps {
  int StyleNo = 0;
  int ParaNo = 0;
  TPGItemFlags Flags;
  friend bool operator==(const TPGItemProps&, const TPGItemProps&) = default;
};

// What ReadImageItem gives for a bullet or hot spot.
struct TPGImageItemInfo {
  std::string Name;
  int ImageIndex = 0;
  TPGImageList* ImageList = nullptr;
  TPGTag Tag;
};

class TCustomPGData {
public:
  explicit TCustomPGData(IPGDataOwner* owner = nullptr);
  virtual ~TCustomPGData();
  TCustomPGData(const TCustomPGData&) = delete;
  TCustomPGData& operator=(const TCustomPGData&) = delete;

  // ---- the owner's settings (a nested document asks its parent)
  [[nodiscard]] IPGDataOwner* Owner() const noexcept { return owner_; }
  void SetOwner(IPGDataOwner* owner) noexcept { owner_ = owner; }
  [[nodiscard]] virtual TCustomPGData* GetParentData() const { return nullptr; }
  // For a document held inside an item: that item's number in the parent and which of its
  // documents this is; -1 for a top document.
  [[nodiscard]] virtual int HolderItemNo() const { return -1; }
  [[nodiscard]] virtual int HolderSubDocumentIndex() const { return -1; }
  // The number a document path gives this document among its holder's documents (see
  // TCustomPGItemInfo::SubDocumentAtPathIndex); -1 for a top document.
  [[nodiscard]] virtual int HolderPathIndex() const { return HolderSubDocumentIndex(); }
  // The document of a viewer or editor (not a table cell, not a cell's editor): the one
  // that stores styles and document properties with its content.
  [[nodiscard]] virtual bool IsMainDocument() const { return GetParentData() == nullptr; }
  // Set while the document is read as a document nested in an item.
  [[nodiscard]] bool ReadingNested() const noexcept { return readingNested_; }
  void SetReadingNested(bool on) noexcept { readingNested_ = on; }
  // The style maps of the read in progress (kept by the top document).
  [[nodiscard]] TPGFStyleMaps& PGFStyleMaps();
  // The pending checkpoint taken out (and uncounted), or put back (and counted).
  [[nodiscard]] std::unique_ptr<TPGCPInfo> TakePendingCheckpoint();
  void SetPendingCheckpoint(std::unique_ptr<TPGCPInfo> checkpoint);
  // How a reader puts the first item it adds: the editor's document may join it with the
  // text at the position. Moves p past what it added; false stops the read.
  virtual bool InsertFirstReadItem(int& p, std::string text, std::unique_ptr<TCustomPGItemInfo> item);
  [[nodiscard]] TCustomPGData* GetRootData();
  [[nodiscard]] TPGStyle* GetStyle() const;
  [[nodiscard]] TPGOptions GetOptions() const;
  [[nodiscard]] TPGBiDiMode GetBiDiMode() const;
  [[nodiscard]] const std::string& GetDelimiters() const;
  [[nodiscard]] bool TagsAreStrings() const { return GetOptions().Contains(pgoTagsArePChars); }
  // Whether an item may carry a page break (every document unless a descendant says no).
  [[nodiscard]] virtual bool SupportsPageBreaks() const { return true; }

  void RaiseItemAction(TPGItemAction action, TCustomPGItemInfo* item, std::string& text);
  void RaiseControlAction(TPGControlAction action, int itemNo, IEmbeddedControl* control);
  void SaveComponentToFile(const std::string& path, IEmbeddedControl* control, TPGSaveFormat format, std::string& out);
  // The signal editing gives when it refuses input: a beep when the style sheet wants sound.
  void SignalRefusal();

  // ---- items
  [[nodiscard]] int CountItems() const noexcept { return static_cast<int>(items_->size()); }
  [[nodiscard]] bool IsEmpty() const noexcept { return items_->empty(); }
  [[nodiscard]] const TCustomPGItemInfo& ItemAt(int n) const;
  // Writes here bypass the observers: for what formatting measures into an item (a control
  // fitted to the width, a marker's box) and for building test documents. Content changes
  // go through ChangeItem, SetItemProps and the other change functions.
  [[nodiscard]] TCustomPGItemInfo& MutableItemAt(int n);
  [[nodiscard]] int IndexOfItem(const TCustomPGItemInfo* item) const;
  [[nodiscard]] const std::string& TextOf(int n) const;
  // Sets the stored bytes; UTF-16 text must have an even byte count.
  void SetTextOf(int n, std::string text);
  // Replaces eraseBytes stored bytes at byte position at with bytes, in place: typing into
  // a long item costs no copy of it. Positions and counts of UTF-16 text must be even.
  void SpliceTextOf(int n, std::size_t at, std::size_t eraseBytes, std::string_view bytes);
  // Changes an item's own content (a marker's list, a picture's size...) and tells the
  // observers of it as a property change.
  void ChangeItem(int n, const std::function<void(TCustomPGItemInfo&)>& change);
  // A document held inside item n (a table cell) changed: layouts and observers take the
  // item as changed.
  void NestedContentChanged(int n);
  [[nodiscard]] TPGItemProps PropsOf(int n) const;
  // Replaces style, paragraph style and flags (with the flags' own exclusions); a text item
  // stays text and any other item keeps its kind.
  void SetItemProps(int n, const TPGItemProps& props);
  // The text as UTF-16, converting 8-bit text from its style's code page.
  [[nodiscard]] std::u16string TextOfW(int n) const;
  // Length in characters (UTF-16 code units for Unicode text).
  [[nodiscard]] int ItemLength(int n) const;

  [[nodiscard]] int EffectiveStyleOf(int n) const;
  [[nodiscard]] int ParaOf(int n) const { return ItemAt(n).ParaNo; }
  [[nodiscard]] TPGItemFlags FlagsOf(int n) const { return ItemAt(n).Flags(); }
  [[nodiscard]] bool StartsPara(int n) const { return ItemAt(n).StartsPara(); }
  [[nodiscard]] bool StartsLine(int n) const { return ItemAt(n).StartsLine(); }
  [[nodiscard]] int ParaFirstItem(int n) const;
  [[nodiscard]] int ParaLastItem(int n) const;
  [[nodiscard]] int LineFirstItem(int n) const;
  void WidenToParas(int& first, int& last) const;
  void WidenToLines(int& first, int& last) const;
  [[nodiscard]] bool HasPageBreak(int n) const;
  void SetPageBreak(int n, bool value);

  [[nodiscard]] const TPGTag& TagOf(int n) const { return ItemAt(n).Tag; }
  void SetTagOf(int n, TPGTag tag);
  bool GetIntProp(int n, TPGItemIntProp prop, int& value) const { return ItemAt(n).GetIntProp(prop, value); }
  bool SetIntProp(int n, TPGItemIntProp prop, int value);
  bool GetStrProp(int n, TPGItemStrProp prop, std::string& value) const { return ItemAt(n).GetStrProp(prop, value); }
  bool SetStrProp(int n, TPGItemStrProp prop, const std::string& value);
  // A property by its stored keyword: an integer or string property, else the item's own.
  bool SetPropByKeyword(int n, std::string_view keyword, const std::string& value);

  [[nodiscard]] TPGImageItemInfo ReadImageItem(int n) const;
  void WriteImageItem(int n, const std::string& name, int imageIndex, TPGTag tag);

  [[nodiscard]] TPGBiDiMode DirectionOf(int n) const;
  [[nodiscard]] int FirstOffset(int n) const { return ItemAt(n).IsText() ? 1 : 0; }
  [[nodiscard]] int EndOffset(int n) const { return ItemAt(n).IsText() ? ItemLength(n) + 1 : 1; }

  // The code page of 8-bit text in a text style (the sheet's default for non-text).
  [[nodiscard]] TPGCodePage StyleCodePage(int styleNo) const;
  [[nodiscard]] TPGCodePage DefCodePage() const;
  // The text style meant by a number in a paragraph style (the paragraph-default number
  // resolved; paraStyle -1: the last item's paragraph).
  [[nodiscard]] int ResolveTextStyle(int textStyle, int paraStyle) const;

  // ---- building
  [[nodiscard]] bool ParagraphMode() const noexcept { return paragraphMode_; }
  void SetParagraphMode(bool on) noexcept { paragraphMode_ = on; }

  void AppendItem(std::string text, std::unique_ptr<TCustomPGItemInfo> item);
  // Puts an item at position p as it is (its flags and ParaNo decided by the caller),
  // linking its checkpoint into the chain in item order.
  void InsertItemAt(int p, std::string text, std::unique_ptr<TCustomPGItemInfo> item);
  // Text already in the style's encoding (8-bit, or UTF-16LE bytes for Unicode styles).
  void AppendText(std::string text, int textStyle, int paraStyle, TPGTag tag = {});
  // 8-bit text in the style's code page; converted when the style is Unicode.
  void AppendText8(std::string_view text, int textStyle, int paraStyle, TPGTag tag = {});
  // UTF-16 text; converted to the style's code page when the style is not Unicode.
  void AppendTextUTF16(std::u16string_view text, int textStyle, int paraStyle, TPGTag tag = {});
  void AppendBreak(int width = 1, std::uint8_t style = 0, TColor color = clNone, TPGTag tag = {});
  void AppendPicture(std::string name, std::unique_ptr<TGraphic> image, int paraStyle, TPGVAlign vAlign = pgvaBaseline,
                     TPGTag tag = {});
  void AppendHotPicture(std::string name, std::unique_ptr<TGraphic> image, int paraStyle,
                        TPGVAlign vAlign = pgvaBaseline, TPGTag tag = {});
  void AppendBullet(std::string name, int imageIndex, TPGImageList* imageList, int paraStyle, TPGTag tag = {});
  void AppendHotspot(std::string name, int imageIndex, int hotImageIndex, TPGImageList* imageList, int paraStyle,
                     TPGTag tag = {});
  void AppendControl(std::string name, std::unique_ptr<IEmbeddedControl> control, int paraStyle,
                     TPGVAlign vAlign = pgvaBaseline, TPGTag tag = {});

  // ---- checkpoints
  [[nodiscard]] int CheckpointCount() const noexcept { return Holder().cpCount_; }
  [[nodiscard]] TPGCPInfo* FirstCheckpoint() const noexcept { return Holder().firstCP_; }
  [[nodiscard]] TPGCPInfo* LastCheckpoint() const noexcept { return Holder().lastCP_; }
  [[nodiscard]] TPGCPInfo* PendingCheckpoint() const noexcept { return Holder().pendingCP_.get(); }
  // A checkpoint before the next item added; its number (or count - 1 when one is pending).
  int AppendCheckpoint(const std::string& name, bool raiseEvent, TPGTag tag = {});
  void AttachCheckpoint(int n, TPGTag tag, bool raiseEvent, const std::string& name);
  void UpdateCheckpoint(int n, TPGTag tag, bool raiseEvent, const std::string& name);
  struct TCheckpointDescription {
    TPGTag Tag;
    std::string Name;
    bool RaiseEvent = false;
  };
  [[nodiscard]] TCheckpointDescription DescribeCheckpoint(const TPGCPInfo* checkpoint) const;
  [[nodiscard]] TPGCPInfo* CheckpointOf(int n) const { return ItemAt(n).Checkpoint.get(); }
  // The last checkpoint whose item comes before item n.
  [[nodiscard]] TPGCPInfo* CheckpointBefore(int n) const;
  // The item number of a checkpoint; -1 when pending.
  [[nodiscard]] int CheckpointItemNo(const TPGCPInfo* checkpoint) const;
  // The position of a checkpoint in the chain, or -1.
  [[nodiscard]] int CheckpointNo(const TPGCPInfo* checkpoint) const;

  // Moves every item of other to the end of this document; other is left empty.
  void TakeItemsFrom(TCustomPGData& other);

  // ---- changes: every change to the items goes through these or the functions built on
  // them, and each tells the observers once, after it is made.
  [[nodiscard]] TPGObserverRegistration AddObserver(IDocumentObserver& observer) { return observers_.Add(observer); }
  [[nodiscard]] std::uint64_t Revision() const noexcept { return Holder().revision_; }
  // Puts entries at p exactly as they are (flags, ParaNo and checkpoints decided by the
  // caller, as TakeItems gave them), linking their checkpoints and registering their markers.
  void InsertItems(int p, std::vector<TPGItemEntry> entries);
  // Takes items out without destroying them or raising destroy notifications: their
  // checkpoints leave the chain and their markers the registry, but stay with them. The
  // paragraph structure around the gap is left to the caller.
  [[nodiscard]] std::vector<TPGItemEntry> TakeItems(int first, int count);

  // ---- sharing: a printable copy formats another document's items without owning them
  // From now on this document reads source's items, checkpoints and list markers (nullptr:
  // its own again). It must hold no items of its own; it never changes or frees what it
  // shares (changes throw), hears of every change to the source as of its own, and stops
  // sharing when the source is destroyed.
  // live: an editor's view of the source, through which its items themselves (not the list)
  // may be reached to change (a table under the mouse); a printable copy is never live.
  void ShareItemsOf(TCustomPGData* source, bool live = false);
  [[nodiscard]] const TCustomPGData* SharedSource() const noexcept { return source_; }
  [[nodiscard]] bool SharesLive() const noexcept { return liveShare_; }

  // ---- removing
  // Takes the items out, settles the paragraph structure around the gap and frees them.
  void RemoveItems(int first, int count);
  virtual void Clear();

  // True while the document frees its items in Clear.
  [[nodiscard]] bool IsClearing() const noexcept { return clearing_; }

  // ---- styles
  void MarkUsedStyles(TPGStyleUsage& usage) const;
  // Deletes the unused styles of the chosen kinds and renumbers every reference.
  void PurgeStyles(bool textStyles, bool paraStyles, bool listStyles);

  // ---- lists
  // The marker registry of the document this one belongs to (none while it has no markers).
  [[nodiscard]] TPGMarkerList* GetMarkerList() const;
  // Enters marker item n into the registry after the marker that precedes it, and numbers
  // its list. Nothing for other items or a marker already there.
  void RegisterMarker(int n);
  // Takes a marker out of the registry, renumbering its list unless told not to.
  void UnregisterMarker(TPGMarkerItemInfo* marker, bool noRenumber);
  // Registers every marker of the whole document at once and numbers all lists: what a
  // reader does after reading, so that loading many markers stays linear.
  void RebuildMarkerList();
  // Makes item n's paragraph a list paragraph (a new marker, or the existing one changed);
  // the marker's item number, or -1 for a paragraph that starts with a full-width item.
  // n outside the document appends a marker in paraStyle (-1: the last item's).
  int ApplyListToPara(int n, int listStyle, int level, int restartValue, bool restart, int paraStyle);
  struct TListMarkerInfo {
    int ItemNo = -1;
    int ListStyleNo = -1;
    int LevelNo = 0;
    int RestartValue = 1;
    bool RestartNumbering = false;
  };
  // The marker of item n's paragraph; ItemNo -1 when it has none.
  [[nodiscard]] TListMarkerInfo ListMarkerInfo(int n) const;
  void RenumberFromMarker(int n);
  // The nearest marker at or before item n in document order, table cells and parent
  // documents included.
  [[nodiscard]] const TPGMarkerItemInfo* FindPrecedingMarker(int n) const;
  // The highest registry position above p whose marker belongs to one of the lists, or -1.
  [[nodiscard]] int LastMarkerOfLists(int p, const std::vector<int>& listStyles) const;

  // ---- merging neighbouring text items
  [[nodiscard]] bool CanJoinItems(int n, bool ignoreParaBoundary) const;
  void JoinItems(int n);

  // ---- words
  [[nodiscard]] bool IsWordDelimiter(char c) const;
  [[nodiscard]] bool IsWordDelimiterW(char16_t c) const;

  // ---- plain text (see PlainText.h for the file readers and writers)
  // Turns characters that would break stored documents apart into harmless ones: NUL into
  // "?", CR and LF into spaces in 8-bit text; U+0000 into "?" and U+2029 into a space in UTF-16.
  static void NormalizeText8(std::string& text);
  static void NormalizeTextUTF16(std::u16string& text);
  // The same for UTF-16LE text kept in bytes.
  static void NormalizeTextUTF16Bytes(std::string& bytes);

protected:
  // For descendants that keep per-item data (layouts, editors): told of each change before
  // the observers are.
  virtual void ItemsChanged(const TPGDocumentChange& /*change*/) {}
  // The style numbers changed after unused styles were deleted: renumber what you keep.
  virtual void StylesRenumbered(const TPGStyleRenumbering& /*renumbering*/) {}
  // The items were replaced wholesale: sharing began or ended.
  virtual void ItemListReplaced() {}

  [[nodiscard]] const TSplitVector<TPGItemEntry>& Entries() const noexcept { return *items_; }

private:
  class TSourceWatch;
  void CheckIndex(int n) const;
  // Changes are refused on a document that shares another's items.
  void CheckOwnsItems() const;
  // The document whose items, checkpoints and markers these are.
  [[nodiscard]] const TCustomPGData& Holder() const noexcept { return source_ ? *source_ : *this; }
  // The one way items enter the list (no marker registration: readers number lists at the end).
  void PutEntries(int p, std::span<TPGItemEntry> entries);
  void Notify(TPGChangeKind kind, int first, int countBefore, int countAfter,
              const std::vector<TPGItemEntry>* taken = nullptr);
  void CollectMarkers(std::vector<TPGMarkerItemInfo*>& out) const;
  void Renumber(int listStyleNo);
  void FreeItem(TPGItemEntry& entry);
  void UnregisterMarkersOf(int first, int count);
  void LinkCheckpointAfter(TPGCPInfo* cp, TPGCPInfo* after);
  void UnlinkCheckpoint(TPGCPInfo* cp);
  // Checkpoints of items at from and after moved by delta items: kept exact at every insertion
  // and removal, at the cost of the checkpoints after the edit.
  void ShiftCheckpointNumbers(int from, int delta);
  void ExpandTabs8(std::string& text) const;
  void ExpandTabsUTF16Bytes(std::string& bytes) const;
  [[nodiscard]] bool StyleIsUnicode(int textStyle, int paraStyle) const;
  void AppendNonText(std::string name, std::unique_ptr<TCustomPGItemInfo> item, int paraStyle, TPGTag tag);

  IPGDataOwner* owner_;
  // A gap buffer: splitting or joining paragraphs near the last edit moves no later items.
  TSplitVector<TPGItemEntry> ownItems_;
  TSplitVector<TPGItemEntry>* items_ = &ownItems_;  // the source's while sharing
  TCustomPGData* source_ = nullptr;
  std::unique_ptr<TSourceWatch> sourceWatch_;
  std::unique_ptr<TPGMarkerList> markers_;  // only the top document of a control keeps one
  std::unique_ptr<TPGFStyleMaps> pgfMaps_;
  bool paragraphMode_ = true;
  bool liveShare_ = false;
  TPGCPInfo* firstCP_ = nullptr;
  TPGCPInfo* lastCP_ = nullptr;
  std::unique_ptr<TPGCPInfo> pendingCP_;
  int cpCount_ = 0;
  bool clearing_ = false;
  bool readingNested_ = false;
  std::uint64_t revision_ = 0;
  TPGDocumentObservers observers_;
};

}  // namespace pagora
