#pragma once
// A scene on the offscreen context with a camera over the floor, and the mouse
// of the view: presses, releases and moves with the cursor in window pixels
// counted from the top, as the view hands them to the scene.

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CQor3DCubeObject.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "GLTestContext.h"

// A stand-in for the connection family (type code 5) and the two-joint robot
// (10), with their hooks as the drag relies on them: a connection stores the
// y of its position and end point half a unit above what it is given, the
// robot stores them as given. Selected, it draws its start and end spheres
// (names 7 and 8) as small boxes.
class FakeConnection : public CQor3DCubeObject {
 public:
  explicit FakeConnection(int typeCode) { SetTypeCode(typeCode); }

  void SetPositionY(double y) override { CQor3DCubeObject::SetPositionY(y + Lift()); }
  void SetEndPoint(double x, double y, double z) override {
    m_end[0] = x;
    m_end[1] = y + Lift();
    m_end[2] = z;
  }
  double GetEndPointX() override { return m_end[0]; }
  double GetEndPointY() override { return m_end[1]; }
  double GetEndPointZ() override { return m_end[2]; }
  double GetHeightLift() override { return Lift(); }
  void RealignToPrevious() override { ++realigned; }
  void DrawEditHandles() override {
    Box(7, GetPositionX(), GetPositionY(), GetPositionZ());
    Box(8, m_end[0], m_end[1], m_end[2]);
  }

  int realigned = 0;

 private:
  double Lift() { return GetTypeCode() == CQor3DTypeCode::kRobot2Joint ? 0.0 : 0.5; }
  static void Box(GLuint name, double x, double y, double z) {
    const double h = 0.2;
    glLoadName(name);
    glBegin(GL_QUADS);
    glVertex3d(x - h, y - h, z + h);
    glVertex3d(x + h, y - h, z + h);
    glVertex3d(x + h, y + h, z + h);
    glVertex3d(x - h, y + h, z + h);
    glEnd();
  }

  double m_end[3] = {0.0, 0.0, 0.0};
};

class SceneMouseTest : public GLTest {
 protected:
  struct Cursor {
    float x, y;
  };

  void SetUp() override {
    GLTest::SetUp();
    scene = std::make_unique<CScene>("/tmp/");
    scene->InitGL();
    scene->Resize(GLTestContext::kWidth, GLTestContext::kHeight);
    // The view's mode after its set-up; mode 10 would leave picked objects
    // without their selected flag.
    scene->SetMouseMode1();
    LookFrom(30, 6, 40, -20);
  }
  void TearDown() override {
    scene.reset();
    GLTest::TearDown();
  }

  void LookFrom(float x, float y, float z, float pitch) {
    scene->SetCameraPositionX(x);
    scene->SetCameraPositionY(y);
    scene->SetCameraPositionZ(z);
    scene->SetCameraPitch(pitch);
    scene->SetCameraYaw(0);
    scene->SetCameraRoll(0);
  }

  CQor3DObject* AddCube(float x, float y, float z, float size = 2.0f) {
    CQor3DObject* cube = scene->CreateObject(CQor3DTypeCode::kCube);
    cube->SetSizeX(size);
    cube->SetSizeY(size);
    cube->SetSizeZ(size);
    scene->AddObject(cube, x, y, z, 0);
    return cube;
  }

  // A stand-in connection (or robot, by type code) of the given size with its
  // start at (x, y, z) and its end at (endX, y, z), both given as to the
  // setters.
  FakeConnection* AddConnection(int typeCode, float size, float x, float y, float z, float endX) {
    FakeConnection* connection = new FakeConnection(typeCode);
    connection->ResetToDefaults();
    connection->SetSizeX(size);
    connection->SetSizeY(size);
    connection->SetSizeZ(size);
    scene->AddObject(connection, x, y, z, 0);
    connection->SetEndPoint(endX, y, z);
    return connection;
  }

  // The matrices and the viewport of the frame as drawn now.
  struct Frame {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
  };
  Frame DrawFrame() {
    scene->Draw(-1);
    Frame f;
    glGetDoublev(GL_MODELVIEW_MATRIX, f.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, f.projection);
    glGetIntegerv(GL_VIEWPORT, f.viewport);
    return f;
  }

  // The cursor over a world point in the frame as drawn now.
  Cursor CursorAt(double x, double y, double z) {
    const Frame f = DrawFrame();
    GLdouble wx, wy, wz;
    gluProject(x, y, z, f.modelview, f.projection, f.viewport, &wx, &wy, &wz);
    return {static_cast<float>(wx), static_cast<float>(f.viewport[3] - wy)};
  }

  // Where the ray through the centre of the pixel under the cursor meets the
  // floor plane y = 0; the scene reads the cursor in whole pixels.
  struct FloorPoint {
    double x, z;
  };
  FloorPoint FloorUnder(Cursor c) {
    const Frame f = DrawFrame();
    const double wx = std::trunc(c.x) + 0.5;
    const double wy = f.viewport[3] - std::trunc(c.y) + 0.5;
    double n[3], r[3];
    gluUnProject(wx, wy, 0.0, f.modelview, f.projection, f.viewport, &n[0], &n[1], &n[2]);
    gluUnProject(wx, wy, 1.0, f.modelview, f.projection, f.viewport, &r[0], &r[1], &r[2]);
    const double t = n[1] / (n[1] - r[1]);
    return {n[0] + t * (r[0] - n[0]), n[2] + t * (r[2] - n[2])};
  }

  // The view draws a frame, then hands the press to the scene.
  void Press(Cursor c, bool ctrl = false) {
    scene->SetMultiSelect(ctrl);
    scene->Draw(-1);
    scene->OnClick(c.x, c.y, 0, 2.0f, 1.0f, 5000.0f, TRUE, -1, 0);
  }
  void PressRight(Cursor c) {
    scene->SetRightButtonDown(TRUE);
    scene->Draw(-1);
    scene->OnClick(c.x, c.y, 0, 2.0f, 1.0f, 5000.0f, FALSE, -1, 1);
  }
  void Release(Cursor c) {
    scene->OnClick(c.x, c.y, 0, 2.0f, 1.0f, 5000.0f, FALSE, -1, 0);
    scene->SetRightButtonDown(FALSE);
    scene->ClearHandleFlags();
  }
  void Click(Cursor c, bool ctrl = false) {
    Press(c, ctrl);
    Release(c);
  }
  void MoveTo(Cursor c) { scene->OnMouseMove(10.0, c.x, c.y, 0); }
  void MoveBy(float dx, float dy) {
    MoveTo({static_cast<float>(scene->GetCursorX()) + dx, static_cast<float>(scene->GetCursorY()) + dy});
  }

  std::unique_ptr<CScene> scene;
};
