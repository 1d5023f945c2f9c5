#include "CQor3DAnimationPlayer.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_set>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DConeObject.h"
#include "CQor3DCubeObject.h"
#include "CQor3DCylinderObject.h"
#include "CQor3DFilledCylinderObject.h"
#include "CQor3DLoadedObject.h"
#include "CQor3DPyramidObject.h"
#include "CQor3DSphereObject.h"

namespace {

// Classes whose position, rotation, size and visibility setters change only
// what CQor3DObject::EvaluatedState holds. Any other class (a nested
// animation moves its own objects, display objects lay out their parts) is
// evaluated in full.
bool HasPlainSetters(const CQor3DObject& object) {
  const std::type_info& type = typeid(object);
  return type == typeid(CQor3DObject) || type == typeid(CQor3DCubeObject) ||
         type == typeid(CQor3DPyramidObject) || type == typeid(CQor3DSphereObject) ||
         type == typeid(CQor3DCylinderObject) || type == typeid(CQor3DFilledCylinderObject) ||
         type == typeid(CQor3DConeObject) || type == typeid(CQor3DLoadedObject);
}

bool SetsPosition(int kind) {
  return kind == CQor3DAnimationSimulStep::kMove || kind == CQor3DAnimationSimulStep::kRotateAbout ||
         kind == CQor3DAnimationSimulStep::kOrbit;
}

const CQor3DObject* ObjectOf(const CQor3DAnimationInitialSpot* spot) {
  return spot ? spot->m_object : nullptr;
}

size_t StepCountOf(const CQor3DAnimationSequence* sequence) {
  return sequence ? sequence->m_steps.size() : 0;
}

}  // namespace

CQor3DAnimationPlayer::CQor3DAnimationPlayer(const CQor3DAnimation& animation) : m_animation(animation) {}

void CQor3DAnimationPlayer::Invalidate() {
  m_shapeKnown = false;
  DropCheckpoints();
}

void CQor3DAnimationPlayer::InvalidateFrom(int sequence) {
  if (sequence < 0 || !m_shapeKnown) {
    Invalidate();
    return;
  }
  for (size_t k = 0; k < m_checkpoints.size(); ++k)
    if (static_cast<int>(k) * kCheckpointStride > sequence) m_checkpoints[k] = Checkpoint();
  if (m_lastIndex > sequence) {
    m_last = Checkpoint();
    m_lastIndex = -1;
  }
  // A step's new values may be of a kind the checkpoints cannot follow.
  m_recordsAllow = RecordsAllowCheckpoints();
}

void CQor3DAnimationPlayer::DropCheckpoints() {
  m_checkpoints.assign(m_shapeKnown ? m_shape.sequences.size() / kCheckpointStride + 1 : 0, Checkpoint());
  m_last = Checkpoint();
  m_lastIndex = -1;
  m_modes.clear();
}

void CQor3DAnimationPlayer::TakeShape() {
  m_shape.spots.clear();
  for (const CQor3DAnimationInitialSpot* spot : m_animation.m_spots)
    m_shape.spots.push_back({spot, ObjectOf(spot)});
  m_shape.sequences.assign(m_animation.m_sequences.begin(), m_animation.m_sequences.end());
  m_shape.stepCounts.clear();
  for (const CQor3DAnimationSequence* sequence : m_shape.sequences)
    m_shape.stepCounts.push_back(StepCountOf(sequence));
}

bool CQor3DAnimationPlayer::ShapeMatches() const {
  const auto& spots = m_animation.m_spots;
  const auto& sequences = m_animation.m_sequences;
  if (spots.size() != m_shape.spots.size() || sequences.size() != m_shape.sequences.size()) return false;
  for (size_t i = 0; i < spots.size(); ++i) {
    if (spots[i] != m_shape.spots[i].spot || ObjectOf(spots[i]) != m_shape.spots[i].object) return false;
  }
  for (size_t i = 0; i < sequences.size(); ++i) {
    if (sequences[i] != m_shape.sequences[i] || StepCountOf(sequences[i]) != m_shape.stepCounts[i])
      return false;
  }
  return true;
}

// Every object must start from a spot of its own, so that its state at a
// sequence start depends on the records alone and not on where it stood
// before; no spot or step may show a replacement.
bool CQor3DAnimationPlayer::RecordsAllowCheckpoints() const {
  std::unordered_set<const CQor3DObject*> spotted;
  for (const CQor3DAnimationInitialSpot* spot : m_animation.m_spots) {
    if (!spot) continue;
    if (spot->m_replacement || spot->m_isPlaceholder) return false;
    if (spot->m_object) spotted.insert(spot->m_object);
  }
  for (const CQor3DAnimationSequence* sequence : m_animation.m_sequences) {
    if (!sequence) continue;
    for (const CQor3DAnimationSimulStep* step : sequence->m_steps) {
      if (!step) continue;
      if (step->m_replacement) return false;
      if (step->m_object && !spotted.count(step->m_object)) return false;
    }
  }
  for (const CQor3DObject* object : m_objects)
    if (!HasPlainSetters(*object)) return false;
  return true;
}

bool CQor3DAnimationPlayer::CanUseCheckpoints() {
  if (!m_shapeKnown || !ShapeMatches()) {
    TakeShape();
    m_shapeKnown = true;
    DropCheckpoints();
    m_objects.clear();
    std::unordered_set<const CQor3DObject*> seen;
    for (const CQor3DAnimationInitialSpot* spot : m_animation.m_spots)
      if (spot && spot->m_object && seen.insert(spot->m_object).second) m_objects.push_back(spot->m_object);
    m_recordsAllow = RecordsAllowCheckpoints();
  }
  if (!m_recordsAllow) return false;
  bool modesChanged = m_modes.size() != m_objects.size();
  for (size_t i = 0; i < m_objects.size(); ++i) {
    const CQor3DObject* object = m_objects[i];
    if (!object->HasSelfContainedEvaluation()) return false;
    if (!modesChanged && m_modes[i] != object->IsMatrixMode()) modesChanged = true;
  }
  // The rotation setters compose into the matrix in matrix mode only: the
  // checkpoints hold for the modes they were made in.
  if (modesChanged) {
    DropCheckpoints();
    for (const CQor3DObject* object : m_objects) m_modes.push_back(object->IsMatrixMode());
  }
  return true;
}

void CQor3DAnimationPlayer::Evaluate(double t) {
  double start, end, fraction;
  int current;
  m_animation.FindSequence(t, start, end, current, fraction);
  if (!CanUseCheckpoints()) {
    m_animation.Evaluate(t);
    return;
  }
  if (m_animation.m_sequences.empty()) {
    m_animation.ApplySpots();
    return;
  }
  ReachSequenceStart(current);
  if (t == 0.0) return;
  m_animation.ApplySequenceByFraction(current, fraction);
}

void CQor3DAnimationPlayer::ReachSequenceStart(int index) {
  if (index == m_lastIndex && m_last.built) {
    Restore(m_last, false);
    return;
  }
  int k = index / kCheckpointStride;
  while (k > 0 && !m_checkpoints[k].built) --k;
  m_positionSets.clear();
  int from = k * kCheckpointStride;
  if (m_last.built && m_lastIndex < index && m_lastIndex > from) {
    // The start last reached lies nearer: going on from a column to the next
    // replays one sequence.
    from = m_lastIndex;
    Restore(m_last, true);
  } else if (m_checkpoints[k].built) {
    Restore(m_checkpoints[k], index != from);
  } else {
    m_animation.ApplySpots();
    for (const CQor3DAnimationInitialSpot* spot : m_animation.m_spots)
      if (spot && spot->m_object) ++m_positionSets[spot->m_object];
    Capture(m_checkpoints[0]);
  }
  for (int j = from; j < index; ++j) {
    m_animation.ApplySequenceInFull(j);
    CountPositionSets(j);
    if ((j + 1) % kCheckpointStride == 0) {
      Checkpoint& checkpoint = m_checkpoints[(j + 1) / kCheckpointStride];
      if (!checkpoint.built) Capture(checkpoint);
    }
  }
  if (index % kCheckpointStride != 0) {
    Capture(m_last);
    m_lastIndex = index;
  }
}

void CQor3DAnimationPlayer::CountPositionSets(int sequence) {
  const CQor3DAnimationSequence* records = m_animation.m_sequences[sequence];
  if (!records) return;
  for (const CQor3DAnimationSimulStep* step : records->m_steps)
    if (step && step->m_object && SetsPosition(step->m_kind)) ++m_positionSets[step->m_object];
}

void CQor3DAnimationPlayer::Capture(Checkpoint& checkpoint) const {
  checkpoint.entries.resize(m_objects.size());
  for (size_t i = 0; i < m_objects.size(); ++i) {
    Entry& entry = checkpoint.entries[i];
    entry.object = m_objects[i];
    entry.object->SaveEvaluatedState(entry.state);
    const auto found = m_positionSets.find(entry.object);
    entry.positionSets = found == m_positionSets.end() ? 0 : std::min(found->second, 2);
  }
  checkpoint.built = true;
}

void CQor3DAnimationPlayer::Restore(const Checkpoint& checkpoint, bool countsFollow) {
  for (const Entry& entry : checkpoint.entries) {
    entry.object->RestoreEvaluatedState(entry.state, entry.positionSets < 2);
    if (countsFollow) m_positionSets[entry.object] = entry.positionSets;
  }
}
