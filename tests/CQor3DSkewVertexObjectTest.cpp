#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CArchiveException.h"
#include "CException.h"
#include "CQor3DQuadPolygon.h"
#include "CQor3DSkewVertexObject.h"
#include "CQor3DSkewVertexObjectExt.h"
#include "CQor3DTrianglePolygon.h"
#include "CQor3DVertex.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "GLTestContext.h"
#include "PictureFiles.h"
#include "TextureProbe.h"

namespace fs = std::filesystem;

namespace {

using Bytes = ArchiveBytes::Bytes;

CQor3DVertex Vertex(double x, double y, double z, double u = 0.0, double v = 0.0) {
  CQor3DVertex vertex;
  vertex.SetPosition(x, y, z);
  vertex.SetTexCoord(u, v);
  return vertex;
}

// The base record of a new object named "S" (red, repeat 1) as a file of
// that version writes it.
ArchiveBytes BaseRecord(int version) {
  ArchiveBytes bytes;
  bytes.String("S").Doubles({1.0, 0.0, 0.0}).Int(1);
  if (version < 7) bytes.Int(-1);
  if (version > 12) bytes.Int(-1);
  return bytes;
}

// One command record of versions 5 to 7: opcode and four doubles; the
// back-references carry their index first, and 50 nothing after it.
ArchiveBytes& OldCommand(ArchiveBytes& bytes, int opcode, double a, double b = 0, double c = 0,
                         double d = 0) {
  bytes.Int(opcode);
  if (opcode == 50 || opcode == 100) bytes.Int(static_cast<int>(a));
  if (opcode != 50) bytes.Doubles({a, b, c, d});
  return bytes;
}

struct Command {
  int opcode;
  double a, b, c, d;
};

std::vector<Command> Commands(CQor3DObject& o) {
  std::vector<Command> out;
  for (const CQor3DGLCommand* c : o.GetCommands())
    out.push_back({c->GetOpcode(), c->GetA(), c->GetB(), c->GetC(), c->GetD()});
  return out;
}

void ExpectCommands(CQor3DObject& o, const std::vector<Command>& expected) {
  const std::vector<Command> got = Commands(o);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].opcode, expected[i].opcode);
    EXPECT_DOUBLE_EQ(got[i].a, expected[i].a);
    EXPECT_DOUBLE_EQ(got[i].b, expected[i].b);
    EXPECT_DOUBLE_EQ(got[i].c, expected[i].c);
    EXPECT_DOUBLE_EQ(got[i].d, expected[i].d);
  }
}

// Front view of [-1, 1] x [-1, 1], lighting and depth test off, black.
void ClearView() { ClearToFrontView(-1, 1, -1, 1); }

const Rgba kBlack{0, 0, 0, 0};

// Draws a display list into a cleared view and counts the lit pixels.
// What the object's own geometry draws: its list and its recorded runs.
int PixelsOfGeometry(CQor3DObject& object) {
  ClearView();
  object.DrawGeometry();
  glFinish();
  return CountPixelsNot(kBlack);
}

// A white square over most of the view, as a type-16 record of version 13.
ArchiveBytes SquareRecord() {
  ArchiveBytes bytes = BaseRecord(13);
  bytes.Int(7);
  bytes.Int(4).Doubles({1, 1, 1});
  bytes.Int(8);
  bytes.Int(34).Doubles({-0.5, -0.5, 0}).Int(34).Doubles({0.5, -0.5, 0});
  bytes.Int(34).Doubles({0.5, 0.5, 0}).Int(34).Doubles({-0.5, 0.5, 0});
  bytes.Int(9);
  return bytes;
}

class CQor3DSkewVertexObjectTest : public GLTest {
 protected:
  void TearDown() override {
    for (const std::string& path : m_files) fs::remove(path);
    GLTest::TearDown();
  }

  // A small BMP in the temporary folder, loaded into the scene's table.
  int LoadBitmap(const std::string& name, std::string* path = nullptr) {
    const std::string file = std::string(CTempFolder::Path().GetString()) + name;
    EXPECT_TRUE(PictureFiles::Write(file, cv::Mat(4, 4, CV_8UC3, cv::Scalar(10, 20, 30))));
    m_files.push_back(file);
    if (path) *path = file;
    return m_scene.LoadTextureFile(file.c_str(), name.c_str());
  }

  GLuint GLName(int index) {
    GLuint name = 0;
    EXPECT_TRUE(m_scene.GetTextureGLName(index, &name));
    return name;
  }

  CScene m_scene{CTempFolder::Path()};
  std::vector<std::string> m_files;
};

TEST(CQor3DVertexTest, RecordsStartAsZerosAndCopyWhatTheirConstructorsSay) {
  const CQor3DVertex fresh;
  for (double value : {fresh.GetX(), fresh.GetU(), fresh.GetNormalZ(), fresh.GetColorB()})
    EXPECT_EQ(value, 0.0);

  CQor3DVertex full = Vertex(1, 2, 3, 0.25, 0.75);
  full.SetNormal(0, 0, 1);
  full.SetColor(0.5, 0.6, 0.7);
  CQor3DVertex other;
  other.SetAll(7, 8, 9, 1, 0, 0, 0.1, 0.2, 0.3);
  EXPECT_EQ(other.GetU(), 0.0);

  // Four vertices: positions and texture coordinates of the corners only.
  CQor3DTrianglePolygon four(full, full, full, Vertex(4, 5, 6));
  EXPECT_EQ(four.GetVertex1().GetY(), 2.0);
  EXPECT_EQ(four.GetVertex2().GetV(), 0.75);
  EXPECT_EQ(four.GetVertex0().GetNormalZ(), 0.0);
  EXPECT_EQ(four.GetVertex0().GetColorR(), 0.0);
  EXPECT_EQ(four.GetVertex3().GetZ(), 6.0);
  // Three vertices: complete copies.
  CQor3DTrianglePolygon three(full, other, full);
  EXPECT_EQ(three.GetVertex0().GetColorG(), 0.6);
  EXPECT_EQ(three.GetVertex1().GetNormalX(), 1.0);
  three.Clear();
  EXPECT_EQ(three.GetVertex1().GetX(), 0.0);
  EXPECT_EQ(three.GetVertex1().GetNormalX(), 0.0);

  CQor3DQuadPolygon quad(full, full, full, full, Vertex(0, 1, 0));
  EXPECT_EQ(quad.GetVertex3().GetZ(), 3.0);
  EXPECT_EQ(quad.GetVertex3().GetU(), 0.0);
  EXPECT_EQ(quad.GetNormalVertex().GetY(), 1.0);
}

TEST_F(CQor3DSkewVertexObjectTest, ExtendedSolidDrawsTrianglesAsZeroTwoOneAndOneNormalPerQuad) {
  CQor3DSkewVertexObjectExt solid;
  // Counter-clockwise A, B, C: drawn as A, C, B it turns its back.
  CQor3DTrianglePolygon* triangle =
      new CQor3DTrianglePolygon(Vertex(-0.5, -0.5, 0), Vertex(0.5, -0.5, 0), Vertex(0, 0.5, 0));
  for (CQor3DVertex* v : {&triangle->GetVertex0(), &triangle->GetVertex1(), &triangle->GetVertex2()})
    v->SetColor(0, 1, 0);
  solid.AddTrianglePolygon(triangle);
  solid.AddQuadPolygon(new CQor3DQuadPolygon(Vertex(5, 5, 0), Vertex(6, 5, 0), Vertex(6, 6, 0),
                                             Vertex(5, 6, 0), Vertex(0.0, 0.6, 0.8)));
  ASSERT_EQ(solid.GetTrianglePolygons()->GetSize(), 1);

  // Called on its own, the builder makes the polygons the geometry drawn.
  solid.BuildGeometry();
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  ClearView();
  glEnable(GL_CULL_FACE);
  solid.DrawGeometry();
  glFinish();
  EXPECT_EQ(CountPixelsNot(kBlack), 0);
  ClearView();
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  solid.DrawGeometry();
  glFinish();
  EXPECT_EQ(ReadPixel(128, 100), (Rgba{0, 255, 0, 255}));
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  // Inside a list being compiled nothing of them goes into the list; drawn,
  // they leave the quad's fifth vertex the current normal, as their calls
  // did.
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE_AND_EXECUTE);
  solid.BuildGeometry();
  glEndList();
  ClearView();
  glCallList(list);
  glFinish();
  EXPECT_EQ(CountPixelsNot(kBlack), 0);
  solid.DrawGeometry();
  glFinish();
  EXPECT_GT(CountPixelsNot(kBlack), 1000);
  GLfloat normal[4];
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  EXPECT_FLOAT_EQ(normal[1], 0.6f);
  EXPECT_FLOAT_EQ(normal[2], 0.8f);
  glDeleteLists(list, 1);

  // Without polygons the builder leaves the compiled geometry alone.
  CQor3DSkewVertexObjectExt imported;
  ArchiveBytes::Read(SquareRecord(), [&](CArchive& ar) { imported.Load(13, ar, &m_scene); });
  imported.BuildGeometry();
  EXPECT_GT(PixelsOfGeometry(imported), 10000);
}

// The pixel of a point of the front view of [-1, 1] x [-1, 1].
Rgba PixelAt(double x, double y) {
  return ReadPixel(static_cast<int>((x + 1.0) * GLTestContext::kWidth / 2),
                   static_cast<int>((y + 1.0) * GLTestContext::kHeight / 2));
}

// A colour that is mostly the one channel (0 red, 1 green, 2 blue).
::testing::AssertionResult Mostly(const Rgba& pixel, int channel) {
  const int values[3] = {pixel.r, pixel.g, pixel.b};
  for (int i = 0; i < 3; ++i)
    if ((i == channel) != (values[i] > 150) || (i != channel && values[i] >= 60))
      return ::testing::AssertionFailure() << "channel " << i << " is " << values[i];
  return ::testing::AssertionSuccess();
}

// A solid with one triangle in the left half of the view (red, green and
// blue corners, the first lit from the front, the others not) and two quads
// in the right half: the lower faces the front, the upper the back; both
// carry the four corners of the texture.
void AddPolygonsOfEveryKind(CQor3DSkewVertexObjectExt& solid) {
  CQor3DVertex a = Vertex(-0.9, -0.9, 0), b = Vertex(-0.1, -0.9, 0), c = Vertex(-0.5, -0.1, 0);
  a.SetColor(1, 0, 0);
  b.SetColor(0, 1, 0);
  c.SetColor(0, 0, 1);
  a.SetNormal(0, 0, 1);
  b.SetNormal(1, 0, 0);
  c.SetNormal(0, 0, -1);
  solid.AddTrianglePolygon(new CQor3DTrianglePolygon(a, b, c));
  for (const double bottom : {-0.9, 0.1}) {
    const double top = bottom + 0.8;
    // The record takes the corners' positions only.
    CQor3DQuadPolygon* quad =
        new CQor3DQuadPolygon(Vertex(0.1, bottom, 0), Vertex(0.9, bottom, 0), Vertex(0.9, top, 0),
                              Vertex(0.1, top, 0), Vertex(0, 0, bottom < 0 ? 1 : -1));
    quad->GetVertex1().SetTexCoord(1, 0);
    quad->GetVertex2().SetTexCoord(1, 1);
    quad->GetVertex3().SetTexCoord(0, 1);
    solid.AddQuadPolygon(quad);
  }
}

// Builds the solid of AddPolygonsOfEveryKind and draws it: colours per
// corner; the quads take the colour the triangle left, that of its second
// corner, drawn last.
void BuildAndExpectTheColours(CQor3DSkewVertexObjectExt& solid) {
  solid.BuildGeometry();
  ClearView();
  solid.DrawGeometry();
  glFinish();
  EXPECT_TRUE(Mostly(PixelAt(-0.8, -0.85), 0));
  EXPECT_TRUE(Mostly(PixelAt(-0.2, -0.85), 1));
  EXPECT_TRUE(Mostly(PixelAt(-0.5, -0.2), 2));
  EXPECT_EQ(PixelAt(0.5, -0.5), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(0.5, 0.5), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(0.5, 0.0), kBlack);
}

TEST_F(CQor3DSkewVertexObjectTest, ExtendedSolidShowsItsPolygonsColoursNormalsAndTextureCoordinates) {
  CQor3DSkewVertexObjectExt solid;
  AddPolygonsOfEveryKind(solid);
  BuildAndExpectTheColours(solid);

  // The texture coordinates of the quads' corners.
  const Rgba kTexels[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  ClearView();
  glEnable(GL_TEXTURE_2D);
  solid.DrawGeometry();
  glDisable(GL_TEXTURE_2D);
  glFinish();
  for (const double bottom : {-0.9, 0.1}) {
    EXPECT_EQ(PixelAt(0.3, bottom + 0.2), kTexels[0]);
    EXPECT_EQ(PixelAt(0.7, bottom + 0.2), kTexels[1]);
    EXPECT_EQ(PixelAt(0.3, bottom + 0.6), kTexels[2]);
    EXPECT_EQ(PixelAt(0.7, bottom + 0.6), kTexels[3]);
  }
  glDeleteTextures(1, &texture);

  // Normals: a light straight from the front lights what faces it.
  ClearView();
  const GLfloat kFront[4] = {0, 0, 1, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, kFront);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  solid.DrawGeometry();
  glDisable(GL_LIGHTING);
  glFinish();
  EXPECT_GT(PixelAt(-0.8, -0.85).r, 150);
  EXPECT_LT(PixelAt(-0.5, -0.2).r, 60);
  EXPECT_GT(PixelAt(0.5, -0.5).r, 150);
  EXPECT_LT(PixelAt(0.5, 0.5).r, 60);
}

TEST_F(CQor3DSkewVertexObjectTest, ExtendedSolidsPolygonsReachNoDisplayList) {
  // A model's square, recorded: the polygons take its place.
  CQor3DSkewVertexObjectExt solid;
  ArchiveBytes::Read(SquareRecord(), [&](CArchive& ar) { solid.Load(13, ar, &m_scene); });
  ASSERT_GT(PixelsOfGeometry(solid), 10000);
  EXPECT_EQ(PixelAt(0, 0), (Rgba{255, 255, 255, 255}));
  AddPolygonsOfEveryKind(solid);
  solid.BuildGeometry();
  EXPECT_GT(PixelsOfGeometry(solid), 10000);
  EXPECT_EQ(PixelAt(0, 0), kBlack);
  EXPECT_EQ(PixelAt(0.5, -0.5), (Rgba{0, 255, 0, 255}));

  // The geometry list is there and draws nothing.
  const GLuint geometry = solid.GetGeometryDisplayList();
  ASSERT_NE(geometry, 0u);
  EXPECT_TRUE(glIsList(geometry));
  ClearView();
  glCallList(geometry);
  glFinish();
  EXPECT_EQ(CountPixelsNot(kBlack), 0);

  // Neither does a list compiled around the builder, nor the object's own
  // lists compiled when it is drawn in a scene.
  const GLuint around = glGenLists(1);
  glNewList(around, GL_COMPILE);
  solid.BuildGeometry();
  glEndList();
  solid.MarkGeometryDirty();
  ClearView();
  solid.Draw();
  glFinish();
  EXPECT_GT(CountPixelsNot(kBlack), 1000);
  ClearView();
  glCallList(around);
  glCallList(solid.GetGeometryDisplayList());
  glFinish();
  EXPECT_EQ(CountPixelsNot(kBlack), 0);
  glDeleteLists(around, 1);
}

TEST_F(CQor3DSkewVertexObjectTest, ExtendedSolidDrawsTheFinitePolygonsBesideNonFiniteOnes) {
  CQor3DSkewVertexObjectExt solid;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double huge = 1e300;  // beyond a float
  CQor3DVertex odd = Vertex(nan, inf, -inf, nan, inf);
  odd.SetNormal(nan, huge, -inf);
  odd.SetColor(inf, nan, huge);
  solid.AddTrianglePolygon(new CQor3DTrianglePolygon(odd, Vertex(0, 0, 0), Vertex(huge, -huge, nan)));
  solid.AddQuadPolygon(new CQor3DQuadPolygon(odd, odd, Vertex(0, 0, 0), odd, odd));
  AddPolygonsOfEveryKind(solid);
  BuildAndExpectTheColours(solid);
}

TEST_F(CQor3DSkewVertexObjectTest, DrawingKeepsTheCompiledGeometryAndShowsATemplatesList) {
  for (int code : {9, 16}) {
    SCOPED_TRACE(code);
    CQor3DObject* solid = code == 9 ? static_cast<CQor3DObject*>(new CQor3DSkewVertexObject)
                                    : static_cast<CQor3DObject*>(new CQor3DSkewVertexObjectExt);
    EXPECT_EQ(solid->GetTypeCode(), code);
    ArchiveBytes::Read(SquareRecord(), [&](CArchive& ar) { solid->Load(13, ar, &m_scene); });
    solid->SetSizeX(2);
    solid->SetSizeY(2);
    solid->MarkGeometryDirty();
    ClearView();
    solid->Draw();  // rebuilds the lists, which keeps the geometry
    glFinish();
    EXPECT_GT(CountPixelsNot(kBlack), 60000);
    EXPECT_EQ(ReadPixel(128, 128), (Rgba{255, 255, 255, 255}));

    // An instance draws the template's list.
    CQor3DSkewVertexObjectExt empty;
    solid->SetAlternateDisplayList(empty.GetGeometryDisplayList());
    solid->SetOwnGeometry(FALSE);
    ClearView();
    solid->Draw();
    glFinish();
    EXPECT_EQ(CountPixelsNot(kBlack), 0);
    delete solid;
  }
}

TEST_F(CQor3DSkewVertexObjectTest, OldBackReferencesCopyEarlierDistinctCommands) {
  struct Case {
    const char* name;
    std::vector<Command> stored;
    std::vector<Command> loaded;
  };
  const Command x{34, 1, 2, 3, 0}, y{4, 0.5, 0.25, 0.125, 0};
  const std::vector<Case> cases = {
      {"vertex then a copy of it", {x, {50, 0, 0, 0, 0}}, {x, x}},
      // Resolved copies are not counted: index 1 is Y, not the copy of X.
      {"X, ref 0, Y, ref 1", {x, {50, 0, 0, 0, 0}, y, {100, 1, 0, 0, 0}}, {x, x, y, y}},
  };
  for (const Case& c : cases) {
    for (int version : {5, 6, 7}) {
      SCOPED_TRACE(std::string(c.name) + " in version " + std::to_string(version));
      ArchiveBytes bytes = BaseRecord(version);
      bytes.Int(static_cast<int>(c.stored.size()));
      for (const Command& command : c.stored)
        OldCommand(bytes, command.opcode, command.a, command.b, command.c, command.d);
      bytes.Int(0x5EC0);
      CQor3DSkewVertexObjectExt solid;
      EXPECT_EQ(ArchiveBytes::Read(bytes, [&](CArchive& ar) { solid.Load(version, ar, &m_scene); }), 4u);
      ExpectCommands(solid, c.loaded);
    }
  }

  // The proportional solid keeps them as commands without effect.
  ArchiveBytes bytes = BaseRecord(6);
  bytes.Int(2);
  OldCommand(bytes, 34, 1, 2, 3);
  OldCommand(bytes, 50, 0);
  CQor3DSkewVertexObject proportional;
  EXPECT_EQ(ArchiveBytes::Read(bytes, [&](CArchive& ar) { proportional.Load(6, ar, &m_scene); }), 0u);
  ExpectCommands(proportional, {x, {50, 0, 0, 0, 0}});
}

TEST_F(CQor3DSkewVertexObjectTest, AFailedReadLeavesAnEmptySolidAndReachesTheCaller) {
  ArchiveBytes forward = BaseRecord(6);
  forward.Int(2);
  OldCommand(forward, 34, 1, 2, 3);
  OldCommand(forward, 100, 1);  // names a command not read yet
  ArchiveBytes negative = BaseRecord(6);
  negative.Int(1);
  OldCommand(negative, 50, -1);
  const Bytes negativeCount = ArchiveBytes().Raw(BaseRecord(13)).Int(-1);
  Bytes truncated = SquareRecord();
  truncated.resize(truncated.size() - 10);

  struct Case {
    const char* name;
    Bytes bytes;
    int version;
    int cause;
  };
  const std::vector<Case> cases = {{"forward reference", forward, 6, CArchiveException::badIndex},
                                   {"negative reference", negative, 6, CArchiveException::badIndex},
                                   {"negative count", negativeCount, 13, CArchiveException::badIndex},
                                   {"end of file mid-record", truncated, 13, CArchiveException::endOfFile}};
  for (const Case& c : cases) {
    for (int code : {9, 16}) {
      SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(code));
      CQor3DSkewVertexObject proportional;
      CQor3DSkewVertexObjectExt plain;
      CQor3DObject& solid = code == 9 ? static_cast<CQor3DObject&>(proportional) : plain;
      // A solid that held a square before.
      ArchiveBytes::Read(SquareRecord(), [&](CArchive& ar) { solid.Load(13, ar, &m_scene); });
      ASSERT_GT(PixelsOfGeometry(solid), 10000);
      if (code == 9 && c.version == 6) continue;  // no back-references there
      int cause = -1;
      try {
        ArchiveBytes::Read(c.bytes, [&](CArchive& ar) { solid.Load(c.version, ar, &m_scene); });
      } catch (const CArchiveException& e) {
        cause = e.m_cause;
      }
      EXPECT_EQ(cause, c.cause);
      GLint compiling = -1;
      glGetIntegerv(GL_LIST_INDEX, &compiling);
      EXPECT_EQ(compiling, 0);
      EXPECT_TRUE(solid.GetCommands().IsEmpty());
      EXPECT_EQ(PixelsOfGeometry(solid), 0);
    }
  }
}

// Any one byte of a record damaged (a count, an opcode, a back-reference or
// a value): the solid reads, or the read fails with the archive's own errors;
// either way no list is left open, and with the sanitizers nothing reads or
// leaks memory it should not.
TEST_F(CQor3DSkewVertexObjectTest, ADamagedByteReadsOrFailsCleanly) {
  ArchiveBytes withReferences = BaseRecord(6);
  withReferences.Int(5);
  OldCommand(withReferences, 8, 0);
  OldCommand(withReferences, 34, -0.5, -0.5, 0);
  OldCommand(withReferences, 50, 1);
  OldCommand(withReferences, 100, 0);
  OldCommand(withReferences, 9, 0);
  struct Case {
    int version;
    Bytes bytes;
  };
  for (const Case& c : {Case{13, SquareRecord().Get()}, Case{6, withReferences.Get()}}) {
    for (size_t at = 0; at < c.bytes.size(); ++at) {
      for (unsigned char value : {0x00, 0x7F, 0x80, 0xFF}) {
        Bytes damaged = c.bytes;
        damaged[at] = value;
        CQor3DSkewVertexObjectExt solid;
        try {
          ArchiveBytes::Read(damaged, [&](CArchive& ar) { solid.Load(c.version, ar, &m_scene); });
        } catch (const CException&) {
        } catch (...) {
          ADD_FAILURE() << "version " << c.version << ", byte " << at << " set to " << int(value);
        }
        GLint compiling = -1;
        glGetIntegerv(GL_LIST_INDEX, &compiling);
        ASSERT_EQ(compiling, 0) << "version " << c.version << ", byte " << at << " set to " << int(value);
      }
    }
  }
  while (glGetError() != GL_NO_ERROR) {
  }
}

TEST_F(CQor3DSkewVertexObjectTest, ProportionalRecordFollowsEachBindWithTheTexturesFile) {
  std::string path;
  ASSERT_EQ(LoadBitmap("solid-texture.bmp", &path), 0);
  std::ifstream in(path, std::ios::binary);
  const Bytes image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(image.empty());

  CQor3DSkewVertexObject solid;
  solid.SetName("S");
  solid.RecordBindTexture(GLName(0));
  solid.RecordBindTexture(GLName(0) + 1000.0);  // a name the table does not have
  const Bytes written = ArchiveBytes::Written([&](CArchive& ar) { solid.Save(7, ar, &m_scene); });
  const Bytes expected = ArchiveBytes()
                             .Raw(BaseRecord(13))
                             .Int(2)
                             .Int(16)
                             .Double(GLName(0))
                             .String("bmp")
                             .Uint(static_cast<uint32_t>(image.size()))
                             .Raw(image)
                             .Int(16)
                             .Double(GLName(0) + 1000.0)
                             .String("")
                             .Uint(0);
  EXPECT_EQ(written, expected);

  // Reading into another scene extracts the file into a new texture and
  // binds its name; the bind without a file keeps the name it was saved with.
  CScene other(CTempFolder::Path());
  CQor3DSkewVertexObject loaded;
  EXPECT_EQ(ArchiveBytes::Read(written, [&](CArchive& ar) { loaded.Load(13, ar, &other); }), 0u);
  ASSERT_EQ(other.GetTextureIds()->GetSize(), 1);
  GLuint extracted = 0;
  ASSERT_TRUE(other.GetTextureGLName(0, &extracted));
  ExpectCommands(loaded, {{16, static_cast<double>(extracted), 0, 0, 0}, {16, GLName(0) + 1000.0, 0, 0, 0}});
  // The texture exists, with its image, outside the solid's list.
  EXPECT_EQ(TextureLevelSize(other, 0), std::make_pair(4, 4));

  // Reading it again into a scene that holds the same file reuses that slot,
  // so that opening and saving a document does not add a texture each time.
  CQor3DSkewVertexObject again;
  EXPECT_EQ(ArchiveBytes::Read(written, [&](CArchive& ar) { again.Load(13, ar, &other); }), 0u);
  EXPECT_EQ(other.GetTextureIds()->GetSize(), 1);
  ExpectCommands(again, {{16, static_cast<double>(extracted), 0, 0, 0}, {16, GLName(0) + 1000.0, 0, 0, 0}});

  // With an empty table every bind gets the empty file record.
  CScene bare(CTempFolder::Path());
  const Bytes alone = ArchiveBytes::Written([&](CArchive& ar) { solid.Save(13, ar, &bare); });
  EXPECT_EQ(alone.size(), BaseRecord(13).Get().size() + 4 + 2 * (12 + 1 + 4));
}

TEST_F(CQor3DSkewVertexObjectTest, PlainRecordCarriesTexturesOnlyBeforeVersion7) {
  ASSERT_EQ(LoadBitmap("solid-old.bmp"), 0);
  const GLuint stored = GLName(0) + 500;
  CQor3DSkewVertexObjectExt solid;
  solid.SetName("S");
  solid.RecordBindTexture(stored);
  const Bytes written = ArchiveBytes::Written([&](CArchive& ar) { solid.Save(13, ar, &m_scene); });
  EXPECT_EQ(written, ArchiveBytes().Raw(BaseRecord(13)).Int(1).Int(16).Double(stored).Get());
  CQor3DSkewVertexObjectExt loaded;
  ArchiveBytes::Read(written, [&](CArchive& ar) { loaded.Load(13, ar, &m_scene); });
  ExpectCommands(loaded, {{16, static_cast<double>(stored), 0, 0, 0}});

  // Version 6: a back-reference to a bind is followed by a file as well.
  std::ifstream in(m_files[0], std::ios::binary);
  const Bytes image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ArchiveBytes old = BaseRecord(6);
  old.Int(2);
  OldCommand(old, 16, stored).String("bmp").Uint(static_cast<uint32_t>(image.size())).Raw(image);
  OldCommand(old, 50, 0).String("").Uint(0);
  // The file is the table's own texture 0, which the bind then names.
  CQor3DSkewVertexObjectExt fromOld;
  EXPECT_EQ(ArchiveBytes::Read(old, [&](CArchive& ar) { fromOld.Load(6, ar, &m_scene); }), 0u);
  ASSERT_EQ(m_scene.GetTextureIds()->GetSize(), 1);
  ExpectCommands(fromOld,
                 {{16, static_cast<double>(GLName(0)), 0, 0, 0}, {16, static_cast<double>(stored), 0, 0, 0}});
}

TEST_F(CQor3DSkewVertexObjectTest, RecolouringRewritesTheDiffuseCommands) {
  CQor3DSkewVertexObjectExt solid;
  solid.RecordFrontDiffuse(1, 1, 1, 0.5);
  solid.RecordBackDiffuse(1, 1, 1, 0.5);
  solid.RecordBothDiffuse(1, 1, 1, 0.5);
  solid.RecordFrontAmbient(0.1, 0.1, 0.1, 0.5);
  solid.RecordColor3(0.9, 0.9, 0.9);
  CQor3DSkewVertexObjectExt child;
  solid.AddChild(&child);
  solid.SetOwnGeometry(FALSE);
  solid.SetColor(0.2, 0.4, 0.6);

  ExpectCommands(solid, {{24, 0.2, 0.4, 0.6, 1.0},
                         {30, 0.2, 0.4, 0.6, 1.0},
                         {42, 0.2, 0.4, 0.6, 1.0},
                         {23, 0.1, 0.1, 0.1, 0.5},
                         {4, 0.9, 0.9, 0.9, 0}});
  EXPECT_TRUE(solid.HasOwnGeometry());
  EXPECT_EQ(child.GetColorB(), 0.6);
  // The list now sets the new front diffuse colour.
  solid.DrawGeometry();
  GLfloat diffuse[4];
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  EXPECT_FLOAT_EQ(diffuse[1], 0.4f);
  EXPECT_FLOAT_EQ(diffuse[3], 1.0f);
}

TEST_F(CQor3DSkewVertexObjectTest, PlainSolidResizesByItsRememberedProportions) {
  CQor3DSkewVertexObjectExt solid;
  solid.SetRememberedSize(1, 2, 3);
  solid.ResizeBy(1, 3);
  EXPECT_DOUBLE_EQ(solid.GetSizeY(), 4.0);
  EXPECT_DOUBLE_EQ(solid.GetSizeZ(), 6.0);
  EXPECT_DOUBLE_EQ(solid.GetRememberedSizeX(), 1.0);

  solid.ResizeBy(-5, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(solid.GetSizeY()), 0.01f);
  EXPECT_FLOAT_EQ(static_cast<float>(solid.GetRememberedSizeY()), 0.01f);

  // No remembered width: only X changes.
  solid.SetRememberedSize(0, 2, 3);
  solid.ResizeBy(1, 3);
  EXPECT_DOUBLE_EQ(solid.GetSizeX(), 3.0);
  EXPECT_FLOAT_EQ(static_cast<float>(solid.GetSizeZ()), 6.0f);
}

TEST_F(CQor3DSkewVertexObjectTest, ResetDeletesThePolygonsAndKeepsItsBasesRules) {
  CQor3DSkewVertexObject proportional;
  CQor3DSkewVertexObjectExt plain;
  for (CQor3DObject* solid :
       {static_cast<CQor3DObject*>(&proportional), static_cast<CQor3DObject*>(&plain)}) {
    solid->AddTrianglePolygon(new CQor3DTrianglePolygon);
    solid->AddQuadPolygon(new CQor3DQuadPolygon);
    solid->SetOwnGeometry(FALSE);
    solid->SetScaleFactors(2, 2, 2);
    solid->RecordVertex(0, 0, 0);
    solid->ResetToDefaults();
    EXPECT_TRUE(solid->GetTrianglePolygons()->IsEmpty());
    EXPECT_TRUE(solid->GetCommands().IsEmpty());
  }
  EXPECT_TRUE(plain.GetQuadPolygons()->IsEmpty());
  // The skewed box's reset restores the scale factors; the plain one does not.
  EXPECT_EQ(proportional.GetScaleFactorX(), 1.0);
  EXPECT_EQ(plain.GetScaleFactorX(), 2.0);
}

}  // namespace
