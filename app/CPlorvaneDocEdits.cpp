// The document's side of the one path every change takes: it opens the
// edits (CDocumentEdit), answers what they ask of it (CEditedDocument) and
// publishes what they changed, the modified mark with the change that set
// it. Carrying an edit into the later
// sequences, by the Propagate switches, is done here for every editor.

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "CDocumentEdit.h"
#include "CDocumentEdits.h"
#include "CDocumentListener.h"
#include "CDocumentView.h"
#include "CEditedRecords.h"
#include "CKeptObjects.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CMemFile.h"
#include "CArchive.h"
#include "CQor3DTypeCode.h"
#include "CRecordedCommands.h"
#include "SameBits.h"
#include "CScene.h"
#include "CommandIds.h"
#include "CTextCodec.h"
#include "CDocumentFrame.h"
#include "CSequenceColumns.h"

CDocumentEdit CPlorvaneDoc::OpenEdit() { return CDocumentEdit::Open(*m_pEdits, *this); }

CQor3DAnimation* CPlorvaneDoc::EditedAnimation() const { return m_pCurrentAnimation; }

int CPlorvaneDoc::EditedSequence() const { return m_nSequenceIndex; }

const CQor3DAnimationArray& CPlorvaneDoc::EditedAnimations() const { return m_arrAnimations; }

void CPlorvaneDoc::RecordsPutBack(bool records, bool sequences) {
  // The view's player kept states of what the edit wrote: it plays anew.
  if (records) ++m_nRecordEdits;
  if (!sequences) return;
  // The selection stays on a sequence that is there.
  const int count = m_pCurrentAnimation ? m_pCurrentAnimation->GetSequenceCount() : 0;
  if (m_nSequenceIndex > count - 1) SetSequenceIndex(count - 1);
}

void CPlorvaneDoc::AnimationsPutBack(const std::vector<CQor3DAnimation*>& list, CQor3DAnimation* current,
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

void CPlorvaneDoc::KeepObjects(CEditedRecords& edited) {
  CQor3DObjectList* list = m_pScene->GetObjectList();
  if (edited.KeepsState(list, CEditedRecords::kObjectList)) return;
  CKeptObjects::Hooks hooks;
  hooks.makeCurrent = [this] { MakeViewCurrent(); };
  hooks.removeRecords = [this](CQor3DObject* object) { RemoveFromAnimations(object); };
  auto kept = std::make_shared<CKeptObjects>(*m_pScene, m_arrAnimations, std::move(hooks));
  m_pKeptObjects = kept;
  const size_t records = CountRecords();
  const int counter = m_nObjectCounter;
  CEditedRecords::KeptState state;
  state.changed = [this, list, kept, records] {
    return m_pScene->GetObjectList() != list || kept->Changed() || CountRecords() != records;
  };
  state.putBack = [this, list, kept, counter] {
    if (m_pScene->GetObjectList() != list || !kept->PutBack()) return;
    m_nObjectCounter = counter;
    ++m_nRecordEdits;
    m_pEdits->Note(CDocumentChange::Objects());
  };
  // Records of the objects it holds are back in the animations only with
  // what a drop inside it brought back.
  const unsigned dropped = edited.GetDropped();
  state.release = [this, kept, dropped] { kept->Release(m_pEdits->Kept().GetDropped() != dropped); };
  edited.KeepState(list, CEditedRecords::kObjectList, std::move(state));
}

CKeptObjects* CPlorvaneDoc::KeptObjects() const {
  if (!m_pEdits->IsOpen()) return nullptr;
  CKeptObjects* kept = m_pKeptObjects.lock().get();
  return kept && !kept->IsReleased() ? kept : nullptr;
}

void CPlorvaneDoc::LetGoOfKeptObjects() {
  if (const std::shared_ptr<CKeptObjects> kept = m_pKeptObjects.lock()) kept->Release();
  m_pKeptObjects.reset();
}

void CPlorvaneDoc::TakeAway(CQor3DObject* object) {
  if (!object) return;
  // An open edit holds it, to put it back if it is dropped.
  if (CKeptObjects* kept = KeptObjects()) {
    kept->TakeRecords(object);
    m_pScene->TakeOutObject(object);
    kept->Hold(object);
    return;
  }
  RemoveFromAnimations(object);
  m_pScene->DeleteObject(object);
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

namespace {
// What the look commands change of an object and of each of its parts,
// which take the colour and textures given to the whole: the colour, the
// four textures, and the commands it records (a model's colours and
// normals).
struct Look {
  CQor3DObject* object;
  double colour[3];
  int textures[4];
  CRecordedCommands commands;
};

// The looks of the object and its parts, each before its own parts.
void ReadLooks(CQor3DObject* object, std::vector<Look>& looks) {
  looks.push_back({object,
                   {object->GetColorR(), object->GetColorG(), object->GetColorB()},
                   {object->GetTextureId(), object->GetTopTextureId(), object->GetBottomTextureId(),
                    object->GetSideTextureId()},
                   CRecordedCommands(*object)});
  if (CQor3DObjectList* parts = object->GetChildren())
    parts->ForEach([&looks](CQor3DObject* part) { ReadLooks(part, looks); });
}

// Gives each object what was kept of its look. A whole hands its colour and
// textures down to its parts, so each part is given its own after the
// whole.
void WriteLooks(const std::vector<Look>& looks) {
  for (const Look& kept : looks) {
    CQor3DObject* object = kept.object;
    const double colour[3] = {object->GetColorR(), object->GetColorG(), object->GetColorB()};
    if (!SameBits(colour, kept.colour, 3)) object->SetColor(kept.colour[0], kept.colour[1], kept.colour[2]);
    const int textures[4] = {object->GetTextureId(), object->GetTopTextureId(), object->GetBottomTextureId(),
                             object->GetSideTextureId()};
    if (!std::equal(textures, textures + 4, kept.textures)) {
      object->SetTextureId(kept.textures[0]);
      object->SetTopTextureId(kept.textures[1]);
      object->SetBottomTextureId(kept.textures[2]);
      object->SetSideTextureId(kept.textures[3]);
    }
    // What cannot be written back leaves the look changed, and the
    // document marked.
    kept.commands.PutBack(*object);
  }
}
}  // namespace

void CPlorvaneDoc::KeepLook(CEditedRecords& edited, CQor3DObject* object) {
  if (edited.KeepsState(object, CEditedRecords::kLook)) return;
  auto kept = std::make_shared<const std::vector<BYTE>>(LookOf(object));
  auto looks = std::make_shared<std::vector<Look>>();
  ReadLooks(object, *looks);
  CEditedRecords::KeptState state;
  state.changed = [this, object, kept] { return LookOf(object) != *kept; };
  state.putBack = [this, looks] {
    // A look is compiled into the object's lists, in the view's context.
    MakeViewCurrent();
    WriteLooks(*looks);
  };
  edited.KeepState(object, CEditedRecords::kLook, std::move(state));
}

void CPlorvaneDoc::KeepPictures(CEditedRecords& edited) {
  CSceneTextureTable& textures = m_pScene->Textures();
  if (edited.KeepsState(&textures, CEditedRecords::kPictures)) return;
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
  edited.KeepState(&textures, CEditedRecords::kPictures, std::move(state));
}
