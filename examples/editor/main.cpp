// editor FILE: a document in the editor control, in a window of its own. FILE is opened
// (PGF for .pgf, RTF for .rtf, else text in the encoding found in it) or, when it does not
// exist, begun. RTF pasted from other programs keeps its formatting, and copies carry RTF.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "editing/PagoraEdit.h"
#include "graphics/Pictures.h"
#include "model/PGFFormat.h"
#include "model/PGStyle.h"
#include "model/PlainText.h"
#include "qt/QtPagoraWidget.h"
#include "qt/QtSystemColors.h"
#include "rtfexport/RTFViewerWriting.h"
#include "rtfimport/RTFEditorReading.h"
#include "rtfimport/RTFReaderProperties.h"
#include "tables/TableRegistration.h"

namespace {

using namespace pagora;

bool HasSuffix(const std::string& path, const char* suffix) {
  return QFileInfo(QString::fromStdString(path)).suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

// A window that asks before closing over unsaved changes.
class EditorWindow : public QMainWindow {
public:
  EditorWindow(TCustomPagoraEdit& editor, std::string path) : editor_(editor), path_(std::move(path)) {}

  // A PGF file is saved as PGF with its styles, an RTF file as RTF; a text file stays text
  // (UTF-8, which keeps every script) rather than becoming PGF under a name that would read
  // it back as text.
  bool Save() {
    std::string error;
    bool ok = false;
    if (HasSuffix(path_, "rtf")) {
      ok = WriteViewerRTFFile(editor_, path_, TPGRTFWriteSettings{}, &error);
    } else if (HasSuffix(path_, "pgf")) {
      ok = editor_.SavePGF(path_, false, &error);
    } else {
      TPGTextWriteOptions text;
      text.Encoding = TPGTextEncoding::UTF8;
      ok = WritePlainTextFileAs(editor_.EditData(), path_, text, &error);
    }
    if (!ok) {
      if (error.empty()) error = "unknown error";
      QMessageBox::warning(this, windowTitle(), QString::fromStdString("Cannot save '" + path_ + "': " + error));
      return false;
    }
    editor_.Modified = false;
    setWindowModified(false);
    return true;
  }

protected:
  void closeEvent(QCloseEvent* e) override {
    if (editor_.Modified) {
      const auto answer = QMessageBox::question(this, windowTitle(), "Save the changes?",
                                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                                QMessageBox::Save);
      if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !Save())) {
        e->ignore();
        return;
      }
    }
    e->accept();
  }

private:
  TCustomPagoraEdit& editor_;
  std::string path_;
};

void AddShortcut(QWidget& window, QKeySequence keys, const std::function<void()>& run) {
  auto* action = new QAction(&window);
  action->setShortcut(keys);
  QObject::connect(action, &QAction::triggered, run);
  window.addAction(action);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: editor FILE\n";
    return 2;
  }
  const std::string path = argv[1];
  LoadSystemColors(app.palette());
  RegisterAllGraphicClasses();
  RegisterTableItemType();

  // Unicode text styles: text typed or read in any script is kept.
  TPGStyle style;
  for (int i = 0; i < style.TextStyles.Count(); ++i) style.TextStyles[i].Unicode = true;

  auto core = std::make_unique<TPagoraEdit>();
  TPagoraEdit& editor = *core;
  EditorWindow window(editor, path);
  auto* widget = new TQtPagoraWidget(std::move(core));
  window.setCentralWidget(widget);
  editor.SetStyle(&style);
  // Links keep their addresses in string tags; copying puts Unicode text and PGF on the clipboard.
  editor.Options.Include(pgoTagsArePChars);
  editor.Options.Include(pgoAutoCopyUnicodeText);
  editor.Options.Include(pgoAutoCopyPGF);
  editor.Options.Include(pgoAutoCopyRTF);
  // Saved PGF is text with its styles, so that it opens with them anywhere.
  editor.PGFOptions = TPGFOptions{pgfoSavePicturesBody, pgfoSaveControlsBody,  pgfoSaveTextStyles,
                                  pgfoSaveParaStyles,   pgfoSaveDocProperties, pgfoLoadDocProperties};

  TPGRTFReaderProperties rtf;
  UseWordProcessorRTFSettings(rtf, style);
  ConnectRTFReading(editor, rtf);
  TPGRTFWriteSettings rtfWriting;
  ConnectRTFWriting(editor, rtfWriting);

  if (QFileInfo::exists(QString::fromStdString(path))) {
    std::string error;
    bool read = false;
    if (HasSuffix(path, "pgf")) {
      read = editor.LoadPGF(path, &error);
    } else if (HasSuffix(path, "rtf")) {
      const TPGRTFErrorCode code = LoadRTFFile(editor, path, rtf);
      if (code != rteOK) error = RTFErrorName(code);
      read = code == rteOK;
    } else {
      read = editor.LoadText(path, 0, 0, &error);
    }
    if (!read) {
      std::cerr << "editor: cannot read '" << path << "': " << (error.empty() ? "unknown error" : error) << '\n';
      return 1;
    }
  }
  editor.Format();

  window.setWindowTitle(QFileInfo(QString::fromStdString(path)).fileName() + "[*]");
  editor.OnChange = [&window](TCustomPagoraEdit& sender) { window.setWindowModified(sender.Modified); };
  AddShortcut(window, QKeySequence::SelectAll, [&editor] { editor.SelectAll(); });
  AddShortcut(window, QKeySequence::Save, [&window] { window.Save(); });
  AddShortcut(window, QKeySequence::Quit, [&window] { window.close(); });
  window.resize(800, 600);
  window.show();
  widget->setFocus();
  return app.exec();
}
