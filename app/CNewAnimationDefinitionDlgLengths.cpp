// The Animation Controller's sequence lengths: from dragged column widths,
// from a percent, and the rules that keep the animation at 100%.

#include <cmath>
#include <cstdlib>

#include "CAnimationDragDlg.h"
#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "MessageBox.h"

namespace {
// A width change this small is rounding, not a drag.
const int kWidthTolerance = 4;
}  // namespace

CQor3DAnimation* CNewAnimationDefinitionDlg::CurrentAnimation() const {
  return m_pDocument ? m_pDocument->GetCurrentAnimation() : nullptr;
}

double CNewAnimationDefinitionDlg::Length(int sequence) const {
  CQor3DAnimation* animation = CurrentAnimation();
  if (!animation || sequence < 0 || sequence >= animation->GetSequenceCount()) return 0.0;
  CQor3DAnimationSequence* entry = animation->GetSequenceAt(sequence);
  return entry ? entry->GetLength() : 0.0;
}

void CNewAnimationDefinitionDlg::SetLength(int sequence, double length) {
  CQor3DAnimation* animation = CurrentAnimation();
  if (!animation || sequence < 0 || sequence >= animation->GetSequenceCount()) return;
  // A length that is no number would be laid out and saved as it is; one
  // below 0 (what is left when the others already pass 100%) makes the
  // sequence an empty one.
  if (!std::isfinite(length)) return;
  // A length too short to show is what the arithmetic of the rules leaves of
  // an emptied sequence: it is empty.
  if (length < kEmptyLength) length = 0.0;
  if (CQor3DAnimationSequence* entry = animation->GetSequenceAt(sequence)) {
    if (entry->GetLength() == length) return;
    entry->SetLength(length);
    if (m_pDocument) m_pDocument->Announce(CDocumentChange::Lengths().ShownBy(this));
  }
}

double CNewAnimationDefinitionDlg::LengthsBut(int sequence) const {
  double sum = 0.0;
  for (int j = 0; j < SequenceCount(); ++j)
    if (j != sequence) sum += Length(j);
  return sum;
}

bool CNewAnimationDefinitionDlg::AskDragChoice() {
  std::unique_ptr<CAnimationDragDlg> dialog =
      m_dragDialogFactory ? m_dragDialogFactory(this) : std::make_unique<CAnimationDragDlg>(this);
  return dialog && dialog->DoModal() == IDOK;
}

bool CNewAnimationDefinitionDlg::ConfirmNeighbourDeletion() {
  return AfxMessageBox(
             "Rescaling neighbor will result in the deletion of neighboring sequence(s). Would you like to "
             "proceed with sequence size?",
             MB_YESNO) == IDYES;
}

void CNewAnimationDefinitionDlg::TakeFromSequences(int k, double over, int turn) {
  const int count = SequenceCount();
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

void CNewAnimationDefinitionDlg::RescaleNeighbour(int target, double wanted) {
  const int count = SequenceCount();
  const int neighbour = target + 1 < count ? target + 1 : target - 1;
  if (neighbour < 0) return;  // the only sequence has no neighbour to take from
  const double together = Length(target) + Length(neighbour);
  if (wanted < together) {
    SetLength(target, wanted);
    SetLength(neighbour, together - wanted);
    return;
  }
  if (!ConfirmNeighbourDeletion()) return;
  const double over = wanted - Length(target);
  SetLength(target, wanted);
  TakeFromSequences(target + 1, over, target - 1);
}

void CNewAnimationDefinitionDlg::ApplyDragChoice(int target, double wanted, double others,
                                                 const std::vector<double>& widths, double widthTotal) {
  switch (m_nDragChoice) {
    case CAnimationDragDlg::kRescaleNeighbor:
      SetLength(target, 1 - others);
      RescaleNeighbour(target, wanted);
      break;
    case CAnimationDragDlg::kRescaleAllColumns:
      SetLength(target, wanted);
      // With no width to share by the others keep their lengths.
      if (widthTotal > 0)
        for (int j = 0; j < SequenceCount() && static_cast<size_t>(j) < widths.size(); ++j)
          if (j != target) SetLength(j, widths[static_cast<size_t>(j)] * (1 - wanted) / widthTotal);
      break;
    default:
      SetLength(target, 1 - others);
      break;
  }
}

bool CNewAnimationDefinitionDlg::CheckPercent(double percent) {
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

void CNewAnimationDefinitionDlg::OnSequenceColumnResized() {
  CQor3DAnimation* animation = CurrentAnimation();
  if (!animation || !m_pGrid) return;
  const int count = animation->GetSequenceCount();
  auto width = [&](int i) { return m_pGrid->GetColWidth(static_cast<ROWCOL>(kFirstSequenceColumn + i)); };
  // Sequences that have no reference width yet are taken as they show.
  for (int i = static_cast<int>(m_columnWidths.size()); i < count; ++i) m_columnWidths.push_back(width(i));
  auto reference = [&](int i) { return m_columnWidths[static_cast<size_t>(i)]; };

  // Whether any column shows another width than its reference: only then
  // has the release anything to change.
  bool moved = false;
  for (int i = 0; i < count; ++i) {
    const int w = width(i);
    if (w != reference(i)) moved = true;
    if (w == 0) {  // dragged shut
      SetLength(i, 0.0);
      continue;
    }
    if (std::abs(w - reference(i)) <= kWidthTolerance) continue;
    const double others = LengthsBut(i);
    double otherWidths = 0.0;
    for (int j = 0; j < count; ++j)
      if (j != i) otherWidths += reference(j);
    // A column without a reference width (a sequence laid out at 0%) takes
    // the scale of the other columns; without any scale it keeps its length.
    double newLength = 0.0;
    if (reference(i) != 0)
      newLength = Length(i) * (static_cast<double>(w) / reference(i));
    else if (otherWidths > 0)
      newLength = w * others / otherWidths;
    else
      continue;
    if (!std::isfinite(newLength)) continue;

    if (!CQor3DAnimation::PassesWhole(others + newLength)) {
      SetLength(i, newLength);
      m_columnWidths[static_cast<size_t>(i)] = w;
      continue;
    }
    m_nDragChoice = -2;
    if (AskDragChoice()) {
      auto onlyThis = [&] {
        for (int j = 0; j < count; ++j) SetLength(j, j == i ? 1.0 : 0.0);
      };
      switch (m_nDragChoice) {
        case CAnimationDragDlg::kRescaleNeighbor: {
          const int neighbour = i + 1 < count ? i + 1 : i - 1;
          if (neighbour < 0) break;  // no neighbour: the lengths stay
          const double together = Length(i) + Length(neighbour);
          if (newLength < together) {
            SetLength(i, newLength);
            SetLength(neighbour, together - newLength);
          } else if (ConfirmNeighbourDeletion()) {
            if (CQor3DAnimation::PassesWhole(newLength)) {
              onlyThis();
            } else {
              const double excess = newLength - Length(i);
              SetLength(i, newLength);
              TakeFromSequences(i + 1, excess, i - 1);
            }
          }
          break;
        }
        case CAnimationDragDlg::kRescaleAllColumns:
          if (CQor3DAnimation::PassesWhole(newLength)) {
            onlyThis();
          } else {
            SetLength(i, newLength);
            // The rest is shared in proportion to the reference widths; with
            // no width to share by the others keep their lengths.
            if (otherWidths > 0)
              for (int j = 0; j < count; ++j)
                if (j != i) SetLength(j, reference(j) * (1 - newLength) / otherWidths);
          }
          break;
        default:
          SetLength(i, 1 - others);
          break;
      }
    }
    m_bRelayoutColumns = true;
  }

  RemoveEmptySequences();
  // A release that changed nothing (a click, most often) leaves the table
  // as it is.
  if (!moved && !m_bRelayoutColumns && animation->GetSequenceCount() == count &&
      m_columnWidths.size() == static_cast<size_t>(count))
    return;
  // Only lengths changed: the headers and widths, not the cells.
  RefreshLengths();
}

void CNewAnimationDefinitionDlg::SetPercentage(double percent) {
  const int column = m_nSelectedColumn;
  if (column < kInitialColumn) return;
  if (!CheckPercent(percent)) return;
  m_dPercent = percent;
  const int sequence = column - kFirstSequenceColumn;
  if (sequence >= 0 && sequence < SequenceCount()) {
    const double p = percent / 100;
    const double others = LengthsBut(sequence);
    if (!CQor3DAnimation::PassesWhole(others + p)) {
      SetLength(sequence, p);
    } else {
      std::vector<double> widths;
      double otherWidths = 0.0;
      for (int j = 0; j < SequenceCount(); ++j) {
        const bool kept = j != sequence && static_cast<size_t>(j) < m_columnWidths.size();
        widths.push_back(kept ? m_columnWidths[static_cast<size_t>(j)] : 0.0);
        otherWidths += widths.back();
      }
      m_nDragChoice = -2;
      if (AskDragChoice()) {
        ApplyDragChoice(sequence, p, others, widths, otherWidths);
        // The sequences the rule emptied to make room go, as the question
        // said; the one set here stays, even at 0%, and stays selected.
        const int kept = RemoveEmptySequences(sequence);
        if (kept != sequence) {
          m_nSelectedColumn = kFirstSequenceColumn + kept;
          if (m_pDocument) m_pDocument->SetSequenceIndex(kept);
        }
      }
    }
    m_bRelayoutColumns = true;
  }
  RefreshGrid();
}
