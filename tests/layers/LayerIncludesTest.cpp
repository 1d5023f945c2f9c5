// The build's check of the layers' include lines as they are written, run
// on a small tree of the test's own: a file of model/ that names a header
// of a layer above it, or climbs out of its folder to any other, fails the
// check (and so the build, before the layer compiles) with the file, the
// line and what is wrong; what the include path lets it reach passes. The
// real tree's check is a test of its own (layers.<folder>.*) as well as a
// step of every build; what the compiler actually read is checked too
// (LayerBuildTest).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ScratchFolder.h"

namespace {

struct CheckRun {
  int status = -1;
  std::string output;
};

class LayerIncludesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* header : {"platform/CString.h", "model/CQor3DObject.h", "scene/CScene.h",
                               "grid/CGXGridCore.h", "app/CMainFrame.h"})
      Write(header, "#pragma once\n");
  }
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(m_tree / name).parent_path());
    ScratchFolder::Write(m_tree / name, text);
  }
  // The check of the layer model/, whose include path holds platform/ and
  // model/, as the build runs it.
  CheckRun CheckModel() {
    const std::string command = std::string("'") + DROMLET_CMAKE + "' -DROOT='" + m_tree.Path() +
                                "' -DLAYER='" + (m_tree / "model") + "' -DREACH='" + (m_tree / "platform") +
                                "|" + (m_tree / "model") + "' -P '" + DROMLET_LAYER_INCLUDES + "' 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> chunk{};
    while (fgets(chunk.data(), chunk.size(), pipe)) run.output += chunk.data();
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  ScratchFolder m_tree;
};

TEST_F(LayerIncludesTest, AnIncludeOutOfTheLayersReachFailsNamingTheLine) {
  const struct {
    const char* file;
    const char* include;
    const char* says;
  } cases[] = {
      {"model/CBad.cpp", "#include \"../scene/CScene.h\"",
       "model/CBad.cpp:2: #include \"../scene/CScene.h\": climbs out of the layer model/"},
      {"model/CBad.cpp", "#include \"grid/CGXGridCore.h\"",
       "model/CBad.cpp:2: #include \"grid/CGXGridCore.h\": grid/CGXGridCore.h lies outside the layers that "
       "model builds on"},
      {"model/CBad.h", "  #  include \"CMainFrame.h\"  // the frame",
       "model/CBad.h:2: #  include \"CMainFrame.h\"  // the frame: app/CMainFrame.h lies outside"},
      // Even to a layer below: a header is named by its name, found on the
      // include path.
      {"model/parts/CBad.cpp", "#include \"../../platform/CString.h\"", "climbs out of the layer model/"},
      {"model/CBad.cpp", "#include \"/usr/include/stdio.h\"", "not by an absolute path"},
      // Every file of the layer is read, not only its sources and headers.
      {"model/CBad.inl", "#include \"../scene/CScene.h\"",
       "model/CBad.inl:2: #include \"../scene/CScene.h\": climbs out of the layer model/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.include);
    Write(c.file, std::string("#include \"CString.h\"\n") + c.include + "\n");
    const CheckRun run = CheckModel();
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    std::filesystem::remove(m_tree / c.file);
  }
}

TEST_F(LayerIncludesTest, IncludesWithinTheLayersReachPass) {
  Write("model/CGood.cpp",
        "#include \"CGood.h\"\n#include \"CString.h\"\n#include \"CQor3DObject.h\"\n#include <vector>\n"
        "#include \"GL/glu.h\"\n");
  Write("model/CGood.h", "#pragma once\n");
  Write("model/parts/CPart.cpp", "#include \"../CQor3DObject.h\"\n#include \"CString.h\"\n");
  const CheckRun run = CheckModel();
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
