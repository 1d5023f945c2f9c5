#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "CQor3DRecordTarget.h"
#include "CString.h"

class CArchive;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;
class CQor3DObjectList;
class CQor3DObjectHost;
class CWorkerPool;

// A named animation: a start state (initial spot) for every registered object
// and an ordered list of sequences laid end to end over the animation's time,
// which runs from 0 to 1. The animation owns its spots and sequences; it
// never owns objects.
//
// Matrices are 16 doubles in OpenGL column-major order; quaternions are four
// doubles x, y, z, w.
class CQor3DAnimation {
 public:
  explicit CQor3DAnimation(CQor3DObjectHost* owner);
  ~CQor3DAnimation();
  CQor3DAnimation(const CQor3DAnimation&) = delete;
  CQor3DAnimation& operator=(const CQor3DAnimation&) = delete;

  CString GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  CQor3DObjectHost* GetOwner() const { return m_owner; }

  // Spots and sequences: the animation takes ownership of what it is given.
  // The index accessors throw CInvalidArgException outside the list.
  void AddSpot(CQor3DAnimationInitialSpot* spot);
  int GetSpotCount() const { return static_cast<int>(m_spots.size()); }
  CQor3DAnimationInitialSpot* GetSpotAt(int index) const;
  void AddSequence(CQor3DAnimationSequence* sequence);
  // Inserts before the index; an index past the end lengthens the list with
  // empty entries.
  void InsertSequenceAt(int index, CQor3DAnimationSequence* sequence);
  // Takes the sequence out without deleting it: the caller owns it again.
  void RemoveSequenceAt(int index);
  int GetSequenceCount() const { return static_cast<int>(m_sequences.size()); }
  CQor3DAnimationSequence* GetSequenceAt(int index) const;
  void SwapSequences(int a, int b);

  // Sequence lengths are fractions of the animation. Lengths made from
  // whole or decimal percents add up to the whole with a rounding
  // remainder far below this, so a total within it of 1 is the whole
  // animation: it neither passes 100% nor falls short of it.
  static constexpr double kWholeTolerance = 0.000001;
  static bool PassesWhole(double total) { return total - 1.0 > kWholeTolerance; }
  static bool IsWhole(double total) { return std::fabs(total - 1.0) <= kWholeTolerance; }

  // Every step of the sequence at the index starts where its object was
  // before it: the target and matrix of the object's step in the sequence
  // before, or of its initial spot for the first sequence. Kind,
  // visibility and turns stay, so the sequence holds every object still.
  void StartWhereObjectsWere(int index);
  // Appends to the sequence at the index a step for each object, started
  // where the object was (as StartWhereObjectsWere finds it; an object with
  // neither spot nor step before stays where it stands): a new sequence's
  // steps, each written once.
  void AddStepsWhereObjectsWere(int index, const std::vector<CQor3DObject*>& objects);

  // What an edit of objects carries into their steps of the later
  // sequences: their position as the steps' targets, their matrix as the
  // steps' with turns of 0 (or, with anglesAsTurns, with the objects' own
  // rotation angles as the turns).
  struct Carried {
    bool positions = false;
    bool rotations = false;
    bool anglesAsTurns = false;
  };
  // Writes what is carried into each object's step in every sequence from
  // the index (0 at least) to the last; before is handed each step just
  // before it is written. True when a step was written.
  bool CarryForward(const std::vector<CQor3DObject*>& objects, int fromSequence, const Carried& carried,
                    const std::function<void(CQor3DAnimationSimulStep*)>& before = {}) const;
  // Registers an object: a spot from its present state (the object is in
  // matrix mode afterwards), and a step in every sequence that lacks one.
  void AddObject(CQor3DObject* object);
  // Registers the objects in their order, as AddObject for each would, but
  // looks every object up once in each list instead of searching the lists
  // once per object: a scene of n objects registers in time linear in n.
  void AddObjects(const std::vector<CQor3DObject*>& objects);
  // Every spot and step of A refers to B instead; steps keep their values.
  void ReplaceObject(CQor3DObject* a, CQor3DObject* b);
  // Deletes the object's spot and its step in every sequence.
  void RemoveObject(CQor3DObject* object);
  // The object's records taken out of the lists, with the places they held,
  // so that they can go back where they were. The holder owns them until
  // they go back (PutBack) or are let go (Delete).
  struct TakenRecords {
    CQor3DAnimationInitialSpot* spot = nullptr;
    int spotAt = -1;
    struct Step {
      CQor3DAnimationSequence* sequence;
      int at;
      CQor3DAnimationSimulStep* step;
    };
    std::vector<Step> steps;
  };
  // Takes out what RemoveObject deletes, and deletes nothing.
  TakenRecords TakeObject(const CQor3DObject* object);
  // Puts taken records back at their places: records taken later go back
  // first. A step whose sequence is no longer in the animation is deleted.
  void PutBack(TakenRecords& taken);
  static void Delete(TakenRecords& taken);
  // The first spot whose own object is the object (replacements are not
  // compared), or null.
  CQor3DAnimationInitialSpot* FindSpot(const CQor3DObject* object) const;
  // The object's step in the sequence of the index, or null (an index that
  // names no sequence names no step).
  CQor3DAnimationSimulStep* FindStep(int sequence, const CQor3DObject* object) const;
  // Where an edit of the object at the sequence index goes (CQor3DRecordTarget).
  CQor3DRecordTarget FindTarget(int sequence, const CQor3DObject* object) const;
  // Every object's spot as FindSpot finds it, for looking many objects up.
  std::unordered_map<const CQor3DObject*, CQor3DAnimationInitialSpot*> IndexSpots() const;
  // Deletes every sequence and spot, empties the name, zeroes the bounds.
  void Clear();

  // Shows newObject in place of every spot and step object called name.
  // Returns the replacement it displaced (the last one, if several), or null;
  // found tells whether any spot object bore the name.
  CQor3DObject* ReplaceObjectByName(CQor3DObject* newObject, const CString& name, bool& found);
  // Takes the object away as a replacement from every spot and step; true
  // when a spot had it.
  bool RemoveReplacement(CQor3DObject* object);

  // The first position of the object in the list, -1 when absent.
  static int IndexOfObject(const CQor3DObject* object, const CQor3DObjectList& list);
  // The same for the records of this animation while it is being saved: the
  // list of written objects is indexed once per save, not searched once per
  // spot and step, which matters for large documents.
  int IndexOfWrittenObject(const CQor3DObject* object, const CQor3DObjectList& list) const;

  // Archive record: the name, the 12 bounds, the spots and the sequences,
  // with the fields of the file version given (the program writes 13).
  // Spots and steps name their object by its index in the list of objects
  // written or read; an object the list lacks is written as -1, and a spot
  // or step read with -1 is dropped. Save computes the bounds first. Load
  // appends to the animation; an index outside the list throws
  // CInvalidArgException, data ending early CArchiveException.
  void Save(int version, CArchive& ar, const CQor3DObjectList& objects);
  void Load(int version, CArchive& ar, const CQor3DObjectList& objects);

  void SetBounds(double extentX, double extentY, double extentZ, double centerX, double centerY,
                 double centerZ, double cubeSizeX, double cubeSizeY, double cubeSizeZ, double cubeCenterX,
                 double cubeCenterY, double cubeCenterZ);
  double GetExtentX() const { return m_bounds[0]; }
  double GetExtentY() const { return m_bounds[1]; }
  double GetExtentZ() const { return m_bounds[2]; }
  double GetCenterX() const { return m_bounds[3]; }
  double GetCenterY() const { return m_bounds[4]; }
  double GetCenterZ() const { return m_bounds[5]; }
  double GetCubeSizeX() const { return m_bounds[6]; }
  double GetCubeSizeY() const { return m_bounds[7]; }
  double GetCubeSizeZ() const { return m_bounds[8]; }
  double GetCubeCenterX() const { return m_bounds[9]; }
  double GetCubeCenterY() const { return m_bounds[10]; }
  double GetCubeCenterZ() const { return m_bounds[11]; }

  // The box around every spot object in its start state; each spot object
  // learns its offset from the centre (its saved position). Without spot
  // objects all twelve values are 0.
  void ComputeBounds();

  // The sequence that holds time t: its start and end time, its index and
  // t's fraction within it. A boundary belongs to the earlier sequence (with
  // fraction 1); a time that no sequence holds (outside the animation, or
  // NaN) gives all zeros. A sequence of length 0 held alone gives fraction 0.
  void FindSequence(double t, double& start, double& end, int& index, double& fraction) const;

  // Puts every object of the animation into its state at time t: back to
  // its spot, every earlier sequence in full, then the current sequence by
  // its fraction. At t = 0 exactly the objects show the start state.
  void Evaluate(double t) const;
  // The three stages of Evaluate, for a player that keeps the state at each
  // sequence start: every spot's start state; one sequence in full; the
  // sequence at the given index by the fraction. The index must lie in the
  // list.
  void ApplySpots() const;
  void ApplySequenceInFull(int index) const;
  void ApplySequenceByFraction(int index, double fraction) const;
  // The same two passes with the steps split into slices of at least
  // minSlice, run at once on the pool's threads. Only for a sequence no two
  // of whose steps name the same object, whose steps show no replacement,
  // and whose objects' setters touch no other object: then each slice
  // writes its own objects alone, and the objects end bit for bit as above.
  void ApplySequenceInFull(int index, CWorkerPool& pool, size_t minSlice) const;
  void ApplySequenceByFraction(int index, double fraction, CWorkerPool& pool, size_t minSlice) const;
  // The same pass for the steps of the objects given alone (sorted by
  // address), in their order. A few objects look their start turns up in
  // the sequence before step by step, which costs no index of every
  // object.
  void ApplyObjectStepsByFraction(int index, double fraction,
                                  const std::vector<const CQor3DObject*>& objects) const;

  // Spherical interpolation from q1 (t = 0) to q2 (t = 1) along the shorter
  // arc; q2 is taken in single precision.
  static void Slerp(const double* q1, const double* q2, float t, double* result);
  static void QuaternionToMatrix(const double* q, double* matrix);
  static void MatrixToQuaternion(const double* matrix, double* q);
  // (x, y, z, 1) through the matrix: four values.
  static void TransformPoint(const double* matrix, double x, double y, double z, double* result);

  double m_bounds[12] = {};
  CString m_name;
  std::vector<CQor3DAnimationInitialSpot*> m_spots;
  std::vector<CQor3DAnimationSequence*> m_sequences;
  CQor3DObjectHost* m_owner;

 private:
  // Set only during Save.
  const CQor3DObjectList* m_indexedList = nullptr;
  std::unordered_map<const CQor3DObject*, int> m_writtenIndex;
};
