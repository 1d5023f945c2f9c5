#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CTempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const CString& path) {
  std::ifstream in(path.str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const CString& path, const char* text) { std::ofstream(path.str(), std::ios::binary) << text; }

TEST(CTempFolderTest, OnePrivateFolderInTheSystemTemporaryFolder) {
  const CString path = CTempFolder::Path();
  EXPECT_EQ(CTempFolder::Path(), path);
  ASSERT_GT(path.GetLength(), 1);
  EXPECT_EQ(path.Right(1), "/");
  const fs::path folder = fs::path(path.str()).parent_path();
  EXPECT_EQ(folder.parent_path(), fs::absolute(fs::temp_directory_path()).lexically_normal());
  EXPECT_EQ(folder.filename().string().rfind("dromlet-", 0), 0u);
  struct stat st;
  ASSERT_EQ(stat(path, &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(CTempFolderTest, IsInsideNormalisesBeforeJudging) {
  const CString folder = CTempFolder::Path();
  const CString withoutSlash = folder.Left(folder.GetLength() - 1);
  struct Case {
    CString path;
    bool inside;
  } cases[] = {
      {folder + "temp_1.bmp", true},
      {folder + "sub/../temp_1.bmp", true},
      {folder + "./a/b", true},
      {folder + "../x", false},
      {folder + "a/../../x", false},
      {folder + "..", false},
      {folder, false},
      {withoutSlash, false},
      {withoutSlash + "x/evil", false},  // a sibling whose name starts the same
      {"../x", false},
      {"/etc/passwd", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CTempFolder::IsInside(c.path), c.inside) << c.path;
}

TEST(CTempFolderTest, CopyFileHonoursFailIfExists) {
  const CString from = CTempFolder::Path() + "copy-from.txt";
  const CString to = CTempFolder::Path() + "copy-to.txt";
  Put(from, "new");
  Put(to, "old");
  EXPECT_FALSE(CTempFolder::CopyFile(from, to, true));
  EXPECT_EQ(Contents(to), "old");
  EXPECT_TRUE(CTempFolder::CopyFile(from, to, false));
  EXPECT_EQ(Contents(to), "new");
  EXPECT_FALSE(CTempFolder::CopyFile(CTempFolder::Path() + "no-such-file", to, false));
}

}  // namespace
