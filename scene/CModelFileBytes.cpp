/*
 * Resolves a path through the embedded-file lookup, opens it for binary reading, reads it whole
 * into a byte vector under a size cap, and takes little-endian integers and floats out of those
 * bytes. Open is the shared first step: CanOpen only tries it and lets the file close again, while
 * ReadAll follows it with a length check and a read loop, so both give the user the same sentence
 * when opening fails.
 */
#include "CModelFileBytes.h"

#include <cstring>

#include "CFile.h"
#include "CFileException.h"
#include "CQor3DEmbeddedFile.h"

bool CModelFileBytes::Open(const CString& path, CFile* file, CString* error) {
  CFileException openError;
  if (file->Open(CQor3DEmbeddedFile::ResolvePath(path).GetString(), CFile::modeRead | CFile::typeBinary,
                 &openError))
    return true;
  // A pipe, device or socket gets its own sentence; every other cause is worded by the exception
  // itself.
  if (openError.m_cause == CFileException::notRegularFile)
    error->Format("\"%s\" is not a file that can be read: it is a pipe, a device or a socket.",
                  path.GetString());
  else
    *error = openError.DescribeFor("Cannot open the file", path);
  return false;
}

bool CModelFileBytes::CanOpen(const CString& path, CString* error) {
  CFile file;
  return Open(path, &file, error);
}

bool CModelFileBytes::ReadAll(const CString& path, uint64_t maxBytes, std::vector<BYTE>* bytes,
                              CString* error) {
  bytes->clear();
  CFile file;
  if (!Open(path, &file, error)) return false;
  try {
    const uint64_t length = file.GetLength();
    // Checked before the vector is resized, so an oversized file never causes the allocation.
    if (length > maxBytes) {
      error->Format("The file \"%s\" is too large to read (%llu bytes).", path.GetString(),
                    static_cast<unsigned long long>(length));
      return false;
    }
    bytes->resize(static_cast<size_t>(length));
    size_t done = 0;
    while (done < bytes->size()) {
      const UINT got = file.Read(bytes->data() + done, static_cast<UINT>(bytes->size() - done));
      // A read of zero bytes means the file ended early; stopping here keeps the loop from
      // spinning.
      if (got == 0) break;
      done += got;
    }
    // A file that shrank while it was read is read as far as it goes.
    bytes->resize(done);
    return true;
  } catch (const CFileException&) {
    // Whatever had been read is dropped, so a failed read always leaves the vector empty.
    bytes->clear();
    error->Format("The file \"%s\" cannot be read.", path.GetString());
    return false;
  }
}

int32_t CModelFileBytes::ReadI32(const BYTE* p) {
  // Building the value from single bytes makes it independent of the host's byte order: bytes 01
  // 00 00 00 give 1, bytes FF FF FF FF give -1 after the bit copy.
  const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  int32_t value;
  std::memcpy(&value, &u, sizeof value);
  return value;
}

float CModelFileBytes::ReadF32(const BYTE* p) {
  // The float's bits are taken in the same little-endian order as the integers, then copied into a
  // float bit for bit.
  const int32_t bits = ReadI32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
