// Every input the fuzz runs found to crash a reader (kept in
// tests/data/fuzz/, one folder per target) is read again as the target read
// it; under the sanitizer build each must pass clean.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzInputs.h"
#include "GLTestContext.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Findings(const std::string& target) {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(fs::path(DROMLET_TEST_DATA) / "fuzz" / target))
    paths.push_back(entry.path());
  return paths;
}

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CFuzzFindingsTest : public GLTest {};

TEST_F(CFuzzFindingsTest, DocumentsReadAndDraw) {
  const std::vector<fs::path> findings = Findings("document");
  EXPECT_FALSE(findings.empty());
  for (const fs::path& path : findings) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<uint8_t> bytes = Bytes(path);
    fuzz::ReadDocument(bytes.data(), bytes.size());
    ClearGLErrors();
  }
}

TEST_F(CFuzzFindingsTest, ModelsRead) {
  const std::vector<fs::path> findings = Findings("models");
  EXPECT_FALSE(findings.empty());
  for (const fs::path& path : findings) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<uint8_t> bytes = Bytes(path);
    fuzz::ReadModel(bytes.data(), bytes.size());
  }
}

TEST_F(CFuzzFindingsTest, CommandListsPlayWellFormed) {
  const std::vector<fs::path> findings = Findings("commands");
  EXPECT_FALSE(findings.empty());
  for (const fs::path& path : findings) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<uint8_t> bytes = Bytes(path);
    fuzz::PlayCommandList(bytes.data(), bytes.size());
  }
}

}  // namespace
