#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DRecordedCommands.h"
#include "CQor3DVertexRuns.h"

// Turns a recorded command list, which may come from a document or a model,
// into vertex runs of the program's own (CQor3DVertexRuns). The list is
// played through CQor3DGLCommandPlayer first, so the runs hold only whole
// triangles, quads and lines and polygons of three corners or more, each
// vertex with the attributes in force at it; what the player hands on
// outside a primitive becomes a state step, performed in order at draw time.
// Primitives of one mode that follow each other with no state between are
// one run (a polygon is always a run of its own). After a run, before the
// next state step and at the end, the attributes it took from the arrays
// are set to the values its last vertex left, as the calls would have left
// them. Each distinct vertex is kept once and the runs name theirs by
// index. No OpenGL call is made here.
class CQor3DVertexRunConverter {
 public:
  static std::shared_ptr<const CQor3DVertexRuns> Convert(const CQor3DGLCommandArray& commands);
  static std::shared_ptr<const CQor3DVertexRuns> Convert(const std::vector<CQor3DGLCommand>& commands);

  CQor3DVertexRunConverter();
  CQor3DVertexRunConverter(const CQor3DVertexRunConverter&) = delete;
  CQor3DVertexRunConverter& operator=(const CQor3DVertexRunConverter&) = delete;

  // Room for this many vertices in the arrays, made before the calls come.
  void Reserve(std::size_t vertices);
  // One call as the player hands it on.
  void Take(const CQor3DGLCommand& command);
  // The runs made; the converter is empty afterwards.
  std::shared_ptr<const CQor3DVertexRuns> Finish();

 private:
  void TakeVertex(const CQor3DGLCommand& command);
  void EndPrimitive();
  void AddState(const CQor3DGLCommand& command);
  // The attribute values the runs since the last state step took from the
  // arrays, set again.
  void RestoreAfterRun();
  // The vertices taken so far, each with all its values.
  std::size_t VerticesTaken() const;
  // Keeps each distinct vertex once, with the values the runs take, and
  // turns the runs into stretches of indices.
  void IndexVertices();

  std::shared_ptr<CQor3DVertexRuns> m_runs;
  // The current value of each attribute, and which the list has given
  // (a cylinder sets normals and texture coordinates of its own).
  std::array<float, 9> m_current{};
  unsigned m_known = 0;
  // The open primitive: its mode (-1 outside), first vertex, attributes.
  int m_mode = -1;
  std::size_t m_primitiveFirst = 0;
  unsigned m_primitiveAttributes = 0;
  bool m_primitiveHasVertex = false;
  // The last run still takes primitives of its kind.
  bool m_runOpen = false;
  // The attributes the runs since the last state step took from the arrays.
  unsigned m_restoreAttributes = 0;
};
