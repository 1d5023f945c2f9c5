/*
 * Tests that CAtomicFileReplace leaves the target unchanged until Commit, follows a symbolic link
 * to the file it names, and throws CFileException when the target's folder does not exist. Each
 * test gets a fresh folder under the temporary folder, which TearDown removes again. EntryCount
 * counts what stands in that folder, so a leftover temporary file shows up as an extra entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CAtomicFileReplace.h"
#include "CFileException.h"
#include "CTempFolder.h"

namespace {

namespace fs = std::filesystem;

class CAtomicFileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::path(CTempFolder::Path().str()) / "atomic-replace";
    // A folder left by an earlier run is cleared first, so stray entries cannot throw off
    // EntryCount.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  std::string Path(const char* name) const { return (m_folder / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static void Write(CAtomicFileReplace& replacement, const std::string& text) {
    replacement.GetFile().Write(text.data(), static_cast<UINT>(text.size()));
  }
  int EntryCount() const {
    int count = 0;
    // directory_entry::exists follows links, so a dangling link is not counted.
    for (const auto& entry : fs::directory_iterator(m_folder)) count += entry.exists() ? 1 : 0;
    return count;
  }

  fs::path m_folder;
};

// Until Commit the target keeps its old content, and a replacement given up
// leaves no temporary file behind.
TEST_F(CAtomicFileReplaceTest, TheTargetChangesOnlyOnCommit) {
  const std::string target = Path("doc");
  Put(target, "old");
  {
    CAtomicFileReplace replacement(target.c_str());
    Write(replacement, "abandoned");
    EXPECT_EQ(Contents(target), "old");
  }
  EXPECT_EQ(Contents(target), "old");
  // The one entry is the target itself: leaving the scope without Commit left no temporary beside
  // it.
  EXPECT_EQ(EntryCount(), 1);

  CAtomicFileReplace replacement(target.c_str());
  Write(replacement, "new");
  replacement.Commit();
  EXPECT_EQ(Contents(target), "new");
  // After Commit there is still just one entry, because the temporary took the target's place.
  EXPECT_EQ(EntryCount(), 1);
}

// Through a link the file it names is replaced, and the link stays a link.
TEST_F(CAtomicFileReplaceTest, ALinkReplacesTheFileItNames) {
  const std::string real = Path("real");
  const std::string link = Path("link");
  Put(real, "old");
  fs::create_symlink(real, link);
  CAtomicFileReplace replacement(link.c_str());
  Write(replacement, "new");
  replacement.Commit();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(real), "new");
}

TEST_F(CAtomicFileReplaceTest, AMissingFolderIsAFileError) {
  EXPECT_THROW(CAtomicFileReplace(Path("absent/doc").c_str()), CFileException);
  // Zero entries: the failed construction created nothing in the test folder.
  EXPECT_EQ(EntryCount(), 0);
}

}  // namespace
