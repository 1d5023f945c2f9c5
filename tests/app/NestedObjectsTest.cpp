/*
 * Builds a nested object of code 19 with a sphere and a cube as children, each placed at an offset
 * from it, then saves it with Save As and opens it again, twice. After each round trip the scene
 * must hold only that object, still at (5, 1, 7), with both children in their original order and
 * at their original scene positions.
 */
#include <gtest/gtest.h>

#include <string>

#include "CQor3DAnimationObjectExt.h"
#include "CQor3DTypeCode.h"
#include "CommandIds.h"
#include "DocumentFixture.h"

using NestedObjectsTest = DocumentTest;

// A nested object of code 19, as documents bring it, holds its children at
// offsets from itself; saved and opened again, twice, they keep them.
TEST_F(NestedObjectsTest, ACode19ObjectsChildrenKeepTheirOffsetsThroughSaveAndOpen) {
  m_view->MakeCurrent();
  CScene* scene = m_doc->GetScene();
  CQor3DObject* holder = scene->CreateObject(CQor3DTypeCode::kNestedAnimationExt);
  holder->SetName("Holder");
  // The holder stands at (5, 1, 7), the point that every child offset below is added to.
  scene->AddObject(holder, 5, 1, 7, 0);
  struct Child {
    int type;
    const char* name;
    double offset[3];
  };
  const Child children[] = {{CQor3DTypeCode::kSphere, "Ball", {2, 0.5, 0}},
                            {CQor3DTypeCode::kCube, "Box", {-1, 1, 3}}};
  for (const Child& c : children) {
    CQor3DObject* child = scene->CreateObject(c.type);
    child->SetName(c.name);
    child->SetPositionX(5 + c.offset[0]);
    child->SetPositionY(1 + c.offset[1]);
    child->SetPositionZ(7 + c.offset[2]);
    holder->AddChild(child);
  }
  m_doc->RegisterObjectsInAnimations();

  const std::string first = File("holder.3DQorAnimation");
  const std::string second = File("holder-again.3DQorAnimation");
  // The second path is saved from the document opened from the first, so the second pass checks a
  // file written from data that was read back.
  for (const std::string& path : {first, second}) {
    SCOPED_TRACE(path);
    {
      ChooserAnswer answer(path);
      EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_SAVE_AS));
    }
    {
      ChooserAnswer answer(path);
      EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_OPEN));
    }
    CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
    // Only the holder is listed at the top; its children are reached through it.
    ASSERT_EQ(objects->GetSize(), 1.0);
    CQor3DObject* opened = objects->GetAt(0.0);
    ASSERT_NE(dynamic_cast<CQor3DAnimationObjectExt*>(opened), nullptr);
    EXPECT_DOUBLE_EQ(opened->GetPositionX(), 5);
    EXPECT_DOUBLE_EQ(opened->GetPositionY(), 1);
    EXPECT_DOUBLE_EQ(opened->GetPositionZ(), 7);
    ASSERT_EQ(opened->GetChildren()->GetSize(), 2.0);
    for (int i = 0; i < 2; ++i) {
      const Child& c = children[i];
      CQor3DObject* child = opened->GetChildren()->GetAt(i);
      ASSERT_EQ(child->GetName(), c.name);
      // Positions stay in scene coordinates, holder plus offset: Box at (-1, 1, 3) must read back
      // as (4, 2, 10).
      EXPECT_DOUBLE_EQ(child->GetPositionX(), 5 + c.offset[0]) << c.name;
      EXPECT_DOUBLE_EQ(child->GetPositionY(), 1 + c.offset[1]) << c.name;
      EXPECT_DOUBLE_EQ(child->GetPositionZ(), 7 + c.offset[2]) << c.name;
    }
  }
}
