/*
 * Keeps an animation of 3D objects: initial spots giving each object's starting placement, then
 * sequences of steps that move, orbit or turn objects, each sequence lasting its length in time.
 * Evaluate rebuilds one moment by applying every spot, every earlier sequence in full and the
 * current one by its fraction, with variants that spread the steps over a worker pool.
 * Registering, replacing and removing objects keep spots and steps matched to the objects. Save
 * and Load write and read the name, the bounds, the spots and then the sequences, which the
 * animation owns.
 */
#include "CQor3DAnimation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "CArchive.h"
#include "CInvalidArgException.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DFirstRecordIndex.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CQor3DWhereObjectsWere.h"
#include "CVector3D.h"
#include "CWorkerPool.h"

namespace {

// Column-major identity, returned when no start orientation is recorded for an object.
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

template <typename T>
void CheckIndex(const std::vector<T*>& list, int index) {
  // A negative or past-the-end index throws CInvalidArgException before the list is touched.
  if (index < 0 || index >= static_cast<int>(list.size())) throw CInvalidArgException();
}

// The largest y of an object's box in its own frame.
double BoxTop(CQor3DObject* object) {
  CVector3D c[8];
  object->GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  double top = c[0].m_y;
  for (const CVector3D& corner : c) top = std::max(top, corner.m_y);
  return top;
}

void SetRotations(CQor3DObject& object, double x, double y, double z) {
  object.SetRotationX(static_cast<float>(x));
  object.SetRotationY(static_cast<float>(y));
  object.SetRotationZ(static_cast<float>(z));
}

// Turns the object's position about the step's pivot by the given share of
// the step's angles: X first, then Y, then Z.
void Orbit(CQor3DObject& object, const CQor3DAnimationSimulStep& step, double share) {
  // The pivot is moved to the origin, the point turned, and the pivot added back; the angles go to
  // RotateDegrees in Z, Y, X argument order, each scaled by the share, so a share of 0.5 turns
  // half of every angle.
  CVector3D v(object.GetPositionX(), object.GetPositionY(), object.GetPositionZ());
  v.Add(-step.m_x, -step.m_y, -step.m_z);
  v.RotateDegrees(share * step.m_rotZ, share * step.m_rotY, share * step.m_rotX);
  v.Add(step.m_x, step.m_y, step.m_z);
  object.SetPositionX(v.m_x);
  object.SetPositionY(v.m_y);
  object.SetPositionZ(v.m_z);
}

void ApplySpot(const CQor3DAnimationInitialSpot& spot, CQor3DObject& object) {
  // Evaluate reapplies the spots at every frame, so the object is reset before the spot's
  // placement goes on.
  object.ResetMatrices();
  object.SetPositionX(spot.m_x);
  object.SetPositionY(spot.m_y);
  object.SetPositionZ(spot.m_z);
  if (spot.m_isPlaceholder && spot.m_object) {
    // A placeholder's replacement takes the angles the placeholder shows now.
    CQor3DObject& placeholder = *spot.m_object;
    SetRotations(object, placeholder.GetRotationX(), placeholder.GetRotationY(), placeholder.GetRotationZ());
  } else {
    SetRotations(object, spot.m_rotX, spot.m_rotY, spot.m_rotZ);
  }
  if (spot.m_hasMatrix) object.SetMatrix(spot.m_matrix);
  // Sizes are set only when the spot has no replacement, so a replacing object keeps its own size.
  if (!spot.m_replacement) {
    object.SetSizeX(static_cast<float>(spot.m_sizeX));
    object.SetSizeY(static_cast<float>(spot.m_sizeY));
    object.SetSizeZ(static_cast<float>(spot.m_sizeZ));
  }
  object.SetVisible(spot.m_visible);
}

// A step of a sequence that lies wholly before the evaluated time.
void ApplyStepInFull(const CQor3DAnimationSimulStep& step, CQor3DObject& object) {
  object.SetVisible(step.m_visible);
  // kRotateAbout and kOrbit both carry the position round the pivot by the whole angles; only
  // kRotateAbout also sets the object's own angles and the step's matrix. Any other kind only sets
  // visibility.
  switch (step.m_kind) {
    case CQor3DAnimationSimulStep::kRotateAbout:
    case CQor3DAnimationSimulStep::kOrbit:
      Orbit(object, step, 1.0);
      if (step.m_kind == CQor3DAnimationSimulStep::kRotateAbout) {
        SetRotations(object, step.m_rotX, step.m_rotY, step.m_rotZ);
        object.SetMatrix(step.GetMatrix());
      }
      break;
    // A move in full lands exactly on the step's position; the matrix is set only when the step
    // has one.
    case CQor3DAnimationSimulStep::kMove:
      object.SetPositionX(step.m_x);
      object.SetPositionY(step.m_y);
      object.SetPositionZ(step.m_z);
      SetRotations(object, step.m_rotX, step.m_rotY, step.m_rotZ);
      if (step.m_hasMatrix) object.SetMatrix(step.GetMatrix());
      break;
    default:
      break;
  }
}

// Where each object's orientation stands when the current sequence begins:
// its step in the sequence before (found by object or replacement), or for
// the first sequence its first spot. An object with neither starts from the
// identity. Large animations look objects up in an index built on first
// use, so that a frame costs the same per object however many objects there
// are. Looked up for one object alone, the records are searched instead.
class StartMatrices {
 public:
  // kSearch makes Find walk the records on every call; kTableWhenLarge builds an index once the
  // records outnumber kLinearLimit.
  enum Lookup { kTableWhenLarge, kSearch };
  StartMatrices(const CQor3DAnimation& animation, int current, Lookup lookup = kTableWhenLarge)
      : m_animation(animation), m_current(current), m_lookup(lookup) {}

  // Builds the index a large animation looks objects up in now, so that
  // slices of one sequence can then ask at once, only reading it.
  void Prepare() {
    // With kSearch, Find never builds an index, so there is nothing to make ready.
    if (m_lookup == kSearch) return;
    if (m_current > 0) {
      const CQor3DAnimationSequence* previous = m_animation.m_sequences[m_current - 1];
      // The same count test Find uses decides, so afterwards Find never takes its building branch
      // and only reads the index.
      if (previous && previous->m_steps.size() > kLinearLimit) IndexSteps(*previous);
    } else if (m_animation.m_spots.size() > kLinearLimit) {
      IndexSpots();
    }
  }

  const double* Find(const CQor3DObject* object) {
    const bool search = m_lookup == kSearch;
    if (m_current > 0) {
      const CQor3DAnimationSequence* previous = m_animation.m_sequences[m_current - 1];
      // A null previous sequence gives the identity for every object.
      if (!previous) return kIdentity;
      if (search || previous->m_steps.size() <= kLinearLimit) {
        const CQor3DAnimationSimulStep* step = previous->FindStep(object);
        return step ? step->GetMatrix() : kIdentity;
      }
      IndexSteps(*previous);
      const CQor3DAnimationSimulStep* step = m_steps->Find(object);
      return step ? step->GetMatrix() : kIdentity;
    }
    // For the first sequence the spots are walked in list order, and the first spot whose
    // effective object matches gives the matrix.
    if (search || m_animation.m_spots.size() <= kLinearLimit) {
      for (const CQor3DAnimationInitialSpot* spot : m_animation.m_spots)
        if (spot && spot->GetEffectiveObject() == object) return spot->m_matrix;
      return kIdentity;
    }
    IndexSpots();
    const CQor3DAnimationInitialSpot* spot = m_spots->Find(object);
    return spot ? spot->m_matrix : kIdentity;
  }

 private:
  // Example: a previous sequence of 17 steps is indexed; one of 16 is walked for each lookup.
  static constexpr size_t kLinearLimit = 16;

  void IndexSteps(const CQor3DAnimationSequence& previous) {
    // Built once; later calls reuse it.
    if (!m_steps)
      m_steps =
          std::make_unique<CQor3DFirstRecordIndex<const CQor3DAnimationSimulStep>>(IndexStepsOf(previous));
  }
  void IndexSpots() {
    if (m_spots) return;
    m_spots = std::make_unique<CQor3DFirstRecordIndex<const CQor3DAnimationInitialSpot>>(
        m_animation.m_spots.size());
    // Spots are keyed by effective object, as the walk in Find compares them; spots without one
    // are left out.
    for (const CQor3DAnimationInitialSpot* spot : m_animation.m_spots)
      if (spot && spot->GetEffectiveObject()) m_spots->Put(spot->GetEffectiveObject(), spot);
  }

  const CQor3DAnimation& m_animation;
  const int m_current;
  const Lookup m_lookup;
  // Null until first needed, and freed with the helper when its evaluation ends.
  std::unique_ptr<CQor3DFirstRecordIndex<const CQor3DAnimationSimulStep>> m_steps;
  std::unique_ptr<CQor3DFirstRecordIndex<const CQor3DAnimationInitialSpot>> m_spots;
};

// A step of the sequence that holds the evaluated time, by its fraction.
void ApplyStepByFraction(const CQor3DAnimationSimulStep& step, CQor3DObject& object, double fraction,
                         StartMatrices& starts) {
  object.SetVisible(step.m_visible);
  switch (step.m_kind) {
    case CQor3DAnimationSimulStep::kRotateAbout:
    case CQor3DAnimationSimulStep::kOrbit:
      // The orbit turns the position the object holds now, which the spots and earlier sequences
      // have just set.
      Orbit(object, step, fraction);
      if (step.m_kind == CQor3DAnimationSimulStep::kRotateAbout)
        SetRotations(object, fraction * step.m_rotX, fraction * step.m_rotY, fraction * step.m_rotZ);
      break;
    case CQor3DAnimationSimulStep::kMove: {
      // Linear from the position held now: with x0 = 2, a target of 10 and fraction 0.25, x
      // becomes 2 + 8 * 0.25 = 4.
      const double x0 = object.GetPositionX();
      const double y0 = object.GetPositionY();
      const double z0 = object.GetPositionZ();
      object.SetPositionX(x0 + (step.m_x - x0) * fraction);
      object.SetPositionY(y0 + (step.m_y - y0) * fraction);
      object.SetPositionZ(z0 + (step.m_z - z0) * fraction);
      SetRotations(object, fraction * step.m_rotX, fraction * step.m_rotY, fraction * step.m_rotZ);
      if (step.m_hasMatrix) {
        // The orientation goes from the start matrix to the step's matrix: both become
        // quaternions, are slerped by the fraction and turned back into a matrix.
        double q0[4], q1[4], q[4], m[16];
        CQor3DAnimation::MatrixToQuaternion(starts.Find(&object), q0);
        CQor3DAnimation::MatrixToQuaternion(step.GetMatrix(), q1);
        CQor3DAnimation::Slerp(q0, q1, static_cast<float>(fraction), q);
        CQor3DAnimation::QuaternionToMatrix(q, m);
        object.SetMatrix(m);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// The owner is handed to every spot and sequence this animation creates.
CQor3DAnimation::CQor3DAnimation(CQor3DObjectHost* owner) : m_owner(owner) {}

// Spots and sequences are owned here; Clear deletes them.
CQor3DAnimation::~CQor3DAnimation() { Clear(); }

// Takes ownership; no check is made for an object that has a spot already.
void CQor3DAnimation::AddSpot(CQor3DAnimationInitialSpot* spot) { m_spots.push_back(spot); }

CQor3DAnimationInitialSpot* CQor3DAnimation::GetSpotAt(int index) const {
  CheckIndex(m_spots, index);
  return m_spots[index];
}

void CQor3DAnimation::AddSequence(CQor3DAnimationSequence* sequence) { m_sequences.push_back(sequence); }

// An index past the end first pads the list with null sequences: inserting at 5 into 3 sequences
// leaves nulls at 3 and 4 and puts the new one at 5.
void CQor3DAnimation::InsertSequenceAt(int index, CQor3DAnimationSequence* sequence) {
  if (index < 0) throw CInvalidArgException();
  if (index > GetSequenceCount()) m_sequences.resize(index, nullptr);
  m_sequences.insert(m_sequences.begin() + index, sequence);
}

// Removes without deleting; the caller takes over the sequence.
void CQor3DAnimation::RemoveSequenceAt(int index) {
  CheckIndex(m_sequences, index);
  m_sequences.erase(m_sequences.begin() + index);
}

CQor3DAnimationSequence* CQor3DAnimation::GetSequenceAt(int index) const {
  CheckIndex(m_sequences, index);
  return m_sequences[index];
}

// Both indexes are checked before anything changes, so a bad one leaves the order as it was.
void CQor3DAnimation::SwapSequences(int a, int b) {
  CheckIndex(m_sequences, a);
  CheckIndex(m_sequences, b);
  std::swap(m_sequences[a], m_sequences[b]);
}

// Sets each step's position and matrix to what CQor3DWhereObjectsWere finds for its object at this
// sequence; steps it finds nothing for keep their values. An out-of-range index or a null sequence
// does nothing.
void CQor3DAnimation::StartWhereObjectsWere(int index) {
  CQor3DAnimationSequence* sequence = index >= 0 && index < GetSequenceCount() ? m_sequences[index] : nullptr;
  if (!sequence) return;
  const CQor3DWhereObjectsWere where(m_spots, m_sequences, index);
  double target[3];
  const double* matrix = nullptr;
  for (CQor3DAnimationSimulStep* step : sequence->m_steps) {
    if (!step || !where.Find(step->GetObject(), target, matrix)) continue;
    step->SetX(target[0]).SetY(target[1]).SetZ(target[2]);
    step->SetMatrix(matrix);
  }
}

// Appends one step per object, placed as CQor3DWhereObjectsWere finds it, or a default step when
// it finds nothing.
void CQor3DAnimation::AddStepsWhereObjectsWere(int index, const std::vector<CQor3DObject*>& objects) {
  CQor3DAnimationSequence* sequence = index >= 0 && index < GetSequenceCount() ? m_sequences[index] : nullptr;
  if (!sequence) return;
  const CQor3DWhereObjectsWere where(m_spots, m_sequences, index);
  sequence->m_steps.reserve(sequence->m_steps.size() + objects.size());
  double target[3];
  const double* matrix = nullptr;
  for (CQor3DObject* object : objects) {
    if (where.Find(object, target, matrix))
      sequence->AddStepForObject(object, target, matrix);
    else
      sequence->AddStepForObject(object);
  }
}

// Writes each object's present position, rotation or both into its step in every sequence from
// fromSequence on, a negative start counting from 0. Returns true when any step was written, and
// false at once when neither part is carried.
bool CQor3DAnimation::CarryForward(const std::vector<CQor3DObject*>& objects, int fromSequence,
                                   const Carried& carried,
                                   const std::function<void(CQor3DAnimationSimulStep*)>& before) const {
  if (!carried.positions && !carried.rotations) return false;
  // A few objects are looked up where they are; many through an index of
  // each sequence, so that a large selection is carried in time linear in
  // the steps.
  const bool indexed = objects.size() > 16;
  bool written = false;
  for (int s = std::max(0, fromSequence); s < GetSequenceCount(); ++s) {
    const CQor3DAnimationSequence* sequence = m_sequences[static_cast<size_t>(s)];
    if (!sequence) continue;
    // Without indexing an empty map of the same type stands in and is never read.
    const auto steps = indexed ? sequence->IndexSteps() : decltype(sequence->IndexSteps())();
    for (CQor3DObject* object : objects) {
      if (!object) continue;
      CQor3DAnimationSimulStep* step = nullptr;
      if (!indexed) {
        step = sequence->FindStep(object);
      } else if (const auto found = steps.find(object); found != steps.end()) {
        step = found->second;
      }
      if (!step) continue;
      // before sees each step ahead of the write to it.
      if (before) before(step);
      if (carried.positions)
        step->SetX(object->GetPositionX()).SetY(object->GetSettablePositionY()).SetZ(object->GetPositionZ());
      if (carried.rotations) {
        // With anglesAsTurns the object's angles are copied; otherwise the step's angles are
        // zeroed. The matrix is copied in both cases.
        if (carried.anglesAsTurns)
          step->SetRotationX(object->GetRotationAngleX())
              .SetRotationY(object->GetRotationAngleY())
              .SetRotationZ(object->GetRotationAngleZ());
        else
          step->SetRotationX(0).SetRotationY(0).SetRotationZ(0);
        step->SetMatrix(object->GetMatrix());
      }
      written = true;
    }
  }
  return written;
}

// A single object takes the same deduplicating path as a list.
void CQor3DAnimation::AddObject(CQor3DObject* object) { AddObjects(std::vector<CQor3DObject*>{object}); }

namespace {
// Whether the first records of the list belong to the objects one for one,
// in their order: then every object has its record. That is how the lists
// stand after every registration, and it is found with one walk, without
// building a set.
template <typename Records, typename ObjectOf>
bool HoldsInOrder(const Records& records, const std::vector<CQor3DObject*>& objects, ObjectOf objectOf) {
  // Fewer records than objects cannot cover them; records after the objects' count are allowed.
  if (records.size() < objects.size()) return false;
  for (size_t i = 0; i < objects.size(); ++i)
    if (!records[i] || objectOf(*records[i]) != objects[i]) return false;
  return true;
}
}  // namespace

void CQor3DAnimation::AddObjects(const std::vector<CQor3DObject*>& objects) {
  // Of objects listed twice the first counts.
  std::vector<CQor3DObject*> unique;
  unique.reserve(objects.size());
  {
    std::unordered_set<const CQor3DObject*> seen;
    // Null objects are dropped here.
    for (CQor3DObject* object : objects)
      if (object && seen.insert(object).second) unique.push_back(object);
  }
  // Missing spots are looked for only when the spots do not already begin with these objects in
  // order. Example: with spots for A and B, objects A, B skip the work; objects B, A build the set
  // and add nothing.
  if (!HoldsInOrder(m_spots, unique, [](const CQor3DAnimationInitialSpot& spot) { return spot.m_object; })) {
    std::unordered_set<const CQor3DObject*> registered;
    for (const CQor3DAnimationInitialSpot* spot : m_spots)
      if (spot) registered.insert(spot->m_object);
    for (CQor3DObject* object : unique) {
      // Objects that have a spot, or were added earlier in this call, are skipped.
      if (!registered.insert(object).second) continue;
      CQor3DAnimationInitialSpot* spot = CQor3DAnimationInitialSpot::Create(m_owner);
      spot->m_object = object;
      // Matrix mode is off while the spot copies the object's placement and back on afterwards,
      // with the spot marked as carrying a matrix.
      object->SetMatrixMode(false);
      spot->TakePlacementOf(object);
      spot->m_hasMatrix = true;
      object->SetMatrixMode(true);
      m_spots.push_back(spot);
    }
  }
  // Each object's steps come after its spot, as AddObject makes them: the
  // spot's matrix mode switch is behind the object by then.
  for (CQor3DAnimationSequence* sequence : m_sequences) {
    if (!sequence) continue;
    std::vector<const CQor3DAnimationSimulStep*> steps;
    steps.reserve(static_cast<size_t>(sequence->GetStepCount()));
    // Gathered into a vector so HoldsInOrder can index the steps as it does the spots.
    for (int i = 0; i < sequence->GetStepCount(); ++i) steps.push_back(sequence->GetStepAt(i));
    if (HoldsInOrder(steps, unique, [](const CQor3DAnimationSimulStep& step) { return step.GetObject(); }))
      continue;
    std::unordered_set<const CQor3DObject*> stepped;
    for (const CQor3DAnimationSimulStep* step : steps)
      if (step) stepped.insert(step->GetObject());
    for (CQor3DObject* object : unique)
      if (stepped.insert(object).second) sequence->AddStepForObject(object);
  }
}

// Every spot whose object is a now refers to b, and each sequence is asked to replace a with b; b
// may be null, a null a does nothing.
void CQor3DAnimation::ReplaceObject(CQor3DObject* a, CQor3DObject* b) {
  if (!a) return;
  for (CQor3DAnimationInitialSpot* spot : m_spots)
    if (spot && spot->m_object == a) spot->m_object = b;
  for (CQor3DAnimationSequence* sequence : m_sequences)
    if (sequence) sequence->ReplaceObject(a, b);
}

// Detaches the object's spot and steps, then deletes them.
void CQor3DAnimation::RemoveObject(CQor3DObject* object) {
  TakenRecords taken = TakeObject(object);
  Delete(taken);
}

// Detaches without deleting: the object's first spot and, for each sequence, what TakeStep gives
// back, each with the position it held, so PutBack can restore them. The caller owns the result
// until PutBack or Delete.
CQor3DAnimation::TakenRecords CQor3DAnimation::TakeObject(const CQor3DObject* object) {
  TakenRecords taken;
  if (!object) return taken;
  for (auto it = m_spots.begin(); it != m_spots.end(); ++it) {
    if (*it && (*it)->m_object == object) {
      taken.spot = *it;
      taken.spotAt = static_cast<int>(it - m_spots.begin());
      m_spots.erase(it);
      break;
    }
  }
  for (CQor3DAnimationSequence* sequence : m_sequences) {
    if (!sequence) continue;
    int at = -1;
    if (CQor3DAnimationSimulStep* step = sequence->TakeStep(object, at))
      taken.steps.push_back({sequence, at, step});
  }
  return taken;
}

void CQor3DAnimation::PutBack(TakenRecords& taken) {
  if (taken.spot) {
    // Positions are clamped to the lists as they stand now: a spot taken at 7 from a list now 4
    // long goes back at 4, the end.
    const auto at = static_cast<size_t>(std::max(taken.spotAt, 0));
    m_spots.insert(m_spots.begin() + static_cast<std::ptrdiff_t>(std::min(at, m_spots.size())), taken.spot);
    taken.spot = nullptr;
  }
  for (TakenRecords::Step& step : taken.steps) {
    // A step whose sequence is no longer listed has nowhere to go and is deleted.
    const bool listed = std::find(m_sequences.begin(), m_sequences.end(), step.sequence) != m_sequences.end();
    if (listed)
      step.sequence->InsertStepAt(std::min(std::max(step.at, 0), step.sequence->GetStepCount()), step.step);
    else
      delete step.step;
  }
  taken.steps.clear();
}

// Frees what TakeObject detached and leaves the records empty.
void CQor3DAnimation::Delete(TakenRecords& taken) {
  delete taken.spot;
  taken.spot = nullptr;
  for (const TakenRecords::Step& step : taken.steps) delete step.step;
  taken.steps.clear();
}

CQor3DAnimationInitialSpot* CQor3DAnimation::FindSpot(const CQor3DObject* object) const {
  if (!object) return nullptr;
  for (CQor3DAnimationInitialSpot* spot : m_spots)
    if (spot && spot->m_object == object) return spot;
  return nullptr;
}

CQor3DAnimationSimulStep* CQor3DAnimation::FindStep(int sequence, const CQor3DObject* object) const {
  // Out-of-range sequences give null here instead of the throw GetSequenceAt would raise.
  if (!object || sequence < 0 || sequence >= GetSequenceCount()) return nullptr;
  const CQor3DAnimationSequence* found = GetSequenceAt(sequence);
  return found ? found->FindStep(object) : nullptr;
}

CQor3DRecordTarget CQor3DAnimation::FindTarget(int sequence, const CQor3DObject* object) const {
  CQor3DRecordTarget target;
  // A negative sequence means the initial spots: the target holds the object's spot; otherwise its
  // step in that sequence.
  if (sequence < 0)
    target.spot = FindSpot(object);
  else
    target.step = FindStep(sequence, object);
  return target;
}

std::unordered_map<const CQor3DObject*, CQor3DAnimationInitialSpot*> CQor3DAnimation::IndexSpots() const {
  std::unordered_map<const CQor3DObject*, CQor3DAnimationInitialSpot*> index;
  index.reserve(m_spots.size());
  for (CQor3DAnimationInitialSpot* spot : m_spots)
    if (spot && spot->m_object) index.emplace(spot->m_object, spot);
  return index;
}

void CQor3DAnimation::Clear() {
  // Bounds are zeroed, every sequence and spot is deleted and the name emptied.
  std::fill(std::begin(m_bounds), std::end(m_bounds), 0.0);
  for (CQor3DAnimationSequence* sequence : m_sequences) delete sequence;
  m_sequences.clear();
  for (CQor3DAnimationInitialSpot* spot : m_spots) delete spot;
  m_spots.clear();
  m_name.Empty();
}

// Every spot whose object has the name takes newObject as its replacement, with the place, angles
// and matrix of what stood there, and every step whose object has the name takes it too. found
// tells whether any spot matched; the result is the replacement of the last matching spot that had
// one, or null.
CQor3DObject* CQor3DAnimation::ReplaceObjectByName(CQor3DObject* newObject, const CString& name,
                                                   bool& found) {
  found = false;
  if (!newObject) return nullptr;
  CQor3DObject* displaced = nullptr;
  for (CQor3DAnimationInitialSpot* spot : m_spots) {
    if (!spot || !spot->m_object || spot->m_object->GetName() != name) continue;
    // The new object takes the place and orientation of what stood there:
    // the previous replacement, else the spot's own object.
    CQor3DObject* source = spot->m_replacement ? spot->m_replacement : spot->m_object;
    // Only a spot that had a replacement lifts the new one by the box tops' difference; a first
    // replacement leaves its saved position untouched.
    if (spot->m_replacement) {
      displaced = spot->m_replacement;
      spot->m_replacement = newObject;
      newObject->SetPositionX(source->GetPositionX());
      newObject->SetPositionY(source->GetPositionY());
      newObject->SetPositionZ(source->GetPositionZ());
      // Rest the new object's top where the placeholder's top is.
      newObject->SetSavedPosition(0.0, BoxTop(spot->m_object) - BoxTop(newObject), 0.0);
    } else {
      spot->m_replacement = newObject;
      newObject->SetPositionX(source->GetPositionX());
      newObject->SetPositionY(source->GetPositionY());
      newObject->SetPositionZ(source->GetPositionZ());
    }
    newObject->SetNestedInAnimation(true);
    SetRotations(*newObject, source->GetRotationX(), source->GetRotationY(), source->GetRotationZ());
    newObject->SetMatrix(source->GetMatrix());
    found = true;
  }
  for (CQor3DAnimationSequence* sequence : m_sequences) {
    if (!sequence) continue;
    for (CQor3DAnimationSimulStep* step : sequence->m_steps)
      if (step && step->m_object && step->m_object->GetName() == name) step->SetReplacement(newObject);
  }
  return displaced;
}

// Clears the object as the replacement of every spot and step that has it and detaches it from its
// parent; true only when some spot had it, steps alone do not count.
bool CQor3DAnimation::RemoveReplacement(CQor3DObject* object) {
  if (!object) return false;
  bool removed = false;
  for (CQor3DAnimationInitialSpot* spot : m_spots) {
    if (spot && spot->m_replacement == object) {
      object->SetParent(nullptr);
      spot->m_replacement = nullptr;
      removed = true;
    }
  }
  for (CQor3DAnimationSequence* sequence : m_sequences) {
    if (!sequence) continue;
    for (CQor3DAnimationSimulStep* step : sequence->m_steps)
      if (step && step->GetReplacement() == object) step->SetReplacement(nullptr);
  }
  return removed;
}

// Index of the first entry equal to the object, or -1.
int CQor3DAnimation::IndexOfObject(const CQor3DObject* object, const CQor3DObjectList& list) {
  const int count = static_cast<int>(list.GetSize());
  for (int i = 0; i < count; ++i)
    if (list.GetAt(i) == object) return i;
  return -1;
}

// Twelve values in order: extents, centre, cube size and cube centre, each as x, y, z.
void CQor3DAnimation::SetBounds(double extentX, double extentY, double extentZ, double centerX,
                                double centerY, double centerZ, double cubeSizeX, double cubeSizeY,
                                double cubeSizeZ, double cubeCenterX, double cubeCenterY,
                                double cubeCenterZ) {
  const double values[12] = {extentX,   extentY,   extentZ,   centerX,     centerY,     centerZ,
                             cubeSizeX, cubeSizeY, cubeSizeZ, cubeCenterX, cubeCenterY, cubeCenterZ};
  std::copy(values, values + 12, m_bounds);
}

// Encloses every spot's object: its box corners are transformed by the spot's matrix and moved by
// the spot's position. Example: lo (0, 0, 0) and hi (4, 2, 6) give extents 4, 2, 6, centre 2, 1,
// 3, a cube of 6 on every axis and cube centre 3, 3, 3.
void CQor3DAnimation::ComputeBounds() {
  const double kMax = std::numeric_limits<double>::max();
  double lo[3] = {kMax, kMax, kMax};
  double hi[3] = {-kMax, -kMax, -kMax};
  bool any = false;
  for (const CQor3DAnimationInitialSpot* spot : m_spots) {
    if (!spot || !spot->m_object) continue;
    any = true;
    CVector3D c[8];
    spot->m_object->GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
    for (const CVector3D& corner : c) {
      double p[4];
      // Any translation in the matrix is added as well as the spot's position.
      TransformPoint(spot->m_matrix, corner.m_x, corner.m_y, corner.m_z, p);
      p[0] += spot->m_x;
      p[1] += spot->m_y;
      p[2] += spot->m_z;
      for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] > hi[axis]) hi[axis] = p[axis];
        if (p[axis] < lo[axis]) lo[axis] = p[axis];
      }
    }
  }
  if (!any) {
    // Nothing to enclose: an empty box at the origin rather than the
    // untouched extremes, which would reach the file as infinities.
    std::fill(std::begin(m_bounds), std::end(m_bounds), 0.0);
    return;
  }
  const double e[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  double largest = e[2];
  if (largest < e[0]) largest = e[0];
  if (largest < e[1]) largest = e[1];
  for (int axis = 0; axis < 3; ++axis) {
    m_bounds[axis] = e[axis];
    m_bounds[3 + axis] = e[axis] / 2.0 + lo[axis];
    m_bounds[6 + axis] = largest;
    m_bounds[9 + axis] = largest / 2.0 + lo[axis];
  }
  // Each object's saved position becomes the offset from its spot to the box's centre.
  for (const CQor3DAnimationInitialSpot* spot : m_spots) {
    if (spot && spot->m_object)
      spot->m_object->SetSavedPosition(m_bounds[3] - spot->m_x, m_bounds[4] - spot->m_y,
                                       m_bounds[5] - spot->m_z);
  }
}

// Accumulates start times over the sequences, skipping null ones without advancing time; the first
// whose [begin, finish] holds t wins, so a time on a boundary belongs to the earlier sequence.
// Example: lengths 2 and 3 give, for t = 2, index 0 and fraction 1; for t = 3.5, index 1, start 2,
// end 5, fraction 0.5. A t in no sequence, negative or past the end, gives index 0 and fraction 0.
void CQor3DAnimation::FindSequence(double t, double& start, double& end, int& index, double& fraction) const {
  double begin = 0.0;
  for (int i = 0; i < GetSequenceCount(); ++i) {
    const CQor3DAnimationSequence* sequence = m_sequences[i];
    if (!sequence) continue;
    const double finish = begin + sequence->m_length;
    if (begin <= t && finish >= t) {
      start = begin;
      end = finish;
      index = i;
      // A sequence of length 0 has no inside; 0/0 would hand NaN to every
      // object it moves.
      fraction = finish > begin ? (t - begin) / (finish - begin) : 0.0;
      return;
    }
    begin = finish;
  }
  start = end = fraction = 0.0;
  index = 0;
}

// Rebuilds the scene from nothing at each call: spots first, then every earlier sequence whole,
// then the current one by fraction. The order matters, as each step starts from the position the
// ones before it left.
void CQor3DAnimation::Evaluate(double t) const {
  double start, end, fraction;
  int current;
  FindSequence(t, start, end, current, fraction);

  ApplySpots();
  if (m_sequences.empty()) return;
  for (int j = 0; j < current; ++j) ApplySequenceInFull(j);
  // At time 0 the state is the start state, whatever the first sequence does.
  if (t == 0.0) return;
  ApplySequenceByFraction(current, fraction);
}

void CQor3DAnimation::ApplySpots() const {
  for (const CQor3DAnimationInitialSpot* spot : m_spots) {
    CQor3DObject* object = spot ? spot->GetEffectiveObject() : nullptr;
    if (object) ApplySpot(*spot, *object);
  }
}

void CQor3DAnimation::ApplySequenceInFull(int index) const {
  if (!m_sequences[index]) return;
  for (const CQor3DAnimationSimulStep* step : m_sequences[index]->m_steps) {
    CQor3DObject* object = step ? step->GetEffectiveObject() : nullptr;
    if (object) ApplyStepInFull(*step, *object);
  }
}

void CQor3DAnimation::ApplySequenceByFraction(int index, double fraction) const {
  if (!m_sequences[index]) return;
  // Find is called only for move steps that carry a matrix, so an evaluation without such steps
  // builds no index.
  StartMatrices starts(*this, index);
  for (const CQor3DAnimationSimulStep* step : m_sequences[index]->m_steps) {
    CQor3DObject* object = step ? step->GetEffectiveObject() : nullptr;
    if (object) ApplyStepByFraction(*step, *object, fraction, starts);
  }
}

// As the serial version, but the pool runs the steps in slices of at least minSlice steps each.
void CQor3DAnimation::ApplySequenceInFull(int index, CWorkerPool& pool, size_t minSlice) const {
  if (!m_sequences[index]) return;
  const auto& steps = m_sequences[index]->m_steps;
  pool.ForEachSlice(steps.size(), minSlice, [&steps](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      CQor3DObject* object = steps[i] ? steps[i]->GetEffectiveObject() : nullptr;
      if (object) ApplyStepInFull(*steps[i], *object);
    }
  });
}

void CQor3DAnimation::ApplySequenceByFraction(int index, double fraction, CWorkerPool& pool,
                                              size_t minSlice) const {
  if (!m_sequences[index]) return;
  StartMatrices starts(*this, index);
  // Must come before ForEachSlice: otherwise the first slices that need a start matrix would each
  // try to build the index at the same moment.
  starts.Prepare();
  const auto& steps = m_sequences[index]->m_steps;
  pool.ForEachSlice(steps.size(), minSlice, [&steps, fraction, &starts](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      CQor3DObject* object = steps[i] ? steps[i]->GetEffectiveObject() : nullptr;
      if (object) ApplyStepByFraction(*steps[i], *object, fraction, starts);
    }
  });
}

// Applies only the steps whose effective object is in objects, which must be sorted by pointer
// value for binary_search to find them.
void CQor3DAnimation::ApplyObjectStepsByFraction(int index, double fraction,
                                                 const std::vector<const CQor3DObject*>& objects) const {
  if (!m_sequences[index] || objects.empty()) return;
  // Each search walks the sequence before: past a few objects one table of
  // the start turns costs less.
  constexpr size_t kSearchedOneByOne = 4;
  // Example: with 3 objects each start matrix is searched for; with 5, a previous sequence of more
  // than 16 steps is indexed once.
  StartMatrices starts(
      *this, index,
      objects.size() <= kSearchedOneByOne ? StartMatrices::kSearch : StartMatrices::kTableWhenLarge);
  for (const CQor3DAnimationSimulStep* step : m_sequences[index]->m_steps) {
    CQor3DObject* effective = step ? step->GetEffectiveObject() : nullptr;
    if (effective &&
        std::binary_search(objects.begin(), objects.end(), effective, std::less<const CQor3DObject*>()))
      ApplyStepByFraction(*step, *effective, fraction, starts);
  }
}

// Interpolates between two quaternions laid out x, y, z, w, as the conversions below use them. The
// second is flipped when their dot product is negative, so the turn takes the short way, then both
// are weighted by sines of the angle between them.
void CQor3DAnimation::Slerp(const double* q1, const double* q2, float t, double* result) {
  double c = q1[0] * q2[0] + q1[1] * q2[1] + q1[2] * q2[2] + q1[3] * q2[3];
  float second[4];
  const double sign = c < 0.0 ? -1.0 : 1.0;
  c *= sign;
  // The flipped second quaternion is narrowed to float, so even at t = 1 the result holds float
  // precision.
  for (int i = 0; i < 4; ++i) second[i] = static_cast<float>(sign * q2[i]);
  double k1, k2;
  if (t == 1.0f) {
    // The weights both forms below give at the end, to the bit: every
    // column shown at its end turns each of its objects so, and the
    // trigonometry would cost more than the rest of the turn.
    k1 = 0.0;
    k2 = 1.0;
  } else if (1.0 - c > 0.0) {
    const double omega = std::acos(c);
    const double s = std::sin(omega);
    k1 = std::sin((1.0 - t) * omega) / s;
    k2 = std::sin(t * omega) / s;
  } else {
    k1 = 1.0 - t;
    k2 = t;
  }
  double out[4];
  for (int i = 0; i < 4; ++i) out[i] = k1 * q1[i] + k2 * second[i];
  std::copy(out, out + 4, result);
}

// Builds the rotation of a unit quaternion in float arithmetic, with no translation, in the
// element order MatrixToQuaternion reads back. Example: (0, 0, 0, 1) gives the identity.
void CQor3DAnimation::QuaternionToMatrix(const double* q, double* m) {
  const float x = static_cast<float>(q[0]), y = static_cast<float>(q[1]);
  const float z = static_cast<float>(q[2]), w = static_cast<float>(q[3]);
  const float x2 = x + x, y2 = y + y, z2 = z + z;
  const float xx = x * x2, xy = x * y2, xz = x * z2;
  const float yy = y * y2, yz = y * z2, zz = z * z2;
  const float wx = w * x2, wy = w * y2, wz = w * z2;
  m[0] = 1.0f - (yy + zz);
  m[1] = xy - wz;
  m[2] = xz + wy;
  m[3] = 0.0;
  m[4] = xy + wz;
  m[5] = 1.0f - (xx + zz);
  m[6] = yz - wx;
  m[7] = 0.0;
  m[8] = xz - wy;
  m[9] = yz + wx;
  m[10] = 1.0f - (xx + yy);
  m[11] = 0.0;
  m[12] = m[13] = m[14] = 0.0;
  m[15] = 1.0;
}

// With a positive trace w comes from it directly; otherwise the largest diagonal element picks
// which of x, y, z takes the square root, keeping the divisor away from zero. Example: the
// identity has trace 3, so s = 2, w = 1 and x = y = z = 0.
void CQor3DAnimation::MatrixToQuaternion(const double* m, double* q) {
  const float tr = static_cast<float>(m[0] + m[5] + m[10]);
  if (tr > 0.0f) {
    float s = std::sqrt(tr + 1.0f);
    q[3] = s / 2.0f;
    s = 0.5f / s;
    q[0] = (m[9] - m[6]) * s;
    q[1] = (m[2] - m[8]) * s;
    q[2] = (m[4] - m[1]) * s;
    return;
  }
  static const int kNext[3] = {1, 2, 0};
  int i = 0;
  if (m[0] < m[5]) i = 1;
  if (m[i * 5] < m[10]) i = 2;
  const int j = kNext[i];
  const int k = kNext[j];
  float s = static_cast<float>(std::sqrt(m[i * 5] - (m[j * 5] + m[k * 5]) + 1.0));
  float t[4];
  t[i] = s * 0.5f;
  // A zero s stays zero instead of being divided by.
  if (s != 0.0f) s = 0.5f / s;
  t[3] = static_cast<float>((m[k * 4 + j] - m[j * 4 + k]) * s);
  t[j] = static_cast<float>((m[j * 4 + i] + m[i * 4 + j]) * s);
  t[k] = static_cast<float>((m[k * 4 + i] + m[i * 4 + k]) * s);
  std::copy(t, t + 4, q);
}

// Multiplies (x, y, z, 1) by the matrix read column-major: element i of the result takes m[i], m[4
// + i], m[8 + i] and the translation m[12 + i].
void CQor3DAnimation::TransformPoint(const double* m, double x, double y, double z, double* result) {
  for (int i = 0; i < 4; ++i) result[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i];
}

int CQor3DAnimation::IndexOfWrittenObject(const CQor3DObject* object, const CQor3DObjectList& list) const {
  // Only the list Save indexed is looked up in the map; any other list is searched.
  if (&list != m_indexedList) return IndexOfObject(object, list);
  const auto found = m_writtenIndex.find(object);
  return found == m_writtenIndex.end() ? -1 : found->second;
}

void CQor3DAnimation::Save(int version, CArchive& ar, const CQor3DObjectList& objects) {
  // The index lives for this save only, also when writing fails.
  struct IndexScope {
    CQor3DAnimation& animation;
    IndexScope(CQor3DAnimation& a, const CQor3DObjectList& list) : animation(a) {
      const int count = static_cast<int>(list.GetSize());
      for (int i = 0; i < count; ++i)
        animation.m_writtenIndex.emplace(list.GetAt(i), i);  // first position wins
      animation.m_indexedList = &list;
    }
    ~IndexScope() {
      animation.m_indexedList = nullptr;
      animation.m_writtenIndex.clear();
    }
  } scope(*this, objects);
  // Bounds are recomputed at each save, which also resets every object's saved position.
  ComputeBounds();
  ar << m_name;
  for (double value : m_bounds) ar << value;
  // Empty entries of the lists are not records.
  ar << static_cast<int>(std::count_if(m_spots.begin(), m_spots.end(), [](auto* s) { return s != nullptr; }));
  for (CQor3DAnimationInitialSpot* spot : m_spots)
    if (spot) spot->Save(version, ar, this, objects);
  ar << static_cast<int>(
      std::count_if(m_sequences.begin(), m_sequences.end(), [](auto* s) { return s != nullptr; }));
  for (CQor3DAnimationSequence* sequence : m_sequences)
    if (sequence) sequence->Save(version, ar, this, objects);
}

void CQor3DAnimation::Load(int version, CArchive& ar, const CQor3DObjectList& objects) {
  // Archives before version 5 are not read at all. Spots and sequences read are appended after any
  // already held; a spot whose Load fails is freed by its unique_ptr and not added.
  if (version < 5) return;
  ar >> m_name;
  for (double& value : m_bounds) ar >> value;
  int spotCount = 0;
  ar >> spotCount;
  for (int i = 0; i < spotCount; ++i) {
    std::unique_ptr<CQor3DAnimationInitialSpot> spot(CQor3DAnimationInitialSpot::Create(m_owner));
    if (spot->Load(version, ar, this, objects)) AddSpot(spot.release());
  }
  int sequenceCount = 0;
  ar >> sequenceCount;
  // As a rule every sequence holds a step for each spot: room for them is
  // made ready while they are read, no more than the rest of the data can
  // hold, so that a damaged count asks for nothing it cannot bring.
  std::size_t expected = 0;
  if (sequenceCount > 0) {
    // Example: 10 spots and 3 sequences expect 30 steps, unless fewer of the smallest records fit
    // in the bytes left.
    expected = std::min<std::size_t>(
        m_spots.size() * static_cast<std::size_t>(sequenceCount),
        static_cast<std::size_t>(ar.GetBytesLeft() / CQor3DAnimationSimulStep::kSmallestRecordBytes));
  }
  const auto room = CQor3DAnimationSimulStep::PrepareRoom(expected);
  for (int i = 0; i < sequenceCount; ++i) {
    // If Load throws, the unique_ptr frees the sequence; otherwise it is added.
    std::unique_ptr<CQor3DAnimationSequence> sequence(CQor3DAnimationSequence::Create(m_owner, 0.0));
    sequence->Load(version, ar, this, objects);
    AddSequence(sequence.release());
  }
}
