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

void CEditedRecords::Keep(CQor3DAnimationInitialSpot* spot) {
  if (spot) m_spots.emplace(spot, Read(*spot));
}

void CEditedRecords::Keep(CQor3DAnimationSimulStep* step) {
  if (step) m_steps.emplace(step, Read(*step));
}

void CEditedRecords::KeepName(CQor3DObject* object) {
  if (object) m_names.emplace(object, object->GetName().str());
}

void CEditedRecords::KeepSequences(CQor3DAnimation* animation) {
  if (!animation || m_pAnimation) return;
  m_pAnimation = animation;
  const int count = animation->GetSequenceCount();
  m_order.resize(static_cast<size_t>(count));
  m_lengths.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    m_order[static_cast<size_t>(i)] = i;
    const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(i);
    m_lengths[static_cast<size_t>(i)] = sequence ? sequence->GetLength() : 0.0;
  }
}

void CEditedRecords::SequenceInserted(int index) {
  if (!m_pAnimation || index < 0) return;
  m_order.insert(m_order.begin() + std::min<size_t>(static_cast<size_t>(index), m_order.size()), -1);
}

void CEditedRecords::SequenceRemoved(int index, const CQor3DAnimationSequence* sequence) {
  for (int t = 0; sequence && !m_steps.empty() && t < sequence->GetStepCount(); ++t)
    m_steps.erase(sequence->GetStepAt(t));
  if (m_pAnimation && index >= 0 && static_cast<size_t>(index) < m_order.size())
    m_order.erase(m_order.begin() + index);
}

void CEditedRecords::SequencesSwapped(int first, int second) {
  const size_t a = static_cast<size_t>(first), b = static_cast<size_t>(second);
  if (m_pAnimation && first >= 0 && second >= 0 && std::max(a, b) < m_order.size())
    std::swap(m_order[a], m_order[b]);
}

void CEditedRecords::Forget(const CQor3DObject* object) {
  for (auto it = m_spots.begin(); it != m_spots.end();)
    it = it->second.object == object || it->second.replacement == object ? m_spots.erase(it) : std::next(it);
  for (auto it = m_steps.begin(); it != m_steps.end();)
    it = it->second.object == object || it->second.replacement == object ? m_steps.erase(it) : std::next(it);
  m_names.erase(const_cast<CQor3DObject*>(object));
}

bool CEditedRecords::Changed() const {
  for (const auto& [spot, kept] : m_spots)
    if (!Same(Read(*spot), kept)) return true;
  for (const auto& [step, kept] : m_steps)
    if (!Same(Read(*step), kept)) return true;
  for (const auto& [object, kept] : m_names)
    if (object->GetName().str() != kept) return true;
  if (m_pAnimation) {
    if (m_pAnimation->GetSequenceCount() != static_cast<int>(m_lengths.size())) return true;
    for (size_t i = 0; i < m_order.size(); ++i) {
      if (m_order[i] != static_cast<int>(i)) return true;
      const CQor3DAnimationSequence* sequence = m_pAnimation->GetSequenceAt(static_cast<int>(i));
      if (!SameBits(sequence ? sequence->GetLength() : 0.0, m_lengths[i])) return true;
    }
  }
  return false;
}

void CEditedRecords::Restore() const {
  for (const auto& [spot, kept] : m_spots) {
    WritePlacement(kept.values, *spot);
    spot->m_sizeX = kept.values[22];
    spot->m_sizeY = kept.values[23];
    spot->m_sizeZ = kept.values[24];
    spot->m_visible = kept.visible;
    spot->m_isPlaceholder = kept.placeholder;
    spot->m_hasMatrix = kept.hasMatrix;
    spot->m_nestedAnimationName = kept.nestedName;
    spot->m_nestedAnimationTime = kept.nestedTime;
    spot->m_anchorFace = kept.anchorFace;
    spot->m_object = kept.object;
    spot->m_replacement = kept.replacement;
  }
  for (const auto& [step, kept] : m_steps) {
    WritePlacement(kept.values, *step);
    step->m_fromPercent = kept.values[22];
    step->m_toPercent = kept.values[23];
    step->m_speed = kept.values[24];
    step->m_kind = kept.kind;
    step->m_visible = kept.visible;
    step->m_hasMatrix = kept.hasMatrix;
    step->m_repeat = kept.repeat;
    step->m_nestedAnimationName = kept.nestedName;
    step->m_object = kept.object;
    step->m_replacement = kept.replacement;
  }
  for (const auto& [object, kept] : m_names) object->SetName(CString(kept));
  // Lengths of sequences still in their places come back too.
  if (m_pAnimation && m_pAnimation->GetSequenceCount() == static_cast<int>(m_order.size()))
    for (size_t i = 0; i < m_order.size(); ++i)
      if (m_order[i] == static_cast<int>(i))
        if (CQor3DAnimationSequence* sequence = m_pAnimation->GetSequenceAt(static_cast<int>(i)))
          sequence->SetLength(m_lengths[i]);
}

bool CEditedRecords::IsEmpty() const {
  return m_spots.empty() && m_steps.empty() && m_names.empty() && !m_pAnimation;
}

void CEditedRecords::Clear() {
  m_spots.clear();
  m_steps.clear();
  m_names.clear();
  m_pAnimation = nullptr;
  m_order.clear();
  m_lengths.clear();
}
