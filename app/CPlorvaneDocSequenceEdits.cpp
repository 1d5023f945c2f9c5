// The document's sequence edits, which its sequence editing
// (CSequenceEditing) makes on the current animation, and the picture of a
// column's end they and the Animation Controller show.

#include <algorithm>
#include <cstddef>

#include "CDocumentView.h"
#include "CDocumentEdits.h"
#include "CPlorvaneDoc.h"
#include "CSequenceEditing.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DObjectList.h"
#include "CScene.h"

CString CPlorvaneDoc::RowsDifferQuestion(int copiedRows, int documentRows) {
  return CSequenceEditing::RowsDifferQuestion(copiedRows, documentRows);
}

void CPlorvaneDoc::InsertSequence(bool atEnd) { m_pSequenceEditing->InsertSequence(atEnd); }

void CPlorvaneDoc::DeleteSequence() { m_pSequenceEditing->DeleteSequence(); }

void CPlorvaneDoc::MoveSequenceLeft() { m_pSequenceEditing->MoveSequenceLeft(); }

void CPlorvaneDoc::MoveSequenceRight() { m_pSequenceEditing->MoveSequenceRight(); }

void CPlorvaneDoc::CopySequence() { m_pSequenceEditing->CopySequence(); }

bool CPlorvaneDoc::PasteSequence() { return m_pSequenceEditing->PasteSequence(); }

void CPlorvaneDoc::SetPercentage(double percent) { m_pSequenceEditing->SetPercentage(percent); }

void CPlorvaneDoc::SetLengthsFromWidths(const std::vector<int>& widths) {
  m_pSequenceEditing->SetLengthsFromWidths(widths);
}

int CPlorvaneDoc::RemoveEmptySequences(int keep) { return m_pSequenceEditing->RemoveEmptySequences(keep); }

CQor3DAnimation* CPlorvaneDoc::BuildInitialAnimation(int pickId) {
  return m_pSequenceEditing->BuildInitialAnimation(pickId);
}

CQor3DObject* CPlorvaneDoc::CopiedObjectInScene(const CQor3DObject* copied) const {
  return m_pSequenceEditing->CopiedObjectInScene(copied);
}

void CPlorvaneDoc::ShowColumnEnd(int column) { ShowColumnEnd(column, CDocumentChange::AllRecords()); }

void CPlorvaneDoc::ShowEditedColumnEnd(int column) {
  // What the open edit says it wrote; an edit that wrote records without
  // saying where may have written any.
  const bool said = m_pEdits->Pending().Has(CDocumentChange::kRecords) ||
                    m_pEdits->Pending().Has(CDocumentChange::kSequences);
  const bool written = !m_pEdits->IsOpen() || m_pEdits->AnyWriteTold();
  if (said)
    ShowColumnEnd(column, m_pEdits->Pending());
  else
    ShowColumnEnd(column, written ? CDocumentChange::AllRecords() : CDocumentChange());
  // The view's player took in every record written so far; the edit's
  // close tells whether more came after.
  if (m_pCurrentAnimation && GetView()) m_pEdits->PictureShown();
}

void CPlorvaneDoc::ShowColumnEnd(int column, const CDocumentChange& written) {
  CQor3DAnimation* animation = m_pCurrentAnimation;
  if (!animation) return;
  // The end of the column's sequence; a column past the last sequence
  // shows the end of the last one.
  const int k = column - CSequenceColumns::kInitialColumn;
  double t = 0.0;
  if (k >= 1) {
    const int last = std::min(k - 1, animation->GetSequenceCount() - 1);
    for (int s = 0; s <= last; ++s)
      if (CQor3DAnimationSequence* sequence = animation->GetSequenceAt(s)) t += sequence->GetLength();
  }
  // The view's player replays from the states it kept: a click costs the
  // sequences between the nearest kept start and the column, not every one
  // before it, and an edit the sequences from the first one it wrote.
  if (CDocumentView* view = GetView())
    view->ShowAnimationAt(*animation, t, written);
  else
    animation->Evaluate(t);
  Announce(CDocumentChange::Picture());
}

void CPlorvaneDoc::OnIdle() {
  // Helper threads make the next new sequence's room ready once the
  // picture of this one is drawn (the drawing has the processors to
  // itself), while the person looks at it.
  m_pSequenceEditing->PrepareNextRoom(static_cast<std::size_t>(m_pScene->GetObjectList()->GetSize()));
}
