/*
 * Keeps an animation's sequence lengths within the 100% rules, as fractions where 1 stands for the
 * whole. Every length goes through SetLength, which drops non-finite values, turns lengths under
 * kEmptyLength into 0 and calls the change callback only when a length really changes.
 * ApplyDragChoice picks a rule from the columns' drag choice, and the neighbour rule may spill
 * into further sequences through TakeFromSequences. RemoveEmpty then takes out the sequences the
 * rules emptied.
 */
#include "CSequenceLengthRules.h"

#include <cmath>
#include <utility>

#include "CAnimationDragDlg.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CSequenceColumns.h"
#include "MessageBox.h"

CSequenceLengthRules::CSequenceLengthRules(CQor3DAnimation* animation, CSequenceColumns* columns,
                                           std::function<void()> changed)
    : m_pAnimation(animation), m_pColumns(columns), m_changed(std::move(changed)) {}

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
  if (CQor3DAnimationSequence* entry = m_pAnimation->GetSequenceAt(sequence)) {
    // An unchanged length returns here, so it neither calls m_changed nor counts as a change.
    if (entry->GetLength() == length) return;
    entry->SetLength(length);
    if (m_changed) m_changed();
  }
}

double CSequenceLengthRules::LengthsBut(int sequence) const {
  double sum = 0.0;
  for (int j = 0; j < Count(); ++j)
    if (j != sequence) sum += Length(j);
  return sum;
}

bool CSequenceLengthRules::ConfirmNeighbourDeletion() {
  return AfxMessageBox(
             "Rescaling neighbor will result in the deletion of neighboring sequence(s). Would you like to "
             "proceed with sequence size?",
             MB_YESNO) == IDYES;
}

bool CSequenceLengthRules::CheckPercent(double percent) {
  if (percent < 0) {
    AfxMessageBox("A negative percent cannot be set. Please choose a different percent.");
    return false;
  }
  if (percent > 100) {
    AfxMessageBox("Percent greater than 100 may not be set. Please choose a different percent.");
    return false;
  }
  return true;
}

// Zeroes sequences from k on until over is used up, then walks left from turn. Example: lengths
// 0.2, 0.2, 0.3, 0.1 with k 3, turn 1 and over 0.3: sequence 3 goes to 0 leaving 0.2, then j is 1
// and goes to 0 with nothing left.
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

void CSequenceLengthRules::RescaleNeighbour(int target, double wanted) {
  const int count = Count();
  // The last sequence takes from the one before it.
  const int neighbour = target + 1 < count ? target + 1 : target - 1;
  if (neighbour < 0) return;  // the only sequence has no neighbour to take from
  const double together = Length(target) + Length(neighbour);
  // Example: lengths 0.5, 0.3, 0.2 with target 0 and wanted 0.6: together is 0.8, so the target
  // gets 0.6 and the neighbour 0.2, and the sum stays the same.
  if (wanted < together) {
    SetLength(target, wanted);
    SetLength(neighbour, together - wanted);
    return;
  }
  if (!ConfirmNeighbourDeletion()) return;
  // over is measured from the target's length before it is set.
  const double over = wanted - Length(target);
  SetLength(target, wanted);
  TakeFromSequences(target + 1, over, target - 1);
}

void CSequenceLengthRules::ApplyDragChoice(int target, double wanted, double others,
                                           const std::vector<double>& widths, double widthTotal) {
  switch (m_pColumns ? m_pColumns->GetDragChoice() : 0) {
    case CAnimationDragDlg::kRescaleNeighbor:
      // The target first gets what the others leave of 1, so the neighbour rule starts from a
      // total of exactly 100%.
      SetLength(target, 1 - others);
      RescaleNeighbour(target, wanted);
      break;
    case CAnimationDragDlg::kRescaleAllColumns:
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

int CSequenceLengthRules::RemoveEmpty(int keep, std::vector<int>& touched) {
  for (int i = 0; i < Count();) {
    CQor3DAnimationSequence* sequence = m_pAnimation->GetSequenceAt(i);
    // i advances only past sequences that stay, because a removal shifts the next sequence into i;
    // keep is never removed, even when empty.
    if (!sequence || sequence->GetLength() >= kEmptyLength || i == keep) {
      ++i;
      continue;
    }
    if (i < keep) --keep;
    m_pAnimation->RemoveSequenceAt(i);
    delete sequence;
    if (m_pColumns) m_pColumns->SequenceRemoved(i);
    // Earlier entries above i move down, so each one names a place in the current numbering.
    for (int& t : touched)
      if (t > i) --t;
    touched.push_back(i);
  }
  return keep;
}
