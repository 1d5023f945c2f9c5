#include "CQor3DSkewVertexObjectExt.h"

#include <cmath>

#include "CQor3DTypeCode.h"
#include "CQor3DVertexRunConverter.h"
#include "CQor3DVertexSolidRecord.h"

CQor3DSkewVertexObjectExt::CQor3DSkewVertexObjectExt() { m_typeCode = CQor3DTypeCode::kVertexSolid; }

CQor3DSkewVertexObjectExt::~CQor3DSkewVertexObjectExt() = default;

void CQor3DSkewVertexObjectExt::Draw() {
  DrawModel();
  if (m_selected) DrawSelectionHighlight();
}

void CQor3DSkewVertexObjectExt::SetColor(double r, double g, double b) {
  CQor3DObject::SetColor(r, g, b);
  SetOwnGeometry(TRUE);
  // Changing the colour gives the object commands of its own.
  for (CQor3DGLCommand* command : GetCommands()) {
    if (!command) continue;
    const int opcode = command->GetOpcode();
    if (opcode == CQor3DGLCommand::kFrontDiffuse || opcode == CQor3DGLCommand::kBackDiffuse ||
        opcode == CQor3DGLCommand::kBothDiffuse)
      command->Set(opcode, r, g, b, 1.0);
  }
  ShowRecordedCommands();
  m_geometryDirty = true;
}

void CQor3DSkewVertexObjectExt::ResizeBy(float delta, int axis) {
  // The size setters keep what they are given, so the floor of 0.01 is set
  // here.
  auto grown = [delta](double size) { return static_cast<float>(size + delta > 0.0 ? size + delta : 0.01); };
  switch (axis) {
    case 0:
      SetSizeX(grown(GetSizeX()));
      SetRememberedSizeX(GetSizeX());
      break;
    case 1:
      SetSizeY(grown(GetSizeY()));
      SetRememberedSizeY(GetSizeY());
      break;
    case 2:
      SetSizeZ(grown(GetSizeZ()));
      SetRememberedSizeZ(GetSizeZ());
      break;
    case 3: {
      const double rx = GetRememberedSizeX();
      const double ratioY = GetRememberedSizeY() / rx;
      const double ratioZ = GetRememberedSizeZ() / rx;
      SetSizeX(grown(GetSizeX()));
      // Without a remembered width there are no proportions to keep: only X
      // changes.
      if (rx > 0.0 && std::isfinite(ratioY) && std::isfinite(ratioZ)) {
        SetSizeY(static_cast<float>(GetSizeX() * ratioY));
        SetSizeZ(static_cast<float>(GetSizeX() * ratioZ));
      }
      break;
    }
    default:
      break;
  }
  m_geometryDirty = true;
}

void CQor3DSkewVertexObjectExt::BuildGeometry() {
  // The polygons come from a model file: they are drawn from vertex runs
  // after the emptied geometry list, in place of the recorded geometry, and
  // nothing of them goes into a list being compiled.
  if (m_triangles.IsEmpty() && m_quads.IsEmpty()) return;
  ShowRuns(CQor3DVertexRunConverter::Convert(PolygonCommands()));
}

void CQor3DSkewVertexObjectExt::ResetToDefaults() {
  // The plain object's reset, not the skewed box's: the scale and skew
  // factors keep what they are.
  ResetObjectDefaults();
  DeletePolygons();
}

void CQor3DSkewVertexObjectExt::Load(int version, CArchive& ar, CQor3DObjectHost* scene) {
  CQor3DVertexSolidRecord::Read(*this, version, ar, scene, version >= 5 && version <= 7, version < 7);
}

void CQor3DSkewVertexObjectExt::Save(int, CArchive& ar, CQor3DObjectHost* scene) {
  CQor3DVertexSolidRecord::Write(*this, ar, scene, false);
}
