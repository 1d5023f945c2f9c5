#pragma once
// Where the real view, drawn afresh, shows a world point: in window pixels
// from the top left, as mouse events give positions; and whether it draws at
// the size it was given.

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/gdicmn.h>

#include "CPlorvaneView.h"
#include "ProgramWait.h"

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

// Whether the view's window on the X server and the picture it draws
// afresh both have the size the view has been given.
inline bool DrawsAtItsSize(CPlorvaneView* view) {
  const wxSize size = view->GetClientSize() * view->GetContentScaleFactor();
  if (SizeOnTheServer(view->GetXWindow()) != size) return false;
  view->MakeCurrent();
  view->Render();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  return wxSize(viewport[2], viewport[3]) == size;
}
