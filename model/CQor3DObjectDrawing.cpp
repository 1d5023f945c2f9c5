// CQor3DObject: the recorded OpenGL commands, drawing, display lists,
// selection handles and the picking draw.

#include "CQor3DObject.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "CQor3DObjectHost.h"
#include "CQor3DTypeCode.h"
#include "CQor3DVertexRunDrawer.h"
#include "CVector3D.h"

namespace {

// Selection names of the manipulator handles.
constexpr GLuint kCornerHandleName = 10;

GLuint PickName(double pickId) { return static_cast<GLuint>(static_cast<int>(pickId)); }

void SetFrontMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                      const float emission[4], int shininess) {
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialfv(GL_FRONT, GL_EMISSION, emission);
  glMateriali(GL_FRONT, GL_SHININESS, shininess);
}

void SetGLColor(const float rgb[3], double alpha) {
  glColor4f(rgb[0], rgb[1], rgb[2], static_cast<float>(alpha));
}

// Compiles one display list from what body emits. A zero id means OpenGL gave
// the object no list; the body is then not run at all rather than drawn
// straight into the frame.
template <typename Body>
void CompileList(CQor3DObject& object, unsigned int list, Body body) {
  if (list == 0) return;
  // The old list is deleted first, but only where the id names one (see DeleteDisplayList).
  // glNewList then reuses the same id, so callers keep calling that id.
  object.DeleteDisplayList(list);
  glNewList(list, GL_COMPILE);
  // Under GL_COMPILE the body's OpenGL calls are stored in the list and not run now. The list
  // replays them at each glCallList.
  body();
  glEndList();
}

// An axis-aligned box given by its eight corners.
struct HighlightBox {
  // The order matters to DrawEdges: corners 0 to 3 form one ring and 4 to 7 the other, with corner
  // i joined to corner i+4. The box getters fill them in that order.
  CVector3D corner[8];
  double min[3];
  double max[3];

  // Each axis is seeded with corner 0, so no sentinel value is needed. Example: corner x values
  // from -1 to 2 give min[0] = -1 and max[0] = 2.
  void Measure() {
    for (int axis = 0; axis < 3; ++axis) {
      min[axis] = max[axis] = Coordinate(corner[0], axis);
      for (const CVector3D& c : corner) {
        min[axis] = std::min(min[axis], Coordinate(c, axis));
        max[axis] = std::max(max[axis], Coordinate(c, axis));
      }
    }
  }

  // Axis 0 is X and 1 is Y; any other value reads Z.
  static double Coordinate(const CVector3D& c, int axis) {
    return axis == 0 ? c.GetX() : axis == 1 ? c.GetY() : c.GetZ();
  }

  // Emits the 12 edges as 24 vertices in one GL_LINES batch, and each consecutive pair becomes one
  // segment. The caller sets the colour and line width first.
  void DrawEdges() const {
    // Bottom ring (corners 1 to 4), top ring (5 to 8), then the uprights.
    static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glBegin(GL_LINES);
    for (const auto& edge : kEdges) {
      for (int end : edge) {
        const CVector3D& c = corner[end];
        glVertex3f(static_cast<float>(c.GetX()), static_cast<float>(c.GetY()), static_cast<float>(c.GetZ()));
      }
    }
    glEnd();
  }
};

enum class BoxKind { kWorld, kRotated };

// Fills the corners from the object's world box or its rotated box, then measures the extents so
// callers can size handles from min and max.
HighlightBox TakeBox(CQor3DObject& object, BoxKind kind) {
  HighlightBox box;
  CVector3D* c = box.corner;
  if (kind == BoxKind::kWorld)
    object.GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  else
    object.GetRotatedBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  box.Measure();
  return box;
}

// Push and pop keep each sphere's translation from adding up over the eight corners. The sphere
// uses 40 slices and 20 stacks.
void DrawCornerSphere(CQor3DShapeDrawer& shapes, GLUquadric* quadric, const CVector3D& corner,
                      double radius) {
  glPushMatrix();
  glTranslatef(static_cast<float>(corner.GetX()), static_cast<float>(corner.GetY()),
               static_cast<float>(corner.GetZ()));
  shapes.Sphere(quadric, radius, 40, 20);
  glPopMatrix();
}

// Indexed by axis (0 X, 1 Y, 2 Z). The shaft and the cone tip of the same arrow take separate
// colours.
struct ArrowColors {
  float shaft[3][3];
  float tip[3][3];
};

// Colour for a handle that is active (being dragged). It replaces that handle's own colour.
const float kGrey[3] = {0.7f, 0.7f, 0.7f};

// The three move arrows from the current origin, X, Y and Z under the names 1,
// 2 and 3; an arrow whose handle is active is grey. Each is a thin shaft of
// length s and a cone over its outer half.
void DrawMoveArrows(CQor3DShapeDrawer& shapes, GLUquadric* quadric, double s, double alpha,
                    const bool active[3], const ArrowColors& colors) {
  for (int axis = 0; axis < 3; ++axis) {
    // Z needs no turn. For X, +90° about Y carries +Z onto +X; for Y, -90° about X carries +Z onto
    // +Y. The shape's length axis then lies along the arrow's axis.
    auto turnOntoAxis = [axis] {
      if (axis == 0) glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
      if (axis == 1) glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    };
    // Loaded before both shaft and cone, so a hit on either one reports the same handle name.
    glLoadName(static_cast<GLuint>(axis + 1));

    glPushMatrix();
    turnOntoAxis();
    SetGLColor(active[axis] ? kGrey : colors.shaft[axis], alpha);
    // Example: s = 3 gives a shaft of radius 0.06 and length 3 from the origin.
    shapes.Cylinder(quadric, 0.02 * s, 0.02 * s, 1.0 * s, 32, 32);
    glPopMatrix();

    glPushMatrix();
    float offset[3] = {0.0f, 0.0f, 0.0f};
    // The offset is applied before the turn, so it is along the unturned axis. The cone starts at
    // s/2 and, with length 0.5·s, ends at s. Its radius narrows from 0.1·s to 0.001·s.
    offset[axis] = static_cast<float>(s / 2.0);
    glTranslatef(offset[0], offset[1], offset[2]);
    turnOntoAxis();
    SetGLColor(active[axis] ? kGrey : colors.tip[axis], alpha);
    shapes.Cylinder(quadric, 0.1 * s, 0.001 * s, 0.5 * s, 32, 32);
    glPopMatrix();
  }
}

}  // namespace

// ---- Draw ----

void CQor3DObject::Draw() {
  // Texture coordinate generation is switched on only around this object's geometry. It is
  // switched off again before the handles or any later object draw.
  if (m_sphereMap) {
    // Sphere mapping gives S and T only; OpenGL refuses it for R, and a 2D
    // texture reads no R.
    glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  }
  DrawPlacedShownGeometry();
  if (m_sphereMap) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }

  // Decorations draw after the geometry. Push and pop keep their matrix changes from reaching the
  // caller.
  if (m_selected) {
    glPushMatrix();
    // Connections and the second skewed solid draw the edit handles.
    if (m_typeCode == CQor3DTypeCode::kConnection || m_typeCode == CQor3DTypeCode::kSkew2)
      DrawEditHandles();
    else
      DrawSelectionHighlight();
    glPopMatrix();
  }
}

// Draws a list the object does not own (the alternate list when it has no own geometry), followed
// by the alternate vertex runs. The pop matches the push in BeginPlacedDraw.
void CQor3DObject::DrawPlacedGeometry(unsigned int list) {
  BeginPlacedDraw();
  glCallList(list);
  m_recordedGeometry.DrawAlternateRuns();
  glPopMatrix();
}

void CQor3DObject::DrawPlacedOwnGeometry() {
  // true lets BeginPlacedDraw skip the material when the shared list sets it.
  BeginPlacedDraw(true);
  // Asked after the rebuild, which may have turned the object to its shared
  // list.
  glCallList(CallsSharedListDirectly() ? m_sharedGeometry->GetList() : GeometryList());
  // Alternate geometry is compiled into the geometry list in place of the
  // recorded one.
  if (!m_alternateGeometry) m_recordedGeometry.DrawRuns();
  // Matches the glPushMatrix in BeginPlacedDraw.
  glPopMatrix();
}

void CQor3DObject::DrawPlacedShownGeometry() {
  if (m_ownGeometry)
    DrawPlacedOwnGeometry();
  else
    DrawPlacedGeometry(m_alternateDisplayList);
}

// Both lists are allocated together on the first call. glGenLists gives 0 when it has none to
// give, and CompileList, ShowRuns and ReplayCommands then do nothing with that id.
unsigned int CQor3DObject::GeometryList() {
  if (!m_listsMade) {
    // Asked once: where OpenGL gives none, asking again at every draw would
    // not help.
    m_listsMade = true;
    m_geometryList = glGenLists(1);
    m_transformList = glGenLists(1);
  }
  return m_geometryList;
}

unsigned int CQor3DObject::TransformList() {
  // Called only so that both ids exist; the transform id is allocated together with the geometry
  // id.
  GeometryList();
  return m_transformList;
}

// Order: material, pick name, matrix push, list rebuild, then placement. The push is left open
// here and is popped by the DrawPlaced* caller after the geometry is called.
void CQor3DObject::BeginPlacedDraw(bool ownGeometry) {
  // A shared list that sets the whole front material before it draws hides
  // ours: setting it anyway cost the driver a material change per object.
  // With a rebuild pending the list to be called is not known yet.
  const bool listSetsMaterial = ownGeometry && !m_geometryDirty && CallsSharedListDirectly() &&
                                m_sharedGeometry->SetsFrontMaterialFirst();
  if (!listSetsMaterial)
    SetFrontMaterial(m_ambient, m_diffuse, m_specular, m_emission, static_cast<int>(m_shininess));
  // Everything drawn until the next glLoadName is reported under this object's pick id in
  // selection mode.
  glLoadName(PickName(m_pickId));

  glPushMatrix();
  // Rebuilt before placement, so a transform list about to be called matches the current position.
  PrepareLists();
  // No transform list is compiled in these two cases (see RebuildDisplayLists), so the placement
  // is applied as immediate calls.
  if (m_immediateMode || CallsSharedListDirectly())
    ApplyPlacement();
  else
    glCallList(TransformList());
}

void CQor3DObject::PrepareLists() {
  // A geometry rebuild also compiles the transform list, so both flags are cleared together.
  if (m_geometryDirty) {
    RebuildDisplayLists();
    m_geometryDirty = false;
    m_transformDirty = false;
  }
  // Only the transform list is recompiled here, and only where it will be called.
  if (m_transformDirty && !m_immediateMode && !CallsSharedListDirectly()) {
    RebuildTransformList();
    m_transformDirty = false;
  }
}

void CQor3DObject::ApplyPlacement() {
  // With a parent, the object is placed relative to it.
  if (m_parent)
    ApplyParentRelativeTransform();
  else
    ApplyTransform();
}

// ---- Selection decorations ----

void CQor3DObject::DrawSelectionHighlight() {
  // Fixed look for the highlight: white diffuse and specular with a 0.2 grey glow, independent of
  // the object's own material.
  static const float kAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  static const float kDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  static const float kSpecular[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  static const float kEmission[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  static const float kGreen[3] = {0.0f, 0.7f, 0.0f};
  // The handles take the object's alpha, so they fade with it.
  const double a = m_alpha;
  GLUquadric* q = m_quadric;
  // Paired with shapes.End() at the end of the method.
  CQor3DShapeDrawer& shapes = BeginHandleShapes();

  glPushMatrix();
  SetFrontMaterial(kAmbient, kDiffuse, kSpecular, kEmission, 100);
  SetGLColor(kGreen, a);
  // Outer frame: the object's position and, unless fit-to-size, its orientation. The box corners
  // and corner spheres are drawn in it.
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  if (!m_fitModelToSize) ApplyOrientation();

  const HighlightBox box = TakeBox(*this, BoxKind::kWorld);
  // Scale for spheres and arrows: the mean of the box's max coordinates. Example: max (1, 2, 3)
  // gives s = 2, corner spheres of radius 0.3 and arrows of length 2.
  const double s = (box.max[0] + box.max[1] + box.max[2]) / 3.0;

  // Height of the box as the matrix turns it: the arrows stand above that.
  float lowest = 0.0f, highest = 0.0f;
  // Each corner goes through m_matrix, and the lowest and highest resulting y are kept. Corner 0
  // seeds both values.
  for (int i = 0; i < 8; ++i) {
    float turned[4];
    PointByMatrix(turned, m_matrix, static_cast<float>(box.corner[i].GetX()),
                  static_cast<float>(box.corner[i].GetY()), static_cast<float>(box.corner[i].GetZ()));
    lowest = i == 0 ? turned[1] : std::min(lowest, turned[1]);
    highest = i == 0 ? turned[1] : std::max(highest, turned[1]);
  }
  const double h = highest - lowest;

  glPushMatrix();
  // Three-pixel lines for the box edges.
  glLineWidth(3.0f);
  box.DrawEdges();
  glPopMatrix();

  // All eight corner spheres share one name, so a hit on any corner reports the same handle, and
  // m_cornerHandleActive greys them all at once.
  glLoadName(kCornerHandleName);
  for (const CVector3D& corner : box.corner) {
    SetGLColor(m_cornerHandleActive ? kGrey : kGreen, a);
    DrawCornerSphere(shapes, q, corner, 0.15 * s);
  }
  // Ends the outer frame, so the arrows start again from the plain position.
  glPopMatrix();

  glPushMatrix();
  // Without a scene, shift counts as up.
  const bool shiftDown = m_scene && m_scene->IsShiftDown();
  if (!shiftDown) {
    // Above the object, along the world axes.
    glTranslatef(m_position[0], static_cast<float>(m_position[1] + h / 2.0 + 0.2 * s), m_position[2]);
  } else {
    // From the object's top corner, along its own axes.
    glTranslatef(m_position[0], m_position[1], m_position[2]);
    if (!m_fitModelToSize) ApplyOrientation();
    glTranslatef(static_cast<float>(box.max[0]), static_cast<float>(box.max[1]),
                 static_cast<float>(box.max[2]));
    // A further 0.15·s along z, the corner-sphere radius, so the arrows start beyond the corner
    // sphere.
    glTranslatef(0.0f, 0.0f, static_cast<float>(0.15 * s));
  }
  static const ArrowColors kColors = {{{0.7f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.7f}, {0.2f, 0.7f, 0.0f}},
                                      {{0.7f, 0.2f, 0.0f}, {0.0f, 0.2f, 0.7f}, {0.2f, 0.8f, 0.0f}}};
  DrawMoveArrows(shapes, q, s, a, m_axisHandleActive, kColors);
  glPopMatrix();
  shapes.End();
}

// Draws in whatever matrix is current; it applies no position or orientation of its own. The box
// used is the rotated one.
void CQor3DObject::DrawAxisHandles() {
  static const float kHandleColor[3] = {0.7f, 0.5f, 0.1f};
  static const float kAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  static const float kDiffuse[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  static const float kSpecular[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  static const float kEmission[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  static const float kEdges[3] = {0.7f, 0.0f, 0.0f};
  static const float kCorners[3] = {0.0f, 0.0f, 0.7f};
  static const float kMarkedCorner[3] = {0.0f, 0.0f, 1.0f};
  const double a = m_alpha;
  CQor3DShapeDrawer& shapes = BeginHandleShapes();

  glLineWidth(3.0f);
  SetGLColor(kHandleColor, a);
  // As shiny as OpenGL allows: it rejects a shininess above 128 and would
  // leave the previous one in place.
  SetFrontMaterial(kAmbient, kDiffuse, kSpecular, kEmission, 128);

  const HighlightBox box = TakeBox(*this, BoxKind::kRotated);
  // Scale: the mean of the three box extents. Example: extents 2, 4 and 6 give s = 4 and corner
  // spheres of radius 0.6.
  const double s = (std::abs(box.max[0] - box.min[0]) + std::abs(box.max[1] - box.min[1]) +
                    std::abs(box.max[2] - box.min[2])) /
                   3.0;

  glPushMatrix();
  SetGLColor(kEdges, a);
  box.DrawEdges();
  glPopMatrix();

  // Corner 3 is (maxX, minY, minZ): it is told apart by a brighter blue.
  for (int i = 0; i < 8; ++i) {
    SetGLColor(i == 2 ? kMarkedCorner : kCorners, a);
    DrawCornerSphere(shapes, m_quadric, box.corner[i], 0.15 * s);
  }

  static const float kArrowEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // The emission is set again before the arrows: black, now with alpha 1.
  glMaterialfv(GL_FRONT, GL_EMISSION, kArrowEmission);
  glPushMatrix();
  // The arrows start at the box's max corner, 0.15·s further along z.
  glTranslatef(static_cast<float>(box.max[0]), static_cast<float>(box.max[1]),
               static_cast<float>(box.max[2]));
  glTranslatef(0.0f, 0.0f, static_cast<float>(0.15 * s));
  static const ArrowColors kColors = {{{0.7f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.7f}, {0.0f, 0.7f, 0.0f}},
                                      {{0.7f, 0.2f, 0.0f}, {0.0f, 0.2f, 0.7f}, {0.2f, 0.7f, 0.0f}}};
  DrawMoveArrows(shapes, m_quadric, s, a, m_axisHandleActive, kColors);
  glPopMatrix();
  shapes.End();
}

// The drawer is created on first use and kept. Begin is called with the scene on every use, and
// each caller ends with End().
CQor3DShapeDrawer& CQor3DObject::BeginHandleShapes() {
  if (!m_handleShapes) m_handleShapes = std::make_unique<CQor3DShapeDrawer>();
  m_handleShapes->Begin(m_scene);
  return *m_handleShapes;
}

// ---- Picking ----

bool CQor3DObject::GetPickingSphere(double centre[3], double* radius) const {
  // Radius: half the diagonal of the size box. Example: size (2, 4, 4) has halves 1, 2 and 2, so
  // the radius is sqrt(9) = 3.
  double squares = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    centre[axis] = m_position[axis];
    const double half = static_cast<float>(m_size[axis] / 2.0);
    squares += half * half;
  }
  *radius = std::sqrt(squares);
  // Angle rotations keep lengths; a matrix may also move and stretch.
  if (m_fitModelToSize || !m_matrixMode) return true;
  // Indices follow OpenGL's column-major layout. Any bottom row other than 0, 0, 0, 1 gives false,
  // and no sphere is reported.
  const double* m = m_matrix;
  if (m[3] != 0.0 || m[7] != 0.0 || m[11] != 0.0 || m[15] != 1.0) return false;
  double stretch = 0.0;  // the 3x3 part's Frobenius norm, never below its largest stretch
  // Sums the squares of the upper-left 3x3. Example: a uniform scale of 2 gives stretch 12, so the
  // radius grows by sqrt(12) ≈ 3.46, which is at least the real factor 2.
  for (int column = 0; column < 3; ++column)
    for (int r = 0; r < 3; ++r) stretch += m[column * 4 + r] * m[column * 4 + r];
  // The translation column moves the centre.
  for (int axis = 0; axis < 3; ++axis) centre[axis] += m[12 + axis];
  *radius *= std::sqrt(stretch);
  // False when the matrix held values that make the radius or the centre infinite or NaN.
  return std::isfinite(*radius) && std::isfinite(centre[0] + centre[1] + centre[2]);
}

// Draws a solid box of the object's size in place of its geometry, under its pick id, so the whole
// box can be hit.
void CQor3DObject::DrawForPicking() {
  glLoadName(PickName(m_pickId));
  glPushMatrix();
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  if (!m_fitModelToSize) ApplyOrientation();

  // Half extents: the box is centred on the position.
  const float x = static_cast<float>(m_size[0] / 2.0);
  const float y = static_cast<float>(m_size[1] / 2.0);
  const float z = static_cast<float>(m_size[2] / 2.0);
  // Signs of x, y, z of the four corners of each face: front, back, left,
  // right, top, bottom.
  static const signed char kFaces[24][3] = {{-1, -1, 1}, {-1, 1, 1},   {1, 1, 1},    {1, -1, 1},    // front
                                            {1, 1, -1},  {-1, 1, -1},  {-1, -1, -1}, {1, -1, -1},   // back
                                            {-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1},  {-1, 1, 1},    // left
                                            {1, -1, -1}, {1, -1, 1},   {1, 1, 1},    {1, 1, -1},    // right
                                            {1, 1, -1},  {1, 1, 1},    {-1, 1, 1},   {-1, 1, -1},   // top
                                            {1, -1, 1},  {1, -1, -1},  {-1, -1, -1}, {-1, -1, 1}};  // bottom
  // 24 vertices make six quads, four corners per face.
  glBegin(GL_QUADS);
  for (const auto& sign : kFaces) glVertex3f(sign[0] * x, sign[1] * y, sign[2] * z);
  glEnd();
  glPopMatrix();

  // Handles are drawn here too, so a click can hit them. In this pass only connections take the
  // edit handles.
  if (m_selected) {
    if (m_typeCode == CQor3DTypeCode::kConnection)
      DrawEditHandles();
    else
      DrawSelectionHighlight();
  }
}

// ---- Geometry and display lists ----

void CQor3DObject::SetAlternateGeometry(bool on) {
  // Both flags are set, so the next PrepareLists recompiles the geometry and the transform.
  m_alternateGeometry = on;
  m_geometryDirty = true;
  m_transformDirty = true;
}

void CQor3DObject::BuildGeometry() {
  // The commands may come from a document: they are drawn from vertex runs,
  // and nothing of them goes into the list being compiled (the geometry
  // list, when the object rebuilds it). Called on its own the object
  // empties its geometry list itself.
  m_recordedGeometry.SetRuns(CQor3DRecordedGeometry::RunsOf(StoredCommands()));
  // A list being compiled by the vertex-run drawer is left alone. Otherwise an empty compile
  // clears what the geometry list held before.
  if (CQor3DVertexRunDrawer::IsCompilingList()) return;
  CompileList(*this, GeometryList(), [] {});
}

void CQor3DObject::BuildAlternateGeometry() {}

// Ids that name no list, 0 among them, are skipped.
void CQor3DObject::DeleteDisplayList(unsigned int list) {
  if (glIsList(list)) glDeleteLists(list, 1);
}

void CQor3DObject::RebuildDisplayLists() {
  // Three cases. Alternate geometry is compiled into the geometry list. Own geometry with no
  // shared list compiled is built from BuildGeometry. A compiled shared list, or no own geometry,
  // leaves the geometry list to CompileSharedGeometry.
  if (m_alternateGeometry) {
    CompileList(*this, GeometryList(), [this] { BuildAlternateGeometry(); });
  } else if (m_ownGeometry && !CompileSharedGeometry()) {
    CompileList(*this, GeometryList(), [this] { BuildGeometry(); });
    // The object no longer stands on a shared entry.
    m_sharedGeometry.reset();
  }
  // No transform list is needed where the placement is applied directly at draw time.
  if (!m_immediateMode && !CallsSharedListDirectly())
    CompileList(*this, TransformList(), [this] { ApplyPlacement(); });
  m_geometryDirty = false;
}

bool CQor3DObject::CompileSharedGeometry() {
  // No sharing without a scene, a shared-list store, or where the object refuses lists.
  if (!SharesOwnGeometry() || !m_scene || ListsRefused()) return false;
  CQor3DSharedLists* lists = m_scene->GetSharedLists();
  if (!lists) return false;
  // The shared list cannot be compiled inside one a caller has open.
  GLint compiling = 0;
  // A non-zero GL_LIST_INDEX means some list is being compiled right now.
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (compiling != 0) return false;

  // One key buffer for every rebuild: objects are rebuilt one at a time, on
  // the thread of the OpenGL context.
  static CQor3DSharedLists::Key key;
  // The key is the dynamic type plus the recorded commands. Two objects of the same type with
  // equal commands find the same entry.
  key.type = &typeid(*this);
  key.commands.clear();
  // Runs BuildGeometry with output redirected into the key; nothing is drawn.
  RecordKey(key.commands);
  std::shared_ptr<const CQor3DSharedLists::Entry> entry = lists->Find(key);
  // A key not found is compiled into a new entry. A failed compile gives false and leaves the
  // own-geometry path to RebuildDisplayLists.
  if (!entry) entry = lists->Compile(key, m_quadric);
  if (!entry) return false;

  // The geometry list is made to call the shared list only once it is in use. Otherwise draws call
  // the shared list directly.
  if (m_geometryListInUse) CompileList(*this, GeometryList(), [&entry] { glCallList(entry->GetList()); });
  m_sharedGeometry = std::move(entry);
  // The object's own commands are not copied yet. TakePendingCommands copies them on the next
  // record.
  m_commandsPending = true;
  return true;
}

// Runs once. If a shared list is held, the geometry list is compiled to call it. Inside another
// list's compile this is deferred by marking the geometry dirty.
void CQor3DObject::TakeGeometryListIntoUse() {
  if (m_geometryListInUse) return;
  m_geometryListInUse = true;
  m_transformDirty = true;
  if (!m_sharedGeometry) return;
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (compiling != 0) {
    m_geometryDirty = true;
    return;
  }
  const GLuint shared = m_sharedGeometry->GetList();
  CompileList(*this, GeometryList(), [shared] { glCallList(shared); });
}

// A null recording is ignored. Holding the recording keeps it alive while its runs are shown.
void CQor3DObject::DrawRecording(std::shared_ptr<const CQor3DSharedLists::Recording> recording) {
  if (!recording) return;
  m_recorded = recording->GetCommands();
  m_commandsPending = false;
  std::shared_ptr<const CQor3DVertexRuns> runs = recording->GetRuns();
  m_recordedGeometry.HoldRecording(std::move(recording));
  ShowRuns(std::move(runs));
}

void CQor3DObject::ShowRuns(std::shared_ptr<const CQor3DVertexRuns> runs) {
  // Without a list of its own (OpenGL gave none) the object draws nothing,
  // as it did when its commands were compiled into that list.
  const GLuint list = GeometryList();
  // Without a list the runs are cleared, so nothing is drawn.
  m_recordedGeometry.SetRuns(list != 0 ? std::move(runs) : nullptr);
  if (list == 0) return;
  TakeGeometryListIntoUse();
  // Inside the drawer's compile the open list is left as it is. Otherwise an empty compile clears
  // the list.
  if (CQor3DVertexRunDrawer::IsCompilingList()) return;
  CompileList(*this, list, [] {});
}

// Alternate geometry lives in the list itself, so the recorded runs are skipped then.
void CQor3DObject::DrawGeometry() {
  glCallList(GetGeometryDisplayList());
  if (!m_alternateGeometry) m_recordedGeometry.DrawRuns();
}

const std::shared_ptr<const CQor3DVertexRuns>& CQor3DObject::GetRecordedRuns() const {
  return m_recordedGeometry.GetRuns();
}

const std::shared_ptr<const CQor3DVertexRuns>& CQor3DObject::GetAlternateRuns() const {
  return m_recordedGeometry.GetAlternateRuns();
}

void CQor3DObject::SetAlternateRuns(std::shared_ptr<const CQor3DVertexRuns> runs) {
  m_recordedGeometry.SetAlternateRuns(std::move(runs));
}

void CQor3DObject::ShowRecordedCommands() { ShowRuns(CQor3DRecordedGeometry::RunsOf(ReadCommands())); }

// Copies the source's geometry list id and its runs. Asking the source's list puts that list into
// use.
void CQor3DObject::ShowAlternateGeometryOf(CQor3DObject& source) {
  SetAlternateDisplayList(source.GetGeometryDisplayList());
  SetAlternateRuns(source.GetRecordedRuns());
}

// While m_recordTarget is set, every Record* and DrawQuadric* call appends to key instead of
// drawing or storing.
void CQor3DObject::RecordKey(std::vector<CQor3DGLCommand>& key) {
  m_recordTarget = &key;
  BuildGeometry();
  m_recordTarget = nullptr;
}

// Copies the shared entry's commands into the object's own array. Without a shared entry it first
// records them from BuildGeometry.
void CQor3DObject::TakePendingCommands() {
  m_commandsPending = false;
  std::vector<CQor3DGLCommand> recorded;
  if (!m_sharedGeometry) RecordKey(recorded);
  const std::vector<CQor3DGLCommand>& stream = m_sharedGeometry ? m_sharedGeometry->GetCommands() : recorded;
  // The shapes were drawn, never recorded.
  CQor3DGLCommandArray& own = OwnCommands();
  for (const CQor3DGLCommand& command : stream)
    if (command.GetOpcode() >= 0) own.Add(new CQor3DGLCommand(command));
}

// Always marks the geometry dirty. Only for shared own geometry that is not alternate does it also
// drop the commands and the shared entry, to be recorded again on demand.
void CQor3DObject::LeaveGeometryToFirstDraw() {
  m_geometryDirty = true;
  if (!SharesOwnGeometry() || !m_ownGeometry || m_alternateGeometry) return;
  // The commands as the settings give them now, when asked for.
  ClearCommands();
  m_sharedGeometry.reset();
  m_commandsPending = true;
}

void CQor3DObject::DrawQuadricSphere(double radius, int slices, int stacks) {
  // Without a quadric nothing is recorded or drawn.
  if (!m_quadric) return;
  const CQor3DGLCommand shape = CQor3DSharedLists::SphereShape(radius, slices, stacks);
  if (m_recordTarget)
    m_recordTarget->push_back(shape);
  else
    CQor3DSharedLists::DrawShapeDirectly(shape, m_quadric);
}

void CQor3DObject::DrawQuadricCylinder(double baseRadius, double topRadius, double height, int slices,
                                       int stacks) {
  if (!m_quadric) return;
  const CQor3DGLCommand shape =
      CQor3DSharedLists::CylinderShape(baseRadius, topRadius, height, slices, stacks);
  if (m_recordTarget)
    m_recordTarget->push_back(shape);
  else
    CQor3DSharedLists::DrawShapeDirectly(shape, m_quadric);
}

void CQor3DObject::RebuildTransformList() {
  CompileList(*this, TransformList(), [this] { ApplyPlacement(); });
}

void CQor3DObject::RebuildKeepingGeometry() {
  // In immediate mode no transform list is compiled. The geometry list is recompiled only for
  // alternate geometry.
  if (!m_immediateMode) CompileList(*this, TransformList(), [this] { ApplyPlacement(); });
  if (m_alternateGeometry) CompileList(*this, GeometryList(), [this] { BuildAlternateGeometry(); });
  m_geometryDirty = false;
}

void CQor3DObject::MarkGeometryDirty() { m_geometryDirty = true; }

void CQor3DObject::SetImmediateMode(bool on) {
  m_immediateMode = on;
  m_transformDirty = true;
  // The setting passes down to every child, and each child marks its own transform dirty.
  m_children.ForEach([on](CQor3DObject* child) { child->SetImmediateMode(on); });
}

bool CQor3DObject::IsImmediateMode() { return m_immediateMode; }

void CQor3DObject::SetAlternateDisplayList(unsigned int list) { m_alternateDisplayList = list; }
unsigned int CQor3DObject::GetAlternateDisplayList() { return m_alternateDisplayList; }
unsigned int CQor3DObject::GetGeometryDisplayList() {
  TakeGeometryListIntoUse();
  return GeometryList();
}
void CQor3DObject::RefreshDisplayLists() { RebuildDisplayLists(); }

// Leaves a new compile open on the geometry list; the caller must call glEndList. Returns the
// command count, also when there is no list.
int CQor3DObject::ReplayCommands() {
  // The caller closes the list, which holds nothing of the commands: they
  // are drawn from vertex runs after it. Without a list nothing is run. A
  // primitive that shares its list records its commands first; reading them
  // never takes a copy of commands shared with other instances.
  const CQor3DGLCommandArray& commands = ReadCommands();
  const GLuint list = GeometryList();
  if (list == 0) return commands.GetSize();
  TakeGeometryListIntoUse();
  m_recordedGeometry.SetRuns(CQor3DRecordedGeometry::RunsOf(commands));
  DeleteDisplayList(list);
  glNewList(list, GL_COMPILE);
  return commands.GetSize();
}

// ---- Recording ----

void CQor3DObject::RecordAndExecute(int opcode, double a, double b, double c, double d) {
  // A command with a record target goes only to the key.
  const CQor3DGLCommand command(opcode, a, b, c, d);
  if (m_recordTarget) {
    m_recordTarget->push_back(command);
    return;
  }
  // Pending commands are taken first, so the new one follows them.
  if (m_commandsPending) TakePendingCommands();
  // With m_recordingOnly the command is stored but not run.
  if (!m_recordingOnly) command.Execute();
  OwnCommands().Add(new CQor3DGLCommand(command));
}

// Like RecordAndExecute but never runs the command.
void CQor3DObject::RecordOnly(int opcode, double a, double b, double c, double d) {
  if (m_recordTarget) {
    m_recordTarget->push_back(CQor3DGLCommand(opcode, a, b, c, d));
    return;
  }
  if (m_commandsPending) TakePendingCommands();
  OwnCommands().Add(new CQor3DGLCommand(opcode, a, b, c, d));
}

void CQor3DObject::RecordTranslate(double x, double y, double z) {
  RecordAndExecute(CQor3DGLCommand::kTranslate, x, y, z);
}
void CQor3DObject::RecordRotate(double angle, double x, double y, double z) {
  RecordAndExecute(CQor3DGLCommand::kRotate, angle, x, y, z);
}
void CQor3DObject::RecordScale(double x, double y, double z) {
  RecordAndExecute(CQor3DGLCommand::kScale, x, y, z);
}
void CQor3DObject::RecordNormal(double x, double y, double z) {
  RecordAndExecute(CQor3DGLCommand::kNormal, x, y, z);
}
void CQor3DObject::RecordColor3(double r, double g, double b) {
  RecordAndExecute(CQor3DGLCommand::kColor3, r, g, b);
}
void CQor3DObject::RecordColor4(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kColor4, r, g, b, alpha);
}
void CQor3DObject::RecordBeginTriangles() { RecordAndExecute(CQor3DGLCommand::kBeginTriangles); }
void CQor3DObject::RecordEndTriangles() { RecordAndExecute(CQor3DGLCommand::kEndTriangles); }
void CQor3DObject::RecordBeginQuads() { RecordAndExecute(CQor3DGLCommand::kBeginQuads); }
void CQor3DObject::RecordEndQuads() { RecordAndExecute(CQor3DGLCommand::kEndQuads); }
void CQor3DObject::RecordPushMatrix() { RecordAndExecute(CQor3DGLCommand::kPushMatrix); }
void CQor3DObject::RecordPopMatrix() { RecordAndExecute(CQor3DGLCommand::kPopMatrix); }
void CQor3DObject::RecordEnableTexture() { RecordAndExecute(CQor3DGLCommand::kEnableTexture); }
void CQor3DObject::RecordDisableTexture() { RecordAndExecute(CQor3DGLCommand::kDisableTexture); }
void CQor3DObject::RecordTextureRepeatS() { RecordAndExecute(CQor3DGLCommand::kTextureRepeatS); }
void CQor3DObject::RecordTextureRepeatT() { RecordAndExecute(CQor3DGLCommand::kTextureRepeatT); }
void CQor3DObject::RecordBindTexture(double name) { RecordAndExecute(CQor3DGLCommand::kBindTexture, name); }
void CQor3DObject::RecordTexCoord(double s, double t) { RecordAndExecute(CQor3DGLCommand::kTexCoord, s, t); }
void CQor3DObject::RecordEnableNormalize() { RecordAndExecute(CQor3DGLCommand::kEnableNormalize); }
void CQor3DObject::RecordDisableNormalize() { RecordAndExecute(CQor3DGLCommand::kDisableNormalize); }
void CQor3DObject::RecordEnableColorMaterial() { RecordAndExecute(CQor3DGLCommand::kEnableColorMaterial); }
void CQor3DObject::RecordDisableColorMaterial() { RecordAndExecute(CQor3DGLCommand::kDisableColorMaterial); }
void CQor3DObject::RecordFrontColor(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kFrontColor, r, g, b, alpha);
}
void CQor3DObject::RecordFrontAmbient(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kFrontAmbient, r, g, b, alpha);
}
void CQor3DObject::RecordFrontDiffuse(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kFrontDiffuse, r, g, b, alpha);
}
void CQor3DObject::RecordFrontEmission(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kFrontEmission, r, g, b, alpha);
}
void CQor3DObject::RecordFrontSpecular(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kFrontSpecular, r, g, b, alpha);
}
void CQor3DObject::RecordFrontShininess(double value) {
  RecordAndExecute(CQor3DGLCommand::kFrontShininess, value);
}
void CQor3DObject::RecordBackColor(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kBackColor, r, g, b, alpha);
}
void CQor3DObject::RecordBackAmbient(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kBackAmbient, r, g, b, alpha);
}
void CQor3DObject::RecordBackDiffuse(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kBackDiffuse, r, g, b, alpha);
}
void CQor3DObject::RecordBackEmission(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kBackEmission, r, g, b, alpha);
}
void CQor3DObject::RecordBackSpecular(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kBackSpecular, r, g, b, alpha);
}
void CQor3DObject::RecordBackShininess(double value) {
  RecordAndExecute(CQor3DGLCommand::kBackShininess, value);
}
void CQor3DObject::RecordVertex(double x, double y, double z) {
  RecordAndExecute(CQor3DGLCommand::kVertex, x, y, z);
}
void CQor3DObject::RecordBeginPolygon() { RecordAndExecute(CQor3DGLCommand::kBeginPolygon); }
void CQor3DObject::RecordEndPolygon() { RecordAndExecute(CQor3DGLCommand::kEndPolygon); }
void CQor3DObject::RecordBeginLines() { RecordAndExecute(CQor3DGLCommand::kBeginLines); }
void CQor3DObject::RecordEndLines() { RecordAndExecute(CQor3DGLCommand::kEndLines); }
void CQor3DObject::RecordLineWidth(double width) { RecordAndExecute(CQor3DGLCommand::kLineWidth, width); }
void CQor3DObject::RecordBothColor(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kBothColor, r, g, b, alpha);
}
void CQor3DObject::RecordBothAmbient(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kBothAmbient, r, g, b, alpha);
}
void CQor3DObject::RecordBothDiffuse(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kBothDiffuse, r, g, b, alpha);
}
void CQor3DObject::RecordBothEmission(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kBothEmission, r, g, b, alpha);
}
void CQor3DObject::RecordBothSpecular(double r, double g, double b, double alpha) {
  RecordAndExecute(CQor3DGLCommand::kBothSpecular, r, g, b, alpha);
}
void CQor3DObject::RecordBothShininess(double value) {
  RecordAndExecute(CQor3DGLCommand::kBothShininess, value);
}
void CQor3DObject::RecordCylinder(double baseRadius, double topRadius, double height) {
  RecordAndExecute(CQor3DGLCommand::kCylinder, baseRadius, topRadius, height);
}
void CQor3DObject::RecordTexturedCylinder(double baseRadius, double topRadius, double height) {
  RecordAndExecute(CQor3DGLCommand::kTexturedCylinder, baseRadius, topRadius, height);
}
void CQor3DObject::RecordInert48(double a, double b, double c) {
  RecordOnly(CQor3DGLCommand::kInert48, a, b, c);
}
void CQor3DObject::RecordInert51(double a, double b, double c, double d) {
  RecordOnly(CQor3DGLCommand::kInert51, a, b, c, d);
}
// This overload only records; the two-argument one also runs the command.
void CQor3DObject::RecordInert55() { RecordOnly(CQor3DGLCommand::kInert55); }
void CQor3DObject::RecordInert55(double a, double b) { RecordAndExecute(CQor3DGLCommand::kInert55, a, b); }
