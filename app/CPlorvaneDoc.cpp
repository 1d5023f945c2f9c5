#include "CPlorvaneDoc.h"
#include "CDocumentEdit.h"
#include "CKeptObjects.h"

#include "CDocumentEdits.h"
#include "CSequenceEditing.h"

#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <new>

#include "CException.h"
#include "CDocumentFrame.h"
#include "CDocumentListener.h"
#include "CDocumentView.h"
#include "CEditedRecords.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "MessageBox.h"
#include "StoreIfChanged.h"

namespace {
// The scene keeps its temporary files in the program's private temporary
// folder; the document hands it the folder name it always used.
const char* const kTempFolder = "C:\\Temp\\";
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

CString FailureText(const char* what, const CString& path, const std::exception& why) {
  CString text(what);
  text += path;
  text += ": ";
  // The library's own text for a failed allocation says nothing to a person.
  text += dynamic_cast<const std::bad_alloc*>(&why) ? "there is not enough memory." : why.what();
  return text;
}

// Writes the object's settable position into the step; true when that
// changed the step.
bool StorePosition(CQor3DAnimationSimulStep& step, CQor3DObject& object) {
  const double x = object.GetPositionX(), y = object.GetSettablePositionY(), z = object.GetPositionZ();
  if (step.GetX() == x && step.GetY() == y && step.GetZ() == z) return false;
  step.SetX(x).SetY(y).SetZ(z);
  return true;
}
}  // namespace

CPlorvaneDoc::CPlorvaneDoc()
    : m_pEdits(std::make_unique<CDocumentEdits>()),
      m_pSequenceEditing(std::make_unique<CSequenceEditing>(*this)) {
  m_pScene = new CScene(kTempFolder);
  m_nInteractionMode = 1;
  m_pScene->SetMouseMode1();
  m_nSequenceIndex = -1;
  ResetPasteBuffer();
  BindAddCommands();
  BindSelectedObjectCommands();
  BindSnapCommands();
  BindModelCommands();
  BindInitialAnimationCommand();
  BindUpdateRules();
  BindAnimationCommands();
  AddSequenceCommands();
}

CPlorvaneDoc::~CPlorvaneDoc() {
  if (CDocumentView* view = GetView()) view->MakeCurrent();
  LetGoOfKeptObjects();
  DeleteAnimations();
  delete m_pScene;
}

CDocumentView* CPlorvaneDoc::GetView() const { return m_pFrame ? m_pFrame->GetDocumentView() : nullptr; }

wxWindow* CPlorvaneDoc::DialogParent() const { return m_pFrame ? m_pFrame->GetDialogParent() : nullptr; }

CQor3DAnimation* CPlorvaneDoc::GetAnimationAt(int index) const {
  return index >= 0 && index < m_arrAnimations.GetSize() ? m_arrAnimations.GetAt(index) : nullptr;
}

void CPlorvaneDoc::AddAnimation(CQor3DAnimation* animation) {
  if (animation) m_arrAnimations.Add(animation);
}

void CPlorvaneDoc::SetCurrentAnimation(CQor3DAnimation* animation) {
  if (animation) {
    bool listed = false;
    for (int i = 0; i < m_arrAnimations.GetSize() && !listed; ++i)
      listed = m_arrAnimations.GetAt(i) == animation;
    if (!listed) return;
  }
  if (m_pCurrentAnimation == animation) return;
  m_pCurrentAnimation = animation;
  Announce(CDocumentChange::CurrentAnimation());
}

const CQor3DAnimationInitialSpot* CPlorvaneDoc::FindSpot(const CQor3DObject* object) const {
  return SpotToWrite(object);
}

const CQor3DAnimationSimulStep* CPlorvaneDoc::FindStep(int sequence, const CQor3DObject* object) const {
  return StepToWrite(sequence, object);
}

CPlorvaneDoc::EditTarget CPlorvaneDoc::GetEditTarget(const CQor3DObject* object) const {
  const CQor3DRecordTarget target = TargetToWrite(object);
  return {target.spot, target.step};
}

CQor3DAnimationInitialSpot* CPlorvaneDoc::SpotToWrite(const CQor3DObject* object) const {
  return m_pCurrentAnimation && object ? m_pCurrentAnimation->FindSpot(object) : nullptr;
}

CQor3DAnimationSimulStep* CPlorvaneDoc::StepToWrite(int sequence, const CQor3DObject* object) const {
  return m_pCurrentAnimation ? m_pCurrentAnimation->FindStep(sequence, object) : nullptr;
}

CQor3DRecordTarget CPlorvaneDoc::TargetToWrite(const CQor3DObject* object) const {
  return m_pCurrentAnimation ? m_pCurrentAnimation->FindTarget(m_nSequenceIndex, object)
                             : CQor3DRecordTarget();
}

void CPlorvaneDoc::DeleteAnimations() {
  m_pCurrentAnimation = nullptr;
  m_pSequenceEditing->DropNextRoom();
  // A player must not outlive the animation it plays.
  ++m_nRecordEdits;
  for (int i = 0; i < m_arrAnimations.GetSize(); ++i) {
    CQor3DAnimation* animation = m_arrAnimations.GetAt(i);
    if (!animation) continue;
    m_pEdits->Kept().Forget(animation);
    animation->Clear();
    delete animation;
  }
  m_arrAnimations.RemoveAll();
}

void CPlorvaneDoc::ReplaceScene() {
  if (CDocumentView* view = GetView()) view->MakeCurrent();
  LetGoOfKeptObjects();
  delete m_pScene;
  m_pScene = new CScene(kTempFolder);
}

void CPlorvaneDoc::ResetPasteBuffer() {
  for (int i = 0; i < 3; ++i) m_dPastePosition[i] = m_dPasteSize[i] = m_dPasteRotation[i] = 0.0;
  for (int i = 0; i < 16; ++i) m_dPasteMatrix[i] = kIdentity[i];
}

void CPlorvaneDoc::UpdatePanes(CPlorvaneDoc* doc) {
  if (m_pFrame) m_pFrame->UpdatePanes(doc);
}

bool CPlorvaneDoc::OnNewDocument() {
  // The play of the document that goes stops with it.
  StopPlaying();
  DeleteAnimations();
  UpdatePanes(nullptr);
  if (m_pFrame) m_pFrame->SetAppTitle("Dromlet");
  // The first New at start-up comes before the view exists and keeps the
  // constructor's scene.
  if (CDocumentView* view = GetView()) {
    ReplaceScene();
    view->ResetScene();
  }
  CQor3DAnimation* animation = m_pScene->CreateAnimation();
  animation->SetName(kInitialAnimation);
  m_arrAnimations.Add(animation);
  m_pCurrentAnimation = animation;
  m_nSequenceIndex = -1;
  m_nObjectCounter = 1;
  ResetPasteBuffer();
  UpdatePanes(this);
  m_pCurrentAnimation->AddObjects(m_pScene->GetObjectList()->Objects());
  if (m_pFrame) m_pFrame->BlinkWindow();
  // One edit: everything anew, the objects at their initial positions, and
  // nothing to save.
  CDocumentEdit edit = OpenEdit();
  ShowColumnEnd(CSequenceColumns::kInitialColumn);
  SetModifiedFlag(false);
  Announce(CDocumentChange::Document());
  return true;
}

bool CPlorvaneDoc::OnOpenDocument(const CString& path) {
  wxBusyCursor wait;
  // The file is read into a scene of its own first, so that a file that
  // cannot be read leaves the document as it was: nothing is lost but the
  // attempt.
  CDocumentView* view = GetView();
  if (view) view->MakeCurrent();
  auto scene = std::make_unique<CScene>(kTempFolder);
  CTypedPtrArray<CPtrArray, CQor3DAnimation*> animations;
  CString failure;
  try {
    scene->ReadContent(path, &animations);
  } catch (const CException& e) {
    failure = e.DescribeFor("Cannot open", path);
  } catch (const std::exception& e) {
    failure = FailureText("Could not read ", path, e);
  }
  if (!failure.IsEmpty()) {
    scene.reset();  // while the view's context is still current
    AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }

  // The play of the document that goes stops with it.
  StopPlaying();
  DeleteAnimations();
  UpdatePanes(nullptr);
  LetGoOfKeptObjects();
  delete m_pScene;
  m_pScene = scene.release();
  m_arrAnimations.Append(animations);
  if (view) view->ResetScene();
  // Pictures that no temporary folder could take: the document opens
  // without them, and the user is told.
  if (!m_pScene->GetMissingPicturesNote().IsEmpty())
    AfxMessageBox(m_pScene->GetMissingPicturesNote(), MB_OK | MB_ICONINFORMATION);
  UpdatePanes(this);
  m_nObjectCounter = static_cast<int>(m_pScene->GetObjectList()->GetSize()) + 1;
  m_pCurrentAnimation = m_arrAnimations.GetSize() > 0 ? m_arrAnimations.GetAt(0) : nullptr;
  if (m_pFrame) m_pFrame->BlinkWindow();
  m_nSequenceIndex = -1;
  ResetPasteBuffer();
  m_pScene->ViewFront(0);
  CDocumentEdit edit = OpenEdit();
  ShowColumnEnd(CSequenceColumns::kInitialColumn);
  SetModifiedFlag(false);
  Announce(CDocumentChange::Document());
  return true;
}

bool CPlorvaneDoc::OnSaveDocument(const CString& path) {
  try {
    m_pScene->WriteContentToFile(path, &m_arrAnimations);
    SetModifiedFlag(false);
    return true;
  } catch (const CException& e) {
    AfxMessageBox(e.DescribeFor("Cannot save", path), MB_OK | MB_ICONEXCLAMATION);
  } catch (const std::exception& e) {
    AfxMessageBox(FailureText("Could not save ", path, e), MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}

size_t CPlorvaneDoc::CountRecords() const {
  size_t count = 0;
  for (int a = 0; a < m_arrAnimations.GetSize(); ++a) {
    const CQor3DAnimation* animation = m_arrAnimations.GetAt(a);
    if (!animation) continue;
    count += static_cast<size_t>(animation->GetSpotCount());
    for (int s = 0; s < animation->GetSequenceCount(); ++s)
      if (const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(s))
        count += static_cast<size_t>(sequence->GetStepCount());
  }
  return count;
}

bool CPlorvaneDoc::AddSceneObjectsToAnimations() {
  const size_t before = CountRecords();
  const std::vector<CQor3DObject*> objects = m_pScene->GetObjectList()->Objects();
  for (int a = 0; a < m_arrAnimations.GetSize(); ++a) m_arrAnimations.GetAt(a)->AddObjects(objects);
  return CountRecords() != before;
}

void CPlorvaneDoc::RegisterObjectsInAnimations() {
  CDocumentEdit edit = OpenEdit();
  edit.KeepObjects();
  if (AddSceneObjectsToAnimations()) edit.Add(CDocumentChange::Registered());
}

bool CPlorvaneDoc::RemoveFromAnimations(CQor3DObject* object) {
  // An open edit forgets what it kept of the records that go.
  m_pEdits->Kept().Forget(object);
  const size_t before = CountRecords();
  for (int a = 0; a < m_arrAnimations.GetSize(); ++a)
    if (CQor3DAnimation* animation = m_arrAnimations.GetAt(a)) animation->RemoveObject(object);
  return CountRecords() != before;
}

void CPlorvaneDoc::DeleteObjects(const std::vector<CQor3DObject*>& objects) {
  if (objects.empty()) return;
  CDocumentEdit edit = OpenEdit();
  edit.KeepObjects();
  // The objects' display lists belong to the view's context.
  MakeViewCurrent();
  for (CQor3DObject* object : objects) TakeAway(object);
  // The objects that stay keep their records: only the rows of the deleted
  // ones change.
  edit.Add(CDocumentChange().ObjectsRemoved(static_cast<int>(objects.size())));
}

CString CPlorvaneDoc::NextObjectName() {
  CQor3DObjectList* objects = m_pScene->GetObjectList();
  CString candidate;
  candidate.Format("New Object %1d", m_nObjectCounter + 1);
  for (double i = 0; i < objects->GetSize(); i += 1) {
    CQor3DObject* object = objects->GetAt(i);
    if (object && object->GetName() == candidate) {
      ++m_nObjectCounter;
      candidate.Format("New Object %1d", m_nObjectCounter + 1);
      i = -1;  // walk again from the start
    }
  }
  return candidate;
}

bool CPlorvaneDoc::IsRecordingRefused() const {
  CDocumentView* view = GetView();
  return !m_pCurrentAnimation || m_nSequenceIndex < -1 || (view && view->IsPlaying());
}

bool CPlorvaneDoc::RecordSelectionPositions(bool announce) {
  if (!m_pScene) return false;
  if (!m_pCurrentAnimation) {
    AfxMessageBox(
        "No Animation selected. Please select an animation sequence first, then select the object needed");
    return false;
  }
  if (m_nSequenceIndex < -1) {
    AfxMessageBox(
        "No Animation Step selected. Please select an animation sequence first, then select the object "
        "needed");
    return false;
  }
  CDocumentView* view = GetView();
  if (view && view->IsPlaying()) {
    AfxMessageBox(kPlayingRefusal);
    return false;
  }
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  std::vector<CQor3DObject*> changed;
  // Open before the writes (or joining the caller's), so that what they
  // write is kept and compared.
  CDocumentEdit edit = OpenEdit();
  for (int i = 0; i < selected.GetSize(); ++i)
    if (StoreObjectPosition(selected.GetAt(i))) changed.push_back(selected.GetAt(i));
  // One announcement for the whole selection.
  if (changed.empty()) return false;
  if (announce) edit.Add(CDocumentChange::Records(std::move(changed), m_nSequenceIndex));
  return true;
}

bool CPlorvaneDoc::RecordObjectPosition(CQor3DObject* object) {
  // The edit is open before the write, so that it keeps the record and its
  // close compares it.
  CDocumentEdit edit = OpenEdit();
  if (!StoreObjectPosition(object)) return false;
  edit.Add(CDocumentChange::Records({object}, m_nSequenceIndex));
  return true;
}

bool CPlorvaneDoc::StoreObjectPosition(CQor3DObject* object) {
  if (!m_pCurrentAnimation) return false;
  bool changed = false;
  if (m_nSequenceIndex == -1) {
    if (!object) {
      AfxMessageBox(
          "No object selected. Please select an animation sequence first, then select the object needed");
      return false;
    }
    CQor3DAnimationInitialSpot* spot = m_pCurrentAnimation->FindSpot(object);
    if (!spot) {
      AfxMessageBox("Critical error - No Initial step defined for the sequence");
      return false;
    }
    // An open edit compares and puts back what it kept.
    m_pEdits->Kept().Keep(spot);
    changed |= StoreIfChanged(spot->m_x, object->GetPositionX());
    changed |= StoreIfChanged(spot->m_y, object->GetSettablePositionY());
    changed |= StoreIfChanged(spot->m_z, object->GetPositionZ());
    changed |= StoreIfChanged(spot->m_sizeX, object->GetSizeX());
    changed |= StoreIfChanged(spot->m_sizeY, object->GetSizeY());
    changed |= StoreIfChanged(spot->m_sizeZ, object->GetSizeZ());
  } else {
    // A sequence index that names no sequence names no step to record into.
    CQor3DAnimationSimulStep* step = object ? StepToWrite(m_nSequenceIndex, object) : nullptr;
    CQor3DObject* own = step ? step->GetObject() : nullptr;
    if (!own) return false;
    m_pEdits->Kept().Keep(step);
    changed = StorePosition(*step, *own);
  }
  return changed;
}

bool CPlorvaneDoc::RecordMovedPosition(CQor3DObject* object) {
  if (!m_pCurrentAnimation || !object) return false;
  // Only a record that now holds something else is an edit: a click that
  // moved nothing leaves the document unmodified.
  CDocumentEdit edit = OpenEdit();
  bool changed = false;
  const CQor3DRecordTarget target = TargetToWrite(object);
  if (CQor3DAnimationInitialSpot* spot = target.spot) {
    edit.Keep(spot);
    changed |= StoreIfChanged(spot->m_x, object->GetPositionX());
    changed |= StoreIfChanged(spot->m_y, object->GetSettablePositionY());
    changed |= StoreIfChanged(spot->m_z, object->GetPositionZ());
    for (int i = 0; i < 16; ++i) changed |= StoreIfChanged(spot->m_matrix[i], object->GetMatrix()[i]);
  }
  // A step that turns about a pivot keeps its pivot; propagation still
  // writes every step from here on.
  CQor3DAnimationSimulStep* step = target.step;
  if (step && step->GetKind() == CQor3DAnimationSimulStep::kMove) {
    edit.Keep(step);
    changed |= StorePosition(*step, *object);
  }
  if (changed) Announce(CDocumentChange::Records({object}, m_nSequenceIndex));
  const bool carried =
      CarryForward(edit, {object}, m_nSequenceIndex < 0 ? 0 : m_nSequenceIndex, kCarryPositions);
  // The kept records are compared only when the carrying wrote any: called
  // once for each of many objects, the comparison would grow with them all.
  return changed || (carried && edit.Stored());
}

bool CPlorvaneDoc::RecordSize(CQor3DObject* object) {
  CQor3DAnimationInitialSpot* spot = object ? SpotToWrite(object) : nullptr;
  if (!spot) return false;
  CDocumentEdit edit = OpenEdit();
  edit.Keep(spot);
  bool changed = StoreIfChanged(spot->m_sizeX, object->GetSizeX());
  changed |= StoreIfChanged(spot->m_sizeY, object->GetSizeY());
  changed |= StoreIfChanged(spot->m_sizeZ, object->GetSizeZ());
  if (changed) Announce(CDocumentChange::Records({object}, -1));
  return changed;
}

void CPlorvaneDoc::SetPastePosition(double x, double y, double z) {
  m_dPastePosition[0] = x;
  m_dPastePosition[1] = y;
  m_dPastePosition[2] = z;
}

void CPlorvaneDoc::GetPastePosition(double& x, double& y, double& z) const {
  x = m_dPastePosition[0];
  y = m_dPastePosition[1];
  z = m_dPastePosition[2];
}

void CPlorvaneDoc::SetPasteSize(double x, double y, double z) {
  m_dPasteSize[0] = x;
  m_dPasteSize[1] = y;
  m_dPasteSize[2] = z;
}

void CPlorvaneDoc::GetPasteSize(double& x, double& y, double& z) const {
  x = m_dPasteSize[0];
  y = m_dPasteSize[1];
  z = m_dPasteSize[2];
}

void CPlorvaneDoc::SetPasteRotation(double x, double y, double z, const double* matrix) {
  m_dPasteRotation[0] = x;
  m_dPasteRotation[1] = y;
  m_dPasteRotation[2] = z;
  for (int i = 0; i < 16; ++i) m_dPasteMatrix[i] = matrix[i];
}

void CPlorvaneDoc::GetPasteRotation(double& x, double& y, double& z, double* matrix) const {
  x = m_dPasteRotation[0];
  y = m_dPasteRotation[1];
  z = m_dPasteRotation[2];
  for (int i = 0; i < 16; ++i) matrix[i] = m_dPasteMatrix[i];
}
