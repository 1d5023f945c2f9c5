// The scene's entry points to the model file readers: each runs one reader
// and keeps its outcome as the scene's last import error.
#include "CScene.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "CMd2ModelReader.h"
#include "CObjFileReader.h"
#include "CQor3DObject.h"
#include "CQor3DVertex.h"
#include "CPcxTextureRecord.h"
#include "CPcxImageDecoder.h"

namespace {

// Runs one reader and keeps its outcome as the last import error: cleared
// on success, the reader's reason (or the want of memory) on failure.
template <class Read>
auto ReadKeepingError(CScene& scene, Read read) -> decltype(read(nullptr).release()) {
  CString error;
  // Cleared first, so that a note the reader leaves stays.
  scene.ClearLastImportError();
  try {
    auto result = read(&error);
    if (result) return result.release();
  } catch (const std::bad_alloc&) {
    error = "There is not enough memory to read the file.";
  }
  scene.SetLastImportError(error);
  return nullptr;
}

}  // namespace

CQor3DObject* CScene::ReadObjFile(CString modelPath, CString texturePath) {
  return ReadKeepingError(*this, [&](CString* error) {
    return CObjFileReader(*this, Textures(), ImportState()).Read(modelPath, texturePath, error);
  });
}

void CScene::ComputeUnitFaceNormal(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex* result) {
  CObjFileReader::ComputeUnitFaceNormal(a, b, c, result);
}

CQor3DObject* CScene::ReadMd2Model(CString modelPath, CString skinPath) {
  return ReadKeepingError(
      *this, [&](CString* error) { return CMd2ModelReader(*this).Read(modelPath, skinPath, error); });
}

CPcxTextureRecord* CScene::LoadPcxTexture(const char* path) {
  return ReadKeepingError(
      *this, [&](CString* error) { return CPcxImageDecoder::LoadTexture(CString(path), error); });
}

BYTE* CScene::ReadPcxImage(const char* path, CPcxTextureRecord* record) {
  return ReadKeepingError(*this, [&](CString* error) {
    std::unique_ptr<BYTE[]> copy;
    std::vector<BYTE> indices;
    if (!record)
      *error = "No record was given to read the PCX image into.";
    else if (CPcxImageDecoder::ReadIndices(CString(path), record, &indices, error)) {
      copy.reset(new BYTE[indices.size()]);
      std::copy(indices.begin(), indices.end(), copy.get());
    }
    return copy;
  });
}
