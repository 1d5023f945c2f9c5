/*
 * Gets one block of display lists for the three parts and the pieces, frees it, calls the parts in
 * drawing order, and tells whether a list is open.
 */
#include "CQor3DWidgetParts.h"

CQor3DWidgetParts::CQor3DWidgetParts() { m_lists = glGenLists(kListCount); }

CQor3DWidgetParts::~CQor3DWidgetParts() {
  if (m_lists != 0) glDeleteLists(m_lists, kListCount);
}

void CQor3DWidgetParts::Call() const {
  for (GLuint part : {kHead, kValue, kTail}) glCallList(m_lists + part);
}

void CQor3DWidgetParts::CallPiece(int piece) const {
  if (piece >= 0 && piece < kPieceCount) glCallList(m_lists + PieceList(piece));
}

bool CQor3DWidgetParts::IsCompiling() {
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  // GL_LIST_INDEX is 0 while no list is being compiled.
  return compiling != 0;
}
