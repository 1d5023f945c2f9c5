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

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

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

  // Loading: the bytes past the archive's position, those read ahead into
  // the buffer included; 0 when the file cannot tell. For a reader that
  // makes room for what a count announces: no more than the data can hold.
  ULONGLONG GetBytesLeft() const;

  // Reads up to count bytes; fewer at the end of the data, never throws for that.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);

  CArchive& operator<<(int value) { return Put<uint32_t>(static_cast<uint32_t>(value)); }
  CArchive& operator<<(unsigned int value) { return Put<uint32_t>(value); }
  CArchive& operator<<(short value) { return Put<uint16_t>(static_cast<uint16_t>(value)); }
  CArchive& operator<<(unsigned short value) { return Put<uint16_t>(value); }
  CArchive& operator<<(char value) { return Put<uint8_t>(static_cast<uint8_t>(value)); }
  CArchive& operator<<(signed char value) { return Put<uint8_t>(static_cast<uint8_t>(value)); }
  CArchive& operator<<(unsigned char value) { return Put<uint8_t>(value); }
  CArchive& operator<<(bool value) { return Put<uint8_t>(value ? 1 : 0); }
  CArchive& operator<<(float value) { return Put<uint32_t>(BitCast<uint32_t>(value)); }
  CArchive& operator<<(double value) { return Put<uint64_t>(BitCast<uint64_t>(value)); }
  CArchive& operator<<(LONGLONG value) { return Put<uint64_t>(static_cast<uint64_t>(value)); }
  CArchive& operator<<(ULONGLONG value) { return Put<uint64_t>(value); }
  CArchive& operator<<(const CString& value);
  CArchive& operator<<(const char* value);  // as a CString; null as empty
  CArchive& operator<<(long) = delete;
  CArchive& operator<<(unsigned long) = delete;

  CArchive& operator>>(int& value) { return Take<uint32_t>(value); }
  CArchive& operator>>(unsigned int& value) { return Take<uint32_t>(value); }
  CArchive& operator>>(short& value) { return Take<uint16_t>(value); }
  CArchive& operator>>(unsigned short& value) { return Take<uint16_t>(value); }
  CArchive& operator>>(char& value) { return Take<uint8_t>(value); }
  CArchive& operator>>(signed char& value) { return Take<uint8_t>(value); }
  CArchive& operator>>(unsigned char& value) { return Take<uint8_t>(value); }
  CArchive& operator>>(bool& value) { return Take<uint8_t>(value); }
  CArchive& operator>>(float& value) { return Take<uint32_t>(value); }
  CArchive& operator>>(double& value) { return Take<uint64_t>(value); }
  CArchive& operator>>(LONGLONG& value) { return Take<uint64_t>(value); }
  CArchive& operator>>(ULONGLONG& value) { return Take<uint64_t>(value); }
  // Also reads strings written by Unicode programs (the marker FF FE FF, then
  // the length in UTF-16 units and UTF-16LE text), converted to
  // Windows-1252; characters it cannot hold become '?'.
  CArchive& operator>>(CString& value) {
    // Most strings of the records are empty: one byte 0.
    if (m_cur < m_end && m_buf[m_cur] == 0) {
      ++m_cur;
      value.Empty();
      return *this;
    }
    return ReadString(value);
  }
  CArchive& operator>>(long&) = delete;
  CArchive& operator>>(unsigned long&) = delete;
  // Loading: count doubles one after another, as count reads of one would
  // (a matrix of a record): while they lie whole in the buffer, in one copy.
  void ReadDoubles(double* values, UINT count) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const UINT bytes = count * static_cast<UINT>(sizeof(double));
    if (count <= m_bufSize / sizeof(double) && m_end - m_cur >= bytes) {
      std::memcpy(values, m_buf + m_cur, bytes);
      m_cur += bytes;
      return;
    }
#endif
    for (UINT i = 0; i < count; ++i) *this >> values[i];
  }
  // Loading: the next bytes of the data, held together in the buffer, and
  // how many there are: at least wanted (no more than the buffer's size)
  // unless the data ends first. For a reader that decodes a record where it
  // lies, with one length check for the whole record instead of one per
  // value (the *At functions below read the values); it then Skips the bytes
  // it took. Nothing is taken until then.
  UINT Peek(UINT wanted, const BYTE** bytes) {
    if (m_end - m_cur < wanted) FillAhead(wanted);
    *bytes = m_buf + m_cur;
    return m_end - m_cur;
  }
  // Takes count bytes that the last Peek gave.
  void Skip(UINT count) { m_cur += count <= m_end - m_cur ? count : m_end - m_cur; }
  // Values as the archive holds them, from bytes that Peek gave.
  static int IntAt(const BYTE* at) { return static_cast<int>(LittleEndianAt<uint32_t>(at)); }
  static bool BoolAt(const BYTE* at) { return *at != 0; }
  static double DoubleAt(const BYTE* at) { return BitCast<double>(LittleEndianAt<uint64_t>(at)); }

 private:
  void CheckStoring();
  void CheckLoading();
  [[noreturn]] void ThrowArchive(int cause) const;
  // The same bits as another type of the same width.
  template <typename To, typename From>
  static To BitCast(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
  }
  // Scalars go straight between the value and the buffer while they fit in
  // it: one load or store on a little-endian host, byte by byte elsewhere.
  // The rest (and every check) takes the out-of-line path, which also
  // refuses a read from a storing archive and a write to a loading one.
  template <typename Bits>
  CArchive& Put(Bits value) {
    constexpr UINT size = sizeof(Bits);
    if (m_file != nullptr && !m_loading && m_count + size < m_bufSize) {
      BYTE* out = m_buf + m_count;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      std::memcpy(out, &value, size);
#else
      for (UINT i = 0; i < size; ++i) out[i] = static_cast<BYTE>(static_cast<ULONGLONG>(value) >> (8 * i));
#endif
      m_count += size;
    } else {
      WriteLESlow(value, static_cast<int>(size));
    }
    return *this;
  }
  // A value of the width Bits: floating point by its bits, bool true for
  // any non-zero byte, integers as two's complement.
  template <typename Bits, typename T>
  CArchive& Take(T& value) {
    const Bits bits = Get<Bits>();
    if constexpr (std::is_floating_point_v<T>)
      value = BitCast<T>(bits);
    else if constexpr (std::is_same_v<T, bool>)
      value = bits != 0;
    else
      value = static_cast<T>(bits);
    return *this;
  }
  template <typename Bits>
  Bits Get() {
    constexpr UINT size = sizeof(Bits);
    if (m_end - m_cur < size) return static_cast<Bits>(ReadLESlow(static_cast<int>(size)));
    const BYTE* in = m_buf + m_cur;
    m_cur += size;
    return LittleEndianAt<Bits>(in);
  }
  template <typename Bits>
  static Bits LittleEndianAt(const BYTE* in) {
    constexpr UINT size = sizeof(Bits);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    Bits value;
    std::memcpy(&value, in, size);
    return value;
#else
    ULONGLONG value = 0;
    for (UINT i = 0; i < size; ++i) value |= static_cast<ULONGLONG>(in[i]) << (8 * i);
    return static_cast<Bits>(value);
#endif
  }
  // Moves the unread bytes to the buffer's start and reads behind them until
  // wanted bytes are held or the data ends.
  void FillAhead(UINT wanted);
  // Reads from the file, keeping count of what is left in it.
  UINT ReadFromFile(BYTE* into, UINT count);
  void WriteLESlow(ULONGLONG value, int size);
  ULONGLONG ReadLESlow(int size);
  void ReadExact(void* buffer, UINT count);
  ULONGLONG ReadStringLength(bool& wide);
  CArchive& ReadString(CString& value);

  CFile* m_file;
  bool m_loading;
  bool m_flushOnDelete;
  CString m_fileName;
  BYTE* m_buf;
  UINT m_bufSize;
  // Not cleared: every byte is written before it is read, and a reader's
  // buffer is fresh memory whose clearing would cost as much as the first
  // pieces read into it.
  std::unique_ptr<BYTE[]> m_ownBuf;
  UINT m_count = 0;  // storing: bytes waiting in the buffer
  UINT m_cur = 0;    // loading: next unread byte in the buffer
  UINT m_end = 0;    // loading: end of the bytes read into the buffer
  // Loading: the file's bytes past those read into the buffer, once asked
  // for; kept up to date as pieces are read, so that a reader that asks
  // before every count costs no calls to the system for it.
  mutable ULONGLONG m_fileBytesAhead = 0;
  mutable bool m_fileBytesAheadKnown = false;
};
