/*
 * Tests how CScene::MergeObjectGeometry copies a selected source object's GL commands into a
 * target object, and checks the static matrix helpers InvertMatrix4 and RotateMatrixAboutAxis. The
 * fixture places selected objects of a chosen type at (5, 5, 5) with size 2 and reads the opcodes
 * back from one target object. Each merge writes placement commands first, then the source's own
 * commands in their order, then closing commands. The counts of those added commands depend on the
 * object type and on the group flag. The matrix tests work on row-major 4 x 4 arrays of doubles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"

namespace {

// Each test gets a fresh scene and a fresh target. The target is never added to the scene, so it
// holds only what the merges append.
class SceneGeometryMergeTest : public ::testing::Test {
 protected:
  // An object of the type added at (5, 5, 5) with size 2 and selected.
  CQor3DObject* AddSelected(int type) {
    CQor3DObject* object = m_scene.CreateObject(type);
    m_scene.AddObject(object, 5.0f, 5.0f, 5.0f, 0);
    object->SetSizeX(2.0f);
    object->SetSizeY(2.0f);
    object->SetSizeZ(2.0f);
    // The merge appends nothing for an object that is not selected, so every source made here is
    // selected.
    m_scene.SelectObject(object);
    return object;
  }
  // Collects the opcodes of the target's commands from index from to the end, so that a test can
  // compare them as one vector.
  std::vector<int> Opcodes(int from) const {
    std::vector<int> out;
    const CQor3DGLCommandArray& commands = m_target.GetCommands();
    for (int i = from; i < commands.GetSize(); ++i) out.push_back(commands[i]->GetOpcode());
    return out;
  }
  // Checks all four operands of every command, so a single NaN or infinity anywhere makes the
  // result false.
  static bool AllFinite(const CQor3DGLCommandArray& commands) {
    for (int i = 0; i < commands.GetSize(); ++i) {
      const CQor3DGLCommand& c = *commands[i];
      for (double v : {c.GetA(), c.GetB(), c.GetC(), c.GetD()})
        if (!std::isfinite(v)) return false;
    }
    return true;
  }

  CScene m_scene;
  // The box is stored as minimum x, y, z, then maximum x, y, z, so each axis here has an extent of
  // 2.
  CQor3DObject m_target;
  // The cube of size 2 at (5, 5, 5) sits in the middle of this box.
  const float m_box[6] = {4, 4, 4, 6, 6, 6};
};

TEST_F(SceneGeometryMergeTest, NothingIsAppendedWithoutSelectionOrSource) {
  CQor3DObject* cube = m_scene.CreateObject(CQor3DTypeCode::kCube);
  m_scene.AddObject(cube, 5.0f, 5.0f, 5.0f, 0);
  // The cube is in the scene but not selected, so this merge must leave the target empty.
  m_scene.MergeObjectGeometry(&m_target, cube, m_box);
  EXPECT_EQ(m_target.GetCommands().GetSize(), 0) << "no selection";
  m_scene.SelectObject(cube);
  // Once the cube is selected, a null source and a null target must each append nothing.
  m_scene.MergeObjectGeometry(&m_target, nullptr, m_box);
  m_scene.MergeObjectGeometry(nullptr, cube, m_box);
  EXPECT_EQ(m_target.GetCommands().GetSize(), 0) << "no source";
}

TEST_F(SceneGeometryMergeTest, CubeAtTheBoxCentreKeepsItsVerticesBetweenTheMarkers) {
  CQor3DObject* cube = AddSelected(4);
  const CQor3DGLCommandArray& source = cube->GetCommands();
  ASSERT_GT(source.GetSize(), 0);
  m_scene.MergeObjectGeometry(&m_target, cube, m_box);

  const CQor3DGLCommandArray& merged = m_target.GetCommands();
  // Seven extra commands: six placement commands before the cube's own commands and one closing
  // command (opcode 55) after them.
  ASSERT_EQ(merged.GetSize(), source.GetSize() + 7);
  const std::vector<int> opcodes = Opcodes(0);
  const std::vector<int> head(opcodes.begin(), opcodes.begin() + 6);
  EXPECT_EQ(head, (std::vector<int>{48, 49, 51, 52, 53, 54}));
  EXPECT_EQ(merged[0]->GetA(), 0.0) << "the cube stands at the box centre";
  EXPECT_EQ(merged[1]->GetA(), 2.0) << "its size";
  // Commands 2 to 5 each carry one row of the matrix in A to D, so row group must have 1 in column
  // group and 0 elsewhere.
  for (int group = 0; group < 4; ++group)  // the identity matrix, four values at a time
    for (int k = 0; k < 4; ++k) {
      const CQor3DGLCommand& c = *merged[2 + group];
      const double value[4] = {c.GetA(), c.GetB(), c.GetC(), c.GetD()};
      EXPECT_EQ(value[k], group == k ? 1.0 : 0.0) << group << " " << k;
    }
  EXPECT_EQ(merged[merged.GetSize() - 1]->GetOpcode(), 55);

  int vertices = 0;
  for (int i = 0; i < source.GetSize(); ++i) {
    const CQor3DGLCommand& before = *source[i];
    // The source's commands follow the six head commands, so source command i is merged command 6
    // + i.
    const CQor3DGLCommand& after = *merged[6 + i];
    ASSERT_EQ(after.GetOpcode(), before.GetOpcode()) << i;
    // Non-vertex commands only need their opcode kept; only vertex positions are compared.
    if (before.GetOpcode() != CQor3DGLCommand::kVertex) continue;
    ++vertices;
    // Size 2 times the unit frame, over an extent of 2: (0.5, 0.5, 0.5) stays.
    EXPECT_DOUBLE_EQ(after.GetA(), before.GetA());
    EXPECT_DOUBLE_EQ(after.GetB(), before.GetB());
    EXPECT_DOUBLE_EQ(after.GetC(), before.GetC());
  }
  // Guards against a cube with no vertex commands, which would let the loop pass without checking
  // anything.
  EXPECT_GT(vertices, 0);
}

TEST_F(SceneGeometryMergeTest, QuadricShapesAndGroupsKeepTheirCommandsUnderARecordedPlacement) {
  struct Case {
    int type;
    bool group;
  } cases[] = {{2, false}, {3, false}, {11, false}, {25, false}, {4, true}};
  for (const Case& c : cases) {
    // The target is reused across cases, so its commands from the previous case are dropped first.
    m_target.ClearCommands();
    CQor3DObject* source = AddSelected(c.type);
    source->SetGroupFlag(c.group);
    source->SetFitModelToSize(false);
    m_scene.MergeObjectGeometry(&m_target, source, m_box);
    const int n = source->GetCommands().GetSize();
    const std::vector<int> opcodes = Opcodes(0);
    // Fifteen extra commands: thirteen before the source's own commands (the six of the cube case
    // plus seven more) and two after them (opcodes 11 and 55).
    ASSERT_EQ(static_cast<int>(opcodes.size()), n + 15) << c.type;
    EXPECT_EQ(std::vector<int>(opcodes.begin(), opcodes.begin() + 13),
              (std::vector<int>{48, 49, 51, 52, 53, 54, 10, 2, 0, 1, 1, 1, 2}))
        << c.type;
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(opcodes[13 + i], source->GetCommands()[i]->GetOpcode()) << c.type << " " << i;
    EXPECT_EQ(opcodes[13 + n], 11) << c.type;
    EXPECT_EQ(opcodes[14 + n], 55) << c.type;
    // Command 7 (opcode 2) carries the scale: 1 / 2 = 0.5 for the box's extent of 2.
    const CQor3DGLCommand& scale = *m_target.GetCommands()[7];
    EXPECT_EQ(scale.GetA(), 0.5) << "1 over the box extent";
    const CQor3DGLCommand& rotateZ = *m_target.GetCommands()[9];
    EXPECT_EQ(rotateZ.GetD(), 1.0) << "the first turn is about z";
    // The source is removed from the scene before the next case adds another object at the same
    // place.
    m_scene.DeleteObject(source);
  }
}

// The flat box spans 5 to 5 in y, so its y extent is 0. A scale of one over the extent, as in the
// test above, would be infinite there. The merge must still append commands whose operands are all
// finite.
TEST_F(SceneGeometryMergeTest, FlatBoxAxisStaysFinite) {
  const float flat[6] = {4, 5, 4, 6, 5, 6};
  for (int type : {4, 2}) {
    m_target.ClearCommands();
    CQor3DObject* source = AddSelected(type);
    source->SetFitModelToSize(true);
    m_scene.MergeObjectGeometry(&m_target, source, flat);
    EXPECT_GT(m_target.GetCommands().GetSize(), 7) << type;
    EXPECT_TRUE(AllFinite(m_target.GetCommands())) << type;
    m_scene.DeleteObject(source);
  }
}

TEST_F(SceneGeometryMergeTest, ObjectMergedIntoItselfTakesOneCopyOfItsCommands) {
  CQor3DObject* cube = AddSelected(4);
  const int n = cube->GetCommands().GetSize();
  m_scene.MergeObjectGeometry(cube, cube, m_box);
  // The cube's n commands are read once and appended with the 7 placement commands, giving n + n +
  // 7; they are not copied again as the target grows.
  EXPECT_EQ(cube->GetCommands().GetSize(), 2 * n + 7);
}

// ---- Matrices ----

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The identity must come back unchanged. A singular input, either all zeros or a matrix whose row
// 1 repeats row 0, must give all zeros.
TEST(SceneMatrixTest, InverseOfIdentityAndOfSingularMatrices) {
  double out[16];
  CScene::InvertMatrix4(kIdentity, out);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], kIdentity[i]) << i;

  const double zero[16] = {};
  const double repeatedRow[16] = {1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 1, 0};
  for (const double* m : {zero, repeatedRow}) {
    // The output is pre-filled with 7, so the check proves that the zeros were written by the
    // call.
    for (double& v : out) v = 7.0;
    CScene::InvertMatrix4(m, out);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], 0.0) << i;
  }
}

TEST(SceneMatrixTest, MatrixTimesItsInverseIsTheIdentity) {
  const double c = std::cos(0.7), s = std::sin(0.7);
  const std::vector<std::vector<double>> matrices = {
      {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 3, -4, 5, 1},   // turn and move
      {2, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, -3, 0, 0, 0, 0, 1},  // scale
      {4, 7, 2, 3, 0, 5, 8, 1, 6, 2, 9, 4, 3, 1, 2, 7},     // anything
      {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0},     // permutation
  };
  for (const std::vector<double>& m : matrices) {
    double inverse[16];
    CScene::InvertMatrix4(m.data(), inverse);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        double sum = 0.0;
        // Row-major product: entry (i, j) sums m[i][k] times inverse[k][j].
        for (int k = 0; k < 4; ++k) sum += m[4 * i + k] * inverse[4 * k + j];
        // m[2] tells the four matrices apart in a failure message: 0, 0, 2 and 0 would not, but
        // here the values are 0, 0, 2, 0 only for the first, second and fourth cases. Together
        // with the failing cell, this is enough to find the matrix.
        EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12) << m[2] << " at " << i << "," << j;
      }
    double inPlace[16];
    std::copy(m.begin(), m.end(), inPlace);
    // Input and output may be the same array, and the result must then match the separate
    // inversion exactly.
    CScene::InvertMatrix4(inPlace, inPlace);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(inPlace[i], inverse[i]);
  }
}

TEST(SceneMatrixTest, AxisTurnMultipliesFromTheLeftAndChangesNothing) {
  CQor3DObject object;
  double m[16];
  // Fills M with 1 to 16 so that every row of the product can be traced back to one row of M.
  for (int i = 0; i < 16; ++i) m[i] = i + 1;
  object.SetMatrix(m);
  // Rows of M: r0 = 1..4, r1 = 5..8, r2 = 9..12, r3 = 13..16. A turn by 90
  // degrees is one by -90 in R (cos 0, sin -1), so R . M moves rows about.
  auto rows = [](std::vector<int> order) {
    std::vector<double> out;
    for (int r : order)
      for (int k = 0; k < 4; ++k) out.push_back(r < 0 ? -(4 * (-r - 1) + k + 1) : 4 * (r - 1) + k + 1);
    return out;
  };
  const struct {
    int axis;
    std::vector<double> expected;
  } cases[] = {
      {0, rows({1, 3, -2, 4})},  // r0, r2, -r1, r3
      {1, rows({-3, 2, 1, 4})},  // -r2, r1, r0, r3
      {2, rows({2, -1, 3, 4})},  // r1, -r0, r2, r3
      {7, rows({2, -1, 3, 4})},  // any other axis is z
  };
  for (const auto& c : cases) {
    double product[16];
    CScene::RotateMatrixAboutAxis(c.axis, &object, 90.0, product);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], c.expected[i], 1e-12) << c.axis << " " << i;
  }
  for (int i = 0; i < 16; ++i) EXPECT_EQ(object.GetMatrix()[i], m[i]) << "the object keeps its matrix";
  // The three-argument form, and a null object with a null output, only have to return for this
  // test to pass.
  CScene::RotateMatrixAboutAxis(0, &object, 30.0);
  CScene::RotateMatrixAboutAxis(0, nullptr, 30.0, nullptr);
}

}  // namespace
