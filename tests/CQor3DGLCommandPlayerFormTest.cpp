// The form in which the command player hands lists to OpenGL, case by case:
// every mode with every attribute (and pair of them) at every place in a
// primitive. Each case is a test of its own, which CTest runs in a process
// of its own: the driver's list compiler faults on the first lists of a
// process, and its grown buffers hide the fault from the lists after them.
// Under valgrind each case must run clean.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DGLCommandPlayer.h"
#include "CQor3DVertexRunConverter.h"
#include "CQor3DVertexRunDrawer.h"
#include "DriverForm.h"
#include "GLTestContext.h"

namespace {

using Commands = std::vector<CQor3DGLCommand>;
using Op = CQor3DGLCommand;

struct Mode {
  const char* name;
  int begin;
  int groupSize;  // the vertices of one triangle, quad or line; a polygon's all
  int vertices;
};

const Mode kModes[] = {
    {"triangles", Op::kBeginTriangles, 3, 6},
    {"quads", Op::kBeginQuads, 4, 8},
    {"polygon", Op::kBeginPolygon, 6, 6},
    {"lines", Op::kBeginLines, 2, 4},
};

// Values that each change the picture under the fixture's light, colour
// material and texture.
const CQor3DGLCommand kNormal(Op::kNormal, 0.6, 0.0, 0.8);
const CQor3DGLCommand kColor3(Op::kColor3, 1.0, 0.25, 0.25);
const CQor3DGLCommand kColor4(Op::kColor4, 0.25, 0.25, 1.0, 1.0);
const CQor3DGLCommand kTexCoord(Op::kTexCoord, 0.75, 0.75);

struct Attributes {
  const char* name;
  Commands commands;
};

const Attributes kAttributes[] = {
    {"normal", {kNormal}},
    {"colour3", {kColor3}},
    {"colour4", {kColor4}},
    {"texcoord", {kTexCoord}},
    {"normal_colour3", {kNormal, kColor3}},
    {"colour4_normal", {kColor4, kNormal}},
    {"texcoord_normal", {kTexCoord, kNormal}},
    {"colour3_texcoord", {kColor3, kTexCoord}},
    {"texcoord_colour4", {kTexCoord, kColor4}},
    {"colour3_colour4", {kColor3, kColor4}},
};

// Where the attributes come, by the vertices before them.
struct Position {
  const char* name;
  int (*verticesBefore)(const Mode& mode);
};

const Position kPositions[] = {
    {"beforeFirstVertex", [](const Mode&) { return 0; }},
    {"afterFirstVertex", [](const Mode&) { return 1; }},
    {"afterSecondVertex", [](const Mode&) { return 2; }},
    // In the second triangle, quad or line after its first vertex; in the
    // middle of a polygon.
    {"midGroup",
     [](const Mode& mode) {
       return mode.groupSize == mode.vertices ? mode.vertices / 2 : mode.groupSize + 1;
     }},
    {"afterLastVertex", [](const Mode& mode) { return mode.vertices; }},
};

struct Case {
  const Mode* mode;
  const Attributes* attributes;
  const Position* position;
};

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Mode& mode : kModes)
    for (const Attributes& attributes : kAttributes)
      for (const Position& position : kPositions) cases.push_back({&mode, &attributes, &position});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.mode->name) + "_" + info.param.attributes->name + "_" +
         info.param.position->name;
}

// The corners of a mode's shapes: triangles, quads and lines one above the
// other, a polygon as a hexagon, all right of the middle.
Commands Vertices(const Mode& mode) {
  Commands vertices;
  for (int i = 0; i < mode.vertices; ++i) {
    const int group = i / mode.groupSize;
    const int corner = i % mode.groupSize;
    const double angle = 0.4 + 2.0 * M_PI * corner / mode.groupSize;
    const double radius = mode.groupSize == 2 ? 0.8 : 0.4;
    const double y = mode.groupSize == mode.vertices ? 0.0 : (group == 0 ? -0.45 : 0.45);
    vertices.emplace_back(Op::kVertex, 0.5 + radius * std::cos(angle), y + 0.4 * std::sin(angle), 0.0);
  }
  return vertices;
}

// A whole primitive of the mode without attributes, left of the middle, that
// the list draws first: its vertices are in the driver's buffer when the
// case's primitive begins.
Commands Preceding(const Mode& mode) {
  Commands commands = {CQor3DGLCommand(mode.begin, 0.0)};
  for (const CQor3DGLCommand& vertex : Vertices(mode))
    commands.emplace_back(Op::kVertex, vertex.GetA() - 1.0, vertex.GetB(), 0.0);
  commands.emplace_back(CQor3DGLCommandPlayer::EndOpcode(mode.begin), 0.0);
  return commands;
}

// The case's list: the preceding primitive, then the mode's primitive with
// the attributes after the given count of vertices.
Commands Given(const Case& c) {
  Commands commands = Preceding(*c.mode);
  const Commands vertices = Vertices(*c.mode);
  const int before = c.position->verticesBefore(*c.mode);
  commands.emplace_back(c.mode->begin, 0.0);
  for (int i = 0; i <= c.mode->vertices; ++i) {
    if (i == before)
      commands.insert(commands.end(), c.attributes->commands.begin(), c.attributes->commands.end());
    if (i < c.mode->vertices) commands.push_back(vertices[i]);
  }
  commands.emplace_back(CQor3DGLCommandPlayer::EndOpcode(c.mode->begin), 0.0);
  return commands;
}

// What the case's list must draw, in a form the driver compiles soundly:
// each triangle, quad or line a primitive of its own (which draws the same),
// the vertices before an attribute's first value in its triangle, quad,
// line or polygon given that first value (as the driver gives them in a
// list) before its first vertex, and attributes after the last vertex given after the end.
Commands DrawsAs(const Case& c) {
  Commands commands = Preceding(*c.mode);
  const Commands vertices = Vertices(*c.mode);
  const int before = c.position->verticesBefore(*c.mode);
  const bool inGroup = before % c.mode->groupSize != 0;
  const int groupStart = before / c.mode->groupSize * c.mode->groupSize;
  // The first value of each kind the case gives.
  Commands firsts;
  for (const CQor3DGLCommand& attribute : c.attributes->commands) {
    const int kind = CQor3DGLCommandPlayer::AttributeKindOf(attribute.GetOpcode());
    bool seen = false;
    for (const CQor3DGLCommand& first : firsts)
      seen = seen || CQor3DGLCommandPlayer::AttributeKindOf(first.GetOpcode()) == kind;
    // A colour of four values, so that no wider colour follows it.
    if (!seen && attribute.GetOpcode() == Op::kColor3)
      firsts.emplace_back(Op::kColor4, attribute.GetA(), attribute.GetB(), attribute.GetC(), 1.0);
    else if (!seen)
      firsts.push_back(attribute);
  }
  const int end = CQor3DGLCommandPlayer::EndOpcode(c.mode->begin);
  for (int i = 0; i < c.mode->vertices; ++i) {
    if (i % c.mode->groupSize == 0) commands.emplace_back(c.mode->begin, 0.0);
    if (inGroup && i == groupStart) commands.insert(commands.end(), firsts.begin(), firsts.end());
    if (i == before)
      commands.insert(commands.end(), c.attributes->commands.begin(), c.attributes->commands.end());
    commands.push_back(vertices[i]);
    if ((i + 1) % c.mode->groupSize == 0) commands.emplace_back(end, 0.0);
  }
  if (before == c.mode->vertices)
    commands.insert(commands.end(), c.attributes->commands.begin(), c.attributes->commands.end());
  return commands;
}

// Draws a list compiled as given, or played through the command player.
class DriverFormFixture : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    const GLubyte texels[2 * 2 * 3] = {255, 255, 255, 255, 255, 0, 0, 255, 255, 128, 255, 128};
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  void TearDown() override {
    glDeleteTextures(1, &m_texture);
    GLTest::TearDown();
  }

  // A frame where normals, colours and texture coordinates all show: a
  // light from the front-right, colour material, a modulated texture, and
  // the values in force when the list is called set apart from the case's.
  void ClearToLitTexturedView() {
    ClearToFrontView(-1, 1, -1, 1);
    const GLfloat direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glLineWidth(6.0f);
    glColor3f(1, 1, 1);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 0);
  }

  // Compiled straight into a list, which is then called: the driver shades
  // a quad of several colours in a list otherwise than in immediate mode.
  std::vector<Rgba> DrawnFromAList(const Commands& commands) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    for (const CQor3DGLCommand& command : commands) command.Execute();
    glEndList();
    ClearToLitTexturedView();
    glCallList(list);
    glFinish();
    glDeleteLists(list, 1);
    return ReadPixels();
  }

  // Played into a list, which is then called; the played calls are kept.
  std::vector<Rgba> DrawnThroughThePlayer(const Commands& commands, Commands& played) {
    ClearGLErrors();
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    played = fuzz::PlayKeepingCalls(commands);
    glEndList();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "while compiling";
    ClearToLitTexturedView();
    glCallList(list);
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "while drawing";
    glDeleteLists(list, 1);
    return ReadPixels();
  }

  // Turned into vertex runs, which are drawn: no list is compiled.
  std::vector<Rgba> DrawnFromVertexRuns(const Commands& commands) {
    ClearGLErrors();
    const auto runs = CQor3DVertexRunConverter::Convert(commands);
    ClearToLitTexturedView();
    CQor3DVertexRunDrawer::Draw(*runs);
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "while drawing the runs";
    return ReadPixels();
  }

  // The given list, played, reaches the driver in its form and draws what
  // the sound list drawsAs draws; so do the vertex runs made from it.
  void ExpectInFormDrawingAs(const Commands& given, const Commands& drawsAs) {
    Commands played;
    const std::vector<Rgba> drawn = DrawnThroughThePlayer(given, played);
    EXPECT_EQ(fuzz::DriverFormFault(played), "");
    const std::vector<Rgba> expected = DrawnFromAList(drawsAs);
    EXPECT_GT(CountPixelsNot(Rgba{0, 0, 0, 0}), 500);
    EXPECT_TRUE(drawn == expected);
    EXPECT_TRUE(DrawnFromVertexRuns(given) == expected) << "drawn from vertex runs";
  }

 private:
  GLuint m_texture = 0;
};

class CQor3DGLCommandPlayerFormTest : public DriverFormFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(CQor3DGLCommandPlayerFormTest, ReachesTheDriverInItsFormAndDrawsAsGiven) {
  ExpectInFormDrawingAs(Given(GetParam()), DrawsAs(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, CQor3DGLCommandPlayerFormTest, ::testing::ValuesIn(AllCases()), CaseName);

// A primitive whose colour widens: three values before its first vertex,
// four from a later vertex on. The driver fixes a primitive's colour width at
// its first vertex and writes four values where it made room for three, so
// the wider colour must start a primitive of its own or be stated wide before
// the first vertex.
struct Widening {
  const Mode* mode;
  int verticesBefore;  // where the four-valued colour comes
  const char* name;
};

// Named rather than dumped byte by byte (the struct has padding).
void PrintTo(const Widening& w, std::ostream* os) { *os << w.mode->name << ' ' << w.name; }

std::vector<Widening> AllWidenings() {
  std::vector<Widening> cases;
  for (const Mode& mode : kModes) {
    cases.push_back({&mode, 1, "afterFirstVertex"});
    cases.push_back({&mode, 2, "afterSecondVertex"});
    if (mode.groupSize < mode.vertices) {
      cases.push_back({&mode, mode.groupSize, "atSecondGroup"});
      cases.push_back({&mode, mode.groupSize + 1, "inSecondGroup"});
    }
  }
  return cases;
}

std::string WideningName(const ::testing::TestParamInfo<Widening>& info) {
  return std::string(info.param.mode->name) + "_" + info.param.name;
}

Commands GivenWidening(const Widening& w) {
  Commands commands = Preceding(*w.mode);
  const Commands vertices = Vertices(*w.mode);
  commands.emplace_back(w.mode->begin, 0.0);
  commands.push_back(kColor3);
  for (int i = 0; i < w.mode->vertices; ++i) {
    if (i == w.verticesBefore) commands.push_back(kColor4);
    commands.push_back(vertices[i]);
  }
  commands.emplace_back(CQor3DGLCommandPlayer::EndOpcode(w.mode->begin), 0.0);
  return commands;
}

// Each triangle, quad, line or polygon a primitive of its own, stating the
// colour its first vertex has with four values.
Commands WideningDrawsAs(const Widening& w) {
  const CQor3DGLCommand narrowAsWide(Op::kColor4, kColor3.GetA(), kColor3.GetB(), kColor3.GetC(), 1.0);
  Commands commands = Preceding(*w.mode);
  const Commands vertices = Vertices(*w.mode);
  const int end = CQor3DGLCommandPlayer::EndOpcode(w.mode->begin);
  for (int i = 0; i < w.mode->vertices; ++i) {
    if (i % w.mode->groupSize == 0) {
      commands.emplace_back(w.mode->begin, 0.0);
      commands.push_back(i < w.verticesBefore ? narrowAsWide : kColor4);
    }
    if (i == w.verticesBefore) commands.push_back(kColor4);
    commands.push_back(vertices[i]);
    if ((i + 1) % w.mode->groupSize == 0) commands.emplace_back(end, 0.0);
  }
  return commands;
}

class CQor3DGLCommandPlayerWideningTest : public DriverFormFixture,
                                          public ::testing::WithParamInterface<Widening> {};

TEST_P(CQor3DGLCommandPlayerWideningTest, AWiderColourNeverFollowsANarrowOneInAPrimitive) {
  ExpectInFormDrawingAs(GivenWidening(GetParam()), WideningDrawsAs(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, CQor3DGLCommandPlayerWideningTest, ::testing::ValuesIn(AllWidenings()),
                         WideningName);

}  // namespace
