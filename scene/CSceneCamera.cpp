/*
 * Keeps the scene camera's eye and its pitch, yaw and roll, and derives from them the forward and
 * up vectors used for moving and for gluLookAt. Presets read the combined box of all scene objects
 * from GetBounds and set the eye above and outside that box. When a view-from object is set,
 * PlaceFromViewObject copies the eye and the angles from that object's pose. ForgetViewFromWithin
 * clears that pointer when the object or one of its ancestors is passed in.
 */
#include "CSceneCamera.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>

#include "CQor3DObject.h"
#include "CQor3DObjectList.h"

namespace {

// Narrows a double to the float type the angle members use.
float F(double value) { return static_cast<float>(value); }

}  // namespace

CVector3D CSceneCamera::GetForward() const {
  CVector3D forward(0.0, 0.0, -1.0);
  forward.RotateDegrees(m_roll, m_yaw, m_pitch);
  return forward;
}

CVector3D CSceneCamera::GetUp() const {
  CVector3D up(0.0, 1.0, 0.0);
  up.RotateDegrees(m_roll, m_yaw, m_pitch);
  return up;
}

void CSceneCamera::MoveForward(double d) {
  // Straight up or down the horizontal part of the view direction vanishes;
  // 89 degrees keeps a direction to travel in.
  const double pitch = (m_pitch == 90.0f || m_pitch == -90.0f) ? 89.0 : m_pitch;
  CVector3D delta(0.0, 0.0, -d);
  delta.RotateDegrees(m_roll, m_yaw, pitch);
  // Only x and z take the step, so the height never changes here, even when the pitch tilts the
  // step vector.
  m_position.m_x += delta.m_x;
  m_position.m_z += delta.m_z;
}

void CSceneCamera::MoveRight(double d) {
  CVector3D delta(d, 0.0, 0.0);
  delta.RotateDegrees(m_roll, m_yaw, m_pitch);
  m_position.Add(delta.m_x, delta.m_y, delta.m_z);
}

// Tests the height of the point one unit ahead, not the direction alone: an eye at y = 5 with
// forward y = -0.7 gives 4.3 > 0, so this returns true.
bool CSceneCamera::IsLookingUp() const { return m_position.m_y + GetForward().m_y > 0.0; }

void CSceneCamera::GetBounds(double* maxX, double* minX, double* maxY, double* minY, double* maxZ,
                             double* minZ) const {
  double box[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};  // max x, min x, max y, min y, max z, min z
  // Box starts as zeros, which an empty list returns. The first object's box replaces those zeros
  // rather than being merged with them; otherwise a scene lying wholly above y = 0 would still
  // report minY 0.
  bool first = true;
  m_objects.ForEach([&box, &first](CQor3DObject* object) {
    CVector3D c[8];
    object->GetRotatedBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
    // Seeded from corner 0 so every max and min starts from a real corner.
    double own[6] = {c[0].m_x, c[0].m_x, c[0].m_y, c[0].m_y, c[0].m_z, c[0].m_z};
    for (const CVector3D& corner : c) {
      own[0] = std::max(own[0], corner.m_x);
      own[1] = std::min(own[1], corner.m_x);
      own[2] = std::max(own[2], corner.m_y);
      own[3] = std::min(own[3], corner.m_y);
      own[4] = std::max(own[4], corner.m_z);
      own[5] = std::min(own[5], corner.m_z);
    }
    if (first) {
      std::copy(own, own + 6, box);
      first = false;
    }
    // Even slots hold maxima and odd slots minima, as laid out in box.
    for (int k = 0; k < 6; k += 2) {
      box[k] = std::max(box[k], own[k]);
      box[k + 1] = std::min(box[k + 1], own[k + 1]);
    }
  });
  *maxX = box[0];
  *minX = box[1];
  *maxY = box[2];
  *minY = box[3];
  *maxZ = box[4];
  *minZ = box[5];
}

void CSceneCamera::ApplyPreset(Preset preset) {
  double maxX, minX, maxY, minY, maxZ, minZ;
  GetBounds(&maxX, &minX, &maxY, &minY, &maxZ, &minZ);
  const double dx = maxX - minX;
  const double dz = maxZ - minZ;
  // The larger horizontal span sets how far the eye stands off the box. Example: x in [-2, 4] and
  // z in [0, 2] give dx 6, dz 2, ext 6, cx 1, cz 1, right 10, front 8, top maxY + 6.
  const double ext = std::max(dx, dz);
  const double cx = std::fabs(dx) / 2.0 + minX;
  const double cz = std::fabs(dz) / 2.0 + minZ;
  const double top = maxY + ext;
  const double right = maxX + ext;
  const double left = minX - ext;
  const double front = maxZ + ext;
  const double back = minZ - ext;

  struct Placement {
    float pitch, yaw;
    double x, z;
  };
  // Zero-initialised, so a preset that matches no case puts the eye at x 0, z 0 with both angles
  // 0.
  Placement p{};
  switch (preset) {
    case Preset::kTop:
      p = {-90.0f, 0.0f, cx, cz};
      break;
    case Preset::kFront:
      p = {-45.0f, 0.0f, cx, front};
      break;
    case Preset::kRight:
      p = {-45.0f, 90.0f, right, cz};
      break;
    case Preset::kBack:
      p = {-45.0f, 180.0f, cx, back};
      break;
    case Preset::kLeft:
      p = {-45.0f, -90.0f, left, cz};
      break;
    case Preset::kFrontRight:
      p = {-45.0f, 45.0f, right, front};
      break;
    case Preset::kFrontLeft:
      p = {-45.0f, -45.0f, left, front};
      break;
    case Preset::kBackRight:
      p = {-45.0f, 135.0f, right, back};
      break;
    case Preset::kBackLeft:
      p = {-45.0f, -135.0f, left, back};
      break;
  }
  m_pitch = p.pitch;
  m_yaw = p.yaw;
  // Roll is cleared so each preset fully defines the orientation.
  m_roll = 0.0f;
  m_position = CVector3D(p.x, top, p.z);
}

CVector3D CSceneCamera::GetTarget() const {
  CVector3D target = GetForward();
  target.Add(m_position.m_x, m_position.m_y, m_position.m_z);
  return target;
}

void CSceneCamera::LookThrough(const CVector3D& target) const {
  const CVector3D up = GetUp();
  gluLookAt(m_position.m_x, m_position.m_y, m_position.m_z, target.m_x, target.m_y, target.m_z, up.m_x,
            up.m_y, up.m_z);
}

void CSceneCamera::PlaceFromViewObject() {
  CQor3DObject* const object = m_viewFromObject;
  const double sizeY = object->GetSizeY();
  const double sizeZ = object->GetSizeZ();
  // Example for the follow mode: sizeY 2, sizeZ 4 and zoom 2 give (0, 3, -10) before rotation.
  CVector3D offset = m_viewMode == 1
                         ? CVector3D(0.0, sizeY / 2.0, sizeZ / 2.0)
                         : CVector3D(0.0, sizeY / 2.0 + 1.0 * m_zoom, -sizeZ / 2.0 - 4.0 * m_zoom);
  const double rotationX = object->GetRotationX();
  const double rotationY = object->GetRotationY();
  const double rotationZ = object->GetRotationZ();
  // The offset turns with the object so the eye keeps its place relative to it; the z, y, x order
  // matches roll, yaw, pitch.
  offset.RotateDegrees(rotationZ, rotationY, rotationX);

  // The camera looks the way the object faces; these stay when the object is
  // let go, so the free camera carries on from here.
  m_roll = F(rotationZ);
  // The 180 degree turn and the negated pitch map the object's rotation onto the camera's -z
  // forward axis.
  m_yaw = F(rotationY + 180.0);
  m_pitch = F(-rotationX);
  m_position = CVector3D(object->GetPositionX() + offset.m_x, object->GetPositionY() + offset.m_y,
                         object->GetPositionZ() + offset.m_z);
}

namespace {

// Depth-first search of the child tree; once found is set, no further subtrees are searched.
bool IsWithin(CQor3DObject* object, const CQor3DObject* wanted) {
  if (object == wanted) return true;
  bool found = false;
  object->GetChildren()->ForEach([&](CQor3DObject* child) {
    if (!found && IsWithin(child, wanted)) found = true;
  });
  return found;
}

}  // namespace

void CSceneCamera::ForgetViewFromWithin(CQor3DObject* object) {
  // Does nothing for a null object or the free camera.
  if (object && m_viewFromObject && IsWithin(object, m_viewFromObject)) m_viewFromObject = nullptr;
}
