#pragma once
// Where the real view, drawn afresh, shows a world point: in window pixels
// from the top left, as mouse events give positions.

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/gdicmn.h>

#include "CPlorvaneView.h"

inline wxPoint ProjectedInView(CPlorvaneView* view, double x, double y, double z) {
  view->MakeCurrent();
  view->Render();
  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx, wy, wz;
  gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
  const double scale = view->GetContentScaleFactor();
  return wxPoint(static_cast<int>(wx / scale), static_cast<int>((viewport[3] - wy) / scale));
}
