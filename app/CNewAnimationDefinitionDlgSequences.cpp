// The Animation Controller's sequence editing: insert, delete, move, and
// the copy and paste of its columns through the copy buffer, with the
// "Animation At 100%" question when a paste would pass 100%.

#include <cmath>

#include "CAnimationDragDlg.h"
#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "MessageBox.h"

void CNewAnimationDefinitionDlg::InsertSequence(bool atEnd) {
  CQor3DAnimation* animation = CurrentAnimation();
  if (!animation) return;
  if (!CheckPercent(m_dPercent) || m_dPercent == 0.0) return;
  const double q = m_dPercent / 100;
  const int count = animation->GetSequenceCount();
  const int at = atEnd || m_nSelectedColumn < kFirstSequenceColumn
                     ? count
                     : std::min(m_nSelectedColumn - kFirstSequenceColumn, count);
  const double total = LengthsBut(-1);
  // The widths before the insertion, for "Rescale All Columns".
  std::vector<double> widths;
  double shown = 0.0;
  for (int j = 0; j < count; ++j) {
    const int grid = m_pGrid ? m_pGrid->GetColWidth(static_cast<ROWCOL>(kFirstSequenceColumn + j)) : 0;
    widths.push_back(static_cast<size_t>(j) < m_columnWidths.size() ? m_columnWidths[static_cast<size_t>(j)]
                                                                    : grid);
    shown += grid;
  }

  const bool overflow = CQor3DAnimation::PassesWhole(total + q);
  bool moved = false;
  if (!overflow || AskDragChoice()) {
    CQor3DAnimationSequence* sequence = CQor3DAnimationSequence::Create(m_pDocument->GetScene(), q);
    if (at == count)
      animation->AddSequence(sequence);
    else
      animation->InsertSequenceAt(at, sequence);
    m_columnWidths.insert(
        m_columnWidths.begin() + std::min<size_t>(static_cast<size_t>(at), m_columnWidths.size()), 0);
    InsertSequenceColumn(at);
    RegisterSceneObjects();
    // Every object starts where the sequence before left it.
    animation->StartWhereObjectsWere(at);
    AnnounceOwnEdit();
    if (overflow) {
      // The widths of the sequences as they were, at their new places.
      widths.insert(widths.begin() + at, 0.0);
      ApplyDragChoice(at, q, total, widths, shown);
      const int inserted = animation->GetSequenceCount();
      RemoveEmptySequences();
      // Sequences that went may have moved the new column.
      moved = animation->GetSequenceCount() != inserted;
    }
  }
  ShowSelectedColumn();
  m_bRelayoutColumns = true;
  // The new column, and the one after it whose moves are now against it.
  if (moved)
    RefreshGrid();
  else
    RefreshSequences(at, at + 1);
}

void CNewAnimationDefinitionDlg::DeleteSequence() {
  CQor3DAnimation* animation = CurrentAnimation();
  const int column = m_nSelectedColumn;
  const int s = column - kFirstSequenceColumn;
  if (!animation || s < 0 || s >= animation->GetSequenceCount()) return;
  CQor3DAnimationSequence* sequence = animation->GetSequenceAt(s);
  // The objects lose the turn the sequence gave them.
  const auto steps = sequence ? sequence->IndexSteps() : decltype(sequence->IndexSteps())();
  for (CQor3DObject* object : m_pDocument->GetScene()->GetObjectList()->Objects()) {
    const auto found = steps.find(object);
    if (found == steps.end()) continue;
    CQor3DAnimationSimulStep* step = found->second;
    object->SetMatrixMode(false);
    object->SetAbsoluteRotationX(static_cast<float>(object->GetRotationX() - step->GetRotationX()));
    object->SetAbsoluteRotationY(static_cast<float>(object->GetRotationY() - step->GetRotationY()));
    object->SetAbsoluteRotationZ(static_cast<float>(object->GetRotationZ() - step->GetRotationZ()));
    object->SetMatrixMode(true);
  }
  animation->RemoveSequenceAt(s);
  delete sequence;
  if (static_cast<size_t>(s) < m_columnWidths.size()) m_columnWidths.erase(m_columnWidths.begin() + s);
  RemoveSequenceColumn(s);
  m_pDocument->SetSequenceIndex(s - 1);
  m_nSelectedColumn = column - 1;
  // The sequence that took the column shows its moves against another.
  RefreshSequences(s, s);
  AnnounceOwnEdit();
}

void CNewAnimationDefinitionDlg::MoveSequenceLeft() {
  CQor3DAnimation* animation = CurrentAnimation();
  const int s = m_nSelectedColumn - kFirstSequenceColumn;
  if (!animation || s < 1 || s >= animation->GetSequenceCount()) return;
  animation->SwapSequences(s - 1, s);
  if (static_cast<size_t>(s) < m_columnWidths.size())
    std::swap(m_columnWidths[static_cast<size_t>(s - 1)], m_columnWidths[static_cast<size_t>(s)]);
  --m_nSelectedColumn;
  m_pDocument->SetSequenceIndex(s - 1);
  // The two swapped, and the one after them that follows another now.
  RefreshSequences(s - 1, s + 1);
  AnnounceOwnEdit();
}

void CNewAnimationDefinitionDlg::MoveSequenceRight() {
  CQor3DAnimation* animation = CurrentAnimation();
  const int s = m_nSelectedColumn - kFirstSequenceColumn;
  if (!animation || s < 0 || s >= animation->GetSequenceCount() - 1) return;
  animation->SwapSequences(s, s + 1);
  if (static_cast<size_t>(s) + 1 < m_columnWidths.size())
    std::swap(m_columnWidths[static_cast<size_t>(s)], m_columnWidths[static_cast<size_t>(s) + 1]);
  ++m_nSelectedColumn;
  m_pDocument->SetSequenceIndex(s + 1);
  RefreshSequences(s, s + 2);
  AnnounceOwnEdit();
}

CQor3DObject* CNewAnimationDefinitionDlg::CopiedObjectInScene(const CQor3DObject* copied) const {
  if (!m_pDocument || !m_pDocument->GetScene()) return nullptr;
  return m_clipboard.FindCopiedObject(*m_pDocument->GetScene()->GetObjectList(), copied);
}

void CNewAnimationDefinitionDlg::CopySequence() {
  m_clipboard.Clear();
  if (!m_pGrid) return;
  // Of the selected ranges the last one counts; no selection at all copies
  // the initial positions.
  m_copyRange = CopyRange();
  CRowColArray first, last;
  if (m_pGrid->GetSelectedCols(first, last) && first.GetSize() > 0) {
    m_copyRange.left = static_cast<int>(first[first.GetUpperBound()]);
    m_copyRange.right = static_cast<int>(last[last.GetUpperBound()]);
  }
  first.RemoveAll();
  last.RemoveAll();
  if (m_pGrid->GetSelectedRows(first, last) && first.GetSize() > 0) {
    m_copyRange.top = static_cast<int>(first[first.GetUpperBound()]);
    m_copyRange.bottom = static_cast<int>(last[last.GetUpperBound()]);
  }
  CQor3DAnimation* animation = CurrentAnimation();
  if (!animation) return;
  // Columns left of the first sequence column are the initial positions.
  m_clipboard.Copy(*animation, m_pDocument->GetScene(), m_copyRange.left - kFirstSequenceColumn,
                   m_copyRange.right - kFirstSequenceColumn);
}

CQor3DAnimationSequence* CNewAnimationDefinitionDlg::AppendSequence(double length) {
  CQor3DAnimationSequence* sequence = CQor3DAnimationSequence::Create(m_pDocument->GetScene(), length);
  CurrentAnimation()->AddSequence(sequence);
  m_columnWidths.resize(static_cast<size_t>(CurrentAnimation()->GetSequenceCount()), 0);
  RegisterSceneObjects();
  return sequence;
}

bool CNewAnimationDefinitionDlg::FitPaste(int s) {
  const CQor3DAnimation& animation = *CurrentAnimation();
  const CQor3DSequenceClipboard::Footprint footprint = m_clipboard.Measure(animation, s);
  const double pasted = footprint.pasted;
  const double uncovered = footprint.uncovered;
  if (!CQor3DAnimation::PassesWhole(uncovered + pasted)) return true;
  if (!AskDragChoice()) return false;
  const int count = animation.GetSequenceCount();
  const int m = static_cast<int>(m_clipboard.Sequences().size());
  const int neighbour = s + m + 1 < count ? s + m + 1 : s - 1;
  if (neighbour < 0) {
    AfxMessageBox("This option cannot be completed.");
    return false;
  }
  switch (m_nDragChoice) {
    case CAnimationDragDlg::kRescaleNeighbor: {
      const double over = uncovered + pasted - 1;
      if (over <= Length(neighbour))
        SetLength(neighbour, Length(neighbour) - over);
      else if (ConfirmNeighbourDeletion())
        TakeFromSequences(neighbour, over, s - 1);
      else
        return false;  // No: the paste ends with nothing changed
      break;
    }
    case CAnimationDragDlg::kRescaleAllColumns:
      if (uncovered > 0)
        for (int j = 0; j < count; ++j)
          if (!m_clipboard.Covers(animation, s, j)) SetLength(j, Length(j) * (1 - pasted) / uncovered);
      break;
    default:
      break;
  }
  // What the others could not make room for (all of the paste's, for "Stop
  // At 100%") comes off the buffer's own lengths, so that neither this paste
  // nor a later one of the same buffer passes 100%.
  const double left = m_clipboard.Measure(animation, s).uncovered;
  if (CQor3DAnimation::PassesWhole(left + pasted)) m_clipboard.ShortenToFit(animation, s, left);
  return true;
}

bool CNewAnimationDefinitionDlg::PasteSequence() {
  CQor3DAnimation* animation = CurrentAnimation();
  if (!animation || m_clipboard.IsEmpty()) return false;
  // After New or Open, or once the copied rows were deleted, the buffer has
  // nothing to write into: pasting its lengths alone would change the
  // animation without its values.
  if (!m_clipboard.RefersToAny(*m_pDocument->GetScene()->GetObjectList())) {
    AfxMessageBox(kNothingToPaste);
    return false;
  }
  const int s = m_nSelectedColumn - kFirstSequenceColumn;
  if (!FitPaste(s)) return false;
  m_clipboard.Write(*animation, s, [this](double length) { return AppendSequence(length); });
  AnnounceOwnEdit();
  const int written = animation->GetSequenceCount();
  RemoveEmptySequences();
  m_bRelayoutColumns = true;
  // The columns written, and the one after them that follows them; when
  // empty sequences went, the columns written may have moved: all are
  // compared.
  if (animation->GetSequenceCount() == written)
    RefreshSequences(s, s + static_cast<int>(m_clipboard.Sequences().size()) + 1);
  else
    RefreshGrid();
  m_bRelayoutColumns = false;
  ShowSelectedColumn();
  return true;
}
