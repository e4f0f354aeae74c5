#include "qt/QtInputMethod.h"

#include <QInputMethodEvent>

#include <algorithm>

#include "model/FontInfo.h"
#include "model/ValueRanges.h"
#include "platform/Canvas.h"
#include "qt/QtCanvas.h"

namespace pagora {

TPreedit PreeditOf(const QInputMethodEvent& event) {
  const QString& text = event.preeditString();
  TPreedit preedit{{reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())},
                   static_cast<int>(text.size())};
  for (const QInputMethodEvent::Attribute& a : event.attributes())
    if (a.type == QInputMethodEvent::Cursor) preedit.Cursor = a.start;
  // Input methods are outside programs: a cursor outside the text is not trusted.
  preedit.Cursor = std::clamp(preedit.Cursor, 0, static_cast<int>(text.size()));
  return preedit;
}

QFont CompositionQFont(const TFontInfo& font, int resolution, TQtFontCache& fonts, const QPaintDevice& device) {
  TFontSpec spec;
  spec.Name = font.FontName;
  spec.PixelSize = FontPixelSize(font.Size, resolution);
  spec.Weight = font.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  spec.Italic = font.Style.Contains(fsItalic);
  spec.Underline = font.Style.Contains(fsUnderline);
  spec.StrikeOut = font.Style.Contains(fsStrikeOut);
  spec.Charset = font.Charset;
  return fonts.Get(spec, 0, device)->Font;
}

}  // namespace pagora
