// The one path every change of the document takes: an edit is opened,
// written and closed (or dropped), and the listeners hear of it once, after
// the document compared what was written with what was there; the modified
// mark comes with the change that set it. Carrying an edit into the later
// sequences, by the Propagate switches, is done here for every editor.

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "CDocumentEdit.h"
#include "CDocumentEdits.h"
#include "CDocumentListener.h"
#include "CDocumentView.h"
#include "CEditedRecords.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CMemFile.h"
#include "CArchive.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CommandIds.h"
#include "CTextCodec.h"
#include "SameBits.h"
#include "CDocumentFrame.h"
#include "CSequenceColumns.h"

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

CDocumentEdit CPlorvaneDoc::OpenEdit() {
  m_pEdits->Open(m_nSequenceIndex);
  return CDocumentEdit(this);
}

bool CPlorvaneDoc::CloseEdit() {
  CDocumentChange change;
  if (!m_pEdits->Close(change) || change.IsEmpty()) return false;
  const bool stored = change.StoresRecords();
  Publish(std::move(change));
  return stored;
}

void CPlorvaneDoc::CancelEdit() {
  // Only what this edit kept goes back; an edit around it goes on. The
  // columns follow the sequences put back as they followed the edit.
  std::vector<CDocumentChange::SequenceEvent> putBack;
  CEditedRecords::KeptAnimations animations;
  // The view's player kept states of what the edit wrote: it plays anew.
  if (m_pEdits->Kept().Cancel(m_pCurrentAnimation, putBack, animations)) ++m_nRecordEdits;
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
    m_pEdits->Note(events);
    m_pEdits->Note(
        CDocumentChange::Sequences(-1, std::numeric_limits<int>::max()).And(CDocumentChange::kLengths));
    // The selection stays on a sequence that is there.
    const int count = m_pCurrentAnimation ? m_pCurrentAnimation->GetSequenceCount() : 0;
    if (m_nSequenceIndex > count - 1) SetSequenceIndex(count - 1);
  }
  if (animations.array) PutAnimationsBack(animations.list, animations.current, animations.sequence);
  CDocumentChange change;
  bool unrestored = false;
  if (!m_pEdits->EndDropped(change, unrestored)) return;
  // What was put back shows again as it was. What could not be put back
  // (an object deleted for good, a look) stays a change of the document.
  if (!change.IsEmpty() || unrestored) Publish(change.SetStores(unrestored));
}

void CPlorvaneDoc::PutAnimationsBack(const std::vector<CQor3DAnimation*>& list, CQor3DAnimation* current,
                                     int sequence) {
  std::vector<CQor3DAnimation*> now;
  now.reserve(static_cast<size_t>(m_arrAnimations.GetSize()));
  for (int i = 0; i < m_arrAnimations.GetSize(); ++i) now.push_back(m_arrAnimations.GetAt(i));
  if (now == list && m_pCurrentAnimation == current) return;
  m_arrAnimations.RemoveAll();
  for (CQor3DAnimation* animation : list) m_arrAnimations.Add(animation);
  // No player outlives the animation it plays: the current one is one put
  // back before those that came go.
  if (m_pCurrentAnimation != current) {
    SetCurrentAnimation(current);
    // The sequence that was selected in it, where it is still there.
    SetSequenceIndex(current ? std::min(sequence, current->GetSequenceCount() - 1) : -1);
    if (m_pFrame && current)
      m_pFrame->SetRibbonText(ID_RENAME_ANIMATION_EDIT, CTextCodec::ToWx(current->GetName()));
  }
  for (CQor3DAnimation* animation : now) {
    if (std::find(list.begin(), list.end(), animation) != list.end()) continue;
    m_pEdits->Kept().Forget(animation);
    animation->Clear();
    delete animation;
  }
  ++m_nRecordEdits;
  // Objects may have come while the ones put back were out of the list.
  AddSceneObjectsToAnimations();
  m_pEdits->Note(CDocumentChange::Animations());
  if (m_pCurrentAnimation) ShowColumnEnd(SelectedColumn());
}

void CPlorvaneDoc::Announce(const CDocumentChange& change) {
  // Every change goes through an edit: within an open one it joins it, and
  // alone it is an edit of its own, announced when it closes.
  CDocumentEdit edit = OpenEdit();
  edit.Add(change);
}

void CPlorvaneDoc::Publish(CDocumentChange change) {
  // Only a closed or dropped edit publishes, with its finding.
  if (change.StoresRecords()) {
    ++m_nRecordEdits;
    if (!m_bModified) {
      m_bModified = true;
      change.And(CDocumentChange::kModifiedMark);
    }
  }
  m_pEdits->Tell(std::move(change));
}

void CPlorvaneDoc::AddListener(CDocumentListener* listener) { m_pEdits->AddListener(listener); }

void CPlorvaneDoc::RemoveListener(CDocumentListener* listener) { m_pEdits->RemoveListener(listener); }

void CPlorvaneDoc::SetModifiedFlag(bool modified) {
  if (m_bModified == modified) return;
  m_bModified = modified;
  Announce(CDocumentChange::ModifiedMark());
}

void CPlorvaneDoc::SetSequenceIndex(int index) {
  if (m_nSequenceIndex == index) return;
  m_nSequenceIndex = index;
  Announce(CDocumentChange::SelectedSequence());
}

void CPlorvaneDoc::ShowSequence(int index) {
  // Alone (a click), nothing was written that the view's player has not
  // heard of, so it replays from the states it kept; inside another edit
  // the records may have changed unannounced, and it evaluates afresh.
  const CDocumentChange written = m_pEdits->IsOpen() ? CDocumentChange::AllRecords() : CDocumentChange();
  CDocumentEdit edit = OpenEdit();
  SetSequenceIndex(index);
  ShowColumnEnd(SelectedColumn(), written);
}

int CPlorvaneDoc::SelectedColumn() const {
  return m_nSequenceIndex < 0 ? CSequenceColumns::kInitialColumn
                              : m_nSequenceIndex + CSequenceColumns::kFirstSequenceColumn;
}

bool CPlorvaneDoc::CarryForward(CDocumentEdit& edit, const std::vector<CQor3DObject*>& objects,
                                int fromSequence, unsigned carried) {
  if (!m_pCurrentAnimation) return false;
  CQor3DAnimation::Carried what;
  // The Propagate switches are read here, for every editor.
  what.positions = (carried & kCarryPositions) != 0 && m_bPropagatePositionsOn;
  what.rotations = (carried & kCarryRotations) != 0 && m_bPropagateRotationsOn;
  what.anglesAsTurns = (carried & kCarryAnglesAsTurns) != 0;
  const bool written = m_pCurrentAnimation->CarryForward(
      objects, fromSequence, what, [&edit](CQor3DAnimationSimulStep* step) { edit.Keep(step); });
  if (written) edit.Add(CDocumentChange::Records(objects, fromSequence));
  return written;
}

void CPlorvaneDoc::KeepObjectsInEdit() {
  CQor3DObjectList* list = m_pScene->GetObjectList();
  if (m_pEdits->Kept().KeepsState(list, CEditedRecords::kObjectList)) return;
  auto kept = std::make_shared<const std::vector<CQor3DObject*>>(list->Objects());
  const size_t records = CountRecords();
  const int counter = m_nObjectCounter;
  CEditedRecords::KeptState state;
  state.changed = [this, list, kept, records] {
    return m_pScene->GetObjectList() != list || list->Objects() != *kept || CountRecords() != records;
  };
  state.putBack = [this, list, kept, counter] {
    if (m_pScene->GetObjectList() != list) return;
    TakeBackObjects(*kept);
    m_nObjectCounter = counter;
  };
  m_pEdits->Kept().KeepState(list, CEditedRecords::kObjectList, std::move(state));
}

void CPlorvaneDoc::TakeBackObjects(const std::vector<CQor3DObject*>& kept) {
  const std::unordered_set<const CQor3DObject*> stay(kept.begin(), kept.end());
  std::vector<CQor3DObject*> came;
  size_t stayed = 0;
  for (CQor3DObject* object : m_pScene->GetObjectList()->Objects()) {
    if (stay.count(object) == 0)
      came.push_back(object);
    else
      ++stayed;
  }
  // An object the edit deleted for good (a replace, a delete) cannot come
  // back: the objects that came in its place stay, so that nothing is lost,
  // and the document stays marked.
  if (came.empty() || stayed != kept.size()) return;
  MakeViewCurrent();
  for (CQor3DObject* object : came) {
    RemoveFromAnimations(object);
    if (m_pScene->GetViewFromObject() == object) m_pScene->SetViewFromObject(nullptr);
    m_pScene->DeleteObject(object);
  }
  ++m_nRecordEdits;
  m_pEdits->Note(CDocumentChange().ObjectsRemoved(static_cast<int>(came.size())));
}

std::vector<BYTE> CPlorvaneDoc::LookOf(CQor3DObject* object) const {
  // A nested animation writes its own document, which its look does not
  // change.
  if (CQor3DTypeCode::IsNestedAnimation(object->GetTypeCode())) return {};
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  object->Save(m_pScene->GetFileVersion(), ar, m_pScene);
  ar.Close();
  return file.GetData();
}

void CPlorvaneDoc::KeepLookInEdit(CQor3DObject* object) {
  if (!object || m_pEdits->Kept().KeepsState(object, CEditedRecords::kLook) || !m_pEdits->IsOpen()) return;
  auto kept = std::make_shared<const std::vector<BYTE>>(LookOf(object));
  CEditedRecords::KeptState state;
  state.changed = [this, object, kept] { return LookOf(object) != *kept; };
  // A look is compiled into the object's lists: it is not put back, and a
  // dropped edit that changed one leaves the document marked.
  state.putBack = [] {};
  m_pEdits->Kept().KeepState(object, CEditedRecords::kLook, std::move(state));
}

void CPlorvaneDoc::KeepPlaceInEdit(CQor3DObject* object) {
  if (!object || m_pEdits->Kept().KeepsState(object, CEditedRecords::kPlace) || !m_pEdits->IsOpen()) return;
  const double kept[3] = {object->GetPositionX(), object->GetSettablePositionY(), object->GetPositionZ()};
  CEditedRecords::KeptState state;
  state.changed = [object, kept] {
    const double now[3] = {object->GetPositionX(), object->GetSettablePositionY(), object->GetPositionZ()};
    return !SameBits(now, kept, 3);
  };
  state.putBack = [object, kept] {
    object->SetPositionX(kept[0]);
    object->SetPositionY(kept[1]);
    object->SetPositionZ(kept[2]);
  };
  m_pEdits->Kept().KeepState(object, CEditedRecords::kPlace, std::move(state));
}

void CPlorvaneDoc::KeepPicturesInEdit() {
  CSceneTextureTable& textures = m_pScene->Textures();
  if (m_pEdits->Kept().KeepsState(&textures, CEditedRecords::kPictures) || !m_pEdits->IsOpen()) return;
  auto mark = std::make_shared<const CSceneTextureTable::Mark>(textures.MarkState());
  CEditedRecords::KeptState state;
  state.changed = [&textures, mark] {
    const CSceneTextureTable::Mark now = textures.MarkState();
    return now.ids != mark->ids || now.names.size() != mark->names.size() ||
           now.paths.size() != mark->paths.size();
  };
  state.putBack = [this, &textures, mark] {
    MakeViewCurrent();
    textures.TakeBack(*mark);
  };
  m_pEdits->Kept().KeepState(&textures, CEditedRecords::kPictures, std::move(state));
}

void CPlorvaneDoc::KeepAnimationNameInEdit(CQor3DAnimation* animation) {
  if (!animation || m_pEdits->Kept().KeepsState(animation, CEditedRecords::kAnimationName) ||
      !m_pEdits->IsOpen())
    return;
  const std::string name = animation->GetName().str();
  CEditedRecords::KeptState state;
  state.changed = [animation, name] { return animation->GetName().str() != name; };
  state.putBack = [animation, name] { animation->SetName(CString(name)); };
  m_pEdits->Kept().KeepState(animation, CEditedRecords::kAnimationName, std::move(state));
}

// ---- The edit handle ----

CDocumentEdit::CDocumentEdit(CPlorvaneDoc* doc) : m_pDoc(doc), m_nUncaught(std::uncaught_exceptions()) {}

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

void CDocumentEdit::KeepObjects() { m_pDoc->KeepObjectsInEdit(); }

void CDocumentEdit::KeepLook(CQor3DObject* object) { m_pDoc->KeepLookInEdit(object); }

void CDocumentEdit::KeepPlace(CQor3DObject* object) { m_pDoc->KeepPlaceInEdit(object); }

void CDocumentEdit::KeepPictures() { m_pDoc->KeepPicturesInEdit(); }

void CDocumentEdit::KeepAnimationName(CQor3DAnimation* animation) {
  m_pDoc->KeepAnimationNameInEdit(animation);
}

CQor3DAnimationInitialSpot* CDocumentEdit::Spot(CQor3DObject* object) {
  CQor3DAnimationInitialSpot* spot = m_pDoc->SpotToWrite(object);
  Keep(spot);
  return spot;
}

CQor3DAnimationSimulStep* CDocumentEdit::Step(int sequence, CQor3DObject* object) {
  CQor3DAnimationSimulStep* step = m_pDoc->StepToWrite(sequence, object);
  Keep(step);
  return step;
}

CDocumentEdit::Target CDocumentEdit::TargetOf(CQor3DObject* object) {
  const CPlorvaneDoc::WriteTarget found = m_pDoc->TargetToWrite(object);
  Keep(found.spot);
  Keep(found.step);
  return {found.spot, found.step};
}

void CDocumentEdit::Keep(CQor3DAnimationInitialSpot* spot) { m_pDoc->m_pEdits->Kept().Keep(spot); }

void CDocumentEdit::Keep(CQor3DAnimationSimulStep* step) { m_pDoc->m_pEdits->Kept().Keep(step); }

void CDocumentEdit::KeepName(CQor3DObject* object) { m_pDoc->m_pEdits->Kept().KeepName(object); }

void CDocumentEdit::KeepRecords(const std::vector<CQor3DObject*>& objects, int first, int last) {
  CQor3DAnimation* animation = m_pDoc->GetCurrentAnimation();
  if (!animation || objects.empty()) return;
  CEditedRecords& kept = m_pDoc->m_pEdits->Kept();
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

void CDocumentEdit::KeepSequences() { m_pDoc->m_pEdits->Kept().KeepSequences(m_pDoc->GetCurrentAnimation()); }

void CDocumentEdit::SequenceInserted(int sequence) {
  m_pDoc->m_pEdits->Kept().SequenceInserted(m_pDoc->GetCurrentAnimation(), sequence);
  m_pDoc->m_pEdits->Note(CDocumentChange().SequenceInserted(sequence));
}

void CDocumentEdit::SequenceRemoved(int sequence, CQor3DAnimationSequence* removed) {
  m_pDoc->m_pEdits->Kept().SequenceRemoved(m_pDoc->GetCurrentAnimation(), sequence, removed);
  m_pDoc->m_pEdits->Note(CDocumentChange().SequenceRemoved(sequence));
}

void CDocumentEdit::SequencesSwapped(int first, int second) {
  m_pDoc->m_pEdits->Kept().SequencesSwapped(m_pDoc->GetCurrentAnimation(), first, second);
  m_pDoc->m_pEdits->Note(CDocumentChange().SequencesSwapped(first, second));
}

void CDocumentEdit::KeepAnimations() {
  m_pDoc->m_pEdits->Kept().KeepAnimations(m_pDoc->m_arrAnimations, m_pDoc->m_pCurrentAnimation);
}

void CDocumentEdit::AnimationRemoved(CQor3DAnimation* animation) {
  m_pDoc->m_pEdits->Kept().AnimationRemoved(animation);
}

void CDocumentEdit::Forget(const CQor3DObject* object) { m_pDoc->m_pEdits->Kept().Forget(object); }

void CDocumentEdit::Replace(const CQor3DObject* old, CQor3DObject* replacement) {
  m_pDoc->m_pEdits->Kept().Replace(old, replacement);
}

void CDocumentEdit::Add(const CDocumentChange& change) {
  // After the close it is a change of its own.
  if (m_bOpen)
    m_pDoc->m_pEdits->Add(change);
  else
    m_pDoc->Announce(change);
}

void CDocumentEdit::ShownBy(const CDocumentListener* listener) { m_pDoc->m_pEdits->ShownBy(listener); }

bool CDocumentEdit::Stored() const { return m_pDoc->m_pEdits->Stored(); }

bool CDocumentEdit::Close() {
  if (!m_bOpen) return false;
  m_bOpen = false;
  return m_pDoc->CloseEdit();
}

void CDocumentEdit::Cancel() {
  if (!m_bOpen) return;
  m_bOpen = false;
  m_pDoc->CancelEdit();
}
