#include "CQor3DVertexRunConverter.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "CQor3DGLCommandPlayer.h"

namespace {

// The vertices one set of runs may hold: far beyond any model (the arrays
// then take gigabytes), and a bound on what a run's count can say.
constexpr std::size_t kMaxVertices = std::size_t{1} << 26;

// Where each attribute's values lie in the current values: normal, colour,
// texture coordinate.
constexpr std::size_t kNormalValues = 0;
constexpr std::size_t kColorValues = 3;
constexpr std::size_t kTexCoordValues = 7;

// While the runs are made every vertex takes all its values: the position,
// then the current values. Finish keeps of them what the runs take.
constexpr std::size_t kFull = 12;
constexpr std::size_t kFullNormalAt = 3;
constexpr std::size_t kFullColorAt = 6;
constexpr std::size_t kFullTexCoordAt = 10;
constexpr std::uint32_t kNoVertex = ~std::uint32_t{0};

std::uint64_t HashOf(const float* values, int count) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (int i = 0; i < count; ++i) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, values + i, sizeof bits);
    hash = (hash ^ bits) * 0x100000001b3ull;
  }
  return hash ^ (hash >> 29);
}

int ModeOf(int beginOpcode) {
  switch (beginOpcode) {
    case CQor3DGLCommand::kBeginTriangles:
      return GL_TRIANGLES;
    case CQor3DGLCommand::kBeginQuads:
      return GL_QUADS;
    case CQor3DGLCommand::kBeginLines:
      return GL_LINES;
    default:
      return GL_POLYGON;
  }
}

const CQor3DGLCommand* At(const CQor3DGLCommand* command) { return command; }
const CQor3DGLCommand* At(const CQor3DGLCommand& command) { return &command; }

template <typename Commands>
std::shared_ptr<const CQor3DVertexRuns> ConvertAll(const Commands& commands) {
  CQor3DVertexRunConverter converter;
  // The arrays are made once at their full size rather than grown (and
  // copied) vertex by vertex: a quad becomes six vertices of two triangles.
  std::size_t vertices = 0;
  bool quads = false;
  for (const auto& each : commands) {
    const CQor3DGLCommand* command = At(each);
    if (!command) continue;
    const int opcode = command->GetOpcode();
    if (opcode == CQor3DGLCommand::kVertex)
      ++vertices;
    else if (opcode == CQor3DGLCommand::kBeginQuads)
      quads = true;
  }
  converter.Reserve(quads ? vertices / 2 * 3 + 2 : vertices);
  {
    CQor3DGLCommandPlayer player([&converter](const CQor3DGLCommand& played) { converter.Take(played); });
    for (const auto& command : commands) {
      if constexpr (std::is_pointer_v<std::decay_t<decltype(command)>>) {
        if (command) player.Play(*command);
      } else {
        player.Play(command);
      }
    }
  }
  return converter.Finish();
}

}  // namespace

std::shared_ptr<const CQor3DVertexRuns> CQor3DVertexRunConverter::Convert(
    const CQor3DGLCommandArray& commands) {
  return ConvertAll(commands);
}

std::shared_ptr<const CQor3DVertexRuns> CQor3DVertexRunConverter::Convert(
    const std::vector<CQor3DGLCommand>& commands) {
  return ConvertAll(commands);
}

CQor3DVertexRunConverter::CQor3DVertexRunConverter() : m_runs(std::make_shared<CQor3DVertexRuns>()) {}

void CQor3DVertexRunConverter::Reserve(std::size_t vertices) {
  m_runs->m_vertices.reserve(std::min(vertices, kMaxVertices) * kFull);
}

void CQor3DVertexRunConverter::Take(const CQor3DGLCommand& command) {
  const int opcode = command.GetOpcode();
  if (CQor3DGLCommandPlayer::BeginsPrimitive(opcode)) {
    // The player begins no primitive inside another.
    if (m_mode >= 0) EndPrimitive();
    m_mode = ModeOf(opcode);
    m_primitiveFirst = VerticesTaken();
    m_primitiveHasVertex = false;
    return;
  }
  if (CQor3DGLCommandPlayer::EndsPrimitive(opcode)) {
    if (m_mode >= 0) EndPrimitive();
    return;
  }
  const int kind = CQor3DGLCommandPlayer::AttributeKindOf(opcode);
  if (kind >= 0) {
    if (m_mode < 0) RestoreAfterRun();
    const float a = static_cast<float>(command.GetA());
    const float b = static_cast<float>(command.GetB());
    const float c = static_cast<float>(command.GetC());
    if (kind == CQor3DGLCommandPlayer::kNormalKind) {
      m_current[kNormalValues] = a, m_current[kNormalValues + 1] = b, m_current[kNormalValues + 2] = c;
      m_known |= CQor3DVertexRuns::kNormal;
    } else if (kind == CQor3DGLCommandPlayer::kColorKind) {
      const float d = opcode == CQor3DGLCommand::kColor4 ? static_cast<float>(command.GetD()) : 1.0f;
      m_current[kColorValues] = a, m_current[kColorValues + 1] = b, m_current[kColorValues + 2] = c;
      m_current[kColorValues + 3] = d;
      m_known |= CQor3DVertexRuns::kColor;
    } else {
      m_current[kTexCoordValues] = a, m_current[kTexCoordValues + 1] = b;
      m_known |= CQor3DVertexRuns::kTexCoord;
    }
    // Inside a primitive the value goes with the vertices that follow;
    // outside, it is set as well, for what reads the current value.
    if (m_mode < 0) AddState(command);
    return;
  }
  if (opcode == CQor3DGLCommand::kVertex) {
    // The player hands on no vertex outside a primitive.
    if (m_mode >= 0) TakeVertex(command);
    return;
  }
  // Nothing but vertices and their attributes comes inside a primitive in
  // the player's form; anything else ends it here rather than reach the
  // arrays.
  if (m_mode >= 0) EndPrimitive();
  if (opcode == CQor3DGLCommand::kCylinder) {
    m_known &= ~static_cast<unsigned>(CQor3DVertexRuns::kNormal);
  } else if (opcode == CQor3DGLCommand::kTexturedCylinder) {
    m_known &= ~static_cast<unsigned>(CQor3DVertexRuns::kNormal | CQor3DVertexRuns::kTexCoord);
  }
  AddState(command);
}

void CQor3DVertexRunConverter::TakeVertex(const CQor3DGLCommand& command) {
  if (VerticesTaken() >= kMaxVertices) return;
  if (!m_primitiveHasVertex) {
    m_primitiveHasVertex = true;
    m_primitiveAttributes = m_known;
  }
  std::vector<float>& v = m_runs->m_vertices;
  const std::size_t at = v.size();
  v.resize(at + kFull);
  float* out = v.data() + at;
  out[0] = static_cast<float>(command.GetA());
  out[1] = static_cast<float>(command.GetB());
  out[2] = static_cast<float>(command.GetC());
  std::copy(m_current.begin(), m_current.end(), out + 3);
}

void CQor3DVertexRunConverter::EndPrimitive() {
  int mode = m_mode;
  m_mode = -1;
  const std::size_t end = VerticesTaken();
  if (end <= m_primitiveFirst) return;
  std::size_t count = end - m_primitiveFirst;
  // Whole primitives only, as the player gives them; what a bound on the
  // vertices cut short is dropped.
  const std::size_t group = mode == GL_TRIANGLES ? 3 : mode == GL_QUADS ? 4 : mode == GL_LINES ? 2 : 1;
  const std::size_t whole = count - count % group;
  if (whole < (mode == GL_POLYGON ? 3u : group)) {
    m_runs->m_vertices.resize(m_primitiveFirst * kFull);
    return;
  }
  if (whole != count) {
    m_runs->m_vertices.resize((m_primitiveFirst + whole) * kFull);
    count = whole;
  }
  if (mode == GL_QUADS) {
    // As triangles, split as the driver splits the quads of a display list
    // (corners 0, 1, 3 and 1, 2, 3): another split shades a quad of
    // several colours or normals otherwise.
    // In place, from the last quad back: quad q's six corners go to
    // vertices 6q.., which lie at or after its own four and after every
    // earlier quad's, so nothing not yet moved is overwritten.
    std::vector<float>& v = m_runs->m_vertices;
    constexpr std::size_t floats = kFull;
    const std::size_t quadCount = count / 4;
    v.resize((m_primitiveFirst + quadCount * 6) * floats);
    float* base = v.data() + m_primitiveFirst * floats;
    std::array<float, 4 * floats> quad;
    for (std::size_t q = quadCount; q-- > 0;) {
      std::copy(base + 4 * q * floats, base + (4 * q + 4) * floats, quad.begin());
      float* to = base + 6 * q * floats;
      for (std::size_t corner : {0, 1, 3, 1, 2, 3}) {
        std::copy(quad.begin() + static_cast<std::ptrdiff_t>(corner * floats),
                  quad.begin() + static_cast<std::ptrdiff_t>((corner + 1) * floats), to);
        to += floats;
      }
    }
    count = count / 4 * 6;
    mode = GL_TRIANGLES;
  }
  std::vector<CQor3DVertexRuns::Step>& steps = m_runs->m_steps;
  m_restoreAttributes |= m_primitiveAttributes;
  if (m_runOpen && mode != GL_POLYGON && !steps.empty()) {
    CQor3DVertexRuns::Step& last = steps.back();
    if (last.mode == static_cast<unsigned>(mode) && last.attributes == m_primitiveAttributes) {
      last.count += static_cast<std::uint32_t>(count);
      return;
    }
  }
  CQor3DVertexRuns::Step run;
  run.mode = static_cast<unsigned>(mode);
  run.first = static_cast<std::uint32_t>(m_primitiveFirst);
  run.count = static_cast<std::uint32_t>(count);
  run.attributes = m_primitiveAttributes;
  steps.push_back(run);
  ++m_runs->m_runs;
  m_runOpen = mode != GL_POLYGON;
}

void CQor3DVertexRunConverter::RestoreAfterRun() {
  const unsigned attributes = m_restoreAttributes;
  m_restoreAttributes = 0;
  m_runOpen = false;
  std::vector<CQor3DGLCommand> restore;
  const std::array<float, 9>& c = m_current;
  if (attributes & CQor3DVertexRuns::kNormal)
    restore.emplace_back(CQor3DGLCommand::kNormal, c[kNormalValues], c[kNormalValues + 1],
                         c[kNormalValues + 2]);
  if (attributes & CQor3DVertexRuns::kColor)
    restore.emplace_back(CQor3DGLCommand::kColor4, c[kColorValues], c[kColorValues + 1], c[kColorValues + 2],
                         c[kColorValues + 3]);
  if (attributes & CQor3DVertexRuns::kTexCoord)
    restore.emplace_back(CQor3DGLCommand::kTexCoord, c[kTexCoordValues], c[kTexCoordValues + 1]);
  for (const CQor3DGLCommand& command : restore) {
    CQor3DVertexRuns::Step step;
    step.command = static_cast<int>(m_runs->m_commands.size());
    m_runs->m_commands.push_back(command);
    m_runs->m_steps.push_back(step);
  }
}

void CQor3DVertexRunConverter::AddState(const CQor3DGLCommand& command) {
  RestoreAfterRun();
  m_runOpen = false;
  CQor3DVertexRuns::Step step;
  step.command = static_cast<int>(m_runs->m_commands.size());
  m_runs->m_commands.push_back(command);
  m_runs->m_steps.push_back(step);
}

std::size_t CQor3DVertexRunConverter::VerticesTaken() const { return m_runs->m_vertices.size() / kFull; }

void CQor3DVertexRunConverter::IndexVertices() {
  CQor3DVertexRuns& runs = *m_runs;
  std::vector<float>& v = runs.m_vertices;
  const std::size_t count = v.size() / kFull;
  unsigned layout = 0;
  for (const CQor3DVertexRuns::Step& step : runs.m_steps)
    if (step.command < 0) layout |= step.attributes;
  runs.m_layout = layout;
  const int floats = CQor3DVertexRuns::FloatsOf(layout);
  const std::size_t stride = static_cast<std::size_t>(floats);
  // Each distinct vertex is kept once, in the order first met, and every
  // vertex of the runs becomes its index: OpenGL then shades each once per
  // stretch of a run rather than once per corner. Vertices are alike when
  // every value kept is alike bit for bit, so the picture cannot change.
  // The kept vertices are written over the full ones in place: the n-th
  // distinct one ends before the full one it came from.
  std::size_t slots = 16;
  while (slots < 2 * count) slots <<= 1;
  std::vector<std::uint32_t> table(slots, kNoVertex);
  runs.m_indices.resize(count);
  float* data = v.data();
  std::size_t distinct = 0;
  float kept[kFull];
  for (std::size_t i = 0; i < count; ++i) {
    const float* full = data + i * kFull;
    float* out = kept;
    out = std::copy(full, full + 3, out);
    if (layout & CQor3DVertexRuns::kNormal)
      out = std::copy(full + kFullNormalAt, full + kFullNormalAt + 3, out);
    if (layout & CQor3DVertexRuns::kColor) out = std::copy(full + kFullColorAt, full + kFullColorAt + 4, out);
    if (layout & CQor3DVertexRuns::kTexCoord)
      std::copy(full + kFullTexCoordAt, full + kFullTexCoordAt + 2, out);
    std::size_t slot = static_cast<std::size_t>(HashOf(kept, floats)) & (slots - 1);
    std::uint32_t index = kNoVertex;
    while (table[slot] != kNoVertex) {
      if (std::memcmp(data + table[slot] * stride, kept, stride * sizeof(float)) == 0) {
        index = table[slot];
        break;
      }
      slot = (slot + 1) & (slots - 1);
    }
    if (index == kNoVertex) {
      index = static_cast<std::uint32_t>(distinct);
      table[slot] = index;
      std::copy(kept, kept + stride, data + distinct * stride);
      ++distinct;
    }
    runs.m_indices[i] = index;
  }
  v.resize(distinct * stride);
  v.shrink_to_fit();
  runs.m_vertexCount = distinct;
  runs.m_indexCount = count;
  for (CQor3DVertexRuns::Step& step : runs.m_steps) {
    if (step.command >= 0 || step.count == 0) continue;
    const auto first = runs.m_indices.begin() + step.first;
    const auto range = std::minmax_element(first, first + step.count);
    step.lowest = *range.first;
    step.highest = *range.second;
  }
}

std::shared_ptr<const CQor3DVertexRuns> CQor3DVertexRunConverter::Finish() {
  if (m_mode >= 0) EndPrimitive();
  RestoreAfterRun();
  IndexVertices();
  std::shared_ptr<const CQor3DVertexRuns> made = std::move(m_runs);
  m_runs = std::make_shared<CQor3DVertexRuns>();
  m_current = {};
  m_known = 0;
  m_runOpen = false;
  m_restoreAttributes = 0;
  return made;
}
