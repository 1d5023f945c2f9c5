#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "CAssimpImportPath.h"
#include "CColladaCheck.h"
#include "CModelFileBytes.h"
#include "GeneratedModels.h"
#include "ThreadClock.h"

namespace {

// The check the import runs before Assimp reads a COLLADA file (the file
// read whole and scanned) beside Assimp's read of the same file with the
// import's post-processing, the yardstick, measured in turn in every
// iteration, each in this thread's processor time. The time reported is the
// check's; "ratio" is the check's over Assimp's. The file: the public teapots
// (numbers with decimal commas), or a generated surface of 20,000 triangles.
void ColladaCheckBesideAssimp(benchmark::State& state, const std::string& path) {
  std::vector<BYTE> probe;
  CString error;
  if (!CModelFileBytes::ReadAll(path.c_str(), CColladaCheck::kMaxBytes, &probe, &error))
    return state.SkipWithError(error.GetString());
  if (!CColladaCheck::Check(probe).IsEmpty()) return state.SkipWithError("the check refuses the file");
  double check = 0.0, assimp = 0.0;
  bool checkFirst = true;
  for (auto _ : state) {
    double checkTime = 0.0, assimpTime = 0.0;
    for (int turn = 0; turn < 2; ++turn) {
      const double start = ThreadSeconds();
      if ((turn == 0) == checkFirst) {
        std::vector<BYTE> bytes;
        CModelFileBytes::ReadAll(path.c_str(), CColladaCheck::kMaxBytes, &bytes, &error);
        benchmark::DoNotOptimize(CColladaCheck::Check(bytes));
        checkTime = ThreadSeconds() - start;
      } else {
        const aiScene* read = aiImportFile(path.c_str(), CAssimpImportPath::kPostProcessFlags);
        if (!read) state.SkipWithError("Assimp cannot read the file");
        aiReleaseImport(read);
        assimpTime = ThreadSeconds() - start;
      }
    }
    checkFirst = !checkFirst;
    state.SetIterationTime(checkTime);
    check += checkTime;
    assimp += assimpTime;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["check_ms"] = 1000.0 * check / n;
  state.counters["assimp_ms"] = 1000.0 * assimp / n;
  state.counters["ratio"] = assimp > 0.0 ? check / assimp : 0.0;
}

void BM_ColladaCheckBesideAssimp_Teapots(benchmark::State& state) {
  ColladaCheckBesideAssimp(state, std::string(DROMLET_SHARED_MODELS) + "/teapots.DAE");
}
void BM_ColladaCheckBesideAssimp_Generated(benchmark::State& state) {
  ColladaCheckBesideAssimp(
      state, generated_models::ModelPath(generated_models::Format::kDae, static_cast<int>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_ColladaCheckBesideAssimp_Teapots)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColladaCheckBesideAssimp_Generated)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
