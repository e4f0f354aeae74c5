// Actions: every command of the word processor is an object that carries its caption, hint,
// shortcut and picture, decides when it is enabled (and checked), and runs on the editor that
// counts at the moment. The window system shows each through a menu item or tool button that
// mirrors it, and offers it candidate targets through a dispatcher.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/PagoraEdit.h"
#include "layout/ControlRef.h"
#include "platform/InputTypes.h"

namespace pagora {

class TCustomPagora;
class TCustomPagoraEdit;
class TCustomPGData;
class TPGActionList;

// A key with its modifiers; Key 0: none.
struct TPGShortCut {
  int Key = 0;
  TShiftState Shift;
  friend bool operator==(const TPGShortCut&, const TPGShortCut&) = default;
};

// Where the window system offers an action its candidate targets, in the order of the
// dispatch: the focused control of the active window, the active window itself, every visible
// control of that window depth-first in child order, then the same on the main window when it
// is not the active one. A candidate that is not one of the library's controls is nullptr.
class IPGActionTargets {
public:
  virtual ~IPGActionTargets() = default;
  [[nodiscard]] virtual std::vector<TCustomPagora*> Candidates() const = 0;
};

class TpgCustomAction {
public:
  explicit TpgCustomAction(TPGActionList* owner = nullptr);
  virtual ~TpgCustomAction();
  TpgCustomAction(const TpgCustomAction&) = delete;
  TpgCustomAction& operator=(const TpgCustomAction&) = delete;

  // The class name as stored forms name it; the context menu finds actions by it.
  [[nodiscard]] virtual const char* ClassName() const { return "TpgCustomAction"; }

  // ---- what a menu item or tool button mirrors (set through the setters: they tell it)
  [[nodiscard]] const std::string& Caption() const noexcept { return caption_; }
  [[nodiscard]] const std::string& Hint() const noexcept { return hint_; }
  [[nodiscard]] bool Enabled() const noexcept { return enabled_; }
  [[nodiscard]] bool Checked() const noexcept { return checked_; }
  [[nodiscard]] bool Visible() const noexcept { return visible_; }
  [[nodiscard]] int ImageIndex() const noexcept { return imageIndex_; }
  [[nodiscard]] TPGShortCut ShortCut() const noexcept { return shortCut_; }
  void SetCaption(std::string caption);
  void SetHint(std::string hint);
  void SetEnabled(bool on);
  void SetChecked(bool on);
  void SetVisible(bool on);
  void SetImageIndex(int index);
  void SetShortCut(TPGShortCut shortCut);
  // Told after any of the above changed.
  std::function<void(TpgCustomAction&)> OnChange;

  // When set, stays disabled whatever else holds.
  bool Disabled = false;
  // The caption's number in the message table (the hint is the next); 0: not localized.
  std::uint16_t MessageIndex = 0;
  // Runs when no target takes the action; an action with one is never disabled for lack of
  // a target.
  std::function<void(TpgCustomAction&)> OnExecute;

  // Caption and hint again from the current language.
  virtual void Localize();

  // ---- dispatch
  [[nodiscard]] virtual bool HandlesTarget(TCustomPagora* /*target*/) { return false; }
  virtual void UpdateTarget(TCustomPagora* /*target*/) {}
  virtual void ExecuteTarget(TCustomPagora* /*target*/) {}
  // The idle update: the first candidate that the action handles updates it; without one
  // it is disabled unless it has OnExecute.
  void Update(const IPGActionTargets& targets);
  // Updates, and runs on the first candidate that handles it when it is then enabled; true
  // when it ran.
  bool Execute(const IPGActionTargets& targets);

  [[nodiscard]] TPGActionList* Owner() const noexcept { return owner_; }

protected:
  void Changed();

private:
  friend class TPGActionList;
  TPGActionList* owner_ = nullptr;
  std::string caption_, hint_;
  bool enabled_ = true, checked_ = false, visible_ = true;
  int imageIndex_ = -1;
  TPGShortCut shortCut_;
};

// An action that works on an editor: its own Control, else the panel's default editor, else
// the candidate the window system offers.
class TpgAction : public TpgCustomAction {
public:
  using TpgCustomAction::TpgCustomAction;
  [[nodiscard]] const char* ClassName() const override { return "TpgAction"; }

  // The editor this action always works on (not owned; forgotten when it is destroyed).
  [[nodiscard]] TCustomPagoraEdit* Control() const noexcept { return control_.Get(); }
  void SetControl(TCustomPagoraEdit* editor) { control_ = editor; }

  [[nodiscard]] bool HandlesTarget(TCustomPagora* target) override;
  // The base rule: enabled when actions are enabled and this one is not disabled.
  void UpdateTarget(TCustomPagora* target) override;
  // The base rule, narrowed by a condition on the target editor (condition(editor) → bool);
  // an error while asking the editor disables. The condition goes first so that the state
  // changes at most once.
  template <class Condition>
  void UpdateWhen(TCustomPagora* target, Condition condition) {
    bool holds = false;
    try {
      TCustomPagoraEdit* editor = GetControl(target);
      holds = editor && condition(*editor);
    } catch (...) {
      holds = false;
    }
    if (holds) TpgAction::UpdateTarget(target);
    else SetEnabled(false);
  }

  // The root editor to work on (out of any in-place cell editor), or none.
  [[nodiscard]] virtual TCustomPagoraEdit* GetControl(TCustomPagora* target) const;
  // The editor where the caret is: from the root editor down the in-place editors.
  [[nodiscard]] static TCustomPagoraEdit* InnermostOf(TCustomPagoraEdit* root);

  // Visits the items first..last of data (the selected cells of a table with a cell
  // selection), asking ContinueScan before each; what dialog actions read formatting with.
  void ScanSelection(TCustomPGData& data, TCustomPagoraEdit& editor, int& state, int lastItem, int firstItem);
  // The range ScanSelection runs over in the innermost editor: the selection's items, or
  // the caret's item.
  static void SelectionScanRange(const TCustomPagoraEdit& innermost, int& firstItem, int& lastItem);

protected:
  virtual void ProcessItem(TCustomPGData& /*data*/, int /*itemNo*/, int& /*state*/, TCustomPagoraEdit& /*editor*/) {}
  [[nodiscard]] virtual bool ContinueScan(int /*state*/) { return true; }
  // The candidate: Control, else the default editor, else the target.
  [[nodiscard]] TCustomPagora* Candidate(TCustomPagora* target) const;

private:
  TPGControlRef<TCustomPagoraEdit> control_;
};

// The actions of a program (its action list), which owns them in order: companions are
// looked up here, and localization and the idle update run over it.
class TPGActionList {
public:
  TPGActionList();
  ~TPGActionList();
  TPGActionList(const TPGActionList&) = delete;
  TPGActionList& operator=(const TPGActionList&) = delete;

  template <class TAction, class... Args>
  TAction& Add(Args&&... args) {
    auto action = std::make_unique<TAction>(this, std::forward<Args>(args)...);
    TAction& added = *action;
    actions_.push_back(std::move(action));
    return added;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<TpgCustomAction>>& Actions() const noexcept { return actions_; }
  // The first action of a class (or of a descendant), or none.
  template <class TAction>
  [[nodiscard]] TAction* Find() const {
    for (const auto& a : actions_)
      if (auto* found = dynamic_cast<TAction*>(a.get())) return found;
    return nullptr;
  }
  // The last action whose class is exactly the named one, or none.
  [[nodiscard]] TpgCustomAction* FindExactClass(const std::string& className) const;

  // Every visible action updated for the current targets.
  void UpdateAll(const IPGActionTargets& targets);

private:
  std::vector<std::unique_ptr<TpgCustomAction>> actions_;
};

// Localize on every action of the list, in order: after start-up and after every change of
// language (actions do not follow the language by themselves).
void LocalizeActions(TPGActionList& actions);

}  // namespace pagora
