/*
 * Tests the output container, which lays its widgets out side by side as a column or a row and
 * draws an optional box around them. The fixture's Container helper builds a container, sets its
 * orientation and sizes, then adds n widgets of one type code and can hand those widgets back.
 * Most tests check the sizes and places that adding or removing a widget gives each cell, in
 * fractions of the container's own sizes. Others draw through WidgetView, read pixels back, and
 * check box styles, round gauges and label sizes. One test checks that outputs or members that
 * would draw themselves are refused.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "CQor3DDepartmentObject.h"
#include "CQor3DTypeCode.h"
#include "WidgetTestSupport.h"

namespace {

// Draws through the display test base, whose Add creates objects in the scene by type code.
class OutputContainerTest : public DisplayObjectTest {
 protected:
  // A container of the given orientation and sizes with n widgets of the
  // type code.
  CQor3DOutputContainer* Container(bool column, float x, float z, int n, int code,
                                   std::vector<CQor3DObject*>* widgets = nullptr) {
    // The cast relies on type code 23 creating a CQor3DOutputContainer.
    auto* container = static_cast<CQor3DOutputContainer*>(Add(23));
    // 1 gives the column layout and 0 the row, as the layout test checks through IsColumn and cell
    // places.
    container->SetOrientation(column ? 1 : 0);
    container->SetSizeX(x);
    // Y is left at its default of 1, which the size test later expects unchanged.
    container->SetSizeZ(z);
    for (int i = 0; i < n; ++i) {
      CQor3DObject* widget = Add(code);
      // Each add divides the layout axis again, so after n adds every cell is 1/n of it.
      container->AddOutput(widget);
      if (widgets) widgets->push_back(widget);
    }
    return container;
  }
};

// A fresh container has no outputs, so index 0 is already out of range for both GetOutput and
// RemoveOutput.
TEST_F(OutputContainerTest, ANewContainerIsAnEmptyGreyColumnBox) {
  auto* container =
      static_cast<CQor3DOutputContainer*>(scene->CreateObject(CQor3DTypeCode::kOutputContainer));
  scene->AddObject(container, 0, 0, 0, 0);
  EXPECT_TRUE(container->IsColumn());
  EXPECT_EQ(container->GetBoxStyle(), 1);
  EXPECT_EQ(container->GetBoxColor()[0], 0.428);
  EXPECT_EQ(container->GetOutputCount(), 0);
  EXPECT_EQ(container->GetOutput(0), nullptr);
  EXPECT_EQ(container->RemoveOutput(0), nullptr);
}

// Cell i of n is centred at -0.5 + (i + 0.5) / n along a row, and at the mirror of that in a
// column, so the first widget is at the top. For n = 4, cell 0 is at -0.5 + 0.125 = -0.375; in a
// column of 3, cell 0 is at 0.5 - 1/6 = 1/3.
TEST_F(OutputContainerTest, WidgetsAreLaidOutInAColumnOrARow) {
  std::vector<CQor3DObject*> column;
  Container(true, 1, 1, 3, 22, &column);
  const double columnY[3] = {1.0 / 3, 0.0, -1.0 / 3};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(column[i]->GetSizeX(), 1.0);
    // Compared as floats because a third is not exact in single precision.
    EXPECT_FLOAT_EQ(static_cast<float>(column[i]->GetSizeY()), 1.0f / 3);
    EXPECT_DOUBLE_EQ(column[i]->GetSizeZ(), 1.0);
    EXPECT_EQ(column[i]->GetPositionX(), 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(column[i]->GetPositionY()), static_cast<float>(columnY[i]));
    EXPECT_EQ(column[i]->GetPositionZ(), 0.0);
  }

  std::vector<CQor3DObject*> row;
  Container(false, 1, 1, 4, 20, &row);
  const double rowX[4] = {-0.375, -0.125, 0.125, 0.375};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(row[i]->GetSizeX(), 0.25);
    EXPECT_DOUBLE_EQ(row[i]->GetSizeY(), 1.0);
    EXPECT_DOUBLE_EQ(row[i]->GetPositionX(), rowX[i]) << "negative places are kept";
    EXPECT_EQ(row[i]->GetPositionY(), 0.0);
    // Type code 20 is cast to CQor3DBarGraph. Its standing flag follows the container's
    // orientation.
    EXPECT_TRUE(static_cast<CQor3DBarGraph*>(row[i])->IsStanding()) << "bars stand in a row";
    // A held widget carries its container's pick id, so picking it yields the container's id.
    EXPECT_EQ(row[i]->GetPickId(), row[i]->GetParent()->GetPickId());
  }
  std::vector<CQor3DObject*> bars;
  Container(true, 1, 1, 1, 20, &bars);
  EXPECT_FALSE(static_cast<CQor3DBarGraph*>(bars[0])->IsStanding()) << "and lie in a column";
}

TEST_F(OutputContainerTest, RemovingTheMiddleOfThreeLeavesTwoHalves) {
  std::vector<CQor3DObject*> w;
  // The row is 2 wide, but widget sizes stay fractions of the container: three cells of 1/3 each.
  CQor3DOutputContainer* container = Container(false, 2, 1, 3, 22, &w);
  // Indices 3 and -1 are both outside 0..2. Each is answered with nullptr and leaves the count
  // unchanged.
  EXPECT_EQ(container->RemoveOutput(3), nullptr);
  EXPECT_EQ(container->RemoveOutput(-1), nullptr);
  EXPECT_EQ(container->GetOutput(3), nullptr);
  EXPECT_EQ(container->GetOutputCount(), 3);

  EXPECT_EQ(container->RemoveOutput(1), w[1]);
  EXPECT_EQ(w[1]->GetParent(), container) << "the removed widget keeps its parent";
  ASSERT_EQ(container->GetOutputCount(), 2);
  EXPECT_EQ(container->GetOutput(0), w[0]);
  EXPECT_EQ(container->GetOutput(1), w[2]);
  // The two that remain take half each, centred at -0.5 + 0.25 and -0.5 + 0.75.
  EXPECT_DOUBLE_EQ(w[0]->GetSizeX(), 0.5);
  EXPECT_DOUBLE_EQ(w[0]->GetPositionX(), -0.25);
  EXPECT_DOUBLE_EQ(w[2]->GetPositionX(), 0.25);
}

TEST_F(OutputContainerTest, SizesOfZeroOrLessAreIgnored) {
  std::vector<CQor3DObject*> w;
  CQor3DOutputContainer* container = Container(false, 2, 1, 2, 22, &w);
  // The dirty flag is cleared first, so the checks below can tell whether a setter asked for a
  // rebuild.
  GeometryDirty::Of(container) = false;
  // NaN is rejected along with zero and negatives, so a plain "size > 0" test passes all three.
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    container->SetSizeX(bad);
    container->SetSizeY(bad);
    container->SetSizeZ(bad);
    EXPECT_EQ(container->GetSizeX(), 2.0);
    EXPECT_EQ(container->GetSizeY(), 1.0);
    EXPECT_EQ(container->GetSizeZ(), 1.0);
    EXPECT_DOUBLE_EQ(w[0]->GetSizeX(), 0.5);
    EXPECT_FALSE(GeometryDirty::Of(container));
  }
  container->SetBoxColor(1, 0, 0);
  EXPECT_FALSE(GeometryDirty::Of(container)) << "the box colour waits for the next build";
  container->SetBoxStyle(2);
  EXPECT_TRUE(GeometryDirty::Of(container));
}

TEST_F(OutputContainerTest, AGaugeGetsTheLargestSquareOfItsCell) {
  struct Case {
    bool column;
    float x, z;
    int n;
    double gaugeX, gaugeY;
  };
  const Case cases[] = {{false, 4, 1, 2, 0.25, 1.0}, {false, 2, 1, 2, 0.5, 1.0},
                        {false, 1, 1, 2, 0.5, 0.5},  {true, 1, 4, 2, 1.0, 0.25},
                        {true, 1, 2, 2, 1.0, 0.5},   {true, 2, 1, 4, 0.125, 0.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column ? "column " : "row ") + std::to_string(c.x) + " x " +
                 std::to_string(c.z) + " of " + std::to_string(c.n));
    std::vector<CQor3DObject*> w;
    CQor3DOutputContainer* container = Container(c.column, c.x, c.z, c.n, 21, &w);
    ClearToFrontView(-1, 1, -1, 1);
    // Sizes are only checked after Draw, since the gauge's fitting is applied during the build.
    container->Draw();  // fitting happens in the build
    EXPECT_DOUBLE_EQ(w[0]->GetSizeX(), c.gaugeX);
    EXPECT_DOUBLE_EQ(w[0]->GetSizeY(), c.gaugeY);
    // A square once the container's sizes are applied: X along X, Y along Z.
    EXPECT_DOUBLE_EQ(w[0]->GetSizeX() * c.x, w[0]->GetSizeY() * c.z);
  }
}

// A row 6 wide with three cells gives 2 x 1 cells centred at -2, 0 and 2. Each dial is therefore 1
// across, and the expected 40 pixels is one unit of this view.
TEST_F(OutputContainerTest, ThreeGaugesInAWideRowAreRoundFromAbove) {
  std::vector<CQor3DObject*> w;
  CQor3DOutputContainer* container = Container(false, 6, 1, 3, 21, &w);
  container->SetBoxStyle(0);
  for (CQor3DObject* gauge : w) {
    gauge->SetColor(1, 0, 0);
    gauge->SetAuxColor(0, 0, 1, 1);
  }
  container->MoveTo(0, 0, 0, 0);
  const WidgetView view{-3.2, 3.2, -3.2, 3.2};
  view.Apply();
  glRotated(90, 1, 0, 0);  // from above: the world's -Z is up in the picture
  container->Draw();

  auto drawn = [&](int x, int y) { return ReadPixel(x, y) != kBackground; };
  for (double centre : {-2.0, 0.0, 2.0}) {
    SCOPED_TRACE(centre);
    const int cx = view.PixelX(centre), cy = view.PixelY(0);
    ASSERT_TRUE(drawn(cx, cy));
    // The dial's extent is found by walking out from its centre until the background shows on each
    // side.
    int left = cx, right = cx, down = cy, up = cy;
    while (drawn(left - 1, cy)) --left;
    while (drawn(right + 1, cy)) ++right;
    while (drawn(cx, down - 1)) --down;
    while (drawn(cx, up + 1)) ++up;
    const int width = right - left + 1, height = up - down + 1;
    EXPECT_NEAR(width, 40, 3) << "a dial of diameter 1";
    EXPECT_NEAR(height, width, 2);
    // A diagonal of the same circle.
    int diagonal = 0;
    while (drawn(cx + diagonal + 1, cy + diagonal + 1)) ++diagonal;
    // On a circle of radius r, the 45 degree point lies r / sqrt 2 along each axis. So diagonal
    // times sqrt 2 is about half the width; a square would reach further.
    EXPECT_NEAR(diagonal * 1.41421356, width / 2.0, 3);
  }
}

TEST_F(OutputContainerTest, BoxStylesDrawPlateWallsAndEdges) {
  auto* container = static_cast<CQor3DOutputContainer*>(Add(23));
  container->MoveTo(0, 0, 0, 0);
  container->SetBoxColor(0, 1, 0);
  const WidgetView view{-1, 1, -1, 1};
  struct Case {
    int style;
    bool plate, wall;
  };
  for (const Case& c :
       {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}, Case{7, false, false}}) {
    SCOPED_TRACE(c.style);
    container->SetBoxStyle(c.style);
    view.Apply();
    glRotated(90, 1, 0, 0);  // from above, the plate faces the viewer
    container->Draw();
    EXPECT_EQ(IsColor(view.At(0.2, 0.2), 0, 1, 0), c.plate);
    view.Apply();  // from the front only the wall at the back shows its face
    container->Draw();
    EXPECT_EQ(IsColor(view.At(0.2, 0.2), 0, 1, 0), c.wall);
  }
}

// Adding any output or member whose drawing would reach back to the adder is refused, directly or
// through a chain.
TEST_F(OutputContainerTest, AContainerOrDepartmentThatWouldDrawItselfIsRefused) {
  auto* outer = static_cast<CQor3DOutputContainer*>(Add(23));
  auto* inner = static_cast<CQor3DOutputContainer*>(Add(23));
  outer->AddOutput(outer);
  EXPECT_EQ(outer->GetOutputCount(), 0);
  outer->AddOutput(inner);
  // inner already sits inside outer, so letting outer into inner would make each draw the other.
  inner->AddOutput(outer);
  EXPECT_EQ(inner->GetOutputCount(), 0) << "outer already draws inner";

  auto* department = static_cast<CQor3DDepartmentObject*>(Add(17));
  department->AddMember(department);
  department->AddMember(outer);
  inner->AddOutput(department);
  EXPECT_EQ(inner->GetOutputCount(), 0) << "the department draws outer, which draws inner";
  auto* second = static_cast<CQor3DDepartmentObject*>(Add(17));
  // second holds department, so department may not take second back: its children stay at one,
  // outer.
  second->AddMember(department);
  department->AddMember(second);
  EXPECT_EQ(department->GetChildren()->GetSize(), 1.0);

  // Null is ignored by both the container and the department, and the counts stay at 1.
  outer->AddOutput(nullptr);
  department->AddMember(nullptr);
  EXPECT_EQ(outer->GetOutputCount(), 1);
  EXPECT_EQ(department->GetChildren()->GetSize(), 1.0);
  ClearToFrontView(-1, 1, -1, 1);
  second->Draw();  // ends
  // The members here are all in "Object List"; the department must not
  // delete them when the scene goes.
  department->RemoveMember(outer);
  second->RemoveMember(department);
}

// The box around the pixels of the colour; empty when there are none.
struct PixelBox {
  // The bounds start inverted, so the first matching pixel sets all four at once. right stays -1
  // only when no pixel matched.
  int left = GLTestContext::kWidth, right = -1, bottom = GLTestContext::kHeight, top = -1;
  bool Empty() const { return right < 0; }
  double Width() const { return right - left + 1; }
  double CentreX() const { return (left + right) / 2.0; }
};

// Scans the whole frame; the yellow it is called with is the label colour here.
PixelBox BoxOfColor(double r, double g, double b) {
  PixelBox box;
  for (int y = 0; y < GLTestContext::kHeight; ++y)
    for (int x = 0; x < GLTestContext::kWidth; ++x)
      if (IsColor(ReadPixel(x, y), r, g, b)) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.bottom = std::min(box.bottom, y);
        box.top = std::max(box.top, y);
      }
  return box;
}

// A gauge that fills a 2 x 2 cell of a container shows its labels as a 2 x 2
// gauge standing alone does: as large, and as far from the dial's centre,
// wherever the cell lies in the container.
TEST_F(OutputContainerTest, AGaugeInAContainerDrawsItsLabelsAsOneStandingAlone) {
  HDC__ dc;
  scene->CreateLabelFont(&dc);
  auto prepare = [](CQor3DObject* gauge, const char* label) {
    gauge->SetColor(1, 0, 0);
    gauge->SetAuxColor(0, 0, 1, 1);
    gauge->SetAuxVector(1, 1, 0);
    gauge->SetLabel1(label);
  };
  struct Case {
    bool column;
    float x, z;
    int n, index;
  };
  // Every case gives the gauge a 2 x 2 x 2 cell: column 2 x 6 of 3, row 6 x 2 of 3, row 4 x 2 of
  // 2, and the lone 2 x 2 container. Both a wide and a narrow label are tried.
  const Case cases[] = {
      {true, 2, 2, 1, 0}, {true, 2, 6, 3, 0}, {true, 2, 6, 3, 1}, {false, 6, 2, 3, 2}, {false, 4, 2, 2, 0}};
  for (const Case& c : cases) {
    for (const char* label : {"WWW", "7"}) {
      SCOPED_TRACE(std::string(c.column ? "column " : "row ") + std::to_string(c.x) + " x " +
                   std::to_string(c.z) + ", gauge " + std::to_string(c.index) + " of " + std::to_string(c.n) +
                   ", " + label);
      std::vector<CQor3DObject*> w;
      CQor3DOutputContainer* container = Container(c.column, c.x, c.z, c.n, 21, &w);
      // Y is raised to 2 so that the cell's height matches the lone gauge's size of 2.
      container->SetSizeY(2);
      container->SetBoxStyle(0);
      container->MoveTo(0, 0, 0, 0);
      CQor3DObject* gauge = w[static_cast<size_t>(c.index)];
      prepare(gauge, label);
      // The cell's centre as seen from above: the widget's X along X, its Y
      // along -Z, which is up in the picture.
      const double cx = gauge->GetPositionX() * c.x;
      const double cy = gauge->GetPositionY() * c.z;
      const WidgetView view{cx - 1.2, cx + 1.2, cy - 1.2, cy + 1.2};
      view.Apply();
      glRotated(90, 1, 0, 0);
      container->Draw();
      const PixelBox held = BoxOfColor(1, 1, 0);
      ASSERT_FALSE(held.Empty());
      // The container and its widgets are deleted before the lone gauge draws, so only its labels
      // are in the frame.
      scene->DeleteObject(container);
      for (CQor3DObject* widget : w) scene->DeleteObject(widget);

      CQor3DObject* alone = Add(21, 0, 0, 0);
      prepare(alone, label);
      alone->MoveTo(static_cast<float>(cx), static_cast<float>(cy), 0, 0);
      alone->SetSizeX(2);
      alone->SetSizeY(2);
      alone->SetSizeZ(2);
      view.Apply();
      alone->Draw();
      const PixelBox standing = BoxOfColor(1, 1, 0);
      ASSERT_FALSE(standing.Empty());
      scene->DeleteObject(alone);

      // Width, centre and vertical extent of the yellow label pixels must agree within 2 pixels.
      EXPECT_NEAR(held.Width(), standing.Width(), 2);
      EXPECT_NEAR(held.CentreX(), standing.CentreX(), 2);
      EXPECT_NEAR(held.top, standing.top, 2);
      EXPECT_NEAR(held.bottom, standing.bottom, 2);
    }
  }
}

// A widget that a container holds shows only inside the container: its own
// draw, under no transform of the container's, leaves nothing near the
// world origin, where its place in the container would put it. Taken out
// again, it draws itself there.
TEST_F(OutputContainerTest, AHeldWidgetIsDrawnOnlyByItsContainer) {
  std::vector<CQor3DObject*> w;
  Container(false, 2, 1, 1, 21, &w);
  CQor3DObject* gauge = w[0];
  gauge->SetColor(1, 0, 0);
  const WidgetView view{-1, 1, -1, 1};
  auto drawnAlone = [&] {
    view.Apply();
    gauge->Draw();
    return CountPixelsNot(kBackground);
  };
  // While held, the gauge's own Draw leaves the frame empty.
  EXPECT_EQ(drawnAlone(), 0);
  auto* container = static_cast<CQor3DOutputContainer*>(gauge->GetParent());
  ASSERT_EQ(container->RemoveOutput(0), gauge);
  ASSERT_EQ(gauge->GetParent(), container);  // removing leaves the parent as it was
  // After removal the same Draw puts over 100 pixels on screen.
  EXPECT_GT(drawnAlone(), 100);
}

}  // namespace
