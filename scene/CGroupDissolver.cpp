/*
 * Dissolves a group into the scene. Each child is detached and added again at its own position
 * before the group is deleted, so deleting the group cannot take its children with it.
 */
#include "CGroupDissolver.h"

#include "CQor3DObject.h"
#include "CScene.h"

void CGroupDissolver::Dissolve(CQor3DObject* group, bool emptyList) {
  if (group) {
    CQor3DObjectList* children = group->GetChildren();
    const double count = children->GetSize();
    for (double i = 0; i < count; ++i) {
      CQor3DObject* child = children->GetAt(i);
      if (!child) continue;
      child->SetParent(nullptr);
      m_scene.AddObject(child, static_cast<float>(child->GetPositionX()),
                        static_cast<float>(child->GetPositionY()), static_cast<float>(child->GetPositionZ()),
                        0);
      children->SetAt(i, nullptr);
    }
    if (emptyList) children->RemoveAll();
    m_scene.DeleteObject(group);
  }
  m_scene.DeselectAll();
}
