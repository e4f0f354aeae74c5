// The page header and footer: the process-wide records, code expansion and drawing.
#include "actions/HeaderFooter.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "actions/UiServices.h"
#include "model/ValueRanges.h"
#include "platform/Canvas.h"
#include "platform/TextEncoding.h"
#include "platform/TextServices.h"

namespace pagora {

namespace {

constexpr const char* kInitialHeaderText = "- &p -";

THFInfo InitialHeader() {
  THFInfo header;
  header.Text = kInitialHeaderText;
  return header;
}

// Whether the text has a letter written right to left, so that the canvas reads it so.
bool HasRightToLeft(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (CharDirection(c) == TCharDirection::RightToLeft) return true;
  }
  return false;
}

// A header is one line: line breaks and other control characters show as spaces.
void FlattenControls(std::u16string& text) {
  std::replace_if(
      text.begin(), text.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; }, u' ');
}

}  // namespace

THFInfo& PageHeaderInfo() {
  static THFInfo header = InitialHeader();
  return header;
}

THFInfo& PageFooterInfo() {
  static THFInfo footer;
  return footer;
}

void ResetPageHeaderFooter() {
  PageHeaderInfo() = InitialHeader();
  PageFooterInfo() = THFInfo{};
}

THFMoment CurrentHFMoment() {
  if (const IPGUiServices* ui = UiServices()) {
    const std::int64_t now = ui->Now();
    return {ui->FormatShortDate(now), ui->FormatShortTime(now)};
  }
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  return {IsoDate(now), IsoTime(now)};
}

std::string ExpandHeaderFooterCodes(std::string_view text, int pageNo, int pageCount, int firstPageNumber,
                                    const THFMoment& now) {
  std::string result;
  result.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&' || i + 1 == text.size()) {
      result += text[i++];
      continue;
    }
    switch (text[i + 1]) {
      case 'p':
        // 64 bits: a start number near the top of int must not wrap around.
        result += std::to_string(std::int64_t{pageNo} + firstPageNumber - 1);
        break;
      case 'P': result += std::to_string(pageCount); break;
      case 'd': result += now.Date; break;
      case 't': result += now.Time; break;
      case '&': result += '&'; break;
      default:
        // Not a code: the "&" stays, and the next character is read on its own (it may
        // start a code itself).
        result += '&';
        ++i;
        continue;
    }
    i += 2;
  }
  return result;
}

void DrawPageHeaderFooter(const THFInfo& record, THFPlace place, ICanvas& canvas, const THFPage& page,
                          const TRect& printAreaRect) {
  if (record.Text.empty() || (page.PageNo == 1 && !record.PrintOnFirstPage)) return;
  std::u16string text =
      UTF8ToUTF16(ExpandHeaderFooterCodes(record.Text, page.PageNo, page.PageCount, page.FirstPageNumber, page.Now));
  FlattenControls(text);

  const TFontSpec savedFont = canvas.Font();
  const TColor savedColor = canvas.TextColor();
  const unsigned savedAlign = canvas.TextAlignment();

  // The point size measured at the canvas's resolution: the printer's, or the preview's.
  const int resolution = canvas.FontPixelsPerInch();
  const TFontInfo& f = record.Font;
  canvas.SetFont(CanvasFontOf(f.FontName, f.Size, f.Style, f.Charset, resolution));
  canvas.SetTextColor(f.Color);
  canvas.SetTextAlign(HasRightToLeft(text) ? TA_RTLREADING : TA_LEFT);
  // Spacing left by the text drawn on the page before would widen the header; the page's
  // text sets its own spacing again.
  canvas.SetTextCharacterExtra(0);

  const TSize extent = canvas.TextExtent(text);
  const int gap = std::max(0, resolution) / 20;  // a twentieth of an inch
  const int y = place == THFPlace::Top ? CoordSum(printAreaRect.Top, -extent.cy, -gap)
                                       : CoordSum(printAreaRect.Bottom, gap);
  int x = printAreaRect.Left;
  switch (record.Alignment) {
    case taLeftJustify: break;
    case taRightJustify: x = CoordSum(printAreaRect.Right, -extent.cx); break;
    case taCenter: x = CoordSum(printAreaRect.Left, (std::int64_t{printAreaRect.Width()} - extent.cx) / 2); break;
  }
  canvas.TextOut(x, y, text);

  canvas.SetTextAlign(savedAlign);
  canvas.SetTextColor(savedColor);
  canvas.SetFont(savedFont);
}

}  // namespace pagora
