/*
 * Tests that CFile opens, reads, writes, seeks, truncates and closes files in the temp folder. It
 * reports failures either through a CFileException that Open fills in, or by throwing from the
 * constructor and from calls on a closed file. They also check that CMemFile keeps its bytes in
 * memory, fills with zeros when written past its end, and refuses reads after Close.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "CFile.h"
#include "CFileException.h"
#include "CMemFile.h"
#include "CTempFolder.h"

namespace {

// Test files lie directly in the temp folder with this prefix, so "data.bin" gives the name
// "CFileTest-data.bin"; a name with a slash, as "missing/none.bin", points into a folder that does
// not exist.
CString TestPath(const char* name) { return CTempFolder::Path() + "CFileTest-" + name; }

TEST(CFileTest, OpeningAMissingFileReportsFileNotFound) {
  const CString path = TestPath("missing/none.bin");
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(path, CFile::modeRead | CFile::typeBinary, &error));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(error.m_lOsError, ENOENT);
  EXPECT_EQ(error.m_strFileName, path);
  EXPECT_NE(error.GetErrorMessage().Find(path), -1);
  // The constructor throws where Open returns false.
  EXPECT_THROW({ CFile opened(path, CFile::modeRead); }, CFileException);
}

TEST(CFileTest, AFolderIsNotAFile) {
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(CTempFolder::Path(), CFile::modeRead, &error));
  // A folder opened for reading counts as access denied, not as not found.
  EXPECT_EQ(error.m_cause, CFileException::accessDenied);
}

TEST(CFileTest, WriteSeekAndReadBack) {
  const CString path = TestPath("data.bin");
  {
    CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone);
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetPosition(), 11u);
    EXPECT_EQ(file.GetFilePath(), path);
    EXPECT_EQ(file.GetFileName(), "CFileTest-data.bin");
    file.Close();
    EXPECT_FALSE(file.IsOpen());
  }
  // modeNoTruncate keeps the 11 bytes written above although modeCreate is given.
  CFile file(path, CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate);
  EXPECT_EQ(file.GetLength(), 11u);
  // Seek returns the new position: 11 - 5 = 6, where "world" starts.
  EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
  char buf[16] = {};
  EXPECT_EQ(file.Read(buf, sizeof buf), 5u);
  EXPECT_EQ(std::string(buf, 5), "world");
  EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
  // A position before the start throws rather than being clamped.
  EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
  file.SeekToBegin();
  file.Write("J", 1);
  // Overwriting the first byte keeps the length at 11.
  EXPECT_EQ(file.SeekToEnd(), 11u);
  file.Close();

  // modeCreate without modeNoTruncate empties the existing file.
  CFile truncated(path, CFile::modeCreate | CFile::modeWrite);
  EXPECT_EQ(truncated.GetLength(), 0u);
}

TEST(CFileTest, AClosedFileRefusesWork) {
  CFile file;
  char c;
  EXPECT_THROW(file.Read(&c, 1), CFileException);
  EXPECT_THROW(file.Write(&c, 1), CFileException);
  EXPECT_NO_THROW(file.Close());
}

TEST(CMemFileTest, RoundTripAndGrowth) {
  CMemFile file;
  file.Write("abc", 3);
  EXPECT_EQ(file.GetLength(), 3u);
  EXPECT_EQ(file.Seek(5, CFile::begin), 5u);  // past the end is allowed
  EXPECT_EQ(file.GetLength(), 3u);
  file.Write("z", 1);
  EXPECT_EQ(file.GetData(), (std::vector<BYTE>{'a', 'b', 'c', 0, 0, 'z'}));
  // From position 6, -7 would land at -1.
  EXPECT_THROW(file.Seek(-7, CFile::current), CFileException);
  file.SeekToBegin();
  char buf[8] = {};
  EXPECT_EQ(file.Read(buf, 2), 2u);
  // Six bytes in all: two are read, so four remain.
  EXPECT_EQ(file.Read(buf, 8), 4u);
  EXPECT_EQ(file.Read(buf, 8), 0u);

  const BYTE data[] = {9, 8, 7};
  CMemFile copy(data, 3);
  EXPECT_EQ(copy.GetPosition(), 0u);
  EXPECT_EQ(copy.Read(buf, 8), 3u);
  EXPECT_EQ(buf[2], 7);
  copy.Close();
  EXPECT_THROW(copy.Read(buf, 1), CFileException);
  // The bytes stay after Close, though Read throws.
  EXPECT_EQ(copy.Bytes().size(), 3u);
}

}  // namespace
