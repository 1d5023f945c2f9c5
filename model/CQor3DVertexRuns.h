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
// The arrays hold, per vertex, its position, normal, colour (four values)
// and texture coordinate, the values in force at that vertex. A run names
// which of the attributes the list had given by its first vertex: the
// others take the values OpenGL holds when it is drawn, as the recorded
// calls would have left them.
class CQor3DVertexRuns {
 public:
  // The attributes of a run, one bit each.
  enum Attribute : unsigned { kNormal = 1, kColor = 2, kTexCoord = 4 };
  // Floats per vertex, and where each attribute lies among them.
  static constexpr int kFloats = 12;
  static constexpr int kPositionAt = 0;
  static constexpr int kNormalAt = 3;
  static constexpr int kColorAt = 6;
  static constexpr int kTexCoordAt = 10;

  struct Step {
    // The state call to perform; -1 for a run.
    int command = -1;
    // The run: an OpenGL mode, its first vertex and its vertex count, and
    // the attributes it takes from the arrays.
    unsigned mode = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    unsigned attributes = 0;
  };

  CQor3DVertexRuns() = default;
  // Lets go of the buffer object the drawer made for the arrays.
  ~CQor3DVertexRuns();
  CQor3DVertexRuns(const CQor3DVertexRuns&) = delete;
  CQor3DVertexRuns& operator=(const CQor3DVertexRuns&) = delete;

  const std::vector<Step>& GetSteps() const { return m_steps; }
  const std::vector<CQor3DGLCommand>& GetCommands() const { return m_commands; }
  // kFloats per vertex.
  const std::vector<float>& GetVertices() const { return m_vertices; }
  std::size_t GetVertexCount() const { return m_vertices.size() / kFloats; }
  std::size_t GetRunCount() const { return m_runs; }

 private:
  friend class CQor3DVertexRunConverter;
  friend class CQor3DVertexRunDrawer;

  std::vector<Step> m_steps;
  std::vector<CQor3DGLCommand> m_commands;
  std::vector<float> m_vertices;
  std::size_t m_runs = 0;
  // The buffer object the arrays were copied into at their first draw; 0
  // before, or where OpenGL gave none (they are then drawn from memory).
  mutable unsigned m_buffer = 0;
  mutable bool m_bufferTried = false;
};
