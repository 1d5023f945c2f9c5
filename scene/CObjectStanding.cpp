/*
 * Takes down, from the object's own getters, what grouping and ungrouping change on it, and writes
 * it back on Restore: the parent, offset, pick id, modes and positions through their setters, then
 * the evaluated state bit for bit, then the selection.
 */
#include "CObjectStanding.h"

CObjectStanding::CObjectStanding(CQor3DObject* object)
    : m_object(object),
      m_parent(object->GetParent()),
      m_parentOffset{object->GetParentOffsetX(), object->GetParentOffsetY(), object->GetParentOffsetZ()},
      m_pickId(object->GetPickId()),
      m_matrixMode(object->IsMatrixMode()),
      m_immediateMode(object->IsImmediateMode()),
      m_position{object->GetPositionX(), object->GetPositionY(), object->GetPositionZ()},
      m_savedPosition{object->GetSavedPositionX(), object->GetSavedPositionY(), object->GetSavedPositionZ()},
      m_evaluated(),
      m_selected(object->IsSelected()) {
  // Filled by the object itself after the initializer list has value-initialized it; the object is
  // not changed here.
  object->SaveEvaluatedState(m_evaluated);
}

// The scene and texture table come from the arguments, not from the object as it was taken.
void CObjectStanding::Restore(CQor3DObjectHost* scene, CQor3DTextureTable* textures) const {
  CQor3DObject* object = m_object;
  object->SetParent(m_parent);
  object->SetParentOffsetX(m_parentOffset[0]);
  object->SetParentOffsetY(m_parentOffset[1]);
  object->SetParentOffsetZ(m_parentOffset[2]);
  object->SetScene(scene);
  object->SetTextureTable(textures);
  object->SetPickId(m_pickId);
  object->SetImmediateMode(m_immediateMode);
  object->SetPositionX(m_position[0]);
  object->SetPositionY(m_position[1]);
  object->SetPositionZ(m_position[2]);
  object->SetMatrixMode(m_matrixMode);
  object->SetSavedPosition(m_savedPosition[0], m_savedPosition[1], m_savedPosition[2]);
  // Last, bit for bit: the setters above may clamp or turn what they are
  // given.
  object->RestoreEvaluatedState(m_evaluated, false);
  object->SetSelected(m_selected);
}
