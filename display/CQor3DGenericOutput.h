#pragma once

#include "CQor3DSkewObject2.h"
#include "CQor3DWidgetSupport.h"

// A box that carries two lines of text, type code 22: label 1 as a heading
// hanging from the top edge of the front face, label 2 centred on its middle
// line. Label 3 is kept but never drawn. The box is drawn in the object's
// colour without texture, its edges in black, the text in the text colour
// (the auxiliary vector).
class CQor3DGenericOutput : public CQor3DSkewObject2 {
 public:
  CQor3DGenericOutput();
  ~CQor3DGenericOutput() override;

  // Emits the box and labels 1 and 2.
  void BuildGeometry() override;
  void GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                          CVector3D* c6, CVector3D* c7, CVector3D* c8) override;
  void SetLabel1(const CString& label) override;
  void SetLabel2(const CString& label) override;
  // Stored and marked dirty; the labels are not measured again, since label
  // 3 is neither measured nor drawn.
  void SetLabel3(const CString& label) override;

  // Draws the text with the label font at the current origin, undoing the
  // output's sizes and, inside a container, the container's.
  virtual void DrawLabelText(const CString& text);

  // The six faces (x and y in +-0.5, z in +-0.45) and the twelve edges.
  void DrawBox();

 protected:
  CString m_labels[3];
  bool m_textChanged = true;
  CQor3DWidgetSupport::Extent m_labelExtents[2];
};
