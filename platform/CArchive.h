#pragma once
// The binary archive the documents are written in: values in little-endian
// byte order whatever the host, through a buffer over a CFile.
//
//   int, unsigned int         4 bytes
//   short, WORD               2 bytes
//   char, signed char, BYTE   1 byte
//   bool                      1 byte, written 0 or 1, read true when non-zero
//   float, double             4 and 8 bytes, IEEE 754
//   LONGLONG, ULONGLONG       8 bytes
//   CString                   length prefix, then the bytes, no terminator:
//                             below 255: 1 byte; else 0xFF and a 16-bit length
//                             below 0xFFFE; else 0xFF, 0xFFFF, a 32-bit length.
//
// long and unsigned long (and so size_t and int64_t, which are long here) are
// refused at compile time: long is 4 bytes in documents written on Windows and
// 8 bytes here, so a record must say which width it means (int or LONGLONG).
//
// A typed read that finds too few bytes throws
// CArchiveException(CArchiveException::endOfFile); nothing reads past the data.

#include <vector>

#include "CString.h"
#include "WinTypes.h"

class CFile;

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

  // bufSize <= 0 takes the default size. buf, when given, must hold bufSize
  // bytes and outlive the archive; otherwise the archive owns its buffer.
  CArchive(CFile* file, UINT mode, int bufSize = 4096, void* buf = nullptr);
  // Writes what is still buffered when storing (unless bNoFlushOnDelete was
  // given and Close was not called); errors are swallowed here, so call
  // Close to see them.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsStoring() const { return !m_loading; }
  bool IsLoading() const { return m_loading; }

  // The file, brought in step with the archive first: when storing, the
  // buffer is written; when loading, bytes read ahead are given back by
  // seeking the file, so the file position is the archive's position and a
  // caller may Seek the file and go on reading through the archive.
  CFile* GetFile();

  // Storing: writes the buffer to the file. Loading: gives back what was
  // read ahead (as GetFile does).
  void Flush();
  // Flushes and detaches from the file (which stays open).
  void Close();
  // Detaches without writing what is buffered.
  void Abort();

  // Reads up to count bytes; fewer at the end of the data, never throws for that.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);

  CArchive& operator<<(int value);
  CArchive& operator<<(unsigned int value);
  CArchive& operator<<(short value);
  CArchive& operator<<(unsigned short value);
  CArchive& operator<<(char value);
  CArchive& operator<<(signed char value);
  CArchive& operator<<(unsigned char value);
  CArchive& operator<<(bool value);
  CArchive& operator<<(float value);
  CArchive& operator<<(double value);
  CArchive& operator<<(LONGLONG value);
  CArchive& operator<<(ULONGLONG value);
  CArchive& operator<<(const CString& value);
  CArchive& operator<<(const char* value);  // as a CString; null as empty
  CArchive& operator<<(long) = delete;
  CArchive& operator<<(unsigned long) = delete;

  CArchive& operator>>(int& value);
  CArchive& operator>>(unsigned int& value);
  CArchive& operator>>(short& value);
  CArchive& operator>>(unsigned short& value);
  CArchive& operator>>(char& value);
  CArchive& operator>>(signed char& value);
  CArchive& operator>>(unsigned char& value);
  CArchive& operator>>(bool& value);
  CArchive& operator>>(float& value);
  CArchive& operator>>(double& value);
  CArchive& operator>>(LONGLONG& value);
  CArchive& operator>>(ULONGLONG& value);
  // Also reads strings written by Unicode programs (the marker FF FE FF, then
  // the length in UTF-16 units and UTF-16LE text), converted to
  // Windows-1252; characters it cannot hold become '?'.
  CArchive& operator>>(CString& value);
  CArchive& operator>>(long&) = delete;
  CArchive& operator>>(unsigned long&) = delete;

 private:
  void CheckStoring();
  void CheckLoading();
  [[noreturn]] void ThrowArchive(int cause) const;
  // Scalars go straight between the value and the buffer while they fit in
  // it; the rest (and every check) takes the out-of-line path.
  void WriteLE(ULONGLONG value, int size) {
    if (m_file != nullptr && !m_loading && m_count + static_cast<UINT>(size) < m_bufSize) {
      BYTE* out = m_buf + m_count;
      for (int i = 0; i < size; ++i) out[i] = static_cast<BYTE>(value >> (8 * i));
      m_count += static_cast<UINT>(size);
      return;
    }
    WriteLESlow(value, size);
  }
  ULONGLONG ReadLE(int size) {
    if (m_end - m_cur >= static_cast<UINT>(size)) {
      const BYTE* in = m_buf + m_cur;
      ULONGLONG value = 0;
      for (int i = 0; i < size; ++i) value |= static_cast<ULONGLONG>(in[i]) << (8 * i);
      m_cur += static_cast<UINT>(size);
      return value;
    }
    return ReadLESlow(size);
  }
  void WriteLESlow(ULONGLONG value, int size);
  ULONGLONG ReadLESlow(int size);
  void ReadExact(void* buffer, UINT count);
  ULONGLONG ReadStringLength(bool& wide);

  CFile* m_file;
  bool m_loading;
  bool m_flushOnDelete;
  CString m_fileName;
  BYTE* m_buf;
  UINT m_bufSize;
  std::vector<BYTE> m_ownBuf;
  UINT m_count = 0;  // storing: bytes waiting in the buffer
  UINT m_cur = 0;    // loading: next unread byte in the buffer
  UINT m_end = 0;    // loading: end of the bytes read into the buffer
};
