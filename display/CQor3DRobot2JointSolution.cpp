// CQor3DRobot2Joint: the closed-form solution of the three angles for the
// target.

#include <cmath>

#include "CQor3DRobot2Joint.h"

void CQor3DRobot2Joint::SetEndPoint(double x, double y, double z) {
  m_endPoint[0] = x;
  m_endPoint[1] = y;
  m_endPoint[2] = z;
  const double px = m_position[0], py = m_position[1], pz = m_position[2];
  const double L = m_linkLength;

  // The straight distance, the horizontal one, and the elevation of the
  // target seen from the base (0 to 90). A target on the base has no
  // direction: it is taken as level, which folds the arm with its tip on the
  // base rather than leaving the shoulder undefined.
  const double d = Distance3D(px, py, pz, x, y, z);
  const double h = std::sqrt((x - px) * (x - px) + (z - pz) * (z - pz));
  const double e = d > 0.0 ? RadiansToDegrees(std::acos(h / d)) : 0.0;

  if (2.0 * L <= d) {
    // At or beyond full reach: the links grow so that the straight arm just
    // reaches the target, and they stay that long.
    m_linkLength = d / 2.0;
    m_shoulderAngle = e - 90.0;
    m_elbowAngle = 180.0;
  } else {
    // c: the angle between a link and the line from the base to the target.
    const double c = RadiansToDegrees(std::acos((d / 2.0) / L));
    m_shoulderAngle = c + (e - 90.0);
    m_elbowAngle = 180.0 - 2.0 * c;
  }
  m_baseYaw = -90.0 - HeadingDegrees(z - pz, x - px);
  // Below the base the elevation counts downward: c - e - 90. Taken from e
  // itself, so that a target straight below the base, whose level direction
  // has no length, turns down like any other.
  if (py > y) m_shoulderAngle -= 2.0 * e;
}

double CQor3DRobot2Joint::GetEndPointX() { return m_endPoint[0]; }
double CQor3DRobot2Joint::GetEndPointY() { return m_endPoint[1]; }
double CQor3DRobot2Joint::GetEndPointZ() { return m_endPoint[2]; }
