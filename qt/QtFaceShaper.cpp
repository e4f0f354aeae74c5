#include "qt/QtFaceShaper.h"

#include <QString>
#include <private/qfont_p.h>
#include <private/qfontengine_p.h>
#include <private/qharfbuzzng_p.h>

#include <hb.h>

#include "qt/QtShapedText.h"

namespace pagora {

namespace {

// The face of font that the text engine shapes a run of the key's characters with.
QFontEngine* EngineOf(const QFont& font, int faceKey) {
  const int script = faceKey >> 8, fallback = faceKey & 0xFF;
  if (script < 0 || script >= QChar::ScriptCount) return nullptr;
  QFontEngine* engine = QFontPrivate::get(font)->engineForScript(script);
  if (!engine) return nullptr;
  if (engine->type() != QFontEngine::Multi) return fallback == 0 ? engine : nullptr;
  auto* multi = static_cast<QFontEngineMulti*>(engine);
  // A fallback the engine has not listed yet cannot be asked for.
  if (fallback > multi->fallbackFamilyCount()) return nullptr;
  multi->ensureEngineAt(fallback);
  return multi->engine(fallback);
}

}  // namespace

TQtFaceShaper::TQtFaceShaper() : buffer_(hb_buffer_create()) {}

TQtFaceShaper::~TQtFaceShaper() { hb_buffer_destroy(buffer_); }

bool TQtFaceShaper::Shape(const QFont& font, int faceKey, bool rightToLeft, const QString& text,
                          std::span<int> advances) {
  if (advances.size() < static_cast<std::size_t>(text.size()) || !hb_buffer_allocation_successful(buffer_))
    return false;
  QFontEngine* engine = EngineOf(font, faceKey);
  if (!engine) return false;
  auto* hbFont = static_cast<hb_font_t*>(engine->harfbuzzFont());
  if (!hbFont) return false;
  // As the text engine shapes: its own glyph metrics, without design metrics, kerning as
  // the font asks, and symbol faces' text taken as shaped already.
  hb_qt_font_set_use_design_metrics(hbFont, 0);
  hb_buffer_clear_contents(buffer_);
  hb_buffer_add_utf16(buffer_, reinterpret_cast<const uint16_t*>(text.utf16()), static_cast<int>(text.size()), 0,
                      static_cast<int>(text.size()));
  hb_buffer_set_direction(buffer_, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer_);
  hb_buffer_set_language(buffer_, hb_language_get_default());
  if (engine->symbol) hb_buffer_set_flags(buffer_, hb_buffer_flags_t(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
  else hb_buffer_set_flags(buffer_, HB_BUFFER_FLAG_DEFAULT);
  const hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, 0, static_cast<unsigned>(-1)};
  hb_shape(hbFont, buffer_, font.kerning() ? nullptr : &noKerning, font.kerning() ? 0 : 1);
  if (HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buffer_))) hb_buffer_reverse(buffer_);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, nullptr);
  const bool rounded = !engine->supportsHorizontalSubPixelPositions();
  // Glyphs in logical order, grouped by cluster: a cluster's advance goes to its last unit.
  const auto size = static_cast<unsigned>(text.size());
  for (unsigned g = 0; g < count;) {
    const unsigned cluster = infos[g].cluster;
    int advance = 0;
    for (; g < count && infos[g].cluster == cluster; ++g) {
      const int glyphAdvance = positions[g].x_advance;
      advance += rounded ? (glyphAdvance + 32) & -64 : glyphAdvance;
    }
    const unsigned next = g < count ? infos[g].cluster : size;
    if (cluster >= next || next > size) return false;  // not in logical order: left to the text engine
    for (unsigned k = cluster; k + 1 < next; ++k) advances[k] = TQtShapedText::kInsideCluster;
    if (text[static_cast<qsizetype>(next - 1)] != QLatin1Char(' ')) advances[next - 1] = advance;
  }
  return true;
}

}  // namespace pagora
