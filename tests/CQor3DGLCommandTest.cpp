/*
 * Checks how CQor3DGLCommand records are written and read at each document version, and what
 * executing them does to an OpenGL context. SaveBytes and LoadBytes pass one command through an
 * in-memory CArchive. The serialisation tests compare byte counts and fields against the
 * per-opcode table kStoredCounts. The GLTest tests execute single commands, or commands recorded
 * by a CQor3DObject, then read back matrix, material and pixel state. They also compare direct
 * replay with replay compiled into a display list.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <iterator>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemFile.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "GLTestContext.h"

namespace {

// Serialises one command at the given version and returns its bytes. The archive has its own scope
// and is closed before GetData, so everything it buffered has reached the file.
std::vector<BYTE> SaveBytes(const CQor3DGLCommand& command, int version) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    command.Save(version, ar);
    ar.Close();
  }
  return file.GetData();
}

// Loads into a copy of start rather than a fresh command, so a test can see which fields a load
// leaves untouched.
CQor3DGLCommand LoadBytes(const std::vector<BYTE>& bytes, int version, CQor3DGLCommand start = {}) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  start.Load(version, ar);
  return start;
}

// Compares the opcode and all four values with exact equality, so callers pass values that go
// through storage unchanged.
void ExpectFields(const CQor3DGLCommand& c, int opcode, double a, double b, double cc, double d) {
  EXPECT_EQ(c.GetOpcode(), opcode);
  EXPECT_EQ(c.GetA(), a);
  EXPECT_EQ(c.GetB(), b);
  EXPECT_EQ(c.GetC(), cc);
  EXPECT_EQ(c.GetD(), d);
}

// Values stored from version 8 on, per opcode, as documents hold them.
struct StoredCount {
  // Opcode under test.
  int opcode;
  // Number of values, taken in order from A to D, that a version-13 record carries after the
  // opcode.
  int values;
};
// Every opcode from 0 to 55 is listed, plus 99, 100 and a negative one, which store no values. A
// record is the opcode followed by this many doubles, so opcode 1 with 4 values takes 4 + 32 = 36
// bytes.
const StoredCount kStoredCounts[] = {
    {0, 3},  {1, 4},  {2, 3},  {3, 3},  {4, 3},  {5, 4},  {6, 0},   {7, 0},  {8, 0},  {9, 0},
    {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 1},  {17, 2}, {18, 0}, {19, 0},
    {20, 0}, {21, 0}, {22, 4}, {23, 4}, {24, 4}, {25, 4}, {26, 4},  {27, 1}, {28, 4}, {29, 4},
    {30, 4}, {31, 4}, {32, 4}, {33, 1}, {34, 3}, {35, 0}, {36, 0},  {37, 0}, {38, 0}, {39, 1},
    {40, 4}, {41, 4}, {42, 4}, {43, 4}, {44, 4}, {45, 1}, {46, 4},  {47, 4}, {48, 0}, {49, 0},
    {50, 0}, {51, 0}, {52, 0}, {53, 0}, {54, 0}, {55, 0}, {100, 0}, {99, 0}, {-7, 0}};

TEST(CQor3DGLCommandTest, RecordSizesAndRoundTripByVersion) {
  // Distinct, exactly representable binary fractions, so a value that lands in the wrong slot or
  // gets rounded shows up.
  const double values[4] = {1.5, -2.25, 3.125, 4.0625};
  for (const StoredCount& row : kStoredCounts) {
    SCOPED_TRACE(row.opcode);
    const CQor3DGLCommand command(row.opcode, values[0], values[1], values[2], values[3]);

    // Version 13 writes a 4-byte opcode and 8 bytes per stored value. For example, opcode 17 with
    // 2 values gives 4 + 16 = 20 bytes.
    const std::vector<BYTE> current = SaveBytes(command, 13);
    EXPECT_EQ(current.size(), 4u + 8u * row.values);
    // Loading over a start of opcode 5 with every value 9 shows that the load sets every field.
    // Stored values come back and the rest become 0, never the 9 they held.
    const CQor3DGLCommand back = LoadBytes(current, 13, CQor3DGLCommand(5, 9, 9, 9, 9));
    EXPECT_EQ(back.GetOpcode(), row.opcode);
    const double got[4] = {back.GetA(), back.GetB(), back.GetC(), back.GetD()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], i < row.values ? values[i] : 0.0) << "value " << i;

    // Old layout: four values always, the back-references with their index.
    size_t oldSize = 36;
    // Opcode 50 is written as the opcode plus a 4-byte index: 4 + 4 = 8 bytes.
    if (row.opcode == 50) oldSize = 8;
    // Opcode 100 carries the index and then four doubles: 4 + 4 + 32 = 40 bytes. Every other
    // opcode is 4 + 32 = 36 bytes.
    if (row.opcode == 100) oldSize = 40;
    EXPECT_EQ(SaveBytes(command, 7).size(), oldSize);
    EXPECT_EQ(SaveBytes(command, 6).size(), oldSize);
    // A version below 5 writes nothing at all.
    EXPECT_TRUE(SaveBytes(command, 4).empty());
  }
}

TEST(CQor3DGLCommandTest, VertexRecordBytes) {
  // A vertex, opcode 34, stores three values, so the record is 4 + 3 × 8 = 28 bytes and D is not
  // written.
  const std::vector<BYTE> bytes = SaveBytes(CQor3DGLCommand(34, 1.0, 2.0, -0.5, 7.0), 13);
  ASSERT_EQ(bytes.size(), 28u);
  // The opcode is written as a 32-bit little-endian int, low byte first.
  const std::vector<BYTE> opcode(bytes.begin(), bytes.begin() + 4);
  EXPECT_EQ(opcode, (std::vector<BYTE>{34, 0, 0, 0}));
  // 1.0, 2.0 and -0.5 as little-endian IEEE doubles.
  EXPECT_EQ(bytes[11], 0x3F);
  EXPECT_EQ(bytes[10], 0xF0);
  EXPECT_EQ(bytes[19], 0x40);
  EXPECT_EQ(bytes[27], 0xBF);
  EXPECT_EQ(bytes[26], 0xE0);
}

TEST(CQor3DGLCommandTest, OldBackReferencesKeepTheirIndex) {
  // Opcode 50: opcode and index only.
  CQor3DGLCommand reference50 = LoadBytes(SaveBytes(CQor3DGLCommand(50, 12.9, 5, 6, 7), 6), 6);
  // A version-6 load of opcode 50 reads only the int index into A, so 12.9 comes back as 12.0 and
  // the other three values are cleared.
  ExpectFields(reference50, 50, 12.0, 0.0, 0.0, 0.0);

  // Opcode 100: opcode, index, then four doubles whose first replaces the
  // index.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    // Written by hand in the layout a version-7 load of opcode 100 expects: opcode, int index 3,
    // then four doubles. A ends up 4.0, from the first double, not 3 from the index.
    ar << 100 << 3 << 4.0 << 1.0 << 2.0 << 3.0;
    ar.Close();
  }
  ExpectFields(LoadBytes(file.GetData(), 7), 100, 4.0, 1.0, 2.0, 3.0);

  // Any other opcode of the old layout carries its four values.
  ExpectFields(LoadBytes(SaveBytes(CQor3DGLCommand(17, 0.25, 0.5, 9, 8), 5), 5), 17, 0.25, 0.5, 9, 8);
}

TEST(CQor3DGLCommandTest, VersionBelowFiveReadsNothing) {
  const std::vector<BYTE> bytes = SaveBytes(CQor3DGLCommand(34, 1, 2, 3, 0), 13);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  CQor3DGLCommand command(8, 1, 2, 3, 4);
  // A version-4 load must consume no bytes and leave the command as it was, so the start values 8,
  // 1, 2, 3, 4 survive.
  command.Load(4, ar);
  ExpectFields(command, 8, 1, 2, 3, 4);
  // The record is still there for the next reader.
  command.Load(13, ar);
  // The following version-13 load still finds the whole 28-byte vertex record, which shows the
  // earlier load read nothing. D is 0 because a vertex stores three values.
  ExpectFields(command, 34, 1, 2, 3, 0);
}

TEST(CQor3DGLCommandTest, TruncatedRecordThrowsEndOfFile) {
  std::vector<BYTE> bytes = SaveBytes(CQor3DGLCommand(1, 90, 0, 0, 1), 13);
  // Opcode 1 stores four values in 36 bytes; cutting 3 bytes leaves the last double incomplete.
  bytes.resize(bytes.size() - 3);
  try {
    LoadBytes(bytes, 13);
    FAIL() << "no exception";
  } catch (const CArchiveException& e) {
    // The failure must be a CArchiveException with cause endOfFile. Any other exception type
    // escapes this catch and fails the test.
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
}

TEST(CQor3DGLCommandTest, SetAndCopyTakeAllFiveFields) {
  CQor3DGLCommand command;
  // A default command is opcode 0 with all four values 0.
  ExpectFields(command, 0, 0, 0, 0, 0);
  // Set returns the command itself, so calls can be chained.
  CQor3DGLCommand& same = command.Set(42, 1, 2, 3, 4);
  EXPECT_EQ(&same, &command);
  const CQor3DGLCommand copy(command);
  ExpectFields(copy, 42, 1, 2, 3, 4);
}

class CQor3DGLCommandExecuteTest : public GLTest {};

TEST_F(CQor3DGLCommandExecuteTest, IntegerValuesAreTruncated) {
  // Opcode 16 binds a 2D texture by integer name: 3.9 is truncated to 3, which
  // GL_TEXTURE_BINDING_2D then reports.
  CQor3DGLCommand(16, 3.9, 0, 0, 0).Execute();
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 3);

  // Shininess for the front, the back and both faces.
  const struct {
    int opcode;
    GLfloat front, back;
  } rows[] = {{27, 10, 0}, {33, 0, 10}, {45, 10, 10}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.opcode);
    // Both faces are reset for each row, so one row's shininess cannot carry into the next.
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 0);
    CQor3DGLCommand(row.opcode, 10.7, 0, 0, 0).Execute();
    GLfloat front = -1, back = -1;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &front);
    glGetMaterialfv(GL_BACK, GL_SHININESS, &back);
    EXPECT_EQ(front, row.front);
    EXPECT_EQ(back, row.back);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CQor3DGLCommandExecuteTest, ColourOpcodesSetAmbientAndDiffuse) {
  // Opcodes 22, 28 and 40 set both ambient and diffuse from A to D on the front, the back or both
  // faces. A face not targeted keeps the grey set before each row.
  const struct {
    int opcode;
    bool front, back;
  } rows[] = {{22, true, false}, {28, false, true}, {40, true, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.opcode);
    const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, grey);
    CQor3DGLCommand(row.opcode, 0.25, 0.75, 1.0, 0.5).Execute();
    for (GLenum face : {GLenum(GL_FRONT), GLenum(GL_BACK)}) {
      const bool set = face == GL_FRONT ? row.front : row.back;
      for (GLenum parameter : {GLenum(GL_AMBIENT), GLenum(GL_DIFFUSE)}) {
        GLfloat v[4];
        glGetMaterialfv(face, parameter, v);
        EXPECT_EQ(v[0], set ? 0.25f : 0.5f);
        EXPECT_EQ(v[1], set ? 0.75f : 0.5f);
        // Alpha comes from D, 0.5, on a face that was set; the grey's alpha of 1 stays on the
        // other.
        EXPECT_EQ(v[3], set ? 0.5f : 1.0f);
      }
    }
  }
}

TEST_F(CQor3DGLCommandExecuteTest, NewAndUnknownCommandsLeaveTheMatrixAlone) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  CQor3DGLCommand().Execute();  // a translation by (0, 0, 0)
  // Opcode 99 is unknown, and 51 is what RecordInert51 records; neither may change the modelview
  // matrix.
  CQor3DGLCommand(99, 5, 5, 5, 5).Execute();
  CQor3DGLCommand(51, 5, 5, 5, 5).Execute();
  GLdouble m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  // i % 5 == 0 selects entries 0, 5, 10 and 15, the diagonal of the 4×4 matrix, which must stay 1
  // while every other entry stays 0.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0 : 0.0) << i;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Draws a small scene through recording members: quads and triangles in two
// colours, a moved copy inside a push and pop, a line, and a cylinder turned
// to face the viewer.
void RecordScene(CQor3DObject& object) {
  object.RecordColor3(1, 0, 0);
  object.RecordBeginQuads();
  object.RecordVertex(-0.9, -0.9, 0);
  object.RecordVertex(-0.1, -0.9, 0);
  object.RecordVertex(-0.1, -0.1, 0);
  object.RecordVertex(-0.9, -0.1, 0);
  object.RecordEndQuads();
  object.RecordPushMatrix();
  object.RecordTranslate(1.0, 0.0, 0.0);
  object.RecordColor4(0, 1, 0, 1);
  object.RecordBeginTriangles();
  object.RecordVertex(-0.9, -0.9, 0);
  object.RecordVertex(-0.1, -0.9, 0);
  object.RecordVertex(-0.5, -0.1, 0);
  object.RecordEndTriangles();
  object.RecordPopMatrix();
  object.RecordLineWidth(3);
  object.RecordColor3(1, 1, 0);
  object.RecordBeginLines();
  object.RecordVertex(-0.9, 0.9, 0);
  object.RecordVertex(0.9, 0.9, 0);
  object.RecordEndLines();
  object.RecordColor3(0, 0, 1);
  object.RecordPushMatrix();
  object.RecordTranslate(0.0, 0.4, 0.0);
  object.RecordRotate(90, 1, 0, 0);
  object.RecordCylinder(0.3, 0.1, 0.4);
  object.RecordPopMatrix();
  // Opcode 48 is recorded too, so both replays must pass over it without changing the image or
  // raising a GL error.
  object.RecordInert48(1, 2, 3);
}

TEST_F(CQor3DGLCommandExecuteTest, CompiledReplayDrawsWhatDirectReplayDraws) {
  glDisable(GL_LIGHTING);
  const Rgba black{0, 0, 0, 0};
  glClearColor(0, 0, 0, 0);

  glClear(GL_COLOR_BUFFER_BIT);
  CQor3DObject object;
  RecordScene(object);  // records and draws at once
  const std::vector<Rgba> recorded = ReadPixels();
  // The pixel count guards against a scene that draws nothing, which would make every later
  // comparison pass trivially.
  const int drawn = CountPixelsNot(black);
  EXPECT_GT(drawn, 10000);

  glClear(GL_COLOR_BUFFER_BIT);
  const CQor3DGLCommandArray& commands = object.GetCommands();
  // Replaying the stored commands directly must reproduce the image drawn while recording, pixel
  // for pixel.
  for (int i = 0; i < commands.GetSize(); ++i) commands.GetAt(i)->Execute();
  EXPECT_EQ(ReadPixels(), recorded);

  const GLuint list = glGenLists(1);
  // Executing the same commands between glNewList and glEndList with GL_COMPILE stores them
  // without drawing, as the empty buffer then confirms.
  glNewList(list, GL_COMPILE);
  for (int i = 0; i < commands.GetSize(); ++i) commands.GetAt(i)->Execute();
  glEndList();
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(CountPixelsNot(black), 0) << "compiling must not draw";
  glCallList(list);
  // A translation left on the matrix stack by the list would move the second copy and change the
  // image, so equality also shows that each push has its pop.
  glCallList(list);  // a second call draws the same again
  EXPECT_EQ(ReadPixels(), recorded);
  EXPECT_EQ(ReadPixel(64, 64), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(ReadPixel(192, 40), (Rgba{0, 255, 0, 255}));
  glDeleteLists(list, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CQor3DGLCommandExecuteTest, EveryRecordingMemberKeepsItsOpcodeAndValues) {
  CQor3DObject o;
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);  // nothing of this reaches the buffer
  // Each row pairs a recording member with the command it must append. The expected command uses
  // the same constructor, so values not listed take its defaults.
  const struct {
    std::function<void()> record;
    CQor3DGLCommand expected;
  } rows[] = {
      {[&] { o.RecordTranslate(1, 2, 3); }, {0, 1, 2, 3}},
      {[&] { o.RecordRotate(4, 1, 0, 0); }, {1, 4, 1, 0, 0}},
      {[&] { o.RecordScale(1, 2, 3); }, {2, 1, 2, 3}},
      {[&] { o.RecordNormal(0, 0, 1); }, {3, 0, 0, 1}},
      {[&] { o.RecordColor3(0.1, 0.2, 0.3); }, {4, 0.1, 0.2, 0.3}},
      {[&] { o.RecordColor4(0.1, 0.2, 0.3, 0.4); }, {5, 0.1, 0.2, 0.3, 0.4}},
      {[&] { o.RecordBeginTriangles(); }, {6, 0}},
      {[&] { o.RecordEndTriangles(); }, {7, 0}},
      {[&] { o.RecordBeginQuads(); }, {8, 0}},
      {[&] { o.RecordEndQuads(); }, {9, 0}},
      {[&] { o.RecordPushMatrix(); }, {10, 0}},
      {[&] { o.RecordPopMatrix(); }, {11, 0}},
      {[&] { o.RecordEnableTexture(); }, {12, 0}},
      {[&] { o.RecordDisableTexture(); }, {13, 0}},
      {[&] { o.RecordTextureRepeatS(); }, {14, 0}},
      {[&] { o.RecordTextureRepeatT(); }, {15, 0}},
      {[&] { o.RecordBindTexture(7); }, {16, 7}},
      {[&] { o.RecordTexCoord(0.5, 0.25); }, {17, 0.5, 0.25}},
      {[&] { o.RecordEnableNormalize(); }, {18, 0}},
      {[&] { o.RecordDisableNormalize(); }, {19, 0}},
      {[&] { o.RecordEnableColorMaterial(); }, {20, 0}},
      {[&] { o.RecordDisableColorMaterial(); }, {21, 0}},
      {[&] { o.RecordFrontColor(1, 2, 3, 4); }, {22, 1, 2, 3, 4}},
      {[&] { o.RecordFrontAmbient(1, 2, 3, 4); }, {23, 1, 2, 3, 4}},
      {[&] { o.RecordFrontDiffuse(1, 2, 3, 4); }, {24, 1, 2, 3, 4}},
      {[&] { o.RecordFrontEmission(1, 2, 3, 4); }, {25, 1, 2, 3, 4}},
      {[&] { o.RecordFrontSpecular(1, 2, 3, 4); }, {26, 1, 2, 3, 4}},
      {[&] { o.RecordFrontShininess(5); }, {27, 5}},
      {[&] { o.RecordBackColor(1, 2, 3, 4); }, {28, 1, 2, 3, 4}},
      {[&] { o.RecordBackAmbient(1, 2, 3, 4); }, {29, 1, 2, 3, 4}},
      {[&] { o.RecordBackDiffuse(1, 2, 3, 4); }, {30, 1, 2, 3, 4}},
      {[&] { o.RecordBackEmission(1, 2, 3, 4); }, {31, 1, 2, 3, 4}},
      {[&] { o.RecordBackSpecular(1, 2, 3, 4); }, {32, 1, 2, 3, 4}},
      {[&] { o.RecordBackShininess(5); }, {33, 5}},
      {[&] { o.RecordBeginPolygon(); }, {35, 0}},
      {[&] { o.RecordVertex(1, 2, 3); }, {34, 1, 2, 3}},
      {[&] { o.RecordEndPolygon(); }, {36, 0}},
      {[&] { o.RecordBeginLines(); }, {37, 0}},
      {[&] { o.RecordEndLines(); }, {38, 0}},
      {[&] { o.RecordLineWidth(2); }, {39, 2}},
      {[&] { o.RecordBothColor(1, 2, 3, 4); }, {40, 1, 2, 3, 4}},
      {[&] { o.RecordBothAmbient(1, 2, 3, 4); }, {41, 1, 2, 3, 4}},
      {[&] { o.RecordBothDiffuse(1, 2, 3, 4); }, {42, 1, 2, 3, 4}},
      {[&] { o.RecordBothEmission(1, 2, 3, 4); }, {43, 1, 2, 3, 4}},
      {[&] { o.RecordBothSpecular(1, 2, 3, 4); }, {44, 1, 2, 3, 4}},
      {[&] { o.RecordBothShininess(5); }, {45, 5}},
      {[&] { o.RecordCylinder(1, 0.5, 2); }, {46, 1, 0.5, 2}},
      {[&] { o.RecordTexturedCylinder(1, 0.5, 2); }, {47, 1, 0.5, 2}},
      {[&] { o.RecordInert48(1, 2, 3); }, {48, 1, 2, 3}},
      {[&] { o.RecordInert51(1, 2, 3, 4); }, {51, 1, 2, 3, 4}},
      {[&] { o.RecordInert55(); }, {55, 0}},
      {[&] { o.RecordInert55(1, 2); }, {55, 1, 2}},
  };
  // Recording also issues the GL calls. Inside the GL_COMPILE list they are stored rather than
  // executed, and the list is then deleted unused.
  for (const auto& row : rows) row.record();
  glEndList();
  glDeleteLists(list, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  const CQor3DGLCommandArray& commands = o.GetCommands();
  // One command per row, including both overloads of RecordInert55.
  ASSERT_EQ(commands.GetSize(), static_cast<int>(std::size(rows)));
  for (int i = 0; i < commands.GetSize(); ++i) {
    // Rows are in call order, so the i-th command matches the i-th row. Opcodes 35, 34 and 36 are
    // out of numeric order because the vertex is recorded inside the polygon.
    const CQor3DGLCommand& e = rows[i].expected;
    SCOPED_TRACE(e.GetOpcode());
    ExpectFields(*commands.GetAt(i), e.GetOpcode(), e.GetA(), e.GetB(), e.GetC(), e.GetD());
  }
}

}  // namespace

namespace {

// Lit from the viewer by a white light, with no ambient light, so that the
// pixels show the diffuse material.
void LightFromTheViewer() {
  ClearToFrontView(-1, 1, -1, 1);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // Colour material is off so that glColor cannot overwrite the diffuse material the commands set.
  glDisable(GL_COLOR_MATERIAL);
  const GLfloat direction[4] = {0, 0, 1, 0};
  const GLfloat white[4] = {1, 1, 1, 1};
  const GLfloat none[4] = {0, 0, 0, 1};
  // A w of 0 makes LIGHT0 directional, coming from +z, so faces with normal (0, 0, 1) receive its
  // full diffuse light.
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_AMBIENT, none);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
}

}  // namespace

// Material calls inside a primitive are legal OpenGL, but the display-list
// compiler must not see them there (Mesa's reads past its buffer). Between
// whole triangles they still colour the triangles that follow, as they do
// when drawn directly; inside a triangle they wait for its end. A primitive
// left open is ended before the list closes.
TEST_F(CQor3DGLCommandExecuteTest, MaterialsInsideAPrimitiveCompileToWhatTheyDrawDirectly) {
  CQor3DObject object;
  object.RecordBothDiffuse(1, 1, 1, 1);
  object.RecordBeginTriangles();
  object.RecordNormal(0, 0, 1);
  object.RecordVertex(-0.9, -0.9, 0);
  object.RecordVertex(-0.1, -0.9, 0);
  object.RecordVertex(-0.5, 0.9, 0);
  // This comes between whole triangles: the first triangle stays white and the second, whose
  // vertices follow, is drawn red.
  object.RecordBothDiffuse(1, 0, 0, 1);
  object.RecordVertex(0.1, -0.9, 0);
  // This falls inside the second triangle, after its first vertex.
  object.RecordFrontShininess(20);
  object.RecordVertex(0.9, -0.9, 0);
  object.RecordVertex(0.5, 0.9, 0);
  object.RecordEndTriangles();
  object.RecordBeginQuads();
  object.RecordVertex(0.95, 0.95, 0);
  // Recording stops here, inside the quad after one vertex with no end recorded, so the stored
  // commands end in an open primitive.
  object.RecordBothDiffuse(0, 1, 0, 1);
  glEnd();  // recording drew at once, into the open quad
  // Drains the errors left by the unfinished quad so they cannot fail the later checks.
  while (glGetError() != GL_NO_ERROR) {
  }
  const CQor3DGLCommandArray& commands = object.GetCommands();

  LightFromTheViewer();
  for (int i = 0; i < commands.GetSize(); ++i) commands.GetAt(i)->Execute();
  glEnd();  // the quad the commands leave open
  const std::vector<Rgba> direct = ReadPixels();
  EXPECT_EQ(ReadPixel(64, 100), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(ReadPixel(192, 100), (Rgba{255, 0, 0, 255}));
  while (glGetError() != GL_NO_ERROR) {
  }

  // BuildGeometry compiles the stored commands. Because they end inside a quad, the primitive has
  // to be ended before the list closes, or a GL error would remain.
  object.BuildGeometry();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the list was closed inside the quad";
  LightFromTheViewer();
  object.DrawGeometry();
  // The compiled geometry must draw exactly what direct execution drew, with material changes
  // moved out of the primitives.
  EXPECT_EQ(ReadPixels(), direct);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDisable(GL_LIGHTING);
}
