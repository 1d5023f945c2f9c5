#include "CEditedRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"

namespace {
// Stored bytes: -0 differs from 0, and a value that is no number is the
// same as itself.
bool SameBits(double a, double b) {
  std::uint64_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

template <size_t N>
bool SameBits(const double (&a)[N], const double (&b)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}

// The place, turns and matrix a spot and a step both hold, under the same
// names: 22 values.
template <typename Record>
void ReadPlacement(const Record& record, double* values) {
  const double place[6] = {record.m_x, record.m_y, record.m_z, record.m_rotX, record.m_rotY, record.m_rotZ};
  std::copy(place, place + 6, values);
  std::copy(record.m_matrix, record.m_matrix + 16, values + 6);
}

template <typename Record>
void WritePlacement(const double* values, Record& record) {
  double* const place[6] = {&record.m_x,    &record.m_y,    &record.m_z,
                            &record.m_rotX, &record.m_rotY, &record.m_rotZ};
  for (int i = 0; i < 6; ++i) *place[i] = values[i];
  std::copy(values + 6, values + 22, record.m_matrix);
}
}  // namespace

CEditedRecords::SpotValues CEditedRecords::Read(const CQor3DAnimationInitialSpot& spot) {
  SpotValues v{};
  ReadPlacement(spot, v.values);
  const double size[3] = {spot.m_sizeX, spot.m_sizeY, spot.m_sizeZ};
  std::copy(size, size + 3, v.values + 22);
  v.visible = spot.m_visible;
  v.placeholder = spot.m_isPlaceholder;
  v.hasMatrix = spot.m_hasMatrix;
  v.nestedName = spot.m_nestedAnimationName;
  v.nestedTime = spot.m_nestedAnimationTime;
  v.anchorFace = spot.m_anchorFace;
  v.object = spot.m_object;
  v.replacement = spot.m_replacement;
  return v;
}

CEditedRecords::StepValues CEditedRecords::Read(const CQor3DAnimationSimulStep& step) {
  StepValues v{};
  ReadPlacement(step, v.values);
  const double nested[3] = {step.m_fromPercent, step.m_toPercent, step.m_speed};
  std::copy(nested, nested + 3, v.values + 22);
  v.kind = step.m_kind;
  v.visible = step.m_visible;
  v.hasMatrix = step.m_hasMatrix;
  v.repeat = step.m_repeat;
  v.nestedName = step.m_nestedAnimationName;
  v.object = step.m_object;
  v.replacement = step.m_replacement;
  return v;
}

bool CEditedRecords::Same(const SpotValues& a, const SpotValues& b) {
  return SameBits(a.values, b.values) && a.visible == b.visible && a.placeholder == b.placeholder &&
         a.hasMatrix == b.hasMatrix && a.nestedName.str() == b.nestedName.str() &&
         SameBits(a.nestedTime, b.nestedTime) && a.anchorFace == b.anchorFace && a.object == b.object &&
         a.replacement == b.replacement;
}

bool CEditedRecords::Same(const StepValues& a, const StepValues& b) {
  return SameBits(a.values, b.values) && a.kind == b.kind && a.visible == b.visible &&
         a.hasMatrix == b.hasMatrix && a.repeat == b.repeat && a.nestedName.str() == b.nestedName.str() &&
         a.object == b.object && a.replacement == b.replacement;
}

void CEditedRecords::Write(const SpotValues& kept, CQor3DAnimationInitialSpot& spot) {
  WritePlacement(kept.values, spot);
  spot.m_sizeX = kept.values[22];
  spot.m_sizeY = kept.values[23];
  spot.m_sizeZ = kept.values[24];
  spot.m_visible = kept.visible;
  spot.m_isPlaceholder = kept.placeholder;
  spot.m_hasMatrix = kept.hasMatrix;
  spot.m_nestedAnimationName = kept.nestedName;
  spot.m_nestedAnimationTime = kept.nestedTime;
  spot.m_anchorFace = kept.anchorFace;
  spot.m_object = kept.object;
  spot.m_replacement = kept.replacement;
}

void CEditedRecords::Write(const StepValues& kept, CQor3DAnimationSimulStep& step) {
  WritePlacement(kept.values, step);
  step.m_fromPercent = kept.values[22];
  step.m_toPercent = kept.values[23];
  step.m_speed = kept.values[24];
  step.m_kind = kept.kind;
  step.m_visible = kept.visible;
  step.m_hasMatrix = kept.hasMatrix;
  step.m_repeat = kept.repeat;
  step.m_nestedAnimationName = kept.nestedName;
  step.m_object = kept.object;
  step.m_replacement = kept.replacement;
}

void CEditedRecords::Open() { m_levels.emplace_back(); }

void CEditedRecords::Close() {
  if (m_levels.size() <= 1) {
    m_levels.clear();
    return;
  }
  Level inner = std::move(m_levels.back());
  m_levels.pop_back();
  Level& outer = m_levels.back();
  // The outer edit's values are the first; the smaller side is walked.
  auto join = [](auto& into, auto& from) {
    if (from.size() > into.size()) {
      for (auto& kept : into) from.insert_or_assign(kept.first, std::move(kept.second));
      std::swap(into, from);
    } else {
      for (auto& kept : from) into.emplace(kept.first, std::move(kept.second));
    }
  };
  join(outer.spots, inner.spots);
  join(outer.steps, inner.steps);
  join(outer.names, inner.names);
  HandSequencesOut(inner, outer);
}

void CEditedRecords::HandSequencesOut(Level& inner, Level& outer) {
  if (outer.animation || !inner.animation) return;
  outer.animation = inner.animation;
  outer.order = std::move(inner.order);
  outer.lengths = std::move(inner.lengths);
}

void CEditedRecords::Cancel() {
  if (m_levels.empty()) return;
  Level& level = m_levels.back();
  for (const auto& [spot, kept] : level.spots) Write(kept, *spot);
  for (const auto& [step, kept] : level.steps) Write(kept, *step);
  for (const auto& [object, kept] : level.names) object->SetName(CString(kept));
  // Lengths of sequences still in their places come back too.
  CQor3DAnimation* animation = level.animation;
  if (animation && animation->GetSequenceCount() == static_cast<int>(level.order.size()))
    for (size_t i = 0; i < level.order.size(); ++i)
      if (level.order[i] == static_cast<int>(i))
        if (CQor3DAnimationSequence* sequence = animation->GetSequenceAt(static_cast<int>(i)))
          sequence->SetLength(level.lengths[i]);
  Level dropped = std::move(level);
  m_levels.pop_back();
  // Sequences that came, went or moved stay so: the edit around, keeping
  // none of its own, still has to find them changed.
  if (!m_levels.empty()) HandSequencesOut(dropped, m_levels.back());
}

void CEditedRecords::Keep(CQor3DAnimationInitialSpot* spot) {
  if (Level* level = Innermost(); level && spot) level->spots.emplace(spot, Read(*spot));
}

void CEditedRecords::Keep(CQor3DAnimationSimulStep* step) {
  if (Level* level = Innermost(); level && step) level->steps.emplace(step, Read(*step));
}

void CEditedRecords::KeepName(CQor3DObject* object) {
  if (Level* level = Innermost(); level && object) level->names.emplace(object, object->GetName().str());
}

void CEditedRecords::KeepSequences(CQor3DAnimation* animation) {
  Level* level = Innermost();
  if (!level || !animation || level->animation) return;
  level->animation = animation;
  const int count = animation->GetSequenceCount();
  level->order.resize(static_cast<size_t>(count));
  level->lengths.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    level->order[static_cast<size_t>(i)] = i;
    const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(i);
    level->lengths[static_cast<size_t>(i)] = sequence ? sequence->GetLength() : 0.0;
  }
}

bool CEditedRecords::KeepsSequences() const {
  return std::any_of(m_levels.begin(), m_levels.end(), [](const Level& level) { return level.animation; });
}

void CEditedRecords::SequenceInserted(int index) {
  if (index < 0) return;
  for (Level& level : m_levels)
    if (level.animation)
      level.order.insert(
          level.order.begin() + std::min<size_t>(static_cast<size_t>(index), level.order.size()), -1);
}

void CEditedRecords::SequenceRemoved(int index, const CQor3DAnimationSequence* sequence) {
  for (Level& level : m_levels) {
    for (int t = 0; sequence && !level.steps.empty() && t < sequence->GetStepCount(); ++t)
      level.steps.erase(sequence->GetStepAt(t));
    if (level.animation && index >= 0 && static_cast<size_t>(index) < level.order.size())
      level.order.erase(level.order.begin() + index);
  }
}

void CEditedRecords::SequencesSwapped(int first, int second) {
  const size_t a = static_cast<size_t>(first), b = static_cast<size_t>(second);
  for (Level& level : m_levels)
    if (level.animation && first >= 0 && second >= 0 && std::max(a, b) < level.order.size())
      std::swap(level.order[a], level.order[b]);
}

void CEditedRecords::Forget(const CQor3DObject* object) {
  // The records that go are the ones the object owns now; a kept value
  // naming the object could only bring a pointer to it back.
  auto names = [object](const auto& record, const auto& kept) {
    return record.m_object == object || kept.object == object || kept.replacement == object;
  };
  for (Level& level : m_levels) {
    for (auto it = level.spots.begin(); it != level.spots.end();)
      it = names(*it->first, it->second) ? level.spots.erase(it) : std::next(it);
    for (auto it = level.steps.begin(); it != level.steps.end();)
      it = names(*it->first, it->second) ? level.steps.erase(it) : std::next(it);
    level.names.erase(const_cast<CQor3DObject*>(object));
  }
}

void CEditedRecords::Forget(const CQor3DAnimation* animation) {
  if (!animation) return;
  for (Level& level : m_levels) {
    if (level.animation == animation) {
      level.animation = nullptr;
      level.order.clear();
      level.lengths.clear();
    }
    for (int k = 0; !level.spots.empty() && k < animation->GetSpotCount(); ++k)
      level.spots.erase(animation->GetSpotAt(k));
    for (int s = 0; !level.steps.empty() && s < animation->GetSequenceCount(); ++s)
      if (const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(s))
        for (int t = 0; !level.steps.empty() && t < sequence->GetStepCount(); ++t)
          level.steps.erase(sequence->GetStepAt(t));
  }
}

template <typename Key, typename Map>
bool CEditedRecords::KeptOutside(size_t level, Key key, Map Level::*map) const {
  for (size_t i = 0; i < level; ++i)
    if ((m_levels[i].*map).count(key) != 0) return true;
  return false;
}

bool CEditedRecords::SequencesChanged(const Level& level) {
  const CQor3DAnimation* animation = level.animation;
  if (animation->GetSequenceCount() != static_cast<int>(level.lengths.size())) return true;
  for (size_t i = 0; i < level.order.size(); ++i) {
    if (level.order[i] != static_cast<int>(i)) return true;
    const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(static_cast<int>(i));
    if (!SameBits(sequence ? sequence->GetLength() : 0.0, level.lengths[i])) return true;
  }
  return false;
}

bool CEditedRecords::Changed() const {
  // Each value is compared with the one the outermost edit that kept it
  // kept first.
  for (size_t i = 0; i < m_levels.size(); ++i) {
    const Level& level = m_levels[i];
    for (const auto& [spot, kept] : level.spots)
      if (!Same(Read(*spot), kept) && !KeptOutside(i, spot, &Level::spots)) return true;
    for (const auto& [step, kept] : level.steps)
      if (!Same(Read(*step), kept) && !KeptOutside(i, step, &Level::steps)) return true;
    for (const auto& [object, kept] : level.names)
      if (object->GetName().str() != kept && !KeptOutside(i, object, &Level::names)) return true;
  }
  const auto sequences =
      std::find_if(m_levels.begin(), m_levels.end(), [](const Level& level) { return level.animation; });
  return sequences != m_levels.end() && SequencesChanged(*sequences);
}

bool CEditedRecords::IsEmpty() const {
  return std::all_of(m_levels.begin(), m_levels.end(), [](const Level& level) { return level.IsEmpty(); });
}
