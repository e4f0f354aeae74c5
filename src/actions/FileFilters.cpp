// Building the filter lists of the file dialogs from format sets, and mapping a chosen line
// back to its format.
#include "actions/FileFilters.h"

#include <algorithm>
#include <span>

#include "actions/ControlPanel.h"
#include "actions/Localization.h"

namespace pagora {

namespace {

constexpr std::uint16_t kMsgPGFFilter = 217, kMsgRTFFilter = 218, kMsgTextFilter = 220, kMsgUnicodeTextFilter = 221,
                        kMsgAutoTextFilter = 222, kMsgAllFilesFilter = 581;

std::string PGFFilterLine() {
  const TPGASettings& settings = ActionSettings();
  return settings.PGFLocalizable ? LanguageMessage(kMsgPGFFilter) : settings.PGFFilter;
}
template <std::uint16_t Number>
std::string MessageLine() {
  return LanguageMessage(Number);
}

// One line of a list: the format it stands for and where its text comes from.
struct TFilterRow {
  int Format;
  std::string (*Line)();
};

// Each table is in dialog order. Formats join as their readers and writers arrive: RTF (218)
// after PGF, XML (219, only with the panel's PGXML) after that, HTML import (223, only with the panel's PGHTMLImporter) after Unicode text,
// HTML export (224, 225) after Unicode text.
constexpr TFilterRow kImportRows[] = {
    {ffiPGF, PGFFilterLine},
    {ffiRTF, MessageLine<kMsgRTFFilter>},
    {ffiTextAuto, MessageLine<kMsgAutoTextFilter>},
    {ffiTextANSI, MessageLine<kMsgTextFilter>},
    {ffiTextUnicode, MessageLine<kMsgUnicodeTextFilter>},
};
constexpr TFilterRow kExportRows[] = {
    {ffePGF, PGFFilterLine},
    {ffeRTF, MessageLine<kMsgRTFFilter>},
    {ffeTextANSI, MessageLine<kMsgTextFilter>},
    {ffeTextUnicode, MessageLine<kMsgUnicodeTextFilter>},
};
// After the custom formats, so that the lines the older formats had keep their numbers. Every
// file is read as what its content is (PGF, RTF, else text in the encoding found), so the
// last line lists them all.
constexpr TFilterRow kImportRowsAfterCustom[] = {{ffiTextUTF8, UTF8TextFilter},
                                                 {ffiTextAuto, MessageLine<kMsgAllFilesFilter>}};
constexpr TFilterRow kExportRowsAfterCustom[] = {{ffeTextUTF8, UTF8TextFilter}};

template <class TFormat>
void AddRows(TPGFilterList& list, TSet<TFormat, std::uint16_t> formats, std::span<const TFilterRow> rows) {
  for (const TFilterRow& row : rows) {
    if (!formats.Contains(static_cast<TFormat>(row.Format))) continue;
    list.Filters.push_back(row.Line());
    list.Codes.push_back(row.Format);
  }
}

void AddCustomRows(TPGFilterList& list, std::string_view customFilter) {
  int code = -1;
  for (std::string& line : SplitFilterPairs(customFilter)) {
    list.Filters.push_back(std::move(line));
    list.Codes.push_back(code--);
  }
}

template <class TFormat>
TPGFilterList BuildList(TSet<TFormat, std::uint16_t> formats, TFormat customFormat, std::string_view customFilter,
                        std::span<const TFilterRow> rows, std::span<const TFilterRow> rowsAfterCustom) {
  TPGFilterList list;
  AddRows(list, formats, rows);
  if (formats.Contains(customFormat) && !customFilter.empty()) AddCustomRows(list, customFilter);
  AddRows(list, formats, rowsAfterCustom);
  // Office converters add their lines here, without codes, when they come.
  return list;
}

}  // namespace

std::vector<std::string> SplitFilterPairs(std::string_view customFilter) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // As many lines as CustomFormatCount counts: a description left without masks is dropped.
  while (start < customFilter.size()) {
    const std::size_t firstBar = customFilter.find('|', start);
    if (firstBar == std::string_view::npos) break;
    const std::size_t secondBar = customFilter.find('|', firstBar + 1);
    lines.emplace_back(
        customFilter.substr(start, secondBar == std::string_view::npos ? std::string_view::npos : secondBar - start));
    if (secondBar == std::string_view::npos) break;
    start = secondBar + 1;
  }
  return lines;
}

int CustomFormatCount(std::string_view customFilter) noexcept {
  return (static_cast<int>(std::count(customFilter.begin(), customFilter.end(), '|')) + 1) / 2;
}

TPGFilterList BuildImportFilterList(TpgFileImportFilterSet formats, std::string_view customFilter) {
  return BuildList(formats, ffiCustom, customFilter, kImportRows, kImportRowsAfterCustom);
}

TPGFilterList BuildExportFilterList(TpgFileExportFilterSet formats, std::string_view customFilter) {
  return BuildList(formats, ffeCustom, customFilter, kExportRows, kExportRowsAfterCustom);
}

TPGChosenFormat MapChosenFilter(const TPGFilterList& list, int filterIndex, int customFormat) {
  const std::size_t i = static_cast<std::size_t>(std::max(filterIndex - 1, 0));
  if (i >= list.Codes.size()) return {ffiOfficeConverters, 0, static_cast<int>(i - list.Codes.size())};
  const int code = list.Codes[i];
  if (code < 0) return {customFormat, -code, 0};
  return {code, 0, 0};
}

std::string UTF8TextFilter() {
  const std::string line = LanguageMessage(kMsgTextFilter);
  const std::size_t bar = line.find('|');
  std::string description = line.substr(0, bar);
  const std::string masks = bar == std::string::npos ? std::string() : line.substr(bar);
  // "Text Files (*.txt)" becomes "Text Files - UTF-8 (*.txt)".
  const std::size_t open = description.rfind(" (");
  if (!description.empty() && description.back() == ')' && open != std::string::npos)
    description.insert(open, " - UTF-8");
  else description += " - UTF-8";
  return description + masks;
}

}  // namespace pagora
