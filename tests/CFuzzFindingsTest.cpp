// Every input the fuzz runs found to crash a reader or to make the command
// player hand on a list of another form (kept in tests/data/fuzz/, one
// folder per target) is read again as the target read it; under the
// sanitizer build each must pass clean. Each input is a test of its own, so
// that CTest runs it in a process of its own: the driver's buffers grow as
// lists are compiled, and a fault in them hides behind the inputs before it
// in one long process (and shows under valgrind only in a fresh one). The
// documents that found faults, kept in shared/reproducers beside the clone,
// are opened and drawn alike. CTest runs each of them under valgrind too
// (valgrind.<folder>.<file>, tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

// The files of a folder, by name; those with the extension alone when one
// is given.
std::vector<fs::path> FilesOf(const fs::path& folder, const std::string& extension = "") {
  std::vector<fs::path> paths;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (extension.empty() || entry.path().extension() == extension) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<fs::path> Findings(const std::string& target) {
  return FilesOf(fs::path(DROMLET_TEST_DATA) / "fuzz" / target);
}

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The test's name: the file's, in the letters a test name may hold.
std::string TestName(const ::testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class CFuzzFindingsTest : public GLTest, public ::testing::WithParamInterface<fs::path> {
 protected:
  std::vector<uint8_t> Finding() const { return Bytes(GetParam()); }
};

using DocumentFinding = CFuzzFindingsTest;
using ModelFinding = CFuzzFindingsTest;
using CommandListFinding = CFuzzFindingsTest;

TEST_P(DocumentFinding, ReadsAndDraws) {
  const std::vector<uint8_t> bytes = Finding();
  fuzz::ReadDocument(bytes.data(), bytes.size());
  ClearGLErrors();
}

TEST_P(ModelFinding, Reads) {
  const std::vector<uint8_t> bytes = Finding();
  fuzz::ReadModel(bytes.data(), bytes.size());
}

// The target aborts on a list the player hands on in another form.
TEST_P(CommandListFinding, PlaysInThePlayersForm) {
  const std::vector<uint8_t> bytes = Finding();
  fuzz::PlayCommandList(bytes.data(), bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Document, DocumentFinding, ::testing::ValuesIn(Findings("document")), TestName);
// None where the shared folder is not beside the clone.
INSTANTIATE_TEST_SUITE_P(Reproducers, DocumentFinding,
                         ::testing::ValuesIn(FilesOf(DROMLET_SHARED_REPRODUCERS, ".3DQorAnimation")),
                         TestName);
INSTANTIATE_TEST_SUITE_P(Models, ModelFinding, ::testing::ValuesIn(Findings("models")), TestName);
INSTANTIATE_TEST_SUITE_P(Commands, CommandListFinding, ::testing::ValuesIn(Findings("commands")), TestName);

// A folder emptied or moved by mistake would leave its tests out unseen.
TEST(CFuzzFindingsFolders, EachHoldsFindings) {
  for (const char* target : {"document", "models", "commands"}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(Findings(target).empty());
  }
}

}  // namespace
