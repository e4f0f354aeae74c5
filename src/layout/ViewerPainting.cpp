// Painting the viewer: the background, the document, the notices of a missing style sheet
// and of a failed paint, and the focus mark of a link.
#include <algorithm>
#include <exception>
#include <vector>

#include "layout/DocumentPainting.h"
#include "layout/Pagora.h"
#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "platform/Canvas.h"
#include "platform/IntMath.h"
#include "platform/TextEncoding.h"

namespace pagora {

// ---------------------------------------------------------------- painting

namespace {

// Sizes in points; PointFont converts them to pixels.
constexpr int kNoticeFontPoints = 8;
constexpr int kErrorFontPoints = 10;

// Greedy word wrap of one paragraph into lines no wider than width.
std::vector<std::u16string> WrapWords(ICanvas& canvas, const std::u16string& text, int width) {
  // Words are split at single spaces, so repeated spaces give empty words. A word wider than width
  // still gets a line of its own, and empty text gives one empty line.
  std::vector<std::u16string> lines;
  std::u16string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = text.find(u' ', i);
    if (j == std::u16string::npos) j = text.size();
    const std::u16string word = text.substr(i, j - i);
    const std::u16string candidate = line.empty() ? word : line + u' ' + word;
    if (!line.empty() && canvas.TextExtent(candidate).cx > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    // j + 1 skips the space. At the end of the text, i passes text.size() and the loop stops.
    i = j + 1;
  }
  lines.push_back(line);
  return lines;
}

TFontSpec PointFont(const char* name, int points, const ICanvas& canvas) {
  TFontSpec font;
  font.Name = name;
  // Points become pixels through the canvas's pixels per inch: 8 points at 96 per inch is 8 * 96 /
  // 72, about 10.7 pixels.
  font.PixelSize = MulDiv(points, canvas.FontPixelsPerInch(), 72);
  return font;
}

}  // namespace

void TCustomPagora::PaintNoStyleNotice(ICanvas& canvas, const TRect& clip) {
  const TSize client = ClientSize();
  canvas.SetBrush({EffectiveColor(), TBrushStyle::Solid});
  canvas.FillRect(clip);
  canvas.SetFont(PointFont("MS Sans Serif", kNoticeFontPoints, canvas));
  canvas.SetTextColor(clWindowText);
  canvas.SetTextAlign(TA_LEFT | TA_TOP);
  TTextMetrics m;
  // The line height comes from text metrics, or from the font's pixel size when metrics are not
  // available.
  const int lineHeight = canvas.GetTextMetrics(m) ? m.Height : canvas.Font().PixelSize;
  int y = 0;
  for (const std::string& paragraph :
       {std::string("Style is not defined"), "Create a TPGStyle object and assign it to " + Name + ".Style"})
    for (const std::u16string& line : WrapWords(canvas, UTF8ToUTF16(paragraph), client.cx)) {
      canvas.TextOut(0, y, line);
      y += lineHeight;
    }
}

void TCustomPagora::PaintBackground(ICanvas& canvas, const TRect& clip) {
  const TGraphic* picture = background_.Picture.get();
  const bool hasPicture = picture && !picture->Empty();
  const TColor color = EffectiveColor();
  // The colour is filled only where the picture may leave gaps: with no picture, a transparent
  // one, no-bitmap style or centered style. Stretched and tiled pictures cover the area
  // themselves.
  if (color != clNone &&
      (!hasPicture || picture->Transparent() || background_.Style == bsNoBitmap || background_.Style == bsCentered)) {
    canvas.SetBrush({color, TBrushStyle::Solid});
    canvas.FillRect(clip);
  }
  if (!hasPicture || background_.Style == bsNoBitmap) return;
  const TRasterImage& image = picture->DisplayPixels();
  if (image.Empty()) return;
  const TSize client = ClientSize();
  const int w = image.Width, h = image.Height;
  switch (background_.Style) {
    case bsStretched: canvas.DrawImage({0, 0, client.cx, client.cy}, image, true); break;
    case bsCentered: canvas.DrawImage(Bounds((client.cx - w) / 2, (client.cy - h) / 2, w, h), image); break;
    case bsTiled:
    case bsTiledAndScrolled: {
      // Tiles start at the window's corner, or at the document's origin so that they move.
      int ox = 0, oy = 0;
      if (background_.Style == bsTiledAndScrolled) {
        // For scrolled tiles, the origin follows the document's position modulo the tile size, so
        // the tiles move with the text.
        ox = -(DocumentLeftInWindow() % w);
        oy = -(DocumentTopInWindow() % h);
        // This keeps the first tile row's top at or above the window's top, so no strip is left
        // bare.
        if (oy > 0) oy -= h;
      }
      // Drawing starts at the first tile that reaches the clip. With oy = -20, h = 50 and clip.Top
      // = 130, y starts at -20 + 3 * 50 = 130.
      for (int y = oy + ((clip.Top - oy) / h) * h; y < clip.Bottom; y += h)
        for (int x = ox + ((clip.Left - ox) / w) * w; x < clip.Right; x += w)
          canvas.DrawImage(Bounds(x, y, w, h), image);
      break;
    }
    case bsNoBitmap: break;
  }
}

void TCustomPagora::PaintPageSheet(ICanvas& canvas, const TRect& clip) {
  const TPGPageFrame frame = PageFrame();
  const TPGDeviceScale& scale = data_->DeviceScale();
  canvas.SetBrush({kPageDeskColor, TBrushStyle::Solid});
  // The desk colour fills everything; the sheet and its shadow are painted over it.
  canvas.FillRect(clip);
  // Scroll coordinates to the window's.
  const int dx = -HPos(), dy = -VPos() * VStep();
  const TRect sheet = Bounds(frame.SheetLeft + dx, frame.SheetTop + dy, frame.SheetWidth, frame.SheetHeight);
  // The shadow is at least one pixel even at small scales. Its two strips are offset by that
  // amount below and to the right.
  const int shadow = std::max(scale.ScaleX(3), 1);
  canvas.SetBrush({kPageEdgeColor, TBrushStyle::Solid});
  canvas.FillRect({sheet.Left + shadow, sheet.Bottom, sheet.Right + shadow, sheet.Bottom + shadow});
  canvas.FillRect({sheet.Right, sheet.Top + shadow, sheet.Right + shadow, sheet.Bottom + shadow});
  // The clip is narrowed to the sheet so the background stays on the page. Restore then removes
  // that clip before the outline.
  canvas.Save();
  canvas.IntersectClip(sheet);
  PaintBackground(canvas, {std::max(clip.Left, sheet.Left), std::max(clip.Top, sheet.Top),
                           std::min(clip.Right, sheet.Right), std::min(clip.Bottom, sheet.Bottom)});
  canvas.Restore();
  canvas.SetPen({kPageEdgeColor, 1, TPenStyle::Solid});
  canvas.SetBrush({clNone, TBrushStyle::Clear});
  canvas.Rectangle({sheet.Left - 1, sheet.Top - 1, sheet.Right + 1, sheet.Bottom + 1});
  // Short marks outside the text area's corners show where the margins end.
  const TPoint origin = DocumentToClient({data_->LeftMarginPixels(), data_->TopMargin()});
  const int textRight = origin.X + data_->DocumentWidth();
  const int textBottom = sheet.Bottom - scale.ScaleY(ClampSize(pageView_.BottomMargin));
  const int mark = std::max(scale.ScaleX(12), 2);
  canvas.SetPen({kPageCornerColor, 1, TPenStyle::Solid});
  // The signs pick the direction of each arm, so each L-shaped mark points away from the text
  // area.
  const auto corner = [&](int x, int y, int sx, int sy) {
    canvas.MoveTo(x + sx * mark, y);
    canvas.LineTo(x, y);
    canvas.LineTo(x, y + sy * mark);
  };
  corner(origin.X - 1, origin.Y - 1, -1, -1);
  corner(textRight, origin.Y - 1, 1, -1);
  corner(origin.X - 1, textBottom, -1, 1);
  corner(textRight, textBottom, 1, 1);
}

void TCustomPagora::PaintDocument(ICanvas& canvas, const TRect& clip) {
  if (!data_->IsFormatted()) return;
  TPGPaintSettings s;
  s.Clip = clip;
  s.ScrollX = DocumentLeftInWindow();
  s.ScrollY = DocumentTopInWindow();
  s.ClientWidth = ClientSize().cx;
  s.Selection = data_->NormalizedSelection();
  s.Focused = Host() && Host()->HasFocus();
  // Hover is passed to the painter only for links in the main document.
  if (hoverActive_ && hoverJump_ >= 0) {
    const auto areas = data_->JumpAreas(hoverJump_);
    // A link in a table cell is hot, but only the main document's links show hovering.
    if (!areas.empty() && areas.front().Data == data_.get())
      s.HoverItem = data_->DrawItem(areas.front().DrawItemNo).ItemNo;
  }
  s.CaretLinkItem = caretLinkItem_;
  s.Control = this;
  PaintFormattedData(*data_, canvas, s);
}

// Draws a dotted frame around every area of the link that has keyboard focus, only while the
// window has focus.
void TCustomPagora::PaintFocusMark(ICanvas& canvas) {
  if (focusedJump_ < 0 || !Host() || !Host()->HasFocus()) return;
  canvas.SetPen({clWindowText, 1, TPenStyle::Dot});
  canvas.SetBrush({clNone, TBrushStyle::Clear});
  for (const TPGJumpInfo& j : data_->JumpAreas(focusedJump_)) {
    const TPoint p = DocumentToClient({j.Left, j.Top});
    canvas.Rectangle(Bounds(p.X, p.Y, j.Width, j.Height));
  }
}

void TCustomPagora::Paint(ICanvas& canvas, const TRect& clip) {
  // This Save pairs with the Restore at the end, or with the one in the no-style branch.
  canvas.Save();
  canvas.IntersectClip(clip);
  if (!Style) {
    PaintNoStyleNotice(canvas, clip);
    canvas.Restore();
    return;
  }
  if (pageView_.On) PaintPageSheet(canvas, clip);
  else PaintBackground(canvas, clip);
  std::string error;
  // The depth is recorded so that saves left by a failed paint can be undone.
  const int depth = canvas.SaveDepth();
  // Catching here lets the focus mark, overlay and OnPaint still run after the document fails to
  // paint; the error text is shown at the top left.
  try {
    PaintDocument(canvas, clip);
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  if (!error.empty()) {
    // What the failed paint saved (clips among it) must not hide the message.
    while (canvas.SaveDepth() > depth) canvas.Restore();
    const std::u16string text = UTF8ToUTF16("Error: " + error);
    canvas.SetFont(PointFont("Arial", kErrorFontPoints, canvas));
    canvas.SetTextAlign(TA_LEFT | TA_TOP);
    const TSize size = canvas.TextExtent(text);
    canvas.SetBrush({clWhite, TBrushStyle::Solid});
    canvas.FillRect({0, 0, size.cx, size.cy});
    canvas.SetTextColor(clRed);
    canvas.TextOut(0, 0, text);
  }
  // The focus mark and overlay go on top of the document and of any error notice.
  PaintFocusMark(canvas);
  PaintOverlay(canvas);
  canvas.Restore();
  if (OnPaint) OnPaint(*this, canvas, false);
}

}  // namespace pagora
