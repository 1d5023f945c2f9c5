#pragma once

class CQor3DObject;

// Which objects an object draws as part of itself: the entries of its child
// list (a department's members, a group's children) and the widgets of an
// output container, and theirs in turn. A department or container that was
// handed itself, or an object that already draws it, would draw itself
// without end; AddMember and AddOutput ask here first.
class CQor3DContainment {
 public:
  // True when target is holder, or is drawn through holder's children or
  // outputs at any depth. Links that already loop are walked once.
  static bool Reaches(CQor3DObject* holder, CQor3DObject* target);
};
