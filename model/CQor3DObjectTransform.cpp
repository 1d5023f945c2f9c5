// CQor3DObject: position, rotation, size, scale, box corners, vector
// mathematics and the OpenGL transforms.

#include "CQor3DObject.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstring>
#include <cmath>
#include <initializer_list>

#include "CAxisRotation.h"
#include "CInvalidArgException.h"
#include "CQor3DTypeCode.h"
#include "CQor3DVertex.h"
#include "CVector3D.h"

namespace {

// The floor square: X and Z set through the position setters stay on it.
constexpr double kFloorMin = 0.0;
constexpr double kFloorMax = 100.0;
constexpr double kMinimumSize = 0.01;

// A coordinate that is not a number puts the object at the floor's edge
// rather than nowhere.
double BoundToFloor(double value) {
  return std::isnan(value) ? kFloorMin : std::min(std::max(value, kFloorMin), kFloorMax);
}

// A member of a nested animation is placed about the animation's centre, on
// either side of it; only the floor bounds a scene object. A coordinate that
// is not a finite number puts the member at the centre.
double BoundForParent(CQor3DObject* parent, double value) {
  if (parent && parent->GetTypeCode() == CQor3DTypeCode::kNestedAnimation)
    return std::isfinite(value) ? value : 0.0;
  return BoundToFloor(value);
}

// Anything not above zero (NaN included) becomes the smallest size, so that a
// size is never zero, negative or undefined.
double BoundedSize(float value) { return value > 0.0f ? static_cast<double>(value) : kMinimumSize; }

// a = a * R for the rotation R of CAxisRotation::RowMajor. R differs from the
// identity only in two rows and columns p and q, so only those columns of a
// change; each new entry is the same two products and one sum that the full
// product forms (its other terms are zeros), at an eighth of the work. The
// players turn every object three times a frame, so this is in the inner
// loop of playback.
void RotateColumns(double* a, int axis, double radians) {
  double r[16];
  CAxisRotation::RowMajor(axis, radians, r);
  const int p = axis == 0 ? 1 : 0;
  const int q = axis == 0 || axis == 1 ? 2 : 1;
  for (int i = 0; i < 4; ++i) {
    double* row = a + 4 * i;
    const double ap = row[p], aq = row[q];
    row[p] = ap * r[4 * p + p] + aq * r[4 * q + p];
    row[q] = ap * r[4 * p + q] + aq * r[4 * q + q];
  }
}

struct Box {
  double min[3];
  double max[3];
};

Box BoxAround(const CVector3D* corners) {
  Box box;
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = HUGE_VAL;
    box.max[axis] = -HUGE_VAL;
  }
  for (int i = 0; i < 8; ++i) {
    const double v[3] = {corners[i].m_x, corners[i].m_y, corners[i].m_z};
    for (int axis = 0; axis < 3; ++axis) {
      box.min[axis] = std::min(box.min[axis], v[axis]);
      box.max[axis] = std::max(box.max[axis], v[axis]);
    }
  }
  return box;
}

// Writes the box's corners in the corner order: the bottom face (-x, +z),
// (+x, +z), (+x, -z), (-x, -z), then the top face in the same order.
void WriteCorners(const Box& b, CVector3D* const* out) {
  const double xs[4] = {b.min[0], b.max[0], b.max[0], b.min[0]};
  const double zs[4] = {b.max[2], b.max[2], b.min[2], b.min[2]};
  for (int i = 0; i < 4; ++i) {
    *out[i] = CVector3D(xs[i], b.min[1], zs[i]);
    *out[i + 4] = CVector3D(xs[i], b.max[1], zs[i]);
  }
}

// The scale that stretches a model's extent to the wanted size; a model that
// is flat along an axis keeps scale 1 there instead of an infinite one.
float FitScale(double size, double extent) {
  const double k = size / extent;
  return extent > 0.0 && std::isfinite(k) ? static_cast<float>(k) : 1.0f;
}

// An extent reported by a nested animation, usable as a divisor.
double UsableExtent(double extent) { return extent != 0.0 && std::isfinite(extent) ? extent : 1.0; }

// A rotation setter's work: in matrix mode the matrix turns by the angle about
// the axis and the stored angle adds up or is replaced; in angle mode the
// angle is only stored.
void StoreRotation(CQor3DObject& object, int axis, float angle, bool addUp, float& stored) {
  if (object.IsMatrixMode()) {
    stored = addUp ? stored + angle : angle;
    object.ComposeRotation(axis, angle);
  } else {
    stored = angle;
  }
}

// A base-rotation setter's work: in matrix mode the matrix turns and the base
// angle stays; in angle mode the base angle is replaced.
void TurnBase(CQor3DObject& object, int axis, double angle, float& base) {
  if (object.IsMatrixMode())
    object.ComposeRotation(axis, angle);
  else
    base = static_cast<float>(angle);
}

// A position setter's work along one axis: the old coordinate becomes the
// previous one, and every child is placed at its offset from the new one
// (through its own setter, so grandchildren follow in turn).
void PlaceAlongAxis(float& position, float& previous, double value, CQor3DObjectList& children,
                    double (CQor3DObject::*offset)(), void (CQor3DObject::*place)(double)) {
  previous = position;
  position = static_cast<float>(value);
  const double placed = position;
  children.ForEach([=](CQor3DObject* child) { (child->*place)((child->*offset)() + placed); });
}

}  // namespace

// ---- Non-virtual transform operations ----

bool CQor3DObject::IsMatrixMode() const { return m_matrixMode; }

void CQor3DObject::SetMatrix(const double* m) {
  if (!m) throw CInvalidArgException();
  std::copy(m, m + 16, m_matrix);
}

double* CQor3DObject::GetMatrix() { return m_matrix; }

void CQor3DObject::ResetMatrices() {
  for (int i = 0; i < 16; ++i) {
    m_matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
    m_oppositeMatrix[i] = m_matrix[i];
  }
  for (int i = 0; i < 3; ++i) {
    m_baseRotation[i] = 0.0f;
    m_rotation[i] = 0.0f;
  }
}

// The rotation matrix R is built row after row from the negated angle and
// multiplied on the right of the stored matrix. Because OpenGL reads the
// stored matrix column-major, that is the same as a rotation by +degrees put
// in front: the object turns about the parent frame's axis, whatever its
// present orientation.
void CQor3DObject::ComposeRotation(int axis, double degrees) {
  RotateColumns(m_matrix, axis, DegreesToRadians(-degrees));
  RotateColumns(m_oppositeMatrix, axis, DegreesToRadians(degrees));
}

void CQor3DObject::MultiplyMatrices(double* a, const double* b) {
  double product[16];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[4 * i + k] * b[4 * k + j];
      product[4 * i + j] = sum;
    }
  }
  std::copy(product, product + 16, a);
}

void CQor3DObject::ComputeFaceNormal(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex* out) {
  if (!out) return;
  // The face normal, not normalised: callers scale it as they need.
  const double ux = b.GetX() - a.GetX(), uy = b.GetY() - a.GetY(), uz = b.GetZ() - a.GetZ();
  const double vx = c.GetX() - a.GetX(), vy = c.GetY() - a.GetY(), vz = c.GetZ() - a.GetZ();
  out->SetPosition(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
}

void CQor3DObject::PointByMatrix(float* out, const double* m, float x, float y, float z) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<float>(x * m[i] + y * m[4 + i] + z * m[8 + i] + m[12 + i]);
}

void CQor3DObject::SetSavedPosition(double x, double y, double z) {
  m_savedPosition[0] = x;
  m_savedPosition[1] = y;
  m_savedPosition[2] = z;
}
double CQor3DObject::GetSavedPositionX() const { return m_savedPosition[0]; }
double CQor3DObject::GetSavedPositionY() const { return m_savedPosition[1]; }
double CQor3DObject::GetSavedPositionZ() const { return m_savedPosition[2]; }

void CQor3DObject::SaveEvaluatedState(EvaluatedState& state) const {
  std::copy(m_position, m_position + 3, state.position);
  std::copy(m_previousPosition, m_previousPosition + 3, state.previousPosition);
  std::copy(m_rotation, m_rotation + 3, state.rotation);
  std::copy(m_matrix, m_matrix + 16, state.matrix);
  std::copy(m_oppositeMatrix, m_oppositeMatrix + 16, state.oppositeMatrix);
  std::copy(m_size, m_size + 3, state.size);
  state.visible = m_visible;
}

void CQor3DObject::RestoreEvaluatedState(const EvaluatedState& state, bool previousFromCurrent) {
  if (previousFromCurrent)
    std::copy(m_position, m_position + 3, m_previousPosition);
  else
    std::copy(state.previousPosition, state.previousPosition + 3, m_previousPosition);
  std::copy(state.position, state.position + 3, m_position);
  std::copy(state.rotation, state.rotation + 3, m_rotation);
  std::fill(m_baseRotation, m_baseRotation + 3, 0.0f);
  std::copy(state.matrix, state.matrix + 16, m_matrix);
  std::copy(state.oppositeMatrix, state.oppositeMatrix + 16, m_oppositeMatrix);
  std::copy(state.size, state.size + 3, m_size);
  m_visible = state.visible;
  m_transformDirty = true;
}

bool CQor3DObject::HoldsEvaluatedState(const EvaluatedState& state, bool previousFromCurrent) const {
  auto same = [](const auto* a, const auto* b, size_t count) {
    return std::memcmp(a, b, count * sizeof *a) == 0;
  };
  static const float kNoTurn[3] = {0.0f, 0.0f, 0.0f};
  const float* previous = previousFromCurrent ? m_position : state.previousPosition;
  return m_visible == state.visible && same(m_position, state.position, 3) &&
         same(m_previousPosition, previous, 3) && same(m_rotation, state.rotation, 3) &&
         same(m_baseRotation, kNoTurn, 3) && same(m_size, state.size, 3) &&
         same(m_matrix, state.matrix, 16) && same(m_oppositeMatrix, state.oppositeMatrix, 16);
}

bool CQor3DObject::HasSelfContainedEvaluation() const {
  return m_children.GetSize() == 0 && !m_multiSelect && !m_axisHandleActive[0] && !m_axisHandleActive[1] &&
         !m_axisHandleActive[2];
}

// ---- Virtual operations ----

// Shrinks a group whose box reaches more than one unit from its origin, by
// scaling every child's offset and size. Spheres and cylinders keep part of
// their size in other fields, so only the sizes they use are scaled.
void CQor3DObject::NormalizeGroupSize() {
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const Box box = BoxAround(c);
  double reach = 0.0;
  for (int axis = 0; axis < 3; ++axis) reach = std::max({reach, box.max[axis], std::fabs(box.min[axis])});
  if (!(reach > 1.0)) return;

  const double k = 1.0 / reach;
  m_groupScale = k;
  m_children.ForEach([this, k](CQor3DObject* child) {
    child->SetParentOffsetX(child->GetParentOffsetX() * k);
    child->SetParentOffsetY(child->GetParentOffsetY() * k);
    child->SetParentOffsetZ(child->GetParentOffsetZ() * k);
    // A sphere, cylinder and filled cylinder hold part of their size in radii.
    const int type = child->GetTypeCode();
    if (type == CQor3DTypeCode::kSphere) {
      child->SetSizeX(static_cast<float>(child->GetSizeX() * k));
    } else if (type == CQor3DTypeCode::kCylinder || type == CQor3DTypeCode::kFilledCylinder) {
      child->SetBaseRadius(child->GetBaseRadius() * k);
      child->SetTopRadius(child->GetTopRadius() * k);
      child->SetSizeZ(static_cast<float>(child->GetSizeZ() * k));
    } else {
      child->SetSizeX(static_cast<float>(child->GetSizeX() * k));
      child->SetSizeY(static_cast<float>(child->GetSizeY() * k));
      child->SetSizeZ(static_cast<float>(child->GetSizeZ() * k));
    }
    child->SetPositionX(child->GetParentOffsetX() + GetPositionX());
    child->SetPositionY(child->GetParentOffsetY() + GetPositionY());
    child->SetPositionZ(child->GetParentOffsetZ() + GetPositionZ());
  });
  m_geometryDirty = true;
}

// Places the object without bounds and without moving its children.
void CQor3DObject::MoveTo(float x, float y, float z, int) {
  for (int i = 0; i < 3; ++i) m_previousPosition[i] = m_position[i];
  m_position[0] = x;
  m_position[1] = y;
  m_position[2] = z;
  m_transformDirty = true;
}

double CQor3DObject::GetRotationX() { return m_rotation[0]; }
double CQor3DObject::GetRotationY() { return m_rotation[1]; }
double CQor3DObject::GetRotationZ() { return m_rotation[2]; }

// In matrix mode every call turns the matrix further. The stored angle then
// adds up while a handle of that axis is dragged or Ctrl is held (the mouse
// sends steps); otherwise it is the angle last given.
void CQor3DObject::SetRotationX(float angle) {
  StoreRotation(*this, 0, angle, IsAxisHandleActiveX() || m_multiSelect, m_rotation[0]);
  m_transformDirty = true;
}
void CQor3DObject::SetRotationY(float angle) {
  StoreRotation(*this, 1, angle, IsAxisHandleActiveY() || m_multiSelect, m_rotation[1]);
  m_transformDirty = true;
}
void CQor3DObject::SetRotationZ(float angle) {
  StoreRotation(*this, 2, angle, IsAxisHandleActiveZ() || m_multiSelect, m_rotation[2]);
  m_transformDirty = true;
}

void CQor3DObject::SetAbsoluteRotationX(float angle) {
  StoreRotation(*this, 0, angle, false, m_rotation[0]);
  m_transformDirty = true;
}
void CQor3DObject::SetAbsoluteRotationY(float angle) {
  StoreRotation(*this, 1, angle, false, m_rotation[1]);
  m_transformDirty = true;
}
void CQor3DObject::SetAbsoluteRotationZ(float angle) {
  StoreRotation(*this, 2, angle, false, m_rotation[2]);
  m_transformDirty = true;
}

double CQor3DObject::GetScaleFactorX() { return m_scaleFactors[0]; }
double CQor3DObject::GetScaleFactorY() { return m_scaleFactors[1]; }
double CQor3DObject::GetScaleFactorZ() { return m_scaleFactors[2]; }
void CQor3DObject::SetScaleFactors(double x, double y, double z) {
  m_scaleFactors[0] = x;
  m_scaleFactors[1] = y;
  m_scaleFactors[2] = z;
}

double CQor3DObject::GetPositionX() { return m_position[0]; }
double CQor3DObject::GetPositionY() { return m_position[1]; }
double CQor3DObject::GetPositionZ() { return m_position[2]; }
double CQor3DObject::GetPreviousPositionX() { return m_previousPosition[0]; }
double CQor3DObject::GetPreviousPositionY() { return m_previousPosition[1]; }
double CQor3DObject::GetPreviousPositionZ() { return m_previousPosition[2]; }
void CQor3DObject::SetPreviousPositionX(double x) { m_previousPosition[0] = static_cast<float>(x); }
void CQor3DObject::SetPreviousPositionY(double y) { m_previousPosition[1] = static_cast<float>(y); }
void CQor3DObject::SetPreviousPositionZ(double z) { m_previousPosition[2] = static_cast<float>(z); }

void CQor3DObject::ComputeUnitScaleFactors() {
  SetScaleFactors(1.0, 1.0, 1.0);
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const Box box = BoxAround(c);
  for (int axis = 0; axis < 3; ++axis) {
    const double extent = box.max[axis] - box.min[axis];
    m_scaleFactors[axis] = extent != 0.0 ? 1.0 / extent : 0.0;
  }
}

void CQor3DObject::RecentreOnChildren() {
  const double id = m_pickId;
  m_children.ForEach([this, id](CQor3DObject* child) {
    child->SetParent(this);
    child->SetPickId(id);
  });
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const Box box = BoxAround(c);
  double centre[3];
  for (int axis = 0; axis < 3; ++axis) centre[axis] = box.min[axis] + (box.max[axis] - box.min[axis]) / 2.0;
  ShiftOrigin(centre[0], centre[1], centre[2], false);
  m_transformDirty = true;
  m_geometryDirty = true;
}

void CQor3DObject::SetPositionX(double x) {
  PlaceAlongAxis(m_position[0], m_previousPosition[0], BoundForParent(m_parent, x), m_children,
                 &CQor3DObject::GetParentOffsetX, &CQor3DObject::SetPositionX);
  m_transformDirty = true;
}
void CQor3DObject::SetPositionY(double y) {
  PlaceAlongAxis(m_position[1], m_previousPosition[1], y, m_children, &CQor3DObject::GetParentOffsetY,
                 &CQor3DObject::SetPositionY);
  m_transformDirty = true;
}
void CQor3DObject::SetPositionZ(double z) {
  PlaceAlongAxis(m_position[2], m_previousPosition[2], BoundForParent(m_parent, z), m_children,
                 &CQor3DObject::GetParentOffsetZ, &CQor3DObject::SetPositionZ);
  m_transformDirty = true;
}

// Moves the origin by (dx, dy, dz) while the children stay where they are.
// With reapply the old position is set again through the setters, which then
// carry the children along by their new offsets.
void CQor3DObject::ShiftOrigin(double dx, double dy, double dz, bool reapply) {
  m_children.ForEach([dx, dy, dz](CQor3DObject* child) {
    child->SetParentOffsetX(child->GetParentOffsetX() - dx);
    child->SetParentOffsetY(child->GetParentOffsetY() - dy);
    child->SetParentOffsetZ(child->GetParentOffsetZ() - dz);
  });
  m_position[0] = static_cast<float>(m_position[0] + dx);
  m_position[1] = static_cast<float>(m_position[1] + dy);
  m_position[2] = static_cast<float>(m_position[2] + dz);
  if (reapply) {
    SetPositionX(GetPositionX() - dx);
    SetPositionY(GetPositionY() - dy);
    SetPositionZ(GetPositionZ() - dz);
  }
  m_transformDirty = true;
}

void CQor3DObject::SetBaseRotationX(double angle) {
  TurnBase(*this, 0, angle, m_baseRotation[0]);
  m_transformDirty = true;
}
void CQor3DObject::SetBaseRotationY(double angle) {
  TurnBase(*this, 1, angle, m_baseRotation[1]);
  m_transformDirty = true;
}
void CQor3DObject::SetBaseRotationZ(double angle) {
  TurnBase(*this, 2, angle, m_baseRotation[2]);
  m_transformDirty = true;
}

void CQor3DObject::SetSizeX(float x) {
  m_size[0] = BoundedSize(x);
  m_transformDirty = true;
}
void CQor3DObject::SetSizeY(float y) {
  m_size[1] = BoundedSize(y);
  m_transformDirty = true;
}
void CQor3DObject::SetSizeZ(float z) {
  m_size[2] = BoundedSize(z);
  m_transformDirty = true;
}

// Axes 0, 1, 2 grow one size by delta (never below the smallest size) and
// remember it. Axis 3 grows X and keeps the remembered proportions for Y and
// Z; without a usable remembered X there are no proportions, so X changes
// alone.
void CQor3DObject::ResizeBy(float delta, int axis) {
  // A size that would not stay above zero becomes the smallest size, for
  // every class: some setters store what they are given, and a size of 0
  // would also make the remembered proportions 0, so that uniform resizing
  // could never grow the object again. The setter gets the float nearest to
  // it, and the size is then made exact.
  auto size = [this](int index) { return index == 0 ? GetSizeX() : index == 1 ? GetSizeY() : GetSizeZ(); };
  auto resize = [this, delta, &size](int index) {
    const double wanted = size(index) + delta;
    const bool smallest = !(wanted > 0.0);
    const float value = smallest ? static_cast<float>(kMinimumSize) : static_cast<float>(wanted);
    if (index == 0) SetSizeX(value);
    if (index == 1) SetSizeY(value);
    if (index == 2) SetSizeZ(value);
    if (smallest) m_size[index] = kMinimumSize;
  };
  switch (axis) {
    case 0:
    case 1:
    case 2:
      resize(axis);
      m_rememberedSize[axis] = size(axis);
      break;
    case 3: {
      const double rx = m_rememberedSize[0];
      const double ry = m_rememberedSize[1];
      const double rz = m_rememberedSize[2];
      resize(0);
      if (rx > 0.0) {
        // A remembered width so small that the proportions overflow resizes X
        // alone, as a width of zero does.
        const double x = GetSizeX();
        const double y = x * ry / rx;
        const double z = x * rz / rx;
        if (std::isfinite(static_cast<float>(y)) && std::isfinite(static_cast<float>(z))) {
          SetSizeY(static_cast<float>(y));
          SetSizeZ(static_cast<float>(z));
        }
      }
      SetRememberedSize(GetSizeX(), GetSizeY(), GetSizeZ());
      break;
    }
    default:
      break;
  }
  m_transformDirty = true;
}

double CQor3DObject::VectorLength(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

// For an object placed in a parent. Positions are kept absolute (the setters
// keep a child at its offset plus the parent's position), so the child is
// translated by its own position. Inside a nested animation the position is in
// the animation's units: it is taken from the animation's centre and scaled
// from the animation's extent to the parent's size.
void CQor3DObject::TranslateInParent() {
  CQor3DObject* parent = m_parent;
  double centre[3] = {0.0, 0.0, 0.0};
  // Only a nested animation object holds an animation centre; every other
  // object answers the hook with -1, which is not a coordinate.
  if (parent && parent->GetTypeCode() == CQor3DTypeCode::kNestedAnimation) {
    centre[0] = parent->GetAnimationCenterX();
    centre[1] = parent->GetAnimationCenterY();
    centre[2] = parent->GetAnimationCenterZ();
  }
  double offset[3];
  for (int axis = 0; axis < 3; ++axis) offset[axis] = m_position[axis] - centre[axis];

  if (parent && m_nestedInAnimation) {
    double extent[3] = {1.0, 1.0, 1.0};
    double boundsCentre[3] = {0.0, 0.0, 0.0};
    parent->GetAnimationBounds(extent[0], extent[1], extent[2], boundsCentre[0], boundsCentre[1],
                               boundsCentre[2]);
    const double parentSize[3] = {parent->GetSizeX(), parent->GetSizeY(), parent->GetSizeZ()};
    for (int axis = 0; axis < 3; ++axis)
      offset[axis] = offset[axis] * (parentSize[axis] / UsableExtent(extent[axis])) + m_savedPosition[axis];
  }
  glTranslatef(static_cast<float>(offset[0]), static_cast<float>(offset[1]), static_cast<float>(offset[2]));
}

void CQor3DObject::ApplyParentRelativeTransform() {
  TranslateInParent();
  ApplyOrientation();
  glScalef(static_cast<float>(m_size[0]), static_cast<float>(m_size[1]), static_cast<float>(m_size[2]));
}

void CQor3DObject::ApplyOrientation() {
  if (m_matrixMode)
    glMultMatrixd(m_matrix);
  else
    ApplyAngleRotations();
}

void CQor3DObject::ApplyAngleRotations() {
  for (const float* angles : {m_baseRotation, m_secondRotation}) {
    glRotatef(angles[2], 0.0f, 0.0f, 1.0f);
    glRotatef(angles[1], 0.0f, 1.0f, 0.0f);
    glRotatef(angles[0], 1.0f, 0.0f, 0.0f);
  }
}

void CQor3DObject::ApplyFitToSize() {
  if (!m_fitModelToSize) return;
  CVector3D c[8];
  GetRotatedBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const Box box = BoxAround(c);
  glScalef(FitScale(m_size[0], std::fabs(box.max[0] - box.min[0])),
           FitScale(m_size[1], std::fabs(box.max[1] - box.min[1])),
           FitScale(m_size[2], std::fabs(box.max[2] - box.min[2])));
}

// Geometry is built for a unit box centred on the origin: move it to the
// position, optionally fit an imported model's box to the size, turn it, and
// stretch it by the size.
void CQor3DObject::ApplyTransform() {
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  ApplyFitToSize();
  ApplyOrientation();
  glScalef(static_cast<float>(m_size[0]), static_cast<float>(m_size[1]), static_cast<float>(m_size[2]));
}

void CQor3DObject::ApplyTransformToChild(int index) {
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  ApplyAngleRotations();
  CQor3DObject* child = m_children.GetAt(index);
  if (child) {
    glTranslatef(static_cast<float>(child->GetPositionX() - m_position[0]),
                 static_cast<float>(child->GetPositionY() - m_position[1]),
                 static_cast<float>(child->GetPositionZ() - m_position[2]));
  }
}

void CQor3DObject::GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                      CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CVector3D* const out[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
  Box box;
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = -m_size[axis] / 2.0;
    box.max[axis] = m_size[axis] / 2.0;
  }
  WriteCorners(box, out);
}

void CQor3DObject::GetRotatedBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                        CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CVector3D c[8];
  GetLocalBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  PlaceCorners(c, m_matrix);
  CVector3D* const out[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
  WriteCorners(BoxAround(c), out);
}

void CQor3DObject::GetWorldBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                      CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CVector3D c[8];
  GetLocalBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  CVector3D* const out[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
  WriteCorners(BoxAround(c), out);
}

// The placed box of GetRotatedBoxCorners, with the local corners first divided
// per axis; a divisor of zero or one that is not finite leaves that axis alone.
void CQor3DObject::GetOffsetBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                       CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8,
                                       double divisorX, double divisorY, double divisorZ) {
  CVector3D c[8];
  GetLocalBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const double dx = UsableExtent(divisorX);
  const double dy = UsableExtent(divisorY);
  const double dz = UsableExtent(divisorZ);
  for (CVector3D& corner : c) corner = CVector3D(corner.m_x / dx, corner.m_y / dy, corner.m_z / dz);
  PlaceCorners(c, m_matrix);
  CVector3D* const out[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
  WriteCorners(BoxAround(c), out);
}

void CQor3DObject::PlaceCorners(CVector3D* corners, const double* matrix) {
  for (int i = 0; i < 8; ++i) {
    CVector3D& corner = corners[i];
    if (m_matrixMode) {
      corner.TransformPoint(matrix);
    } else {
      corner.RotateDegrees(m_secondRotation[2], m_secondRotation[1], m_secondRotation[0]);
      corner.RotateDegrees(m_baseRotation[2], m_baseRotation[1], m_baseRotation[0]);
    }
    corner.Add(m_position[0], m_position[1], m_position[2]);
  }
}

double CQor3DObject::RadiansToDegrees(double r) { return r * 57.29577951308232; }
double CQor3DObject::DegreesToRadians(double d) { return d * 3.141592653589793 / 180.0; }

double CQor3DObject::Distance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

double CQor3DObject::Distance2D(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// The heading of (a, b) in degrees, in 0..360. Negative angles come from a
// negative a, and also from a = -0 with a negative b, so the test is on the
// angle itself.
double CQor3DObject::HeadingDegrees(double a, double b) {
  const double degrees = RadiansToDegrees(std::atan2(a, b));
  return degrees < 0.0 ? degrees + 360.0 : degrees;
}

double CQor3DObject::AngleBetween(double, double, double, double, double, double) { return 0.0; }

double CQor3DObject::DotProduct(double x1, double y1, double z1, double x2, double y2, double z2) {
  return x1 * x2 + y1 * y2 + z1 * z2;
}

void CQor3DObject::SetSecondRotation(float x, float y, float z) {
  m_secondRotation[0] = x;
  m_secondRotation[1] = y;
  m_secondRotation[2] = z;
}
double CQor3DObject::GetSecondRotationZ() { return m_secondRotation[2]; }
double CQor3DObject::GetSecondRotationY() { return m_secondRotation[1]; }
double CQor3DObject::GetSecondRotationX() { return m_secondRotation[0]; }

void CQor3DObject::SaveSizeSnapshot() {
  m_sizeSnapshot[0] = GetSizeX();
  m_sizeSnapshot[1] = GetSizeY();
  m_sizeSnapshot[2] = GetSizeZ();
  m_matrixModeSnapshot = m_matrixMode;
}

void CQor3DObject::RestoreSizeSnapshot() {
  SetSizeX(static_cast<float>(m_sizeSnapshot[0]));
  SetSizeY(static_cast<float>(m_sizeSnapshot[1]));
  SetSizeZ(static_cast<float>(m_sizeSnapshot[2]));
  SetMatrixMode(m_matrixModeSnapshot);
}

double CQor3DObject::GetSnapshotSizeX() { return m_sizeSnapshot[0]; }
double CQor3DObject::GetSnapshotSizeY() { return m_sizeSnapshot[1]; }
double CQor3DObject::GetSnapshotSizeZ() { return m_sizeSnapshot[2]; }

double CQor3DObject::GetRotationAngleX() { return m_rotation[0]; }
double CQor3DObject::GetRotationAngleY() { return m_rotation[1]; }
double CQor3DObject::GetRotationAngleZ() { return m_rotation[2]; }

// The extents of the box in the object's own frame.
CVector3D* CQor3DObject::NewWorldBoxSize() {
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const Box box = BoxAround(c);
  return new CVector3D(box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2]);
}

// The object's size as a vector.
CVector3D* CQor3DObject::NewBoxVector() { return new CVector3D(GetSizeX(), GetSizeY(), GetSizeZ()); }

double CQor3DObject::GetSizeX() { return m_size[0]; }
double CQor3DObject::GetSizeY() { return m_size[1]; }
double CQor3DObject::GetSizeZ() { return m_size[2]; }

void CQor3DObject::SetRememberedSize(double x, double y, double z) {
  m_rememberedSize[0] = x;
  m_rememberedSize[1] = y;
  m_rememberedSize[2] = z;
}
void CQor3DObject::SetRememberedSizeX(double x) { m_rememberedSize[0] = x; }
void CQor3DObject::SetRememberedSizeY(double y) { m_rememberedSize[1] = y; }
void CQor3DObject::SetRememberedSizeZ(double z) { m_rememberedSize[2] = z; }
double CQor3DObject::GetRememberedSizeX() { return m_rememberedSize[0]; }
double CQor3DObject::GetRememberedSizeY() { return m_rememberedSize[1]; }
double CQor3DObject::GetRememberedSizeZ() { return m_rememberedSize[2]; }

// The footprint on the floor: the own-frame box turned by the matrix (in
// either mode) and moved by the position; Y plays no part.
void CQor3DObject::GetMatrixBoxExtents(double* minX, double* maxX, double* minZ, double* maxZ) {
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  double lowX = HUGE_VAL, highX = -HUGE_VAL, lowZ = HUGE_VAL, highZ = -HUGE_VAL;
  for (const CVector3D& corner : c) {
    float p[4];
    PointByMatrix(p, m_matrix, static_cast<float>(corner.m_x), static_cast<float>(corner.m_y),
                  static_cast<float>(corner.m_z));
    lowX = std::min(lowX, static_cast<double>(p[0]));
    highX = std::max(highX, static_cast<double>(p[0]));
    lowZ = std::min(lowZ, static_cast<double>(p[2]));
    highZ = std::max(highZ, static_cast<double>(p[2]));
  }
  *minX = lowX + GetPositionX();
  *maxX = highX + GetPositionX();
  *minZ = lowZ + GetPositionZ();
  *maxZ = highZ + GetPositionZ();
}
