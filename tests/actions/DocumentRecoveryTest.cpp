// Recovery records: what one run writes and the next one recovers after a crash, records of
// live runs kept back, damaged records refused safely, and failures that never stop editing.
#include "actions/DocumentRecovery.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editing/EditingTestSupport.h"
#include "model/PGFFormat.h"
#include "platform/DocumentFileLimit.h"

namespace pagora {
namespace {

namespace fs = std::filesystem;

// Reads a record in binary mode, so its bytes come back exactly as written.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncates first, so each damaged case fully replaces the bytes the previous case wrote to the
// same path.
void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Only direct entries ending in .pgrecovery count; a folder not created yet yields no files
// instead of an exception from directory_iterator.
std::vector<fs::path> RecordFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".pgrecovery") files.push_back(entry.path());
  return files;
}

// A private temporary folder; the recovery folder lies below it so that its creation is tested.
class DocumentRecoveryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp fills in the X's and creates the folder for this test alone.
    char pattern[] = "/tmp/pagora-recovery-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    // Three levels that do not exist yet: the recovery code has to create them, and one test
    // checks the permissions it gives the last.
    folder = root / "state" / "pagora" / "recovery";
  }
  // Removes everything, records left behind on purpose included.
  void TearDown() override { fs::remove_all(root); }

  // An editor with unsaved changes in two paragraphs and a style of its own in the sheet.
  static void MakeEditedDocument(test::TEditorFixture& f) {
    f.Load({"0:Plain text |1:bold", "p1:2:Unicode"});
    test::CaretAtChar(f.Data(), 16);  // after "U"
    // Typed in the Unicode style, so the record must carry UTF-16 text, which Contents later
    // compares byte for byte.
    f.editor.SetActiveTextStyle(test::kUnicode);
    f.editor.InsertPlainTextW(u"\u041A\u0438\u0457\u0432");
    // A change in the style sheet, which recovery has to bring back together with the text.
    f.sheet.TextStyles[test::kBold].FontName = "Recovered Face";
    // Set explicitly because Save writes a record only while the document is modified.
    f.editor.Modified = true;
  }

  // The document described, with the exact bytes of every item's text.
  static std::string Contents(test::TEditorFixture& f) {
    std::string out = f.Describe();
    // Describe can hide how characters are stored, so each item's raw text is appended in hex.
    for (int i = 0; i < f.editor.PGData().CountItems(); ++i) out += "\n" + EncodeHex(f.editor.PGData().TextOf(i));
    return out;
  }

  fs::path root, folder;
};

TEST_F(DocumentRecoveryTest, RecordOfAnEndedRunIsRecoveredWithItsStylesAndMarkedModified) {
  struct Case {
    const char* name;
    bool hasFile;  // a new document was never saved
  };
  // Once with the path of a saved file and once with an empty name, as a new document has.
  for (const Case c : {Case{"saved before", true}, Case{"never saved", false}}) {
    SCOPED_TRACE(c.name);
    const fs::path own = root / "letter.pgf";
    // A file for the document itself, which writing a record must leave alone.
    WriteAll(own, "the document's own file");
    const std::string fileName = c.hasFile ? own.string() : std::string();
    std::string expected;
    {
      test::TEditorFixture before;
      MakeEditedDocument(before);
      expected = Contents(before);
      ASSERT_NE(expected.find("1A04380457043204"), std::string::npos) << expected;  // UTF-16 survived typing
      // Destroyed at the end of the block without Discard, so the record stays as a crashed run
      // would leave it.
      TPGDocumentRecovery crashed(folder.string());
      ASSERT_TRUE(crashed.Save(crashed.NewDocumentId(), before.editor, fileName)) << crashed.LastError();
    }  // the run ends without discarding, as a crash leaves it
    EXPECT_EQ(ReadAll(own), "the document's own file");
    // The created recovery folder carries owner read, write and execute and nothing for group or
    // others.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    // A new object over the same folder acts as the next run.
    TPGDocumentRecovery next(folder.string());
    const std::vector<TPGRecoveryRecord> pending = next.Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_FALSE(pending[0].Damaged()) << pending[0].Problem;
    EXPECT_EQ(pending[0].FileName, fileName);
    EXPECT_GT(pending[0].SavedAt, 0);

    test::TEditorFixture after;
    // The fresh fixture lacks the font, so finding it after Recover shows it came from the record.
    ASSERT_NE(after.sheet.TextStyles[test::kBold].FontName, "Recovered Face");
    // The recovered document gets an id of this run; its record is then kept under that id until
    // Discard removes it.
    const std::string id = next.NewDocumentId();
    std::string error;
    ASSERT_TRUE(next.Recover(pending[0], after.editor, id, &error)) << error;
    EXPECT_EQ(Contents(after), expected);
    // Recovered changes are not in any file, so the editor counts as modified.
    EXPECT_TRUE(after.editor.Modified);
    EXPECT_EQ(after.sheet.TextStyles[test::kBold].FontName, "Recovered Face");
    // Not offered again, neither to this run nor to another while this one lives...
    EXPECT_TRUE(next.Pending().empty());
    EXPECT_TRUE(TPGDocumentRecovery(folder.string()).Pending().empty());
    // ...but kept until this run saves or closes the document.
    EXPECT_EQ(RecordFiles(folder).size(), 1u);
    next.Discard(id);
    EXPECT_TRUE(RecordFiles(folder).empty());
  }
}

TEST_F(DocumentRecoveryTest, RecordsOfALiveRunAreNotOffered) {
  test::TEditorFixture f;
  MakeEditedDocument(f);
  // Held by pointer so the run can be ended in the middle of the test with reset.
  auto running = std::make_unique<TPGDocumentRecovery>(folder.string());
  ASSERT_TRUE(running->Save(running->NewDocumentId(), f.editor, ""));
  TPGDocumentRecovery other(folder.string());
  EXPECT_TRUE(other.Pending().empty());
  EXPECT_TRUE(running->Pending().empty());  // nor its own
  // Ending the run turns its record into one another run is offered.
  running.reset();
  EXPECT_EQ(other.Pending().size(), 1u);
}

TEST_F(DocumentRecoveryTest, SavedOrUnmodifiedDocumentsLeaveNoRecord) {
  test::TEditorFixture f;
  MakeEditedDocument(f);
  TPGDocumentRecovery recovery(folder.string());
  const std::string id = recovery.NewDocumentId();
  ASSERT_TRUE(recovery.Save(id, f.editor, ""));
  ASSERT_EQ(RecordFiles(folder).size(), 1u);
  recovery.Discard(id);  // saved or closed normally
  EXPECT_TRUE(RecordFiles(folder).empty());

  // A record again, for a document that is then saved by other means.
  ASSERT_TRUE(recovery.Save(id, f.editor, ""));
  f.editor.Modified = false;  // saved meanwhile by other means
  // Saving an unmodified document succeeds and removes the record written earlier under the same
  // id.
  EXPECT_TRUE(recovery.Save(id, f.editor, ""));
  EXPECT_TRUE(RecordFiles(folder).empty());
}

// A bare TCustomPGData has no editor; the record still takes the settings' style sheet, as the
// font checked after recovery shows.
TEST_F(DocumentRecoveryTest, ADocumentWithoutEditorIsRecordedWithItsStyles) {
  test::TEditorFixture source;  // for its style sheet
  source.sheet.TextStyles[test::kBold].FontName = "Recovered Face";
  TPGDocumentSettings settings;
  settings.Style = &source.sheet;
  // Copied before the save, to compare with the settings afterwards.
  const TPGFOptions ownOptions = settings.PGFOptions;
  {
    TCustomPGData document(&settings);
    TPGDocumentRecovery crashed(folder.string());
    EXPECT_TRUE(crashed.Save("empty", document, ""));  // nothing to lose: no record
    EXPECT_TRUE(RecordFiles(folder).empty());
    // Two items in the plain and bold styles; after recovery they describe as "0:plain" and
    // "1:bold".
    document.AppendText8("plain", test::kPlain, 0);
    document.AppendText8("bold", test::kBold, 0);
    ASSERT_TRUE(crashed.Save("doc", document, "/a/b.pgf"));
    EXPECT_EQ(settings.PGFOptions, ownOptions);  // lent for the save only
  }
  TPGDocumentRecovery next(folder.string());
  const std::vector<TPGRecoveryRecord> pending = next.Pending();
  ASSERT_EQ(pending.size(), 1u);
  test::TEditorFixture after;
  // Recover's error argument can be left out, as here.
  ASSERT_TRUE(next.Recover(pending[0], after.editor, "1"));
  EXPECT_EQ(after.Describe(), "0:plain\n1:bold");
  EXPECT_EQ(after.sheet.TextStyles[test::kBold].FontName, "Recovered Face");
}

TEST_F(DocumentRecoveryTest, SaveAllWritesTrackedEditorsWithChanges) {
  test::TEditorFixture edited, clean;
  MakeEditedDocument(edited);
  clean.Load({"0:unchanged"});
  auto gone = std::make_unique<test::TEditorFixture>();
  MakeEditedDocument(*gone);
  {
    TPGDocumentRecovery recovery(folder.string());
    recovery.Track("edited", edited.editor, "/somewhere/edited.pgf");
    recovery.Track("clean", clean.editor, "");
    // gone is tracked and then destroyed before SaveAll, which must neither write nor fail for it.
    recovery.Track("gone", gone->editor, "");
    recovery.Track("untracked", edited.editor, "");
    recovery.Untrack("untracked");
    gone.reset();
    // The result is 0 when nothing fails; the later test with one oversized document gets 1.
    EXPECT_EQ(recovery.SaveAll(), 0);
    // Only the modified tracked editor leaves a record: clean is unchanged and untracked was
    // removed from tracking.
    EXPECT_EQ(RecordFiles(folder).size(), 1u);
  }
  const std::vector<TPGRecoveryRecord> pending = TPGDocumentRecovery(folder.string()).Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].FileName, "/somewhere/edited.pgf");
}

TEST_F(DocumentRecoveryTest, AFolderThatCannotBeWrittenIsReportedOnceAndEditingGoesOn) {
  // A file where a folder should be: refused even to the superuser.
  fs::create_directories(root / "state");
  // A plain file where the pagora folder should be makes creating the recovery folder fail whoever
  // runs the test.
  WriteAll(root / "state" / "pagora", "not a folder");
  test::TEditorFixture f;
  MakeEditedDocument(f);
  TPGDocumentRecovery recovery(folder.string());
  std::vector<std::string> reports;
  // Every report lands here, so their number can be counted.
  recovery.OnError = [&](const std::string& message) { reports.push_back(message); };
  const std::string id = recovery.NewDocumentId();
  EXPECT_FALSE(recovery.Save(id, f.editor, ""));
  // The same failure a second time is not reported again.
  EXPECT_FALSE(recovery.Save(id, f.editor, ""));
  EXPECT_EQ(recovery.SaveAll(), 0);  // nothing tracked
  ASSERT_EQ(reports.size(), 1u);
  // The report names the path that failed.
  EXPECT_NE(reports[0].find("pagora"), std::string::npos) << reports[0];
  EXPECT_FALSE(recovery.LastError().empty());
  // Editing goes on untouched: still modified and still accepting text.
  EXPECT_TRUE(f.editor.Modified);
  EXPECT_TRUE(f.editor.InsertPlainText("still typing"));

  // Once it works again, a new failure is news again.
  fs::remove(root / "state" / "pagora");
  // With the file gone the folders can be created, the save succeeds and LastError is cleared.
  EXPECT_TRUE(recovery.Save(id, f.editor, ""));
  EXPECT_TRUE(recovery.LastError().empty());
  // Moving the folder aside and putting a file in its place makes the next save fail anew, and
  // that failure counts as a second report.
  fs::rename(folder, root / "moved");
  WriteAll(folder, "not a folder");
  EXPECT_FALSE(recovery.Save(id, f.editor, ""));
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(DocumentRecoveryTest, ADocumentThatAlwaysFailsIsReportedOnceBesideOthersThatSucceed) {
  // Resets the limit to 0 on every way out of the test, a failed ASSERT included, so later tests
  // are not held to 64 KiB.
  struct LimitGuard {
    ~LimitGuard() { SetDocumentFileByteLimitForTesting(0); }
  } restore;
  SetDocumentFileByteLimitForTesting(64 * 1024);
  test::TEditorFixture small, large;
  MakeEditedDocument(small);
  // 100 KiB of text, past the 64 KiB limit, so this document can never be saved.
  large.Load({"0:" + std::string(100 * 1024, 'x')});
  large.editor.Modified = true;
  TPGDocumentRecovery recovery(folder.string());
  int reports = 0;
  recovery.OnError = [&](const std::string&) { ++reports; };
  recovery.Track("small", small.editor, "");
  recovery.Track("large", large.editor, "");
  // Each SaveAll fails for large alone and still writes the record of small.
  EXPECT_EQ(recovery.SaveAll(), 1);
  EXPECT_EQ(recovery.SaveAll(), 1);
  // The repeated failure of the same document is reported once, and LastError names the size as
  // the reason.
  EXPECT_EQ(reports, 1);
  EXPECT_NE(recovery.LastError().find("too large"), std::string::npos) << recovery.LastError();
  EXPECT_EQ(RecordFiles(folder).size(), 1u);
  recovery.Discard("large");  // closed: its failure is over
  EXPECT_TRUE(recovery.LastError().empty());
}

// The checksum a record carries, to build records whose header is sound around bad contents.
std::string Fnv1aHex(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  // Each byte is xor-ed into the hash and the result multiplied, wrapping modulo 2^64.
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
  char out[17];
  // Sixteen lowercase hex digits, zero-padded.
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// Header lines give the length of the file name and of the PGF data, each followed by the bytes
// themselves; for "/a.pgf" that is "file 6\n/a.pgf". The check line holds the hash of the PGF
// bytes, so a record built here passes every header check.
std::string RecordBytes(const std::string& fileName, const std::string& pgf) {
  return "PagoraRecovery 1\nsaved 1700000000\nfile " + std::to_string(fileName.size()) + "\n" + fileName + "\ncheck " +
         Fnv1aHex(pgf) + "\npgf " + std::to_string(pgf.size()) + "\n" + pgf;
}

TEST_F(DocumentRecoveryTest, DamagedRecordsAreReportedAndNeverRecovered) {
  // A sound record to damage, written by a run that then ended.
  std::string sound;
  {
    test::TEditorFixture f;
    MakeEditedDocument(f);
    TPGDocumentRecovery crashed(folder.string());
    ASSERT_TRUE(crashed.Save("1", f.editor, "/home/a/b.pgf"));
    sound = ReadAll(RecordFiles(folder).at(0));
    fs::remove(RecordFiles(folder).at(0));
  }
  // Index where the "pgf" line starts, just after its newline.
  const std::size_t payload = sound.find("\npgf ") + 1;
  std::string flipped = sound;
  // Flips one bit of the last PGF byte: the lengths still match, the checksum no longer does.
  flipped.back() ^= 0x20;
  std::string hugeName = sound;
  // The sound record's name "/home/a/b.pgf" has 13 characters; its stated length becomes far
  // longer than the record.
  hugeName.replace(hugeName.find("file 13"), 7, "file 99999999999999");
  std::string hugeData = sound;
  // Replaces the whole pgf line with a length one digit longer than the largest 64-bit unsigned
  // value.
  hugeData.replace(payload, sound.find('\n', payload) - payload, "pgf 184467440737095516150");

  struct Case {
    const char* name;
    std::string bytes;
    bool damaged;  // seen by Pending; otherwise only reading the document fails
  };
  // Only the last case has a sound header and checksum, so Pending cannot flag it; Recover still
  // fails on its contents.
  const std::vector<Case> cases = {
      {"empty", "", true},
      {"not a record", "-8 1 3\r\n0 1 0 0 0 0\r\nplain PGF\r\n", true},
      {"cut in the header", sound.substr(0, payload - 10), true},
      {"cut in the document", sound.substr(0, sound.size() - 5), true},
      {"bytes after the end", sound + "more", true},
      {"document changed", flipped, true},
      {"name longer than any path", hugeName, true},
      {"document length beyond any number", hugeData, true},
      {"no document", RecordBytes("/a.pgf", ""), true},
      {"document not PGF", RecordBytes("/a.pgf", "this is no document\r\n"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / "4242-0123456789abcdef_7.pgrecovery";  // a run without a lock: ended
    WriteAll(path, c.bytes);
    // A fresh object for each case, as a new run would see the folder.
    TPGDocumentRecovery next(folder.string());
    const std::vector<TPGRecoveryRecord> pending = next.Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].Damaged(), c.damaged) << pending[0].Problem;

    test::TEditorFixture target;
    target.Load({"0:kept"});
    std::string error;
    // Damaged or not, Recover fails with a message and leaves the target's text and modified flag
    // as they were.
    EXPECT_FALSE(next.Recover(pending[0], target.editor, next.NewDocumentId(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(target.Describe(), "0:kept");
    EXPECT_FALSE(target.editor.Modified);
    EXPECT_TRUE(fs::exists(path));  // the user decides: Delete
    EXPECT_TRUE(next.Delete(pending[0]));
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST_F(DocumentRecoveryTest, OnlyRecordFilesOfTheFolderAreDeleted) {
  fs::create_directories(folder);
  WriteAll(root / "elsewhere_1.pgrecovery", "x");
  WriteAll(folder / "notes.txt", "x");
  TPGDocumentRecovery recovery(folder.string());
  const fs::path outside = root / "elsewhere_1.pgrecovery";
  // A .pgrecovery file outside the folder, a non-record file inside it, and a path that climbs out
  // with "..": Delete refuses each and the file stays.
  for (const fs::path& p : {outside, folder / "notes.txt", folder / ".." / ".." / ".." / outside.filename()}) {
    SCOPED_TRACE(p.string());
    TPGRecoveryRecord record;
    record.Path = p.string();
    EXPECT_FALSE(recovery.Delete(record));
    EXPECT_TRUE(fs::exists(p));
  }
  // Files beside the records are not records.
  fs::create_symlink(root / "elsewhere_1.pgrecovery", folder / "4242-abc_1.pgrecovery");
  // A symbolic link named like a record and pointing outside the folder is not offered.
  EXPECT_TRUE(recovery.Pending().empty());
}

TEST_F(DocumentRecoveryTest, InvalidIdsWriteNothing) {
  test::TEditorFixture f;
  MakeEditedDocument(f);
  TPGDocumentRecovery recovery(folder.string());
  // Empty, with path separators or "..", with a space, and 65 characters long: Save refuses each.
  for (const std::string& id : std::vector<std::string>{"", "../escape", "a/b", "with space", std::string(65, 'a')}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(recovery.Save(id, f.editor, ""));
  }
  EXPECT_TRUE(RecordFiles(folder).empty());
  // The ".." id wrote nothing outside the folder either.
  EXPECT_FALSE(fs::exists(root / "escape.pgrecovery"));
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Keeps the old value, if there is one, before changing it.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value unsets the variable.
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    // Puts back the old value, or unsets a variable that had none before.
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  // Not copyable, so the restore happens exactly once.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  // The name is not copied: it must outlive the object, as the string literals used here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultRecoveryFolder, FollowsTheStateFolder) {
  struct Case {
    const char* state;
    const char* expected;
  };
  // A relative XDG_STATE_HOME is ignored like an unset one, and the folder falls back to
  // .local/state under HOME.
  for (const Case& c : {Case{"/xdg/state", "/xdg/state/pagora/recovery"},
                        Case{"relative/state", "/home/u/.local/state/pagora/recovery"},
                        Case{nullptr, "/home/u/.local/state/pagora/recovery"}}) {
    SCOPED_TRACE(c.state ? c.state : "unset");
    // Declared inside the loop, so both variables are restored at the end of each case, before the
    // next sets them.
    ScopedEnv home("HOME", "/home/u");
    ScopedEnv state("XDG_STATE_HOME", c.state);
    EXPECT_EQ(DefaultRecoveryFolder(), c.expected);
  }
}

}  // namespace
}  // namespace pagora
