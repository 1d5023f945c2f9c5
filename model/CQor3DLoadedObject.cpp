#include "CQor3DLoadedObject.h"

#include "CQor3DPrimitiveRecorder.h"

void CQor3DLoadedObject::Draw() {
  glMaterialfv(GL_FRONT, GL_AMBIENT, m_ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, m_diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, m_specular);
  glMaterialfv(GL_FRONT, GL_EMISSION, m_emission);
  glMateriali(GL_FRONT, GL_SHININESS, static_cast<int>(m_shininess));
  glLoadName(static_cast<GLuint>(static_cast<int>(m_pickId)));

  glPushMatrix();
  if (m_geometryDirty) {
    RebuildDisplayLists();
    m_geometryDirty = false;
    m_transformDirty = false;
  }
  if (m_immediateMode) {
    if (m_parent)
      ApplyParentRelativeTransform();
    else
      ApplyTransform();
  } else {
    if (m_transformDirty) {
      RebuildTransformList();
      m_transformDirty = false;
    }
    glCallList(m_transformList);
  }
  glCallList(m_ownGeometry ? m_geometryList : m_alternateDisplayList);
  glPopMatrix();

  glPushMatrix();
  CQor3DPrimitiveRecorder::ForEachChild(*this, [](CQor3DObject* child) { child->Draw(); });
  glPopMatrix();

  if (m_selected) DrawSelectionHighlight();
}

void CQor3DLoadedObject::RebuildDisplayLists() {
  if (!m_immediateMode) {
    glNewList(m_transformList, GL_COMPILE);
    if (m_parent)
      ApplyParentRelativeTransform();
    else
      ApplyTransform();
    glEndList();
  }
  if (m_alternateGeometry) {
    glNewList(m_geometryList, GL_COMPILE);
    BuildAlternateGeometry();
    glEndList();
  }
  m_geometryDirty = false;
}
