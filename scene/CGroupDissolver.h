#pragma once

class CQor3DObject;
class CScene;

// Moves the children of a group into the scene as objects of their own and
// deletes the emptied group.
class CGroupDissolver {
 public:
  explicit CGroupDissolver(CScene& scene) : m_scene(scene) {}

  // Each child, in list order, loses its parent and is added to the scene at
  // its own position (a new pick id, at the end of "Object List"); its entry
  // in the group is emptied so that deleting the group leaves it alive.
  // With emptyList the group's list is then cleared. The group is deleted
  // and everything deselected; a null group only deselects.
  void Dissolve(CQor3DObject* group, bool emptyList);

 private:
  CScene& m_scene;
};
