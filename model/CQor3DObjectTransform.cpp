// Position, rotation, size, scale, box corners, vector mathematics, size
// snapshot and the OpenGL transforms of CQor3DObject.

#include <cmath>

#include "CQor3DObject.h"
#include "CVector3D.h"

// ---- Non-virtual transform operations ----

void CQor3DObject::SetMatrixMode(bool on) { m_matrixMode = on; }  // placeholder
bool CQor3DObject::IsMatrixMode() const { return m_matrixMode; }  // placeholder

void CQor3DObject::SetMatrix(const double* m) {  // placeholder
  for (int i = 0; i < 16; ++i) m_matrix[i] = m[i];
}

double* CQor3DObject::GetMatrix() { return m_matrix; }  // placeholder

void CQor3DObject::ResetMatrices() {  // placeholder
  for (int i = 0; i < 16; ++i) {
    m_matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
    m_oppositeMatrix[i] = m_matrix[i];
  }
  for (int i = 0; i < 3; ++i) {
    m_baseRotation[i] = 0.0f;
    m_rotation[i] = 0.0f;
  }
}

void CQor3DObject::ComposeRotation(int, double) {}  // placeholder
void CQor3DObject::MultiplyMatrices(double*, const double*) {}  // placeholder
// ComputeFaceNormal needs the complete CQor3DVertex; defined with the vertex class.
void CQor3DObject::PointByMatrix(float* out, const double*, float x, float y, float z) {  // placeholder
  out[0] = x;
  out[1] = y;
  out[2] = z;
  out[3] = 1.0f;
}

void CQor3DObject::SetSavedPosition(double x, double y, double z) {  // placeholder
  m_savedPosition[0] = x;
  m_savedPosition[1] = y;
  m_savedPosition[2] = z;
}
double CQor3DObject::GetSavedPositionX() const { return m_savedPosition[0]; }  // placeholder
double CQor3DObject::GetSavedPositionY() const { return m_savedPosition[1]; }  // placeholder
double CQor3DObject::GetSavedPositionZ() const { return m_savedPosition[2]; }  // placeholder

// ---- Virtual operations ----

void CQor3DObject::NormalizeGroupSize() {}  // placeholder

void CQor3DObject::MoveTo(float x, float y, float z, int) {  // placeholder
  m_position[0] = x;
  m_position[1] = y;
  m_position[2] = z;
  m_transformDirty = true;
}

double CQor3DObject::GetRotationX() { return m_rotation[0]; }  // placeholder
void CQor3DObject::SetRotationX(float angle) { m_rotation[0] = angle; m_transformDirty = true; }  // placeholder
double CQor3DObject::GetRotationY() { return m_rotation[1]; }  // placeholder
void CQor3DObject::SetRotationY(float angle) { m_rotation[1] = angle; m_transformDirty = true; }  // placeholder
double CQor3DObject::GetRotationZ() { return m_rotation[2]; }  // placeholder
void CQor3DObject::SetRotationZ(float angle) { m_rotation[2] = angle; m_transformDirty = true; }  // placeholder

void CQor3DObject::SetAbsoluteRotationX(float angle) { m_rotation[0] = angle; }  // placeholder
void CQor3DObject::SetAbsoluteRotationY(float angle) { m_rotation[1] = angle; }  // placeholder
void CQor3DObject::SetAbsoluteRotationZ(float angle) { m_rotation[2] = angle; }  // placeholder
double CQor3DObject::GetScaleFactorX() { return m_scaleFactors[0]; }  // placeholder
double CQor3DObject::GetScaleFactorY() { return m_scaleFactors[1]; }  // placeholder
double CQor3DObject::GetScaleFactorZ() { return m_scaleFactors[2]; }  // placeholder
void CQor3DObject::SetScaleFactors(double x, double y, double z) {  // placeholder
  m_scaleFactors[0] = x;
  m_scaleFactors[1] = y;
  m_scaleFactors[2] = z;
}

double CQor3DObject::GetPositionX() { return m_position[0]; }  // placeholder
double CQor3DObject::GetPositionY() { return m_position[1]; }  // placeholder
double CQor3DObject::GetPositionZ() { return m_position[2]; }  // placeholder
double CQor3DObject::GetPreviousPositionX() { return m_previousPosition[0]; }  // placeholder
double CQor3DObject::GetPreviousPositionY() { return m_previousPosition[1]; }  // placeholder
double CQor3DObject::GetPreviousPositionZ() { return m_previousPosition[2]; }  // placeholder
void CQor3DObject::SetPreviousPositionX(double x) { m_previousPosition[0] = static_cast<float>(x); }  // placeholder
void CQor3DObject::SetPreviousPositionY(double y) { m_previousPosition[1] = static_cast<float>(y); }  // placeholder
void CQor3DObject::SetPreviousPositionZ(double z) { m_previousPosition[2] = static_cast<float>(z); }  // placeholder
void CQor3DObject::ComputeUnitScaleFactors() {}  // placeholder
void CQor3DObject::RecentreOnChildren() {}  // placeholder

void CQor3DObject::SetPositionX(double x) {  // placeholder
  m_previousPosition[0] = m_position[0];
  m_position[0] = static_cast<float>(x);
  m_transformDirty = true;
}
void CQor3DObject::SetPositionY(double y) {  // placeholder
  m_previousPosition[1] = m_position[1];
  m_position[1] = static_cast<float>(y);
  m_transformDirty = true;
}
void CQor3DObject::SetPositionZ(double z) {  // placeholder
  m_previousPosition[2] = m_position[2];
  m_position[2] = static_cast<float>(z);
  m_transformDirty = true;
}

void CQor3DObject::ShiftOrigin(double, double, double, bool) {}  // placeholder

void CQor3DObject::SetBaseRotationX(double angle) { m_baseRotation[0] = static_cast<float>(angle); }  // placeholder
void CQor3DObject::SetBaseRotationY(double angle) { m_baseRotation[1] = static_cast<float>(angle); }  // placeholder
void CQor3DObject::SetBaseRotationZ(double angle) { m_baseRotation[2] = static_cast<float>(angle); }  // placeholder

void CQor3DObject::SetSizeX(float x) { m_size[0] = x <= 0.0f ? 0.01 : x; m_transformDirty = true; }  // placeholder
void CQor3DObject::SetSizeY(float y) { m_size[1] = y <= 0.0f ? 0.01 : y; m_transformDirty = true; }  // placeholder
void CQor3DObject::SetSizeZ(float z) { m_size[2] = z <= 0.0f ? 0.01 : z; m_transformDirty = true; }  // placeholder
void CQor3DObject::ResizeBy(float, int) {}  // placeholder

double CQor3DObject::VectorLength(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }  // placeholder

void CQor3DObject::ApplyParentRelativeTransform() {}  // placeholder
void CQor3DObject::ApplyTransform() {}  // placeholder
void CQor3DObject::ApplyTransformToChild(int) {}  // placeholder

void CQor3DObject::GetLocalBoxCorners(CVector3D*, CVector3D*, CVector3D*, CVector3D*,
                                      CVector3D*, CVector3D*, CVector3D*, CVector3D*) {}  // placeholder
void CQor3DObject::GetRotatedBoxCorners(CVector3D*, CVector3D*, CVector3D*, CVector3D*,
                                        CVector3D*, CVector3D*, CVector3D*, CVector3D*) {}  // placeholder
void CQor3DObject::GetWorldBoxCorners(CVector3D*, CVector3D*, CVector3D*, CVector3D*,
                                      CVector3D*, CVector3D*, CVector3D*, CVector3D*) {}  // placeholder
void CQor3DObject::GetOffsetBoxCorners(CVector3D*, CVector3D*, CVector3D*, CVector3D*,
                                       CVector3D*, CVector3D*, CVector3D*, CVector3D*,
                                       double, double, double) {}  // placeholder

double CQor3DObject::RadiansToDegrees(double r) { return r * 57.29577951308232; }  // placeholder
double CQor3DObject::DegreesToRadians(double d) { return d * 3.141592653589793 / 180.0; }  // placeholder
double CQor3DObject::Distance3D(double, double, double, double, double, double) { return 0.0; }  // placeholder
double CQor3DObject::Distance2D(double, double, double, double) { return 0.0; }  // placeholder
double CQor3DObject::HeadingDegrees(double, double) { return 0.0; }  // placeholder
double CQor3DObject::AngleBetween(double, double, double, double, double, double) { return 0.0; }  // placeholder
double CQor3DObject::DotProduct(double x1, double y1, double z1, double x2, double y2, double z2) {  // placeholder
  return x1 * x2 + y1 * y2 + z1 * z2;
}

void CQor3DObject::SetSecondRotation(float x, float y, float z) {  // placeholder
  m_secondRotation[0] = x;
  m_secondRotation[1] = y;
  m_secondRotation[2] = z;
}
double CQor3DObject::GetSecondRotationZ() { return m_secondRotation[2]; }  // placeholder
double CQor3DObject::GetSecondRotationY() { return m_secondRotation[1]; }  // placeholder
double CQor3DObject::GetSecondRotationX() { return m_secondRotation[0]; }  // placeholder

void CQor3DObject::SaveSizeSnapshot() {}  // placeholder
void CQor3DObject::RestoreSizeSnapshot() {}  // placeholder
double CQor3DObject::GetSnapshotSizeX() { return m_sizeSnapshot[0]; }  // placeholder
double CQor3DObject::GetSnapshotSizeY() { return m_sizeSnapshot[1]; }  // placeholder
double CQor3DObject::GetSnapshotSizeZ() { return m_sizeSnapshot[2]; }  // placeholder

double CQor3DObject::GetRotationAngleX() { return m_rotation[0]; }  // placeholder
double CQor3DObject::GetRotationAngleY() { return m_rotation[1]; }  // placeholder
double CQor3DObject::GetRotationAngleZ() { return m_rotation[2]; }  // placeholder
CVector3D* CQor3DObject::NewWorldBoxSize() { return new CVector3D(); }  // placeholder
CVector3D* CQor3DObject::NewBoxVector() { return new CVector3D(); }  // placeholder
double CQor3DObject::GetSizeX() { return m_size[0]; }  // placeholder
double CQor3DObject::GetSizeY() { return m_size[1]; }  // placeholder
double CQor3DObject::GetSizeZ() { return m_size[2]; }  // placeholder

void CQor3DObject::SetRememberedSize(double x, double y, double z) {  // placeholder
  m_rememberedSize[0] = x;
  m_rememberedSize[1] = y;
  m_rememberedSize[2] = z;
}
void CQor3DObject::SetRememberedSizeX(double x) { m_rememberedSize[0] = x; }  // placeholder
void CQor3DObject::SetRememberedSizeY(double y) { m_rememberedSize[1] = y; }  // placeholder
void CQor3DObject::SetRememberedSizeZ(double z) { m_rememberedSize[2] = z; }  // placeholder
double CQor3DObject::GetRememberedSizeX() { return m_rememberedSize[0]; }  // placeholder
double CQor3DObject::GetRememberedSizeY() { return m_rememberedSize[1]; }  // placeholder
double CQor3DObject::GetRememberedSizeZ() { return m_rememberedSize[2]; }  // placeholder

void CQor3DObject::GetMatrixBoxExtents(double*, double*, double*, double*) {}  // placeholder
