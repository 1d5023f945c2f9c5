#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "CModelImporter.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CWaitCursor.h"
#include "DocumentTestSupport.h"
#include "GLTestContext.h"
#include "ModelFileFixtures.h"

namespace {

typedef CQor3DGLCommand Cmd;
typedef std::unique_ptr<CQor3DObject> Owned;

struct Point {
  double x, y, z;
};

std::vector<Point> Values(const CQor3DObject* object, int opcode) {
  std::vector<Point> out;
  const CQor3DGLCommandArray& commands = object->GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i)
    if (commands[i]->GetOpcode() == opcode)
      out.push_back({commands[i]->GetA(), commands[i]->GetB(), commands[i]->GetC()});
  return out;
}

std::vector<int> Opcodes(const CQor3DObject* object) {
  std::vector<int> out;
  const CQor3DGLCommandArray& commands = object->GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i) out.push_back(commands[i]->GetOpcode());
  return out;
}

int Count(const std::vector<int>& opcodes, int opcode) {
  return static_cast<int>(std::count(opcodes.begin(), opcodes.end(), opcode));
}

int g_busy = 0;
int g_idle = 0;
void CountCursor(bool busy) { ++(busy ? g_busy : g_idle); }

class CSceneModelImportTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    m_folder = TestFolder(std::string("model-import-") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    m_scene = std::make_unique<CScene>();
  }
  void TearDown() override {
    m_scene.reset();
    std::filesystem::remove_all(m_folder);
    GLTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(m_folder + name).parent_path());
    WriteText(m_folder + name, text);
    return m_folder + name;
  }
  Owned Import(const std::string& path, int mode = 0) {
    return Owned(m_scene->ImportFile(path.c_str(), mode));
  }
  CQor3DObject* Template(int i = 0) { return m_scene->GetLoadedObjectList()->GetAt(i); }
  int TemplateCount() { return static_cast<int>(m_scene->GetLoadedObjectList()->GetSize()); }
  // Every recorded vertex lies in the unit box around the origin.
  static void ExpectInUnitBox(const CQor3DObject* object) {
    const std::vector<Point> vertices = Values(object, Cmd::kVertex);
    ASSERT_FALSE(vertices.empty());
    for (const Point& p : vertices)
      for (double v : {p.x, p.y, p.z}) EXPECT_LE(std::abs(v), 0.5 + 1e-6);
  }

  std::string m_folder;
  std::unique_ptr<CScene> m_scene;
};

TEST_F(CSceneModelImportTest, ModelFormatsByExtension) {
  const std::pair<const char*, int> table[] = {
      {"dxf", 0}, {"wrl", 18}, {"obj", 8}, {"3ds", 6},  {"asc", 6},   {"prj", 6},   {"rtg", 23}, {"lwo", 3},
      {"lp", 21}, {"iob", 2},  {"stl", 9}, {"dae", 42}, {"STL", -10}, {"skp", -10}, {"", -10}};
  for (const auto& [extension, code] : table) EXPECT_EQ(CScene::GetModelFormat(extension), code) << extension;
}

TEST_F(CSceneModelImportTest, SecondImportOfAFileSharesTheTemplateAndItsList) {
  const std::string path = Write("Models/Part.STL", AsciiStl());
  g_busy = g_idle = 0;
  const CWaitCursor::Hook before = CWaitCursor::SetHook(&CountCursor);
  Owned first = Import(path);
  // The cache is keyed by the lower-cased path; the file is not read again.
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Owned second = Import(upper);
  CWaitCursor::SetHook(before);
  EXPECT_EQ(g_busy, 2);
  EXPECT_EQ(g_idle, 2);

  ASSERT_TRUE(first && second);
  ASSERT_EQ(TemplateCount(), 1);
  CQor3DObject* model = Template();
  EXPECT_EQ(model->GetModelName(), CString(path.c_str()));
  EXPECT_TRUE(model->HasOwnGeometry());
  EXPECT_EQ(first->GetTypeCode(), 16);
  EXPECT_FALSE(first->HasOwnGeometry());
  EXPECT_TRUE(first->IsMatrixMode());
  EXPECT_EQ(first->GetAlternateDisplayList(), model->GetGeometryDisplayList());
  EXPECT_EQ(second->GetAlternateDisplayList(), model->GetGeometryDisplayList());
  EXPECT_EQ(first->GetModelName(), CString(path.c_str()));
  EXPECT_EQ(second->GetModelName(), CString(upper.c_str()));
  // Each instance stores its own copy of the commands.
  EXPECT_EQ(Opcodes(first.get()), Opcodes(model));
  EXPECT_EQ(Opcodes(second.get()), Opcodes(model));
  EXPECT_NE(first->GetCommands()[0], model->GetCommands()[0]);
  EXPECT_TRUE(m_scene->GetLastImportError().IsEmpty());
  // An import adds nothing to "Object List".
  EXPECT_EQ(m_scene->GetObjectList()->GetSize(), 0.0);
  ExpectInUnitBox(model);
}

TEST_F(CSceneModelImportTest, ModeGivesTypeAndKind) {
  const std::string path = Write("part.stl", AsciiStl());
  for (int mode : {1, 0, 16}) {
    Owned instance = Import(path, mode);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->GetTypeCode(), mode == 1 ? 9 : 16) << mode;
    EXPECT_EQ(instance->GetModelKind(), mode);
  }
  // The first import's mode made the template.
  EXPECT_EQ(Template()->GetTypeCode(), 9);
  EXPECT_EQ(Template()->GetModelKind(), 1);
}

// Three triangles of a box from -1 to 1: each vertex (1, 0, 0) carries a
// normal pointing away from the centre, toward it, and along the centre's
// plane.
std::string NormalsObj() {
  return "v -1 -1 -1\nv 1 1 1\nv 1 -1 1\nv 1 0 0\nv 1 0.5 0\nv 1 0 0.5\n"
         "vn 1 0 0\nvn -1 0 0\nvn 0 1 0\n"
         "f 1//1 2//1 3//1\nf 4//1 5//1 6//1\nf 4//2 5//2 6//2\nf 4//3 5//3 6//3\n";
}

TEST_F(CSceneModelImportTest, NormalsFollowTheMode) {
  std::vector<std::vector<Point>> normals;
  std::vector<Point> vertices;
  for (int mode : {0, 776, 888, 777}) {
    CScene scene;
    const std::string path = Write("n" + std::to_string(mode) + ".obj", NormalsObj());
    Owned instance(scene.ImportFile(path.c_str(), mode));
    ASSERT_TRUE(instance);
    normals.push_back(Values(instance.get(), Cmd::kNormal));
    vertices = Values(instance.get(), Cmd::kVertex);
  }
  ASSERT_FALSE(normals[0].empty());
  ASSERT_EQ(vertices.size(), normals[0].size());
  ASSERT_EQ(normals[0].size(), normals[2].size());
  for (size_t i = 0; i < normals[0].size(); ++i) {
    EXPECT_EQ(normals[1][i].x, normals[0][i].x);
    EXPECT_EQ(normals[2][i].x, -normals[0][i].x);
    EXPECT_EQ(normals[2][i].y, -normals[0][i].y);
    EXPECT_EQ(normals[2][i].z, -normals[0][i].z);
  }
  // 777: only the normals pointing toward the centre turn; a vertex on the
  // centre's plane of its normal (dot product 0) keeps it.
  int turned = 0;
  int onPlane = 0;
  for (size_t i = 0; i < normals[0].size(); ++i) {
    const Point& v = vertices[i];
    const Point& n = normals[0][i];
    const double dot = v.x * n.x + v.y * n.y + v.z * n.z;
    const double sign = dot < 0.0 ? -1.0 : 1.0;
    turned += dot < 0.0;
    onPlane += dot == 0.0;
    EXPECT_EQ(normals[3][i].x, sign * n.x) << i;
    EXPECT_EQ(normals[3][i].y, sign * n.y) << i;
  }
  EXPECT_GE(turned, 2);
  EXPECT_GE(onPlane, 1);
}

TEST_F(CSceneModelImportTest, LaterModeReusesTheFirstLoad) {
  const std::string path = Write("n.obj", NormalsObj());
  Owned plain = Import(path, 0);
  Owned reversed = Import(path, 888);
  ASSERT_TRUE(plain && reversed);
  EXPECT_EQ(TemplateCount(), 1);
  EXPECT_EQ(reversed->GetModelKind(), 888);
  EXPECT_EQ(reversed->GetAlternateDisplayList(), plain->GetAlternateDisplayList());
  const std::vector<Point> a = Values(plain.get(), Cmd::kNormal);
  const std::vector<Point> b = Values(reversed.get(), Cmd::kNormal);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].x, b[i].x);
}

TEST_F(CSceneModelImportTest, RefusedAndUnreadableFilesGiveACubeAndCacheNothing) {
  const std::string noDot = Write("model", AsciiStl());
  const std::string cases[] = {Write("model.xyz", AsciiStl()),    noDot,
                               Write("model.skp", "not a model"), m_folder + "missing.obj",
                               Write("empty.obj", "# nothing\n"), Write("broken.3ds", "MM\x02")};
  for (const std::string& path : cases) {
    Owned object = Import(path);
    ASSERT_TRUE(object) << path;
    EXPECT_EQ(object->GetTypeCode(), 4) << path;
    EXPECT_FALSE(m_scene->GetLastImportError().IsEmpty()) << path;
    EXPECT_EQ(TemplateCount(), 0) << path;
  }
  // A repaired file is read at the next import.
  Write("empty.obj", BoxObj());
  Owned repaired = Import(m_folder + "empty.obj");
  EXPECT_EQ(repaired->GetTypeCode(), 16);
  EXPECT_EQ(TemplateCount(), 1);
  EXPECT_TRUE(m_scene->GetLastImportError().IsEmpty());
}

TEST_F(CSceneModelImportTest, AcceptedFormatsWithoutReaderGiveEmptyGeometry) {
  Owned object = Import(m_folder + "scene.wrl");
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetTypeCode(), 16);
  EXPECT_EQ(object->GetCommands().GetSize(), 0);
  EXPECT_EQ(TemplateCount(), 1);
}

TEST_F(CSceneModelImportTest, NestedDocumentByNameWhateverTheExtension) {
  const std::string path = m_folder + "x.3DQorAnimation.obj";
  WriteSmallDocument(path);
  Owned nested = Import(path);
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->GetTypeCode(), 18);
  EXPECT_EQ(nested->GetModelKind(), 18);
  EXPECT_EQ(nested->GetModelName(), CString(path.c_str()));
  EXPECT_EQ(nested->GetChildren()->GetSize(), 2.0);
  EXPECT_EQ(TemplateCount(), 0);
  // A rotated import registers it; a later plain import gets a copy of that
  // template, not the template itself.
  Owned rotated(m_scene->ImportRotatedModel(path.c_str(), 16, 0, 90, 0));
  ASSERT_TRUE(rotated);
  ASSERT_EQ(TemplateCount(), 1);
  Owned copy = Import(path);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), Template());
  EXPECT_EQ(copy->GetTypeCode(), 18);
  ASSERT_NE(copy->GetAnimations(), nullptr);
  EXPECT_EQ(copy->GetAnimations()->GetSize(), 1);
  EXPECT_EQ(copy->GetChildren()->GetSize(), 0.0);

  EXPECT_EQ(Import(m_folder + "missing.3dqoranimation"), nullptr);
  EXPECT_FALSE(m_scene->GetLastImportError().IsEmpty());
}

TEST_F(CSceneModelImportTest, ProportionalImportKeepsTheProportions) {
  const std::string path = Write("box.obj", BoxObj());
  m_scene->SetProportionalImport(true);
  Owned proportional = Import(path);
  ASSERT_TRUE(proportional);
  EXPECT_DOUBLE_EQ(proportional->GetSizeX(), 1.0);
  EXPECT_DOUBLE_EQ(proportional->GetSizeY(), 0.5);
  EXPECT_DOUBLE_EQ(proportional->GetSizeZ(), 0.25);
  EXPECT_DOUBLE_EQ(proportional->GetRememberedSizeY(), 0.5);
  EXPECT_DOUBLE_EQ(proportional->GetRememberedSizeZ(), 0.25);
  EXPECT_FLOAT_EQ(g_importScale, 0.25f);

  CScene plainScene;
  Owned plain(plainScene.ImportFile(path.c_str(), 0));
  EXPECT_DOUBLE_EQ(plain->GetSizeX(), 1.0);
  EXPECT_DOUBLE_EQ(plain->GetSizeY(), 1.0);
  EXPECT_DOUBLE_EQ(plain->GetSizeZ(), 1.0);
  // The box's corners land on the unit box's.
  const std::vector<Point> vertices = Values(plain.get(), Cmd::kVertex);
  ASSERT_FALSE(vertices.empty());
  EXPECT_DOUBLE_EQ(vertices[0].x, -0.5);
  EXPECT_DOUBLE_EQ(vertices[0].z, -0.5);
}

TEST_F(CSceneModelImportTest, LinesAndPointsOfAnObj) {
  const std::string path = Write("lines.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 1\nf 1 2 3\nl 1 4\np 2\n");
  Owned object = Import(path);
  ASSERT_TRUE(object);
  const std::vector<int> opcodes = Opcodes(object.get());
  EXPECT_EQ(Count(opcodes, Cmd::kBeginLines), 1);
  EXPECT_EQ(Count(opcodes, Cmd::kEndLines), 1);
  EXPECT_EQ(Count(opcodes, Cmd::kBeginTriangles), 1);
  // The point records nothing: 3 triangle corners and 2 line ends.
  EXPECT_EQ(Count(opcodes, Cmd::kVertex), 5);
}

TEST_F(CSceneModelImportTest, FlatDrawingKeepsZAtZero) {
  Owned object = Import(Write("flat.dxf", FlatDxf()));
  ASSERT_TRUE(object);
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  const std::vector<Point> vertices = Values(object.get(), Cmd::kVertex);
  ASSERT_FALSE(vertices.empty());
  for (const Point& p : vertices) EXPECT_EQ(p.z, 0.0);
  ExpectInUnitBox(object.get());
}

TEST_F(CSceneModelImportTest, NodeTransformsAreNotApplied) {
  Owned object = Import(Write("tri.dae", TranslatedCollada()));
  ASSERT_TRUE(object);
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  ExpectInUnitBox(object.get());
  EXPECT_FLOAT_EQ(g_importMax[0] - g_importMin[0], 2.0f);
}

TEST_F(CSceneModelImportTest, BinaryStlAndTheWorkingValues) {
  const std::string path = m_folder + "bin.stl";
  WriteBytes(path, BinaryStl());
  Owned object = Import(path);
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  EXPECT_FLOAT_EQ(g_importMax[2], 3.0f);
  EXPECT_FLOAT_EQ(g_importCenter[0], 1.5f);
  EXPECT_FLOAT_EQ(g_importScale, 1.0f / 3.0f);
  ExpectInUnitBox(object.get());
}

TEST_F(CSceneModelImportTest, TextureOfAMaterialLoadsOnce) {
  ASSERT_TRUE(cv::imwrite(m_folder + "wood.bmp", cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 128, 255))));
  Write("cube.mtl", WoodMtl() + "\n" + WoodMtl("wood2"));
  const std::string cube = Write("cube.obj", CubeObj());
  Owned first = Import(cube);
  ASSERT_TRUE(first);
  ASSERT_EQ(m_scene->GetTextureNames()->GetSize(), 1);
  EXPECT_EQ((*m_scene->GetTextureNames())[0], CString("wood.bmp"));
  GLuint glName = 0;
  ASSERT_TRUE(m_scene->GetTextureGLName(0, &glName));
  const std::vector<Point> binds = Values(first.get(), Cmd::kBindTexture);
  ASSERT_FALSE(binds.empty());
  EXPECT_EQ(binds[0].x, glName);
  EXPECT_FALSE(Values(first.get(), Cmd::kTexCoord).empty());
  // A second model naming the same texture binds it without loading it.
  const std::string other = Write("other/cube2.obj", CubeObj("../cube.mtl"));
  Owned second = Import(other);
  EXPECT_EQ(m_scene->GetTextureNames()->GetSize(), 1);
  EXPECT_EQ(Values(second.get(), Cmd::kBindTexture)[0].x, glName);
}

TEST_F(CSceneModelImportTest, MissingTextureRecordsTexturingOff) {
  Write("cube.mtl", WoodMtl());
  Owned object = Import(Write("cube.obj", CubeObj()));
  ASSERT_TRUE(object);
  EXPECT_EQ(m_scene->GetTextureNames()->GetSize(), 0);
  EXPECT_TRUE(Values(object.get(), Cmd::kBindTexture).empty());
}

TEST_F(CSceneModelImportTest, RotatedModelRecordsItsTurnAndKeepsTheFactoryPlacement) {
  const std::string path = Write("box.obj", BoxObj());
  m_scene->SetProportionalImport(true);
  Owned object(m_scene->ImportRotatedModel(path.c_str(), 16, 90.0, 0.0, 180.0));
  ASSERT_TRUE(object);
  const std::vector<int> opcodes = Opcodes(object.get());
  ASSERT_GE(opcodes.size(), 5u);
  EXPECT_EQ(opcodes[0], Cmd::kPushMatrix);
  const std::vector<Point> rotations = Values(object.get(), Cmd::kRotate);
  ASSERT_EQ(rotations.size(), 3u);
  EXPECT_EQ(rotations[0].x, 90.0);
  EXPECT_EQ(rotations[2].x, 180.0);
  EXPECT_EQ(Count(opcodes, Cmd::kPopMatrix), Count(opcodes, Cmd::kPushMatrix));
  EXPECT_EQ(object->GetExtraValueX(), 90.0);
  EXPECT_EQ(object->GetExtraValueZ(), 180.0);
  EXPECT_EQ(object->GetSizeX(), 1.0);
  EXPECT_EQ(object->GetSizeY(), 1.0);
  EXPECT_EQ(object->GetRememberedSizeY(), 1.0);
  EXPECT_EQ(object->GetAlternateDisplayList(), Template()->GetGeometryDisplayList());
  // The template keeps its proportional size, not the remembered one.
  EXPECT_DOUBLE_EQ(Template()->GetSizeY(), 0.5);
  EXPECT_EQ(Template()->GetRememberedSizeY(), 1.0);
}

// ---- 3DS through lib3ds ----

TEST_F(CSceneModelImportTest, ThreeDsWithoutNodesMapsTheAxesAndTheBox) {
  const std::string path = m_folder + "box.3ds";
  ASSERT_TRUE(WriteThreeDs(path));
  m_scene->SetProportionalImport(true);
  Owned object = Import(path);
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  EXPECT_FLOAT_EQ(g_importScale, 6.0f);
  EXPECT_FLOAT_EQ(g_importExtent[1], 4.0f);
  // File (x, y, z) is the object's (z, x, y): sizes (4/6, 6/6, 2/6).
  EXPECT_NEAR(object->GetSizeX(), 4.0 / 6.0, 1e-6);
  EXPECT_NEAR(object->GetSizeY(), 1.0, 1e-6);
  EXPECT_NEAR(object->GetSizeZ(), 2.0 / 6.0, 1e-6);
  const std::vector<Point> vertices = Values(object.get(), Cmd::kVertex);
  ASSERT_EQ(vertices.size(), 12u);
  // Face 0 is (0, 0, 0), (2, 4, 6), (2, 0, 0).
  EXPECT_DOUBLE_EQ(vertices[0].x, -0.5);
  EXPECT_DOUBLE_EQ(vertices[0].y, -0.5);
  EXPECT_DOUBLE_EQ(vertices[0].z, -0.5);
  EXPECT_DOUBLE_EQ(vertices[1].x, 0.5);
  EXPECT_DOUBLE_EQ(vertices[1].y, 0.5);
  EXPECT_DOUBLE_EQ(vertices[1].z, 0.5);
  EXPECT_DOUBLE_EQ(vertices[2].x, -0.5);
  EXPECT_DOUBLE_EQ(vertices[2].z, 0.5);
  // Red for face 0, grey once for faces 1 and 2, red again for face 3.
  const std::vector<Point> diffuse = Values(object.get(), Cmd::kBothDiffuse);
  ASSERT_EQ(diffuse.size(), 3u);
  EXPECT_EQ(diffuse[0].y, 0.0);
  EXPECT_NEAR(diffuse[1].x, 0.7, 1e-6);
  EXPECT_EQ(diffuse[2].x, 1.0);
}

TEST_F(CSceneModelImportTest, ThreeDsDummyParentRecordsItsChildOnly) {
  const std::string path = m_folder + "nodes.3ds";
  ThreeDsOptions options;
  options.nodes = true;
  ASSERT_TRUE(WriteThreeDs(path, options));
  Owned object = Import(path);
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  const std::vector<int> opcodes = Opcodes(object.get());
  EXPECT_EQ(Count(opcodes, Cmd::kPushMatrix), 1);
  EXPECT_EQ(Count(opcodes, Cmd::kBeginTriangles), 4);
  ExpectInUnitBox(object.get());
}

TEST_F(CSceneModelImportTest, ThreeDsNormalsAreTheSameForEveryMode) {
  const std::string path = m_folder + "box.3ds";
  ASSERT_TRUE(WriteThreeDs(path));
  std::vector<std::vector<Point>> normals;
  for (int mode : {0, 777, 888}) {
    CScene scene;
    Owned object(scene.ImportFile(path.c_str(), mode));
    normals.push_back(Values(object.get(), Cmd::kNormal));
  }
  ASSERT_EQ(normals[0].size(), 16u);
  for (size_t i = 0; i < normals[0].size(); ++i) {
    EXPECT_EQ(normals[1][i].x, normals[0][i].x);
    EXPECT_EQ(normals[2][i].z, normals[0][i].z);
  }
}

TEST_F(CSceneModelImportTest, ThreeDsFaceNamingAMissingPointIsRefused) {
  const std::string path = m_folder + "bad.3ds";
  ThreeDsOptions options;
  options.badPoint = true;
  ASSERT_TRUE(WriteThreeDs(path, options));
  const float scaleBefore = g_importScale;
  Owned object = Import(path);
  EXPECT_EQ(object->GetTypeCode(), 4);
  EXPECT_NE(m_scene->GetLastImportError().Find("point"), -1);
  EXPECT_EQ(g_importScale, scaleBefore);
  EXPECT_EQ(TemplateCount(), 0);
}

// ---- Copies ----

TEST_F(CSceneModelImportTest, CopyModelInstanceCopiesPrimitiveChildrenOnly) {
  Owned model(m_scene->CreateObject(CQor3DTypeCode::kVertexSolid));
  CQor3DObject* cube = m_scene->CreateObject(CQor3DTypeCode::kCube);
  cube->SetSizeX(3.0f);
  cube->SetColor(0.0, 1.0, 0.0);
  cube->SetParentOffsetX(2.0);
  CQor3DObject* cylinder = m_scene->CreateObject(CQor3DTypeCode::kCylinder);
  cylinder->SetCylinderHeight(5.0);
  CQor3DObject* other = m_scene->CreateObject(CQor3DTypeCode::kSkew);
  model->AddChild(cube);
  model->AddChild(cylinder);
  model->AddChild(other);
  model->RecordBeginTriangles();
  Owned instance(m_scene->CreateObject(CQor3DTypeCode::kVertexSolid));
  m_scene->CopyModelInstance(instance.get(), model.get());
  CQor3DObjectList* children = instance->GetChildren();
  ASSERT_EQ(children->GetSize(), 2.0);
  EXPECT_EQ(children->GetAt(0.0)->GetSizeX(), 3.0);
  EXPECT_EQ(children->GetAt(0.0)->GetColorG(), 1.0);
  EXPECT_EQ(children->GetAt(1.0)->GetCylinderHeight(), 5.0);
  EXPECT_EQ(Opcodes(instance.get()), std::vector<int>{Cmd::kBeginTriangles});
  for (CQor3DObject* object : {children->GetAt(0.0), children->GetAt(1.0)}) delete object;
  children->DetachAll();
  for (CQor3DObject* object : {cube, cylinder, other}) delete object;
  model->GetChildren()->DetachAll();
}

TEST_F(CSceneModelImportTest, CopyAnimationObjectStartsInDefault) {
  Owned model(m_scene->CreateObject(CQor3DTypeCode::kNestedAnimation));
  CQor3DAnimation* animation = m_scene->CreateAnimation();
  animation->SetName("Default");
  animation->SetBounds(2, 4, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0);
  model->AddAnimation(animation);
  Owned instance(m_scene->CreateObject(CQor3DTypeCode::kNestedAnimation));
  m_scene->CopyAnimationObject(instance.get(), model.get());
  ASSERT_EQ(instance->GetAnimations()->GetSize(), 1);
  EXPECT_NE(instance->GetAnimations()->GetAt(0), animation);
  EXPECT_EQ(instance->GetAnimations()->GetAt(0)->GetName(), CString("Default"));
  EXPECT_DOUBLE_EQ(instance->GetNormalizeScaleX(), 0.5);
  // A zero extent keeps that axis as it is.
  EXPECT_DOUBLE_EQ(instance->GetNormalizeScaleZ(), 1.0);
}

}  // namespace
