// The buffer's own part of Paste, at 1,000 and 30,000 rows: two columns of
// the first twenty rows, copied and written over two others, as the
// Animation Controller's Paste pairs and writes them (values that differ
// each round, so that every step is written). What the paste writes is the
// same at any size: the time should not grow with the rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CQor3DSequenceClipboard.h"

namespace {

constexpr int kSequences = 50;
constexpr int kCopiedRows = 20;

void BM_SequencePasteWrite(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<CQor3DObject>> objects;
  CQor3DObjectList list;
  CQor3DAnimation animation(nullptr);
  for (int i = 0; i < rows; ++i) {
    objects.push_back(std::make_unique<CQor3DObject>());
    list.Add(objects.back().get());
  }
  for (int s = 0; s < kSequences; ++s)
    animation.AddSequence(CQor3DAnimationSequence::Create(nullptr, 0.5 / kSequences));
  for (auto& object : objects) animation.AddObject(object.get());
  // Copied: the first twenty rows of sequences 3 and 4 (the rows below
  // copy nothing); pasted over 6 and 7.
  CQor3DSequenceClipboard clipboard;
  int round = 0;
  size_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (int s = 3; s <= 4; ++s)
      for (int d = 0; d < kCopiedRows; ++d) animation.GetSequenceAt(s)->GetStepAt(d)->SetX(d + round);
    clipboard.Copy(animation, list, nullptr, 3, 4);
    state.ResumeTiming();
    const CQor3DSequenceClipboard::Pairing pairing = clipboard.Pair(list);
    CQor3DSequenceClipboard::Keeper keep;
    keep.step = [&written](CQor3DAnimationSimulStep*) { ++written; };
    clipboard.Write(
        animation, pairing, 6, [](double) { return nullptr; }, keep);
  }
  state.counters["written"] = static_cast<double>(written) / static_cast<double>(state.iterations());
  animation.Clear();
}
BENCHMARK(BM_SequencePasteWrite)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace
