#pragma once

#include "CString.h"

// One transform as a value: a kind and up to three numbers. Kept for its text
// form; nothing in the program builds one from user input yet.
class CQor3DTransformCommand {
 public:
  enum Kind {
    kTranslate = 0,
    kRotateX = 1,
    kRotateY = 2,
    kRotateZ = 3,
    kScale = 4,
    kObjectRotateX = 5,
    kObjectRotateY = 6,
    kObjectRotateZ = 7,
  };

  CQor3DTransformCommand() = default;
  CQor3DTransformCommand(int kind, double a, double b, double c) : m_kind(kind), m_a(a), m_b(b), m_c(c) {}

  // "Translate: 1.000000, 2.000000, 3.000000", "RotateX: 90.000000", ...;
  // an unknown kind gives the empty text.
  CString GetText() const;

  int m_kind = kTranslate;
  double m_a = 0.0;
  double m_b = 0.0;
  double m_c = 0.0;
};
