#pragma once

#include <memory>
#include <vector>

#include "CQor3DFirstRecordIndex.h"

class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;

// Where each object was when the sequence at the index begins: the target
// and matrix of its initial spot (the first naming it) for the first
// sequence, else of its step in the sequence before (found by object or
// replacement, the first naming it). Each object is looked up once in an
// index, so that a large document starts a sequence in time linear in its
// objects.
class CQor3DWhereObjectsWere {
 public:
  CQor3DWhereObjectsWere(const std::vector<CQor3DAnimationInitialSpot*>& spots,
                         const std::vector<CQor3DAnimationSequence*>& sequences, int index);
  // The object's target (x, y, z) and matrix; false where nothing says.
  bool Find(const CQor3DObject* object, double target[3], const double*& matrix) const;

 private:
  std::unique_ptr<CQor3DFirstRecordIndex<const CQor3DAnimationInitialSpot>> m_spots;
  std::unique_ptr<CQor3DFirstRecordIndex<const CQor3DAnimationSimulStep>> m_steps;
};
