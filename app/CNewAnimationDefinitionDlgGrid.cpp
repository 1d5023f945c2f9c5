// The Animation Controller's table: filling it from the current animation,
// its colours, and the removal of empty sequences.

#include <cmath>
#include <unordered_map>

#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CScene.h"

namespace {
const COLORREF kHeaderRow = RGB(230, 230, 230);
const COLORREF kNameColumn = RGB(200, 200, 200);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kSelectedHeader = RGB(250, 0, 250);
const COLORREF kSelectedName = RGB(0, 250, 250);
const COLORREF kSelectedCell = RGB(250, 250, 0);
// Pixels per sequence when the columns are laid out from the lengths.
const int kSequenceWidth = 300;

CString SpotText(const CQor3DAnimationInitialSpot& spot) {
  CString text;
  text.Format("X Pos: %.2f, Y Pos: %.2f, Z Pos: %.2f \n X Rot: %.2f, Y Rot: %.2f, Z Rot: %.2f", spot.m_x,
              spot.m_y, spot.m_z, spot.m_rotX, spot.m_rotY, spot.m_rotZ);
  return text;
}

// The step's move against the reference point, and its own turns.
CString DeltaText(const CQor3DAnimationSimulStep& step, double x, double y, double z) {
  CString text;
  text.Format("DelX: %.2f, DelY: %.2f, DelZ: %.2f \n DelXR: %.2f, DelYR: %.2f, DelZR: %.2f", step.GetX() - x,
              step.GetY() - y, step.GetZ() - z, step.GetRotationX(), step.GetRotationY(),
              step.GetRotationZ());
  return text;
}

CString HeaderText(int index, double length) {
  CString text;
  text.Format("Sequence %d: %.2f", index + 1, 100 * length);
  text += "%";
  return text;
}

std::vector<CQor3DObject*> SceneObjects(CPlorvaneDoc* doc) {
  std::vector<CQor3DObject*> out;
  CScene* scene = doc ? doc->GetScene() : nullptr;
  if (!scene) return out;
  CQor3DObjectList* objects = scene->GetObjectList();
  for (double i = 0; i < objects->GetSize(); i += 1)
    if (CQor3DObject* object = objects->GetAt(i)) out.push_back(object);
  return out;
}

// The objects' records of one sequence or of the initial spots, found as
// FindStep and FindSpot find them (the first record that names the object)
// but for the whole column at once: a refresh looks up every object in every
// sequence.
typedef std::unordered_map<const CQor3DObject*, CQor3DAnimationSimulStep*> StepIndex;
typedef std::unordered_map<const CQor3DObject*, CQor3DAnimationInitialSpot*> SpotIndex;

StepIndex IndexSteps(const CQor3DAnimationSequence* sequence) {
  StepIndex index;
  if (!sequence) return index;
  index.reserve(sequence->m_steps.size());
  for (CQor3DAnimationSimulStep* step : sequence->m_steps) {
    if (!step) continue;
    if (step->GetObject()) index.emplace(step->GetObject(), step);
    if (step->GetReplacement()) index.emplace(step->GetReplacement(), step);
  }
  return index;
}

SpotIndex IndexSpots(const CQor3DAnimation& animation) {
  SpotIndex index;
  index.reserve(animation.m_spots.size());
  for (CQor3DAnimationInitialSpot* spot : animation.m_spots)
    if (spot && spot->m_object) index.emplace(spot->m_object, spot);
  return index;
}

template <typename Index>
typename Index::mapped_type Find(const Index& index, const CQor3DObject* object) {
  const auto it = index.find(object);
  return it != index.end() ? it->second : nullptr;
}

// Widths are whole pixels; what is not a number of pixels is no width.
int Pixels(double width) {
  return std::isfinite(width) && width > 0 ? static_cast<int>(std::ceil(width)) : 0;
}
}  // namespace

CGXStyle CNewAnimationDefinitionDlg::CellStyle(COLORREF interior) const {
  return CGXStyle()
      .SetControl(GX_IDS_CTRL_STATIC)
      .SetReadOnly(TRUE)
      .SetHorizontalAlignment(DT_CENTER)
      .SetVerticalAlignment(DT_VCENTER)
      .SetWrapText(TRUE)
      .SetFont(CGXFont().SetBold(TRUE))
      .SetDraw3dFrame(gxFrameRaised)
      .SetInterior(interior);
}

void CNewAnimationDefinitionDlg::WriteCells(bool wholeStyle) {
  CQor3DAnimation* animation = m_pDocument->GetCurrentAnimation();
  const int count = animation->GetSequenceCount();
  auto cell = [&](int row, int col, const CString& text) {
    const CGXStyle style =
        wholeStyle ? CellStyle(kWhite).SetValue(text) : CGXStyle().SetInterior(kWhite).SetValue(text);
    m_pGrid->SetStyleRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), style);
  };
  const std::vector<CQor3DObject*> objects = SceneObjects(m_pDocument);
  const SpotIndex spots = IndexSpots(*animation);
  StepIndex previous = IndexSteps(count > 0 ? animation->GetSequenceAt(0) : nullptr);
  int row = 1;
  for (CQor3DObject* object : objects) {
    if (CQor3DAnimationInitialSpot* spot = Find(spots, object)) {
      cell(row, kInitialColumn, SpotText(*spot));
      if (CQor3DAnimationSimulStep* step = Find(previous, object))
        cell(row, kFirstSequenceColumn, DeltaText(*step, spot->m_x, spot->m_y, spot->m_z));
    }
    ++row;
  }
  for (int i = 1; i < count; ++i) {
    StepIndex steps = IndexSteps(animation->GetSequenceAt(i));
    row = 1;
    for (CQor3DObject* object : objects) {
      CQor3DAnimationSimulStep* before = Find(previous, object);
      CQor3DAnimationSimulStep* step = Find(steps, object);
      if (before && step)
        cell(row, kFirstSequenceColumn + i, DeltaText(*step, before->GetX(), before->GetY(), before->GetZ()));
      ++row;
    }
    previous = std::move(steps);
  }
}

void CNewAnimationDefinitionDlg::WriteHeadersAndWidths() {
  CQor3DAnimation* animation = m_pDocument->GetCurrentAnimation();
  const int count = animation->GetSequenceCount();
  auto length = [&](int i) {
    CQor3DAnimationSequence* sequence = animation->GetSequenceAt(i);
    return sequence ? sequence->GetLength() : 0.0;
  };
  // Widths kept for fewer or more sequences than there are cannot be
  // matched to them: the columns are laid out from the lengths instead.
  if (m_columnWidths.size() != static_cast<size_t>(count)) m_bRelayoutColumns = true;
  if (m_bRelayoutColumns) {
    double total = kSequenceWidth * count;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += length(i);
    if (sum != 1.0 && sum != 0.0) total = Pixels(total * (1.0 / sum));
    m_columnWidths.clear();
    for (int i = 0; i < count; ++i) {
      const ROWCOL col = static_cast<ROWCOL>(kFirstSequenceColumn + i);
      m_pGrid->SetValueRange(CGXRange(0, col), HeaderText(i, length(i)));
      m_pGrid->SetColWidth(col, col, Pixels(length(i) * total));
      m_columnWidths.push_back(m_pGrid->GetColWidth(col));
    }
    m_bRelayoutColumns = false;
    return;
  }
  for (int i = 0; i < count; ++i) {
    const ROWCOL col = static_cast<ROWCOL>(kFirstSequenceColumn + i);
    m_pGrid->SetValueRange(CGXRange(0, col), HeaderText(i, length(i)));
    m_pGrid->SetColWidth(col, col, m_columnWidths[static_cast<size_t>(i)]);
  }
}

void CNewAnimationDefinitionDlg::RefreshGrid() {
  if (!m_pDocument || !m_pDocument->GetCurrentAnimation() || !m_pGrid) return;
  CQor3DAnimation* animation = m_pDocument->GetCurrentAnimation();
  const BOOL locked = m_pGrid->LockUpdate(TRUE);
  m_pGrid->SetRowCount(0);
  m_pGrid->SetColCount(static_cast<ROWCOL>(animation->GetSequenceCount() + 2));
  const std::vector<CQor3DObject*> objects = SceneObjects(m_pDocument);
  m_pGrid->SetRowCount(static_cast<ROWCOL>(objects.size()));
  ROWCOL row = 1;
  for (CQor3DObject* object : objects)
    m_pGrid->SetStyleRange(CGXRange(row++, 1), CellStyle(kNameColumn).SetValue(object->GetName()));
  m_pGrid->SetFrozenCols(1, 1);
  if (!objects.empty()) m_pGrid->SetRowHeight(1, static_cast<ROWCOL>(objects.size()), kRowHeight);
  WriteCells(true);
  WriteHeadersAndWidths();
  m_painted.valid = false;
  PaintGrid();
  m_pGrid->LockUpdate(locked);
}

void CNewAnimationDefinitionDlg::RebuildGrid() {
  if (!m_pDocument || !m_pDocument->GetCurrentAnimation() || !m_pGrid) return;
  const BOOL locked = m_pGrid->LockUpdate(TRUE);
  ROWCOL row = 1;
  for (CQor3DObject* object : SceneObjects(m_pDocument))
    m_pGrid->SetStyleRange(CGXRange(row++, 1),
                           CGXStyle().SetInterior(kNameColumn).SetValue(object->GetName()));
  if (m_pDocument->GetCurrentAnimation()->GetSequenceCount() > 0) WriteCells(false);
  WriteHeadersAndWidths();
  m_painted.valid = false;
  PaintGrid();
  m_pGrid->LockUpdate(locked);
  RemoveEmptySequences();
}

void CNewAnimationDefinitionDlg::PaintGrid() {
  if (!m_pGrid) return;
  const ROWCOL rows = m_pGrid->GetRowCount();
  const ROWCOL cols = m_pGrid->GetColCount();
  const std::vector<CQor3DObject*> objects = SceneObjects(m_pDocument);
  // With objects the selection falls on the initial column at least.
  if (!objects.empty() && m_nSelectedColumn < kInitialColumn) m_nSelectedColumn = kInitialColumn;
  const ROWCOL column = static_cast<ROWCOL>(std::max(m_nSelectedColumn, 0));
  const ROWCOL header = static_cast<ROWCOL>(std::max(m_nSelectedColumn, kInitialColumn));
  // Since the last paint only the paints changed the colours: the cells
  // whose colour the selection gives anew are painted again, the others
  // keep theirs. A table of another shape is painted whole.
  const bool whole = !m_painted.valid || m_painted.rows != rows || m_painted.cols != cols ||
                     m_painted.selected.size() != objects.size();
  const BOOL locked = m_pGrid->LockUpdate(TRUE);
  auto paint = [&](ROWCOL row, ROWCOL col, COLORREF colour) {
    m_pGrid->SetStyleRange(CGXRange(row, col), CGXStyle().SetInterior(colour));
  };
  if (whole) {
    if (cols >= 1) m_pGrid->SetStyleRange(CGXRange(0, 1, 0, cols), CGXStyle().SetInterior(kHeaderRow));
    if (rows >= 1 && cols >= 1)
      m_pGrid->SetStyleRange(CGXRange(1, 1, rows, 1), CGXStyle().SetInterior(kNameColumn));
    if (rows >= 1 && cols >= 2)
      m_pGrid->SetStyleRange(CGXRange(1, 2, rows, cols), CGXStyle().SetInterior(kWhite));
    paint(0, header, kSelectedHeader);
  } else if (header != m_painted.header) {
    paint(0, m_painted.header, kHeaderRow);
    paint(0, header, kSelectedHeader);
  }
  const bool moved = whole || column != m_painted.column;
  m_painted.selected.resize(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    const ROWCOL p = static_cast<ROWCOL>(i + 1);
    const bool selected = objects[i]->IsSelected();
    if (!whole && !moved && selected == m_painted.selected[i]) continue;
    if (!whole && moved) paint(p, m_painted.column, kWhite);
    paint(p, 1, selected ? kSelectedName : kNameColumn);
    paint(p, column, selected ? kSelectedCell : kWhite);
    m_painted.selected[i] = selected;
  }
  m_painted.valid = true;
  m_painted.rows = rows;
  m_painted.cols = cols;
  m_painted.column = column;
  m_painted.header = header;
  m_pGrid->LockUpdate(locked);
}

void CNewAnimationDefinitionDlg::SetUpFixedColumns() {
  m_pGrid->SetColWidth(0, 0, 0);
  m_pGrid->SetColWidth(1, 2, kFixedColumnWidth);
  m_pGrid->SetStyleRange(CGXRange(0, 1), CGXStyle().SetValue("Object Name"));
  m_pGrid->SetStyleRange(CGXRange(0, 2), CGXStyle().SetValue("Initial Pos"));
}

void CNewAnimationDefinitionDlg::ClampSelection() {
  const int count = SequenceCount();
  if (m_nSelectedColumn > count + kInitialColumn) m_nSelectedColumn = count + kInitialColumn;
  if (m_pDocument && m_pDocument->GetSequenceIndex() > count - 1) m_pDocument->SetSequenceIndex(count - 1);
}

void CNewAnimationDefinitionDlg::RemoveEmptySequences() {
  CQor3DAnimation* animation = m_pDocument ? m_pDocument->GetCurrentAnimation() : nullptr;
  if (!animation || !m_pGrid) return;
  bool removed = false;
  for (int i = 0; i < animation->GetSequenceCount();) {
    CQor3DAnimationSequence* sequence = animation->GetSequenceAt(i);
    if (!sequence || sequence->GetLength() >= kEmptyLength) {
      ++i;
      continue;
    }
    animation->RemoveSequenceAt(i);
    if (static_cast<size_t>(i) < m_columnWidths.size()) m_columnWidths.erase(m_columnWidths.begin() + i);
    delete sequence;
    removed = true;
  }
  if (!removed) return;
  // The selection may have named a sequence that went, or one past the new
  // end: it stays on a column and a sequence that exist. The table is laid
  // out anew once, whatever number went.
  ClampSelection();
  SetUpFixedColumns();
  m_bRelayoutColumns = true;
  RefreshGrid();
}
