#include "CQor3DPyramidObject.h"

#include <algorithm>

#include "CArchive.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DPrimitiveRecorder.h"
#include "CQor3DTypeCode.h"
#include "CVector3D.h"

namespace {

const double e = 0.495;
const double kApex[3] = {0.0, e, 0.0};

// A sloping face: the normal of its three corners (not of unit length), and
// the two base corners after the apex, with their texture coordinates in
// units of the repeat count. The apex has (1, 1).
struct SlopingFace {
  double normal[3];
  double corners[2][3];
  double texCoords[2][2];
};

const SlopingFace kSlopingFaces[4] = {
    {{0, 0.3333, 0.6667}, {{-e, -e, e}, {e, -e, e}}, {{1, 0}, {0, 1}}},
    {{0.6667, 0.3333, 0}, {{e, -e, e}, {e, -e, -e}}, {{0, 1}, {1, 0}}},
    {{0, 0.3333, -0.6667}, {{e, -e, -e}, {-e, -e, -e}}, {{1, 0}, {0, 1}}},
    {{-0.6667, 0.3333, 0}, {{-e, -e, -e}, {-e, -e, e}}, {{0, 1}, {1, 0}}},
};

const double kBaseNormal[3] = {0.0, -1.0, 0.0};
const double kBaseCorners[4][3] = {{e, -e, e}, {e, -e, -e}, {-e, -e, -e}, {-e, -e, e}};
const double kBaseTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// The eight edges: the four of the base, then one from each base corner to
// the apex.
const double kEdges[8][2][3] = {
    {{e, -e, e}, {e, -e, -e}},     {{e, -e, e}, {-e, -e, e}},    {{-e, -e, e}, {-e, -e, -e}},
    {{-e, -e, -e}, {e, -e, -e}},   {{e, -e, e}, {0.0, e, 0.0}},  {{e, -e, -e}, {0.0, e, 0.0}},
    {{-e, -e, -e}, {0.0, e, 0.0}}, {{-e, -e, e}, {0.0, e, 0.0}},
};

void RecordTextureOn(CQor3DObject& object, GLuint name) {
  object.RecordEnableTexture();
  object.RecordBindTexture(name);
  object.RecordTextureRepeatS();
  object.RecordTextureRepeatT();
}

}  // namespace

CQor3DPyramidObject::CQor3DPyramidObject() {
  m_typeCode = CQor3DTypeCode::kPyramid;
  m_sharedGeometryType = &typeid(CQor3DPyramidObject);
  m_size[0] = m_size[1] = m_size[2] = 1.0;
  m_baseTextureId = -1;
  m_geometryDirty = true;
}

void CQor3DPyramidObject::SetSizeX(float x) { StoreSizeForPlacement(0, x); }
void CQor3DPyramidObject::SetSizeY(float y) { StoreSizeForPlacement(1, y); }
void CQor3DPyramidObject::SetSizeZ(float z) { StoreSizeForPlacement(2, z); }

void CQor3DPyramidObject::SetTextureId(int id) {
  m_textureId = id;
  m_baseTextureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetTextureId(id); });
  m_geometryDirty = true;
}

void CQor3DPyramidObject::SetTopTextureId(int id) {
  m_children.ForEach([id](CQor3DObject* child) { child->SetTopTextureId(id); });
  m_geometryDirty = true;
}

void CQor3DPyramidObject::SetBottomTextureId(int id) {
  m_baseTextureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetBottomTextureId(id); });
  m_geometryDirty = true;
}

void CQor3DPyramidObject::SetSideTextureId(int id) {
  m_textureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetSideTextureId(id); });
  m_geometryDirty = true;
}

int CQor3DPyramidObject::GetLowerFaceTextureId() { return m_baseTextureId; }

void CQor3DPyramidObject::BuildGeometry() {
  ClearCommands();

  // An id that names no texture of the table (or -1) leaves its faces
  // untextured, and is treated as -1 throughout.
  GLuint sideName = 0, baseName = 0;
  const bool side = CQor3DPrimitiveRecorder::LookUpTexture(m_textureTable, m_textureId, &sideName);
  const bool base = CQor3DPrimitiveRecorder::LookUpTexture(m_textureTable, m_baseTextureId, &baseName);
  const double repeat = m_textureRepeat;
  const auto recordMaterial = [this, side]() {
    if (side)
      CQor3DPrimitiveRecorder::RecordSurfaceMaterial(*this, 1.0, 1.0, 1.0, m_alpha);
    else
      CQor3DPrimitiveRecorder::RecordSurfaceMaterial(*this, m_color[0], m_color[1], m_color[2], 1.0);
  };

  // Sloping faces.
  RecordPushMatrix();
  RecordDisableColorMaterial();
  recordMaterial();
  if (side)
    RecordTextureOn(*this, sideName);
  else
    RecordDisableTexture();
  RecordBothShininess(10.0);
  RecordBeginTriangles();
  const double apexTexCoord[2] = {repeat, repeat};
  for (const SlopingFace& face : kSlopingFaces) {
    CQor3DPrimitiveRecorder::RecordCorner(*this, side, apexTexCoord, face.normal, kApex);
    for (int i = 0; i < 2; ++i) {
      const double texCoord[2] = {face.texCoords[i][0] * repeat, face.texCoords[i][1] * repeat};
      CQor3DPrimitiveRecorder::RecordCorner(*this, side, texCoord, face.normal, face.corners[i]);
    }
  }
  RecordEndTriangles();
  if (side) RecordDisableTexture();

  // Base. Its diffuse colour follows the sloping faces' texture, as theirs.
  recordMaterial();
  if (base)
    RecordTextureOn(*this, baseName);
  else
    RecordDisableTexture();
  RecordBeginQuads();
  for (int i = 0; i < 4; ++i) {
    const double texCoord[2] = {kBaseTexCoords[i][0] * repeat, kBaseTexCoords[i][1] * repeat};
    CQor3DPrimitiveRecorder::RecordCorner(*this, base, texCoord, kBaseNormal, kBaseCorners[i]);
  }
  RecordEndQuads();
  if (base) RecordDisableTexture();
  RecordEnableColorMaterial();
  RecordPopMatrix();

  // Edges.
  RecordPushMatrix();
  RecordDisableColorMaterial();
  RecordLineWidth(1.0);
  CQor3DPrimitiveRecorder::RecordSurfaceMaterial(*this, 1.0, 1.0, 1.0, m_alpha);
  RecordBeginLines();
  for (const auto& edge : kEdges) {
    RecordVertex(edge[0][0], edge[0][1], edge[0][2]);
    RecordVertex(edge[1][0], edge[1][1], edge[1][2]);
  }
  RecordEndLines();
  RecordEnableColorMaterial();
  RecordPopMatrix();
}

void CQor3DPyramidObject::DrawSelectionBox() {
  CVector3D c[8];
  GetLocalBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  // In matrix mode the corners turn the opposite way to the object.
  PlaceCorners(c, m_oppositeMatrix);
  // Corner pairs of the twelve edges, in the corner order: the lower square,
  // the upper square, the four uprights.
  static const int kBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                       {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  glPushMatrix();
  glLineWidth(3.0f);
  glColor3f(0.0f, 0.0f, 0.3f);
  glBegin(GL_LINES);
  for (const auto& edge : kBoxEdges) {
    for (int end : edge) {
      const CVector3D& p = c[end];
      glVertex3d(p.GetX(), p.GetY(), p.GetZ());
    }
  }
  glEnd();
  glPopMatrix();
}

void CQor3DPyramidObject::Load(int version, CArchive& ar, CQor3DObjectHost* scene) {
  CQor3DObject::Load(version, ar, scene);
  if (version >= 13) {
    ar >> m_textureId >> m_baseTextureId;
    m_textureId = std::max(m_textureId, -1);
    m_baseTextureId = std::max(m_baseTextureId, -1);
  } else {
    int field = -1;
    ar >> field;
    if (field != -1) {
      // Old files had one texture for the whole pyramid.
      m_textureId = m_baseTextureId = std::max(ReadEmbeddedFile(version, ar, scene), -1);
    }
  }
  MarkGeometryDirty();
}

void CQor3DPyramidObject::Save(int version, CArchive& ar, CQor3DObjectHost* scene) {
  CQor3DObject::Save(version, ar, scene);
  if (version >= 13)
    ar << m_textureId << m_baseTextureId;
  else
    CQor3DEmbeddedFile::WriteOldTexture(*this, version, ar, scene, m_textureId);
}
