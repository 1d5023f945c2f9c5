#pragma once

#include <wx/gdicmn.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace app_bench {

// Input through the X server's test extension, sent whole at once: nothing
// of the program runs until the measure below lets it.
class XInput {
 public:
  XInput() : m_display(XOpenDisplay(nullptr)) {}
  ~XInput() {
    if (m_display) XCloseDisplay(m_display);
  }
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;
  bool Ok() const { return m_display != nullptr; }

  void MoveTo(const wxPoint& at) {
    XTestFakeMotionEvent(m_display, -1, at.x, at.y, CurrentTime);
    Flush();
  }
  void Button(unsigned button, bool down) {
    XTestFakeButtonEvent(m_display, button, down ? True : False, CurrentTime);
    Flush();
  }
  void Click(unsigned button = 1) {
    Button(button, true);
    Button(button, false);
  }
  void Key(KeySym key, KeySym modifier = NoSymbol) {
    if (modifier != NoSymbol) KeyEvent(modifier, true);
    KeyEvent(key, true);
    KeyEvent(key, false);
    if (modifier != NoSymbol) KeyEvent(modifier, false);
  }

 private:
  void KeyEvent(KeySym key, bool down) {
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), down ? True : False, CurrentTime);
    Flush();
  }
  void Flush() { XSync(m_display, False); }
  Display* m_display;
};

}  // namespace app_bench
