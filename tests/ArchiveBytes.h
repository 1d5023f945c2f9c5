#pragma once
// Expected archive bytes, built value by value in the document's byte format
// (little-endian int, IEEE double, 1-byte bool, length-prefixed string), and
// the two ways tests run a record through an archive in memory.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CMemFile.h"

class ArchiveBytes {
 public:
  using Bytes = std::vector<BYTE>;

  ArchiveBytes& Int(int32_t v) { return Little(static_cast<uint32_t>(v), 4); }
  ArchiveBytes& Uint(uint32_t v) { return Little(v, 4); }
  ArchiveBytes& Bool(bool v) { return Little(v ? 1 : 0, 1); }
  ArchiveBytes& Double(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Little(bits, 8);
  }
  ArchiveBytes& Doubles(std::initializer_list<double> values) {
    for (double v : values) Double(v);
    return *this;
  }
  // Strings below 255 bytes: one length byte, then the text.
  ArchiveBytes& String(const std::string& s) {
    Little(s.size(), 1);
    m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    return *this;
  }
  ArchiveBytes& Raw(const Bytes& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
  }
  ArchiveBytes& Raw(const ArchiveBytes& other) { return Raw(other.m_bytes); }

  const Bytes& Get() const { return m_bytes; }
  operator const Bytes&() const { return m_bytes; }

  // What the writer puts into a storing archive.
  static Bytes Written(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      write(ar);
      ar.Close();
    }
    return file.GetData();
  }

  // Runs the reader over a loading archive on a copy of the bytes; returns
  // how many bytes it left unread.
  static size_t Read(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    const uint64_t position = ar.GetFile()->GetPosition();
    return bytes.size() - static_cast<size_t>(position);
  }

 private:
  ArchiveBytes& Little(uint64_t v, int width) {
    for (int i = 0; i < width; ++i) m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    return *this;
  }

  Bytes m_bytes;
};
