/*
 * Counts the selected objects of a list by row, type code and group flag, and keeps them between
 * calls. Refresh chooses the work: nothing when neither the list nor any selection changed, a pass
 * over only the changed objects when just selections changed, and a full walk otherwise. Count and
 * Uncount are the only steps that change m_counted, m_types and m_groups, so those three stay in
 * step. The selected vectors are rebuilt from m_counted only when asked for, and FindById keeps
 * its last answer.
 */
#include "CSceneSelectionCounts.h"

#include <unordered_set>

#include "CQor3DObject.h"
#include "CQor3DObjectList.h"

void CSceneSelectionCounts::Refresh() {
  const unsigned changes = CQor3DObject::GetSelectionChanges();
  // Changed objects can only be followed while the list is unchanged, since a changed list may
  // have moved rows.
  if (m_known && m_listChanges == m_objects.GetChangeCount()) {
    if (m_selectionChanges == changes) return;
    // When following fails, control falls through to the full walk.
    if (FollowChanges()) {
      m_selectionChanges = changes;
      return;
    }
  }
  Walk();
  m_known = true;
  m_listChanges = m_objects.GetChangeCount();
  m_selectionChanges = changes;
}

void CSceneSelectionCounts::Walk() {
  m_counted.clear();
  m_types.clear();
  m_groups = 0;
  // m_counted is filled in rising row order here, which keeps the end hint in Count cheap.
  m_selectedKnown = false;
  size_t row = 0;
  m_objects.ForEach([this, &row](CQor3DObject* object) {
    if (object->IsSelected()) Count(row, object);
    ++row;
  });
}

bool CSceneSelectionCounts::FollowChanges() {
  std::vector<CQor3DObject*> changed;
  if (!CQor3DObject::SelectionChangedSince(m_selectionChanges, changed)) return false;
  IndexRowOf();
  // An object on two rows is counted on each by a walk.
  if (m_rowsRepeat) return false;
  std::unordered_set<const CQor3DObject*> seen;
  for (CQor3DObject* object : changed) {
    // An object reported twice is handled once.
    if (!seen.insert(object).second) continue;
    // Only an object found in the unchanged list is alive for certain.
    const auto found = m_rowOf.find(object);
    if (found == m_rowOf.end()) continue;
    const size_t row = found->second;
    const auto counted = m_counted.find(row);
    // An object that stays selected is uncounted and counted again, so its current type is read:
    // row 3 going from type 5 to 7 leaves m_types[5] one lower and m_types[7] one higher.
    if (counted != m_counted.end()) Uncount(counted);
    if (object->IsSelected()) Count(row, object);
  }
  m_selectedKnown = false;
  return true;
}

void CSceneSelectionCounts::IndexRows() {
  if (m_rowsKnown && m_rowsListChanges == m_objects.GetChangeCount()) return;
  m_rows = m_objects.Objects();
  m_rowsKnown = true;
  // The row-of index is built from m_rows, so it must be rebuilt too.
  m_rowOfKnown = false;
  m_rowsListChanges = m_objects.GetChangeCount();
}

void CSceneSelectionCounts::IndexRowOf() {
  IndexRows();
  if (m_rowOfKnown) return;
  m_rowOf.clear();
  m_rowOf.reserve(m_rows.size());
  m_rowsRepeat = false;
  for (size_t row = 0; row < m_rows.size(); ++row)
    if (!m_rowOf.emplace(m_rows[row], row).second) m_rowsRepeat = true;
  m_rowOfKnown = true;
}

void CSceneSelectionCounts::Count(size_t row, CQor3DObject* object) {
  const Counted counted{object, object->GetTypeCode(), object->IsGroup()};
  m_counted.emplace_hint(m_counted.end(), row, counted);
  ++m_types[counted.type];
  if (counted.group) ++m_groups;
}

void CSceneSelectionCounts::Uncount(std::map<size_t, Counted>::iterator counted) {
  const auto type = m_types.find(counted->second.type);
  // A type whose count reaches zero is erased, so m_types holds only types that have a selected
  // object.
  if (type != m_types.end() && --type->second == 0) m_types.erase(type);
  if (counted->second.group) --m_groups;
  m_counted.erase(counted);
}

const std::vector<CQor3DObject*>& CSceneSelectionCounts::GetSelected() {
  Refresh();
  if (!m_selectedKnown) {
    m_selected.clear();
    m_selectedRows.clear();
    // The map is ordered by row, so both vectors come out in list order.
    for (const auto& [row, counted] : m_counted) {
      m_selected.push_back(counted.object);
      m_selectedRows.push_back(row);
    }
    m_selectedKnown = true;
  }
  return m_selected;
}

const std::vector<size_t>& CSceneSelectionCounts::GetSelectedRows() {
  GetSelected();
  return m_selectedRows;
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

CQor3DObject* CSceneSelectionCounts::ObjectAtRow(size_t row) {
  IndexRows();
  return row < m_rows.size() ? m_rows[row] : nullptr;
}

size_t CSceneSelectionCounts::RowCount() {
  IndexRows();
  return m_rows.size();
}

CQor3DObject* CSceneSelectionCounts::FindById(double id) {
  // The cached answer holds only while the id, the list and every pick id are unchanged.
  if (m_foundKnown && m_foundId == id && m_foundListChanges == m_objects.GetChangeCount() &&
      m_foundPickIdChanges == CQor3DObject::GetPickIdChanges())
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
  m_foundPickIdChanges = CQor3DObject::GetPickIdChanges();
  return m_found;
}
