// A stand-in for the RTF writer that item writers write through: it collects the output,
// numbers the colours it was given, writes a held document's paragraphs plainly (text,
// and the items the item writers handle), and wraps the output as a document to read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "model/BreakItem.h"
#include "model/CPGData.h"
#include "model/PictureItems.h"
#include "platform/IntMath.h"
#include "rtfexport/RTFWriteContext.h"
#include "rtfexport/RTFWritePictures.h"
#include "rtfexport/RTFWriteTables.h"
#include "tables/TableItem.h"

namespace pagora::test {

class FakeRTFWriteContext : public IPGRTFWriteContext {
public:
  std::string Out;
  std::vector<TColor> Colors;  // entry i has colour table index i + 1
  unsigned Options = 0;
  std::size_t LargestWrite = 0;

  void AddColor(TColor color) {
    if (std::find(Colors.begin(), Colors.end(), color) == Colors.end()) Colors.push_back(color);
  }

  void Write(std::string_view rtf) override {
    Out += rtf;
    LargestWrite = std::max(LargestWrite, rtf.size());
  }
  [[nodiscard]] bool HasOption(TPGRTFOption option) const override { return (Options >> option & 1u) != 0; }
  [[nodiscard]] double TwipsPerPixel() const override { return 15.0; }
  [[nodiscard]] int Twips(int pixels) const override { return static_cast<int>(Round(pixels * 15.0)); }
  // A colour nobody collected is a fault of the item writer that wrote it.
  [[nodiscard]] int ColorIndex(TColor color) const override {
    if (color == clWindowText) return 0;
    const auto it = std::find(Colors.begin(), Colors.end(), color);
    if (it == Colors.end()) {
      ADD_FAILURE() << "colour " << std::hex << color << " was not collected";
      return 0;
    }
    return static_cast<int>(it - Colors.begin()) + 1;
  }
  [[nodiscard]] int NestingLevel() const override { return level_; }
  void SetNestingLevel(int level) override { level_ = level; }

  // Paragraphs as "\pard\intbl\itapN text", separated by "\par" except after a table,
  // whose last row already ends its paragraph (a "\par" there reads as an empty one).
  void WriteHeldDocument(const TCustomPGData& data) override {
    for (int i = 0; i < data.CountItems(); ++i) {
      const TCustomPGItemInfo& item = data.ItemAt(i);
      if (i == 0 || !item.HasFlag(pgifContinuesPara)) {
        if (i > 0 && !dynamic_cast<const TPGTableItemInfo*>(&data.ItemAt(i - 1))) Write("\\par");
        Write(std::string("\\pard") + (level_ == 1 ? "\\intbl" : "") + "\\itap" + std::to_string(level_) + " ");
      }
      if (const auto* table = dynamic_cast<const TPGTableItemInfo*>(&item)) WriteTableRTF(*this, *table, pgaLeft);
      else if (const auto* line = dynamic_cast<const TPGBreakItemInfo*>(&item)) WriteBreakRTF(*this, *line);
      else if (const auto* picture = dynamic_cast<const TPGGraphicItemInfo*>(&item)) WritePictureRTF(*this, *picture);
      else if (item.IsText()) Write(data.TextOf(i));
    }
  }

  // The output as a whole document with this colour table.
  [[nodiscard]] std::string Document() const {
    std::string s = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}{\\colortbl;";
    for (TColor c : Colors) {
      char entry[48];
      std::snprintf(entry, sizeof entry, "\\red%u\\green%u\\blue%u;", c & 0xFFu, c >> 8 & 0xFFu, c >> 16 & 0xFFu);
      s += entry;
    }
    return s + "}\\pard\\plain " + Out + "}";
  }

private:
  int level_ = 0;
};

}  // namespace pagora::test
