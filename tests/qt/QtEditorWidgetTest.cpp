// The editor in a widget: keys, typed text and input methods reaching the document, the
// clipboard between editors and other programs, the caret, and shortcuts it claims.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFontComboBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "QtViewerWindow.h"
#include "editing/PagoraEdit.h"
#include "graphics/Pictures.h"
#include "model/PGFFormat.h"
#include "model/PictureItems.h"
#include "model/PlainText.h"
#include "qt/QtClipboard.h"
#include "qt/QtInput.h"
#include "qt/QtInputMethod.h"
#include "support/MemoryClipboard.h"
#include "tables/CellBoxes.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

using namespace std::string_literals;

// An editor widget with the focus in an active window, its caret at the document's end.
class TEditorWindow {
public:
  explicit TEditorWindow(const std::string& utf8 = "", QSize size = {300, 200})
      : widget_(std::make_unique<TCustomPagoraEdit>()) {
    Edit().SetStyle(&style_);
    widget_.resize(size);
    widget_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget_));
    if (!utf8.empty()) test::LoadText(Edit(), utf8);
    Edit().Format();
    Activate();
    CaretAtEnd();
    QCoreApplication::processEvents();
  }

  void Activate() {
    widget_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&widget_));
    widget_.setFocus();
  }

  TQtPagoraWidget& Widget() { return widget_; }
  TCustomPagoraEdit& Edit() { return static_cast<TCustomPagoraEdit&>(widget_.Core()); }
  TPGEditPGData& Data() { return Edit().EditData(); }

  void CaretAtEnd() { test::CaretAtDocumentEnd(Data()); }

  // The document as UTF-8 text, paragraphs joined by '\n'.
  std::string Text() { return test::DocumentText(Data()); }

  std::string PGF() {
    std::string stream;
    EXPECT_TRUE(SavePGFToStream(Data(), stream));
    return stream;
  }

  int UndoSteps() { return Data().UndoStack.Count(); }

private:
  test::TUnicodeStyle style_;  // outlives the widget
  TQtPagoraWidget widget_;
};

void SendInputMethod(QWidget& widget, const QString& preedit, int cursor, const QString& commit = {}) {
  QList<QInputMethodEvent::Attribute> attributes;
  if (cursor >= 0) attributes.append({QInputMethodEvent::Cursor, cursor, 1, QVariant()});
  QInputMethodEvent event(preedit, attributes);
  if (!commit.isEmpty()) event.setCommitString(commit);
  QApplication::sendEvent(&widget, &event);
}

QVariant Query(QWidget& widget, Qt::InputMethodQuery query) { return widget.inputMethodQuery(query); }

// ---------------------------------------------------------------- keys and typed text

// A key that types text beyond what QTest's key table knows, as a keyboard layout sends it.
void TypeKey(QWidget& widget, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
  QApplication::sendEvent(&widget, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
  QApplication::sendEvent(&widget, &release);
}

TEST(QtEditorWidget, TypedTextReachesTheDocument) {
  TEditorWindow w;
  QTest::keyClicks(&w.Widget(), "Hello, w");
  for (const char* typed : {"\xC3\xB6", "rld ", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"})  // a surrogate pair last
    TypeKey(w.Widget(), QString::fromUtf8(typed));
  EXPECT_EQ(w.Text(), "Hello, w\xC3\xB6rld \xE2\x82\xAC\xF0\x9F\x98\x80");
}

struct TKeyStep {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

struct TEditKeyCase {
  const char* Name;
  std::vector<TKeyStep> Keys;  // pressed with the caret at the end of "abc\ndef"
  const char* Typed;           // then typed
  const char* Expected;
};

TEST(QtEditorWidget, EditingKeysReachTheDocument) {
  const TEditKeyCase cases[] = {
      {"Backspace", {{Qt::Key_Backspace}}, "", "abc\nde"},
      {"Enter splits", {{Qt::Key_Left}, {Qt::Key_Return}}, "", "abc\nde\nf"},
      {"keypad Enter", {{Qt::Key_Enter, Qt::KeypadModifier}}, "x", "abc\ndef\nx"},
      {"arrows move", {{Qt::Key_Up}, {Qt::Key_Left}}, "X", "abXc\ndef"},
      {"Home then Delete", {{Qt::Key_Home}, {Qt::Key_Delete}}, "", "abc\nef"},
      {"Ctrl+Home", {{Qt::Key_Home, Qt::ControlModifier}}, ">", ">abc\ndef"},
      {"Shift+Left selects, typing replaces",
       {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}},
       "Z",
       "abc\ndZ"},
      {"Backspace joins paragraphs", {{Qt::Key_Home}, {Qt::Key_Backspace}}, "", "abcdef"},
      {"Escape and F-keys type nothing", {{Qt::Key_Escape}, {Qt::Key_F2}, {Qt::Key_Shift}}, "", "abc\ndef"},
  };
  for (const TEditKeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorWindow w("abc\ndef");
    for (const TKeyStep& k : c.Keys) QTest::keyClick(&w.Widget(), k.Key, k.Modifiers);
    QTest::keyClicks(&w.Widget(), QString::fromUtf8(c.Typed));
    EXPECT_EQ(w.Text(), c.Expected);
  }
}

TEST(QtEditorWidget, UndoAndRedoKeys) {
  TEditorWindow w("abc");
  QTest::keyClick(&w.Widget(), Qt::Key_X);
  ASSERT_EQ(w.Text(), "abcx");
  QTest::keyClick(&w.Widget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.Text(), "abc");
  QTest::keyClick(&w.Widget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(w.Text(), "abcx");
  QTest::keyClick(&w.Widget(), Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(w.Text(), "abc");
}

// Keys the editor takes are not the window's shortcuts, nor is text it types; other keys are.
TEST(QtEditorWidget, ClaimsEditingKeysFromShortcuts) {
  struct TCase {
    QKeySequence Shortcut;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    bool ShortcutFires;
  };
  const TCase cases[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Z), Qt::Key_Z, Qt::ControlModifier, false},
      {QKeySequence(Qt::CTRL | Qt::Key_V), Qt::Key_V, Qt::ControlModifier, false},
      {QKeySequence(Qt::Key_Delete), Qt::Key_Delete, Qt::NoModifier, false},
      {QKeySequence(Qt::Key_A), Qt::Key_A, Qt::NoModifier, false},
      {QKeySequence(Qt::Key_F5), Qt::Key_F5, Qt::NoModifier, true},
      {QKeySequence(Qt::CTRL | Qt::Key_B), Qt::Key_B, Qt::ControlModifier, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Shortcut.toString().toStdString());
    TEditorWindow w("abc");
    int fired = 0;
    QShortcut shortcut(c.Shortcut, &w.Widget(), [&] { ++fired; });
    QTest::keyClick(&w.Widget(), c.Key, c.Modifiers);
    EXPECT_EQ(fired, c.ShortcutFires ? 1 : 0);
  }
}

// A core that records what reaches it.
class TRecordingCore : public TPagora {
public:
  bool KeyDown(int vk, TShiftState shift) override {
    Log.push_back("down " + std::to_string(vk) + (shift.Contains(ssCtrl) ? " ctrl" : "") +
                  (shift.Contains(ssAlt) ? " alt" : ""));
    return vk == VK_RETURN;
  }
  void KeyUp(int vk, TShiftState /*shift*/) override { Log.push_back("up " + std::to_string(vk)); }
  bool InputText(std::u16string_view text) override {
    Log.push_back("text " + QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString());
    return true;
  }
  std::vector<std::string> Log;
};

TEST(QtEditorWidget, KeysReachTheCoreDownTextUp) {
  auto owned = std::make_unique<TRecordingCore>();
  TRecordingCore& core = *owned;
  TQtPagoraWidget widget(std::move(owned));
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

  QTest::keyClick(&widget, Qt::Key_A);
  QTest::keyClick(&widget, Qt::Key_Return);                      // used by KeyDown: no text
  QTest::keyPress(&widget, Qt::Key_Q, Qt::GroupSwitchModifier);  // AltGr+Q types '@' on German keyboards
  QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b", true);
  QApplication::sendEvent(&widget, &repeatedRelease);
  const std::vector<std::string> expected = {
      "down 65", "text a", "up 65", "down 13", "up 13", "down 81 ctrl alt", "text q",
  };
  EXPECT_EQ(core.Log, expected);
}

// A key with Alt is a menu's key or nothing, never text, even when no menu takes it; AltGr
// types, whether X11 reports it as its own modifier or as Ctrl with Alt.
TEST(QtEditorWidget, AltCombinationsTypeNothingAndAltGrTypes) {
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Text;
    const char* Expected;  // the document after "ab"
    bool ShortcutFires;    // a shortcut on the same key, as a menu's access key is
  } cases[] = {
      {Qt::Key_K, Qt::AltModifier, "k", "ab", true},
      {Qt::Key_W, Qt::AltModifier, "w", "ab", true},
      {Qt::Key_F, Qt::AltModifier, "\xD8\xA8", "ab", true},  // Alt+F on a Persian layout
      {Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier, "K", "ab", true},
      {Qt::Key_At, Qt::GroupSwitchModifier, "@", "ab@", false},
      {static_cast<Qt::Key>(0x20AC), Qt::GroupSwitchModifier, "\xE2\x82\xAC", "ab\xE2\x82\xAC", false},
      {Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@", "ab@", false},
      {Qt::Key_Eacute, Qt::ControlModifier | Qt::AltModifier, "\xC3\xA9", "ab\xC3\xA9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TEditorWindow w("ab");
    int fired = 0;
    QShortcut shortcut(QKeySequence(c.Modifiers | c.Key), &w.Widget(), [&] { ++fired; });
    QTest::sendKeyEvent(QTest::KeyAction::Click, &w.Widget(), c.Key, QString::fromUtf8(c.Text), c.Modifiers);
    EXPECT_EQ(w.Text(), c.Expected);
    EXPECT_EQ(fired, c.ShortcutFires ? 1 : 0);
  }
  // With no shortcut on it, Alt+K reaches the editor, which types nothing.
  TEditorWindow w("ab");
  QTest::sendKeyEvent(QTest::KeyAction::Click, &w.Widget(), Qt::Key_K, QStringLiteral("k"), Qt::AltModifier);
  EXPECT_EQ(w.Text(), "ab");
}

// Tab belongs to an editor that wants tabs: it types, and neither it nor Shift+Tab moves the
// focus to the next widget (a combo box here). An editor that does not want them lets Tab
// move the focus.
TEST(QtEditorWidget, TabStaysInAnEditorThatWantsTabs) {
  for (const bool wantsTabs : {true, false}) {
    SCOPED_TRACE(wantsTabs ? "wanting tabs" : "not wanting tabs");
    test::TUnicodeStyle style;
    QWidget window;
    auto* editor = new TQtPagoraWidget(std::make_unique<TCustomPagoraEdit>(), &window);
    auto* box = new QFontComboBox(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(editor);
    layout->addWidget(box);
    auto& edit = static_cast<TCustomPagoraEdit&>(editor->Core());
    edit.SetStyle(&style);
    edit.SetEditorOptions(wantsTabs ? TPGEditorOptions{pgoWantTabs} : TPGEditorOptions{});
    window.resize(300, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    test::LoadText(edit, "ab");
    edit.Format();
    editor->setFocus();
    test::CaretAtDocumentEnd(edit.EditData());

    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(editor->hasFocus(), wantsTabs);
    EXPECT_EQ(test::DocumentText(edit.EditData()), wantsTabs ? "ab        " : "ab");
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editor->hasFocus(), wantsTabs);
    EXPECT_EQ(test::DocumentText(edit.EditData()), wantsTabs ? "ab        " : "ab");
  }
}

// ---------------------------------------------------------------- the primary selection

// The widget takes the mouse's selection and the middle button to the core; a fake stands
// in for the primary selection, which the offscreen platform does not have.
TEST(QtEditorWidget, MouseSelectionIsOfferedAndTheMiddleButtonPastesIt) {
  TEditorWindow w("Hello world");
  test::MemoryClipboard primary;
  w.Edit().SetClipboard(&primary);
  const auto pointAt = [&](int offset) {
    w.Data().SetCaret(0, offset);
    w.Data().UpdateCaret(false, true);
    const TRect r = w.Data().CaretRect();
    return QPoint(r.Left, r.Top + 3);
  };
  const QPoint from = pointAt(1), to = pointAt(6);
  QTest::mousePress(w.Widget().viewport(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(w.Widget().viewport(), to);
  EXPECT_EQ(primary.PrimaryOffers, 0);
  QTest::mouseRelease(w.Widget().viewport(), Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_EQ(primary.Primary, u"Hello");
  EXPECT_EQ(primary.PrimaryOffers, 1);

  const QPoint end = pointAt(12);
  QTest::mouseClick(w.Widget().viewport(), Qt::MiddleButton, Qt::NoModifier, end);
  EXPECT_EQ(w.Text(), "Hello worldHello");
  QTest::keyClick(&w.Widget(), Qt::Key_Exclam, Qt::ShiftModifier);
  EXPECT_EQ(w.Text(), "Hello worldHello!") << "the caret went where the text went in";
  w.Edit().SetClipboard(nullptr);
}

// Qt's primary selection is the Selection mode of its clipboard, where the platform has one.
TEST(QtClipboardSelection, OffersAndReadsTextWhereThePlatformHasOne) {
  TQtClipboard clipboard;
  QClipboard* system = QGuiApplication::clipboard();
  EXPECT_EQ(clipboard.SupportsSelection(), system->supportsSelection());
  system->setText(QStringLiteral("copied"));
  clipboard.SetSelectionText(u"selected \u00E9");
  EXPECT_EQ(system->text(), "copied") << "the clipboard itself is left alone";
  if (system->supportsSelection()) {
    EXPECT_EQ(system->text(QClipboard::Selection), QString::fromUtf8("selected \xC3\xA9"));
    EXPECT_EQ(clipboard.SelectionText(), u"selected \u00E9");
  } else {
    EXPECT_EQ(clipboard.SelectionText(), u"");
  }
}

// ---------------------------------------------------------------- input methods

TEST(QtEditorWidget, ACommitMayReplaceCharactersBeforeTheCaret) {
  TEditorWindow w("teh");
  const int steps = w.UndoSteps();
  QInputMethodEvent correction;
  correction.setCommitString(QStringLiteral("the"), -3, 3);  // an input method's autocorrection
  QApplication::sendEvent(&w.Widget(), &correction);
  EXPECT_EQ(w.Text(), "the");
  EXPECT_EQ(w.UndoSteps(), steps + 1);
}

TEST(QtEditorWidget, PreeditStaysOutOfTheDocumentAndCommitIsOneStep) {
  TEditorWindow w("ab");
  const std::string pgf = w.PGF();
  const int steps = w.UndoSteps();

  SendInputMethod(w.Widget(), QString::fromUtf8("\xE3\x81\x8B"), 1);  // "ka"
  SendInputMethod(w.Widget(), QString::fromUtf8("\xE3\x81\x8B\xE3\x82\x93"), 1);
  EXPECT_TRUE(w.Widget().Composing());
  EXPECT_EQ(w.Edit().Composition(), u"\u304B\u3093");
  EXPECT_EQ(w.PGF(), pgf);
  EXPECT_EQ(w.UndoSteps(), steps);

  SendInputMethod(w.Widget(), {}, -1, QString::fromUtf8("\xE6\x84\x9F"));  // commit, composition over
  EXPECT_FALSE(w.Widget().Composing());
  EXPECT_TRUE(w.Edit().Composition().empty());
  EXPECT_EQ(w.Text(), "ab\xE6\x84\x9F");
  EXPECT_EQ(w.UndoSteps(), steps + 1);

  // A commit that starts the next composition in the same event.
  SendInputMethod(w.Widget(), QStringLiteral("x"), 0, QStringLiteral("12"));
  EXPECT_EQ(w.Text(), "ab\xE6\x84\x9F"
                      "12");
  EXPECT_EQ(w.Edit().Composition(), u"x");

  // Losing the focus ends the composition without adding it.
  QLineEdit other;
  other.show();
  other.activateWindow();
  other.setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.Widget().Composing());
  EXPECT_TRUE(w.Edit().Composition().empty());
  EXPECT_EQ(w.Text(), "ab\xE6\x84\x9F"
                      "12");

  w.Edit().UndoLastGroup();
  EXPECT_EQ(w.Text(), "ab\xE6\x84\x9F");
  w.Edit().UndoLastGroup();
  EXPECT_EQ(w.Text(), "ab");
}

TEST(QtEditorWidget, PreeditCursorIsKeptWithinTheText) {
  TEditorWindow w;
  for (const auto& [cursor, expected] : std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {9, 3}, {-1, 3}}) {
    QList<QInputMethodEvent::Attribute> attributes;
    if (cursor >= 0) attributes.append({QInputMethodEvent::Cursor, cursor, 1, QVariant()});
    QInputMethodEvent event(QStringLiteral("abc"), attributes);
    EXPECT_EQ(PreeditOf(event), (TPreedit{u"abc", expected})) << "cursor " << cursor;
  }
}

TEST(QtEditorWidget, AnswersInputMethodQueries) {
  TEditorWindow w("Hello world");
  w.Data().SetCaret(0, 7);  // before "world"
  w.Data().UpdateCaret();
  EXPECT_TRUE(Query(w.Widget(), Qt::ImEnabled).toBool());
  EXPECT_EQ(Query(w.Widget(), Qt::ImSurroundingText).toString(), "Hello world");
  EXPECT_EQ(Query(w.Widget(), Qt::ImCursorPosition).toInt(), 6);
  EXPECT_EQ(Query(w.Widget(), Qt::ImAnchorPosition).toInt(), 6);
  EXPECT_TRUE(Qt::InputMethodHints(Query(w.Widget(), Qt::ImHints).toInt()).testFlag(Qt::ImhMultiLine));

  // Where the core put the caret, in the widget's coordinates.
  const TRect caret = w.Data().CaretRect();
  EXPECT_EQ(Query(w.Widget(), Qt::ImCursorRectangle).toRect(),
            QRect(caret.Left, caret.Top, caret.Width(), caret.Height()).translated(w.Widget().viewport()->pos()));

  // The active style's font as the canvas makes it: Arial 10 points is 13 pixels at 96 dpi.
  const QFont font = qvariant_cast<QFont>(Query(w.Widget(), Qt::ImFont));
  EXPECT_EQ(font.family(), "Arial");
  EXPECT_EQ(font.pixelSize(), 13);

  TQtPagoraWidget viewer;
  EXPECT_FALSE(Query(viewer, Qt::ImEnabled).toBool());
  EXPECT_EQ(Query(viewer, Qt::ImSurroundingText).toString(), "");
}

// ---------------------------------------------------------------- the caret

TEST(QtEditorWidget, CaretShowsOnlyWithTheFocusAndFollowsScrolling) {
  TEditorWindow w(test::NumberedLines(60), {200, 100});
  w.Data().SetCaret(0, 1);
  w.Data().UpdateCaret();
  QCoreApplication::processEvents();
  const QRect before = w.Widget().DrawnCaret();
  ASSERT_FALSE(before.isEmpty());

  // Scrolling by the bar leaves the caret where it was in the document.
  const int top = w.Edit().DocumentToClient({0, 0}).Y;
  w.Widget().verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  const int moved = w.Edit().DocumentToClient({0, 0}).Y - top;
  ASSERT_NE(moved, 0);
  EXPECT_EQ(w.Widget().DrawnCaret(), before.translated(0, moved));

  QLineEdit other;
  other.show();
  other.activateWindow();
  other.setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.Widget().DrawnCaret().isEmpty());
}

// The caret blinks at the user's flash time (on for half, off for half); 0 stops it.
TEST(QtEditorWidget, CaretBlinksAtTheFlashTime) {
  QStyleHints& hints = *QGuiApplication::styleHints();
  const int saved = hints.cursorFlashTime();
  for (int flashTime : {40, 0}) {
    SCOPED_TRACE(flashTime);
    hints.setCursorFlashTime(flashTime);
    TEditorWindow w("abc");
    ASSERT_FALSE(w.Widget().DrawnCaret().isEmpty());
    bool blinkedOff = false;
    for (int i = 0; i < 20 && !blinkedOff; ++i) {
      QTest::qWait(10);
      blinkedOff = w.Widget().DrawnCaret().isEmpty();
    }
    EXPECT_EQ(blinkedOff, flashTime > 0);
  }
  hints.setCursorFlashTime(saved);
}

// The viewport painted at a device pixel ratio, as on a screen scaled by QT_SCALE_FACTOR.
QImage PaintedAt(QWidget& viewport, int ratio) {
  QImage image(viewport.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.setDotsPerMeterX(3780);  // 96 dots per inch, as the screen
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  viewport.render(&image);
  return image;
}

// The last column left of x with dark pixels between top and bottom, or -1.
int LastInkBefore(const QImage& image, int x, int top, int bottom) {
  for (int c = x - 1; c >= 0; --c)
    for (int y = top; y <= bottom; ++y)
      if (qGray(image.pixel(c, y)) < 128) return c;
  return -1;
}

// At twice the device pixels the caret covers whole device pixels, and the text, drawn
// across the whole window, ends where it does at one.
TEST(QtEditorWidget, CaretAndTextAlignAtTwiceTheDevicePixels) {
  TEditorWindow w("The quick brown fox jumps over the lazy dog, mmmmmmmmmmm iiiiiiiiiii WWWWWWW.", {700, 100});
  QCoreApplication::processEvents();
  const QRect caret = w.Widget().DrawnCaret();
  ASSERT_FALSE(caret.isEmpty());
  ASSERT_GT(caret.left(), w.Widget().viewport()->width() / 2);
  const QImage once = PaintedAt(*w.Widget().viewport(), 1), twice = PaintedAt(*w.Widget().viewport(), 2);
  const QRgb text = w.Widget().palette().color(QPalette::Text).rgb();
  for (int y = caret.top() * 2; y <= caret.bottom() * 2 + 1; ++y)
    for (int x = caret.left() * 2; x <= caret.right() * 2 + 1; ++x) ASSERT_EQ(twice.pixel(x, y), text) << x << "," << y;
  EXPECT_NE(twice.pixel(caret.right() * 2 + 2, caret.center().y() * 2), text);  // nothing half-covered

  const int gapOnce = caret.left() - LastInkBefore(once, caret.left(), caret.top(), caret.bottom());
  const int gapTwice = caret.left() * 2 - LastInkBefore(twice, caret.left() * 2, caret.top() * 2, caret.bottom() * 2);
  EXPECT_NEAR(gapTwice, gapOnce * 2, 3);
}

// ---------------------------------------------------------------- the clipboard

TEST(QtEditorWidget, CopyAndPasteBetweenEditors) {
  struct TCase {
    const char* Name;
    TPGOption CopyOption;
    const char* MimeType;  // published
  };
  const TCase cases[] = {
      {"native format", pgoAutoCopyPGF, kPGFMimeType},
      {"text", pgoAutoCopyUnicodeText, "text/plain"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorWindow from("First line\nSecond \xE2\x82\xAC line");
    TEditorWindow to("> ");
    TPGOptions& options = from.Edit().Options;
    for (TPGOption copy : {pgoAutoCopyText, pgoAutoCopyUnicodeText, pgoAutoCopyPGF, pgoAutoCopyImage, pgoAutoCopyRTF})
      options.Set(copy, c.CopyOption == copy);
    from.Activate();
    QTest::keyClick(&from.Widget(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&from.Widget(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&from.Widget(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* published = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(published, nullptr);
    EXPECT_TRUE(published->hasFormat(c.MimeType));

    to.Activate();
    QTest::keyClick(&to.Widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(to.Text(), "> First line\nSecond \xE2\x82\xAC line");
  }
}

QByteArray PngOf(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

int PictureItemOf(TEditorWindow& w) {
  for (int i = 0; i < w.Data().CountItems(); ++i)
    if (w.Data().ItemAt(i).StyleNo == pgsPicture) return i;
  return -1;
}

// A picture goes in the native format, and as an image when that is all there is.
TEST(QtEditorWidget, PicturesGoBetweenEditors) {
  RegisterAllGraphicClasses();  // as applications do, for pictures in the native format
  QImage image(5, 3, QImage::Format_RGB32);
  image.fill(Qt::blue);
  const QByteArray png = PngOf(image);
  for (TPGOption copyAs : {pgoAutoCopyPGF, pgoAutoCopyImage}) {
    SCOPED_TRACE(copyAs == pgoAutoCopyPGF ? "native format" : "image");
    auto picture = std::make_unique<TBitmap>();
    ASSERT_TRUE(picture->LoadFromBytes({png.constData(), static_cast<std::size_t>(png.size())}));
    TEditorWindow from;
    ASSERT_TRUE(from.Edit().AddPictureAtCaret("", std::move(picture)));
    TPGOptions& options = from.Edit().Options;
    for (TPGOption copy : {pgoAutoCopyText, pgoAutoCopyUnicodeText, pgoAutoCopyPGF, pgoAutoCopyImage, pgoAutoCopyRTF})
      options.Set(copy, copy == copyAs);
    from.Edit().SelectAll();
    QTest::keyClick(&from.Widget(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->hasImage(), copyAs == pgoAutoCopyImage);

    TEditorWindow to;
    QTest::keyClick(&to.Widget(), Qt::Key_Insert, Qt::ShiftModifier);
    const int item = PictureItemOf(to);
    ASSERT_GE(item, 0);
    const TGraphic* pasted = static_cast<const TPGGraphicItemInfo&>(to.Data().ItemAt(item)).GetGraphic();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Width(), 5);
    EXPECT_EQ(pasted->Height(), 3);
  }
}

// What other programs put on the clipboard, pasted with Ctrl+V.
TEST(QtEditorWidget, PastesWhatOtherProgramsOffer) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<const char*, QByteArray>> Offer;
    const char* Expected;  // the text after the paste
    bool Picture;
  };
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::green);
  const QByteArray truncatedPGF("\xFF\xFF\x00\x00-text 0 0 2 0 0 0", 20);
  const TCase cases[] = {
      {"UTF-8 text/plain", {{"text/plain", "caf\xC3\xA9 \xE2\x98\xBA"}}, "caf\xC3\xA9 \xE2\x98\xBA", false},
      {"text/plain;charset=utf-8 only", {{kUTF8TextMimeType, "\xCE\xB1\xCE\xB2"}}, "\xCE\xB1\xCE\xB2", false},
      {"a PNG file", {{"image/png", PngOf(image)}}, "", true},
      {"a native block longer than its bytes falls back to the text",
       {{kPGFMimeType, truncatedPGF}, {"text/plain", "plain"}},
       "plain",
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : c.Offer) data->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    TEditorWindow w;
    QTest::keyClick(&w.Widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.Text(), c.Expected);
    EXPECT_EQ(PictureItemOf(w) >= 0, c.Picture);
  }

  QGuiApplication::clipboard()->setText(QString::fromUtf8("set by \xE2\x80\x9C"
                                                          "another\xE2\x80\x9D program"));
  TEditorWindow w;
  QTest::keyClick(&w.Widget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(w.Text(), "set by \xE2\x80\x9C"
                      "another\xE2\x80\x9D program");
}

// ---------------------------------------------------------------- table cells

// A click opens a cell in the widget: typed keys, Tab and composed text go to the cell, the
// input method's cursor stands in it, and a click outside closes it.
TEST(QtEditorWidget, CellsAreEditedInPlace) {
  TEditorWindow w("before", {400, 200});
  TPGEditPGData& d = w.Data();
  auto owned = std::make_unique<TPGTableItemInfo>(1, 2, &d);
  TPGTableItemInfo& table = *owned;
  d.AppendItem(std::string(), std::move(owned));
  w.Edit().Format();
  auto cellPoint = [&](int col) {
    const TPGTableCellData& cell = *table.GetCellAt(0, col);
    const TPoint t = table.PositionInRoot();
    const TPoint p = w.Edit().DocumentToClient({t.X + test::BoxOf(cell).Left + 4, t.Y + test::TopOf(cell) + 4});
    return QPoint(p.X, p.Y);
  };
  QTest::mouseClick(w.Widget().viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(0));
  ASSERT_NE(table.CellEditor, nullptr);
  QTest::keyClicks(&w.Widget(), "ab");
  QTest::keyClick(&w.Widget(), Qt::Key_Tab);
  EXPECT_TRUE(w.Widget().hasFocus());  // Tab moved between cells, not the focus away
  SendInputMethod(w.Widget(), QString(), -1, QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC"));  // 日本
  ASSERT_NE(table.CellEditor, nullptr);
  int row = -1, col = -1;
  ASSERT_TRUE(table.CellEditor->CellPosition(row, col));
  EXPECT_EQ(col, 1);
  const QRect cursor = Query(w.Widget(), Qt::ImCursorRectangle).toRect();
  EXPECT_GT(cursor.left(), cellPoint(1).x() - 8);
  QTest::mouseClick(w.Widget().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
  EXPECT_EQ(table.CellEditor, nullptr);
  EXPECT_EQ(test::DocumentText(*table.GetCellAt(0, 0)), "ab");
  EXPECT_EQ(test::DocumentText(*table.GetCellAt(0, 1)), "\xE6\x97\xA5\xE6\x9C\xAC");
}

}  // namespace
}  // namespace pagora
