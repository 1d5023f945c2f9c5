#pragma once
// What an open edit of the document may write, as it was before the edit
// wrote it: spots, steps, object names and the current animation's list of
// sequences with their lengths. At the close the document compares them
// with what they hold now, which tells whether the edit stored anything
// (without writing the document out); a dropped edit puts them back.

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
  // Keeps the record as it is now, unless it is kept already: the first
  // value is the one compared and put back.
  void Keep(CQor3DAnimationInitialSpot* spot);
  void Keep(CQor3DAnimationSimulStep* step);
  void KeepName(CQor3DObject* object);
  // Keeps the animation's sequences in their order, with their lengths;
  // the edit then tells of each sequence that comes, goes or moves.
  void KeepSequences(CQor3DAnimation* animation);
  bool KeepsSequences() const { return m_pAnimation != nullptr; }
  void SequenceInserted(int index);
  // The sequence goes from the index: what was kept of its steps goes with
  // it.
  void SequenceRemoved(int index, const CQor3DAnimationSequence* sequence);
  void SequencesSwapped(int first, int second);
  // The object's spot and steps are deleted: what was kept of them goes.
  void Forget(const CQor3DObject* object);

  // Whether a kept record, name, sequence or length now holds another
  // value, bit for bit.
  bool Changed() const;
  // Every kept record and name gets its kept value again. Sequences that
  // came or went are not put back: an edit that adds or removes them is
  // not dropped.
  void Restore() const;
  bool IsEmpty() const;
  void Clear();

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
  static SpotValues Read(const CQor3DAnimationInitialSpot& spot);
  static StepValues Read(const CQor3DAnimationSimulStep& step);
  static bool Same(const SpotValues& a, const SpotValues& b);
  static bool Same(const StepValues& a, const StepValues& b);

  std::unordered_map<CQor3DAnimationInitialSpot*, SpotValues> m_spots;
  std::unordered_map<CQor3DAnimationSimulStep*, StepValues> m_steps;
  std::unordered_map<CQor3DObject*, std::string> m_names;
  // The kept sequences: the animation, each sequence's place before the
  // edit (a new one -1) in the order they stand now, and their lengths
  // before.
  CQor3DAnimation* m_pAnimation = nullptr;
  std::vector<int> m_order;
  std::vector<double> m_lengths;
};
