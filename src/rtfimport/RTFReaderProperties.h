// TPGRTFReaderProperties: the settings of RTF import and the engine that reads RTF into a
// document, turning the reader's events into items, text styles and paragraph styles.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/RTFErrors.h"
#include "formats/RTFReader.h"
#include "model/ItemTag.h"
#include "rtfimport/RTFStyleChoice.h"

namespace pagora {

class TCustomPGData;
class TGraphic;

enum TPGReaderUnicode { pgruMixed, pgruNoUnicode, pgruOnlyUnicode };
enum TPGRTFHighlight { rtfhlIgnore, rtfhlFixedColors, rtfhlColorTable };

class TPGRTFReaderProperties {
public:
  // ---- settings
  TPGReaderUnicode UnicodeMode = pgruNoUnicode;
  TPGReaderStyleMode TextStyleMode = pgrsUseClosest;
  TPGReaderStyleMode ParaStyleMode = pgrsUseClosest;
  bool IgnorePictures = false;
  bool UseHypertextStyles = false;
  bool SkipHiddenText = true;
  bool AutoHideTableGridLines = false;
  bool LineBreaksAsParagraphs = false;
  bool ExtractMetafileBitmaps = true;
  TPGRTFHighlight ConvertHighlight = rtfhlColorTable;

  [[nodiscard]] int TextStyleNo() const noexcept { return textStyleNo_; }
  [[nodiscard]] int ParaStyleNo() const noexcept { return paraStyleNo_; }
  // Negative values raise EPagoraError "Value must not be negative".
  void SetTextStyleNo(int value);
  void SetParaStyleNo(int value);

  // Copies the modes, IgnorePictures, the two style numbers and UseHypertextStyles.
  void Assign(const TPGRTFReaderProperties& source);

  // ---- run-time state set by the caller
  // Put in front of relative hyperlink targets, and the folder linked pictures are looked
  // up in (ending with a separator). Loading a file looks pictures up in its folder when
  // this is empty.
  std::string BasePath;
  // Linked pictures are read from files (inside the base folder only) when set; otherwise
  // only OnImportPicture can supply them. Nothing is ever fetched from the network.
  bool LoadLinkedPictures = false;
  int PixelsPerInch = 96;
  TPGRTFStyleFilter StyleFilter;
  // A hyperlink's text or picture: may replace the style (a non-negative value) and the
  // tag, which holds the target when the handler leaves it.
  std::function<void(const std::string& target, const std::string& extras, int& styleNo, TPGTag& tag)> OnReadHyperlink;
  // A linked picture the document names (base path + name); the handler may supply it.
  std::function<void(const std::string& location, std::unique_ptr<TGraphic>& graphic)> OnImportPicture;

  // Containers for the file's header and footer; without them both are skipped.
  TCustomPGData* Header = nullptr;
  TCustomPGData* Footer = nullptr;

  // ---- reading
  // Appends the file's content to the document; 9 when an exception ended the read.
  TPGRTFErrorCode ReadRTFFile(const std::string& fileName, TCustomPGData& data);
  // Appends the stream's content to the document.
  TPGRTFErrorCode ReadRTFStream(std::istream& stream, TCustomPGData& data);
  // Inserts before item index; index returns the last inserted item, -1 when none was.
  TPGRTFErrorCode ReadRTFIntoData(std::istream& stream, TCustomPGData& data, int& index);

  // ---- the last read
  [[nodiscard]] TPGRTFErrorCode ErrorCode() const noexcept { return errorCode_; }
  // The document refused the first inserted item, which ended the read.
  [[nodiscard]] bool DocumentStoppedRead() const noexcept { return stoppedByDocument_; }
  [[nodiscard]] int InsertedCount() const noexcept { return insertedCount_; }
  // What was read with losses (pictures that could not be decoded).
  [[nodiscard]] const std::vector<std::string>& Warnings() const noexcept { return warnings_; }
  // The distances of the header and footer read from the page edge in millimetres; -1
  // when none was read.
  [[nodiscard]] int HeaderDistanceMM() const noexcept { return headerMM_; }
  [[nodiscard]] int FooterDistanceMM() const noexcept { return footerMM_; }

private:
  class TImport;
  TPGRTFErrorCode Read(std::istream* stream, const std::string* fileName, TCustomPGData& data, int* index);

  int textStyleNo_ = 0;
  int paraStyleNo_ = 0;
  TPGRTFErrorCode errorCode_ = rteOK;
  bool stoppedByDocument_ = false;
  int insertedCount_ = 0;
  std::vector<std::string> warnings_;
  int headerMM_ = -1, footerMM_ = -1;
};

}  // namespace pagora
