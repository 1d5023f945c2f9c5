#include "CQor3DStepExtras.h"

#include <new>

#include "CQor3DRecordPool.h"

// Never destroyed: a step holding a block may be deleted by another static's
// destructor at exit. Blocks hold pointers alone: no wider alignment.
CQor3DRecordPool& CQor3DStepExtras::Blocks() {
  static CQor3DRecordPool* pool = new CQor3DRecordPool(sizeof(Block), 64, alignof(Block));
  return *pool;
}

const CQor3DRecordPool& CQor3DStepExtras::GetPool() { return Blocks(); }

const CQor3DStepExtras::Block& CQor3DStepExtras::Fresh() {
  static const Block fresh;
  return fresh;
}

CQor3DStepExtras::Block& CQor3DStepExtras::Made() {
  if (!m_block) m_block = new (Blocks().Allocate()) Block;
  return *m_block;
}

void CQor3DStepExtras::Release() noexcept {
  if (!m_block) return;
  m_block->~Block();
  Blocks().Free(m_block);
  m_block = nullptr;
}

void CQor3DStepExtras::ReleaseIfFresh() noexcept {
  if (m_block && m_block->matrix.IsIdentity() && m_block->nesting.IsFresh() && !m_block->replacement)
    Release();
}

void CQor3DStepExtras::SetMatrix(const double* values) {
  // A step read or reset takes the identity nearly always: no block for it.
  if (!m_block && CQor3DCompactMatrix::IsIdentityBits(values)) return;
  Made().matrix.Set(values);
  ReleaseIfFresh();
}

void CQor3DStepExtras::SetNesting(const CString& name, double fromPercent, double toPercent, double speed) {
  if (!m_block && CQor3DCompactNesting::AreFresh(name, fromPercent, toPercent, speed)) return;
  Made().nesting.Set(name, fromPercent, toPercent, speed);
  ReleaseIfFresh();
}

void CQor3DStepExtras::ResetBlockPlayback() {
  m_block->nesting.ResetPlayback();
  ReleaseIfFresh();
}

void CQor3DStepExtras::SetBlockReplacement(CQor3DObject* replacement) {
  Made().replacement = replacement;
  ReleaseIfFresh();
}

void CQor3DStepExtras::CopyMatrixAndNestingFrom(const CQor3DStepExtras& source) {
  if (&source == this) return;
  if (!source.m_block) return Release();
  Block& block = Made();
  block.matrix = source.m_block->matrix;
  block.nesting = source.m_block->nesting;
  block.replacement = nullptr;
  ReleaseIfFresh();
}
