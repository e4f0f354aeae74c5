// The printer device on a PDF file: its geometry, paper and orientation, and jobs that
// write a PDF (checked with pdfinfo and pdftotext where poppler's tools are installed).
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include "qt/QtPrinterDevice.h"
#include "qt/QtPrinters.h"

namespace pagora {
namespace {

// A tool's standard output, or nothing when the tool is missing or fails.
std::optional<QString> ToolOutput(const QString& tool, const QStringList& args) {
  if (QStandardPaths::findExecutable(tool).isEmpty()) return std::nullopt;
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Qt keeps paper sizes in whole points: 600 / 72 / 2 device pixels at most from the exact size.
constexpr double kHalfPoint = 4.2;

class QtPrinterDeviceTest : public testing::Test {
protected:
  QString PdfPath(const char* name = "out.pdf") const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(QtPrinterDeviceTest, PdfIsA4PortraitAt600PpiWithTheWholeSheetPrintable) {
  auto device = TQtPrinterDevice::ForPdf(PdfPath().toStdString());
  ASSERT_TRUE(device->Available());
  EXPECT_EQ(device->PaperName(), "A4");
  EXPECT_EQ(device->Orientation(), TPrinterOrientation::Portrait);
  const TPrinterGeometry g = device->Geometry();
  EXPECT_EQ(g.PpiX, 600);
  EXPECT_EQ(g.PpiY, 600);
  // 210 x 297 mm at 600 pixels per inch, within the half point Qt rounds sizes to.
  EXPECT_NEAR(g.PaperWidth, 4961, kHalfPoint);
  EXPECT_NEAR(g.PaperHeight, 7016, kHalfPoint);
  EXPECT_EQ(g.OffsetX, 0);
  EXPECT_EQ(g.OffsetY, 0);
  EXPECT_EQ(g.PageWidth, g.PaperWidth);
  EXPECT_EQ(g.PageHeight, g.PaperHeight);
  ICanvas* measuring = device->MeasuringCanvas();
  ASSERT_NE(measuring, nullptr);
  EXPECT_EQ(measuring->PixelsPerInchY(), 600);
}

TEST_F(QtPrinterDeviceTest, PaperByNameAndOrientationChangeTheGeometry) {
  auto device = TQtPrinterDevice::ForPdf(PdfPath().toStdString());
  const struct {
    const char* name;
    const char* key;  // as PaperName gives it back
    double widthInches, heightInches;
  } papers[] = {
      {"A3", "A3", 297 / 25.4, 420 / 25.4},
      {"a5", "A5", 148 / 25.4, 210 / 25.4},
      {"Letter", "Letter", 8.5, 11},
      {"legal", "Legal", 8.5, 14},
      {"Executive", "Executive", 7.25, 10.5},
      {"Tabloid", "Tabloid", 11, 17},
      {"B5", "B5", 176 / 25.4, 250 / 25.4},
      {"ISOB5", "B5", 176 / 25.4, 250 / 25.4},
      {"JIS B5", "JIS B5", 182 / 25.4, 257 / 25.4},
      {"A4", "A4", 210 / 25.4, 297 / 25.4},
  };
  for (const auto& p : papers) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(device->SetPaperName(p.name));
    EXPECT_EQ(device->PaperName(), p.key);
    device->SetOrientation(TPrinterOrientation::Portrait);
    TPrinterGeometry g = device->Geometry();
    EXPECT_NEAR(g.PaperWidth, p.widthInches * 600, kHalfPoint);
    EXPECT_NEAR(g.PaperHeight, p.heightInches * 600, kHalfPoint);

    device->SetOrientation(TPrinterOrientation::Landscape);
    EXPECT_EQ(device->Orientation(), TPrinterOrientation::Landscape);
    g = device->Geometry();
    EXPECT_NEAR(g.PaperWidth, p.heightInches * 600, kHalfPoint);
    EXPECT_NEAR(g.PaperHeight, p.widthInches * 600, kHalfPoint);
    EXPECT_EQ(g.PageWidth, g.PaperWidth);
  }
  device->SetOrientation(TPrinterOrientation::Portrait);
  for (const char* unknown : {"", "A99", "Letterhead", "  "}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(device->SetPaperName(unknown));
    EXPECT_EQ(device->PaperName(), "A4");
  }
}

TEST_F(QtPrinterDeviceTest, PapersAndSourcesOfferedCanBeChosenAgain) {
  auto device = TQtPrinterDevice::ForPdf(PdfPath().toStdString());
  ASSERT_TRUE(device);
  const std::vector<TPrinterPaper> papers = device->Papers();
  ASSERT_FALSE(papers.empty());
  for (const TPrinterPaper& paper : papers) {
    EXPECT_TRUE(device->SetPaperName(paper.Name)) << paper.Name;
    EXPECT_EQ(device->PaperName(), paper.Name);
    EXPECT_GT(paper.WidthMM, 50);
  }
  const auto a4 = std::find_if(papers.begin(), papers.end(), [](const TPrinterPaper& p) { return p.Name == "A4"; });
  ASSERT_NE(a4, papers.end());
  EXPECT_NEAR(a4->WidthMM, 210, 1);
  EXPECT_EQ(a4->Number, 9);  // the platform's number for A4
  for (const TPrinterPaperSource& source : device->PaperSources()) {
    EXPECT_TRUE(device->SetPaperSource(source.Number)) << source.Name;
    EXPECT_EQ(device->PaperSource(), source.Number);
  }
  EXPECT_FALSE(device->SetPaperSource(0));
  EXPECT_FALSE(device->SetPaperSource(1000));
  // Only PDF output with no file named needs the user to name one before a job.
  EXPECT_FALSE(device->NeedsOutputFile());
  EXPECT_TRUE(TQtPrinterDevice::ForPdf("")->NeedsOutputFile());
}

TEST_F(QtPrinterDeviceTest, JobOfTwoPagesWritesThemWithTheirText) {
  const QString path = PdfPath();
  auto device = TQtPrinterDevice::ForPdf(path.toStdString());
  device->SetTitle("Two pages");
  ICanvas* canvas = device->BeginDoc();
  ASSERT_NE(canvas, nullptr);
  // The paper can't change under a running job.
  EXPECT_FALSE(device->SetPaperName("A3"));
  TFontSpec font;
  font.PixelSize = 100;  // about 12 points at 600 ppi
  canvas->SetFont(font);
  canvas->TextOut(600, 600, u"Alpha first page");
  ASSERT_TRUE(device->NewPage());
  canvas->TextOut(600, 600, u"Omega second page");
  EXPECT_TRUE(device->EndDoc());
  EXPECT_FALSE(device->Printing());
  ASSERT_TRUE(QFile::exists(path));

  const auto info = ToolOutput("pdfinfo", {path});
  if (!info) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  EXPECT_TRUE(info->contains(QRegularExpression("Pages:\\s+2\\n"))) << info->toStdString();
  EXPECT_TRUE(info->contains("Two pages")) << info->toStdString();
  const struct {
    const char* page;
    const char* has;
    const char* lacks;
  } pages[] = {{"1", "Alpha first page", "Omega"}, {"2", "Omega second page", "Alpha"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    const auto text = ToolOutput("pdftotext", {"-f", p.page, "-l", p.page, path, "-"});
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(p.has)) << text->toStdString();
    EXPECT_FALSE(text->contains(p.lacks)) << text->toStdString();
  }
}

TEST_F(QtPrinterDeviceTest, FailedJobsReportFailure) {
  // A folder that is not there: the job can't start, and ending it says it failed.
  auto missing = TQtPrinterDevice::ForPdf(dir_.filePath("no/such/folder/out.pdf").toStdString());
  EXPECT_EQ(missing->BeginDoc(), nullptr);
  EXPECT_FALSE(missing->NewPage());
  EXPECT_FALSE(missing->EndDoc());

  // Ending a job that never began is no success either.
  auto idle = TQtPrinterDevice::ForPdf(PdfPath().toStdString());
  EXPECT_FALSE(idle->EndDoc());
  EXPECT_FALSE(QFile::exists(PdfPath()));
}

TEST_F(QtPrinterDeviceTest, AJobLeftRunningIsEndedWithTheDevice) {
  // Destroying the device mid-job must leave no painter on a destroyed printer.
  auto device = TQtPrinterDevice::ForPdf(PdfPath().toStdString());
  ICanvas* canvas = device->BeginDoc();
  ASSERT_NE(canvas, nullptr);
  canvas->Save();
  canvas->TextOut(10, 10, u"unfinished");
  device.reset();
}

TEST(QtPrinters, AnUnknownPrinterIsUnavailable) {
  auto device = TQtPrinterDevice::ForPrinter("pagora-no-such-printer");
  EXPECT_FALSE(device->Available());
  EXPECT_EQ(device->MeasuringCanvas(), nullptr);
  EXPECT_EQ(device->BeginDoc(), nullptr);
  EXPECT_FALSE(device->EndDoc());
  EXPECT_FALSE(IsPrinterInstalled("pagora-no-such-printer"));
  EXPECT_FALSE(IsPrinterInstalled(""));
  // Whatever is installed here is found by its name.
  for (const std::string& name : InstalledPrinterNames()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsPrinterInstalled(name));
    EXPECT_TRUE(TQtPrinterDevice::ForPrinter(name)->Available());
  }
}

}  // namespace
}  // namespace pagora
