#include "CQor3DTypeCode.h"
#include "CScene.h"

#include <GL/osmesa.h>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CQor3DObject.h"
#include "GLTestContext.h"
#include "PictureFiles.h"

namespace {

const Rgba kWhite{255, 255, 255, 255};

// An object that counts the scene's calls and can throw from the middle of
// its drawing, leaving OpenGL as a half-done draw would.
class ProbeObject : public CQor3DObject {
 public:
  enum class Fault { kNone, kPushedMatrices, kInsideBegin, kCompilingList, kProjectionPushed };

  void Draw() override {
    ++draws;
    Misbehave();
    CQor3DObject::Draw();
  }
  void DrawForPicking() override {
    ++pickDraws;
    Misbehave();
    CQor3DObject::DrawForPicking();
  }

  Fault fault = Fault::kNone;
  int draws = 0;
  int pickDraws = 0;

 private:
  void Misbehave() {
    switch (fault) {
      case Fault::kNone:
        return;
      case Fault::kPushedMatrices:
        glPushMatrix();
        glPushMatrix();
        glTranslatef(5.0f, 5.0f, 5.0f);
        break;
      case Fault::kInsideBegin:
        glBegin(GL_TRIANGLES);
        glVertex3f(0.0f, 0.0f, 0.0f);
        break;
      case Fault::kCompilingList:
        glNewList(GeometryList(), GL_COMPILE);
        glTranslatef(5.0f, 5.0f, 5.0f);
        break;
      case Fault::kProjectionPushed:
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        break;
    }
    throw std::runtime_error("draw failed");
  }
};

// Notes how many objects the frame had drawn when its lists were compiled,
// and can throw from the middle of compiling its geometry.
class CompileProbe : public CQor3DObject {
 public:
  void Draw() override {
    ++s_draws;
    CQor3DObject::Draw();
  }
  void BuildGeometry() override {
    geometryCompiledAfter.push_back(s_draws);
    if (throwWhileCompiling) throw std::runtime_error("compile failed");
    CQor3DObject::BuildGeometry();
  }
  void RebuildTransformList() override {
    transformCompiledAfter.push_back(s_draws);
    CQor3DObject::RebuildTransformList();
  }

  static int s_draws;
  bool throwWhileCompiling = false;
  std::vector<int> geometryCompiledAfter;
  std::vector<int> transformCompiledAfter;
};
int CompileProbe::s_draws = 0;

GLint Integer(GLenum query) {
  GLint value = 0;
  glGetIntegerv(query, &value);
  return value;
}

class CSceneRenderTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    m_scene = std::make_unique<CScene>();
    m_scene->InitGL();
    m_scene->Resize(GLTestContext::kWidth, GLTestContext::kHeight);
  }
  void TearDown() override {
    m_scene.reset();
    GLTest::TearDown();
  }

  CQor3DObject* AddCube(float x, float z) {
    CQor3DObject* cube = m_scene->CreateObject(CQor3DTypeCode::kCube);
    m_scene->AddObject(cube, x, 0.5f, z, 0);
    return cube;
  }
  ProbeObject* AddProbe(float x, float z) {
    auto* probe = new ProbeObject;
    probe->SetTypeCode(CQor3DTypeCode::kCube);
    m_scene->AddObject(probe, x, 0.5f, z, 0);
    return probe;
  }
  // The eye above and in front of (x, 0, z), looking down at 45 degrees.
  void LookDownAt(double x, double z, double distance) {
    m_scene->SetCameraPositionX(static_cast<float>(x));
    m_scene->SetCameraPositionY(static_cast<float>(distance));
    m_scene->SetCameraPositionZ(static_cast<float>(z + distance));
    m_scene->SetCameraPitch(-45.0f);
    m_scene->SetCameraYaw(0.0f);
    m_scene->SetCameraRoll(0.0f);
  }
  std::vector<Rgba> Render() {
    m_scene->Draw(-1);
    glFinish();
    return ReadPixels();
  }
  // The names of every hit record of a name pass over the whole viewport.
  std::vector<GLuint> PickedNames() {
    std::vector<GLuint> buffer(4096);
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    m_scene->DrawNamePass(-1);
    const GLint hits = glRenderMode(GL_RENDER);
    std::vector<GLuint> names;
    size_t at = 0;
    for (GLint h = 0; h < hits; ++h) {
      const GLuint count = buffer[at];
      for (GLuint k = 0; k < count; ++k) names.push_back(buffer[at + 3 + k]);
      at += 3 + count;
    }
    return names;
  }

  std::unique_ptr<CScene> m_scene;
};

TEST_F(CSceneRenderTest, InitGLAndResizeSetTheStateThePassesNeed) {
  EXPECT_EQ(m_scene->InitGL(), 1);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_SMOOTH);

  // A window without height gets the aspect of a one-pixel-high one.
  m_scene->Resize(200, 0);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 200);
  EXPECT_EQ(viewport[3], 1);
  GLdouble projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
  EXPECT_NEAR(projection[5], f, 1e-6);
  EXPECT_NEAR(projection[0], f / 200.0, 1e-6);
  EXPECT_NEAR(projection[10], -5001.0 / 4999.0, 1e-6);  // near 1, far 5000
  EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
  GLdouble modelview[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], i % 5 == 0 ? 1.0 : 0.0);
}

TEST_F(CSceneRenderTest, EmptySceneDrawsGridAndFloorOnTheClearColourAndPicksNothing) {
  // Low over the floor's near edge, looking across it to the far edge and
  // beyond into the clear colour.
  m_scene->SetCameraPositionX(50.0f);
  m_scene->SetCameraPositionY(5.0f);
  m_scene->SetCameraPositionZ(110.0f);
  m_scene->SetCameraPitch(-10.0f);
  const std::vector<Rgba> pixels = Render();
  int dark = 0;
  for (const Rgba& p : pixels) dark += p.r < 128 ? 1 : 0;
  EXPECT_EQ(pixels.back(), kWhite);
  EXPECT_GT(dark, 500);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

  EXPECT_TRUE(PickedNames().empty());
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

// Feedback mode hands back every line the grid draws, with its colour; with
// lighting off the colour is the one given.
TEST_F(CSceneRenderTest, GridDrawsAHundredLinesEachWayEverySixthDark) {
  m_scene->SetLighting(0);
  m_scene->SetCameraPositionX(50.0f);
  m_scene->SetCameraPositionY(200.0f);
  m_scene->SetCameraPositionZ(50.0f);
  m_scene->SetCameraPitch(-90.0f);

  std::vector<GLfloat> feedback(20000);
  glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D_COLOR, feedback.data());
  glRenderMode(GL_FEEDBACK);
  m_scene->Draw(-1);
  const GLint used = glRenderMode(GL_RENDER);
  ASSERT_GT(used, 0);

  std::vector<float> lineGrey;  // red of the first vertex of each line
  int polygons = 0;
  for (GLint at = 0; at < used;) {
    const GLfloat token = feedback[at];
    if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      lineGrey.push_back(feedback[at + 4]);
      EXPECT_EQ(feedback[at + 4], feedback[at + 11]);  // both ends alike
      at += 1 + 2 * 7;
    } else if (token == GL_POLYGON_TOKEN) {
      const int n = static_cast<int>(feedback[at + 1]);
      ++polygons;
      at += 2 + n * 7;
    } else {
      FAIL() << "unexpected feedback token " << token;
    }
  }
  ASSERT_EQ(lineGrey.size(), 200u);  // 0 to 99 along each axis; none at 100
  for (size_t k = 0; k < lineGrey.size(); ++k) {
    const int i = static_cast<int>(k % 100);
    EXPECT_NEAR(lineGrey[k], i % 6 == 0 ? 0.05f : 0.99f, 1e-6) << "line " << k;
  }
  EXPECT_GE(polygons, 1);  // the floor
}

// A drawing that throws half way must not cost the rest of the frame, or the
// next frames: the picture is the one drawn without that object.
TEST_F(CSceneRenderTest, ObjectThatThrowsIsSkippedWithTheGLStateRestored) {
  const ProbeObject::Fault faults[] = {ProbeObject::Fault::kPushedMatrices, ProbeObject::Fault::kInsideBegin,
                                       ProbeObject::Fault::kCompilingList,
                                       ProbeObject::Fault::kProjectionPushed};
  LookDownAt(50.0, 50.0, 6.0);
  ProbeObject* before = AddProbe(49.0f, 50.0f);
  ProbeObject* thrower = AddProbe(50.0f, 50.0f);
  CQor3DObject* after = AddCube(51.0f, 50.0f);
  after->SetColor(0.0, 0.0, 1.0);

  thrower->SetVisible(false);
  const std::vector<Rgba> expected = Render();
  ASSERT_GT(static_cast<int>(expected.size()) -
                static_cast<int>(std::count(expected.begin(), expected.end(), kWhite)),
            1000);
  thrower->SetVisible(true);

  for (ProbeObject::Fault fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault));
    thrower->fault = fault;
    const GLint modelview = Integer(GL_MODELVIEW_STACK_DEPTH);
    const GLint projection = Integer(GL_PROJECTION_STACK_DEPTH);
    const int drawsBefore = before->draws;
    for (int frame = 0; frame < 2; ++frame) {
      EXPECT_TRUE(Render() == expected) << "frame " << frame;
    }
    EXPECT_EQ(before->draws, drawsBefore + 2);
    EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), modelview);
    EXPECT_EQ(Integer(GL_PROJECTION_STACK_DEPTH), projection);
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(Integer(GL_LIST_INDEX), 0);

    // Picking goes on past it too, and still finds the others.
    const std::vector<GLuint> names = PickedNames();
    EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), modelview);
    EXPECT_EQ(Integer(GL_PROJECTION_STACK_DEPTH), projection);
    EXPECT_EQ(std::count(names.begin(), names.end(), static_cast<GLuint>(after->GetPickId())), 2);
  }
}

TEST_F(CSceneRenderTest, TheFrameCompilesEveryListBeforeItDrawsAnything) {
  LookDownAt(50.0, 50.0, 6.0);
  std::vector<CompileProbe*> probes;
  for (int i = 0; i < 3; ++i) {
    auto* probe = new CompileProbe;
    probe->SetTypeCode(4);
    m_scene->AddObject(probe, 49.0f + i, 0.5f, 50.0f, 0);
    probe->SetImmediateMode(false);
    probe->geometryCompiledAfter.clear();  // the scene's build as it adds the object
    probes.push_back(probe);
  }
  CompileProbe::s_draws = 0;
  Render();
  probes[2]->SetColor(0.0, 1.0, 0.0);  // the geometry again
  probes[1]->SetPositionX(49.5);       // the transform alone
  CompileProbe::s_draws = 0;
  Render();
  for (CompileProbe* probe : probes) {
    for (int drawn : probe->geometryCompiledAfter) EXPECT_EQ(drawn, 0);
    for (int drawn : probe->transformCompiledAfter) EXPECT_EQ(drawn, 0);
  }
  EXPECT_EQ(probes[0]->geometryCompiledAfter.size(), 1u);
  EXPECT_EQ(probes[2]->geometryCompiledAfter.size(), 2u);
  EXPECT_EQ(probes[1]->transformCompiledAfter.size(), 1u);
  EXPECT_EQ(CompileProbe::s_draws, 3);
}

TEST_F(CSceneRenderTest, ObjectThatThrowsWhileCompilingIsSkippedAndTheOthersDrawn) {
  LookDownAt(50.0, 50.0, 6.0);
  CQor3DObject* before = AddCube(49.0f, 50.0f);
  before->SetColor(1.0, 0.0, 0.0);
  auto* thrower = new CompileProbe;
  thrower->SetTypeCode(4);
  m_scene->AddObject(thrower, 50.0f, 0.5f, 50.0f, 0);
  CQor3DObject* after = AddCube(51.0f, 50.0f);
  after->SetColor(0.0, 0.0, 1.0);
  thrower->SetVisible(false);
  const std::vector<Rgba> expected = Render();
  thrower->SetVisible(true);
  thrower->throwWhileCompiling = true;
  thrower->MarkGeometryDirty();
  const GLint modelview = Integer(GL_MODELVIEW_STACK_DEPTH);
  for (int frame = 0; frame < 2; ++frame) EXPECT_TRUE(Render() == expected) << "frame " << frame;
  EXPECT_EQ(Integer(GL_LIST_INDEX), 0);
  EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), modelview);
  EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
}

TEST_F(CSceneRenderTest, NamePassDrawsEveryObjectThenTheDrawableOrTheSelectedOnesAgain) {
  ProbeObject* a = AddProbe(10.0f, 10.0f);
  ProbeObject* hidden = AddProbe(20.0f, 10.0f);
  ProbeObject* department = AddProbe(30.0f, 10.0f);
  hidden->SetVisible(false);
  department->SetTypeCode(CQor3DTypeCode::kDepartment);
  m_scene->GetObjectList()->Add(nullptr);  // null entries are passed over

  struct Case {
    bool selectA;
    int a, hidden, department;  // DrawForPicking calls of one name pass
  };
  for (const Case& c : {Case{false, 2, 1, 2}, Case{true, 2, 1, 1}}) {
    SCOPED_TRACE(c.selectA);
    c.selectA ? m_scene->SelectObject(a) : m_scene->DeselectAll();
    for (ProbeObject* p : {a, hidden, department}) p->pickDraws = p->draws = 0;
    m_scene->DrawNamePass(-1);
    EXPECT_EQ(a->pickDraws, c.a);
    EXPECT_EQ(hidden->pickDraws, c.hidden);
    EXPECT_EQ(department->pickDraws, c.department);
    // Only a department draws itself here: its members carry its name.
    EXPECT_EQ(a->draws, 0);
    EXPECT_EQ(department->draws, c.selectA ? 0 : 1);
  }

  // Any filter other than -1 asks for the name pass; a mask that no object's
  // flags share leaves only the first stage.
  m_scene->DeselectAll();
  a->pickDraws = a->draws = 0;
  EXPECT_EQ(m_scene->Draw(0), 1);
  EXPECT_EQ(a->pickDraws, 1);
  EXPECT_EQ(a->draws, 0);
}

TEST_F(CSceneRenderTest, NamePassNamesTheObjectsInView) {
  CQor3DObject* cube = AddCube(50.0f, 50.0f);
  LookDownAt(50.0, 50.0, 5.0);
  const std::vector<GLuint> names = PickedNames();
  ASSERT_FALSE(names.empty());
  for (GLuint name : names) EXPECT_EQ(name, static_cast<GLuint>(cube->GetPickId()));
}

TEST_F(CSceneRenderTest, ViewFromObjectPlacesTheCameraAtOrBehindIt) {
  struct Case {
    int mode;
    float rotationY;
    double eye[3];
    float yaw;
  };
  const Case cases[] = {
      {1, 0.0f, {10.0, 1.0, 12.0}, 180.0f},  // at the front of the object
      {2, 0.0f, {10.0, 2.0, 4.0}, 180.0f},   // above and behind it
      {2, 90.0f, {4.0, 2.0, 10.0}, 270.0f},  // behind it as it turns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 1000 + c.rotationY);
    auto scene = std::make_unique<CScene>();
    CQor3DObject* object = scene->CreateObject(CQor3DTypeCode::kCube);
    scene->AddObject(object, 10.0f, 0.0f, 10.0f, 0);
    object->SetSizeX(1.0f);
    object->SetSizeY(2.0f);
    object->SetSizeZ(4.0f);
    object->SetRotationY(c.rotationY);
    scene->SetViewFromObject(object, c.mode);
    scene->Draw(-1);
    EXPECT_NEAR(scene->GetCameraPositionX(), c.eye[0], 1e-5);
    EXPECT_NEAR(scene->GetCameraPositionY(), c.eye[1], 1e-5);
    EXPECT_NEAR(scene->GetCameraPositionZ(), c.eye[2], 1e-5);
    EXPECT_FLOAT_EQ(scene->GetCameraPitch(), 0.0f);
    EXPECT_FLOAT_EQ(scene->GetCameraYaw(), c.yaw);
    EXPECT_FLOAT_EQ(scene->GetCameraRoll(), 0.0f);

    // The camera stays where the object left it once it is let go.
    scene->SetViewFromObject(nullptr);
    scene->Draw(-1);
    EXPECT_NEAR(scene->GetCameraPositionX(), c.eye[0], 1e-5);
  }
}

}  // namespace

namespace {

// A scene of labelled primitives seen from the front preset, drawn into a
// larger offscreen buffer and written as a PNG for a person to look at.
class CSceneRenderPictureTest : public CSceneRenderTest {
 protected:
  static constexpr int kSize = 512;

  void SetUp() override {
    CSceneRenderTest::SetUp();
    m_buffer.resize(size_t(kSize) * kSize * 4);
    ASSERT_TRUE(
        OSMesaMakeCurrent(OSMesaGetCurrentContext(), m_buffer.data(), GL_UNSIGNED_BYTE, kSize, kSize));
    m_scene->InitGL();
    m_scene->Resize(kSize, kSize);
  }

  std::vector<Rgba> Frame() {
    m_scene->Draw(-1);
    glFinish();
    std::vector<Rgba> pixels(size_t(kSize) * kSize);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  // Under DROMLET_PICTURE_DIR when set, else in the build folder of the
  // tests, where a person can look at it after a run.
  static std::string PicturePath(const char* name) {
    const char* dir = std::getenv("DROMLET_PICTURE_DIR");
    return std::string(dir && *dir ? dir : DROMLET_PICTURE_DIR_DEFAULT) + "/" + name;
  }

  static bool WritePng(const std::vector<Rgba>& pixels, const std::string& path) {
    cv::Mat rgba(kSize, kSize, CV_8UC4, const_cast<Rgba*>(pixels.data()));
    cv::Mat bgr;
    cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
    cv::flip(bgr, bgr, 0);  // OpenGL rows run bottom to top
    return PictureFiles::Write(path, bgr);
  }

  std::vector<uint8_t> m_buffer;
  HDC__ m_dc;
};

TEST_F(CSceneRenderPictureTest, LabelledPrimitivesFromTheFront) {
  struct Shape {
    int type;
    const char* name;
    double r, g, b;
  };
  const Shape shapes[] = {{4, "Cube", 0.8, 0.1, 0.1},
                          {2, "Sphere", 0.1, 0.6, 0.1},
                          {1, "Pyramid", 0.1, 0.2, 0.8},
                          {3, "Cylinder", 0.8, 0.6, 0.1}};
  m_scene->CreateLabelFont(&m_dc);
  std::vector<CQor3DObject*> objects;
  float nextX = 44.0f;
  for (const Shape& s : shapes) {
    CQor3DObject* object = m_scene->CreateObject(s.type);
    m_scene->AddObject(object, nextX, 0.5f, 50.0f, 0);
    object->SetName(s.name);
    object->SetColor(s.r, s.g, s.b);
    objects.push_back(object);
    nextX += 4.0f;
  }
  m_scene->ViewFront();

  const std::vector<Rgba> plain = Frame();
  m_scene->SetShowLabels(true);
  const std::vector<Rgba> labelled = Frame();
  EXPECT_TRUE(WritePng(labelled, PicturePath("scene_labels_front.png")));

  // After the pass the modelview matrix is the camera's, so world points can
  // be found in the picture.
  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  auto pixelOf = [&](double wx, double wy, double wz, int* px, int* py) {
    GLdouble x = 0, y = 0, z = 0;
    gluProject(wx, wy, wz, modelview, projection, viewport, &x, &y, &z);
    *px = static_cast<int>(x);
    *py = static_cast<int>(y);
  };
  auto at = [](const std::vector<Rgba>& p, int x, int y) { return p[size_t(y) * kSize + x]; };
  auto dark = [](const Rgba& c) { return c.r < 100 && c.g < 100 && c.b < 100; };

  for (size_t k = 0; k < objects.size(); ++k) {
    SCOPED_TRACE(shapes[k].name);
    CQor3DObject* object = objects[k];
    // The object shows its own colour at its centre.
    int cx = 0, cy = 0;
    pixelOf(object->GetPositionX(), object->GetPositionY(), object->GetPositionZ(), &cx, &cy);
    const Rgba centre = at(plain, cx, cy);
    const double rgb[3] = {shapes[k].r, shapes[k].g, shapes[k].b};
    const int strongest = static_cast<int>(std::max_element(rgb, rgb + 3) - rgb);
    const int channels[3] = {centre.r, centre.g, centre.b};
    EXPECT_EQ(std::max_element(channels, channels + 3) - channels, strongest);

    // Its label adds dark ink in front of it, and only with labels on.
    int lx = 0, ly = 0;
    pixelOf(object->GetPositionX(), object->GetPositionY(),
            object->GetPositionZ() + object->GetSizeZ() / 2.0 + 1.0, &lx, &ly);
    int ink = 0;
    for (int y = std::max(0, ly - 25); y < std::min(kSize, ly + 25); ++y)
      for (int x = std::max(0, lx - 50); x < std::min(kSize, lx + 50); ++x)
        ink += dark(at(labelled, x, y)) && !dark(at(plain, x, y)) ? 1 : 0;
    EXPECT_GT(ink, 40);
  }

  // Between the grid lines: the white clear colour, seen through the floor,
  // which barely tints it but is drawn and holds the depth.
  std::vector<float> depth(size_t(kSize) * kSize);
  glReadPixels(0, 0, kSize, kSize, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  int floor = 0, gridInk = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    floor += plain[i].r >= 250 && plain[i].g >= 250 && plain[i].b >= 250 && depth[i] < 1.0f ? 1 : 0;
    gridInk += dark(plain[i]) ? 1 : 0;
  }
  EXPECT_GT(floor, kSize * kSize / 2);
  EXPECT_GT(gridInk, 2000);
}

}  // namespace
