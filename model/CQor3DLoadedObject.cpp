/*
 * Draws its geometry, its children under a saved matrix, then a highlight if selected.
 */
#include "CQor3DLoadedObject.h"

void CQor3DLoadedObject::Draw() {
  DrawPlacedShownGeometry();

  glPushMatrix();
  m_children.ForEach([](CQor3DObject* child) { child->Draw(); });
  glPopMatrix();

  if (m_selected) DrawSelectionHighlight();
}

void CQor3DLoadedObject::RebuildDisplayLists() { RebuildKeepingGeometry(); }
