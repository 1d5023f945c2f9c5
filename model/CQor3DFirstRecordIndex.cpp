/*
 * Builds a first-record index over the sequence's non-null steps, keyed by each step's object and
 * by its replacement. The names are counted first so that the table is sized once, and a later
 * step naming an object already put is ignored.
 */
#include "CQor3DFirstRecordIndex.h"

#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"

CQor3DFirstRecordIndex<const CQor3DAnimationSimulStep> IndexStepsOf(const CQor3DAnimationSequence& sequence) {
  std::size_t names = 0;
  for (const CQor3DAnimationSimulStep* step : sequence.m_steps)
    if (step) names += (step->GetObject() ? 1 : 0) + (step->GetReplacement() ? 1 : 0);
  CQor3DFirstRecordIndex<const CQor3DAnimationSimulStep> index(names);
  for (const CQor3DAnimationSimulStep* step : sequence.m_steps) {
    if (!step) continue;
    if (step->GetObject()) index.Put(step->GetObject(), step);
    if (step->GetReplacement()) index.Put(step->GetReplacement(), step);
  }
  return index;
}
