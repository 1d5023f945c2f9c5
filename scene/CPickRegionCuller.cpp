#include "CPickRegionCuller.h"

#include <GL/gl.h>

#include <cmath>

#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"

namespace {

// The types whose picking is the base box and nothing else: the primitives
// and the skewed solids. Every other type (connections, robots and arms,
// departments, nested animations, widgets) is always drawn.
bool PicksByItsBoxOnly(int type) {
  switch (type) {
    case CQor3DTypeCode::kPyramid:
    case CQor3DTypeCode::kSphere:
    case CQor3DTypeCode::kCylinder:
    case CQor3DTypeCode::kCube:
    case CQor3DTypeCode::kSkew:
    case CQor3DTypeCode::kSkew2:
    case CQor3DTypeCode::kFilledCylinder:
      return true;
    default:
      return false;
  }
}

// The region is widened before anything is skipped: by twenty times its
// half width across (a pixel with the usual tenth-of-a-pixel region) and by
// a hundredth of the depth range in depth. The selection pass computes in
// single precision; these margins are far beyond its rounding.
constexpr double kSideMargin = 21.0;
constexpr double kDepthMargin = 1.01;
// The radius grows by this much of itself to cover the float half extents.
constexpr double kRadiusSlack = 1e-4;

}  // namespace

CPickRegionCuller::CPickRegionCuller() {
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  if (mode != GL_SELECT) return;
  double projection[16], modelview[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  Combine(projection, modelview);
}

CPickRegionCuller::CPickRegionCuller(const double projection[16], const double modelview[16],
                                     bool inSelectMode) {
  if (inSelectMode) Combine(projection, modelview);
}

void CPickRegionCuller::Combine(const double projection[16], const double modelview[16]) {
  // Rows of clip = projection * modelview.
  double row[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * modelview[c * 4 + k];
      row[r][c] = sum;
    }
  // Inside the widened region: -m w <= x <= m w, the same for y, and
  // -d w <= z <= d w. Within w >= 0, where the region lies, each widened
  // half space holds the region's.
  const double margins[3] = {kSideMargin, kSideMargin, kDepthMargin};
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      double* plane = m_planes[axis * 2 + side];
      const double sign = side == 0 ? 1.0 : -1.0;
      for (int c = 0; c < 4; ++c) plane[c] = margins[axis] * row[3][c] + sign * row[axis][c];
      m_planeScale[axis * 2 + side] =
          std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    }
  m_active = true;
}

bool CPickRegionCuller::SphereMayHit(const double centre[3], double radius) const {
  if (!m_active) return true;
  for (int p = 0; p < 6; ++p) {
    const double* plane = m_planes[p];
    const double distance = plane[0] * centre[0] + plane[1] * centre[1] + plane[2] * centre[2] + plane[3];
    if (distance + radius * m_planeScale[p] < 0.0) return false;
  }
  return true;
}

bool CPickRegionCuller::MayHit(CQor3DObject& object) const {
  if (!m_active) return true;
  if (object.IsSelected()) return true;
  if (!PicksByItsBoxOnly(object.GetTypeCode())) return true;
  double centre[3], radius = 0.0;
  if (!object.GetPickingSphere(centre, &radius)) return true;
  return SphereMayHit(centre, radius * (1.0 + kRadiusSlack) + 1e-6);
}
