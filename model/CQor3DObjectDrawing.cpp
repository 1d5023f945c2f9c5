// Drawing, display lists, selection handles and the picking draw of
// CQor3DObject.

#include "CQor3DObject.h"

void CQor3DObject::Draw() {}  // placeholder
void CQor3DObject::DrawSelectionHighlight() {}  // placeholder
void CQor3DObject::DrawAxisHandles() {}  // placeholder

void CQor3DObject::SetAlternateGeometry(bool on) {  // placeholder
  m_alternateGeometry = on;
  m_geometryDirty = true;
  m_transformDirty = true;
}

void CQor3DObject::BuildGeometry() {  // placeholder
  for (int i = 0; i < m_commands.GetSize(); ++i) m_commands.GetAt(i)->Execute();
}

void CQor3DObject::BuildAlternateGeometry() {}  // placeholder

void CQor3DObject::DeleteDisplayList(unsigned int list) {  // placeholder
  if (glIsList(list)) glDeleteLists(list, 1);
}

void CQor3DObject::RebuildDisplayLists() { m_geometryDirty = false; }  // placeholder
void CQor3DObject::RebuildTransformList() {}  // placeholder
void CQor3DObject::MarkGeometryDirty() { m_geometryDirty = true; }  // placeholder

void CQor3DObject::SetImmediateMode(bool on) {  // placeholder
  m_immediateMode = on;
  m_transformDirty = true;
}

bool CQor3DObject::IsImmediateMode() { return m_immediateMode; }  // placeholder
void CQor3DObject::DrawForPicking() {}  // placeholder
void CQor3DObject::SetAlternateDisplayList(unsigned int list) { m_alternateDisplayList = list; }  // placeholder
unsigned int CQor3DObject::GetAlternateDisplayList() { return m_alternateDisplayList; }  // placeholder
unsigned int CQor3DObject::GetGeometryDisplayList() { return m_geometryList; }  // placeholder
void CQor3DObject::RefreshDisplayLists() { RebuildDisplayLists(); }  // placeholder
int CQor3DObject::ReplayCommands() { return 0; }  // placeholder
