// Opening a document of large pictures in few bytes: ten run-length TGA
// pictures of 8192 x 4096, half a megabyte each in the file, about 170 MB
// each once loaded. What a person waits for is the open until the scene is
// shown: the read and one frame drawn. Beside it, in the same run and in
// turn with it, the yardsticks: loading alone the pictures the open lets in
// (the first two) straight from their files, and the same document without
// its pictures, opened and shown. The benchmark's time is the open's; the
// counters give the median of each, the open's ratio to the two yardsticks
// together, and peak memory.
//
// Peak memory is the process's resident peak (VmHWM), set back to what is
// resident before each open (/proc/self/clear_refs), less that: what the
// open adds at its height (peak_MB); and the process's whole resident peak
// (process_peak_MB). The scene's teardown is neither timed nor counted.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CMemFile.h"
#include "CQor3DAnimation.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "Median.h"
#include "OwnedAnimations.h"
#include "ProcessMemory.h"
#include "SceneBenchContext.h"

namespace {

constexpr int kPictures = 10;
constexpr int kWidth = 8192;
constexpr int kHeight = 4096;

// A list of animations deleted with itself.
struct AnimationList {
  AnimationList() = default;
  AnimationList(const AnimationList&) = delete;
  AnimationList& operator=(const AnimationList&) = delete;
  ~AnimationList() { DeleteAnimations(list); }
  CQor3DAnimationArray list;
};

// A run-length true-colour TGA of one colour.
std::vector<BYTE> RunLengthTga(BYTE red) {
  std::vector<BYTE> tga = {
      0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, kWidth & 0xFF, kWidth >> 8, kHeight & 0xFF, kHeight >> 8, 24, 0};
  for (long left = static_cast<long>(kWidth) * kHeight; left > 0; left -= 128)
    tga.insert(tga.end(), {static_cast<BYTE>(0x80 | (std::min(left, 128L) - 1)), 40, 80, red});
  return tga;
}

// The files: the pictures, and the documents with and without them (each
// picture on a cube of its own), written once and removed at the end.
class PictureFiles {
 public:
  PictureFiles() {
    const std::string folder = CTempFolder::Path().str();
    for (int i = 0; i < kPictures; ++i) {
      m_pictures.push_back(folder + "bench-picture-" + std::to_string(i) + ".tga");
      const std::vector<BYTE> bytes = RunLengthTga(static_cast<BYTE>(i * 20));
      std::ofstream(m_pictures.back(), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    m_document = folder + "bench-pictures.3DQorAnimation";
    m_bare = folder + "bench-pictures-bare.3DQorAnimation";
    Write(m_document, true);
    Write(m_bare, false);
  }
  ~PictureFiles() {
    for (const std::string& path : m_pictures) std::remove(path.c_str());
    std::remove(m_document.c_str());
    std::remove(m_bare.c_str());
  }
  const std::string& Document() const { return m_document; }
  const std::string& Bare() const { return m_bare; }
  const std::vector<std::string>& Pictures() const { return m_pictures; }

 private:
  // The pictures go in as records kept whole: writing decodes none.
  void Write(const std::string& path, bool pictures) {
    CScene scene;
    AnimationList animations;
    CQor3DAnimation* animation = scene.CreateAnimation();
    animation->SetName("Initialize");
    animations.list.Add(animation);
    for (const std::string& picture : m_pictures) {
      CQor3DObject* cube = scene.CreateObject(CQor3DTypeCode::kCube);
      if (pictures) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        CQor3DEmbeddedFile::Write(ar, picture.c_str());
        ar.Close();
        cube->SetSideTextureId(scene.Textures().KeepRecord(file.GetData(), "tga"));
      }
      scene.AddObject(cube, 0, 0, 0, 0);
      animation->AddObject(cube);
    }
    scene.WriteContentToFile(path.c_str(), &animations.list);
  }

  std::vector<std::string> m_pictures;
  std::string m_document;
  std::string m_bare;
};

const PictureFiles& Files() {
  static const PictureFiles files;
  return files;
}

// What one kind of work took, round by round: seconds until its scene was
// shown, and the peak it added.
struct Measured {
  std::vector<double> seconds;
  long long peakKb = 0;
  long long wholeKb = 0;
  double picturesMb = 0;
};

// Runs the work on a new scene and draws it once; the time until the frame
// is finished is the work's, the scene's teardown after it is not.
template <typename Work>
void MeasureOnce(Work work, Measured* measured) {
  using Clock = std::chrono::steady_clock;
  ProcessMemory::ResetPeak();
  const long long before = ProcessMemory::ResidentKb();
  CScene scene;
  const Clock::time_point start = Clock::now();
  work(scene);
  scene.Draw(-1);
  glFinish();
  measured->seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  measured->picturesMb = static_cast<double>(scene.Textures().GetPictureBytes()) / (1 << 20);
  measured->peakKb = std::max(measured->peakKb, ProcessMemory::PeakKb() - before);
  measured->wholeKb = std::max(measured->wholeKb, ProcessMemory::PeakKb());
}

void Open(CScene& scene, const std::string& path) {
  AnimationList animations;
  scene.ReadContent(path.c_str(), &animations.list);
}

void BM_OpenTenLargePictures(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  Measured open, loadTwo, bare;
  for (auto _ : state) {
    MeasureOnce([](CScene& scene) { Open(scene, Files().Document()); }, &open);
    state.SetIterationTime(open.seconds.back());
    MeasureOnce(
        [](CScene& scene) {
          for (int i = 0; i < 2; ++i) scene.Textures().LoadFile(Files().Pictures()[i].c_str(), "picture");
        },
        &loadTwo);
    MeasureOnce([](CScene& scene) { Open(scene, Files().Bare()); }, &bare);
  }
  const double openMs = 1000.0 * Median(open.seconds);
  const double loadTwoMs = 1000.0 * Median(loadTwo.seconds);
  const double bareMs = 1000.0 * Median(bare.seconds);
  state.counters["open_ms"] = openMs;
  state.counters["yardstick_load_two_ms"] = loadTwoMs;
  state.counters["yardstick_no_pictures_ms"] = bareMs;
  state.counters["ratio"] = loadTwoMs + bareMs > 0.0 ? openMs / (loadTwoMs + bareMs) : 0.0;
  state.counters["peak_MB"] = static_cast<double>(open.peakKb) / 1024.0;
  state.counters["yardstick_load_two_peak_MB"] = static_cast<double>(loadTwo.peakKb) / 1024.0;
  state.counters["yardstick_no_pictures_peak_MB"] = static_cast<double>(bare.peakKb) / 1024.0;
  state.counters["process_peak_MB"] =
      static_cast<double>(std::max({open.wholeKb, loadTwo.wholeKb, bare.wholeKb})) / 1024.0;
  state.counters["pictures_MB"] = open.picturesMb;
}
BENCHMARK(BM_OpenTenLargePictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
