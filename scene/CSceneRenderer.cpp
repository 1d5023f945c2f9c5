#include "CSceneRenderer.h"

#include <GL/glu.h>
#include <algorithm>

#include "CPickRegionCuller.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CSceneCamera.h"
#include "CSceneLabelFont.h"
#include "CSceneSelection.h"
#include "CVector3D.h"
#include "CVector4f.h"

namespace {

// The depths of the two matrix stacks an object may leave pushed.
struct StackDepths {
  GLint modelview = 0;
  GLint projection = 0;
};

StackDepths CurrentStackDepths() {
  StackDepths depths;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depths.modelview);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depths.projection);
  return depths;
}

void PopTo(GLenum mode, GLenum depthQuery, GLint wanted) {
  GLint depth = wanted;
  glGetIntegerv(depthQuery, &depth);
  if (depth <= wanted) return;
  glMatrixMode(mode);
  for (; depth > wanted; --depth) glPopMatrix();
}

// Puts back what an object that threw while drawing may have left half done,
// so that the rest of the pass draws as it would without it: a glBegin
// without glEnd, a display list still being compiled, matrices pushed on
// either stack and another matrix mode.
void RecoverFromThrow(const StackDepths& before) {
  // Inside glBegin every query is refused and writes nothing, so a value
  // left as it was means a primitive is still open.
  GLint list = -1;
  glGetIntegerv(GL_LIST_INDEX, &list);
  if (list == -1) {
    glEnd();
    glGetIntegerv(GL_LIST_INDEX, &list);
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  if (list > 0) glEndList();
  PopTo(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, before.projection);
  PopTo(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, before.modelview);
  glMatrixMode(GL_MODELVIEW);
}

// Runs one drawing call of an object, optionally between a matrix push and
// pop. An exception is dropped: the object is skipped for this pass. before
// holds the depths at the start of the pass: every guarded call leaves them
// as it found them, so they are read once per pass rather than per object.
template <typename Call>
void DrawGuarded(const StackDepths& before, bool pushMatrix, Call call) {
  if (pushMatrix) glPushMatrix();
  try {
    call();
  } catch (...) {
    RecoverFromThrow(before);
    return;
  }
  if (pushMatrix) glPopMatrix();
}

float F(double value) { return static_cast<float>(value); }

}  // namespace

int CSceneRenderer::InitGL() {
  glShadeModel(GL_SMOOTH);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  return 1;
}

void CSceneRenderer::Resize(int width, int height) {
  if (height <= 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 5000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

int CSceneRenderer::Draw(int filter) {
  if (m_picking || filter != -1)
    DrawNamePass(filter);
  else
    DrawRenderPass(filter);
  return 1;
}

void CSceneRenderer::SetUpLights(const CVector3D& target) {
  if (!m_lighting) {
    glDisable(GL_LIGHTING);
    return;
  }
  glEnable(GL_LIGHTING);
  const double a[3] = {m_lightAnchor[0], m_lightAnchor[1], m_lightAnchor[2]};
  const double t[3] = {target.m_x, target.m_y, target.m_z};
  const double z = m_camera.GetZoom();
  // Light 0 beside the anchor, light 1 ahead of it and light 2 behind it,
  // both along the camera target, spread by the zoom.
  const double positions[3][3] = {{a[0] - t[0] * z / 4.0, a[1], a[2]},
                                  {a[0] + t[0] * 3.0 * z, a[1] + t[1] * z, a[2] + t[2] * z},
                                  {a[0] - t[0] * z, a[1] - t[1] * z, a[2] - t[2] * z}};
  const GLenum lights[3] = {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2};
  for (int k = 0; k < 3; ++k) {
    for (int axis = 0; axis < 3; ++axis) m_lightPosition[axis] = F(positions[k][axis]);
    glEnable(lights[k]);
    glLightfv(lights[k], GL_POSITION, m_lightPosition);
    glLightfv(lights[k], GL_SPECULAR, m_lightSpecular);
  }
}

// ---- Render pass ----

void CSceneRenderer::DrawRenderPass(int filter) {
  glMatrixMode(GL_MODELVIEW);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  if (m_colorMaterial) {
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
  }
  CSceneCamera& camera = m_camera;
  if (camera.GetViewFromObject()) camera.PlaceFromViewObject();
  const CVector3D target = camera.GetTarget();
  // Still under the identity matrix: the light positions are in eye space.
  SetUpLights(target);
  camera.LookThrough(target);

  DrawGrid();
  glEnable(GL_NORMALIZE);
  const StackDepths depths = CurrentStackDepths();
  m_objects.ForEach([filter, &depths](CQor3DObject* object) {
    DrawGuarded(depths, true, [object, filter] {
      if (object->IsVisible() && object->TestFlags(filter)) object->Draw();
    });
  });
  glEnable(GL_NORMALIZE);
  if (m_showLabels) DrawLabels();
  DrawFloor();
}

CSceneRenderer::~CSceneRenderer() {
  if (m_gridList != 0) glDeleteLists(m_gridList, 1);
}

void CSceneRenderer::DrawGrid() {
  if (!(m_gridSpacingX > 0.0) || !(m_gridSpacingZ > 0.0)) return;

  // The default material of everything that sets none of its own.
  static const float kAmbient[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  static const float kDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  static const float kSpecular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  static const float kEmission[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  glMaterialfv(GL_FRONT, GL_AMBIENT, kAmbient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, kDiffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, kSpecular);
  glMaterialfv(GL_FRONT, GL_EMISSION, kEmission);
  glMateriali(GL_FRONT, GL_SHININESS, 15);

  const double* c = m_gridColor;
  glColor4f(F(c[0]), F(c[1]), F(c[2]), 1.0f);
  glLineWidth(2.0f);
  glLoadName(kGridName);
  glPushMatrix();
  // The lines are compiled once and kept until the spacing, size or colour
  // change; without a list they are sent as they are.
  if (m_gridListDirty && m_gridList == 0) m_gridList = glGenLists(1);
  if (m_gridList == 0) {
    EmitGridLines();
  } else {
    if (m_gridListDirty) {
      glNewList(m_gridList, GL_COMPILE);
      EmitGridLines();
      glEndList();
      m_gridListDirty = false;
    }
    glCallList(m_gridList);
  }
  glPopMatrix();
}

void CSceneRenderer::EmitGridLines() const {
  const double* c = m_gridColor;
  glBegin(GL_LINES);
  // Every sixth line, the first included, is dark; the others almost white.
  auto lineColor = [c](int i) {
    if (i % 6 == 0)
      glColor4f(F(c[0] / 2.0), F(c[1] / 2.0), F(c[2] / 2.0), 1.0f);
    else
      glColor4f(0.99f, 0.99f, 0.99f, 1.0f);
    glNormal3f(0.0f, 1.0f, 0.0f);
  };
  const float size = F(m_gridSize);
  int i = 0;
  for (double w = 0.0; m_gridSize > w; w += m_gridSpacingZ, ++i) {
    lineColor(i);
    glVertex3f(0.0f, 0.0f, F(w));
    glVertex3f(size, 0.0f, F(w));
  }
  i = 0;
  for (double w = 0.0; m_gridSize > w; w += m_gridSpacingX, ++i) {
    lineColor(i);
    glVertex3f(F(w), 0.0f, 0.0f);
    glVertex3f(F(w), 0.0f, size);
  }
  glEnd();
}

void CSceneRenderer::DrawLabels() {
  m_objects.ForEach([this](CQor3DObject* object) {
    if (!object->GetReservedFlag2()) return;

    // The extents of the object's box turned by its matrix place the label
    // below its middle and in front of it.
    CVector3D c[8];
    object->GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
    const double* m = object->GetMatrix();
    float minY = 0.0f, maxY = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    for (int k = 0; k < 8; ++k) {
      CVector4f p;
      CScene::TransformPoint(p, m, F(c[k].m_x), F(c[k].m_y), F(c[k].m_z));
      minY = k == 0 ? p.m_y : std::min(minY, p.m_y);
      maxY = k == 0 ? p.m_y : std::max(maxY, p.m_y);
      minZ = k == 0 ? p.m_z : std::min(minZ, p.m_z);
      maxZ = k == 0 ? p.m_z : std::max(maxZ, p.m_z);
    }
    const double dy = maxY - minY;
    const double dz = maxZ - minZ;
    const CString name = object->GetName();
    const double width = m_labelFont.TextWidth(name);

    glPushMatrix();
    // Drawn at half size, so a quarter of the width centres it.
    glTranslatef(F(object->GetPositionX() - width / 4.0), F(object->GetPositionY() - dy / 4.0),
                 F(object->GetPositionZ() + dz / 2.0 + 1.0));
    glScalef(0.5f, 0.5f, 0.5f);
    glColor3f(0.0f, 0.0f, 0.0f);
    m_labelFont.DrawText(name);
    glPopMatrix();
  });
}

void CSceneRenderer::DrawFloor() {
  glDisable(GL_NORMALIZE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLoadName(kFloorName);
  glPushMatrix();
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 1.0f, 0.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 0.01f);
  const float size = F(m_gridSize);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(size, 0.0f, 0.0f);
  glVertex3f(size, 0.0f, size);
  glVertex3f(0.0f, 0.0f, size);
  glEnd();
  glPopMatrix();
  glEnable(GL_NORMALIZE);
  glDisable(GL_BLEND);
}

// ---- Name pass ----

void CSceneRenderer::DrawNamePass(int filter) {
  glMatrixMode(GL_MODELVIEW);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
  // The free camera as it stands: picking happens in the frame last drawn.
  m_camera.LookThrough(m_camera.GetTarget());
  glLoadName(kGridName);

  const StackDepths depths = CurrentStackDepths();
  // In selection mode a box wholly outside the picking region adds no hit:
  // it is not drawn at all.
  const CPickRegionCuller culler =
      m_pickCulling ? CPickRegionCuller() : CPickRegionCuller(nullptr, nullptr, false);
  m_objects.ForEach([&depths, &culler](CQor3DObject* object) {
    if (!culler.MayHit(*object)) return;
    DrawGuarded(depths, false, [object] { object->DrawForPicking(); });
  });

  // An object that throws here threw in the first stage too; it is skipped
  // again rather than breaking off the pick.
  if (!m_selection.HasSelection() || m_pickAllObjects) {
    m_objects.ForEach([filter, &depths, &culler](CQor3DObject* object) {
      if (!object->GetReservedFlag() || !object->IsVisible() || !object->TestFlags(filter)) return;
      if (!culler.MayHit(*object)) return;
      DrawGuarded(depths, true, [object] { object->DrawForPicking(); });
      // A department draws its members under its own id, so that a click on
      // any member picks the department.
      if (object->GetTypeCode() == CQor3DTypeCode::kDepartment)
        DrawGuarded(depths, true, [object] { object->Draw(); });
    });
  } else {
    CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
    m_selection.GetSelectedObjects(selected);
    for (int i = 0; i < selected.GetSize(); ++i) {
      CQor3DObject* object = selected.GetAt(i);
      DrawGuarded(depths, false, [object] { object->DrawForPicking(); });
    }
  }
}

void CSceneRenderer::SetGrid(double spacingX, double spacingZ, double size) {
  m_gridSpacingX = spacingX;
  m_gridSpacingZ = spacingZ;
  m_gridSize = size;
  m_gridListDirty = true;
}

void CSceneRenderer::SetGridColor(double r, double g, double b) {
  m_gridColor[0] = r;
  m_gridColor[1] = g;
  m_gridColor[2] = b;
  m_gridListDirty = true;
}
