// The replacement file as writers that open it by name use it: the target keeps its old
// content until the commit, and a write that is abandoned or cannot be committed leaves the
// target as it was and no temporary file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/ReplacementFile.h"

namespace pagora {
namespace {

namespace fs = std::filesystem;

class ReplacementFile : public testing::Test {
protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pagora-replacement-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  [[nodiscard]] std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  void Put(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  [[nodiscard]] static std::optional<std::string> Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  [[nodiscard]] std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(ReplacementFile, AWriterByNameReplacesTheTargetOnlyAtTheCommit) {
  Put(PathOf("report.pdf"), "old");
  ASSERT_EQ(::chmod(PathOf("report.pdf").c_str(), 0640), 0);
  std::string error;
  {
    TReplacementFile file;
    ASSERT_TRUE(file.Open(PathOf("report.pdf"), error)) << error;
    EXPECT_EQ(fs::path(file.TemporaryPath()).parent_path(), dir_) << "beside the target, for the rename";
    // As a PDF writer does: it opens the name, truncating, and writes page by page.
    Put(file.TemporaryPath(), "new pages");
    EXPECT_EQ(Get(PathOf("report.pdf")), "old") << "no one sees the new file half written";
    ASSERT_TRUE(file.Commit(error)) << error;
  }
  EXPECT_EQ(Get(PathOf("report.pdf")), "new pages");
  struct stat st {};
  ASSERT_EQ(::stat(PathOf("report.pdf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replaced file's permissions";
  EXPECT_EQ(Names(), std::vector<std::string>{"report.pdf"});
}

TEST_F(ReplacementFile, WhatIsNotCommittedLeavesNoTrace) {
  struct Case {
    const char* what;
    std::optional<std::string> before;  // the target's content, none: no target
    bool discard;                       // Discard() rather than the destructor
  };
  const Case cases[] = {
      {"an existing file, abandoned", "old", false},
      {"an existing file, discarded", "old", true},
      {"no file yet, abandoned", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(PathOf("report.pdf"));
    if (c.before) Put(PathOf("report.pdf"), *c.before);
    std::string error;
    {
      TReplacementFile file;
      ASSERT_TRUE(file.Open(PathOf("report.pdf"), error)) << error;
      ASSERT_TRUE(file.Write("half a file", error)) << error;
      if (c.discard) {
        file.Discard();
        EXPECT_FALSE(file.Commit(error)) << "nothing is left to commit";
      }
    }
    EXPECT_EQ(Get(PathOf("report.pdf")), c.before);
    EXPECT_EQ(Names(), c.before ? std::vector<std::string>{"report.pdf"} : std::vector<std::string>{});
  }
}

TEST_F(ReplacementFile, AFailedCommitKeepsTheTargetAndRemovesTheTemporaryFile) {
  std::string error;
  TReplacementFile file;
  ASSERT_TRUE(file.Open(PathOf("report.pdf"), error)) << error;
  ASSERT_TRUE(file.Write("new", error)) << error;
  // Something else takes the name meanwhile, as a folder no file can be renamed over (also
  // for root, whom permissions would not stop).
  fs::create_directories(PathOf("report.pdf") + "/inside");
  EXPECT_FALSE(file.Commit(error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(PathOf("report.pdf/inside")));
  EXPECT_EQ(Names(), std::vector<std::string>{"report.pdf"});
}

}  // namespace
}  // namespace pagora
