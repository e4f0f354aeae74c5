// Reads RTF and records the reader's events as short strings, so that tests compare a
// whole sequence in one line: "C:text", "P:text", "L:text" (position and run; [b], [i],
// [u], [v] mark bold, italic, underline, hidden), "start", "end", "cell", "row:<edges>",
// "page", "hf+:<type>", "hf-:<type>", "pict:<kind>:<w>x<h>", "obj:<kind>:<bytes>".
#pragma once

#include <string>
#include <vector>

#include "formats/RTFReader.h"
#include "platform/TextEncoding.h"

namespace pagora::test {

struct RTFRecorder {
  TPGRTFReader Reader;
  std::vector<std::string> Events;
  // Unicode runs are recorded as UTF-8 with a "U" before the position letter.
  bool Unicode = false;
  bool EightBit = true;
  bool InsertPictures = true;
  bool HeadersSupported = true;
  std::vector<std::unique_ptr<TGraphic>> Graphics;  // the pictures taken, in order
  std::vector<TPGRTFPicture> Pictures;

  static char PositionLetter(TPGRTFPosition p) { return p == rtf_ts_NewPara ? 'P' : p == rtf_ts_NewLine ? 'L' : 'C'; }
  std::string Flags() const {
    const TPGRTFCharProperties& c = Reader.State().Char;
    std::string f;
    if (c.Bold) f += "[b]";
    if (c.Italic) f += "[i]";
    if (c.Underline) f += "[u]";
    if (c.Hidden) f += "[v]";
    return f;
  }

  // Assigns the handlers; call again after changing the switches above.
  void Connect() {
    Reader.OnNewText = nullptr;
    Reader.OnNewUnicodeText = nullptr;
    if (EightBit)
      Reader.OnNewText = [this](TPGRTFReader&, const std::string& text, TPGRTFPosition p) {
        Events.push_back(std::string(1, PositionLetter(p)) + ":" + text + Flags());
      };
    if (Unicode)
      Reader.OnNewUnicodeText = [this](TPGRTFReader&, const std::u16string& text, TPGRTFPosition p) {
        Events.push_back("U" + std::string(1, PositionLetter(p)) + ":" + UTF16ToUTF8(text) + Flags());
      };
    Reader.OnTable = [this](TPGRTFReader& r, TPGRTFTableEventKind k) {
      switch (k) {
        case pgf_tbl_TableStart: Events.push_back("start"); break;
        case pgf_tbl_TableEnd: Events.push_back("end"); break;
        case pgf_tbl_CellEnd: Events.push_back("cell"); break;
        case pgf_tbl_RowEnd: {
          std::string e = "row:";
          if (r.State().Row)
            for (const auto& cell : r.State().Row->Cells) e += std::to_string(cell.RightEdge) + ",";
          Events.push_back(e);
          break;
        }
      }
    };
    Reader.OnRequiredPageBreak = [this](TPGRTFReader&) { Events.push_back("page"); };
    Reader.OnHeaderFooter = [this](TPGRTFReader&, TPGRTFHeaderFooterType t, bool starting, bool& supported) {
      Events.push_back(std::string(starting ? "hf+:" : "hf-:") + std::to_string(static_cast<int>(t)));
      supported = HeadersSupported;
    };
    Reader.OnNewPicture = [this](TPGRTFReader&, const TPGRTFPicture* p, std::unique_ptr<TGraphic>& g,
                                 TPGRTFPosition pos, bool& inserted) {
      std::string e = std::string("pict") + PositionLetter(pos) + ":";
      e += g ? g->ClassName() + ":" + std::to_string(g->Width()) + "x" + std::to_string(g->Height()) : "none";
      Events.push_back(e);
      if (p) Pictures.push_back(*p);
      Graphics.push_back(std::move(g));
      inserted = InsertPictures;
    };
  }

  TPGRTFErrorCode Read(const std::string& rtf) {
    Events.clear();
    Connect();
    return Reader.ReadFromString(rtf);
  }
};

}  // namespace pagora::test
