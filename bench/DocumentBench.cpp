#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnimatedDocuments.h"
#include "OwnedAnimations.h"
#include "RawRead.h"
#include "CArchive.h"
#include "CArchiveException.h"
#include "CFile.h"
#include "CMemFile.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "OffscreenContext.h"

namespace {

// The document the write benchmarks use; the read benchmarks also open
// smaller ones, to show how opening grows with the number of objects.
constexpr int kCubes = 10000;
constexpr int kSequences = 50;
// The pieces documents are read and written in, and the yardstick's.
constexpr int kArchiveBuffer = 128 * 1024;

typedef CQor3DAnimationArray AnimationArray;

// Each size of document is built once, as the editor leaves it.
AnimatedDocument& Document(int cubes = kCubes) {
  static std::map<int, std::unique_ptr<AnimatedDocument>> documents;
  std::unique_ptr<AnimatedDocument>& document = documents[cubes];
  if (!document) document = std::make_unique<AnimatedDocument>(CQor3DTypeCode::kCube, cubes, kSequences);
  return *document;
}

// The same documents saved, removed when the benchmarks end.
std::string DocumentPath(int cubes = kCubes) {
  return AnimatedDocumentFiles::Shared().Path(CQor3DTypeCode::kCube, cubes, kSequences);
}

// Writing the document into memory. The sink is sized by a first write and
// then written over from its start, so what is timed is the writing, not the
// growth of a memory file.
void BM_DocumentWrite(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  AnimatedDocument& document = Document();
  CMemFile file;
  auto write = [&] {
    file.Seek(0, CFile::begin);
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    document.scene.WriteContent(ar, &document.animations);
    ar.Close();
  };
  write();
  const size_t bytes = file.Bytes().size();
  for (auto _ : state) write();
  if (file.Bytes().size() != bytes) state.SkipWithError("the document changed size");
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_DocumentWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The safe save: the same body into a file beside the target, synced, then
// renamed over it.
void BM_DocumentWriteToFile(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  AnimatedDocument& document = Document();
  const std::string path = CTempFolder::Path().str() + "bench-save.3DQorAnimation";
  for (auto _ : state) document.scene.WriteContentToFile(path.c_str(), &document.animations);
  std::remove(path.c_str());
}
BENCHMARK(BM_DocumentWriteToFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening a document of state.range(0) cubes: a new scene reads the file;
// deleting the scene afterwards is not timed.
void BM_DocumentRead(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  const std::string path = DocumentPath(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto scene = std::make_unique<CScene>();
    AnimationArray animations;
    scene->ReadContent(path.c_str(), &animations);
    state.PauseTiming();
    DeleteAnimations(animations);
    scene.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(path)) * state.iterations());
}
BENCHMARK(BM_DocumentRead)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(kCubes);

// The reading side of opening alone: the animation record of the document
// (its spots and steps) read from memory, with the objects already in place.
// What opening adds to this is the objects' records and their geometry.
void BM_AnimationRead(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  AnimatedDocument& document = Document(static_cast<int>(state.range(0)));
  const CQor3DObjectList& objects = *document.scene.GetObjectList();
  const int version = document.scene.GetFileVersion();
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    document.animations[0]->Save(version, ar, objects);
    ar.Close();
  }
  for (auto _ : state) {
    file.Seek(0, CFile::begin);
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    auto animation = std::unique_ptr<CQor3DAnimation>(document.scene.CreateAnimation());
    animation->Load(version, ar, objects);
    state.PauseTiming();
    animation.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(file.Bytes().size()) * state.iterations());
}
BENCHMARK(BM_AnimationRead)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(kCubes);

// Opening the same document cut one byte short: everything is read, then the
// failure takes every object read back out of the scene.
void BM_DocumentReadCutShort(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  const std::string path = CTempFolder::Path().str() + "bench-cut.3DQorAnimation";
  std::filesystem::copy_file(DocumentPath(), path, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
  for (auto _ : state) {
    auto scene = std::make_unique<CScene>();
    AnimationArray animations;
    bool failed = false;
    try {
      scene->ReadContent(path.c_str(), &animations);
    } catch (CArchiveException&) {
      failed = true;
    }
    state.PauseTiming();
    if (!failed) state.SkipWithError("the cut document was read");
    DeleteAnimations(animations);
    scene.reset();
    state.ResumeTiming();
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_DocumentReadCutShort)->Unit(benchmark::kMillisecond)->Iterations(3);

// What reading the same file's bytes costs by itself, in the pieces the
// documents are read in: the yardstick of opening.
void BM_DocumentPlainRead(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  const std::string path = DocumentPath(static_cast<int>(state.range(0)));
  std::vector<BYTE> buffer(kDocumentReadPiece);
  for (auto _ : state) RawRead(path, buffer);
  state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(path)) * state.iterations());
}
BENCHMARK(BM_DocumentPlainRead)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(kCubes);

}  // namespace
