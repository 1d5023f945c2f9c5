/*
 * Checks the platform exception classes in three ways. MessageOf requires what() and
 * GetErrorMessage() to agree before any message is matched. A table of errno values is mapped to
 * CFileException causes. An archive exception thrown by value is caught through a CException
 * reference.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "CArchiveException.h"
#include "CFileException.h"
#include "CInvalidArgException.h"

namespace {

CString MessageOf(const CException& e) {
  // Every message check also asserts this agreement, so a mismatch between the two accessors fails
  // whichever test asked for the message.
  EXPECT_EQ(std::string(e.what()), e.GetErrorMessage().str());
  return e.GetErrorMessage();
}

TEST(PlatformExceptionTest, MessagesSayWhatHappened) {
  EXPECT_EQ(MessageOf(CInvalidArgException()), "Invalid argument");
  EXPECT_EQ(MessageOf(CArchiveException(CArchiveException::endOfFile)),
            "Archive error: unexpected end of file");
  // Find gives -1 when the text is absent, so this only requires the file name to appear somewhere
  // in the message.
  EXPECT_NE(
      MessageOf(CArchiveException(CArchiveException::badSchema, "a.3DQorAnimation")).Find("a.3DQorAnimation"),
      -1);
  const CString file = MessageOf(CFileException(CFileException::fileNotFound, ENOENT, "/x/y.bmp"));
  EXPECT_NE(file.Find("/x/y.bmp"), -1);
  // The message must carry both the path and the C library's own text for that errno value.
  EXPECT_NE(file.Find(std::strerror(ENOENT)), -1);
}

TEST(PlatformExceptionTest, ErrnoMapsToCauses) {
  struct Case {
    long osError;
    int cause;
  } cases[] = {{ENOENT, CFileException::fileNotFound}, {EACCES, CFileException::accessDenied},
               {ENOSPC, CFileException::diskFull},     {EMFILE, CFileException::tooManyOpenFiles},
               {ENOTDIR, CFileException::badPath},     {EIO, CFileException::hardIO},
               {EFBIG, CFileException::fileTooLarge}};
  for (const Case& c : cases) EXPECT_EQ(CFileException::OsErrorToException(c.osError), c.cause);
}

TEST(PlatformExceptionTest, ThrownByValueCaughtAsCException) {
  try {
    throw CArchiveException(CArchiveException::readOnly);
  } catch (CException& e) {
    e.Delete();
    ASSERT_NE(dynamic_cast<CArchiveException*>(&e), nullptr);
    EXPECT_EQ(dynamic_cast<CArchiveException&>(e).m_cause, CArchiveException::readOnly);
  }
}

}  // namespace
