// The file formats of the open, save, export and insert dialogs, and the filter lists built
// from sets of them: the lines a dialog shows and the codes that map a chosen line back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EnumSet.h"

namespace pagora {

// What a file is read as. UTF-8 text is this system's own addition: it takes the first value
// after the others so that stored values keep their meaning.
enum TpgFileImportFilter : std::uint8_t {
  ffiPGF,
  ffiRTF,
  ffiXML,
  ffiTextANSI,
  ffiTextUnicode,
  ffiTextAuto,
  ffiCustom,
  ffiHTML,
  ffiOfficeConverters,
  ffiTextUTF8,
};
// What a document is written as.
enum TpgFileExportFilter : std::uint8_t {
  ffePGF,
  ffeRTF,
  ffeXML,
  ffeTextANSI,
  ffeTextUnicode,
  ffeCustom,
  ffeHTMLCSS,
  ffeHTML,
  ffeOfficeConverters,
  ffeTextUTF8,
};
// The formats Open reads and Save writes: all but HTML and the converters.
using TpgFileOpenFilter = TpgFileImportFilter;
using TpgFileSaveFilter = TpgFileExportFilter;
using TpgFileImportFilterSet = TSet<TpgFileImportFilter, std::uint16_t>;
using TpgFileExportFilterSet = TSet<TpgFileExportFilter, std::uint16_t>;
using TpgFileOpenFilterSet = TpgFileImportFilterSet;
using TpgFileSaveFilterSet = TpgFileExportFilterSet;

inline constexpr TpgFileOpenFilterSet kAllOpenFilters{ffiPGF,         ffiRTF,      ffiXML,    ffiTextANSI,
                                                      ffiTextUnicode, ffiTextAuto, ffiCustom, ffiTextUTF8};
inline constexpr TpgFileSaveFilterSet kAllSaveFilters{ffePGF,         ffeRTF,    ffeXML,     ffeTextANSI,
                                                      ffeTextUnicode, ffeCustom, ffeTextUTF8};
inline constexpr TpgFileImportFilterSet kAllImportFilters = kAllOpenFilters |
                                                            TpgFileImportFilterSet{ffiHTML, ffiOfficeConverters};
inline constexpr TpgFileExportFilterSet kAllExportFilters =
    kAllSaveFilters | TpgFileExportFilterSet{ffeHTMLCSS, ffeHTML, ffeOfficeConverters};

// A dialog's filter lines ("description|masks") and, one per line in order, the format each
// stands for: a format value, or -n for the n-th custom format. Converter lines, which
// follow, have no codes.
struct TPGFilterList {
  std::vector<std::string> Filters;
  std::vector<int> Codes;
};

// The lists of Open and Insert File (import) and of Save As and Export (export), in the
// dialogs' order; a format is listed only when it is in the set and can be read (written)
// now. customFilter adds the application's own formats. With autodetected text in the set,
// the import list ends with a line for all files, read as what they hold.
[[nodiscard]] TPGFilterList BuildImportFilterList(TpgFileImportFilterSet formats, std::string_view customFilter);
[[nodiscard]] TPGFilterList BuildExportFilterList(TpgFileExportFilterSet formats, std::string_view customFilter);

// The "description|masks" pairs of a custom filter, one line each; a trailing description
// without masks is no format and left out.
[[nodiscard]] std::vector<std::string> SplitFilterPairs(std::string_view customFilter);
// How many formats a custom filter defines: (number of '|' + 1) div 2.
[[nodiscard]] int CustomFormatCount(std::string_view customFilter) noexcept;

// A chosen dialog line mapped back to what it stands for.
struct TPGChosenFormat {
  int Format = 0;             // a TpgFileImportFilter or TpgFileExportFilter value
  int CustomFilterIndex = 0;  // 1-based, for the custom format
  int ConverterIndex = 0;     // 0-based, for an office converter's line
};
// filterIndex is the dialog's 1-based index; one below 1 (no line reported) is the first.
// An index past the coded lines is a converter's; customFormat is ffiCustom or ffeCustom.
[[nodiscard]] TPGChosenFormat MapChosenFilter(const TPGFilterList& list, int filterIndex, int customFormat);

// The filter line of UTF-8 text: the localized 8-bit text line with " - UTF-8" added to its
// description, since the message tables have no line of their own for it.
[[nodiscard]] std::string UTF8TextFilter();

}  // namespace pagora
