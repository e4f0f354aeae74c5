// Input methods as the core sees them: the preedit of a Qt input-method event with its
// cursor, and the font a composition is made in as the canvas would make it.
#pragma once

#include <QFont>

#include <string>

class QInputMethodEvent;
class QPaintDevice;

namespace pagora {

class TFontInfo;
class TQtFontCache;

struct TPreedit {
  std::u16string Text;
  int Cursor = 0;  // in UTF-16 units, within the text
  friend bool operator==(const TPreedit&, const TPreedit&) = default;
};

// The composition an input-method event leaves: its preedit string, and the cursor its
// Cursor attribute places (at the end without one).
[[nodiscard]] TPreedit PreeditOf(const QInputMethodEvent& event);

// The font of a text style at a resolution (pixels per inch), from the canvas's cache so
// that a composition window matches the document's text.
[[nodiscard]] QFont CompositionQFont(const TFontInfo& font, int resolution, TQtFontCache& fonts,
                                     const QPaintDevice& device);

}  // namespace pagora
