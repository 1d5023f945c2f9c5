#pragma once

// The 4 x 4 turn about one coordinate axis that the objects and the scene
// multiply their matrices by.
class CAxisRotation {
 public:
  // Fills r (16 values) with the rotation about axis 0 (X), 1 (Y) or any
  // other (Z), stored row after row; read column-major, as OpenGL reads it, it
  // turns by -radians.
  static void RowMajor(int axis, double radians, double* r);
};
