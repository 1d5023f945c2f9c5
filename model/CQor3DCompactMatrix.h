#pragma once
// A 4x4 matrix of doubles (column-major) that is nearly always the identity,
// held in one pointer: a step, kept by the million, pays for its matrix only
// where the matrix turns its object. Any other value, even one that differs
// from the identity only by the sign of a zero, is kept bit for bit in a
// block of its own, so what is read is written back unchanged.

#include <cstddef>

class CQor3DRecordPool;

class CQor3DCompactMatrix {
 public:
  static constexpr std::size_t kValues = 16;

  CQor3DCompactMatrix() = default;
  CQor3DCompactMatrix(const CQor3DCompactMatrix& other);
  CQor3DCompactMatrix& operator=(const CQor3DCompactMatrix& other);
  ~CQor3DCompactMatrix();

  // The 16 values, the identity's while none other are held; valid until
  // the next Set or assignment.
  const double* Get() const { return m_values ? m_values : Identity(); }
  // Copies 16 values; the identity's bits give the block back.
  void Set(const double* values);
  bool IsIdentity() const { return m_values == nullptr; }
  // True when these 16 values are the identity's bits, which Set holds in
  // no block.
  static bool IsIdentityBits(const double* values);

  static const double* Identity();
  // The pool the blocks come from, for a check that every block made has
  // been given back.
  static const CQor3DRecordPool& GetPool();

 private:
  void Release() noexcept;

  double* m_values = nullptr;  // null while the identity
};
