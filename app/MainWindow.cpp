// The word processor's main window.
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <vector>

#include "actions/FileActions.h"
#include "actions/Hyperlinks.h"
#include "actions/LanguageCharsets.h"
#include "actions/LanguageMatching.h"
#include "actions/Localization.h"
#include "actions/MainWindowCaption.h"
#include "actions/MessageFormat.h"
#include "app/ActionsModule.h"
#include "app/FontBoxes.h"
#include "app/Icons.h"
#include "app/LanguageDialog.h"
#include "app/StatusBarFigures.h"
#include "app/ZoomBox.h"
#include "editing/EditorOptions.h"
#include "editing/PagoraEdit.h"
#include "platform/PagoraError.h"
#include "printing/PGPrint.h"
#include "qt/QtPagoraWidget.h"
#include "rtfexport/RTFViewerWriting.h"
#include "rtfimport/RTFEditorReading.h"

namespace pagora::app {

namespace {

constexpr const char* kGeometryKey = "MainWindow/geometry";
constexpr const char* kPageViewKey = "View/page";
constexpr const char* kZoomKey = "View/zoom";
// The registered name of the language the user chose, which stays the same in every language.
constexpr const char* kLanguageKey = "Interface/language";
// The program's name in captions of its own messages.
constexpr const char* kProgramName = "Pagora";

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// The style sheet of a new document: one Unicode text style and one paragraph style, so
// text typed, pasted or loaded in any script is kept.
void SetUpStyleSheet(TPGStyle& style) {
  style.TextStyles.Clear();
  TFontInfo& normal = style.TextStyles.Add();
  normal.StyleName = "Normal";
  normal.FontName = "Arial";
  normal.Unicode = true;
  style.ParaStyles.Clear();
  style.ParaStyles.Add().StyleName = "Left";
  style.FullRedraw = true;
  style.HoverColor = clRed;
  style.CheckpointColor = clLime;
}

// Drops separators at either end and doubled ones, and sub-menus left empty.
void Tidy(QWidget& container) {
  bool previousWasSeparator = true;  // nothing before the first entry
  QAction* lastSeparator = nullptr;
  for (QAction* action : container.actions()) {
    if (QMenu* sub = action->menu()) {
      Tidy(*sub);
      if (sub->actions().isEmpty()) {
        container.removeAction(action);
        continue;
      }
    }
    if (action->isSeparator()) {
      if (previousWasSeparator) {
        container.removeAction(action);
        continue;
      }
      previousWasSeparator = true;
      lastSeparator = action;
    } else {
      previousWasSeparator = false;
      lastSeparator = nullptr;
    }
  }
  if (lastSeparator) container.removeAction(lastSeparator);
}

}  // namespace

TMainWindow::TMainWindow(TActionsModule& actions, QSettings* placement, QWidget* parent)
    : QMainWindow(parent), actions_(actions), placement_(placement), ui_(this), recentFiles_(placement) {
  setObjectName(QStringLiteral("Form3"));
  setWindowIcon(ProgramIcon(QStringLiteral("pagora")));  // installed with the launcher entry
  SetUpStyleSheet(style_);
  SetUiServices(&ui_);
  SetUpEditor();

  qtActions_.Targets().SetMainWindow(this);
  qtActions_.SetIconProvider([&actions](int imageIndex) {
    const std::string name = actions.IconName(imageIndex);
    return ProgramIcon(Q(name));
  });
  qtActions_.BindAll(actions_.List(), this);
  // Shortcuts work wherever the focus is in the window, menus shown or not.
  for (const auto& action : actions_.List().Actions())
    if (QAction* q = qtActions_.QtActionOf(*action)) addAction(q);

  BuildMenus();
  ShowRecentFiles();
  BuildToolBars();
  BuildStatusBar();
  HookColorButtons();
  contextMenu_ = std::make_unique<TQtActionMenu>(actions_.List(), qtActions_, this);
  contextMenu_->Attach(*editorWidget_);

  actions_.Save->OnDocumentFileChange = [this](TpgActionSave&, TCustomPagoraEdit&, const std::string& fileName,
                                               TpgFileSaveFilter, bool isNew) {
    setWindowTitle(Q(MainWindowCaption(fileName, isNew)));
    setWindowModified(Editor().Modified);
    // Print jobs are named after the document's file.
    const std::string jobTitle = QFileInfo(Q(fileName)).fileName().toStdString();
    actions_.Print->Title = jobTitle;
    actions_.QuickPrint->Title = jobTitle;
    // Opened or saved: nothing unsaved left (a recovered document has its file but is modified).
    if (!isNew && !Editor().Modified) {
      recentFiles_.Add(Q(fileName));
      ShowRecentFiles();
    }
    if (OnDocumentFileChange) OnDocumentFileChange(fileName, isNew);
  };
  setWindowTitle(Q(MainWindowCaption(ActionSettings().DefaultFileName, true)));
  // The title's mark of unsaved changes follows the editor, as the actions' states do.
  qtActions_.OnIdleUpdate = [this] { setWindowModified(Editor().Modified); };
  ActionEvents().OnDownload = [this](TpgAction&, const std::string& source) {
    if (source.empty()) statusBar()->clearMessage();
    else statusBar()->showMessage(Q("Downloading " + source + "..."));
  };

  SelectStartLanguage();
  Localize();
  PlaceWindow();
  ShowCaretFont();
  editorWidget_->setFocus();
}

TMainWindow::~TMainWindow() {
  qtActions_.OnIdleUpdate = nullptr;
  Editor().OnZoomChange = nullptr;
  ActionEvents().OnDownload = nullptr;
  actions_.Save->OnDocumentFileChange = nullptr;
  for (TpgActionCustomColor* color : {static_cast<TpgActionCustomColor*>(actions_.FontColor),
                                      static_cast<TpgActionCustomColor*>(actions_.FontBackColor)}) {
    color->OnShowColorPicker = nullptr;
    color->OnHideColorPicker = nullptr;
  }
  if (UiServices() == &ui_) SetUiServices(nullptr);
  contextMenu_.reset();
  delete statusFigures_;  // it reads the editor and paginates through the print component
  statusFigures_ = nullptr;
  // The print component goes before the editor it paginates and the printer it uses.
  if (ActionSettings().PGPrint == print_.get()) ActionSettings().PGPrint = nullptr;
  print_.reset();
  delete editorWidget_;  // before the style sheet it uses
}

TCustomPagoraEdit& TMainWindow::Editor() const { return static_cast<TCustomPagoraEdit&>(editorWidget_->Core()); }

void TMainWindow::SetUpEditor() {
  editorWidget_ = new TQtPagoraWidget(std::make_unique<TPagoraEdit>(), this);
  editorWidget_->setObjectName(QStringLiteral("PagoraEdit1"));
  setCentralWidget(editorWidget_);
  TCustomPagoraEdit& editor = Editor();
  editor.SetStyle(&style_);
  editor.SetEditorOptions(TPGEditorOptions{pgoCtrlJumps, pgoWantTabs});
  editor.SetUndoGroupMode(pgugWords);  // Ctrl+Z takes back a word or a burst of typing
  editor.Options = TPGOptions{pgoAllowSelection, pgoScrollToEnd,  pgoShowCheckpoints,     pgoShowPageBreaks,
                              pgoTagsArePChars,  pgoAutoCopyText, pgoAutoCopyUnicodeText, pgoAutoCopyPGF,
                              pgoAutoCopyImage,  pgoAutoCopyRTF,  pgoFormatInvalidate,    pgoDblClickSelectsWord,
                              pgoRClickDeselects};
  editor.PGFOptions = TPGFOptions{pgfoSavePicturesBody, pgfoSaveControlsBody, pgfoSaveBinary,
                                  pgfoSaveBack,         pgfoLoadBack,         pgfoSaveTextStyles,
                                  pgfoSaveParaStyles,   pgfoSaveLayout,       pgfoLoadLayout};
  // RTF pasted, dropped, opened or inserted keeps its formatting in styles added as needed.
  UseWordProcessorRTFSettings(rtfReading_, style_);
  // Indents and spacing in twips become pixels of this screen, as the editor lays them out.
  rtfReading_.PixelsPerInch = logicalDpiX() > 0 ? logicalDpiX() : 96;
  ConnectRTFReading(editor, rtfReading_);
  // Copies carry RTF for other programs, and Save writes it, with the same screen units.
  rtfWriting_.PixelsPerInch = rtfReading_.PixelsPerInch;
  ConnectRTFWriting(editor, rtfWriting_);
  editor.OnCurTextStyleChanged = [this](TCustomPagoraEdit&) { ShowCaretFont(); };
  editor.OnJump = [this](TCustomPagora& control, int id) { FollowLink(JumpTarget(control, id)); };
  editor.Format();

  panel_.SetDefaultControl(&editor);
  panel_.Settings().DialogFontName = "Tahoma";
  panel_.Settings().TableGridStyle = TPenStyle::Solid;
  // Every pagination for printing shows in the editor where its pages end (pgoShowPageBreaks).
  panel_.Settings().ShowSoftPageBreaks = true;
  print_ = std::make_unique<TPGPrint>(ui_.Printer());
  panel_.Settings().PGPrint = print_.get();

  // The page as it prints, unless the user last chose the window's width; the zoom as left.
  const bool pageView = !placement_ || placement_->value(kPageViewKey, true).toBool();
  if (pageView) editor.SetPageView(print_->ScreenPageView(editor.ScreenPpi));
  if (placement_) editor.SetZoom(placement_->value(kZoomKey, 100).toInt());
}

void TMainWindow::Fill(QWidget& container, std::span<const TLayoutEntry> entries) {
  std::vector<QWidget*> open{&container};
  for (const TLayoutEntry entry : entries) {
    QWidget& into = *open.back();
    if (entry == "-") {
      auto* separator = new QAction(&into);
      separator->setSeparator(true);
      into.addAction(separator);
    } else if (entry.starts_with('>')) {
      // Sub-menus keep their stored captions in every language.
      auto* sub = new QMenu(Q(std::string(entry.substr(1))), &into);
      sub->setObjectName(Q(std::string(entry.substr(1))).remove('&'));
      into.addAction(sub->menuAction());
      open.push_back(sub);
    } else if (entry == "<") {
      if (open.size() > 1) open.pop_back();
    } else if (TpgCustomAction* action = actions_.Find(entry)) {
      if (QAction* q = qtActions_.QtActionOf(*action)) into.addAction(q);
    }
  }
}

void TMainWindow::BuildMenus() {
  for (const TMenuLayout& layout : MainMenuLayout()) {
    const QString name = Q(std::string(layout.Name));
    auto* menu = new QMenu(Q(std::string(layout.StoredText)), this);
    menu->setObjectName(name);
    Fill(*menu, layout.Entries);
    if (name == QLatin1String("mitFile")) {
      menu->addSeparator();
      exit_ = menu->addAction(QStringLiteral("Exit"));
      exit_->setObjectName(QStringLiteral("mitExit"));
      exit_->setShortcut(QKeySequence::Quit);
      connect(exit_, &QAction::triggered, this, &QWidget::close);
    }
    Tidy(*menu);
    if (menu->actions().isEmpty()) {
      delete menu;
      continue;
    }
    menuBar()->addMenu(menu);
    menus_[name] = menu;
    menuMessages_[name] = layout.Message;
  }
}

void TMainWindow::BuildToolBars() {
  for (const TToolBarLayout& layout : ToolBarLayout()) {
    const QString name = Q(std::string(layout.Name));
    auto* bar = new QToolBar(name, this);
    bar->setObjectName(name);
    Fill(*bar, layout.Entries);
    Tidy(*bar);
    if (bar->actions().isEmpty()) {
      delete bar;
      continue;
    }
    // Formatting starts the second row, where the font boxes follow it.
    if (name == QLatin1String("Formatting")) addToolBarBreak();
    addToolBar(bar);
    toolBars_.push_back(bar);
  }
  auto* fontBar = new QToolBar(QStringLiteral("Font"), this);
  fontBar->setObjectName(QStringLiteral("Font"));
  fontBoxes_ = new TFontBoxes(*fontBar);
  fontBoxes_->OnApplyName = [this](const std::string& name) { ApplyFontName(name); };
  fontBoxes_->OnApplySize = [this](int size) { ApplyFontSize(size); };
  fontBoxes_->OnBeep = [] {
    if (IPGUiServices* ui = UiServices()) ui->Beep();
  };
  fontBoxes_->OnDone = [this] { editorWidget_->setFocus(); };
  addToolBar(fontBar);
}

void TMainWindow::BuildStatusBar() {
  // Menu entries and tool buttons show their long hints here as the mouse passes them; the
  // figures, the zoom and the language follow at the right.
  statusFigures_ = new TStatusBarFigures(*statusBar(), Editor(), *print_);
  languageButton_ = new QPushButton(this);
  languageButton_->setObjectName(QStringLiteral("Button1"));
  QFont small = languageButton_->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  languageButton_->setFont(small);
  languageButton_->setFocusPolicy(Qt::NoFocus);
  connect(languageButton_, &QPushButton::clicked, this, &TMainWindow::ChooseLanguage);

  zoomBox_ = new TZoomBox(this);
  zoomBox_->setFont(small);
  zoomBox_->ShowZoom(Editor().Zoom());
  zoomBox_->OnChoose = [this](int percent) {
    Editor().SetZoom(percent);
    zoomBox_->ShowZoom(Editor().Zoom());
    editorWidget_->setFocus();
  };
  Editor().OnZoomChange = [this](TCustomPagora& editor) { zoomBox_->ShowZoom(editor.Zoom()); };
  statusBar()->addPermanentWidget(zoomBox_);
  statusBar()->addPermanentWidget(languageButton_);
}

QToolButton* TMainWindow::ButtonOf(const TpgCustomAction& action) const {
  QAction* q = qtActions_.QtActionOf(action);
  if (!q) return nullptr;
  for (QToolBar* bar : toolBars_)
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(q))) return button;
  return nullptr;
}

void TMainWindow::HookColorButtons() {
  // The picker opens under its tool button, which stays down while it is open.
  for (TpgActionCustomColor* color : {static_cast<TpgActionCustomColor*>(actions_.FontColor),
                                      static_cast<TpgActionCustomColor*>(actions_.FontBackColor)}) {
    color->OnShowColorPicker = [this, color](TpgCustomAction&) {
      QToolButton* button = ButtonOf(*color);
      color->HasCallerRect = button && button->isVisible();
      if (!color->HasCallerRect) return;
      const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
      color->CallerLeft = topLeft.x();
      color->CallerTop = topLeft.y();
      color->CallerRight = topLeft.x() + button->width();
      color->CallerBottom = topLeft.y() + button->height();
      button->setDown(true);
    };
    color->OnHideColorPicker = [this, color](TpgCustomAction&) {
      if (QToolButton* button = ButtonOf(*color)) button->setDown(false);
    };
  }
}

QMenu* TMainWindow::Menu(const QString& name) const {
  const auto found = menus_.find(name);
  return found == menus_.end() ? nullptr : found->second;
}

void TMainWindow::Localize() {
  // Qt's fonts cover every script, so the language's charset needs no font change here.
  // Qt's own texts first: the menus laid out below show shortcuts with its names of keys.
  const TPGALanguageInfo* language = LanguageRegistry().Current();
  translations_.Apply(language ? language->LocaleName : std::string());
  LocalizeActions(actions_.List());
  for (const auto& [name, menu] : menus_) menu->setTitle(Q(LanguageMessage(menuMessages_[name])));
  exit_->setText(Q(LanguageMessage(10)));
  if (zoomBox_) zoomBox_->Localize();
  languageButton_->setText(Q(LanguageMessage(kMsgLanguageButton)));
  statusFigures_->Localize();
  // The two Font entries differ by what they open.
  actions_.Fonts->SetCaption(actions_.Fonts->Caption() + " (Standard)");
  actions_.FontEx->SetCaption(actions_.FontEx->Caption() + " (Advanced)");

  const Qt::LayoutDirection direction = CurrentLanguageIsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  QGuiApplication::setLayoutDirection(direction);
  setLayoutDirection(direction);
  qtActions_.RequestUpdate();
}

void TMainWindow::ChooseLanguage() {
  const std::optional<std::string> chosen = app::ChooseLanguage(this);
  if (!chosen) return;
  SelectLanguage(*chosen);
  Localize();
  if (placement_) {
    placement_->setValue(kLanguageKey, Q(*chosen));
    placement_->sync();  // a run that ends by a crash keeps the choice too
  }
}

void TMainWindow::SelectStartLanguage() {
  if (!placement_) return;
  const std::string stored = placement_->value(kLanguageKey).toString().toStdString();
  try {
    SelectLanguage(StartLanguage(stored, DesktopMessageLocales(), LanguageRegistry().Languages()));
  } catch (const EPagoraError&) {
    // Without English registered the current language stays.
  }
}

bool TMainWindow::OpenDocument(const std::string& fileName) {
  // The content decides what a file is read as; the extension only says which reader is to
  // refuse a damaged file that no longer looks like anything.
  const QString suffix = QFileInfo(Q(fileName)).suffix().toLower();
  TpgFileOpenFilter format = ffiTextAuto;
  if (suffix == QLatin1String("pgf")) format = ffiPGF;
  else if (suffix == QLatin1String("rtf")) format = ffiRTF;
  else if (suffix == QLatin1String("xml")) format = ffiXML;
  const bool opened = actions_.Open->LoadFile(Editor(), fileName, format, 0);
  ShowCaretFont();
  return opened;
}

bool TMainWindow::OpenReadme(const std::string& fileName) {
  const bool opened = actions_.Open->LoadFileAsCopy(Editor(), fileName, ffiPGF);
  ShowCaretFont();
  return opened;
}

void TMainWindow::OpenRecent(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) {
    recentFiles_.Remove(fileName);
    ShowRecentFiles();
    if (IPGUiServices* ui = UiServices())
      ui->MessageBox(kProgramName,
                     "This file no longer exists and leaves the list of recent files:\r" + fileName.toStdString(),
                     TPGMessageKind::Warning, TPGMessageButtons::Ok);
    return;
  }
  if (!actions_.Save->CanCloseDocument(Editor())) return;
  OpenDocument(fileName.toStdString());
  editorWidget_->setFocus();
}

void TMainWindow::ShowRecentFiles() {
  QMenu* file = Menu(QStringLiteral("mitFile"));
  if (!file || !exit_) return;
  for (QAction* action : recentActions_) delete action;
  recentActions_.clear();
  const QStringList& files = recentFiles_.Files();
  for (int i = 0; i < files.size(); ++i) {
    // "&1 name": the number is the accelerator; the status bar shows the whole path.
    QString caption = QFileInfo(files[i]).fileName();
    caption.replace('&', QStringLiteral("&&"));
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption), file);
    action->setObjectName(QStringLiteral("mitRecent%1").arg(i + 1));
    action->setData(files[i]);
    action->setStatusTip(files[i]);
    const QString name = files[i];
    // Queued: opening may replace this very menu entry while it is being triggered.
    connect(
        action, &QAction::triggered, this, [this, name] { OpenRecent(name); }, Qt::QueuedConnection);
    file->insertAction(exit_, action);
    recentActions_.push_back(action);
  }
  if (!files.isEmpty()) {
    auto* separator = new QAction(file);
    separator->setSeparator(true);
    file->insertAction(exit_, separator);
    recentActions_.push_back(separator);
  }
}

void TMainWindow::FollowLink(const std::string& target) {
  if (target.empty()) return;
  IPGUiServices* ui = UiServices();
  if (!ui) return;
  if (!OpensWithoutAsking(target) &&
      ui->MessageBox(kProgramName, "This link does not lead to a web or mail address:\r" + target + "\rOpen it?",
                     TPGMessageKind::Confirmation, TPGMessageButtons::YesNo) != TPGMessageResult::Yes)
    return;
  if (!ui->OpenURL(target))
    ui->MessageBox(LanguageMessage(213), FormatMessage(LanguageMessage(335), {target}), TPGMessageKind::Warning,
                   TPGMessageButtons::Ok);
}

void TMainWindow::ApplyFontName(const std::string& name) {
  TpgActionFontEx& fontEx = *actions_.FontEx;
  fontEx.UserInterface = false;
  fontEx.ValidProperties = TPGFontExProperties{pgfeFontName};
  fontEx.Font.Name = name;
  qtActions_.Execute(fontEx);
  fontEx.ValidProperties = kAllFontExProperties;
  fontEx.UserInterface = true;
}

void TMainWindow::ApplyFontSize(int size) {
  TpgActionFontEx& fontEx = *actions_.FontEx;
  fontEx.UserInterface = false;
  fontEx.ValidProperties = TPGFontExProperties{pgfeSize};
  fontEx.Font.Size = size;
  qtActions_.Execute(fontEx);
  fontEx.ValidProperties = kAllFontExProperties;
  fontEx.UserInterface = true;
}

void TMainWindow::ShowCaretFont() {
  if (!fontBoxes_) return;
  const int styleNo = Editor().ActiveTextStyleNo();
  if (styleNo < 0 || styleNo >= style_.TextStyles.Count()) return;
  const TFontInfo& font = style_.TextStyles[styleNo];
  fontBoxes_->ShowFont(font.FontName, font.Size);
}

void TMainWindow::PlaceWindow() {
  if (placement_ && restoreGeometry(placement_->value(kGeometryKey).toByteArray())) return;
  // Wide enough for a page's width of text with the window's frame and scroll bar.
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  QSize size(dpi * 827 / 100 + 80, dpi * 9);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  resize(size);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  if (!actions_.Save->CanCloseDocument(Editor())) {
    event->ignore();
    return;
  }
  if (placement_) {
    placement_->setValue(kGeometryKey, saveGeometry());
    placement_->setValue(kPageViewKey, Editor().PageView().On);
    placement_->setValue(kZoomKey, Editor().Zoom());
  }
  if (OnDocumentClosed) OnDocumentClosed();
  event->accept();
}

}  // namespace pagora::app
