#include "CQor3DAnimationPlayer.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <unordered_map>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DSetterModeCount.h"
#include "CQor3DConeObject.h"
#include "CQor3DCubeObject.h"
#include "CQor3DCylinderObject.h"
#include "CQor3DFilledCylinderObject.h"
#include "CQor3DLoadedObject.h"
#include "CQor3DObjectList.h"
#include "CQor3DPyramidObject.h"
#include "CQor3DSphereObject.h"
#include "CWorkerPool.h"

namespace {

// Classes whose position, rotation, size and visibility setters change only
// what CQor3DObject::EvaluatedState holds. Any other class (a nested
// animation moves its own objects, display objects lay out their parts) is
// evaluated in full.
bool HasPlainSetters(const CQor3DObject& object) {
  const std::type_info& type = typeid(object);
  return type == typeid(CQor3DObject) || type == typeid(CQor3DCubeObject) ||
         type == typeid(CQor3DPyramidObject) || type == typeid(CQor3DSphereObject) ||
         type == typeid(CQor3DCylinderObject) || type == typeid(CQor3DFilledCylinderObject) ||
         type == typeid(CQor3DConeObject) || type == typeid(CQor3DLoadedObject);
}

// How the object's rotation setters work: composing into the matrix (in
// matrix mode) or not, and adding each turn to the angle the object had (an
// axis handle active, or Ctrl held over several objects) or not. Either way
// the state they leave follows from the state before, which the checkpoints
// hold, and the records; an object its children follow reaches others.
constexpr unsigned char kMatrixMode = 1;
constexpr unsigned char kAnglesAddUp = 2;
constexpr unsigned char kReachesOthers = 4;
unsigned char ModeOf(CQor3DObject& object) {
  const unsigned char mode = object.IsMatrixMode() ? kMatrixMode : 0;
  if (object.HasSelfContainedEvaluation()) return mode;
  const CQor3DObjectList* children = object.GetChildren();
  return children && children->GetSize() != 0 ? kReachesOthers : mode | kAnglesAddUp;
}

bool SetsPosition(int kind) {
  return kind == CQor3DAnimationSimulStep::kMove || kind == CQor3DAnimationSimulStep::kRotateAbout ||
         kind == CQor3DAnimationSimulStep::kOrbit;
}

const CQor3DObject* ObjectOf(const CQor3DAnimationInitialSpot* spot) {
  return spot ? spot->m_object : nullptr;
}

size_t StepCountOf(const CQor3DAnimationSequence* sequence) {
  return sequence ? sequence->m_steps.size() : 0;
}

std::uint64_t SerialOf(const CQor3DAnimationSequence* sequence) {
  return sequence ? sequence->GetSerial() : 0;
}

}  // namespace

CQor3DAnimationPlayer::CQor3DAnimationPlayer(const CQor3DAnimation& animation)
    : m_animation(&animation), m_pool(&CWorkerPool::Shared()) {}

template <typename Work>
void CQor3DAnimationPlayer::ForEachSlice(size_t count, const Work& work) const {
  if (OnThreads())
    m_pool->ForEachSlice(count, kObjectsPerSlice, work);
  else
    work(size_t{0}, count);
}

bool CQor3DAnimationPlayer::StepsFollowObjects(int sequence) const {
  const CQor3DAnimationSequence* records = m_animation->m_sequences[static_cast<size_t>(sequence)];
  if (!records) return true;
  const auto& steps = records->m_steps;
  if (steps.size() > m_objects.size()) return false;
  std::atomic<bool> follow{true};
  ForEachSlice(steps.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const CQor3DAnimationSimulStep* step = steps[i];
      if (!step) continue;
      // The object named and the one written (a replacement) alike: the
      // counts look the first up, the steps write the second.
      const CQor3DObject* effective = step->GetEffectiveObject();
      if ((step->m_object || effective) && (step->m_object != m_objects[i] || effective != m_objects[i])) {
        follow.store(false, std::memory_order_relaxed);
        return;
      }
    }
  });
  return follow.load(std::memory_order_relaxed);
}

void CQor3DAnimationPlayer::ApplyInFull(int sequence) {
  if (OnThreads() && StepsFollowObjects(sequence))
    m_animation->ApplySequenceInFull(sequence, *m_pool, kObjectsPerSlice);
  else
    m_animation->ApplySequenceInFull(sequence);
}

void CQor3DAnimationPlayer::ApplyByFraction(int sequence, double fraction, bool follow) {
  if (OnThreads() && follow)
    m_animation->ApplySequenceByFraction(sequence, fraction, *m_pool, kObjectsPerSlice);
  else
    m_animation->ApplySequenceByFraction(sequence, fraction);
}

void CQor3DAnimationPlayer::Invalidate() {
  m_shapeKnown = false;
  DropCheckpoints();
}

bool CQor3DAnimationPlayer::Prepare(size_t objectsPerCall) {
  if (m_prepared) return false;
  // An animation evaluated in full keeps nothing; one without sequences
  // shows its spots alone.
  if (!CanUseCheckpoints() || m_animation->m_sequences.empty()) {
    m_prepared = true;
    return false;
  }
  MakeRoomForCheckpoints();
  const size_t whole = std::max<size_t>(objectsPerCall, 1);
  size_t budget = whole;
  for (std::vector<Entry>* entries : {&m_checkpoints[0].entries, &m_last.entries, &m_shown.entries})
    if (!GrowRoom(*entries, budget)) return true;
  // Once the room is made, the first checkpoint is a call of its own.
  if (!m_checkpoints[0].built) {
    if (budget < whole) return true;
    CaptureSpotsAside();
  }
  m_prepared = true;
  return false;
}

bool CQor3DAnimationPlayer::GrowRoom(std::vector<Entry>& entries, size_t& budget) const {
  const size_t count = m_objects.size();
  if (entries.size() >= count) return true;
  entries.reserve(count);
  const size_t grown = std::min(count - entries.size(), budget);
  entries.resize(entries.size() + grown);
  budget -= grown;
  return entries.size() >= count;
}

bool CQor3DAnimationPlayer::CaptureSpotsAside() {
  // The start last reached and the end shown go with the first
  // checkpoint: their room holds the objects' states meanwhile.
  if (m_last.built || m_shown.built) return false;
  std::vector<Entry>& before = m_last.entries;
  before.resize(m_objects.size());
  std::atomic<bool> plain{true};
  ForEachSlice(m_objects.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      Entry& entry = before[i];
      entry.object = m_objects[i];
      entry.object->SaveEvaluatedState(entry.state);
      // Put back whole, the position before included.
      entry.positionSets = 2;
      // State beyond what is kept (a turn in progress) would be lost.
      if (!entry.object->HoldsEvaluatedState(entry.state, false))
        plain.store(false, std::memory_order_relaxed);
    }
  });
  if (!plain.load(std::memory_order_relaxed)) return false;
  m_positionSets.assign(m_objects.size(), 0);
  CaptureSpots();
  ForEachSlice(m_objects.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) PutBack(before[i]);
  });
  return true;
}

void CQor3DAnimationPlayer::CaptureSpots() {
  m_animation->ApplySpots();
  for (const size_t place : m_spotObjects)
    if (place != kNowhere) ++m_positionSets[place];
  Capture(m_checkpoints[0]);
}

void CQor3DAnimationPlayer::Restart(const CQor3DAnimation& animation) {
  m_animation = &animation;
  // Nothing taken from the animation played before is looked at again:
  // the shape unknown, the next Evaluate takes the objects and the records
  // anew.
  Invalidate();
}

void CQor3DAnimationPlayer::InvalidateFrom(int sequence) { InvalidateFrom(sequence, Written()); }

void CQor3DAnimationPlayer::InvalidateFrom(int sequence, const Written& written) {
  // Another object put into a spot (an object replaced and deleted) leaves
  // the objects the checkpoints were made of behind: none is looked at.
  if (sequence < 0 || !m_shapeKnown || FirstShapeDifference() == kSpotsDiffer) {
    Invalidate();
    return;
  }
  // Steps of a few objects written in the sequence whose end is shown: the
  // others' states there hold, and those objects are evaluated again alone.
  const bool fewInShown =
      m_shown.built && sequence == m_shownIndex && written.objects &&
      m_shownStale.size() + written.objects->size() <= ObjectsEvaluatedAlone(m_objects.size());
  if (fewInShown) m_shownStale.insert(m_shownStale.end(), written.objects->begin(), written.objects->end());
  KeepCheckpointsThrough(sequence, fewInShown);
  // A step's new values may be of a kind the checkpoints cannot follow; the
  // records not written (the spots among them) are as they were when last
  // looked at.
  if (!m_recordsAllow || m_spotIndex.empty()) {
    m_recordsAllow = RecordsAllowCheckpoints(0);
    return;
  }
  const int count = static_cast<int>(m_animation->m_sequences.size());
  const int last = std::min(written.lastSequence, count - 1);
  if (written.objects) {
    m_recordsAllow = StepsAllowCheckpoints(*written.objects, sequence, last);
    return;
  }
  // A sequence the shape was not taken with (one just inserted) is looked
  // at whole when the next Evaluate takes the shape again.
  const auto taken = [this](const CQor3DAnimationSequence* records) {
    const std::uint64_t serial = SerialOf(records);
    return std::any_of(m_shape.sequences.begin(), m_shape.sequences.end(),
                       [serial](const SequenceShape& shape) { return shape.serial == serial; });
  };
  for (int s = sequence; s <= last && m_recordsAllow; ++s)
    if (taken(m_animation->m_sequences[static_cast<size_t>(s)]))
      m_recordsAllow = SequenceAllowsCheckpoints(s);
}

void CQor3DAnimationPlayer::KeepCheckpointsThrough(int sequence, bool keepShown) {
  m_prepared = false;
  if (!keepShown) ForgetShownFrom(sequence);
  // The start of a sequence depends on the ones before it alone: the
  // checkpoint at the start of this one holds, later ones go. Their room is
  // kept for the states captured again.
  for (size_t k = 0; k < m_checkpoints.size(); ++k)
    if (static_cast<int>(k) * kCheckpointStride > sequence) m_checkpoints[k].built = false;
  if (m_lastIndex > sequence) {
    m_last.built = false;
    m_lastIndex = -1;
  }
}

void CQor3DAnimationPlayer::DropCheckpoints() {
  m_prepared = false;
  for (Checkpoint& checkpoint : m_checkpoints) checkpoint.built = false;
  MakeRoomForCheckpoints();
  m_last.built = false;
  m_lastIndex = -1;
  ForgetShownFrom(0);
  m_modes.clear();
  m_modesWalkedAt.reset();
}

void CQor3DAnimationPlayer::MakeRoomForCheckpoints() {
  // Never fewer: the room of each is kept for the states captured again,
  // and those past the last sequence are not built.
  const size_t needed = m_shapeKnown ? m_shape.sequences.size() / kCheckpointStride + 1 : 0;
  if (m_checkpoints.size() < needed) m_checkpoints.resize(needed);
}

void CQor3DAnimationPlayer::TakeShape() {
  m_shape.spots.clear();
  for (const CQor3DAnimationInitialSpot* spot : m_animation->m_spots)
    m_shape.spots.push_back({spot, ObjectOf(spot)});
  m_shape.sequences.clear();
  for (const CQor3DAnimationSequence* sequence : m_animation->m_sequences)
    m_shape.sequences.push_back({SerialOf(sequence), StepCountOf(sequence)});
}

void CQor3DAnimationPlayer::TakeObjects() {
  const auto& spots = m_animation->m_spots;
  m_modesWalkedAt.reset();
  m_objects.clear();
  m_spotObjects.assign(spots.size(), kNowhere);
  m_spotIndex.clear();
  for (size_t i = 0; i < spots.size(); ++i) {
    CQor3DObject* object = spots[i] ? spots[i]->m_object : nullptr;
    if (!object) continue;
    const auto [first, added] = m_spotIndex.emplace(object, i);
    m_spotObjects[i] = added ? m_objects.size() : m_spotObjects[first->second];
    if (added) m_objects.push_back(object);
  }
}

size_t CQor3DAnimationPlayer::PlaceOf(const CQor3DObject* object, size_t hint) const {
  if (hint < m_objects.size() && m_objects[hint] == object) return hint;
  const auto found = m_spotIndex.find(object);
  return found == m_spotIndex.end() ? kNowhere : m_spotObjects[found->second];
}

int CQor3DAnimationPlayer::FirstShapeDifference() const {
  const auto& spots = m_animation->m_spots;
  const auto& sequences = m_animation->m_sequences;
  if (spots.size() != m_shape.spots.size()) return kSpotsDiffer;
  for (size_t i = 0; i < spots.size(); ++i) {
    if (spots[i] != m_shape.spots[i].spot || ObjectOf(spots[i]) != m_shape.spots[i].object)
      return kSpotsDiffer;
  }
  const size_t common = std::min(sequences.size(), m_shape.sequences.size());
  for (size_t i = 0; i < common; ++i) {
    const SequenceShape& taken = m_shape.sequences[i];
    if (SerialOf(sequences[i]) != taken.serial || StepCountOf(sequences[i]) != taken.steps)
      return static_cast<int>(i);
  }
  return sequences.size() == m_shape.sequences.size() ? kSameShape : static_cast<int>(common);
}

// Every object must start from a spot of its own, so that its state at a
// sequence start depends on the records alone and not on where it stood
// before; no spot or step may show a replacement.
bool CQor3DAnimationPlayer::SpotsAllowCheckpoints() {
  for (const CQor3DAnimationInitialSpot* spot : m_animation->m_spots)
    if (spot && (spot->m_replacement || spot->m_isPlaceholder)) return false;
  for (const CQor3DObject* object : m_objects)
    if (!HasPlainSetters(*object)) return false;
  return true;
}

bool CQor3DAnimationPlayer::StepAllowsCheckpoints(const CQor3DAnimationSimulStep* step, size_t place) const {
  if (!step) return true;
  if (step->GetReplacement()) return false;
  // Steps stand in the order of the spots as a rule: the spot at the same
  // place answers without a look-up.
  const CQor3DObject* object = step->m_object;
  const auto& spots = m_animation->m_spots;
  if (!object || (place < spots.size() && spots[place] && spots[place]->m_object == object)) return true;
  return m_spotIndex.count(object) != 0;
}

bool CQor3DAnimationPlayer::SequenceAllowsCheckpoints(int index) const {
  const CQor3DAnimationSequence* sequence = m_animation->m_sequences[static_cast<size_t>(index)];
  if (!sequence) return true;
  const auto& steps = sequence->m_steps;
  for (size_t i = 0; i < steps.size(); ++i)
    if (!StepAllowsCheckpoints(steps[i], i)) return false;
  return true;
}

bool CQor3DAnimationPlayer::StepsAllowCheckpoints(const std::vector<CQor3DObject*>& objects, int first,
                                                  int last) const {
  // A few objects are looked for step by step; for more, each sequence's
  // steps are indexed once.
  constexpr size_t kLookedForOneByOne = 16;
  // Each object's spot place, looked up once for every sequence.
  std::vector<size_t> places;
  places.reserve(objects.size());
  for (const CQor3DObject* object : objects) {
    const auto found = m_spotIndex.find(object);
    places.push_back(found != m_spotIndex.end() ? found->second : std::numeric_limits<size_t>::max());
  }
  for (int s = first; s <= last; ++s) {
    const CQor3DAnimationSequence* sequence = m_animation->m_sequences[static_cast<size_t>(s)];
    if (!sequence) continue;
    const auto& steps = sequence->m_steps;
    std::unordered_map<const CQor3DObject*, CQor3DAnimationSimulStep*> index;
    bool indexed = false;
    for (size_t o = 0; o < objects.size(); ++o) {
      const CQor3DObject* object = objects[o];
      // The object's step where its spot stands, else the one the sequence
      // finds for it.
      const size_t place = places[o];
      if (place < steps.size() && steps[place] && steps[place]->m_object == object) {
        if (!StepAllowsCheckpoints(steps[place], place)) return false;
        continue;
      }
      const CQor3DAnimationSimulStep* step = nullptr;
      if (objects.size() < kLookedForOneByOne) {
        step = sequence->FindStep(object);
      } else {
        if (!indexed) index = sequence->IndexSteps();
        indexed = true;
        const auto entry = index.find(object);
        step = entry != index.end() ? entry->second : nullptr;
      }
      // Its place is not known here: the spots answer.
      if (step && !StepAllowsCheckpoints(step, steps.size())) return false;
    }
  }
  return true;
}

bool CQor3DAnimationPlayer::RecordsAllowCheckpoints(int fromSequence) {
  if (fromSequence <= 0 || m_spotIndex.empty()) {
    if (!SpotsAllowCheckpoints()) return false;
    fromSequence = 0;
  }
  const int count = static_cast<int>(m_animation->m_sequences.size());
  for (int s = fromSequence; s < count; ++s)
    if (!SequenceAllowsCheckpoints(s)) return false;
  return true;
}

bool CQor3DAnimationPlayer::NewSequencesAllowCheckpoints(int fromSequence,
                                                         const std::vector<SequenceShape>& looked) const {
  const auto& sequences = m_animation->m_sequences;
  for (size_t s = static_cast<size_t>(fromSequence); s < sequences.size(); ++s) {
    const SequenceShape shape{SerialOf(sequences[s]), StepCountOf(sequences[s])};
    if (!std::binary_search(looked.begin(), looked.end(), shape) &&
        !SequenceAllowsCheckpoints(static_cast<int>(s)))
      return false;
  }
  return true;
}

bool CQor3DAnimationPlayer::CanUseCheckpoints() {
  const int difference = m_shapeKnown ? FirstShapeDifference() : kSpotsDiffer;
  if (difference == kSpotsDiffer) {
    TakeShape();
    m_shapeKnown = true;
    DropCheckpoints();
    TakeObjects();
    m_recordsAllow = RecordsAllowCheckpoints(0);
  } else if (difference != kSameShape) {
    // Sequences came, went or moved from this one on, the spots and the
    // sequences before it stayed: the states at the starts up to it hold.
    // A sequence that only moved, its steps as many as when it was looked
    // at, needs no look again (values written into it are told); a new one
    // does, even at a freed one's address, as its serial tells.
    const bool before = m_recordsAllow && !m_spotIndex.empty();
    std::vector<SequenceShape> looked(m_shape.sequences.begin() + difference, m_shape.sequences.end());
    std::sort(looked.begin(), looked.end());
    TakeShape();
    KeepCheckpointsThrough(difference);
    MakeRoomForCheckpoints();
    m_recordsAllow = before ? NewSequencesAllowCheckpoints(difference, looked) : RecordsAllowCheckpoints(0);
  }
  if (!m_recordsAllow) return false;
  return ModesAllowCheckpoints();
}

bool CQor3DAnimationPlayer::ModesAllowCheckpoints() {
  // No object's setters changed how they work since the last walk over
  // them: its answer holds, and a large animation is not walked again at
  // every evaluation.
  const unsigned changes = CQor3DSetterModeCount::Now();
  if (m_modesWalkedAt == changes && m_modes.size() == m_objects.size()) return true;
  m_modesWalkedAt.reset();
  bool modesChanged = m_modes.size() != m_objects.size();
  for (size_t i = 0; i < m_objects.size(); ++i) {
    const unsigned char mode = ModeOf(*m_objects[i]);
    if (mode == kReachesOthers) return false;
    if (!modesChanged && m_modes[i] != mode) modesChanged = true;
  }
  // The checkpoints hold for the modes they were made in.
  if (modesChanged) {
    DropCheckpoints();
    for (CQor3DObject* object : m_objects) m_modes.push_back(ModeOf(*object));
  }
  m_modesWalkedAt = changes;
  return true;
}

void CQor3DAnimationPlayer::Evaluate(double t) {
  double start, end, fraction;
  int current;
  m_animation->FindSequence(t, start, end, current, fraction);
  if (!CanUseCheckpoints()) {
    ForgetShownFrom(0);
    m_animation->Evaluate(t);
    return;
  }
  if (m_animation->m_sequences.empty()) {
    m_animation->ApplySpots();
    return;
  }
  if (t != 0.0 && RestoreShown(current, fraction)) return;
  ReachSequenceStart(current);
  if (t == 0.0) return;
  // A sequence's end is what a column shows, and a click shows it again:
  // the steps are looked at once for the threads' apply and for the keep.
  const bool keep = fraction == 1.0;
  const bool follow = (OnThreads() || keep) && StepsFollowObjects(current);
  ApplyByFraction(current, fraction, follow);
  if (keep) CaptureShown(current, fraction, follow);
}

const CQor3DAnimationPlayer::Checkpoint* CQor3DAnimationPlayer::StartOf(int sequence) const {
  const Checkpoint* start = nullptr;
  if (sequence % kCheckpointStride == 0) {
    const size_t k = static_cast<size_t>(sequence / kCheckpointStride);
    if (k < m_checkpoints.size()) start = &m_checkpoints[k];
  } else if (m_lastIndex == sequence) {
    start = &m_last;
  }
  return start && start->built && start->entries.size() == m_objects.size() ? start : nullptr;
}

void CQor3DAnimationPlayer::ForgetShownFrom(int sequence) {
  if (!m_shown.built || m_shownIndex < sequence) return;
  m_shown.built = false;
  m_shownIndex = -1;
  m_shownStale.clear();
}

void CQor3DAnimationPlayer::CaptureShown(int sequence, double fraction, bool follow) {
  ForgetShownFrom(0);
  const Checkpoint* start = StartOf(sequence);
  const CQor3DAnimationSequence* records = m_animation->m_sequences[static_cast<size_t>(sequence)];
  if (!start || !records) return;
  // The position sets at the sequence's start and its own. Steps stand in
  // the order of the objects as a rule, which needs no look-up.
  std::vector<Entry>& entries = m_shown.entries;
  entries.resize(m_objects.size());
  const auto& steps = records->m_steps;
  // Steps that follow the objects count into their own slice's entries.
  const auto count = [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const CQor3DAnimationSimulStep* step = steps[i];
      if (!step || !step->m_object || !SetsPosition(step->m_kind)) continue;
      const size_t place = PlaceOf(step->m_object, i);
      if (place != kNowhere) ++entries[place].positionSets;
    }
  };
  const auto keep = [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      Entry& entry = entries[i];
      entry.object = m_objects[i];
      entry.object->SaveEvaluatedState(entry.state);
      entry.positionSets = std::min(entry.positionSets, 2);
    }
  };
  ForEachSlice(entries.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) entries[i].positionSets = start->entries[i].positionSets;
    if (follow) {
      count(std::min(begin, steps.size()), std::min(end, steps.size()));
      keep(begin, end);
    }
  });
  if (!follow) {
    count(0, steps.size());
    ForEachSlice(entries.size(), keep);
  }
  m_shown.built = true;
  m_shownIndex = sequence;
  m_shownFraction = fraction;
}

bool CQor3DAnimationPlayer::RestoreShown(int sequence, double fraction) {
  if (!m_shown.built || sequence != m_shownIndex || fraction != m_shownFraction) return false;
  if (m_shownStale.empty()) {
    Restore(m_shown, false);
    return true;
  }
  // The objects written since: from the sequence's start, by their own
  // steps; the others as kept. Every object written must be one the states
  // hold.
  const Checkpoint* start = StartOf(sequence);
  std::vector<const CQor3DObject*> written = m_shownStale;
  m_shownStale.clear();
  std::sort(written.begin(), written.end(), std::less<const CQor3DObject*>());
  written.erase(std::unique(written.begin(), written.end()), written.end());
  std::unordered_map<const CQor3DObject*, size_t> stale;
  stale.reserve(written.size());
  if (start) {
    for (const CQor3DObject* object : written) {
      const size_t place = PlaceOf(object, kNowhere);
      if (place != kNowhere) stale.emplace(object, place);
    }
  }
  if (!start || stale.size() != written.size()) {
    ForgetShownFrom(0);
    return false;
  }
  std::vector<int> sets(m_shown.entries.size(), -1);
  for (const auto& [object, i] : stale) sets[i] = start->entries[i].positionSets;
  ForEachSlice(m_shown.entries.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) PutBack(sets[i] < 0 ? m_shown.entries[i] : start->entries[i]);
  });
  m_animation->ApplyObjectStepsByFraction(sequence, fraction, written);
  const CQor3DAnimationSequence* records = m_animation->m_sequences[static_cast<size_t>(sequence)];
  if (records) {
    for (const CQor3DAnimationSimulStep* step : records->m_steps) {
      if (!step || !SetsPosition(step->m_kind) ||
          !std::binary_search(written.begin(), written.end(), step->m_object,
                              std::less<const CQor3DObject*>()))
        continue;
      const auto found = stale.find(step->m_object);
      if (found != stale.end()) ++sets[found->second];
    }
  }
  for (const auto& [object, i] : stale) {
    Entry& kept = m_shown.entries[i];
    kept.object->SaveEvaluatedState(kept.state);
    kept.positionSets = std::min(sets[i], 2);
  }
  return true;
}

void CQor3DAnimationPlayer::ReachSequenceStart(int index) {
  if (index == m_lastIndex && m_last.built) {
    Restore(m_last, false);
    return;
  }
  int k = index / kCheckpointStride;
  while (k > 0 && !m_checkpoints[k].built) --k;
  m_positionSets.assign(m_objects.size(), 0);
  int from = k * kCheckpointStride;
  if (m_last.built && m_lastIndex < index && m_lastIndex > from) {
    // The start last reached lies nearer: going on from a column to the next
    // replays one sequence.
    from = m_lastIndex;
    Restore(m_last, true);
  } else if (m_checkpoints[k].built) {
    Restore(m_checkpoints[k], index != from);
  } else {
    CaptureSpots();
  }
  for (int j = from; j < index; ++j) {
    ApplyInFull(j);
    CountPositionSets(j);
    if ((j + 1) % kCheckpointStride == 0) {
      Checkpoint& checkpoint = m_checkpoints[(j + 1) / kCheckpointStride];
      if (!checkpoint.built) Capture(checkpoint);
    }
  }
  if (index % kCheckpointStride != 0) {
    Capture(m_last);
    m_lastIndex = index;
  }
}

void CQor3DAnimationPlayer::CountPositionSets(int sequence) {
  const CQor3DAnimationSequence* records = m_animation->m_sequences[sequence];
  if (!records) return;
  const auto& steps = records->m_steps;
  for (size_t i = 0; i < steps.size(); ++i) {
    const CQor3DAnimationSimulStep* step = steps[i];
    if (!step || !step->m_object || !SetsPosition(step->m_kind)) continue;
    const size_t place = PlaceOf(step->m_object, i);
    if (place != kNowhere) ++m_positionSets[place];
  }
}

void CQor3DAnimationPlayer::Capture(Checkpoint& checkpoint) const {
  checkpoint.entries.resize(m_objects.size());
  ForEachSlice(m_objects.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      Entry& entry = checkpoint.entries[i];
      entry.object = m_objects[i];
      entry.object->SaveEvaluatedState(entry.state);
      entry.positionSets = std::min(m_positionSets[i], 2);
    }
  });
  checkpoint.built = true;
}

void CQor3DAnimationPlayer::Restore(const Checkpoint& checkpoint, bool countsFollow) {
  const std::vector<Entry>& entries = checkpoint.entries;
  ForEachSlice(entries.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      PutBack(entries[i]);
      if (countsFollow) m_positionSets[i] = entries[i].positionSets;
    }
  });
}

void CQor3DAnimationPlayer::PutBack(const Entry& entry) {
  // Most objects show the kept state already (a column shown again, the
  // objects an edit did not write): written anyway, each would mark its
  // transform to be compiled again for the next picture.
  const bool previousFromCurrent = entry.positionSets < 2;
  if (!entry.object->HoldsEvaluatedState(entry.state, previousFromCurrent))
    entry.object->RestoreEvaluatedState(entry.state, previousFromCurrent);
}
