/*
 * Checks CScene's bookkeeping of objects: the type-code factory, placing objects, handing out and
 * reusing pick ids from 101 up, deleting object trees, selection, grouping, scene-wide flags and
 * the animation record factories. Each test gets a fresh scene in the SceneTest fixture, whose
 * helpers add cubes or CountedObject instances and read back the object list. The tests expect
 * m_deaths to rise by one for each CountedObject deleted, so deletion counts show which objects a
 * call freed.
 */
#include "CQor3DTypeCode.h"
#include "CScene.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationObjectExt.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DConeObject.h"
#include "CQor3DCubeObject.h"
#include "CQor3DCylinderObject.h"
#include "CQor3DFilledCylinderObject.h"
#include "CQor3DLoadedObject.h"
#include "CQor3DObject.h"
#include "CQor3DPyramidObject.h"
#include "CQor3DRobot2Joint.h"
#include "CQor3DRobotObject.h"
#include "CQor3DSkewObject.h"
#include "CQor3DSkewObject2.h"
#include "CQor3DSkewVertexObject.h"
#include "CQor3DSkewVertexObjectExt.h"
#include "CQor3DSphereObject.h"
#include "CTempFolder.h"

#include "CountedObject.h"

namespace {

// Each test gets its own CScene, so pick ids always start again at 101.
class SceneTest : public ::testing::Test {
 protected:
  // A factory-made cube; AddObject places it, builds its geometry and gives it the next pick id.
  CQor3DObject* Add() {
    CQor3DObject* object = m_scene.CreateObject(CQor3DTypeCode::kCube);
    m_scene.AddObject(object, 30.0f, 0.5f, 30.0f, 0);
    return object;
  }
  // A CountedObject bypasses the factory; its deletion shows up in m_deaths.
  CQor3DObject* AddCounted() {
    CQor3DObject* object = new CountedObject(&m_deaths);
    m_scene.AddObject(object, 10.0f, 0.0f, 10.0f, 0);
    return object;
  }
  // The list is indexed by double, hence the double counter; null entries are copied as they are.
  std::vector<CQor3DObject*> Entries() {
    std::vector<CQor3DObject*> out;
    CQor3DObjectList* list = m_scene.GetObjectList();
    for (double i = 0; i < list->GetSize(); ++i) out.push_back(list->GetAt(i));
    return out;
  }

  // Declared before m_scene so it is destroyed after it: objects the scene deletes in its
  // destructor still write to a live counter.
  int m_deaths = 0;
  CScene m_scene;
};

// A selected id of -10 means nothing is selected. The temp folder defaults to CTempFolder::Path()
// unless the constructor is given one, and temp file numbers count from 1 for each scene.
TEST_F(SceneTest, NewSceneHasItsNamedListsAndNoSelection) {
  EXPECT_STREQ(m_scene.GetObjectList()->GetName(), "Object List");
  EXPECT_STREQ(m_scene.GetLoadedObjectList()->GetName(), "Loaded Objects List");
  EXPECT_EQ(m_scene.GetObjectList()->GetSize(), 0.0);
  EXPECT_EQ(m_scene.GetSelectedId(), -10.0);
  EXPECT_EQ(m_scene.GetSelectedObject(), nullptr);
  EXPECT_NE(m_scene.GetQuadric(), nullptr);
  EXPECT_STREQ(m_scene.GetTempFolder(), CTempFolder::Path());
  EXPECT_STREQ(CScene("/elsewhere/").GetTempFolder(), "/elsewhere/");
  EXPECT_EQ(m_scene.NextTempFileNumber(), 1);
  EXPECT_EQ(m_scene.NextTempFileNumber(), 2);
}

// Made objects carry the scene and its quadric but belong to no list, so the test deletes them
// itself.
TEST_F(SceneTest, FactoryTable) {
  struct Case {
    int code;
    const std::type_info* type;  // null: the factory makes nothing
  };
  const Case cases[] = {
      {0, &typeid(CQor3DObject)},
      {1, &typeid(CQor3DPyramidObject)},
      {2, &typeid(CQor3DSphereObject)},
      {3, &typeid(CQor3DCylinderObject)},
      {4, &typeid(CQor3DCubeObject)},
      {6, &typeid(CQor3DRobotObject)},
      {7, &typeid(CQor3DSkewObject)},
      {8, &typeid(CQor3DSkewObject2)},
      {9, &typeid(CQor3DSkewVertexObject)},
      {10, &typeid(CQor3DRobot2Joint)},
      {11, &typeid(CQor3DFilledCylinderObject)},
      {16, &typeid(CQor3DSkewVertexObjectExt)},
      {18, &typeid(CQor3DAnimationObject)},
      {19, &typeid(CQor3DAnimationObjectExt)},
      {24, &typeid(CQor3DLoadedObject)},
      {25, &typeid(CQor3DConeObject)},
      {12, nullptr},
      {13, nullptr},
      {14, nullptr},
      {15, nullptr},
      {26, nullptr},
      {-1, nullptr},
  };
  // SCOPED_TRACE puts the failing code in any failure message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CQor3DObject* object = m_scene.CreateObject(c.code);
    if (!c.type) {
      EXPECT_EQ(object, nullptr);
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(typeid(*object), *c.type);
    EXPECT_EQ(object->GetScene(), &m_scene);
    EXPECT_EQ(object->GetQuadric(), m_scene.GetQuadric());
    delete object;
  }
  // Not yet in any list.
  EXPECT_EQ(m_scene.GetObjectList()->GetSize(), 0.0);

  // The table holds codes that differ from their positions.
  EXPECT_EQ(m_scene.GetTypeId(CScene::kConePosition), 25);
  // GetTypeId maps a table position to a type code; a position past the table (26) gives -1.
  EXPECT_EQ(m_scene.GetTypeId(CScene::kLoadedObjectPosition), 24);
  EXPECT_EQ(m_scene.GetTypeId(CScene::kSkewVertexPosition), 9);
  EXPECT_EQ(m_scene.GetTypeId(CScene::kRobot2JointPosition), 10);
  EXPECT_EQ(m_scene.GetTypeId(CScene::kFilledCylinderPosition), 11);
  EXPECT_EQ(m_scene.GetTypeId(26), -1);
  EXPECT_EQ(m_scene.GetPrimitiveTypeId(4), 4);
}

// Ids go up by one for each add: 101, then 102.
TEST_F(SceneTest, AddPlacesBuildsAndNumbersObjects) {
  CQor3DObject* a = Add();
  CQor3DObject* b = Add();
  EXPECT_EQ(a->GetPickId(), 101.0);
  EXPECT_EQ(b->GetPickId(), 102.0);
  EXPECT_EQ(Entries(), (std::vector<CQor3DObject*>{a, b}));
  EXPECT_FLOAT_EQ(a->GetPositionX(), 30.0f);
  EXPECT_FLOAT_EQ(a->GetPositionY(), 0.5f);
  EXPECT_FLOAT_EQ(a->GetPositionZ(), 30.0f);
  EXPECT_GT(a->GetCommands().GetSize(), 0);  // the cube's geometry was built

  // A null object is ignored: the list stays at two.
  m_scene.AddObject(nullptr, 0, 0, 0, 0);
  EXPECT_EQ(m_scene.GetObjectList()->GetSize(), 2.0);
}

// The child added through its group takes the scene, the quadric and the group's pick id (101).
TEST_F(SceneTest, AddHandsChildrenTheSceneAndTheGroupItsId) {
  CQor3DObject* group = m_scene.CreateObject(CQor3DTypeCode::kGroup);
  CQor3DObject* child = new CQor3DObject();
  group->AddChild(child);
  m_scene.AddObject(group, 0, 0, 0, 0);
  EXPECT_EQ(child->GetScene(), &m_scene);
  EXPECT_EQ(child->GetQuadric(), m_scene.GetQuadric());
  EXPECT_EQ(child->GetPickId(), 101.0);
}

// Freed ids are stacked: after freeing 101 and then 102, the next adds get 102, then 101, and only
// then the fresh 104.
TEST_F(SceneTest, FreedIdsAreReusedLastInFirstOut) {
  CQor3DObject* o101 = Add();
  CQor3DObject* o102 = Add();
  CQor3DObject* o103 = Add();
  m_scene.DeleteObject(o103);
  EXPECT_EQ(Add()->GetPickId(), 103.0);

  m_scene.DeleteObject(o101);
  m_scene.DeleteObject(o102);
  EXPECT_EQ(Add()->GetPickId(), 102.0);
  EXPECT_EQ(Add()->GetPickId(), 101.0);
  EXPECT_EQ(Add()->GetPickId(), 104.0);
}

// Deleting a frees 101 only if no other object still carries it. Here b does, so the next add gets
// a fresh 103.
TEST_F(SceneTest, IdStillCarriedByAnObjectIsNotFreed) {
  CQor3DObject* a = Add();  // 101
  CQor3DObject* b = Add();  // 102
  b->SetPickId(101.0);      // two objects with one name, as a damaged document may give
  m_scene.DeleteObject(a);  // 101 is still b's
  EXPECT_EQ(Add()->GetPickId(), 103.0);
  m_scene.DeleteObject(b);  // now 101 is free, once
  EXPECT_EQ(Add()->GetPickId(), 101.0);
  EXPECT_EQ(Add()->GetPickId(), 104.0);

  // Ids below 101 never go on the free stack: after 7 is deleted the next add gets 106, not 7.
  CQor3DObject* low = Add();  // 105
  low->SetPickId(7.0);        // a handle's name is never handed out
  m_scene.DeleteObject(low);
  EXPECT_EQ(Add()->GetPickId(), 106.0);
}

// x and y are nulled by hand, so the scene no longer owns them and the test deletes them. A second
// compact with no nulls changes nothing.
TEST_F(SceneTest, CompactRemovesNullEntriesKeepingOrder) {
  CQor3DObject* a = Add();
  CQor3DObject* x = Add();
  CQor3DObject* y = Add();
  CQor3DObject* b = Add();
  CQor3DObjectList* list = m_scene.GetObjectList();
  list->SetAt(1.0, nullptr);
  list->SetAt(2.0, nullptr);
  m_scene.CompactObjectList();
  EXPECT_EQ(Entries(), (std::vector<CQor3DObject*>{a, b}));
  m_scene.CompactObjectList();
  EXPECT_EQ(Entries(), (std::vector<CQor3DObject*>{a, b}));
  delete x;
  delete y;
}

// Deletion is recursive: group, child, inner and grandchild make four deaths, while keep survives.
TEST_F(SceneTest, DeleteTakesChildrenAndGrandchildrenWithIt) {
  CQor3DObject* keep = AddCounted();
  CQor3DObject* group = new CountedObject(&m_deaths);
  CQor3DObject* child = new CountedObject(&m_deaths);
  CQor3DObject* inner = new CountedObject(&m_deaths);
  CQor3DObject* grandchild = new CountedObject(&m_deaths);
  inner->AddChild(grandchild);
  group->AddChild(child);
  group->AddChild(inner);
  m_scene.AddObject(group, 0, 0, 0, 0);
  m_scene.SetViewFromObject(group);

  m_scene.DeleteObject(group);
  EXPECT_EQ(m_deaths, 4);
  EXPECT_EQ(Entries(), (std::vector<CQor3DObject*>{keep}));
  EXPECT_EQ(m_scene.GetViewFromObject(), nullptr);
  // The children carried the group's id, so 102 is the only id freed.
  EXPECT_EQ(Add()->GetPickId(), 102.0);  // only the group's id came back
}

// The camera may view from an object that grouping made a child (or
// grandchild): deleting the group, or taking it back after a failed read,
// leaves the free camera rather than one that reads a deleted object.
TEST_F(SceneTest, DeletingAnObjectForgetsAViewFromObjectInsideIt) {
  // Each GroupAll appends its new group at the end of the list, so last() is the newest group. The
  // second GroupAll nests the first, which puts viewed two levels down.
  CQor3DObject* viewed = Add();
  m_scene.SetViewFromObject(viewed);
  auto last = [this] { return Entries().back(); };
  m_scene.GroupAll();
  CQor3DObject* inner = last();
  m_scene.GroupAll();
  CQor3DObject* outer = last();
  ASSERT_NE(inner, outer);
  EXPECT_EQ(m_scene.GetViewFromObject(), viewed);
  m_scene.DeleteObject(outer);
  EXPECT_EQ(m_scene.GetViewFromObject(), nullptr);

  // MarkIds records the id state, and TakeBackObjects removes objects added since. That clears a
  // view-from object inside them, as DeleteObject does.
  const CScene::IdMark mark = m_scene.MarkIds();
  CQor3DObject* other = Add();
  m_scene.SetViewFromObject(other);
  m_scene.GroupAll();
  m_scene.TakeBackObjects({last()}, mark);
  EXPECT_EQ(m_scene.GetViewFromObject(), nullptr);

  // A view-from object elsewhere stays.
  CQor3DObject* kept = Add();
  CQor3DObject* deleted = Add();
  m_scene.SetViewFromObject(kept);
  m_scene.DeleteObject(deleted);
  EXPECT_EQ(m_scene.GetViewFromObject(), kept);
}

// An object not in the list is neither deleted nor touched. The next id of 102 shows that no id
// was freed.
TEST_F(SceneTest, DeleteIgnoresNullAndStrangers) {
  AddCounted();
  CountedObject stranger(&m_deaths);
  m_scene.DeleteObject(&stranger);
  m_scene.DeleteObject(nullptr);
  EXPECT_EQ(m_deaths, 0);
  EXPECT_EQ(m_scene.GetObjectList()->GetSize(), 1.0);
  EXPECT_EQ(Add()->GetPickId(), 102.0);
}

// The scene's destructor deletes the group, its child and the loaded-object template (three
// deaths) and skips the null entry.
TEST_F(SceneTest, DestroyingTheSceneDeletesObjectsChildrenAndTemplates) {
  int deaths = 0;
  {
    CScene scene("/tmp/");
    CQor3DObject* group = new CountedObject(&deaths);
    group->AddChild(new CountedObject(&deaths));
    scene.AddObject(group, 0, 0, 0, 0);
    scene.GetLoadedObjectList()->Add(new CountedObject(&deaths));
    scene.GetObjectList()->Add(nullptr);
  }
  EXPECT_EQ(deaths, 3);
}

// Only exact ids match: 101.5 finds nothing, and 101 sits in a nulled entry, so the test deletes a
// itself.
TEST_F(SceneTest, FindObjectByIdSkipsNullEntries) {
  CQor3DObject* a = Add();
  CQor3DObject* b = Add();
  m_scene.GetObjectList()->SetAt(0.0, nullptr);
  EXPECT_EQ(m_scene.FindObjectById(102.0f), b);
  EXPECT_EQ(m_scene.FindObjectById(101.0f), nullptr);
  EXPECT_EQ(m_scene.FindObjectById(101.5f), nullptr);
  delete a;
}

// Without multi-select, selecting a deselects c.
TEST_F(SceneTest, SelectReplacesOrAddsWithMultiSelect) {
  CQor3DObject* a = Add();
  CQor3DObject* b = Add();
  CQor3DObject* c = Add();
  m_scene.SelectObject(c);
  m_scene.SelectObject(a);
  EXPECT_FALSE(c->IsSelected());
  EXPECT_TRUE(a->IsSelected());
  EXPECT_EQ(m_scene.GetSelectedObject(), a);

  // Turning multi-select on reaches objects already in the list.
  m_scene.SetMultiSelect(TRUE);
  EXPECT_TRUE(b->IsMultiSelect());
  m_scene.SelectObject(c);
  m_scene.SelectObject(b);
  EXPECT_EQ(m_scene.GetSelectedObject(), b);  // the last one selected
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_scene.GetSelectedObjects(selected);
  ASSERT_EQ(selected.GetSize(), 3);
  EXPECT_EQ(selected[0], a);  // list order, not selection order
  EXPECT_EQ(selected[1], b);
  EXPECT_EQ(selected[2], c);

  // After DeselectAll the selected id is back to -10.
  m_scene.SelectObject(nullptr);  // ignored
  m_scene.DeselectAll();
  EXPECT_FALSE(a->IsSelected() || b->IsSelected() || c->IsSelected());
  EXPECT_EQ(m_scene.GetSelectedId(), -10.0);
  EXPECT_EQ(m_scene.GetSelectedObject(), nullptr);
}

// DeselectAll also turns off each handle the selected object had active.
TEST_F(SceneTest, DeselectAllClearsTheSelectedObjectsHandles) {
  CQor3DObject* a = Add();
  m_scene.SelectObject(a);
  a->SetAxisHandleActiveY(true);
  a->SetEndPointHandleActive(true);
  a->SetCornerHandleActive(true);
  m_scene.DeselectAll();
  EXPECT_FALSE(a->IsAxisHandleActiveY());
  EXPECT_FALSE(a->IsEndPointHandleActive());
  EXPECT_FALSE(a->IsCornerHandleActive());
}

// Both ways of selecting leave the id 101 selected; deleting must reset it to -10, or the next
// Add, which reuses 101, would come in selected.
TEST_F(SceneTest, DeletingTheSelectedObjectClearsTheSelection) {
  // Once through the selected flag, once with only the id held (a pick in
  // mouse mode 10 leaves the flag off): either way the next object to get the
  // freed id must not come in selected.
  for (bool flagged : {true, false}) {
    SCOPED_TRACE(flagged);
    CQor3DObject* a = Add();
    if (flagged) {
      m_scene.SelectObject(a);
    } else {
      m_scene.SetSelectedId(a->GetPickId());
      m_scene.SetHasSelection(TRUE);
    }
    m_scene.DeleteObject(a);
    EXPECT_EQ(m_scene.GetSelectedId(), -10.0);
    CQor3DObject* next = Add();
    EXPECT_EQ(m_scene.GetSelectedObject(), nullptr);
    EXPECT_FALSE(next->IsSelected());
  }
}

// GetSelectedObjectIfValid gives null when nothing is selected, and again once the selected object
// is gone.
TEST_F(SceneTest, DeleteSelectedObjectAndValidSelection) {
  Add();
  CQor3DObject* b = Add();
  EXPECT_EQ(m_scene.GetSelectedObjectIfValid(), nullptr);
  m_scene.DeleteSelectedObject();  // nothing selected: nothing happens
  EXPECT_EQ(m_scene.GetObjectList()->GetSize(), 2.0);
  m_scene.SelectObject(b);
  EXPECT_EQ(m_scene.GetSelectedObjectIfValid(), b);
  EXPECT_EQ(m_scene.GetSelectedFlaggedConnection(), nullptr);  // b has no connection flag
  m_scene.DeleteSelectedObject();
  EXPECT_EQ(m_scene.GetObjectList()->GetSize(), 1.0);
  EXPECT_EQ(m_scene.GetSelectedObjectIfValid(), nullptr);
}

// GroupAll leaves the moved objects' list entries null until CompactObjectList removes them. The
// children then carry the group's pick id.
TEST_F(SceneTest, GroupAllMovesEveryObjectIntoOneGroup) {
  CQor3DObject* a = Add();
  CQor3DObject* b = Add();
  b->SetPositionX(40.0);
  m_scene.GroupAll();
  m_scene.CompactObjectList();
  ASSERT_EQ(m_scene.GetObjectList()->GetSize(), 1.0);
  CQor3DObject* group = m_scene.GetObjectList()->GetAt(0.0);
  EXPECT_EQ(group->GetChildren()->GetSize(), 2.0);
  EXPECT_EQ(a->GetParent(), group);
  EXPECT_EQ(b->GetPickId(), group->GetPickId());
}

// Flags are stored on the scene: objects added later take them, and the null entry in the list is
// skipped.
TEST_F(SceneTest, FlagsReachEveryObject) {
  CQor3DObject* a = Add();
  m_scene.GetObjectList()->Add(nullptr);
  m_scene.SetFitModelToSize(TRUE);
  EXPECT_TRUE(a->IsFitModelToSize());
  EXPECT_TRUE(m_scene.GetFitModelToSize());
  CQor3DObject* later = Add();
  EXPECT_TRUE(later->IsFitModelToSize());
  m_scene.SetMultiSelect(TRUE);
  EXPECT_TRUE(later->IsMultiSelect());
  // Held again: an object added since takes the flag too.
  CQor3DObject* since = Add();
  m_scene.SetMultiSelect(TRUE);
  EXPECT_TRUE(since->IsMultiSelect());
  m_scene.SetMultiSelect(FALSE);
  EXPECT_FALSE(a->IsMultiSelect());
  EXPECT_FALSE(since->IsMultiSelect());
}

// The animation records point back at the scene. CreateSequence sets its length from the argument,
// and an initial spot starts with no object. None is put in a list, so the test deletes them.
TEST_F(SceneTest, AnimationRecordFactories) {
  CQor3DAnimation* animation = m_scene.CreateAnimation();
  EXPECT_EQ(animation->GetOwner(), &m_scene);
  CQor3DAnimationSequence* sequence = m_scene.CreateSequence(0.25);
  EXPECT_EQ(sequence->GetOwner(), &m_scene);
  EXPECT_DOUBLE_EQ(sequence->GetLength(), 0.25);
  CQor3DAnimationSimulStep* step = m_scene.CreateSimulStep();
  EXPECT_EQ(step->GetOwner(), &m_scene);
  CQor3DAnimationInitialSpot* spot = m_scene.CreateInitialSpot();
  EXPECT_EQ(spot->GetObject(), nullptr);
  delete animation;
  delete sequence;
  delete step;
  delete spot;
}

}  // namespace
