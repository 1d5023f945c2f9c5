#pragma once

#include <memory>

#include "CString.h"

class CModelImportState;
class CQor3DObject;
class CQor3DVertex;
class CSceneObjectMaker;
class CSceneTextureTable;

// Reads a Wavefront OBJ text file into a new vertex-defined solid of type code
// 16: one triangle or quad polygon per face, scale factors that bring the
// model's extent to 1, and, when an image is given beside it, a mipmapped
// texture.
//
// What is read: "v" positions, "vt" texture coordinates and "f" faces whose
// corners are v, v/t, v/t/n or v//n with 1-based indices. Normal lines and
// normal indices are read over (each face gets the normal of its first three
// corners), and so is every other statement: comments, groups, objects,
// smoothing, materials and material libraries.
class CObjFileReader {
 public:
  // The maker makes the solid read; its picture is held to what is left of
  // the table's picture budget, and the state takes the note of a picture
  // left out.
  CObjFileReader(CSceneObjectMaker& maker, const CSceneTextureTable& textures, CModelImportState& state)
      : m_maker(maker), m_textures(textures), m_state(state) {}

  // The new object, not added to the scene; null with the reason in *error
  // when the file cannot be read or a face is broken. The object is built
  // only once every face has been read, so a failure leaves nothing behind.
  // An image that cannot be loaded, or would take more than is left of the
  // picture budget, leaves the object without a texture, and the state's
  // import note names it with why.
  std::unique_ptr<CQor3DObject> Read(const CString& modelPath, const CString& texturePath, CString* error);

  // The unit normal of a, b, c, (a - b) x (a - c), into result's position;
  // the length is rounded to single precision before the division. A face
  // without area gets (0, 0, 1).
  static void ComputeUnitFaceNormal(const CQor3DVertex& a, const CQor3DVertex& b, const CQor3DVertex& c,
                                    CQor3DVertex* result);

 private:
  CSceneObjectMaker& m_maker;
  const CSceneTextureTable& m_textures;
  CModelImportState& m_state;
};
