// The program's own recordings through the command player: those of every
// object the factory makes, each also with a picture (the primitives; the
// display objects draw without a recording, their parts included), and of
// an imported textured model. They are in the player's form as recorded,
// so the player hands each on call for call as every player before did, and
// its list draws pixel for pixel what the recording compiled straight
// draws. The vertex runs the program draws such a recording from, when a
// document or a model holds it, draw what the calls draw performed at once.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CQor3DTypeCode.h"
#include "CQor3DVertexRunConverter.h"
#include "CQor3DVertexRunDrawer.h"
#include "CScene.h"
#include "CommandText.h"
#include "DocumentTestSupport.h"
#include "DriverForm.h"
#include "GLTestContext.h"
#include "PictureFiles.h"

namespace {

using Commands = std::vector<CQor3DGLCommand>;

// A lit, textured view from above and aside, so that faces, normals,
// colours and texture coordinates all show.
void ClearToLitView() {
  ClearToFrontView(-1.5, 1.5, -1.5, 1.5);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1.5, 1.5, -1.5, 1.5, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(-40.0f, 0.0f, 1.0f, 0.0f);
  const GLfloat direction[4] = {0.3f, 0.5f, 1.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DEPTH_TEST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor3f(0.8f, 0.8f, 0.8f);
}

// The picture of the recording compiled into a list, through the player
// (whose calls are kept) or straight as the recording gives them, as every
// player before handed these recordings on.
std::vector<Rgba> DrawnFromAList(const Commands& commands, Commands* played) {
  ClearGLErrors();
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  if (played) {
    *played = fuzz::PlayKeepingCalls(commands);
  } else {
    for (const CQor3DGLCommand& command : commands) command.Execute();
  }
  glEndList();
  ClearToLitView();
  // What one list leaves set must not reach the next.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushMatrix();
  glCallList(list);
  glFinish();
  glPopMatrix();
  glPopAttrib();
  glDeleteLists(list, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  return ReadPixels();
}

// The picture of the recording drawn from the vertex runs made from it, as
// the program draws what a document or a model holds.
std::vector<Rgba> DrawnFromVertexRuns(const Commands& commands) {
  ClearGLErrors();
  const auto runs = CQor3DVertexRunConverter::Convert(commands);
  ClearToLitView();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushMatrix();
  CQor3DVertexRunDrawer::Draw(*runs);
  glFinish();
  glPopMatrix();
  glPopAttrib();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  return ReadPixels();
}

// The picture of the recording played straight into the frame.
std::vector<Rgba> DrawnImmediately(const Commands& commands) {
  ClearToLitView();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushMatrix();
  fuzz::PlayKeepingCalls(commands);
  glFinish();
  glPopMatrix();
  glPopAttrib();
  return ReadPixels();
}

// Each object's recording and those of its children, by a name that tells
// where it came from.
void CollectRecordings(CQor3DObject* object, const std::string& name, std::map<std::string, Commands>& out) {
  Commands commands;
  for (const CQor3DGLCommand* command : object->ReadCommands())
    if (command) commands.push_back(*command);
  if (!commands.empty()) out[name] = commands;
  int child = 0;
  if (CQor3DObjectList* children = object->GetChildren())
    children->ForEach(
        [&](CQor3DObject* c) { CollectRecordings(c, name + " child " + std::to_string(child++), out); });
}

class CQor3DGLCommandPlayerRecordingsTest : public GLTest {};

TEST_F(CQor3DGLCommandPlayerRecordingsTest, TheProgramsOwnRecordingsDrawAsRecorded) {
  const std::string folder = TestFolder("player-recordings");
  const std::string picture = folder + "checks.png";
  cv::Mat image(8, 8, CV_8UC3);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      image.at<cv::Vec3b>(y, x) = (x + y) % 2 ? cv::Vec3b(255, 0, 0) : cv::Vec3b(0, 255, 0);
  ASSERT_TRUE(PictureFiles::Write(picture, image));

  auto scene = std::make_unique<CScene>();
  ASSERT_EQ(scene->LoadTextureFile(picture.c_str(), "checks"), 0);
  std::map<std::string, Commands> recordings;
  const int codes[] = {CQor3DTypeCode::kPyramid,       CQor3DTypeCode::kSphere,
                       CQor3DTypeCode::kCylinder,      CQor3DTypeCode::kCube,
                       CQor3DTypeCode::kConnection,    CQor3DTypeCode::kRobot,
                       CQor3DTypeCode::kSkew,          CQor3DTypeCode::kSkew2,
                       CQor3DTypeCode::kRobot2Joint,   CQor3DTypeCode::kFilledCylinder,
                       CQor3DTypeCode::kVertexSolid,   CQor3DTypeCode::kDepartment,
                       CQor3DTypeCode::kBarGraph,      CQor3DTypeCode::kGauge,
                       CQor3DTypeCode::kGenericOutput, CQor3DTypeCode::kOutputContainer,
                       CQor3DTypeCode::kLoadedObject,  CQor3DTypeCode::kCone};
  std::vector<std::pair<std::string, CQor3DObject*>> objects;
  for (int code : codes) {
    for (bool textured : {false, true}) {
      CQor3DObject* object = scene->CreateObject(code);
      if (!object) continue;
      scene->AddObject(object, 0.0f, 0.0f, 0.0f, 0);
      if (textured) object->SetTextureId(0);
      objects.emplace_back("type " + std::to_string(code) + (textured ? " with a picture" : ""), object);
    }
  }
  CQor3DObject* duck = scene->ImportFile((std::string(DROMLET_SHARED_MODELS) + "/duck.dae").c_str(), 0);
  ASSERT_NE(duck, nullptr);
  scene->AddObject(duck, 0.0f, 0.0f, 0.0f, 0);
  objects.emplace_back("imported duck", duck);
  scene->InitGL();
  scene->Resize(64, 64);
  scene->Draw(-1);
  for (const auto& named : objects) CollectRecordings(named.second, named.first, recordings);
  for (int i = 0; i < scene->GetLoadedObjectList()->GetSize(); ++i)
    CollectRecordings(scene->GetLoadedObjectList()->GetAt(i), "imported template " + std::to_string(i),
                      recordings);

  const char* const expected[] = {"type 1",       "type 1 with a picture", "type 2",  "type 3",
                                  "type 4",       "type 4 with a picture", "type 11", "type 25",
                                  "imported duck"};
  for (const char* name : expected) EXPECT_EQ(recordings.count(name), 1u) << name;
  for (const auto& [name, commands] : recordings) {
    SCOPED_TRACE(name + " (" + std::to_string(commands.size()) + " commands)");
    Commands played;
    const std::vector<Rgba> through = DrawnFromAList(commands, &played);
    // The same calls as recorded: none of them needs the player's mending.
    EXPECT_EQ(Described(played), Described(commands));
    EXPECT_EQ(fuzz::DriverFormFault(played), "");
    const std::vector<Rgba> straight = DrawnFromAList(commands, nullptr);
    EXPECT_TRUE(through == straight);
    // The runs draw what the calls draw when OpenGL performs them at once.
    // A list differs in one place alone: lines that give no normal of their
    // own (the edges of a cube or pyramid) are lit there with a normal other
    // than the one the calls set last.
    EXPECT_TRUE(DrawnFromVertexRuns(commands) == DrawnImmediately(commands)) << "drawn from vertex runs";

    const bool drawsVertices = std::any_of(commands.begin(), commands.end(), [](const CQor3DGLCommand& c) {
      return c.GetOpcode() == CQor3DGLCommand::kVertex;
    });
    if (drawsVertices) {
      EXPECT_GT(CountPixelsNot(Rgba{0, 0, 0, 0}), 100);
    }
  }
  scene.reset();
  std::filesystem::remove_all(folder);
}

}  // namespace
