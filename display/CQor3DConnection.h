#pragma once

#include "CQor3DObject.h"
#include "CQor3DShapeDrawer.h"

// A connection links a start point, the object's position, to an end point of
// its own, and is drawn as a conveyor-like body in one of eight styles along
// the line between them, with legs standing under it.
//
// The body lies along +Z of the object: z runs from 0 at the start to the
// length at the end, x runs across and y is up. The box is x from -W/2 to
// W/2, y from -H to 0 and z from 0 to L; the transform lowers everything by
// H/2 last, so the bodies are drawn around y = 0 of a frame whose y = H/2
// lies at the start point.
//
// Both the position's y and the end point's y are stored half a unit above
// what their setters are given; the scene's drag relies on it. A document
// keeps only the base record: everything of this class comes back at its
// reset values when a document is read.
class CQor3DConnection : public CQor3DObject {
 public:
  // Style ids held in m_style.
  enum Style {
    kSlab = 0,
    kRollers = 1,
    kDoubleSlab = 2,
    kArrow = 3,
    kLowRollers = 4,
    kRails = 5,
    kLoadedModel = 6,
    kTube = 7,
  };

  CQor3DConnection();
  ~CQor3DConnection() override;

  // ---- Overrides of the base interface ----

  void SetEndPoint(double x, double y, double z) override;
  double GetEndPointX() override;
  double GetEndPointY() override;
  double GetEndPointZ() override;
  // The angle in degrees at the position between the directions to the two
  // points; a point at the position keeps its own coordinates as direction.
  double AngleBetween(double x1, double y1, double z1, double x2, double y2, double z2) override;
  // Move the start and keep the end point: nothing is clamped and children
  // are not moved.
  void SetPositionX(double x) override;
  void SetPositionY(double y) override;
  // Both stored y values lie this far above what the setters are given.
  double GetHeightLift() override;
  void SetPositionZ(double z) override;
  // Width, height and length, stored as given; the base size getters are not
  // touched and stay 1.0.
  void SetSizeX(float x) override;
  void SetSizeY(float y) override;
  void SetSizeZ(float z) override;
  void UpdateRollerCount() override;
  void SetStyleRollers() override;
  void SetStyleRollersAlt() override;
  void SetStyleRails() override;
  void SetStyleSlab() override;
  void SetStyleDoubleSlab() override;
  void SetStyleArrow() override;
  void SetStyleTube() override;
  // Selects the style alone: the body changes at the next rebuild that some
  // other setter causes.
  void SetStyleLoadedModel() override;
  void ShowSupports() override;
  void HideSupports() override;
  void ToggleSupports() override;
  void SetThicknessRatio(double ratio) override;
  void SetStartLength(double factor) override;
  void SetEndLength(double factor) override;
  void SetSupportColor(double r, double g, double b) override;
  void SetSupportBaseLevel(double level) override;
  // The list is the caller's: the connection never deletes it.
  void SetModelDisplayList(int list) override;
  void SetModelFitThickness(bool fit) override;
  void SetTextureId(int id) override;
  void SetSideTextureId(int id) override;
  void SetTopTextureId(int id) override;
  void SetBottomTextureId(int id) override;
  int GetTopTextureId() override;
  int GetBottomTextureId() override;
  void GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                          CVector3D* c6, CVector3D* c7, CVector3D* c8) override;
  void ApplyTransform() override;
  void ApplyParentRelativeTransform() override;
  void RebuildDisplayLists() override;
  // Fits the start to a previous connection; no operation sets that link, so
  // this returns at once.
  void RealignToPrevious() override;
  void ResetToDefaults() override;

  // Bodies (CQor3DConnectionBodies.cpp). BuildGeometry is the rollers body.
  void BuildGeometry() override;
  void DrawSlabBody() override;
  void DrawDoubleSlabBody() override;
  void DrawArrowBody() override;
  void DrawRollersAltBody() override;
  void DrawRailsBody() override;
  // Legs (CQor3DConnectionSupports.cpp).
  void DrawSupports() override;
  void DrawRollerSupports() override;
  void DrawDoubleSlabSupports() override;
  // Handles and picking (CQor3DConnectionHandles.cpp).
  void DrawEditHandles() override;
  void DrawSelectionHighlight() override;
  void DrawForPicking() override;

  // ---- The connection's own virtual operations, after the base's ----

  virtual void DrawTubeBody();
  virtual void DrawModelBody();
  virtual void DrawRailsSupports();

  // The most regular rollers or rungs a body draws (DrawnRollerCount).
  static constexpr int kMostDrawnRollers = 10000;

  // ---- Read-only views of the connection's state ----

  int GetStyle() const { return m_style; }
  int GetRollerCount() const { return m_rollerCount; }
  double GetLength() const { return m_length; }
  double GetWidth() const { return m_width; }
  double GetHeight() const { return m_height; }
  bool AreSupportsShown() const { return m_showSupports; }
  int GetModelDisplayList() const { return m_modelDisplayList; }
  double GetSupportBaseLevel() const { return m_supportBaseLevel; }
  // The orientation: elevation about X and heading about Y, in degrees.
  double GetElevation() const { return m_baseRotation[0]; }
  double GetHeading() const { return m_baseRotation[1]; }

 protected:
  // Binds the texture of the scene's table at the index, with the linear
  // filters and repeat wraps when asked. False, and nothing bound, for -1, an
  // index outside the table or a free slot: the caller draws untextured.
  bool BindTexture(int id, bool filters);
  bool HasTexture(int id) const;
  // glColor with the object's alpha.
  void GLColor(const double rgb[3]) const;
  void GLColor(double r, double g, double b) const;
  // m_style matches the style id at this index of m_styleIds.
  bool HasStyle(int index) const { return m_style == m_styleIds[index]; }
  // The box of the roller bodies: two side frames and the start plate.
  void DrawRollerFrames();
  // The rollers and low rollers bodies (CQor3DConnectionBodies.cpp).
  void DrawRollerBody(double radius, double y, double pitch);
  // The regular rollers or rungs a body draws: the roller count, but no more
  // than kMostDrawnRollers. The count follows the ratio of length to
  // thickness, which a document's sizes can make as large as an int holds;
  // every roller costs its cylinder in the geometry list, so an unbounded
  // count would never finish a frame.
  int DrawnRollerCount() const;
  // Legs from four corners at height yc of the box frame down to the support
  // base level (CQor3DConnectionSupports.cpp).
  void DrawLegs(double yc, const double color[3], double radius, bool ball);
  // The move arrows and the ball at one end, under the names of that end,
  // their shapes through the drawer (CQor3DConnectionHandles.cpp).
  void DrawHandleSet(CQor3DShapeDrawer& shapes, bool start, double s);
  void SetHandleMaterial() const;
  double HandleSize();

  // The connection's own fields, in declaration order.
  int m_modelDisplayList = -1;      // list drawn by the model style; -1 none
  bool m_modelFitThickness = true;  // the model reaches down to the base level
  double m_length = 1.0;            // along Z
  double m_width = 1.0;             // along X
  double m_height = 1.0;            // along Y
  bool m_showSupports = true;
  int m_style = kTube;
  double m_bodyHeightFactor = 1.0;   // the body's thickness as a share of the height
  double m_thicknessRatio = 0.1;     // share of the width taken by the two side frames
  double m_startLengthFactor = 1.0;  // on the length for the -X side
  double m_endLengthFactor = 1.0;    // on the length for the +X side
  int m_styleIds[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  int m_rollerCount = 0;  // regular rollers or rungs
  double m_supportColor[3] = {0.7, 0.7, 0.7};
  int m_topFaceTextureId = -1;
  int m_bottomFaceTextureId = -1;
  double m_supportBaseLevel = 0.0;         // world height the legs reach down to
  double m_endPoint[3] = {0.0, 0.5, 0.5};  // y stored 0.5 above the y given
  // The spheres and cylinders of the bodies drawn anew on every frame (the
  // robots'); compiled into the geometry list they are tessellated.
  CQor3DShapeDrawer m_shapes;
};
