// CScene's 4x4 matrix utilities: inversion by cofactors and the turn of an
// object's matrix about one axis.

#include "CAxisRotation.h"
#include "CQor3DObject.h"
#include "CScene.h"

namespace {

// The determinant of the 3x3 matrix left of m (16 values, row after row) when
// row skipRow and column skipColumn are taken out.
double Minor(const double* m, int skipRow, int skipColumn) {
  double a[9];
  int n = 0;
  for (int r = 0; r < 4; ++r) {
    if (r == skipRow) continue;
    for (int c = 0; c < 4; ++c)
      if (c != skipColumn) a[n++] = m[4 * r + c];
  }
  return a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
         a[2] * (a[3] * a[7] - a[4] * a[6]);
}

}  // namespace

void CScene::InvertMatrix4(const double* m, double* out) {
  // inv is the adjugate: entry (i, j) is the cofactor of m's entry (j, i), so
  // that m . inv is the determinant times the identity.
  double inv[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) inv[4 * i + j] = ((i + j) % 2 == 0 ? 1.0 : -1.0) * Minor(m, j, i);
  const double determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  for (int i = 0; i < 16; ++i) out[i] = determinant == 0.0 ? 0.0 : inv[i] / determinant;
}

void CScene::RotateMatrixAboutAxis(int axis, CQor3DObject* object, double angle, double* product) {
  if (!object) return;
  const double theta = -angle * 3.141592653589793 / 180.0;
  // angle comes in degrees and turns the opposite way to the table's radians.
  double r[16];
  CAxisRotation::RowMajor(axis, theta, r);
  MultiplyMatrix(r, object->GetMatrix());
  if (product)
    for (int i = 0; i < 16; ++i) product[i] = r[i];
}
