#include "CSceneSelectionCounts.h"

#include "CQor3DObject.h"
#include "CQor3DObjectList.h"

void CSceneSelectionCounts::Refresh() {
  if (m_known && m_listChanges == m_objects.GetChangeCount() &&
      m_selectionChanges == CQor3DObject::GetSelectionChanges())
    return;
  m_selected.clear();
  m_types.clear();
  m_groups = 0;
  m_objects.ForEach([this](CQor3DObject* object) {
    if (!object->IsSelected()) return;
    m_selected.push_back(object);
    ++m_types[object->GetTypeCode()];
    if (object->IsGroup()) ++m_groups;
  });
  m_known = true;
  m_listChanges = m_objects.GetChangeCount();
  m_selectionChanges = CQor3DObject::GetSelectionChanges();
}

const std::vector<CQor3DObject*>& CSceneSelectionCounts::GetSelected() {
  Refresh();
  return m_selected;
}

int CSceneSelectionCounts::GetSelectedOfType(int typeCode) {
  Refresh();
  const auto found = m_types.find(typeCode);
  return found == m_types.end() ? 0 : found->second;
}

int CSceneSelectionCounts::GetSelectedGroups() {
  Refresh();
  return m_groups;
}

CQor3DObject* CSceneSelectionCounts::FindById(double id) {
  if (m_foundKnown && m_foundId == id && m_foundListChanges == m_objects.GetChangeCount() &&
      m_foundSelectionChanges == CQor3DObject::GetSelectionChanges())
    return m_found;
  m_found = nullptr;
  const double count = m_objects.GetSize();
  for (double i = 0; i < count && !m_found; ++i) {
    CQor3DObject* object = m_objects.GetAt(i);
    if (object && object->GetPickId() == id) m_found = object;
  }
  m_foundKnown = true;
  m_foundId = id;
  m_foundListChanges = m_objects.GetChangeCount();
  m_foundSelectionChanges = CQor3DObject::GetSelectionChanges();
  return m_found;
}
