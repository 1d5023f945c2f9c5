#include "CQor3DGLCommandPlayer.h"

#include <GL/gl.h>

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

bool CQor3DGLCommandPlayer::AtPrimitiveBoundary() const {
  switch (m_beginOpcode) {
    case CQor3DGLCommand::kBeginTriangles:
      return m_vertexCount % 3 == 0;
    case CQor3DGLCommand::kBeginQuads:
      return m_vertexCount % 4 == 0;
    case CQor3DGLCommand::kBeginLines:
      return m_vertexCount % 2 == 0;
    default:
      return m_vertexCount == 0;  // a polygon is one primitive
  }
}

void CQor3DGLCommandPlayer::Play(const CQor3DGLCommand& command) {
  const int opcode = command.GetOpcode();
  if (m_beginOpcode < 0) {
    command.Execute();
    if (BeginsPrimitive(opcode)) {
      m_beginOpcode = opcode;
      m_vertexCount = 0;
    }
    return;
  }
  if (IsMaterial(opcode)) {
    m_held.push_back(command);
    if (AtPrimitiveBoundary()) Restart();
    return;
  }
  command.Execute();
  if (EndsPrimitive(opcode)) {
    m_beginOpcode = -1;
    SetHeldMaterials();
  } else if (opcode == CQor3DGLCommand::kVertex) {
    ++m_vertexCount;
    if (!m_held.empty() && AtPrimitiveBoundary()) Restart();
  }
}

void CQor3DGLCommandPlayer::Restart() {
  // The current normal, colour and texture coordinate stay across glEnd, so
  // the primitives that follow look as they would have.
  glEnd();
  SetHeldMaterials();
  CQor3DGLCommand(m_beginOpcode, 0.0).Execute();
  m_vertexCount = 0;
}

void CQor3DGLCommandPlayer::SetHeldMaterials() {
  for (const CQor3DGLCommand& material : m_held) material.Execute();
  m_held.clear();
}

void CQor3DGLCommandPlayer::Finish() {
  if (m_beginOpcode < 0) return;
  glEnd();
  m_beginOpcode = -1;
  SetHeldMaterials();
}
