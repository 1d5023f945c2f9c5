#include "CQor3DGLCommandPlayer.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CommandText.h"
#include "GLTestContext.h"

namespace {

using Commands = std::vector<CQor3DGLCommand>;
using Op = CQor3DGLCommand;

CQor3DGLCommand Vertex(double x, double y) { return CQor3DGLCommand(Op::kVertex, x, y, 0.0); }
CQor3DGLCommand Color(double r, double g, double b) { return CQor3DGLCommand(Op::kColor3, r, g, b); }
CQor3DGLCommand Normal() { return CQor3DGLCommand(Op::kNormal, 0.0, 0.0, 1.0); }
CQor3DGLCommand Command(int opcode) { return CQor3DGLCommand(opcode, 0.0); }

// The picture of the commands run straight into the frame, as recording
// draws them.
std::vector<Rgba> DrawnDirectly(const Commands& commands) {
  ClearToFrontView(-1, 1, -1, 1);
  glColor3f(1, 1, 1);
  for (const CQor3DGLCommand& command : commands) command.Execute();
  glFinish();
  return ReadPixels();
}

// The picture of the commands compiled into a list, through the player or
// straight, and called; no OpenGL error may come of either.
std::vector<Rgba> DrawnFromAList(const Commands& commands, bool throughThePlayer) {
  ClearGLErrors();
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  if (throughThePlayer) {
    CQor3DGLCommandPlayer player;
    for (const CQor3DGLCommand& command : commands) player.Play(command);
  } else {
    for (const CQor3DGLCommand& command : commands) command.Execute();
  }
  glEndList();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "while compiling";
  ClearToFrontView(-1, 1, -1, 1);
  glColor3f(1, 1, 1);
  glCallList(list);
  glFinish();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "while drawing";
  glDeleteLists(list, 1);
  return ReadPixels();
}

std::vector<Rgba> DrawnThroughThePlayer(const Commands& commands) { return DrawnFromAList(commands, true); }

// A unit triangle, a quad and a line ending in the given corner, for lists
// that draw several shapes side by side.
Commands Triangle(double x, double y) { return {Vertex(x, y), Vertex(x + 0.3, y), Vertex(x, y + 0.3)}; }
Commands Quad(double x, double y) {
  return {Vertex(x, y), Vertex(x + 0.3, y), Vertex(x + 0.3, y + 0.3), Vertex(x, y + 0.3)};
}

Commands Join(std::initializer_list<Commands> parts) {
  Commands all;
  for (const Commands& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A colour as the player states it before a primitive: with four values.
CQor3DGLCommand FourValued(const CQor3DGLCommand& command) {
  if (command.GetOpcode() != Op::kColor3) return command;
  return CQor3DGLCommand(Op::kColor4, command.GetA(), command.GetB(), command.GetC(), 1.0);
}

// The commands the player hands on, in order.
std::string Played(const Commands& commands) {
  Commands played;
  {
    CQor3DGLCommandPlayer player([&](const CQor3DGLCommand& command) { played.push_back(command); });
    for (const CQor3DGLCommand& command : commands) player.Play(command);
  }
  return Described(played);
}

class CQor3DGLCommandPlayerTest : public GLTest {};

// Lists whose primitives are whole draw through the player exactly as they
// draw directly, attributes after a primitive's last vertex included.
TEST_F(CQor3DGLCommandPlayerTest, WellFormedListsDrawAsTheyDoDirectly) {
  const struct {
    const char* name;
    Commands commands;
  } rows[] = {
      {"triangles with a colour per vertex and one after the last",
       Join({{Command(Op::kBeginTriangles), Color(1, 0, 0)},
             Triangle(-0.9, -0.9),
             {Color(0, 1, 0)},
             Triangle(0.1, -0.9),
             {Color(0, 0, 1), Command(Op::kEndTriangles)},
             {Command(Op::kBeginQuads)},
             Quad(-0.9, 0.1),
             {Command(Op::kEndQuads)}})},
      {"quads with normals and a colour between them", Join({{Command(Op::kBeginQuads), Normal()},
                                                             Quad(-0.9, -0.9),
                                                             {Color(1, 1, 0)},
                                                             Quad(0.1, 0.1),
                                                             {Command(Op::kEndQuads)}})},
      {"a polygon of five corners",
       {Command(Op::kBeginPolygon), Color(0, 1, 1), Vertex(-0.8, -0.8), Vertex(0.8, -0.8), Vertex(0.9, 0.2),
        Vertex(0, 0.9), Vertex(-0.9, 0.2), Command(Op::kEndPolygon)}},
      {"wide lines",
       {CQor3DGLCommand(Op::kLineWidth, 5.0), Command(Op::kBeginLines), Color(1, 0, 1), Vertex(-0.9, -0.5),
        Vertex(0.9, -0.5), Vertex(-0.9, 0.5), Color(1, 1, 1), Vertex(0.9, 0.5), Command(Op::kEndLines)}},
      {"shapes begun and ended without a vertex between",
       Join({{Command(Op::kBeginTriangles), Command(Op::kEndTriangles), Command(Op::kBeginQuads)},
             Quad(-0.5, -0.5),
             {Command(Op::kEndQuads)}})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<Rgba> direct = DrawnDirectly(row.commands);
    EXPECT_GT(CountPixelsNot(Rgba{0, 0, 0, 0}), 100);
    EXPECT_EQ(DrawnThroughThePlayer(row.commands), direct);
  }
}

// A primitive whose last vertices complete no triangle, quad or line (or a
// polygon of fewer than three) loses those vertices and the attributes
// given after the first of them; what comes before, and the attributes set
// before them, draw as they would without the incomplete part. Such lists
// made the driver's list compiler read past its buffer.
TEST_F(CQor3DGLCommandPlayerTest, IncompletePrimitivesLoseTheirLastVerticesAndTheAttributesAfterThem) {
  const Commands quadAfter = Join({{Command(Op::kBeginQuads)}, Quad(0.5, 0.5), {Command(Op::kEndQuads)}});
  const struct {
    const char* name;
    Commands commands;
    Commands drawsAs;
  } rows[] = {
      {"one vertex of a triangle, then a colour",
       {Command(Op::kBeginTriangles), Vertex(0, 0), Color(0, 1, 0), Command(Op::kEndTriangles)},
       {}},
      {"one vertex of a triangle, then a normal",
       {Command(Op::kBeginTriangles), Vertex(0, 0), Normal(), Command(Op::kEndTriangles)},
       {}},
      {"a whole triangle, then two vertices and a colour",
       Join({{Command(Op::kBeginTriangles), Color(1, 0, 0)},
             Triangle(-0.9, -0.9),
             {Color(0, 0, 1), Vertex(0, 0), Color(0, 1, 0), Vertex(0.5, 0), Command(Op::kEndTriangles)},
             quadAfter}),
       Join({{Command(Op::kBeginTriangles), Color(1, 0, 0)},
             Triangle(-0.9, -0.9),
             {Command(Op::kEndTriangles), Color(0, 0, 1)},
             quadAfter})},
      {"a quad and three vertices of another, a colour after the end",
       Join({{Command(Op::kBeginQuads), Color(1, 1, 0)},
             Quad(-0.9, -0.9),
             {Vertex(0, 0), Vertex(0.5, 0), Color(1, 0, 1), Vertex(0.5, 0.5), Command(Op::kEndQuads)},
             {Color(0, 1, 1)},
             quadAfter}),
       Join({{Command(Op::kBeginQuads), Color(1, 1, 0)},
             Quad(-0.9, -0.9),
             {Command(Op::kEndQuads), Color(0, 1, 1)},
             quadAfter})},
      {"a polygon of two corners, a material after the end",
       Join({{Command(Op::kBeginPolygon), Color(1, 0, 0), Vertex(-0.9, -0.9), Vertex(0.9, -0.9),
              Command(Op::kEndPolygon), CQor3DGLCommand(Op::kBothDiffuse, 1, 1, 1, 1)},
             quadAfter}),
       Join({{Color(1, 0, 0), CQor3DGLCommand(Op::kBothDiffuse, 1, 1, 1, 1)}, quadAfter})},
      {"three vertices of lines",
       {CQor3DGLCommand(Op::kLineWidth, 5.0), Command(Op::kBeginLines), Vertex(-0.9, 0), Vertex(0.9, 0),
        Color(1, 0, 0), Vertex(0, 0.9), Command(Op::kEndLines)},
       {CQor3DGLCommand(Op::kLineWidth, 5.0), Command(Op::kBeginLines), Vertex(-0.9, 0), Vertex(0.9, 0),
        Command(Op::kEndLines), Color(1, 0, 0)}},
      {"a triangle the list leaves open after one vertex",
       Join({quadAfter, {Command(Op::kBeginTriangles), Vertex(0, 0), Color(0, 1, 0)}}), quadAfter},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<Rgba> expected = DrawnDirectly(row.drawsAs);
    EXPECT_EQ(DrawnThroughThePlayer(row.commands), expected);
  }
}

// An attribute given after the last vertex of a primitive, in every mode, is
// handed on after the primitive's end, and a following primitive that gives
// an attribute after its first vertex has it stated before its begin: with
// the value set last where the list set that kind before (the trailing
// attribute), else with its own. With a polygon's trailing attribute left
// inside it, such lists made the driver's list compiler write past its
// buffer.
TEST_F(CQor3DGLCommandPlayerTest, AttributesAfterAPrimitivesLastVertexAreSetAfterItsEnd) {
  const struct {
    const char* name;
    int begin;
    int corners;
  } modes[] = {
      {"triangles", Op::kBeginTriangles, 3},  {"quads", Op::kBeginQuads, 4},
      {"polygon of 3", Op::kBeginPolygon, 3}, {"polygon of 5", Op::kBeginPolygon, 5},
      {"lines", Op::kBeginLines, 2},
  };
  const struct {
    const char* name;
    CQor3DGLCommand trailing;  // after the first primitive's last vertex
    CQor3DGLCommand second;    // after the second primitive's first vertex
  } attributes[] = {
      {"normal", CQor3DGLCommand(Op::kNormal, 0, 0, 1), CQor3DGLCommand(Op::kNormal, 0, 1, 0)},
      {"colour", CQor3DGLCommand(Op::kColor3, 0, 1, 0), CQor3DGLCommand(Op::kColor3, 0, 0, 1)},
      {"colour with alpha", CQor3DGLCommand(Op::kColor4, 1, 0, 1, 1),
       CQor3DGLCommand(Op::kColor4, 1, 1, 0, 1)},
      {"texture coordinate", CQor3DGLCommand(Op::kTexCoord, 0.5, 0.5), CQor3DGLCommand(Op::kTexCoord, 1, 0)},
  };
  // The corners of a convex shape of that many corners around (x, y).
  const auto corners = [](int count, double x) {
    Commands vertices;
    for (int i = 0; i < count; ++i) {
      const double angle = 0.3 + 2.0 * M_PI * i / count;
      vertices.push_back(Vertex(x + 0.4 * std::cos(angle), 0.4 * std::sin(angle)));
    }
    return vertices;
  };
  const Commands wideLines = {CQor3DGLCommand(Op::kLineWidth, 4.0)};
  for (const auto& first : modes) {
    for (const auto& trailing : attributes) {
      for (const auto& second : modes) {
        for (const auto& inside : attributes) {
          SCOPED_TRACE(std::string(first.name) + " + " + trailing.name + " after the last vertex, then " +
                       second.name + " + " + inside.name + " after the first");
          const Commands firstCorners = corners(first.corners, -0.5);
          Commands secondCorners = corners(second.corners, 0.5);
          secondCorners.insert(secondCorners.begin() + 1, inside.second);
          const Commands begin1 = {Command(first.begin)};
          const Commands end1 = {Command(CQor3DGLCommandPlayer::EndOpcode(first.begin))};
          const Commands begin2 = {Command(second.begin)};
          const Commands end2 = {Command(CQor3DGLCommandPlayer::EndOpcode(second.begin))};
          const Commands given =
              Join({wideLines, begin1, firstCorners, {trailing.trailing}, end1, begin2, secondCorners, end2});
          const bool sameKind = CQor3DGLCommandPlayer::AttributeKindOf(trailing.trailing.GetOpcode()) ==
                                CQor3DGLCommandPlayer::AttributeKindOf(inside.second.GetOpcode());
          const Commands stated = {FourValued(sameKind ? trailing.trailing : inside.second)};
          const Commands sound = Join({wideLines,
                                       begin1,
                                       firstCorners,
                                       end1,
                                       {trailing.trailing},
                                       stated,
                                       begin2,
                                       secondCorners,
                                       end2});
          EXPECT_EQ(Played(given), Described(sound));
          // Against the driver's own list of the sound commands: it shades
          // a quad after a colour otherwise than immediate mode does.
          EXPECT_EQ(DrawnThroughThePlayer(given), DrawnFromAList(sound, false));
        }
      }
    }
  }
}

// What OpenGL refuses between glBegin and glEnd is dropped there, as the
// driver drops it; vertices and ends outside a primitive draw nothing.
TEST_F(CQor3DGLCommandPlayerTest, CallsOpenGLRefusesInsideAPrimitiveAreDropped) {
  const Commands commands =
      Join({{Vertex(0, 0), Command(Op::kEndQuads), Command(Op::kBeginTriangles), Color(1, 0, 0)},
            {Vertex(-0.9, -0.9), CQor3DGLCommand(Op::kTranslate, 0.5, 0.5, 0.0), Command(Op::kPushMatrix)},
            {Command(Op::kBeginQuads), Vertex(0.9, -0.9), Command(Op::kEnableTexture)},
            {CQor3DGLCommand(Op::kCylinder, 1.0, 1.0, 1.0), Vertex(0, 0.9), Command(Op::kEndTriangles)}});
  const Commands drawsAs = {
      Command(Op::kBeginTriangles), Color(1, 0, 0), Vertex(-0.9, -0.9), Vertex(0.9, -0.9), Vertex(0, 0.9),
      Command(Op::kEndTriangles)};
  EXPECT_EQ(DrawnThroughThePlayer(commands), DrawnDirectly(drawsAs));
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
}

}  // namespace
