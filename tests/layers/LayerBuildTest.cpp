// The build's hold on the layers, shown on a small project of the test's
// own that makes three layers (platform, model on it, scene on model) with
// the project's own layer rules and builds them with the same tools: what
// a layer's compiler reads beyond its reach fails the object, however the
// header was reached, and a symbol of a higher layer that a lower one
// declares by hand fails the layer's link on its own. Each message names
// the file and line, the header or the symbol, and the layers.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace {

struct CommandRun {
  int status = -1;
  std::string output;
};

CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> chunk{};
  while (fgets(chunk.data(), chunk.size(), pipe)) run.output += chunk.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

struct File {
  const char* name;
  const char* text;
};

// The project: each layer has a header and a source; model's objects are
// counted by a host that model owns and scene implements, the way a lower
// layer reaches a higher one. model/CBad.* are the files the cases
// rewrite; they are there from the start, so that a case changes no list
// of sources and the build does not configure again.
const File kTree[] = {
    {"CMakeLists.txt",
     "cmake_minimum_required(VERSION 3.25)\nproject(Tree CXX)\ninclude(" DROMLET_LAYERS ")\n"
     "dromlet_layer(tree_platform FOLDER platform)\n"
     "dromlet_layer(tree_model FOLDER model ON tree_platform)\n"
     "dromlet_layer(tree_scene FOLDER scene ON tree_model)\n"},
    {"platform/CString.h", "#pragma once\nint StringCount();\n"},
    {"platform/CString.cpp", "#include \"CString.h\"\nint StringCount() { return 1; }\n"},
    {"model/CQor3DObjectHost.h",
     "#pragma once\nclass CQor3DObjectHost {\n public:\n  virtual ~CQor3DObjectHost() = default;\n"
     "  virtual int Count() const = 0;\n};\n"},
    {"model/CQor3DObject.h",
     "#pragma once\n#include \"CQor3DObjectHost.h\"\nint ObjectCount(const CQor3DObjectHost&);\n"},
    {"model/CQor3DObject.cpp",
     "#include \"CQor3DObject.h\"\n#include \"CString.h\"\n#include <vector>\n"
     "int ObjectCount(const CQor3DObjectHost& host) { return host.Count() + StringCount(); }\n"},
    {"model/parts/CPart.h", "#pragma once\n#include \"../CQor3DObject.h\"\n"},
    {"model/CBad.h", "#pragma once\n"},
    {"model/CBad.inl", "// nothing yet\n"},
    {"model/CBad.cpp", "#include \"CBad.h\"\n#include \"parts/CPart.h\"\n"},
    {"scene/CScene.h",
     "#pragma once\n#include \"CQor3DObject.h\"\nextern int g_scenes;\nint SceneCount();\n"
     "class CScene : public CQor3DObjectHost {\n public:\n  int Count() const override;\n};\n"},
    {"scene/CScene.inl", "inline int SceneTwice() { return 2; }\n"},
    {"scene/CScene.cpp",
     "#include \"CScene.h\"\nint g_scenes = 1;\nint SceneCount() { return g_scenes; }\n"
     "int CScene::Count() const { return ObjectCount(*this); }\n"},
};

// The project in a folder of its own, configured and built with the
// environment and the configuration's settings given.
class TreeProject {
 public:
  TreeProject(std::string environment, const std::string& settings) : m_environment(std::move(environment)) {
    for (const File& file : kTree) Write(file.name, file.text);
    m_configured =
        RunCommand(m_environment + Quoted(DROMLET_CMAKE) + " -S " + Quoted(m_folder.Path()) + " -B " +
                   Quoted(BuildFolder()) + " -G Ninja -DCMAKE_MAKE_PROGRAM=" + Quoted(DROMLET_NINJA) +
                   " -DCMAKE_CXX_COMPILER=" + Quoted(DROMLET_CXX) + " " + settings);
  }
  const CommandRun& Configured() const { return m_configured; }
  CommandRun Build() const {
    return RunCommand(m_environment + Quoted(DROMLET_NINJA) + " -C " + Quoted(BuildFolder()));
  }
  std::string BuildFolder() const { return m_folder / "build"; }
  std::string operator/(const std::string& name) const { return m_folder / name; }
  void Write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(m_folder / name).parent_path());
    ScratchFolder::Write(m_folder / name, text);
  }
  // The file as the project has it, or gone when it has none.
  void Restore(const std::string& name) const {
    std::filesystem::remove(m_folder / name);
    for (const File& file : kTree)
      if (name == file.name) Write(file.name, file.text);
  }

 private:
  ScratchFolder m_folder;
  std::string m_environment;
  CommandRun m_configured;
};

class LayerBuildTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_project = new TreeProject("", "");
    // Built once whole, a case's build compiles and links only what it
    // changed, beside the other layers' libraries.
    if (s_project->Configured().status == 0) s_built = s_project->Build();
  }
  static void TearDownTestSuite() {
    delete s_project;
    s_project = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(s_project->Configured().status, 0) << s_project->Configured().output;
    ASSERT_EQ(s_built.status, 0) << "the test project does not build:\n" << s_built.output;
  }
  void TearDown() override { Restore(); }
  // The files a case changed back as they were, or gone.
  void Restore() {
    for (const std::string& name : m_changed) s_project->Restore(name);
    m_changed.clear();
  }
  void Change(const std::string& name, const std::string& text) {
    std::filesystem::remove(*s_project / name);
    s_project->Write(name, text);
    m_changed.push_back(name);
  }
  void Link(const std::string& name, const std::string& target) {
    std::filesystem::create_symlink(target, *s_project / name);
    m_changed.push_back(name);
  }
  static CommandRun BuildTree() { return s_project->Build(); }

  static TreeProject* s_project;
  static CommandRun s_built;
  std::vector<std::string> m_changed;
};
TreeProject* LayerBuildTest::s_project = nullptr;
CommandRun LayerBuildTest::s_built;

TEST_F(LayerBuildTest, ATreeWithinItsReachBuildsAndEachLayerLinksAlone) {
  for (const char* alone : {"tree_platform_alone", "tree_model_alone", "tree_scene_alone"})
    EXPECT_TRUE(std::filesystem::exists(s_project->BuildFolder() + "/layers/" + alone)) << alone;
}

// Ways of reaching a header that the include line, read as text, does not
// show: the file the compiler opened is what counts.
TEST_F(LayerBuildTest, AHeaderReadBeyondTheReachFailsNamingTheLineThatIncludedIt) {
  const struct {
    const char* how;
    std::vector<File> files;
    const char* says;
  } cases[] = {
      {"a climbing path in angle brackets",
       {{"model/CBad.cpp", "#include \"CString.h\"\n#include <../scene/CScene.h>\n"}},
       "model/CBad.cpp:2: error: reads scene/CScene.h, but the layer model/ reads only model/ and platform/"},
      {"a macro",
       {{"model/CBad.cpp", "#define SCENE_HEADER \"../scene/CScene.h\"\n#include SCENE_HEADER\n"}},
       "model/CBad.cpp:2: error: reads scene/CScene.h"},
      {"a continued line",
       {{"model/CBad.cpp", "#include \"CString.h\"\n#include \\\n  \"../scene/CScene.h\"\n"}},
       "error: reads scene/CScene.h, but the layer model/ reads only model/ and platform/"},
      {"an .inl file of the layer",
       {{"model/CBad.inl", "#include <../scene/CScene.h>\n"},
        {"model/CBad.cpp", "#include \"CString.h\"\n#include \"CBad.inl\"\n"}},
       "model/CBad.inl:1: error: reads scene/CScene.h"},
      {"an .inl file of the layer above",
       {{"model/CBad.cpp", "#define SCENE_PARTS <../scene/CScene.inl>\n#include SCENE_PARTS\n"}},
       "model/CBad.cpp:2: error: reads scene/CScene.inl"},
      {"a header of the layer that includes it",
       {{"model/CBad.h", "#pragma once\n#include \"CString.h\"\n#include <../scene/CScene.h>\n"}},
       "model/CBad.h:3: error: reads scene/CScene.h, but the layer model/ reads only model/ and platform/ "
       "(compiling model/CBad.cpp)"},
      {"a folder that is no layer",
       {{"tests/Helper.h", "#pragma once\n"}, {"model/CBad.cpp", "#include <../tests/Helper.h>\n"}},
       "model/CBad.cpp:1: error: reads tests/Helper.h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    for (const File& file : c.files) Change(file.name, file.text);
    const CommandRun run = BuildTree();
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    Restore();
  }
}

// A header of the layer above linked into the layer's folder is found by
// its name on the layer's include path; it is still the header above.
TEST_F(LayerBuildTest, AHeaderLinkedIntoTheLayerIsTheHeaderItNames) {
  Link("model/CScene.h", "../scene/CScene.h");
  Change("model/CBad.cpp", "#include \"CScene.h\"\n");
  const CommandRun run = BuildTree();
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("model/CBad.cpp:1: error: reads scene/CScene.h"), std::string::npos)
      << run.output;
}

// The sources name nothing of the layer above, but they declare its symbol
// themselves: the layer links alone with the layers below it, and the link
// fails naming the symbol and the layer that holds it.
TEST_F(LayerBuildTest, ASymbolOfTheLayerAboveDeclaredByHandFailsTheLayersLink) {
  const struct {
    const char* what;
    const char* source;
    const char* says;
  } cases[] = {
      {"a function", "int SceneCount();\nint Bad() { return SceneCount(); }\n",
       "model/CBad.cpp: error: the layer model/ uses SceneCount(), which none of the layers it builds on "
       "(model/ and platform/) defines (scene/ defines it)"},
      {"a variable", "extern int g_scenes;\nint Bad() { return g_scenes; }\n",
       "error: the layer model/ uses g_scenes, which none of the layers it builds on (model/ and platform/) "
       "defines (scene/ defines it)"},
      {"a member function",
       "class CScene {\n public:\n  int Count() const;\n};\nint Bad(const CScene& s) { return s.Count(); }\n",
       "error: the layer model/ uses CScene::Count() const, which none of the layers it builds on"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Change("model/CBad.cpp", c.source);
    const CommandRun run = BuildTree();
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

// A compiler cache that shares its objects between folders writes the
// dependency file with paths relative to the build folder, from the cache
// too: the files are the same, and so is the check.
TEST(LayerBuildWithACacheTest, TheCheckReadsTheDependenciesTheCacheWrites) {
  if (std::string(DROMLET_CCACHE).empty()) GTEST_SKIP() << "no compiler cache here";
  ScratchFolder cache;
  // A cache of the test's own, which writes the paths of every folder
  // under the temporary one relative to the build folder.
  const TreeProject project("CCACHE_DIR=" + Quoted(cache.Path()) + " CCACHE_BASEDIR=" +
                                Quoted(std::filesystem::temp_directory_path().string()) + " ",
                            "-DCMAKE_CXX_COMPILER_LAUNCHER=" + Quoted(DROMLET_CCACHE));
  ASSERT_EQ(project.Configured().status, 0) << project.Configured().output;
  const CommandRun good = project.Build();
  ASSERT_EQ(good.status, 0) << good.output;
  // Compiled the first time, taken from the cache the second.
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time);
    project.Write("model/CBad.cpp", "#include <../scene/CScene.h>\n");
    const CommandRun bad = project.Build();
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.output.find("model/CBad.cpp:1: error: reads scene/CScene.h"), std::string::npos)
        << bad.output;
    project.Restore("model/CBad.cpp");
    const CommandRun again = project.Build();
    EXPECT_EQ(again.status, 0) << again.output;
  }
}

// A layer that links a layer above it would link alone with it, and so is
// refused when the project is configured.
TEST(LayerLinksTest, ALayerThatLinksALayerItIsNotOnIsRefused) {
  ScratchFolder tree;
  for (const char* folder : {"platform", "model", "scene"}) {
    std::filesystem::create_directories(tree / folder);
    ScratchFolder::Write(tree / folder + "/C" + folder + ".cpp", "int Nothing();\n");
  }
  ScratchFolder::Write(tree / "CMakeLists.txt",
                       "cmake_minimum_required(VERSION 3.25)\nproject(Tree CXX)\ninclude(" DROMLET_LAYERS
                       ")\n"
                       "dromlet_layer(tree_platform FOLDER platform)\n"
                       "dromlet_layer(tree_model FOLDER model ON tree_platform)\n"
                       "dromlet_layer(tree_scene FOLDER scene ON tree_model)\n"
                       "target_link_libraries(tree_model PRIVATE tree_scene)\n");
  const CommandRun run =
      RunCommand(Quoted(DROMLET_CMAKE) + " -S " + Quoted(tree.Path()) + " -B " + Quoted(tree / "build") +
                 " -G Ninja -DCMAKE_MAKE_PROGRAM=" + Quoted(DROMLET_NINJA) +
                 " -DCMAKE_CXX_COMPILER=" + Quoted(DROMLET_CXX));
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("The layer tree_model links tree_scene, a layer it is not ON"), std::string::npos)
      << run.output;
}

}  // namespace
