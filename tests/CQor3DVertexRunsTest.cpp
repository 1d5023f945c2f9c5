// Vertex runs keep each distinct vertex once and name it by index, with only
// the attributes some run takes; after the first draw the arrays live in the
// driver's buffers alone, and the runs draw the same picture again.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DVertexRunConverter.h"
#include "CQor3DVertexRunDrawer.h"
#include "CQor3DVertexRuns.h"
#include "DriverForm.h"
#include "GLTestContext.h"

namespace {

using Op = CQor3DGLCommand;
using Commands = std::vector<CQor3DGLCommand>;

struct IndexCase {
  const char* name;
  Commands commands;
  std::size_t distinct;
  std::size_t indices;
  int floatsPerVertex;
};

// Two triangles over the square (0,0)-(1,1), sharing its diagonal.
Commands TwoTriangles(double secondCornerNormalZ, double secondCornerX = 1.0) {
  // The normal stays current over the vertices that follow it. With 1.0 and x = 1, the fourth and
  // fifth corners repeat (0,0,0) and (1,1,0), leaving 4 distinct vertices. With -1.0 the last two
  // corners carry another normal, giving 5 distinct vertices, but always 6 indices.
  return {Op(Op::kBeginTriangles, 0),
          Op(Op::kNormal, 0, 0, 1),
          Op(Op::kVertex, 0, 0, 0),
          Op(Op::kVertex, 1, 0, 0),
          Op(Op::kVertex, 1, 1, 0),
          Op(Op::kVertex, 0, 0, 0),
          Op(Op::kNormal, 0, 0, secondCornerNormalZ),
          Op(Op::kVertex, secondCornerX, 1, 0),
          Op(Op::kVertex, 0, 1, 0),
          Op(Op::kEndTriangles, 0)};
}

// floatsPerVertex counts only the attributes a run takes: 3 for position alone, 6 with normals,
// and 3 + 4 + 2 when colour and texture coordinates appear. In the -0 case the repeated (1,0,0)
// and (0,1,0) corners merge, while the -0 corner does not.
std::vector<IndexCase> IndexCases() {
  return {
      {"shared corners alike are kept once", TwoTriangles(1.0), 4, 6, 6},
      {"a corner of another normal is kept apart", TwoTriangles(-1.0), 5, 6, 6},
      // Alike bit for bit only: -0 is not 0.
      {"a corner at -0 is kept apart from one at 0",
       {Op(Op::kBeginTriangles, 0), Op(Op::kVertex, 0, 0, 0), Op(Op::kVertex, 1, 0, 0),
        Op(Op::kVertex, 0, 1, 0), Op(Op::kVertex, -0.0, 0, 0), Op(Op::kVertex, 1, 0, 0),
        Op(Op::kVertex, 0, 1, 0), Op(Op::kEndTriangles, 0)},
       4,
       6,
       3},
      {"a quad becomes two triangles over its four corners",
       {Op(Op::kBeginQuads, 0), Op(Op::kColor3, 1, 0, 0), Op(Op::kTexCoord, 0, 0), Op(Op::kVertex, 0, 0, 0),
        Op(Op::kTexCoord, 1, 0), Op(Op::kVertex, 1, 0, 0), Op(Op::kTexCoord, 1, 1), Op(Op::kVertex, 1, 1, 0),
        Op(Op::kTexCoord, 0, 1), Op(Op::kVertex, 0, 1, 0), Op(Op::kEndQuads, 0)},
       4,
       6,
       3 + 4 + 2},
  };
}

class CQor3DVertexRunsTest : public GLTest {};

// For each case the runs must show no fault, and the vertex array must hold distinct ×
// floatsPerVertex floats, for example 4 × 9 = 36 floats for the quad.
TEST_F(CQor3DVertexRunsTest, DistinctVerticesAreKeptOnceWithTheAttributesTheRunsTake) {
  for (const IndexCase& c : IndexCases()) {
    SCOPED_TRACE(c.name);
    const auto runs = CQor3DVertexRunConverter::Convert(c.commands);
    EXPECT_EQ(fuzz::VertexRunsFault(*runs), "");
    EXPECT_EQ(runs->GetVertexCount(), c.distinct);
    EXPECT_EQ(runs->GetIndexCount(), c.indices);
    EXPECT_EQ(runs->GetFloatsPerVertex(), c.floatsPerVertex);
    EXPECT_EQ(runs->GetVertices().size(), c.distinct * static_cast<std::size_t>(c.floatsPerVertex));
  }
}

// Moving the second corner to x 0.9 keeps five distinct vertices. After one draw the arrays must
// be empty while the counts stay at 5 and 6, and a second draw must give identical pixels.
TEST_F(CQor3DVertexRunsTest, AfterTheFirstDrawTheArraysLiveInTheBuffersAndDrawAlike) {
  const auto runs = CQor3DVertexRunConverter::Convert(TwoTriangles(1.0, 0.9));
  // Each call clears to the same front view, draws in green and reads back only after glFinish, so
  // the two pixel sets can be compared.
  auto draw = [&runs] {
    ClearToFrontView(-0.5, 1.5, -0.5, 1.5);
    glColor3f(0.0f, 1.0f, 0.0f);
    CQor3DVertexRunDrawer::Draw(*runs);
    glFinish();
    return ReadPixels();
  };
  const std::vector<Rgba> first = draw();
  EXPECT_GT(CountPixelsNot(Rgba{0, 0, 0, 0}), 1000);
  EXPECT_TRUE(runs->GetVertices().empty()) << "no copy beside the driver's buffer";
  EXPECT_TRUE(runs->GetIndices().empty());
  EXPECT_EQ(runs->GetVertexCount(), 5u);
  EXPECT_EQ(runs->GetIndexCount(), 6u);
  EXPECT_TRUE(draw() == first);
  // Starting the bindings at -1 makes an unwritten value fail; 0 means the drawer left no buffer
  // bound.
  GLint arrayBuffer = -1, elementBuffer = -1;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
  EXPECT_EQ(arrayBuffer, 0);
  EXPECT_EQ(elementBuffer, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
