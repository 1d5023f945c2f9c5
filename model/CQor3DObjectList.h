#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "CTypedPtrArray.h"

class CQor3DObject;

// A named list of object pointers: the scene's "Object List" and "Loaded
// Objects List" and every object's children. Indices are doubles (callers loop
// with double counters) and are truncated toward zero. The list does not own
// its objects unless told to, and nothing in the program tells it to: the
// objects belong to the scene or to a nested animation object.
class CQor3DObjectList {
 public:
  CQor3DObjectList();
  ~CQor3DObjectList();
  CQor3DObjectList(const CQor3DObjectList&) = delete;
  CQor3DObjectList& operator=(const CQor3DObjectList&) = delete;

  void Add(CQor3DObject* object);
  CQor3DObject* GetAt(double index) const;
  // GetAt for an index that is an integer already, as a record's is: one
  // out of range throws CInvalidArgException as well.
  CQor3DObject* GetAtIndex(int index) const { return m_entries.GetAt(index); }
  void SetAt(double index, CQor3DObject* object);
  void RemoveAt(double index);
  double GetSize() const;
  void RemoveAll();
  void DetachAll();
  void SetNotOwning(bool notOwning) { m_ownsObjects = !notOwning; }

  // Calls function(object) for every entry that is not null, in list order.
  // The size is read once, before the first call: every walk over an
  // object's children goes through here.
  template <typename Function>
  void ForEach(Function function) const {
    const double count = GetSize();
    for (double i = 0; i < count; ++i)
      if (CQor3DObject* object = GetAt(i)) function(object);
  }

  // The entries that are not null, in list order.
  std::vector<CQor3DObject*> Objects() const {
    std::vector<CQor3DObject*> objects;
    ForEach([&](CQor3DObject* object) { objects.push_back(object); });
    return objects;
  }

  // Grows with every entry added, set or removed: what was learnt from the
  // entries holds while it stays the same.
  unsigned GetChangeCount() const { return m_changes; }
  // A number no other list of this run has had or will have: with the
  // change count it tells this list as it was from another one made at
  // the same address since. Never stored.
  std::uint64_t GetSerial() const { return m_serial; }

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }

 private:
  int CheckedIndex(double index) const;
  void Changed();

  bool m_ownsObjects = false;
  unsigned m_changes = 0;
  std::uint64_t m_serial;
  CString m_name;
  CTypedPtrArray<CPtrArray, CQor3DObject*> m_entries;
};
