#pragma once
// The yardstick of opening a document: reading its file's bytes, and
// nothing more, in the pieces documents are read in.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CFile.h"

constexpr int kDocumentReadPiece = 128 * 1024;

// buffer holds the piece; it is made once by the caller, as the reader's is.
inline void RawRead(const std::string& path, std::vector<BYTE>& buffer) {
  CFile file(path.c_str(), CFile::modeRead);
  uint64_t total = 0;
  while (const UINT got = file.Read(buffer.data(), static_cast<UINT>(buffer.size()))) total += got;
  benchmark::DoNotOptimize(total);
}
