#pragma once

#include <GL/gl.h>

// Compiles what is recorded between its making and Close into a display
// list (GL_COMPILE); the list is closed exactly once, also when a reader
// throws on the way.
class CListCompilation {
 public:
  explicit CListCompilation(GLuint list) { glNewList(list, GL_COMPILE); }
  ~CListCompilation() { Close(); }
  CListCompilation(const CListCompilation&) = delete;
  CListCompilation& operator=(const CListCompilation&) = delete;

  void Close() {
    if (m_open) glEndList();
    m_open = false;
  }

 private:
  bool m_open = true;
};
