#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CQor3DGLCommand.h"

// Recorded geometry as the program hands it to OpenGL: vertex arrays of its
// own, and the steps that draw them. A step either performs one recorded
// call that sets state (a material, a transform, a push or pop, a bind, a
// texture or colour switch, an attribute outside a primitive, a cylinder)
// or draws a run of vertices of one mode from the arrays. Made by
// CQor3DVertexRunConverter from a command list, drawn by
// CQor3DVertexRunDrawer; the objects that show the same recording hold one
// set between them.
//
// The arrays hold each distinct vertex once: its position, and of its
// normal, colour (four values) and texture coordinate those that some run
// takes from the arrays, the values in force at that vertex. A run is a
// stretch of the index array, which names the vertices of its primitives
// in order. A run names which of the attributes the list had given by its
// first vertex: the others take the values OpenGL holds when it is drawn,
// as the recorded calls would have left them.
//
// The drawer checks the runs against the arrays once, copies the arrays
// into buffer objects and then lets go of them here: after the first draw
// GetVertices and GetIndices are empty where OpenGL gave the buffers.
class CQor3DVertexRuns {
 public:
  // The attributes of a run, one bit each.
  enum Attribute : unsigned { kNormal = 1, kColor = 2, kTexCoord = 4 };
  // The floats each attribute takes in a vertex.
  static constexpr int kPositionFloats = 3;
  static constexpr int kNormalFloats = 3;
  static constexpr int kColorFloats = 4;
  static constexpr int kTexCoordFloats = 2;

  struct Step {
    // The state call to perform; -1 for a run.
    int command = -1;
    // The run: an OpenGL mode, its first index and its index count, the
    // attributes it takes from the arrays, and the lowest and highest
    // vertex its indices name.
    unsigned mode = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    unsigned attributes = 0;
    std::uint32_t lowest = 0;
    std::uint32_t highest = 0;
  };

  CQor3DVertexRuns() = default;
  // Lets go of the buffer objects the drawer made for the arrays.
  ~CQor3DVertexRuns();
  CQor3DVertexRuns(const CQor3DVertexRuns&) = delete;
  CQor3DVertexRuns& operator=(const CQor3DVertexRuns&) = delete;

  const std::vector<Step>& GetSteps() const { return m_steps; }
  const std::vector<CQor3DGLCommand>& GetCommands() const { return m_commands; }
  // The attributes the arrays hold beside the position (Attribute bits).
  unsigned GetLayout() const { return m_layout; }
  // The floats of one vertex, and where an attribute of the layout lies
  // among them (-1 for one it does not hold).
  int GetFloatsPerVertex() const { return FloatsOf(m_layout); }
  int GetOffsetOf(Attribute attribute) const { return OffsetOf(m_layout, attribute); }
  static int FloatsOf(unsigned layout);
  static int OffsetOf(unsigned layout, Attribute attribute);
  // GetFloatsPerVertex per vertex; empty once drawn from buffer objects.
  const std::vector<float>& GetVertices() const { return m_vertices; }
  const std::vector<std::uint32_t>& GetIndices() const { return m_indices; }
  // The distinct vertices and the indices the runs were made with, also
  // after the arrays were let go.
  std::size_t GetVertexCount() const { return m_vertexCount; }
  std::size_t GetIndexCount() const { return m_indexCount; }
  std::size_t GetRunCount() const { return m_runs; }

 private:
  friend class CQor3DVertexRunConverter;
  friend class CQor3DVertexRunDrawer;

  std::vector<Step> m_steps;
  std::vector<CQor3DGLCommand> m_commands;
  unsigned m_layout = 0;
  // Emptied (mutably) by the drawer once the buffers hold them.
  mutable std::vector<float> m_vertices;
  mutable std::vector<std::uint32_t> m_indices;
  std::size_t m_vertexCount = 0;
  std::size_t m_indexCount = 0;
  std::size_t m_runs = 0;
  // What the drawer made at the first draw: the buffer objects (0 where
  // OpenGL gave none: the arrays are then drawn from memory), and, per
  // step, whether the run lies inside the arrays.
  mutable unsigned m_vertexBuffer = 0;
  mutable unsigned m_indexBuffer = 0;
  mutable bool m_shortIndices = false;  // the index buffer holds 16-bit indices
  mutable bool m_prepared = false;
  mutable std::vector<bool> m_drawable;
};
