/*
 * Holds a sequence's steps as a list of owned pointers and edits it: steps are looked up by
 * object, added to keep an object where it stands, given another object or taken out, and the list
 * is written to and read from an archive. Each sequence takes its serial from a process-wide
 * atomic counter when constructed, so a new sequence at a freed one's address is still told apart.
 * Null entries may stand in the list, as InsertStepAt past the end makes them, and every loop over
 * it passes them by.
 */
#include "CQor3DAnimationSequence.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "CArchive.h"
#include "CInvalidArgException.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DObjectHost.h"

namespace {
// Serials start at 1: 0 stands for no sequence.
std::atomic<std::uint64_t> g_lastSerial{0};
}  // namespace

// The pre-increment makes the first serial 1, and as the counter is atomic, two sequences
// constructed on different threads never share one.
CQor3DAnimationSequence::CQor3DAnimationSequence(CQor3DObjectHost* owner, double length)
    : m_owner(owner), m_length(length), m_serial(++g_lastSerial) {}

CQor3DAnimationSequence::~CQor3DAnimationSequence() { DeleteSteps(); }

CQor3DAnimationSequence* CQor3DAnimationSequence::Create(CQor3DObjectHost* scene, double length) {
  if (scene) return scene->CreateSequence(length);
  CQor3DAnimationSequence* sequence = new CQor3DAnimationSequence(nullptr, 1.0);
  sequence->Clear();
  sequence->SetLength(length);
  return sequence;
}

CQor3DAnimationSimulStep* CQor3DAnimationSequence::GetStepAt(int index) const {
  if (index < 0 || index >= GetStepCount()) throw CInvalidArgException();
  return m_steps[index];
}

void CQor3DAnimationSequence::InsertStepAt(int index, CQor3DAnimationSimulStep* step) {
  if (index < 0) throw CInvalidArgException();
  // With two steps, InsertStepAt(5, s) first grows the list to five with null entries at 2 to 4,
  // then inserts s at 5, leaving six; an index equal to the count simply appends.
  if (index > GetStepCount()) m_steps.resize(index, nullptr);
  m_steps.insert(m_steps.begin() + index, step);
}

void CQor3DAnimationSequence::AddStepForObject(CQor3DObject* object) {
  if (!object) return;
  const double target[3] = {object->GetPositionX(), object->GetPositionY(), object->GetPositionZ()};
  AddStepForObject(object, target, object->GetMatrix());
}

void CQor3DAnimationSequence::AddStepForObject(CQor3DObject* object, const double* target,
                                               const double* matrix) {
  if (!object) return;
  // An object outside any scene still gets its step, from this sequence's
  // own scene when it has one.
  CQor3DObjectHost* scene = object->GetScene();
  // The step's owner is the object's scene or, for an object without one, this sequence's owner,
  // which may itself be null.
  CQor3DAnimationSimulStep* step = CQor3DAnimationSimulStep::Create(scene ? scene : m_owner);
  step->Set(object, true, CQor3DAnimationSimulStep::kMove, target[0], target[1], target[2], 0.0, 0.0, 0.0);
  step->SetMatrix(matrix);
  m_steps.push_back(step);
  // Done after the step is made: the sequence takes as owner the scene of the last object added
  // that has one.
  if (scene) m_owner = scene;
}

void CQor3DAnimationSequence::AddStepsForObjects(const std::vector<CQor3DObject*>& objects) {
  m_steps.reserve(m_steps.size() + objects.size());
  for (CQor3DObject* object : objects) AddStepForObject(object);
}

bool CQor3DAnimationSequence::HasStepFor(const CQor3DObject* object) const {
  // Unlike FindStep, a step that names the object only as its replacement does not count.
  for (const CQor3DAnimationSimulStep* step : m_steps)
    if (step && step->m_object == object) return true;
  return false;
}

CQor3DAnimationSimulStep* CQor3DAnimationSequence::FindStep(const CQor3DObject* object) const {
  if (!object) return nullptr;
  for (CQor3DAnimationSimulStep* step : m_steps)
    if (step && step->RefersTo(object)) return step;
  return nullptr;
}

std::unordered_map<const CQor3DObject*, CQor3DAnimationSimulStep*> CQor3DAnimationSequence::IndexSteps()
    const {
  std::unordered_map<const CQor3DObject*, CQor3DAnimationSimulStep*> index;
  index.reserve(m_steps.size());
  // The first step that names an object, by its object or its replacement,
  // is the one that stays in the index.
  for (CQor3DAnimationSimulStep* step : m_steps) {
    if (!step) continue;
    if (step->m_object) index.emplace(step->m_object, step);
    if (step->GetReplacement()) index.emplace(step->GetReplacement(), step);
  }
  return index;
}

void CQor3DAnimationSequence::ReplaceObject(CQor3DObject* a, CQor3DObject* b) {
  if (!a) return;
  for (CQor3DAnimationSimulStep* step : m_steps) {
    // Every matching step is set, not only the first; Set is given the step's own values back, so
    // only the object changes and the replacement is cleared, while matrix, repeat and nesting
    // stay.
    if (step && step->m_object == a)
      step->Set(b, step->m_visible, step->m_kind, step->m_x, step->m_y, step->m_z, step->m_rotX, step->m_rotY,
                step->m_rotZ);
  }
}

void CQor3DAnimationSequence::RemoveObject(const CQor3DObject* object) {
  // TakeStep returns null when the object has no step, and deleting null does nothing.
  int at = -1;
  delete TakeStep(object, at);
}

CQor3DAnimationSimulStep* CQor3DAnimationSequence::TakeStep(const CQor3DObject* object, int& at) {
  at = -1;
  if (!object) return nullptr;
  for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
    if (*it && (*it)->m_object == object) {
      CQor3DAnimationSimulStep* step = *it;
      at = static_cast<int>(it - m_steps.begin());
      m_steps.erase(it);
      return step;
    }
  }
  return nullptr;
}

void CQor3DAnimationSequence::Clear() {
  m_length = 1.0;
  DeleteSteps();
}

void CQor3DAnimationSequence::Reset() {
  m_length = 0.1;
  DeleteSteps();
}

void CQor3DAnimationSequence::DeleteSteps() {
  for (CQor3DAnimationSimulStep* step : m_steps) delete step;
  m_steps.clear();
}

void CQor3DAnimationSequence::Save(int version, CArchive& ar, CQor3DAnimation* animation,
                                   const CQor3DObjectList& objects) {
  ar << m_length;
  // Null entries are not written, so the count is of the steps actually saved and Load reads
  // exactly that many records.
  int count = 0;
  for (const CQor3DAnimationSimulStep* step : m_steps)
    if (step) ++count;
  ar << count;
  for (CQor3DAnimationSimulStep* step : m_steps)
    if (step) step->Save(version, ar, animation, objects);
}

void CQor3DAnimationSequence::Load(int version, CArchive& ar, CQor3DAnimation* animation,
                                   const CQor3DObjectList& objects) {
  // Versions before 5 hold no sequence record, so nothing is read and the sequence stays as it is.
  if (version < 5) return;
  ar >> m_length;
  int count = 0;
  ar >> count;
  // Room for the steps the record announces, no more than the rest of the
  // data can hold: the count comes from the file, and data that ends early
  // must not cost a huge list first.
  if (count > 0) {
    // For example, a count of a million with bytes left for only ten of the smallest records
    // reserves room for ten.
    const ULONGLONG most = ar.GetBytesLeft() / CQor3DAnimationSimulStep::kSmallestRecordBytes;
    m_steps.reserve(m_steps.size() +
                    static_cast<size_t>(std::min<ULONGLONG>(static_cast<ULONGLONG>(count), most)));
  }
  for (int i = 0; i < count; ++i) {
    // Owned by the unique_ptr until kept, so a step whose Load returns false, as for an object
    // index of -1, or throws, is deleted instead of appended.
    std::unique_ptr<CQor3DAnimationSimulStep> step(CQor3DAnimationSimulStep::Create(m_owner));
    if (step->Load(version, ar, animation, objects)) m_steps.push_back(step.release());
  }
}
