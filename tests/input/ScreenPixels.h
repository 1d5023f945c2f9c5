#pragma once
// What the screen shows, read back from the X server: the picture a person
// sees, not one drawn anew for the asking.

#include <wx/gdicmn.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

// The pixels of the screen rectangle, row by row, as 0xRRGGBB values.
inline std::vector<unsigned long> ShownPixels(const wxRect& rect) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  std::vector<unsigned long> pixels;
  if (XImage* image =
          XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, static_cast<unsigned>(rect.width),
                    static_cast<unsigned>(rect.height), AllPlanes, ZPixmap)) {
    pixels.reserve(static_cast<size_t>(rect.width) * rect.height);
    for (int y = 0; y < rect.height; ++y)
      for (int x = 0; x < rect.width; ++x) pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return pixels;
}

inline std::vector<unsigned long> ShownPixels(const wxWindow* window) {
  return ShownPixels(window->GetScreenRect());
}
