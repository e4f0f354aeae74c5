// A window as the word processor has one for its actions: an editor widget and a push
// button (a focusable widget that claims no keys), shown, active, the editor focused.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>

#include "QtViewerWindow.h"
#include "editing/PagoraEdit.h"
#include "model/PlainText.h"

namespace pagora::test {

class TActionWindow {
public:
  explicit TActionWindow(const std::string& utf8 = "") {
    auto* layout = new QVBoxLayout(&window_);
    editor_ = new TQtPagoraWidget(std::make_unique<TCustomPagoraEdit>(), &window_);
    Edit().SetStyle(&style_);
    button_ = new QPushButton(QStringLiteral("Button"), &window_);
    layout->addWidget(editor_);
    layout->addWidget(button_);
    window_.resize(300, 200);
    window_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
    window_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    editor_->setFocus();
    if (!utf8.empty()) LoadText(Edit(), utf8);
    Edit().Format();
    QCoreApplication::processEvents();
  }
  ~TActionWindow() { delete editor_; }  // before the style sheet it uses
  TActionWindow(const TActionWindow&) = delete;
  TActionWindow& operator=(const TActionWindow&) = delete;

  QWidget& Window() { return window_; }
  QPushButton& Button() { return *button_; }
  TQtPagoraWidget& Widget() { return *editor_; }
  TCustomPagoraEdit& Edit() { return static_cast<TCustomPagoraEdit&>(editor_->Core()); }
  TPGEditPGData& Data() { return Edit().EditData(); }

  void CaretAtEnd() { CaretAtDocumentEnd(Data()); }

  // The document as UTF-8 text, paragraphs joined by '\n'.
  std::string Text() { return DocumentText(Data()); }

private:
  TUnicodeStyle style_;
  QWidget window_;
  TQtPagoraWidget* editor_ = nullptr;
  QPushButton* button_ = nullptr;
};

}  // namespace pagora::test
