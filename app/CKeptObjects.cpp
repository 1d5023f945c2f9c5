#include "CKeptObjects.h"

#include <algorithm>
#include <unordered_set>

CKeptObjects::CKeptObjects(CScene& scene, const CQor3DAnimationArray& animations, Hooks hooks)
    : m_scene(&scene),
      m_animations(animations),
      m_hooks(std::move(hooks)),
      m_list(scene.GetObjectList()->Objects()),
      m_ids(scene.MarkIds()) {}

CKeptObjects::~CKeptObjects() {
  for (auto& [animation, taken] : m_records) CQor3DAnimation::Delete(taken);
}

void CKeptObjects::KeepStanding(CQor3DObject* object) {
  if (!object || !m_scene) return;
  const bool kept =
      std::any_of(m_standings.begin(), m_standings.end(),
                  [object](const CObjectStanding& standing) { return standing.GetObject() == object; });
  if (kept) return;
  m_standings.emplace_back(object);
}

void CKeptObjects::KeepChildren(CQor3DObject* group) {
  if (!group || !m_scene) return;
  for (const auto& kept : m_children)
    if (kept.first == group) return;
  std::vector<CQor3DObject*> children;
  CQor3DObjectList* list = group->GetChildren();
  for (double i = 0; i < list->GetSize(); ++i) children.push_back(list->GetAt(i));
  for (CQor3DObject* child : children) KeepStanding(child);
  m_children.emplace_back(group, std::move(children));
}

void CKeptObjects::TakeRecords(CQor3DObject* object) {
  if (!object || !m_scene) return;
  for (int a = 0; a < m_animations.GetSize(); ++a) {
    CQor3DAnimation* animation = m_animations.GetAt(a);
    if (!animation) continue;
    CQor3DAnimation::TakenRecords taken = animation->TakeObject(object);
    if (taken.spot || !taken.steps.empty()) m_records.emplace_back(animation, std::move(taken));
  }
}

void CKeptObjects::Hold(CQor3DObject* object) {
  if (!object) return;
  m_held.push_back(object);
}

void CKeptObjects::Replaced(CQor3DObject* old, CQor3DObject* replacement) {
  m_replaced.emplace_back(old, replacement);
  Hold(old);
}

bool CKeptObjects::Changed() const {
  return !m_scene || !m_held.empty() || m_scene->GetObjectList()->Objects() != m_list;
}

bool CKeptObjects::PutBack() {
  if (!m_scene) return false;
  m_hooks.makeCurrent();
  // The records the replacements took name the old objects again, and the
  // old objects take back their names, which the replacements took with
  // what the edit kept of them (put back already).
  for (auto it = m_replaced.rbegin(); it != m_replaced.rend(); ++it) {
    for (int a = 0; a < m_animations.GetSize(); ++a)
      if (CQor3DAnimation* animation = m_animations.GetAt(a)) animation->ReplaceObject(it->second, it->first);
    it->first->SetName(it->second->GetName());
  }
  m_replaced.clear();
  // Listed now and not kept: an object that came in the edit goes; one the
  // edit freed from a group goes back into it below, without the records
  // it was given.
  const std::unordered_set<const CQor3DObject*> listed(m_list.begin(), m_list.end());
  std::unordered_set<const CQor3DObject*> known(m_held.begin(), m_held.end());
  for (const CObjectStanding& standing : m_standings) known.insert(standing.GetObject());
  std::vector<CQor3DObject*> came;
  for (CQor3DObject* object : m_scene->GetObjectList()->Objects()) {
    if (listed.count(object) != 0) continue;
    m_hooks.removeRecords(object);
    if (known.count(object) == 0) came.push_back(object);
  }
  for (CQor3DObject* object : came) {
    // A group made in the edit lets go of the kept objects it took in.
    CQor3DObjectList* children = object->GetChildren();
    for (double i = 0; i < children->GetSize(); ++i)
      if (listed.count(children->GetAt(i)) != 0 || known.count(children->GetAt(i)) != 0)
        children->SetAt(i, nullptr);
    if (m_scene->GetViewFromObject() == object) m_scene->SetViewFromObject(nullptr);
    m_scene->DeleteObject(object);
  }
  // The groups' children, the objects' standings and the records, each
  // back as kept, the last kept first.
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
    CQor3DObjectList* children = it->first->GetChildren();
    children->DetachAll();
    for (CQor3DObject* child : it->second) children->Add(child);
  }
  m_children.clear();
  for (auto it = m_standings.rbegin(); it != m_standings.rend(); ++it)
    it->Restore(m_scene, m_scene->GetTextureIds());
  m_standings.clear();
  for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) it->first->PutBack(it->second);
  m_records.clear();
  m_held.clear();
  m_scene->PutBackObjects(m_list, m_ids);
  m_scene->DeselectAll();
  return true;
}

void CKeptObjects::Release(bool recordsMayBeBack) {
  if (!m_scene) return;
  if (!m_held.empty()) m_hooks.makeCurrent();
  if (recordsMayBeBack)
    for (CQor3DObject* object : m_held) m_hooks.removeRecords(object);
  for (CQor3DObject* object : m_held) {
    if (m_scene->GetViewFromObject() == object) m_scene->SetViewFromObject(nullptr);
    m_scene->DisposeObject(object);
  }
  m_held.clear();
  for (auto& [animation, taken] : m_records) CQor3DAnimation::Delete(taken);
  m_records.clear();
  m_standings.clear();
  m_children.clear();
  m_scene = nullptr;
}
