#include "qt/QtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

#include <algorithm>
#include <cstring>

#include "model/PGFFormat.h"
#include "platform/CodePages.h"
#include "platform/TextEncoding.h"

namespace pagora {

namespace {

// None without a GUI application (a plain QCoreApplication has no clipboard).
QClipboard* SystemClipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

QByteArray ToByteArray(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToStdString(const QByteArray& bytes) {
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The core's clipboard text ends in a zero; nothing after it is text.
std::string_view UpToZero(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

std::u16string UpToZero(std::u16string text) {
  text.resize(std::min(text.size(), text.find(u'\0')));
  return text;
}

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) { return {text.utf16(), text.utf16() + text.size()}; }

// Other programs offer text as text/plain, which Qt reads as UTF-8, or name the charset.
bool OffersText(const QMimeData& data) { return data.hasText() || data.hasFormat(kUTF8TextMimeType); }

// A picture type Qt can read, other than the one Qt itself publishes images as.
bool IsReadableImageType(const QString& type) {
  static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
  return type.startsWith(QLatin1String("image/")) && readable.contains(type.toLatin1());
}

bool OffersImage(const QMimeData& data) {
  if (data.hasImage()) return true;
  const QStringList types = data.formats();
  return std::any_of(types.begin(), types.end(), IsReadableImageType);
}

// Qt's image when it has one; else the first picture file offered that decodes (within
// Qt's allocation limit for image readers).
QImage OfferedImage(const QMimeData& data) {
  if (data.hasImage()) {
    QImage image = qvariant_cast<QImage>(data.imageData());
    if (!image.isNull()) return image;
  }
  for (const QString& type : data.formats()) {
    if (!IsReadableImageType(type)) continue;
    QImage image = QImage::fromData(data.data(type));
    if (!image.isNull()) return image;
  }
  return {};
}

// The native block cut to its length prefix; empty when the prefix claims more bytes
// than the block has (another program's, or a truncated transfer).
std::string CheckedPGFBlock(std::string block) {
  std::string_view pgf;
  if (!UnwrapPGFFromClipboard(block, pgf)) return {};
  block.resize(4 + pgf.size());
  return block;
}

}  // namespace

TQtClipboard::TQtClipboard() = default;
TQtClipboard::~TQtClipboard() = default;

bool TQtClipboard::Open() {
  if (!SystemClipboard()) return false;
  pending_ = std::make_unique<QMimeData>();
  changed_ = false;
  hasUnicodeText_ = false;
  return true;
}

void TQtClipboard::Clear() {
  if (!pending_) return;
  pending_ = std::make_unique<QMimeData>();
  changed_ = true;
  hasUnicodeText_ = false;
}

void TQtClipboard::SetData(TClipFormat format, std::string bytes) {
  if (!pending_) return;
  changed_ = true;
  switch (format) {
    case TClipFormat::PGF: pending_->setData(kPGFMimeType, ToByteArray(bytes)); break;
    case TClipFormat::RTF:
      pending_->setData(kRTFMimeType, ToByteArray(bytes));
      pending_->setData(kRTFAltMimeType, ToByteArray(bytes));
      break;
    case TClipFormat::HTML: pending_->setData(kHTMLMimeType, ToByteArray(bytes)); break;
    case TClipFormat::Text:
      if (!hasUnicodeText_) pending_->setText(ToQString(CodePageToUTF16(CP_ACP, UpToZero(bytes))));
      break;
    case TClipFormat::UnicodeText:
      pending_->setText(ToQString(UpToZero(U16FromBytes(bytes))));
      hasUnicodeText_ = true;
      break;
    case TClipFormat::Bitmap: {
      const QImage image = QImage::fromData(ToByteArray(bytes));
      if (!image.isNull()) pending_->setImageData(image);
      break;
    }
  }
}

void TQtClipboard::SetImage(const TRasterImage& image) {
  if (!pending_ || image.Empty()) return;
  // The pixels are 0xAARRGGBB with straight alpha, which is QImage's ARGB32.
  QImage copy(image.Width, image.Height, QImage::Format_ARGB32);
  for (int y = 0; y < image.Height; ++y)
    std::memcpy(copy.scanLine(y), &image.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width)],
                static_cast<std::size_t>(image.Width) * sizeof(std::uint32_t));
  pending_->setImageData(copy);
  changed_ = true;
}

void TQtClipboard::Close() {
  if (!pending_) return;
  QClipboard* clipboard = SystemClipboard();
  if (changed_ && clipboard) clipboard->setMimeData(pending_.release());
  pending_.reset();
}

bool TQtClipboard::HasFormat(TClipFormat format) const {
  const QClipboard* clipboard = SystemClipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data) return false;
  switch (format) {
    case TClipFormat::PGF:
      // A block that cannot be read is not offered, so that a paste takes the next format.
      return data->hasFormat(kPGFMimeType) && !GetData(format).empty();
    case TClipFormat::RTF:
      return data->hasFormat(kRTFMimeType) || data->hasFormat(kRTFAltMimeType) || data->hasFormat(kRichTextMimeType);
    case TClipFormat::HTML: return data->hasFormat(kHTMLMimeType);
    case TClipFormat::Text:
    case TClipFormat::UnicodeText: return OffersText(*data);
    case TClipFormat::Bitmap: return OffersImage(*data);
  }
  return false;
}

std::string TQtClipboard::GetData(TClipFormat format) const {
  const QClipboard* clipboard = SystemClipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data) return {};
  switch (format) {
    case TClipFormat::PGF: return CheckedPGFBlock(ToStdString(data->data(kPGFMimeType)));
    case TClipFormat::RTF:
      // The first name that holds something: a program may announce a type it leaves empty.
      for (const char* type : {kRTFMimeType, kRTFAltMimeType, kRichTextMimeType})
        if (data->hasFormat(type))
          if (QByteArray bytes = data->data(type); !bytes.isEmpty()) return ToStdString(bytes);
      return {};
    case TClipFormat::HTML: return ToStdString(data->data(kHTMLMimeType));
    case TClipFormat::Text: return OffersText(*data) ? UTF16ToCodePage(CP_ACP, ToU16(data->text())) : std::string();
    case TClipFormat::UnicodeText: {
      if (!OffersText(*data)) return {};
      std::string bytes = BytesFromU16(ToU16(data->text()));
      bytes.append(2, '\0');
      return bytes;
    }
    case TClipFormat::Bitmap: {
      const QImage image = OfferedImage(*data);
      if (image.isNull()) return {};
      QByteArray bmp;
      QBuffer buffer(&bmp);
      buffer.open(QIODevice::WriteOnly);
      if (!image.save(&buffer, "BMP")) return {};
      return ToStdString(bmp);
    }
  }
  return {};
}

// ---------------------------------------------------------------- the primary selection

bool TQtClipboard::SupportsSelection() const {
  const QClipboard* clipboard = SystemClipboard();
  return clipboard && clipboard->supportsSelection();
}

void TQtClipboard::SetSelectionText(std::u16string text) {
  QClipboard* clipboard = SystemClipboard();
  if (!clipboard || !clipboard->supportsSelection()) return;
  auto* data = new QMimeData;
  data->setText(ToQString(text));
  clipboard->setMimeData(data, QClipboard::Selection);
}

std::u16string TQtClipboard::SelectionText() const {
  const QClipboard* clipboard = SystemClipboard();
  if (!clipboard || !clipboard->supportsSelection()) return {};
  return ToU16(clipboard->text(QClipboard::Selection));
}

}  // namespace pagora
