// TPGRTFReader parses RTF and reports what it holds through events: runs of text with the
// current group state, paragraph and line ends, pictures, objects, table structure, page
// breaks, headers and footers and list numbering. It builds no document.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "formats/RTFControlWords.h"
#include "formats/RTFDocumentTables.h"
#include "formats/RTFErrors.h"
#include "formats/RTFGroupState.h"
#include "formats/RTFLimits.h"
#include "formats/RTFLists.h"
#include "formats/RTFPicture.h"
#include "graphics/Graphic.h"
#include "platform/CodePages.h"

namespace pagora {

class TRTFScanner;

enum TPGRTFPosition { rtf_ts_ContinuePara, rtf_ts_NewLine, rtf_ts_NewPara };
enum TPGRTFTableEventKind { pgf_tbl_TableStart, pgf_tbl_TableEnd, pgf_tbl_RowEnd, pgf_tbl_CellEnd };
enum TPGRTFProgressStage { pgprtfprStarting, pgprtfprRunning, pgprtfprEnding };
enum TPGRTFHighlightConvert { rtf_hl_Ignore, rtf_hl_FixedColors, rtf_hl_ColorTable };

class TPGRTFReader {
public:
  using TPGRTFNewTextEvent = std::function<void(TPGRTFReader& sender, const std::string& text, TPGRTFPosition)>;
  using TPGRTFNewUnicodeTextEvent =
      std::function<void(TPGRTFReader& sender, const std::u16string& text, TPGRTFPosition)>;
  // picture is nullptr for a linked picture (a field). The handler may take the graphic.
  using TPGRTFNewPictureEvent = std::function<void(TPGRTFReader& sender, const TPGRTFPicture* picture,
                                                   std::unique_ptr<TGraphic>& graphic, TPGRTFPosition, bool& inserted)>;
  using TPGRTFNewObjectEvent =
      std::function<void(TPGRTFReader& sender, const TPGRTFObject& object, TPGRTFPosition, bool& inserted)>;
  using TNotifyEvent = std::function<void(TPGRTFReader& sender)>;
  using TPGRTFTableEvent = std::function<void(TPGRTFReader& sender, TPGRTFTableEventKind)>;
  using TPGRTFHeaderFooterEvent =
      std::function<void(TPGRTFReader& sender, TPGRTFHeaderFooterType, bool starting, bool& supported)>;
  using TPGRTFImportPictureEvent =
      std::function<void(TPGRTFReader& sender, const std::string& location, std::unique_ptr<TGraphic>& graphic)>;
  using TPGRTFProgressEvent = std::function<void(TPGRTFReader& sender, TPGRTFProgressStage, std::uint8_t percent)>;

  TPGRTFNewTextEvent OnNewText;
  TPGRTFNewUnicodeTextEvent OnNewUnicodeText;
  TPGRTFNewPictureEvent OnNewPicture;
  TPGRTFNewObjectEvent OnNewObject;
  TNotifyEvent OnUpdateMarker;
  TPGRTFTableEvent OnTable;
  TNotifyEvent OnRequiredPageBreak;
  TPGRTFHeaderFooterEvent OnHeaderFooter;
  TPGRTFImportPictureEvent OnImportPicture;
  TPGRTFProgressEvent OnProgress;

  TPGCodePage DefCodePage = 0;
  TPGRTFHighlightConvert ConvertHighlight = rtf_hl_FixedColors;
  bool ExtractMetafileBitmaps = true;
  // Screen resolution for the display size of pictures.
  int PixelsPerInch = 96;
  // Folder that linked pictures (INCLUDEPICTURE, IMPORT) are looked up in, ending with a
  // separator. Linked pictures are loaded from files only when allowed, and only from
  // inside this folder; OnImportPicture is asked either way.
  std::string BasePath;
  bool LoadLinkedPictures = false;

  TPGRTFErrorCode ReadFromFile(const std::string& fileName);
  // Reads from the stream's position to its end. Input that does not begin as RTF does
  // (LooksLikeRTF) is refused with rteNotRTF before anything is reported.
  TPGRTFErrorCode ReadFromStream(std::istream& stream);
  TPGRTFErrorCode ReadFromString(std::string_view rtf);

  // What the events may read.
  // The innermost group's state; after the read, the outermost group's last state.
  [[nodiscard]] const TPGRTFReaderState& State() const { return groups_.Depth() > 0 ? groups_.Top() : lastState_; }
  [[nodiscard]] const TPGRTFFontList& Fonts() const noexcept { return fonts_; }
  [[nodiscard]] const TPGRTFColorList& Colors() const noexcept { return colors_; }
  [[nodiscard]] const TPGRTFStyleSheet& StyleSheet() const noexcept { return styles_; }
  [[nodiscard]] const TPGRTFListTable97& ListTable() const noexcept { return lists_; }
  [[nodiscard]] const TPGRTFListOverrideTable97& ListOverrideTable() const noexcept { return overrides_; }
  [[nodiscard]] int TableAlignment() const noexcept { return tableAlignment_; }
  [[nodiscard]] int TableDepth() const noexcept { return tableDepth_; }
  [[nodiscard]] TPGRTFErrorCode ErrorCode() const noexcept { return error_; }
  // The code page of 8-bit text in the current font: its charset's, else the document's.
  [[nodiscard]] TPGCodePage CurrentCodePage() const;
  [[nodiscard]] TPGCodePage DocumentCodePage() const noexcept { return codePage_; }

private:
  struct TStop {  // ends the read with a code
    TPGRTFErrorCode Code;
  };
  struct THandlerFailure {};

  void Reset();
  void Run(std::istream& stream);
  void GroupStart();
  void GroupEnd();
  void EndOfDestination(const TPGRTFReaderState& closed, TPGRTFReaderState& outer);
  void ControlWord(std::string_view word, bool hasParam, int param);
  void ControlSymbol(unsigned char c);
  void Dispatch(const TRTFControlWord& w, bool hasParam, int param);
  void Binary(int count);
  void Salvage();
  [[nodiscard]] TPGRTFReaderState& S() { return groups_.Top(); }
  [[nodiscard]] bool Skipping() const { return groups_.Top().Destination == rtdSkip; }

  // Text (RTFReaderText.cpp)
  void Character(unsigned char c);
  void NormalCharacter(int code);
  void AppendByte(unsigned char c);
  void AppendUnicode(char16_t c);
  void UnicodeCharacter(int code);
  void UnicodeCharacterWord(const TRTFControlWord& w);
  // Plain: at the end of the document; Split: before a change of properties, a picture or a
  // field, only when text is pending; ParagraphEnd and LineBreak: always, empty or not.
  enum class TFlush { Plain, Split, ParagraphEnd, LineBreak };
  void Flush(TFlush why);
  void FlushPendingRun();
  void ResolveShading();
  void UpdateMarker();
  void TextWord(TRTFWord word, int value, bool hasParam);
  [[nodiscard]] TPGCodePage CodePageOfFont(int fontIndex) const;

  // Formatting (RTFReaderFormatting.cpp)
  void CharWord(TPGRTFCharProperties& c, TRTFWord word, int value, bool hasParam);
  void ParaWord(TRTFWord word, int value);
  void BorderWord(TRTFWord word, int value);
  void SectionWord(TRTFWord word, int value);
  void DocumentWord(TRTFWord word, int value);
  [[nodiscard]] TColor ColorAt(int index, TColor automatic) const;
  [[nodiscard]] int FontIndexOf(int number) const;
  [[nodiscard]] TColor HighlightColor(int value) const;

  // Destinations and the header tables (RTFReaderDestinations.cpp)
  void Destination(TRTFWord word);
  void FontTableWord(TRTFWord word, int value);
  void FontTableCharacter(unsigned char c);
  void ColorWord(TRTFWord word, int value);
  void ColorTableCharacter(unsigned char c);
  void StyleWord(TRTFWord word, int value);
  void StyleEntryCharacter(unsigned char c);
  void StartStyleEntry();
  void HeaderFooter(TPGRTFHeaderFooterType type);

  // Tables (RTFReaderTables.cpp)
  void TableWord(TRTFWord word, int value);
  void SyncTableDepth(bool mayClose);
  void CloseAllTables();
  void FireTable(TPGRTFTableEventKind kind);
  TPGRTFRowProperties& MutableRow();

  // Pictures and objects (RTFReaderPictures.cpp)
  void PictureWord(TRTFWord word, int value);
  void ObjectWord(TRTFWord word, int value);
  void DataCharacter(unsigned char c, std::string& data, bool& tooLarge);
  void DataBytes(std::string_view bytes, std::string& data, bool& tooLarge);
  void StartPicture();
  void EndPicture();
  void EndObjectData();
  std::unique_ptr<TGraphic> DecodePicture();
  void DeliverPicture(const TPGRTFPicture* picture, std::unique_ptr<TGraphic> graphic, bool& inserted);

  // Fields (RTFReaderFields.cpp)
  void StartField();
  void EndFieldInstruction(TPGRTFFieldState& field);
  void LinkedPicture(std::string_view argument, TPGRTFFieldState& field);
  void SymbolField(std::string_view arguments, TPGRTFFieldState& field);

  // Lists and old-style numbering (RTFReaderLists.cpp)
  void ListWord(TRTFWord word, int value);
  void NumberingWord(TRTFWord word, int value);
  void ListCharacter(unsigned char c);
  void LevelTextUnicode(char16_t c);
  void EndListDestination(const TPGRTFReaderState& closed);
  TPGRTFListLevel97* CurrentLevel();

  template <typename F, typename... Args>
  void Fire(const F& handler, Args&&... args);

  TRTFGroupStack groups_{kMaxRTFGroupDepth};
  TPGRTFReaderState lastState_;
  TRTFScanner* scanner_ = nullptr;  // while reading
  TPGRTFFontList fonts_;
  TPGRTFColorList colors_;
  TPGRTFStyleSheet styles_;
  TPGRTFListTable97 lists_;
  TPGRTFListOverrideTable97 overrides_;
  TPGRTFPicture picture_;
  bool pictureTooLarge_ = false;
  TPGRTFObject object_;
  bool objectInserted_ = false;
  bool shapePictureTaken_ = false;    // skip the next \nonshppict
  TPGRTFMarkerProperties numbering_;  // the \pn group being read
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorGiven_ = false;
  int currentFont_ = -1;  // the font-table entry whose name is being read
  bool fontNameDone_ = false;
  bool styleNameDone_ = false;
  bool levelNumbersDone_ = false;
  TPGRTFPosition savedPosition_ = rtf_ts_ContinuePara;  // of the main text, during a header
  std::string pendingText_;
  std::u16string pendingUnicode_;
  TPGRTFPosition pendingPosition_ = rtf_ts_ContinuePara;
  int fallbackToSkip_ = 0;
  bool starPending_ = false;
  TPGCodePage codePage_ = 0;
  std::size_t copiedCells_ = 0;
  int tableDepth_ = 0;
  int tableAlignment_ = 0;
  bool rootClosed_ = false;
  int hexNibble_ = -1;  // the first digit of a hex pair in picture or object data
  TPGRTFErrorCode error_ = rteOK;
};

template <typename F, typename... Args>
void TPGRTFReader::Fire(const F& handler, Args&&... args) {
  if (!handler) return;
  try {
    handler(*this, std::forward<Args>(args)...);
  } catch (...) {
    throw THandlerFailure{};
  }
}

}  // namespace pagora
