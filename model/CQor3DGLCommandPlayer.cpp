/*
 * Replays recorded OpenGL commands through a filter that regroups primitives. After a begin
 * opcode, vertices and their attributes are gathered and passed on in whole groups: 3 for
 * triangles, 4 for quads, 2 for lines, and the whole polygon at its end. Consecutive groups with
 * the same attribute format then share one begin and one end. Each command passed on goes to the
 * output callback, or is executed when there is none. Emit keeps the current normal, colour and
 * texture coordinate, so that a new begin can state what its first vertex lacks. Materials met
 * inside a partial group are held and set after that group.
 */
#include "CQor3DGLCommandPlayer.h"

#include <algorithm>
#include <cstddef>

bool CQor3DGLCommandPlayer::BeginsPrimitive(int opcode) {
  return opcode == CQor3DGLCommand::kBeginTriangles || opcode == CQor3DGLCommand::kBeginQuads ||
         opcode == CQor3DGLCommand::kBeginPolygon || opcode == CQor3DGLCommand::kBeginLines;
}

bool CQor3DGLCommandPlayer::EndsPrimitive(int opcode) {
  return opcode == CQor3DGLCommand::kEndTriangles || opcode == CQor3DGLCommand::kEndQuads ||
         opcode == CQor3DGLCommand::kEndPolygon || opcode == CQor3DGLCommand::kEndLines;
}

bool CQor3DGLCommandPlayer::IsMaterial(int opcode) {
  return (opcode >= CQor3DGLCommand::kFrontColor && opcode <= CQor3DGLCommand::kBackShininess) ||
         (opcode >= CQor3DGLCommand::kBothColor && opcode <= CQor3DGLCommand::kBothShininess);
}

bool CQor3DGLCommandPlayer::IsVertexAttribute(int opcode) {
  return opcode == CQor3DGLCommand::kNormal || opcode == CQor3DGLCommand::kColor3 ||
         opcode == CQor3DGLCommand::kColor4 || opcode == CQor3DGLCommand::kTexCoord;
}

int CQor3DGLCommandPlayer::AttributeKindOf(int opcode) {
  switch (opcode) {
    case CQor3DGLCommand::kNormal:
      return kNormalKind;
    case CQor3DGLCommand::kColor3:
    case CQor3DGLCommand::kColor4:
      return kColorKind;
    case CQor3DGLCommand::kTexCoord:
      return kTexCoordKind;
    default:
      return -1;
  }
}

namespace {

// A colour of three values as the same colour of four: glColor3 sets an
// alpha of 1.
CQor3DGLCommand FourValued(const CQor3DGLCommand& command) {
  if (command.GetOpcode() != CQor3DGLCommand::kColor3) return command;
  return CQor3DGLCommand(CQor3DGLCommand::kColor4, command.GetA(), command.GetB(), command.GetC(), 1.0);
}

}  // namespace

int CQor3DGLCommandPlayer::GroupSize(int beginOpcode) {
  switch (beginOpcode) {
    case CQor3DGLCommand::kBeginTriangles:
      return 3;
    case CQor3DGLCommand::kBeginQuads:
      return 4;
    case CQor3DGLCommand::kBeginLines:
      return 2;
    default:
      return 0;
  }
}

// While a begin opcode is open (m_beginOpcode >= 0), every command goes to PlayInsidePrimitive.
// The begin itself is only noted, and nothing is emitted until a whole group of vertices has
// gathered.
void CQor3DGLCommandPlayer::Play(const CQor3DGLCommand& command) {
  if (m_beginOpcode >= 0) {
    PlayInsidePrimitive(command);
    return;
  }
  const int opcode = command.GetOpcode();
  if (BeginsPrimitive(opcode)) {
    m_beginOpcode = opcode;
    m_begun = false;
    return;
  }
  if (opcode == CQor3DGLCommand::kVertex || EndsPrimitive(opcode)) return;
  Emit(command);
}

void CQor3DGLCommandPlayer::Emit(const CQor3DGLCommand& command) {
  if (m_output)
    m_output(command);
  else
    command.Execute();
  const int opcode = command.GetOpcode();
  const int kind = AttributeKindOf(opcode);
  if (kind >= 0) {
    m_current[kind] = FourValued(command);
  } else if (opcode == CQor3DGLCommand::kCylinder) {
    // gluCylinder sends its own normals, and texture coordinates when textured, so the remembered
    // values are no longer current. BeginForGroup then falls back to the group's gathered values.
    m_current[kNormalKind].reset();
  } else if (opcode == CQor3DGLCommand::kTexturedCylinder) {
    m_current[kNormalKind].reset();
    m_current[kTexCoordKind].reset();
  }
}

void CQor3DGLCommandPlayer::PlayInsidePrimitive(const CQor3DGLCommand& command) {
  const int opcode = command.GetOpcode();
  if (EndsPrimitive(opcode)) {
    Finish();
  } else if (opcode == CQor3DGLCommand::kVertex) {
    Gather(command);
    ++m_pendingVertices;
    if (m_pendingVertices == GroupSize(m_beginOpcode)) FlushGroup();
  } else if (IsVertexAttribute(opcode)) {
    Gather(command);
  } else if (IsMaterial(opcode)) {
    // Inside a partial group, the material waits in m_held until FlushGroup or Finish sets it
    // after the primitive's end.
    if (m_pendingVertices > 0) {
      m_held.push_back(command);
      return;
    }
    // Between whole primitives: the attributes gathered so far belong to
    // the vertices that follow, and hold outside the primitive as well.
    EndBegun();
    for (const CQor3DGLCommand& attribute : m_pending) Emit(attribute);
    m_pending.clear();
    RegatherPending();
    Emit(command);
  }
}

void CQor3DGLCommandPlayer::Gather(const CQor3DGLCommand& command) {
  m_pending.push_back(command);
  Account(m_pending.size() - 1);
}

void CQor3DGLCommandPlayer::Account(size_t at) {
  Gathered& g = m_gathered;
  const int opcode = m_pending[at].GetOpcode();
  if (opcode == CQor3DGLCommand::kVertex) {
    // This snapshot at each vertex records what the group used up to its last vertex, so that
    // attributes after it can be cut off into the next group.
    g.givenToLastVertex = g.given;
    g.colorWidthToLastVertex = g.colorWidth;
    g.afterLastVertex = at + 1;
    return;
  }
  const int kind = AttributeKindOf(opcode);
  if (kind < 0) return;
  const unsigned bit = 1u << kind;
  if ((g.given & bit) == 0) g.first[static_cast<size_t>(kind)] = at;
  g.given |= bit;
  // afterLastVertex stays 0 until the first vertex is gathered, so these bits mark kinds given
  // before any vertex. For example, Normal, Vertex, Color3, Vertex gives beforeVertex = normal and
  // given = normal|colour.
  const bool beforeVertex = g.afterLastVertex == 0;
  if (beforeVertex) g.beforeVertex |= bit;
  if (kind != kColorKind) return;
  const int width = opcode == CQor3DGLCommand::kColor4 ? 4 : 3;
  g.colorWidth = std::max(g.colorWidth, width);
  if (beforeVertex) g.colorWidthBeforeVertex = std::max(g.colorWidthBeforeVertex, width);
}

void CQor3DGLCommandPlayer::RegatherPending() {
  m_gathered = Gathered();
  for (size_t at = 0; at < m_pending.size(); ++at) Account(at);
}

void CQor3DGLCommandPlayer::FlushGroup() {
  const auto afterLastVertex = m_pending.cbegin() + static_cast<std::ptrdiff_t>(m_gathered.afterLastVertex);
  BeginForGroup();
  std::for_each(m_pending.cbegin(), afterLastVertex,
                [this](const CQor3DGLCommand& command) { Emit(command); });
  m_pending.erase(m_pending.begin(), afterLastVertex);
  // What follows the last vertex (attributes alone) starts the next group.
  RegatherPending();
  m_pendingVertices = 0;
  // Held materials end the open primitive, so that they are set between primitives and the next
  // group begins afresh.
  if (m_held.empty()) return;
  EndBegun();
  SetHeldMaterials();
}

void CQor3DGLCommandPlayer::BeginForGroup() {
  const Gathered& g = m_gathered;
  const unsigned given = g.givenToLastVertex;
  const int colorWidth = g.colorWidthToLastVertex;
  // An open begin is reused only when the group adds no attribute kind outside the open format and
  // no wider colour. Three bare vertices after a Normal-format group continue it; a group adding
  // TexCoord ends it first.
  if (m_begun && ((given & ~m_format) != 0 || colorWidth > m_colorWidth)) EndBegun();
  if (m_begun) return;
  // Kinds given only after the group's first vertex would leave that vertex with whatever value
  // was current. Their current value, or else the group's first given value, is therefore emitted
  // before the begin. A colour that widens from 3 to 4 values after the first vertex is stated in
  // the same way.
  unsigned stated = given & ~g.beforeVertex;
  if (colorWidth > g.colorWidthBeforeVertex) stated |= 1u << kColorKind;
  for (int kind = 0; kind < kAttributeKinds; ++kind) {
    if ((stated & (1u << kind)) == 0) continue;
    // A copy: handing it on sets the current value anew.
    const CQor3DGLCommand value =
        m_current[kind] ? *m_current[kind] : FourValued(m_pending[g.first[static_cast<size_t>(kind)]]);
    Emit(value);
  }
  m_format = given;
  m_colorWidth = (stated & (1u << kColorKind)) != 0 ? 4 : colorWidth;
  Emit(CQor3DGLCommand(m_beginOpcode, 0.0));
  m_begun = true;
}

void CQor3DGLCommandPlayer::EndBegun() {
  if (!m_begun) return;
  Emit(CQor3DGLCommand(EndOpcode(m_beginOpcode), 0.0));
  m_begun = false;
}

void CQor3DGLCommandPlayer::SetHeldMaterials() {
  for (const CQor3DGLCommand& material : m_held) Emit(material);
  m_held.clear();
}

void CQor3DGLCommandPlayer::Finish() {
  if (m_beginOpcode < 0) return;
  // Polygons have no fixed group size, so their vertices are flushed only here, and only when
  // there are at least three.
  if (GroupSize(m_beginOpcode) == 0 && m_pendingVertices >= 3) FlushGroup();
  EndBegun();
  // What is left is what followed the last whole primitive: the attributes
  // before the first vertex of an incomplete one are set; its vertices and
  // the attributes after the first of them are dropped.
  for (const CQor3DGLCommand& command : m_pending) {
    if (command.GetOpcode() == CQor3DGLCommand::kVertex) break;
    Emit(command);
  }
  m_pending.clear();
  RegatherPending();
  m_pendingVertices = 0;
  SetHeldMaterials();
  m_beginOpcode = -1;
}
