// The page header and footer that print actions add to every page: their process-wide
// records, the codes of their text (page number, count, date, time) and how one is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/FontInfo.h"
#include "platform/Geometry.h"

namespace pagora {

class ICanvas;

// Horizontal placement within the print area.
enum TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// A page header or footer. The font's size is in points; an empty text draws nothing.
struct THFInfo {
  TFontInfo Font;  // "Arial", 10 points
  std::string Text;
  TAlignment Alignment = taCenter;
  bool PrintOnFirstPage = true;
};

// The process-wide header ("- &p -" at first) and footer (empty at first), shared by every
// print action and the page setup form. The first page's number is
// ActionSettings().FirstPageNumber.
[[nodiscard]] THFInfo& PageHeaderInfo();
[[nodiscard]] THFInfo& PageFooterInfo();
// Both back to their first values (for a program that starts over, and for tests).
void ResetPageHeaderFooter();

// The moment "&d" and "&t" show, already in the user's short formats.
struct THFMoment {
  std::string Date, Time;
};
// Now, formatted by the user-interface services (ISO without them).
[[nodiscard]] THFMoment CurrentHFMoment();

// The text with its codes replaced: "&p" the page number counted from firstPageNumber,
// "&P" the number of pages (not shifted), "&d" the date, "&t" the time, "&&" one "&"; any
// other character after "&" keeps both.
[[nodiscard]] std::string ExpandHeaderFooterCodes(std::string_view text, int pageNo, int pageCount, int firstPageNumber,
                                                  const THFMoment& now);

enum class THFPlace : std::uint8_t { Top, Bottom };

// What a page's header or footer needs besides its record.
struct THFPage {
  int PageNo = 1;
  int PageCount = 1;
  int FirstPageNumber = 1;
  THFMoment Now;
};

// Draws the record in one line above (Top) or below (Bottom) printAreaRect, a twentieth of
// an inch away, aligned in the print area's width, its font sized at the canvas's
// resolution. Nothing for an empty text, nor on page 1 unless PrintOnFirstPage. The
// canvas's font, text colour and alignment are as before afterwards; its character spacing
// is 0.
void DrawPageHeaderFooter(const THFInfo& record, THFPlace place, ICanvas& canvas, const THFPage& page,
                          const TRect& printAreaRect);

}  // namespace pagora
