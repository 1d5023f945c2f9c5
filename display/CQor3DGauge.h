#pragma once

#include <GL/glu.h>

#include "CQor3DSkewObject2.h"
#include "CQor3DWidgetParts.h"
#include "CQor3DWidgetSupport.h"

// A value from 0 to 1 shown as a needle over a dial of eleven ticks, type code
// 21, with three labels: label 1 above the hub, label 2 below it, label 3
// right of centre. The dial lies in the X/Y plane of the unit box and faces
// +Z. The body is drawn in the object's colour (white under its texture), the
// rim, ticks, hub and needle in the detail colour (the auxiliary colour), the
// labels in the text colour (the auxiliary vector).
class CQor3DGauge : public CQor3DSkewObject2 {
 public:
  CQor3DGauge();
  ~CQor3DGauge() override;

  // Emits the dial, rim, ticks, hub, needle and labels: calls of the dial's
  // and the needle's lists, compiled first where they changed; inside a
  // list opened before they could be, the shapes themselves.
  void BuildGeometry() override;
  // The needle's and the dial's lists first, each only when what it shows
  // changed, then the base's rebuild.
  void RebuildDisplayLists() override;
  void GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                          CVector3D* c6, CVector3D* c7, CVector3D* c8) override;
  // Takes only 0..1; anything else, a NaN included, changes nothing.
  void SetValue(double value) override;
  double GetValue() override;
  void SetLabel1(const CString& label) override;
  void SetLabel2(const CString& label) override;
  void SetLabel3(const CString& label) override;

  // Draws the text with the label font at the current origin, undoing the
  // gauge's sizes and, inside a container, the container's.
  virtual void DrawLabelText(const CString& text);

  // The rim ring: one quad strip of tube segments x (ring segments + 1) x 2
  // vertices, which must not exceed the shared store of kRimStoreSize.
  void DrawRimTorus(int tubeSegments, int ringSegments);
  // One label anchored at (x, y, z): alignment 1 centres it on the anchor, 2
  // ends it there, any other value starts it there; its top stands at the
  // anchor, depth / 2 in front.
  void DrawLabelAt(const CString& text, double width, double height, double depth, double x, double y,
                   double z, double scale, int alignment);

  static constexpr int kRimStoreSize = 1500;

 protected:
  GLUquadric* m_ownQuadric = nullptr;  // owned
  bool m_textChanged = true;
  double m_value = 0.0;
  CString m_labels[3];
  CQor3DWidgetSupport::Extent m_labelExtents[3];
  CQor3DWidgetParts m_parts;

 private:
  // Compiles the parts that changed; false when they could not be.
  bool UpdateParts();
  // The gauge in the order it is drawn: the dial up to the hub, the needle
  // in the detail colour the dial leaves, the labels.
  void DrawDial();
  // The needle turned to the value; its shape is called from its compiled
  // piece, or drawn here when the piece could not be compiled.
  void DrawNeedle(bool shapeCompiled);
  // The needle pointing to 0, unturned: the same at every value.
  void DrawNeedleShape();
  void DrawLabels();
  // The steps that undo the gauge's and its container's sizes before a label
  // is drawn, about the label's own anchor.
  void UndoSizesForLabel();
};
