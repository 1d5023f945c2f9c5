#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "CQor3DGLCommand.h"

// Performs recorded commands one after the other, for display lists above
// all. The commands may come from a document, and display-list compilers
// handle odd primitives badly: Mesa's reads and writes past its buffers when
// a primitive is incomplete, when a call other than a vertex or its
// attributes comes inside one, or when the vertex format grows after a
// primitive's first vertex (an attribute first given there, or a colour of
// four values after one of three). So OpenGL gets every list in one form:
// - a primitive's vertices come in whole triangles, quads or lines, and a
//   polygon has at least three; the vertices of a trailing incomplete one
//   are dropped with the attributes given after its first vertex (those
//   given before it are set after glEnd), and a primitive left without a
//   vertex is not begun at all;
// - nothing but vertices and their attributes comes between glBegin and
//   glEnd. A material call met between whole triangles, quads or lines ends
//   the primitive, is set, and the primitive is begun again, which draws the
//   same; met inside one triangle (or inside a polygon), it is held until
//   that one is complete or the primitive ends. What OpenGL refuses between
//   glBegin and glEnd (transforms, texture state, a second glBegin, shapes)
//   is dropped there, as the driver would drop it, and so are vertices and
//   ends outside a primitive;
// - attributes given after a primitive's last vertex are set after its
//   glEnd; the current values end up the same;
// - a begun primitive's vertex format is fixed at its first vertex: every
//   kind of attribute (normal, colour, texture coordinate) it gives is given
//   before that vertex, inside the primitive or stated just before its
//   glBegin, and no colour of four values follows the first vertex where
//   those before it had three. A kind the first triangle, quad, line or
//   polygon gives only after its first vertex is stated before glBegin:
//   with the value the calls handed on set last, which changes nothing, or
//   where they set none yet, with the first value the primitive gives. So
//   the vertices before it take that first value, as the driver gives them
//   when it compiles such a primitive at all. A colour is stated with four
//   values (glColor3 sets an alpha of 1). A later triangle, quad or line
//   that gives a kind the primitive's format lacks (or a wider colour) ends
//   the primitive and begins it again, as for a material, so that its own
//   format is fixed at its own first vertex. A cylinder sets normals (and
//   texture coordinates) of its own: the values set before it are not
//   stated again after it.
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
  // The kind of attribute an opcode sets, colours of three and of four
  // values alike; -1 for any other opcode.
  enum AttributeKind { kNormalKind, kColorKind, kTexCoordKind, kAttributeKinds };
  static int AttributeKindOf(int opcode);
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
  // Ends the begun primitive when the group does not fit its vertex format;
  // begins it, after stating what the group gives only after its first
  // vertex, when it is not begun. The group is the pending commands up to
  // the last vertex, as Gather saw them.
  void BeginForGroup();
  // Adds a command to the pending ones, and what it gives to what the
  // group gives.
  void Gather(const CQor3DGLCommand& command);
  // Counts the pending command at that index in.
  void Account(size_t at);
  // Forgets what the pending commands give, and counts the ones left in
  // again.
  void RegatherPending();
  // Hands one call on and keeps what it leaves as the current values.
  void Emit(const CQor3DGLCommand& command);
  void EndBegun();
  void SetHeldMaterials();

  int m_beginOpcode = -1;  // the open primitive's begin command; -1 outside
  bool m_begun = false;    // whether glBegin of it reached OpenGL
  // The vertex format of the begun primitive: the kinds of attribute given
  // before its first vertex, one bit each, and the width of its colour.
  unsigned m_format = 0;
  int m_colorWidth = 0;
  // The commands since the last whole primitive: attributes and vertices.
  std::vector<CQor3DGLCommand> m_pending;
  int m_pendingVertices = 0;
  // What the pending commands give, kept as they come so that a group is
  // looked at once: the kinds of attribute, one bit each, and the widest
  // colour, of all of them and of those up to the last vertex; those given
  // before the first vertex; where in m_pending each kind is first given.
  struct Gathered {
    unsigned given = 0;
    int colorWidth = 0;
    unsigned givenToLastVertex = 0;
    int colorWidthToLastVertex = 0;
    size_t afterLastVertex = 0;
    unsigned beforeVertex = 0;
    int colorWidthBeforeVertex = 0;
    std::array<size_t, kAttributeKinds> first{};
  };
  Gathered m_gathered;
  std::vector<CQor3DGLCommand> m_held;
  // The value of each kind the calls handed on set last, a colour always of
  // four values; none where they set none, or a cylinder came since.
  std::array<std::optional<CQor3DGLCommand>, kAttributeKinds> m_current;
  Output m_output;
};
