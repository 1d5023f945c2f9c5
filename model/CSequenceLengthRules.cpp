#include "CSequenceLengthRules.h"

#include <cmath>
#include <utility>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"

CSequenceLengthRules::CSequenceLengthRules(CQor3DAnimation* animation, Removed removed)
    : m_pAnimation(animation), m_removed(std::move(removed)) {}

int CSequenceLengthRules::Count() const { return m_pAnimation ? m_pAnimation->GetSequenceCount() : 0; }

double CSequenceLengthRules::Length(int sequence) const {
  if (sequence < 0 || sequence >= Count()) return 0.0;
  CQor3DAnimationSequence* entry = m_pAnimation->GetSequenceAt(sequence);
  return entry ? entry->GetLength() : 0.0;
}

void CSequenceLengthRules::SetLength(int sequence, double length) {
  if (sequence < 0 || sequence >= Count()) return;
  // A length that is no number would be laid out and saved as it is; one
  // below 0 (what is left when the others already pass 100%) makes the
  // sequence an empty one.
  if (!std::isfinite(length)) return;
  // A length too short to show is what the arithmetic of the rules leaves of
  // an emptied sequence: it is empty.
  if (length < kEmptyLength) length = 0.0;
  if (CQor3DAnimationSequence* entry = m_pAnimation->GetSequenceAt(sequence)) entry->SetLength(length);
}

double CSequenceLengthRules::LengthsBut(int sequence) const {
  double sum = 0.0;
  for (int j = 0; j < Count(); ++j)
    if (j != sequence) sum += Length(j);
  return sum;
}

const char* CSequenceLengthRules::RefusePercent(double percent) {
  if (percent < 0) return "A negative percent cannot be set. Please choose a different percent.";
  if (percent > 100) return "Percent greater than 100 may not be set. Please choose a different percent.";
  return nullptr;
}

void CSequenceLengthRules::TakeFromSequences(int k, double over, int turn) {
  const int count = Count();
  while (over > 0) {
    const int j = k < count ? k : turn - (k - count);
    if (j < 0) return;
    const double rest = Length(j) - over;
    if (rest < 0) {
      SetLength(j, 0.0);
      over = -rest;
      ++k;
    } else {
      SetLength(j, rest);
      over = 0;
    }
  }
}

void CSequenceLengthRules::RescaleNeighbour(int target, double wanted, const DeletionAllowed& allowed) {
  const int count = Count();
  const int neighbour = target + 1 < count ? target + 1 : target - 1;
  if (neighbour < 0) return;  // the only sequence has no neighbour to take from
  const double together = Length(target) + Length(neighbour);
  if (wanted < together) {
    SetLength(target, wanted);
    SetLength(neighbour, together - wanted);
    return;
  }
  if (!allowed || !allowed()) return;
  const double over = wanted - Length(target);
  SetLength(target, wanted);
  TakeFromSequences(target + 1, over, target - 1);
}

void CSequenceLengthRules::ApplyDragChoice(int choice, int target, double wanted, double others,
                                           const std::vector<double>& widths, double widthTotal,
                                           const DeletionAllowed& allowed) {
  switch (choice) {
    case kRescaleNeighbor:
      SetLength(target, 1 - others);
      RescaleNeighbour(target, wanted, allowed);
      break;
    case kRescaleAllColumns:
      SetLength(target, wanted);
      // With no width to share by the others keep their lengths.
      if (widthTotal > 0)
        for (int j = 0; j < Count() && static_cast<size_t>(j) < widths.size(); ++j)
          if (j != target) SetLength(j, widths[static_cast<size_t>(j)] * (1 - wanted) / widthTotal);
      break;
    default:
      SetLength(target, 1 - others);
      break;
  }
}

bool CSequenceLengthRules::LengthFromWidth(int sequence, int width, const std::vector<int>& references,
                                           double& length) const {
  const auto reference = [&](int j) {
    return static_cast<size_t>(j) < references.size() ? references[static_cast<size_t>(j)] : 0;
  };
  double otherWidths = 0.0;
  for (int j = 0; j < Count(); ++j)
    if (j != sequence) otherWidths += reference(j);
  // A column without a reference width (a sequence laid out at 0%) takes
  // the scale of the other columns; without any scale it keeps its length.
  if (reference(sequence) != 0)
    length = Length(sequence) * (static_cast<double>(width) / reference(sequence));
  else if (otherWidths > 0)
    length = width * LengthsBut(sequence) / otherWidths;
  else
    return false;
  return std::isfinite(length);
}

void CSequenceLengthRules::ApplyDraggedLength(int choice, int sequence, double length,
                                              const std::vector<int>& references,
                                              const DeletionAllowed& allowed) {
  const int count = Count();
  const auto reference = [&](int j) {
    return static_cast<size_t>(j) < references.size() ? references[static_cast<size_t>(j)] : 0;
  };
  // The dragged sequence takes the whole animation, the others none.
  auto onlyThis = [&] {
    for (int j = 0; j < count; ++j) SetLength(j, j == sequence ? 1.0 : 0.0);
  };
  switch (choice) {
    case kRescaleNeighbor: {
      const int neighbour = sequence + 1 < count ? sequence + 1 : sequence - 1;
      if (neighbour < 0) break;  // no neighbour: the lengths stay
      const double together = Length(sequence) + Length(neighbour);
      if (length < together) {
        SetLength(sequence, length);
        SetLength(neighbour, together - length);
      } else if (allowed && allowed()) {
        if (CQor3DAnimation::PassesWhole(length)) {
          onlyThis();
        } else {
          const double excess = length - Length(sequence);
          SetLength(sequence, length);
          TakeFromSequences(sequence + 1, excess, sequence - 1);
        }
      }
      break;
    }
    case kRescaleAllColumns: {
      if (CQor3DAnimation::PassesWhole(length)) {
        onlyThis();
        break;
      }
      double otherWidths = 0.0;
      for (int j = 0; j < count; ++j)
        if (j != sequence) otherWidths += reference(j);
      SetLength(sequence, length);
      // The rest is shared in proportion to the reference widths; with no
      // width to share by the others keep their lengths.
      if (otherWidths > 0)
        for (int j = 0; j < count; ++j)
          if (j != sequence) SetLength(j, reference(j) * (1 - length) / otherWidths);
      break;
    }
    default:
      SetLength(sequence, 1 - LengthsBut(sequence));
      break;
  }
}

int CSequenceLengthRules::RemoveEmpty(int keep, std::vector<int>& touched) {
  for (int i = 0; i < Count();) {
    CQor3DAnimationSequence* sequence = m_pAnimation->GetSequenceAt(i);
    if (!sequence || sequence->GetLength() >= kEmptyLength || i == keep) {
      ++i;
      continue;
    }
    if (i < keep) --keep;
    m_pAnimation->RemoveSequenceAt(i);
    if (m_removed)
      m_removed(i, sequence);
    else
      delete sequence;
    for (int& t : touched)
      if (t > i) --t;
    touched.push_back(i);
  }
  return keep;
}
