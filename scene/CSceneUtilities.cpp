// Small CScene operations that no command uses: angles, turning an object
// toward its travel, operations over every object, the handle queries, the
// background colour and emptying the object list.

#include <cmath>

#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"

namespace {

// The direction from o to p, divided by its length unless that is 0.
void UnitDirection(double ox, double oy, double oz, double px, double py, double pz, double* d) {
  d[0] = px - ox;
  d[1] = py - oy;
  d[2] = pz - oz;
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (length != 0.0)
    for (int i = 0; i < 3; ++i) d[i] /= length;
}

// A coordinate at the resolution that counts as a move: tenths, truncated
// toward zero.
long long Tenths(double value) { return static_cast<long long>(value * 10.0); }

}  // namespace

double CScene::HeadingAngle2D(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  const double dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length != 0.0) dx /= length;
  if (dx < -1.0 || dx > 1.0) return 0.0;
  const double angle = RadiansToDegrees(std::acos(dx));
  return dy >= 0.0 ? -angle : angle;
}

double CScene::AngleAtVertex(double px, double py, double pz, double qx, double qy, double qz, double ox,
                             double oy, double oz) {
  double u[3];
  double v[3];
  UnitDirection(ox, oy, oz, px, py, pz, u);
  UnitDirection(ox, oy, oz, qx, qy, qz, v);
  return AngleBetween(u[0], u[1], u[2], v[0], v[1], v[2]);
}

void CScene::TurnToTravelDirection(CQor3DObject* object) {
  if (!object || object->HasFixedOrientation()) return;
  const double p[3] = {object->GetPreviousPositionX(), object->GetPreviousPositionY(),
                       object->GetPreviousPositionZ()};
  const double c[3] = {object->GetPositionX(), object->GetPositionY(), object->GetPositionZ()};
  if (Tenths(p[0]) == Tenths(c[0]) && Tenths(p[1]) == Tenths(c[1]) && Tenths(p[2]) == Tenths(c[2])) return;

  const double pitch = AngleAtVertex(c[0], c[1], c[2], c[0], p[1], c[2], p[0], p[1], p[2]);
  const double heading = HeadingDegrees(c[2] - p[2], c[0] - p[0]);
  const float angleX = static_cast<float>(p[1] <= c[1] ? -pitch : pitch);
  const float angleY = static_cast<float>(90.0 - heading);
  const float angleZ = 0.0f;

  if (!object->IsMatrixMode()) {
    object->SetRotationX(angleX);
    object->SetRotationY(angleY);
    object->SetRotationZ(angleZ);
    return;
  }
  // In matrix mode every rotation setter turns the matrix further, so a
  // second call after the same move would turn the object twice. As
  // ungrouping does, the angles are stored outside matrix mode and the
  // matrix is then built from no rotation at all.
  object->SetMatrixMode(false);
  object->SetRotationX(angleX);
  object->SetRotationY(angleY);
  object->SetRotationZ(angleZ);
  object->SetMatrixMode(true);
  static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  object->SetMatrix(kIdentity);
  object->ComposeRotation(0, angleX);
  object->ComposeRotation(1, angleY);
  object->ComposeRotation(2, angleZ);
}

void CScene::SetAllSegmentCounts1() {
  m_objects.ForEach([](CQor3DObject* object) { object->SetSegmentCount(1); });
}

void CScene::SetAllSegmentCounts2() {
  m_objects.ForEach([](CQor3DObject* object) { object->SetSegmentCount(2); });
}

void CScene::SetAllSegmentCounts3() {
  m_objects.ForEach([](CQor3DObject* object) { object->SetSegmentCount(3); });
}

void CScene::SetAllSegmentCounts4() {
  m_objects.ForEach([](CQor3DObject* object) { object->SetSegmentCount(4); });
}

void CScene::RealignAllConnections() {
  m_objects.ForEach([](CQor3DObject* object) {
    if (object->GetTypeCode() == CQor3DTypeCode::kConnection) object->RealignToPrevious();
  });
}

bool CScene::IsHandleXActive() const {
  return m_picker.IsHandleOn(kAxisHandleX) || m_picker.IsHandleOn(kTargetHandleX);
}

bool CScene::IsHandleYActive() const {
  return m_picker.IsHandleOn(kAxisHandleY) || m_picker.IsHandleOn(kTargetHandleY);
}

bool CScene::IsHandleZActive() const {
  return m_picker.IsHandleOn(kAxisHandleZ) || m_picker.IsHandleOn(kTargetHandleZ);
}

void CScene::SetBackgroundColor(double r, double g, double b) {
  glClearColor(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f);
}

void CScene::RemoveAllObjects() {
  DeselectAll();
  m_objects.DetachAll();
  m_camera.SetViewFromObject(nullptr);
}
