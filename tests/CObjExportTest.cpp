#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <opencv2/core.hpp>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <tuple>

#include "CObjFileExporter.h"
#include "CQor3DAnimation.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "FileSizeLimit.h"
#include "GLTestContext.h"
#include "ModelFileFixtures.h"
#include "PictureFiles.h"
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
  // The OBJ names its MTL by file name alone, so that the two can move.
  std::string MtlLine() const { return "mtllib model.mtl\n"; }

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
  Triangle(a, 0, 0, 1, 0, 0, 1);
  Triangle(b, 0, 0, 1, 0, 0, 1);
  Triangle(child, 50, 50, 51, 50, 50, 51);

  m_scene->SelectObject(a);
  ASSERT_NE(Export(), nullptr);
  EXPECT_EQ(Obj(), MtlLine() +
                       "\ng Mesh0\nv 1.000000 0.000000 0.000000\nv 2.000000 0.000000 0.000000\n"
                       "v 1.000000 1.000000 0.000000\nvn 0.000000 0.000000 1.000000\n"
                       "\nusemtl Material0\n\nf 1//1 2//1 3//1\n");

  m_scene->DeselectAll();
  std::unique_ptr<float[]> box = Export();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Obj(), MtlLine() +
                       "\ng Mesh0\nv 1.000000 0.000000 0.000000\nv 2.000000 0.000000 0.000000\n"
                       "v 1.000000 1.000000 0.000000\nv 3.000000 0.000000 0.000000\n"
                       "v 2.000000 1.000000 0.000000\nvn 0.000000 0.000000 1.000000\n"
                       "\nusemtl Material0\n\nf 1//1 2//1 3//1\nf 2//1 4//1 5//1\n");
  EXPECT_EQ(box[3], 3.0f);
}

// Only the file name's extension is cut: a dot in a folder name stays.
TEST_F(ObjExportTest, DottedFolderKeepsItsName) {
  std::filesystem::create_directory(m_folder / "out.old");
  Add(0, 0, 0);
  ASSERT_NE(Export("out.old/model.obj"), nullptr);
  const std::string obj = ScratchFolder::Read(m_folder / "out.old/model.obj");
  EXPECT_EQ(obj.substr(0, obj.find('\n') + 1), "mtllib model.mtl\n");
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

// The triangles the recorded primitives draw: a run of triangles one per
// three vertices, of quads two per four, a polygon one fewer than its
// corners past the second.
int RecordedTriangles(const CQor3DObject& object) {
  int triangles = 0, begun = -1, vertices = 0;
  for (const CQor3DGLCommand* command : object.ReadCommands()) {
    const int op = command->GetOpcode();
    if (op == C::kBeginTriangles || op == C::kBeginQuads || op == C::kBeginPolygon) {
      begun = op;
      vertices = 0;
    } else if (op == C::kVertex && begun >= 0) {
      ++vertices;
    } else if (op == C::kEndTriangles || op == C::kEndQuads || op == C::kEndPolygon) {
      if (begun == C::kBeginTriangles) triangles += vertices / 3;
      if (begun == C::kBeginQuads) triangles += vertices / 4 * 2;
      if (begun == C::kBeginPolygon && vertices >= 3) triangles += vertices - 2;
      begun = -1;
    }
  }
  return triangles;
}

// The triangles another reader finds in an OBJ file, its polygons cut into
// triangles; -1 when it cannot read the file.
int TrianglesAssimpReads(const std::string& path) {
  Assimp::Importer importer;
  const aiScene* read = importer.ReadFile(path, aiProcess_Triangulate);
  if (!read) return -1;
  int triangles = 0;
  for (unsigned m = 0; m < read->mNumMeshes; ++m)
    for (unsigned f = 0; f < read->mMeshes[m]->mNumFaces; ++f)
      if (read->mMeshes[m]->mFaces[f].mNumIndices == 3) ++triangles;
  return triangles;
}

// The most corners of a face line of an OBJ text.
size_t LargestFace(const std::string& obj) {
  size_t largest = 0, at = 0;
  while ((at = obj.find("\nf ", at)) != std::string::npos) {
    const size_t end = obj.find('\n', at + 1);
    const std::string line = obj.substr(at + 1, end - at - 1);
    largest = std::max(largest, static_cast<size_t>(std::count(line.begin(), line.end(), ' ')));
    at = end;
  }
  return largest;
}

// Each primitive's recorded triangles, quads and polygons become faces of
// their own: another reader finds exactly the triangles recorded (the
// pyramid's four sides are four triangles, not one face of twelve corners).
TEST_F(ObjExportTest, EveryPrimitiveReadsBackWithItsRecordedTriangles) {
  const std::pair<int, const char*> primitives[] = {
      {1, "pyramid"},  {2, "sphere"},     {3, "cylinder"},         {4, "cube"},
      {7, "skew box"}, {8, "skew box 2"}, {11, "filled cylinder"}, {25, "cone"}};
  int drawn = 0;
  for (const auto& [type, name] : primitives) {
    CScene scene;
    CQor3DObject* object = scene.CreateObject(type);
    ASSERT_NE(object, nullptr) << name;
    scene.AddObject(object, 1, 2, 3, 0);
    const int recorded = RecordedTriangles(*object);
    const std::string path = m_folder / (std::string("p") + std::to_string(type) + ".obj");
    ASSERT_NE(scene.ExportSelectionToObj(CString(path.c_str())), nullptr) << name;
    if (recorded == 0) continue;  // drawn by the GLU shapes alone, which are not recorded
    ++drawn;
    EXPECT_EQ(TrianglesAssimpReads(path), recorded) << name;
    EXPECT_LE(LargestFace(ScratchFolder::Read(path)), 4u) << name;
  }
  EXPECT_GE(drawn, 2) << "the pyramid and the cube record their faces";
}

// An imported model's faces read back as the triangles it recorded.
TEST_F(ObjExportTest, AnImportedModelReadsBackWithItsRecordedTriangles) {
  WriteText(m_folder / "cube.obj", CubeObj());
  WriteText(m_folder / "cube.mtl", WoodMtl());
  CQor3DObject* model = m_scene->ImportFile(CString((m_folder / "cube.obj").c_str()), 0);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  m_scene->AddObject(model, 0, 0, 0, 0);
  ASSERT_EQ(RecordedTriangles(*model), 12);
  ASSERT_NE(Export("out.obj"), nullptr);
  EXPECT_EQ(TrianglesAssimpReads(m_folder / "out.obj"), 12);
}

// A run of triangles given one normal before its first corner: every face
// of the run takes that normal, as the picture does; corners left over
// complete no face and a polygon of two corners is none.
TEST_F(ObjExportTest, ARunOfTrianglesIsOneFaceEach) {
  CQor3DObject* o = Add(0, 0, 0);
  Cmd(o, C::kBeginTriangles);
  Cmd(o, C::kNormal, 0, 0, 1);
  for (int k = 0; k < 7; ++k) Cmd(o, C::kVertex, k, k * k, 0);
  Cmd(o, C::kEndTriangles);
  Cmd(o, C::kBeginPolygon);
  Cmd(o, C::kVertex, 0, 0, 0);
  Cmd(o, C::kVertex, 1, 0, 0);
  Cmd(o, C::kEndPolygon);
  ASSERT_NE(Export(), nullptr);
  const std::string obj = Obj();
  EXPECT_EQ(obj.substr(obj.find("\nf ") + 1), "f 1//1 2//1 3//1\nf 4//1 5//1 6//1\n");
}

// A textured export names its MTL and its textures by file name, with a copy
// of each texture beside it: moved to another folder, with the texture's
// own file and the scene's temporary copy gone, the three files still show
// the texture when imported again.
TEST_F(ObjExportTest, TexturedExportMovedElsewhereStillFindsItsTexture) {
  std::filesystem::create_directories(m_folder / "src/maps");
  cv::Mat image(8, 8, CV_8UC3, cv::Scalar(0, 200, 0));
  ASSERT_TRUE(PictureFiles::Write(m_folder / "src/maps/wood.png", image));
  WriteText(m_folder / "src/cube.obj", CubeObj());
  WriteText(m_folder / "src/cube.mtl", "newmtl wood\nKd 1 1 1\nmap_Kd maps/wood.png\n");
  std::filesystem::create_directories(m_folder / "out");
  {
    CScene scene;
    CQor3DObject* model = scene.ImportFile(CString((m_folder / "src/cube.obj").c_str()), 0);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetTypeCode(), 16) << scene.GetLastImportError().GetString();
    scene.AddObject(model, 0, 0, 0, 0);
    ASSERT_NE(scene.ExportSelectionToObj(CString((m_folder / "out/model.obj").c_str())), nullptr)
        << scene.GetLastImportError().GetString();
  }
  std::filesystem::remove_all(m_folder / "src");
  const std::string obj = ScratchFolder::Read(m_folder / "out/model.obj");
  EXPECT_EQ(obj.substr(0, obj.find('\n') + 1), "mtllib model.mtl\n");
  EXPECT_NE(ScratchFolder::Read(m_folder / "out/model.mtl").find("map_Kd wood.png\n"), std::string::npos);
  std::filesystem::rename(m_folder / "out", m_folder / "moved");

  CScene again;
  CQor3DObject* read = again.ImportFile(CString((m_folder / "moved/model.obj").c_str()), 0);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetTypeCode(), 16) << again.GetLastImportError().GetString();
  std::unique_ptr<CQor3DObject> owned(read);
  int slot = -1;
  for (int i = 0; i < again.GetTextureNames()->GetSize(); ++i)
    if ((*again.GetTextureNames())[i] == "wood.png") slot = i;
  GLuint texture = 0;
  ASSERT_GE(slot, 0);
  EXPECT_TRUE(again.GetTextureGLName(slot, &texture));
  bool bound = false;
  for (const CQor3DGLCommand* command : read->ReadCommands())
    bound = bound || (command->GetOpcode() == C::kBindTexture && command->GetA() == texture);
  EXPECT_TRUE(bound) << "the moved export's faces are textured";
}

// Textures of one file name from two folders, or whose name clashes with
// another file already in the export's folder, get numbered copies; the
// folder's other file is left as it was, and a texture named by a path
// reaches no other folder.
TEST_F(ObjExportTest, TextureCopiesNeverClashOrOverwrite) {
  std::filesystem::create_directories(m_folder / "a");
  std::filesystem::create_directories(m_folder / "b");
  ScratchFolder::Write(m_folder / "a/wood.bmp", "first");
  ScratchFolder::Write(m_folder / "b/wood.bmp", "second");
  ScratchFolder::Write(m_folder / "Wood.bmp", "the user's own");
  const std::pair<const char*, const char*> textures[] = {
      {"a/wood.bmp", "a/wood.bmp"}, {"b/wood.bmp", "b/wood.bmp"}, {"../../x/model.obj", "a/wood.bmp"}};
  UINT id = 40;
  CQor3DObject* o = Add(0, 0, 0);
  for (const auto& [name, file] : textures) {
    m_scene->GetTextureIds()->Add(new UINT(id));
    m_scene->GetTextureNames()->Add(name);
    m_scene->GetTexturePaths()->Add(CString((m_folder / file).c_str()));
    Cmd(o, C::kBothDiffuse, 1, 1, 1, 1);
    Cmd(o, C::kBindTexture, id++);
    Cmd(o, C::kBothShininess, 1);
    Triangle(o, 0, 0, 1, 0, 0, 1);
  }
  ASSERT_NE(Export(), nullptr) << m_scene->GetLastImportError().GetString();
  const std::string mtl = Mtl();
  EXPECT_NE(mtl.find("map_Kd wood_2.bmp\n"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("map_Kd wood_3.bmp\n"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("map_Kd model_2.obj\n"), std::string::npos) << mtl;
  EXPECT_EQ(ScratchFolder::Read(m_folder / "wood_2.bmp"), "first");
  EXPECT_EQ(ScratchFolder::Read(m_folder / "wood_3.bmp"), "second");
  EXPECT_EQ(ScratchFolder::Read(m_folder / "model_2.obj"), "first");
  EXPECT_EQ(ScratchFolder::Read(m_folder / "Wood.bmp"), "the user's own");

  // A second export into the folder replaces its own copies, numbering
  // nothing further.
  ASSERT_NE(Export(), nullptr);
  EXPECT_EQ(Mtl(), mtl);
  EXPECT_FALSE(std::filesystem::exists(m_folder / "wood_4.bmp"));
}

// A model's pictures that share a file name, from folders of their own, and
// a TGA picture, exported from the document saved and opened again (where
// the table keeps the TGA picture as "temp_<n>.bmp"): each picture gets a
// copy of its own, under a name whose extension says its format.
TEST_F(ObjExportTest, ReopenedPicturesKeepTheirOwnBytesAndAFittingExtension) {
  std::filesystem::create_directories(m_folder / "a");
  std::filesystem::create_directories(m_folder / "b");
  const cv::Mat red(4, 4, CV_8UC3, cv::Scalar(0, 0, 200));
  const cv::Mat green(4, 4, CV_8UC3, cv::Scalar(0, 200, 0));
  ASSERT_TRUE(PictureFiles::Write(m_folder / "a/tex.png", red));
  ASSERT_TRUE(PictureFiles::Write(m_folder / "b/tex.png", green));
  // An uncompressed 2 x 2 TGA of one colour.
  std::string tga("\0\0\x02\0\0\0\0\0\0\0\0\0\x02\0\x02\0\x18\0", 18);
  for (int i = 0; i < 4; ++i) tga += "\x10\x20\x30";
  ScratchFolder::Write(m_folder / "a/wall.tga", tga);
  for (const char* folder : {"a", "b"}) {
    WriteText(m_folder / (std::string(folder) + "/cube.obj"), CubeObj());
    WriteText(m_folder / (std::string(folder) + "/cube.mtl"), "newmtl wood\nKd 1 1 1\nmap_Kd tex.png\n");
  }
  WriteText(m_folder / "a/wall.obj", CubeObj("wall.mtl"));
  WriteText(m_folder / "a/wall.mtl", "newmtl wood\nKd 1 1 1\nmap_Kd wall.tga\n");

  const std::string document = m_folder / "models.3DQorAnimation";
  {
    CScene scene;
    CQor3DAnimationArray animations;
    CQor3DAnimation* animation = scene.CreateAnimation();
    animations.Add(animation);
    for (const char* model : {"a/cube.obj", "b/cube.obj", "a/wall.obj"}) {
      CQor3DObject* object = scene.ImportFile(CString((m_folder / model).c_str()), 0);
      ASSERT_NE(object, nullptr);
      ASSERT_EQ(object->GetTypeCode(), 16) << scene.GetLastImportError().GetString();
      scene.AddObject(object, 0, 0, 0, 0);
      animation->AddObject(object);
    }
    EXPECT_EQ(scene.GetTextureIds()->GetSize(), 3);
    // Before saving, the two of one name are told apart too.
    ASSERT_NE(scene.ExportSelectionToObj(CString((m_folder / "before.obj").c_str())), nullptr);
    EXPECT_NE(ScratchFolder::Read(m_folder / "before.mtl").find("map_Kd tex_2.png\n"), std::string::npos);
    scene.WriteContentToFile(document.c_str(), &animations);
    delete animation;
  }
  CScene scene;
  CQor3DAnimationArray animations;
  scene.ReadContent(document.c_str(), &animations);
  for (int i = 0; i < animations.GetSize(); ++i) delete animations[i];
  ASSERT_EQ(scene.GetObjectList()->GetSize(), 3.0);
  std::filesystem::create_directories(m_folder / "out");
  ASSERT_NE(scene.ExportSelectionToObj(CString((m_folder / "out/model.obj").c_str())), nullptr)
      << scene.GetLastImportError().GetString();
  const std::string mtl = ScratchFolder::Read(m_folder / "out/model.mtl");
  std::set<std::string> copies;
  for (size_t at = mtl.find("map_Kd "); at != std::string::npos; at = mtl.find("map_Kd ", at + 1))
    copies.insert(mtl.substr(at + 7, mtl.find('\n', at) - at - 7));
  ASSERT_EQ(copies.size(), 3u) << mtl;
  std::multiset<std::string> kinds;
  for (const std::string& copy : copies) {
    const std::string bytes = ScratchFolder::Read(m_folder / ("out/" + copy));
    if (copy.size() > 4 && copy.substr(copy.size() - 4) == ".tga") {
      EXPECT_EQ(bytes, tga) << copy;
      kinds.insert("tga");
      continue;
    }
    ASSERT_EQ(copy.substr(copy.size() - 4), ".png") << copy;
    const cv::Mat read = PictureFiles::ReadColor(m_folder / ("out/" + copy));
    ASSERT_FALSE(read.empty()) << copy;
    kinds.insert(read.at<cv::Vec3b>(0, 0)[2] == 200 ? "red" : "green");
  }
  EXPECT_EQ(kinds, (std::multiset<std::string>{"green", "red", "tga"})) << mtl;
}

TEST(SceneColorTest, IsSameColorComparesExactly) {
  EXPECT_TRUE(CScene::IsSameColor(0.5f, 0, 1, 1, 0.5f, -0.0f, 1, 1));
  EXPECT_FALSE(CScene::IsSameColor(0.5f, 0, 1, 1, 0.5f, 0, 1, 0.999999f));
  const float nan = std::nanf("");
  EXPECT_FALSE(CScene::IsSameColor(nan, 0, 0, 0, nan, 0, 0, 0));
}

}  // namespace
