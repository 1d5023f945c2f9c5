#pragma once

#include "CQor3DConnection.h"

// A robot (type code 6): a connection that keeps sizes of its own, draws its
// geometry anew on every frame rather than from its geometry list, and holds
// the link length and joint radius of the two-joint arm built on it.
//
// Its sizes are reported and stored as given (no smallest size) and leave the
// connection's width, height and length alone, so a type-6 robot always draws
// the connection's roller body of unit size, turned toward its end point; the
// distance to the end point lands in GetSizeZ. Nothing of it is stored in a
// document beyond the base record.
class CQor3DRobotObject : public CQor3DConnection {
 public:
  CQor3DRobotObject();
  ~CQor3DRobotObject() override;

  // Material and pick name, the placement, BuildGeometry straight into the
  // frame, and the connection's handles when selected.
  void Draw() override;
  // Only the transform list, outside immediate mode: Draw never calls the
  // geometry list, and a robot whose base an animation carries about would
  // compile a body nobody draws at every frame.
  void RebuildDisplayLists() override;
  void SetSizeX(float x) override;
  void SetSizeY(float y) override;
  void SetSizeZ(float z) override;
  double GetSizeX() override;
  double GetSizeY() override;
  double GetSizeZ() override;

  double GetJointRadius() const { return m_jointRadius; }

 protected:
  // The robot's own fields, in declaration order.
  double m_robotSizeY = 0.1;
  double m_robotSizeX = 0.1;
  double m_linkLength = 0.0;   // each link of a two-joint arm
  double m_jointRadius = 0.0;  // r of the arm's drawing styles
  float m_robotSizeZ = 1.0f;
};
