#pragma once

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

class CQor3DObject;
class CQor3DObjectList;

// The selection of a list as the update pass, the table and the scene ask
// about it on every idle round and click: how many objects are selected, of
// which kinds, in list order, on which rows, and the object carrying a pick
// id. What is learnt walking the list is kept while the list stays the
// same; the objects whose selected or group flag changed since are looked at
// alone, so that a click costs what it changed however many objects the
// document holds.
class CSceneSelectionCounts {
 public:
  explicit CSceneSelectionCounts(const CQor3DObjectList& objects) : m_objects(objects) {}

  // The selected objects, in list order.
  const std::vector<CQor3DObject*>& GetSelected();
  // The rows of the selected objects (the place of each among the list's
  // objects, empty entries skipped), in list order.
  const std::vector<size_t>& GetSelectedRows();
  int GetSelectedCount() { return static_cast<int>(GetSelected().size()); }
  // How many selected objects carry the type code.
  int GetSelectedOfType(int typeCode);
  // How many selected objects are groups by their group flag.
  int GetSelectedGroups();
  // Whether a selected object's type code is one that kind accepts.
  template <typename Kind>
  bool AnySelectedOfKind(Kind kind) {
    Refresh();
    for (const auto& [type, count] : m_types)
      if (count > 0 && kind(type)) return true;
    return false;
  }
  // The object on the row (from 0, empty entries skipped); null past the
  // last.
  CQor3DObject* ObjectAtRow(size_t row);
  // How many rows there are: the list's objects, empty entries skipped.
  size_t RowCount();
  // The first object of the list carrying the pick id; null when none does.
  CQor3DObject* FindById(double id);

 private:
  // What a selected object added to the counts when it was counted.
  struct Counted {
    CQor3DObject* object;
    int type;
    bool group;
  };
  void Refresh();
  void Walk();
  bool FollowChanges();
  void IndexRows();
  void IndexRowOf();
  void Count(size_t row, CQor3DObject* object);
  void Uncount(std::map<size_t, Counted>::iterator counted);

  const CQor3DObjectList& m_objects;
  bool m_known = false;
  unsigned m_listChanges = 0;
  unsigned m_selectionChanges = 0;
  std::map<size_t, Counted> m_counted;
  bool m_selectedKnown = false;
  std::vector<CQor3DObject*> m_selected;
  std::vector<size_t> m_selectedRows;
  std::map<int, int> m_types;
  int m_groups = 0;
  // The list's objects by row, and the row of each, for the list as it was
  // at m_rowsListChanges; each made when first asked for.
  bool m_rowsKnown = false;
  unsigned m_rowsListChanges = 0;
  std::vector<CQor3DObject*> m_rows;
  bool m_rowOfKnown = false;
  std::unordered_map<const CQor3DObject*, size_t> m_rowOf;
  bool m_rowsRepeat = false;  // an object on more than one row
  // The object last found by its id (null: none carried it).
  bool m_foundKnown = false;
  CQor3DObject* m_found = nullptr;
  double m_foundId = 0;
  unsigned m_foundListChanges = 0;
  unsigned m_foundPickIdChanges = 0;
};
