// The Animation Controller's dragged column widths, from which the document
// sets the sequence lengths by the rules that keep the animation at 100%,
// and the "Animation At 100%" question the rules ask.

#include <cmath>
#include <cstdlib>

#include "CAnimationDragDlg.h"
#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "MessageBox.h"

CQor3DAnimation* CNewAnimationDefinitionDlg::CurrentAnimation() const {
  return m_pDocument ? m_pDocument->GetCurrentAnimation() : nullptr;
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
  // Whether any column shows another width than its reference: only then
  // has the release anything to change.
  std::vector<int> shown;
  bool moved = false;
  for (int i = 0; i < count; ++i) {
    shown.push_back(width(i));
    if (shown.back() != m_columnWidths[static_cast<size_t>(i)]) moved = true;
  }
  // The document sets the lengths as one edit, which this table hears of;
  // empty sequences go with every release.
  m_pDocument->SetLengthsFromWidths(shown);
  // A release that changed nothing (a click, most often) leaves the table
  // as it is; otherwise the columns show the widths kept, or are laid out
  // anew.
  if (!moved && !m_bRelayoutColumns && animation->GetSequenceCount() == count &&
      m_columnWidths.size() == static_cast<size_t>(count))
    return;
  RefreshSequences(0, -1);
}
