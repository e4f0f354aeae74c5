// The one path by which an editor's document and the documents held in its items change:
// the recorded primitives and the undo and redo lists they record into. Each record names
// the document it changed by its path from the root, so undoing replays into a table cell
// as into the root, whatever has been laid out or opened since.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editing/DocumentView.h"
#include "editing/ItemPosition.h"
#include "editing/UndoList.h"
#include "model/CPGData.h"
#include "model/DocumentObserver.h"
#include "model/DocumentPath.h"

namespace pagora {

enum class TPGRecordTarget : std::uint8_t { None, Undo, Redo };

// Where undoing or redoing a typed character left the caret.
struct TPGTypingPlace {
  TPGDocumentPath Document;
  int Item = -1;
  int Offset = 0;
};

// A selection in a document named by its path from the root.
struct TPGPlace {
  TPGDocumentPath Document;
  TPGItemPosition Caret, Anchor;
};

// Who shows an editor's root document (the editor control's document): it lays out and
// shows what an operation changed, hears of refusals, keeps the clock typing is timed by,
// and has the selection an undo group gives back.
class IPGEditorOwner {
public:
  virtual ~IPGEditorOwner() = default;
  // The selection shown now, in the document it stands in: what undoing an operation made
  // elsewhere (in a closed cell) gives back.
  [[nodiscard]] virtual TPGPlace CurrentPlace() const = 0;
  // An operation ended: what changed is laid out and shown and listeners are told;
  // keepStyles leaves the active styles as the operation set them.
  virtual void OperationFinished(bool changed, bool keepStyles) = 0;
  virtual void OperationRefused() = 0;
  // The root, empty, got the empty paragraph that edits need.
  virtual void DocumentFilled() = 0;
  // A read that failed may have touched the shared style sheet: everything is laid out again.
  virtual void LayOutAll() = 0;
  [[nodiscard]] virtual std::uint64_t TickCount() const = 0;
};

class TPGDocumentEditor final : private IDocumentObserver {
public:
  explicit TPGDocumentEditor(TCustomPGData& root);
  TPGDocumentEditor(const TPGDocumentEditor&) = delete;
  TPGDocumentEditor& operator=(const TPGDocumentEditor&) = delete;

  [[nodiscard]] TCustomPGData& Root() const noexcept { return root_; }

  TPGUndoList UndoStack;
  TPGUndoList RedoStack;
  // How typing becomes undo steps.
  TPGUndoGroupMode GroupMode = pgugCharacters;

  [[nodiscard]] IPGEditorOwner* Owner() const noexcept { return owner_; }
  void SetOwner(IPGEditorOwner* owner) noexcept { owner_ = owner; }

  // ---- operations
  // Opens a group of this kind on the undo list that records from now on, remembering the
  // selection to give back.
  void OpenGroup(TPGUndoGroupKind kind, const TPGPlace& place);
  // The end of an operation: the owner lays out and shows it; without one, a change still
  // ends what could be redone.
  void FinishOperation(bool changed, bool keepStyles = false);
  // ---- views
  // A view of the root or of a document held inside it hears of every operation's end
  // until it leaves.
  void AddView(IPGDocumentView& view);
  void RemoveView(IPGDocumentView& view) noexcept;
  // An operation or a replay of one begins: what changed before it (outside any operation,
  // laid out by whoever made it) is not its.
  void BeginOperation() noexcept;
  // Tells every view, innermost first, that an operation ended (or that the layout is new,
  // when notice.Changed is false); the revision and the range touched are filled in here.
  void TellViews(TPGEditNotice notice);

  // Signals a refused edit; always false.
  bool Refuse();
  // The owner's clock (0 without one): when a keystroke came.
  [[nodiscard]] std::uint64_t TickCount() const;

  // ---- recording
  // The list changes record into: the undo list while an operation runs or redo replays,
  // the redo list while undo replays, none otherwise.
  [[nodiscard]] TPGRecordTarget RecordTarget() const noexcept { return target_; }
  void SetRecordTarget(TPGRecordTarget target) noexcept { target_ = target; }
  [[nodiscard]] TPGUndoList* RecordingList();
  // Records a change made to doc outside the primitives below (an item's own property, a
  // table's grid) on the list that records now; nothing when none does.
  void Record(const TCustomPGData& doc, std::unique_ptr<TPGUndoInfo> record);
  // The path from the root to doc (which must be the root or held inside it).
  [[nodiscard]] TPGDocumentPath PathOf(const TCustomPGData& doc) const;
  // The document a record names; a path that leads nowhere is a damaged history.
  [[nodiscard]] TCustomPGData& Resolve(const TPGDocumentPath& path) const;

  // ---- the recorded primitives (what undo records replay), each on the document given
  void InsertItems(TCustomPGData& doc, int p, std::vector<TPGItemEntry> entries);
  void DeleteItems(TCustomPGData& doc, int first, int count);
  // position: the item offset of the first character affected.
  void InsertSubstring(TCustomPGData& doc, int itemNo, int position, std::string_view bytes);
  void DeleteSubstring(TCustomPGData& doc, int itemNo, int position, int charCount);
  void SetProps(TCustomPGData& doc, int itemNo, const TPGItemProps& props, TPGUndoAction kind);
  void SetParaNumbers(TCustomPGData& doc, int first, const std::vector<int>& numbers);
  void ChangeText(TCustomPGData& doc, int itemNo, std::string text);
  void SetTag(TCustomPGData& doc, int itemNo, TPGTag tag);
  // Splits a text item at an offset strictly inside (the rest goes to a copy after it), and
  // the inverse: joins an item with the copy a split made of it.
  void SplitTextItem(TCustomPGData& doc, int itemNo, int offset);
  void JoinSplitItem(TCustomPGData& doc, int itemNo);
  // A typed character (as stored) at position, recorded as typing.
  void TypeCharacter(TCustomPGData& doc, int itemNo, int position, std::string_view bytes);
  // The typing primitives undo and redo use: one character out (onto the redo list) or in.
  // Each leaves LastTypingPlace where the caret belongs.
  void UntypeCharacter(TCustomPGData& doc, int itemNo, int position);
  void RetypeCharacter(TCustomPGData& doc, int itemNo, int position, std::string_view bytes);
  [[nodiscard]] const TPGTypingPlace& LastTypingPlace() const noexcept { return typingPlace_; }
  void ForgetTypingPlace() { typingPlace_ = {}; }

private:
  void DocumentChanged(const TPGDocumentChange& change) override;

  TCustomPGData& root_;
  TPGObserverRegistration rootWatch_;
  std::vector<IPGDocumentView*> views_;
  // The root's items touched since the views last heard, as numbered now.
  bool touched_ = false;
  int touchedFirst_ = 0;
  int touchedEnd_ = 0;
  IPGEditorOwner* owner_ = nullptr;
  TPGRecordTarget target_ = TPGRecordTarget::None;
  TPGTypingPlace typingPlace_;
};

}  // namespace pagora
