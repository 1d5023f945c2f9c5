#include "CQor3DSequenceClipboard.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "SameBits.h"

namespace {

void CopyMatrix(const double* from, double* to) { std::copy(from, from + 16, to); }

// Whether the step holds these values already, its matrix set.
bool StepHolds(const CQor3DAnimationSimulStep& step, bool visible, int kind, double x, double y, double z,
               double rotX, double rotY, double rotZ, const double* matrix) {
  const double held[6] = {step.GetX(),         step.GetY(),         step.GetZ(),
                          step.GetRotationX(), step.GetRotationY(), step.GetRotationZ()};
  const double brought[6] = {x, y, z, rotX, rotY, rotZ};
  return step.IsVisible() == visible && step.GetKind() == kind && step.HasMatrix() &&
         SameBits(held, brought, 6) && SameBits(step.GetMatrix(), matrix, 16);
}

// The values a paste writes into a step; the step keeps its object. A step
// that changes is shown to the keeper first.
void WriteStep(CQor3DAnimationSimulStep& step, bool visible, int kind, double x, double y, double z,
               double rotX, double rotY, double rotZ, const double* matrix,
               const CQor3DSequenceClipboard::Keeper& keep) {
  if (StepHolds(step, visible, kind, x, y, z, rotX, rotY, rotZ, matrix)) return;
  if (keep.step) keep.step(&step);
  step.SetVisible(visible);
  step.SetKind(kind);
  step.SetX(x).SetY(y).SetZ(z);
  step.SetRotationX(rotX).SetRotationY(rotY).SetRotationZ(rotZ);
  step.SetMatrix(matrix);
}

CQor3DAnimationSimulStep* StepAt(const CQor3DAnimationSequence* sequence, int index) {
  return sequence && index >= 0 && index < sequence->GetStepCount() ? sequence->GetStepAt(index) : nullptr;
}

CQor3DAnimationSequence* SequenceAt(const CQor3DAnimation& animation, int index) {
  return index >= 0 && index < animation.GetSequenceCount() ? animation.GetSequenceAt(index) : nullptr;
}

double LengthOf(const CQor3DAnimation& animation, int index) {
  const CQor3DAnimationSequence* sequence = SequenceAt(animation, index);
  return sequence ? sequence->GetLength() : 0.0;
}

CQor3DAnimationSimulStep* NewStep(CQor3DObjectHost* host, CQor3DObject* object, bool visible, int kind,
                                  double x, double y, double z, double rotX, double rotY, double rotZ,
                                  const double* matrix) {
  CQor3DAnimationSimulStep* step = CQor3DAnimationSimulStep::Create(host);
  step->Set(object, visible, kind, x, y, z, rotX, rotY, rotZ);
  step->SetMatrix(matrix);
  return step;
}

// Position, rotation, size and matrix; the object and the flags stay.
void CopyPlacement(const CQor3DAnimationInitialSpot& from, CQor3DAnimationInitialSpot& to) {
  to.m_x = from.m_x;
  to.m_y = from.m_y;
  to.m_z = from.m_z;
  to.m_rotX = from.m_rotX;
  to.m_rotY = from.m_rotY;
  to.m_rotZ = from.m_rotZ;
  to.m_sizeX = from.m_sizeX;
  to.m_sizeY = from.m_sizeY;
  to.m_sizeZ = from.m_sizeZ;
  CopyMatrix(from.m_matrix, to.m_matrix);
}

// Whether the spot holds the placement already.
bool HoldsPlacement(const CQor3DAnimationInitialSpot& from, const CQor3DAnimationInitialSpot& to) {
  const double brought[9] = {from.m_x,    from.m_y,     from.m_z,     from.m_rotX, from.m_rotY,
                             from.m_rotZ, from.m_sizeX, from.m_sizeY, from.m_sizeZ};
  const double held[9] = {to.m_x,    to.m_y,     to.m_z,     to.m_rotX, to.m_rotY,
                          to.m_rotZ, to.m_sizeX, to.m_sizeY, to.m_sizeZ};
  return SameBits(brought, held, 9) && SameBits(from.m_matrix, to.m_matrix, 16);
}

// The spot's values as a record of the first column.
std::unique_ptr<CQor3DSequenceClipboard::CopiedSpot> SpotRecord(const CQor3DAnimationInitialSpot& spot) {
  auto record = std::make_unique<CQor3DSequenceClipboard::CopiedSpot>();
  record->m_object = spot.m_object;
  CopyPlacement(spot, *record);
  return record;
}

// A step of a sequence as a record of the first column: its target and
// turns as the position and rotation, the object's size now, and the
// sequence's length and the step's kind for a paste onto a sequence.
std::unique_ptr<CQor3DSequenceClipboard::CopiedSpot> StepRecord(const CQor3DAnimationSimulStep& step,
                                                                double length) {
  auto record = std::make_unique<CQor3DSequenceClipboard::CopiedSpot>();
  CQor3DObject* object = step.GetObject();
  record->m_object = object;
  record->m_x = step.GetX();
  record->m_y = step.GetY();
  record->m_z = step.GetZ();
  record->m_rotX = step.GetRotationX();
  record->m_rotY = step.GetRotationY();
  record->m_rotZ = step.GetRotationZ();
  if (object) {
    record->m_sizeX = object->GetSizeX();
    record->m_sizeY = object->GetSizeY();
    record->m_sizeZ = object->GetSizeZ();
  }
  CopyMatrix(step.GetMatrix(), record->m_matrix);
  record->m_hasSequenceValues = true;
  record->m_length = length;
  record->m_kind = step.GetKind();
  return record;
}

// The steps of a target sequence that take a paste's records: for each
// object that takes cells, the first step that names it (by its object or
// its replacement), as the sequence's own index holds them. Where the rows
// are as copied and the sequence's steps stand in their order without
// replacements (as a rule), the record of a row found at its row's place
// takes the step at that place: nothing is indexed, and the paste costs a
// look at each step it may write.
class TargetSteps {
 public:
  typedef std::function<const CQor3DObject*(const CQor3DObject*)> TargetOf;
  typedef std::function<const std::unordered_set<const CQor3DObject*>&()> TargetSet;
  // rows: the copied rows when the document's rows are those, else null.
  TargetSteps(const CQor3DAnimationSequence& sequence, const std::vector<const CQor3DObject*>* rows,
              const std::vector<bool>& rowCopied, const TargetOf& targetOf, const TargetSet& targets)
      : m_sequence(sequence), m_rows(rows), m_rowCopied(rowCopied), m_targetOf(targetOf), m_targets(targets) {
    m_inRowOrder = rows && static_cast<size_t>(sequence.GetStepCount()) == rows->size();
    for (size_t i = 0; m_inRowOrder && i < rows->size(); ++i) {
      const CQor3DAnimationSimulStep* step = sequence.GetStepAt(static_cast<int>(i));
      m_inRowOrder = step && step->GetObject() == (*rows)[i] && !step->GetReplacement();
    }
  }
  // The step that takes the record of the copied object found at place in
  // the buffer's column, or null.
  CQor3DAnimationSimulStep* Find(const CQor3DObject* copied, size_t place) {
    if (m_inRowOrder && copied && place < m_rows->size() && (*m_rows)[place] == copied)
      return m_rowCopied[place] ? m_sequence.GetStepAt(static_cast<int>(place)) : nullptr;
    const CQor3DObject* target = m_targetOf(copied);
    if (!target) return nullptr;
    if (!m_indexed) Index();
    const auto found = m_steps.find(target);
    return found != m_steps.end() ? found->second : nullptr;
  }

 private:
  void Index() {
    m_indexed = true;
    const std::unordered_set<const CQor3DObject*>& targets = m_targets();
    m_steps.reserve(targets.size());
    for (int i = 0; i < m_sequence.GetStepCount(); ++i) {
      CQor3DAnimationSimulStep* step = m_sequence.GetStepAt(i);
      if (!step) continue;
      for (const CQor3DObject* named : {static_cast<const CQor3DObject*>(step->GetObject()),
                                        static_cast<const CQor3DObject*>(step->GetReplacement())})
        if (named && targets.count(named) != 0) m_steps.emplace(named, step);
    }
  }

  const CQor3DAnimationSequence& m_sequence;
  const std::vector<const CQor3DObject*>* m_rows;
  const std::vector<bool>& m_rowCopied;
  const TargetOf& m_targetOf;
  const TargetSet& m_targets;
  bool m_inRowOrder = false;
  bool m_indexed = false;
  std::unordered_map<const CQor3DObject*, CQor3DAnimationSimulStep*> m_steps;
};

}  // namespace

void CQor3DSequenceClipboard::Clear() {
  m_spots.clear();
  m_sequences.clear();
  m_identities.clear();
  m_rows.clear();
  m_rowIdentities.clear();
  m_rowCopied.clear();
  m_rowsListSerial = 0;
  m_rowsListChanges = 0;
}

void CQor3DSequenceClipboard::Copy(const CQor3DAnimation& animation, const CQor3DObjectList& rows,
                                   CQor3DObjectHost* host, int first, int last) {
  Clear();
  rows.ForEach([this](const CQor3DObject* object) {
    m_rows.push_back(object);
    m_rowIdentities.push_back(object->GetIdentity());
  });
  m_rowsListSerial = rows.GetSerial();
  m_rowsListChanges = rows.GetChangeCount();
  const int spots = animation.GetSpotCount();
  for (int s = first; s <= last; ++s) {
    const bool head = s == first;
    if (s < 0 && head) {
      for (int e = 0; e < spots; ++e)
        if (const CQor3DAnimationInitialSpot* spot = animation.GetSpotAt(e))
          m_spots.push_back(SpotRecord(*spot));
    } else if (s < 0) {
      // The initial positions as a sequence that moves every object there.
      std::unique_ptr<CQor3DAnimationSequence> copy(
          CQor3DAnimationSequence::Create(host, kSpotSequenceLength));
      for (int e = 0; e < spots; ++e) {
        const CQor3DAnimationInitialSpot* spot = animation.GetSpotAt(e);
        if (!spot) continue;
        copy->InsertStepAt(
            copy->GetStepCount(),
            NewStep(host, spot->m_object, spot->m_visible, CQor3DAnimationSimulStep::kMove, spot->m_x,
                    spot->m_y, spot->m_z, spot->m_rotX, spot->m_rotY, spot->m_rotZ, spot->m_matrix));
      }
      m_sequences.push_back(std::move(copy));
    } else if (head) {
      const CQor3DAnimationSequence* sequence = SequenceAt(animation, s);
      for (int e = 0; e < spots; ++e) {
        // A spot without a step has nothing to copy.
        if (const CQor3DAnimationSimulStep* step = StepAt(sequence, e))
          m_spots.push_back(StepRecord(*step, sequence->GetLength()));
      }
    } else if (const CQor3DAnimationSequence* sequence = SequenceAt(animation, s)) {
      std::unique_ptr<CQor3DAnimationSequence> copy(
          CQor3DAnimationSequence::Create(host, sequence->GetLength()));
      for (int d = 0; d < sequence->GetStepCount(); ++d) {
        const CQor3DAnimationSimulStep* step = sequence->GetStepAt(d);
        if (!step) continue;
        copy->InsertStepAt(copy->GetStepCount(),
                           NewStep(host, step->GetObject(), step->IsVisible(), step->GetKind(), step->GetX(),
                                   step->GetY(), step->GetZ(), step->GetRotationX(), step->GetRotationY(),
                                   step->GetRotationZ(), step->GetMatrix()));
      }
      m_sequences.push_back(std::move(copy));
    }
  }
  RememberObjects();
}

void CQor3DSequenceClipboard::RememberObjects() {
  // The copied objects are the animation's, alive now: their identities
  // tell them apart later from objects that take their addresses.
  auto remember = [this](const CQor3DObject* object) {
    if (object) m_identities.emplace(object, object->GetIdentity());
  };
  for (const auto& record : m_spots) remember(record->m_object);
  for (const auto& copy : m_sequences)
    for (int d = 0; d < copy->GetStepCount(); ++d)
      if (const CQor3DAnimationSimulStep* step = copy->GetStepAt(d)) remember(step->GetObject());
  m_rowCopied.clear();
  for (const CQor3DObject* object : m_rows) m_rowCopied.push_back(m_identities.count(object) != 0);
}

bool CQor3DSequenceClipboard::IsCopiedObject(const CQor3DObject* object) const {
  if (!object) return false;
  const auto remembered = m_identities.find(object);
  return remembered != m_identities.end() && object->GetIdentity() == remembered->second;
}

CQor3DObject* CQor3DSequenceClipboard::FindCopiedObject(const CQor3DObjectList& objects,
                                                        const CQor3DObject* copied) const {
  if (!copied) return nullptr;
  const auto remembered = m_identities.find(copied);
  if (remembered == m_identities.end()) return nullptr;
  const double count = objects.GetSize();
  for (double i = 0; i < count; ++i) {
    CQor3DObject* object = objects.GetAt(i);
    if (object == copied && object->GetIdentity() == remembered->second) return object;
  }
  return nullptr;
}

bool CQor3DSequenceClipboard::Covers(const CQor3DAnimation& animation, int s, int j) const {
  if (j < 0 || j >= animation.GetSequenceCount()) return false;
  // The first column goes into sequence s when s names one (into the
  // initial spots otherwise), the further columns into s + 1 on.
  const int m = static_cast<int>(m_sequences.size());
  return (s >= 0 && j == s) || (j > s && j <= s + m);
}

double CQor3DSequenceClipboard::FirstLength(const CQor3DAnimation& animation, int s) const {
  // A first column copied from the initial positions carries no length: a
  // paste onto a sequence keeps that sequence's own.
  if (!m_spots.empty() && m_spots.front()->m_hasSequenceValues) return m_spots.front()->m_length;
  return s >= 0 && s < animation.GetSequenceCount() ? LengthOf(animation, s) : kSpotSequenceLength;
}

CQor3DSequenceClipboard::Footprint CQor3DSequenceClipboard::Measure(const CQor3DAnimation& animation,
                                                                    int s) const {
  Footprint footprint;
  // Every length the paste writes counts, into sequences it overwrites or
  // appends alike; a paste onto the initial positions writes none for its
  // first column.
  if (s >= 0) footprint.pasted = FirstLength(animation, s);
  const int m = static_cast<int>(m_sequences.size());
  for (int k = 0; k < m; ++k)
    if (s + 1 + k >= 0) footprint.pasted += m_sequences[static_cast<size_t>(k)]->GetLength();
  for (int j = 0; j < animation.GetSequenceCount(); ++j)
    if (!Covers(animation, s, j)) footprint.uncovered += LengthOf(animation, j);
  return footprint;
}

void CQor3DSequenceClipboard::ShortenToFit(const CQor3DAnimation& animation, int s, double uncovered) {
  double room = 1 - uncovered;
  if (s >= 0) {
    room -= FirstLength(animation, s);
    if (!m_spots.empty() && room < 0 && m_spots.front()->m_hasSequenceValues) {
      CopiedSpot& head = *m_spots.front();
      head.m_length = std::max(0.0, head.m_length + room);
    }
  }
  const int m = static_cast<int>(m_sequences.size());
  for (int k = 0; k < m; ++k) {
    if (s + 1 + k < 0) continue;  // a column left of the first sequence writes nothing
    CQor3DAnimationSequence& copy = *m_sequences[static_cast<size_t>(k)];
    if (room < 0) {
      copy.SetLength(0.0);
    } else {
      room -= copy.GetLength();
      if (room < 0) copy.SetLength(std::max(0.0, copy.GetLength() + room));
    }
  }
}

void CQor3DSequenceClipboard::Write(CQor3DAnimation& animation, const Pairing& pairing, int s,
                                    const SequenceAppender& append, const Keeper& keep) const {
  if (m_spots.empty()) return;
  // The object of the document that takes a copied object's cells (the
  // copied pointer is only compared), and every object that takes cells:
  // rows as copied take their own.
  std::unordered_set<const CQor3DObject*> targets;
  const TargetSteps::TargetSet targetSet = [&]() -> const std::unordered_set<const CQor3DObject*>& {
    if (!targets.empty()) return targets;
    if (pairing.sameRows) {
      for (size_t r = 0; r < m_rows.size(); ++r)
        if (m_rowCopied[r]) targets.insert(m_rows[r]);
    } else {
      for (const auto& paired : pairing.targets) targets.insert(paired.second);
    }
    return targets;
  };
  const TargetSteps::TargetOf targetOf = [&](const CQor3DObject* copied) -> const CQor3DObject* {
    if (!copied) return nullptr;
    if (pairing.sameRows) return targetSet().count(copied) != 0 ? copied : nullptr;
    const auto found = pairing.targets.find(copied);
    return found != pairing.targets.end() ? found->second : nullptr;
  };
  auto stepsOf = [&](const CQor3DAnimationSequence& sequence) {
    return TargetSteps(sequence, pairing.sameRows ? &m_rows : nullptr, m_rowCopied, targetOf, targetSet);
  };
  const CopiedSpot& head = *m_spots.front();
  if (s >= 0) {
    CQor3DAnimationSequence* target =
        s < animation.GetSequenceCount() ? animation.GetSequenceAt(s) : append(FirstLength(animation, s));
    if (target && head.m_hasSequenceValues && std::isfinite(head.m_length)) target->SetLength(head.m_length);
    std::optional<TargetSteps> steps;
    if (target) steps.emplace(stepsOf(*target));
    for (size_t e = 0; e < m_spots.size(); ++e) {
      const CopiedSpot* record = m_spots[e].get();
      CQor3DAnimationSimulStep* step = steps ? steps->Find(record->m_object, e) : nullptr;
      if (!step) continue;
      const int kind =
          record->m_hasSequenceValues && std::isfinite(record->m_kind) ? static_cast<int>(record->m_kind) : 0;
      WriteStep(*step, record->m_visible, kind, record->m_x, record->m_y, record->m_z, record->m_rotX,
                record->m_rotY, record->m_rotZ, record->m_matrix, keep);
    }
  } else {
    const auto spots = animation.IndexSpots();
    for (const auto& record : m_spots) {
      const CQor3DObject* object = targetOf(record->m_object);
      const auto found = object ? spots.find(object) : spots.end();
      if (found == spots.end() || HoldsPlacement(*record, *found->second)) continue;
      if (keep.spot) keep.spot(found->second);
      CopyPlacement(*record, *found->second);
    }
  }

  const int m = static_cast<int>(m_sequences.size());
  for (int k = 0; k < m; ++k) {
    const int index = s + 1 + k;
    if (index < 0) continue;  // a column left of the first sequence
    const CQor3DAnimationSequence& copy = *m_sequences[static_cast<size_t>(k)];
    CQor3DAnimationSequence* target =
        index < animation.GetSequenceCount() ? animation.GetSequenceAt(index) : append(copy.GetLength());
    if (!target) continue;
    target->SetLength(copy.GetLength());
    TargetSteps steps = stepsOf(*target);
    for (int d = 0; d < copy.GetStepCount(); ++d) {
      const CQor3DAnimationSimulStep* from = copy.GetStepAt(d);
      CQor3DAnimationSimulStep* step = from ? steps.Find(from->GetObject(), static_cast<size_t>(d)) : nullptr;
      if (!step) continue;
      WriteStep(*step, from->IsVisible(), from->GetKind(), from->GetX(), from->GetY(), from->GetZ(),
                from->GetRotationX(), from->GetRotationY(), from->GetRotationZ(), from->GetMatrix(), keep);
    }
  }
}

namespace {
// The objects of the list, for looking many up.
std::unordered_map<const CQor3DObject*, CQor3DObject*> IndexObjects(const CQor3DObjectList& objects) {
  std::unordered_map<const CQor3DObject*, CQor3DObject*> index;
  const double count = objects.GetSize();
  for (double i = 0; i < count; ++i)
    if (CQor3DObject* object = objects.GetAt(i)) index.emplace(object, object);
  return index;
}
}  // namespace

CQor3DSequenceClipboard::Pairing CQor3DSequenceClipboard::Pair(const CQor3DObjectList& objects) const {
  Pairing pairing;
  pairing.copiedRows = static_cast<int>(m_rows.size());
  // The rows as they were copied, each the object it was: each copied
  // object takes its own cells, and nothing is looked up. They are
  // compared where they stand, without a copy of the list.
  bool same = m_rowIdentities.size() == m_rows.size() && m_rowCopied.size() == m_rows.size();
  size_t documentRows = 0;
  if (same && objects.GetSerial() == m_rowsListSerial && objects.GetChangeCount() == m_rowsListChanges) {
    // The list the rows were copied from, no entry added, set or removed
    // since: a large document's objects are not visited one by one.
    documentRows = m_rows.size();
  } else {
    objects.ForEach([&](const CQor3DObject* object) {
      const size_t r = documentRows++;
      same = same && r < m_rows.size() && object == m_rows[r] && object->GetIdentity() == m_rowIdentities[r];
    });
    same = same && documentRows == m_rows.size();
  }
  pairing.documentRows = static_cast<int>(documentRows);
  if (same) {
    pairing.sameRowsPaired = static_cast<size_t>(std::count(m_rowCopied.begin(), m_rowCopied.end(), true));
    pairing.sameRows = pairing.sameRowsPaired != 0;
    if (pairing.sameRows) return pairing;
  }
  const std::vector<CQor3DObject*> rows = objects.Objects();
  for (CQor3DObject* object : rows)
    if (IsCopiedObject(object)) pairing.targets.emplace(object, object);
  if (!pairing.targets.empty()) return pairing;
  // None of the copied objects is here: row r takes the cells of copied
  // row r, as in a spreadsheet.
  pairing.byRow = true;
  const size_t paired = std::min(m_rows.size(), rows.size());
  for (size_t r = 0; r < paired; ++r) pairing.targets.emplace(m_rows[r], rows[r]);
  return pairing;
}

CQor3DAnimation* CQor3DSequenceClipboard::BuildAnimation(CQor3DObjectHost* host,
                                                         const CQor3DObjectList& objects, int first, int last,
                                                         double pickId, const ObjectMaker& make) const {
  if (m_sequences.empty()) return nullptr;
  const auto live = IndexObjects(objects);
  // Records and steps whose objects are gone (Delete, New, Open) are left
  // out; a gone object is never read.
  auto alive = [&](const CQor3DObject* copied) -> CQor3DObject* {
    const auto found = copied ? live.find(copied) : live.end();
    return found != live.end() && IsCopiedObject(found->second) ? found->second : nullptr;
  };
  if (std::none_of(m_spots.begin(), m_spots.end(),
                   [&](const auto& record) { return alive(record->m_object); }))
    return nullptr;

  // No step in the rows leaves the centre at the origin.
  double centre[3] = {0.0, 0.0, 0.0};
  int counted = 0;
  const CQor3DAnimationSequence& head = *m_sequences.front();
  for (int f = std::max(first, 0); f <= last && f < head.GetStepCount(); ++f) {
    const CQor3DAnimationSimulStep* step = head.GetStepAt(f);
    if (!step) continue;
    centre[0] += step->GetX();
    centre[1] += step->GetY();
    centre[2] += step->GetZ();
    ++counted;
  }
  if (counted > 0)
    for (double& c : centre) c /= counted;

  auto animation = std::make_unique<CQor3DAnimation>(host);
  // Each copied object's copy, by the object itself: names may repeat.
  std::unordered_map<const CQor3DObject*, CQor3DObject*> copyOf;
  for (const auto& record : m_spots) {
    CQor3DObject* source = alive(record->m_object);
    CQor3DObject* copy = source && make ? make(source->GetTypeCode()) : nullptr;
    if (!copy) continue;
    copy->CopyFrom(source);
    copy->SetPickId(pickId);
    copy->SaveSizeSnapshot();
    copy->SetMatrixMode(true);
    CQor3DAnimationInitialSpot* spot = CQor3DAnimationInitialSpot::Create(host);
    spot->m_object = copy;
    CopyPlacement(*record, *spot);
    spot->m_visible = record->m_visible;
    spot->m_x -= centre[0];
    spot->m_y -= centre[1];
    spot->m_z -= centre[2];
    animation->AddSpot(spot);
    copyOf.emplace(source, copy);
  }

  for (const auto& copied : m_sequences) {
    CQor3DAnimationSequence* sequence = CQor3DAnimationSequence::Create(host, copied->GetLength());
    animation->AddSequence(sequence);
    for (int f = std::max(first, 0); f <= last && f < copied->GetStepCount(); ++f) {
      const CQor3DAnimationSimulStep* step = copied->GetStepAt(f);
      const CQor3DObject* original = step ? alive(step->GetObject()) : nullptr;
      // A step for none of the copies has nothing to move: it is left out.
      const auto found = original ? copyOf.find(original) : copyOf.end();
      if (found == copyOf.end()) continue;
      CQor3DAnimationSimulStep* made = CQor3DAnimationSimulStep::Create(host);
      made->ResetDefaults();
      made->Set(found->second, step->IsVisible(), step->GetKind(), step->GetX() - centre[0],
                step->GetY() - centre[1], step->GetZ() - centre[2], step->GetRotationX(),
                step->GetRotationY(), step->GetRotationZ());
      made->SetMatrix(step->GetMatrix());
      // Rows that do not start at the first step, or steps left out before
      // this one, put it at the end instead of past it.
      sequence->InsertStepAt(std::min(f, sequence->GetStepCount()), made);
    }
  }
  animation->SetName("Initial Animation");
  return animation.release();
}
