#pragma once

#include <vector>

#include "CQor3DGLCommand.h"

// Performs recorded commands one after the other, for display lists above
// all. The commands may come from a document, and OpenGL allows material
// calls between glBegin and glEnd, but display-list compilers handle them
// badly there (Mesa's reads past its buffers when a material call follows an
// attribute and a vertex inside a primitive). So no material call reaches
// OpenGL inside a primitive: met where the primitive's vertices so far make
// whole triangles, quads or lines, the primitive is ended, the material set
// and the primitive begun again, which draws the same; met inside one
// triangle (or inside a polygon), it is held until the next such point or
// the primitive's end.
class CQor3DGLCommandPlayer {
 public:
  CQor3DGLCommandPlayer() = default;
  // Finishes, so that a list compiled with the player is never closed inside
  // a primitive.
  ~CQor3DGLCommandPlayer() { Finish(); }
  CQor3DGLCommandPlayer(const CQor3DGLCommandPlayer&) = delete;
  CQor3DGLCommandPlayer& operator=(const CQor3DGLCommandPlayer&) = delete;

  void Play(const CQor3DGLCommand& command);
  // Ends a primitive the commands left open (a damaged record) and sets the
  // materials held for it.
  void Finish();

  static bool BeginsPrimitive(int opcode);
  static bool EndsPrimitive(int opcode);
  static bool IsMaterial(int opcode);

 private:
  // Whether the vertices given since glBegin make whole primitives.
  bool AtPrimitiveBoundary() const;
  void Restart();
  void SetHeldMaterials();

  int m_beginOpcode = -1;  // the open primitive's begin command; -1 outside
  int m_vertexCount = 0;
  std::vector<CQor3DGLCommand> m_held;
};
