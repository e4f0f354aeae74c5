/*
 * Builds the print preview dialog: a tool bar whose actions, zoom box and page box pass the user's
 * input to the TfrmPGPreview model, above a TQtPrintPreviewWidget showing that model's preview.
 * Input goes one way, into the model's methods, and ShowState then reads the model's texts and
 * enabled flags back into the widgets; the model also triggers ShowState through OnChanged. The
 * constructor builds the tool bar before the first ShowState, which touches zoom_, page_ and
 * pageCount_. The destructor unhooks OnChanged and the boxes' connections before the child widgets
 * are destroyed.
 */
#include "qt/QtPreviewForm.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "actions/HintsAndFilters.h"
#include "actions/Localization.h"
#include "actions/PreviewForm.h"
#include "qt/QtPrintPreviewWidget.h"

namespace pagora {

namespace {

constexpr std::uint16_t kMsgPageSetupHint = 28;
constexpr int kMaxZoomEntriesShown = 10;
// Example: an available area of 1920 by 1040 gives a window of 1536 by 832.
constexpr double kScreenShare = 0.8;  // of the screen the window takes

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

QIcon ThemeIcon(const char* name, const QIcon& fallback) {
  return QIcon::fromTheme(QString::fromLatin1(name), fallback);
}

}  // namespace

TQtPreviewForm::TQtPreviewForm(TfrmPGPreview& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName(QStringLiteral("frmPGPreview"));
  setWindowTitle(Q(form_.Texts().Caption));
  setLayoutDirection(form_.Mirrored() ? Qt::RightToLeft : Qt::LeftToRight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildToolBar();
  layout->addWidget(bar_);
  preview_ = new TQtPrintPreviewWidget(form_.Preview(), this);
  preview_->setObjectName(QStringLiteral("PGPrintPreview1"));
  layout->addWidget(preview_, 1);
  // Every change the model reports redraws the tool bar; the destructor clears this so the model
  // never calls a window that is gone.
  form_.OnChanged = [this](TfrmPGPreview&) { ShowState(); };
  ShowState();
  // With no parent the primary screen is used; if neither gives a screen, the window keeps its
  // default size.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) resize(screen->availableGeometry().size() * kScreenShare);
  // The preview takes the focus so arrow keys and the wheel scroll it from the start.
  preview_->setFocus();
}

TQtPreviewForm::~TQtPreviewForm() {
  form_.OnChanged = nullptr;
  // The boxes lose the focus as the window's children go, after this part of the window is
  // gone: what they would then apply must not reach it.
  for (QObject* box :
       {static_cast<QObject*>(page_), static_cast<QObject*>(zoom_), static_cast<QObject*>(zoom_->lineEdit())})
    box->disconnect(this);
}

void TQtPreviewForm::BuildToolBar() {
  const TPreviewFormTexts& texts = form_.Texts();
  bar_ = new QToolBar(this);
  bar_->setObjectName(QStringLiteral("ToolBar1"));
  // Each action is parented to the dialog and added to the bar. Its tool button gets the same
  // object name so Button(name) can find it. Its shortcut works through the action, so disabling
  // the action also disables the key.
  const auto addButton = [this](const QString& name, const QIcon& icon, const THintParts& hint, const QKeySequence& key,
                                bool withText) {
    auto* action = new QAction(icon, Q(hint.Short), this);
    action->setObjectName(name);
    action->setToolTip(Q(hint.Short));
    action->setStatusTip(Q(hint.Long));
    action->setShortcut(key);
    bar_->addAction(action);
    if (auto* button = qobject_cast<QToolButton*>(bar_->widgetForAction(action))) {
      button->setObjectName(name);
      button->setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
    return action;
  };
  QStyle* s = style();
  QAction* print = addButton(QStringLiteral("Print"), ThemeIcon("document-print", QIcon()), texts.PrintHint,
                             QKeySequence(Qt::CTRL | Qt::Key_P), true);
  // The dialog closes only when the model reports that printing went ahead.
  connect(print, &QAction::triggered, this, [this] {
    if (form_.PrintClicked()) accept();
  });
  QAction* setup = addButton(QStringLiteral("PageSetup"), ThemeIcon("document-page-setup", QIcon()),
                             SplitHint(LanguageMessage(kMsgPageSetupHint)), QKeySequence(), true);
  connect(setup, &QAction::triggered, this, [this] { form_.PageSetupClicked(); });
  bar_->addSeparator();

  zoom_ = new QComboBox(bar_);
  zoom_->setObjectName(QStringLiteral("cmbZoom"));
  zoom_->setEditable(true);
  // A typed zoom is applied, never added to the list.
  zoom_->setInsertPolicy(QComboBox::NoInsert);
  zoom_->setMaxVisibleItems(kMaxZoomEntriesShown);
  for (const std::string& entry : texts.ZoomEntries) zoom_->addItem(Q(entry));
  zoom_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Chosen from the list (or typed as an entry of it and Enter pressed); typed and Enter
  // pressed or the box left.
  connect(zoom_, &QComboBox::activated, this, [this](int index) { ApplyZoomText(zoom_->itemText(index), false); });
  // editingFinished fires on Enter and on focus loss; typed is true so an unchanged text is
  // skipped in ApplyZoomText.
  connect(zoom_->lineEdit(), &QLineEdit::editingFinished, this, [this] { ApplyZoomText(zoom_->currentText(), true); });
  bar_->addWidget(zoom_);
  bar_->addSeparator();

  QAction* first = addButton(QStringLiteral("First"),
                             ThemeIcon("go-first", s->standardIcon(QStyle::SP_MediaSkipBackward)), texts.FirstPageHint,
                             QKeySequence(Qt::CTRL | Qt::Key_Home), false);
  connect(first, &QAction::triggered, this, [this] { form_.FirstPage(); });
  QAction* prior = addButton(QStringLiteral("Prior"), ThemeIcon("go-previous", s->standardIcon(QStyle::SP_ArrowBack)),
                             texts.PriorPageHint, QKeySequence(Qt::Key_PageUp), false);
  connect(prior, &QAction::triggered, this, [this] { form_.PriorPage(); });

  auto* pagesLabel = new QLabel(Q(texts.PagesLabel), bar_);
  pagesLabel->setObjectName(QStringLiteral("lblPages"));
  pagesLabel->setContentsMargins(5, 0, 5, 0);
  bar_->addWidget(pagesLabel);
  page_ = new QLineEdit(bar_);
  page_->setObjectName(QStringLiteral("txtPage"));
  // Wide enough for six digits plus 12 pixels of margin.
  page_->setMaximumWidth(page_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
  // Key presses in the page box pass through eventFilter first.
  page_->installEventFilter(this);
  connect(page_, &QLineEdit::editingFinished, this, &TQtPreviewForm::GoToTypedPage);
  bar_->addWidget(page_);
  pageCount_ = new QLabel(bar_);
  pageCount_->setObjectName(QStringLiteral("lblPageCount"));
  pageCount_->setContentsMargins(5, 0, 5, 0);
  bar_->addWidget(pageCount_);

  QAction* next = addButton(QStringLiteral("Next"), ThemeIcon("go-next", s->standardIcon(QStyle::SP_ArrowForward)),
                            texts.NextPageHint, QKeySequence(Qt::Key_PageDown), false);
  connect(next, &QAction::triggered, this, [this] { form_.NextPage(); });
  QAction* last = addButton(QStringLiteral("Last"), ThemeIcon("go-last", s->standardIcon(QStyle::SP_MediaSkipForward)),
                            texts.LastPageHint, QKeySequence(Qt::CTRL | Qt::Key_End), false);
  connect(last, &QAction::triggered, this, [this] { form_.LastPage(); });
  bar_->addSeparator();

  QAction* close = addButton(QStringLiteral("Close"),
                             ThemeIcon("window-close", s->standardIcon(QStyle::SP_DialogCloseButton)),
                             THintParts{form_.Texts().Close, form_.Texts().Close}, QKeySequence(Qt::Key_Escape), true);
  connect(close, &QAction::triggered, this, &QDialog::reject);
}

QToolButton* TQtPreviewForm::Button(const QString& name) const {
  // Returns nullptr for a name no button on the bar has.
  return bar_->findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly);
}

// Overwrites whatever is typed in the boxes with the model's texts. A rejected zoom or page entry
// is replaced this way.
void TQtPreviewForm::ShowState() {
  zoom_->setEditText(Q(form_.ZoomText()));
  page_->setText(Q(form_.PageText()));
  pageCount_->setText(Q(form_.PageCountText()));
  const auto enable = [this](const char* name, bool on) {
    // A missing button is skipped. Disabling the action also greys its button and turns off its
    // shortcut.
    if (QToolButton* button = Button(QString::fromLatin1(name))) button->defaultAction()->setEnabled(on);
  };
  enable("Print", form_.PrintEnabled);
  enable("First", form_.FirstEnabled());
  enable("Prior", form_.PriorEnabled());
  enable("Next", form_.NextEnabled());
  enable("Last", form_.LastEnabled());
}

void TQtPreviewForm::ApplyZoomText(const QString& text, bool typed) {
  // Leaving the box for the warning the model shows would apply the same text again; and
  // a typed text that is what the box already showed is no change.
  if (applying_ || (typed && text == Q(form_.ZoomText()))) return;
  // Raised for the duration of the model call, so a nested editingFinished returns at once.
  applying_ = true;
  form_.ApplyZoomText(text.toStdString());
  applying_ = false;
  // Shows the zoom the model settled on, which may differ from the text entered.
  ShowState();
}

void TQtPreviewForm::GoToTypedPage() {
  // Enter or leaving the box with the page unchanged does nothing.
  if (page_->text() == Q(form_.PageText())) return;
  // The model parses the text; ShowState then shows the page it actually moved to.
  form_.GoToPageText(page_->text().toStdString());
  ShowState();
}

bool TQtPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == page_ && event->type() == QEvent::KeyPress) {
    // The page box takes digits and control keys; anything else beeps and is dropped.
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Every character of the key's text must be accepted. Keys with no text, such as arrows or
    // Backspace, go through unchecked.
    for (const char32_t c : text.toUcs4())
      if (!form_.AcceptPageChar(c)) return true;
  }
  // Anything not eaten here goes on to the page box as usual.
  return QDialog::eventFilter(watched, event);
}

}  // namespace pagora
