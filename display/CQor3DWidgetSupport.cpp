/*
 * Implements the widget helpers as static calls that share no state of their own. The storing
 * helpers write the slot and mark the widget and its container for a rebuild. The label helpers
 * measure text from glyph metrics, then undo the widget's and the container's unequal scales
 * before calling the font's lists. Each drawing helper multiplies or sets OpenGL state in whatever
 * list is open, so the order of the steps in DrawLabel is the order the scales combine in.
 */
#include "CQor3DWidgetSupport.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "CQor3DPrimitiveRecorder.h"

namespace {

// A zero or non-finite size would give an infinite or NaN factor once divided into 1.0 or into a
// smaller size.
bool Divisible(double size) { return std::isfinite(size) && size != 0.0; }

bool HasDivisibleSizes(CQor3DObject& object) {
  return Divisible(object.GetSizeX()) && Divisible(object.GetSizeY()) && Divisible(object.GetSizeZ());
}

void MarkWithParent(CQor3DObject& widget) {
  widget.MarkGeometryDirty();
  // The container is marked as well, since its own list calls the widget's parts; a widget without
  // a parent marks only itself.
  if (CQor3DObject* parent = widget.GetParent()) parent->MarkGeometryDirty();
}

}  // namespace

void CQor3DWidgetSupport::StoreValue(CQor3DObject& widget, double& slot, double v) {
  // Written as a negated range test so that a NaN, for which both comparisons are false, is
  // refused as well.
  if (!(v >= 0.0 && v <= 1.0)) return;
  slot = v;
  MarkWithParent(widget);
}

void CQor3DWidgetSupport::StoreLabel(CQor3DObject& widget, CString& slot, const CString& text,
                                     bool* textChanged) {
  // The old text is not compared: storing the same label still marks the widget dirty and asks for
  // new measurements.
  slot = text;
  if (textChanged) *textChanged = true;
  MarkWithParent(widget);
}

void CQor3DWidgetSupport::MeasureLabels(const CString* labels, Extent* extents, int count,
                                        const GLYPHMETRICSFLOAT* metrics, bool& textChanged) {
  // Labels are measured once per change, not on every build.
  if (!textChanged) return;
  for (int i = 0; i < count; ++i) {
    Extent extent;
    if (metrics) {
      const std::string& bytes = labels[i].str();
      for (char c : bytes) {
        // The cast keeps bytes above 127 at slots 128..255 instead of a negative index, so the
        // metrics must cover 256 glyphs.
        const GLYPHMETRICSFLOAT& glyph = metrics[static_cast<unsigned char>(c)];
        // For example, glyphs of advance 0.6 and 0.5 and black-box heights 0.7 and 0.4 give a
        // width of 1.1 and a height of 0.7.
        extent.width += glyph.gmfCellIncX;
        extent.height = std::max(extent.height, static_cast<double>(glyph.gmfBlackBoxY));
      }
    }
    extents[i] = extent;
  }
  // The flag is cleared only after a real measurement.
  if (metrics) textChanged = false;
}

bool CQor3DWidgetSupport::CanPlaceLabels(CQor3DObject& widget) {
  if (!HasDivisibleSizes(widget)) return false;
  CQor3DObject* parent = widget.GetParent();
  return !parent || HasDivisibleSizes(*parent);
}

void CQor3DWidgetSupport::AddLabelPlacementKey(CQor3DObject& widget, CQor3DWidgetParts::Key& key) {
  key.Add(widget.GetSizeX()).Add(widget.GetSizeY()).Add(widget.GetSizeZ());
  CQor3DObject* parent = widget.GetParent();
  // The parent's address goes in even when it is null, so moving a widget into or out of a
  // container changes the key even when all sizes match.
  key.Add(parent);
  if (!parent) return;
  key.Add(widget.GetPositionX()).Add(widget.GetPositionY()).Add(widget.GetPositionZ());
  key.Add(parent->GetSizeX()).Add(parent->GetSizeY()).Add(parent->GetSizeZ());
}

void CQor3DWidgetSupport::TextScales(CQor3DObject& widget, double* sx, double* sy) {
  // For example, sizes X 2 and Y 4 give m 2, sx 1 and sy 0.5; a parent of X 3 and Z 1 then gives
  // pm 1, sx 1/3 and sy 0.5.
  const double m = std::min(widget.GetSizeX(), widget.GetSizeY());
  *sx = m / widget.GetSizeX();
  *sy = m / widget.GetSizeY();
  if (CQor3DObject* parent = widget.GetParent()) {
    // The parent's Z pairs with the widget's Y, matching the quarter turn about X in
    // UndoParentSizes.
    const double pm = std::min(parent->GetSizeX(), parent->GetSizeZ());
    *sx *= pm / parent->GetSizeX();
    *sy *= pm / parent->GetSizeZ();
  }
}

void CQor3DWidgetSupport::UndoOwnSizes(CQor3DObject& widget) {
  // For example, sizes 2, 4, 1 scale by 0.5, 0.25, 1 and then by 2, for a net 1, 0.5, 2.
  glScaled(1.0 / widget.GetSizeX(), 1.0 / widget.GetSizeY(), 1.0 / widget.GetSizeZ());
  const double m = std::min(widget.GetSizeX(), widget.GetSizeY());
  glScaled(m, m, m);
}

void CQor3DWidgetSupport::UndoParentSizes(CQor3DObject& parent) {
  // The turns put the inverse scale along the container's own axes, not along the widget's.
  glRotated(90.0, 1.0, 0.0, 0.0);
  glScaled(1.0 / parent.GetSizeX(), 1.0 / parent.GetSizeY(), 1.0 / parent.GetSizeZ());
  const double pm = std::min(parent.GetSizeX(), parent.GetSizeZ());
  glScaled(pm, pm, pm);
  glRotated(-90.0, 1.0, 0.0, 0.0);
}

void CQor3DWidgetSupport::CallGlyphs(unsigned int listBase, const CString& text) {
  if (listBase == 0 || text.GetLength() == 0) return;
  // Saving the list bits keeps the caller's list base; each byte of the text then calls list
  // listBase plus that byte.
  glPushAttrib(GL_LIST_BIT);
  glListBase(listBase);
  glCallLists(static_cast<GLsizei>(text.GetLength()), GL_UNSIGNED_BYTE, text.GetString());
  glPopAttrib();
}

void CQor3DWidgetSupport::DrawLabel(CQor3DObject& widget, unsigned int listBase, const CString& text) {
  // The check comes before any matrix change, so a size that cannot be divided by leaves the
  // matrix untouched.
  if (!CanPlaceLabels(widget)) return;
  UndoOwnSizes(widget);
  if (CQor3DObject* parent = widget.GetParent()) UndoParentSizes(*parent);
  CallGlyphs(listBase, text);
}

bool CQor3DWidgetSupport::BeginBodyColor(const CQor3DTextureTable* table, int textureId,
                                         const double color[3], double alpha) {
  // An id outside the table, or on a slot without a texture, draws
  // untextured, as the primitives do, rather than binding a stale name.
  GLuint name = 0;
  // An id of -1 means no texture, and the table is not asked.
  if (textureId != -1 && CQor3DPrimitiveRecorder::LookUpTexture(table, textureId, &name)) {
    glBindTexture(GL_TEXTURE_2D, name);
    glEnable(GL_TEXTURE_2D);
    glColor4d(1.0, 1.0, 1.0, alpha);
    return true;
  }
  glColor4d(color[0], color[1], color[2], alpha);
  // False tells the caller that texturing was not enabled here.
  return false;
}

bool CQor3DWidgetSupport::HasBodyTexture(const CQor3DTextureTable* table, int textureId) {
  GLuint name = 0;
  // The same test as BeginBodyColor, without touching OpenGL state.
  return textureId != -1 && CQor3DPrimitiveRecorder::LookUpTexture(table, textureId, &name);
}

void CQor3DWidgetSupport::SetTextColor(const double color[3]) {
  glColor4d(color[0], color[1], color[2], 1.0);
}

void CQor3DWidgetSupport::SetDetailColor(const double color[4]) {
  glColor4d(color[0], color[1], color[2], color[3]);
}

void CQor3DWidgetSupport::DrawBoxEdges(double x, double y, double z, double alpha) {
  // The arguments are half sizes, so the box spans -x..x, -y..y and -z..z.
  const double half[3] = {x, y, z};
  glLineWidth(1.0f);
  glColor4d(0.0, 0.0, 0.0, alpha);
  glBegin(GL_LINES);
  // Four edges along each axis, at the four sign pairs of the other two.
  for (int axis = 0; axis < 3; ++axis) {
    for (int a = -1; a <= 1; a += 2) {
      for (int b = -1; b <= 1; b += 2) {
        double from[3], to[3];
        from[axis] = -half[axis];
        to[axis] = half[axis];
        const int second = (axis + 1) % 3, third = (axis + 2) % 3;
        // For example, axis 0 with a -1 and b 1 draws from (-x, -y, z) to (x, -y, z); three axes
        // by four sign pairs give twelve edges.
        from[second] = to[second] = a * half[second];
        from[third] = to[third] = b * half[third];
        glVertex3dv(from);
        glVertex3dv(to);
      }
    }
  }
  glEnd();
}
