/*
 * Imports model files through CScene::ImportFile and checks what the scene makes of them. A file
 * is loaded once into a template kept in the loaded-object list under its path. Each import
 * returns an instance that uses the template's display list and shares its command records until
 * it changes them. Geometry is put into the unit box around the origin, and the box's working
 * values are left in g_importMin, g_importMax, g_importCenter and g_importScale. Helpers read back
 * the recorded commands, and AssimpFaces reads the same file straight through Assimp so the
 * recorded faces can be compared with the reader's.
 */
#include <gtest/gtest.h>

#include <array>
#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <filesystem>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "CAssimpImportPath.h"
#include "CModelImporter.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CQor3DVertexRunDrawer.h"
#include "CScene.h"
#include "CWaitCursor.h"
#include "DocumentTestSupport.h"
#include "GLTestContext.h"
#include "ModelFileFixtures.h"
#include "PictureFiles.h"
#include "TextureProbe.h"

namespace {

typedef CQor3DGLCommand Cmd;
typedef std::unique_ptr<CQor3DObject> Owned;

struct Point {
  double x, y, z;
};

// Collects operands A, B and C of every command with the opcode, in recorded order. For
// kBindTexture the x is the bound GL name; for kTexCoord x and y are the coordinate.
std::vector<Point> Values(const CQor3DObject* object, int opcode) {
  std::vector<Point> out;
  const CQor3DGLCommandArray& commands = object->GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i)
    if (commands[i]->GetOpcode() == opcode)
      out.push_back({commands[i]->GetA(), commands[i]->GetB(), commands[i]->GetC()});
  return out;
}

// Uses GetCommands, so on an instance it gives the instance a copy of its own records, as the
// sharing test below shows.
std::vector<int> Opcodes(const CQor3DObject* object) {
  std::vector<int> out;
  const CQor3DGLCommandArray& commands = object->GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i) out.push_back(commands[i]->GetOpcode());
  return out;
}

int Count(const std::vector<int>& opcodes, int opcode) {
  return static_cast<int>(std::count(opcodes.begin(), opcodes.end(), opcode));
}

// A recorded face: per corner the vertex, the normal and the texture
// coordinate in effect (zero where none was given).
typedef std::vector<std::array<double, 8>> Face;

// Replays the records as GL state would: the normal and texture coordinate last set carry over to
// later vertices and later faces, and a vertex recorded before any begin is dropped.
std::vector<Face> RecordedFaces(const CQor3DObject* object) {
  std::vector<Face> faces;
  double normal[3] = {0, 0, 0}, uv[2] = {0, 0};
  for (const CQor3DGLCommand* c : object->ReadCommands()) {
    const int op = c->GetOpcode();
    // A face here is everything between one begin and the next, so it matches one Assimp face only
    // where the import begins a block per face.
    if (op == Cmd::kBeginTriangles || op == Cmd::kBeginPolygon || op == Cmd::kBeginLines)
      faces.emplace_back();
    // The comma operator sets all three components in one statement.
    if (op == Cmd::kNormal) normal[0] = c->GetA(), normal[1] = c->GetB(), normal[2] = c->GetC();
    if (op == Cmd::kTexCoord) uv[0] = c->GetA(), uv[1] = c->GetB();
    if (op == Cmd::kVertex && !faces.empty())
      faces.back().push_back(
          {c->GetA(), c->GetB(), c->GetC(), normal[0], normal[1], normal[2], uv[0], uv[1]});
  }
  return faces;
}

// The faces Assimp reads from the file with the steps, their vertices put
// into the unit box of the last import as the import puts them.
std::vector<Face> AssimpFaces(const std::string& path, unsigned int steps) {
  // Must run straight after importing the same file, since it scales by the working values that
  // import left behind.
  std::vector<Face> faces;
  // A file Assimp cannot read gives no faces; the caller asserts the list is not empty.
  const aiScene* scene = aiImportFile(path.c_str(), steps);
  if (!scene) return faces;
  for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh* mesh = scene->mMeshes[m];
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
      Face face;
      for (unsigned int k = 0; k < mesh->mFaces[f].mNumIndices; ++k) {
        const unsigned int i = mesh->mFaces[f].mIndices[k];
        std::array<double, 8> corner{};
        const double p[3] = {mesh->mVertices[i].x, mesh->mVertices[i].y, mesh->mVertices[i].z};
        for (int a = 0; a < 3; ++a) {
          // Each axis is scaled by the factor for its own extent, the way the import puts its
          // vertices.
          const double factor =
              CModelImporter::UnitFactor(static_cast<double>(g_importMax[a]) - g_importMin[a]);
          corner[a] = (p[a] - g_importCenter[a]) * factor;
        }
        if (mesh->mNormals)
          for (int a = 0; a < 3; ++a) corner[3 + a] = mesh->mNormals[i][a];
        // A texture coordinate is taken only where normals exist too, otherwise it stays zero.
        if (mesh->mNormals && mesh->mTextureCoords[0])
          for (int a = 0; a < 2; ++a) corner[6 + a] = mesh->mTextureCoords[0][i][a];
        face.push_back(corner);
      }
      faces.push_back(face);
    }
  }
  aiReleaseImport(scene);
  return faces;
}

// Counters of the wait-cursor hook: one count per call that shows or hides the busy cursor.
int g_busy = 0;
int g_idle = 0;
// Adds one to the busy count or the idle count, according to what the hook was asked to show.
void CountCursor(bool busy) { ++(busy ? g_busy : g_idle); }

class CSceneModelImportTest : public GLTest {
 protected:
  // Each test gets a new scene after the GL fixture is up.
  void SetUp() override {
    GLTest::SetUp();
    m_folder = TestFolder(std::string("model-import-") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    m_scene = std::make_unique<CScene>();
  }
  // The scene goes first, while the fixture's GL context still exists, since it holds display
  // lists and texture names.
  void TearDown() override {
    m_scene.reset();
    std::filesystem::remove_all(m_folder);
    GLTest::TearDown();
  }
  // Creates the parent folders, so names like red/cube.mtl work, and returns the full path
  // written.
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(m_folder + name).parent_path());
    WriteText(m_folder + name, text);
    return m_folder + name;
  }
  // The caller owns the returned instance; the template it points at stays in the scene's loaded
  // list.
  Owned Import(const std::string& path, int mode = 0) {
    return Owned(m_scene->ImportFile(path.c_str(), mode));
  }
  // Templates are read from the scene's loaded-object list, which stays empty for refused files.
  CQor3DObject* Template(int i = 0) { return m_scene->GetLoadedObjectList()->GetAt(i); }
  int TemplateCount() { return static_cast<int>(m_scene->GetLoadedObjectList()->GetSize()); }
  // Every recorded vertex lies in the unit box around the origin.
  static void ExpectInUnitBox(const CQor3DObject* object) {
    // Asserts there is at least one vertex, so an empty model cannot pass as lying inside the box.
    const std::vector<Point> vertices = Values(object, Cmd::kVertex);
    ASSERT_FALSE(vertices.empty());
    for (const Point& p : vertices)
      for (double v : {p.x, p.y, p.z}) EXPECT_LE(std::abs(v), 0.5 + 1e-6);
  }

  std::string m_folder;
  std::unique_ptr<CScene> m_scene;
};

TEST_F(CSceneModelImportTest, ModelFormatsByExtension) {
  // Extensions match by exact case: STL gives -10, the same as an unknown extension or none at
  // all.
  const std::pair<const char*, int> table[] = {
      {"dxf", 0}, {"wrl", 18}, {"obj", 8}, {"3ds", 6},  {"asc", 6},   {"prj", 6},   {"rtg", 23}, {"lwo", 3},
      {"lp", 21}, {"iob", 2},  {"stl", 9}, {"dae", 42}, {"STL", -10}, {"skp", -10}, {"", -10}};
  for (const auto& [extension, code] : table) EXPECT_EQ(CScene::GetModelFormat(extension), code) << extension;
}

TEST_F(CSceneModelImportTest, SecondImportOfAFileSharesTheTemplateAndItsList) {
  const std::string path = Write("Models/Part.STL", AsciiStl());
  // The counters are reset and the previous hook saved, so only these two imports are counted.
  g_busy = g_idle = 0;
  const CWaitCursor::Hook before = CWaitCursor::SetHook(&CountCursor);
  Owned first = Import(path);
  // The cache is keyed by the path; the file is not read again.
  Owned second = Import(path);
  CWaitCursor::SetHook(before);
  // Two busy and two idle calls show that the cached second import still shows the busy cursor.
  EXPECT_EQ(g_busy, 2);
  EXPECT_EQ(g_idle, 2);

  ASSERT_TRUE(first && second);
  ASSERT_EQ(TemplateCount(), 1);
  CQor3DObject* model = Template();
  EXPECT_EQ(model->GetModelName(), CString(path.c_str()));
  EXPECT_TRUE(model->HasOwnGeometry());
  // The instance draws the template's display list in matrix mode and has no geometry of its own.
  EXPECT_EQ(first->GetTypeCode(), 16);
  EXPECT_FALSE(first->HasOwnGeometry());
  EXPECT_TRUE(first->IsMatrixMode());
  EXPECT_EQ(first->GetAlternateDisplayList(), model->GetGeometryDisplayList());
  EXPECT_EQ(second->GetAlternateDisplayList(), model->GetGeometryDisplayList());
  EXPECT_EQ(first->GetModelName(), CString(path.c_str()));
  EXPECT_EQ(second->GetModelName(), CString(path.c_str()));
  // Each instance stores the commands (asked for to change them, it has a
  // copy of its own).
  EXPECT_EQ(Opcodes(first.get()), Opcodes(model));
  EXPECT_EQ(Opcodes(second.get()), Opcodes(model));
  // GetCommands on the instance gave it records of its own, so its first record is not the
  // template's object.
  EXPECT_NE(first->GetCommands()[0], model->GetCommands()[0]);
  EXPECT_TRUE(m_scene->GetLastImportError().IsEmpty());
  // An import adds nothing to "Object List".
  EXPECT_EQ(m_scene->GetObjectList()->GetSize(), 0.0);
  ExpectInUnitBox(model);
}

// Every instance of a file holds the template's commands, not a copy of
// them, so a further copy of a model costs nothing of its commands. An
// instance whose commands change (its normals flipped) gets a copy of its
// own, the others keep the template's; and what the document stores and the
// export writes is the same whether the commands are shared or not.
TEST_F(CSceneModelImportTest, InstancesShareTheTemplatesCommandsUntilOneChangesThem) {
  const std::string path = Write("part.stl", AsciiStl());
  // Raw pointers, because AddObject below hands both instances to the scene.
  CQor3DObject* first = m_scene->ImportFile(path.c_str(), 0);
  CQor3DObject* second = m_scene->ImportFile(path.c_str(), 0);
  ASSERT_TRUE(first && second);
  // Added to the document, both instances take part in the stored body and in the export.
  m_scene->AddObject(first, 0, 0, 0, 0);
  m_scene->AddObject(second, 2, 0, 0, 0);
  const CQor3DObject* model = Template();
  EXPECT_TRUE(first->SharesCommandsWith(*model));
  EXPECT_TRUE(second->SharesCommandsWith(*model));
  // ReadCommands leaves the sharing as it is, where GetCommands would give the instance a copy.
  EXPECT_EQ(first->ReadCommands()[0], model->ReadCommands()[0]) << "the very same records";
  const std::vector<Point> normals = Values(model, Cmd::kNormal);
  ASSERT_FALSE(normals.empty());

  CQor3DAnimationArray animations;
  // Stored body and export are captured while both instances share, to compare after the flip.
  const ArchiveBytes::Bytes sharedBody = BodyOf(*m_scene, &animations);
  const std::string exported = m_folder + "export.obj";
  ASSERT_NE(m_scene->ExportSelectionToObj(exported.c_str()), nullptr);
  const ArchiveBytes::Bytes sharedExport = ReadFileBytes(exported);
  EXPECT_TRUE(first->SharesCommandsWith(*model)) << "storing and exporting only read";

  // Only the first instance is selected, so only its normals are flipped.
  m_scene->SelectObject(first);
  m_scene->FlipAllNormals();
  EXPECT_FALSE(first->SharesCommandsWith(*model));
  EXPECT_TRUE(second->SharesCommandsWith(*model));
  const std::vector<Point> flipped = Values(first, Cmd::kNormal);
  ASSERT_EQ(flipped.size(), normals.size());
  // Only z is compared, because the fixture's normals differ only in z.
  for (size_t i = 0; i < normals.size(); ++i) EXPECT_EQ(flipped[i].z, -normals[i].z);
  EXPECT_EQ(Values(model, Cmd::kNormal)[0].z, normals[0].z) << "the template keeps its normals";

  // Flipped back, the own copy stores and exports as the shared list did.
  m_scene->FlipAllNormals();
  m_scene->DeselectAll();
  EXPECT_EQ(BodyOf(*m_scene, &animations), sharedBody);
  ASSERT_NE(m_scene->ExportSelectionToObj(exported.c_str()), nullptr);
  EXPECT_EQ(ReadFileBytes(exported), sharedExport);
}

// The import leaves out the steps whose work it never reads (joining equal
// vertices, ordering triangles for a vertex cache, tangents, bone weights):
// it records the very faces, corner for corner, that the full steps give,
// smoothed normals and texture coordinates included, in the file's order.
TEST_F(CSceneModelImportTest, ThePareDownStepsRecordTheFacesOfTheFullOnes) {
  const std::string roof =
      "v 0 0 0\nv 2 0 0\nv 2 0 2\nv 0 0 2\nv 1 1.5 1\n"
      "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\n"
      "f 1/1 2/2 5/5\nf 2/2 3/3 5/5\nf 3/3 4/4 5/5\nf 4/4 1/1 5/5\nf 1/1 4/4 3/3 2/2\n";
  // The roof's four triangles and square base share an apex with a texture coordinate of its own,
  // and the cube's faces use a material.
  const std::pair<std::string, std::string> models[] = {
      {"roof.obj", roof},
      {"part.stl", AsciiStl()},
      {"cube.obj", CubeObj()},
      {"two.dae", PlacedSquaresCollada(SquareNode("a", ""))},
      // Large enough that the commands' room is made ready beside the
      // recording.
      {"rolling.obj", RollingGridObj(110)}};
  Write("cube.mtl", WoodMtl());
  for (const auto& [name, text] : models) {
    Owned object = Import(Write(name, text));
    ASSERT_TRUE(object);
    ASSERT_EQ(object->GetTypeCode(), 16) << name << ": " << m_scene->GetLastImportError().GetString();
    std::vector<Face> recorded = RecordedFaces(object.get());
    // The import must leave the working values of this very file before AssimpFaces scales
    // Assimp's vertices with them.
    std::vector<Face> full = AssimpFaces(m_folder + name, CAssimpImportPath::kFullPostProcessFlags);
    ASSERT_FALSE(full.empty()) << name;
    // Sorting makes the comparison independent of the order in which faces and meshes arrive.
    std::sort(recorded.begin(), recorded.end());
    std::sort(full.begin(), full.end());
    EXPECT_EQ(recorded, full) << name;
  }
}

TEST_F(CSceneModelImportTest, ModeGivesTypeAndKind) {
  const std::string path = Write("part.stl", AsciiStl());
  // Mode 1 gives type 9; modes 0 and 16 both give 16. The kind always records the mode asked for.
  for (int mode : {1, 0, 16}) {
    Owned instance = Import(path, mode);
    ASSERT_TRUE(instance);
    // Each import after the first one is served from the template the first one made.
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
  // The first face spans -1 to 1 on every axis, so the centre is the origin. The three other faces
  // sit at x 1, all with the normal (1, 0, 0) first, then (-1, 0, 0), then (0, 1, 0).
  return "v -1 -1 -1\nv 1 1 1\nv 1 -1 1\nv 1 0 0\nv 1 0.5 0\nv 1 0 0.5\n"
         "vn 1 0 0\nvn -1 0 0\nvn 0 1 0\n"
         "f 1//1 2//1 3//1\nf 4//1 5//1 6//1\nf 4//2 5//2 6//2\nf 4//3 5//3 6//3\n";
}

TEST_F(CSceneModelImportTest, NormalsFollowTheMode) {
  std::vector<std::vector<Point>> normals;
  std::vector<Point> vertices;
  // Each mode uses a fresh scene, because a cached load would keep the first mode's normals, as
  // the next test shows.
  for (int mode : {0, 776, 888, 777}) {
    // Every mode writes a file of its own name, so no import reads another's file.
    CScene scene;
    const std::string path = Write("n" + std::to_string(mode) + ".obj", NormalsObj());
    Owned instance(scene.ImportFile(path.c_str(), mode));
    ASSERT_TRUE(instance);
    normals.push_back(Values(instance.get(), Cmd::kNormal));
    vertices = Values(instance.get(), Cmd::kVertex);
  }
  ASSERT_FALSE(normals[0].empty());
  ASSERT_EQ(vertices.size(), normals[0].size());
  // 888 must record as many normals as 0, so the comparison runs over the same vertices.
  ASSERT_EQ(normals[0].size(), normals[2].size());
  for (size_t i = 0; i < normals[0].size(); ++i) {
    // 776 keeps x as mode 0 records it; 888 negates every component.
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
    // The dot product of the recorded vertex and its normal decides the turn. A vertex at file x 1
    // with the normal (-1, 0, 0) gives a negative dot and is turned to (1, 0, 0); with (0, 1, 0)
    // at y 0 the dot is 0, and the normal is kept.
    const double dot = v.x * n.x + v.y * n.y + v.z * n.z;
    const double sign = dot < 0.0 ? -1.0 : 1.0;
    turned += dot < 0.0;
    onPlane += dot == 0.0;
    EXPECT_EQ(normals[3][i].x, sign * n.x) << i;
    EXPECT_EQ(normals[3][i].y, sign * n.y) << i;
  }
  // At least two normals must turn and one must sit on the plane, so the checks cannot pass on
  // normals that all point away from the centre.
  EXPECT_GE(turned, 2);
  EXPECT_GE(onPlane, 1);
}

TEST_F(CSceneModelImportTest, LaterModeReusesTheFirstLoad) {
  const std::string path = Write("n.obj", NormalsObj());
  // The second import names mode 888 but is served the first load, so its normals are not
  // reversed.
  Owned plain = Import(path, 0);
  Owned reversed = Import(path, 888);
  ASSERT_TRUE(plain && reversed);
  EXPECT_EQ(TemplateCount(), 1);
  EXPECT_EQ(reversed->GetModelKind(), 888);
  // Both instances draw the one display list the first load made.
  EXPECT_EQ(reversed->GetAlternateDisplayList(), plain->GetAlternateDisplayList());
  const std::vector<Point> a = Values(plain.get(), Cmd::kNormal);
  const std::vector<Point> b = Values(reversed.get(), Cmd::kNormal);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].x, b[i].x);
}

TEST_F(CSceneModelImportTest, RefusedAndUnreadableFilesGiveACubeAndCacheNothing) {
  const std::string noDot = Write("model", AsciiStl());
  // The cases are an unknown extension, no extension, an accepted extension whose reader refuses
  // it, a missing file, an OBJ holding only a comment, and a 3DS file of three bytes.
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
  // The file is never written; a format accepted without a reader still yields an empty instance
  // and a template.
  Owned object = Import(m_folder + "scene.wrl");
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetTypeCode(), 16);
  EXPECT_EQ(object->GetCommands().GetSize(), 0);
  EXPECT_EQ(TemplateCount(), 1);
}

TEST_F(CSceneModelImportTest, NestedDocumentByNameWhateverTheExtension) {
  // The name part .3DQorAnimation marks a nested document, whatever extension follows it.
  const std::string path = m_folder + "x.3DQorAnimation.obj";
  WriteSmallDocument(path);
  Owned nested = Import(path);
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->GetTypeCode(), 18);
  EXPECT_EQ(nested->GetModelKind(), 18);
  EXPECT_EQ(nested->GetModelName(), CString(path.c_str()));
  EXPECT_EQ(nested->GetChildren()->GetSize(), 2.0);
  // A plain import of a nested document registers no template.
  EXPECT_EQ(TemplateCount(), 0);
  // A rotated import registers it; a later plain import gets a copy of that
  // template, not the template itself.
  Owned rotated(m_scene->ImportRotatedModel(path.c_str(), 16, 0, 90, 0));
  // After the rotated import there is one template; a later plain import gets a copy that carries
  // the animation but no children.
  ASSERT_TRUE(rotated);
  ASSERT_EQ(TemplateCount(), 1);
  Owned copy = Import(path);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), Template());
  EXPECT_EQ(copy->GetTypeCode(), 18);
  ASSERT_NE(copy->GetAnimations(), nullptr);
  EXPECT_EQ(copy->GetAnimations()->GetSize(), 1);
  EXPECT_EQ(copy->GetChildren()->GetSize(), 0.0);

  // A nested document that is missing gives no object at all, unlike the other failures, which
  // give a cube.
  EXPECT_EQ(Import(m_folder + "missing.3dqoranimation"), nullptr);
  EXPECT_FALSE(m_scene->GetLastImportError().IsEmpty());
}

TEST_F(CSceneModelImportTest, ProportionalImportKeepsTheProportions) {
  const std::string path = Write("box.obj", BoxObj());
  // With proportional import the largest axis takes size 1, and the others keep their ratio to it.
  m_scene->SetProportionalImport(true);
  Owned proportional = Import(path);
  ASSERT_TRUE(proportional);
  EXPECT_DOUBLE_EQ(proportional->GetSizeX(), 1.0);
  EXPECT_DOUBLE_EQ(proportional->GetSizeY(), 0.5);
  EXPECT_DOUBLE_EQ(proportional->GetSizeZ(), 0.25);
  EXPECT_DOUBLE_EQ(proportional->GetRememberedSizeY(), 0.5);
  EXPECT_DOUBLE_EQ(proportional->GetRememberedSizeZ(), 0.25);
  EXPECT_FLOAT_EQ(g_importScale, 0.25f);

  // A scene without proportional import stretches every axis to 1, so the box's corners land at
  // ±0.5.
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
  // The OBJ holds one triangle, one line and one point.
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
  // Every vertex keeps z at exactly 0, although the drawing has no extent in z to scale by.
  for (const Point& p : vertices) EXPECT_EQ(p.z, 0.0);
  ExpectInUnitBox(object.get());
}

// A model of one part looks as it always did, wherever its node puts it.
TEST_F(CSceneModelImportTest, OnePartIgnoresItsNodeTransform) {
  // The extent measured is the mesh's own, 2 in x, whatever translation its node names.
  Owned object = Import(Write("tri.dae", TranslatedCollada()));
  ASSERT_TRUE(object);
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  ExpectInUnitBox(object.get());
  EXPECT_FLOAT_EQ(g_importMax[0] - g_importMin[0], 2.0f);

  Owned plain = Import(Write("plain.dae", PlacedSquaresCollada(SquareNode("a", ""))));
  Owned moved = Import(
      Write("moved.dae",
            PlacedSquaresCollada(SquareNode("a", "<translate>5 6 7</translate><rotate>0 1 0 90</rotate>"))));
  ASSERT_TRUE(plain && moved);
  ASSERT_EQ(moved->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  // A translated and rotated single node records the same opcodes and the same values as one
  // without a transform.
  EXPECT_EQ(Opcodes(moved.get()), Opcodes(plain.get()));
  for (int opcode : {Cmd::kVertex, Cmd::kNormal}) {
    const std::vector<Point> a = Values(plain.get(), opcode), b = Values(moved.get(), opcode);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].x, b[i].x);
      EXPECT_EQ(a[i].y, b[i].y);
      EXPECT_EQ(a[i].z, b[i].z);
    }
  }
}

// One square placed twice, three units apart: the model keeps the gap
// between its parts, in its commands and on screen.
TEST_F(CSceneModelImportTest, TwoNodesImportAsTwoSeparatedParts) {
  // The second square is moved three units in x, so the model spans x 0 to 4 and the squares lie 0
  // to 1 and 3 to 4.
  const std::string nodes = SquareNode("left", "") + SquareNode("right", "<translate>3 0 0</translate>");
  Owned object = Import(Write("two.dae", PlacedSquaresCollada(nodes)));
  ASSERT_TRUE(object);
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  // Scaled by 4 into the unit box, the left square lies from -0.5 to -0.25 and the right one from
  // 0.25 to 0.5, with nothing between.
  EXPECT_FLOAT_EQ(g_importMin[0], 0.0f);
  EXPECT_FLOAT_EQ(g_importMax[0], 4.0f);
  int left = 0, right = 0;
  for (const Point& p : Values(object.get(), Cmd::kVertex)) {
    // A vertex that falls between the two squares fails the test.
    if (p.x <= -0.25 + 1e-6)
      ++left;
    else if (p.x >= 0.25 - 1e-6)
      ++right;
    else
      ADD_FAILURE() << "a vertex in the gap at x " << p.x;
  }
  EXPECT_EQ(left, 6);
  EXPECT_EQ(right, 6);

  // The display list and the alternate runs are both drawn, so together they must keep the gap on
  // screen as well.
  ClearToFrontView(-0.6, 0.6, -0.6, 0.6);
  glCallList(object->GetAlternateDisplayList());
  ASSERT_NE(object->GetAlternateRuns(), nullptr);
  CQor3DVertexRunDrawer::Draw(*object->GetAlternateRuns());
  const Rgba empty;
  const int row = GLTestContext::kHeight / 2;
  // x -0.375 and 0.375 are the parts' middles, x 0 the gap's.
  EXPECT_NE(ReadPixel(48, row), empty);
  EXPECT_NE(ReadPixel(208, row), empty);
  EXPECT_EQ(ReadPixel(128, row), empty);
}

// A node's transformation follows its parent's, and turns the normals of
// its meshes with their positions.
TEST_F(CSceneModelImportTest, NestedNodesPlaceAndTurnTheirParts) {
  const std::string nodes =
      SquareNode("flat", "") + SquareNode("arm", "<translate>3 0 0</translate>", false,
                                          SquareNode("turned", "<rotate>0 1 0 90</rotate>"));
  Owned object = Import(Write("nested.dae", PlacedSquaresCollada(nodes)));
  ASSERT_TRUE(object);
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  // The turned square stands in the plane x = 3, from z = -1 to 0.
  const float min[3] = {0, 0, -1}, max[3] = {3, 1, 0};
  // The bounds the import took must include the nested transform: x runs 0 to 3, and the turned
  // square adds z -1 to 0.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(g_importMin[i], min[i]) << i;
    EXPECT_FLOAT_EQ(g_importMax[i], max[i]) << i;
  }
  // Each vertex with the normal recorded before it.
  const CQor3DGLCommandArray& commands = object->GetCommands();
  Point normal{0, 0, 0};
  int flat = 0, turned = 0;
  for (int i = 0; i < commands.GetSize(); ++i) {
    const CQor3DGLCommand& c = *commands[i];
    if (c.GetOpcode() == Cmd::kNormal) normal = {c.GetA(), c.GetB(), c.GetC()};
    if (c.GetOpcode() != Cmd::kVertex) continue;
    if (std::abs(normal.z - 1.0) < 1e-6) {
      ++flat;
      // The flat square spans file x 0 to 1 of an extent of 3, so its vertices lie at most at -0.5
      // + 1/3.
      EXPECT_LE(c.GetA(), -0.5 + 1.0 / 3.0 + 1e-6);
    } else {
      ++turned;
      // The turn moved the normal (0, 0, 1) to (1, 0, 0) together with the positions, which all
      // land at x 0.5.
      EXPECT_NEAR(normal.x, 1.0, 1e-6);
      EXPECT_NEAR(normal.y, 0.0, 1e-6);
      EXPECT_NEAR(normal.z, 0.0, 1e-6);
      EXPECT_NEAR(c.GetA(), 0.5, 1e-6);
    }
  }
  EXPECT_EQ(flat, 6);
  EXPECT_EQ(turned, 6);
}

TEST_F(CSceneModelImportTest, BinaryStlAndTheWorkingValues) {
  const std::string path = m_folder + "bin.stl";
  WriteBytes(path, BinaryStl());
  Owned object = Import(path);
  // The failure message prints the import's reason.
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  EXPECT_FLOAT_EQ(g_importMax[2], 3.0f);
  EXPECT_FLOAT_EQ(g_importCenter[0], 1.5f);
  EXPECT_FLOAT_EQ(g_importScale, 1.0f / 3.0f);
  ExpectInUnitBox(object.get());
}

TEST_F(CSceneModelImportTest, TextureOfAMaterialLoadsOnce) {
  // A 4 × 4 picture is enough to test loading and binding.
  ASSERT_TRUE(PictureFiles::Write(m_folder + "wood.bmp", cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 128, 255))));
  Write("cube.mtl", WoodMtl() + "\n" + WoodMtl("wood2"));
  const std::string cube = Write("cube.obj", CubeObj());
  Owned first = Import(cube);
  ASSERT_TRUE(first);
  ASSERT_EQ(m_scene->GetTextureNames()->GetSize(), 1);
  EXPECT_EQ((*m_scene->GetTextureNames())[0], CString("wood.bmp"));
  GLuint glName = 0;
  // The binding recorded in the commands must name the very GL texture the table holds.
  ASSERT_TRUE(m_scene->GetTextureGLName(0, &glName));
  const std::vector<Point> binds = Values(first.get(), Cmd::kBindTexture);
  ASSERT_FALSE(binds.empty());
  EXPECT_EQ(binds[0].x, glName);
  EXPECT_FALSE(Values(first.get(), Cmd::kTexCoord).empty());
  // A second model naming the same file binds it without loading it, also
  // when it names the file another way.
  const struct {
    const char* model;
    const char* picture;
  } others[] = {
      {"cube2.obj", "wood.bmp"}, {"other/cube2.obj", "../WOOD.bmp"}, {"other/cube3.obj", "./../wood.bmp"}};
  for (const auto& other : others) {
    SCOPED_TRACE(other.picture);
    const std::string model = other.model;
    const std::string mtl = model.substr(0, model.size() - 4) + ".mtl";
    // The material file is named after the model: other/cube2.obj reads other/cube2.mtl, and
    // CubeObj is given its base name cube2.mtl.
    Write(mtl, std::string("newmtl wood\nKd 1 1 1\nmap_Kd ") + other.picture + "\n");
    // Each other spelling resolves to the same picture file, so the table still holds one texture
    // and the binding names the first GL name.
    Owned second = Import(Write(model, CubeObj(mtl.substr(mtl.rfind('/') + 1))));
    EXPECT_EQ(m_scene->GetTextureNames()->GetSize(), 1);
    EXPECT_EQ(Values(second.get(), Cmd::kBindTexture)[0].x, glName);
  }
}

// A picture is the file read, not the name written: models of two folders
// whose materials both name "wood.bmp" each get the picture of their own
// folder; a material naming a missing picture is named once in the note,
// however many materials name it.
TEST_F(CSceneModelImportTest, PicturesOfOneNameInTwoFoldersAreTwoPictures) {
  // The same file name in two folders gives two pictures, and each model binds the one beside it.
  std::filesystem::create_directories(m_folder + "red");
  std::filesystem::create_directories(m_folder + "green");
  ASSERT_TRUE(PictureFiles::Write(m_folder + "red/wood.bmp", cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 0, 200))));
  ASSERT_TRUE(
      PictureFiles::Write(m_folder + "green/wood.bmp", cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 200, 0))));
  Write("red/cube.mtl", WoodMtl());
  Write("green/cube.mtl", WoodMtl());
  Owned red = Import(Write("red/cube.obj", CubeObj()));
  Owned green = Import(Write("green/cube.obj", CubeObj()));
  ASSERT_TRUE(red && green);
  ASSERT_EQ(m_scene->GetTextureNames()->GetSize(), 2);
  GLuint names[2] = {};
  ASSERT_TRUE(m_scene->GetTextureGLName(0, &names[0]));
  ASSERT_TRUE(m_scene->GetTextureGLName(1, &names[1]));
  EXPECT_EQ(Values(red.get(), Cmd::kBindTexture)[0].x, names[0]);
  EXPECT_EQ(Values(green.get(), Cmd::kBindTexture)[0].x, names[1]);

  // Three materials name the same missing picture; the note must name it only once.
  Write("gone/cube.mtl", WoodMtl() + "\n" + WoodMtl("wood2") + "\n" + WoodMtl("wood3"));
  Owned gone = Import(Write("gone/cube.obj", CubeObj()));
  ASSERT_TRUE(gone);
  const std::string note = m_scene->GetImportNote().str();
  // The first and last occurrence coincide only when the name appears exactly once.
  EXPECT_EQ(note.find("\"wood.bmp\""), note.rfind("\"wood.bmp\"")) << note;
  EXPECT_NE(note.find("\"wood.bmp\" (it cannot be opened)"), std::string::npos) << note;
}

// A picture the table holds without an image (it does not decode, or the
// picture budget was spent when it was read) is named with why in the note
// of every import that names it, once however many names lead to it.
TEST_F(CSceneModelImportTest, APictureLeftOutIsNamedAtEveryImportThatUsesIt) {
  // One row has a file that does not decode, under the default budget; the other a 256 × 256
  // picture over a budget of 1024 bytes.
  const struct {
    const char* what;
    uint64_t budget;
    const char* why;
  } rows[] = {
      {"not a picture", CSceneTextureTable::kPictureBudget,
       "(it is not a picture in a format this program reads)"},
      {"over the budget", 1024,
       "would take 1 MB once loaded, and the pictures of one document may take 0 MB"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // A new scene for each row, so the picture table starts empty and takes the row's budget.
    m_scene = std::make_unique<CScene>();
    m_scene->Textures().SetPictureBudget(row.budget);
    if (row.budget == CSceneTextureTable::kPictureBudget)
      Write("wood.bmp", "no picture here");
    else
      ASSERT_TRUE(
          PictureFiles::Write(m_folder + "wood.bmp", cv::Mat(256, 256, CV_8UC3, cv::Scalar(0, 128, 255))));
    // The second material reaches the same file through ./wood.bmp, so two names lead to one
    // picture.
    Write("cube.mtl", WoodMtl() + "\nnewmtl again\nKd 1 1 1\nmap_Kd ./wood.bmp\n");
    for (const char* model : {"cube.obj", "cube2.obj"}) {
      SCOPED_TRACE(model);
      Owned object = Import(Write(model, CubeObj()));
      ASSERT_TRUE(object);
      const std::string note = m_scene->GetImportNote().str();
      EXPECT_NE(note.find(row.why), std::string::npos) << note;
      // Each import's note names the picture, including the second model's, whose picture the
      // table already holds.
      EXPECT_EQ(note.find("wood.bmp\""), note.rfind("wood.bmp\"")) << note;
      EXPECT_EQ(m_scene->GetTextureNames()->GetSize(), 1);
    }
  }
}

TEST_F(CSceneModelImportTest, MissingTextureRecordsTexturingOff) {
  // No picture is written, so the material names a file that is missing.
  Write("cube.mtl", WoodMtl());
  Owned object = Import(Write("cube.obj", CubeObj()));
  ASSERT_TRUE(object);
  EXPECT_EQ(m_scene->GetTextureNames()->GetSize(), 0);
  EXPECT_TRUE(Values(object.get(), Cmd::kBindTexture).empty());
  // The model comes all the same, and the user learns what it lacks and why.
  EXPECT_TRUE(m_scene->GetLastImportError().IsEmpty());
  EXPECT_EQ(m_scene->GetImportNote(),
            CString(("The model \"" + m_folder +
                     "cube.obj\" shows without pictures that could not be found or read: \"wood.bmp\" (it "
                     "cannot be opened).")
                        .c_str()));
}

// Models made where names ignore letter case name their textures so: a
// texture whose file differs from the name only in case, in the file name
// or a folder's, is found.
TEST_F(CSceneModelImportTest, TexturesAreFoundWhateverTheirLetterCase) {
  // The second row also names its folder with a backslash and in other letter case.
  const struct {
    const char* named;
    const char* onDisk;
  } rows[] = {{"wood.bmp", "Wood.BMP"}, {"TEXTURES\\wood.bmp", "textures/WOOD.bmp"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.named);
    // Each row starts with a new scene and an emptied folder, so nothing an earlier row wrote can
    // be found.
    m_scene = std::make_unique<CScene>();
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(std::filesystem::path(m_folder + row.onDisk).parent_path());
    ASSERT_TRUE(PictureFiles::Write(m_folder + row.onDisk, cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 128, 255))));
    Write("cube.mtl", std::string("newmtl wood\nKd 1 1 1\nmap_Kd ") + row.named + "\n");
    Owned object = Import(Write("cube.obj", CubeObj()));
    ASSERT_TRUE(object);
    EXPECT_EQ(m_scene->GetLastImportError(), CString());
    ASSERT_EQ(m_scene->GetTextureNames()->GetSize(), 1);
    // The 4 × 4 level shows that the picture was actually read, not only entered in the table.
    EXPECT_EQ(TextureLevelSize(*m_scene, 0), std::make_pair(4, 4));
    EXPECT_FALSE(Values(object.get(), Cmd::kBindTexture).empty());
  }
}

TEST_F(CSceneModelImportTest, RotatedModelRecordsItsTurnAndKeepsTheFactoryPlacement) {
  const std::string path = Write("box.obj", BoxObj());
  m_scene->SetProportionalImport(true);
  // Angles 90, 0 and 180 are given, with type 16 for the instance.
  Owned object(m_scene->ImportRotatedModel(path.c_str(), 16, 90.0, 0.0, 180.0));
  ASSERT_TRUE(object);
  const std::vector<int> opcodes = Opcodes(object.get());
  ASSERT_GE(opcodes.size(), 5u);
  // The turn is recorded inside its own matrix push, with every push popped again.
  EXPECT_EQ(opcodes[0], Cmd::kPushMatrix);
  const std::vector<Point> rotations = Values(object.get(), Cmd::kRotate);
  // One rotation is recorded for each axis, even the one at 0 degrees.
  ASSERT_EQ(rotations.size(), 3u);
  EXPECT_EQ(rotations[0].x, 90.0);
  EXPECT_EQ(rotations[2].x, 180.0);
  EXPECT_EQ(Count(opcodes, Cmd::kPopMatrix), Count(opcodes, Cmd::kPushMatrix));
  // The turn is also kept in the extra values for x and z.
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
  // The fixture file has no nodes: four triangles in one mesh.
  const std::string path = m_folder + "box.3ds";
  ASSERT_TRUE(WriteThreeDs(path));
  m_scene->SetProportionalImport(true);
  Owned object = Import(path);
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  // The working values of the 3DS path: a scale of 6 and an extent of 4 on the second axis, which
  // lands as the object's x.
  EXPECT_FLOAT_EQ(g_importScale, 6.0f);
  EXPECT_FLOAT_EQ(g_importExtent[1], 4.0f);
  // File (x, y, z) is the object's (z, x, y): sizes (4/6, 6/6, 2/6).
  EXPECT_NEAR(object->GetSizeX(), 4.0 / 6.0, 1e-6);
  EXPECT_NEAR(object->GetSizeY(), 1.0, 1e-6);
  EXPECT_NEAR(object->GetSizeZ(), 2.0 / 6.0, 1e-6);
  const std::vector<Point> vertices = Values(object.get(), Cmd::kVertex);
  // Four triangles give twelve vertices.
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
  // A diffuse colour is recorded only when it changes, so four faces give three records.
  ASSERT_EQ(diffuse.size(), 3u);
  EXPECT_EQ(diffuse[0].y, 0.0);
  EXPECT_NEAR(diffuse[1].x, 0.7, 1e-6);
  EXPECT_EQ(diffuse[2].x, 1.0);
}

TEST_F(CSceneModelImportTest, ThreeDsDummyParentRecordsItsChildOnly) {
  // The node fixture places the box under a dummy node.
  const std::string path = m_folder + "nodes.3ds";
  ThreeDsOptions options;
  options.nodes = true;
  ASSERT_TRUE(WriteThreeDs(path, options));
  Owned object = Import(path);
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  const std::vector<int> opcodes = Opcodes(object.get());
  // Only the box's node pushes a matrix; the dummy records nothing of its own.
  EXPECT_EQ(Count(opcodes, Cmd::kPushMatrix), 1);
  EXPECT_EQ(Count(opcodes, Cmd::kBeginTriangles), 4);
  ExpectInUnitBox(object.get());
}

TEST_F(CSceneModelImportTest, ThreeDsNormalsAreTheSameForEveryMode) {
  // The same file is imported with modes 0, 777 and 888, each into a fresh scene.
  const std::string path = m_folder + "box.3ds";
  ASSERT_TRUE(WriteThreeDs(path));
  std::vector<std::vector<Point>> normals;
  for (int mode : {0, 777, 888}) {
    // A fresh scene per mode, so no mode is served another's cached load.
    CScene scene;
    Owned object(scene.ImportFile(path.c_str(), mode));
    normals.push_back(Values(object.get(), Cmd::kNormal));
  }
  // 3DS normals are recorded as the file gives them for every mode; there are 16 in the fixture.
  ASSERT_EQ(normals[0].size(), 16u);
  for (size_t i = 0; i < normals[0].size(); ++i) {
    EXPECT_EQ(normals[1][i].x, normals[0][i].x);
    EXPECT_EQ(normals[2][i].z, normals[0][i].z);
  }
}

TEST_F(CSceneModelImportTest, ThreeDsFaceNamingAMissingPointIsRefused) {
  // A face naming a point index the mesh lacks.
  const std::string path = m_folder + "bad.3ds";
  ThreeDsOptions options;
  options.badPoint = true;
  ASSERT_TRUE(WriteThreeDs(path, options));
  const float scaleBefore = g_importScale;
  Owned object = Import(path);
  EXPECT_EQ(object->GetTypeCode(), 4);
  EXPECT_NE(m_scene->GetLastImportError().Find("point"), -1);
  // The scale is unchanged, so the refusal comes before the working values are set.
  EXPECT_EQ(g_importScale, scaleBefore);
  EXPECT_EQ(TemplateCount(), 0);
}

// ---- Copies ----

TEST_F(CSceneModelImportTest, CopyModelInstanceCopiesPrimitiveChildrenOnly) {
  // The model has three children of three types; only the cube and the cylinder are expected to be
  // copied.
  Owned model(m_scene->CreateObject(CQor3DTypeCode::kVertexSolid));
  CQor3DObject* cube = m_scene->CreateObject(CQor3DTypeCode::kCube);
  cube->SetSizeX(3.0f);
  cube->SetColor(0.0, 1.0, 0.0);
  cube->SetParentOffsetX(2.0);
  CQor3DObject* cylinder = m_scene->CreateObject(CQor3DTypeCode::kCylinder);
  cylinder->SetCylinderHeight(5.0);
  // A skew child is left out of the copy.
  CQor3DObject* other = m_scene->CreateObject(CQor3DTypeCode::kSkew);
  model->AddChild(cube);
  model->AddChild(cylinder);
  model->AddChild(other);
  model->RecordBeginTriangles();
  Owned instance(m_scene->CreateObject(CQor3DTypeCode::kVertexSolid));
  m_scene->CopyModelInstance(instance.get(), model.get());
  CQor3DObjectList* children = instance->GetChildren();
  // The copy keeps each child's size, colour and cylinder height, and copies the model's commands.
  ASSERT_EQ(children->GetSize(), 2.0);
  EXPECT_EQ(children->GetAt(0.0)->GetSizeX(), 3.0);
  EXPECT_EQ(children->GetAt(0.0)->GetColorG(), 1.0);
  EXPECT_EQ(children->GetAt(1.0)->GetCylinderHeight(), 5.0);
  EXPECT_EQ(Opcodes(instance.get()), std::vector<int>{Cmd::kBeginTriangles});
  // The copied children are deleted and detached, then the originals, so that neither list still
  // points at deleted objects when the model and the instance are destroyed.
  for (CQor3DObject* object : {children->GetAt(0.0), children->GetAt(1.0)}) delete object;
  children->DetachAll();
  for (CQor3DObject* object : {cube, cylinder, other}) delete object;
  model->GetChildren()->DetachAll();
}

TEST_F(CSceneModelImportTest, CopyAnimationObjectStartsInDefault) {
  // A nested animation model with one animation named Default.
  Owned model(m_scene->CreateObject(CQor3DTypeCode::kNestedAnimation));
  CQor3DAnimation* animation = m_scene->CreateAnimation();
  animation->SetName("Default");
  animation->SetBounds(2, 4, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0);
  model->AddAnimation(animation);
  Owned instance(m_scene->CreateObject(CQor3DTypeCode::kNestedAnimation));
  // The instance gets an animation object of its own, not the model's, with the same name.
  m_scene->CopyAnimationObject(instance.get(), model.get());
  ASSERT_EQ(instance->GetAnimations()->GetSize(), 1);
  EXPECT_NE(instance->GetAnimations()->GetAt(0), animation);
  EXPECT_EQ(instance->GetAnimations()->GetAt(0)->GetName(), CString("Default"));
  // The normalize scale on x comes out at 0.5 from the bounds the animation was given.
  EXPECT_DOUBLE_EQ(instance->GetNormalizeScaleX(), 0.5);
  // A zero extent keeps that axis as it is.
  EXPECT_DOUBLE_EQ(instance->GetNormalizeScaleZ(), 1.0);
}

}  // namespace
