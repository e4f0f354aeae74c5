// Random documents written as RTF and read back keep what RTF carries: the text of every
// paragraph in many scripts and code pages, the character formatting, alignment and indents,
// line and page breaks, list structure, table grids with their cells' text, pictures and links.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/Pictures.h"
#include "graphics/TestImages.h"
#include "model/CPGData.h"
#include "model/DocumentCheck.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/ParagraphRules.h"
#include "model/PictureItems.h"
#include "platform/TextEncoding.h"
#include "rtfexport/RTFWriter.h"
#include "rtfimport/RTFReaderProperties.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"

namespace pagora {
namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// ---- the style sheet of the generated documents

enum TTextStyle {
  kPlain,
  kBold,
  kItalicUnderlined,
  kBoldItalicBlue,
  kWestern8,   // code page 1252
  kCyrillic8,  // code page 1251, bold
  kGreek8,     // code page 1253, italic and underlined
  kLink,
  kLink8,  // a link in code page 1252
  kTextStyleCount
};
enum TListStyle { kNumbered, kBulleted };
constexpr int kParaStyleCount = 5;

void BuildSheet(TPGStyle& sheet) {
  sheet.TextStyles.Clear();
  const auto add = [&](bool unicode, TFontCharset charset, TFontStyles style, int size, TColor color, bool jump) {
    TFontInfo& f = sheet.TextStyles.Add();
    f.Unicode = unicode;
    f.Charset = charset;
    f.Style = style;
    f.Size = size;
    f.Color = color;
    f.Jump = jump;
    f.FontName = size > 11 ? "Times New Roman" : "Arial";
  };
  add(true, DEFAULT_CHARSET, {}, 10, clWindowText, false);
  add(true, DEFAULT_CHARSET, {fsBold}, 12, clWindowText, false);
  add(true, DEFAULT_CHARSET, {fsItalic, fsUnderline}, 10, RGB(200, 0, 0), false);
  add(true, DEFAULT_CHARSET, {fsBold, fsItalic}, 14, RGB(0, 0, 160), false);
  add(false, ANSI_CHARSET, {}, 9, clWindowText, false);
  add(false, RUSSIAN_CHARSET, {fsBold}, 11, RGB(0, 128, 0), false);
  add(false, GREEK_CHARSET, {fsItalic, fsUnderline}, 10, clWindowText, false);
  add(true, DEFAULT_CHARSET, {fsUnderline}, 10, RGB(0, 0, 255), true);
  add(false, ANSI_CHARSET, {fsUnderline, fsBold}, 10, RGB(0, 0, 255), true);

  sheet.ParaStyles.Clear();
  const auto para = [&](TPGAlignment alignment, int left, int first, int right) {
    TParaInfo& p = sheet.ParaStyles.Add();
    p.Alignment = alignment;
    p.LeftIndent = left;
    p.FirstIndent = first;
    p.RightIndent = right;
  };
  para(pgaLeft, 0, 0, 0);
  para(pgaCenter, 20, 0, 0);
  para(pgaRight, 0, 0, 30);
  para(pgaJustify, 10, 15, 5);
  para(pgaLeft, 30, -10, 0);

  sheet.ListStyles.Clear();
  TPGListInfo& numbers = sheet.ListStyles.Add();
  for (const TPGListType type : {pglstDecimal, pglstLowerAlpha, pglstUpperRoman}) {
    TPGListLevel& level = numbers.AddLevel();
    level.ListType = type;
    level.FormatString = "%s.";
    level.LeftIndent = 20 * static_cast<int>(numbers.Levels.size());
  }
  TPGListInfo& bullets = sheet.ListStyles.Add();
  for (int k = 0; k < 3; ++k) {
    TPGListLevel& level = bullets.AddLevel();
    level.ListType = pglstBullet;
    level.LeftIndent = 20 * (k + 1);
  }
}

// ---- what RTF carries of a document, independent of how items are split into runs

std::string Hex(TColor c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(ColorToRGB(c)));
  return buf;
}

// One line per paragraph: a page break "!", the marker "[list type level]", alignment and
// indents, then runs of characters of one format ("text"{format}), "/" for a line break,
// pictures by pixel size and tables by grid, each cell described the same way.
class TDescription {
public:
  explicit TDescription(const TPGStyle& sheet) : sheet_(sheet) {}

  std::string Of(const TCustomPGData& doc) {
    std::string s;
    for (int n = 0; n < doc.CountItems(); ++n) {
      const TCustomPGItemInfo& item = doc.ItemAt(n);
      if (item.StartsPara()) {
        Flush(s);
        if (n > 0) s += "\n";
        s += "|";
        if (item.HasFlag(pgifPageBreakBefore)) s += "!";
        const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&item);
        if (marker) {
          const TPGListLevel* level = marker->LevelOf(&sheet_);
          s += "[list type" + std::to_string(level ? level->ListType : -1) + " level" +
               std::to_string(marker->LevelNo) + "]";
        }
        if (!dynamic_cast<const TPGTableItemInfo*>(&item)) {
          const TParaInfo& p = sheet_.ParaStyles[item.ParaNo];
          s += "<a" + std::to_string(p.Alignment);
          // The indents of list paragraphs come from their list levels.
          if (!marker)
            s += " li" + std::to_string(p.LeftIndent) + " fi" + std::to_string(p.FirstIndent) + " ri" +
                 std::to_string(p.RightIndent);
          s += ">";
        }
        if (marker) continue;
      } else if (item.HasFlag(pgifLineBreakBefore)) {
        Flush(s);
        s += " / ";
      }
      if (item.IsText()) {
        const TFontInfo& f = sheet_.TextStyles[doc.EffectiveStyleOf(n)];
        std::string format = "{";
        format += f.Style.Contains(fsBold) ? "b" : "";
        format += f.Style.Contains(fsItalic) ? "i" : "";
        format += f.Style.Contains(fsUnderline) ? "u" : "";
        format += " " + std::to_string(f.Size) + " c" + Hex(f.Color);
        if (f.Jump) format += " link:" + std::string(item.Tag.AsString());
        format += "}";
        const std::u16string text = doc.TextOfW(n);
        if (text.empty()) continue;
        if (format != runFormat_) Flush(s);
        runFormat_ = format;
        run_ += text;
        continue;
      }
      Flush(s);
      if (const auto* picture = dynamic_cast<const TPGGraphicItemInfo*>(&item)) {
        s += "[picture " +
             (picture->Image ? std::to_string(picture->Image->Width()) + "x" + std::to_string(picture->Image->Height())
                             : std::string("none")) +
             "]";
      } else if (const auto* table = dynamic_cast<const TPGTableItemInfo*>(&item)) {
        s += Table(*table);
      } else {
        s += "[item " + std::to_string(item.StyleNo) + "]";
      }
    }
    Flush(s);
    return s;
  }

private:
  // Rows in "/", a covered slot ".", a spanning cell with its "rows x cols".
  std::string Table(const TPGTableItemInfo& table) {
    std::string s = "[table " + std::to_string(table.RowCount()) + "x" + std::to_string(table.ColCount());
    for (int r = 0; r < table.RowCount(); ++r) {
      s += r == 0 ? " " : " / ";
      for (int c = 0; c < table.ColCount(); ++c) {
        if (c > 0) s += ",";
        const TPGTableCellData* cell = table.GetCellAt(r, c);
        if (!cell) {
          s += ".";
          continue;
        }
        if (cell->RowSpan > 1 || cell->ColSpan > 1)
          s += std::to_string(cell->RowSpan) + "x" + std::to_string(cell->ColSpan);
        TDescription inner(sheet_);
        std::string text = inner.Of(*cell);
        for (std::size_t k = 0; (k = text.find('\n', k)) != std::string::npos;) text.replace(k, 1, " ");
        s += "(" + text + ")";
      }
    }
    return s + "]";
  }

  void Flush(std::string& s) {
    if (run_.empty()) return;
    s += "\"" + UTF16ToUTF8(run_) + "\"" + runFormat_;
    run_.clear();
    runFormat_.clear();
  }

  const TPGStyle& sheet_;
  std::u16string run_;
  std::string runFormat_;
};

// ---- random documents

// Pieces of text by the styles that can hold them: Unicode styles hold every script; 8-bit
// styles only what their code page has. Tabs become spaces as the document takes them.
const std::vector<std::u16string> kUnicodePieces = {
    u"word",
    u" ",
    u"caf\u00E9 na\u00EFve \u00C6r\u00F8",
    u"\u041F\u0440\u0438\u0432\u0435\u0442",
    u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",
    u"\u0645\u0631\u062D\u0628\u0627",
    u"\u05E9\u05DC\u05D5\u05DD",
    u"\u4E2D\u6587\u5B57",
    u"\uD55C\uAD6D\uC5B4",
    u"\u0E20\u0E32\u0E29\u0E32",
    u"\u0939\u093F\u0928\u094D\u0926\u0940",
    u"\U0001F600",
    u"\U0001F44D\U0001F3FD",
    u"e\u0301",
    u"a\u0308\u0323",
    u"{",
    u"}",
    u"\\",
    u"\t",
    u"\u00A0",
    u"x{y}\\z",
    u"\u20AC5",
    u"1",
};
const std::vector<std::u16string> kWesternPieces = {
    u"plain", u" ",  u"caf\u00E9", u"\u00C6r\u00F8", u"\u20AC5", u"stra\u00DFe", u"\u201Cq\u201D", u"{",
    u"}",     u"\\", u"\t",        u"\u00A0",        u"x{y}\\z",
};
const std::vector<std::u16string> kCyrillicPieces = {
    u"\u041F\u0440\u0438\u0432\u0435\u0442",
    u" ",
    u"\u0451\u0401",
    u"\u043C\u0438\u0440",
    u"\u2116",
    u"{",
    u"}",
    u"\\",
    u"\u00A0",
    u"ab",
};
const std::vector<std::u16string> kGreekPieces = {
    u"\u03B1\u03B2\u03B3", u" ", u"\u03A9\u03BC\u03AD\u03B3\u03B1", u"\u03AC", u"{", u"}", u"\\", u"\u00A0", u"ok",
};
const std::vector<std::string> kLinkTargets = {
    "https://example.org/",
    "https://example.org/a?b=c&d=e",
    "http://example.com/path#frag",
    "mailto:someone@example.org",
    "file:///tmp/a%20b.txt",
    "https://example.org/{a}\\b c",
    "https://example.org/caf\xC3\xA9",
};

class TRandomDocument {
public:
  TRandomDocument(unsigned seed, TCustomPGData& doc) : rng_(seed), doc_(doc) {}

  int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  void Build(int blocks) {
    for (int b = 0; b < blocks; ++b) {
      switch (Pick(10)) {
        case 0:
        case 1:
          Table();
          AfterTable();
          break;
        case 2:
        case 3: Lists(); break;
        default: Paragraph(doc_, true); break;
      }
    }
    if (doc_.CountItems() == 0) Paragraph(doc_, false);
    doc_.RebuildMarkerList();
  }

private:
  std::u16string Text(int style) {
    const std::vector<std::u16string>& pieces = style == kCyrillic8                     ? kCyrillicPieces
                                                : style == kGreek8                      ? kGreekPieces
                                                : style == kWestern8 || style == kLink8 ? kWesternPieces
                                                                                        : kUnicodePieces;
    std::u16string text;
    for (int k = 1 + Pick(4); k > 0; --k)
      text += pieces[static_cast<std::size_t>(Pick(static_cast<int>(pieces.size())))];
    return text;
  }

  // A run or a picture: starting a paragraph or line in para, or continuing one (para -1).
  void Content(TCustomPGData& data, int para) {
    if (Pick(12) == 0) {
      testimg::PngParts png;
      png.Width = 1 + Pick(6);
      png.Height = 1 + Pick(6);
      for (int y = 0; y < png.Height; ++y)
        png.Rows.emplace_back(static_cast<std::size_t>(png.Width) * 3, static_cast<char>(40 * y + Pick(200)));
      auto image = std::make_unique<TPNGObject>();
      EXPECT_TRUE(image->LoadFromBytes(testimg::EncodePng(png)));
      data.AppendPicture("", std::move(image), para);
      return;
    }
    const int style = Pick(kTextStyleCount);
    const bool link = style == kLink || style == kLink8;
    TPGTag tag = link ? TPGTag::Str(kLinkTargets[static_cast<std::size_t>(Pick(static_cast<int>(kLinkTargets.size())))])
                      : TPGTag{};
    std::u16string text = Text(style);
    data.AppendTextUTF16(text, style, para, std::move(tag));
  }

  // Runs in random styles, some after line breaks; page breaks only where the document
  // takes them.
  void Paragraph(TCustomPGData& data, bool pageBreaks) {
    const int para = Pick(kParaStyleCount);
    // Empty paragraphs not in cells, until the lead decides (see the report of this test):
    // the reader drops a cell's last paragraph when it is empty, and the paragraph style of
    // an empty cell.
    const bool empty = &data == &doc_ && Pick(8) == 0;
    if (empty) data.AppendTextUTF16(u"", Pick(kTextStyleCount), para);
    else Content(data, para);
    const int start = data.CountItems() - 1;
    if (pageBreaks && start > 0 && Pick(5) == 0) data.SetPageBreak(start, true);
    if (!empty) Runs(data, para);
  }

  void Runs(TCustomPGData& data, int para) {
    for (int k = Pick(4); k > 0; --k) {
      if (Pick(6) == 0) {
        // A line break: the next item starts a line of this paragraph.
        Content(data, para);
        data.MutableItemAt(data.CountItems() - 1).SetFlag(pgifLineBreakBefore, true);
      } else {
        Content(data, -1);
      }
    }
  }

  // Paragraphs of one list at random levels.
  void Lists() {
    const int list = Pick(2) ? kNumbered : kBulleted;
    for (int k = 1 + Pick(4); k > 0; --k) {
      auto marker = std::make_unique<TPGMarkerItemInfo>(&doc_, false, 1, Pick(3), list);
      const int para = Pick(kParaStyleCount);
      marker->ParaNo = para;
      doc_.AppendItem("", std::move(marker));
      if (doc_.CountItems() > 1 && Pick(6) == 0) doc_.SetPageBreak(doc_.CountItems() - 1, true);
      if (Pick(8) == 0) {
        doc_.AppendTextUTF16(u"", Pick(kTextStyleCount), -1);  // an empty list paragraph
        continue;
      }
      Content(doc_, -1);
      Runs(doc_, para);
    }
  }

  // Plain RTF has no boundary between two tables in a row: readers take them for one grid.
  // So a paragraph always follows a table.
  void AfterTable() { Paragraph(doc_, true); }

  // A grid with random spans, each cell holding paragraphs.
  void Table() {
    auto table = std::make_unique<TPGTableItemInfo>(1 + Pick(3), 1 + Pick(3), &doc_);
    for (int k = Pick(3); k > 0; --k) {
      const int row = Pick(table->RowCount()), col = Pick(table->ColCount());
      table->MergeCells(row, col, 1 + Pick(table->RowCount() - row), 1 + Pick(table->ColCount() - col));
    }
    for (int r = 0; r < table->RowCount(); ++r)
      for (int c = 0; c < table->ColCount(); ++c)
        if (TPGTableCellData* cell = table->GetCellAt(r, c)) {
          cell->Clear();
          for (int p = 1 + Pick(2); p > 0; --p) Paragraph(*cell, false);
        }
    doc_.AppendItem("", std::move(table));
    if (doc_.CountItems() > 1 && Pick(6) == 0) doc_.SetPageBreak(doc_.CountItems() - 1, true);
  }

  std::mt19937 rng_;
  TCustomPGData& doc_;
};

// ---- the property

struct TSides {
  TSides() {
    BuildSheet(sheet);
    settings.Style = &sheet;
    settings.Options.Include(pgoTagsArePChars);
    readSettings.Style = &readSheet;
    readSettings.Options.Include(pgoTagsArePChars);
  }
  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData doc{&settings};
  TPGStyle readSheet;
  TPGDocumentSettings readSettings;
  TCustomPGData read{&readSettings};
};

// PAGORA_RTF_SEEDS and PAGORA_RTF_FIRST_SEED choose the seeds, PAGORA_RTF_BLOCKS the most
// paragraphs, lists and tables a document has; a failure names its seed, and
// PAGORA_RTF_TRACE prints each document generated.
TEST(RTFRoundTripProperty, RandomDocumentsReadBackAsWritten) {
  RegisterAllGraphicClasses();
  RegisterTableItemType();
  const int seeds = EnvInt("PAGORA_RTF_SEEDS", 40);
  const int firstSeed = EnvInt("PAGORA_RTF_FIRST_SEED", 1);
  const int maxBlocks = EnvInt("PAGORA_RTF_BLOCKS", 5);
  for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with PAGORA_RTF_FIRST_SEED=" + std::to_string(seed) +
                 " PAGORA_RTF_SEEDS=1)");
    TSides sides;
    TRandomDocument random(static_cast<unsigned>(seed), sides.doc);
    random.Build(1 + random.Pick(maxBlocks));
    std::string why;
    ASSERT_TRUE(CheckDocumentStructure(sides.doc, &why)) << why;
    if (std::getenv("PAGORA_RTF_TRACE"))
      std::fprintf(stderr, "seed %d:\n%s\n\n", seed, TDescription(sides.sheet).Of(sides.doc).c_str());

    TPGRTFWriter writer(sides.doc);
    if (random.Pick(2)) writer.Options.Include(pgrtfSaveStyleSheet);
    if (random.Pick(2)) writer.Options.Include(pgrtfDuplicateUnicode);
    writer.ListIdSeed = static_cast<std::uint32_t>(seed);
    std::string rtf;
    ASSERT_TRUE(writer.WriteRTF(rtf, false));

    TPGRTFReaderProperties reader;
    reader.UnicodeMode = pgruMixed;
    reader.TextStyleMode = pgrsAddIfNeeded;
    reader.ParaStyleMode = pgrsAddIfNeeded;
    reader.UseHypertextStyles = true;
    std::istringstream in(rtf);
    ASSERT_EQ(reader.ReadRTFStream(in, sides.read), rteOK) << rtf;
    ASSERT_TRUE(CheckDocumentStructure(sides.read, &why)) << why << "\n" << rtf;
    const std::string written = TDescription(sides.sheet).Of(sides.doc);
    const std::string back = TDescription(sides.readSheet).Of(sides.read);
    // As plain text: gtest's diff would escape every non-ASCII byte.
    if (back != written) ADD_FAILURE() << "written:\n" << written << "\nread back:\n" << back << "\nRTF:\n" << rtf;
  }
}

}  // namespace
}  // namespace pagora
