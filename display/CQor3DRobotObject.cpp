#include "CQor3DRobotObject.h"

#include <GL/gl.h>

#include "CQor3DTypeCode.h"

CQor3DRobotObject::CQor3DRobotObject() {
  m_robotSizeY = 0.1;
  m_robotSizeX = m_robotSizeY;
  m_linkLength = 0.0;
  m_jointRadius = 0.0;
  m_robotSizeZ = 1.0f;
  // The connection measured its length to its own first end point while it
  // was being built; a robot's body is drawn at the unit size whatever its
  // end point, and nothing but the connection's setters, which the robot
  // replaces, changes it later.
  m_length = 1.0;
  CQor3DConnection::UpdateRollerCount();
  m_position[0] = m_position[1] = m_position[2] = 0.0f;
  m_parent = nullptr;
  m_parentOffset[0] = m_parentOffset[1] = m_parentOffset[2] = 0.0;
  m_linkLength = 0.0;
  m_jointRadius = 0.0;
  m_typeCode = CQor3DTypeCode::kRobot;
  m_geometryDirty = true;
  m_immediateMode = true;
}

CQor3DRobotObject::~CQor3DRobotObject() = default;

void CQor3DRobotObject::Draw() {
  BeginPlacedDraw();
  m_shapes.Begin(m_scene);
  BuildGeometry();
  m_shapes.End();
  glPopMatrix();
  if (m_selected) DrawSelectionHighlight();
}

void CQor3DRobotObject::RebuildDisplayLists() {
  if (!m_immediateMode) RebuildTransformList();
  m_geometryDirty = false;
}

void CQor3DRobotObject::SetSizeX(float x) {
  m_robotSizeX = x;
  m_geometryDirty = true;
}

void CQor3DRobotObject::SetSizeY(float y) {
  m_robotSizeY = y;
  m_geometryDirty = true;
}

void CQor3DRobotObject::SetSizeZ(float z) {
  m_robotSizeZ = z;
  m_geometryDirty = true;
}

double CQor3DRobotObject::GetSizeX() { return m_robotSizeX; }
double CQor3DRobotObject::GetSizeY() { return m_robotSizeY; }
double CQor3DRobotObject::GetSizeZ() { return m_robotSizeZ; }
