#pragma once

#include <GL/gl.h>

#include "CQor3DObject.h"
#include "CQor3DWidgetParts.h"
#include "CString.h"
#include "WinGdi.h"

// What the value widgets (gauge, bar graph, generic output) share without
// sharing a base class: storing a value or a label so that the widget and
// the container drawing it are rebuilt, measuring labels with the scene's
// glyph metrics, the scale factors that keep a label's proportions inside an
// unequally sized box, the body colour, and calling the label font's lists.
//
// Every helper that draws runs inside the widget's geometry build, with the
// widget's (or its container's) display list open for compiling.
class CQor3DWidgetSupport {
 public:
  // One label's measured extent in font units.
  struct Extent {
    double width = 0.0;
    double height = 0.0;
  };

  // Stores v when it lies in 0..1 (a NaN does not) and marks the widget and
  // its parent dirty; any other value changes nothing.
  static void StoreValue(CQor3DObject& widget, double& slot, double v);
  // Stores the text, marks the widget and its parent dirty and, when given,
  // sets the flag that has the labels measured again.
  static void StoreLabel(CQor3DObject& widget, CString& slot, const CString& text, bool* textChanged);

  // Measures the labels while textChanged is set: the width is the sum of the
  // glyphs' advances, the height the tallest glyph, each glyph looked up by
  // its byte. Without glyph metrics (no label font yet) every label measures
  // 0 by 0 and the flag stays set, so that they are measured once the font
  // has come.
  static void MeasureLabels(const CString* labels, Extent* extents, int count,
                            const GLYPHMETRICSFLOAT* metrics, bool& textChanged);

  // True when the widget's sizes, and its parent's when it has one, can be
  // divided by: finite and not 0. Labels are placed by dividing by them, and
  // a label compiled from an infinite or NaN scale would draw garbage, so a
  // widget without such sizes draws no label.
  static bool CanPlaceLabels(CQor3DObject& widget);
  // Adds to a part's key what places the labels: the widget's sizes and,
  // inside a container, its position and the container's sizes.
  static void AddLabelPlacementKey(CQor3DObject& widget, CQor3DWidgetParts::Key& key);
  // sx and sy: the smaller of size X and Y over each of them, and with a
  // parent also the smaller of the parent's size X and Z over its size X and
  // Z. Only called when CanPlaceLabels holds.
  static void TextScales(CQor3DObject& widget, double* sx, double* sy);
  // Undoes the widget's own unequal sizes: a scale by their inverses, then
  // uniformly by the smaller of size X and Y.
  static void UndoOwnSizes(CQor3DObject& widget);
  // Undoes a container's sizes as they reach a widget in its frame (turned
  // -90 degrees about X): turn back, scale by the parent's inverse sizes and
  // uniformly by the smaller of its size X and Z, turn again.
  static void UndoParentSizes(CQor3DObject& parent);
  // The label font's list for each byte of the text, under a saved list
  // base. A list base of 0 means the scene has no font yet: list 0 + code
  // would name other objects' display lists, so nothing is called.
  static void CallGlyphs(unsigned int listBase, const CString& text);
  // The label text of the bar graph and the generic output at the current
  // origin: the widget's sizes undone, inside a container the container's
  // too, then the glyphs. Nothing is drawn unless CanPlaceLabels holds.
  static void DrawLabel(CQor3DObject& widget, unsigned int listBase, const CString& text);
  // One label of the bar graph or the generic output: anchored at (x, y, z)
  // in the text colour, scaled uniformly, drawn by the widget's own
  // DrawLabelText; the matrix is kept.
  template <class Widget>
  static void PlaceLabel(Widget& widget, const double textColor[3], double x, double y, double z,
                         double scale, const CString& text) {
    glPushMatrix();
    glTranslated(x, y, z);
    SetTextColor(textColor);
    glScaled(scale, scale, scale);
    widget.DrawLabelText(text);
    glPopMatrix();
  }

  // The colour of the parts drawn in the object's colour: with a texture that
  // the table holds, the texture bound and enabled under white; otherwise
  // the object's colour. Returns whether texturing was turned on.
  static bool BeginBodyColor(const CQor3DTextureTable* table, int textureId, const double color[3],
                             double alpha);
  // True when BeginBodyColor binds a texture for the id.
  static bool HasBodyTexture(const CQor3DTextureTable* table, int textureId);
  // The twelve edges of the box of half sizes x, y, z as lines of width 1,
  // black with the given alpha.
  static void DrawBoxEdges(double x, double y, double z, double alpha);
  // The text colour, opaque.
  static void SetTextColor(const double color[3]);
  // The detail colour, four doubles.
  static void SetDetailColor(const double color[4]);
};
