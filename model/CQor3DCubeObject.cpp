/*
 * Draws the box primitive by recording commands, and keeps its side, top and bottom texture ids.
 * BuildGeometry looks up each id in the texture table. It then records the four sides, the top and
 * the bottom as textured or plain quads, followed by the twelve edges as lines. The texture
 * setters change the ids here and on every child and mark the geometry dirty so the next build
 * uses them. Load and Save store the ids directly from version 13 on, and through embedded texture
 * files before that.
 */
#include "CQor3DCubeObject.h"

#include <algorithm>

#include "CArchive.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DPrimitiveRecorder.h"
#include "CQor3DTypeCode.h"

namespace {

// One face of the unit box: its normal and four corners, each with its
// texture coordinate in units of the texture repeat count.
struct CubeFace {
  // Every corner of the face is recorded with this one normal, so lighting is flat across the
  // face.
  double normal[3];
  double corners[4][3];
  // These are scaled by the repeat count when recorded: with a repeat of 3, the corner (1, 0)
  // becomes (3, 0).
  double texCoords[4][2];
};

// The faces at +Z, -Z, -X and +X, all drawn with the side texture.
const CubeFace kSideFaces[4] = {
    {{0, 0, 1},
     {{-0.5, -0.5, 0.5}, {-0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, -0.5, 0.5}},
     {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
    {{0, 0, -1},
     {{0.5, 0.5, -0.5}, {-0.5, 0.5, -0.5}, {-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}},
     {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
    {{-1, 0, 0},
     {{-0.5, -0.5, 0.5}, {-0.5, -0.5, -0.5}, {-0.5, 0.5, -0.5}, {-0.5, 0.5, 0.5}},
     {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
    {{1, 0, 0},
     {{0.5, -0.5, -0.5}, {0.5, -0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, 0.5, -0.5}},
     {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
};

const CubeFace kTopFace = {{0, 1, 0},
                           {{0.5, 0.5, -0.5}, {0.5, 0.5, 0.5}, {-0.5, 0.5, 0.5}, {-0.5, 0.5, -0.5}},
                           {{1, 1}, {1, 0}, {0, 0}, {0, 1}}};

const CubeFace kBottomFace = {{0, -1, 0},
                              {{0.5, -0.5, 0.5}, {0.5, -0.5, -0.5}, {-0.5, -0.5, -0.5}, {-0.5, -0.5, 0.5}},
                              {{1, 1}, {1, 0}, {0, 0}, {0, 1}}};

// The twelve edges, each from its first point to its second.
const double kEdges[12][2][3] = {
    {{0.5, 0.5, 0.5}, {0.5, -0.5, 0.5}},     {{0.5, 0.5, 0.5}, {0.5, 0.5, -0.5}},
    {{0.5, 0.5, 0.5}, {-0.5, 0.5, 0.5}},     {{-0.5, -0.5, -0.5}, {-0.5, 0.5, -0.5}},
    {{-0.5, -0.5, -0.5}, {-0.5, -0.5, 0.5}}, {{-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}},
    {{0.5, -0.5, 0.5}, {-0.5, -0.5, 0.5}},   {{0.5, -0.5, 0.5}, {0.5, -0.5, -0.5}},
    {{-0.5, 0.5, 0.5}, {-0.5, -0.5, 0.5}},   {{-0.5, 0.5, -0.5}, {0.5, 0.5, -0.5}},
    {{-0.5, 0.5, -0.5}, {-0.5, 0.5, 0.5}},   {{0.5, 0.5, -0.5}, {0.5, -0.5, -0.5}},
};

// Scales each corner's texture coordinate by the repeat count and records it with the face's
// normal and the corner's point. The caller binds any texture before this call.
void RecordFace(CQor3DObject& object, const CubeFace& face, bool textured, double repeat) {
  object.RecordBeginQuads();
  for (int i = 0; i < 4; ++i) {
    const double texCoord[2] = {face.texCoords[i][0] * repeat, face.texCoords[i][1] * repeat};
    CQor3DPrimitiveRecorder::RecordCorner(object, textured, texCoord, face.normal, face.corners[i]);
  }
  object.RecordEndQuads();
}

}  // namespace

// The geometry starts dirty, so the first draw builds it. All three ids start at -1, so no face is
// textured until a setter or Load gives one.
CQor3DCubeObject::CQor3DCubeObject() {
  m_typeCode = CQor3DTypeCode::kCube;
  m_sharedGeometryType = &typeid(CQor3DCubeObject);
  m_size[0] = m_size[1] = m_size[2] = 1.0;
  m_geometryDirty = true;
  m_textureId = -1;
  m_topTextureId = -1;
  m_bottomTextureId = -1;
  CQor3DObject::SetColor(0.0, 0.0, 0.7);
}

// The index passed is the axis: 0 for X, 1 for Y, 2 for Z.
void CQor3DCubeObject::SetSizeX(float x) { StoreSizeForPlacement(0, x); }
void CQor3DCubeObject::SetSizeY(float y) { StoreSizeForPlacement(1, y); }
void CQor3DCubeObject::SetSizeZ(float z) { StoreSizeForPlacement(2, z); }

// A child receives the same id through its own SetTextureId, which may itself set several ids.
void CQor3DCubeObject::SetTextureId(int id) {
  m_textureId = id;
  m_topTextureId = id;
  m_bottomTextureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetTextureId(id); });
  m_geometryDirty = true;
}

void CQor3DCubeObject::SetTopTextureId(int id) {
  m_topTextureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetTopTextureId(id); });
  m_geometryDirty = true;
}

void CQor3DCubeObject::SetBottomTextureId(int id) {
  m_bottomTextureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetBottomTextureId(id); });
  m_geometryDirty = true;
}

// Changes the sides alone; the top and bottom ids are kept.
void CQor3DCubeObject::SetSideTextureId(int id) {
  m_textureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetSideTextureId(id); });
  m_geometryDirty = true;
}

int CQor3DCubeObject::GetTopTextureId() { return m_topTextureId; }
int CQor3DCubeObject::GetBottomTextureId() { return m_bottomTextureId; }
int CQor3DCubeObject::GetUpperFaceTextureId() { return m_topTextureId; }
int CQor3DCubeObject::GetLowerFaceTextureId() { return m_bottomTextureId; }

void CQor3DCubeObject::BuildGeometry() {
  ClearCommands();

  // An id that names no texture of the table (or -1) leaves its faces
  // untextured, and is treated as -1 throughout.
  GLuint sideName = 0, topName = 0, bottomName = 0;
  const bool side = CQor3DPrimitiveRecorder::LookUpTexture(m_textureTable, m_textureId, &sideName);
  const bool top = CQor3DPrimitiveRecorder::LookUpTexture(m_textureTable, m_topTextureId, &topName);
  const bool bottom = CQor3DPrimitiveRecorder::LookUpTexture(m_textureTable, m_bottomTextureId, &bottomName);
  // Read once, so every face uses the same repeat count.
  const double repeat = m_textureRepeat;

  // Faces. The diffuse colour follows the top face alone: white under a top
  // texture, the object's colour otherwise.
  RecordPushMatrix();
  RecordDisableColorMaterial();
  // Only the textured case passes the object's alpha; the plain colour is recorded with alpha 1.
  if (top)
    CQor3DPrimitiveRecorder::RecordSurfaceMaterial(*this, 1.0, 1.0, 1.0, m_alpha);
  else
    CQor3DPrimitiveRecorder::RecordSurfaceMaterial(*this, m_color[0], m_color[1], m_color[2], 1.0);
  if (side) {
    RecordEnableTexture();
    RecordBindTexture(sideName);
    // Repeat wrapping is recorded only for the sides; the top and bottom record none of their own.
    RecordTextureRepeatS();
    RecordTextureRepeatT();
  }
  RecordBothShininess(10.0);
  for (const CubeFace& face : kSideFaces) RecordFace(*this, face, side, repeat);
  // Switched off before the top, so that a top without a texture is not drawn with the side
  // texture.
  if (side) RecordDisableTexture();

  if (top) {
    RecordEnableTexture();
    RecordBindTexture(topName);
  }
  RecordFace(*this, kTopFace, top, repeat);
  // Likewise off before the bottom, for a bottom without a texture.
  if (top) RecordDisableTexture();

  if (bottom) {
    RecordBindTexture(bottomName);
    RecordEnableTexture();
  }
  RecordFace(*this, kBottomFace, bottom, repeat);
  if (bottom) RecordDisableTexture();

  RecordEnableColorMaterial();
  RecordPopMatrix();

  // Edges: black lines, or white ones under a top texture.
  RecordPushMatrix();
  RecordDisableColorMaterial();
  if (top)
    CQor3DPrimitiveRecorder::RecordSurfaceMaterial(*this, 1.0, 1.0, 1.0, m_alpha, 0.8);
  else
    CQor3DPrimitiveRecorder::RecordSurfaceMaterial(*this, 0.0, 0.0, 0.0, 1.0, 0.8);
  RecordBothShininess(10.0);
  RecordLineWidth(1.0);
  for (const auto& edge : kEdges) {
    RecordBeginLines();
    RecordVertex(edge[0][0], edge[0][1], edge[0][2]);
    RecordVertex(edge[1][0], edge[1][1], edge[1][2]);
    RecordEndLines();
  }
  RecordEnableColorMaterial();
  // Recorded whether or not any face was textured, so the list always ends with texturing off.
  RecordDisableTexture();
  RecordPopMatrix();
}

void CQor3DCubeObject::Load(int version, CArchive& ar, CQor3DObjectHost* scene) {
  CQor3DObject::Load(version, ar, scene);
  // From version 13 on, the three ids are plain integers in the order bottom, top, side, matching
  // Save.
  if (version >= 13) {
    ar >> m_bottomTextureId >> m_topTextureId >> m_textureId;
    // Ids below -1 are raised to -1, so a stored -7 is kept as -1 and its faces stay untextured.
    m_bottomTextureId = std::max(m_bottomTextureId, -1);
    m_topTextureId = std::max(m_topTextureId, -1);
    m_textureId = std::max(m_textureId, -1);
  } else {
    // Before version 13, ReadOldTexture receives each face's current id and returns the id to
    // keep. The side id is not read in this branch.
    m_bottomTextureId = CQor3DEmbeddedFile::ReadOldTexture(*this, version, ar, scene, m_bottomTextureId);
    m_topTextureId = CQor3DEmbeddedFile::ReadOldTexture(*this, version, ar, scene, m_topTextureId);
  }
  // The ids may have changed, so the geometry is marked for rebuilding before the next draw.
  MarkGeometryDirty();
}

// Must mirror Load field for field and version for version, or every later record in the archive
// is read from the wrong place.
void CQor3DCubeObject::Save(int version, CArchive& ar, CQor3DObjectHost* scene) {
  CQor3DObject::Save(version, ar, scene);
  if (version >= 13) {
    ar << m_bottomTextureId << m_topTextureId << m_textureId;
  } else {
    CQor3DEmbeddedFile::WriteOldTexture(*this, version, ar, scene, m_bottomTextureId);
    CQor3DEmbeddedFile::WriteOldTexture(*this, version, ar, scene, m_topTextureId);
  }
}
