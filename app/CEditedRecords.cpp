/*
 * Keeps, for each open edit level, the first values of the spots, steps, names, sequence lists,
 * animation list and owners' states written inside that edit, so a dropped edit can write them
 * back and a closing one can tell whether anything stored differs. Open pushes a level, and Close
 * folds the innermost level into the one around it, the outer values staying first; Cancel writes
 * the innermost level back and pops it. Sequences and animations taken away while any level is
 * open wait in m_gone and m_goneAnimations, and are deleted only once no level remains. Forget and
 * Replace stop kept values from naming objects or animations that go or are swapped. The keeping,
 * forgetting and dropping calls each count themselves in m_nTold.
 */
#include "CEditedRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "SameBits.h"

namespace {
// Compares whole fixed arrays, taking the count from the array type, e.g. the 25 values of a spot
// or a step.
template <size_t N>
bool SameBits(const double (&a)[N], const double (&b)[N]) {
  return ::SameBits(a, b, N);
}

// A spot holds its matrix whole, a step only where it is not the identity.
const double* MatrixOf(const CQor3DAnimationInitialSpot& spot) { return spot.m_matrix; }
const double* MatrixOf(const CQor3DAnimationSimulStep& step) { return step.GetMatrix(); }
// A spot's matrix is always its 16 values copied in directly.
void WriteMatrix(const double* values, CQor3DAnimationInitialSpot& spot) {
  std::copy(values, values + 16, spot.m_matrix);
}
// The flag that says whether the matrix is the target is written apart.
void WriteMatrix(const double* values, CQor3DAnimationSimulStep& step) { step.SetMatrixValues(values); }

// The place, turns and matrix a spot and a step both hold, under the same
// names: 22 values.
template <typename Record>
void ReadPlacement(const Record& record, double* values) {
  // Values 0 to 5 are x, y, z and the three turns; values 6 to 21 are the 16 matrix values.
  const double place[6] = {record.m_x, record.m_y, record.m_z, record.m_rotX, record.m_rotY, record.m_rotZ};
  std::copy(place, place + 6, values);
  const double* matrix = MatrixOf(record);
  std::copy(matrix, matrix + 16, values + 6);
}

template <typename Record>
void WritePlacement(const double* values, Record& record) {
  double* const place[6] = {&record.m_x,    &record.m_y,    &record.m_z,
                            &record.m_rotX, &record.m_rotY, &record.m_rotZ};
  for (int i = 0; i < 6; ++i) *place[i] = values[i];
  WriteMatrix(values + 6, record);
}
}  // namespace

// Reads a spot into the form that Same compares and Write puts back: the placement in 0 to 21, the
// three sizes in 22 to 24, and the rest in named fields.
CEditedRecords::SpotValues CEditedRecords::Read(const CQor3DAnimationInitialSpot& spot) {
  SpotValues v{};
  ReadPlacement(spot, v.values);
  const double size[3] = {spot.m_sizeX, spot.m_sizeY, spot.m_sizeZ};
  std::copy(size, size + 3, v.values + 22);
  v.visible = spot.m_visible;
  v.placeholder = spot.m_isPlaceholder;
  v.hasMatrix = spot.m_hasMatrix;
  v.nestedName = spot.m_nestedAnimationName;
  v.nestedTime = spot.m_nestedAnimationTime;
  v.anchorFace = spot.m_anchorFace;
  v.object = spot.m_object;
  v.replacement = spot.m_replacement;
  return v;
}

// Reads a step in the same layout; 22 and 23 hold the two numbers GetNestedAnimation gives back,
// and 24 holds the speed.
CEditedRecords::StepValues CEditedRecords::Read(const CQor3DAnimationSimulStep& step) {
  StepValues v{};
  ReadPlacement(step, v.values);
  CString nestedName;
  // nested[2] is set before the call, which fills only the name and the first two values.
  double nested[3] = {0.0, 0.0, step.GetSpeed()};
  step.GetNestedAnimation(nestedName, nested[0], nested[1]);
  std::copy(nested, nested + 3, v.values + 22);
  v.kind = step.m_kind;
  v.visible = step.m_visible;
  v.hasMatrix = step.m_hasMatrix;
  v.repeat = step.m_repeat;
  v.nestedName = nestedName;
  v.object = step.m_object;
  v.replacement = step.GetReplacement();
  return v;
}

// Spots are the same only when every value and every field matches; the nested names are compared
// as strings.
bool CEditedRecords::Same(const SpotValues& a, const SpotValues& b) {
  return SameBits(a.values, b.values) && a.visible == b.visible && a.placeholder == b.placeholder &&
         a.hasMatrix == b.hasMatrix && a.nestedName.str() == b.nestedName.str() &&
         SameBits(a.nestedTime, b.nestedTime) && a.anchorFace == b.anchorFace && a.object == b.object &&
         a.replacement == b.replacement;
}

// A step's nested times live in values, so unlike a spot's nested time they are not compared
// separately.
bool CEditedRecords::Same(const StepValues& a, const StepValues& b) {
  return SameBits(a.values, b.values) && a.kind == b.kind && a.visible == b.visible &&
         a.hasMatrix == b.hasMatrix && a.repeat == b.repeat && a.nestedName.str() == b.nestedName.str() &&
         a.object == b.object && a.replacement == b.replacement;
}

// Puts back every field Read took, from the same layout of values.
void CEditedRecords::Write(const SpotValues& kept, CQor3DAnimationInitialSpot& spot) {
  WritePlacement(kept.values, spot);
  spot.m_sizeX = kept.values[22];
  spot.m_sizeY = kept.values[23];
  spot.m_sizeZ = kept.values[24];
  spot.m_visible = kept.visible;
  spot.m_isPlaceholder = kept.placeholder;
  spot.m_hasMatrix = kept.hasMatrix;
  spot.m_nestedAnimationName = kept.nestedName;
  spot.m_nestedAnimationTime = kept.nestedTime;
  spot.m_anchorFace = kept.anchorFace;
  spot.m_object = kept.object;
  spot.m_replacement = kept.replacement;
}

// The matrix goes through SetMatrixValues while its flag goes straight into m_hasMatrix; the
// nested name and values 22 and 23 go through SetNestedAnimation, and value 24 goes through
// SetOptionValue.
void CEditedRecords::Write(const StepValues& kept, CQor3DAnimationSimulStep& step) {
  WritePlacement(kept.values, step);
  step.m_kind = kept.kind;
  step.m_visible = kept.visible;
  step.m_hasMatrix = kept.hasMatrix;
  step.m_repeat = kept.repeat;
  step.SetNestedAnimation(kept.nestedName, kept.values[22], kept.values[23]);
  step.SetOptionValue(kept.values[24]);
  step.m_object = kept.object;
  step.SetReplacement(kept.replacement);
}

// Sequences and animations still waiting to be deleted are deleted with the records.
CEditedRecords::~CEditedRecords() { DeleteGone(); }

// A linear search; a level holds at most one list per animation, because KeepListBefore and Close
// both check before adding one.
const CEditedRecords::KeptList* CEditedRecords::Level::ListOf(const CQor3DAnimation* animation) const {
  for (const KeptList& list : lists)
    if (list.animation == animation) return &list;
  return nullptr;
}

// Each level remembers the selection it opened with, which KeepAnimations and Close hand to the
// kept animations.
void CEditedRecords::Open(int selectedSequence) {
  m_levels.emplace_back();
  m_levels.back().selectedSequence = selectedSequence;
}

// Closing the last level, or closing with none open, ends the bookkeeping: every state is
// released, the levels go, and what was taken away is deleted for good.
void CEditedRecords::Close() {
  if (m_levels.size() <= 1) {
    // Released with no edit open, before the sequences that went are
    // deleted: what is released may still name them.
    std::vector<Level> levels;
    // Swapped out first so that m_levels is already empty while the release callbacks run.
    levels.swap(m_levels);
    for (Level& level : levels) Release(level.states);
    levels.clear();
    DeleteGone();
    return;
  }
  // Moved out before pop_back, so outer refers to the new back.
  Level inner = std::move(m_levels.back());
  m_levels.pop_back();
  Level& outer = m_levels.back();
  // The outer edit's values are the first; the smaller side is walked.
  auto join = [](auto& into, auto& from) {
    // Example: outer keeps 2 spots and inner keeps 50: the outer's 2 overwrite the inner's entries
    // and the maps swap, so 2 entries are walked instead of 50 and the outer values still win.
    if (from.size() > into.size()) {
      for (auto& kept : into) from.insert_or_assign(kept.first, std::move(kept.second));
      std::swap(into, from);
    } else {
      for (auto& kept : from) into.emplace(kept.first, std::move(kept.second));
    }
  };
  join(outer.spots, inner.spots);
  join(outer.steps, inner.steps);
  join(outer.names, inner.names);
  // A list the outer edit did not keep was, when the inner one kept it, as
  // it was when the outer one opened.
  for (KeptList& list : inner.lists)
    if (!outer.ListOf(list.animation)) outer.lists.push_back(std::move(list));
  // When only the inner level kept the animations, its snapshot becomes the outer's, but the
  // selection to put back is the one the outer edit opened with.
  if (!outer.animations.array) {
    outer.animations = std::move(inner.animations);
    outer.animations.sequence = outer.selectedSequence;
  }
  // States join the outer ones after them, so the reverse walk in Cancel still puts the latest
  // back first; KeepState refuses a pair already kept at any level, so no pair appears twice.
  for (auto& state : inner.states) outer.states.push_back(std::move(state));
}

// Drops the innermost edit: writes back each kept value that now differs, reports in steps the
// list moves made on the shown animation, and hands out the kept animation list for the caller to
// restore. Returns true when anything was written back.
bool CEditedRecords::Cancel(const CQor3DAnimation* shown, std::vector<ListStep>& steps,
                            KeptAnimations& animations) {
  // Counted even with no level open, in which case nothing is written back and animations is left
  // untouched.
  ++m_nTold;
  ++m_nDropped;
  if (m_levels.empty()) return false;
  Level& level = m_levels.back();
  bool wrote = false;
  // Only values that differ are written, so wrote stays false when the edit left everything as it
  // was.
  for (const auto& [spot, kept] : level.spots)
    if (!Same(Read(*spot), kept)) {
      Write(kept, *spot);
      wrote = true;
    }
  for (const auto& [step, kept] : level.steps)
    if (!Same(Read(*step), kept)) {
      Write(kept, *step);
      wrote = true;
    }
  for (const auto& [object, kept] : level.names)
    if (object->GetName().str() != kept) {
      object->SetName(CString(kept));
      wrote = true;
    }
  for (const KeptList& list : level.lists)
    if (PutBack(list, list.animation == shown ? &steps : nullptr)) wrote = true;
  // The last kept goes back first: the first kept value is the one left.
  // Putting back may forget what it takes away, which would change the
  // level's list while it is walked.
  const auto states = std::move(level.states);
  // A moved-from vector is valid but unspecified; clear makes it certainly empty.
  level.states.clear();
  for (auto state = states.rbegin(); state != states.rend(); ++state)
    if (state->kept.changed()) {
      state->kept.putBack();
      wrote = true;
      // A state that still reads as changed after putBack could not be restored; the flag stays
      // set for the caller.
      if (state->kept.changed()) m_bUnrestored = true;
    }
  // Released only after every putBack is done.
  Release(states);
  // Moved out before the level is popped; an empty list means the level kept no animations.
  animations = std::move(level.animations);
  // Animations that the kept list names come back, so they must not be deleted with the gone ones.
  for (CQor3DAnimation* animation : animations.list)
    m_goneAnimations.erase(std::remove(m_goneAnimations.begin(), m_goneAnimations.end(), animation),
                           m_goneAnimations.end());
  m_levels.pop_back();
  // With the outermost edit dropped, nothing can put back what went, so it is deleted now.
  if (m_levels.empty()) DeleteGone();
  return wrote;
}

// Only the first call in a level takes a snapshot: the array, its members in order, the current
// animation and the selection the level opened with.
void CEditedRecords::KeepAnimations(const CQor3DAnimationArray& animations, CQor3DAnimation* current) {
  ++m_nTold;
  Level* level = Innermost();
  if (!level || level->animations.array) return;
  level->animations.array = &animations;
  for (int i = 0; i < animations.GetSize(); ++i) level->animations.list.push_back(animations.GetAt(i));
  level->animations.current = current;
  level->animations.sequence = level->selectedSequence;
}

// True when any open level kept the animation list.
bool CEditedRecords::KeepsAnimations() const {
  return std::any_of(m_levels.begin(), m_levels.end(),
                     [](const Level& level) { return level.animations.array; });
}

// With an edit open, the animation waits so that a drop can bring it back; otherwise it is cleared
// and deleted at once. A null animation is only counted.
void CEditedRecords::AnimationRemoved(CQor3DAnimation* animation) {
  ++m_nTold;
  if (!animation) return;
  if (!m_levels.empty()) {
    m_goneAnimations.push_back(animation);
    return;
  }
  animation->Clear();
  delete animation;
}

// Brings an animation's sequences back to the kept order and lengths, reporting each move into
// steps when steps is given. Returns false, changing nothing, when a kept sequence is neither
// listed now nor waiting in m_gone.
bool CEditedRecords::PutBack(const KeptList& kept, std::vector<ListStep>* steps) {
  CQor3DAnimation& animation = *kept.animation;
  // Returns an iterator, so the insert branch can erase the same entry.
  auto gone = [this](const CQor3DAnimationSequence* sequence) {
    return std::find(m_gone.begin(), m_gone.end(), sequence);
  };
  auto listed = [&animation](const CQor3DAnimationSequence* sequence) {
    for (int i = 0; i < animation.GetSequenceCount(); ++i)
      if (animation.GetSequenceAt(i) == sequence) return true;
    return false;
  };
  // A sequence neither listed nor kept here was deleted: nothing may point
  // at it again.
  for (const CQor3DAnimationSequence* sequence : kept.sequences)
    if (sequence && !listed(sequence) && gone(sequence) == m_gone.end()) return false;
  bool changed = false;
  // Every move counts as a change, even when steps is null.
  auto step = [steps, &changed](ListStep::Type type, int index, int other) {
    changed = true;
    if (steps) steps->push_back({type, index, other});
  };
  // The ones that came go, from the last; they stay until no edit is open,
  // since the sanitizers would see an edit around this one look at them.
  for (int i = animation.GetSequenceCount() - 1; i >= 0; --i) {
    // Walked from the last, so the indices still to come do not shift.
    CQor3DAnimationSequence* sequence = animation.GetSequenceAt(i);
    // Kept sequences stay in place here, even when their place is wrong; the next loop orders
    // them.
    if (std::find(kept.sequences.begin(), kept.sequences.end(), sequence) != kept.sequences.end()) continue;
    animation.RemoveSequenceAt(i);
    if (sequence) m_gone.push_back(sequence);
    step(ListStep::kRemoved, i, 0);
  }
  // Each place in turn gets its sequence: from further on, or back from
  // the ones that went.
  for (size_t j = 0; j < kept.sequences.size(); ++j) {
    const int at = static_cast<int>(j);
    CQor3DAnimationSequence* sequence = kept.sequences[j];
    // Example: kept [A, B] and listed [B, A]: at 0, A is found at 1 and swapped in, giving [A, B]
    // and one kSwapped 0, 1; at 1, B already matches.
    if (at < animation.GetSequenceCount() && animation.GetSequenceAt(at) == sequence) continue;
    int from = -1;
    for (int i = at + 1; i < animation.GetSequenceCount() && from < 0; ++i)
      if (animation.GetSequenceAt(i) == sequence) from = i;
    if (from >= 0) {
      animation.SwapSequences(at, from);
      step(ListStep::kSwapped, at, from);
    } else {
      // Not found further on, so the first loop or an earlier removal took it away; it comes back
      // out of m_gone.
      animation.InsertSequenceAt(at, sequence);
      if (const auto it = gone(sequence); it != m_gone.end()) m_gone.erase(it);
      step(ListStep::kInserted, at, 0);
    }
  }
  // Lengths are restored after the order, on the sequences themselves, and count as a change.
  for (size_t j = 0; j < kept.sequences.size(); ++j) {
    CQor3DAnimationSequence* sequence = kept.sequences[j];
    if (!sequence || SameBits(sequence->GetLength(), kept.lengths[j])) continue;
    sequence->SetLength(kept.lengths[j]);
    changed = true;
  }
  return changed;
}

// Both lists are swapped out first, so deleting never meets a list that is still being walked or
// added to.
void CEditedRecords::DeleteGone() {
  std::vector<CQor3DAnimationSequence*> gone;
  gone.swap(m_gone);
  for (CQor3DAnimationSequence* sequence : gone) delete sequence;
  std::vector<CQor3DAnimation*> goneAnimations;
  goneAnimations.swap(m_goneAnimations);
  for (CQor3DAnimation* animation : goneAnimations) {
    animation->Clear();
    delete animation;
  }
}

// emplace keeps the first value a level took; later calls in the same level leave it alone.
void CEditedRecords::Keep(CQor3DAnimationInitialSpot* spot) {
  ++m_nTold;
  if (Level* level = Innermost(); level && spot) level->spots.emplace(spot, Read(*spot));
}

void CEditedRecords::Keep(CQor3DAnimationSimulStep* step) {
  ++m_nTold;
  if (Level* level = Innermost(); level && step) level->steps.emplace(step, Read(*step));
}

// The name is kept as a std::string copy.
void CEditedRecords::KeepName(CQor3DObject* object) {
  ++m_nTold;
  if (Level* level = Innermost(); level && object) level->names.emplace(object, object->GetName().str());
}

// owner and what identify a state; only the first level to keep a pair holds it.
void CEditedRecords::KeepState(const void* owner, What what, KeptState state) {
  ++m_nTold;
  Level* level = Innermost();
  if (!level || KeepsState(owner, what)) return;
  level->states.push_back({owner, what, std::move(state)});
}

// Looks through every level, not only the innermost.
bool CEditedRecords::KeepsState(const void* owner, What what) const {
  for (const Level& level : m_levels)
    for (const Level::State& state : level.states)
      if (state.owner == owner && state.what == what) return true;
  return false;
}

// No undo: the list is kept as it is now, before the change.
void CEditedRecords::KeepSequences(CQor3DAnimation* animation) {
  ++m_nTold;
  KeepListBefore(animation, [](std::vector<CQor3DAnimationSequence*>&) {});
}

// Snapshots an animation's sequences once per level; undo turns the list as it is after the change
// told into the list before it. Lengths are read from the sequences as they stand now.
template <typename Undo>
void CEditedRecords::KeepListBefore(CQor3DAnimation* animation, Undo undo) {
  Level* level = Innermost();
  if (!level || !animation || level->ListOf(animation)) return;
  KeptList list;
  list.animation = animation;
  for (int i = 0; i < animation->GetSequenceCount(); ++i)
    list.sequences.push_back(animation->GetSequenceAt(i));
  undo(list.sequences);
  for (const CQor3DAnimationSequence* sequence : list.sequences)
    list.lengths.push_back(sequence ? sequence->GetLength() : 0.0);
  level->lists.push_back(std::move(list));
}

// Told after the insert: removing the index gives the list before it, and an index outside the
// list leaves the list as it is.
void CEditedRecords::SequenceInserted(CQor3DAnimation* animation, int index) {
  ++m_nTold;
  KeepListBefore(animation, [index](std::vector<CQor3DAnimationSequence*>& list) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) list.erase(list.begin() + index);
  });
}

// Told after the removal: putting the sequence back at its index, clamped to the end, gives the
// list before it. From here on the sequence is deleted by this class, at once or later.
void CEditedRecords::SequenceRemoved(CQor3DAnimation* animation, int index,
                                     CQor3DAnimationSequence* sequence) {
  ++m_nTold;
  KeepListBefore(animation, [index, sequence](std::vector<CQor3DAnimationSequence*>& list) {
    if (index >= 0) list.insert(list.begin() + std::min(static_cast<size_t>(index), list.size()), sequence);
  });
  if (!sequence) return;
  // Without an edit open, nothing can put it back.
  if (m_levels.empty())
    delete sequence;
  else
    m_gone.push_back(sequence);
}

// Told after the swap: swapping back gives the earlier order when both indices are inside the
// list.
void CEditedRecords::SequencesSwapped(CQor3DAnimation* animation, int first, int second) {
  ++m_nTold;
  KeepListBefore(animation, [first, second](std::vector<CQor3DAnimationSequence*>& list) {
    const size_t a = static_cast<size_t>(first), b = static_cast<size_t>(second);
    if (first >= 0 && second >= 0 && std::max(a, b) < list.size()) std::swap(list[a], list[b]);
  });
}

// Called before an object goes, so that no kept value can bring a pointer to it back.
void CEditedRecords::Forget(const CQor3DObject* object) {
  ++m_nTold;
  // The records that go are the ones the object owns now; a kept value
  // naming the object could only bring a pointer to it back.
  auto names = [object](const auto& record, const auto& kept) {
    return record.m_object == object || kept.object == object || kept.replacement == object;
  };
  for (Level& level : m_levels) {
    for (auto it = level.spots.begin(); it != level.spots.end();)
      it = names(*it->first, it->second) ? level.spots.erase(it) : std::next(it);
    for (auto it = level.steps.begin(); it != level.steps.end();)
      it = names(*it->first, it->second) ? level.steps.erase(it) : std::next(it);
    level.names.erase(const_cast<CQor3DObject*>(object));
    DropStates(level, object);
  }
  // A sequence put back holds the objects the others hold.
  for (CQor3DAnimationSequence* gone : m_gone) gone->RemoveObject(object);
  // Gone animations drop the object too, so putting one back cannot bring the object with it.
  for (CQor3DAnimation* gone : m_goneAnimations) gone->RemoveObject(const_cast<CQor3DObject*>(object));
}

// Every kept reference to old comes to name replacement; a null replacement drops the name kept
// for old.
void CEditedRecords::Replace(const CQor3DObject* old, CQor3DObject* replacement) {
  ++m_nTold;
  auto rename = [old, replacement](auto& kept) {
    if (kept.object == old) kept.object = replacement;
    if (kept.replacement == old) kept.replacement = replacement;
  };
  for (Level& level : m_levels) {
    for (auto& entry : level.spots) rename(entry.second);
    for (auto& entry : level.steps) rename(entry.second);
    if (const auto name = level.names.find(const_cast<CQor3DObject*>(old)); name != level.names.end()) {
      std::string kept = std::move(name->second);
      level.names.erase(name);
      // Overwrites any name the replacement had kept for itself in this level.
      if (replacement) level.names.insert_or_assign(replacement, std::move(kept));
    }
    // States owned by old are dropped, not moved to the replacement.
    DropStates(level, old);
  }
  for (CQor3DAnimationSequence* gone : m_gone)
    gone->ReplaceObject(const_cast<CQor3DObject*>(old), replacement);
  for (CQor3DAnimation* gone : m_goneAnimations)
    gone->ReplaceObject(const_cast<CQor3DObject*>(old), replacement);
}

// Drops everything kept that belongs to the animation: its states, its lists, and the kept values
// of its spots and of the steps in the sequences it lists now.
void CEditedRecords::Forget(const CQor3DAnimation* animation) {
  ++m_nTold;
  if (!animation) return;
  for (Level& level : m_levels) {
    DropStates(level, animation);
    level.lists.erase(
        std::remove_if(level.lists.begin(), level.lists.end(),
                       [animation](const KeptList& list) { return list.animation == animation; }),
        level.lists.end());
    // The loops stop early once the level has nothing of that kind left.
    for (int k = 0; !level.spots.empty() && k < animation->GetSpotCount(); ++k)
      level.spots.erase(animation->GetSpotAt(k));
    for (int s = 0; !level.steps.empty() && s < animation->GetSequenceCount(); ++s)
      if (const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(s))
        for (int t = 0; !level.steps.empty() && t < sequence->GetStepCount(); ++t)
          level.steps.erase(sequence->GetStepAt(t));
  }
  // The sequences that went from it stay until no edit is open, with what
  // was kept of their steps: nothing puts them back.
}

// Whether a level outside the given one kept the key in the same map; Changed uses it so that only
// the outermost keeper's value is compared.
template <typename Key, typename Map>
bool CEditedRecords::KeptOutside(size_t level, Key key, Map Level::*map) const {
  for (size_t i = 0; i < level; ++i)
    if ((m_levels[i].*map).count(key) != 0) return true;
  return false;
}

// Whether an animation's sequences differ from the kept list in count, in length, or in what each
// place holds.
bool CEditedRecords::ListChanged(const KeptList& kept) {
  const CQor3DAnimation* animation = kept.animation;
  if (animation->GetSequenceCount() != static_cast<int>(kept.sequences.size())) return true;
  for (size_t i = 0; i < kept.sequences.size(); ++i) {
    const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(static_cast<int>(i));
    // A null sequence counts as length 0, as KeepListBefore kept it.
    if (!SameBits(sequence ? sequence->GetLength() : 0.0, kept.lengths[i])) return true;
    // Another sequence in the place changes nothing stored when it holds
    // what the one kept there holds (two pasted alike, swapped).
    if (sequence != kept.sequences[i] && !SameSteps(sequence, kept.sequences[i])) return true;
  }
  return false;
}

// Two sequences are alike when their non-null steps match in order under Same; a null sequence is
// alike only to another null.
bool CEditedRecords::SameSteps(const CQor3DAnimationSequence* a, const CQor3DAnimationSequence* b) {
  if (!a || !b) return a == b;
  std::vector<const CQor3DAnimationSimulStep*> steps[2];
  for (int side = 0; side < 2; ++side) {
    const CQor3DAnimationSequence* sequence = side == 0 ? a : b;
    for (int t = 0; t < sequence->GetStepCount(); ++t)
      if (const CQor3DAnimationSimulStep* step = sequence->GetStepAt(t)) steps[side].push_back(step);
  }
  if (steps[0].size() != steps[1].size()) return false;
  for (size_t t = 0; t < steps[0].size(); ++t)
    if (!Same(Read(*steps[0][t]), Read(*steps[1][t]))) return false;
  return true;
}

// Whether what the open edits wrote differs from how it stood before the outermost edit that kept
// it; a value changed and then changed back counts as unchanged.
bool CEditedRecords::Changed() const {
  // Each value is compared with the one the outermost edit that kept it
  // kept first.
  for (size_t i = 0; i < m_levels.size(); ++i) {
    const Level& level = m_levels[i];
    for (const auto& [spot, kept] : level.spots)
      if (!Same(Read(*spot), kept) && !KeptOutside(i, spot, &Level::spots)) return true;
    for (const auto& [step, kept] : level.steps)
      if (!Same(Read(*step), kept) && !KeptOutside(i, step, &Level::steps)) return true;
    for (const auto& [object, kept] : level.names)
      if (object->GetName().str() != kept && !KeptOutside(i, object, &Level::names)) return true;
  }
  // The first level that kept the animations is the outermost one, so its snapshot is the one
  // compared.
  const auto animations = std::find_if(m_levels.begin(), m_levels.end(),
                                       [](const Level& level) { return level.animations.array; });
  if (animations != m_levels.end()) {
    const KeptAnimations& kept = animations->animations;
    // Only the members and their order are compared, not the current animation or the selection.
    if (kept.array->GetSize() != static_cast<int>(kept.list.size())) return true;
    for (size_t i = 0; i < kept.list.size(); ++i)
      if (kept.array->GetAt(static_cast<int>(i)) != kept.list[i]) return true;
  }
  // Each list as the outermost edit that kept it kept it.
  for (size_t i = 0; i < m_levels.size(); ++i)
    for (const KeptList& list : m_levels[i].lists) {
      bool outside = false;
      for (size_t o = 0; o < i && !outside; ++o) outside = m_levels[o].ListOf(list.animation) != nullptr;
      if (!outside && ListChanged(list)) return true;
    }
  // Any state that reads as changed counts, at any level.
  for (const Level& level : m_levels)
    for (const Level::State& state : level.states)
      if (state.kept.changed()) return true;
  return false;
}

// Runs each state's release callback when it has one.
void CEditedRecords::Release(const std::vector<Level::State>& states) {
  for (const Level::State& state : states)
    if (state.kept.release) state.kept.release();
}

// Drops every state the owner holds in the level, whatever it kept.
void CEditedRecords::DropStates(Level& level, const void* owner) {
  level.states.erase(std::remove_if(level.states.begin(), level.states.end(),
                                    [owner](const Level::State& state) { return state.owner == owner; }),
                     level.states.end());
}

// True when no level kept anything, and also when no level is open.
bool CEditedRecords::IsEmpty() const {
  return std::all_of(m_levels.begin(), m_levels.end(), [](const Level& level) { return level.IsEmpty(); });
}
