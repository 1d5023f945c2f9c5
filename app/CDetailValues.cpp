/*
 * Holds the numeric helpers of the object dialogs. Round2 supplies the value Kept compares
 * against, FloorChanged tests whether an angle crossed a whole degree, and RotationMatrix
 * multiplies three axis rotations into one 16-value row-major matrix.
 */
#include "CDetailValues.h"

#include <cmath>

double CDetailValues::Round2(double value) {
  // std::round rounds halves away from zero: 0.125 becomes 12.5, then 13, so the result is 0.13.
  const double rounded = std::round(value * 100) / 100;
  // -0.001 shows as 0, not as -0.
  return rounded == 0 ? 0.0 : rounded;
}

double CDetailValues::Kept(double original, double entered) {
  // With original 1.23456, entering 1.23 keeps 1.23456, and entering 1.24 gives 1.24.
  return entered == Round2(original) ? original : entered;
}

bool CDetailValues::FloorChanged(const double before[3], const double after[3]) {
  for (int i = 0; i < 3; ++i)
    if (std::floor(before[i]) != std::floor(after[i])) return true;
  return false;
}

namespace {
void Multiply(const double a[16], const double b[16], double result[16]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
      result[r * 4 + c] = sum;
    }
}

void Identity(double m[16]) {
  // Indices 0, 5, 10 and 15 form the diagonal of a row-major 4x4 matrix.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}
}  // namespace

void CDetailValues::RotationMatrix(double degreesX, double degreesY, double degreesZ, double matrix[16]) {
  // 90 degrees becomes -pi/2, so each rotation turns the opposite way to the entered angle.
  const double a = -degreesX * M_PI / 180.0;
  const double b = -degreesY * M_PI / 180.0;
  const double c = -degreesZ * M_PI / 180.0;
  double rx[16], ry[16], rz[16], rxy[16];
  Identity(rx);
  Identity(ry);
  Identity(rz);
  rx[5] = std::cos(a);
  rx[6] = -std::sin(a);
  rx[9] = std::sin(a);
  rx[10] = std::cos(a);
  ry[0] = std::cos(b);
  ry[2] = std::sin(b);
  ry[8] = -std::sin(b);
  ry[10] = std::cos(b);
  rz[0] = std::cos(c);
  rz[1] = -std::sin(c);
  rz[4] = std::sin(c);
  rz[5] = std::cos(c);
  // The order is rx times ry first, then that product times rz.
  Multiply(rx, ry, rxy);
  Multiply(rxy, rz, matrix);
}
