#pragma once
// What an open edit of the document may write, as it was before the edit
// wrote it: spots, steps, object names and the current animation's list of
// sequences with their lengths. At the close the document compares them
// with what they hold now, which tells whether the edit stored anything
// (without writing the document out); a dropped edit puts them back.
//
// Edits nest: an edit opened inside another keeps what it is about to
// write on its own, so that dropping it puts back only what it wrote, as it
// was when it opened; closing it hands what it kept to the edit around it.

#include <string>
#include <unordered_map>
#include <vector>

#include "CString.h"

class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;

class CEditedRecords {
 public:
  // An edit opens, inside the ones open already.
  void Open();
  // The innermost edit closes: what it kept joins the edit around it, which
  // keeps the values it kept itself first. The outermost forgets all.
  void Close();
  // The innermost edit is dropped: every record and name it kept, and only
  // those, gets the value it kept again. Sequences that came or went are
  // not put back: an edit that adds or removes them is not dropped.
  void Cancel();

  // Keeps the record as it is now for the innermost edit, unless that edit
  // kept it already: the first value is the one compared and put back.
  void Keep(CQor3DAnimationInitialSpot* spot);
  void Keep(CQor3DAnimationSimulStep* step);
  void KeepName(CQor3DObject* object);
  // Keeps the animation's sequences in their order, with their lengths;
  // the edit then tells of each sequence that comes, goes or moves.
  void KeepSequences(CQor3DAnimation* animation);
  bool KeepsSequences() const;
  void SequenceInserted(int index);
  // The sequence goes from the index: what was kept of its steps goes with
  // it.
  void SequenceRemoved(int index, const CQor3DAnimationSequence* sequence);
  void SequencesSwapped(int first, int second);
  // The object's spot and steps are about to be deleted, or the object
  // itself: what was kept of those records, and every kept value that
  // names the object, goes.
  void Forget(const CQor3DObject* object);
  // The animation is about to be deleted: what was kept of its records and
  // sequences goes.
  void Forget(const CQor3DAnimation* animation);

  // Whether a kept record, name, sequence or length now holds another
  // value, bit for bit, than when the outermost edit kept it.
  bool Changed() const;
  bool IsEmpty() const;

 private:
  struct SpotValues {
    double values[25];  // position, turns, matrix, size
    bool visible, placeholder, hasMatrix;
    CString nestedName;
    double nestedTime;
    int anchorFace;
    CQor3DObject* object;
    CQor3DObject* replacement;
  };
  struct StepValues {
    double values[25];  // target, turns, matrix, from and to percent, speed
    int kind;
    bool visible, hasMatrix, repeat;
    CString nestedName;
    CQor3DObject* object;
    CQor3DObject* replacement;
  };
  // What one edit of the nest kept.
  struct Level {
    std::unordered_map<CQor3DAnimationInitialSpot*, SpotValues> spots;
    std::unordered_map<CQor3DAnimationSimulStep*, StepValues> steps;
    std::unordered_map<CQor3DObject*, std::string> names;
    // The kept sequences: the animation, each sequence's place before the
    // edit (a new one -1) in the order they stand now, and their lengths
    // before.
    CQor3DAnimation* animation = nullptr;
    std::vector<int> order;
    std::vector<double> lengths;

    bool IsEmpty() const { return spots.empty() && steps.empty() && names.empty() && !animation; }
  };

  static SpotValues Read(const CQor3DAnimationInitialSpot& spot);
  static StepValues Read(const CQor3DAnimationSimulStep& step);
  static bool Same(const SpotValues& a, const SpotValues& b);
  static bool Same(const StepValues& a, const StepValues& b);
  static void Write(const SpotValues& kept, CQor3DAnimationInitialSpot& spot);
  static void Write(const StepValues& kept, CQor3DAnimationSimulStep& step);
  // The outer level takes the inner one's kept sequences when it keeps
  // none: they are as they were when it opened.
  static void HandSequencesOut(Level& inner, Level& outer);
  // Whether the level's kept sequences show another order or length now.
  static bool SequencesChanged(const Level& level);
  // The levels outside the index keep the key: theirs is the first value.
  template <typename Key, typename Map>
  bool KeptOutside(size_t level, Key key, Map Level::*map) const;
  // What the innermost edit keeps; null while no edit is open.
  Level* Innermost() { return m_levels.empty() ? nullptr : &m_levels.back(); }

  std::vector<Level> m_levels;
};
