#pragma once
// The value rules the object dialogs share: numbers shown rounded to two
// decimals, a field left as it was giving back the exact value, and a
// rotation matrix that is rebuilt only when an angle crosses a whole degree.

class CDetailValues {
 public:
  // The value rounded to two decimals, as a field shows it: 1.239 gives
  // 1.24, -1.239 gives -1.24, 0.29 stays 0.29 and -0.001 gives 0.
  static double Round2(double value);
  // What a field gives back: the exact original while the field still holds
  // the rounded value it was filled with, else what was entered.
  static double Kept(double original, double entered);
  // True when floor(before) differs from floor(after) on any of the axes.
  static bool FloorChanged(const double before[3], const double after[3]);
  // Rx(a) . Ry(b) . Rz(c), a, b, c the negated angles in radians, as 16
  // values m[row * 4 + column].
  static void RotationMatrix(double degreesX, double degreesY, double degreesZ, double matrix[16]);
};
