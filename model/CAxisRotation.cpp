#include "CAxisRotation.h"

#include <cmath>

void CAxisRotation::RowMajor(int axis, double radians, double* r) {
  // Most angles a player hands over are zero: their cosine is exactly 1 and
  // their sine the zero itself, sign included, so the library calls are
  // skipped without changing a bit of the product.
  const bool zero = radians == 0.0;
  const double c = zero ? 1.0 : std::cos(radians);
  const double s = zero ? radians : std::sin(radians);
  for (int i = 0; i < 16; ++i) r[i] = 0.0;
  r[15] = 1.0;
  if (axis == 0) {
    r[0] = 1.0;
    r[5] = c;
    r[6] = -s;
    r[9] = s;
    r[10] = c;
  } else if (axis == 1) {
    r[0] = c;
    r[2] = s;
    r[5] = 1.0;
    r[8] = -s;
    r[10] = c;
  } else {
    r[0] = c;
    r[1] = -s;
    r[4] = s;
    r[5] = c;
    r[10] = 1.0;
  }
}
