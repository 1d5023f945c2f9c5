// The evaluation an edit or a cell click of the Animation Controller asks of
// the player: every object put back to the start of a column, the column's
// step applied to each, and the shown state kept. Each row runs on the
// caller alone (threads 0), on the shared pool (threads -1) and on pools of
// a few threads beside the caller, in one run.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationPlayer.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CWorkerPool.h"
#include "OffscreenContext.h"

namespace {

constexpr int kSequences = 50;
constexpr int kShown = 21;

// Cubes on a 100-wide floor, each with a step in every sequence that moves
// it where it stands, as the interaction benchmarks make them.
struct CubeAnimation {
  explicit CubeAnimation(int objects) : animation(scene.CreateAnimation()) {
    std::vector<CQor3DObject*> cubes;
    for (int i = 0; i < objects; ++i) {
      CQor3DObject* cube = scene.CreateObject(CQor3DTypeCode::kCube);
      scene.AddObject(cube, static_cast<float>(i % 100), 0.5f, static_cast<float>(i / 100), 0);
      cubes.push_back(cube);
    }
    animation->AddObjects(cubes);
    for (int s = 0; s < kSequences; ++s) {
      CQor3DAnimationSequence* sequence = scene.CreateSequence(1.0 / kSequences);
      sequence->AddStepsForObjects(cubes);
      animation->AddSequence(sequence);
    }
  }
  ~CubeAnimation() { delete animation; }
  CubeAnimation(const CubeAnimation&) = delete;
  CubeAnimation& operator=(const CubeAnimation&) = delete;

  // The column's end as the document asks for it, the lengths added up in
  // order: the player finds the sequence played whole and keeps its end, as
  // after a click. A product of the length lands a bit short of it.
  double End(int column) const {
    double t = 0.0;
    for (int s = 0; s <= column; ++s) t += animation->GetSequenceAt(s)->GetLength();
    return t;
  }

  CScene scene;
  CQor3DAnimation* animation;
};

// Plays the cubes with a player on the threads the row names: 0, the
// caller alone; -1, the shared pool as the program uses it; n, a pool of n
// threads beside the caller at any size. The columns given are shown first
// (their checkpoints made, as after the first clicks), then each round.
template <typename Round>
void PlayColumns(benchmark::State& state, std::initializer_list<int> first, const Round& round) {
  if (!MakeSmallOffscreenContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  CubeAnimation cubes(static_cast<int>(state.range(0)));
  CQor3DAnimationPlayer player(*cubes.animation);
  const auto threads = state.range(1);
  std::unique_ptr<CWorkerPool> own;
  if (threads == 0) {
    player.SetWorkerPool(nullptr);
  } else if (threads > 0) {
    own = std::make_unique<CWorkerPool>(static_cast<size_t>(threads));
    player.SetWorkerPool(own.get(), 0);
  }
  for (int column : first) player.Evaluate(cubes.End(column));
  for (auto _ : state) round(player, cubes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A value written into the shown column (as Paste and Insert In Place
// write it): its start put back, the column applied, its end kept.
void BM_ColumnShownAfterEdit(benchmark::State& state) {
  PlayColumns(state, {kShown}, [](CQor3DAnimationPlayer& player, const CubeAnimation& cubes) {
    player.InvalidateFrom(kShown);
    player.Evaluate(cubes.End(kShown));
  });
}

// Cell clicks in two columns in turn: the one after the shown column goes
// on from the start last reached, the one before replays from a kept one.
void BM_ColumnShownAfterClick(benchmark::State& state) {
  int column = kShown;
  PlayColumns(state, {kShown + 1, kShown},
              [&column](CQor3DAnimationPlayer& player, const CubeAnimation& cubes) {
                column = column == kShown ? kShown + 1 : kShown;
                player.Evaluate(cubes.End(column));
              });
}

// Cell clicks in other rows of the shown column: its kept end put back,
// nothing written since.
void BM_ColumnShownAgain(benchmark::State& state) {
  PlayColumns(state, {kShown}, [](CQor3DAnimationPlayer& player, const CubeAnimation& cubes) {
    player.Evaluate(cubes.End(kShown));
  });
}

void Sizes(benchmark::internal::Benchmark* bench) {
  for (int objects : {500, 1000, 2000, 4000, 10000, 30000})
    for (int threads : {0, -1, 1, 3}) bench->Args({objects, threads});
  bench->ArgNames({"objects", "threads"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ColumnShownAfterEdit)->Apply(Sizes);
BENCHMARK(BM_ColumnShownAfterClick)->Apply(Sizes);
BENCHMARK(BM_ColumnShownAgain)->Apply(Sizes);

}  // namespace
