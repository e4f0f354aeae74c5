// One RTF save: the tables prepared from the style sheet and the document, the header, the
// paragraphs and items, and what the item writers ask of it (IPGRTFWriteContext).
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/PlainText.h"
#include "platform/Charsets.h"
#include "platform/Colors.h"
#include "rtfexport/RTFWriteContext.h"
#include "rtfexport/RTFWriter.h"

namespace pagora {

class TCustomPGData;
class TPGListLevel;
class TPGMarkerItemInfo;
class TCustomPGInfo;
class TPGStyle;
class TFontInfo;
class TParaInfo;
struct TPGBorder;
struct TPGMarkerFont;

class TPGRTFWriteSession final : public IPGRTFWriteContext {
public:
  TPGRTFWriteSession(const TPGRTFWriter& settings, TCustomPGData& data, const TPGStyle& style, std::string& out);

  // Builds the font and colour tables and the list overrides: what formatting and the item
  // writers need (WriteDocument does it first).
  void Prepare();
  // The whole file: the header, the items (of the range for a selection-only save, none
  // when it has no range), the closing brace.
  void WriteDocument(const TPGTextRange* range, bool selectionOnly);

  // ---- IPGRTFWriteContext
  void Write(std::string_view rtf) override { out_.append(rtf); }
  [[nodiscard]] bool HasOption(TPGRTFOption option) const override;
  [[nodiscard]] double TwipsPerPixel() const override { return twipsPerPixel_; }
  [[nodiscard]] int Twips(int pixels) const override { return TwipsOf(pixels); }
  // Sums and differences of sizes from files may leave the int range before conversion.
  [[nodiscard]] int TwipsOf(std::int64_t pixels) const;
  [[nodiscard]] int ColorIndex(TColor color) const override;
  [[nodiscard]] int NestingLevel() const override { return nesting_; }
  void SetNestingLevel(int level) override { nesting_ = level; }
  void WriteHeldDocument(const TCustomPGData& data) override;

private:
  // ---- preparation (RTFWriteHeader.cpp)
  void CollectFonts();
  void CollectColors();
  int AddFont(const std::string& name, TFontCharset charset);
  void AddColor(TColor color);
  // The charset a font is written with: its own, but for the default charset that of the
  // system code page its 8-bit text is kept in (readers take the default charset for an
  // unknown code page, or for \ansicpg, which may be another).
  [[nodiscard]] TFontCharset WrittenCharset(TFontCharset charset) const;
  [[nodiscard]] int FontIndexOfMarker(const TPGMarkerFont& font) const;

  // ---- header and formatting (RTFWriteHeader.cpp)
  void WriteHeader();
  void WriteStyleSheet();
  void WriteCharFormatting(int styleNo, bool inStyleSheet);
  void WriteParaFormatting(int paraNo, bool inStyleSheet, const TPGListLevel* markerLevel);
  void WriteBorder(const TPGBorder& border);
  void WriteExtra(TPGRTFSaveArea area, const TCustomPGInfo* style, int number, bool inStyleSheet);
  void WriteLanguage(TFontCharset charset);
  [[nodiscard]] const TFontInfo& TextStyle(int styleNo) const;
  [[nodiscard]] int ValidTextStyle(int styleNo) const;
  [[nodiscard]] int ValidParaStyle(int paraNo) const;

  // ---- lists (RTFWriteLists.cpp)
  void CollectMarkers();
  void CollectMarkersOf(const TCustomPGData& data);
  [[nodiscard]] bool RestartsNumbering(const TPGMarkerItemInfo& marker) const;
  void WriteListTables();
  void WriteListLevel(const TPGListLevel& level);
  void WriteMarkerFont(const TPGListLevel& level);
  void WriteMarker(const TPGMarkerItemInfo& marker);
  [[nodiscard]] std::int32_t DrawId(std::vector<std::int32_t>& taken);

  // ---- body (RTFWriter.cpp)
  void WriteItems(const TCustomPGData& data, const TPGTextRange* range, bool wholeFile);
  void WriteParagraphStart(const TCustomPGData& data, int n, bool firstOfOutput, int previous);
  void WriteTextItem(const TCustomPGData& data, int n, int fromChar, int toChar);
  void WriteNonTextItem(const TCustomPGData& data, int n);
  void WriteBookmark(const std::string& name);
  bool WriteHyperlinkStart(const TCustomPGData& data, int n);
  bool SuppliedByApplication(const TCustomPGData& data, int n);

  const TPGRTFWriter& settings_;
  TCustomPGData& data_;
  const TPGStyle& style_;
  std::string& out_;
  double twipsPerPixel_;
  TPGCodePage ansiCodePage_;
  int nesting_ = 0;
  int checkpointCounter_ = 0;

  std::vector<std::pair<std::string, TFontCharset>> fonts_;
  std::vector<int> textStyleFonts_;
  std::vector<TColor> colors_;

  // Per list style: the first override number and the markers that restart numbering on
  // a numbered level, in document order.
  std::vector<int> firstOverride_;
  std::vector<std::vector<const TPGMarkerItemInfo*>> restartingMarkers_;
  std::unordered_map<const TPGMarkerItemInfo*, int> markerOverride_;
  std::mt19937 ids_;
};

}  // namespace pagora
