// What the command player costs where a person waits for it: compiling an
// imported model's recording into its display list, as opening a document
// does. The yardstick compiles the same calls straight, in turn with it in
// the same run, so that both meet the same load of a busy machine: the
// benchmark's time is the player's, and the counters give the median of
// each, in wall and in thread time, and their ratios.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DGLCommandPlayer.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "Median.h"
#include "OffscreenContext.h"
#include "ThreadClock.h"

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

void BM_CompileDuckThroughThePlayer(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  const std::vector<CQor3DGLCommand>& commands = DuckRecording();
  if (commands.empty()) {
    state.SkipWithError("the duck could not be imported");
    return;
  }
  using Clock = std::chrono::steady_clock;
  const GLuint list = glGenLists(1);
  struct Times {
    std::vector<double> wall, thread;
  };
  auto compile = [&](bool throughThePlayer, Times* times) {
    const double threadStart = ThreadSeconds();
    const Clock::time_point start = Clock::now();
    glNewList(list, GL_COMPILE);
    if (throughThePlayer) {
      CQor3DGLCommandPlayer player;
      for (const CQor3DGLCommand& command : commands) player.Play(command);
    } else {
      for (const CQor3DGLCommand& command : commands) command.Execute();
    }
    glEndList();
    glFinish();
    times->wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    times->thread.push_back(ThreadSeconds() - threadStart);
  };
  Times player, straight;
  bool playerFirst = true;
  for (auto _ : state) {
    // Rounds in turn: each goes first every other round.
    if (playerFirst) compile(true, &player);
    compile(false, &straight);
    if (!playerFirst) compile(true, &player);
    state.SetIterationTime(player.wall.back());
    playerFirst = !playerFirst;
  }
  glDeleteLists(list, 1);
  auto report = [&state](const std::string& prefix, const std::vector<double>& through,
                         const std::vector<double>& yardstick) {
    const double throughMs = 1000.0 * Median(through), yardstickMs = 1000.0 * Median(yardstick);
    state.counters[prefix + "player_ms"] = throughMs;
    state.counters[prefix + "yardstick_ms"] = yardstickMs;
    state.counters[prefix + "ratio"] = yardstickMs > 0.0 ? throughMs / yardstickMs : 0.0;
  };
  report("", player.wall, straight.wall);
  report("thread_", player.thread, straight.thread);
  state.counters["calls"] = static_cast<double>(commands.size());
}

BENCHMARK(BM_CompileDuckThroughThePlayer)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
