#pragma once
// A file held in memory that grows as it is written. Tests write archives into
// one and compare the bytes; loaders read documents from one.

#include <vector>

#include "CFile.h"

class CMemFile : public CFile {
 public:
  CMemFile();
  // A readable (and writable) file holding a copy of size bytes.
  CMemFile(const BYTE* data, UINT size);

  // A memory file has no path to open: returns FALSE (genericException).
  BOOL Open(const char* path, UINT flags, CFileException* error = nullptr) override;
  UINT Read(void* buffer, UINT count) override;
  // Writing past the end grows the file; a gap left by a seek past the end
  // is filled with zeros.
  void Write(const void* buffer, UINT count) override;
  // Seeking past the end is allowed; before the start throws badSeek.
  uint64_t Seek(int64_t offset, UINT from) override;
  uint64_t GetLength() const override;
  uint64_t GetPosition() const override;
  void Flush() override;
  // Close and Abort end reading and writing; the bytes stay available.
  void Close() override;
  void Abort() override;
  bool IsOpen() const override { return m_open; }

  std::vector<BYTE> GetData() const { return m_data; }
  const std::vector<BYTE>& Bytes() const { return m_data; }

 private:
  std::vector<BYTE> m_data;
  uint64_t m_position = 0;
  bool m_open = true;
};
