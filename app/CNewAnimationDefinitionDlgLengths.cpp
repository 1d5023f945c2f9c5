// The Animation Controller's sequence lengths from dragged column widths,
// by the rules that keep the animation at 100%.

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

CSequenceLengthRules CNewAnimationDefinitionDlg::Rules() {
  return CSequenceLengthRules(CurrentAnimation(), this);
}

bool CNewAnimationDefinitionDlg::AskDragChoice() {
  std::unique_ptr<CAnimationDragDlg> dialog =
      m_dragDialogFactory ? m_dragDialogFactory(this) : std::make_unique<CAnimationDragDlg>(this);
  return dialog && dialog->DoModal() == IDOK;
}

void CNewAnimationDefinitionDlg::OnSequenceColumnResized() {
  CQor3DAnimation* animation = CurrentAnimation();
  if (!animation || !m_pGrid) return;
  const int count = animation->GetSequenceCount();
  auto width = [&](int i) { return m_pGrid->GetColWidth(static_cast<ROWCOL>(kFirstSequenceColumn + i)); };
  // Sequences that have no reference width yet are taken as they show.
  for (int i = static_cast<int>(m_columnWidths.size()); i < count; ++i) m_columnWidths.push_back(width(i));
  auto reference = [&](int i) { return m_columnWidths[static_cast<size_t>(i)]; };
  // The release is one edit, announced once however many lengths it set.
  bool changed = false;
  CSequenceLengthRules rules(animation, this, [&changed] { changed = true; });

  // Whether any column shows another width than its reference: only then
  // has the release anything to change.
  bool moved = false;
  for (int i = 0; i < count; ++i) {
    const int w = width(i);
    if (w != reference(i)) moved = true;
    if (w == 0) {  // dragged shut
      rules.SetLength(i, 0.0);
      continue;
    }
    if (std::abs(w - reference(i)) <= kWidthTolerance) continue;
    const double others = rules.LengthsBut(i);
    double otherWidths = 0.0;
    for (int j = 0; j < count; ++j)
      if (j != i) otherWidths += reference(j);
    // A column without a reference width (a sequence laid out at 0%) takes
    // the scale of the other columns; without any scale it keeps its length.
    double newLength = 0.0;
    if (reference(i) != 0)
      newLength = rules.Length(i) * (static_cast<double>(w) / reference(i));
    else if (otherWidths > 0)
      newLength = w * others / otherWidths;
    else
      continue;
    if (!std::isfinite(newLength)) continue;

    if (!CQor3DAnimation::PassesWhole(others + newLength)) {
      rules.SetLength(i, newLength);
      m_columnWidths[static_cast<size_t>(i)] = w;
      continue;
    }
    m_nDragChoice = -2;
    if (AskDragChoice()) {
      auto onlyThis = [&] {
        for (int j = 0; j < count; ++j) rules.SetLength(j, j == i ? 1.0 : 0.0);
      };
      switch (m_nDragChoice) {
        case CAnimationDragDlg::kRescaleNeighbor: {
          const int neighbour = i + 1 < count ? i + 1 : i - 1;
          if (neighbour < 0) break;  // no neighbour: the lengths stay
          const double together = rules.Length(i) + rules.Length(neighbour);
          if (newLength < together) {
            rules.SetLength(i, newLength);
            rules.SetLength(neighbour, together - newLength);
          } else if (CSequenceLengthRules::ConfirmNeighbourDeletion()) {
            if (CQor3DAnimation::PassesWhole(newLength)) {
              onlyThis();
            } else {
              const double excess = newLength - rules.Length(i);
              rules.SetLength(i, newLength);
              rules.TakeFromSequences(i + 1, excess, i - 1);
            }
          }
          break;
        }
        case CAnimationDragDlg::kRescaleAllColumns:
          if (CQor3DAnimation::PassesWhole(newLength)) {
            onlyThis();
          } else {
            rules.SetLength(i, newLength);
            // The rest is shared in proportion to the reference widths; with
            // no width to share by the others keep their lengths.
            if (otherWidths > 0)
              for (int j = 0; j < count; ++j)
                if (j != i) rules.SetLength(j, reference(j) * (1 - newLength) / otherWidths);
          }
          break;
        default:
          rules.SetLength(i, 1 - others);
          break;
      }
    }
    m_bRelayoutColumns = true;
  }

  // Sequences that went are announced as such, which tells of the lengths
  // too.
  RemoveEmptySequences();
  if (changed && m_pDocument && animation->GetSequenceCount() == count)
    m_pDocument->Announce(CDocumentChange::Lengths().ShownBy(this));
  // A release that changed nothing (a click, most often) leaves the table
  // as it is.
  if (!moved && !m_bRelayoutColumns && animation->GetSequenceCount() == count &&
      m_columnWidths.size() == static_cast<size_t>(count))
    return;
  // Only lengths changed: the headers and widths, not the cells.
  RefreshLengths();
}
