// The writers' handle on an open edit: it hands out the records it keeps,
// keeps what no record shows through the document's edited face, and at its
// end compares (Close) or puts back (Cancel) through the bookkeeping.

#include "CDocumentEdit.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "CDocumentEdits.h"
#include "CEditedDocument.h"
#include "CEditedRecords.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "SameBits.h"

namespace {
// Hands each object's record to use: for a few objects found where it is,
// for many through an index of the list, so that a large selection is kept
// in time linear in the records.
template <typename Find, typename Index, typename Use>
void EachRecord(const std::vector<CQor3DObject*>& objects, Find find, Index index, Use use) {
  if (objects.size() <= 16) {
    for (CQor3DObject* object : objects) use(find(object));
    return;
  }
  const auto all = index();
  for (CQor3DObject* object : objects)
    if (const auto found = all.find(object); found != all.end()) use(found->second);
}
}  // namespace

CDocumentEdit CDocumentEdit::Open(CDocumentEdits& edits, CEditedDocument& document) {
  edits.Open(document.EditedSequence());
  return CDocumentEdit(edits, document);
}

CDocumentEdit::CDocumentEdit(CDocumentEdits& edits, CEditedDocument& document)
    : m_edits(edits), m_document(document), m_nUncaught(std::uncaught_exceptions()) {}

CDocumentEdit::~CDocumentEdit() {
  if (!m_bOpen) return;
  if (std::uncaught_exceptions() <= m_nUncaught) {
    Close();
    return;
  }
  // An exception leaves the edit's scope: what was written goes back. A
  // listener that throws now could only end the program.
  try {
    Cancel();
  } catch (...) {
  }
}

CQor3DAnimationInitialSpot* CDocumentEdit::Spot(CQor3DObject* object) {
  CQor3DAnimation* animation = m_document.EditedAnimation();
  CQor3DAnimationInitialSpot* spot = animation && object ? animation->FindSpot(object) : nullptr;
  Keep(spot);
  return spot;
}

CQor3DAnimationSimulStep* CDocumentEdit::Step(int sequence, CQor3DObject* object) {
  CQor3DAnimation* animation = m_document.EditedAnimation();
  CQor3DAnimationSimulStep* step = animation ? animation->FindStep(sequence, object) : nullptr;
  Keep(step);
  return step;
}

CDocumentEdit::Target CDocumentEdit::TargetOf(CQor3DObject* object) {
  CQor3DAnimation* animation = m_document.EditedAnimation();
  const Target target = animation ? animation->FindTarget(m_document.EditedSequence(), object) : Target();
  if (target.spot)
    Keep(target.spot);
  else
    Keep(target.step);
  return target;
}

void CDocumentEdit::Keep(CQor3DAnimationInitialSpot* spot) { m_edits.Kept().Keep(spot); }

void CDocumentEdit::Keep(CQor3DAnimationSimulStep* step) { m_edits.Kept().Keep(step); }

void CDocumentEdit::KeepName(CQor3DObject* object) { m_edits.Kept().KeepName(object); }

void CDocumentEdit::KeepRecords(const std::vector<CQor3DObject*>& objects, int first, int last) {
  CQor3DAnimation* animation = m_document.EditedAnimation();
  if (!animation || objects.empty()) return;
  CEditedRecords& kept = m_edits.Kept();
  if (first < 0)
    EachRecord(
        objects, [&](CQor3DObject* object) { return animation->FindSpot(object); },
        [&] { return animation->IndexSpots(); }, [&](CQor3DAnimationInitialSpot* spot) { kept.Keep(spot); });
  last = std::min(last, animation->GetSequenceCount() - 1);
  for (int s = std::max(first, 0); s <= last; ++s) {
    const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(s);
    if (!sequence) continue;
    EachRecord(
        objects, [&](CQor3DObject* object) { return sequence->FindStep(object); },
        [&] { return sequence->IndexSteps(); }, [&](CQor3DAnimationSimulStep* step) { kept.Keep(step); });
  }
}

void CDocumentEdit::KeepSequences() { m_edits.Kept().KeepSequences(m_document.EditedAnimation()); }

void CDocumentEdit::SequenceInserted(int sequence) {
  m_edits.Kept().SequenceInserted(m_document.EditedAnimation(), sequence);
  m_edits.Note(CDocumentChange().SequenceInserted(sequence));
}

void CDocumentEdit::SequenceRemoved(int sequence, CQor3DAnimationSequence* removed) {
  m_edits.Kept().SequenceRemoved(m_document.EditedAnimation(), sequence, removed);
  m_edits.Note(CDocumentChange().SequenceRemoved(sequence));
}

void CDocumentEdit::SequencesSwapped(int first, int second) {
  m_edits.Kept().SequencesSwapped(m_document.EditedAnimation(), first, second);
  m_edits.Note(CDocumentChange().SequencesSwapped(first, second));
}

void CDocumentEdit::KeepAnimations() {
  m_edits.Kept().KeepAnimations(m_document.EditedAnimations(), m_document.EditedAnimation());
}

void CDocumentEdit::AnimationRemoved(CQor3DAnimation* animation) {
  m_edits.Kept().AnimationRemoved(animation);
}

void CDocumentEdit::KeepObjects() {
  if (m_edits.IsOpen()) m_document.KeepObjects(m_edits.Kept());
}

void CDocumentEdit::KeepLook(CQor3DObject* object) {
  if (object && m_edits.IsOpen()) m_document.KeepLook(m_edits.Kept(), object);
}

void CDocumentEdit::KeepPictures() {
  if (m_edits.IsOpen()) m_document.KeepPictures(m_edits.Kept());
}

void CDocumentEdit::KeepPlace(CQor3DObject* object) {
  CEditedRecords& kept = m_edits.Kept();
  if (!object || !m_edits.IsOpen() || kept.KeepsState(object, CEditedRecords::kPlace)) return;
  const double place[3] = {object->GetPositionX(), object->GetSettablePositionY(), object->GetPositionZ()};
  CEditedRecords::KeptState state;
  state.changed = [object, place] {
    const double now[3] = {object->GetPositionX(), object->GetSettablePositionY(), object->GetPositionZ()};
    return !SameBits(now, place, 3);
  };
  state.putBack = [object, place] {
    object->SetPositionX(place[0]);
    object->SetPositionY(place[1]);
    object->SetPositionZ(place[2]);
  };
  kept.KeepState(object, CEditedRecords::kPlace, std::move(state));
}

void CDocumentEdit::KeepAnimationName(CQor3DAnimation* animation) {
  CEditedRecords& kept = m_edits.Kept();
  if (!animation || !m_edits.IsOpen() || kept.KeepsState(animation, CEditedRecords::kAnimationName)) return;
  const std::string name = animation->GetName().str();
  CEditedRecords::KeptState state;
  state.changed = [animation, name] { return animation->GetName().str() != name; };
  state.putBack = [animation, name] { animation->SetName(CString(name)); };
  kept.KeepState(animation, CEditedRecords::kAnimationName, std::move(state));
}

void CDocumentEdit::Forget(const CQor3DObject* object) { m_edits.Kept().Forget(object); }

void CDocumentEdit::Replace(const CQor3DObject* old, CQor3DObject* replacement) {
  m_edits.Kept().Replace(old, replacement);
}

void CDocumentEdit::Add(const CDocumentChange& change) {
  // After the close it is a change of its own: an edit of its own tells of
  // it.
  if (m_bOpen) {
    m_edits.Add(change);
    return;
  }
  CDocumentEdit alone = Open(m_edits, m_document);
  alone.Add(change);
}

void CDocumentEdit::ShownBy(const CDocumentListener* listener) { m_edits.ShownBy(listener); }

bool CDocumentEdit::Stored() const { return m_edits.Stored(); }

bool CDocumentEdit::Close() {
  if (!m_bOpen) return false;
  m_bOpen = false;
  CDocumentChange change;
  if (!m_edits.Close(change) || change.IsEmpty()) return false;
  const bool stored = change.StoresRecords();
  m_document.Publish(std::move(change));
  return stored;
}

void CDocumentEdit::Cancel() {
  if (!m_bOpen) return;
  m_bOpen = false;
  // Only what this edit kept goes back; an edit around it goes on. The
  // columns follow the sequences put back as they followed the edit.
  std::vector<CDocumentChange::SequenceEvent> putBack;
  CEditedRecords::KeptAnimations animations;
  const bool records = m_edits.Kept().Cancel(m_document.EditedAnimation(), putBack, animations);
  if (!putBack.empty()) {
    CDocumentChange events;
    for (const CDocumentChange::SequenceEvent& event : putBack) {
      if (event.type == CDocumentChange::SequenceEvent::kInserted)
        events.SequenceInserted(event.sequence);
      else if (event.type == CDocumentChange::SequenceEvent::kRemoved)
        events.SequenceRemoved(event.sequence);
      else
        events.SequencesSwapped(event.sequence, event.other);
    }
    m_edits.Note(events);
    m_edits.Note(
        CDocumentChange::Sequences(-1, std::numeric_limits<int>::max()).And(CDocumentChange::kLengths));
  }
  m_document.RecordsPutBack(records, !putBack.empty());
  if (animations.array)
    m_document.AnimationsPutBack(animations.list, animations.current, animations.sequence);
  CDocumentChange change;
  bool unrestored = false;
  if (!m_edits.EndDropped(change, unrestored)) return;
  // What was put back shows again as it was. What could not be put back
  // stays a change of the document.
  if (!change.IsEmpty() || unrestored) m_document.Publish(change.SetStores(unrestored));
}
