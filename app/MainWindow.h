// The word processor's main window: the editor with its menus, tool bars, status bar and
// context menu, the caption that names the document, the font boxes, links, the language
// choice, and the question before closing over unsaved changes.
#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "actions/ControlPanel.h"
#include "app/MenuLayout.h"
#include "app/RecentFiles.h"
#include "model/PGStyle.h"
#include "qt/QtActionMenu.h"
#include "qt/QtActions.h"
#include "qt/QtTranslations.h"
#include "qt/QtUiServices.h"
#include "rtfexport/RTFViewerWriting.h"
#include "rtfimport/RTFReaderProperties.h"

class QMenu;
class QPushButton;
class QSettings;
class QToolBar;
class QToolButton;

namespace pagora {
class TCustomPagoraEdit;
class TPGPrint;
class TQtPagoraWidget;
}  // namespace pagora

namespace pagora::app {

class TActionsModule;
class TFontBoxes;
class TZoomBox;
class TStatusBarFigures;

class TMainWindow : public QMainWindow {
public:
  // The actions must outlive the window. placement, when given, keeps the window's size and
  // position and the interface's language from one run to the next; at the first start the
  // language is the desktop's (or English when the program does not speak that).
  TMainWindow(TActionsModule& actions, QSettings* placement = nullptr, QWidget* parent = nullptr);
  ~TMainWindow() override;
  TMainWindow(const TMainWindow&) = delete;
  TMainWindow& operator=(const TMainWindow&) = delete;

  [[nodiscard]] TCustomPagoraEdit& Editor() const;
  [[nodiscard]] TQtPagoraWidget& EditorWidget() const noexcept { return *editorWidget_; }
  [[nodiscard]] TQtActions& QtActions() noexcept { return qtActions_; }
  [[nodiscard]] TFontBoxes& FontBoxes() const noexcept { return *fontBoxes_; }
  // A top-level menu by its object name ("mitFile"...); none when it holds nothing yet.
  [[nodiscard]] QMenu* Menu(const QString& name) const;
  [[nodiscard]] QPushButton& LanguageButton() const noexcept { return *languageButton_; }
  [[nodiscard]] TZoomBox& ZoomBox() const noexcept { return *zoomBox_; }
  [[nodiscard]] TStatusBarFigures& StatusFigures() const noexcept { return *statusFigures_; }
  [[nodiscard]] TActionsModule& Actions() const noexcept { return actions_; }
  [[nodiscard]] const TRecentFiles& RecentFiles() const noexcept { return recentFiles_; }
  // The print component of the window's actions, on the current printer.
  [[nodiscard]] TPGPrint& Print() const noexcept { return *print_; }

  // Opens a document without a dialog, as what its content is (text in the encoding found in
  // it); the user is told when it cannot be read.
  bool OpenDocument(const std::string& fileName);
  // Opens the program's read-me as an untitled copy: kept out of the recent files, and saved
  // only where the user says, never over the installed file.
  bool OpenReadme(const std::string& fileName);
  // A recent file chosen in the File menu: after the save-changes question it opens; one that
  // no longer exists is reported and leaves the list.
  void OpenRecent(const QString& fileName);
  // Captions, hints, menus and Qt's own texts in the current language, laid out in its
  // direction.
  void Localize();
  // Asks for a language; a chosen one becomes current, the window follows it, and it is kept
  // for the next start.
  void ChooseLanguage();
  [[nodiscard]] const TQtTranslations& QtTranslations() const noexcept { return translations_; }
  // An activated link: web and mail addresses open on the desktop, anything else only
  // after the user agreed.
  void FollowLink(const std::string& target);

  // After every new document, opened file and save attempt; isNew: no file of its own (yet).
  std::function<void(const std::string& fileName, bool isNew)> OnDocumentFileChange;
  // The window closes normally, the user having agreed to lose any unsaved changes.
  std::function<void()> OnDocumentClosed;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void SetUpEditor();
  void BuildMenus();
  void BuildToolBars();
  void BuildStatusBar();
  void HookColorButtons();
  void ApplyFontName(const std::string& name);
  void ApplyFontSize(int size);
  void ShowCaretFont();
  void PlaceWindow();
  // The stored choice of language, else the desktop's, made current.
  void SelectStartLanguage();
  void ShowRecentFiles();
  // Fills a menu or tool bar from its layout: missing actions left out, and no separator
  // at either end or twice in a row.
  void Fill(QWidget& container, std::span<const TLayoutEntry> entries);
  [[nodiscard]] QToolButton* ButtonOf(const TpgCustomAction& action) const;

  TActionsModule& actions_;
  QSettings* placement_ = nullptr;
  // The style sheet and the RTF settings outlive the editor widget, which the destructor
  // deletes first.
  TPGStyle style_;
  TPGRTFReaderProperties rtfReading_;
  TPGRTFWriteSettings rtfWriting_;
  TPGAControlPanel panel_;
  TQtUiServices ui_;
  TQtTranslations translations_;
  // Paginates the editor's document for the print actions (and the soft page breaks).
  std::unique_ptr<TPGPrint> print_;
  TQtActions qtActions_;
  std::unique_ptr<TQtActionMenu> contextMenu_;
  TQtPagoraWidget* editorWidget_ = nullptr;
  TFontBoxes* fontBoxes_ = nullptr;
  QPushButton* languageButton_ = nullptr;
  TZoomBox* zoomBox_ = nullptr;
  TStatusBarFigures* statusFigures_ = nullptr;  // counts and paginates the editor's document
  QAction* exit_ = nullptr;
  TRecentFiles recentFiles_;
  std::vector<QAction*> recentActions_;  // in the File menu before Exit
  std::map<QString, QMenu*> menus_;
  std::map<QString, int> menuMessages_;
  std::vector<QToolBar*> toolBars_;
};

}  // namespace pagora::app
