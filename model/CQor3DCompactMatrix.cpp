/*
 * Keeps a step's 4x4 matrix as a null pointer while its bits are the identity's, and otherwise as
 * one 16-double block from a pool sized to one matrix. Set chooses between the two. Copying,
 * assignment and Get go through Set or the identity fallback, and the destructor gives any block
 * back to the pool.
 */
#include "CQor3DCompactMatrix.h"

#include <cstring>

#include "CQor3DRecordPool.h"
#include "SameBits.h"

namespace {

constexpr double kIdentity[CQor3DCompactMatrix::kValues] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr std::size_t kBytes = sizeof kIdentity;

// Never destroyed: a step holding a matrix may be deleted by another
// static's destructor at exit.
CQor3DRecordPool& Pool() {
  static CQor3DRecordPool* pool = new CQor3DRecordPool(kBytes);
  return *pool;
}

}  // namespace

const double* CQor3DCompactMatrix::Identity() { return kIdentity; }

const CQor3DRecordPool& CQor3DCompactMatrix::GetPool() { return Pool(); }

bool CQor3DCompactMatrix::IsIdentityBits(const double* values) {
  // Bits, not values: -0 is kept as written.
  return values == kIdentity || SameBits(values, kIdentity, kValues);
}

CQor3DCompactMatrix::CQor3DCompactMatrix(const CQor3DCompactMatrix& other) { Set(other.Get()); }

CQor3DCompactMatrix& CQor3DCompactMatrix::operator=(const CQor3DCompactMatrix& other) {
  if (this != &other) Set(other.Get());
  return *this;
}

CQor3DCompactMatrix::~CQor3DCompactMatrix() { Release(); }

void CQor3DCompactMatrix::Set(const double* values) {
  // Setting a matrix from its own block returns here, before Release could free the values being
  // copied.
  if (values == m_values) return;
  if (IsIdentityBits(values)) return Release();
  // A block already held is reused, so changing one non-identity matrix to another takes no new
  // block.
  if (!m_values) m_values = static_cast<double*>(Pool().Allocate());
  std::memcpy(m_values, values, kBytes);
}

void CQor3DCompactMatrix::Release() noexcept {
  Pool().Free(m_values);
  m_values = nullptr;
}
