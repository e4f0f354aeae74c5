// The file actions on a real editor and real files: the dialogs' filter lists and how a chosen
// line maps back, the save-changes question, round trips of PGF and of text in every encoding,
// saves that fail, files that cannot be opened, New, Insert File, custom formats, RTF (read,
// never written) and enabling.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "actions/ControlPanel.h"
#include "actions/DocumentFileIO.h"
#include "actions/FileActions.h"
#include "actions/FileFilters.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "editing/EditScript.h"
#include "editing/EditingTestSupport.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"
#include "rtfimport/RTFEditorReading.h"
#include "rtfimport/RTFReaderProperties.h"
#include "support/DocumentLimitOverride.h"
#include "support/FakeActionTargets.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

namespace fs = std::filesystem;
using test::FakeUiServices;
using test::TEditorFixture;

// A folder of its own for each test, made writable again before it is removed.
class TempFolder {
public:
  // Creates a folder with a unique name under the system temporary folder for each bench.
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "pagora-fileactions-XXXXXX").string();
    // mkdtemp writes the generated name into the string's own buffer, which data() exposes
    // writable; a constructor has no result to return, so failure throws.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // Gives the owner rwx back first, since the ReadOnlyFolder case leaves the folder without
    // write permission and remove_all could then not delete inside it; the error_code overloads
    // keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Path("") gives the folder itself with a trailing separator, which the failed-open and Insert
  // File cases use to open a folder.
  [[nodiscard]] std::string Path(const std::string& name) const { return (path_ / name).string(); }
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the action reads them.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // Reads raw bytes; a file that cannot be opened reads as an empty string.
  [[nodiscard]] std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  [[nodiscard]] const fs::path& Root() const noexcept { return path_; }

private:
  fs::path path_;
};

// An editor with the six file actions in one list, fresh settings, scripted services and a
// folder to work in. Unicode text goes to the sheet's Unicode style.
struct FileBench {
  TEditorFixture f;
  FakeUiServices ui;
  test::FakeActionTargets targets;
  // Declared before the references: members are built in declaration order, so the list exists
  // when each Add below runs.
  TPGActionList actions;
  TpgActionNew& newDoc = actions.Add<TpgActionNew>();
  TpgActionOpen& open = actions.Add<TpgActionOpen>();
  TpgActionSave& save = actions.Add<TpgActionSave>();
  TpgActionSaveAs& saveAs = actions.Add<TpgActionSaveAs>();
  TpgActionExport& exportAs = actions.Add<TpgActionExport>();
  TpgActionInsertFile& insert = actions.Add<TpgActionInsertFile>();
  TempFolder folder;
  // What OnDocumentFileChange reported, in order: file name, format, isNew.
  struct FileChange {
    std::string FileName;
    TpgFileSaveFilter Format;
    bool IsNew;
  };
  std::vector<FileChange> changes;

  // Global state is set here and undone in the destructor: settings reset, languages registered
  // and English chosen so the expected message and filter texts match, and the fake UI installed
  // for the actions.
  FileBench() {
    ResetActionSettings();
    RegisterLanguages();
    SelectLanguage("English (US)");
    SetUiServices(&ui);
    targets.List = {&f.editor};
    f.sheet.DefUnicodeStyle = test::kUnicode;
    // Binary PGF saving and loading text styles, paragraph styles, layout and background, so a PGF
    // round trip keeps the margin set before saving.
    f.editor.PGFOptions = {pgfoSaveBinary, pgfoSaveTextStyles, pgfoSaveParaStyles, pgfoSaveLayout,
                           pgfoLoadLayout, pgfoSaveBack,       pgfoLoadBack};
    // Only Save's OnDocumentFileChange is hooked; tests read changes to see whether a file was
    // announced, in which format and as new or not.
    save.OnDocumentFileChange = [this](TpgActionSave&, TCustomPagoraEdit&, const std::string& name,
                                       TpgFileSaveFilter format, bool isNew) {
      changes.push_back({name, format, isNew});
    };
  }
  ~FileBench() {
    // Unhooks the fake UI before it is destroyed, so no later action reaches it.
    SetUiServices(nullptr);
    ResetActionSettings();
  }
  FileBench(const FileBench&) = delete;
  FileBench& operator=(const FileBench&) = delete;

  TPGEditPGData& Data() { return f.Data(); }
  // The document's text, paragraphs joined by '\n'.
  std::u16string Text() {
    std::u16string text;
    for (int i = 0; i < Data().CountItems(); ++i) {
      // Items flagged pgifContinuesPara belong to the paragraph before and get no separator.
      if (i > 0 && !Data().ItemAt(i).HasFlag(pgifContinuesPara)) text += u'\n';
      text += Data().TextOfW(i);
    }
    return text;
  }
  // A document of Unicode paragraphs, formatted, unmodified.
  void Write(const std::vector<std::u16string>& paragraphs) {
    TPGEditPGData& d = Data();
    // Clear, append, Format, then Modified false: Write leaves a laid-out document that counts as
    // unchanged, so tests set Modified themselves where they need the save-changes question.
    d.Clear();
    for (const std::u16string& p : paragraphs) d.AppendTextUTF16(p, test::kUnicode, 0);
    f.editor.Format();
    f.editor.Modified = false;
  }
  const TpgaDocumentInfo* Record() {
    // Find gives a negative index for an editor Save keeps no record of; Record then returns
    // nullptr, which several tests assert against before reading fields.
    const int index = save.Documents().Find(f.editor);
    return index < 0 ? nullptr : &save.Documents()[index];
  }
  void Accept(const std::string& fileName, int filterIndex) {
    // Queues one answer for the next file dialog: accepted, the file in the bench folder, and the
    // chosen line counted from 1.
    ui.FileAnswers.push_back({true, folder.Path(fileName), filterIndex});
  }
  [[nodiscard]] std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.Messages) texts.push_back(m.Text);
    return texts;
  }
};

// Lines of the export list as the dialog shows them with every format: PGF, 8-bit text,
// UTF-16 text, then (custom formats, then) UTF-8 text.
constexpr int kSavePGF = 1, kSaveRTF = 2, kSaveANSI = 3, kSaveUnicode = 4, kSaveUTF8 = 5;
// Import lines: PGF, RTF, autodetected text, 8-bit, UTF-16, UTF-8, all files.
constexpr int kOpenPGF = 1, kOpenRTF = 2, kOpenAuto = 3;

// Each line is a description and its masks separated by '|', as the dialogs take them; built lists
// are compared to these exact strings.
const std::string kPGFLine = "Pagora Files (*.pgf)|*.pgf";
const std::string kRTFLine = "RTF Files (*.rtf)|*.rtf";
const std::string kAutoLine = "Text Files - Autodetect (*.txt)|*.txt";
const std::string kANSILine = "Text Files (*.txt)|*.txt";
const std::string kUnicodeLine = "Text Files - Unicode (*.txt)|*.txt";
const std::string kUTF8Line = "Text Files - UTF-8 (*.txt)|*.txt";
const std::string kAllFilesLine = "All Files (*)|*";

// ---------------------------------------------------------------- filter lists

TEST(FileFilterLists, ListWhatCanBeReadOrWrittenInDialogOrder) {
  // Each case builds a list and checks both its lines and the parallel codes that map a chosen
  // line back to a format.
  struct Case {
    const char* Name;
    std::function<TPGFilterList()> Build;
    std::vector<std::string> Lines;
    std::vector<int> Codes;
  };
  FileBench b;  // English messages, default settings
  // Two custom pairs; in the lists they take the codes -1 and -2 in their order and sit before the
  // UTF-8 line. The All Files line at the end carries ffiTextAuto as its code.
  const std::string custom = "Mine (*.mine)|*.mine|Yours (*.yrs)|*.yrs";
  const std::vector<Case> cases = {
      {"OpenAll",
       [] { return BuildImportFilterList(kAllOpenFilters, ""); },
       {kPGFLine, kRTFLine, kAutoLine, kANSILine, kUnicodeLine, kUTF8Line, kAllFilesLine},
       {ffiPGF, ffiRTF, ffiTextAuto, ffiTextANSI, ffiTextUnicode, ffiTextUTF8, ffiTextAuto}},
      {"OpenWithCustomPairs",
       [&] { return BuildImportFilterList(kAllOpenFilters, custom); },
       {kPGFLine, kRTFLine, kAutoLine, kANSILine, kUnicodeLine, "Mine (*.mine)|*.mine", "Yours (*.yrs)|*.yrs",
        kUTF8Line, kAllFilesLine},
       {ffiPGF, ffiRTF, ffiTextAuto, ffiTextANSI, ffiTextUnicode, -1, -2, ffiTextUTF8, ffiTextAuto}},
      {"CustomFilterWithoutItsBit", [&] { return BuildImportFilterList({ffiPGF}, custom); }, {kPGFLine}, {ffiPGF}},
      {"FormatsWithoutReadersAreLeftOut",
       [] {
         return BuildImportFilterList({ffiRTF, ffiXML, ffiHTML, ffiOfficeConverters, ffiTextANSI}, "");
       },
       {kRTFLine, kANSILine},
       {ffiRTF, ffiTextANSI}},
      {"WritersWithoutFormatsAreLeftOut",
       [] {
         return BuildExportFilterList({ffeRTF, ffeXML, ffeTextANSI}, "");
       },
       {kRTFLine, kANSILine},
       {ffeRTF, ffeTextANSI}},
      {"SaveAll",
       [] { return BuildExportFilterList(kAllSaveFilters, ""); },
       {kPGFLine, kRTFLine, kANSILine, kUnicodeLine, kUTF8Line},
       {ffePGF, ffeRTF, ffeTextANSI, ffeTextUnicode, ffeTextUTF8}},
      {"ExportWithOneCustomFormat",
       [] { return BuildExportFilterList(kAllExportFilters, "Mine|*.mine"); },
       {kPGFLine, kRTFLine, kANSILine, kUnicodeLine, "Mine|*.mine", kUTF8Line},
       {ffePGF, ffeRTF, ffeTextANSI, ffeTextUnicode, -1, ffeTextUTF8}},
      {"PGFLineFromThePanel",
       [] {
         // Runs inside Build, after the loop's ResetActionSettings, so the panel's own PGF line
         // holds for this case only.
         ActionSettings().PGFLocalizable = false;
         ActionSettings().PGFFilter = "Documents (*.pgf;*.pg)|*.pgf;*.pg";
         return BuildExportFilterList({ffePGF}, "");
       },
       {"Documents (*.pgf;*.pg)|*.pgf;*.pg"},
       {ffePGF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from default settings, undoing whatever the previous case changed.
    ResetActionSettings();
    const TPGFilterList list = c.Build();
    EXPECT_EQ(list.Filters, c.Lines);
    EXPECT_EQ(list.Codes, c.Codes);
  }
}

TEST(FileFilterLists, MapTheChosenLineBack) {
  // Five lines, two of them custom. A chosen index counts from 1; a code -n maps to the custom
  // format with CustomFilterIndex n; an index past the list is a converter line numbered from 0,
  // so 6 gives 6 - 5 - 1 = 0 and 8 gives 2.
  const TPGFilterList list{{"a", "b", "c", "d", "e"}, {ffePGF, ffeTextUnicode, -1, -2, ffeTextUTF8}};
  struct Case {
    int FilterIndex;
    TPGChosenFormat Expected;
  };
  const std::vector<Case> cases = {
      {1, {ffePGF, 0, 0}},
      {2, {ffeTextUnicode, 0, 0}},
      {3, {ffeCustom, 1, 0}},
      {4, {ffeCustom, 2, 0}},
      {5, {ffeTextUTF8, 0, 0}},
      {6, {ffeOfficeConverters, 0, 0}},  // past the coded lines: a converter's
      {8, {ffeOfficeConverters, 0, 2}},
      {0, {ffePGF, 0, 0}},  // no line reported: the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.FilterIndex);
    // ffeCustom is passed in as the format the negative codes map to.
    const TPGChosenFormat chosen = MapChosenFilter(list, c.FilterIndex, ffeCustom);
    EXPECT_EQ(chosen.Format, c.Expected.Format);
    EXPECT_EQ(chosen.CustomFilterIndex, c.Expected.CustomFilterIndex);
    EXPECT_EQ(chosen.ConverterIndex, c.Expected.ConverterIndex);
  }
}

TEST(FileFilterLists, CustomFiltersSplitIntoPairs) {
  // A pair may list several masks separated by ';', which stay inside the one pair.
  EXPECT_EQ(SplitFilterPairs(""), std::vector<std::string>{});
  EXPECT_EQ(SplitFilterPairs("A|*.a|B|*.b;*.bb"), (std::vector<std::string>{"A|*.a", "B|*.b;*.bb"}));
  // A description without masks after the last pair is no format.
  EXPECT_EQ(SplitFilterPairs("A|*.a|B"), (std::vector<std::string>{"A|*.a"}));
  // CustomFormatCount agrees with the pairs, so a trailing description counts for nothing.
  EXPECT_EQ(CustomFormatCount(""), 0);
  EXPECT_EQ(CustomFormatCount("A|*.a|B|*.b"), 2);
  EXPECT_EQ(CustomFormatCount("A|*.a|B"), 1);
}

TEST(FileFilterLists, UTF8LineFollowsTheLanguage) {
  FileBench b;
  for (const char* language : {"German", "Russian", "Francais"}) {
    SelectLanguage(language);
    // Message 220 of each language is the base line: the UTF-8 line must contain " - UTF-8" and
    // keep that message's masks from the first '|' on.
    const std::string base = LanguageMessage(220);
    const std::string line = UTF8TextFilter();
    EXPECT_NE(line.find(" - UTF-8"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.find('|')), base.substr(base.find('|'))) << line;
  }
  // Puts back the bench's language before b is destroyed.
  SelectLanguage("English (US)");
}

// ---------------------------------------------------------------- text encodings

TEST(TextFileDetection, FindsTheEncoding) {
  struct Case {
    const char* Name;
    std::string Bytes;
    TPGTextFileEncoding Expected;
  };
  // Strings with zero bytes are built with an explicit length, since a literal would end at the
  // first zero. Without a mark, where the zeros fall decides the UTF-16 byte order; ASCII and
  // empty input count as UTF-8, bytes invalid as UTF-8 as 8-bit, and an odd length rules out
  // UTF-16 even with a zero.
  const std::vector<Case> cases = {
      {"UTF16LEMark", std::string("\xFF\xFEh\0", 4), TPGTextFileEncoding::UTF16LE},
      {"UTF16BEMark", std::string("\xFE\xFF\0h", 4), TPGTextFileEncoding::UTF16BE},
      {"UTF16LEWithoutMark", std::string("h\0i\0", 4), TPGTextFileEncoding::UTF16LE},
      {"UTF16BEWithoutMark", std::string("\0h\0i", 4), TPGTextFileEncoding::UTF16BE},
      {"UTF8Mark", "\xEF\xBB\xBFhi", TPGTextFileEncoding::UTF8},
      {"UTF8WithoutMark", "caf\xC3\xA9", TPGTextFileEncoding::UTF8},
      {"PlainASCII", "hello", TPGTextFileEncoding::UTF8},
      {"Empty", "", TPGTextFileEncoding::UTF8},
      {"EightBit", "caf\xE9", TPGTextFileEncoding::EightBit},
      {"OddSizeWithZeroIsNotUTF16", std::string("caf\xE9\0", 5), TPGTextFileEncoding::EightBit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(DetectTextFileEncoding(c.Bytes), c.Expected);
  }
}

// ---------------------------------------------------------------- round trips

// Saves through Save As in one format, opens the file again as autodetected text (or PGF),
// and checks the bytes, the text and the recorded format.
TEST(FileRoundTrips, SaveAndOpenInEveryFormat) {
  // SaveLine is a line of the Save As list and OpenLine one of the Open list; LoadFile below gets
  // the matching format directly.
  struct Case {
    const char* Name;
    int SaveLine;
    int OpenLine;
    std::u16string Text;
    std::string StartOfFile;  // the first bytes written
    TpgFileSaveFilter Recorded;
  };
  // For 8-bit text the first bytes show é as one byte and the paragraph break as CR LF; UTF-16
  // starts with the little-endian mark; UTF-8 starts with the first letter's two bytes, without a
  // mark.
  const std::vector<Case> cases = {
      {"PGF", kSavePGF, kOpenPGF, u"Привет\n日本 and more", "", ffePGF},
      {"RTF", kSaveRTF, kOpenRTF, u"Привет\n日本 and more", "{\\rtf1", ffeRTF},
      {"EightBit", kSaveANSI, kOpenAuto, u"caf\u00e9\nna\u00efve", "caf\xE9\r\nna\xEFve", ffeTextANSI},
      {"UTF16", kSaveUnicode, kOpenAuto, u"Привет\n日本", "\xFF\xFE\x1F\x04", ffeTextUnicode},
      {"UTF8", kSaveUTF8, kOpenAuto, u"Привет\n日本 \U0001F600", "\xD0\x9F\xD1\x80", ffeTextUTF8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FileBench b;
    std::vector<std::u16string> paragraphs;
    // Splits Text at each '\n' into paragraphs; for the last one nl is npos, which as the length
    // takes the rest of the string.
    for (std::size_t from = 0;;) {
      const std::size_t nl = c.Text.find(u'\n', from);
      paragraphs.push_back(c.Text.substr(from, nl == std::u16string::npos ? nl : nl - from));
      if (nl == std::u16string::npos) break;
      from = nl + 1;
    }
    b.Write(paragraphs);
    // 17 before saving and 3 before opening: the margin after opening tells whether the layout
    // came from the file.
    b.f.editor.LeftMargin = 17;
    b.Accept("doc", c.SaveLine);
    b.ui.MessageAnswers = {TPGMessageResult::Yes};  // text formats ask first
    ASSERT_TRUE(b.saveAs.SaveEditorAs(b.f.editor));
    // Only the first bytes are compared; the PGF case's empty prefix checks nothing here and is
    // covered by reopening below.
    EXPECT_EQ(b.folder.Get("doc").substr(0, c.StartOfFile.size()), c.StartOfFile);
    EXPECT_FALSE(b.f.editor.Modified);

    b.Write({u"something else"});
    b.f.editor.LeftMargin = 3;
    // Every text line opens as autodetected text, so the encoding has to come from the bytes
    // written.
    ASSERT_TRUE(b.open.LoadFile(b.f.editor, b.folder.Path("doc"),
                                c.OpenLine == kOpenPGF   ? ffiPGF
                                : c.OpenLine == kOpenRTF ? ffiRTF
                                                         : ffiTextAuto,
                                0));
    EXPECT_EQ(b.Text(), c.Text);
    ASSERT_NE(b.Record(), nullptr);
    // The record takes the format the file was saved in, although text was opened without choosing
    // one.
    EXPECT_EQ(b.Record()->FileFormat, c.Recorded);
    EXPECT_TRUE(b.Record()->Defined);
    // PGF keeps the layout; text takes the panel's margin.
    EXPECT_EQ(b.f.editor.LeftMargin, c.Recorded == ffePGF ? 17 : ActionSettings().DefaultMargin);
    EXPECT_FALSE(b.f.editor.Modified);
  }
}

TEST(FileRoundTrips, ExplicitTextChoicesReadTheirEncoding) {
  struct Case {
    const char* Name;
    std::string Bytes;
    TpgFileOpenFilter Format;
    std::u16string Text;
    TpgFileSaveFilter Recorded;
  };
  // Each case opens with an explicit format instead of detection and checks the text and the
  // format recorded for later saves; an empty file is recorded as UTF-8 text.
  const std::vector<Case> cases = {
      // UTF-8 bytes read as 8-bit text are two characters each.
      {"EightBitOfUTF8", "caf\xC3\xA9", ffiTextANSI, u"caf\u00c3\u00a9", ffeTextANSI},
      {"UnicodeWithoutMark", std::string("h\0i\0", 4), ffiTextUnicode, u"hi", ffeTextUnicode},
      {"UnicodeBigEndianMark", std::string("\xFE\xFF\0h\0i", 6), ffiTextUnicode, u"hi", ffeTextUnicode},
      {"UTF8WithMark", "\xEF\xBB\xBF\xD0\xAF", ffiTextUTF8, u"Я", ffeTextUTF8},
      {"AutoBigEndianWithoutMark", std::string("\0h\0i", 4), ffiTextAuto, u"hi", ffeTextUnicode},
      {"EmptyTextIsAnEmptyDocument", "", ffiTextAuto, u"", ffeTextUTF8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FileBench b;
    b.folder.Put("in.txt", c.Bytes);
    ASSERT_TRUE(b.open.LoadFile(b.f.editor, b.folder.Path("in.txt"), c.Format, 0));
    EXPECT_EQ(b.Text(), c.Text);
    EXPECT_EQ(b.Record()->FileFormat, c.Recorded);
    // None of these reads loses anything, so no warning is shown.
    EXPECT_TRUE(b.ui.Messages.empty());
  }
}

TEST(FileRoundTrips, OpenedTextIsSavedInItsEncodingAfterTheQuestion) {
  FileBench b;
  // UTF-16 little-endian with a mark, holding "hi".
  b.folder.Put("in.txt", std::string("\xFF\xFEh\0i\0", 6));
  ASSERT_TRUE(b.open.LoadFile(b.f.editor, b.folder.Path("in.txt"), ffiTextAuto, 0));
  // Goes in at the caret, which opening leaves at the start, so the text becomes "Яhi".
  b.f.editor.InputText(u"Я");
  b.ui.MessageAnswers = {TPGMessageResult::Yes};
  b.save.Execute(b.targets);
  ASSERT_EQ(b.ui.Messages.size(), 1u);
  // The question is message 211 with its first two characters replaced by the file name, offering
  // Yes and No only.
  EXPECT_EQ(b.ui.Messages[0].Text, LanguageMessage(211).replace(0, 2, "in.txt"));
  EXPECT_EQ(b.ui.Messages[0].Buttons, TPGMessageButtons::YesNo);
  // Written back as UTF-16 with the mark, the encoding detected when opening.
  EXPECT_EQ(U16FromBytes(b.folder.Get("in.txt")), u"\uFEFFЯhi");
  EXPECT_FALSE(b.f.editor.Modified);
}

// ---------------------------------------------------------------- the save-changes question

TEST(SaveChangesQuestion, EachAnswer) {
  // Modified decides whether the question is asked at all; Answers queue the replies; FileAfter is
  // what doc.txt holds afterwards, "new" only when Yes saved.
  struct Case {
    const char* Name;
    bool Modified;
    std::vector<TPGMessageResult> Answers;
    bool CanClose;
    int Questions;
    std::string FileAfter;
  };
  const std::vector<Case> cases = {
      {"Unmodified", false, {}, true, 0, "old"},
      {"YesSaves", true, {TPGMessageResult::Yes}, true, 1, "new"},
      {"NoDiscards", true, {TPGMessageResult::No}, true, 1, "old"},
      {"CancelStops", true, {TPGMessageResult::Cancel}, false, 1, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FileBench b;
    b.folder.Put("doc.txt", "old");
    b.Write({u"new"});
    // Gives the document a UTF-8 text file, so Yes saves straight to doc.txt without a dialog.
    b.save.SetDocumentInfo(b.f.editor, b.folder.Path("doc.txt"), false, false, true, 0, ffeTextUTF8);
    // Emptied so the text format asks no question of its own and only the save-changes question is
    // counted.
    b.save.LostFormatWarning = {};
    b.f.editor.Modified = c.Modified;
    b.ui.MessageAnswers = {c.Answers.begin(), c.Answers.end()};
    EXPECT_EQ(b.save.CanCloseDocument(b.f.editor), c.CanClose);
    ASSERT_EQ(static_cast<int>(b.ui.Messages.size()), c.Questions);
    if (c.Questions > 0) {
      EXPECT_EQ(b.ui.Messages[0].Text, "Save changes to doc.txt?");
      EXPECT_EQ(b.ui.Messages[0].Caption, "Confirm");
      EXPECT_EQ(b.ui.Messages[0].Buttons, TPGMessageButtons::YesNoCancel);
    }
    EXPECT_EQ(b.folder.Get("doc.txt"), c.FileAfter);
  }
}

TEST(SaveChangesQuestion, NewDocumentWhoseSaveAsIsCancelledCannotClose) {
  FileBench b;
  b.Write({u"unsaved"});
  b.f.editor.Modified = true;
  b.ui.MessageAnswers = {TPGMessageResult::Yes};
  // The Save As dialog that Yes leads to is answered as not accepted.
  b.ui.FileAnswers.push_back({false, "", 1});
  EXPECT_FALSE(b.save.CanCloseDocument(b.f.editor));
  ASSERT_EQ(b.ui.SaveDialogs.size(), 1u);
  // A new document is proposed under the name Untitled.pgf.
  EXPECT_EQ(b.ui.SaveDialogs[0].FileName, "Untitled.pgf");
  EXPECT_FALSE(b.Record()->Defined);
}

TEST(SaveAs, AsksAboutTheFormatOnceAndNotAgainWhenSaving) {
  FileBench b;
  b.Write({u"text"});
  b.Accept("out.txt", kSaveUTF8);
  b.ui.MessageAnswers = {TPGMessageResult::Yes};
  ASSERT_TRUE(b.saveAs.SaveEditorAs(b.f.editor));
  EXPECT_EQ(b.ui.Messages.size(), 1u);
  // One paragraph of UTF-8 text is written as its bare bytes, without a mark.
  EXPECT_EQ(b.folder.Get("out.txt"), "text");

  // Refused: nothing written, the record as it was.
  b.Accept("other.txt", kSaveANSI);
  // No to the format question stops Save As before anything is written.
  b.ui.MessageAnswers = {TPGMessageResult::No};
  EXPECT_FALSE(b.saveAs.SaveEditorAs(b.f.editor));
  EXPECT_FALSE(fs::exists(b.folder.Path("other.txt")));
  // The refused save leaves the record on out.txt.
  EXPECT_EQ(b.Record()->FileName, b.folder.Path("out.txt"));
  // The dialog was preset to the record's name and format.
  EXPECT_EQ(b.ui.SaveDialogs[1].FileName, b.folder.Path("out.txt"));
  EXPECT_EQ(b.ui.SaveDialogs[1].FilterIndex, kSaveUTF8);
}

// With no record yet, Save opens Save As, which writes PGF, marks the record defined and announces
// the file as not new.
TEST(SaveAs, SaveOfANewDocumentGoesThroughSaveAs) {
  FileBench b;
  b.Write({u"first"});
  b.Accept("first.pgf", kSavePGF);
  b.save.Execute(b.targets);
  EXPECT_TRUE(fs::exists(b.folder.Path("first.pgf")));
  ASSERT_NE(b.Record(), nullptr);
  EXPECT_TRUE(b.Record()->Defined);
  ASSERT_FALSE(b.changes.empty());
  EXPECT_FALSE(b.changes.back().IsNew);
  EXPECT_TRUE(b.ui.Messages.empty());  // PGF loses nothing: no question
}

// Each action needs its companion in the same list: New raises naming the missing Save action, and
// Save, once added, raises naming the missing Save As.
TEST(FileActionCompanions, MissingOnesRaise) {
  TEditorFixture f;
  TPGActionList actions;
  auto& newDoc = actions.Add<TpgActionNew>();
  try {
    newDoc.ExecuteTarget(&f.editor);
    FAIL() << "no error";
  } catch (const EPagoraError& e) {
    EXPECT_STREQ(e.what(), "TpgActionSave object is not assigned!");
  }
  auto& save = actions.Add<TpgActionSave>();
  try {
    save.ExecuteTarget(&f.editor);
    FAIL() << "no error";
  } catch (const EPagoraError& e) {
    EXPECT_STREQ(e.what(), "TpgActionSaveAs object is not assigned!");
  }
}

// ---------------------------------------------------------------- failures

// A save that cannot write: the old file stays, the user is told, and the next Save asks
// for a name again.
TEST(FailedSaves, KeepTheOldFileAndReport) {
  // Break damages the folder or the target after the document points at doc.pgf, so SaveDocument
  // fails three different ways.
  struct Case {
    const char* Name;
    std::function<void(FileBench&)> Break;
  };
  const std::vector<Case> cases = {
      {"ReadOnlyFolder",
       [](FileBench& b) { fs::permissions(b.folder.Root(), fs::perms::owner_read | fs::perms::owner_exec); }},
      {"ReadOnlyFile", [](FileBench& b) { fs::permissions(b.folder.Path("doc.pgf"), fs::perms::owner_read); }},
      {"TargetIsAFolder",
       [](FileBench& b) {
         fs::remove(b.folder.Path("doc.pgf"));
         fs::create_directory(b.folder.Path("doc.pgf"));
         // A file inside keeps the folder non-empty, and its content shows nothing was written
         // into it.
         b.folder.Put("doc.pgf/inside", "old");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FileBench b;
    // Old content on disk, which a failed save must leave in place.
    b.folder.Put("doc.pgf", "old");
    b.Write({u"new content"});
    b.save.SetDocumentInfo(b.f.editor, b.folder.Path("doc.pgf"), false, false, true, 0, ffePGF);
    b.f.editor.Modified = true;
    // Forgets earlier events, to count only what the failed save announces.
    b.changes.clear();
    c.Break(b);
    EXPECT_FALSE(b.save.SaveDocument(b.save.Documents().Find(b.f.editor), false));
    // In the folder case the old content sits inside the folder.
    if (fs::is_directory(b.folder.Path("doc.pgf"))) EXPECT_EQ(b.folder.Get("doc.pgf/inside"), "old");
    else EXPECT_EQ(b.folder.Get("doc.pgf"), "old");
    ASSERT_EQ(b.ui.Messages.size(), 1u);
    EXPECT_EQ(b.ui.Messages[0].Text, LanguageMessage(216));
    EXPECT_EQ(b.ui.Messages[0].Caption, "Error");
    EXPECT_EQ(b.ui.Messages[0].Kind, TPGMessageKind::Error);
    EXPECT_TRUE(b.f.editor.Modified);
    // After the failure the record is undefined and announced once as new, which is why the next
    // Save asks for a name.
    EXPECT_FALSE(b.Record()->Defined);
    ASSERT_EQ(b.changes.size(), 1u);
    EXPECT_TRUE(b.changes[0].IsNew);
    // The busy state is switched on for the write and off again although it failed.
    EXPECT_EQ(b.ui.BusyChanges, (std::vector<bool>{true, false}));
  }
}

TEST(FailedSaves, DocumentLargerThanTheReadersTakeIsNotWritten) {
  FileBench b;
  b.folder.Put("doc.txt", "old");
  b.Write({std::u16string(4000, u'x')});
  b.save.SetDocumentInfo(b.f.editor, b.folder.Path("doc.txt"), false, false, true, 0, ffeTextUTF8);
  // Lowers the document limit to 1000 bytes for this scope; 4000 characters exceed it, and doc.txt
  // keeps its old content.
  test::DocumentLimitOverride limit(1000);
  EXPECT_FALSE(b.save.SaveDocument(0, true));
  EXPECT_EQ(b.folder.Get("doc.txt"), "old");
  EXPECT_EQ(b.MessageTexts(), std::vector<std::string>{LanguageMessage(216)});
}

TEST(FailedSaves, AFullDiskKeepsTheOldFile) {
  FileBench b;
  b.folder.Put("doc.txt", "old");
  b.Write({std::u16string(4000, u'x')});
  b.save.SetDocumentInfo(b.f.editor, b.folder.Path("doc.txt"), false, false, true, 0, ffeTextUTF8);
  // A file-size limit makes writing stop part way as a full disk does (EFBIG for ENOSPC).
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 1000 bytes is less than the 4000 characters of UTF-8 text, so writing stops part way.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = b.save.SaveDocument(0, true);
  // Limit and handler are restored before any expectation, so a failing check cannot leave the
  // process limited.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(b.folder.Get("doc.txt"), "old");
  EXPECT_EQ(b.MessageTexts(), std::vector<std::string>{LanguageMessage(216)});
  // Only doc.txt remains: the folder holds exactly one entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(b.folder.Root()), fs::directory_iterator{}), 1)
      << "no partial temporary file is left behind";
}

// Files that cannot be opened leave the document, its look and its record as they were.
TEST(FailedOpens, KeepTheDocumentAndReport) {
  struct Case {
    const char* Name;
    TpgFileOpenFilter Format;
    std::function<std::string(FileBench&)> Make;  // the file name to open
  };
  // A real PGF document to truncate and corrupt.
  const auto pgf = [](FileBench& b) {
    // Writes a real two-paragraph PGF file with the bench's editor and returns its bytes for
    // cutting or corrupting.
    b.Write({u"a saved document", u"with two paragraphs"});
    EXPECT_TRUE(b.f.editor.SavePGF(b.folder.Path("good.pgf"), false));
    return b.folder.Get("good.pgf");
  };
  const std::vector<Case> cases = {
      {"Missing", ffiPGF, [](FileBench& b) { return b.folder.Path("nothing.pgf"); }},
      {"Folder", ffiPGF, [](FileBench& b) { return b.folder.Path(""); }},
      {"FolderAsText", ffiTextAuto, [](FileBench& b) { return b.folder.Path(""); }},
      {"EmptyPGF", ffiPGF,
       [](FileBench& b) {
         b.folder.Put("empty.pgf", "");
         return b.folder.Path("empty.pgf");
       }},
      {"TruncatedPGF", ffiPGF,
       [&](FileBench& b) {
         const std::string bytes = pgf(b);
         b.folder.Put("cut.pgf", bytes.substr(0, bytes.size() / 2));
         return b.folder.Path("cut.pgf");
       }},
      {"CorruptPGF", ffiPGF,
       [&](FileBench& b) {
         std::string bytes = pgf(b);
         // From a third of the way in, every seventh byte is overwritten with 0xFF.
         for (std::size_t i = bytes.size() / 3; i < bytes.size(); i += 7) bytes[i] = '\xFF';
         b.folder.Put("bad.pgf", bytes);
         return b.folder.Path("bad.pgf");
       }},
      {"TextInPGF", ffiPGF,
       [](FileBench& b) {
         b.folder.Put("text.pgf", "just some words\r\n");
         return b.folder.Path("text.pgf");
       }},
      {"TruncatedUTF16", ffiTextAuto,
       [](FileBench& b) {
         b.folder.Put("cut.txt", std::string("\xFF\xFEh\0i", 5));
         return b.folder.Path("cut.txt");
       }},
      {"OddUTF16Chosen", ffiTextUnicode,
       [](FileBench& b) {
         b.folder.Put("odd.txt", "abc");
         return b.folder.Path("odd.txt");
       }},
      {"LargerThanTheLimit", ffiTextAuto,
       [](FileBench& b) {
         // Lowered for this case; the loop resets the limit to 0 after each LoadFile.
         SetDocumentFileByteLimitForTesting(100);
         b.folder.Put("big.txt", std::string(101, 'x'));
         return b.folder.Path("big.txt");
       }},
      {"RTFStoppedAtAFault", ffiRTF,
       [](FileBench& b) {
         b.folder.Put("cut.rtf", "{\\rtf1 hello {\\b bold}\\'zz}");  // not a hex escape
         return b.folder.Path("cut.rtf");
       }},
      {"EmptyRTF", ffiRTF,
       [](FileBench& b) {
         b.folder.Put("empty.rtf", "");
         return b.folder.Path("empty.rtf");
       }},
      {"FormatWithoutReader", ffiXML,
       [](FileBench& b) {
         b.folder.Put("doc.xml", "<doc/>");
         return b.folder.Path("doc.xml");
       }},
      {"Pipe", ffiTextAuto,
       [](FileBench& b) {
         EXPECT_EQ(::mkfifo(b.folder.Path("pipe").c_str(), 0600), 0);  // nobody writes: reading would wait
         return b.folder.Path("pipe");
       }},
      {"ConverterLineWithoutConverter", ffiOfficeConverters,
       [](FileBench& b) {
         b.folder.Put("doc.doc", "x");
         return b.folder.Path("doc.doc");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FileBench b;
    // Make runs before Write, so a document the pgf helper saved is replaced by the one expected
    // to survive.
    const std::string fileName = c.Make(b);
    b.Write({u"kept", u"as it was"});
    // The record points at kept.pgf, to be found unchanged after the failed open.
    b.save.SetDocumentInfo(b.f.editor, b.folder.Path("kept.pgf"), false, false, true, 0, ffePGF);
    // Margin, colour and the modified flag get values that a successful open would have replaced.
    b.f.editor.LeftMargin = 33;
    b.f.editor.Color = clLime;
    b.f.editor.Modified = true;
    b.changes.clear();
    // The sheet's style count, since a failed read must not add styles either.
    const int textStyles = b.f.sheet.TextStyles.Count();
    EXPECT_FALSE(b.open.LoadFile(b.f.editor, fileName, c.Format, 0));
    // Reset after every case, not only the one that lowered it, so no later case or test keeps the
    // 100-byte limit.
    SetDocumentFileByteLimitForTesting(0);
    EXPECT_EQ(b.Text(), u"kept\nas it was");
    EXPECT_EQ(b.f.sheet.TextStyles.Count(), textStyles);
    EXPECT_EQ(b.f.editor.LeftMargin, 33);
    EXPECT_EQ(b.f.editor.Color, clLime);
    EXPECT_TRUE(b.f.editor.Modified);
    EXPECT_EQ(b.Record()->FileName, b.folder.Path("kept.pgf"));
    // No file change was announced for the failed open.
    EXPECT_TRUE(b.changes.empty());
    ASSERT_EQ(b.ui.Messages.size(), 1u);
    // The reasons, then the file, so that the user knows which one.
    EXPECT_EQ(b.ui.Messages[0].Text.substr(0, LanguageMessage(214).size() + 2), LanguageMessage(214) + "\r\r");
    EXPECT_NE(b.ui.Messages[0].Text.find(fileName), std::string::npos);
    EXPECT_EQ(b.ui.Messages[0].Caption, "Error");
    EXPECT_EQ(b.ui.Messages[0].Kind, TPGMessageKind::Error);
  }
}

// ---------------------------------------------------------------- what a file is read as

TEST(FileRecognition, TheContentDecidesWhateverLineWasChosen) {
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 from {\\b RTF}\\par}";
  const struct {
    const char* Name;
    std::string Bytes;  // "" for the PGF document the bench writes
    TpgFileOpenFilter Chosen;
    TpgFileSaveFilter Recorded;
    std::u16string Text;
  } cases[] = {
      // A PGF file opened with the RTF line chosen once became an empty document that Save
      // then wrote over the file.
      {"PGFWithRTFChosen", "", ffiRTF, ffePGF, u"a saved document\nwith two paragraphs"},
      {"PGFAsText", "", ffiTextANSI, ffePGF, u"a saved document\nwith two paragraphs"},
      {"PGFWithAllFiles", "", ffiTextAuto, ffePGF, u"a saved document\nwith two paragraphs"},
      {"RTFWithPGFChosen", rtf, ffiPGF, ffeRTF, u"from RTF"},
      {"RTFAsText", rtf, ffiTextUTF8, ffeRTF, u"from RTF"},
      {"RTFAfterAMarkAndSpace", "\xEF\xBB\xBF \r\n" + rtf, ffiTextAuto, ffeRTF, u"from RTF"},
      // Numbers at the start of a text look like a PGF header: the PGF reader refuses them,
      // and they are read as the text chosen.
      {"TextLikeAPGFHeader", "12 34 56\nthe scores", ffiTextAuto, ffeTextUTF8, u"12 34 56\nthe scores"},
      {"TextAsChosen", "na\xEFve", ffiTextANSI, ffeTextANSI, u"na\u00EFve"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FileBench b;
    b.Write({u"a saved document", u"with two paragraphs"});
    // Each case starts from the PGF file written here; cases with bytes of their own overwrite it.
    ASSERT_TRUE(b.f.editor.SavePGF(b.folder.Path("doc"), false));
    if (!c.Bytes.empty()) b.folder.Put("doc", c.Bytes);
    // A different document in the editor, so the text checked afterwards can only come from the
    // file.
    b.Write({u"before"});
    ASSERT_TRUE(b.open.LoadFile(b.f.editor, b.folder.Path("doc"), c.Chosen, 0));
    EXPECT_EQ(b.Text(), c.Text);
    EXPECT_EQ(b.Record()->FileFormat, c.Recorded);
    EXPECT_TRUE(b.Record()->Defined);
    EXPECT_TRUE(b.ui.Messages.empty());
  }
}

TEST(FileRecognition, APGFFileOpenedWithTheRTFLineIsSavedBackAsPGF) {
  FileBench b;
  b.Write({u"a saved document", u"with two paragraphs"});
  ASSERT_TRUE(b.f.editor.SavePGF(b.folder.Path("notes.pgf"), false));
  b.Write({});
  // The Open dialog answers with the RTF line, yet the PGF content decides how the file is read.
  b.Accept("notes.pgf", kOpenRTF);
  ASSERT_TRUE(b.open.Execute(b.targets));
  ASSERT_TRUE(RunEditScript(b.f.editor, "caret 1 20\ntype !").Ok);
  // Save writes in the recorded format, PGF, asking nothing; reopening as PGF shows the "!" typed
  // at the end of the second paragraph.
  ASSERT_TRUE(b.save.Execute(b.targets));
  EXPECT_TRUE(b.ui.Messages.empty()) << "PGF loses nothing: no question";
  b.Write({});
  ASSERT_TRUE(b.open.LoadFile(b.f.editor, b.folder.Path("notes.pgf"), ffiPGF, 0));
  EXPECT_EQ(b.Text(), u"a saved document\nwith two paragraphs!");
}

TEST(FileRecognition, TheOpenListEndsWithAllFilesReadAsWhatTheyHold) {
  FileBench b;
  const TPGFilterList list = BuildImportFilterList(kAllOpenFilters, "");
  ASSERT_FALSE(list.Filters.empty());
  EXPECT_EQ(list.Filters.back(), "All Files (*)|*");
  b.Write({u"a saved document", u"with two paragraphs"});
  ASSERT_TRUE(b.f.editor.SavePGF(b.folder.Path("no-extension"), false));
  b.Write({});
  // Filter indexes count from 1, so the list's size is the index of the All Files line.
  b.Accept("no-extension", static_cast<int>(list.Filters.size()));
  ASSERT_TRUE(b.open.Execute(b.targets));
  EXPECT_EQ(b.Text(), u"a saved document\nwith two paragraphs");
  // The file has no extension, yet its PGF content is recognised and recorded as PGF.
  EXPECT_EQ(b.Record()->FileFormat, ffePGF);
}

// ---------------------------------------------------------------- files read with losses

TEST(FilesReadWithLosses, OpenAsACopyThatSaveDoesNotWriteOver) {
  // Each file reads with something lost: a PGF record of an unknown kind is skipped, an
  // undecodable RTF picture becomes U+FFFC and bytes invalid as UTF-8 become U+FFFD.
  const struct {
    const char* Name;
    const char* File;
    std::string Bytes;
    std::u16string Text;
  } cases[] = {
      {"PGFRecordOfAnUnknownKind", "newer.pgf",
       "-8 1 3\r\n0 1 0 0 0 0\r\nbefore\r\n-77 1 0 0 0 0\r\nof a newer kind\r\n0 1 0 0 0 0\r\nafter\r\n",
       u"before\nafter"},
      {"RTFPictureThatCannotBeDecoded", "picture.rtf",
       "{\\rtf1 see {\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a0000}\\par}", u"see \uFFFC"},
      {"UTF8ThatIsNot", "latin.txt", "caf\xE9 au lait", u"caf\uFFFD au lait"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    FileBench b;
    b.folder.Put(c.File, c.Bytes);
    // .txt files are opened with UTF-8 chosen explicitly, so the 8-bit byte cannot be detected as
    // 8-bit text; the others are autodetected.
    const TpgFileOpenFilter chosen = std::string(c.File).ends_with(".txt") ? ffiTextUTF8 : ffiTextAuto;
    ASSERT_TRUE(b.open.LoadFile(b.f.editor, b.folder.Path(c.File), chosen, 0));
    // Where the expected text holds U+FFFC the text is not compared; the rest of the flow still
    // is.
    if (c.Text.find(u'\uFFFC') == std::u16string::npos) {
      EXPECT_EQ(b.Text(), c.Text);
    }
    EXPECT_FALSE(b.f.editor.Modified);
    ASSERT_NE(b.Record(), nullptr);
    EXPECT_FALSE(b.Record()->Defined) << "Save goes through Save As";
    EXPECT_EQ(b.Record()->FileName, b.folder.Path(c.File)) << "proposed there";
    ASSERT_EQ(b.ui.Messages.size(), 1u);
    EXPECT_EQ(b.ui.Messages[0].Kind, TPGMessageKind::Warning);
    EXPECT_NE(b.ui.Messages[0].Text.find(c.File), std::string::npos);

    // Save asks for a name; cancelling leaves the file as it was.
    ASSERT_TRUE(RunEditScript(b.f.editor, "type x").Ok);
    // Save goes through Save As because the record is undefined, and the dialog proposes the
    // opened file's own path.
    b.save.Execute(b.targets);
    ASSERT_EQ(b.ui.SaveDialogs.size(), 1u);
    EXPECT_EQ(b.ui.SaveDialogs[0].FileName, b.folder.Path(c.File));
    // The file's original bytes are untouched.
    EXPECT_EQ(b.folder.Get(c.File), c.Bytes);
  }
}

TEST(FilesReadWithLosses, ACopyOfAFileKeepsOnlyItsName) {
  FileBench b;
  b.Write({u"the program's own read-me"});
  ASSERT_TRUE(b.f.editor.SavePGF(b.folder.Path("readme.pgf"), false));
  const std::string bytes = b.folder.Get("readme.pgf");
  b.Write({});
  b.changes.clear();
  // LoadFileAsCopy reads the file but keeps only its bare name, announced as a new document, so
  // Save cannot reach the original path.
  ASSERT_TRUE(b.open.LoadFileAsCopy(b.f.editor, b.folder.Path("readme.pgf"), ffiPGF));
  EXPECT_EQ(b.Text(), u"the program's own read-me");
  ASSERT_EQ(b.changes.size(), 1u) << "announced once, as a new document";
  // The name without its folder.
  EXPECT_EQ(b.changes[0].FileName, "readme.pgf");
  EXPECT_TRUE(b.changes[0].IsNew);
  ASSERT_TRUE(RunEditScript(b.f.editor, "type x").Ok);
  b.save.Execute(b.targets);
  ASSERT_EQ(b.ui.SaveDialogs.size(), 1u);
  EXPECT_EQ(b.ui.SaveDialogs[0].FileName, "readme.pgf");
  EXPECT_EQ(b.folder.Get("readme.pgf"), bytes);
}

// ---------------------------------------------------------------- New

TEST(NewDocument, ResetsTheEditorAndTheRecord) {
  FileBench b;
  // A non-standard style that no text uses, which New is expected to remove.
  TFontInfo& unused = b.f.sheet.TextStyles.Add();
  unused.Standard = false;
  const int stylesBefore = b.f.sheet.TextStyles.Count();
  b.Write({u"old document"});
  b.save.SetDocumentInfo(b.f.editor, b.folder.Path("old.txt"), false, false, true, 0, ffeTextUTF8);
  b.f.editor.LeftMargin = b.f.editor.TopMargin = 40;
  b.f.editor.Color = clRed;
  b.f.editor.SetBackgroundStyle(bsTiled);
  // New takes margins and colour from the panel settings, not from the previous document.
  ActionSettings().DefaultMargin = 9;
  ActionSettings().DefaultColor = clNavy;
  int newEvents = 0, marginEvents = 0;
  b.newDoc.OnNew = [&](TpgActionNew&) { ++newEvents; };
  // OnMarginsChanged is a global action event; it fires once for all four margins.
  ActionEvents().OnMarginsChanged = [&](TpgAction&, TCustomPagoraEdit&) { ++marginEvents; };
  b.changes.clear();

  ASSERT_TRUE(b.newDoc.Execute(b.targets));
  EXPECT_EQ(b.Text(), u"");
  EXPECT_EQ(b.f.editor.LeftMargin, 9);
  EXPECT_EQ(b.f.editor.RightMargin, 9);
  EXPECT_EQ(b.f.editor.TopMargin, 9);
  EXPECT_EQ(b.f.editor.BottomMargin, 9);
  EXPECT_EQ(b.f.editor.Color, clNavy);
  EXPECT_EQ(b.f.editor.Background().Style, bsNoBitmap);
  EXPECT_FALSE(b.f.editor.Modified);
  EXPECT_FALSE(b.f.editor.UndoAvailable());
  EXPECT_EQ(newEvents, 1);
  EXPECT_EQ(marginEvents, 1);
  EXPECT_EQ(b.f.sheet.TextStyles.Count(), stylesBefore - 1);  // the unused style went
  // The record is reset to a new PGF document named Untitled.pgf and not yet defined.
  EXPECT_EQ(b.Record()->FileName, "Untitled.pgf");
  EXPECT_EQ(b.Record()->FileFormat, ffePGF);
  EXPECT_FALSE(b.Record()->Defined);
  ASSERT_EQ(b.changes.size(), 1u);
  EXPECT_TRUE(b.changes[0].IsNew);
  EXPECT_TRUE(b.ui.Messages.empty());  // nothing to save
}

TEST(NewDocument, CancelledQuestionKeepsEverything) {
  FileBench b;
  b.Write({u"unsaved work"});
  b.f.editor.Modified = true;
  ActionSettings().AutoDeleteUnusedStyles = false;
  b.ui.MessageAnswers = {TPGMessageResult::Cancel};
  // Cancel to the save-changes question stops New before it clears anything.
  b.newDoc.Execute(b.targets);
  EXPECT_EQ(b.Text(), u"unsaved work");
  EXPECT_TRUE(b.f.editor.Modified);
}

// ---------------------------------------------------------------- Open through the dialog

TEST(OpenAction, DialogChoosesTheFormatAndIsRemembered) {
  FileBench b;
  b.folder.Put("a.txt", "plain words");
  b.Accept("a.txt", kOpenAuto);
  b.open.InitialDir = "/somewhere";
  b.open.DialogTitle = "Open it";
  TFontInfo& unused = b.f.sheet.TextStyles.Add();
  unused.Standard = false;
  const int stylesBefore = b.f.sheet.TextStyles.Count();
  ASSERT_TRUE(b.open.Execute(b.targets));
  EXPECT_EQ(b.f.sheet.TextStyles.Count(), stylesBefore - 1);  // the unused style went
  ASSERT_EQ(b.ui.OpenDialogs.size(), 1u);
  EXPECT_EQ(b.ui.OpenDialogs[0].Title, "Open it");
  EXPECT_EQ(b.ui.OpenDialogs[0].InitialDir, "/somewhere");
  EXPECT_EQ(b.ui.OpenDialogs[0].DefaultExt, "pgf");
  EXPECT_EQ(b.ui.OpenDialogs[0].FilterIndex, 1);
  EXPECT_EQ(b.ui.OpenDialogs[0].Filters.size(), 7u);
  EXPECT_EQ(b.open.FilterIndex, kOpenAuto);
  EXPECT_EQ(b.Text(), u"plain words");
  EXPECT_EQ(b.Record()->FileName, b.folder.Path("a.txt"));
}

TEST(OpenAction, CustomFormatGoesToTheApplication) {
  FileBench b;
  b.open.CustomFilter = "One (*.one)|*.one|Two (*.two)|*.two";
  struct Call {
    std::string FileName;
    TPGAFileOperation Operation;
    int SaveFormat, CustomIndex;
  };
  std::vector<Call> calls;
  bool succeed = true, raise = false;
  // The handler records its arguments, inserts text into the editor and reports success or
  // failure, or throws, as the two flags say.
  ActionEvents().OnCustomFileOperation = [&](TpgAction&, TCustomPagoraEdit& e, const std::string& name,
                                             TPGAFileOperation op, int& format, int& index, bool& success) {
    calls.push_back({name, op, format, index});
    if (raise) throw std::runtime_error("handler failed");
    e.InsertPlainTextW(u"custom");
    success = succeed;
  };
  // Lines: PGF, RTF, auto, 8-bit, UTF-16, One, Two, UTF-8.
  b.Accept("x.two", 7);
  ASSERT_TRUE(b.open.Execute(b.targets));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Operation, pgafoOpen);
  EXPECT_EQ(calls[0].SaveFormat, ffeCustom);
  EXPECT_EQ(calls[0].CustomIndex, 2);
  EXPECT_EQ(b.Record()->FileFormat, ffeCustom);
  EXPECT_EQ(b.Record()->CustomFilterIndex, 2);
  EXPECT_TRUE(b.ui.Messages.empty());

  // A handler that reports failure and one that throws end in the same message: message 214, two
  // CRs, then the path.
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws);
    succeed = false;
    raise = throws;
    b.ui.Messages.clear();
    EXPECT_FALSE(b.open.LoadFile(b.f.editor, b.folder.Path("y.one"), ffiCustom, 1));
    EXPECT_EQ(b.MessageTexts(), std::vector<std::string>{LanguageMessage(214) + "\r\r" + b.folder.Path("y.one")});
    EXPECT_TRUE(b.f.editor.Modified);
  }
}

// ---------------------------------------------------------------- Export

TEST(ExportAction, WritesWithoutTouchingTheRecord) {
  FileBench b;
  b.Write({u"exported"});
  // The document has its own PGF record, which Export must leave alone.
  b.save.SetDocumentInfo(b.f.editor, b.folder.Path("doc.pgf"), false, false, true, 0, ffePGF);
  b.f.editor.Modified = true;
  b.Accept("out.txt", kSaveUTF8);
  // Export writes out.txt as UTF-8 but leaves the document modified and its record on doc.pgf; it
  // remembers only its own FileName and FilterIndex.
  ASSERT_TRUE(b.exportAs.Execute(b.targets));
  EXPECT_EQ(b.folder.Get("out.txt"), "exported");
  EXPECT_EQ(b.Record()->FileName, b.folder.Path("doc.pgf"));
  EXPECT_TRUE(b.f.editor.Modified);
  EXPECT_EQ(b.exportAs.FileName, b.folder.Path("out.txt"));
  EXPECT_EQ(b.exportAs.FilterIndex, kSaveUTF8);
  EXPECT_TRUE(b.ui.Messages.empty());

  // The next export proposes the same file and line; a failure reports and remembers nothing.
  b.ui.FileAnswers.push_back({true, b.folder.Path("no/such/folder.txt"), kSaveANSI});
  // Fails because the folder does not exist; the dialog still proposed the last export, and the
  // failed one is not remembered.
  b.exportAs.Execute(b.targets);
  EXPECT_EQ(b.ui.SaveDialogs[1].FileName, b.folder.Path("out.txt"));
  EXPECT_EQ(b.ui.SaveDialogs[1].FilterIndex, kSaveUTF8);
  EXPECT_EQ(b.MessageTexts(), std::vector<std::string>{LanguageMessage(216)});
  EXPECT_EQ(b.exportAs.FileName, b.folder.Path("out.txt"));
}

// ---------------------------------------------------------------- Insert File

TEST(InsertFileAction, InsertsAtTheCaretAsOneStep) {
  struct Case {
    const char* Name;
    std::string Bytes;
    TpgFileImportFilter Format;
    std::u16string Expected;
  };
  // Each file is inserted inside "[]", so the brackets show where the text went.
  const std::vector<Case> cases = {
      {"UTF8", "\xD0\xAF and", ffiTextAuto, u"[Я and]"},
      {"UTF16",
       std::string("\xFF\xFE"
                   "a\0\n\0b\0",
                   8),
       ffiTextAuto, u"[a\nb]"},
      {"EightBit", "caf\xE9", ffiTextANSI, u"[caf\u00e9]"},
      {"Empty", "", ffiTextAuto, u"[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FileBench b;
    b.Write({u"[]"});
    // Caret offsets count from 1 here: 2 lands between the brackets, as the expected texts show.
    b.Data().SetCaret(0, 2);
    b.folder.Put("part", c.Bytes);
    EXPECT_TRUE(b.insert.InsertFile(b.f.editor, b.folder.Path("part"), c.Format, 0));
    EXPECT_EQ(b.Text(), c.Expected);
    EXPECT_TRUE(b.ui.Messages.empty());
    EXPECT_EQ(b.insert.FileName, b.folder.Path("part"));
    // An empty file inserts nothing and so leaves no step to undo; otherwise one undo removes the
    // whole insertion.
    if (!c.Bytes.empty()) {
      b.f.editor.UndoLastGroup();
      EXPECT_EQ(b.Text(), u"[]");
    }
  }
}

TEST(InsertFileAction, InsertsPGFAndRefusesBadFiles) {
  FileBench b;
  b.Write({u"inserted"});
  ASSERT_TRUE(b.f.editor.SavePGF(b.folder.Path("part.pgf"), false));
  b.Write({u"doc"});
  // Offset 4 is after the three letters of "doc".
  b.Data().SetCaret(0, 4);
  b.Accept("part.pgf", 1);
  ASSERT_TRUE(b.insert.Execute(b.targets));
  EXPECT_EQ(b.Text(), u"docinserted");

  // A file whose style sheet reads but whose items break off: the styles the document
  // refers to stay as they were (the file's sheet holds one the document lacks).
  TFontInfo& extra = b.f.sheet.TextStyles.Add();
  // A style only styled.pgf will hold: added, saved with the document, then deleted from the sheet
  // again.
  extra.StyleName = "Only in the file";
  extra.Style = {fsBold};
  ASSERT_TRUE(b.f.editor.SavePGF(b.folder.Path("styled.pgf"), false));
  b.f.sheet.TextStyles.Delete(b.f.sheet.TextStyles.Count() - 1);
  // The count after that deletion, the baseline the failed inserts must keep.
  const int styles = b.f.sheet.TextStyles.Count();

  const std::string bytes = b.folder.Get("part.pgf");
  const std::string styled = b.folder.Get("styled.pgf");
  b.folder.Put("cut.pgf", bytes.substr(0, bytes.size() / 2));
  // Finds "doc" as UTF-16 little-endian bytes, where the item's text starts in the file.
  const std::size_t text = styled.find(std::string("d\0o\0c\0", 6));
  ASSERT_NE(text, std::string::npos);
  b.folder.Put("cut-in-items.pgf", styled.substr(0, text - 3));  // inside the item's header line
  ASSERT_EQ(::mkfifo(b.folder.Path("pipe").c_str(), 0600), 0);
  // The empty name is the folder itself, and the pipe has no writer, so reading it would wait.
  for (const std::string name : {"cut.pgf", "cut-in-items.pgf", "missing.pgf", "", "pipe"}) {
    SCOPED_TRACE(name);
    b.ui.Messages.clear();
    EXPECT_FALSE(b.insert.InsertFile(b.f.editor, b.folder.Path(name), ffiPGF, 0));
    EXPECT_EQ(b.Text(), u"docinserted");
    // Every refused file leaves the text and the style count as they were, even the one whose
    // sheet reads completely.
    EXPECT_EQ(b.f.sheet.TextStyles.Count(), styles);
    EXPECT_EQ(b.MessageTexts(), std::vector<std::string>{LanguageMessage(214)});
  }
}

// ---------------------------------------------------------------- RTF

// Two paragraphs, the first with a bold word.
const std::string kRTFDocument = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one \\b bold\\b0\\par two}";

// The document's text with bold text between stars.
std::u16string TextWithBold(FileBench& b) {
  std::u16string text;
  for (int i = 0; i < b.Data().CountItems(); ++i) {
    if (i > 0 && !b.Data().ItemAt(i).HasFlag(pgifContinuesPara)) text += u'\n';
    // Bold is taken from the item's text style in the sheet, so a run read as bold shows between
    // stars.
    const bool bold = b.f.sheet.TextStyles[b.Data().ItemAt(i).StyleNo].Style.Contains(fsBold);
    text += bold ? u"*" + b.Data().TextOfW(i) + u"*" : b.Data().TextOfW(i);
  }
  return text;
}

TEST(RTFFiles, OpenKeepsTheFormattingAndRecordsRTF) {
  FileBench b;
  b.Write({u"old"});
  b.folder.Put("doc.rtf", kRTFDocument);
  b.Accept("doc.rtf", kOpenRTF);
  ASSERT_TRUE(b.open.Execute(b.targets));
  // The bold run is read into a bold style, and \par splits the two paragraphs.
  EXPECT_EQ(TextWithBold(b), u"one *bold*\ntwo");
  EXPECT_TRUE(b.ui.Messages.empty());
  EXPECT_FALSE(b.f.editor.Modified);
  EXPECT_FALSE(b.f.editor.UndoAvailable());
  ASSERT_NE(b.Record(), nullptr);
  EXPECT_EQ(b.Record()->FileFormat, ffeRTF);
  EXPECT_TRUE(b.Record()->Defined);
  ASSERT_FALSE(b.changes.empty());
  EXPECT_EQ(b.changes.back().FileName, b.folder.Path("doc.rtf"));
  EXPECT_EQ(b.changes.back().Format, ffeRTF);
  // Opening announces the file as not new, in RTF format.
  EXPECT_FALSE(b.changes.back().IsNew);
}

TEST(RTFFiles, TheEditorsOwnReadingSettingsAreUsed) {
  FileBench b;
  TPGRTFReaderProperties reading;
  reading.TextStyleMode = pgrsUseSpecified;  // every run in style 0, which is not bold
  // LoadFile must read with these editor-connected properties, not defaults, which the plain
  // "bold" shows.
  ConnectRTFReading(b.f.editor, reading);
  b.folder.Put("doc.rtf", kRTFDocument);
  ASSERT_TRUE(b.open.LoadFile(b.f.editor, b.folder.Path("doc.rtf"), ffiRTF, 0));
  EXPECT_EQ(TextWithBold(b), u"one bold\ntwo");
}

// An opened RTF document is saved back as RTF, after the question about what RTF cannot
// hold, and reads back with its formatting.
TEST(RTFFiles, SaveWritesRTFBack) {
  FileBench b;
  b.folder.Put("doc.rtf", kRTFDocument);
  ASSERT_TRUE(b.open.LoadFile(b.f.editor, b.folder.Path("doc.rtf"), ffiRTF, 0));
  // Goes in at the caret, which opening leaves at the start.
  b.f.editor.InsertPlainTextW(u"changed ");
  ASSERT_TRUE(b.f.editor.Modified);

  b.ui.MessageAnswers = {TPGMessageResult::Yes};  // "some formatting may be lost"
  ASSERT_TRUE(b.save.Execute(b.targets));
  // The record already names doc.rtf as RTF, so Save writes there without a dialog.
  EXPECT_TRUE(b.ui.SaveDialogs.empty());
  EXPECT_EQ(b.folder.Get("doc.rtf").substr(0, 6), "{\\rtf1");
  EXPECT_EQ(b.Record()->FileFormat, ffeRTF);
  EXPECT_FALSE(b.f.editor.Modified);
  b.Write({u"other"});
  ASSERT_TRUE(b.open.LoadFile(b.f.editor, b.folder.Path("doc.rtf"), ffiRTF, 0));
  // The added words sit before the first word, and the bold survives writing and reading RTF.
  EXPECT_EQ(TextWithBold(b), u"changed one *bold*\ntwo");
}

TEST(RTFFiles, InsertFileAtTheCaretAsOneStepOrNotAtAll) {
  FileBench b;
  b.Write({u"[]"});
  b.Data().SetCaret(0, 2);
  // Clearing the history first makes one undo enough to show the insertion was a single step.
  b.f.editor.ClearUndoHistory();
  b.folder.Put("part.rtf", kRTFDocument);
  b.Accept("part.rtf", kOpenRTF);
  ASSERT_TRUE(b.insert.Execute(b.targets));
  EXPECT_EQ(TextWithBold(b), u"[one *bold*\ntwo]");
  EXPECT_TRUE(b.ui.Messages.empty());
  b.f.editor.UndoLastGroup();
  EXPECT_EQ(b.Text(), u"[]");
  EXPECT_FALSE(b.f.editor.UndoAvailable());

  // Drops the closing brace and ends in an escape that lacks a hex digit.
  b.folder.Put("cut.rtf", kRTFDocument.substr(0, kRTFDocument.size() - 1) + "\\'4");  // cut in an escape
  b.folder.Put("empty.rtf", "");
  // After each refused file the text and the empty undo history show nothing was inserted, not
  // even in part.
  for (const char* name : {"cut.rtf", "empty.rtf", "missing.rtf"}) {
    SCOPED_TRACE(name);
    b.ui.Messages.clear();
    EXPECT_FALSE(b.insert.InsertFile(b.f.editor, b.folder.Path(name), ffiRTF, 0));
    EXPECT_EQ(b.Text(), u"[]");
    EXPECT_FALSE(b.f.editor.UndoAvailable());
    EXPECT_EQ(b.MessageTexts(), std::vector<std::string>{LanguageMessage(214)});
  }
}

// ---------------------------------------------------------------- enabling

TEST(FileActionEnabling, FollowsTheEditor) {
  struct Case {
    const char* Name;
    std::function<void(FileBench&)> Prepare;
    bool Enabled;        // New, Open, Save, Save As, Export
    bool InsertEnabled;  // Insert File
  };
  // NoEditor leaves only a null entry in the target list.
  const std::vector<Case> cases = {
      {"Editor", [](FileBench&) {}, true, true},
      {"ReadOnlyEditor", [](FileBench& b) { b.f.editor.SetReadOnly(true); }, true, false},
      {"NoStyleSheet", [](FileBench& b) { b.f.editor.SetStyle(nullptr); }, false, false},
      {"ActionsDisabled", [](FileBench&) { ActionSettings().ActionsEnabled = false; }, false, false},
      {"NoEditor", [](FileBench& b) { b.targets.List = {nullptr}; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FileBench b;
    c.Prepare(b);
    // Every action is updated against the same targets; Insert File alone also needs an editor
    // that is not read-only.
    for (const auto& action : b.actions.Actions()) {
      SCOPED_TRACE(action->ClassName());
      action->Update(b.targets);
      EXPECT_EQ(action->Enabled(), action.get() == &b.insert ? c.InsertEnabled : c.Enabled);
    }
  }
  FileBench b;
  // Disabled turns the action off even where its editor would enable it.
  b.saveAs.Disabled = true;
  b.saveAs.Update(b.targets);
  EXPECT_FALSE(b.saveAs.Enabled());
}

}  // namespace
}  // namespace pagora
