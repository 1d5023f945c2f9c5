// The command-list fuzz target's work on one input: the bytes drive a
// generator of recorded command lists (primitives of every mode begun and
// ended, stray ends, vertices, attributes and materials before, inside and
// after primitives, pushes, pops, binds and any other opcode), which are
// turned into vertex runs (through CQor3DGLCommandPlayer) and drawn, as the
// program draws what a document or a model holds. What the player hands on
// is checked to have the player's form, and the runs to be what the drawer
// may hand to OpenGL (see DriverForm.h), since the sanitizers do not see
// into the driver.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DVertexRunConverter.h"
#include "CQor3DVertexRunDrawer.h"
#include "DriverForm.h"
#include "FuzzInputs.h"

namespace fuzz {

namespace {

using Op = CQor3DGLCommand;

// Longer lists find nothing more and run slowly.
constexpr size_t kMaxCommands = 4096;

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool AtEnd() const { return m_position >= m_size; }
  uint8_t Next() { return AtEnd() ? 0 : m_data[m_position++]; }
  // Mostly small values around the origin; a few bytes give what a damaged
  // document may hold.
  double Value() {
    const uint8_t b = Next();
    switch (b) {
      case 255:
        return std::numeric_limits<double>::quiet_NaN();
      case 254:
        return std::numeric_limits<double>::infinity();
      case 253:
        return -std::numeric_limits<double>::infinity();
      case 252:
        return 1e30;
      case 251:
        return -1e30;
      default:
        return (b - 125) / 50.0;
    }
  }
  CQor3DGLCommand Command(int opcode) {
    const double a = Value();
    const double b = Value();
    const double c = Value();
    return CQor3DGLCommand(opcode, a, b, c, Value());
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_position = 0;
};

const int kBegins[] = {Op::kBeginTriangles, Op::kBeginQuads, Op::kBeginPolygon, Op::kBeginLines};
const int kEnds[] = {Op::kEndTriangles, Op::kEndQuads, Op::kEndPolygon, Op::kEndLines};
const int kAttributes[] = {Op::kNormal, Op::kColor3, Op::kColor4, Op::kTexCoord};
const int kStates[] = {Op::kEnableTexture,    Op::kDisableTexture,      Op::kEnableNormalize,
                       Op::kDisableNormalize, Op::kEnableColorMaterial, Op::kDisableColorMaterial,
                       Op::kTextureRepeatS,   Op::kTextureRepeatT,      Op::kLineWidth};
const int kTransforms[] = {Op::kTranslate, Op::kRotate, Op::kScale};

template <typename T, size_t N>
int Pick(ByteReader& in, const T (&choices)[N]) {
  return choices[in.Next() % N];
}

std::vector<CQor3DGLCommand> Generate(const uint8_t* data, size_t size) {
  ByteReader in(data, size);
  std::vector<CQor3DGLCommand> commands;
  while (!in.AtEnd() && commands.size() < kMaxCommands) {
    switch (in.Next() % 16) {
      case 0:
      case 1:
        commands.emplace_back(Pick(in, kBegins), 0.0);
        break;
      case 2:
        commands.emplace_back(Pick(in, kEnds), 0.0);
        break;
      case 3:
      case 4:
      case 5:
      case 6:
        commands.push_back(in.Command(Op::kVertex));
        break;
      case 7:
      case 8:
        commands.push_back(in.Command(Pick(in, kAttributes)));
        break;
      case 9: {
        // The three material blocks: front 22..27, back 28..33, both 40..45.
        const int index = in.Next() % 18;
        const int opcode = index < 12 ? Op::kFrontColor + index : Op::kBothColor + index - 12;
        commands.push_back(in.Command(opcode));
        break;
      }
      case 10:
        commands.emplace_back(in.Next() % 2 ? Op::kPushMatrix : Op::kPopMatrix, 0.0);
        break;
      case 11:
        // Names 0 to 3: none, the two textures the target made, and one
        // that names no texture.
        commands.emplace_back(Op::kBindTexture, static_cast<double>(in.Next() % 4));
        break;
      case 12:
        commands.push_back(in.Command(Pick(in, kStates)));
        break;
      case 13:
        commands.push_back(in.Command(Pick(in, kTransforms)));
        break;
      case 14: {
        // Any opcode a document may hold, markers and unknown ones
        // included; shapes are big, so they come rarely.
        const int opcode = in.Next() % 60;
        if (opcode == Op::kCylinder || opcode == Op::kTexturedCylinder)
          commands.emplace_back(opcode, 0.5, 0.5, 1.0);
        else
          commands.push_back(in.Command(opcode));
        break;
      }
      default:
        // A whole primitive of the mode, as an importer records one.
        {
          const int mode = in.Next() % 4;
          const int vertices[] = {3, 4, 5, 2};
          commands.emplace_back(kBegins[mode], 0.0);
          for (int i = 0; i < vertices[mode]; ++i) commands.push_back(in.Command(Op::kVertex));
          commands.emplace_back(kEnds[mode], 0.0);
        }
        break;
    }
  }
  return commands;
}

// Puts back what a list may have changed, so that each input plays alike.
void ResetState() {
  GLint depth = 1;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  for (; depth > 1; --depth) glPopMatrix();
  glLoadIdentity();
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

void PlayCommandList(const uint8_t* data, size_t size) {
  static GLuint textures[2] = {0, 0};
  if (!textures[0]) {
    const GLubyte pixels[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    glGenTextures(2, textures);
    for (GLuint texture : textures) {
      glBindTexture(GL_TEXTURE_2D, texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  const std::vector<CQor3DGLCommand> commands = Generate(data, size);
  const std::string fault = DriverFormFault(PlayedCalls(commands));
  if (!fault.empty()) {
    std::fprintf(stderr, "the player handed on a list not in its form: %s\n", fault.c_str());
    std::abort();
  }
  const auto runs = CQor3DVertexRunConverter::Convert(commands);
  const std::string runsFault = VertexRunsFault(*runs);
  if (!runsFault.empty()) {
    std::fprintf(stderr, "the vertex runs are not what the drawer may hand on: %s\n", runsFault.c_str());
    std::abort();
  }
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  CQor3DVertexRunDrawer::Draw(*runs);
  glFinish();
  glPopAttrib();
  ResetState();
}

}  // namespace fuzz
