/*
 * Buffers reads and writes of a CFile and encodes values and length-prefixed strings in
 * little-endian order. Storing fills m_buf up to m_count and writes it out on Flush. Loading keeps
 * the unread bytes between m_cur and m_end and refills from the file. Large transfers skip the
 * buffer. Flush and GetFile bring the file position into step with the archive, so a caller can
 * seek the file between reads. Strings may also come as UTF-16 and are converted to Windows-1252.
 */
#include "CArchive.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "CArchiveException.h"
#include "CException.h"
#include "CFile.h"
#include "CInvalidArgException.h"
#include "CWindows1252.h"

namespace {

// Strings are read in pieces of this size, so a corrupt length never makes
// the reader reserve more memory than the data it has actually found.
const UINT kStringChunk = 64 * 1024;

}  // namespace

// The load bit selects loading. Flushing on destruction stays on unless bNoFlushOnDelete is set. A
// caller's buffer is used only when both buf and a positive bufSize are given.
CArchive::CArchive(CFile* file, UINT mode, int bufSize, void* buf)
    : m_file(file), m_loading((mode & load) != 0), m_flushOnDelete((mode & bNoFlushOnDelete) == 0) {
  if (file == nullptr) throw CInvalidArgException();
  m_fileName = file->GetFilePath();
  m_bufSize = bufSize > 0 ? static_cast<UINT>(bufSize) : 4096u;
  if (buf != nullptr && bufSize > 0) {
    m_buf = static_cast<BYTE*>(buf);
  } else {
    m_ownBuf.reset(new BYTE[m_bufSize]);
    m_buf = m_ownBuf.get();
  }
}

CArchive::~CArchive() {
  if (m_file != nullptr && !m_loading && m_flushOnDelete) {
    try {
      Flush();
    } catch (...) {
      // A destructor must not throw; Close reports write errors.
    }
  }
}

void CArchive::ThrowArchive(int cause) const { throw CArchiveException(cause, m_fileName); }

void CArchive::CheckStoring() {
  if (m_file == nullptr) ThrowArchive(CArchiveException::genericException);
  if (m_loading) ThrowArchive(CArchiveException::readOnly);
}

void CArchive::CheckLoading() {
  if (m_file == nullptr) ThrowArchive(CArchiveException::genericException);
  if (!m_loading) ThrowArchive(CArchiveException::writeOnly);
}

CFile* CArchive::GetFile() {
  if (m_file != nullptr) Flush();
  return m_file;
}

void CArchive::Flush() {
  if (m_file == nullptr) return;
  if (m_loading) {
    m_fileBytesAheadKnown = false;
    // Unread bytes are given back by seeking, so the file's position equals the archive's. The
    // cached count of bytes ahead is dropped because the caller may now seek elsewhere.
    if (m_cur < m_end) m_file->Seek(-static_cast<int64_t>(m_end - m_cur), CFile::current);
    m_cur = m_end = 0;
  } else if (m_count > 0) {
    m_file->Write(m_buf, m_count);
    m_count = 0;
  }
}

void CArchive::Close() {
  Flush();
  // A null m_file makes later reads and writes throw genericException; the file itself stays open.
  m_file = nullptr;
}

void CArchive::Abort() {
  m_file = nullptr;
  m_count = m_cur = m_end = 0;
}

ULONGLONG CArchive::GetBytesLeft() const {
  if (m_file == nullptr || !m_loading) return 0;
  if (!m_fileBytesAheadKnown) {
    try {
      const uint64_t length = m_file->GetLength();
      const uint64_t position = m_file->GetPosition();
      m_fileBytesAhead = position < length ? length - position : 0;
    } catch (const CException&) {
      return 0;
    }
    m_fileBytesAheadKnown = true;
  }
  // For example, a file of 100 bytes positioned at 64, with 10 unread bytes in the buffer, gives
  // 36 + 10 = 46.
  return m_fileBytesAhead + (m_end - m_cur);
}

UINT CArchive::ReadFromFile(BYTE* into, UINT count) {
  const UINT got = m_file->Read(into, count);
  // Clamped so that the count stops at 0 rather than wrapping.
  if (m_fileBytesAheadKnown) m_fileBytesAhead -= std::min<ULONGLONG>(m_fileBytesAhead, got);
  return got;
}

void CArchive::FillAhead(UINT wanted) {
  CheckLoading();
  const UINT held = m_end - m_cur;
  if (held > 0 && m_cur > 0) std::memmove(m_buf, m_buf + m_cur, held);
  m_cur = 0;
  m_end = held;
  const UINT most = std::min(wanted, m_bufSize);
  while (m_end < most) {
    // Each read asks for all the free space, so more than wanted may arrive; a read of 0 bytes
    // marks the end of the data.
    const UINT got = ReadFromFile(m_buf + m_end, m_bufSize - m_end);
    if (got == 0) break;
    m_end += got;
  }
}

UINT CArchive::Read(void* buffer, UINT count) {
  CheckLoading();
  if (count == 0) return 0;
  if (buffer == nullptr) throw CInvalidArgException();
  BYTE* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    if (m_cur < m_end) {
      const UINT n = std::min(count - done, m_end - m_cur);
      std::memcpy(out + done, m_buf + m_cur, n);
      m_cur += n;
      done += n;
      continue;
    }
    const UINT wanted = count - done;
    // When the rest is at least a buffer's size it is read straight into the caller's memory;
    // otherwise the buffer is refilled. Either kind of read returning 0 ends the loop with fewer
    // bytes than asked.
    if (wanted >= m_bufSize) {
      // Large reads bypass the buffer.
      const UINT got = ReadFromFile(out + done, wanted);
      if (got == 0) break;
      done += got;
    } else {
      m_cur = 0;
      m_end = ReadFromFile(m_buf, m_bufSize);
      if (m_end == 0) break;
    }
  }
  return done;
}

void CArchive::Write(const void* buffer, UINT count) {
  CheckStoring();
  if (count == 0) return;
  if (buffer == nullptr) throw CInvalidArgException();
  const BYTE* in = static_cast<const BYTE*>(buffer);
  while (count > 0) {
    // The direct write happens only when nothing is buffered, so that earlier buffered bytes still
    // reach the file first.
    if (m_count == 0 && count >= m_bufSize) {
      // Large writes bypass the buffer.
      m_file->Write(in, count);
      return;
    }
    const UINT n = std::min(count, m_bufSize - m_count);
    std::memcpy(m_buf + m_count, in, n);
    m_count += n;
    in += n;
    count -= n;
    if (m_count == m_bufSize) Flush();
  }
}

void CArchive::ReadExact(void* buffer, UINT count) {
  if (Read(buffer, count) != count) ThrowArchive(CArchiveException::endOfFile);
}

void CArchive::WriteLESlow(ULONGLONG value, int size) {
  BYTE bytes[8];
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
  Write(bytes, static_cast<UINT>(size));
}

ULONGLONG CArchive::ReadLESlow(int size) {
  BYTE bytes[8];
  ReadExact(bytes, static_cast<UINT>(size));
  ULONGLONG value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<ULONGLONG>(bytes[i]) << (8 * i);
  return value;
}

CArchive& CArchive::operator<<(const CString& value) {
  CheckStoring();
  const auto length = static_cast<UINT>(value.GetLength());
  // For example, length 10 is written 0A, length 300 as FF 2C 01, and length 70000 as FF FF FF
  // followed by 4 bytes. Length 0xFFFE takes the 32-bit form because a reader takes FF FE as the
  // Unicode marker.
  if (length < 0xFF) {
    Put<uint8_t>(static_cast<uint8_t>(length));
  } else if (length < 0xFFFE) {
    Put<uint8_t>(0xFF);
    Put<uint16_t>(static_cast<uint16_t>(length));
  } else {
    Put<uint8_t>(0xFF);
    Put<uint16_t>(0xFFFF);
    Put<uint32_t>(length);
  }
  Write(value.GetString(), length);
  return *this;
}

CArchive& CArchive::operator<<(const char* value) { return *this << CString(value); }

ULONGLONG CArchive::ReadStringLength(bool& wide) {
  wide = false;
  ULONGLONG length = Get<uint8_t>();
  if (length < 0xFF) return length;
  length = Get<uint16_t>();
  // After FF FF FE the prefix starts over in the same 1-, 2- or 4-byte form.
  if (length == 0xFFFE) {
    // Unicode marker: the length starts again, counted in UTF-16 units.
    wide = true;
    length = Get<uint8_t>();
    if (length < 0xFF) return length;
    length = Get<uint16_t>();
  }
  if (length < 0xFFFE) return length;
  return Get<uint32_t>();
}

CArchive& CArchive::ReadString(CString& value) {
  CheckLoading();
  bool wide = false;
  ULONGLONG left = ReadStringLength(wide);
  if (!wide && left <= m_end - m_cur) {
    // Held whole in the buffer: one copy.
    value = CString(reinterpret_cast<const char*>(m_buf + m_cur), static_cast<int>(left));
    m_cur += static_cast<UINT>(left);
    return *this;
  }
  std::string text;
  if (!wide) {
    while (left > 0) {
      const auto n = static_cast<UINT>(std::min<ULONGLONG>(left, kStringChunk));
      // The text is capped at INT_MAX bytes because the length is given to CString as an int;
      // longer text throws badIndex before any memory is grown.
      if (text.size() + n > static_cast<size_t>(INT_MAX)) ThrowArchive(CArchiveException::badIndex);
      const size_t at = text.size();
      text.resize(at + n);
      ReadExact(&text[at], n);
      left -= n;
    }
  } else {
    std::vector<BYTE> units(static_cast<size_t>(std::min<ULONGLONG>(left, kStringChunk / 2)) * 2);
    bool afterHighSurrogate = false;
    while (left > 0) {
      const auto n = static_cast<UINT>(std::min<ULONGLONG>(left, kStringChunk / 2));
      if (text.size() + n > static_cast<size_t>(INT_MAX)) ThrowArchive(CArchiveException::badIndex);
      ReadExact(units.data(), 2 * n);
      for (UINT i = 0; i < n; ++i) {
        const unsigned unit = units[2 * i] | (static_cast<unsigned>(units[2 * i + 1]) << 8);
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // A surrogate pair is one character outside Windows-1252: one '?'.
        if (!(low && afterHighSurrogate)) text += CWindows1252::FromUtf16(unit);
        // Carried across chunks, so a surrogate pair split between two chunks still yields only
        // its high unit's character.
        afterHighSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
      }
      left -= n;
    }
  }
  value = CString(std::move(text));
  return *this;
}
