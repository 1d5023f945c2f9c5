#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "CQor3DListAllocator.h"

class CArchive;
class CQor3DAnimation;
class CQor3DAnimationSimulStep;
class CQor3DObject;
class CQor3DObjectList;
class CQor3DObjectHost;

// One time slice of an animation: its length as a fraction of the whole
// animation and one step per object. The sequence owns its steps.
class CQor3DAnimationSequence {
 public:
  // A step per object: in a large document the longest lists it holds, so
  // they come from the list storage rather than the heap.
  using StepList = std::vector<CQor3DAnimationSimulStep*, CQor3DListAllocator<CQor3DAnimationSimulStep*>>;

  CQor3DAnimationSequence(CQor3DObjectHost* owner, double length);
  ~CQor3DAnimationSequence();
  CQor3DAnimationSequence(const CQor3DAnimationSequence&) = delete;
  CQor3DAnimationSequence& operator=(const CQor3DAnimationSequence&) = delete;

  // A new sequence made by the scene's factory when there is a scene, else
  // constructed, cleared and given the length here, as the factory would.
  static CQor3DAnimationSequence* Create(CQor3DObjectHost* scene, double length);

  // Any double is accepted; the rules on percentages belong to the callers.
  double GetLength() const { return m_length; }
  void SetLength(double length) { m_length = length; }
  CQor3DObjectHost* GetOwner() const { return m_owner; }
  void SetOwner(CQor3DObjectHost* owner) { m_owner = owner; }
  // A number no other sequence made in this process had or will have: a
  // sequence freed may leave its address to a new one, so whoever keeps
  // what it learnt of a sequence across edits knows it by this. It is not
  // part of the document.
  std::uint64_t GetSerial() const { return m_serial; }

  int GetStepCount() const { return static_cast<int>(m_steps.size()); }
  // Throws CInvalidArgException for an index outside the list.
  CQor3DAnimationSimulStep* GetStepAt(int index) const;
  // Inserts before the index and takes ownership; an index past the end
  // lengthens the list with empty entries. A negative index throws
  // CInvalidArgException.
  void InsertStepAt(int index, CQor3DAnimationSimulStep* step);

  // Appends a step that keeps the object where it stands: kind move,
  // visible, target its current position, no rotation, its current matrix.
  void AddStepForObject(CQor3DObject* object);
  // The same step with its target and matrix given (x, y, z and 16 values)
  // instead of the object's own, each written once.
  void AddStepForObject(CQor3DObject* object, const double* target, const double* matrix);
  // AddStepForObject for each, the list grown once.
  void AddStepsForObjects(const std::vector<CQor3DObject*>& objects);
  // Compares the steps' own objects only.
  bool HasStepFor(const CQor3DObject* object) const;
  // The first step whose object or replacement is the object, or null.
  CQor3DAnimationSimulStep* FindStep(const CQor3DObject* object) const;
  // Every object's step as FindStep finds it, for looking many objects up.
  std::unordered_map<const CQor3DObject*, CQor3DAnimationSimulStep*> IndexSteps() const;
  // Every step of A is set again with B, keeping its values; replacements
  // are dropped.
  void ReplaceObject(CQor3DObject* a, CQor3DObject* b);
  // Deletes the first step of the object.
  void RemoveObject(const CQor3DObject* object);
  // Takes that step out without deleting it, and tells where it was; null
  // when the object has none.
  CQor3DAnimationSimulStep* TakeStep(const CQor3DObject* object, int& at);

  // Length 1.0, every step deleted.
  void Clear();
  // Length 0.1, every step deleted.
  void Reset();

  // Archive record: the length, then the steps (see CQor3DAnimation::Save).
  // Load appends the steps read.
  void Save(int version, CArchive& ar, CQor3DAnimation* animation, const CQor3DObjectList& objects);
  void Load(int version, CArchive& ar, CQor3DAnimation* animation, const CQor3DObjectList& objects);

  CQor3DObjectHost* m_owner;
  double m_length;
  StepList m_steps;

 private:
  void DeleteSteps();

  const std::uint64_t m_serial;
};
