#include "CQor3DWidgetParts.h"

CQor3DWidgetParts::CQor3DWidgetParts() { m_lists = glGenLists(3); }

CQor3DWidgetParts::~CQor3DWidgetParts() {
  if (m_lists != 0) glDeleteLists(m_lists, 3);
}

void CQor3DWidgetParts::Call() const {
  for (GLuint part : {kHead, kValue, kTail}) glCallList(m_lists + part);
}

bool CQor3DWidgetParts::IsCompiling() {
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  return compiling != 0;
}
