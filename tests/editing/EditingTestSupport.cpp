/*
 * Builds a style sheet where each text and paragraph style differs from plain in one property, and
 * turns short line descriptions into documents in the fixture's editor. Load reads each line's
 * prefixes, then its '|'-separated runs, appending items and then setting line-break, page-break
 * and list properties on the line's first item. Describe walks the items back into the same
 * notation, so a document that is loaded and then described reads the same unless something
 * changed it. Both rely on text offsets that start at FirstOffset, with the caret drawn before
 * character Offset-1. CaretAtChar turns a plain character count into an item and offset.
 */
#include "EditingTestSupport.h"

#include <algorithm>

#include "model/PGMarker.h"

namespace pagora::test {

TEditorFixture::TEditorFixture() {
  // Text styles (see the enum), alike but for what each is for.
  sheet.TextStyles.Clear();
  while (sheet.TextStyles.Count() <= kLink) sheet.TextStyles.Add();
  sheet.TextStyles[kLink].Jump = true;
  sheet.TextStyles[kRightToLeftText].BiDiMode = pgbdRightToLeft;
  sheet.TextStyles[kBold].Style.Include(fsBold);
  sheet.TextStyles[kUnicode].Unicode = true;
  sheet.TextStyles[kModifyProtected].Protection.Include(pgprModifyProtect);
  sheet.TextStyles[kConcatProtected].Protection.Include(pgprConcateProtect);
  sheet.TextStyles[kNextIsBold].NextStyleNo = kBold;
  sheet.TextStyles[kUnicodeBold].Unicode = true;
  sheet.TextStyles[kUnicodeBold].Style.Include(fsBold);
  sheet.ParaStyles.Clear();
  while (sheet.ParaStyles.Count() < 6) sheet.ParaStyles.Add();
  sheet.ParaStyles[kParaRightToLeft].BiDiMode = pgbdRightToLeft;
  sheet.ParaStyles[kParaOther].SpaceBefore = 4;
  sheet.ParaStyles[kParaNextIsThree].NextParaNo = kParaThree;
  sheet.ParaStyles[kParaThree].LeftIndent = 10;
  sheet.ParaStyles[kParaReadOnly].Options.Include(pgpaoReadOnly);
  TPGListInfo& list = sheet.ListStyles.Add();
  list.AddLevel().ListType = pglstDecimal;
  list.Levels[0].FormatString = "%0:s.";
  list.Levels[0].LeftIndent = 20;
  // List styles are not cleared, so the list just added is found at the last index rather than
  // assumed to be 0.
  listStyle = sheet.ListStyles.Count() - 1;
  editor.SetStyle(&sheet);
  editor.AttachHost(&host);
  editor.Format();
}

namespace {

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty string gives one empty part. So
// an empty line still becomes one empty style-0 item.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(sep, from);
    parts.emplace_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// Each byte becomes one UTF-16 unit of the same value, so only ASCII text keeps its meaning. A
// multi-byte UTF-8 character becomes several units.
std::u16string Widen(std::string_view s) {
  std::u16string out;
  for (unsigned char c : s) out += static_cast<char16_t>(c);
  return out;
}

}  // namespace

void TEditorFixture::Load(const std::vector<std::string>& lines) {
  TPGEditPGData& d = Data();
  d.Clear();
  for (const std::string& whole : lines) {
    std::string_view line = whole;
    bool list = false, lineBreak = false, pageBreak = false;
    int para = 0;
    // Prefixes may come in any order. A paragraph style must be a single digit between 'p' and
    // ':': "p2:0:abc" leaves para 2 and the line "0:abc", after remove_prefix(2) plus the shared
    // remove_prefix(1).
    for (;;) {
      if (line.starts_with("*")) list = true;
      else if (line.starts_with(">")) lineBreak = true;
      else if (line.starts_with("^")) pageBreak = true;
      else if (line.size() > 2 && line[0] == 'p' && line[2] == ':' && line[1] >= '0' && line[1] <= '9') {
        para = line[1] - '0';
        line.remove_prefix(2);
      } else break;
      line.remove_prefix(1);
    }
    // A "#" line appends only a break item; no flag or list prefix read before it is applied.
    if (line == "#") {
      d.AppendBreak();
      continue;
    }
    const int first = d.CountItems();
    bool firstRun = true;
    for (const std::string& run : Split(line, '|')) {
      const std::size_t colon = run.find(':');
      const int style = colon == std::string::npos ? 0 : std::stoi(run.substr(0, colon));
      const std::string text = colon == std::string::npos ? run : run.substr(colon + 1);
      // Only a line's first run opens a paragraph with `para`; later runs pass -1 to continue it.
      // On a '>' line even the first run continues the paragraph before it, and below its
      // continuation flag is swapped for a line break.
      const bool continues = !firstRun || lineBreak;
      if (sheet.TextStyles[style].Unicode) d.AppendTextUTF16(Widen(text), style, continues ? -1 : para);
      else d.AppendText8(text, style, continues ? -1 : para);
      firstRun = false;
    }
    if (lineBreak) {
      TPGItemProps props = d.PropsOf(first);
      props.Flags.Exclude(pgifContinuesPara).Include(pgifLineBreakBefore);
      d.SetItemProps(first, props);
    }
    if (pageBreak) d.SetPageBreak(first, true);
    // The list is applied after the line's items exist, so it starts at the line's first item and
    // takes the line's paragraph style.
    if (list) d.ApplyListToPara(first, listStyle, 0, 1, false, para);
  }
  editor.Format();
  if (d.CountItems() > 0) d.SetCaret(0, d.FirstOffset(0));
  // Building the document must not be undoable; a test's first undo reaches only its own edits.
  d.ClearUndoHistory();
}

// Items that continue a paragraph are joined with '|' and the others with '\n'. Prefixes appear
// only where a paragraph or line begins. Markers print as '*' plus any nonzero level and no style
// number. A non-text item prints as '#', with the caret before it at offset 0 and after it
// otherwise.
std::string TEditorFixture::Describe(bool withCaret) const {
  const TPGEditPGData& d = Data();
  std::string out;
  const TPGItemPosition caret = d.Caret();
  for (int i = 0; i < d.CountItems(); ++i) {
    const TCustomPGItemInfo& item = d.ItemAt(i);
    if (i > 0) {
      if (item.HasFlag(pgifContinuesPara)) out += '|';
      else out += '\n';
    }
    if (!item.HasFlag(pgifContinuesPara) && (i == 0 || !d.ItemAt(i - 1).IsText() || true)) {
      if (item.HasFlag(pgifLineBreakBefore)) out += '>';
      if (item.HasFlag(pgifPageBreakBefore)) out += '^';
      if (item.StartsPara() && item.ParaNo != 0) out += 'p' + std::to_string(item.ParaNo) + ':';
    }
    if (item.StyleNo == pgsListMarker) {
      out += '*';
      if (const int level = static_cast<const TPGMarkerItemInfo&>(item).LevelNo; level != 0)
        out += std::to_string(level);
      continue;
    }
    if (!item.IsText()) {
      out += '#';
      if (withCaret && caret.Item == i) out.insert(out.size() - (caret.Offset == 0 ? 1 : 0), "^");
      continue;
    }
    const std::u16string text = d.TextOfW(i);
    std::string narrow;
    for (char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    // Offset 1 is before the first character, so the caret goes in at Offset-1. On "ab", Offset 3
    // gives "ab^".
    if (withCaret && caret.Item == i) narrow.insert(static_cast<std::size_t>(caret.Offset - 1), "^");
    out += std::to_string(item.StyleNo) + ':' + narrow;
  }
  return out;
}

// Text items count their length and every other item counts 1. Because the test is n <= length, a
// count that ends on a boundary stays at the end of the earlier item: in "0:ab|2:def", n = 2 gives
// the end of "ab", not the start of "def". A count beyond the document gives the last item's end,
// and an empty document leaves the caret alone.
void CaretAtChar(TPGEditPGData& data, int n) {
  if (data.CountItems() == 0) return;
  for (int i = 0; i < data.CountItems(); ++i) {
    const int length = data.ItemAt(i).IsText() ? data.ItemLength(i) : 1;
    if (n <= length) {
      data.SetCaret(i, data.FirstOffset(i) + n);
      return;
    }
    n -= length;
  }
  data.SetCaret(data.CountItems() - 1, data.EndOffset(data.CountItems() - 1));
}

}  // namespace pagora::test
