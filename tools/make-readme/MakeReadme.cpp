// Builds the program's read-me document from its marked-up source:
//   make-readme SOURCE OUTPUT.pgf
// "# " and "## " start headings, "- " bullets, "1. " numbered items, "---" a line and
// "[picture]" the logo, lines of "| cell | cell |" a table (a "|---|" line after the first
// row makes it the heading row); inside text *word* is a keyword and [text](url) a link.
// The output is the same for the same source, so it can be checked in and compared.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/Graphic.h"
#include "graphics/Pictures.h"
#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/PGFFormat.h"
#include "model/PGStyle.h"
#include "platform/FileIO.h"
#include "platform/RasterImage.h"
#include "platform/TextEncoding.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"

namespace pagora {
namespace {

// Text styles of the read-me besides the defaults.
enum : int { kNormal = 0, kKeyword = 3, kLink = 4, kTitle = 6, kHeading = 7, kTableHeading = 8 };
// Paragraph styles.
enum : int { kBody = 2, kTitlePara = 3, kHeadingPara = 4, kListPara = 5, kCentered = 1, kCellPara = 6 };
// The colours of tables: the lines of the headings, and a light shade for heading rows.
constexpr TColor kRuleColor = 0xC0A080;
constexpr TColor kHeadingShade = 0xF6EEE6;

// Adds the read-me's styles after the ones the style set starts with. The enums above name these
// styles by position, so the Add calls keep that order: text styles Title, Heading 2 and Table
// heading at 6, 7 and 8, and paragraph styles Body through Table text at 2 to 6.
void BuildStyles(TPGStyle& s) {
  // Runs before the Adds, so only the initial text styles are switched. The added styles start
  // from initial styles 1, 2 and 0 through Assign.
  for (int i = 0; i < s.TextStyles.Count(); ++i) s.TextStyles[i].Unicode = true;
  TFontInfo& title = s.TextStyles.Add();
  title.Assign(s.TextStyles[1]);
  title.StyleName = "Title";
  title.Size = 20;
  TFontInfo& heading = s.TextStyles.Add();
  heading.Assign(s.TextStyles[2]);
  heading.StyleName = "Heading 2";
  heading.Size = 13;

  TParaInfo& body = s.ParaStyles.Add();
  body.StyleName = "Body";
  body.SpaceAfter = 6;
  TParaInfo& titlePara = s.ParaStyles.Add();
  titlePara.StyleName = "Title";
  titlePara.SpaceAfter = 10;
  titlePara.Alignment = pgaCenter;
  TParaInfo& headingPara = s.ParaStyles.Add();
  headingPara.StyleName = "Heading";
  headingPara.SpaceBefore = 12;
  headingPara.SpaceAfter = 4;
  // A heading is never printed alone at the foot of a page.
  headingPara.Options.Include(pgpaoKeepWithNext);
  headingPara.Border.Style = pgbSingle;
  // The same colour as kRuleColor.
  headingPara.Border.Color = 0xC0A080;
  // All four sides are hidden and then only the bottom is shown, so a heading gets a single rule 2
  // units below it.
  headingPara.Border.VisibleBorders = TPGBooleanRect(false);
  headingPara.Border.VisibleBorders.Bottom = true;
  headingPara.Border.BorderOffsets.Bottom = 2;
  TParaInfo& listPara = s.ParaStyles.Add();
  listPara.StyleName = "List item";
  listPara.SpaceAfter = 3;
  TParaInfo& cellPara = s.ParaStyles.Add();
  cellPara.StyleName = "Table text";
  TFontInfo& tableHeading = s.TextStyles.Add();
  tableHeading.Assign(s.TextStyles[0]);
  tableHeading.StyleName = "Table heading";
  tableHeading.Style.Include(fsBold);

  // Two list styles with their own IDs and one level each, indented alike; only the marker and the
  // marker indent differ.
  TPGListInfo& numbered = s.ListStyles.Add();
  numbered.StyleName = "Numbered";
  numbered.SetListID(1001);
  TPGListLevel& n0 = numbered.AddLevel();
  n0.ListType = pglstDecimal;
  n0.FormatString = "%0:s.";
  n0.LeftIndent = 28;
  n0.FirstIndent = 0;
  n0.MarkerIndent = 8;
  n0.Font().Size = 10;
  TPGListInfo& bullets = s.ListStyles.Add();
  bullets.StyleName = "Bullets";
  bullets.SetListID(1002);
  TPGListLevel& b0 = bullets.AddLevel();
  b0.ListType = pglstUnicodeBullet;
  b0.FormatStringW = u"\u2022";
  b0.LeftIndent = 28;
  b0.FirstIndent = 0;
  b0.MarkerIndent = 12;
  b0.Font().Size = 10;
}

// Adds a line of text with its inline marks: *keyword* and [text](url).
void AddInline(TCustomPGData& d, const std::string& line, int textStyle, int paraStyle) {
  // The paragraph style goes only with the first piece appended; every later piece passes -1 so it
  // continues the same paragraph. For "see *x* now", "see " carries paraStyle, then the keyword
  // "x" and the plain " now" both carry -1.
  int para = paraStyle;
  // Tells the end of the function whether anything was appended. Blank table cells reach the
  // fallback append with empty text.
  bool added = false;
  std::string plain;
  // Appends any collected plain text, either before a marked piece or at the end of the line.
  auto flush = [&] {
    if (plain.empty()) return;
    d.AppendTextUTF16(UTF8ToUTF16(plain), textStyle, para);
    para = -1;
    added = true;
    plain.clear();
  };
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '*') {
      // A '*' with no closing '*' later on the line falls through and stays as a literal
      // character.
      const std::size_t end = line.find('*', i + 1);
      if (end != std::string::npos) {
        flush();
        d.AppendTextUTF16(UTF8ToUTF16(line.substr(i + 1, end - i - 1)), kKeyword, para);
        para = -1;
        added = true;
        i = end + 1;
        continue;
      }
    }
    if (line[i] == '[') {
      // A link needs "](" and then a ')' after it; otherwise the '[' is kept as plain text. For
      // "[site](u)", the text is "site" and the tag is the string "u".
      const std::size_t close = line.find("](", i);
      const std::size_t end = close == std::string::npos ? close : line.find(')', close);
      if (end != std::string::npos) {
        flush();
        d.AppendTextUTF16(UTF8ToUTF16(line.substr(i + 1, close - i - 1)), kLink, para,
                          TPGTag::Str(line.substr(close + 2, end - close - 2)));
        para = -1;
        added = true;
        i = end + 1;
        continue;
      }
    }
    plain += line[i++];
  }
  flush();
  if (!added) d.AppendTextUTF16(u"", textStyle, paraStyle);  // an empty line still makes a paragraph
}

// The cells of a "| a | b |" line, trimmed.
std::vector<std::string> TableCells(const std::string& line) {
  // Starts after the leading '|'. "| a | b |" gives {"a", "b"}: after the last '|', start reaches
  // the line's end and the loop stops. Blank pieces between two '|' stay as empty cells.
  std::vector<std::string> cells;
  std::size_t start = 1;
  while (start < line.size()) {
    std::size_t end = line.find('|', start);
    if (end == std::string::npos) end = line.size();
    std::string cell = line.substr(start, end - start);
    const std::size_t first = cell.find_first_not_of(' ');
    const std::size_t last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
    start = end + 1;
  }
  // A blank last cell before a closing '|' is dropped, so "| a |  |" gives just {"a"}. A non-empty
  // cell list implies a non-empty line, so back() is defined.
  if (!cells.empty() && cells.back().empty() && line.back() == '|') cells.pop_back();
  return cells;
}

// A table of the lines given, with thin shared borders and a shaded heading row.
void AddTable(TCustomPGData& d, const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> rows;
  bool heading = false;
  for (const std::string& line : lines) {
    // Separator lines make no row. The heading is set only when a separator follows exactly one
    // row, and a separator anywhere later clears it again.
    if (line.rfind("|-", 0) == 0 || line.rfind("| -", 0) == 0) {
      heading = rows.size() == 1;
      continue;
    }
    rows.push_back(TableCells(line));
  }
  std::size_t cols = 0;
  // Rows can have different cell counts. The table is as wide as the widest row, and short rows
  // are filled with empty cells below.
  for (const auto& row : rows) cols = std::max(cols, row.size());
  // Nothing is added for a block of separator lines only, or for rows that all have no cells.
  if (rows.empty() || cols == 0) return;
  auto table = std::make_unique<TPGTableItemInfo>(static_cast<int>(rows.size()), static_cast<int>(cols), &d);
  TPGTableItemInfo& t = *table;
  t.Color = clNone;
  t.BorderWidth = 0;
  t.BorderHSpacing = t.BorderVSpacing = 0;
  t.CellBorderWidth = 1;
  t.CellBorderStyle = pgtbColor;
  t.CellBorderColor = kRuleColor;
  t.CellHSpacing = t.CellVSpacing = -1;
  t.CellPadding = 4;
  t.HeadingRowCount = heading ? 1 : 0;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < cols; ++c) {
      TPGTableCellData& cell = *t.GetCellAt(static_cast<int>(r), static_cast<int>(c));
      // Each new cell is emptied before its text is appended.
      cell.Clear();
      const std::string text = c < rows[r].size() ? rows[r][c] : std::string();
      const bool head = heading && r == 0;
      if (head) cell.Color = kHeadingShade;
      AddInline(cell, text, head ? kTableHeading : kNormal, kCellPara);
    }
  // The document takes ownership of the table through the move.
  d.AppendItem(std::string(), std::move(table));
}

// The logo: a blue rounded square with a white page and lines of text on it.
std::unique_ptr<TGraphic> Logo() {
  TRasterImage r;
  r.Width = r.Height = 72;
  r.Pixels.resize(static_cast<std::size_t>(r.Width * r.Height));
  for (int y = 0; y < r.Height; ++y)
    for (int x = 0; x < r.Width; ++x) {
      // The distance on each axis from the 48 by 48 core (pixels 12 to 59). Corners are kept only
      // within radius 12, since 144 = 12 * 12. At (0, 0), dx = dy = 12 and 288 > 144, so that
      // pixel stays white.
      const int dx = x < 12 ? 12 - x : x > r.Width - 13 ? x - (r.Width - 13) : 0;
      const int dy = y < 12 ? 12 - y : y > r.Height - 13 ? y - (r.Height - 13) : 0;
      const bool inside = dx * dx + dy * dy <= 144;
      const bool page = x >= 20 && x < 52 && y >= 14 && y < 58;
      // Two-pixel lines every 6 rows from y = 20 to 51, six lines in all, across x 25 to 46. From
      // y = 44 on they stop at x = 40, so the last lines are short.
      const bool textLine = page && x >= 25 && x < 47 && y >= 20 && y < 52 && (y - 20) % 6 < 2 && !(y >= 44 && x >= 40);
      std::uint32_t p = MakeARGB(255, 255, 255, 255);
      // The blue background brightens downwards, from (40, 100, 200) at y = 0 to (111, 171, 200)
      // at y = 71.
      if (inside)
        p = textLine ? MakeARGB(255, 40, 90, 170)
            : page   ? MakeARGB(255, 250, 250, 250)
                     : MakeARGB(255, 40 + y, 100 + y, 200);
      r.Pixels[static_cast<std::size_t>(y * r.Width + x)] = p;
    }
  auto bitmap = std::make_unique<TBitmap>();
  // A null result makes Build fail with an error instead of saving a document without the logo.
  if (!bitmap->LoadFromRaster(r)) return nullptr;
  return bitmap;
}

bool Build(const std::string& sourcePath, const std::string& outputPath, std::string& error) {
  std::string source;
  if (!ReadFileBytes(sourcePath, source, error)) return false;
  // settings holds a pointer to style, and doc is given a pointer to settings. Declaring both
  // before doc makes them outlive it.
  TPGStyle style;
  BuildStyles(style);
  TPGDocumentSettings settings;
  settings.Style = &style;
  settings.Options.Include(pgoTagsArePChars);  // links keep their addresses in string tags
  settings.PGFOptions = {pgfoSavePicturesBody, pgfoSaveTextStyles, pgfoSaveParaStyles};
  TCustomPGData doc(&settings);

  std::vector<std::string> tableLines;
  std::size_t start = 0;
  while (start < source.size()) {
    // Splits on '\n'. A last line without one runs to the end of the source, and a trailing '\r'
    // from CRLF files is removed next.
    std::size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines starting with '|' are collected. The first other line, even an empty one, ends the
    // block, and the table is added before that line is handled.
    if (!line.empty() && line[0] == '|') {
      tableLines.push_back(line);
      continue;
    }
    if (!tableLines.empty()) {
      AddTable(doc, tableLines);
      tableLines.clear();
    }
    if (line.empty()) continue;
    // "## " never matches "# ", because its second character is '#', so these two tests never
    // overlap.
    if (line.rfind("# ", 0) == 0) {
      AddInline(doc, line.substr(2), kTitle, kTitlePara);
    } else if (line.rfind("## ", 0) == 0) {
      AddInline(doc, line.substr(3), kHeading, kHeadingPara);
    } else if (line.rfind("- ", 0) == 0) {
      // The list style is applied first. The text then follows with -1 as its paragraph style,
      // where the other branches pass a style of their own.
      doc.ApplyListToPara(-1, 1, 0, 1, false, kListPara);
      AddInline(doc, line.substr(2), kNormal, -1);
    } else if (line.size() > 2 && line[0] >= '0' && line[0] <= '9' && line.find(". ") != std::string::npos) {
      doc.ApplyListToPara(-1, 0, 0, 1, false, kListPara);
      AddInline(doc, line.substr(line.find(". ") + 2), kNormal, -1);
    } else if (line == "---") {
      doc.AppendBreak(1, 0, 0xC0A080);
    } else if (line == "[picture]") {
      std::unique_ptr<TGraphic> logo = Logo();
      if (!logo) {
        error = "the logo could not be made";
        return false;
      }
      doc.AppendPicture("logo", std::move(logo), kCentered);
      // CountItems() - 1 is the picture just appended, which receives the alternative text.
      doc.SetStrProp(doc.CountItems() - 1, pgspAlt, "The Pagora logo");
    } else {
      AddInline(doc, line, kNormal, kBody);
    }
  }
  // A table at the very end of the source has no following line to end it, so it is added here.
  if (!tableLines.empty()) AddTable(doc, tableLines);
  return SavePGFFile(doc, outputPath, {}, &error);
}

}  // namespace
}  // namespace pagora

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-readme SOURCE OUTPUT.pgf\n");
    return 2;
  }
  // Both registrations come before Build, which creates a picture and table items and saves them.
  pagora::RegisterStandardGraphicClasses();
  pagora::RegisterTableItemType();
  std::string error;
  // Status 1 means a failed build or save and is printed with its message; status 2 means a wrong
  // argument count.
  if (!pagora::Build(argv[1], argv[2], error)) {
    std::fprintf(stderr, "make-readme: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
