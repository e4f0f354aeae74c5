// User-interface services for action tests: answers scripted in advance, every call recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/UiServices.h"

namespace pagora::test {

class FakeUiServices : public IPGUiServices {
public:
  struct MessageCall {
    std::string Caption, Text;
    TPGMessageKind Kind;
    TPGMessageButtons Buttons;
  };

  // ---- scripted answers, taken in order; when none is left: Ok, false, no change
  std::deque<TPGMessageResult> MessageAnswers;
  // A dialog answered "true" gets the scripted value written into its argument first.
  struct FileAnswer {
    bool Accept = false;
    std::string FileName;
    int FilterIndex = 1;
  };
  std::deque<FileAnswer> FileAnswers;
  struct ListAnswer {
    bool Accept = false;
    int Selected = 0;
  };
  std::deque<ListAnswer> ListAnswers;
  std::deque<bool> FontAnswers, ColorAnswers;
  std::int64_t Clock = 0;
  bool OpenURLResult = true;
  // Printing: the current printer (the test's), the print dialog's answers (an accepted
  // one replaces the arguments with Chosen), and the forms and the PDF printer as the test
  // plays them.
  IPrinterDevice* CurrentPrinter = nullptr;
  struct PrintAnswer {
    bool Accept = false;
    TPGPrintDialogArgs Chosen;
  };
  std::deque<PrintAnswer> PrintAnswers;
  std::function<bool(TfrmPGPageSetup&)> OnPageSetupForm;
  std::function<bool(TfrmPGPreview&)> OnPreviewForm;
  std::function<std::unique_ptr<IPrinterDevice>(const std::string& fileName, const IPrinterDevice* like)> OnPdfPrinter;
  // A progress is given while set; each step is recorded, and the answer false asks to stop.
  std::function<bool(int done, int total, const std::string& text)> OnProgress;

  // ---- what was asked
  std::vector<MessageCall> Messages;
  std::vector<TPGFileDialogArgs> OpenDialogs, SaveDialogs;
  std::vector<TPGListFormModel> ListForms;  // as shown, before the answer
  std::vector<std::string> OpenedURLs;
  int Beeps = 0, FontDialogs = 0, ColorDialogs = 0;
  std::vector<bool> BusyChanges;
  std::vector<TPGPrintDialogArgs> PrintDialogs;  // as shown
  int PageSetupForms = 0, PreviewForms = 0;
  struct ProgressStep {
    int Done, Total;
    std::string Text;
    bool operator==(const ProgressStep&) const = default;
  };
  std::vector<std::string> ProgressCaptions;
  std::vector<ProgressStep> ProgressSteps;
  int OpenProgresses = 0;  // begun and not yet ended

  TPGMessageResult MessageBox(const std::string& caption, const std::string& text, TPGMessageKind kind,
                              TPGMessageButtons buttons) override {
    Messages.push_back({caption, text, kind, buttons});
    return Take(MessageAnswers, TPGMessageResult::Ok);
  }
  bool OpenFileDialog(TPGFileDialogArgs& args) override { return FileDialog(args, OpenDialogs); }
  bool SaveFileDialog(TPGFileDialogArgs& args) override { return FileDialog(args, SaveDialogs); }
  bool FontDialog(TFontInfo& /*font*/) override {
    ++FontDialogs;
    return Take(FontAnswers, false);
  }
  bool ColorDialog(TColor& /*color*/) override {
    ++ColorDialogs;
    return Take(ColorAnswers, false);
  }
  bool ListForm(TPGListFormModel& model) override {
    ListForms.push_back(model);
    const ListAnswer answer = Take(ListAnswers, ListAnswer{});
    if (answer.Accept) model.Selected = answer.Selected;
    return answer.Accept;
  }
  void Beep() override { ++Beeps; }
  void SetBusy(bool on) override { BusyChanges.push_back(on); }
  bool OpenURL(const std::string& url) override {
    OpenedURLs.push_back(url);
    return OpenURLResult;
  }
  std::unique_ptr<IPGProgress> BeginProgress(const std::string& caption) override {
    if (!OnProgress) return nullptr;
    ProgressCaptions.push_back(caption);
    return std::make_unique<Progress>(*this);
  }
  [[nodiscard]] std::int64_t Now() const override { return Clock; }
  IPrinterDevice* Printer() override { return CurrentPrinter; }
  std::unique_ptr<IPrinterDevice> PdfPrinter(const std::string& fileName, const IPrinterDevice* like) override {
    return OnPdfPrinter ? OnPdfPrinter(fileName, like) : nullptr;
  }
  bool PrintDialog(TPGPrintDialogArgs& args) override {
    PrintDialogs.push_back(args);
    const PrintAnswer answer = Take(PrintAnswers, PrintAnswer{});
    if (answer.Accept) args = answer.Chosen;
    return answer.Accept;
  }
  bool PageSetupForm(TfrmPGPageSetup& form) override {
    ++PageSetupForms;
    return OnPageSetupForm && OnPageSetupForm(form);
  }
  bool PreviewForm(TfrmPGPreview& form) override {
    ++PreviewForms;
    return OnPreviewForm && OnPreviewForm(form);
  }

private:
  class Progress : public IPGProgress {
  public:
    explicit Progress(FakeUiServices& ui) : ui_(ui) { ++ui_.OpenProgresses; }
    ~Progress() override { --ui_.OpenProgresses; }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    bool Update(int done, int total, const std::string& text) override {
      ui_.ProgressSteps.push_back({done, total, text});
      return ui_.OnProgress(done, total, text);
    }

  private:
    FakeUiServices& ui_;
  };

  template <class T>
  static T Take(std::deque<T>& answers, T fallback) {
    if (answers.empty()) return fallback;
    T answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool FileDialog(TPGFileDialogArgs& args, std::vector<TPGFileDialogArgs>& calls) {
    calls.push_back(args);
    const FileAnswer answer = Take(FileAnswers, FileAnswer{});
    if (answer.Accept) {
      args.FileName = answer.FileName;
      args.FilterIndex = answer.FilterIndex;
    }
    return answer.Accept;
  }
};

}  // namespace pagora::test
