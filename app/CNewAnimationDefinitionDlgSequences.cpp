// The Animation Controller's sequence editing: insert, delete, move, and
// the copy buffer with its copy and paste.

#include <cmath>

#include "CAnimationDragDlg.h"
#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "MessageBox.h"

namespace {
// Length of a sequence that a paste appends for a first column copied from
// the initial positions, which carries no length.
const double kSpotSequenceLength = 0.1;

void CopyMatrix(const double* from, double* to) { std::copy(from, from + 16, to); }

// The values a paste writes into a step; the step keeps its object.
void WriteStep(CQor3DAnimationSimulStep& step, bool visible, int kind, double x, double y, double z,
               double rotX, double rotY, double rotZ, const double* matrix) {
  step.SetVisible(visible);
  step.SetKind(kind);
  step.SetX(x).SetY(y).SetZ(z);
  step.SetRotationX(rotX).SetRotationY(rotY).SetRotationZ(rotZ);
  step.SetMatrix(matrix);
}

CQor3DAnimationSimulStep* StepAt(const CQor3DAnimationSequence* sequence, int index) {
  return sequence && index >= 0 && index < sequence->GetStepCount() ? sequence->GetStepAt(index) : nullptr;
}

CQor3DAnimationSimulStep* NewStep(CScene* scene, CQor3DObject* object, bool visible, int kind, double x,
                                  double y, double z, double rotX, double rotY, double rotZ,
                                  const double* matrix) {
  CQor3DAnimationSimulStep* step = CQor3DAnimationSimulStep::Create(scene);
  step->Set(object, visible, kind, x, y, z, rotX, rotY, rotZ);
  step->SetMatrix(matrix);
  return step;
}
}  // namespace

void CNewAnimationDefinitionDlg::InsertSequence(bool atEnd) {
  CQor3DAnimation* animation = CurrentAnimation();
  if (!animation) return;
  if (!CheckPercent(m_dPercent) || m_dPercent == 0.0) return;
  const double q = m_dPercent / 100;
  const int count = animation->GetSequenceCount();
  const int at = atEnd || m_nSelectedColumn < kFirstSequenceColumn
                     ? count
                     : std::min(m_nSelectedColumn - kFirstSequenceColumn, count);
  const double total = LengthsBut(-1);
  // The widths before the insertion, for "Rescale All Columns".
  std::vector<double> widths;
  double shown = 0.0;
  for (int j = 0; j < count; ++j) {
    const int grid = m_pGrid ? m_pGrid->GetColWidth(static_cast<ROWCOL>(kFirstSequenceColumn + j)) : 0;
    widths.push_back(static_cast<size_t>(j) < m_columnWidths.size() ? m_columnWidths[static_cast<size_t>(j)]
                                                                    : grid);
    shown += grid;
  }

  const bool overflow = total + q > 1.0;
  if (!overflow || AskDragChoice()) {
    CQor3DAnimationSequence* sequence = CQor3DAnimationSequence::Create(m_pDocument->GetScene(), q);
    if (at == count)
      animation->AddSequence(sequence);
    else
      animation->InsertSequenceAt(at, sequence);
    m_columnWidths.insert(
        m_columnWidths.begin() + std::min<size_t>(static_cast<size_t>(at), m_columnWidths.size()), 0);
    RegisterSceneObjects();
    // Every object starts where the sequence before left it.
    CQor3DAnimationSequence* before = at > 0 ? animation->GetSequenceAt(at - 1) : nullptr;
    for (int d = 0; d < sequence->GetStepCount(); ++d) {
      CQor3DAnimationSimulStep* step = sequence->GetStepAt(d);
      CQor3DObject* object = step ? step->GetObject() : nullptr;
      if (!object) continue;
      if (at == 0) {
        if (CQor3DAnimationInitialSpot* spot = animation->FindSpot(object)) {
          step->SetX(spot->m_x).SetY(spot->m_y).SetZ(spot->m_z);
          step->SetMatrix(spot->m_matrix);
        }
      } else if (CQor3DAnimationSimulStep* last = before ? before->FindStep(object) : nullptr) {
        step->SetX(last->GetX()).SetY(last->GetY()).SetZ(last->GetZ());
        step->SetMatrix(last->GetMatrix());
      }
    }
    if (overflow) {
      // The widths of the sequences as they were, at their new places.
      widths.insert(widths.begin() + at, 0.0);
      ApplyDragChoice(at, q, total, widths, shown);
      RemoveEmptySequences();
    }
  }
  ShowSelectedColumn();
  m_bRelayoutColumns = true;
  RefreshGrid();
}

void CNewAnimationDefinitionDlg::DeleteSequence() {
  CQor3DAnimation* animation = CurrentAnimation();
  const int column = m_nSelectedColumn;
  const int s = column - kFirstSequenceColumn;
  if (!animation || s < 0 || s >= animation->GetSequenceCount()) return;
  CQor3DAnimationSequence* sequence = animation->GetSequenceAt(s);
  // The objects lose the turn the sequence gave them.
  CQor3DObjectList* objects = m_pDocument->GetScene()->GetObjectList();
  for (double i = 0; sequence && i < objects->GetSize(); i += 1) {
    CQor3DObject* object = objects->GetAt(i);
    CQor3DAnimationSimulStep* step = object ? sequence->FindStep(object) : nullptr;
    if (!step) continue;
    object->SetMatrixMode(false);
    object->SetAbsoluteRotationX(static_cast<float>(object->GetRotationX() - step->GetRotationX()));
    object->SetAbsoluteRotationY(static_cast<float>(object->GetRotationY() - step->GetRotationY()));
    object->SetAbsoluteRotationZ(static_cast<float>(object->GetRotationZ() - step->GetRotationZ()));
    object->SetMatrixMode(true);
  }
  animation->RemoveSequenceAt(s);
  delete sequence;
  if (static_cast<size_t>(s) < m_columnWidths.size()) m_columnWidths.erase(m_columnWidths.begin() + s);
  m_pDocument->m_nSequenceIndex = s - 1;
  m_nSelectedColumn = column - 1;
  RefreshGrid();
}

void CNewAnimationDefinitionDlg::MoveSequenceLeft() {
  CQor3DAnimation* animation = CurrentAnimation();
  const int s = m_nSelectedColumn - kFirstSequenceColumn;
  if (!animation || s < 1 || s >= animation->GetSequenceCount()) return;
  animation->SwapSequences(s - 1, s);
  if (static_cast<size_t>(s) < m_columnWidths.size())
    std::swap(m_columnWidths[static_cast<size_t>(s - 1)], m_columnWidths[static_cast<size_t>(s)]);
  --m_nSelectedColumn;
  m_pDocument->m_nSequenceIndex = s - 1;
  RefreshGrid();
}

void CNewAnimationDefinitionDlg::MoveSequenceRight() {
  CQor3DAnimation* animation = CurrentAnimation();
  const int s = m_nSelectedColumn - kFirstSequenceColumn;
  if (!animation || s < 0 || s >= animation->GetSequenceCount() - 1) return;
  animation->SwapSequences(s, s + 1);
  if (static_cast<size_t>(s + 1) < m_columnWidths.size())
    std::swap(m_columnWidths[static_cast<size_t>(s)], m_columnWidths[static_cast<size_t>(s + 1)]);
  ++m_nSelectedColumn;
  m_pDocument->m_nSequenceIndex = s + 1;
  RefreshGrid();
}

void CNewAnimationDefinitionDlg::ClearCopyBuffer() {
  m_copiedSpots.clear();
  m_copiedSequences.clear();
  m_copiedIdentities.clear();
}

CQor3DObject* CNewAnimationDefinitionDlg::CopiedObjectInScene(const CQor3DObject* copied) const {
  if (!copied || !m_pDocument) return nullptr;
  const auto remembered = m_copiedIdentities.find(copied);
  if (remembered == m_copiedIdentities.end()) return nullptr;
  const CQor3DObjectList& objects = *m_pDocument->GetScene()->GetObjectList();
  const double count = objects.GetSize();
  for (double i = 0; i < count; ++i) {
    CQor3DObject* object = objects.GetAt(i);
    if (object == copied && object->GetIdentity() == remembered->second) return object;
  }
  return nullptr;
}

void CNewAnimationDefinitionDlg::CopySequence() {
  ClearCopyBuffer();
  if (!m_pGrid) return;
  // Of the selected ranges the last one counts; no selection at all copies
  // the initial positions.
  m_copyRange = CopyRange();
  CRowColArray first, last;
  if (m_pGrid->GetSelectedCols(first, last) && first.GetSize() > 0) {
    m_copyRange.left = static_cast<int>(first[first.GetUpperBound()]);
    m_copyRange.right = static_cast<int>(last[last.GetUpperBound()]);
  }
  first.RemoveAll();
  last.RemoveAll();
  if (m_pGrid->GetSelectedRows(first, last) && first.GetSize() > 0) {
    m_copyRange.top = static_cast<int>(first[first.GetUpperBound()]);
    m_copyRange.bottom = static_cast<int>(last[last.GetUpperBound()]);
  }
  CQor3DAnimation* animation = CurrentAnimation();
  if (!animation) return;
  CScene* scene = m_pDocument->GetScene();
  const int spots = animation->GetSpotCount();
  auto sequenceOf = [&](int column) {
    const int s = column - kFirstSequenceColumn;
    return s >= 0 && s < animation->GetSequenceCount() ? animation->GetSequenceAt(s) : nullptr;
  };

  for (int c = m_copyRange.left; c <= m_copyRange.right; ++c) {
    const bool head = c == m_copyRange.left;
    if (c < kFirstSequenceColumn && head) {
      for (int e = 0; e < spots; ++e) {
        const CQor3DAnimationInitialSpot* spot = animation->GetSpotAt(e);
        if (!spot) continue;
        auto record = std::make_unique<CopiedSpot>();
        record->m_object = spot->m_object;
        record->m_x = spot->m_x;
        record->m_y = spot->m_y;
        record->m_z = spot->m_z;
        record->m_rotX = spot->m_rotX;
        record->m_rotY = spot->m_rotY;
        record->m_rotZ = spot->m_rotZ;
        record->m_sizeX = spot->m_sizeX;
        record->m_sizeY = spot->m_sizeY;
        record->m_sizeZ = spot->m_sizeZ;
        CopyMatrix(spot->m_matrix, record->m_matrix);
        m_copiedSpots.push_back(std::move(record));
      }
    } else if (c < kFirstSequenceColumn) {
      // The initial positions as a sequence that moves every object there.
      std::unique_ptr<CQor3DAnimationSequence> copy(
          CQor3DAnimationSequence::Create(scene, kSpotSequenceLength));
      for (int e = 0; e < spots; ++e) {
        const CQor3DAnimationInitialSpot* spot = animation->GetSpotAt(e);
        if (!spot) continue;
        copy->InsertStepAt(
            copy->GetStepCount(),
            NewStep(scene, spot->m_object, spot->m_visible, CQor3DAnimationSimulStep::kMove, spot->m_x,
                    spot->m_y, spot->m_z, spot->m_rotX, spot->m_rotY, spot->m_rotZ, spot->m_matrix));
      }
      m_copiedSequences.push_back(std::move(copy));
    } else if (head) {
      CQor3DAnimationSequence* sequence = sequenceOf(c);
      for (int e = 0; e < spots; ++e) {
        const CQor3DAnimationSimulStep* step = StepAt(sequence, e);
        if (!step) continue;  // a spot without a step has nothing to copy
        auto record = std::make_unique<CopiedSpot>();
        CQor3DObject* object = step->GetObject();
        record->m_object = object;
        record->m_x = step->GetX();
        record->m_y = step->GetY();
        record->m_z = step->GetZ();
        record->m_rotX = step->GetRotationX();
        record->m_rotY = step->GetRotationY();
        record->m_rotZ = step->GetRotationZ();
        if (object) {
          record->m_sizeX = object->GetSizeX();
          record->m_sizeY = object->GetSizeY();
          record->m_sizeZ = object->GetSizeZ();
        }
        CopyMatrix(step->GetMatrix(), record->m_matrix);
        record->m_hasSequenceValues = true;
        record->m_length = sequence->GetLength();
        record->m_kind = step->GetKind();
        m_copiedSpots.push_back(std::move(record));
      }
    } else if (CQor3DAnimationSequence* sequence = sequenceOf(c)) {
      std::unique_ptr<CQor3DAnimationSequence> copy(
          CQor3DAnimationSequence::Create(scene, sequence->GetLength()));
      for (int d = 0; d < sequence->GetStepCount(); ++d) {
        const CQor3DAnimationSimulStep* step = sequence->GetStepAt(d);
        if (!step) continue;
        copy->InsertStepAt(copy->GetStepCount(),
                           NewStep(scene, step->GetObject(), step->IsVisible(), step->GetKind(), step->GetX(),
                                   step->GetY(), step->GetZ(), step->GetRotationX(), step->GetRotationY(),
                                   step->GetRotationZ(), step->GetMatrix()));
      }
      m_copiedSequences.push_back(std::move(copy));
    }
  }

  // The copied objects are the animation's, alive now: their identities
  // tell them apart later from objects that take their addresses.
  auto remember = [this](const CQor3DObject* object) {
    if (object) m_copiedIdentities.emplace(object, object->GetIdentity());
  };
  for (const auto& record : m_copiedSpots) remember(record->m_object);
  for (const auto& copy : m_copiedSequences)
    for (int d = 0; d < copy->GetStepCount(); ++d)
      if (const CQor3DAnimationSimulStep* step = copy->GetStepAt(d)) remember(step->GetObject());
}

CQor3DAnimationSequence* CNewAnimationDefinitionDlg::AppendSequence(double length) {
  CQor3DAnimationSequence* sequence = CQor3DAnimationSequence::Create(m_pDocument->GetScene(), length);
  CurrentAnimation()->AddSequence(sequence);
  m_columnWidths.resize(static_cast<size_t>(CurrentAnimation()->GetSequenceCount()), 0);
  RegisterSceneObjects();
  return sequence;
}

void CNewAnimationDefinitionDlg::PasteSequence() {
  CQor3DAnimation* animation = CurrentAnimation();
  if (!animation || m_copiedSpots.empty()) return;
  const int column = m_nSelectedColumn;
  const int s = column - kFirstSequenceColumn;
  const int m = static_cast<int>(m_copiedSequences.size());
  const int count = animation->GetSequenceCount();
  CopiedSpot& head = *m_copiedSpots.front();
  // A first column copied from the initial positions carries no length: a
  // paste onto a sequence keeps that sequence's own.
  auto firstLength = [&] {
    if (head.m_hasSequenceValues) return head.m_length;
    return s >= 0 && s < count ? Length(s) : kSpotSequenceLength;
  };
  auto covered = [&](int j) { return s >= 0 && s < count && j >= s && j <= s + m; };

  double pasted = 0.0;
  double uncovered = 0.0;
  if (s >= 0 && s < count) {
    pasted = firstLength();
    for (const auto& copy : m_copiedSequences) pasted += copy->GetLength();
  }
  for (int j = 0; j < count; ++j)
    if (!covered(j)) uncovered += Length(j);

  if (uncovered + pasted > 1.0) {
    if (!AskDragChoice()) return;
    const int neighbour = s + m + 1 < count ? s + m + 1 : s - 1;
    if (neighbour < 0) {
      AfxMessageBox("This option cannot be completed.");
      return;
    }
    switch (m_nDragChoice) {
      case CAnimationDragDlg::kRescaleNeighbor: {
        const double over = uncovered + pasted - 1;
        if (over <= Length(neighbour))
          SetLength(neighbour, Length(neighbour) - over);
        else if (ConfirmNeighbourDeletion())
          TakeFromSequences(neighbour, over, s - 1);
        break;
      }
      case CAnimationDragDlg::kRescaleAllColumns:
        if (uncovered > 0)
          for (int j = 0; j < count; ++j)
            if (!covered(j)) SetLength(j, Length(j) * (1 - pasted) / uncovered);
        break;
      default: {
        // The buffer itself is shortened, so a later paste of it fits too.
        double room = 1 - uncovered - firstLength();
        if (room < 0 && head.m_hasSequenceValues) head.m_length = std::max(0.0, head.m_length + room);
        for (const auto& copy : m_copiedSequences) {
          if (room < 0) {
            copy->SetLength(0.0);
          } else {
            room -= copy->GetLength();
            if (room < 0) copy->SetLength(std::max(0.0, copy->GetLength() + room));
          }
        }
        break;
      }
    }
  }

  const int records = static_cast<int>(m_copiedSpots.size());
  if (column > kInitialColumn) {
    CQor3DAnimationSequence* target =
        s < animation->GetSequenceCount() ? animation->GetSequenceAt(s) : AppendSequence(firstLength());
    if (target && head.m_hasSequenceValues && std::isfinite(head.m_length)) target->SetLength(head.m_length);
    for (int d = 0; d < records; ++d) {
      CQor3DAnimationSimulStep* step = StepAt(target, d);
      if (!step) continue;
      const CopiedSpot& record = *m_copiedSpots[static_cast<size_t>(d)];
      const int kind =
          record.m_hasSequenceValues && std::isfinite(record.m_kind) ? static_cast<int>(record.m_kind) : 0;
      WriteStep(*step, record.m_visible, kind, record.m_x, record.m_y, record.m_z, record.m_rotX,
                record.m_rotY, record.m_rotZ, record.m_matrix);
    }
  } else {
    for (int d = 0; d < records && d < animation->GetSpotCount(); ++d) {
      CQor3DAnimationInitialSpot* spot = animation->GetSpotAt(d);
      if (!spot) continue;
      const CopiedSpot& record = *m_copiedSpots[static_cast<size_t>(d)];
      spot->m_x = record.m_x;
      spot->m_y = record.m_y;
      spot->m_z = record.m_z;
      spot->m_rotX = record.m_rotX;
      spot->m_rotY = record.m_rotY;
      spot->m_rotZ = record.m_rotZ;
      spot->m_sizeX = record.m_sizeX;
      spot->m_sizeY = record.m_sizeY;
      spot->m_sizeZ = record.m_sizeZ;
      CopyMatrix(record.m_matrix, spot->m_matrix);
    }
  }

  for (int k = 0; k < m; ++k) {
    const int index = s + 1 + k;
    if (index < 0) continue;  // a column left of the first sequence
    const CQor3DAnimationSequence& copy = *m_copiedSequences[static_cast<size_t>(k)];
    CQor3DAnimationSequence* target = index < animation->GetSequenceCount()
                                          ? animation->GetSequenceAt(index)
                                          : AppendSequence(copy.GetLength());
    if (!target) continue;
    target->SetLength(copy.GetLength());
    for (int d = 0; d < records; ++d) {
      CQor3DAnimationSimulStep* step = StepAt(target, d);
      const CQor3DAnimationSimulStep* from = StepAt(&copy, d);
      if (!step || !from) continue;
      WriteStep(*step, from->IsVisible(), from->GetKind(), from->GetX(), from->GetY(), from->GetZ(),
                from->GetRotationX(), from->GetRotationY(), from->GetRotationZ(), from->GetMatrix());
    }
  }

  RemoveEmptySequences();
  m_bRelayoutColumns = true;
  RefreshGrid();
  m_bRelayoutColumns = false;
  ShowSelectedColumn();
}
