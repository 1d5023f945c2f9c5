#include "CQor3DGLCommand.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdint>

#include "CArchive.h"
#include "CQor3DRecordPool.h"

namespace {

// Never destroyed: a command may be deleted by another static's destructor
// at exit.
CQor3DRecordPool& Pool() {
  static CQor3DRecordPool* pool = new CQor3DRecordPool(sizeof(CQor3DGLCommand), 64, alignof(CQor3DGLCommand));
  return *pool;
}

// Truncation toward zero, saturated so that a value out of range (or NaN)
// never reaches an undefined conversion.
int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

GLuint TruncateToName(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= 4294967295.0) return 4294967295u;
  return static_cast<GLuint>(value);
}

void Material(GLenum face, GLenum parameter, double a, double b, double c, double d) {
  const GLfloat values[4] = {static_cast<GLfloat>(a), static_cast<GLfloat>(b), static_cast<GLfloat>(c),
                             static_cast<GLfloat>(d)};
  glMaterialfv(face, parameter, values);
}

void Cylinder(bool textured, double baseRadius, double topRadius, double height) {
  GLUquadric* quadric = gluNewQuadric();
  if (!quadric) return;
  gluQuadricTexture(quadric, textured ? GL_TRUE : GL_FALSE);
  gluCylinder(quadric, baseRadius, topRadius, height, 40, 4);
  gluDeleteQuadric(quadric);
}

// The three material blocks in opcode order: front 22..27, back 28..33, both
// 40..45. Within a block: colour, ambient, diffuse, emission, specular,
// shininess.
//
// The "colour" opcodes set ambient and diffuse together. That is what a
// surface colour means under lighting, and it is the pair glColor sets while
// GL_COLOR_MATERIAL is on in its default mode, so a colour record gives the
// same result as the colour commands with colour material enabled.
bool ExecuteMaterial(int opcode, double a, double b, double c, double d) {
  GLenum face;
  int first;
  if (opcode >= CQor3DGLCommand::kFrontColor && opcode <= CQor3DGLCommand::kFrontShininess) {
    face = GL_FRONT;
    first = CQor3DGLCommand::kFrontColor;
  } else if (opcode >= CQor3DGLCommand::kBackColor && opcode <= CQor3DGLCommand::kBackShininess) {
    face = GL_BACK;
    first = CQor3DGLCommand::kBackColor;
  } else if (opcode >= CQor3DGLCommand::kBothColor && opcode <= CQor3DGLCommand::kBothShininess) {
    face = GL_FRONT_AND_BACK;
    first = CQor3DGLCommand::kBothColor;
  } else {
    return false;
  }
  switch (opcode - first) {
    case 0:
      Material(face, GL_AMBIENT_AND_DIFFUSE, a, b, c, d);
      break;
    case 1:
      Material(face, GL_AMBIENT, a, b, c, d);
      break;
    case 2:
      Material(face, GL_DIFFUSE, a, b, c, d);
      break;
    case 3:
      Material(face, GL_EMISSION, a, b, c, d);
      break;
    case 4:
      Material(face, GL_SPECULAR, a, b, c, d);
      break;
    default:
      glMateriali(face, GL_SHININESS, TruncateToInt(a));
      break;
  }
  return true;
}

}  // namespace

void* CQor3DGLCommand::operator new(std::size_t size) { return Pool().AllocateSized(size); }

void CQor3DGLCommand::operator delete(void* command, std::size_t size) noexcept {
  Pool().FreeSized(command, size);
}

const CQor3DRecordPool& CQor3DGLCommand::GetPool() { return Pool(); }

CQor3DGLCommand& CQor3DGLCommand::Set(int opcode, double a, double b, double c, double d) {
  m_opcode = opcode;
  m_a = a;
  m_b = b;
  m_c = c;
  m_d = d;
  return *this;
}

std::unique_ptr<CQor3DRecordPool::Preparation> CQor3DGLCommand::PrepareRoom(std::size_t commands) {
  return std::make_unique<CQor3DRecordPool::Preparation>(Pool(), commands);
}

int CQor3DGLCommand::StoredValueCount(int opcode) {
  switch (opcode) {
    case kRotate:
    case kColor4:
    case kFrontColor:
    case kFrontAmbient:
    case kFrontDiffuse:
    case kFrontEmission:
    case kFrontSpecular:
    case kBackColor:
    case kBackAmbient:
    case kBackDiffuse:
    case kBackEmission:
    case kBackSpecular:
    case kBothColor:
    case kBothAmbient:
    case kBothDiffuse:
    case kBothEmission:
    case kBothSpecular:
    case kCylinder:
    case kTexturedCylinder:
      return 4;
    case kTranslate:
    case kScale:
    case kNormal:
    case kColor3:
    case kVertex:
      return 3;
    case kTexCoord:
      return 2;
    case kBindTexture:
    case kFrontShininess:
    case kBackShininess:
    case kBothShininess:
    case kLineWidth:
      return 1;
    default:
      return 0;
  }
}

void CQor3DGLCommand::Execute() const {
  const GLfloat a = static_cast<GLfloat>(m_a);
  const GLfloat b = static_cast<GLfloat>(m_b);
  const GLfloat c = static_cast<GLfloat>(m_c);
  const GLfloat d = static_cast<GLfloat>(m_d);
  switch (m_opcode) {
    case kTranslate:
      glTranslatef(a, b, c);
      break;
    case kRotate:
      glRotatef(a, b, c, d);
      break;
    case kScale:
      glScalef(a, b, c);
      break;
    case kNormal:
      glNormal3f(a, b, c);
      break;
    case kColor3:
      glColor3f(a, b, c);
      break;
    case kColor4:
      glColor4f(a, b, c, d);
      break;
    case kBeginTriangles:
      glBegin(GL_TRIANGLES);
      break;
    case kBeginQuads:
      glBegin(GL_QUADS);
      break;
    case kBeginPolygon:
      glBegin(GL_POLYGON);
      break;
    case kBeginLines:
      glBegin(GL_LINES);
      break;
    case kEndTriangles:
    case kEndQuads:
    case kEndPolygon:
    case kEndLines:
      glEnd();
      break;
    case kPushMatrix:
      glPushMatrix();
      break;
    case kPopMatrix:
      glPopMatrix();
      break;
    case kEnableTexture:
      glEnable(GL_TEXTURE_2D);
      break;
    case kDisableTexture:
      glDisable(GL_TEXTURE_2D);
      break;
    case kTextureRepeatS:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      break;
    case kTextureRepeatT:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
      break;
    case kBindTexture:
      glBindTexture(GL_TEXTURE_2D, TruncateToName(m_a));
      break;
    case kTexCoord:
      glTexCoord2f(a, b);
      break;
    case kEnableNormalize:
      glEnable(GL_NORMALIZE);
      break;
    case kDisableNormalize:
      glDisable(GL_NORMALIZE);
      break;
    case kEnableColorMaterial:
      glEnable(GL_COLOR_MATERIAL);
      break;
    case kDisableColorMaterial:
      glDisable(GL_COLOR_MATERIAL);
      break;
    case kVertex:
      glVertex3f(a, b, c);
      break;
    case kLineWidth:
      glLineWidth(a);
      break;
    case kCylinder:
      Cylinder(false, m_a, m_b, m_c);
      break;
    case kTexturedCylinder:
      Cylinder(true, m_a, m_b, m_c);
      break;
    default:
      // Material opcodes; markers and unknown opcodes do nothing.
      ExecuteMaterial(m_opcode, m_a, m_b, m_c, m_d);
      break;
  }
}

void CQor3DGLCommand::Save(int version, CArchive& ar) const {
  if (version < 5) return;
  ar << m_opcode;
  if (version < 8) {
    // Old layout: every record carries four values; the back-references
    // carry their index first, and opcode 50 nothing else.
    if (m_opcode == kBackReference50 || m_opcode == kBackReference100) ar << TruncateToInt(m_a);
    if (m_opcode == kBackReference50) return;
    ar << m_a << m_b << m_c << m_d;
    return;
  }
  const double values[4] = {m_a, m_b, m_c, m_d};
  const int count = StoredValueCount(m_opcode);
  for (int i = 0; i < count; ++i) ar << values[i];
}

void CQor3DGLCommand::Load(int version, CArchive& ar) {
  if (version < 5) return;
  int opcode = 0;
  ar >> opcode;
  m_opcode = opcode;
  if (version < 8) {
    m_a = m_b = m_c = m_d = 0.0;
    if (opcode == kBackReference50 || opcode == kBackReference100) {
      int index = 0;
      ar >> index;
      m_a = index;
    }
    if (opcode == kBackReference50) return;
    ar >> m_a >> m_b >> m_c >> m_d;
    return;
  }
  // Straight into the values, without an array between: a large model's
  // million commands are read here, and an array written value by value
  // and read back whole cost most of the read.
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
  switch (StoredValueCount(opcode)) {
    case 4:
      ar >> a >> b >> c >> d;
      break;
    case 3:
      ar >> a >> b >> c;
      break;
    case 2:
      ar >> a >> b;
      break;
    case 1:
      ar >> a;
      break;
    default:
      break;
  }
  m_a = a;
  m_b = b;
  m_c = c;
  m_d = d;
}
