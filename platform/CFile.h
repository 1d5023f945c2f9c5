#pragma once
// A binary file over a POSIX file descriptor. Paths are opened exactly as
// given: names are case-sensitive and backslashes are not converted here.
// Nothing is buffered in the process, so written bytes are with the system as
// soon as Write returns.

#include <cstdint>

#include "CString.h"
#include "WinTypes.h"

class CFileException;

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile();
  // Opens the file; throws CFileException when it cannot.
  CFile(const char* path, UINT flags);
  // Closes the file, swallowing any error (call Close to see errors).
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Sharing and text/binary flags are accepted and ignored. A folder cannot
  // be opened as a file. On failure returns FALSE and, when given, fills
  // error; a file already open stays open.
  virtual BOOL Open(const char* path, UINT flags, CFileException* error = nullptr);

  // Reads up to count bytes; fewer at the end, 0 at the end.
  virtual UINT Read(void* buffer, UINT count);
  // Writes all count bytes or throws CFileException (diskFull etc.).
  virtual void Write(const void* buffer, UINT count);
  // Returns the new position. A position before the start throws badSeek.
  virtual uint64_t Seek(int64_t offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  uint64_t SeekToEnd() { return Seek(0, end); }
  virtual uint64_t GetLength() const;
  virtual uint64_t GetPosition() const;
  virtual void Flush();
  // Closes the file; throws CFileException when the close fails.
  virtual void Close();
  // Closes the file without reporting errors.
  virtual void Abort();
  virtual bool IsOpen() const { return m_fd >= 0; }

  CString GetFilePath() const { return m_path; }
  // The name errors give from now on, for a file that stands in for
  // another (a temporary file that will replace it).
  void SetFilePath(const CString& path) { m_path = path; }
  // The last component of the path.
  CString GetFileName() const;

 protected:
  // Throws CFileException(invalidFile) unless the file is open.
  void CheckOpen() const;

  CString m_path;

 private:
  int m_fd = -1;
};
