/*
 * Maps list rows to the scene's objects and applies a row selection to the scene. The rows are
 * copied once at construction, so later changes to the object list are not seen. Apply reports
 * through Outcome what the pane should do.
 */
#include "CObjectListSelection.h"

#include <algorithm>

#include "CQor3DObject.h"
#include "CScene.h"

CObjectListSelection::CObjectListSelection(CScene* scene) : m_pScene(scene) {
  if (scene) scene->GetObjectList()->ForEach([this](CQor3DObject* object) { m_rows.push_back(object); });
}

CQor3DObject* CObjectListSelection::ObjectAt(int row) const {
  return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)] : nullptr;
}

CObjectListSelection::Outcome CObjectListSelection::Apply(const std::vector<int>& selectedRows,
                                                          int currentRow) {
  Outcome outcome;
  if (!m_pScene) return outcome;
  if (selectedRows.empty()) {
    m_pScene->DeselectAll();
    outcome.disableDelete = true;
    outcome.updateViews = true;
    return outcome;
  }
  // With rows {1, 3} and current row 2, multiple selection is turned on, objects 1 and 3 are
  // selected, and object 2 is unselected.
  m_pScene->SetMultiSelect(selectedRows.size() > 1 ? TRUE : FALSE);
  for (int row : selectedRows) {
    CQor3DObject* object = ObjectAt(row);
    // Rows outside the list are skipped; if every row is skipped, the outcome asks for nothing.
    if (!object) continue;
    object->SetSelected(true);
    m_pScene->SetHasSelection(TRUE);
    m_pScene->SelectObject(object);
    outcome.enableDelete = true;
    outcome.updateViews = true;
  }
  if (std::find(selectedRows.begin(), selectedRows.end(), currentRow) == selectedRows.end()) {
    if (CQor3DObject* object = ObjectAt(currentRow)) {
      object->SetSelected(false);
      outcome.updateViews = true;
    }
  }
  return outcome;
}
