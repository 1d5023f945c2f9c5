#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "CQor3DObject.h"

class CQor3DAnimation;
class CQor3DAnimationSequence;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSimulStep;
class CWorkerPool;

// Plays an animation frame after frame. Evaluate leaves every object exactly
// as CQor3DAnimation::Evaluate does at the same time, but it does not replay
// every earlier sequence: it keeps each object's evaluated state at the start
// of every few sequences (and of the sequence last played) and replays at
// most the sequences between the nearest such checkpoint and the current one.
// It also keeps the state it last showed at the end of a sequence (what a
// column of the Animation Controller shows): shown again, it is put back
// whole, and after values written into the steps of a few objects of that
// sequence alone, only those objects are evaluated again.
//
// The checkpoints follow the animation's lists by themselves: spots and
// sequences added, removed or reordered, steps added or removed, and another
// object put into a spot (as replacing an object does) rebuild them. A
// sequence is known by its serial, not its address: one that only moved is
// not looked at again, and a new one made where a freed one lay is. Other
// values written into a spot or a step are not seen: whoever edits them while
// a player lives calls Invalidate. Animations whose evaluation reaches across objects (placeholders
// and replacements of nested animations, objects with children, objects whose
// own classes add to the evaluation's setters) are evaluated in full, frame by
// frame. Objects whose turns add up (several selected) keep checkpoints made
// so, and the checkpoints go when they start or stop adding up.
class CQor3DAnimationPlayer {
 public:
  explicit CQor3DAnimationPlayer(const CQor3DAnimation& animation);
  CQor3DAnimationPlayer(const CQor3DAnimationPlayer&) = delete;
  CQor3DAnimationPlayer& operator=(const CQor3DAnimationPlayer&) = delete;

  // The objects' state at time t, as CQor3DAnimation::Evaluate (t).
  void Evaluate(double t);
  // Forgets every checkpoint; the next Evaluate builds them again.
  void Invalidate();
  // Does ahead, a part at a time, what the first Evaluate after a Restart or
  // an Invalidate builds whatever the time asked for: the look at the
  // records, the room of the states it keeps (fresh memory costs more than
  // the states written into it), and the state at the start of the first
  // sequence. Each call does about the work of the objects given; true
  // while more remains. The objects are left as they were, bit for bit.
  // What was not done ahead, Evaluate does itself; edits told since are
  // followed as ever.
  bool Prepare(size_t objectsPerCall);
  // Whether Prepare has nothing left to do since the player last forgot
  // what it kept.
  bool Prepared() const { return m_prepared; }
  // Plays the animation given as a new player would, knowing nothing of
  // what was played before, but in the room the kept states took: tens of
  // thousands of them written into fresh memory cost more than their
  // evaluation.
  void Restart(const CQor3DAnimation& animation);
  // After values were written into the steps of the sequence given and of
  // later ones (-1: into the initial spots as well): forgets only the
  // checkpoints those values reach, the ones at the start of a later
  // sequence; the earlier ones are played from as they are.
  void InvalidateFrom(int sequence);
  // The same when the values written are known to lie in the sequences up
  // to lastSequence, or in the steps of the objects listed alone.
  struct Written {
    int lastSequence = std::numeric_limits<int>::max();
    const std::vector<CQor3DObject*>* objects = nullptr;
  };
  void InvalidateFrom(int sequence, const Written& written);

  // The threads that share the passes over every object with the caller,
  // from the number of objects given on (the program's shared pool unless
  // told otherwise; nullptr: the caller alone). The objects end bit for bit
  // the same either way.
  void SetWorkerPool(CWorkerPool* pool, size_t fewestObjects = kFewestObjectsOnThreads) {
    m_pool = pool;
    m_fewestOnThreads = fewestObjects;
  }
  // The fewest objects a thread is handed at once: the threads take such
  // slices as they come free.
  static constexpr size_t kObjectsPerSlice = 1024;
  // Below this many objects the passes stay on the caller: on a machine
  // whose cores are busy with other work, a thread that waits for its turn
  // in the middle of a slice holds the caller up longer than the threads
  // save, and measured so, 10,000 objects gained nothing while 30,000 did.
  static constexpr size_t kFewestObjectsOnThreads = 16384;

  // Sequences between two kept checkpoints.
  static constexpr int kCheckpointStride = 8;
  // The most objects, of an animation of this many, whose steps are
  // evaluated again alone into the state kept at a sequence's end; more
  // evaluate the sequence again. Alone, the objects cost their own steps and
  // one pass over the kept states and the sequence's steps; the sequence
  // again costs every object's steps and two passes over the states: the
  // limit grows with the animation, with room to spare.
  static size_t ObjectsEvaluatedAlone(size_t objects) {
    constexpr size_t kFewest = 16;
    return objects / 4 > kFewest ? objects / 4 : kFewest;
  }

 private:
  struct Entry {
    CQor3DObject* object;
    CQor3DObject::EvaluatedState state;
    // Positions set fewer than twice leave the previous position where it
    // was before the evaluation.
    int positionSets;
  };
  struct Checkpoint {
    bool built = false;
    std::vector<Entry> entries;
  };

  // The lists as the checkpoints were made from them: each spot with its
  // object (the checkpoints hold the objects, and an object replaced in the
  // records must not be written to), each sequence with its step count.
  struct SpotShape {
    const CQor3DAnimationInitialSpot* spot;
    const CQor3DObject* object;
  };
  struct SequenceShape {
    std::uint64_t serial;  // 0: no sequence
    size_t steps;
    bool operator<(const SequenceShape& other) const {
      return serial != other.serial ? serial < other.serial : steps < other.steps;
    }
    bool operator==(const SequenceShape& other) const {
      return serial == other.serial && steps == other.steps;
    }
  };
  struct Shape {
    std::vector<SpotShape> spots;
    std::vector<SequenceShape> sequences;
  };

  void TakeShape();
  // Compares the animation's lists with m_shape in place: run every frame,
  // it copies nothing. The first sequence whose place or step count is not
  // the one taken (the first one past the shorter list when only the count
  // differs), kSpotsDiffer, or kSameShape.
  static constexpr int kSpotsDiffer = -1;
  static constexpr int kSameShape = -2;
  int FirstShapeDifference() const;
  // Checks the records once per shape, the objects' modes after any of
  // them changed.
  bool CanUseCheckpoints();
  bool ModesAllowCheckpoints();
  // Whether the records allow checkpoints, looking at the spots and the
  // sequences from the one given on; the ones before are taken to be as
  // they were at the last look.
  bool RecordsAllowCheckpoints(int fromSequence);
  // The same for the sequences from the one given on that are not among
  // those looked at before (sorted), with the same steps.
  bool NewSequencesAllowCheckpoints(int fromSequence, const std::vector<SequenceShape>& looked) const;
  // The spots (indexing their objects) and the objects' classes; one step
  // at its place in the sequence; one sequence; the steps of the objects in
  // the sequences from first to last.
  bool SpotsAllowCheckpoints();
  bool StepAllowsCheckpoints(const CQor3DAnimationSimulStep* step, size_t place) const;
  bool SequenceAllowsCheckpoints(int index) const;
  bool StepsAllowCheckpoints(const std::vector<CQor3DObject*>& objects, int first, int last) const;
  // Forgets the states at the starts of the sequences after this one, and
  // the end state of this one or a later one unless told to keep it.
  void KeepCheckpointsThrough(int sequence, bool keepShown = false);
  // Leaves every object as the evaluation does after the spots and the
  // sequences before the one at index.
  void ReachSequenceStart(int index);
  // The spots applied and their state kept as the first checkpoint, with
  // m_positionSets at zero before.
  void CaptureSpots();
  // The first checkpoint built, the objects put back as they were; false
  // when an object is not in a state the player can put back.
  bool CaptureSpotsAside();
  // Grows the room of the entries by at most budget, which it lessens;
  // true once it holds one entry for every object.
  bool GrowRoom(std::vector<Entry>& entries, size_t& budget) const;
  // Forgets the states kept, not the shape; their room stays.
  void DropCheckpoints();
  void MakeRoomForCheckpoints();
  // Every spot object once, in the order of the spots.
  void TakeObjects();
  // The object's place among m_objects, looked for where the step or spot
  // at the place given would find it (steps stand in the order of the
  // objects as a rule); kNowhere for an object without a spot.
  static constexpr size_t kNowhere = std::numeric_limits<size_t>::max();
  size_t PlaceOf(const CQor3DObject* object, size_t hint) const;
  void Capture(Checkpoint& checkpoint) const;
  // With countsFollow the position sets are taken up again, for sequences
  // replayed after the checkpoint.
  void Restore(const Checkpoint& checkpoint, bool countsFollow);
  // Whether the passes over every object run on the pool's threads.
  bool OnThreads() const { return m_pool && m_objects.size() >= m_fewestOnThreads; }
  // Runs work over the places of m_objects (or of any list as long),
  // split among the pool's threads when there are enough.
  template <typename Work>
  void ForEachSlice(size_t count, const Work& work) const;
  // Whether each step of the sequence names, as its effective object, the
  // object at its own place among m_objects (or none): then no two steps
  // write the same object, and the sequence can run in slices.
  bool StepsFollowObjects(int sequence) const;
  // One sequence in full or by the fraction, in slices when it can (by the
  // fraction: when its steps follow the objects, as told).
  void ApplyInFull(int sequence);
  void ApplyByFraction(int sequence, double fraction, bool follow);
  // One object's kept state, written only where the object differs.
  static void PutBack(const Entry& entry);
  void CountPositionSets(int sequence);
  // The checkpoint that holds the start of the sequence, once reached.
  const Checkpoint* StartOf(int sequence) const;
  // The end state of a sequence: kept after it was played by the fraction 1,
  // put back (with the objects written since evaluated again), forgotten
  // when records it depends on change. With follow, the sequence's steps
  // follow the objects (StepsFollowObjects).
  void CaptureShown(int sequence, double fraction, bool follow);
  bool RestoreShown(int sequence, double fraction);
  void ForgetShownFrom(int sequence);

  const CQor3DAnimation* m_animation;
  Shape m_shape;
  bool m_shapeKnown = false;
  bool m_recordsAllow = false;
  std::vector<CQor3DObject*> m_objects;  // every spot object, once
  // Each spot's object's place among m_objects.
  std::vector<size_t> m_spotObjects;
  // How their rotation setters worked when the checkpoints were made.
  std::vector<unsigned char> m_modes;
  // The count of CQor3DSetterModeCount at which m_modes was last found to
  // hold for every object; none until then.
  std::optional<unsigned> m_modesWalkedAt;
  // Checkpoint k holds the start of sequence k * kCheckpointStride.
  std::vector<Checkpoint> m_checkpoints;
  Checkpoint m_last;
  int m_lastIndex = -1;
  Checkpoint m_shown;
  int m_shownIndex = -1;
  double m_shownFraction = 0.0;
  // Objects whose steps in the shown sequence were written since it was kept.
  std::vector<const CQor3DObject*> m_shownStale;
  // Each object a spot names, with the spot's place, as the records were
  // last looked at.
  std::unordered_map<const CQor3DObject*, size_t> m_spotIndex;
  // Position sets per object (at its place among m_objects) while a start
  // is being reached.
  std::vector<int> m_positionSets;
  CWorkerPool* m_pool;
  size_t m_fewestOnThreads = kFewestObjectsOnThreads;
  bool m_prepared = false;
};
