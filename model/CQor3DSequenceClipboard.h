#pragma once
// The copy buffer of an animation's columns: the initial positions and the
// sequences, copied as values, and the paste of them into an animation. The
// buffer outlives what it was copied from (another animation may be current,
// the objects may be deleted, another document may be open), so it keeps its
// own records, and each object it refers to is remembered with its identity
// and its row: an object that took a gone one's address is never taken for
// it. A paste writes into the copied objects while any of them is in the
// document; where none is (the cells came from another document, or from
// this file before it was opened again), it writes the copied rows onto the
// document's rows in order. It asks nothing of the user: the caller decides
// what a paste that passes 100%, or whose rows do not match, does, with what
// this class measures.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "CQor3DAnimationInitialSpot.h"

class CQor3DAnimation;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;
class CQor3DObjectHost;
class CQor3DObjectList;

class CQor3DSequenceClipboard {
 public:
  // One record of the first copied column: an initial spot, and for a
  // column copied from a sequence also that sequence's length and the
  // step's kind, which a paste onto a sequence needs.
  struct CopiedSpot : CQor3DAnimationInitialSpot {
    bool m_hasSequenceValues = false;
    double m_length = 0.0;
    double m_kind = 0.0;
  };
  // The lengths a paste at a sequence index deals with: what it brings and
  // what the sequences it does not overwrite hold.
  struct Footprint {
    double pasted = 0.0;
    double uncovered = 0.0;
  };
  typedef std::function<CQor3DAnimationSequence*(double length)> SequenceAppender;
  // Told of each record just before a paste changes it, and of none that
  // it leaves as it was, so that the caller keeps what the records held at
  // the cost of what the paste changes.
  struct Keeper {
    std::function<void(CQor3DAnimationInitialSpot*)> spot;
    std::function<void(CQor3DAnimationSimulStep*)> step;
  };
  // Which object of the document each copied object's cells go to.
  struct Pairing {
    // False: each copied object that is still in the document takes its
    // own cells. True: none is, and the copied rows go onto the document's
    // rows in order, as far as both reach.
    bool byRow = false;
    // The rows the copy was made from, and the document's rows (the
    // objects of its list).
    int copiedRows = 0;
    int documentRows = 0;
    // The copied object (compared, never followed) and the object of the
    // document that takes its cells.
    std::unordered_map<const CQor3DObject*, CQor3DObject*> targets;
    // The document's rows are the copied rows, each still the object it
    // was (cells pasted where they were copied, no row added or removed
    // since): each copied object takes its own cells, and targets stays
    // empty; sameRowsPaired counts them.
    bool sameRows = false;
    size_t sameRowsPaired = 0;
    bool IsEmpty() const { return targets.empty() && sameRowsPaired == 0; }
    // Paired by row, and some copied rows or document rows have no partner.
    bool RowsDiffer() const { return byRow && copiedRows != documentRows; }
  };

  // Length of the sequence that stands for initial positions copied after
  // the first column, and of a sequence a paste appends for a first column
  // copied from the initial positions, which carries no length.
  static constexpr double kSpotSequenceLength = 0.1;

  // Replaces the buffer with the columns first to last of the animation,
  // given as sequence indices. An index below 0 stands for the initial
  // positions: copied as spot records when it is the first column, else as
  // a sequence that moves every object to its spot. A first column from a
  // sequence gives spot records with that sequence's values (the size is
  // the object's size now). The rows are the document's objects in the
  // order it shows them. New sequences and steps come from the host, which
  // may be null.
  void Copy(const CQor3DAnimation& animation, const CQor3DObjectList& rows, CQor3DObjectHost* host, int first,
            int last);
  void Clear();
  // No record to paste.
  bool IsEmpty() const { return m_spots.empty(); }

  // The records of the first column, and the copied sequences of the
  // further columns, left to right. A paste that shortens the buffer
  // (ShortenToFit) changes these.
  std::vector<std::unique_ptr<CopiedSpot>>& Spots() { return m_spots; }
  const std::vector<std::unique_ptr<CopiedSpot>>& Spots() const { return m_spots; }
  std::vector<std::unique_ptr<CQor3DAnimationSequence>>& Sequences() { return m_sequences; }
  const std::vector<std::unique_ptr<CQor3DAnimationSequence>>& Sequences() const { return m_sequences; }
  // The identity each object the buffer refers to had when it was copied,
  // by its address.
  std::unordered_map<const CQor3DObject*, std::uint64_t>& Identities() { return m_identities; }

  // How a paste into the document of these objects pairs the buffer with
  // them: by object while any copied object is among them, else by row.
  Pairing Pair(const CQor3DObjectList& objects) const;

  // Makes a new object of a type code (null when it cannot).
  typedef std::function<CQor3DObject*(int typeCode)> ObjectMaker;
  // The copied cells as a new animation named "Initial Animation": a copy of
  // every copied object still in the list as its spot objects, and the
  // copied sequences' steps of the step indices first to last, all
  // relative to the mean target of those steps in the first copied
  // sequence. The copies take the pick id and are turned by their matrices.
  // Null when the buffer holds no sequence or no record of an object still
  // in the list. The caller owns the animation and its spots' objects.
  CQor3DAnimation* BuildAnimation(CQor3DObjectHost* host, const CQor3DObjectList& objects, int first,
                                  int last, double pickId, const ObjectMaker& make) const;

  // The object of the list that the buffer's pointer stood for when it was
  // copied, or null when that object is gone. The pointer is only compared,
  // never followed.
  CQor3DObject* FindCopiedObject(const CQor3DObjectList& objects, const CQor3DObject* copied) const;

  // ---- Paste at sequence index s; below 0 the first column goes into the
  // initial spots and the further ones into the sequences from 0 on ----

  // Whether a paste at s overwrites sequence j: s (when s names a
  // sequence) and the sequences after it, one per copied sequence. A paste
  // onto the initial positions overwrites the sequences from 0 on.
  bool Covers(const CQor3DAnimation& animation, int s, int j) const;
  // The lengths the paste writes (into sequences it overwrites or appends)
  // and the lengths of the sequences it leaves.
  Footprint Measure(const CQor3DAnimation& animation, int s) const;
  // The length the first column gets at s: the one it carries, else the
  // target sequence's own, else kSpotSequenceLength.
  double FirstLength(const CQor3DAnimation& animation, int s) const;
  // Shortens the buffer's own lengths, first column first, so that what it
  // brings fits beside the uncovered lengths within 100%; a later paste of
  // the buffer uses the shortened lengths.
  void ShortenToFit(const CQor3DAnimation& animation, int s, double uncovered);
  // Writes the buffer: each record into the step (or spot) of the target
  // that belongs to the object the pairing gives the record's object, and
  // the copied sequences' steps likewise into the sequences after it, with
  // their lengths. A sequence past the last one is made with append. A
  // record or step that the pairing gives no object, or whose object the
  // target has no step for, is left out. A record that already holds what
  // the paste brings is not written; the keeper hears of every other one
  // first.
  void Write(CQor3DAnimation& animation, const Pairing& pairing, int s, const SequenceAppender& append,
             const Keeper& keep = Keeper()) const;

 private:
  // Remembers the identities of the objects the buffer refers to.
  void RememberObjects();
  // Whether the object, alive, is the one the buffer copied at its address.
  bool IsCopiedObject(const CQor3DObject* object) const;

  std::vector<std::unique_ptr<CopiedSpot>> m_spots;
  std::vector<std::unique_ptr<CQor3DAnimationSequence>> m_sequences;
  std::unordered_map<const CQor3DObject*, std::uint64_t> m_identities;
  // The objects of the copied rows, in row order; only compared. With
  // each its identity when copied, and whether the buffer holds records of
  // it.
  std::vector<const CQor3DObject*> m_rows;
  std::vector<std::uint64_t> m_rowIdentities;
  // The list the rows were copied from, as it was then (serial 0: none):
  // while it holds the same entries, its rows are the copied ones.
  std::uint64_t m_rowsListSerial = 0;
  unsigned m_rowsListChanges = 0;
  std::vector<bool> m_rowCopied;
};
