// The document's sequence commands, as the ribbon sends them: they apply
// the sequence edits to the current animation.

#include <cctype>
#include <cstdlib>
#include <string>

#include "CCLocaleScope.h"
#include "CDocumentFrame.h"
#include "CPlorvaneDoc.h"
#include "CSequenceEditing.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CTextCodec.h"
#include "CommandIds.h"

// Registers the ribbon's sequence commands and their update rules. Each handler checks one
// precondition, either that the sequence columns exist or that a frame and a current animation
// both do, and only then forwards to the document's sequence edits. The percent box's text is
// parsed into m_dPercent when it is edited and again before each insert, so an insert uses the
// value shown even if Enter was never pressed. The in-place and at-end buttons remember their
// choice in m_bInsertAtEnd, which the plain insert button then reuses.
void CPlorvaneDoc::AddSequenceCommands() {
  // Each edit announces what it changed; one that was refused changes
  // nothing.
  AddCommand(ID_INSERT_SEQUENCE_BUTTON, [this] { OnInsertSequence(); });
  AddCommand(ID_INSERT_IN_PLACE_BUTTON, [this] { OnInsertSequenceInPlace(); });
  AddCommand(ID_INSERT_AT_END_BUTTON, [this] { OnInsertSequenceAtEnd(); });
  AddCommand(ID_DELETE_SEQUENCE_BUTTON, [this] { OnDeleteSequence(); });
  AddCommand(ID_MOVE_SEQUENCE_LEFT_BUTTON, [this] { OnMoveSequenceLeft(); });
  AddCommand(ID_MOVE_SEQUENCE_RIGHT_BUTTON, [this] { OnMoveSequenceRight(); });
  AddCommand(ID_COPY_SEQUENCE_BUTTON, [this] { OnCopySequence(); });
  // A paste that was cancelled or refused changes nothing and announces
  // nothing.
  AddCommand(ID_PASTE_SEQUENCE_BUTTON, [this] { OnPasteSequence(); });
  AddCommand(ID_SET_PERCENTAGE_EDIT, [this] { OnPercentageEdit(); });
  AddCommand(ID_SET_PERCENTAGE_BUTTON, [this] { OnSetPercentage(); });
  AddCommand(ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON, [this] { OnRescaleTo100Percent(); });
  AddUpdate(ID_MOVE_SEQUENCE_LEFT_BUTTON, [this](CCmdUI& ui) { OnUpdateMoveSequenceLeft(ui); });
  AddUpdate(ID_MOVE_SEQUENCE_RIGHT_BUTTON, [this](CCmdUI& ui) { OnUpdateMoveSequenceRight(ui); });
  AddUpdate(ID_PASTE_SEQUENCE_BUTTON, [this](CCmdUI& ui) { OnUpdatePasteSequence(ui); });
}

bool CPlorvaneDoc::HasSelectedAnimation() const { return m_pFrame && m_pCurrentAnimation; }

CString CPlorvaneDoc::PercentText() const { return CTextCodec::FromWx(RibbonText(ID_SET_PERCENTAGE_EDIT)); }

// Reads the longest decimal prefix after leading spaces: an optional sign, digits, an optional
// fraction, then an exponent only if digits follow it. For example, "  12.5e" gives 12.5, "-.5x"
// gives -0.5 and "e3" gives 0.
double CPlorvaneDoc::ReadPercent(const CString& text) {
  // Only a decimal number counts: no hexadecimal, no "inf" or "nan".
  const std::string all(static_cast<const char*>(text));
  size_t at = 0;
  while (at < all.size() && std::isspace(static_cast<unsigned char>(all[at]))) ++at;
  const size_t start = at;
  auto digits = [&] {
    const size_t from = at;
    while (at < all.size() && std::isdigit(static_cast<unsigned char>(all[at]))) ++at;
    return at - from;
  };
  if (at < all.size() && (all[at] == '+' || all[at] == '-')) ++at;
  size_t mantissa = digits();
  if (at < all.size() && all[at] == '.') {
    ++at;
    mantissa += digits();
  }
  // "", "+" and "." have no mantissa digits and return 0 without reaching strtod.
  if (mantissa == 0) return 0.0;
  if (at < all.size() && (all[at] == 'e' || all[at] == 'E')) {
    const size_t mark = at++;
    if (at < all.size() && (all[at] == '+' || all[at] == '-')) ++at;
    // A bare exponent mark is dropped, so "3e+" reads as 3.
    if (digits() == 0) at = mark;
  }
  // strtod reads the decimal point by the current locale, so this scope object must stay alive
  // across the call.
  CCLocaleScope c;
  // The substring runs from the sign, or first digit, to the last character accepted, so trailing
  // text is ignored.
  return std::strtod(all.substr(start, at - start).c_str(), nullptr);
}

void CPlorvaneDoc::InsertWithShownPercent(bool atEnd) {
  // The percent the box shows, whether or not Enter committed it, as Set
  // Percentage reads it.
  m_dPercent = ReadPercent(PercentText());
  InsertSequence(atEnd);
}

void CPlorvaneDoc::OnInsertSequence() {
  if (!m_pSequenceColumns) return;
  // Uses whichever insert position the in-place or at-end button chose last.
  InsertWithShownPercent(m_bInsertAtEnd);
}

void CPlorvaneDoc::OnInsertSequenceInPlace() {
  // The choice is kept even when there are no columns to insert into.
  m_bInsertAtEnd = false;
  if (m_pSequenceColumns) InsertWithShownPercent(false);
}

void CPlorvaneDoc::OnInsertSequenceAtEnd() {
  m_bInsertAtEnd = true;
  if (m_pSequenceColumns) InsertWithShownPercent(true);
}

void CPlorvaneDoc::OnDeleteSequence() {
  if (HasSelectedAnimation()) DeleteSequence();
}

void CPlorvaneDoc::OnMoveSequenceLeft() {
  if (HasSelectedAnimation()) MoveSequenceLeft();
}

void CPlorvaneDoc::OnMoveSequenceRight() {
  if (HasSelectedAnimation()) MoveSequenceRight();
}

void CPlorvaneDoc::OnCopySequence() {
  if (HasSelectedAnimation()) CopySequence();
}

// Short-circuits, so PasteSequence is never called without a selected animation.
bool CPlorvaneDoc::OnPasteSequence() { return HasSelectedAnimation() && PasteSequence(); }

void CPlorvaneDoc::OnPercentageEdit() {
  if (m_pSequenceColumns) m_dPercent = ReadPercent(PercentText());
}

void CPlorvaneDoc::OnSetPercentage() {
  if (HasSelectedAnimation()) SetPercentage(ReadPercent(PercentText()));
}

void CPlorvaneDoc::OnRescaleTo100Percent() { m_pSequenceEditing->RescaleTo100Percent(); }

// Index 0 (first sequence) and -1 (none selected) both disable moving left.
void CPlorvaneDoc::OnUpdateMoveSequenceLeft(CCmdUI& ui) { ui.Enable(m_nSequenceIndex > 0); }

void CPlorvaneDoc::OnUpdateMoveSequenceRight(CCmdUI& ui) {
  const int count = m_pCurrentAnimation ? m_pCurrentAnimation->GetSequenceCount() : 0;
  // Disabled when nothing is selected or the last sequence is selected; with no animation, count
  // is 0 and no index can pass.
  ui.Enable(m_nSequenceIndex != -1 && m_nSequenceIndex < count - 1);
}

void CPlorvaneDoc::OnUpdatePasteSequence(CCmdUI& ui) {
  // Needs the columns and something copied.
  ui.Enable(m_pSequenceColumns && !m_pSequenceEditing->Clipboard().IsEmpty());
}

const CQor3DSequenceClipboard& CPlorvaneDoc::GetClipboard() const { return m_pSequenceEditing->Clipboard(); }

CQor3DSequenceClipboard& CPlorvaneDoc::GetClipboard() { return m_pSequenceEditing->Clipboard(); }

const CSequenceColumns::Cells& CPlorvaneDoc::GetCopyRange() const { return m_pSequenceEditing->CopyRange(); }
