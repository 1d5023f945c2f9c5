#pragma once
// The scene's objects as an edit found them before it changed which objects
// there are (a delete, a group, an ungroup, a replace, an import): the list
// in its order and the ids the scene hands out, then, as the edit goes on,
// what it changes of objects that stay (where a grouped object stands, a
// group's children) and the objects and records it takes away. What is
// taken away is held, not deleted, so that a dropped edit puts the scene and
// the animations back as they were, bit for bit; once the edit is over for
// good, what is still held is let go of.

#include <functional>
#include <utility>
#include <vector>

#include "CObjectStanding.h"
#include "CQor3DAnimation.h"
#include "CScene.h"

class CKeptObjects {
 public:
  // What the document does for it: make the context current that the
  // objects' lists belong to, and delete an object's records in its
  // animations (those that came with it in the edit).
  struct Hooks {
    std::function<void()> makeCurrent;
    std::function<void(CQor3DObject*)> removeRecords;
  };
  CKeptObjects(CScene& scene, const CQor3DAnimationArray& animations, Hooks hooks);
  // Deletes the records still held; the objects must have been let go of
  // (Release) by then.
  ~CKeptObjects();
  CKeptObjects(const CKeptObjects&) = delete;
  CKeptObjects& operator=(const CKeptObjects&) = delete;

  // Before grouping moves the object into a group, or ungrouping frees a
  // group's children: how it stands, and the group's list of children.
  void KeepStanding(CQor3DObject* object);
  void KeepChildren(CQor3DObject* group);
  // Takes the object's spot and steps out of every animation and holds
  // them, in place of deleting them.
  void TakeRecords(CQor3DObject* object);
  // The object, out of "Object List" already (or a group taken apart), is
  // held in place of being deleted, with its records (TakeRecords first).
  void Hold(CQor3DObject* object);
  // The old object's records name the replacement now, and the old one is
  // held.
  void Replaced(CQor3DObject* old, CQor3DObject* replacement);

  // Whether the list differs from the one kept, or anything is held.
  bool Changed() const;
  // Everything back as it was kept: the objects that came go, those held
  // come back with their records, those moved stand where they stood.
  // False when the scene cannot take them back any more (let go of).
  bool PutBack();
  // The edit is over for good, or the scene goes (a document opened in its
  // place): what is still held is deleted, and nothing can be put back.
  // The held objects' records are looked for in the animations first when
  // they may have come back there (with a sequence a drop brought back).
  void Release(bool recordsMayBeBack = true);
  bool IsReleased() const { return m_scene == nullptr; }

 private:
  CScene* m_scene;
  const CQor3DAnimationArray& m_animations;
  Hooks m_hooks;
  std::vector<CQor3DObject*> m_list;
  CScene::IdMark m_ids;
  std::vector<CObjectStanding> m_standings;
  std::vector<std::pair<CQor3DObject*, std::vector<CQor3DObject*>>> m_children;
  std::vector<std::pair<CQor3DAnimation*, CQor3DAnimation::TakenRecords>> m_records;
  std::vector<CQor3DObject*> m_held;
  std::vector<std::pair<CQor3DObject*, CQor3DObject*>> m_replaced;
};
