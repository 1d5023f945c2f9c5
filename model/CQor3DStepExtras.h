#pragma once
// The parts of a step that nearly every step holds at a fresh step's values:
// its matrix (the identity), its nested animation's settings (none) and the
// object standing in for its own (none). A step is kept by the million, so
// all three sit behind one pointer, null while all three are fresh; a block
// is made when one of them is set and given back when all are fresh again.

#include <cstddef>

#include "CQor3DCompactMatrix.h"
#include "CQor3DCompactNesting.h"

class CQor3DObject;
class CQor3DRecordPool;
class CString;

class CQor3DStepExtras {
 public:
  CQor3DStepExtras() = default;
  CQor3DStepExtras(const CQor3DStepExtras&) = delete;
  CQor3DStepExtras& operator=(const CQor3DStepExtras&) = delete;
  // A fresh step's extras have nothing to give back: inline, as a step is
  // made and dropped by the million.
  ~CQor3DStepExtras() {
    if (m_block) Release();
  }

  // 16 doubles, column-major; valid until the matrix is set again.
  const double* GetMatrix() const {
    return m_block ? m_block->matrix.Get() : CQor3DCompactMatrix::Identity();
  }
  void SetMatrix(const double* values);

  const CQor3DCompactNesting& GetNesting() const { return m_block ? m_block->nesting : Fresh().nesting; }
  void SetNesting(const CString& name, double fromPercent, double toPercent, double speed);
  // From 0 to 0 percent at speed 1, the name kept.
  void ResetPlayback() {
    if (m_block) ResetBlockPlayback();
  }

  // Whether all three are a fresh step's.
  bool IsFresh() const { return m_block == nullptr; }

  CQor3DObject* GetReplacement() const { return m_block ? m_block->replacement : nullptr; }
  void SetReplacement(CQor3DObject* replacement) {
    if (m_block || replacement) SetBlockReplacement(replacement);
  }

  // The source's matrix and nested settings; the replacement is dropped.
  void CopyMatrixAndNestingFrom(const CQor3DStepExtras& source);

  // The pool the blocks come from, for a check that a block is made only
  // where a step needs one and given back.
  static const CQor3DRecordPool& GetPool();

 private:
  struct Block {
    CQor3DCompactMatrix matrix;
    CQor3DCompactNesting nesting;
    CQor3DObject* replacement = nullptr;
  };
  static CQor3DRecordPool& Blocks();
  static const Block& Fresh();
  Block& Made();
  // Gives the block back when all it holds is a fresh step's.
  void ReleaseIfFresh() noexcept;
  void Release() noexcept;
  void ResetBlockPlayback();
  void SetBlockReplacement(CQor3DObject* replacement);

  Block* m_block = nullptr;  // null while all three are fresh
};
