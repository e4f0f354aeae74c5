// Core actions behind QActions: mirroring their properties, executing them through the
// dispatch, and the idle update.
#include "qt/QtActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QtDebug>

#include <exception>
#include <map>

#include "actions/HintsAndFilters.h"
#include "actions/Localization.h"
#include "actions/UiServices.h"
#include "qt/QtInput.h"

namespace pagora {

namespace {

constexpr std::uint16_t kErrorCaption = 213;

QString QStringOf(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The Qt keys of each virtual key, by running the input key table backwards over every
// Qt key code it could hold; the first found (Return before Enter, Tab before Backtab) is
// the one menus show.
const std::map<int, std::vector<int>>& QtKeysByVirtualKey() {
  static const std::map<int, std::vector<int>> keys = [] {
    std::map<int, std::vector<int>> byVk;
    auto scan = [&byVk](int first, int last) {
      for (int qtKey = first; qtKey <= last; ++qtKey)
        if (const std::optional<TKeyStroke> stroke = KeyStrokeOf(qtKey, Qt::NoModifier))
          byVk[stroke->Vk].push_back(qtKey);
    };
    scan(0x20, 0x7E);              // printable keys: letters and digits
    scan(0x01000000, 0x010000FF);  // function, editing and modifier keys
    scan(0x01001100, 0x010011FF);  // AltGr and the other group keys
    return byVk;
  }();
  return keys;
}

// The candidates of one moment, so that an update pass walks the windows once.
class TFixedTargets : public IPGActionTargets {
public:
  explicit TFixedTargets(std::vector<TCustomPagora*> list) : list_(std::move(list)) {}
  [[nodiscard]] std::vector<TCustomPagora*> Candidates() const override { return list_; }

private:
  std::vector<TCustomPagora*> list_;
};

// What changes the state of actions: input, focus, windows coming and going.
bool AsksForUpdate(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Show:
    case QEvent::Hide: return true;
    default: return false;
  }
}

// An action that failed must not take the event loop down with it: the user is told.
void ReportFailure(const char* what) {
  if (IPGUiServices* ui = UiServices()) {
    ui->MessageBox(LanguageMessage(kErrorCaption), what, TPGMessageKind::Error, TPGMessageButtons::Ok);
  } else {
    qWarning("Action failed: %s", what);
  }
}

}  // namespace

QString WithoutMnemonic(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      plain += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      plain += '&';
      ++i;
    }
  }
  return QStringOf(plain);
}

QList<QKeySequence> KeySequencesOf(TPGShortCut shortCut) {
  QList<QKeySequence> sequences;
  if (shortCut.Key == 0) return sequences;
  const auto& table = QtKeysByVirtualKey();
  const auto found = table.find(shortCut.Key);
  if (found == table.end()) return sequences;
  int modifiers = 0;
  if (shortCut.Shift.Contains(ssShift)) modifiers |= Qt::SHIFT;
  if (shortCut.Shift.Contains(ssCtrl)) modifiers |= Qt::CTRL;
  if (shortCut.Shift.Contains(ssAlt)) modifiers |= Qt::ALT;
  for (int qtKey : found->second) sequences.append(QKeySequence(qtKey | modifiers));
  return sequences;
}

// ---------------------------------------------------------------- TQtActionBinding

TQtActionBinding::TQtActionBinding(TpgCustomAction& action, QAction& qaction, TQtActions& owner)
    : action_(action), qaction_(&qaction), owner_(owner) {
  // The binding may go before the action: the handler then does nothing.
  std::weak_ptr<int> alive = alive_;
  action_.OnChange = [this, alive](TpgCustomAction&) {
    if (!alive.expired()) Sync();
  };
  connect(&qaction, &QAction::triggered, this, [this] {
    try {
      owner_.Execute(action_);
    } catch (const std::exception& e) {
      ReportFailure(e.what());
    }
    // Qt flipped the check mark before triggering; the action decides it.
    Sync();
  });
  Sync();
}

TQtActionBinding::~TQtActionBinding() = default;

void TQtActionBinding::Sync() {
  if (!qaction_) return;
  QAction& q = *qaction_;
  q.setText(QStringOf(action_.Caption()));
  const THintParts hint = SplitHint(action_.Hint());
  q.setToolTip(WithoutMnemonic(hint.Short));
  q.setStatusTip(WithoutMnemonic(hint.Long));
  q.setShortcuts(KeySequencesOf(action_.ShortCut()));
  q.setEnabled(action_.Enabled());
  // A toggle shows as one from the first time it is checked.
  if (action_.Checked()) q.setCheckable(true);
  if (q.isCheckable()) q.setChecked(action_.Checked());
  q.setVisible(action_.Visible());
  const TQtIconProvider& icons = owner_.IconProvider();
  q.setIcon(icons && action_.ImageIndex() >= 0 ? icons(action_.ImageIndex()) : QIcon());
}

// ---------------------------------------------------------------- TQtActions

TQtActions::TQtActions(QObject* parent) : QObject(parent) {
  idle_.setSingleShot(true);
  idle_.setInterval(0);
  connect(&idle_, &QTimer::timeout, this, &TQtActions::UpdateAll);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  // Paste follows what other programs put on the clipboard.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TQtActions::RequestUpdate);
}

TQtActions::~TQtActions() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void TQtActions::SetIconProvider(TQtIconProvider provider) {
  icons_ = std::move(provider);
  for (const auto& binding : bindings_) binding->Sync();
}

QAction* TQtActions::Bind(TpgCustomAction& action, QObject* parent) {
  auto* qaction = new QAction(parent);
  bindings_.push_back(std::make_unique<TQtActionBinding>(action, *qaction, *this));
  RequestUpdate();
  return qaction;
}

void TQtActions::BindAll(TPGActionList& list, QObject* parent) {
  for (const auto& action : list.Actions()) Bind(*action, parent);
}

QAction* TQtActions::QtActionOf(const TpgCustomAction& action) const {
  for (const auto& binding : bindings_)
    if (&binding->Action() == &action) return binding->QtAction();
  return nullptr;
}

bool TQtActions::Execute(TpgCustomAction& action) {
  const bool ran = action.Execute(targets_);
  // What it did may change what the others can do.
  RequestUpdate();
  return ran;
}

void TQtActions::RequestUpdate() {
  if (!idle_.isActive()) idle_.start();
}

void TQtActions::UpdateAll() {
  std::vector<TpgCustomAction*> actions;
  actions.reserve(bindings_.size());
  for (const auto& binding : bindings_)
    if (binding->QtAction()) actions.push_back(&binding->Action());
  Update(actions);
  if (OnIdleUpdate) OnIdleUpdate();
}

void TQtActions::Update(const std::vector<TpgCustomAction*>& actions) {
  // An action's update that runs the event loop (a message box) must not start another;
  // the one it would have started runs after it.
  if (updating_) {
    missed_ = true;
    return;
  }
  missed_ = false;
  struct TRunning {
    bool& flag;
    explicit TRunning(bool& f) : flag(f) { flag = true; }
    ~TRunning() { flag = false; }
    TRunning(const TRunning&) = delete;
    TRunning& operator=(const TRunning&) = delete;
  } running(updating_);
  const TFixedTargets targets(targets_.Candidates());
  for (TpgCustomAction* action : actions) {
    if (!action->Visible()) continue;
    try {
      action->Update(targets);
    } catch (const std::exception&) {
      action->SetEnabled(false);
    }
  }
  if (missed_) RequestUpdate();
}

bool TQtActions::eventFilter(QObject* watched, QEvent* event) {
  if (AsksForUpdate(event->type())) RequestUpdate();
  return QObject::eventFilter(watched, event);
}

}  // namespace pagora
