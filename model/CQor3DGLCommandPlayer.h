#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "CQor3DGLCommand.h"

// Performs recorded commands one after the other, for display lists above
// all. The commands may come from a document, and display-list compilers
// handle odd primitives badly (Mesa's reads past its buffers when an
// incomplete primitive is followed by a colour or a normal, or when a
// material call follows an attribute and a vertex inside a primitive). So
// OpenGL gets only well-formed primitives:
// - a primitive's vertices come in whole triangles, quads or lines, and a
//   polygon has at least three; the vertices of a trailing incomplete one
//   are dropped with the attributes given after its first vertex (those
//   given before it are set after glEnd), and a primitive left without a
//   vertex is not begun at all;
// - no material call reaches OpenGL inside a primitive: met between whole
//   triangles, quads or lines, the primitive is ended, the material set and
//   the primitive begun again, which draws the same; met inside one triangle
//   (or inside a polygon), it is held until that one is complete or the
//   primitive ends;
// - what OpenGL refuses between glBegin and glEnd (transforms, texture
//   state, a second glBegin, shapes) is dropped there, as the driver would
//   drop it, and so are vertices and ends outside a primitive.
// Attributes given after a primitive's last vertex, in every mode, are set
// after its glEnd; the current values end up the same. (Inside the primitive
// they made Mesa's list compiler write past its buffer when a later
// primitive of the list gave a new attribute after its first vertex.)
class CQor3DGLCommandPlayer {
 public:
  // Where the played calls go, begins and ends included: by default each is
  // performed in the current OpenGL context.
  using Output = std::function<void(const CQor3DGLCommand&)>;

  CQor3DGLCommandPlayer() = default;
  explicit CQor3DGLCommandPlayer(Output output) : m_output(std::move(output)) {}
  // Finishes, so that a list compiled with the player is never closed inside
  // a primitive.
  ~CQor3DGLCommandPlayer() { Finish(); }
  CQor3DGLCommandPlayer(const CQor3DGLCommandPlayer&) = delete;
  CQor3DGLCommandPlayer& operator=(const CQor3DGLCommandPlayer&) = delete;

  void Play(const CQor3DGLCommand& command);
  // Ends a primitive the commands left open (a damaged record) as its end
  // command would.
  void Finish();

  static bool BeginsPrimitive(int opcode);
  static bool EndsPrimitive(int opcode);
  static bool IsMaterial(int opcode);
  // Normal, colour and texture coordinate: the calls that set a vertex's
  // values inside a primitive.
  static bool IsVertexAttribute(int opcode);
  // The vertices one whole primitive of the mode a begin opcode opens
  // takes; 0 for a polygon, whose vertices all make one.
  static int GroupSize(int beginOpcode);
  // The end opcode of the mode a begin opcode opens.
  static int EndOpcode(int beginOpcode) { return beginOpcode + 1; }

 private:
  void PlayInsidePrimitive(const CQor3DGLCommand& command);
  // Hands the gathered commands up to the last vertex (the whole primitive
  // gathered so far) to OpenGL, beginning the mode first when it is not
  // begun; the attributes after that vertex stay gathered.
  void FlushGroup();
  void Emit(const CQor3DGLCommand& command) const;
  void EndBegun();
  void SetHeldMaterials();

  int m_beginOpcode = -1;  // the open primitive's begin command; -1 outside
  bool m_begun = false;    // whether glBegin of it reached OpenGL
  // The commands since the last whole primitive: attributes and vertices.
  std::vector<CQor3DGLCommand> m_pending;
  int m_pendingVertices = 0;
  std::vector<CQor3DGLCommand> m_held;
  Output m_output;
};
