#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <tuple>

#include "CObjFileExporter.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "FileSizeLimit.h"
#include "GLTestContext.h"
#include "ScratchFolder.h"

namespace {

typedef CQor3DGLCommand C;

class ObjExportTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    m_scene = std::make_unique<CScene>();
  }
  void TearDown() override {
    m_scene.reset();
    GLTest::TearDown();
  }

  // A group object in the scene at the position, with no commands yet.
  CQor3DObject* Add(float x, float y, float z) {
    CQor3DObject* object = m_scene->CreateObject(CQor3DTypeCode::kGroup);
    m_scene->AddObject(object, x, y, z, 0);
    object->ClearCommands();
    return object;
  }
  static void Cmd(CQor3DObject* object, int opcode, double a = 0, double b = 0, double c = 0, double d = 0) {
    object->GetCommands().Add(new CQor3DGLCommand(opcode, a, b, c, d));
  }
  // A triangle: begin, a normal (0, 0, 1) once, three vertices, end.
  static void Triangle(CQor3DObject* o, double x0, double y0, double x1, double y1, double x2, double y2) {
    Cmd(o, C::kBeginTriangles);
    Cmd(o, C::kNormal, 0, 0, 1);
    Cmd(o, C::kVertex, x0, y0, 0);
    Cmd(o, C::kVertex, x1, y1, 0);
    Cmd(o, C::kVertex, x2, y2, 0);
    Cmd(o, C::kEndTriangles);
  }
  std::unique_ptr<float[]> Export(const std::string& name = "model.obj") {
    return m_scene->ExportSelectionToObj(CString(m_folder / name));
  }
  std::string Obj() const { return ScratchFolder::Read(m_folder / "model.obj"); }
  std::string Mtl() const { return ScratchFolder::Read(m_folder / "model.mtl"); }
  std::string MtlLine() const { return "mtllib " + (m_folder / "model") + ".mtl\n"; }

  ScratchFolder m_folder;
  std::unique_ptr<CScene> m_scene;
};

constexpr const char* kZeroMaterial =
    "Ka 0.000000 0.000000 0.000000\n"
    "Kd 0.000000 0.000000 0.000000\n"
    "Ks 0.000000 0.000000 0.000000\n\n";

// Two faces coloured alike by diffuse and shininess: one material, one
// "usemtl" over both groups, the normal given once repeated at each corner,
// and the reset material left by the trailing shininess command.
TEST_F(ObjExportTest, TwoFacesOfOneColourShareOneMaterial) {
  CQor3DObject* o = Add(1, 2, 3);
  for (int face = 0; face < 2; ++face) {
    Cmd(o, C::kBothDiffuse, 0.5, 0.5, 0.5, 1);
    Cmd(o, C::kBothShininess, 10);
    if (face == 0)
      Triangle(o, 0, 0, 1, 0, 0, 1);
    else
      Triangle(o, 1, 0, 1, 1, 0, 1);
  }
  std::unique_ptr<float[]> box = Export();
  ASSERT_NE(box, nullptr) << m_scene->GetLastImportError().GetString();
  EXPECT_EQ(Mtl(), std::string("newmtl Material0\n"
                               "Ka 0.000000 0.000000 0.000000\n"
                               "Kd 0.500000 0.500000 0.500000\n"
                               "Ks 0.000000 0.000000 0.000000\n\n"
                               "newmtl Material1\n") +
                       kZeroMaterial);
  EXPECT_EQ(Obj(), MtlLine() +
                       "\ng Mesh0\n"
                       "v 1.000000 2.000000 3.000000\n"
                       "v 2.000000 2.000000 3.000000\n"
                       "v 1.000000 3.000000 3.000000\n"
                       "v 2.000000 3.000000 3.000000\n"
                       "vn 0.000000 0.000000 1.000000\n"
                       "\nusemtl Material0\n"
                       "\nf 1//1 2//1 3//1\n"
                       "\nf 2//1 4//1 3//1\n");
  const float expected[6] = {1, 2, 3, 2, 3, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]) << i;
}

// The command run of a model face, three times in two colours: each face its
// own group with its committed material and the texture "none"; equal
// materials share an entry. Vertices are scaled by the size, turned by the
// matrix and moved by the position; normals only turned.
TEST_F(ObjExportTest, ModelFacesArePlacedAndColouredOneGroupEach) {
  CQor3DObject* o = Add(10, 0, 5);
  o->SetSizeX(2.0f);
  const double quarterTurnZ[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  o->SetMatrix(quarterTurnZ);
  const double reds[3] = {1, 0, 1};
  for (double red : reds) {
    Cmd(o, C::kBothDiffuse, red, 0, 1 - red, 1);
    Cmd(o, C::kBothSpecular, 0.25, 0.25, 0.25, 1);
    Cmd(o, C::kBothAmbient, 0.125, 0.125, 0.125, 1);
    Cmd(o, C::kBothEmission, 0, 0, 0, 1);
    Cmd(o, C::kDisableTexture);
    Cmd(o, C::kBothShininess, 32);
    Cmd(o, C::kBeginPolygon);
    Cmd(o, C::kNormal, 1, 0, 0);
    Cmd(o, C::kVertex, 0, 0, 0);
    Cmd(o, C::kVertex, 1, 0, 0);
    Cmd(o, C::kVertex, 1, 1, 0);
    Cmd(o, C::kEndPolygon);
  }
  std::unique_ptr<float[]> box = Export();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Mtl(), std::string("newmtl Material0\n"
                               "Ka 0.125000 0.125000 0.125000\n"
                               "Kd 1.000000 0.000000 0.000000\n"
                               "Ks 0.250000 0.250000 0.250000\n\n"
                               "newmtl Material1\n"
                               "Ka 0.125000 0.125000 0.125000\n"
                               "Kd 0.000000 0.000000 1.000000\n"
                               "Ks 0.250000 0.250000 0.250000\n\n"
                               "newmtl Material2\n") +
                       kZeroMaterial);
  // (1, 0, 0) sized to (2, 0, 0), turned to (0, 2, 0), moved to (10, 2, 5).
  EXPECT_EQ(Obj(), MtlLine() +
                       "\ng Mesh0\n"
                       "v 10.000000 0.000000 5.000000\n"
                       "v 10.000000 2.000000 5.000000\n"
                       "v 9.000000 2.000000 5.000000\n"
                       "vn 0.000000 1.000000 0.000000\n"
                       "\nusemtl Material0\n"
                       "\nf 1//1 2//1 3//1\n"
                       "\nusemtl Material1\n"
                       "\nf 1//1 2//1 3//1\n"
                       "\nusemtl Material0\n"
                       "\nf 1//1 2//1 3//1\n");
  const float expected[6] = {9, 0, 5, 10, 2, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], expected[i]) << i;
}

// A bound texture names the material's map; texture coordinates and one
// normal per corner give "v/t/n"; -0 and 0 are one texture coordinate, kept
// as it came first. A
// bind whose id is not in the table leaves the name, and free slots are
// passed over.
TEST_F(ObjExportTest, TexturedFaceWritesMapAndFullCorners) {
  m_scene->GetTextureIds()->Add(nullptr);
  m_scene->GetTextureNames()->Add("free.bmp");
  m_scene->GetTexturePaths()->Add("");
  m_scene->GetTextureIds()->Add(new UINT(7));
  m_scene->GetTextureNames()->Add("wood.bmp");
  m_scene->GetTexturePaths()->Add("");
  CQor3DObject* o = Add(0, 0, 0);
  Cmd(o, C::kBothDiffuse, 1, 1, 1, 1);
  Cmd(o, C::kBindTexture, 7);
  Cmd(o, C::kBindTexture, 99);
  Cmd(o, C::kFrontColor, 1, 1, 1, 1);  // commits
  Cmd(o, C::kBeginTriangles);
  const double corners[3][4] = {{0, 0, -0.0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}};
  for (const auto& c : corners) {
    Cmd(o, C::kNormal, 0, 0, 1);
    Cmd(o, C::kTexCoord, c[2], c[3]);
    Cmd(o, C::kVertex, c[0], c[1], 0);
  }
  Cmd(o, C::kEndTriangles);
  Cmd(o, C::kBeginTriangles);
  Cmd(o, C::kTexCoord, 0, 0);
  Cmd(o, C::kVertex, 0, 0, 0);
  Cmd(o, C::kTexCoord, 1, 0);
  Cmd(o, C::kVertex, 1, 0, 0);
  Cmd(o, C::kTexCoord, 0, 1);
  Cmd(o, C::kVertex, 0, 1, 0);
  Cmd(o, C::kEndTriangles);
  Cmd(o, C::kFrontColor, 1, 1, 1, 1);  // last command: no commit
  ASSERT_NE(Export(), nullptr);
  EXPECT_EQ(Mtl(),
            "newmtl Material0\n"
            "Ka 0.000000 0.000000 0.000000\n"
            "Kd 1.000000 1.000000 1.000000\n"
            "Ks 0.000000 0.000000 0.000000\n"
            "map_Kd wood.bmp\n\n"
            "newmtl Material1\n"
            "Ka 0.000000 0.000000 0.000000\n"
            "Kd 1.000000 1.000000 1.000000\n"
            "Ks 0.000000 0.000000 0.000000\n"
            "map_Kd wood.bmp\n\n");
  EXPECT_EQ(Obj(), MtlLine() +
                       "\ng Mesh0\n"
                       "v 0.000000 0.000000 0.000000\n"
                       "v 1.000000 0.000000 0.000000\n"
                       "v 0.000000 1.000000 0.000000\n"
                       "vt -0.000000 0.000000\n"
                       "vt 1.000000 0.000000\n"
                       "vt 0.000000 1.000000\n"
                       "vn 0.000000 0.000000 1.000000\n"
                       "\nusemtl Material0\n"
                       "\nf 1/1/1 2/2/1 3/3/1\n"
                       "f 1/1 2/2 3/3\n");
}

// Every corner gets what the face has, the same form throughout: a single
// normal is repeated also beside texture coordinates, and lists that fall
// short of the corners are left out instead of naming entries that do not
// exist.
TEST_F(ObjExportTest, CornersNameOnlyWhatTheFaceHas) {
  struct Case {
    int normals;
    int texCoords;
    const char* line;
  };
  const Case cases[] = {
      {0, 0, "f 1 2 3 4\n"}, {1, 0, "f 1//1 2//1 3//1 4//1\n"}, {1, 4, "f 1/1/1 2/2/1 3/3/1 4/4/1\n"},
      {2, 0, "f 1 2 3 4\n"}, {0, 4, "f 1/1 2/2 3/3 4/4\n"},     {4, 2, "f 1//1 2//2 3//3 4//4\n"},
  };
  for (const Case& c : cases) {
    CQor3DObject* o = Add(0, 0, 0);
    Cmd(o, C::kBeginQuads);
    for (int k = 0; k < 4; ++k) {
      if (k < c.normals) Cmd(o, C::kNormal, k, 1, 0);
      if (k < c.texCoords) Cmd(o, C::kTexCoord, k, 0.5);
      Cmd(o, C::kVertex, k, k * k, 0);
    }
    Cmd(o, C::kEndQuads);
    ASSERT_NE(Export(), nullptr);
    const std::string obj = Obj();
    const size_t face = obj.find("\nf ");
    ASSERT_NE(face, std::string::npos) << obj;
    EXPECT_EQ(obj.substr(face + 1), c.line)
        << c.normals << " normals, " << c.texCoords << " texture coordinates";
    m_scene->DeleteObject(o);
  }
}

// No geometry still writes both files; the box stays at its start values.
TEST_F(ObjExportTest, NoFacesWritesBothFiles) {
  std::unique_ptr<float[]> box = Export();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Mtl(),
            "newmtl Material0\n"
            "Ka 0.000000 0.000000 0.000000\n"
            "Kd -1.000000 0.000000 0.000000\n"
            "Ks 0.000000 0.000000 0.000000\n\n");
  EXPECT_EQ(Obj(), MtlLine() + "\ng Mesh0\n\nusemtl Material0\n");
  const float largest = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(box[i], largest);
    EXPECT_EQ(box[i + 3], -largest);
  }
}

// The exporter on its own: an empty material list writes the default
// material, and only the first group without material names Material0.
TEST_F(ObjExportTest, ExporterDefaultMaterialAndGroupsWithoutMaterial) {
  CObjExportData data;
  data.m_vertices = {CVector4f(0, 0, 0, 1), CVector4f(1, 0, 0, 1), CVector4f(0, 1, 0, 1)};
  CExportFace face;
  face.m_vertexIndices = {0, 1, 2};
  const int materials[] = {-1, 0, -1, 0};
  for (int m : materials) {
    CExportFaceGroup group;
    group.m_materialIndex = m;
    group.m_faces.push_back(face);
    data.m_groups.push_back(group);
  }
  CObjFileExporter exporter;
  exporter.SetPath(CString(m_folder / "model.obj"));
  ASSERT_TRUE(exporter.Export(data));
  EXPECT_STREQ(exporter.GetBasePath(), (m_folder / "model").c_str());
  EXPECT_EQ(Mtl(),
            "newmtl Material0\n"
            "Ka 0.000000 0.000000 0.000000\n"
            "Kd 0.500000 0.500000 0.500000\n"
            "Ks 0.000000 0.000000 0.000000\n\n");
  EXPECT_EQ(Obj(), MtlLine() +
                       "\ng Mesh0\n"
                       "v 0.000000 0.000000 0.000000\n"
                       "v 1.000000 0.000000 0.000000\n"
                       "v 0.000000 1.000000 0.000000\n"
                       "\nusemtl Material0\n\nf 1 2 3\n"
                       "\nusemtl Material0\n\nf 1 2 3\n"
                       "\nf 1 2 3\n"
                       "\nf 1 2 3\n");
}

// An export that fails part way (here: no file may grow past 64 bytes)
// leaves the files that were there as they were, with no unfinished text
// beside them.
TEST_F(ObjExportTest, FailedExportKeepsTheOldFiles) {
  ScratchFolder::Write(m_folder / "model.mtl", "old mtl\n");
  ScratchFolder::Write(m_folder / "model.obj", "old obj\n");
  CObjExportData data;
  for (int i = 0; i < 20; ++i) data.m_vertices.push_back(CVector4f(i, 0, 0, 1));
  CObjFileExporter exporter;
  exporter.SetPath(CString(m_folder / "model.obj"));
  FileSizeLimit limit(64);
  ASSERT_TRUE(limit.Applied());
  const bool written = exporter.Export(data);
  limit.Lift();
  EXPECT_FALSE(written);
  EXPECT_NE(exporter.GetLastError().Find("model."), -1) << exporter.GetLastError().GetString();
  EXPECT_EQ(Mtl(), "old mtl\n");
  EXPECT_EQ(Obj(), "old obj\n");
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
    EXPECT_EQ(entry.path().filename().string()[0], 'm') << entry.path();
}

// A first group of faces before any material gets Material0 too.
TEST_F(ObjExportTest, FirstGroupWithoutMaterial) {
  CQor3DObject* o = Add(0, 0, 0);
  Triangle(o, 0, 0, 1, 0, 0, 1);
  Cmd(o, C::kBothDiffuse, 0, 1, 0, 1);
  Cmd(o, C::kBothShininess, 1);
  Triangle(o, 0, 0, 1, 0, 0, 1);
  ASSERT_NE(Export(), nullptr);
  EXPECT_NE(Obj().find("vn 0.000000 0.000000 1.000000\n"
                       "\nusemtl Material0\n\nf 1//1 2//1 3//1\n"
                       "\nusemtl Material0\n\nf 1//1 2//1 3//1\n"),
            std::string::npos)
      << Obj();
}

// With a selection only the selected objects count; without one every
// object. Children are never visited.
TEST_F(ObjExportTest, SelectionOrAllOwnCommandsOnly) {
  CQor3DObject* a = Add(1, 0, 0);
  CQor3DObject* b = Add(2, 0, 0);
  CQor3DObject* child = m_scene->CreateObject(CQor3DTypeCode::kGroup);
  child->ClearCommands();
  a->AddChild(child);
  Cmd(a, C::kBeginTriangles);
  Cmd(a, C::kVertex, 0, 0, 0);
  Cmd(a, C::kEndTriangles);
  Cmd(b, C::kBeginTriangles);
  Cmd(b, C::kVertex, 0, 0, 0);
  Cmd(b, C::kEndTriangles);
  Cmd(child, C::kBeginTriangles);
  Cmd(child, C::kVertex, 50, 50, 50);
  Cmd(child, C::kEndTriangles);

  m_scene->SelectObject(a);
  ASSERT_NE(Export(), nullptr);
  EXPECT_EQ(Obj(), MtlLine() + "\ng Mesh0\nv 1.000000 0.000000 0.000000\n\nusemtl Material0\n\nf 1\n");

  m_scene->DeselectAll();
  std::unique_ptr<float[]> box = Export();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Obj(), MtlLine() +
                       "\ng Mesh0\nv 1.000000 0.000000 0.000000\nv 2.000000 0.000000 0.000000\n"
                       "\nusemtl Material0\n\nf 1\nf 2\n");
  EXPECT_EQ(box[3], 2.0f);
}

// Only the file name's extension is cut: a dot in a folder name stays.
TEST_F(ObjExportTest, DottedFolderKeepsItsName) {
  std::filesystem::create_directory(m_folder / "out.old");
  Add(0, 0, 0);
  ASSERT_NE(Export("out.old/model.obj"), nullptr);
  const std::string obj = ScratchFolder::Read(m_folder / "out.old/model.obj");
  EXPECT_EQ(obj.substr(0, obj.find('\n') + 1), "mtllib " + (m_folder / "out.old/model") + ".mtl\n");
  EXPECT_TRUE(std::filesystem::exists(m_folder / "out.old/model.mtl"));
  EXPECT_FALSE(std::filesystem::exists(m_folder / "out.mtl"));
  EXPECT_FALSE(std::filesystem::exists(m_folder / "out.obj"));
}

// A file that cannot be created gives no box and says why.
TEST_F(ObjExportTest, UncreatableFileGivesNullAndTheReason) {
  Add(0, 0, 0);
  EXPECT_EQ(Export("missing/model.obj"), nullptr);
  EXPECT_NE(m_scene->GetLastImportError().Find("missing/model.mtl"), -1)
      << m_scene->GetLastImportError().GetString();

  std::filesystem::create_directory(m_folder / "model.obj");  // the OBJ cannot be a file
  EXPECT_EQ(Export(), nullptr);
  EXPECT_NE(m_scene->GetLastImportError().Find("model.obj"), -1);
}

// The numbers keep their dots under a locale whose decimal sign is a comma.
TEST_F(ObjExportTest, CommaLocaleStillWritesDots) {
  const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "de_DE"};
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const char* chosen = nullptr;
  for (const char* name : locales) {
    if (std::setlocale(LC_ALL, name)) {
      chosen = name;
      break;
    }
  }
  if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
  CQor3DObject* o = Add(1, 2, 3);
  Cmd(o, C::kBothDiffuse, 0.5, 0.5, 0.5, 1);
  Cmd(o, C::kBothShininess, 10);
  Triangle(o, 0, 0, 1, 0, 0, 1);
  const bool written = Export() != nullptr;
  std::setlocale(LC_ALL, before.c_str());
  ASSERT_TRUE(written);
  EXPECT_EQ(Obj(), MtlLine() +
                       "\ng Mesh0\n"
                       "v 1.000000 2.000000 3.000000\n"
                       "v 2.000000 2.000000 3.000000\n"
                       "v 1.000000 3.000000 3.000000\n"
                       "vn 0.000000 0.000000 1.000000\n"
                       "\nusemtl Material0\n"
                       "\nf 1//1 2//1 3//1\n");
  EXPECT_NE(Mtl().find("Kd 0.500000 0.500000 0.500000\n"), std::string::npos);
}

// Another reader of the format finds the positions that were written.
TEST_F(ObjExportTest, AssimpReadsBackThePositions) {
  CQor3DObject* o = Add(4, 1, 6);
  o->SetSizeY(3.0f);
  Cmd(o, C::kBothDiffuse, 0.5, 0.25, 1, 1);
  Cmd(o, C::kBothShininess, 4);
  Triangle(o, 0, 0, 1, 0, 0, 1);
  Triangle(o, 1, 0, 1, 1, 0, 1);
  ASSERT_NE(Export(), nullptr);
  Assimp::Importer importer;
  const aiScene* read = importer.ReadFile(m_folder / "model.obj", 0);
  ASSERT_NE(read, nullptr) << importer.GetErrorString();
  std::set<std::tuple<float, float, float>> positions;
  unsigned faces = 0;
  for (unsigned m = 0; m < read->mNumMeshes; ++m) {
    const aiMesh* mesh = read->mMeshes[m];
    faces += mesh->mNumFaces;
    for (unsigned v = 0; v < mesh->mNumVertices; ++v)
      positions.emplace(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
  }
  EXPECT_EQ(faces, 2u);
  const std::set<std::tuple<float, float, float>> expected = {{4, 1, 6}, {5, 1, 6}, {4, 4, 6}, {5, 4, 6}};
  EXPECT_EQ(positions, expected);
}

TEST(SceneColorTest, IsSameColorComparesExactly) {
  EXPECT_TRUE(CScene::IsSameColor(0.5f, 0, 1, 1, 0.5f, -0.0f, 1, 1));
  EXPECT_FALSE(CScene::IsSameColor(0.5f, 0, 1, 1, 0.5f, 0, 1, 0.999999f));
  const float nan = std::nanf("");
  EXPECT_FALSE(CScene::IsSameColor(nan, 0, 0, 0, nan, 0, 0, 0));
}

}  // namespace
