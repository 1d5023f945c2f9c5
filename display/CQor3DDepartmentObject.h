#pragma once

#include "CQor3DObject.h"

// A department of a plant, type code 17: it groups scene objects as its
// members, draws them under its own pick name (a click on any member picks
// the department) and moves them with its position and base rotation. It
// has no geometry of its own.
//
// The members are the entries of the child list. RemoveMember leaves an empty
// entry, which the next AddMember fills; every walk over the children passes
// empty entries over. The department does not own its members and does not
// change their parent.
class CQor3DDepartmentObject : public CQor3DObject {
 public:
  CQor3DDepartmentObject();
  ~CQor3DDepartmentObject() override;

  // Every member, each with its own Draw, under the department's position
  // and its base rotation (about Z, then Y, then X); then the selection
  // highlight when selected. No material and no display list of its own.
  void Draw() override;

  // Gives the object the department's pick id and puts it into the first
  // empty entry, or appends it. An object may be added twice. Null, the
  // department itself and an object that draws the department are refused.
  virtual void AddMember(CQor3DObject* object);
  // Empties the first entry that holds the object; the list keeps its
  // length and the object its pick id. Not a member: nothing changes.
  virtual void RemoveMember(CQor3DObject* object);
};
