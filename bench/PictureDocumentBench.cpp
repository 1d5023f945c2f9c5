// Opening a document of large pictures in few bytes: ten run-length TGA
// pictures of 8192 x 4096, half a megabyte each in the file, about 170 MB
// each once loaded. The open time and the peak memory of the open, beside
// the yardstick of loading alone the pictures the open lets in (the first
// two) straight from their files, and of the same document without its
// pictures.
//
// Peak memory is the process's resident peak (VmHWM), set back to what is
// resident before each open (/proc/self/clear_refs), less that: what the
// open adds at its height (peak_MB); and the process's whole resident peak
// (process_peak_MB).

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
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

// Runs the work once per iteration and reports the peak it added (MB), and
// what the table's pictures take once loaded (MB).
template <typename Work>
void MeasureOpen(benchmark::State& state, Work work) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  long long peak = 0;
  long long whole = 0;
  double pictures = 0;
  for (auto _ : state) {
    ProcessMemory::ResetPeak();
    const long long before = ProcessMemory::ResidentKb();
    {
      CScene scene;
      work(scene);
      glFinish();
      pictures = static_cast<double>(scene.Textures().GetPictureBytes()) / (1 << 20);
      peak = std::max(peak, ProcessMemory::PeakKb() - before);
      whole = std::max(whole, ProcessMemory::PeakKb());
    }
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
  state.counters["process_peak_MB"] = static_cast<double>(whole) / 1024.0;
  state.counters["pictures_MB"] = pictures;
}

void Open(CScene& scene, const std::string& path) {
  AnimationList animations;
  scene.ReadContent(path.c_str(), &animations.list);
}

void BM_OpenTenLargePictures(benchmark::State& state) {
  MeasureOpen(state, [](CScene& scene) { Open(scene, Files().Document()); });
}
BENCHMARK(BM_OpenTenLargePictures)->Unit(benchmark::kMillisecond)->Iterations(3);

// Yardstick: the two pictures that the open lets in, loaded alone.
void BM_OpenTenLargePicturesYardstickLoadTwo(benchmark::State& state) {
  MeasureOpen(state, [](CScene& scene) {
    for (int i = 0; i < 2; ++i) scene.Textures().LoadFile(Files().Pictures()[i].c_str(), "picture");
  });
}
BENCHMARK(BM_OpenTenLargePicturesYardstickLoadTwo)->Unit(benchmark::kMillisecond)->Iterations(3);

// Yardstick: the same document without its pictures.
void BM_OpenTenLargePicturesYardstickNoPictures(benchmark::State& state) {
  MeasureOpen(state, [](CScene& scene) { Open(scene, Files().Bare()); });
}
BENCHMARK(BM_OpenTenLargePicturesYardstickNoPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
