// A printer for tests: a geometry set by the test, the fake canvas for measuring and for
// jobs, and a record of the pages and copies it was sent.
#pragma once

#include <string>
#include <string_view>

#include "platform/PrinterDevice.h"
#include "support/FakeCanvas.h"

namespace pagora::test {

class FakePrinter : public IPrinterDevice {
public:
  // A sheet of width x height device pixels at ppi, all of it printable.
  FakePrinter(int width, int height, int ppi = 96) : measure_(ppi), job_(ppi) {
    Geometry_ = {ppi, ppi, 0, 0, width, height, width, height};
  }

  TPrinterGeometry Geometry_;
  bool Available_ = true;
  bool MakesCopies = false;  // the printer makes copies itself
  bool FailJob = false;      // EndDoc reports a failed job
  bool NoFileNamed = false;  // a file printer without a file

  // What the printer was sent.
  std::string Title;
  int Jobs = 0;
  int PagesSent = 0;  // pages of the last job
  int CopiesAtPrint = 0;
  bool Collate = false;
  bool Ended = false;    // the last job was finished
  bool Aborted = false;  // the last job was dropped part way

  bool Available() const override { return Available_; }
  TPrinterGeometry Geometry() const override { return Geometry_; }
  ICanvas* MeasuringCanvas() override { return Available_ ? &measure_ : nullptr; }
  std::string PaperName() const override { return paper_; }
  bool SetPaperName(std::string_view name) override {
    paper_ = name;
    return true;
  }
  TPrinterOrientation Orientation() const override { return orientation_; }
  void SetOrientation(TPrinterOrientation orientation) override { orientation_ = orientation; }
  void SetTitle(std::string_view title) override { Title = title; }
  bool NeedsOutputFile() const override { return NoFileNamed; }
  void SetCollate(bool collate) override { Collate = collate; }
  bool SupportsMultipleCopies() const override { return MakesCopies; }
  int Copies() const override { return copies_; }
  void SetCopies(int copies) override { copies_ = copies; }
  ICanvas* BeginDoc() override {
    ++Jobs;
    PagesSent = 1;
    CopiesAtPrint = copies_;
    Ended = Aborted = false;
    job_.Log.clear();
    return &job_;
  }
  bool NewPage() override {
    ++PagesSent;
    job_.Log.push_back("newpage");
    return true;
  }
  bool EndDoc() override {
    Ended = true;
    return !FailJob;
  }
  void AbortDoc() override { Aborted = true; }

  FakeCanvas& JobCanvas() { return job_; }

private:
  FakeCanvas measure_, job_;
  std::string paper_ = "A4";
  TPrinterOrientation orientation_ = TPrinterOrientation::Portrait;
  int copies_ = 1;
};

}  // namespace pagora::test
