#include "CQor3DVertexRunDrawer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <limits>

#include "CQor3DVertexRuns.h"

namespace {

constexpr GLsizei kStride = CQor3DVertexRuns::kFloats * static_cast<GLsizei>(sizeof(float));

// The address an attribute's values start at: an offset into the bound
// buffer, or into the arrays in memory where no buffer is bound.
const GLvoid* At(const float* base, int floats) {
  if (base) return base + floats;
  return reinterpret_cast<const GLvoid*>(static_cast<std::uintptr_t>(floats) * sizeof(float));
}

// Copies the arrays into a buffer object once; 0 where OpenGL gives none
// (or they are larger than a buffer's size can say).
GLuint MakeBuffer(const std::vector<float>& vertices) {
  const std::size_t bytes = vertices.size() * sizeof(float);
  if (bytes == 0 || bytes > static_cast<std::size_t>(std::numeric_limits<GLsizeiptr>::max())) return 0;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  if (buffer == 0) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

// Turns one client array on or off as a run needs it.
void Switch(GLenum array, bool on, bool& is) {
  if (on == is) return;
  if (on)
    glEnableClientState(array);
  else
    glDisableClientState(array);
  is = on;
}

}  // namespace

CQor3DVertexRuns::~CQor3DVertexRuns() {
  if (m_buffer != 0) glDeleteBuffers(1, &m_buffer);
}

bool CQor3DVertexRunDrawer::IsCompilingList() {
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  return compiling != 0;
}

void CQor3DVertexRunDrawer::Draw(const CQor3DVertexRuns& runs) {
  if (runs.m_steps.empty() || IsCompilingList()) return;
  const std::vector<float>& vertices = runs.m_vertices;
  const std::size_t vertexCount = runs.GetVertexCount();
  if (runs.m_runs > 0 && !runs.m_bufferTried) {
    runs.m_bufferTried = true;
    runs.m_buffer = MakeBuffer(vertices);
  }
  bool arraysSet = false;
  bool normals = false, colors = false, texCoords = false;
  const float* base = runs.m_buffer != 0 ? nullptr : vertices.data();
  for (const CQor3DVertexRuns::Step& step : runs.m_steps) {
    if (step.command >= 0) {
      if (static_cast<std::size_t>(step.command) < runs.m_commands.size())
        runs.m_commands[static_cast<std::size_t>(step.command)].Execute();
      continue;
    }
    // Checked against the arrays before OpenGL reads them.
    if (step.count == 0 || step.first > vertexCount || step.count > vertexCount - step.first) continue;
    if (!arraysSet) {
      arraysSet = true;
      if (runs.m_buffer != 0) glBindBuffer(GL_ARRAY_BUFFER, runs.m_buffer);
      glVertexPointer(3, GL_FLOAT, kStride, At(base, CQor3DVertexRuns::kPositionAt));
      glNormalPointer(GL_FLOAT, kStride, At(base, CQor3DVertexRuns::kNormalAt));
      glColorPointer(4, GL_FLOAT, kStride, At(base, CQor3DVertexRuns::kColorAt));
      glTexCoordPointer(2, GL_FLOAT, kStride, At(base, CQor3DVertexRuns::kTexCoordAt));
      glEnableClientState(GL_VERTEX_ARRAY);
    }
    Switch(GL_NORMAL_ARRAY, (step.attributes & CQor3DVertexRuns::kNormal) != 0, normals);
    Switch(GL_COLOR_ARRAY, (step.attributes & CQor3DVertexRuns::kColor) != 0, colors);
    Switch(GL_TEXTURE_COORD_ARRAY, (step.attributes & CQor3DVertexRuns::kTexCoord) != 0, texCoords);
    glDrawArrays(step.mode, static_cast<GLint>(step.first), static_cast<GLsizei>(step.count));
  }
  if (!arraysSet) return;
  Switch(GL_NORMAL_ARRAY, false, normals);
  Switch(GL_COLOR_ARRAY, false, colors);
  Switch(GL_TEXTURE_COORD_ARRAY, false, texCoords);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (runs.m_buffer != 0) glBindBuffer(GL_ARRAY_BUFFER, 0);
}
