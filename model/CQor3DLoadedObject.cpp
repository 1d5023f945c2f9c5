#include "CQor3DLoadedObject.h"

void CQor3DLoadedObject::Draw() {
  DrawPlacedGeometry(m_ownGeometry ? m_geometryList : m_alternateDisplayList);

  glPushMatrix();
  m_children.ForEach([](CQor3DObject* child) { child->Draw(); });
  glPopMatrix();

  if (m_selected) DrawSelectionHighlight();
}

void CQor3DLoadedObject::RebuildDisplayLists() { RebuildKeepingGeometry(); }
