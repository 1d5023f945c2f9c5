#pragma once

#include <cstddef>
#include <memory>

#include "CMd2ModelRecord.h"
#include "CString.h"
#include "WinTypes.h"

class CQor3DObject;
class CSceneObjectMaker;

// Reads a keyframe model in the MD2 layout with its PCX skin.
//
// The file, little-endian: a header of seventeen 32-bit integers (identifier
// "IDP2", version 8, skin width and height, frame size, skin count, vertices
// per frame V, texture coordinates S, triangles T, GL commands, frames F,
// then the offsets of skin names, texture coordinates, triangles, frames, GL
// commands and the end); S texture coordinates of two 16-bit values; T
// triangles of six 16-bit indices; F frames of frame-size bytes: scale and
// translation (six floats), a 16-byte name, and V vertices of four bytes
// (x, y, z and a normal index).
class CMd2ModelReader {
 public:
  // Models with more position values than this are refused.
  static constexpr long long kMaxPositionValues = 1LL << 26;

  // The maker makes the solid read.
  explicit CMd2ModelReader(CSceneObjectMaker& maker) : m_maker(maker) {}

  // Decodes the model bytes into a record without a skin, its texture
  // coordinates divided by the skin's size given. Null with the reason in
  // *error for anything but a well-formed model that lies inside the bytes.
  static std::unique_ptr<CMd2ModelRecord> Decode(const BYTE* data, size_t size, int skinWidth, int skinHeight,
                                                 CString* error);

  // The model and its skin as a new vertex-defined solid of type code 9, not
  // added to the scene: the skin becomes a mipmapped texture (left bound to
  // GL_TEXTURE_2D) and the object keeps the triangle count. The object takes
  // nothing else of the decoded model, which is freed. Null with the reason
  // in *error when the model or the skin cannot be read; nothing is made
  // then.
  std::unique_ptr<CQor3DObject> Read(const CString& modelPath, const CString& skinPath, CString* error);

 private:
  CSceneObjectMaker& m_maker;
};
