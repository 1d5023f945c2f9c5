#pragma once
// The Object Definition list's rows against the scene: row r stands for the
// r-th non-null object of "Object List". Applies a selection of rows to the
// scene's selection; it knows nothing of windows, so it also runs where
// there is no display.

#include <vector>

class CQor3DObject;
class CScene;

class CObjectListSelection {
 public:
  // What the pane does after a selection was applied.
  struct Outcome {
    // Delete is to be disabled (no row selected) or enabled (a selected row
    // found its object); otherwise it stays as it is.
    bool disableDelete = false;
    bool enableDelete = false;
    // The views are to be updated once.
    bool updateViews = false;
  };

  // The non-null objects of the scene's "Object List", in order.
  explicit CObjectListSelection(CScene* scene);
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  // The row's object; null outside the rows.
  CQor3DObject* ObjectAt(int row) const;

  // The list's selected rows (ascending) become the scene's selection:
  // without rows everything is deselected; otherwise multiple selection
  // is on for more than one row, each row's object is selected in turn, and
  // the current row, when it is not among the selected ones (the click has
  // just unselected it), unselects its object. The views are updated once
  // at the end rather than once per row: the picture is the same.
  Outcome Apply(const std::vector<int>& selectedRows, int currentRow);

 private:
  CScene* m_pScene;
  std::vector<CQor3DObject*> m_rows;
};
