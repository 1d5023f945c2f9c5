#pragma once

#include "CQor3DRobotObject.h"
#include "CString.h"

// A two-joint robot arm (type code 10): two links of equal length L on a base
// at the object's position. The shoulder turns the arm about the vertical
// (yaw) and lifts the first link; the elbow bends the second. The arm holds a
// target, the connection's end point stored as given, and solves the three
// angles in closed form whenever the target or the base moves so that the tip
// lies on it; a target at or beyond full reach stretches the links, which then
// stay long.
//
// Frames: after turning by the yaw about Y and the shoulder angle about X the
// first link runs along +Y; the elbow frame is that frame moved by L along Y
// and turned by the elbow angle about X, and the second link runs along its
// -Y. The connection's transform lowers the whole drawing by half its unit
// height, so the base is drawn 0.5 below the position and the tip 0.5 below
// the target.
//
// The arm is drawn anew on every frame in one of ten styles (the style
// source): 1 spheres and cylinders, 2 to 9 open frames of rods with a gripper,
// 10 four loaded part models (the part source). Its joint radius starts at 0
// and only SetJointRadius changes it, so until then styles 1 to 9 show no
// surface. Nothing of the arm is stored in a document beyond the base record.
class CQor3DRobot2Joint : public CQor3DRobotObject {
 public:
  CQor3DRobot2Joint();
  // Deletes the part model children, once each.
  ~CQor3DRobot2Joint() override;

  // ---- Base and target (CQor3DRobot2Joint.cpp) ----

  // Store the coordinate as given (no clamping, children stay), mark the
  // transform and geometry dirty and solve again toward the kept target.
  void SetPositionX(double x) override;
  void SetPositionY(double y) override;
  // The arm's base and target keep the values given.
  double GetHeightLift() override { return 0.0; }
  void SetPositionZ(double z) override;
  // Moves the base without solving again: the arm keeps its pose and moves
  // with its base, away from its target until the next solve.
  void SetArmBasePosition(double x, double y, double z) override;
  void SetLinkLength(double length) override;
  double GetLinkLength() override;
  void SetJointRadius(double radius) override;
  void SetJointColor(double r, double g, double b) override;
  void OpenGripper() override;
  void CloseGripper() override;
  void SetGripper(int open) override;
  // The arm's own three indices; its main texture index stays as it is.
  void SetTextureId(int id) override;
  void SetTopTextureId(int id) override;
  void SetBottomTextureId(int id) override;
  void SetSideTextureId(int id) override;
  int GetTopTextureId() override;
  int GetBottomTextureId() override;
  // An upright column over the base, one link high; it does not follow the
  // pose.
  void GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                          CVector3D* c6, CVector3D* c7, CVector3D* c8) override;
  // The base object's reset (not the connection's), the two link part lists
  // forgotten, then style 1.
  void ResetToDefaults() override;

  // ---- The solution (CQor3DRobot2JointSolution.cpp) ----

  // Stores the target unchanged and solves the angles.
  void SetEndPoint(double x, double y, double z) override;
  double GetEndPointX() override;
  double GetEndPointY() override;
  double GetEndPointZ() override;

  // ---- Drawing styles (CQor3DRobot2JointStyles.cpp) ----

  void BuildGeometry() override;
  void SetArmStyle1() override;
  void SetArmStyle8() override;
  void SetArmStyle9() override;
  void SetArmStyle4() override;
  void SetArmStyle7() override;
  void SetArmStyle2() override;
  void SetArmStyle3() override;
  void SetArmStyle6() override;
  void SetArmStyle5() override;
  void SetStyleLoadedModel() override;

  // ---- Part models (CQor3DRobot2JointParts.cpp) ----

  virtual void SetHeadDisplayList(int list);
  virtual void SetUpperArmDisplayList(int list);
  virtual void SetLowerArmDisplayList(int list);
  virtual void SetBaseDisplayList(int list);
  // The four loaders in the order head, upper arm, lower arm, base.
  void LoadRobotParts(const CString& head, const CString& upperArm, const CString& lowerArm,
                      const CString& base);
  // Selects style 10, then loads the head.
  void LoadHeadModel(const CString& path);
  void LoadUpperArmModel(const CString& path);
  void LoadLowerArmModel(const CString& path);
  void LoadBaseModel(const CString& path);

  // ---- Read-only views ----

  double GetBaseYaw() const { return m_baseYaw; }
  double GetShoulderAngle() const { return m_shoulderAngle; }
  double GetElbowAngle() const { return m_elbowAngle; }
  int GetArmStyle() const { return m_armStyle; }
  bool IsGripperOpen() const { return m_gripperOpen; }
  int GetSideTextureIndex() const { return m_sideTextureId; }
  const double* GetJointColor() const { return m_jointColor; }
  int GetHeadDisplayList() const { return m_headDisplayList; }
  int GetUpperArmDisplayList() const { return m_upperArmDisplayList; }
  int GetLowerArmDisplayList() const { return m_lowerArmDisplayList; }
  int GetBaseDisplayList() const { return m_baseDisplayList; }

 private:
  // One coordinate of the base, as the position setters move it.
  void MoveBase(int axis, double value);
  // Styles 1 to 10 (CQor3DRobot2JointStyles.cpp).
  void BeginShoulder();
  void DrawStyle1();
  void DrawFrameStyle();
  void DrawLoadedModels();
  // One part's list (-1 and 0 name none), and the recorded geometry drawn
  // after it: the vertex runs of the loaded child that shows that list.
  void DrawPart(int list);
  // Texture switching of styles 1 to 9: white under the texture of the index
  // while it names a texture of the scene's table, else nothing at all.
  void TextureOn(int id);
  void TextureOff(int id);
  void JointColor() const;
  // The style's spheres and cylinders, with the arm's slices and stacks; a
  // rod is a cylinder along +Z of the frame standing at (x, y).
  void Sphere(double radius);
  void Cylinder(double base, double top, double height);
  void Rod(double x, double y, double radius, double height);
  void SelectFrameStyle(int style);
  // One loader: the import turned by the angles; a result's shared list goes
  // to the part through the setter and the result joins the children.
  void LoadPart(const CString& path, double ax, double ay, double az,
                void (CQor3DRobot2Joint::*setList)(int));

  int m_headDisplayList = -1;
  int m_lowerArmDisplayList = -1;
  int m_upperArmDisplayList = -1;
  int m_baseDisplayList = -1;
  bool m_gripperOpen = true;
  double m_baseYaw = 0.0;
  double m_shoulderAngle = 0.0;
  double m_elbowAngle = 0.0;
  double m_jointColor[3] = {0.7, 0.7, 0.7};
  int m_bottomTextureId = -1;  // shoulder joint and the core of the first link
  int m_topTextureId = -1;     // elbow joint and the finger bases
  int m_sideTextureId = -1;    // links, rods and fingers
  int m_armStyle = 6;
};
