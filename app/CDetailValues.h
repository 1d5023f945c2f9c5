#pragma once
// The value rules the object dialogs share: numbers shown with two decimals
// cut off, and a rotation matrix that is rebuilt only when an angle crosses
// a whole degree.

class CDetailValues {
 public:
  // The value cut to two decimals toward zero: 1.239 gives 1.23, -1.239
  // gives -1.23, and 0.29 gives 0.28 (0.29 x 100 lies just below 29).
  static double Truncate2(double value);
  // True when floor(before) differs from floor(after) on any of the axes.
  static bool FloorChanged(const double before[3], const double after[3]);
  // Rx(a) . Ry(b) . Rz(c), a, b, c the negated angles in radians, as 16
  // values m[row * 4 + column].
  static void RotationMatrix(double degreesX, double degreesY, double degreesZ, double matrix[16]);
};
