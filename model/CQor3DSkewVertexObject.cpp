/*
 * Gives the imported solid type code 9. It draws through DrawModel, with axis handles when
 * selected, and never builds geometry of its own. Its document records are read and written
 * through CQor3DVertexSolidRecord, and a reset also deletes its polygons.
 */
#include "CQor3DSkewVertexObject.h"

#include "CQor3DTypeCode.h"
#include "CQor3DVertexSolidRecord.h"

CQor3DSkewVertexObject::CQor3DSkewVertexObject() { m_typeCode = CQor3DTypeCode::kProportionalVertexSolid; }

CQor3DSkewVertexObject::~CQor3DSkewVertexObject() = default;

void CQor3DSkewVertexObject::Draw() {
  DrawModel();
  if (m_selected) DrawAxisHandles();
}

void CQor3DSkewVertexObject::BuildGeometry() {}

void CQor3DSkewVertexObject::ResetToDefaults() {
  CQor3DSkewObject::ResetToDefaults();
  DeletePolygons();
}

void CQor3DSkewVertexObject::Load(int version, CArchive& ar, CQor3DObjectHost* scene) {
  CQor3DVertexSolidRecord::Read(*this, version, ar, scene, false, true);
}

void CQor3DSkewVertexObject::Save(int, CArchive& ar, CQor3DObjectHost* scene) {
  CQor3DVertexSolidRecord::Write(*this, ar, scene, true);
}
