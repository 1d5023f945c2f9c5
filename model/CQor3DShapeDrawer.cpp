#include "CQor3DShapeDrawer.h"

#include <GL/gl.h>

#include "CQor3DObjectHost.h"

void CQor3DShapeDrawer::Begin(CQor3DObjectHost* host) {
  m_lists = host ? host->GetSharedLists() : nullptr;
  if (!m_lists) return;
  // Inside a list being compiled the shapes are compiled with it.
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (compiling != 0) m_lists = nullptr;
}

void CQor3DShapeDrawer::End() {
  if (!m_lists) return;
  m_lists = nullptr;
  // The shapes of the last frame that this one did not draw go now.
  m_held.swap(m_drawing);
  m_drawing.clear();
}

void CQor3DShapeDrawer::Sphere(GLUquadric* quadric, double radius, int slices, int stacks) {
  Draw(CQor3DSharedLists::SphereShape(radius, slices, stacks), quadric);
}

void CQor3DShapeDrawer::Cylinder(GLUquadric* quadric, double baseRadius, double topRadius, double height,
                                 int slices, int stacks) {
  Draw(CQor3DSharedLists::CylinderShape(baseRadius, topRadius, height, slices, stacks), quadric);
}

void CQor3DShapeDrawer::Draw(const CQor3DGLCommand& shape, GLUquadric* quadric) {
  if (!quadric) return;
  if (m_lists) {
    if (std::shared_ptr<const CQor3DSharedLists::Shape> held = m_lists->HoldShape(shape, quadric)) {
      glCallList(held->GetList());
      m_drawing.push_back(std::move(held));
      return;
    }
  }
  CQor3DSharedLists::DrawShapeDirectly(shape, quadric);
}
