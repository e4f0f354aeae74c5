// The program's actions in Qt: each core action mirrored by a QAction (text, tips, shortcut,
// state, icon), triggered through the dispatch over the windows, and all of them updated
// when the event loop goes idle.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "actions/Action.h"
#include "qt/QtActionTargets.h"

class QAction;

namespace pagora {

// The icon of an image index (-1: none); null icons show none.
using TQtIconProvider = std::function<QIcon(int imageIndex)>;

// A caption as tips and titles show it: mnemonic '&' removed, "&&" shown as '&'.
[[nodiscard]] QString WithoutMnemonic(std::string_view text);
// The key sequences of a shortcut, the first the one menus show (Ctrl+Enter is both
// Return and the keypad's Enter); none for no key or a key Qt has no code for.
[[nodiscard]] QList<QKeySequence> KeySequencesOf(TPGShortCut shortCut);

class TQtActions;

// Keeps one QAction in step with one core action from the moment it is made; triggering
// the QAction executes the core action. The core action must outlive the binding, which
// takes its OnChange.
class TQtActionBinding : public QObject {
  Q_OBJECT

public:
  TQtActionBinding(TpgCustomAction& action, QAction& qaction, TQtActions& owner);
  ~TQtActionBinding() override;
  TQtActionBinding(const TQtActionBinding&) = delete;
  TQtActionBinding& operator=(const TQtActionBinding&) = delete;

  [[nodiscard]] TpgCustomAction& Action() const noexcept { return action_; }
  // Null once Qt has destroyed it.
  [[nodiscard]] QAction* QtAction() const noexcept { return qaction_; }

  // Copies every property of the core action onto the QAction.
  void Sync();

private:
  TpgCustomAction& action_;
  QPointer<QAction> qaction_;
  TQtActions& owner_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The QActions of an action list and their dispatch: the candidate targets, the execution
// of a triggered action, and the idle update.
class TQtActions : public QObject {
  Q_OBJECT

public:
  explicit TQtActions(QObject* parent = nullptr);
  ~TQtActions() override;
  TQtActions(const TQtActions&) = delete;
  TQtActions& operator=(const TQtActions&) = delete;

  [[nodiscard]] TQtActionTargets& Targets() noexcept { return targets_; }
  void SetIconProvider(TQtIconProvider provider);

  // A QAction (child of parent) bound to the core action; the core action must outlive
  // this object.
  QAction* Bind(TpgCustomAction& action, QObject* parent);
  // Binds every action of the list, in order.
  void BindAll(TPGActionList& list, QObject* parent);
  // The QAction bound to a core action, or none.
  [[nodiscard]] QAction* QtActionOf(const TpgCustomAction& action) const;

  // Updates the action and runs it on the first candidate that takes it; true when it ran.
  bool Execute(TpgCustomAction& action);

  // Asks for an idle update: one runs when the event loop has nothing else to do, however
  // often it is asked for before. Input, focus and window changes ask by themselves.
  void RequestUpdate();
  [[nodiscard]] bool UpdatePending() const { return idle_.isActive(); }
  // Updates every bound visible action now (nothing while an update is running).
  void UpdateAll();
  // Updates the given bound actions now (a menu about to show).
  void Update(const std::vector<TpgCustomAction*>& actions);

  [[nodiscard]] const TQtIconProvider& IconProvider() const noexcept { return icons_; }

  // After every idle update of all actions: the window shows other state that follows the
  // document the same way (its modified mark).
  std::function<void()> OnIdleUpdate;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TQtActionTargets targets_;
  TQtIconProvider icons_;
  std::vector<std::unique_ptr<TQtActionBinding>> bindings_;
  QTimer idle_;
  bool updating_ = false;
  bool missed_ = false;  // asked for while updating
};

}  // namespace pagora
