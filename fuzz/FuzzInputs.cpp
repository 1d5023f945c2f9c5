/*
 * Writes each fuzz input to a file in the temporary folder and hands its path to the program's
 * readers. ReadDocument reads that file as a document, then imports the same file as a nested
 * animation object, adds it to a scene and draws once. ReadModel uses the input's first byte to
 * pick an entry of kFormats and feeds the rest to that reader. Objects read outside a scene are
 * freed through the scene's tree deletion. An OpenGL context must already be current.
 */
#include "FuzzInputs.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "CException.h"
#include "CPcxTextureRecord.h"
#include "CQor3DAnimation.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CTempFolder.h"

namespace fuzz {

namespace {

constexpr int kFrameSide = 64;
constexpr int kNestedType = 18;

// The readers take paths: the input goes to one file per process.
std::string WriteInput(const uint8_t* data, size_t size, const std::string& extension) {
  // Every call writes the same name, so each input overwrites the one before it; the extension is
  // chosen by the caller from the format.
  const std::string path = CTempFolder::Path().str() + "fuzz-input." + extension;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  // An empty input leaves an empty file. A failed write stops the run, so no reader sees a stale
  // or partial file.
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

void DrawOnce(CScene& scene) {
  scene.InitGL();
  scene.Resize(kFrameSide, kFrameSide);
  scene.Draw(-1);
}

enum class Reader { kImport, kObj, kMd2, kPcx, kObjectText };

struct Format {
  const char* extension;
  Reader reader;
};

// By the input's first byte, modulo the count: the importer's formats
// (Assimp and lib3ds) as the program's commands import them, then the
// scene's own readers.
const Format kFormats[] = {
    {"obj", Reader::kImport}, {"stl", Reader::kImport}, {"dxf", Reader::kImport},
    {"dae", Reader::kImport}, {"3ds", Reader::kImport}, {"obj", Reader::kObj},
    {"md2", Reader::kMd2},    {"pcx", Reader::kPcx},    {"qor3D", Reader::kObjectText},
};

void Discard(CQor3DObject* object) {
  if (object) CScene::DeleteObjectTree(object);
}

}  // namespace

void ReadDocument(const uint8_t* data, size_t size) {
  const std::string path = WriteInput(data, size, "3DQorAnimation");
  CScene scene;
  CTypedPtrArray<CPtrArray, CQor3DAnimation*> animations;
  try {
    scene.ReadContent(path.c_str(), &animations);
  } catch (const CException&) {
  } catch (const std::bad_alloc&) {
  }
  // The import runs even when ReadContent threw, so both readers see every input.
  if (CQor3DObject* nested = scene.ImportAnimationDocument(path.c_str(), kNestedType))
    scene.AddObject(nested, 0.0f, 0.0f, 0.0f, 0);
  DrawOnce(scene);
  // The array does not free the animations that ReadContent fills; they are deleted here, after
  // the draw.
  for (int i = 0; i < animations.GetSize(); ++i) delete animations[i];
}

void ReadModel(const uint8_t* data, size_t size) {
  // An empty input has no selector byte.
  if (size < 1) return;
  // With nine formats, a first byte of 14 picks 14 % 9 = 5, the scene's own OBJ reader. A byte of
  // 9 picks 0, which is the importer reading the same extension.
  const Format& format = kFormats[data[0] % (sizeof(kFormats) / sizeof(kFormats[0]))];
  const std::string path = WriteInput(data + 1, size - 1, format.extension);
  CScene scene;
  switch (format.reader) {
    case Reader::kImport:
      if (CQor3DObject* object = scene.ImportFile(path.c_str(), 0)) {
        scene.AddObject(object, 0.0f, 0.0f, 0.0f, 0);
        DrawOnce(scene);
      }
      break;
    case Reader::kObj:
      Discard(scene.ReadObjFile(path.c_str(), ""));
      break;
    case Reader::kMd2:
      Discard(scene.ReadMd2Model(path.c_str(), ""));
      break;
    case Reader::kPcx:
      // The temporary unique_ptr deletes the record as soon as the statement ends.
      std::unique_ptr<CPcxTextureRecord>(scene.LoadPcxTexture(path.c_str()));
      break;
    case Reader::kObjectText:
      Discard(scene.ReadObjectFile(path.c_str()));
      break;
  }
}

}  // namespace fuzz
