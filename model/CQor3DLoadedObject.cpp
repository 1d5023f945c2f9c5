#include "CQor3DLoadedObject.h"

void CQor3DLoadedObject::Draw() {
  DrawPlacedGeometry(m_ownGeometry ? m_geometryList : m_alternateDisplayList);

  glPushMatrix();
  m_children.ForEach([](CQor3DObject* child) { child->Draw(); });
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
