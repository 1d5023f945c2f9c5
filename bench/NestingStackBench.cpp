// The stack a document of nested animation documents takes, by depth:
// opening it, drawing and picking it, saving it, playing it, importing it
// and closing it all recurse once per level. The deepest stack any of them used is reported as
// "stack_bytes" (and per level); depth 1 is the yardstick. Run it in the
// sanitizer build too, whose frames are the largest: the nesting limit
// must leave the program's stack room to spare there.

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sys/mman.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CMemFile.h"
#include "CArchive.h"
#include "CQor3DAnimation.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "SceneBenchContext.h"

namespace {

typedef CTypedPtrArray<CPtrArray, CQor3DAnimation*> AnimationArray;

constexpr int kNestedType = 18;
constexpr int kSphereType = 2;
constexpr size_t kStackSize = 64u << 20;
constexpr unsigned char kPaint = 0xA5;

// Writes a document whose one object is a nested animation holding a
// sphere and the next level, depth levels in all, each placed by an
// "Initialize" animation.
std::string WriteNestedDocument(int depth) {
  const std::string path =
      CTempFolder::Path().str() + "bench-nesting-" + std::to_string(depth) + ".3DQorAnimation";
  CScene scene;
  AnimationArray animations;
  CQor3DAnimation* top = scene.CreateAnimation();
  top->SetName("Initialize");
  animations.Add(top);
  CQor3DObject* outer = scene.CreateObject(kNestedType);
  scene.AddObject(outer, 0, 0, 0, 0);
  top->AddObject(outer);
  for (int level = 1; level < depth; ++level) {
    CQor3DAnimation* animation = scene.CreateAnimation();
    animation->SetName("Initialize");
    CQor3DObject* sphere = scene.CreateObject(kSphereType);
    CQor3DObject* inner = scene.CreateObject(kNestedType);
    animation->AddObject(sphere);
    animation->AddObject(inner);
    outer->AddChild(sphere);
    outer->AddChild(inner);
    outer->AddAnimation(animation);
    outer = inner;
  }
  scene.WriteContentToFile(path.c_str(), &animations);
  delete top;
  return path;
}

struct StackRun {
  const std::function<void()>* work;
};

void* RunWork(void* argument) {
  MakeSceneContextCurrent();
  (*static_cast<StackRun*>(argument)->work)();
  return nullptr;
}

// Runs the work on a thread of its own whose stack was painted first, and
// returns how deep into that stack the work wrote.
size_t DeepestStack(const std::function<void()>& work) {
  void* stack = ::mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (stack == MAP_FAILED) return 0;
  std::memset(stack, kPaint, kStackSize);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstack(&attributes, stack, kStackSize);
  StackRun run{&work};
  pthread_t thread;
  size_t used = 0;
  if (pthread_create(&thread, &attributes, RunWork, &run) == 0) {
    pthread_join(thread, nullptr);
    const unsigned char* bytes = static_cast<const unsigned char*>(stack);
    size_t untouched = 0;
    while (untouched < kStackSize && bytes[untouched] == kPaint) ++untouched;
    used = kStackSize - untouched;
  }
  pthread_attr_destroy(&attributes);
  ::munmap(stack, kStackSize);
  MakeSceneContextCurrent();
  return used;
}

// The levels of nested objects below the first object of the scene.
int NestedDepth(CScene& scene) {
  int depth = 0;
  for (CQor3DObject* object = scene.GetObjectList()->GetAt(0); object; ++depth) {
    CQor3DObject* next = nullptr;
    object->GetChildren()->ForEach([&](CQor3DObject* child) {
      if (child->GetTypeCode() == kNestedType) next = child;
    });
    object = next;
  }
  return depth;
}

// Opens the document, draws a frame and a picking pass, saves it into
// memory and closes it, as the program does; the depth it read.
int OpenDrawPickSaveClose(const std::string& path) {
  AnimationArray animations;
  int depth = 0;
  {
    std::unique_ptr<CScene> scene = NewWindowScene();
    scene->ReadContent(path.c_str(), &animations);
    depth = NestedDepth(*scene);
    scene->Draw(-1);
    std::vector<GLuint> hits(4096);
    glSelectBuffer(static_cast<GLsizei>(hits.size()), hits.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    scene->DrawNamePass(-1);
    glRenderMode(GL_RENDER);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    scene->WriteContent(ar, &animations);
    ar.Close();
    // Played half-way, and imported into itself as a nested animation.
    for (int i = 0; i < animations.GetSize(); ++i) animations[i]->Evaluate(0.5);
    if (CQor3DObject* imported = scene->ImportFile(path.c_str(), 0)) scene->AddObject(imported, 0, 0, 0, 0);
    scene->Draw(-1);
    for (int i = 0; i < animations.GetSize(); ++i) delete animations[i];
  }
  glFinish();
  return depth;
}

void BM_NestedDocumentStack(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  const int depth = static_cast<int>(state.range(0));
  const std::string path = WriteNestedDocument(depth);
  // Once before measuring: the driver sets itself up at the first frame.
  if (OpenDrawPickSaveClose(path) != depth) {
    state.SkipWithError("the document did not open at its depth");
    return;
  }
  size_t used = 0;
  for (auto _ : state) used = DeepestStack([&] { OpenDrawPickSaveClose(path); });
  std::remove(path.c_str());
  state.counters["stack_bytes"] = static_cast<double>(used);
  state.counters["stack_bytes_per_level"] = static_cast<double>(used) / depth;
}
BENCHMARK(BM_NestedDocumentStack)
    ->Arg(1)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
