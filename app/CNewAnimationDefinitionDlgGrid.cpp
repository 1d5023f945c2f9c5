// The Animation Controller's table: filling it from the current animation,
// its colours, and the removal of empty sequences.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CNumberText.h"
#include "CObjectDialogFactory.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CScene.h"

namespace {

// Equal bits make the same text; values compare as bits, so that a NaN
// shown is not written again and again.
bool SameBits(const double (&a)[6], const double (&b)[6]) {
  for (int i = 0; i < 6; ++i) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, &a[i], sizeof x);
    std::memcpy(&y, &b[i], sizeof y);
    if (x != y) return false;
  }
  return true;
}
const COLORREF kHeaderRow = RGB(230, 230, 230);
const COLORREF kNameColumn = RGB(200, 200, 200);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kSelectedHeader = RGB(250, 0, 250);
const COLORREF kSelectedName = RGB(0, 250, 250);
const COLORREF kSelectedCell = RGB(250, 250, 0);
// Pixels per sequence when the columns are laid out from the lengths.
const int kSequenceWidth = 300;

// What an object row's cell beyond the name shows: an initial spot, or a
// step's move against the reference point and its own turns, as the six
// numbers its text is made from.
struct CellContent {
  bool spot = false;
  double values[6] = {};
};

// The cell's text, as "%.2f" would write each number: a column of ten
// thousand cells is written at once, and this takes a fraction of what the
// formatted print does.
CString Text(const CellContent& content) {
  static const char* const kSpotLabels[6] = {
      "X Pos: ", ", Y Pos: ", ", Z Pos: ", " \n X Rot: ", ", Y Rot: ", ", Z Rot: "};
  static const char* const kStepLabels[6] = {
      "DelX: ", ", DelY: ", ", DelZ: ", " \n DelXR: ", ", DelYR: ", ", DelZR: "};
  const char* const* labels = content.spot ? kSpotLabels : kStepLabels;
  std::string text;
  text.reserve(96);
  for (int i = 0; i < 6; ++i) {
    text += labels[i];
    CNumberText::AppendFixed(text, content.values[i], 2);
  }
  return CString(text);
}

CellContent SpotContent(const CQor3DAnimationInitialSpot& spot) {
  CellContent content;
  content.spot = true;
  const double values[6] = {spot.m_x, spot.m_y, spot.m_z, spot.m_rotX, spot.m_rotY, spot.m_rotZ};
  std::copy(values, values + 6, content.values);
  return content;
}

CellContent DeltaContent(const CQor3DAnimationSimulStep& step, double x, double y, double z) {
  CellContent content;
  const double values[6] = {step.GetX() - x,     step.GetY() - y,     step.GetZ() - z,
                            step.GetRotationX(), step.GetRotationY(), step.GetRotationZ()};
  std::copy(values, values + 6, content.values);
  return content;
}

CString HeaderText(int index, double length) { return CObjectDialogFactory::SequenceCaption(index, length); }

std::vector<CQor3DObject*> SceneObjects(CPlorvaneDoc* doc) {
  std::vector<CQor3DObject*> out;
  CScene* scene = doc ? doc->GetScene() : nullptr;
  if (!scene) return out;
  CQor3DObjectList* objects = scene->GetObjectList();
  for (double i = 0; i < objects->GetSize(); i += 1)
    if (CQor3DObject* object = objects->GetAt(i)) out.push_back(object);
  return out;
}

typedef std::unordered_map<const CQor3DObject*, CQor3DAnimationSimulStep*> StepIndex;

template <typename Index>
typename Index::mapped_type Find(const Index& index, const CQor3DObject* object) {
  const auto it = index.find(object);
  return it != index.end() ? it->second : nullptr;
}

// Widths are whole pixels; what is not a number of pixels is no width.
int Pixels(double width) {
  return std::isfinite(width) && width > 0 ? static_cast<int>(std::ceil(width)) : 0;
}

// What the cell of an object in the column of sequence i (-1: the initial
// column) shows, from the object's spot, its step in the sequence and its
// step in the one before: null when it shows nothing (no spot, or no step
// in the sequence or the one before; the first sequence's moves are
// against the spot).
const CellContent* Content(int i, const CQor3DAnimationInitialSpot* spot,
                           const CQor3DAnimationSimulStep* step, const CQor3DAnimationSimulStep* before,
                           CellContent& content) {
  if (i < 0) {
    if (!spot) return nullptr;
    content = SpotContent(*spot);
  } else if (i == 0) {
    if (!step || !spot) return nullptr;
    content = DeltaContent(*step, spot->m_x, spot->m_y, spot->m_z);
  } else {
    if (!step || !before) return nullptr;
    content = DeltaContent(*step, before->GetX(), before->GetY(), before->GetZ());
  }
  return &content;
}

// Hands the object rows' cells of the columns of sequences first to last
// (-1 being the initial column), column by column, to the sink with what
// each shows (see Content). With only, the rows given alone, each object
// looked up where it is; otherwise every row, through indexes of the
// columns.
template <typename Sink>
void WalkCells(CQor3DAnimation& animation, const std::vector<CQor3DObject*>& objects, int first, int last,
               const std::vector<ROWCOL>* only, Sink&& sink) {
  first = std::max(first, -1);
  last = std::min(last, animation.GetSequenceCount() - 1);
  if (first > last) return;
  CellContent content;
  auto sequenceAt = [&](int i) { return i >= 0 ? animation.GetSequenceAt(i) : nullptr; };
  if (only) {
    for (int i = first; i <= last; ++i) {
      const ROWCOL col = static_cast<ROWCOL>(CNewAnimationDefinitionDlg::kFirstSequenceColumn + i);
      const CQor3DAnimationSequence* sequence = sequenceAt(i);
      const CQor3DAnimationSequence* previous = sequenceAt(i - 1);
      for (ROWCOL row : *only) {
        const CQor3DObject* object = objects[row - 1];
        sink(row, col,
             Content(i, i <= 0 ? animation.FindSpot(object) : nullptr,
                     sequence ? sequence->FindStep(object) : nullptr,
                     previous ? previous->FindStep(object) : nullptr, content));
      }
    }
    return;
  }
  std::unordered_map<const CQor3DObject*, CQor3DAnimationInitialSpot*> spots;
  if (first <= 0) spots = animation.IndexSpots();
  auto index = [&](int i) {
    const CQor3DAnimationSequence* sequence = sequenceAt(i);
    return sequence ? sequence->IndexSteps() : StepIndex();
  };
  StepIndex previous = index(first - 1);
  for (int i = first; i <= last; ++i) {
    const ROWCOL col = static_cast<ROWCOL>(CNewAnimationDefinitionDlg::kFirstSequenceColumn + i);
    StepIndex steps = index(i);
    ROWCOL row = 1;
    for (const CQor3DObject* object : objects)
      sink(row++, col,
           Content(i, i <= 0 ? Find(spots, object) : nullptr, Find(steps, object), Find(previous, object),
                   content));
    previous = std::move(steps);
  }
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

COLORREF CNewAnimationDefinitionDlg::PaintedInterior(ROWCOL row, ROWCOL col) const {
  const size_t i = row - 1;
  const bool selected = m_painted.valid && row >= 1 && i < m_painted.selected.size() && m_painted.selected[i];
  if (m_painted.valid && row >= 1 && col == m_painted.column) return selected ? kSelectedCell : kWhite;
  if (col == 1) return selected ? kSelectedName : kNameColumn;
  return kWhite;
}

void CNewAnimationDefinitionDlg::WriteChangedCells(const std::vector<CQor3DObject*>& objects, int first,
                                                   int last, const std::vector<ROWCOL>* only) {
  ROWCOL row = 1;
  for (CQor3DObject* object : objects) {
    std::optional<std::string>& shown = m_shown.names[row - 1];
    const CString name = object->GetName();
    if (!shown || *shown != name.GetString()) {
      m_pGrid->SetStyleRange(CGXRange(row, 1), CellStyle(PaintedInterior(row, 1)).SetValue(name));
      shown = std::string(name.GetString());
    }
    ++row;
  }
  WalkCells(*m_pDocument->GetCurrentAnimation(), objects, first, last, only,
            [&](ROWCOL r, ROWCOL c, const CellContent* content) {
              ShownCell& shown = m_shown.columns[c - kInitialColumn][r - 1];
              if (!content) {
                if (!shown.shown) return;
                // The cell lost what it showed: it becomes a cell that never
                // showed anything, with only the colour the paint gave it.
                m_pGrid->SetStyleRange(CGXRange(r, c), CGXStyle().SetInterior(PaintedInterior(r, c)), gxCopy);
                shown.shown = false;
                return;
              }
              if (shown.shown && SameBits(shown.values, content->values)) return;
              m_pGrid->SetStyleRange(CGXRange(r, c),
                                     CellStyle(PaintedInterior(r, c)).SetValue(Text(*content)));
              shown.shown = true;
              std::memcpy(shown.values, content->values, sizeof shown.values);
            });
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
    if (!CQor3DAnimation::IsWhole(sum) && sum != 0.0) total = Pixels(total * (1.0 / sum));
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

void CNewAnimationDefinitionDlg::RefreshGrid() { RefreshSequences(-1, std::numeric_limits<int>::max()); }

void CNewAnimationDefinitionDlg::RefreshObjectRows() { RefreshSequences(0, -1); }

void CNewAnimationDefinitionDlg::RefreshObjects(const std::vector<CQor3DObject*>& objects, int fromSequence) {
  RefreshSequences(fromSequence, std::numeric_limits<int>::max(), &objects);
}

void CNewAnimationDefinitionDlg::RefreshSequences(int first, int last,
                                                  const std::vector<CQor3DObject*>* edited) {
  if (!m_pDocument || !m_pDocument->GetCurrentAnimation() || !m_pGrid) return;
  CQor3DAnimation* animation = m_pDocument->GetCurrentAnimation();
  const BOOL locked = m_pGrid->LockUpdate(TRUE);
  const std::vector<CQor3DObject*> objects = SceneObjects(m_pDocument);
  const ROWCOL rows = static_cast<ROWCOL>(objects.size());
  const ROWCOL cols = static_cast<ROWCOL>(animation->GetSequenceCount() + 2);
  if (m_shown.valid) RemoveGoneRows(objects);
  if (!m_shown.valid) {
    // What the cells show is not known: the table starts from no cells.
    m_pGrid->SetRowCount(0);
    m_shown.objects.clear();
    m_shown.names.clear();
    m_shown.columns.clear();
    m_painted.valid = false;
    m_shown.valid = true;
  }
  const ROWCOL before = m_pGrid->GetRowCount();
  // New rows and columns show nothing yet: every cell is compared.
  const bool grown = before != rows || m_pGrid->GetColCount() != cols;
  if (grown) first = -1, last = std::numeric_limits<int>::max();
  // The rows of the edited objects, when the edit names them.
  std::vector<ROWCOL> only;
  if (edited && !grown) {
    const std::unordered_set<const CQor3DObject*> named(edited->begin(), edited->end());
    for (size_t i = 0; i < objects.size(); ++i)
      if (named.count(objects[i])) only.push_back(static_cast<ROWCOL>(i + 1));
  }
  // Rows and columns past the new counts take their cells with them; new
  // ones come without cells, and so does what is known of them.
  m_pGrid->SetColCount(cols);
  m_pGrid->SetRowCount(rows);
  m_shown.objects.assign(objects.begin(), objects.end());
  m_shown.names.resize(rows);
  m_shown.columns.resize(cols - kInitialColumn + 1);
  for (std::vector<ShownCell>& column : m_shown.columns) column.resize(rows);
  m_pGrid->SetFrozenCols(1, 1);
  if (rows > before) m_pGrid->SetRowHeight(before + 1, rows, kRowHeight);
  // New rows keep the colours their cells are written with until the paint
  // below looks at their objects.
  if (m_painted.valid && rows > before) {
    m_painted.rows = rows;
    m_painted.selected.resize(rows, false);
  }
  // The cells written take the colours the last paint gave them; the paint
  // below then colours what the selection changed, or the whole table when
  // its shape changed.
  WriteChangedCells(objects, first, last, edited && !grown ? &only : nullptr);
  WriteHeadersAndWidths();
  PaintGrid();
  m_pGrid->LockUpdate(locked);
}

void CNewAnimationDefinitionDlg::RemoveGoneRows(const std::vector<CQor3DObject*>& objects) {
  // The rows kept are the shown objects that are still listed, in the same
  // order; an object listed out of that order makes the table start anew.
  std::vector<ROWCOL> gone;
  size_t next = 0;
  for (size_t i = 0; i < m_shown.objects.size(); ++i) {
    if (next < objects.size() && objects[next] == m_shown.objects[i])
      ++next;
    else
      gone.push_back(static_cast<ROWCOL>(i + 1));
  }
  if (gone.empty()) return;
  if (gone.size() > m_shown.objects.size() / 2) {
    m_shown.valid = false;
    return;
  }
  // From the bottom up, a run of neighbouring rows at a time, so that the
  // rows still to go keep their numbers.
  for (size_t end = gone.size(); end > 0;) {
    size_t begin = end - 1;
    while (begin > 0 && gone[begin - 1] + 1 == gone[begin]) --begin;
    const ROWCOL from = gone[begin], to = gone[end - 1];
    m_pGrid->RemoveRows(from, to);
    auto erase = [&](auto& list) { list.erase(list.begin() + (from - 1), list.begin() + to); };
    erase(m_shown.objects);
    erase(m_shown.names);
    for (std::vector<ShownCell>& column : m_shown.columns) erase(column);
    if (m_painted.valid && m_painted.selected.size() >= to) {
      erase(m_painted.selected);
      m_painted.rows -= to - from + 1;
    } else {
      m_painted.valid = false;
    }
    end = begin;
  }
}

void CNewAnimationDefinitionDlg::InsertSequenceColumn(int sequence) {
  if (!m_pGrid || !m_shown.valid) return;
  const ROWCOL col = static_cast<ROWCOL>(kFirstSequenceColumn + sequence);
  if (col > m_pGrid->GetColCount() + 1) {
    m_shown.valid = false;
    return;
  }
  m_pGrid->InsertCols(col, 1);
  m_shown.columns.insert(m_shown.columns.begin() + (col - kInitialColumn),
                         std::vector<ShownCell>(m_shown.objects.size()));
  if (!m_painted.valid) return;
  // The colours moved right with their cells; the new column has the
  // colours of a column that is not selected.
  ++m_painted.cols;
  if (m_painted.column >= col) ++m_painted.column;
  if (m_painted.header >= col) ++m_painted.header;
  m_pGrid->SetStyleRange(CGXRange(0, col), CGXStyle().SetInterior(kHeaderRow));
  if (m_pGrid->GetRowCount() > 0)
    m_pGrid->SetStyleRange(CGXRange(1, col, m_pGrid->GetRowCount(), col), CGXStyle().SetInterior(kWhite));
}

void CNewAnimationDefinitionDlg::RemoveSequenceColumn(int sequence) {
  if (!m_pGrid || !m_shown.valid) return;
  const ROWCOL col = static_cast<ROWCOL>(kFirstSequenceColumn + sequence);
  if (col > m_pGrid->GetColCount()) {
    m_shown.valid = false;
    return;
  }
  m_pGrid->RemoveCols(col, col);
  m_shown.columns.erase(m_shown.columns.begin() + (col - kInitialColumn));
  if (!m_painted.valid) return;
  --m_painted.cols;
  // A selected column or header that went leaves nothing to paint back.
  m_painted.column =
      m_painted.column == col ? kNoColumn : m_painted.column - (m_painted.column > col ? 1 : 0);
  m_painted.header =
      m_painted.header == col ? kNoColumn : m_painted.header - (m_painted.header > col ? 1 : 0);
}

void CNewAnimationDefinitionDlg::ResetGrid() {
  m_shown.valid = false;
  RefreshGrid();
}

void CNewAnimationDefinitionDlg::RebuildGrid() {
  if (!m_pDocument || !m_pDocument->GetCurrentAnimation() || !m_pGrid) return;
  // The texts are compared with what the table shows and only the ones that
  // changed are written, the colours and headers as a refresh does them.
  RefreshGrid();
  RemoveEmptySequences();
}

void CNewAnimationDefinitionDlg::RefreshLengths() {
  RefreshSequences(0, -1);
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
    if (m_painted.header != kNoColumn) paint(0, m_painted.header, kHeaderRow);
    paint(0, header, kSelectedHeader);
  }
  const bool moved = whole || column != m_painted.column;
  m_painted.selected.resize(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    const ROWCOL p = static_cast<ROWCOL>(i + 1);
    const bool selected = objects[i]->IsSelected();
    if (!whole && !moved && selected == m_painted.selected[i]) continue;
    if (!whole && moved && m_painted.column != kNoColumn) paint(p, m_painted.column, kWhite);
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

int CNewAnimationDefinitionDlg::RemoveEmptySequences(int keep) {
  CQor3DAnimation* animation = m_pDocument ? m_pDocument->GetCurrentAnimation() : nullptr;
  if (!animation || !m_pGrid) return keep;
  // The sequences now where one went, which show moves against another
  // sequence than before.
  std::vector<int> touched;
  keep = Rules().RemoveEmpty(keep, touched);
  if (touched.empty()) return keep;
  AnnounceOwnEdit();
  // The selection may have named a sequence that went, or one past the new
  // end: it stays on a column and a sequence that exist. The table is laid
  // out anew once, whatever number went.
  ClampSelection();
  SetUpFixedColumns();
  m_bRelayoutColumns = true;
  RefreshSequences(*std::min_element(touched.begin(), touched.end()),
                   *std::max_element(touched.begin(), touched.end()));
  return keep;
}
