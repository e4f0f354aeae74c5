// The table's record in the native format: header, name, property lines, a "1" line and
// the component stream (hexadecimal text, or a block in binary form).
#include <string>

#include "model/PGFRecords.h"
#include "tables/TableItem.h"
#include "tables/TableStream.h"

namespace pagora {

void TPGTableItemInfo::PGFPropertyLines(std::vector<std::string>& lines) const {
  TPGFullLineItemInfo::PGFPropertyLines(lines);
  if (BackgroundImageFileName.empty()) return;
  std::string line = std::string(StrPropKeyword(pgspFileName)) + "=" + BackgroundImageFileName;
  for (char& c : line)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  lines.push_back(std::move(line));
}

void TPGTableItemInfo::WritePGFRecord(TPGFWriter& w, int, int paraNo, const std::string& name) const {
  std::vector<std::string> props;
  PGFPropertyLines(props);
  w.Header(pgsTable, static_cast<int>(props.size()) + 3, paraNo, Flags().Raw() & 0xFu, w.DataMode(), Tag);
  w.Line(name);
  for (const std::string& p : props) w.Line(p);
  w.Line("1");
  w.Data(WriteTableStream(*this));
}

bool TPGTableItemInfo::ParsePGFRecordLine(std::string_view line, int lineNo, int lineCount, TPGFReadContext& c,
                                          std::string& name) {
  if (lineCount < 3) {
    c.Error = "a table record has too few lines";
    return false;
  }
  if (lineNo == 0) {
    name = std::string(line);
  } else if (lineNo < lineCount - 2) {
    ApplyPGFPropertyLine(*this, line);
  } else if (lineNo == lineCount - 2) {
    if (c.Mode == 2) c.NextLineBinary();
  } else {
    std::string bytes;
    if (!c.LineData(line, bytes)) {
      c.Error = "the table data is not valid hexadecimal";
      return false;
    }
    // A damaged stream stops silently: the table keeps what was read.
    (void)ReadTableStream(*this, bytes);
  }
  return true;
}

}  // namespace pagora
