/*
 * Checks what a command player hands on against the form DriverForm.h describes, and checks vertex
 * runs against their arrays. FormChecker walks the calls once and takes Outside or Inside by
 * whether a begin is open. It keeps the last value set for each attribute kind, what was stated
 * outside since the previous primitive and, for the open primitive, which kinds came before its
 * first vertex and the first value of each kind given only after it; the primitive's end compares
 * these. The two play functions record what the player's sink receives, and the first also
 * executes each call.
 */
#include "DriverForm.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "CQor3DGLCommandPlayer.h"
#include "CQor3DVertexRuns.h"

namespace fuzz {

namespace {

using Op = CQor3DGLCommand;

using Player = CQor3DGLCommandPlayer;
constexpr int kColour = Player::kColorKind;
constexpr int kKinds = Player::kAttributeKinds;
// Indexed by the player's attribute kind, for fault messages.
const char* const kKindNames[kKinds] = {"normal", "colour", "texture coordinate"};

// Negative for an opcode that is not an attribute, which the checks below rely on.
int KindOf(int opcode) { return Player::AttributeKindOf(opcode); }

// The values OpenGL gets (the calls take floats); a three-value colour has
// an alpha of 1.
struct Value {
  std::array<float, 4> v{};
  int width = 0;

  static Value Of(const CQor3DGLCommand& command) {
    Value value;
    // All four arguments are taken, and the slots the opcode does not use are set below.
    value.v = {static_cast<float>(command.GetA()), static_cast<float>(command.GetB()),
               static_cast<float>(command.GetC()), static_cast<float>(command.GetD())};
    switch (command.GetOpcode()) {
      case Op::kColor3:
        value.v[3] = 1.0f;
        value.width = 3;
        break;
      case Op::kColor4:
        value.width = 4;
        break;
      case Op::kTexCoord:
        // A texture coordinate has two values; zeroing the rest makes SameAs compare only those.
        value.v[2] = value.v[3] = 0.0f;
        value.width = 2;
        break;
      default:
        // Normals: three values, with the fourth zeroed for comparison.
        value.v[3] = 0.0f;
        value.width = 3;
        break;
    }
    return value;
  }
  // Bit for bit, so that a NaN repeated is the same value.
  bool SameAs(const Value& other) const { return std::memcmp(v.data(), other.v.data(), sizeof(v)) == 0; }
};

struct Statement {
  Value value;
  std::optional<Value> before;  // the value set last before the statement
};

class FormChecker {
 public:
  std::string Check(const std::vector<CQor3DGLCommand>& played) {
    // The index is a member so that the fault text can name the call.
    for (m_index = 0; m_index < played.size(); ++m_index) {
      const CQor3DGLCommand& command = played[m_index];
      // m_begin below 0 means no primitive is open.
      const std::string fault = m_begin < 0 ? Outside(command) : Inside(command);
      if (!fault.empty()) return fault + " (played call " + std::to_string(m_index) + ")";
      const int kind = KindOf(command.GetOpcode());
      // The current value is updated only after the check, so a statement made outside captures
      // the value from before it.
      if (kind >= 0) m_current[kind] = Value::Of(command);
      // Runs after the check, so a cylinder's effect starts with the next call.
      ForgetWhatACylinderSets(command.GetOpcode());
    }
    // A list that ends with a begin still open is a fault even though every call passed.
    if (m_begin >= 0) return "a primitive left open";
    return {};
  }

 private:
  std::string Outside(const CQor3DGLCommand& command) {
    const int opcode = command.GetOpcode();
    const int kind = KindOf(opcode);
    if (opcode == Op::kVertex) return "a vertex outside a primitive";
    if (CQor3DGLCommandPlayer::EndsPrimitive(opcode)) return "an end outside a primitive";
    if (kind >= 0) {
      // A later statement replaces an earlier one, and its "before" is the value the earlier
      // statement set.
      m_stated[kind] = Statement{Value::Of(command), m_current[kind]};
    } else if (CQor3DGLCommandPlayer::BeginsPrimitive(opcode)) {
      // A new primitive starts with clean per-primitive tracking; m_stated is kept because it
      // belongs to the stretch before this begin.
      m_begin = opcode;
      m_vertices = 0;
      m_attributeAfterVertex = false;
      m_insideColourWidth = 0;
      m_givenBeforeVertex = {};
      for (std::optional<Value>& first : m_firstAfterVertex) first.reset();
    }
    return {};
  }

  std::string Inside(const CQor3DGLCommand& command) {
    const int opcode = command.GetOpcode();
    const int kind = KindOf(opcode);
    if (opcode == Op::kVertex) {
      ++m_vertices;
      // Only attributes that trail the last vertex are faults, so each vertex clears the flag.
      m_attributeAfterVertex = false;
      return {};
    }
    if (kind >= 0) {
      const Value value = Value::Of(command);
      if (m_vertices == 0) {
        m_givenBeforeVertex[kind] = true;
        // Keeps the widest colour given before the first vertex.
        if (kind == kColour) m_insideColourWidth = std::max(m_insideColourWidth, value.width);
        return {};
      }
      // A kind first given after the first vertex must have been stated outside since the previous
      // primitive.
      if (!m_givenBeforeVertex[kind] && !m_stated[kind])
        return std::string("a ") + kKindNames[kind] + " first given after a primitive's first vertex";
      // For example, a three-value colour stated outside and none inside gives a fixed width of 3,
      // so a four-value colour after a vertex is a fault.
      if (kind == kColour && value.width > FixedColourWidth())
        return "a colour of four values after a primitive's first vertex, where those before it had three";
      // Only the first such value is kept; later ones are free to differ.
      if (!m_givenBeforeVertex[kind] && !m_firstAfterVertex[kind]) m_firstAfterVertex[kind] = value;
      m_attributeAfterVertex = true;
      return {};
    }
    // Anything else here, an end of another mode included, is a fault.
    if (opcode != CQor3DGLCommandPlayer::EndOpcode(m_begin))
      return "opcode " + std::to_string(opcode) + " inside a primitive";
    const int group = CQor3DGLCommandPlayer::GroupSize(m_begin);
    // For example, seven triangle vertices leave 7 % 3 = 1 and fail; a group size of 0 asks for
    // three vertices or more.
    if (m_vertices == 0 || (group > 0 && m_vertices % group != 0) || (group == 0 && m_vertices < 3))
      return "an incomplete primitive";
    if (m_attributeAfterVertex) return "an attribute after a primitive's last vertex";
    for (int k = 0; k < kKinds; ++k) {
      if (!m_firstAfterVertex[k]) continue;
      // The dereference holds: a kind that got here passed the test above, which asks for a
      // statement whenever the kind was not given before the first vertex.
      const Statement& stated = *m_stated[k];
      // With an earlier value the statement must repeat it; without one, it must match the
      // primitive's first value of that kind.
      const Value& expected = stated.before ? *stated.before : *m_firstAfterVertex[k];
      if (!stated.value.SameAs(expected))
        return std::string("the ") + kKindNames[k] +
               " stated before a primitive is neither the one set before " + "nor the primitive's first";
    }
    m_begin = -1;
    // Statements are cleared so that the next primitive needs statements of its own.
    for (std::optional<Statement>& statement : m_stated) statement.reset();
    return {};
  }

  int FixedColourWidth() const {
    // The wider of the last colour stated outside and the widest given inside before the first
    // vertex.
    return std::max(m_stated[kColour] ? m_stated[kColour]->value.width : 0, m_insideColourWidth);
  }

  // A cylinder gives normals (and, textured, texture coordinates) of its
  // own: what the list set before no longer holds after it.
  void ForgetWhatACylinderSets(int opcode) {
    if (opcode != Op::kCylinder && opcode != Op::kTexturedCylinder) return;
    // A cylinder inside a primitive has already failed, so this only runs between primitives.
    m_current[Player::kNormalKind].reset();
    m_stated[Player::kNormalKind].reset();
    if (opcode == Op::kTexturedCylinder) {
      m_current[Player::kTexCoordKind].reset();
      m_stated[Player::kTexCoordKind].reset();
    }
  }

  std::size_t m_index = 0;
  int m_begin = -1;
  int m_vertices = 0;
  bool m_attributeAfterVertex = false;
  // The last value set for each kind over the whole list, cleared by a cylinder; m_stated holds
  // only what was stated outside since the previous primitive's end.
  std::array<std::optional<Value>, kKinds> m_current;
  std::array<std::optional<Statement>, kKinds> m_stated;
  // Of the open primitive: the kinds given before its first vertex, the
  // widest colour among them, and the first value of each kind first given
  // after that vertex.
  std::array<bool, kKinds> m_givenBeforeVertex{};
  int m_insideColourWidth = 0;
  std::array<std::optional<Value>, kKinds> m_firstAfterVertex;
};

}  // namespace

std::string DriverFormFault(const std::vector<CQor3DGLCommand>& played) {
  return FormChecker().Check(played);
}

std::vector<CQor3DGLCommand> PlayKeepingCalls(const std::vector<CQor3DGLCommand>& commands) {
  std::vector<CQor3DGLCommand> played;
  {
    // Its end hands on what the list left open.
    CQor3DGLCommandPlayer player([&](const CQor3DGLCommand& command) {
      // Each call is recorded before it is executed.
      played.push_back(command);
      command.Execute();
    });
    for (const CQor3DGLCommand& command : commands) player.Play(command);
  }
  // The inner block destroys the player before the return, so whatever its end hands on is already
  // in played.
  return played;
}

std::vector<CQor3DGLCommand> PlayedCalls(const std::vector<CQor3DGLCommand>& commands) {
  std::vector<CQor3DGLCommand> played;
  {
    CQor3DGLCommandPlayer player([&](const CQor3DGLCommand& command) { played.push_back(command); });
    for (const CQor3DGLCommand& command : commands) player.Play(command);
  }
  // As above, the block ends the player first so its closing calls are recorded.
  return played;
}

std::string VertexRunsFault(const CQor3DVertexRuns& runs) {
  const std::vector<CQor3DVertexRuns::Step>& steps = runs.GetSteps();
  const std::size_t vertices = runs.GetVertexCount();
  const std::vector<std::uint32_t>& indices = runs.GetIndices();
  // The vertex array must hold whole vertices: floats per vertex times the vertex count.
  if (runs.GetVertices().size() != vertices * static_cast<std::size_t>(runs.GetFloatsPerVertex()))
    return "arrays of part of a vertex";
  if (indices.size() != runs.GetIndexCount()) return "an index array of another length";
  // Every index must name a vertex the arrays hold.
  for (std::uint32_t index : indices)
    if (index >= vertices) return "an index past the arrays";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const CQor3DVertexRuns::Step& step = steps[i];
    const std::string at = " at step " + std::to_string(i);
    // A step naming a command is a state call and is not a run.
    if (step.command >= 0) {
      if (static_cast<std::size_t>(step.command) >= runs.GetCommands().size()) return "a call not held" + at;
      const int opcode = runs.GetCommands()[static_cast<std::size_t>(step.command)].GetOpcode();
      if (Player::BeginsPrimitive(opcode) || Player::EndsPrimitive(opcode) || opcode == Op::kVertex)
        return "a begin, end or vertex as a state step" + at;
      continue;
    }
    // Written so as not to add first and count: first 5 and count 4 in 8 indices fails since 4 > 8
    // - 5.
    if (step.first > indices.size() || step.count > indices.size() - step.first)
      return "a run outside the arrays" + at;
    // A run may use only attribute bits present in the arrays' layout.
    if ((step.attributes & ~runs.GetLayout()) != 0) return "a run of an attribute the arrays lack" + at;
    for (std::size_t k = step.first; k < std::size_t{step.first} + step.count; ++k)
      if (indices[k] < step.lowest || indices[k] > step.highest)
        return "an index outside its run's range" + at;
    std::size_t group = 0;
    switch (step.mode) {
      case GL_TRIANGLES:
        group = 3;
        break;
      case GL_QUADS:
        group = 4;
        break;
      case GL_LINES:
        group = 2;
        break;
      case GL_POLYGON:
        if (step.count < 3) return "a polygon of fewer than three corners" + at;
        // A polygon needs no grouping, so the group check is skipped.
        continue;
      default:
        return "a run of another mode" + at;
    }
    // An empty run counts as part of a primitive too.
    if (step.count == 0 || step.count % group != 0) return "a run of part of a primitive" + at;
  }
  return "";
}

}  // namespace fuzz
