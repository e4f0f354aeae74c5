/*
 * A document's item list: pairs of text and item info that are either owned or borrowed from a
 * source document whose changes are replayed here. Every edit ends in Notify, which raises the
 * revision and reports the change first to ItemsChanged and then to the observers. Checkpoints
 * form a doubly linked chain in item order, and a checkpoint waiting for the next appended item is
 * counted before it is linked. Style, options, events and the marker registry are reached by
 * climbing parent documents to the root. PurgeStyles drops unused styles and renumbers every
 * reference.
 */
#include "model/CPGData.h"

#include <algorithm>

#include "graphics/Graphic.h"
#include "model/BreakItem.h"
#include "model/BulletItems.h"
#include "model/ControlItem.h"
#include "model/DocumentWalk.h"
#include "model/MarkerList.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/ParagraphRules.h"
#include "model/PictureItems.h"
#include "platform/EmbeddedControl.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"

namespace pagora {

// Tells a sharing copy what happens to its source.
class TCustomPGData::TSourceWatch final : public IDocumentObserver {
public:
  // The watch is registered with the source when it is built and keeps the registration as long as
  // it lives. A source change runs the copy's ItemsChanged before the copy's own observers hear of
  // it.
  TSourceWatch(TCustomPGData& copy, TCustomPGData& source) : copy_(copy), registration_(source.AddObserver(*this)) {}
  void DocumentChanged(const TPGDocumentChange& change) override {
    copy_.ItemsChanged(change);
    copy_.observers_.Notify(change);
  }
  // When the source is destroyed, the copy falls back to its own item list.
  void DocumentGone() override { copy_.ShareItemsOf(nullptr); }

private:
  TCustomPGData& copy_;
  TPGObserverRegistration registration_;
};

TCustomPGData::TCustomPGData(IPGDataOwner* owner) : owner_(owner) {}

// A null source returns the document to its own items. Sharing is refused for the document itself,
// and while this document still owns items. A live share forwards MutableItemAt to the source.
void TCustomPGData::ShareItemsOf(TCustomPGData* source, bool live) {
  if (source == this) throw EPagoraError(msg::SharedItemsReadOnly);
  if (source && !ownItems_.empty()) throw EPagoraError(msg::SharedItemsReadOnly);
  // Ending the watch may run inside the source's own notification: the registration
  // only blanks its entry then.
  sourceWatch_.reset();
  source_ = source;
  liveShare_ = source && live;
  // The copy points at the source's vector and does not duplicate it.
  items_ = source ? source->items_ : &ownItems_;
  if (source) sourceWatch_ = std::make_unique<TSourceWatch>(*this, *source);
  ItemListReplaced();
}

TCustomPGData::~TCustomPGData() {
  // Not Clear(): descendants are already gone, so only this class's part is undone. A
  // nested document must clear itself in its own destructor, while it still knows the
  // document whose registry holds its markers.
  observers_.NotifyGone();
  // The clearing_ flag stops marker renumbering while items are freed.
  clearing_ = true;
  if (source_) {
    // A printable copy frees nothing: the items are its source's.
    sourceWatch_.reset();
    return;
  }
  markers_.reset();
  // FreeItem unlinks each checkpoint before its item dies, so the chain never holds a freed item.
  for (int i = 0; i < CountItems(); ++i) FreeItem((*items_)[static_cast<std::size_t>(i)]);
}

// ---- owner

TCustomPGData* TCustomPGData::GetRootData() {
  // The root is the first document in the chain that has no parent.
  TCustomPGData* d = this;
  while (TCustomPGData* p = d->GetParentData()) d = p;
  return d;
}

// GetStyle and the three getters after it answer from the parent when there is one, so only the
// root's owner is asked. With no owner, each returns an empty or default value.
TPGStyle* TCustomPGData::GetStyle() const {
  if (const TCustomPGData* p = GetParentData()) return p->GetStyle();
  return owner_ ? owner_->GetStyle() : nullptr;
}

TPGOptions TCustomPGData::GetOptions() const {
  if (const TCustomPGData* p = GetParentData()) return p->GetOptions();
  return owner_ ? owner_->GetOptions() : TPGOptions{};
}

TPGBiDiMode TCustomPGData::GetBiDiMode() const {
  if (const TCustomPGData* p = GetParentData()) return p->GetBiDiMode();
  return owner_ ? owner_->GetBiDiMode() : pgbdUnspecified;
}

const std::string& TCustomPGData::GetDelimiters() const {
  // The static gives the returned reference a lifetime beyond the call.
  static const std::string defaults = kDefaultDelimiters;
  if (const TCustomPGData* p = GetParentData()) return p->GetDelimiters();
  return owner_ ? owner_->GetDelimiters() : defaults;
}

// Actions from nested documents are raised by the root's owner, which is told which document
// raised them.
void TCustomPGData::RaiseItemAction(TPGItemAction action, TCustomPGItemInfo* item, std::string& text) {
  TCustomPGData* root = GetRootData();
  if (root->owner_) root->owner_->ItemAction(action, item, text, this);
}

void TCustomPGData::RaiseControlAction(TPGControlAction action, int itemNo, IEmbeddedControl* control) {
  TCustomPGData* root = GetRootData();
  if (root->owner_) root->owner_->ControlAction(action, itemNo, control, this);
}

void TCustomPGData::SaveComponentToFile(const std::string& path, IEmbeddedControl* control, TPGSaveFormat format,
                                        std::string& out) {
  TCustomPGData* root = GetRootData();
  if (root->owner_) root->owner_->SaveComponentToFile(path, control, format, out);
}

// The beep sounds only when the style asks for sound and the root has an owner to make it.
void TCustomPGData::SignalRefusal() {
  const TPGStyle* style = GetStyle();
  TCustomPGData* root = GetRootData();
  if (style && style->UseSound && root->owner_) root->owner_->Beep();
}

// ---- items

void TCustomPGData::CheckOwnsItems() const {
  // Any shared copy is read-only through this check, whether the share is live or not.
  if (source_) throw EPagoraError(msg::SharedItemsReadOnly);
}

void TCustomPGData::CheckIndex(int n) const {
  if (n < 0 || n >= CountItems()) throw EPagoraError(msg::ItemIndexOutOfBounds);
}

const TCustomPGItemInfo& TCustomPGData::ItemAt(int n) const {
  CheckIndex(n);
  return *(*items_)[static_cast<std::size_t>(n)].Item;
}

// A live share returns the source's item, so a direct change lands in the source's list.
TCustomPGItemInfo& TCustomPGData::MutableItemAt(int n) {
  if (liveShare_) return source_->MutableItemAt(n);
  CheckOwnsItems();
  CheckIndex(n);
  return *(*items_)[static_cast<std::size_t>(n)].Item;
}

// A linear search that returns -1 when the item is not in this list.
int TCustomPGData::IndexOfItem(const TCustomPGItemInfo* item) const {
  for (int i = 0; i < CountItems(); ++i)
    if ((*items_)[static_cast<std::size_t>(i)].Item.get() == item) return i;
  return -1;
}

const std::string& TCustomPGData::TextOf(int n) const {
  CheckIndex(n);
  return (*items_)[static_cast<std::size_t>(n)].Text;
}

// A Unicode item stores UTF-16 as raw bytes, so an odd byte count cannot be a whole string.
void TCustomPGData::SetTextOf(int n, std::string text) {
  CheckOwnsItems();
  const TCustomPGItemInfo& item = ItemAt(n);
  if (item.HasFlag(pgifUnicode) && text.size() % 2 != 0) throw EPagoraError(msg::CantPerformUnicode);
  (*items_)[static_cast<std::size_t>(n)].Text = std::move(text);
  Notify(TPGChangeKind::TextChanged, n, 1, 1);
}

// The range test subtracts instead of adding, so a huge eraseBytes cannot wrap around. With 10
// bytes and at 4, erasing 6 passes and erasing 7 throws. In Unicode items every offset and length
// must be even.
void TCustomPGData::SpliceTextOf(int n, std::size_t at, std::size_t eraseBytes, std::string_view bytes) {
  CheckOwnsItems();
  const TCustomPGItemInfo& item = ItemAt(n);
  std::string& text = (*items_)[static_cast<std::size_t>(n)].Text;
  if (at > text.size() || eraseBytes > text.size() - at) throw EPagoraError(msg::ItemIndexOutOfBounds);
  if (item.HasFlag(pgifUnicode) && (at % 2 != 0 || eraseBytes % 2 != 0 || bytes.size() % 2 != 0))
    throw EPagoraError(msg::CantPerformUnicode);
  text.replace(at, eraseBytes, bytes);
  Notify(TPGChangeKind::TextChanged, n, 1, 1);
}

// A PropsChanged notice is sent even when the callback changes nothing.
void TCustomPGData::ChangeItem(int n, const std::function<void(TCustomPGItemInfo&)>& change) {
  CheckOwnsItems();
  change(MutableItemAt(n));
  Notify(TPGChangeKind::PropsChanged, n, 1, 1);
}

// Used when a held document changed. It makes no ownership check and only reports item n.
void TCustomPGData::NestedContentChanged(int n) {
  CheckIndex(n);
  Notify(TPGChangeKind::PropsChanged, n, 1, 1);
}

TPGItemProps TCustomPGData::PropsOf(int n) const {
  const TCustomPGItemInfo& item = ItemAt(n);
  return {item.StyleNo, item.ParaNo, item.Flags()};
}

// Text items may take any non-negative style. Flags are replaced as a whole.
void TCustomPGData::SetItemProps(int n, const TPGItemProps& props) {
  CheckOwnsItems();
  TCustomPGItemInfo& item = MutableItemAt(n);
  // The style number tells text from the other kinds: changing that would misread the item.
  if (item.IsText() ? props.StyleNo < 0 : props.StyleNo != item.StyleNo) throw EPagoraError(msg::CantGetSetInfo);
  item.StyleNo = props.StyleNo;
  item.ParaNo = props.ParaNo;
  item.SetFlags(props.Flags);
  Notify(TPGChangeKind::PropsChanged, n, 1, 1);
}

// The revision is raised before the change is built, so the change carries the new revision. The
// taken pointer is only meaningful during the notification.
void TCustomPGData::Notify(TPGChangeKind kind, int first, int countBefore, int countAfter,
                           const std::vector<TPGItemEntry>* taken) {
  ++revision_;
  const TPGDocumentChange change{kind, first, countBefore, countAfter, revision_, taken};
  ItemsChanged(change);
  observers_.Notify(change);
}

// Unicode bytes are read directly. 8-bit text is converted with the code page of the item's
// effective text style, and other kinds of item use the document's default code page.
std::u16string TCustomPGData::TextOfW(int n) const {
  const TCustomPGItemInfo& item = ItemAt(n);
  const std::string& text = (*items_)[static_cast<std::size_t>(n)].Text;
  if (item.HasFlag(pgifUnicode)) {
    if (text.size() % 2 != 0) throw EPagoraError(msg::CantPerformUnicode);
    return U16FromBytes(text);
  }
  return CodePageToUTF16(item.IsText() ? StyleCodePage(EffectiveStyleOf(n)) : DefCodePage(), text);
}

// The length is counted in characters, so a Unicode item of 6 bytes has length 3.
int TCustomPGData::ItemLength(int n) const {
  const TCustomPGItemInfo& item = ItemAt(n);
  const std::size_t bytes = (*items_)[static_cast<std::size_t>(n)].Text.size();
  return static_cast<int>(item.HasFlag(pgifUnicode) ? bytes / 2 : bytes);
}

// The placeholder style means "the paragraph's default text style". A negative default, or no
// style at all, gives style 0.
int TCustomPGData::EffectiveStyleOf(int n) const {
  const TCustomPGItemInfo& item = ItemAt(n);
  if (item.StyleNo != kDefaultTextStyleOfPara) return item.StyleNo;
  const TPGStyle* style = GetStyle();
  if (!style) return 0;
  const int def = style->ParaStyles[item.ParaNo].DefStyleNo;
  return def < 0 ? 0 : def;
}

// Item 0 counts as a paragraph start even when its flags do not say so.
int TCustomPGData::ParaFirstItem(int n) const {
  CheckIndex(n);
  while (n > 0 && !(*items_)[static_cast<std::size_t>(n)].Item->StartsPara()) --n;
  return n;
}

// The walk moves forward until the next item starts a paragraph, or the list ends.
int TCustomPGData::ParaLastItem(int n) const {
  CheckIndex(n);
  while (n + 1 < CountItems() && !(*items_)[static_cast<std::size_t>(n + 1)].Item->StartsPara()) ++n;
  return n;
}

int TCustomPGData::LineFirstItem(int n) const {
  CheckIndex(n);
  while (n > 0 && !(*items_)[static_cast<std::size_t>(n)].Item->StartsLine()) --n;
  return n;
}

void TCustomPGData::WidenToParas(int& first, int& last) const {
  first = ParaFirstItem(first);
  last = ParaLastItem(last);
}

// Widening to lines works the same way as widening to paragraphs, but stops at line starts instead
// of paragraph starts.
void TCustomPGData::WidenToLines(int& first, int& last) const {
  first = LineFirstItem(first);
  CheckIndex(last);
  while (last + 1 < CountItems() && !(*items_)[static_cast<std::size_t>(last + 1)].Item->StartsLine()) ++last;
}

// A list marker carries the page break for its paragraph. When item n-1 is a marker, its flag is
// the answer.
bool TCustomPGData::HasPageBreak(int n) const {
  if (n < 0 || n >= CountItems()) throw EPagoraError(msg::ItemIndexOutOfBounds);
  if (n > 0 && (*items_)[static_cast<std::size_t>(n - 1)].Item->StyleNo == pgsListMarker)
    return (*items_)[static_cast<std::size_t>(n - 1)].Item->HasFlag(pgifPageBreakBefore);
  return (*items_)[static_cast<std::size_t>(n)].Item->HasFlag(pgifPageBreakBefore);
}

// The break is moved to a preceding list marker, matching HasPageBreak. Clearing is always
// allowed. Setting in a document without page-break support clears the flag instead.
void TCustomPGData::SetPageBreak(int n, bool value) {
  if (n < 0 || n >= CountItems()) throw EPagoraError(msg::ItemIndexOutOfBounds);
  if (n > 0 && (*items_)[static_cast<std::size_t>(n - 1)].Item->StyleNo == pgsListMarker) --n;
  TCustomPGItemInfo& item = *(*items_)[static_cast<std::size_t>(n)].Item;
  // A page break starts a paragraph; only an item that starts one can carry it.
  if (value && !item.StartsPara()) return;
  TPGItemProps props = PropsOf(n);
  props.Flags.Set(pgifPageBreakBefore, value && SupportsPageBreaks());
  SetItemProps(n, props);
}

// This goes through MutableItemAt without CheckOwnsItems, so it also works on a live share.
void TCustomPGData::SetTagOf(int n, TPGTag tag) {
  MutableItemAt(n).Tag = std::move(tag);
  Notify(TPGChangeKind::PropsChanged, n, 1, 1);
}

// Observers hear of the change only when the item accepted the property.
bool TCustomPGData::SetIntProp(int n, TPGItemIntProp prop, int value) {
  const bool done = MutableItemAt(n).SetIntProp(prop, value);
  if (done) Notify(TPGChangeKind::PropsChanged, n, 1, 1);
  return done;
}

bool TCustomPGData::SetStrProp(int n, TPGItemStrProp prop, const std::string& value) {
  const bool done = MutableItemAt(n).SetStrProp(prop, value);
  if (done) Notify(TPGChangeKind::PropsChanged, n, 1, 1);
  return done;
}

// Integer keywords take a whole decimal string: "12" is set, while "12px" or "" returns false and
// changes nothing. A keyword that is neither an integer nor a string property is stored as a
// custom property and always succeeds.
bool TCustomPGData::SetPropByKeyword(int n, std::string_view keyword, const std::string& value) {
  if (const auto ip = IntPropFromKeyword(keyword)) {
    CheckIndex(n);
    char* end = nullptr;
    const long v = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0') return false;
    return SetIntProp(n, *ip, static_cast<int>(v));
  }
  if (const auto sp = StrPropFromKeyword(keyword)) return SetStrProp(n, *sp, value);
  MutableItemAt(n).SetCustomProp(std::string(keyword), value);
  Notify(TPGChangeKind::PropsChanged, n, 1, 1);
  return true;
}

// Only bullets and hot spots qualify, and the image's name is the item's text.
TPGImageItemInfo TCustomPGData::ReadImageItem(int n) const {
  const auto* bullet = dynamic_cast<const TPGBulletItemInfo*>(&ItemAt(n));
  if (!bullet) throw EPagoraError(msg::CantGetSetInfo);
  return {(*items_)[static_cast<std::size_t>(n)].Text, bullet->ImageIndex, bullet->ImageList, bullet->Tag};
}

// The name loses NULs and line breaks before it is stored. This produces two notifications:
// TextChanged from SetTextOf, then PropsChanged.
void TCustomPGData::WriteImageItem(int n, const std::string& name, int imageIndex, TPGTag tag) {
  auto* bullet = dynamic_cast<TPGBulletItemInfo*>(&MutableItemAt(n));
  if (!bullet) throw EPagoraError(msg::CantGetSetInfo);
  std::string text = name;
  NormalizeText8(text);
  SetTextOf(n, std::move(text));
  bullet->ImageIndex = imageIndex;
  bullet->Tag = std::move(tag);
  Notify(TPGChangeKind::PropsChanged, n, 1, 1);
}

// The direction comes from the text style first, then the paragraph style, then the document's
// mode inherited from the root owner. The first that is not unspecified wins.
TPGBiDiMode TCustomPGData::DirectionOf(int n) const {
  const TCustomPGItemInfo& item = ItemAt(n);
  const TPGStyle* style = GetStyle();
  if (style) {
    if (item.IsText()) {
      const TPGBiDiMode m = style->TextStyles[EffectiveStyleOf(n)].BiDiMode;
      if (m != pgbdUnspecified) return m;
    }
    const TPGBiDiMode p = style->ParaStyles[item.ParaNo].BiDiMode;
    if (p != pgbdUnspecified) return p;
  }
  return GetBiDiMode();
}

TPGCodePage TCustomPGData::DefCodePage() const {
  const TPGStyle* style = GetStyle();
  return style ? style->DefCodePage : CP_ACP;
}

// A negative style number means the document's default code page. Otherwise the code page comes
// from the style's charset.
TPGCodePage TCustomPGData::StyleCodePage(int styleNo) const {
  const TPGStyle* style = GetStyle();
  if (!style) return CP_ACP;
  if (styleNo < 0) return style->DefCodePage;
  return CharsetToCodePage(style->TextStyles[styleNo].Charset);
}

// ---- building

void TCustomPGData::AppendItem(std::string text, std::unique_ptr<TCustomPGItemInfo> item) {
  // The current last item decides whether the new item continues its paragraph.
  const TCustomPGItemInfo* last = items_->empty() ? nullptr : items_->back().Item.get();
  if (!ContinuesAfter(last, *item)) {
    if (last && IsListMarker(*last)) {
      // A marker is never the last item of its paragraph: it is followed by text.
      auto empty = CreateItem(0, this);
      // ParaNo -1 makes the filler take the paragraph style of the item before it.
      empty->ParaNo = -1;
      if (const TPGStyle* style = GetStyle(); style && style->TextStyles[0].Unicode) empty->SetFlag(pgifUnicode, true);
      AppendItem(std::string(), std::move(empty));
      last = items_->back().Item.get();
    }
    // Outside paragraph mode every new start is a new line of the paragraph before.
    if (!paragraphMode_ && !item->HasFlag(pgifPageBreakBefore)) item->SetFlag(pgifLineBreakBefore, true);
  }
  PlaceAfter(last, *item, SupportsPageBreaks());
  // Checkpoints: the pending one goes to the item, taking the place (and the content) of
  // the item's own; it is counted again when the item is put.
  if (pendingCP_) {
    // When the item brings its own checkpoint, the pending one takes over that checkpoint's
    // content and replaces it.
    if (item->Checkpoint) pendingCP_->CopyFrom(*item->Checkpoint);
    item->Checkpoint = std::move(pendingCP_);
    // The pending checkpoint was counted when it was created, and PutEntries counts it again.
    --cpCount_;
  }
  TPGItemEntry entry{std::move(text), std::move(item)};
  PutEntries(CountItems(), {&entry, 1});
}

// This inserts as given: unlike InsertItems it registers no list markers.
void TCustomPGData::InsertItemAt(int p, std::string text, std::unique_ptr<TCustomPGItemInfo> item) {
  TPGItemEntry entry{std::move(text), std::move(item)};
  PutEntries(p, {&entry, 1});
}

// Positions are clamped, so -3 becomes 0 and anything past the end appends. An empty span changes
// nothing and sends no notice.
void TCustomPGData::PutEntries(int p, std::span<TPGItemEntry> entries) {
  CheckOwnsItems();
  p = std::clamp(p, 0, CountItems());
  const int count = static_cast<int>(entries.size());
  if (count == 0) return;
  // The chain follows item order; at the end the last checkpoint is the one before.
  TPGCPInfo* after = nullptr;
  bool afterKnown = false;
  // The numbers are shifted before the new checkpoints are linked. The new ones get p+i and so are
  // not shifted, and the existing ones at p or later move to p+count or later, so
  // CheckpointBefore(p) still finds the right neighbour.
  ShiftCheckpointNumbers(p, count);
  for (int i = 0; i < count; ++i) {
    TCustomPGItemInfo* item = entries[static_cast<std::size_t>(i)].Item.get();
    TPGCPInfo* cp = item->Checkpoint.get();
    if (!cp) continue;
    if (!afterKnown) {
      // The neighbour is found only if some entry carries a checkpoint. Appending uses the tail
      // directly.
      after = p == CountItems() ? lastCP_ : CheckpointBefore(p);
      afterKnown = true;
    }
    cp->Item = item;
    cp->ItemNo = p + i;
    LinkCheckpointAfter(cp, after);
    after = cp;
    ++cpCount_;
  }
  // Kept aside for AfterInsert; only a bulk insert needs memory for them.
  TCustomPGItemInfo* const firstItem = entries[0].Item.get();
  std::vector<TCustomPGItemInfo*> rest;
  if (count > 1) rest.reserve(static_cast<std::size_t>(count - 1));
  for (int i = 0; i < count; ++i) {
    TPGItemEntry& entry = entries[static_cast<std::size_t>(i)];
    if (i > 0) rest.push_back(entry.Item.get());
    // BeforeInsert sees the entry before it is moved into the list.
    entry.Item->BeforeInsert(this, entry.Text, false);
    items_->insert(static_cast<std::size_t>(p + i), std::move(entry));
  }
  // Observers learn of the insertion before any item's AfterInsert runs, and each AfterInsert gets
  // the item's final index.
  Notify(TPGChangeKind::ItemsInserted, p, 0, count);
  firstItem->AfterInsert(this, p);
  for (int i = 1; i < count; ++i) rest[static_cast<std::size_t>(i - 1)]->AfterInsert(this, p + i);
}

// A null item is rejected before anything is inserted.
void TCustomPGData::InsertItems(int p, std::vector<TPGItemEntry> entries) {
  p = std::clamp(p, 0, CountItems());
  const int count = static_cast<int>(entries.size());
  bool holdsDocuments = false;
  for (const TPGItemEntry& entry : entries) {
    if (!entry.Item) throw EPagoraError(msg::ParameterCantBeNil);
    holdsDocuments = holdsDocuments || entry.Item->SubDocumentCount() > 0;
  }
  // The entries are moved into the list, leaving the vector's items empty.
  PutEntries(p, entries);
  // Markers inside held documents have no single place to register: renumber everything.
  if (holdsDocuments) RebuildMarkerList();
  else
    for (int i = p; i < p + count; ++i) RegisterMarker(i);
}

// The maps are created lazily on the root and shared by every nested document.
TPGFStyleMaps& TCustomPGData::PGFStyleMaps() {
  TCustomPGData* root = GetRootData();
  if (!root->pgfMaps_) root->pgfMaps_ = std::make_unique<TPGFStyleMaps>();
  return *root->pgfMaps_;
}

// The count drops because the checkpoint leaves this document. With none pending, null is
// returned.
std::unique_ptr<TPGCPInfo> TCustomPGData::TakePendingCheckpoint() {
  if (pendingCP_) --cpCount_;
  return std::move(pendingCP_);
}

// The previous pending checkpoint is uncounted and destroyed. The new one is detached from any
// item and any chain.
void TCustomPGData::SetPendingCheckpoint(std::unique_ptr<TPGCPInfo> checkpoint) {
  if (pendingCP_) --cpCount_;
  pendingCP_ = std::move(checkpoint);
  if (pendingCP_) {
    pendingCP_->Item = nullptr;
    pendingCP_->Next = pendingCP_->Prev = nullptr;
    ++cpCount_;
  }
}

// This always succeeds, and it advances p so that the next read item follows this one.
bool TCustomPGData::InsertFirstReadItem(int& p, std::string text, std::unique_ptr<TCustomPGItemInfo> item) {
  InsertItemAt(p, std::move(text), std::move(item));
  ++p;
  return true;
}

bool TCustomPGData::StyleIsUnicode(int textStyle, int paraStyle) const {
  const TPGStyle* style = GetStyle();
  return style && style->TextStyles[ResolveTextStyle(textStyle, paraStyle)].Unicode;
}

// Each tab becomes SpacesInTab spaces, or 8 without a style, so "a\tb" with 4 becomes "a    b". A
// negative setting counts as 0, which deletes tabs.
void TCustomPGData::ExpandTabs8(std::string& text) const {
  if (text.find('\t') == std::string::npos) return;
  const TPGStyle* style = GetStyle();
  const std::size_t spaces = style ? static_cast<std::size_t>(std::max<int>(style->SpacesInTab, 0)) : 8;
  std::string out;
  out.reserve(text.size() + spaces * 4);
  for (char c : text) {
    if (c == '\t') out.append(spaces, ' ');
    else out.push_back(c);
  }
  text = std::move(out);
}

// The text is read as little-endian UTF-16 pairs. A trailing odd byte would not be copied, and
// AppendText rejects odd lengths before calling this.
void TCustomPGData::ExpandTabsUTF16Bytes(std::string& bytes) const {
  bool hasTab = false;
  for (std::size_t i = 0; i + 1 < bytes.size() && !hasTab; i += 2) hasTab = bytes[i] == '\t' && bytes[i + 1] == 0;
  if (!hasTab) return;
  const TPGStyle* style = GetStyle();
  const std::size_t spaces = style ? static_cast<std::size_t>(std::max<int>(style->SpacesInTab, 0)) : 8;
  std::string out;
  out.reserve(bytes.size() + spaces * 8);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    if (bytes[i] == '\t' && bytes[i + 1] == 0) {
      for (std::size_t k = 0; k < spaces; ++k) out.append(" \0", 2);
    } else {
      out.push_back(bytes[i]);
      out.push_back(bytes[i + 1]);
    }
  }
  bytes = std::move(out);
}

// NULs become '?' and CR or LF become spaces, so item text holds neither NULs nor line-break
// characters.
void TCustomPGData::NormalizeText8(std::string& text) {
  for (char& c : text) {
    if (c == '\0') c = '?';
    else if (c == '\r' || c == '\n') c = ' ';
  }
}

// U+2029 (paragraph separator) becomes a space, in the same way CR and LF do in 8-bit text.
void TCustomPGData::NormalizeTextUTF16(std::u16string& text) {
  for (char16_t& c : text) {
    if (c == 0) c = u'?';
    else if (c == 0x2029) c = u' ';
  }
}

// This applies the UTF-16 rules to little-endian byte pairs, low byte first.
void TCustomPGData::NormalizeTextUTF16Bytes(std::string& bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[i]);
    const auto hi = static_cast<unsigned char>(bytes[i + 1]);
    if (lo == 0 && hi == 0) bytes[i] = '?';
    else if (lo == 0x29 && hi == 0x20) {
      bytes[i] = ' ';
      bytes[i + 1] = 0;
    }
  }
}

// The bytes are read by the resolved style: UTF-16 bytes in an even count for a Unicode style,
// 8-bit otherwise. A negative text style means the paragraph's default, and a negative paragraph
// style continues the last paragraph.
void TCustomPGData::AppendText(std::string text, int textStyle, int paraStyle, TPGTag tag) {
  if (textStyle < 0) textStyle = kDefaultTextStyleOfPara;
  const bool unicode = StyleIsUnicode(textStyle, paraStyle);
  if (unicode) {
    if (text.size() % 2 != 0) throw EPagoraError(msg::CantPerformUnicode);
    ExpandTabsUTF16Bytes(text);
    NormalizeTextUTF16Bytes(text);
  } else {
    ExpandTabs8(text);
    NormalizeText8(text);
  }
  auto item = CreateItem(textStyle, this);
  item->ParaNo = paraStyle < 0 ? -1 : paraStyle;
  item->SetFlag(pgifUnicode, unicode);
  item->Tag = std::move(tag);
  AppendItem(std::move(text), std::move(item));
}

// This resolves the style for an item not yet appended. A negative paragraph style uses the last
// item's paragraph, so a last ParaNo of 2 whose default style is 5 gives 5.
int TCustomPGData::ResolveTextStyle(int textStyle, int paraStyle) const {
  if (textStyle != kDefaultTextStyleOfPara) return textStyle;
  const TPGStyle* style = GetStyle();
  if (!style) return 0;
  int para = paraStyle;
  if (para < 0) para = items_->empty() ? 0 : items_->back().Item->ParaNo;
  const int def = style->ParaStyles[para].DefStyleNo;
  return def < 0 ? 0 : def;
}

// 8-bit text meant for a Unicode style is converted through the code page of the style it resolves
// to.
void TCustomPGData::AppendText8(std::string_view text, int textStyle, int paraStyle, TPGTag tag) {
  const int style = textStyle < 0 ? kDefaultTextStyleOfPara : textStyle;
  if (StyleIsUnicode(style, paraStyle)) {
    const std::u16string w = CodePageToUTF16(StyleCodePage(ResolveTextStyle(style, paraStyle)), text);
    AppendText(BytesFromU16(w), style, paraStyle, std::move(tag));
  } else {
    AppendText(std::string(text), style, paraStyle, std::move(tag));
  }
}

// The opposite case: UTF-16 text meant for an 8-bit style is encoded in that style's code page.
void TCustomPGData::AppendTextUTF16(std::u16string_view text, int textStyle, int paraStyle, TPGTag tag) {
  const int style = textStyle < 0 ? kDefaultTextStyleOfPara : textStyle;
  if (StyleIsUnicode(style, paraStyle)) {
    AppendText(BytesFromU16(text), style, paraStyle, std::move(tag));
  } else {
    AppendText(UTF16ToCodePage(StyleCodePage(ResolveTextStyle(style, paraStyle)), text), style, paraStyle,
               std::move(tag));
  }
}

// The name is always normalized as 8-bit text, whatever the item's kind.
void TCustomPGData::AppendNonText(std::string name, std::unique_ptr<TCustomPGItemInfo> item, int paraStyle,
                                  TPGTag tag) {
  NormalizeText8(name);
  item->ParaNo = paraStyle < 0 ? -1 : paraStyle;
  item->Tag = std::move(tag);
  AppendItem(std::move(name), std::move(item));
}

// The width is clamped to a byte: 300 is stored as 255 and -1 as 0. A break always gets paragraph
// style 0.
void TCustomPGData::AppendBreak(int width, std::uint8_t style, TColor color, TPGTag tag) {
  auto item = std::make_unique<TPGBreakItemInfo>(this);
  item->Width = static_cast<std::uint8_t>(std::clamp(width, 0, 255));
  item->Style = style;
  item->Color = color;
  AppendNonText(std::string(), std::move(item), 0, std::move(tag));
}

void TCustomPGData::AppendPicture(std::string name, std::unique_ptr<TGraphic> image, int paraStyle, TPGVAlign vAlign,
                                  TPGTag tag) {
  auto item = std::make_unique<TPGGraphicItemInfo>(this);
  item->Image = std::move(image);
  item->VAlign = vAlign;
  AppendNonText(std::move(name), std::move(item), paraStyle, std::move(tag));
}

void TCustomPGData::AppendHotPicture(std::string name, std::unique_ptr<TGraphic> image, int paraStyle, TPGVAlign vAlign,
                                     TPGTag tag) {
  auto item = std::make_unique<TPGHotGraphicItemInfo>(this);
  item->Image = std::move(image);
  item->VAlign = vAlign;
  AppendNonText(std::move(name), std::move(item), paraStyle, std::move(tag));
}

// The item refers to the image list without taking ownership of it.
void TCustomPGData::AppendBullet(std::string name, int imageIndex, TPGImageList* imageList, int paraStyle, TPGTag tag) {
  auto item = std::make_unique<TPGBulletItemInfo>(this);
  item->ImageIndex = imageIndex;
  item->ImageList = imageList;
  AppendNonText(std::move(name), std::move(item), paraStyle, std::move(tag));
}

void TCustomPGData::AppendHotspot(std::string name, int imageIndex, int hotImageIndex, TPGImageList* imageList,
                                  int paraStyle, TPGTag tag) {
  auto item = std::make_unique<TPGHotspotItemInfo>(this);
  item->ImageIndex = imageIndex;
  item->HoverImageIndex = hotImageIndex;
  item->ImageList = imageList;
  AppendNonText(std::move(name), std::move(item), paraStyle, std::move(tag));
}

void TCustomPGData::AppendControl(std::string name, std::unique_ptr<IEmbeddedControl> control, int paraStyle,
                                  TPGVAlign vAlign, TPGTag tag) {
  auto item = std::make_unique<TPGControlItemInfo>(this);
  item->Control = std::move(control);
  item->VAlign = vAlign;
  AppendNonText(std::move(name), std::move(item), paraStyle, std::move(tag));
}

// ---- checkpoints

void TCustomPGData::LinkCheckpointAfter(TPGCPInfo* cp, TPGCPInfo* after) {
  // A null "after" puts the checkpoint at the head. The head and tail pointers follow any end that
  // moves.
  cp->Prev = after;
  cp->Next = after ? after->Next : firstCP_;
  if (cp->Next) cp->Next->Prev = cp;
  else lastCP_ = cp;
  if (after) after->Next = cp;
  else firstCP_ = cp;
}

// Head and tail change only when the checkpoint is one of them, so one outside the chain leaves
// the chain unchanged.
void TCustomPGData::UnlinkCheckpoint(TPGCPInfo* cp) {
  if (cp->Prev) cp->Prev->Next = cp->Next;
  else if (firstCP_ == cp) firstCP_ = cp->Next;
  if (cp->Next) cp->Next->Prev = cp->Prev;
  else if (lastCP_ == cp) lastCP_ = cp->Prev;
  cp->Next = cp->Prev = nullptr;
}

// Only one checkpoint can be pending: a second call returns the existing one's number and ignores
// its own arguments. Pending checkpoints are numbered last, so with 3 linked the new one gets 3.
int TCustomPGData::AppendCheckpoint(const std::string& name, bool raiseEvent, TPGTag tag) {
  if (pendingCP_) return cpCount_ - 1;
  pendingCP_ = std::make_unique<TPGCPInfo>();
  pendingCP_->Name = name;
  pendingCP_->RaiseEvent = raiseEvent;
  pendingCP_->Tag = std::move(tag);
  ++cpCount_;
  return cpCount_ - 1;
}

// The new checkpoint is linked after the last one before item n, which keeps the chain in item
// order.
void TCustomPGData::AttachCheckpoint(int n, TPGTag tag, bool raiseEvent, const std::string& name) {
  TCustomPGItemInfo& item = MutableItemAt(n);
  if (item.Checkpoint) throw EPagoraError(msg::CheckpointAlreadyExists);
  auto cp = std::make_unique<TPGCPInfo>();
  cp->Name = name;
  cp->RaiseEvent = raiseEvent;
  cp->Tag = std::move(tag);
  cp->Item = &item;
  cp->ItemNo = n;
  LinkCheckpointAfter(cp.get(), CheckpointBefore(n));
  item.Checkpoint = std::move(cp);
  ++cpCount_;
  Notify(TPGChangeKind::PropsChanged, n, 1, 1);
}

// When the item has no checkpoint, one is attached and its number joins the chain.
void TCustomPGData::UpdateCheckpoint(int n, TPGTag tag, bool raiseEvent, const std::string& name) {
  TCustomPGItemInfo& item = MutableItemAt(n);
  if (!item.Checkpoint) {
    AttachCheckpoint(n, std::move(tag), raiseEvent, name);
    return;
  }
  item.Checkpoint->Name = name;
  item.Checkpoint->RaiseEvent = raiseEvent;
  item.Checkpoint->Tag = std::move(tag);
  Notify(TPGChangeKind::PropsChanged, n, 1, 1);
}

TCustomPGData::TCheckpointDescription TCustomPGData::DescribeCheckpoint(const TPGCPInfo* checkpoint) const {
  if (!checkpoint) throw EPagoraError(msg::ParameterCantBeNil);
  return {checkpoint->Tag, checkpoint->Name, checkpoint->RaiseEvent};
}

// The walk runs from the tail of the holder's chain and returns the last checkpoint with ItemNo <
// n, or null.
TPGCPInfo* TCustomPGData::CheckpointBefore(int n) const {
  TPGCPInfo* cp = Holder().lastCP_;
  while (cp && cp->ItemNo >= n) cp = cp->Prev;
  return cp;
}

// For example, with checkpoints at items 2, 5 and 9, inserting 3 items at 5 moves them to 2, 8 and
// 12.
void TCustomPGData::ShiftCheckpointNumbers(int from, int delta) {
  // The chain is in item order: only the checkpoints from the edit on are touched.
  for (TPGCPInfo* cp = lastCP_; cp && cp->ItemNo >= from; cp = cp->Prev) cp->ItemNo += delta;
}

// A pending checkpoint has no item yet, so it gives -1, as null does.
int TCustomPGData::CheckpointItemNo(const TPGCPInfo* checkpoint) const {
  if (!checkpoint || !checkpoint->Item) return -1;
  return checkpoint->ItemNo;
}

// The number is the checkpoint's position in the chain, found by a linear walk. The holder's
// pending checkpoint counts last.
int TCustomPGData::CheckpointNo(const TPGCPInfo* checkpoint) const {
  int i = 0;
  const TCustomPGData& holder = Holder();
  for (const TPGCPInfo* cp = holder.firstCP_; cp; cp = cp->Next, ++i)
    if (cp == checkpoint) return i;
  if (checkpoint && checkpoint == holder.pendingCP_.get()) return holder.cpCount_ - 1;
  return -1;
}

// ---- moving and removing

void TCustomPGData::TakeItemsFrom(TCustomPGData& other) {
  // A tag type mismatch throws before any item is taken. The items are appended one by one, so
  // their paragraph placement is recomputed, and items that continued a paragraph take the style
  // of the paragraph before.
  if (&other == this) return;
  if (TagsAreStrings() != other.TagsAreStrings()) throw EPagoraError(msg::TagsTypesMismatch);
  std::vector<TPGItemEntry> moved = other.TakeItems(0, other.CountItems());
  for (TPGItemEntry& entry : moved) {
    TCustomPGItemInfo& item = *entry.Item;
    if (item.HasFlag(pgifContinuesPara)) item.ParaNo = -1;
    AppendItem(std::move(entry.Text), std::move(entry.Item));
  }
  // The other's pending checkpoint waits for the next item here, unless one already does.
  if (other.pendingCP_) {
    if (!pendingCP_) {
      pendingCP_ = std::move(other.pendingCP_);
      ++cpCount_;
    } else {
      other.pendingCP_.reset();
    }
    // The other document's chain was emptied by TakeItems, and its pending checkpoint has now
    // moved or been dropped.
    other.cpCount_ = 0;
  }
}

// Markers in the items and in their held documents are removed in one call, and each affected list
// is renumbered once. An emptied registry is dropped from the root, and no renumbering is done
// while clearing.
void TCustomPGData::UnregisterMarkersOf(int first, int count) {
  TPGMarkerList* list = GetMarkerList();
  if (!list) return;
  std::vector<const TPGMarkerItemInfo*> gone;
  std::vector<int> lists;
  for (int i = first; i < first + count; ++i) {
    TCustomPGItemInfo* item = (*items_)[static_cast<std::size_t>(i)].Item.get();
    std::vector<TPGMarkerItemInfo*> inside;
    if (auto* marker = dynamic_cast<TPGMarkerItemInfo*>(item)) inside.push_back(marker);
    for (const TCustomPGData* sub : item->SubDocuments())
      if (sub) sub->CollectMarkers(inside);
    for (TPGMarkerItemInfo* m : inside) {
      gone.push_back(m);
      if (std::find(lists.begin(), lists.end(), m->ListStyleNo) == lists.end()) lists.push_back(m->ListStyleNo);
    }
  }
  if (gone.empty()) return;
  list->RemoveAll(gone);
  TCustomPGData* root = GetRootData();
  if (list->Empty()) {
    root->markers_.reset();
    return;
  }
  if (!clearing_)
    for (int l : lists) Renumber(l);
}

// FreeItem only unlinks and destroys: it sends no notice and does not touch markers.
void TCustomPGData::FreeItem(TPGItemEntry& entry) {
  if (!entry.Item) return;
  if (TPGCPInfo* cp = entry.Item->Checkpoint.get()) {
    UnlinkCheckpoint(cp);
    --cpCount_;
  }
  entry.Item.reset();
}

// The range test cannot overflow: with 10 items, first 8 and count 3 throw. Markers leave first,
// then checkpoints are unlinked and TakenOut runs, the slots are erased, later checkpoints move
// down by count, and observers get the taken entries.
std::vector<TPGItemEntry> TCustomPGData::TakeItems(int first, int count) {
  CheckOwnsItems();
  if (first < 0 || count < 0 || count > CountItems() - first) throw EPagoraError(msg::ItemIndexOutOfBounds);
  std::vector<TPGItemEntry> taken;
  if (count == 0) return taken;
  // The markers leave the registry in one pass, while their items are still in place.
  UnregisterMarkersOf(first, count);
  taken.reserve(static_cast<std::size_t>(count));
  for (int i = first; i < first + count; ++i) {
    TPGItemEntry& entry = (*items_)[static_cast<std::size_t>(i)];
    if (TPGCPInfo* cp = entry.Item->Checkpoint.get()) {
      UnlinkCheckpoint(cp);
      --cpCount_;
    }
    entry.Item->TakenOut();
    taken.push_back(std::move(entry));
  }
  items_->erase(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
  ShiftCheckpointNumbers(first + count, -count);
  Notify(TPGChangeKind::ItemsTakenOut, first, count, 0, &taken);
  return taken;
}

// A lenient removal: a bad start or a count of zero or less does nothing, and the count is cut at
// the end, so with 10 items first 8 and count 5 remove 8 and 9. Destroy events come before
// removal, and the items die at the end of the call.
void TCustomPGData::RemoveItems(int first, int count) {
  if (first < 0 || first >= CountItems() || count <= 0) return;
  count = std::min(count, CountItems() - first);
  for (int i = first; i < first + count; ++i) {
    TPGItemEntry& entry = (*items_)[static_cast<std::size_t>(i)];
    RaiseItemAction(pgiaDestroying, entry.Item.get(), entry.Text);
    if (auto* control = dynamic_cast<TPGControlItemInfo*>(entry.Item.get()))
      RaiseControlAction(pgcaDestroy, i, control->Control.get());
  }
  const std::vector<TPGItemEntry> gone = TakeItems(first, count);
  // Keep the paragraph structure whole: what follows the gap starts a paragraph where it
  // must, and otherwise carries the style of the paragraph it now continues.
  NormaliseParaStructure(*this, first, first + 1);
}

void TCustomPGData::Clear() {
  // A sharing copy owns nothing to free: it only stops sharing.
  if (source_) {
    ShareItemsOf(nullptr);
    return;
  }
  clearing_ = true;
  for (int i = 0; i < CountItems(); ++i) {
    TPGItemEntry& entry = (*items_)[static_cast<std::size_t>(i)];
    RaiseItemAction(pgiaDestroying, entry.Item.get(), entry.Text);
    if (auto* control = dynamic_cast<TPGControlItemInfo*>(entry.Item.get()))
      RaiseControlAction(pgcaDestroy, i, control->Control.get());
  }
  if (GetParentData() == nullptr) markers_.reset();  // the whole registry goes with the document
  { const std::vector<TPGItemEntry> gone = TakeItems(0, CountItems()); }
  // Whatever TakeItems left behind, the registry and checkpoint state end up empty.
  markers_.reset();
  pendingCP_.reset();
  firstCP_ = lastCP_ = nullptr;
  cpCount_ = 0;
  clearing_ = false;
}

// ---- styles

namespace {

// Every item of a document and of the documents it holds, each once.
class TEveryItem final : public IPGDocumentVisitor {
public:
  // Items are visited through WalkDocument and reached through MutableItemAt, so the callback may
  // change them.
  explicit TEveryItem(std::function<void(TCustomPGItemInfo&)> visit) : visit_(std::move(visit)) {}
  bool VisitItem(const TCustomPGData& doc, const TPGDocumentPath&, int itemNo) override {
    visit_(const_cast<TCustomPGData&>(doc).MutableItemAt(itemNo));
    return true;
  }

private:
  std::function<void(TCustomPGItemInfo&)> visit_;
};

}  // namespace

// Each item, including items in held documents, marks the styles it uses.
void TCustomPGData::MarkUsedStyles(TPGStyleUsage& usage) const {
  TEveryItem marks([&](TCustomPGItemInfo& item) { item.MarkUsedStyles(usage); });
  WalkDocument(*this, marks);
}

namespace {

// Marks, transitively, the styles a marked style refers to through ref.
template <class RefOf>
void MarkReferences(TCustomPGInfos& styles, std::vector<bool>& used, RefOf refOf) {
  std::vector<int> work;
  for (int i = 0; i < styles.Count(); ++i)
    if (used[static_cast<std::size_t>(i)]) work.push_back(i);
  while (!work.empty()) {
    const int i = work.back();
    work.pop_back();
    for (int* ref : refOf(styles.Info(i))) {
      if (*ref < 0) continue;
      if (*ref >= styles.Count()) {
        *ref = -1;  // a reference to nothing
        continue;
      }
      if (!used[static_cast<std::size_t>(*ref)]) {
        used[static_cast<std::size_t>(*ref)] = true;
        work.push_back(*ref);
      }
    }
  }
}

// The table gives each kept style its new index and -1 to each dropped one, so {used, unused,
// used} gives {0, -1, 1}.
std::vector<int> Renumbering(const std::vector<bool>& used) {
  std::vector<int> table(used.size(), -1);
  int next = 0;
  for (std::size_t i = 0; i < used.size(); ++i)
    if (used[i]) table[i] = next++;
  return table;
}

// True for an empty vector too, so a style kind with no entries is never renumbered.
bool AllUsed(const std::vector<bool>& used) {
  return std::all_of(used.begin(), used.end(), [](bool b) { return b; });
}

}  // namespace

// Kinds not being purged start fully marked and so keep every style.
void TCustomPGData::PurgeStyles(bool textStyles, bool paraStyles, bool listStyles) {
  CheckOwnsItems();
  TPGStyle* style = GetStyle();
  if (!style) return;
  TPGStyleUsage usage;
  usage.Text.assign(static_cast<std::size_t>(style->TextStyles.Count()), !textStyles);
  usage.Para.assign(static_cast<std::size_t>(style->ParaStyles.Count()), !paraStyles);
  usage.List.assign(static_cast<std::size_t>(style->ListStyles.Count()), !listStyles);

  // An out-of-range default Unicode style is cleared before it can mark anything.
  if (style->DefUnicodeStyle >= style->TextStyles.Count()) style->DefUnicodeStyle = -1;
  TPGStyleUsage::Mark(usage.Text, style->DefUnicodeStyle);
  auto markStandard = [](TCustomPGInfos& styles, std::vector<bool>& used) {
    for (int i = 0; i < styles.Count(); ++i)
      if (styles.Info(i).Standard) used[static_cast<std::size_t>(i)] = true;
  };
  markStandard(style->TextStyles, usage.Text);
  markStandard(style->ParaStyles, usage.Para);
  markStandard(style->ListStyles, usage.List);
  GetRootData()->MarkUsedStyles(usage);

  // Paragraph references are closed first because the paragraph defaults mark text styles. The
  // text styles' own references are closed after that.
  MarkReferences(style->ParaStyles, usage.Para, [](TCustomPGInfo& s) {
    auto& p = static_cast<TParaInfo&>(s);
    return std::vector<int*>{&p.BaseStyleNo, &p.NextParaNo};
  });
  for (int i = 0; i < style->ParaStyles.Count(); ++i) {
    TParaInfo& p = style->ParaStyles[i];
    if (p.DefStyleNo >= style->TextStyles.Count()) p.DefStyleNo = -1;
    if (usage.Para[static_cast<std::size_t>(i)]) TPGStyleUsage::Mark(usage.Text, p.DefStyleNo);
  }
  MarkReferences(style->TextStyles, usage.Text, [](TCustomPGInfo& s) {
    auto& f = static_cast<TFontInfo&>(s);
    return std::vector<int*>{&f.BaseStyleNo, &f.NextStyleNo};
  });
  MarkReferences(style->ListStyles, usage.List, [](TCustomPGInfo& s) { return std::vector<int*>{&s.BaseStyleNo}; });

  TPGStyleRenumbering r;
  if (!AllUsed(usage.Text)) r.Text = Renumbering(usage.Text);
  if (!AllUsed(usage.Para)) r.Para = Renumbering(usage.Para);
  if (!AllUsed(usage.List)) r.List = Renumbering(usage.List);
  // When nothing is unused, the method returns without changes or notices.
  if (r.Text.empty() && r.Para.empty() && r.List.empty()) return;

  if (!r.Text.empty()) style->TextStyles.Retain(usage.Text);
  if (!r.Para.empty()) style->ParaStyles.Retain(usage.Para);
  if (!r.List.empty()) style->ListStyles.Retain(usage.List);
  for (int i = 0; i < style->TextStyles.Count(); ++i) {
    TFontInfo& f = style->TextStyles[i];
    f.BaseStyleNo = TPGStyleRenumbering::Apply(r.Text, f.BaseStyleNo);
    f.NextStyleNo = TPGStyleRenumbering::Apply(r.Text, f.NextStyleNo);
  }
  for (int i = 0; i < style->ParaStyles.Count(); ++i) {
    TParaInfo& p = style->ParaStyles[i];
    p.BaseStyleNo = TPGStyleRenumbering::Apply(r.Para, p.BaseStyleNo);
    p.NextParaNo = TPGStyleRenumbering::Apply(r.Para, p.NextParaNo);
    p.DefStyleNo = TPGStyleRenumbering::Apply(r.Text, p.DefStyleNo);
  }
  for (int i = 0; i < style->ListStyles.Count(); ++i) {
    TPGListInfo& l = style->ListStyles[i];
    l.BaseStyleNo = TPGStyleRenumbering::Apply(r.List, l.BaseStyleNo);
  }
  style->DefUnicodeStyle = TPGStyleRenumbering::Apply(r.Text, style->DefUnicodeStyle);

  TCustomPGData* root = GetRootData();
  TEveryItem renumbers([&](TCustomPGItemInfo& item) { item.RenumberStyles(r); });
  WalkDocument(*root, renumbers);
  root->StylesRenumbered(r);
  // One PropsChanged covers every item of the root.
  if (const int count = root->CountItems(); count > 0) root->Notify(TPGChangeKind::PropsChanged, 0, count, count);
}

// ---- joining

bool TCustomPGData::CanJoinItems(int n, bool ignoreParaBoundary) const {
  // An empty first item can always yield to the second, unless both carry checkpoints. A
  // checkpoint on the second item would otherwise be lost. An empty second item always joins.
  // Otherwise the two items must share style, encoding, hint and tag, and the style must not be
  // protected.
  if (n < 0 || n + 1 >= CountItems()) return false;
  const TPGItemEntry& a = (*items_)[static_cast<std::size_t>(n)];
  const TPGItemEntry& b = (*items_)[static_cast<std::size_t>(n + 1)];
  if (!a.Item->IsText() || !b.Item->IsText()) return false;
  if (!ignoreParaBoundary && !b.Item->HasFlag(pgifContinuesPara)) return false;
  if (a.Text.empty()) return !(a.Item->Checkpoint && b.Item->Checkpoint);  // the second item stays
  if (b.Item->Checkpoint) return false;
  if (b.Text.empty()) return true;
  if (a.Item->StyleNo != b.Item->StyleNo) return false;
  if (a.Item->HasFlag(pgifUnicode) != b.Item->HasFlag(pgifUnicode)) return false;
  if (a.Item->Hint() != b.Item->Hint() || !(a.Item->Tag == b.Item->Tag)) return false;
  if (const TPGStyle* style = GetStyle()) {
    const TFontInfo& f = style->TextStyles[EffectiveStyleOf(n)];
    if (f.Protection.Contains(pgprModifyProtect) || f.Protection.Contains(pgprConcateProtect)) return false;
  }
  return true;
}

void TCustomPGData::JoinItems(int n) {
  // JoinItems does not consult CanJoinItems: callers check that first.
  if (n < 0 || n + 1 >= CountItems()) throw EPagoraError(msg::ItemIndexOutOfBounds);
  TPGItemEntry& a = (*items_)[static_cast<std::size_t>(n)];
  TPGItemEntry& b = (*items_)[static_cast<std::size_t>(n + 1)];
  const bool crossesPara = !b.Item->HasFlag(pgifContinuesPara);
  int removed = n + 1;
  if (a.Text.empty()) {
    // Keep the second item (its own style, encoding and checkpoint) in the first one's place.
    TCustomPGItemInfo& keep = *b.Item;
    // The kept item takes the first item's paragraph number and flags, but keeps its own encoding.
    TPGItemProps props{keep.StyleNo, a.Item->ParaNo, a.Item->Flags()};
    props.Flags.Set(pgifUnicode, keep.HasFlag(pgifUnicode));
    // The checkpoint keeps its place in the chain: the two items are neighbours. The
    // property change below tells the observers of it too.
    if (a.Item->Checkpoint && !keep.Checkpoint) {
      keep.Checkpoint = std::move(a.Item->Checkpoint);
      keep.Checkpoint->Item = &keep;
    }
    SetItemProps(n + 1, props);
    // The empty first item is the one removed.
    removed = n;
  } else {
    // The bytes are concatenated as they are, which relies on both items sharing an encoding.
    SetTextOf(n, a.Text + b.Text);
  }
  const std::vector<TPGItemEntry> gone = TakeItems(removed, 1);
  // The rest of the second paragraph now belongs to the first.
  if (crossesPara) NormaliseParaStructure(*this, n + 1, n + 1);
}

// ---- words

bool TCustomPGData::IsWordDelimiter(char c) const { return GetDelimiters().find(c) != std::string::npos; }

// Only characters up to 0xFF can be delimiters, and they are compared by their single byte against
// the delimiter string.
bool TCustomPGData::IsWordDelimiterW(char16_t c) const {
  return c <= 0xFF && GetDelimiters().find(static_cast<char>(c)) != std::string::npos;
}

}  // namespace pagora
