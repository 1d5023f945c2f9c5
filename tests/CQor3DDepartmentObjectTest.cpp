/*
 * Tests a department object that groups member objects and draws, picks and places them as one.
 * Departments come from the scene and are added to it, while boxes are only created, so each box's
 * lifetime follows the department. The tests check four things: removed members leave null holes
 * that later members fill, members draw at the department's position plus their own, changes to
 * the department reach its members past the holes, and a click on a member selects the department.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

#include "CQor3DDepartmentObject.h"
#include "CQor3DTypeCode.h"
#include "SceneMouseFixture.h"
#include "WidgetTestSupport.h"

namespace {

class DepartmentTest : public DisplayObjectTest {
 protected:
  CQor3DDepartmentObject* Department(float x, float y, float z) {
    auto* department = static_cast<CQor3DDepartmentObject*>(scene->CreateObject(CQor3DTypeCode::kDepartment));
    scene->AddObject(department, x, y, z, 0);
    return department;
  }
  // A box of one colour, not in "Object List": the department owns it.
  CQor3DObject* Box(double r, double g, double b, float x, float y, float z) {
    CQor3DObject* box = scene->CreateObject(CQor3DTypeCode::kGenericOutput);
    box->SetColor(r, g, b);
    box->MoveTo(x, y, z, 0);
    return box;
  }
};

TEST_F(DepartmentTest, AMemberTakesTheFirstHoleAndIsDrawnInItsPlace) {
  CQor3DDepartmentObject* department = Department(10, 0, 5);
  CQor3DObject* a = Box(1, 0, 0, 1, 0, 1);
  CQor3DObject* b = Box(0, 1, 0, 1, 0, 1);
  CQor3DObject* c = Box(0, 0, 1, 1, 0, 1);
  department->AddMember(a);
  department->AddMember(b);
  // Each added member takes the department's pick id, so picking a member resolves to the
  // department.
  EXPECT_EQ(a->GetPickId(), department->GetPickId());

  department->RemoveMember(a);
  department->RemoveMember(a);  // no longer a member: nothing changes
  CQor3DObjectList* members = department->GetChildren();
  // Removal leaves a null hole at index 0 instead of moving b down, so the size stays 2.
  ASSERT_EQ(members->GetSize(), 2.0);
  EXPECT_EQ(members->GetAt(0), nullptr);
  EXPECT_EQ(a->GetPickId(), department->GetPickId()) << "a keeps the department's id";

  // The first hole is reused, so c goes to index 0 and the list does not grow.
  department->AddMember(c);
  EXPECT_EQ(members->GetAt(0), c);
  EXPECT_EQ(members->GetSize(), 2.0);

  // Drawn in the order c, b, each at the department's position plus its own.
  const WidgetView view{9, 13, -2, 2};
  view.Apply();
  department->Draw();
  // Both boxes sit at department x 10 plus their own 1, which is 11, so 11.2 is covered while 10.2
  // and 12.2 are not.
  EXPECT_TRUE(HasColor(view.At(11.2, 0.2), 0, 1, 0)) << "b is drawn after c";
  EXPECT_EQ(view.At(10.2, 0.2), kBackground);
  EXPECT_EQ(view.At(12.2, 0.2), kBackground);
  department->RemoveMember(b);
  view.Apply();
  department->Draw();
  // With b gone, the blue of c at the same place shows through.
  EXPECT_TRUE(HasColor(view.At(11.2, 0.2), 0, 0, 1));
  // a and b are no longer members, so the test deletes them; c stays with the department.
  delete a;
  delete b;
}

TEST_F(DepartmentTest, TheBaseRotationTurnsTheMembersAboutTheDepartment) {
  CQor3DDepartmentObject* department = Department(10, 0, 5);
  department->AddMember(Box(0, 0, 1, 1, 0, 0));
  department->SetBaseRotationZ(90);
  const WidgetView view{8, 12, -2, 2};
  view.Apply();
  department->Draw();
  // The box's offset (1, 0) turned 90° about Z becomes (0, 1), so it draws at (10, 1) instead of
  // (11, 0).
  EXPECT_TRUE(HasColor(view.At(10.1, 1.1), 0, 0, 1));
  EXPECT_EQ(view.At(11.1, 0.1), kBackground);
}

TEST_F(DepartmentTest, AnObjectAddedTwiceIsDrawnTwice) {
  CQor3DDepartmentObject* department = Department(0, 0, 0);
  auto* gauge = static_cast<CQor3DGauge*>(scene->CreateObject(CQor3DTypeCode::kGauge));
  int draws = 0;
  struct Counting : CQor3DGenericOutput {
    explicit Counting(int* n) : draws(n) {}
    void Draw() override {
      ++*draws;
      CQor3DGenericOutput::Draw();
    }
    int* draws;
  };
  auto* counted = new Counting(&draws);
  department->AddMember(counted);
  department->AddMember(counted);
  // The gauge is a third member, so the count of 2 comes from the repeated member alone.
  department->AddMember(gauge);
  ClearToFrontView(-1, 1, -1, 1);
  department->Draw();
  EXPECT_EQ(draws, 2);
  // Deleting the department deletes each member once (the sanitizer build
  // would report a second delete).
  scene->DeleteObject(department);
}

TEST_F(DepartmentTest, HolesSurviveTheWalksOverTheChildren) {
  CQor3DDepartmentObject* department = Department(10, 0, 5);
  CQor3DObject* kept = Box(0, 0, 1, 1, 0, 1);
  CQor3DObject* gone = Box(1, 0, 0, 2, 0, 2);
  department->AddMember(gone);
  department->AddMember(kept);
  department->RemoveMember(gone);
  delete gone;

  // Each call below walks the children, with the hole at index 0 still in place.
  department->SetPickId(150);
  department->SetColor(0, 1, 0);
  department->SetTextureId(-1);
  department->SetImmediateMode(false);
  department->SetImmediateMode(true);
  department->SetScene(scene.get());
  department->ShiftOrigin(0, 0, 0, true);
  department->SetPositionY(1);
  department->NormalizeGroupSize();
  CVector3D c[8];
  department->GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  ClearToFrontView(-1, 1, -1, 1);
  department->Draw();
  department->DrawForPicking();
  // Pick id and colour reach kept, which sits after the hole.
  EXPECT_EQ(kept->GetPickId(), 150.0);
  EXPECT_EQ(kept->GetColorG(), 1.0);
  EXPECT_EQ(department->GetChildren()->GetAt(0), nullptr);
}

class DepartmentPickingTest : public SceneMouseTest {};

TEST_F(DepartmentPickingTest, AClickOnAMemberPicksTheDepartment) {
  auto* department = static_cast<CQor3DDepartmentObject*>(scene->CreateObject(CQor3DTypeCode::kDepartment));
  scene->AddObject(department, 20, 0, 25, 0);
  CQor3DObject* member = scene->CreateObject(CQor3DTypeCode::kCube);
  member->SetSizeX(2);
  member->SetSizeY(2);
  member->SetSizeZ(2);
  member->MoveTo(10, 1, 5, 0);
  department->AddMember(member);

  // The department at (20, 0, 25) plus the member's (10, 1, 5) puts the cube's centre at (30, 1,
  // 30).
  Click(CursorAt(30, 1, 30));
  EXPECT_EQ(scene->GetSelectedObject(), department);
  EXPECT_TRUE(department->IsSelected());
}

}  // namespace
