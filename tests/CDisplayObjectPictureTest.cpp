// Pictures of the display objects in each of their styles, drawn by the
// scene's render pass, against pictures kept in tests/data/pictures that the
// same scenes gave before connections, arms and value widgets drew from
// shared shape lists and split lists. Running with DROMLET_WRITE_PICTURES=1
// writes the kept pictures anew instead of comparing.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CQor3DObject.h"
#include "CQor3DRobot2Joint.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "DocumentTestSupport.h"
#include "GLTestContext.h"
#include "PictureFiles.h"

namespace {

constexpr int kConnection = CQor3DTypeCode::kConnection, kRobot = CQor3DTypeCode::kRobot,
              kArm = CQor3DTypeCode::kRobot2Joint, kBarGraph = CQor3DTypeCode::kBarGraph,
              kGauge = CQor3DTypeCode::kGauge, kGenericOutput = CQor3DTypeCode::kGenericOutput,
              kContainer = CQor3DTypeCode::kOutputContainer;

class CDisplayObjectPictureTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    scene = std::make_unique<CScene>();
    scene->InitGL();
    scene->Resize(GLTestContext::kWidth, GLTestContext::kHeight);
    scene->CreateLabelFont(&dc);
  }
  void TearDown() override {
    scene.reset();
    if (boxList != 0) glDeleteLists(boxList, 1);
    GLTest::TearDown();
  }

  // The camera at (x, y, z), turned down by pitch and about Y by yaw.
  void Look(double x, double y, double z, float pitch, float yaw = 0.0f) {
    CSceneCamera& camera = scene->Camera();
    camera.SetPositionX(x);
    camera.SetPositionY(y);
    camera.SetPositionZ(z);
    camera.SetPitch(pitch);
    camera.SetYaw(yaw);
    camera.SetRoll(0.0f);
  }

  // Deletes every object of the scene.
  void Clear() {
    std::vector<CQor3DObject*> objects;
    scene->GetObjectList()->ForEach([&objects](CQor3DObject* object) { objects.push_back(object); });
    for (CQor3DObject* object : objects) scene->DeleteObject(object);
  }

  CQor3DObject* Add(int code, float x, float y, float z) {
    CQor3DObject* object = scene->CreateObject(code);
    scene->AddObject(object, x, y, z, 0);
    return object;
  }

  // A unit box with a face of each colour, standing in for a loaded model.
  GLuint BoxList() {
    if (boxList != 0) return boxList;
    boxList = glGenLists(1);
    glNewList(boxList, GL_COMPILE);
    const double s = 0.5;
    const double faces[6][4][3] = {{{-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s}},
                                   {{-s, -s, -s}, {-s, s, -s}, {s, s, -s}, {s, -s, -s}},
                                   {{-s, s, -s}, {-s, s, s}, {s, s, s}, {s, s, -s}},
                                   {{-s, -s, -s}, {s, -s, -s}, {s, -s, s}, {-s, -s, s}},
                                   {{s, -s, -s}, {s, s, -s}, {s, s, s}, {s, -s, s}},
                                   {{-s, -s, -s}, {-s, -s, s}, {-s, s, s}, {-s, s, -s}}};
    const double normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    const double colors[6][3] = {{0.9, 0.2, 0.2}, {0.2, 0.9, 0.2}, {0.2, 0.2, 0.9},
                                 {0.9, 0.9, 0.2}, {0.2, 0.9, 0.9}, {0.9, 0.2, 0.9}};
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
      glColor3dv(colors[f]);
      glNormal3dv(normals[f]);
      for (const auto& v : faces[f]) glVertex3dv(v);
    }
    glEnd();
    glEndList();
    return boxList;
  }

  // A texture of one colour in the scene's table.
  int GreenTexture() {
    const std::string folder = TestFolder("display-object-picture-test");
    WriteFileBytes(folder + "green.bmp", BitmapBytes(4, 40, 200, 40));
    return scene->LoadTextureFile((folder + "green.bmp").c_str(), (folder + "green.bmp").c_str());
  }

  std::vector<Rgba> Frame() {
    scene->Draw(-1);
    glFinish();
    return ReadPixels();
  }

  // The frame against the kept picture of the name.
  void ExpectPicture(const std::string& name) {
    const std::vector<Rgba> pixels = Frame();
    EXPECT_GT(CountPixelsNot(Rgba{255, 255, 255, 255}), 500) << name << ": the object shows";
    const std::string kept = std::string(DROMLET_TEST_DATA) + "/pictures/" + name + ".png";
    const char* write = std::getenv("DROMLET_WRITE_PICTURES");
    if (write && *write) {
      ASSERT_TRUE(Write(pixels, kept)) << kept;
      return;
    }
    cv::Mat png = PictureFiles::Read(kept);
    ASSERT_FALSE(png.empty()) << "no kept picture " << kept;
    ASSERT_EQ(png.type(), CV_8UC4) << kept;
    ASSERT_EQ(png.cols, GLTestContext::kWidth);
    ASSERT_EQ(png.rows, GLTestContext::kHeight);
    cv::flip(png, png, 0);  // OpenGL rows run bottom to top
    int differing = 0;
    for (int y = 0; y < png.rows; ++y) {
      for (int x = 0; x < png.cols; ++x) {
        const cv::Vec4b bgra = png.at<cv::Vec4b>(y, x);
        const Rgba& p = pixels[static_cast<size_t>(y) * png.cols + x];
        differing += p != Rgba{bgra[2], bgra[1], bgra[0], bgra[3]};
      }
    }
    EXPECT_EQ(differing, 0) << name << " differs from " << kept;
    if (differing != 0) Write(pixels, std::string(DROMLET_PICTURE_DIR_DEFAULT) + "/" + name + ".png");
  }

  static bool Write(const std::vector<Rgba>& pixels, const std::string& path) {
    cv::Mat rgba(GLTestContext::kHeight, GLTestContext::kWidth, CV_8UC4, const_cast<Rgba*>(pixels.data()));
    cv::Mat bgra;
    cv::cvtColor(rgba, bgra, cv::COLOR_RGBA2BGRA);
    cv::flip(bgra, bgra, 0);
    PictureFiles::Settings smallest;
    smallest.pngCompression = 9;
    return PictureFiles::Write(path, bgra, smallest);
  }

  std::unique_ptr<CScene> scene;
  HDC__ dc;
  GLuint boxList = 0;
};

// Every connection style, raised and sloped so that the styles with legs
// draw them, outside immediate mode as a read document has them; then with
// the end dragged.
TEST_F(CDisplayObjectPictureTest, ConnectionsInEachStyle) {
  // Held as functions: an array of member pointers indexed in a loop trips
  // the undefined-behaviour sanitizer of gcc 12 with a false report.
  const std::function<void(CQor3DObject*)> styles[] = {
      std::mem_fn(&CQor3DObject::SetStyleSlab),        std::mem_fn(&CQor3DObject::SetStyleRollers),
      std::mem_fn(&CQor3DObject::SetStyleDoubleSlab),  std::mem_fn(&CQor3DObject::SetStyleArrow),
      std::mem_fn(&CQor3DObject::SetStyleRollersAlt),  std::mem_fn(&CQor3DObject::SetStyleRails),
      std::mem_fn(&CQor3DObject::SetStyleLoadedModel), std::mem_fn(&CQor3DObject::SetStyleTube),
  };
  for (int style = 0; style < 8; ++style) {
    SCOPED_TRACE(style);
    Clear();
    CQor3DObject* connection = Add(kConnection, 10.0f, 2.0f, 10.0f);
    connection->SetEndPoint(13.0, 3.0, 11.0);
    styles[style](connection);
    if (style == 6) connection->SetModelDisplayList(static_cast<int>(BoxList()));
    connection->MarkGeometryDirty();
    connection->SetImmediateMode(false);
    Look(11.5, 5.0, 17.0, -20.0f);
    ExpectPicture("connection_style" + std::to_string(style));
    connection->SetEndPoint(12.0, 4.0, 12.5);
    ExpectPicture("connection_style" + std::to_string(style) + "_dragged");
  }
}

// Every arm style with a joint radius to show, reaching for a target, then
// for another one with the gripper closed; and a robot (type 6).
TEST_F(CDisplayObjectPictureTest, ArmsInEachStyleAndARobot) {
  const std::function<void(CQor3DObject*)> styles[] = {
      std::mem_fn(&CQor3DObject::SetArmStyle1), std::mem_fn(&CQor3DObject::SetArmStyle2),
      std::mem_fn(&CQor3DObject::SetArmStyle3), std::mem_fn(&CQor3DObject::SetArmStyle4),
      std::mem_fn(&CQor3DObject::SetArmStyle5), std::mem_fn(&CQor3DObject::SetArmStyle6),
      std::mem_fn(&CQor3DObject::SetArmStyle7), std::mem_fn(&CQor3DObject::SetArmStyle8),
      std::mem_fn(&CQor3DObject::SetArmStyle9), std::mem_fn(&CQor3DObject::SetStyleLoadedModel),
  };
  for (int style = 1; style <= 10; ++style) {
    SCOPED_TRACE(style);
    Clear();
    auto* arm = static_cast<CQor3DRobot2Joint*>(Add(kArm, 10.0f, 0.5f, 10.0f));
    arm->SetLinkLength(1.5);
    arm->SetJointRadius(0.2);
    arm->SetEndPoint(11.0, 2.0, 11.0);
    styles[style - 1](arm);
    if (style == 10) {
      const int part = static_cast<int>(BoxList());
      arm->SetHeadDisplayList(part);
      arm->SetUpperArmDisplayList(part);
      arm->SetLowerArmDisplayList(part);
      arm->SetBaseDisplayList(part);
    }
    arm->SetJointColor(0.9, 0.6, 0.1);
    arm->SetImmediateMode(false);
    Look(10.5, 2.5, 15.0, -12.0f);
    ExpectPicture("arm_style" + std::to_string(style));
    arm->SetEndPoint(9.5, 1.2, 11.5);
    arm->CloseGripper();
    ExpectPicture("arm_style" + std::to_string(style) + "_moved");
  }

  Clear();
  CQor3DObject* robot = Add(kRobot, 10.0f, 1.0f, 10.0f);
  robot->SetEndPoint(12.0, 1.5, 11.0);
  robot->SetImmediateMode(false);
  Look(11.0, 3.0, 14.0, -20.0f);
  ExpectPicture("robot");
  robot->SetEndPoint(11.0, 0.5, 12.0);
  ExpectPicture("robot_moved");
}

// The value widgets on their own, labelled, in their colours and under a
// texture, and after their values change.
TEST_F(CDisplayObjectPictureTest, ValueWidgetsAndTheirValueChanges) {
  const int green = GreenTexture();
  ASSERT_GE(green, 0);
  struct Case {
    const char* name;
    int code;
    int orientation;
    bool textured;
  };
  const Case cases[] = {{"gauge", kGauge, 0, false},           {"gauge_textured", kGauge, 0, true},
                        {"bar_standing", kBarGraph, 1, false}, {"bar_lying", kBarGraph, 0, false},
                        {"bar_textured", kBarGraph, 1, true},  {"generic_output", kGenericOutput, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    CQor3DObject* widget = Add(c.code, 10.0f, 1.0f, 10.0f);
    widget->SetSizeX(2.0f);
    widget->SetSizeY(2.0f);
    widget->SetLabel1("Pump");
    widget->SetLabel2("bar");
    widget->SetLabel3("12");
    widget->SetColor(0.8, 0.1, 0.1);
    widget->SetAuxColor(0.1, 0.1, 0.8, 1.0);
    if (c.code == kBarGraph) widget->SetOrientation(c.orientation);
    if (c.textured) widget->SetTextureId(green);
    widget->SetValue(0.3);
    Look(10.0, 1.5, 13.5, -5.0f);
    const std::string name = std::string("widget_") + c.name;
    ExpectPicture(name);
    widget->SetValue(0.8);
    ExpectPicture(name + "_value");
    widget->SetValue(0.0);
    ExpectPicture(name + "_zero");
    widget->SetLabel1("Valve");
    widget->SetValue(0.55);
    ExpectPicture(name + "_relabelled");
  }
}

// Containers of each kind of widget in a row and in a column, and after the
// values change.
TEST_F(CDisplayObjectPictureTest, OutputContainersAndTheirValueChanges) {
  struct Case {
    const char* name;
    int code;
    int orientation;
  };
  const Case cases[] = {{"gauges_row", kGauge, 0},
                        {"gauges_column", kGauge, 1},
                        {"bars_row", kBarGraph, 0},
                        {"bars_column", kBarGraph, 1},
                        {"outputs_row", kGenericOutput, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    CQor3DObject* container = Add(kContainer, 10.0f, 0.5f, 10.0f);
    container->SetOrientation(c.orientation);
    container->SetSizeX(c.orientation ? 2.0f : 4.0f);
    container->SetSizeZ(c.orientation ? 4.0f : 2.0f);
    std::vector<CQor3DObject*> widgets;
    for (int i = 0; i < 3; ++i) {
      CQor3DObject* widget = Add(c.code, 10.0f, 0.5f, 10.0f);
      widget->SetLabel1("Tank");
      widget->SetLabel2("m3");
      widget->SetLabel3(("T" + std::to_string(i)).c_str());
      widget->SetValue(0.2 + 0.3 * i);
      container->AddOutput(widget);
      widgets.push_back(widget);
    }
    Look(10.0, 5.0, 15.0, -30.0f);
    const std::string name = std::string("container_") + c.name;
    ExpectPicture(name);
    widgets[0]->SetValue(0.9);
    widgets[2]->SetValue(0.1);
    ExpectPicture(name + "_values");
    widgets[1]->SetValue(0.65);
    ExpectPicture(name + "_values2");
  }
}

}  // namespace
