/*
 * Tests the OBJ model reader by writing OBJ text into a folder of each test's own, reading it back
 * through the scene, and comparing the result with expected values. It checks the polygons,
 * texture coordinates, scale factors, command list, face normals and the bound OpenGL texture.
 * Read writes the text with Write, passes the path and an optional picture path to the scene, and
 * takes ownership of the returned object. Polygons and Describe turn a type-16 solid into strings,
 * so a whole face list is compared in one assertion. The texture tests query OpenGL state
 * directly, so they need a current GL context.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DSkewVertexObjectExt.h"
#include "CScene.h"
#include "DocumentTestSupport.h"
#include "PictureFiles.h"

namespace {

// A unit square's corners and a fifth vertex above its first corner.
const char* const kVertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n";
// Faces refer to these three pairs by the number after their first slash, counting from 1.
const char* const kTexCoords = "vt 0.1 0.2\nvt 0.3 0.4\nvt 0.5 0.6\n";

// Reads OBJ texts written into a folder of the test's own.
class CSceneObjReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps each test's files apart. File names are appended to this path
    // directly, so it has to end in a separator.
    m_folder =
        TestFolder(std::string("obj-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  std::string Write(const std::string& text, const std::string& name = "model.obj") {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene opens it. Binary mode keeps the CR LF line ends exactly as written.
    std::ofstream(m_folder + name, std::ios::binary) << text;
    return m_folder + name;
  }
  std::unique_ptr<CQor3DObject> Read(const std::string& text, const std::string& texturePath = "") {
    // The returned raw pointer is owned from here on; a null result stays null.
    return std::unique_ptr<CQor3DObject>(m_scene.ReadObjFile(Write(text).c_str(), texturePath.c_str()));
  }

  std::string m_folder;
  CScene m_scene;
};

std::string Describe(const CQor3DVertex& v) {
  char text[96];
  // %g prints 1 as "1" and 0.1 as "0.1", which lets expected strings read like " (1,0,0;1,0)".
  std::snprintf(text, sizeof text, " (%g,%g,%g;%g,%g)", v.GetX(), v.GetY(), v.GetZ(), v.GetU(), v.GetV());
  return text;
}

// The polygons of a type-16 object, triangles first, each as its corners'
// positions and texture coordinates.
std::vector<std::string> Polygons(CQor3DObject* object) {
  std::vector<std::string> out;
  // Any other object type gives a single sentinel entry. The comparison then fails with a readable
  // message instead of dereferencing null.
  auto* solid = dynamic_cast<CQor3DSkewVertexObjectExt*>(object);
  if (!solid) return {"not a type-16 solid"};
  for (CQor3DTrianglePolygon* t : *solid->GetTrianglePolygons())
    out.push_back("T" + Describe(t->GetVertex0()) + Describe(t->GetVertex1()) + Describe(t->GetVertex2()));
  for (CQor3DQuadPolygon* q : *solid->GetQuadPolygons())
    out.push_back("Q" + Describe(q->GetVertex0()) + Describe(q->GetVertex1()) + Describe(q->GetVertex2()) +
                  Describe(q->GetVertex3()));
  return out;
}

struct FaceCase {
  const char* name;
  std::string text;
  std::vector<std::string> polygons;
};

TEST_F(CSceneObjReaderTest, FacesBecomeTrianglesAndQuadsWithTheirTextureCoordinates) {
  const std::string v = kVertices;
  const std::string vt = kTexCoords;
  // A corner without its own texture index takes a default from its place in the face: (0,0),
  // (1,0), (1,1), (0,1), as these strings show.
  const std::string square = "Q (0,0,0;0,0) (1,0,0;1,0) (1,1,0;1,1) (0,1,0;0,1)";
  const std::string triangle = "T (0,0,0;0,0) (1,0,0;1,0) (1,1,0;1,1)";
  const std::string ownCoords = "T (0,0,0;0.1,0.2) (1,0,0;0.3,0.4) (1,1,0;0.5,0.6)";
  const std::vector<FaceCase> cases = {
      {"quad with default coordinates", v + "f 1 2 3 4\n", {square}},
      {"triangle", v + "f 1 2 3\n", {triangle}},
      {"five corners make a fan of three triangles",
       v + "f 1 2 3 4 5\n",
       {triangle, "T (0,0,0;0,0) (1,1,0;1,0) (0,1,0;1,1)", "T (0,0,0;0,0) (0,1,0;1,0) (0,0,1;1,1)"}},
      {"v/t", v + vt + "f 1/1 2/2 3/3\n", {ownCoords}},
      {"v/t/n, normal indices ignored",
       v + vt + "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nf 1/1/1 2/2/2 3/3/3\n",
       {ownCoords}},
      {"v//n has no texture index", v + "vn 0 0 1\nf 1//1 2//1 3//1\n", {triangle}},
      {"a corner without coordinates keeps its default",
       v + vt + "f 1/3 2 3/1\n",
       {"T (0,0,0;0.5,0.6) (1,0,0;1,0) (1,1,0;0.1,0.2)"}},
      {"vt with three numbers",
       v + "vt 0.5 0.25 0\nf 1/1 2/1 3/1\n",
       {"T (0,0,0;0.5,0.25) (1,0,0;0.5,0.25) (1,1,0;0.5,0.25)"}},
      {"a double space and tabs",
       "v 1  2 3\nv\t4 5\t 6\nv 7 8 9  \nf  1   2\t3\n",
       {"T (1,2,3;0,0) (4,5,6;1,0) (7,8,9;1,1)"}},
      {"a last line without a line break", v + "f 1 2 3", {triangle}},
      {"Windows line ends", "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nf 1 2 3\r\n", {triangle}},
      {"a 500-character comment", "# " + std::string(500, 'x') + "\n" + v + "f 1 2 3\n", {triangle}},
      {"many empty lines", v + std::string(40, '\n') + "f 1 2 3\n", {triangle}},
      {"faces before their vertices", "f 1 2 3\n" + v, {triangle}},
      {"other statements ignored",
       "mtllib a.mtl\no thing\ng part\ns 1\nusemtl red\n" + v + "s off\nf 1 2 3\n# end\n",
       {triangle}},
      {"no faces", v, {}},
  };
  // Every case rewrites the same model.obj in this fixture. The final check shows a successful
  // read leaves no error from the case before.
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CQor3DObject> object = Read(c.text);
    ASSERT_NE(object, nullptr) << m_scene.GetLastImportError();
    EXPECT_EQ(object->GetTypeCode(), 16);
    EXPECT_EQ(Polygons(object.get()), c.polygons);
    EXPECT_TRUE(m_scene.GetLastImportError().IsEmpty());
  }
}

TEST_F(CSceneObjReaderTest, BrokenFacesGiveNullAndTheLineAtFault) {
  const std::string v = kVertices;
  const std::string vt = kTexCoords;
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"index 0", "f 0 1 2"},
      {"negative index", "f -1 1 2"},
      {"index beyond the vertices", "f 1 2 6"},
      {"not a number", "f a 1 2"},
      {"two corners", "f 1 2"},
      {"no corners", "f"},
      {"texture index 0", "f 1/0 2/1 3/1"},
      {"texture index beyond the list", "f 1/4 2/1 3/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    m_scene.ClearLastImportError();
    EXPECT_EQ(Read(v + vt + "f 1 2 3\n" + c.second + "\nf 1 2 3\n"), nullptr);
    EXPECT_NE(m_scene.GetLastImportError().Find("Line 10 "), -1) << m_scene.GetLastImportError();
  }
}

TEST_F(CSceneObjReaderTest, AFileThatCannotBeOpenedGivesNull) {
  EXPECT_EQ(m_scene.ReadObjFile((m_folder + "missing.obj").c_str(), ""), nullptr);
  EXPECT_NE(m_scene.GetLastImportError().Find("it does not exist"), -1) << m_scene.GetLastImportError();
  // A folder path also gives null; its message is not checked.
  EXPECT_EQ(m_scene.ReadObjFile(m_folder.c_str(), ""), nullptr);  // a folder
}

TEST_F(CSceneObjReaderTest, ScaleFactorsAndCommandsFrameTheFaces) {
  // Far from the origin on every axis, beyond the ten thousands.
  std::unique_ptr<CQor3DObject> object =
      Read("v 20000 -30000 1000000\nv 20010 -30020 1000040\nv 20000 -30000 1000040\nf 1 2 3\n");
  ASSERT_NE(object, nullptr);
  // Each factor is 1 over the model's extent on that axis: x spans 10, y 20 and z 40, giving 0.1,
  // 0.05 and 0.025. The large offsets do not enter.
  EXPECT_DOUBLE_EQ(object->GetScaleFactorX(), 0.1);
  EXPECT_DOUBLE_EQ(object->GetScaleFactorY(), 0.05);
  EXPECT_DOUBLE_EQ(object->GetScaleFactorZ(), 0.025);
  std::vector<int> opcodes;
  for (const CQor3DGLCommand* command : object->GetCommands()) opcodes.push_back(command->GetOpcode());
  // The faces sit between a matrix push and pop, with colour material switched off and back on
  // inside them.
  EXPECT_EQ(opcodes, (std::vector<int>{CQor3DGLCommand::kPushMatrix, CQor3DGLCommand::kDisableColorMaterial,
                                       CQor3DGLCommand::kEnableColorMaterial, CQor3DGLCommand::kPopMatrix}));

  // A flat model is flattened along its axis without extent.
  object = Read("v 0 0 5\nv 2 0 5\nv 0 4 5\nf 1 2 3\n");
  ASSERT_NE(object, nullptr);
  // Extents 2 and 4 give 0.5 and 0.25. The z extent is 0, and the factor is 0 rather than a
  // division by zero.
  EXPECT_DOUBLE_EQ(object->GetScaleFactorX(), 0.5);
  EXPECT_DOUBLE_EQ(object->GetScaleFactorY(), 0.25);
  EXPECT_EQ(object->GetScaleFactorZ(), 0.0);
}

TEST_F(CSceneObjReaderTest, FacesCarryTheUnitNormalOfTheirFirstThreeCorners) {
  // (a - b) x (a - c) is (1, 1, 1) here; its length is taken in single
  // precision.
  CQor3DVertex a, b, c, n;
  b.SetPosition(-1, 1, 0);
  c.SetPosition(0, -1, 1);
  // a is the origin, so a - b = (1, -1, 0) and a - c = (0, 1, -1). Their cross product is (1, 1,
  // 1), of length sqrt(3).
  CScene::ComputeUnitFaceNormal(a, b, c, &n);
  // sqrt(3) is rounded to float before dividing, so exact equality holds against a length taken in
  // single precision.
  const double unit = 1.0 / static_cast<double>(static_cast<float>(std::sqrt(3.0)));
  EXPECT_EQ(n.GetX(), unit);
  EXPECT_EQ(n.GetY(), unit);
  EXPECT_EQ(n.GetZ(), unit);

  // Normal lines change nothing; a face without area faces the viewer.
  std::unique_ptr<CQor3DObject> object =
      Read(std::string(kVertices) + "vn 1 0 0\nf 1 2 3 4\nf 1 1 2\nf 1 2 2 3\n");
  ASSERT_NE(object, nullptr);
  auto* solid = dynamic_cast<CQor3DSkewVertexObjectExt*>(object.get());
  ASSERT_NE(solid, nullptr);
  // The square and the four-corner degenerate face are quads; "f 1 1 2" is the only triangle.
  ASSERT_EQ(solid->GetQuadPolygons()->GetSize(), 2);
  ASSERT_EQ(solid->GetTrianglePolygons()->GetSize(), 1);
  const CQor3DVertex& square = solid->GetQuadPolygons()->GetAt(0)->GetNormalVertex();
  EXPECT_EQ(Describe(square), " (0,0,1;0,0)");
  EXPECT_EQ(Describe(solid->GetQuadPolygons()->GetAt(1)->GetNormalVertex()), " (0,0,1;0,0)");
  // Triangles keep their normal in a fourth vertex; quads keep theirs in a separate normal vertex.
  EXPECT_EQ(Describe(solid->GetTrianglePolygons()->GetAt(0)->GetVertex3()), " (0,0,1;0,0)");
}

TEST_F(CSceneObjReaderTest, TheImageBecomesAClampedTextureInItsOwnColours) {
  // Two rows: blue at the bottom, which becomes the texture's first row.
  cv::Mat image(2, 4, CV_8UC3, cv::Scalar(0, 0, 255));
  image.row(1).setTo(cv::Scalar(255, 0, 0));
  const std::string imagePath = m_folder + "skin.png";
  ASSERT_TRUE(PictureFiles::Write(imagePath, image));

  // Unbinding first means a non-zero binding afterwards can only come from this read.
  glBindTexture(GL_TEXTURE_2D, 0);
  std::unique_ptr<CQor3DObject> object = Read(std::string(kVertices) + "f 1 2 3\n", imagePath);
  ASSERT_NE(object, nullptr);
  GLint name = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  ASSERT_NE(name, 0);
  GLint value = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
  EXPECT_EQ(value, 4);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &value);
  EXPECT_EQ(value, 2);
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
    glGetTexParameteriv(GL_TEXTURE_2D, wrap, &value);
    EXPECT_EQ(value, GL_CLAMP);
  }
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
  EXPECT_EQ(value, GL_LINEAR);
  // 4 by 2 texels of 4 RGBA bytes each.
  std::vector<GLubyte> texels(4 * 2 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // The first texel is blue and the last is red. This shows the image's rows were flipped and its
  // channels reordered from BGR, with alpha 255 added.
  EXPECT_EQ(std::vector<GLubyte>(texels.begin(), texels.begin() + 4), (std::vector<GLubyte>{0, 0, 255, 255}));
  EXPECT_EQ(std::vector<GLubyte>(texels.end() - 4, texels.end()), (std::vector<GLubyte>{255, 0, 0, 255}));
  GLuint texture = static_cast<GLuint>(name);
  // Deleting the texture leaves the binding check below starting from a clean state.
  glDeleteTextures(1, &texture);

  // An image that does not load makes no texture, and the model still reads.
  glBindTexture(GL_TEXTURE_2D, 0);
  // A file with an image extension but text content fails to decode. The read still succeeds and
  // records no error.
  const std::string notAnImage = Write("not an image", "skin.bmp");
  object = Read(std::string(kVertices) + "f 1 2 3\n", notAnImage);
  ASSERT_NE(object, nullptr);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  EXPECT_EQ(name, 0);
  EXPECT_TRUE(m_scene.GetLastImportError().IsEmpty());
}

// The model's picture is held to the scene's picture budget, as a
// document's are: one that would take more than is left makes no texture,
// is not decoded, and the note says why.
TEST_F(CSceneObjReaderTest, APictureOverThePictureBudgetIsLeftOutWithANote) {
  const std::string imagePath = m_folder + "skin.png";
  ASSERT_TRUE(PictureFiles::Write(imagePath, cv::Mat(64, 64, CV_8UC3, cv::Scalar(0, 0, 255))));
  // The budget is set small enough that the 64 x 64 picture is over it.
  m_scene.Textures().SetPictureBudget(1024);
  glBindTexture(GL_TEXTURE_2D, 0);
  std::unique_ptr<CQor3DObject> object = Read(std::string(kVertices) + "f 1 2 3\n", imagePath);
  ASSERT_NE(object, nullptr);
  GLint name = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  EXPECT_EQ(name, 0);
  EXPECT_TRUE(m_scene.GetLastImportError().IsEmpty());
  // Going over the budget is reported in the import note, not in the last import error, which
  // stays empty.
  const std::string note = m_scene.GetImportNote().str();
  EXPECT_NE(note.find("skin.png\": the PNG picture of 64 x 64 pixels would take"), std::string::npos) << note;

  // Within the budget, it loads.
  m_scene.Textures().SetPictureBudget(CSceneTextureTable::kPictureBudget);
  object = Read(std::string(kVertices) + "f 1 2 3\n", imagePath);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  EXPECT_NE(name, 0);
  EXPECT_TRUE(m_scene.GetImportNote().IsEmpty()) << m_scene.GetImportNote().GetString();
  GLuint texture = static_cast<GLuint>(name);
  glDeleteTextures(1, &texture);
}

}  // namespace
