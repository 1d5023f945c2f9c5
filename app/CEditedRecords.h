#pragma once
// What an open edit of the document may write, as it was before the edit
// wrote it: spots, steps, object names and the current animation's list of
// sequences with their lengths. At the close the document compares them
// with what they hold now, which tells whether the edit stored anything
// (without writing the document out); a dropped edit puts them back, the
// sequences that came or went included, so that the document holds what it
// held before the edit opened.
//
// Edits nest: an edit opened inside another keeps what it is about to
// write on its own, so that dropping it puts back only what it wrote, as it
// was when it opened; closing it hands what it kept to the edit around it.

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CDocumentChange.h"
#include "CQor3DObject.h"
#include "CString.h"

class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;

class CEditedRecords {
 public:
  // A step of putting a list back, at the indices it has when it is taken.
  using ListStep = CDocumentChange::SequenceEvent;

  CEditedRecords() = default;
  CEditedRecords(const CEditedRecords&) = delete;
  CEditedRecords& operator=(const CEditedRecords&) = delete;
  ~CEditedRecords();

  // An edit opens, inside the ones open already, while the given sequence
  // is selected.
  void Open(int selectedSequence);
  // The innermost edit closes: what it kept joins the edit around it, which
  // keeps the values it kept itself first. The outermost forgets all, and
  // the sequences that went during the edit are deleted.
  void Close();
  // The document's animations in their order and the current one, as an
  // edit kept them before it changed the list, and the sequence selected
  // when that edit opened.
  struct KeptAnimations {
    const CQor3DAnimationArray* array = nullptr;  // null: not kept
    std::vector<CQor3DAnimation*> list;
    CQor3DAnimation* current = nullptr;
    int sequence = -1;
  };
  // The innermost edit is dropped: every record, name, list of sequences
  // and length it kept, and only those, gets the value it kept again. The
  // sequences that came go (deleted once no edit is open), and those that
  // went come back at their places. The steps taken on the list of the
  // animation shown, in order, go to the list of those given. The list of
  // animations the edit kept is handed out for the document to put back:
  // the animations that went in it are the document's again. True when a
  // record, name, list or length held another value than the one put back.
  bool Cancel(const CQor3DAnimation* shown, std::vector<ListStep>& steps, KeptAnimations& animations);

  // Keeps the record as it is now for the innermost edit, unless that edit
  // kept it already: the first value is the one compared and put back.
  void Keep(CQor3DAnimationInitialSpot* spot);
  void Keep(CQor3DAnimationSimulStep* step);
  void KeepName(CQor3DObject* object);
  // Keeps the animation's sequences in their order, with their lengths.
  void KeepSequences(CQor3DAnimation* animation);
  // A sequence of the animation came at the index, went from it, or two
  // swapped. The innermost edit keeps the list as it was before, unless it
  // kept it already; a sequence that went is the edit's from then on: it is
  // deleted when the outermost edit closes, or put back when one that kept
  // it is dropped.
  void SequenceInserted(CQor3DAnimation* animation, int index);
  void SequenceRemoved(CQor3DAnimation* animation, int index, CQor3DAnimationSequence* sequence);
  void SequencesSwapped(CQor3DAnimation* animation, int first, int second);
  // Keeps the document's animations and its current one for the innermost
  // edit, unless it kept them already; the edit then tells of each one that
  // goes.
  void KeepAnimations(const CQor3DAnimationArray& animations, CQor3DAnimation* current);
  bool KeepsAnimations() const;
  // The animation left the document's list: the edit takes it, and deletes
  // it when the outermost edit closes, unless a drop puts it back.
  void AnimationRemoved(CQor3DAnimation* animation);
  // The object's spot and steps are about to be deleted, or the object
  // itself: what was kept of those records, and every kept value that
  // names the object, goes, and so do its records in the sequences and
  // animations that went.
  void Forget(const CQor3DObject* object);
  // Every record of the old object now belongs to the new one, and the old
  // one is about to be deleted: what was kept of them, and the records of
  // the sequences and animations that went, name the new one.
  void Replace(const CQor3DObject* old, CQor3DObject* replacement);
  // The animation is about to be deleted: what was kept of its records and
  // sequences goes.
  void Forget(const CQor3DAnimation* animation);

  // Stored content that no record shows (the objects of the scene, how an
  // object looks, the pictures, an animation's name), kept by its owner as
  // two questions: whether it now differs from what was kept, and how to
  // put it back. Each is kept under its owner (the object, the animation,
  // the list) and what of it is kept, once, by the outermost edit that
  // keeps it; Forget of the owner drops it. What the owner holds for a put
  // back (objects taken away) is released once nothing can put it back:
  // when the outermost edit closes, or after the edit that kept it was
  // dropped.
  struct KeptState {
    std::function<bool()> changed;
    std::function<void()> putBack;
    std::function<void()> release;
  };
  enum What { kObjectList, kLook, kPlace, kPictures, kAnimationName };
  void KeepState(const void* owner, What what, KeptState state);
  bool KeepsState(const void* owner, What what) const;
  // Whether the last edit dropped left kept content it could not put back;
  // asking clears it.
  bool TakeUnrestored() { return std::exchange(m_bUnrestored, false); }

  // Whether a kept record, name, sequence, length or list of animations now
  // holds another value, bit for bit, than when the outermost edit kept it.
  bool Changed() const;
  bool IsEmpty() const;
  // How often it was told of something about to be written, kept, put back
  // or deleted, in all: what was told since a moment is the difference from
  // the count then.
  unsigned GetTold() const { return m_nTold; }
  // How many edits were dropped in all: a drop may bring back sequences
  // and animations that went, with the records they held.
  unsigned GetDropped() const { return m_nDropped; }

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
  // An animation's sequences as they stood before the edit, with their
  // lengths.
  struct KeptList {
    CQor3DAnimation* animation = nullptr;
    std::vector<CQor3DAnimationSequence*> sequences;
    std::vector<double> lengths;
  };
  // What one edit of the nest kept.
  struct Level {
    std::unordered_map<CQor3DAnimationInitialSpot*, SpotValues> spots;
    std::unordered_map<CQor3DAnimationSimulStep*, StepValues> steps;
    std::unordered_map<CQor3DObject*, std::string> names;
    std::vector<KeptList> lists;
    KeptAnimations animations;
    struct State {
      const void* owner;
      What what;
      KeptState kept;
    };
    std::vector<State> states;
    int selectedSequence = -1;

    bool IsEmpty() const {
      return spots.empty() && steps.empty() && names.empty() && lists.empty() && !animations.array &&
             states.empty();
    }
    const KeptList* ListOf(const CQor3DAnimation* animation) const;
  };

  static SpotValues Read(const CQor3DAnimationInitialSpot& spot);
  static StepValues Read(const CQor3DAnimationSimulStep& step);
  static bool Same(const SpotValues& a, const SpotValues& b);
  static bool Same(const StepValues& a, const StepValues& b);
  static void Write(const SpotValues& kept, CQor3DAnimationInitialSpot& spot);
  static void Write(const StepValues& kept, CQor3DAnimationSimulStep& step);
  // Keeps the animation's list for the innermost edit, as it is now with
  // the change the list just took undone.
  template <typename Undo>
  void KeepListBefore(CQor3DAnimation* animation, Undo undo);
  // Puts the animation's list back as kept, taking steps the listeners can
  // follow; true when it or a length changed. A list of which a kept
  // sequence is gone for good stays as it is.
  bool PutBack(const KeptList& kept, std::vector<ListStep>* steps);
  // Whether the kept list shows another order or length now, as a save
  // writes it.
  static bool ListChanged(const KeptList& kept);
  // Whether the two sequences hold steps alike, bit for bit, in their order.
  static bool SameSteps(const CQor3DAnimationSequence* a, const CQor3DAnimationSequence* b);
  // The levels outside the index keep the key: theirs is the first value.
  template <typename Key, typename Map>
  bool KeptOutside(size_t level, Key key, Map Level::*map) const;
  // What the innermost edit keeps; null while no edit is open.
  Level* Innermost() { return m_levels.empty() ? nullptr : &m_levels.back(); }
  // Deletes the sequences and animations that went, once no edit can put
  // them back.
  void DeleteGone();
  // What the level kept of the owner goes.
  static void DropStates(Level& level, const void* owner);
  static void Release(const std::vector<Level::State>& states);

  std::vector<Level> m_levels;
  // The sequences that went while an edit was open, kept for a cancel.
  std::vector<CQor3DAnimationSequence*> m_gone;
  // The animations that went while an edit was open, likewise.
  std::vector<CQor3DAnimation*> m_goneAnimations;
  unsigned m_nTold = 0;
  unsigned m_nDropped = 0;
  bool m_bUnrestored = false;
};
