/*
 * Asks the X server directly whether a mapped top-level window has a given _NET_WM_WINDOW_TYPE
 * atom. WindowOfTypeShown walks the root window's children, skips those not viewable, reads each
 * one's type property and stops at the first match. DialogShownOnDisplay opens its own connection,
 * asks about the dialog type, then closes it.
 */
#include "DialogOnDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

bool WindowOfTypeShown(Display* display, const char* type) {
  const Atom property = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom wanted = XInternAtom(display, type, False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // If the tree cannot be read, nothing counts as shown.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  bool shown = false;
  for (unsigned int i = 0; i < count && !shown; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
      continue;
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 16 atoms; a window without the property returns no data and is passed over.
    if (XGetWindowProperty(display, children[i], property, 0, 16, False, XA_ATOM, &actual, &format, &items,
                           &after, &data) == Success &&
        data) {
      const Atom* types = reinterpret_cast<const Atom*>(data);
      for (unsigned long t = 0; t < items; ++t) shown = shown || types[t] == wanted;
      XFree(data);
    }
  }
  if (children) XFree(children);
  return shown;
}

bool DialogShownOnDisplay() {
  Display* display = XOpenDisplay(nullptr);
  // With no reachable display, no dialog is reported.
  if (!display) return false;
  const bool shown = WindowOfTypeShown(display, "_NET_WM_WINDOW_TYPE_DIALOG");
  XCloseDisplay(display);
  return shown;
}
