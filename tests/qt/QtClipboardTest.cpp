/*
 * These tests cover TQtClipboard, which sits between the program's clipboard formats and Qt's MIME
 * clipboard. Writes go between Open and Close, after a Clear, and are checked on the system
 * clipboard only once Close has run. Reads through HasFormat and GetData look at whatever the
 * system clipboard holds, including data put there directly through QClipboard as another program
 * would. The tests cover the MIME types each format maps to, the conversion of 8-bit and UTF-16
 * text, the length prefix of the native block, images, and a copy from one viewer pasted into
 * another.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <string>

#include "QtViewerWindow.h"
#include "model/PGFFormat.h"
#include "qt/QtClipboard.h"

namespace pagora {
namespace {

using namespace std::string_literals;

// The explicit size keeps embedded zero bytes, which a plain const char* constructor would cut
// off.
QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// When the clipboard has no data, the test fails, yet the caller still gets an empty QMimeData to
// query, so the following checks fail instead of crashing.
const QMimeData& Published() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  EXPECT_NE(data, nullptr);
  static const QMimeData empty;
  return data ? *data : empty;
}

// Puts MIME data on the clipboard as another program would.
void Offer(const char* type, const QByteArray& bytes) {
  // Qt's clipboard takes ownership of the QMimeData passed to setMimeData, so it is never deleted
  // here.
  auto* data = new QMimeData;
  data->setData(type, bytes);
  QGuiApplication::clipboard()->setMimeData(data);
}

struct TWriteCase {
  const char* Name;
  TClipFormat Format;
  std::string Bytes;
  std::vector<const char*> Types;  // each holds Expected
  std::string Expected;
};

TEST(QtClipboard, EachFormatIsWrittenAsItsMimeTypes) {
  // The 8-bit text bytes are read as code page 1252 and published as UTF-8, so one byte may become
  // two or three. The UTF-16 input is little-endian, and its final pair of zero bytes is dropped,
  // not published.
  const TWriteCase cases[] = {
      {"PGF keeps its length prefix", TClipFormat::PGF, "\x03\0\0\0abc"s, {kPGFMimeType}, "\x03\0\0\0abc"s},
      {"RTF under both names", TClipFormat::RTF, "{\\rtf1 x}", {kRTFMimeType, kRTFAltMimeType}, "{\\rtf1 x}"},
      {"HTML", TClipFormat::HTML, "<b>x</b>", {kHTMLMimeType}, "<b>x</b>"},
      {"8-bit text is read in code page 1252",
       TClipFormat::Text,
       "caf\xE9 \x80",
       {"text/plain"},
       "caf\xC3\xA9 \xE2\x82\xAC"},
      {"8-bit text ends at a zero", TClipFormat::Text, "abc\0junk"s, {"text/plain"}, "abc"},
      {"Unicode text without its closing zero",
       TClipFormat::UnicodeText,
       "\xE9\0\xAC\x20\0\0"s,
       {"text/plain"},
       "\xC3\xA9\xE2\x82\xAC"},
  };
  TQtClipboard clipboard;
  for (const TWriteCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // One clipboard object is reused, so each case must succeed in Open again after the previous
    // Close.
    ASSERT_TRUE(clipboard.Open());
    clipboard.Clear();
    clipboard.SetData(c.Format, c.Bytes);
    clipboard.Close();
    for (const char* type : c.Types) EXPECT_EQ(Published().data(type), Bytes(c.Expected)) << type;
  }
}

TEST(QtClipboard, UnicodeTextWinsOverTextInEitherOrder) {
  // 'A' in little-endian UTF-16, followed by a closing zero of two bytes.
  const std::string unicode = "\x41\0\0\0"s;  // "A"
  for (bool unicodeFirst : {true, false}) {
    TQtClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Clear();
    if (unicodeFirst) clipboard.SetData(TClipFormat::UnicodeText, unicode);
    clipboard.SetData(TClipFormat::Text, "8-bit");
    if (!unicodeFirst) clipboard.SetData(TClipFormat::UnicodeText, unicode);
    clipboard.Close();
    EXPECT_EQ(Published().text(), "A") << (unicodeFirst ? "Unicode first" : "8-bit first");
  }
}

// With only RTF offered, nothing is reported as plain text.
TEST(QtClipboard, ReadsWhatOthersOffer) {
  TQtClipboard clipboard;
  Offer(kRichTextMimeType, "{\\rtf1 y}");
  EXPECT_TRUE(clipboard.HasFormat(TClipFormat::RTF));
  EXPECT_EQ(clipboard.GetData(TClipFormat::RTF), "{\\rtf1 y}");
  EXPECT_FALSE(clipboard.HasFormat(TClipFormat::PGF));
  EXPECT_FALSE(clipboard.HasFormat(TClipFormat::Text));

  Offer("text/plain", "\xE2\x82\xAC\xE2\x84\xA2");  // the euro and trade-mark signs
  EXPECT_TRUE(clipboard.HasFormat(TClipFormat::Text));
  EXPECT_TRUE(clipboard.HasFormat(TClipFormat::UnicodeText));
  // Reading as 8-bit text turns the UTF-8 offer back into code page 1252 bytes, two here. Reading
  // as Unicode gives little-endian UTF-16 with a closing zero. A format that is not offered reads
  // as an empty string.
  EXPECT_EQ(clipboard.GetData(TClipFormat::Text), "\x80\x99");
  EXPECT_EQ(clipboard.GetData(TClipFormat::UnicodeText), "\xAC\x20\x22\x21\0\0"s);
  EXPECT_EQ(clipboard.GetData(TClipFormat::HTML), "");
}

TEST(QtClipboard, ReadsRTFUnderEachOfItsNames) {
  TQtClipboard clipboard;
  for (const char* type : {kRTFMimeType, kRTFAltMimeType, kRichTextMimeType}) {
    SCOPED_TRACE(type);
    Offer(type, "{\\rtf1 z}");
    EXPECT_TRUE(clipboard.HasFormat(TClipFormat::RTF));
    EXPECT_EQ(clipboard.GetData(TClipFormat::RTF), "{\\rtf1 z}");
  }
  // A name announced empty gives way to one that holds the document.
  auto* data = new QMimeData;
  // The first name is present but holds no bytes, so reading must go on to the next name instead
  // of returning the empty value.
  data->setData(kRTFMimeType, QByteArray());
  data->setData(kRTFAltMimeType, "{\\rtf1 alt}");
  QGuiApplication::clipboard()->setMimeData(data);
  EXPECT_EQ(clipboard.GetData(TClipFormat::RTF), "{\\rtf1 alt}");
}

// Only the bytes the length prefix counts are the native block; a prefix larger than the
// block means no block at all.
TEST(QtClipboard, ReadsANativeBlockWithinItsLength) {
  // The prefix 3 marks 4 + 3 = 7 bytes as the block, so the trailing text is left out. The broken
  // blocks are a prefix of 4 with only 3 bytes after it, a prefix far beyond the data, and a block
  // too short for a 4-byte prefix.
  TQtClipboard clipboard;
  Offer(kPGFMimeType, Bytes("\x03\0\0\0abcTRAILING"s));
  EXPECT_TRUE(clipboard.HasFormat(TClipFormat::PGF));
  EXPECT_EQ(clipboard.GetData(TClipFormat::PGF), "\x03\0\0\0abc"s);
  for (const std::string& broken : {"\x04\0\0\0abc"s, "\xFF\xFF\xFF\xFF"s, "\x01\0"s}) {
    Offer(kPGFMimeType, Bytes(broken));
    EXPECT_FALSE(clipboard.HasFormat(TClipFormat::PGF));
    EXPECT_EQ(clipboard.GetData(TClipFormat::PGF), "");
  }
}

TEST(QtClipboard, OnlyClearingOrSettingReplacesTheClipboard) {
  TQtClipboard clipboard;
  Offer("text/plain", "kept");
  // Open and Close with no Clear or SetData in between leave another program's data in place.
  ASSERT_TRUE(clipboard.Open());
  clipboard.Close();
  EXPECT_EQ(clipboard.GetData(TClipFormat::Text), "kept");

  ASSERT_TRUE(clipboard.Open());
  clipboard.Clear();
  clipboard.Close();
  EXPECT_FALSE(clipboard.HasFormat(TClipFormat::Text));
}

TEST(QtClipboard, BitmapsGoAsImages) {
  // Two pixels: opaque red and fully transparent, so the checks can see that both colour and alpha
  // are kept.
  TRasterImage image{2, 1, {MakeARGB(255, 255, 0, 0), MakeARGB(0, 0, 0, 0)}};
  TQtClipboard clipboard;
  ASSERT_TRUE(clipboard.Open());
  clipboard.Clear();
  clipboard.SetImage(image);
  clipboard.Close();
  const QImage published = qvariant_cast<QImage>(Published().imageData());
  ASSERT_EQ(published.size(), QSize(2, 1));
  EXPECT_EQ(published.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(published.pixel(1, 0)), 0);

  ASSERT_TRUE(clipboard.HasFormat(TClipFormat::Bitmap));
  // Reading as Bitmap yields BMP file bytes made from the published image.
  const std::string bmp = clipboard.GetData(TClipFormat::Bitmap);
  EXPECT_EQ(QImage::fromData(Bytes(bmp), "BMP").size(), QSize(2, 1));
}

// What one viewer copies, another reads back: the native format whole, and the text.
TEST(QtClipboard, ViewerToViewerRoundTrip) {
  // The copy is published both as text and as the length-prefixed native block. The block is
  // unwrapped and loaded into the second viewer, which must then hold the same selected text.
  test::TViewerWindow from("First line\nSecond line\n");
  test::TViewerWindow to("");
  from.Core().SelectAll();
  ASSERT_TRUE(from.Core().CopySelection());
  const std::u16string copied = from.Core().GetSelectionTextW();
  ASSERT_NE(copied.find(u"Second line"), std::u16string::npos);

  EXPECT_EQ(Published().text().toStdU16String(), copied);
  const QByteArray wrapped = Published().data(kPGFMimeType);
  std::string_view pgf;
  const std::string_view bytes(wrapped.constData(), static_cast<std::size_t>(wrapped.size()));
  ASSERT_TRUE(UnwrapPGFFromClipboard(bytes, pgf));
  ASSERT_TRUE(LoadPGFFromStream(to.Core().PGData(), pgf));
  to.Core().Format();
  to.Core().SelectAll();
  EXPECT_EQ(to.Core().GetSelectionTextW(), copied);
}

}  // namespace
}  // namespace pagora
