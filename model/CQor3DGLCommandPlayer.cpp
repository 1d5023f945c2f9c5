#include "CQor3DGLCommandPlayer.h"

#include <algorithm>
#include <iterator>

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
    m_pending.push_back(command);
    ++m_pendingVertices;
    if (m_pendingVertices == GroupSize(m_beginOpcode)) FlushGroup();
  } else if (IsVertexAttribute(opcode)) {
    m_pending.push_back(command);
  } else if (IsMaterial(opcode)) {
    if (m_pendingVertices > 0) {
      m_held.push_back(command);
      return;
    }
    // Between whole primitives: the attributes gathered so far belong to
    // the vertices that follow, and hold outside the primitive as well.
    EndBegun();
    for (const CQor3DGLCommand& attribute : m_pending) Emit(attribute);
    m_pending.clear();
    Emit(command);
  }
}

void CQor3DGLCommandPlayer::FlushGroup() {
  const auto isVertex = [](const CQor3DGLCommand& command) {
    return command.GetOpcode() == CQor3DGLCommand::kVertex;
  };
  const std::vector<CQor3DGLCommand>::const_iterator afterLastVertex =
      std::find_if(m_pending.crbegin(), m_pending.crend(), isVertex).base();
  BeginForGroup(afterLastVertex);
  std::for_each(m_pending.cbegin(), afterLastVertex,
                [this](const CQor3DGLCommand& command) { Emit(command); });
  m_pending.erase(m_pending.begin(), afterLastVertex);
  m_pendingVertices = 0;
  if (m_held.empty()) return;
  EndBegun();
  SetHeldMaterials();
}

void CQor3DGLCommandPlayer::BeginForGroup(std::vector<CQor3DGLCommand>::const_iterator groupEnd) {
  // The kinds the group gives, and those of them it gives before its first
  // vertex, one bit each; the widest colour it gives, and before it.
  unsigned given = 0;
  unsigned beforeVertex = 0;
  int colorWidth = 0;
  int colorWidthBeforeVertex = 0;
  std::array<const CQor3DGLCommand*, kAttributeKinds> first{};
  bool vertexSeen = false;
  for (auto command = m_pending.cbegin(); command != groupEnd; ++command) {
    const int opcode = command->GetOpcode();
    const int kind = AttributeKindOf(opcode);
    if (opcode == CQor3DGLCommand::kVertex) vertexSeen = true;
    if (kind < 0) continue;
    given |= 1u << kind;
    if (!first[kind]) first[kind] = &*command;
    if (!vertexSeen) beforeVertex |= 1u << kind;
    if (kind != kColorKind) continue;
    const int width = opcode == CQor3DGLCommand::kColor4 ? 4 : 3;
    colorWidth = std::max(colorWidth, width);
    if (!vertexSeen) colorWidthBeforeVertex = std::max(colorWidthBeforeVertex, width);
  }
  if (m_begun && ((given & ~m_format) != 0 || colorWidth > m_colorWidth)) EndBegun();
  if (m_begun) return;
  unsigned stated = given & ~beforeVertex;
  if (colorWidth > colorWidthBeforeVertex) stated |= 1u << kColorKind;
  for (int kind = 0; kind < kAttributeKinds; ++kind) {
    if ((stated & (1u << kind)) == 0) continue;
    // A copy: handing it on sets the current value anew.
    const CQor3DGLCommand value = m_current[kind] ? *m_current[kind] : FourValued(*first[kind]);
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
  m_pendingVertices = 0;
  SetHeldMaterials();
  m_beginOpcode = -1;
}
