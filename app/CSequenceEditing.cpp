// The edits of the current animation's sequences: insert, delete, move,
// the copy and paste of cells through the copy buffer, lengths from a
// percent or from the columns' widths, with the "Animation At 100%" question
// when a change would take the animation past 100%. Each is one edit of the
// document, which tells of the sequences that came, went or swapped and is
// announced once; one that ends where it began stores nothing and marks
// nothing.

#include "CSequenceEditing.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "CDocumentEdit.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CScene.h"
#include "CSequenceLengthRules.h"
#include "MessageBox.h"

namespace {
constexpr int kFirst = CSequenceColumns::kFirstSequenceColumn;
constexpr int kEveryColumn = std::numeric_limits<int>::max();

// The length of every sequence, in order.
std::vector<double> SequenceLengths(const CQor3DAnimation& animation) {
  std::vector<double> lengths;
  for (int i = 0; i < animation.GetSequenceCount(); ++i) {
    const CQor3DAnimationSequence* sequence = animation.GetSequenceAt(i);
    lengths.push_back(sequence ? sequence->GetLength() : 0.0);
  }
  return lengths;
}

// Whether the step turns its object about any axis.
bool Turns(const CQor3DAnimationSimulStep& step) {
  return step.GetRotationX() != 0.0 || step.GetRotationY() != 0.0 || step.GetRotationZ() != 0.0;
}

// "1 row", "2 rows".
std::string Rows(int count) { return std::to_string(count) + (count == 1 ? " row" : " rows"); }
}  // namespace

int CSequenceEditing::RemoveEmptySequences(int keep) {
  if (!m_doc.GetCurrentAnimation()) return keep;
  CDocumentEdit edit = m_doc.OpenEdit();
  edit.KeepSequences();
  bool removed = false;
  CSequenceLengthRules rules = RulesFor(edit);
  keep = RemoveEmptySequences(edit, rules, keep, removed);
  return keep;
}

CSequenceLengthRules CSequenceEditing::RulesFor(CDocumentEdit& edit) {
  return CSequenceLengthRules(
      m_doc.GetCurrentAnimation(),
      [&edit](int sequence, CQor3DAnimationSequence* removed) { edit.SequenceRemoved(sequence, removed); });
}

bool CSequenceEditing::AskDeletion() {
  return AfxMessageBox(CSequenceLengthRules::kNeighbourDeletionQuestion, MB_YESNO) == IDYES;
}

bool CSequenceEditing::PercentRefused(double percent) {
  const char* refusal = CSequenceLengthRules::RefusePercent(percent);
  if (refusal) AfxMessageBox(refusal);
  return refusal != nullptr;
}

CString CSequenceEditing::RowsDifferQuestion(int copiedRows, int documentRows) {
  // A spreadsheet pastes a block row for row from where it is put; here
  // the rows are objects, so the person learns which ones pair before
  // anything changes.
  const int paired = std::min(copiedRows, documentRows);
  std::string text =
      "The copied cells' objects are not in this document, so the cells are pasted row by row, in order. "
      "They hold " +
      Rows(copiedRows) + " and this document has " + Rows(documentRows) + ": ";
  if (copiedRows > documentRows) {
    const int left = copiedRows - documentRows;
    text += left == 1 ? std::string("the last copied row is left out")
                      : "the last " + std::to_string(left) + " copied rows are left out";
    text += ".\n\nPaste the first " + Rows(paired) + "?";
  } else {
    const int kept = documentRows - copiedRows;
    text += kept == 1 ? std::string("the last row keeps its cells")
                      : "the last " + std::to_string(kept) + " rows keep their cells";
    text += ".\n\nPaste onto the first " + Rows(paired) + "?";
  }
  return CString(std::move(text));
}

int CSequenceEditing::RemoveEmptySequences(CDocumentEdit& edit, CSequenceLengthRules& rules, int keep,
                                           bool& removed) {
  std::vector<int> touched;
  keep = rules.RemoveEmpty(keep, touched);
  removed = !touched.empty();
  if (!removed) return keep;
  // The selection may have named a sequence that went, or one past the new
  // end: it stays on a sequence that exists. The columns of the sequences
  // now where one went show moves against another.
  const int count = rules.Count();
  if (m_doc.GetSequenceIndex() > count - 1) m_doc.SetSequenceIndex(count - 1);
  edit.Add(CDocumentChange::Sequences(*std::min_element(touched.begin(), touched.end()),
                                      *std::max_element(touched.begin(), touched.end()))
               .And(CDocumentChange::kLengths));
  return keep;
}

CQor3DAnimationSequence* CSequenceEditing::CreateSequenceWithSteps(double length) {
  CQor3DAnimationSequence* sequence = CQor3DAnimationSequence::Create(m_doc.GetScene(), length);
  // Only a new sequence lacks its steps, one for each object in list
  // order: the other animations and sequences hold every object already.
  const std::vector<CQor3DObject*> objects = m_doc.GetScene()->GetObjectList()->Objects();
  const auto room = RoomForNewSteps(objects.size());
  sequence->AddStepsForObjects(objects);
  return sequence;
}

void CSequenceEditing::InsertSequenceWithSteps(CQor3DAnimation* animation, int at, double length) {
  CQor3DAnimationSequence* sequence = CQor3DAnimationSequence::Create(m_doc.GetScene(), length);
  if (at == animation->GetSequenceCount())
    animation->AddSequence(sequence);
  else
    animation->InsertSequenceAt(at, sequence);
  // A step for each object in list order, where the sequence before left
  // it.
  const std::vector<CQor3DObject*> objects = m_doc.GetScene()->GetObjectList()->Objects();
  const auto room = RoomForNewSteps(objects.size());
  animation->AddStepsWhereObjectsWere(at, objects);
}

void CSequenceEditing::InsertSequence(bool atEnd) {
  CQor3DAnimation* animation = m_doc.GetCurrentAnimation();
  CSequenceColumns* columns = m_doc.GetSequenceColumns();
  if (!animation || !columns) return;
  if (PercentRefused(m_doc.GetPercent()) || m_doc.GetPercent() == 0.0) return;
  const double q = m_doc.GetPercent() / 100;
  const int count = animation->GetSequenceCount();
  const int selected = m_doc.GetSequenceIndex();
  const int at = atEnd || selected < 0 ? count : std::min(selected, count);
  CDocumentEdit edit = m_doc.OpenEdit();
  edit.KeepSequences();
  CSequenceLengthRules rules = RulesFor(edit);
  const double total = rules.LengthsBut(-1);
  // The widths before the insertion, for "Rescale All Columns".
  double shown = 0.0;
  std::vector<double> widths = columns->SequenceWidths(&shown);

  const bool overflow = CQor3DAnimation::PassesWhole(total + q);
  if (overflow && !columns->AskDragChoice()) {
    m_doc.ShowColumnEnd(m_doc.SelectedColumn());
    return;
  }
  InsertSequenceWithSteps(animation, at, q);
  edit.SequenceInserted(at);
  // The new column, and the one after it whose moves are now against it;
  // only the new one holds records written.
  int first = at, last = at + 1, lastWritten = at;
  if (overflow) {
    // The widths of the sequences as they were, at their new places.
    widths.insert(widths.begin() + std::min<size_t>(static_cast<size_t>(at), widths.size()), 0.0);
    rules.ApplyDragChoice(columns->GetDragChoice(), at, q, total, widths, shown, AskDeletion);
    bool removed = false;
    RemoveEmptySequences(edit, rules, -1, removed);
    // Sequences that went may have moved the new column.
    if (removed) first = -1, last = kEveryColumn, lastWritten = kEveryColumn;
  }
  // An insert whose sequence the rules emptied again ("Stop At 100%" with
  // the others at 100%) ends where it began, and says so by storing
  // nothing.
  edit.Add(CDocumentChange::Sequences(first, last, lastWritten).And(CDocumentChange::kLengths));
  // What the selected column shows changes only when the new sequence came
  // before its end or lengths changed; otherwise the objects stay as they
  // are.
  if (overflow || at <= selected) m_doc.ShowEditedColumnEnd(m_doc.SelectedColumn());
  // Room for the next one is made once the program is idle.
  m_bNextRoomWanted = true;
}

void CSequenceEditing::DeleteSequence() {
  CQor3DAnimation* animation = m_doc.GetCurrentAnimation();
  CSequenceColumns* columns = m_doc.GetSequenceColumns();
  if (!animation || !columns) return;
  const int s = m_doc.GetSequenceIndex();
  if (s < 0 || s >= animation->GetSequenceCount()) return;
  CDocumentEdit edit = m_doc.OpenEdit();
  CQor3DAnimationSequence* sequence = animation->GetSequenceAt(s);
  // The objects lose the turn the sequence gave them and are placed by
  // their matrix from then on. An object placed so already whose step
  // turns nothing stays as it is: a sequence of moves alone (the usual
  // one) looks no object up, when its objects are placed by their matrix.
  const std::vector<CQor3DObject*> objects = m_doc.GetScene()->GetObjectList()->Objects();
  const bool changes =
      sequence && (std::any_of(sequence->m_steps.begin(), sequence->m_steps.end(),
                               [](const CQor3DAnimationSimulStep* step) { return step && Turns(*step); }) ||
                   std::any_of(objects.begin(), objects.end(),
                               [](const CQor3DObject* object) { return object && !object->IsMatrixMode(); }));
  bool turned = false;
  if (changes) {
    const auto steps = sequence->IndexSteps();
    for (CQor3DObject* object : objects) {
      const auto found = steps.find(object);
      if (found == steps.end()) continue;
      const CQor3DAnimationSimulStep* step = found->second;
      if (object->IsMatrixMode() && !Turns(*step)) continue;
      object->SetMatrixMode(false);
      object->SetAbsoluteRotationX(static_cast<float>(object->GetRotationX() - step->GetRotationX()));
      object->SetAbsoluteRotationY(static_cast<float>(object->GetRotationY() - step->GetRotationY()));
      object->SetAbsoluteRotationZ(static_cast<float>(object->GetRotationZ() - step->GetRotationZ()));
      object->SetMatrixMode(true);
      turned = true;
    }
  }
  animation->RemoveSequenceAt(s);
  // The edit deletes it when it closes.
  edit.SequenceRemoved(s, sequence);
  m_doc.SetSequenceIndex(s - 1);
  // The sequence that took the column shows its moves against another; the
  // objects turned back or placed by their matrix now show in the picture,
  // the others stay as they are.
  edit.Add(CDocumentChange::Sequences(s, s));
  if (turned) edit.Add(CDocumentChange::Picture());
}

void CSequenceEditing::MoveSequenceLeft() {
  CQor3DAnimation* animation = m_doc.GetCurrentAnimation();
  CSequenceColumns* columns = m_doc.GetSequenceColumns();
  if (!animation || !columns) return;
  const int s = m_doc.GetSequenceIndex();
  if (s < 1 || s >= animation->GetSequenceCount()) return;
  CDocumentEdit edit = m_doc.OpenEdit();
  animation->SwapSequences(s - 1, s);
  edit.SequencesSwapped(s - 1, s);
  m_doc.SetSequenceIndex(s - 1);
  // The two swapped, and the one after them that follows another now.
  edit.Add(CDocumentChange::Sequences(s - 1, s + 1));
}

void CSequenceEditing::MoveSequenceRight() {
  CQor3DAnimation* animation = m_doc.GetCurrentAnimation();
  CSequenceColumns* columns = m_doc.GetSequenceColumns();
  if (!animation || !columns) return;
  const int s = m_doc.GetSequenceIndex();
  if (s < 0 || s >= animation->GetSequenceCount() - 1) return;
  CDocumentEdit edit = m_doc.OpenEdit();
  animation->SwapSequences(s, s + 1);
  edit.SequencesSwapped(s, s + 1);
  m_doc.SetSequenceIndex(s + 1);
  edit.Add(CDocumentChange::Sequences(s, s + 2));
}

CQor3DObject* CSequenceEditing::CopiedObjectInScene(const CQor3DObject* copied) const {
  return m_doc.GetScene() ? m_clipboard.FindCopiedObject(*m_doc.GetScene()->GetObjectList(), copied)
                          : nullptr;
}

void CSequenceEditing::CopySequence() {
  m_clipboard.Clear();
  CSequenceColumns* columns = m_doc.GetSequenceColumns();
  if (!columns) return;
  // Of the selected ranges the last one counts; no selection at all copies
  // the initial positions.
  m_copyRange = columns->SelectedCells();
  const CSequenceColumns::Cells& copied = m_copyRange;
  if (!m_doc.GetCurrentAnimation()) return;
  // Columns left of the first sequence column are the initial positions.
  m_clipboard.Copy(*m_doc.GetCurrentAnimation(), *m_doc.GetScene()->GetObjectList(), m_doc.GetScene(),
                   copied.left - kFirst, copied.right - kFirst);
}

bool CSequenceEditing::FitPaste(CSequenceLengthRules& rules, int s) {
  const CQor3DAnimation& animation = *m_doc.GetCurrentAnimation();
  const CQor3DSequenceClipboard::Footprint footprint = m_clipboard.Measure(animation, s);
  const double pasted = footprint.pasted;
  const double uncovered = footprint.uncovered;
  if (!CQor3DAnimation::PassesWhole(uncovered + pasted)) return true;
  if (!m_doc.GetSequenceColumns()->AskDragChoice()) return false;
  const int count = animation.GetSequenceCount();
  const int m = static_cast<int>(m_clipboard.Sequences().size());
  const int neighbour = s + m + 1 < count ? s + m + 1 : s - 1;
  if (neighbour < 0) {
    AfxMessageBox("This option cannot be completed.");
    return false;
  }
  switch (m_doc.GetSequenceColumns()->GetDragChoice()) {
    case CSequenceLengthRules::kRescaleNeighbor: {
      const double over = uncovered + pasted - 1;
      if (over <= rules.Length(neighbour))
        rules.SetLength(neighbour, rules.Length(neighbour) - over);
      else if (AskDeletion())
        rules.TakeFromSequences(neighbour, over, s - 1);
      else
        return false;  // No: the paste ends with nothing changed
      break;
    }
    case CSequenceLengthRules::kRescaleAllColumns:
      if (uncovered > 0)
        for (int j = 0; j < count; ++j)
          if (!m_clipboard.Covers(animation, s, j))
            rules.SetLength(j, rules.Length(j) * (1 - pasted) / uncovered);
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

bool CSequenceEditing::PasteSequence() {
  CQor3DAnimation* animation = m_doc.GetCurrentAnimation();
  CSequenceColumns* columns = m_doc.GetSequenceColumns();
  if (!animation || !columns || m_clipboard.IsEmpty()) return false;
  // Cells copied in another document (or in this file before it was opened
  // again) go onto the rows in order; a document without rows has nothing
  // to take them, and pasting the lengths alone would change the animation
  // without its values.
  const CQor3DSequenceClipboard::Pairing pairing = m_clipboard.Pair(*m_doc.GetScene()->GetObjectList());
  if (pairing.IsEmpty()) {
    AfxMessageBox(CPlorvaneDoc::kNothingToPaste);
    return false;
  }
  if (pairing.RowsDiffer() && AfxMessageBox(RowsDifferQuestion(pairing.copiedRows, pairing.documentRows),
                                            MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  const int s = m_doc.GetSequenceIndex();
  const int m = static_cast<int>(m_clipboard.Sequences().size());
  CDocumentEdit edit = m_doc.OpenEdit();
  edit.KeepSequences();
  CSequenceLengthRules rules = RulesFor(edit);
  const std::vector<double> lengths = SequenceLengths(*animation);
  if (!FitPaste(rules, s)) {
    // Nothing was written: the lengths the rules may have set go back.
    edit.Cancel();
    return false;
  }
  // The edit keeps the records the paste changes, as it changes them: a
  // paste of what is there already (a sequence onto itself) keeps and
  // stores nothing, and the cost is what the paste writes. The objects
  // whose steps it wrote are gathered, so that a paste into sequences that
  // stay where they were names them alone.
  CQor3DSequenceClipboard::Keeper keep;
  bool wroteSpots = false, inserted = false, unnamed = false;
  std::vector<CQor3DObject*> written;
  keep.spot = [&edit, &wroteSpots](CQor3DAnimationInitialSpot* spot) {
    wroteSpots = true;
    edit.Keep(spot);
  };
  keep.step = [&edit, &written, &unnamed](CQor3DAnimationSimulStep* step) {
    if (CQor3DObject* object = step->GetObject())
      written.push_back(object);
    else
      unnamed = true;
    edit.Keep(step);
  };
  m_clipboard.Write(
      *animation, pairing, s,
      [&](double length) {
        CQor3DAnimationSequence* sequence = CreateSequenceWithSteps(length);
        animation->AddSequence(sequence);
        edit.SequenceInserted(animation->GetSequenceCount() - 1);
        inserted = true;
        return sequence;
      },
      keep);
  bool removed = false;
  RemoveEmptySequences(edit, rules, -1, removed);
  const bool wrote = wroteSpots || unnamed || !written.empty();
  const bool lengthsChanged = lengths != SequenceLengths(*animation);
  if (s >= 0 && !wroteSpots && !unnamed && !inserted && !removed) {
    // Only steps were written, of these objects, from the selected
    // sequence on: the picture and the rows of the others stay as they
    // are. Other lengths move no object at a column's end (the view's
    // player reads them as it plays); the columns are laid out from them
    // again.
    std::sort(written.begin(), written.end(), std::less<CQor3DObject*>());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    if (!written.empty()) edit.Add(CDocumentChange::Records(std::move(written), s));
    if (lengthsChanged) {
      columns->RequestRelayout();
      edit.Add(CDocumentChange::Lengths());
    }
  } else {
    // The columns written, and the one after them that follows them; when
    // empty sequences went, the columns written may have moved: all are
    // compared. Other lengths move every object's time.
    edit.Add(CDocumentChange::Sequences(removed ? -1 : s, removed ? kEveryColumn : s + m + 1)
                 .And(CDocumentChange::kLengths));
  }
  // A paste of what is there already wrote no record and moved no column:
  // the objects show the column as they did (the lengths do not move them).
  if (wrote || removed)
    m_doc.ShowEditedColumnEnd(m_doc.SelectedColumn());
  else
    m_doc.ShowColumnEnd(m_doc.SelectedColumn(), CDocumentChange());
  return true;
}

void CSequenceEditing::SetLengthsFromWidths(const std::vector<int>& widths) {
  CQor3DAnimation* animation = m_doc.GetCurrentAnimation();
  CSequenceColumns* columns = m_doc.GetSequenceColumns();
  if (!animation || !columns) return;
  const int count = std::min(animation->GetSequenceCount(), static_cast<int>(widths.size()));
  CDocumentEdit edit = m_doc.OpenEdit();
  edit.KeepSequences();
  CSequenceLengthRules rules = RulesFor(edit);
  for (int i = 0; i < count; ++i) {
    // The kept widths as the columns before this one left them.
    const std::vector<int>& references = columns->GetColumnWidths();
    const int width = widths[static_cast<size_t>(i)];
    if (width == 0) {  // dragged shut
      rules.SetLength(i, 0.0);
      continue;
    }
    const int reference = static_cast<size_t>(i) < references.size() ? references[static_cast<size_t>(i)] : 0;
    if (std::abs(width - reference) <= CSequenceLengthRules::kWidthTolerance) continue;
    double length = 0.0;
    if (!rules.LengthFromWidth(i, width, references, length)) continue;
    if (!CQor3DAnimation::PassesWhole(rules.LengthsBut(i) + length)) {
      rules.SetLength(i, length);
      columns->SetColumnWidth(i, width);
      continue;
    }
    columns->SetDragChoice(-2);
    if (columns->AskDragChoice())
      rules.ApplyDraggedLength(columns->GetDragChoice(), i, length, references, AskDeletion);
    // Whatever the answer, the columns show the lengths: a cancelled drag
    // snaps back.
    columns->RequestRelayout();
  }
  bool removed = false;
  RemoveEmptySequences(edit, rules, -1, removed);
  if (edit.Stored()) edit.Add(CDocumentChange::Lengths());
}

void CSequenceEditing::SetPercentage(double percent) {
  CQor3DAnimation* animation = m_doc.GetCurrentAnimation();
  CSequenceColumns* columns = m_doc.GetSequenceColumns();
  if (!columns) return;
  if (PercentRefused(percent)) return;
  m_doc.SetPercent(percent);
  const int sequence = m_doc.GetSequenceIndex();
  if (!animation || sequence < 0 || sequence >= animation->GetSequenceCount()) return;
  CDocumentEdit edit = m_doc.OpenEdit();
  edit.KeepSequences();
  CSequenceLengthRules rules = RulesFor(edit);
  const double p = percent / 100;
  const double others = rules.LengthsBut(sequence);
  bool removed = false;
  if (!CQor3DAnimation::PassesWhole(others + p)) {
    rules.SetLength(sequence, p);
  } else {
    std::vector<double> widths = columns->KeptWidths();
    widths.resize(static_cast<size_t>(rules.Count()), 0.0);
    widths[static_cast<size_t>(sequence)] = 0.0;
    double otherWidths = 0.0;
    for (double width : widths) otherWidths += width;
    columns->SetDragChoice(-2);
    if (columns->AskDragChoice()) {
      rules.ApplyDragChoice(columns->GetDragChoice(), sequence, p, others, widths, otherWidths, AskDeletion);
      // The sequences the rule emptied to make room go, as the question
      // said; the one set here stays, even at 0%, and stays selected.
      const int kept = RemoveEmptySequences(edit, rules, sequence, removed);
      if (kept != sequence) m_doc.SetSequenceIndex(kept);
    }
  }
  // Other lengths move no object at a column's end: the picture stays, and
  // the columns are laid out from the lengths again. Sequences the rules
  // emptied and removed were told of as they went.
  if (edit.Stored()) {
    columns->RequestRelayout();
    edit.Add(CDocumentChange::Lengths());
  }
}

CQor3DAnimation* CSequenceEditing::BuildInitialAnimation(int pickId) {
  CScene* scene = m_doc.GetScene();
  if (!scene) return nullptr;
  // Grid row r holds step r - 1.
  return m_clipboard.BuildAnimation(scene, *scene->GetObjectList(), m_copyRange.top - 1,
                                    m_copyRange.bottom - 1, pickId,
                                    [scene](int typeCode) { return scene->CreateObject(typeCode); });
}

void CSequenceEditing::RescaleTo100Percent() {
  CQor3DAnimation* animation = m_doc.GetCurrentAnimation();
  if (!animation) return;
  CDocumentEdit edit = m_doc.OpenEdit();
  edit.KeepSequences();
  double sum = 0.0;
  for (int i = 0; i < animation->GetSequenceCount(); ++i)
    if (CQor3DAnimationSequence* sequence = animation->GetSequenceAt(i)) sum += sequence->GetLength();
  // Lengths at 100% already stay; either way the empty sequences go and
  // the Controller shows the lengths.
  if (!CQor3DAnimation::IsWhole(sum) && sum != 0.0)
    for (int i = 0; i < animation->GetSequenceCount(); ++i)
      if (CQor3DAnimationSequence* sequence = animation->GetSequenceAt(i))
        sequence->SetLength(sequence->GetLength() / sum);
  CSequenceLengthRules rules = RulesFor(edit);
  bool removed = false;
  RemoveEmptySequences(edit, rules, -1, removed);
  // The columns are laid out from the new lengths, as an open of the
  // document lays them out: widths a drag left stand for the old ones.
  CSequenceColumns* columns = m_doc.GetSequenceColumns();
  if (columns && edit.Stored()) columns->RequestRelayout();
  edit.Add(CDocumentChange::Lengths());
}

std::unique_ptr<CQor3DRecordPool::Preparation> CSequenceEditing::RoomForNewSteps(std::size_t steps) {
  // Fresh memory is cleared by the system, a few milliseconds per ten
  // thousand steps, which the insert would otherwise wait for: the room the
  // last new sequence left ready is kept by the steps' pool now, and what it
  // lacks is made ready on helper threads while the steps are made.
  DropNextRoom();
  return CQor3DAnimationSimulStep::PrepareRoom(steps);
}

void CSequenceEditing::PrepareNextRoom(std::size_t steps) {
  if (!m_bNextRoomWanted) return;
  m_bNextRoomWanted = false;
  m_nextRoom = CQor3DAnimationSimulStep::PrepareRoom(steps);
}

void CSequenceEditing::DropNextRoom() {
  m_nextRoom.reset();
  m_bNextRoomWanted = false;
}
