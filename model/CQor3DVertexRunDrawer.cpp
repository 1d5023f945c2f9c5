#include "CQor3DVertexRunDrawer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <limits>

#include "CQor3DVertexRuns.h"

namespace {

// The address of values at an offset: into the bound buffer, or into the
// arrays in memory where no buffer is bound.
template <typename T>
const GLvoid* At(const T* base, std::size_t offset) {
  if (base) return base + offset;
  return reinterpret_cast<const GLvoid*>(offset * sizeof(T));
}

// Copies an array into a buffer object; 0 where OpenGL gives none (or the
// array is larger than a buffer's size can say).
template <typename T>
GLuint MakeBuffer(GLenum target, const std::vector<T>& values) {
  const std::size_t bytes = values.size() * sizeof(T);
  if (bytes == 0 || bytes > static_cast<std::size_t>(std::numeric_limits<GLsizeiptr>::max())) return 0;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  if (buffer == 0) return 0;
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), values.data(), GL_STATIC_DRAW);
  glBindBuffer(target, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

// Whether a run reads only vertices the arrays hold: its stretch lies in
// the index array, and every index in it lies between its lowest and
// highest, which lie among the vertices.
bool InsideArrays(const CQor3DVertexRuns::Step& step, const std::vector<std::uint32_t>& indices,
                  std::size_t vertices) {
  if (step.count == 0 || step.first > indices.size() || step.count > indices.size() - step.first)
    return false;
  if (step.lowest > step.highest || step.highest >= vertices) return false;
  for (std::size_t i = step.first; i < std::size_t{step.first} + step.count; ++i)
    if (indices[i] < step.lowest || indices[i] > step.highest) return false;
  return true;
}

std::size_t OffsetOf(const CQor3DVertexRuns& runs, CQor3DVertexRuns::Attribute attribute) {
  return static_cast<std::size_t>(runs.GetOffsetOf(attribute));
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
  if (m_vertexBuffer != 0) glDeleteBuffers(1, &m_vertexBuffer);
  if (m_indexBuffer != 0) glDeleteBuffers(1, &m_indexBuffer);
}

bool CQor3DVertexRunDrawer::IsCompilingList() {
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  return compiling != 0;
}

void CQor3DVertexRunDrawer::Prepare(const CQor3DVertexRuns& runs) {
  runs.m_prepared = true;
  const std::vector<CQor3DVertexRuns::Step>& steps = runs.m_steps;
  runs.m_drawable.assign(steps.size(), false);
  const std::size_t floats = static_cast<std::size_t>(runs.GetFloatsPerVertex());
  if (runs.m_vertices.size() % floats != 0) return;
  const std::size_t vertices = runs.m_vertices.size() / floats;
  bool any = false;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const CQor3DVertexRuns::Step& step = steps[i];
    if (step.command >= 0 || (step.attributes & ~runs.m_layout) != 0) continue;
    runs.m_drawable[i] = InsideArrays(step, runs.m_indices, vertices);
    any = any || runs.m_drawable[i];
  }
  if (!any) return;
  runs.m_vertexBuffer = MakeBuffer(GL_ARRAY_BUFFER, runs.m_vertices);
  if (runs.m_vertexBuffer != 0 && vertices <= 65536) {
    // Half the bytes for OpenGL to read where every index fits in 16 bits.
    const std::vector<std::uint16_t> shortIndices(runs.m_indices.begin(), runs.m_indices.end());
    runs.m_indexBuffer = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, shortIndices);
    runs.m_shortIndices = runs.m_indexBuffer != 0;
  } else if (runs.m_vertexBuffer != 0) {
    runs.m_indexBuffer = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, runs.m_indices);
  }
  if (runs.m_indexBuffer == 0) {
    // Drawn from memory, the arrays kept.
    if (runs.m_vertexBuffer != 0) glDeleteBuffers(1, &runs.m_vertexBuffer);
    runs.m_vertexBuffer = 0;
    return;
  }
  // The buffers hold them now: nothing else reads them.
  std::vector<float>().swap(runs.m_vertices);
  std::vector<std::uint32_t>().swap(runs.m_indices);
}

void CQor3DVertexRunDrawer::Draw(const CQor3DVertexRuns& runs) {
  if (runs.m_steps.empty() || IsCompilingList()) return;
  if (!runs.m_prepared) Prepare(runs);
  const bool buffered = runs.m_indexBuffer != 0;
  const float* base = buffered ? nullptr : runs.m_vertices.data();
  const std::uint32_t* indices = buffered ? nullptr : runs.m_indices.data();
  const GLsizei stride = runs.GetFloatsPerVertex() * static_cast<GLsizei>(sizeof(float));
  bool arraysSet = false;
  bool normals = false, colors = false, texCoords = false;
  const std::vector<CQor3DVertexRuns::Step>& steps = runs.m_steps;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const CQor3DVertexRuns::Step& step = steps[i];
    if (step.command >= 0) {
      if (static_cast<std::size_t>(step.command) < runs.m_commands.size())
        runs.m_commands[static_cast<std::size_t>(step.command)].Execute();
      continue;
    }
    if (!runs.m_drawable[i]) continue;
    if (!arraysSet) {
      // Once for the recording: every run reads the same arrays.
      arraysSet = true;
      if (buffered) {
        glBindBuffer(GL_ARRAY_BUFFER, runs.m_vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, runs.m_indexBuffer);
      }
      glVertexPointer(3, GL_FLOAT, stride, At(base, std::size_t{0}));
      const unsigned layout = runs.m_layout;
      if (layout & CQor3DVertexRuns::kNormal)
        glNormalPointer(GL_FLOAT, stride, At(base, OffsetOf(runs, CQor3DVertexRuns::kNormal)));
      if (layout & CQor3DVertexRuns::kColor)
        glColorPointer(4, GL_FLOAT, stride, At(base, OffsetOf(runs, CQor3DVertexRuns::kColor)));
      if (layout & CQor3DVertexRuns::kTexCoord)
        glTexCoordPointer(2, GL_FLOAT, stride, At(base, OffsetOf(runs, CQor3DVertexRuns::kTexCoord)));
      glEnableClientState(GL_VERTEX_ARRAY);
    }
    Switch(GL_NORMAL_ARRAY, (step.attributes & CQor3DVertexRuns::kNormal) != 0, normals);
    Switch(GL_COLOR_ARRAY, (step.attributes & CQor3DVertexRuns::kColor) != 0, colors);
    Switch(GL_TEXTURE_COORD_ARRAY, (step.attributes & CQor3DVertexRuns::kTexCoord) != 0, texCoords);
    if (runs.m_shortIndices)
      glDrawRangeElements(step.mode, step.lowest, step.highest, static_cast<GLsizei>(step.count),
                          GL_UNSIGNED_SHORT, At(static_cast<const std::uint16_t*>(nullptr), step.first));
    else
      glDrawRangeElements(step.mode, step.lowest, step.highest, static_cast<GLsizei>(step.count),
                          GL_UNSIGNED_INT, At(indices, step.first));
  }
  if (!arraysSet) return;
  Switch(GL_NORMAL_ARRAY, false, normals);
  Switch(GL_COLOR_ARRAY, false, colors);
  Switch(GL_TEXTURE_COORD_ARRAY, false, texCoords);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (buffered) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
}
