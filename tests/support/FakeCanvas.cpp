/*
 * Implements the test canvas. Text widths and metrics come from fixed fractions of the font's
 * pixel size, so layout results are the same on every machine. Every state change and drawing call
 * appends a readable line to Log, and measurement calls count themselves in Measurements. Save and
 * Restore keep a stack of clip rectangles only: font, pen and brush are not restored.
 */
#include "FakeCanvas.h"

#include <cstdint>
#include <cstdio>

#include "platform/IntMath.h"

namespace pagora::test {

namespace {
std::string Hex(TColor c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", c);
  return buf;
}
std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
std::string Rc(const TRect& r) { return Pt(r.Left, r.Top) + "-" + Pt(r.Right, r.Bottom); }
}  // namespace

// Worked: PixelSize 20 gives 'a' a width of (20*55+50)/100 = 11. With Width 8 it is scaled by 8
// over the average 11, giving (88+5)/11 = 8, and bold adds 1. 'M' and 'W' are tested before the
// capital range, so they take 90 rather than 70. The result is at least 1, even at pixel size 0.
int FakeCanvas::CharWidth(char16_t c, const TFontSpec& font) {
  int share = 55;  // percent of the pixel size
  if (c == u' ') share = 30;
  else if (c == u'i' || c == u'l' || c == u'.' || c == u',') share = 25;
  else if (c == u'm' || c == u'w' || c == u'M' || c == u'W') share = 90;
  else if (c >= u'A' && c <= u'Z') share = 70;
  else if (c >= 0x3000) share = 100;
  int w = (font.PixelSize * share + 50) / 100;
  if (font.Width > 0) {
    const int average = (font.PixelSize * 55 + 50) / 100;
    if (average > 0) w = (w * font.Width + average / 2) / average;
  }
  if (font.Weight >= 700) ++w;
  return w < 1 ? 1 : w;
}

TTextMetrics FakeCanvas::MetricsFor(const TFontSpec& font) {
  TTextMetrics m;
  // Worked for PixelSize 20: ascent 18, descent 6, height 24, internal leading 4.
  m.Ascent = (font.PixelSize * 9 + 5) / 10;
  m.Descent = (font.PixelSize * 3 + 5) / 10;
  m.Height = m.Ascent + m.Descent;
  m.InternalLeading = m.Height - font.PixelSize;
  m.ExternalLeading = 0;
  m.AveCharWidth = font.Width > 0 ? font.Width : (font.PixelSize * 55 + 50) / 100;
  m.MaxCharWidth = (font.PixelSize * 90 + 50) / 100;
  return m;
}

void FakeCanvas::SetFont(const TFontSpec& font) {
  font_ = font;
  FontsSelected.push_back(font);
  Log.push_back("font " + font.Name + " " + std::to_string(font.PixelSize) + " w" + std::to_string(font.Width) + " " +
                std::to_string(font.Weight) + (font.Italic ? " i" : "") + (font.Underline ? " u" : "") +
                (font.StrikeOut ? " s" : ""));
}

bool FakeCanvas::GetTextMetrics(TTextMetrics& metrics) {
  if (MetricsFail) return false;
  metrics = MetricsFor(font_);
  return true;
}

TSize FakeCanvas::TextExtent(std::u16string_view text) {
  ++Measurements;
  std::int64_t w = 0;  // a long run saturates, as a real canvas's would not wrap
  for (char16_t c : text) w += CharWidth(c, font_) + CharExtra;
  // The height is the font height even for empty text, whose width is 0.
  return {SaturateToInt(w), MetricsFor(font_).Height};
}

void FakeCanvas::SetTextCharacterExtra(int pixels) {
  CharExtra = pixels;
  Log.push_back("extra " + std::to_string(pixels));
}

void FakeCanvas::SetTextAlign(unsigned flags) {
  TextAlignFlags = flags;
  Log.push_back("align " + std::to_string(flags));
}

void FakeCanvas::SetTextColor(TColor color) {
  CurrentTextColor = color;
  Log.push_back("textcolor " + Hex(color));
}

void FakeCanvas::SetPen(const TPenSpec& pen) {
  pen_ = pen;
  static const char* styles[] = {"solid", "dash", "dot", "clear", "insideframe"};
  // The names are indexed by the enum value, so they must stay in the enum's order; the brush
  // names below follow the same rule.
  Log.push_back("pen " + Hex(pen.Color) + " " + std::to_string(pen.Width) + " " + styles[static_cast<int>(pen.Style)]);
}

void FakeCanvas::SetBrush(const TBrushSpec& brush) {
  brush_ = brush;
  static const char* styles[] = {"solid", "clear", "bdiagonal", "fdiagonal"};
  Log.push_back("brush " + Hex(brush.Color) + " " + styles[static_cast<int>(brush.Style)]);
}

void FakeCanvas::MoveTo(int x, int y) { Log.push_back("moveto " + Pt(x, y)); }
void FakeCanvas::LineTo(int x, int y) { Log.push_back("lineto " + Pt(x, y)); }
void FakeCanvas::Rectangle(const TRect& r) { Log.push_back("rectangle " + Rc(r)); }
void FakeCanvas::FillRect(const TRect& r) { Log.push_back("fillrect " + Rc(r)); }
void FakeCanvas::Ellipse(const TRect& r) { Log.push_back("ellipse " + Rc(r)); }

void FakeCanvas::PrefixWidths(std::u16string_view text, std::span<int> widths) {
  ++Measurements;
  std::int64_t w = 0;
  // Writes running totals: widths[i] is the width of the first i+1 characters. The loop stops at
  // the shorter of the two, and any extra entries in widths are left untouched.
  for (std::size_t i = 0; i < text.size() && i < widths.size(); ++i) {
    w += CharWidth(text[i], font_) + CharExtra;
    widths[i] = SaturateToInt(w);
  }
}

void FakeCanvas::TextOut(int x, int y, std::u16string_view text) {
  std::string s;
  // Characters outside ASCII are logged as '?'.
  for (char16_t c : text) s += c < 0x80 ? static_cast<char>(c) : '?';
  Log.push_back("text " + Pt(x, y) + " \"" + s + "\"");
}

void FakeCanvas::DrawImage(const TRect& dst, const TRasterImage& image, bool) {
  Log.push_back("image " + Rc(dst) + " " + std::to_string(image.Width) + "x" + std::to_string(image.Height));
}

void FakeCanvas::Save() { saved_.push_back(clip_); }

void FakeCanvas::Restore() {
  // Restore with nothing saved is ignored.
  if (saved_.empty()) return;
  clip_ = saved_.back();
  saved_.pop_back();
}

void FakeCanvas::IntersectClip(const TRect& r) {
  // The log records the requested rectangle, not the resulting clip.
  clip_ = clip_.Intersect(r);
  Log.push_back("clip " + Rc(r));
}

bool FakeCanvas::MapRect(const TRect& logical, const TRect& target) {
  Log.push_back("map " + Rc(logical) + " " + Rc(target));
  // Always reports success.
  return true;
}

void FakeCanvas::Polygon(std::span<const TPoint> points) {
  std::string s = "polygon";
  for (const TPoint& p : points) s += " " + Pt(p.X, p.Y);
  Log.push_back(s);
}

}  // namespace pagora::test
