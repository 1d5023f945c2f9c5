#pragma once

#include "CQor3DSkewObject2.h"
#include "CTypedPtrArray.h"

// A tray of value widgets, type code 23, laid out side by side in a row
// along its X or in a column along its Z, drawn with an optional box as part
// of its own geometry. The widgets are not its children and not its own: the
// scene owns and deletes them.
//
// The widgets are drawn in the container's unit box turned -90 degrees about
// X: a widget's X runs along the container's X, its Y along the container's
// -Z and its Z along +Y, so the widgets look up out of a tray lying in the
// X/Z plane. Their positions and sizes, as the layout sets them, are
// fractions of that box.
class CQor3DOutputContainer : public CQor3DSkewObject2 {
 public:
  CQor3DOutputContainer();
  ~CQor3DOutputContainer() override;

  // A size greater than 0 is stored (transform and geometry dirty) and the
  // widgets are laid out along that axis; 0, a negative size and NaN are
  // ignored.
  void SetSizeX(float x) override;
  void SetSizeY(float y) override;
  void SetSizeZ(float z) override;
  // Stored and passed on to every widget.
  void SetFontListBase(unsigned int listBase) override;
  void SetGlyphMetrics(GLYPHMETRICSFLOAT* metrics) override;
  // Every widget in its cell, then the box.
  void BuildGeometry() override;
  // Has the gauges and bar graphs compile their parts first, so that the
  // list calls them: a new value compiles only the widget's value part and
  // this list of calls.
  void RebuildDisplayLists() override;
  void GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                          CVector3D* c6, CVector3D* c7, CVector3D* c8) override;
  // The base object's reset (not the skewed box's), then a column with the
  // grey box of style 1 and no widgets; the widgets are let go of, not
  // deleted.
  void ResetToDefaults() override;
  // Non-zero: column; 0: row. The widgets keep their places until the next
  // layout.
  void SetOrientation(int orientation) override;
  // Appends a widget and lays all of them out. A bar graph is turned to lie
  // in a column and stand in a row. Null, the container itself and an object
  // that draws the container are refused.
  void AddOutput(CQor3DObject* output) override;
  // Takes out the widget at the index, which keeps its parent pointer, and
  // lays the rest out anew; an index outside 0 .. count - 1 gives null and
  // changes nothing.
  CQor3DObject* RemoveOutput(int index) override;
  // The widget at the index; null outside 0 .. count - 1.
  CQor3DObject* GetOutput(int index) override;
  int GetOutputCount() override;
  // Shows from the next geometry build; marks nothing dirty.
  void SetBoxColor(double r, double g, double b) override;
  // 0 no box, 1 floor plate, four walls and edges, 2 floor plate only.
  void SetBoxStyle(int style) override;

  bool IsColumn() const { return m_orientation; }
  int GetBoxStyle() const { return m_boxStyle; }
  const double* GetBoxColor() const { return m_boxColor; }

  // The box in the widget frame, its floor plate the face at z = -0.5 there.
  void DrawBox();

 protected:
  CTypedPtrArray<CPtrArray, CQor3DObject*> m_outputs;  // not owned
  bool m_orientation = true;
  int m_boxStyle = 1;
  double m_boxColor[3] = {0.428, 0.428, 0.428};

 private:
  // Sizes a gauge to the largest square, in the container's X/Z plane, that
  // fits its cell.
  void FitGauge(CQor3DObject* gauge);
  // Sets each size again to its present value, which lays every widget out.
  void LayOut();
};
