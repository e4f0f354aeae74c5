/*
 * Converts Qt's input-method data for the core. PreeditOf copies an event's preedit string into
 * UTF-16 with a cursor clamped to the text, and CompositionQFont takes a style's QFont from the
 * canvas font cache.
 */
#include "qt/QtInputMethod.h"

#include <QInputMethodEvent>

#include <algorithm>

#include "model/FontInfo.h"
#include "platform/Canvas.h"
#include "qt/QtCanvas.h"

namespace pagora {

TPreedit PreeditOf(const QInputMethodEvent& event) {
  const QString& text = event.preeditString();
  // The cursor starts at the end of the text; each Cursor attribute moves it, and the last one
  // wins.
  TPreedit preedit{{reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())},
                   static_cast<int>(text.size())};
  for (const QInputMethodEvent::Attribute& a : event.attributes())
    if (a.type == QInputMethodEvent::Cursor) preedit.Cursor = a.start;
  // Input methods are outside programs: a cursor outside the text is not trusted.
  preedit.Cursor = std::clamp(preedit.Cursor, 0, static_cast<int>(text.size()));
  return preedit;
}

QFont CompositionQFont(const TFontInfo& font, int resolution, TQtFontCache& fonts, const QPaintDevice& device) {
  return fonts.Get(CanvasFontOf(font.FontName, font.Size, font.Style, font.Charset, resolution), 0, device)->Font;
}

}  // namespace pagora
