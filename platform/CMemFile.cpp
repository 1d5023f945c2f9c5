/*
 * Holds a file as a byte vector plus a position, both of which survive Close. Read and Write copy
 * between the caller's buffer and the vector at m_position and advance it. Seek only moves the
 * position, so a later Write may grow the vector. Read, Write, Seek, GetLength, GetPosition and
 * Flush each call CheckOpen first.
 */
#include "CMemFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "CFileException.h"
#include "CInvalidArgException.h"

CMemFile::CMemFile() = default;

CMemFile::CMemFile(const BYTE* data, UINT size) {
  if (data == nullptr && size > 0) throw CInvalidArgException();
  if (size > 0) m_data.assign(data, data + size);
}

BOOL CMemFile::Open(const char* path, UINT, CFileException* error) {
  if (error) *error = CFileException(CFileException::genericException, -1, path);
  return FALSE;
}

UINT CMemFile::Read(void* buffer, UINT count) {
  CheckOpen();
  // A position past the end, left by a seek, reads as end of file.
  if (count == 0 || m_position >= m_data.size()) return 0;
  if (buffer == nullptr) throw CInvalidArgException();
  // With 10 bytes, position 7 and count 5, n is 3.
  const UINT n = static_cast<UINT>(std::min<uint64_t>(count, m_data.size() - m_position));
  std::memcpy(buffer, m_data.data() + m_position, n);
  m_position += n;
  return n;
}

void CMemFile::Write(const void* buffer, UINT count) {
  CheckOpen();
  if (count == 0) return;
  if (buffer == nullptr) throw CInvalidArgException();
  const uint64_t endPos = m_position + count;
  // A length the vector cannot hold, like a failed allocation, is reported as diskFull.
  if (endPos > m_data.max_size()) throw CFileException(CFileException::diskFull);
  if (endPos > m_data.size()) {
    try {
      // Resizing zero-fills the gap: size 4, seek to 10 and write 2 gives 12 bytes, with bytes 4
      // to 9 zero.
      m_data.resize(static_cast<size_t>(endPos));
    } catch (const std::bad_alloc&) {
      throw CFileException(CFileException::diskFull);
    }
  }
  std::memcpy(m_data.data() + m_position, buffer, count);
  m_position = endPos;
}

uint64_t CMemFile::Seek(int64_t offset, UINT from) {
  CheckOpen();
  int64_t base;
  switch (from) {
    case begin:
      base = 0;
      break;
    case current:
      base = static_cast<int64_t>(m_position);
      break;
    case end:
      base = static_cast<int64_t>(m_data.size());
      break;
    default:
      throw CInvalidArgException();
  }
  // At position 5, Seek(-6, current) fails because -6 < -5.
  if (offset < -base || (offset > 0 && base > std::numeric_limits<int64_t>::max() - offset))
    throw CFileException(CFileException::badSeek);
  m_position = static_cast<uint64_t>(base + offset);
  return m_position;
}

uint64_t CMemFile::GetLength() const {
  CheckOpen();
  return m_data.size();
}

uint64_t CMemFile::GetPosition() const {
  CheckOpen();
  return m_position;
}

void CMemFile::Flush() { CheckOpen(); }

// Only the flag changes; the data and position stay as they are.
void CMemFile::Close() { m_open = false; }

void CMemFile::Abort() { m_open = false; }
