// The action base classes: state, localization, dispatch, the target editor, and the scan
// over the selection's items.
#include "actions/Action.h"

#include <algorithm>

#include "actions/ControlPanel.h"
#include "actions/Localization.h"
#include "editing/PagoraEdit.h"

namespace pagora {

// ---------------------------------------------------------------- TpgCustomAction

TpgCustomAction::TpgCustomAction(TPGActionList* owner) : owner_(owner) {}
TpgCustomAction::~TpgCustomAction() = default;

// Each setter below calls this only when its value really changed, so a mirroring menu item or
// button hears once per real change and never for a repeated set.
void TpgCustomAction::Changed() {
  if (OnChange) OnChange(*this);
}

void TpgCustomAction::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed();
}

void TpgCustomAction::SetHint(std::string hint) {
  if (hint == hint_) return;
  hint_ = std::move(hint);
  Changed();
}

void TpgCustomAction::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Changed();
}

void TpgCustomAction::SetChecked(bool on) {
  if (on == checked_) return;
  checked_ = on;
  Changed();
}

void TpgCustomAction::SetVisible(bool on) {
  if (on == visible_) return;
  visible_ = on;
  Changed();
}

void TpgCustomAction::SetImageIndex(int index) {
  if (index == imageIndex_) return;
  imageIndex_ = index;
  Changed();
}

void TpgCustomAction::SetShortCut(TPGShortCut shortCut) {
  if (shortCut == shortCut_) return;
  shortCut_ = shortCut;
  Changed();
}

void TpgCustomAction::Localize() {
  // With 0 the action keeps its caption and hint; otherwise the hint is the next message, e.g.
  // index 40 gives caption 40 and hint 41.
  if (MessageIndex == 0) return;
  SetCaption(LanguageMessage(MessageIndex));
  SetHint(LanguageMessage(static_cast<std::uint16_t>(MessageIndex + 1)));
}

void TpgCustomAction::Update(const IPGActionTargets& targets) {
  // Only the first candidate that HandlesTarget decides the state; later candidates are not asked.
  for (TCustomPagora* candidate : targets.Candidates())
    if (HandlesTarget(candidate)) {
      UpdateTarget(candidate);
      return;
    }
  // No candidate took the action, so it stays enabled only when OnExecute can run it.
  SetEnabled(static_cast<bool>(OnExecute));
}

bool TpgCustomAction::Execute(const IPGActionTargets& targets) {
  for (TCustomPagora* candidate : targets.Candidates())
    if (HandlesTarget(candidate)) {
      // UpdateTarget runs first so the enabled state is fresh; a handling target that disables the
      // action ends Execute without falling back to OnExecute.
      UpdateTarget(candidate);
      if (!Enabled()) return false;
      ExecuteTarget(candidate);
      return true;
    }
  if (!OnExecute) {
    SetEnabled(false);
    return false;
  }
  SetEnabled(true);
  OnExecute(*this);
  return true;
}

// ---------------------------------------------------------------- TpgAction

TCustomPagora* TpgAction::Candidate(TCustomPagora* target) const {
  // An own Control wins over the default editor, and either wins over the offered target, so a
  // bound action ignores which control has focus.
  if (TCustomPagoraEdit* own = Control()) return own;
  if (TCustomPagoraEdit* byDefault = ActionSettings().DefaultControl.Get()) return byDefault;
  return target;
}

bool TpgAction::HandlesTarget(TCustomPagora* target) {
  // When Control or the default editor is set, every target is handled, even a nullptr candidate.
  return dynamic_cast<TCustomPagoraEdit*>(Candidate(target)) != nullptr;
}

void TpgAction::UpdateTarget(TCustomPagora* /*target*/) { SetEnabled(ActionSettings().ActionsEnabled && !Disabled); }

TCustomPagoraEdit* TpgAction::GetControl(TCustomPagora* target) const {
  auto* editor = dynamic_cast<TCustomPagoraEdit*>(Candidate(target));
  // An in-place cell editor works for the editor of its table: every action goes through
  // that root editor.
  return editor ? &editor->OutermostEditor() : nullptr;
}

TCustomPagoraEdit* TpgAction::InnermostOf(TCustomPagoraEdit* root) { return root ? &root->InnermostEditor() : nullptr; }

void TpgAction::SelectionScanRange(const TCustomPagoraEdit& innermost, int& firstItem, int& lastItem) {
  const TPGEditPGData& data = innermost.EditData();
  TPGItemPosition start = data.SelectionStart(), end = data.SelectionEnd();
  // An end that sits on an item boundary selects nothing in that item, which is dropped: a
  // selection from the end of item 2 to the start of item 5 scans items 3..4.
  if (start != end) {
    if (start.Offset >= data.EndOffset(start.Item) && start.Item + 1 < data.CountItems())
      start = {start.Item + 1, data.FirstOffset(start.Item + 1)};
    if (end.Offset <= data.FirstOffset(end.Item) && end.Item > 0) end = {end.Item - 1, data.EndOffset(end.Item - 1)};
  }
  // Ascending whatever order the two ends come in; without a selection both ends give the same
  // item.
  firstItem = std::min(start.Item, end.Item);
  lastItem = std::max(start.Item, end.Item);
}

void TpgAction::ScanSelection(TCustomPGData& data, TCustomPagoraEdit& editor, int& state, int lastItem, int firstItem) {
  // Tables and their cell selections come with tables; until then every item is visited.
  firstItem = std::max(firstItem, 0);
  // An empty document gives lastItem -1, so the loop visits nothing.
  lastItem = std::min(lastItem, data.CountItems() - 1);
  for (int i = firstItem; i <= lastItem; ++i) {
    // Asked before every item, so a subclass can stop as soon as state is settled.
    if (!ContinueScan(state)) return;
    ProcessItem(data, i, state, editor);
  }
}

// ---------------------------------------------------------------- TPGActionList

TPGActionList::TPGActionList() = default;
TPGActionList::~TPGActionList() = default;

TpgCustomAction* TPGActionList::FindExactClass(const std::string& className) const {
  TpgCustomAction* found = nullptr;
  // No break: the last exact match wins, and descendants never match, unlike Find.
  for (const auto& a : actions_)
    if (className == a->ClassName()) found = a.get();
  return found;
}

void TPGActionList::UpdateAll(const IPGActionTargets& targets) {
  // Hidden actions are skipped and keep whatever state they last had.
  for (const auto& a : actions_)
    if (a->Visible()) a->Update(targets);
}

void LocalizeActions(TPGActionList& actions) {
  for (const auto& a : actions.Actions()) a->Localize();
}

}  // namespace pagora
