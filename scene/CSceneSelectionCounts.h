#pragma once

#include <map>
#include <vector>

class CQor3DObject;
class CQor3DObjectList;

// The selection of a list as the update pass asks about it on every idle
// round: how many objects are selected, of which kinds, in list order, and
// the object carrying a pick id. What is learnt walking the list is kept
// until an object's selected flag, group flag or pick id changes or the
// list itself does, so that asking again costs nothing per object however
// many the document holds.
class CSceneSelectionCounts {
 public:
  explicit CSceneSelectionCounts(const CQor3DObjectList& objects) : m_objects(objects) {}

  // The selected objects, in list order.
  const std::vector<CQor3DObject*>& GetSelected();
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
  // The first object of the list carrying the pick id; null when none does.
  CQor3DObject* FindById(double id);

 private:
  void Refresh();

  const CQor3DObjectList& m_objects;
  bool m_known = false;
  unsigned m_listChanges = 0;
  unsigned m_selectionChanges = 0;
  std::vector<CQor3DObject*> m_selected;
  std::map<int, int> m_types;
  int m_groups = 0;
  // The object last found by its id (null: none carried it).
  bool m_foundKnown = false;
  CQor3DObject* m_found = nullptr;
  double m_foundId = 0;
  unsigned m_foundListChanges = 0;
  unsigned m_foundSelectionChanges = 0;
};
