// What the command player costs where a person waits for it: compiling an
// imported model's recording into its display list, as opening a document
// does. The yardstick, in the same run, compiles the same calls straight.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DGLCommandPlayer.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "OffscreenContext.h"

namespace {

// The recording of the public COLLADA duck (textured, about 46,000 calls).
const std::vector<CQor3DGLCommand>& DuckRecording() {
  static const std::vector<CQor3DGLCommand> recording = [] {
    std::vector<CQor3DGLCommand> commands;
    CScene scene;
    std::unique_ptr<CQor3DObject> duck(
        scene.ImportFile((std::string(DROMLET_SHARED_MODELS) + "/duck.dae").c_str(), 0));
    if (duck)
      for (const CQor3DGLCommand* command : duck->ReadCommands())
        if (command) commands.push_back(*command);
    return commands;
  }();
  return recording;
}

void CompileDuck(benchmark::State& state, bool throughThePlayer) {
  if (!MakeSmallOffscreenContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  const std::vector<CQor3DGLCommand>& commands = DuckRecording();
  if (commands.empty()) {
    state.SkipWithError("the duck could not be imported");
    return;
  }
  const GLuint list = glGenLists(1);
  for (auto _ : state) {
    glNewList(list, GL_COMPILE);
    if (throughThePlayer) {
      CQor3DGLCommandPlayer player;
      for (const CQor3DGLCommand& command : commands) player.Play(command);
    } else {
      for (const CQor3DGLCommand& command : commands) command.Execute();
    }
    glEndList();
    glFinish();
  }
  glDeleteLists(list, 1);
  state.counters["calls"] = static_cast<double>(commands.size());
}

void BM_CompileDuckThroughThePlayer(benchmark::State& state) { CompileDuck(state, true); }
void BM_CompileDuckStraight(benchmark::State& state) { CompileDuck(state, false); }

BENCHMARK(BM_CompileDuckStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileDuckThroughThePlayer)->Unit(benchmark::kMillisecond);

}  // namespace
