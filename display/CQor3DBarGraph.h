#pragma once

#include <GL/glu.h>

#include "CQor3DSkewObject2.h"
#include "CQor3DWidgetParts.h"
#include "CQor3DWidgetSupport.h"

// A value from 0 to 1 shown as a thick bar growing along a thin rod over a
// scale of eleven ticks, type code 20, with three labels. The bar lies along
// X (orientation false, as made) or stands along Y (true); the scale runs
// from -0.5 to 0.4 of the unit box, so a value v covers 0.9 v. Ticks, bar and
// caps are drawn in the object's colour (white under its texture), the rod in
// the detail colour, the labels in the text colour; the labels keep their
// places whichever way the bar runs.
class CQor3DBarGraph : public CQor3DSkewObject2 {
 public:
  CQor3DBarGraph();
  ~CQor3DBarGraph() override;

  // Emits the scale, bar, rod and labels: calls of the scale's and the bar's
  // lists, compiled first where they changed; inside a list opened before
  // they could be, the shapes themselves.
  void BuildGeometry() override;
  // The bar's and the scale's lists first, each only when what it shows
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
  // Any non-zero value stands the bar up; the parent is not marked.
  void SetOrientation(int orientation) override;

  // Draws the text with the label font at the current origin, undoing the
  // bar graph's sizes and, inside a container, the container's; the matrix
  // is kept.
  virtual void DrawLabelText(const CString& text);

  bool IsStanding() const { return m_orientation; }

 protected:
  GLUquadric* m_ownQuadric = nullptr;  // owned
  bool m_textChanged = true;
  double m_value = 0.0;
  CString m_labels[3];
  CQor3DWidgetSupport::Extent m_labelExtents[3];
  bool m_orientation = false;
  CQor3DWidgetParts m_parts;

 private:
  // Compiles the parts that changed; false when they could not be.
  bool UpdateParts();
  // The bar graph in the order it is drawn: the scale in the body colour,
  // the bar with its ring and cap in the colour the scale leaves, the rod in
  // the detail colour and the labels.
  void DrawScale();
  // The bar to the value, its bottom ring and its cap at its top; the ring
  // and the cap's shape are called from their compiled pieces, or drawn here
  // when the pieces could not be compiled.
  void DrawBar(bool piecesCompiled);
  // The pieces of the bar that are the same at every value: 0 the bottom
  // ring, in place; 1 the cap's disc, unplaced.
  void DrawBarPiece(int piece);
  void DrawRodAndLabels();
};
