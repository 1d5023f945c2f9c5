/*
 * Builds, for one sequence index, a lookup from each object to where it stood when that sequence
 * begins, and answers Find from it. Index 0 indexes the initial spots and any index from 1 to the
 * sequence count indexes the steps of the sequence before it. Any other index, or a null sequence
 * there, builds neither lookup, so every Find returns false.
 */
#include "CQor3DWhereObjectsWere.h"

#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"

CQor3DWhereObjectsWere::CQor3DWhereObjectsWere(const std::vector<CQor3DAnimationInitialSpot*>& spots,
                                               const std::vector<CQor3DAnimationSequence*>& sequences,
                                               int index) {
  if (index == 0) {
    m_spots = std::make_unique<CQor3DFirstRecordIndex<const CQor3DAnimationInitialSpot>>(spots.size());
    // Null spots and spots with no object are left out of the index.
    for (const CQor3DAnimationInitialSpot* spot : spots)
      if (spot && spot->m_object) m_spots->Put(spot->m_object, spot);
  } else if (index > 0 && index <= static_cast<int>(sequences.size()) && sequences[index - 1]) {
    // Index n reads sequences[n - 1]; for example, index 2 looks objects up among the steps of the
    // second sequence.
    m_steps = std::make_unique<CQor3DFirstRecordIndex<const CQor3DAnimationSimulStep>>(
        IndexStepsOf(*sequences[index - 1]));
  }
}

bool CQor3DWhereObjectsWere::Find(const CQor3DObject* object, double target[3], const double*& matrix) const {
  if (!object) return false;
  // Once the spots are built, a miss there returns false and the step index is never consulted.
  if (m_spots) {
    const CQor3DAnimationInitialSpot* spot = m_spots->Find(object);
    if (!spot) return false;
    target[0] = spot->m_x, target[1] = spot->m_y, target[2] = spot->m_z;
    matrix = spot->m_matrix;
    return true;
  }
  const CQor3DAnimationSimulStep* step = m_steps ? m_steps->Find(object) : nullptr;
  if (!step) return false;
  target[0] = step->GetX(), target[1] = step->GetY(), target[2] = step->GetZ();
  matrix = step->GetMatrix();
  return true;
}
