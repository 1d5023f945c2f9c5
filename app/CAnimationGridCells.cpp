/*
 * Composes each grid cell on demand from the current document. A row's object is checked by its
 * index in the scene's object list, and its record in a sequence is found through a cached
 * position table that falls back to a search. SetRows rebuilds the rows when the list or its
 * change count differs, and new rows drop the position tables and the object-to-row index. The
 * paint state gives each cell its colour. Keep snapshots the styles of the cells on screen so they
 * can be drawn with no document, until SetDocument is called again.
 */
#include "CAnimationGridCells.h"

#include <algorithm>
#include <string>

#include "CNumberText.h"
#include "CDocumentReader.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CScene.h"
#include "CSequenceColumns.h"

namespace {
// Null when there is no document or no scene; SetRows then makes no rows and RowObject gives null.
const CQor3DObjectList* ListOf(const CDocumentReader* doc) {
  CScene* scene = doc ? doc->GetScene() : nullptr;
  return scene ? scene->GetObjectList() : nullptr;
}

// The six numbers with two decimals each, after their labels.
CString Numbers(const char* const (&labels)[6], const double (&values)[6]) {
  std::string text;
  text.reserve(96);
  for (int i = 0; i < 6; ++i) {
    text += labels[i];
    // Each value goes right after its label with two decimals; the labels carry the separators and
    // the line break.
    CNumberText::AppendFixed(text, values[i], 2);
  }
  return CString(text);
}
}  // namespace

// Static, read-only, centred, wrapped and bold text with a raised frame; only the interior differs
// from cell to cell.
CGXStyle CAnimationGridCells::CellStyle(COLORREF interior) {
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

CString CAnimationGridCells::Text(const CQor3DAnimationInitialSpot* spot,
                                  const CQor3DAnimationSimulStep* step,
                                  const CQor3DAnimationSimulStep* before, int sequence) {
  static const char* const kSpotLabels[6] = {
      "X Pos: ", ", Y Pos: ", ", Z Pos: ", " \n X Rot: ", ", Y Rot: ", ", Z Rot: "};
  static const char* const kStepLabels[6] = {
      "DelX: ", ", DelY: ", ", DelZ: ", " \n DelXR: ", ", DelYR: ", ", DelZR: "};
  // A negative sequence is the initial column: only the spot is shown, and a missing spot leaves
  // the cell empty.
  if (sequence < 0) {
    if (!spot) return CString();
    const double values[6] = {spot->m_x, spot->m_y, spot->m_z, spot->m_rotX, spot->m_rotY, spot->m_rotZ};
    return Numbers(kSpotLabels, values);
  }
  // The first sequence's moves are against the spot, the others' against
  // the step before.
  double x = 0, y = 0, z = 0;
  // Example: a spot at x 1 and a first-sequence step at x 4 give DelX: 3.00; in sequence 2, a step
  // at x 4 after one at x 6 gives DelX: -2.00.
  if (sequence == 0) {
    if (!step || !spot) return CString();
    x = spot->m_x, y = spot->m_y, z = spot->m_z;
  } else {
    if (!step || !before) return CString();
    x = before->GetX(), y = before->GetY(), z = before->GetZ();
  }
  // Positions are differences, but the rotations are the step's own values.
  const double values[6] = {step->GetX() - x,     step->GetY() - y,     step->GetZ() - z,
                            step->GetRotationX(), step->GetRotationY(), step->GetRotationZ()};
  return Numbers(kStepLabels, values);
}

void CAnimationGridCells::SetDocument(const CDocumentReader* doc) {
  // Only a different document drops the remembered list, so the next SetRows reads the rows anew.
  if (doc != m_doc) m_rowsList = nullptr;
  m_doc = doc;
  // Any snapshot from Keep is dropped, so cells are composed from the document again.
  m_kept.clear();
}

// Rows are clamped to 1..RowCount. The key holds the row in the high 32 bits and the column in the
// low ones, e.g. row 3, column 2 is 3<<32 | 2.
void CAnimationGridCells::Keep(ROWCOL top, ROWCOL bottom, ROWCOL cols) {
  std::unordered_map<unsigned long long, CGXStyle> kept;
  for (ROWCOL row = std::max<ROWCOL>(top, 1); row <= std::min(bottom, RowCount()); ++row)
    for (ROWCOL col = 1; col <= cols; ++col) {
      CGXStyle style;
      // Composed while the document is still set, so the kept style is what the cell shows now.
      ComposeCell(row, col, style);
      kept.emplace((static_cast<unsigned long long>(row) << 32) | col, style);
    }
  m_kept = std::move(kept);
  // Without a document, ComposeCell answers from m_kept. The list and position caches go too, as
  // they point into records that may be gone.
  m_doc = nullptr;
  m_rowsList = nullptr;
  m_positions.clear();
}

bool CAnimationGridCells::SetRows() {
  const CQor3DObjectList* list = ListOf(m_doc);
  // Same list object and unchanged change count: the rows are current, and nothing is read.
  if (list && list == m_rowsList && list->GetChangeCount() == m_rowsChanges) return false;
  m_rowsList = list;
  m_rowsChanges = list ? list->GetChangeCount() : 0;
  std::vector<CQor3DObject*> rows;
  std::vector<double> indexes;
  if (list) {
    // Only non-null objects become rows, each with its list index so RowObject can check it later.
    const double count = list->GetSize();
    for (double i = 0; i < count; i += 1)
      if (CQor3DObject* object = list->GetAt(i)) {
        rows.push_back(object);
        indexes.push_back(i);
      }
  }
  // Rows and indexes equal to the old ones count as no change and keep the position caches.
  if (rows == m_rows && indexes == m_listIndex) return false;
  m_rows = std::move(rows);
  m_listIndex = std::move(indexes);
  // New rows make every position table and the object-to-row index stale.
  m_positions.clear();
  m_rowOfBuilt = false;
  return true;
}

const CQor3DObject* CAnimationGridCells::RowObject(ROWCOL row) const {
  if (row < 1 || row > m_rows.size()) return nullptr;
  const CQor3DObjectList* list = ListOf(m_doc);
  // A list that shrank below the index, or an index that now holds another object, makes the row
  // show nothing.
  const double index = m_listIndex[row - 1];
  // Compared as pointers before the object is touched: an object that left
  // the list may be gone.
  if (!list || index >= list->GetSize() || list->GetAt(index) != m_rows[row - 1]) return nullptr;
  return m_rows[row - 1];
}

void CAnimationGridCells::ForgetGoneSequences() {
  // With no current animation, every table is dropped.
  const CQor3DAnimation* animation = m_doc ? m_doc->GetCurrentAnimation() : nullptr;
  if (!animation) {
    m_positions.clear();
    return;
  }
  // Only the table of the animation's spots and those of its present sequences are carried over;
  // every other key's table is discarded.
  std::unordered_map<const void*, Positions> kept;
  auto keep = [&](const void* key) {
    auto found = m_positions.find(key);
    if (found != m_positions.end()) kept.emplace(key, std::move(found->second));
  };
  keep(animation);
  for (int i = 0; i < animation->GetSequenceCount(); ++i) keep(animation->GetSequenceAt(i));
  m_positions = std::move(kept);
}

const std::vector<unsigned>& CAnimationGridCells::PositionsIn(const CQor3DAnimation& animation,
                                                              const CQor3DAnimationSequence* sequence) const {
  // Sequences and the animation share one map, keyed by pointer.
  const void* key = sequence ? static_cast<const void*>(sequence) : static_cast<const void*>(&animation);
  const size_t records = sequence ? sequence->m_steps.size() : animation.m_spots.size();
  auto found = m_positions.find(key);
  // A cached table is reused only while the record count and the row count match those it was
  // built with, e.g. a sequence that grew from 5 to 6 steps is scanned again.
  if (found != m_positions.end() && found->second.records == records &&
      found->second.rows.size() == m_rows.size())
    return found->second.rows;
  // Each object's row, learnt once for the rows there are: every sequence
  // of a new shape looks its records' objects up in it.
  if (!m_rowOfBuilt) {
    m_rowOf.clear();
    m_rowOf.reserve(m_rows.size());
    for (size_t r = 0; r < m_rows.size(); ++r) m_rowOf.emplace(m_rows[r], static_cast<unsigned>(r));
    m_rowOfBuilt = true;
  }
  // Records stand in the order of the rows as a rule: where the rows are
  // distinct objects, the row at the record's place is its object's row.
  const bool distinct = m_rowOf.size() == m_rows.size();
  // A row with no record stays kNowhere.
  std::vector<unsigned> positions(m_rows.size(), kNowhere);
  // The first record that names an object is its own, as the records'
  // own look-ups find it.
  auto take = [&](const CQor3DObject* object, size_t position) {
    if (!object) return;
    unsigned row = kNowhere;
    // Example: with distinct rows, a record at position 4 whose object is row 4's object takes row
    // 4 without a map lookup.
    if (distinct && position < m_rows.size() && m_rows[position] == object) {
      row = static_cast<unsigned>(position);
    } else {
      const auto entry = m_rowOf.find(object);
      if (entry != m_rowOf.end()) row = entry->second;
    }
    // Only the first record that reaches a row is kept; later records for the same row leave it.
    if (row != kNowhere && positions[row] == kNowhere) positions[row] = static_cast<unsigned>(position);
  };
  if (sequence) {
    for (size_t p = 0; p < sequence->m_steps.size(); ++p)
      if (const CQor3DAnimationSimulStep* step = sequence->m_steps[p]) {
        take(step->m_object, p);
        // A step is also filed under its replacement object, so that object's row finds it too.
        take(step->GetReplacement(), p);
      }
  } else {
    for (size_t p = 0; p < animation.m_spots.size(); ++p)
      if (const CQor3DAnimationInitialSpot* spot = animation.m_spots[p]) take(spot->m_object, p);
  }
  // operator[] makes the entry when it is absent. The returned reference stays valid until the
  // entry is erased or the map cleared.
  Positions& kept = m_positions[key];
  kept.records = records;
  kept.rows = std::move(positions);
  return kept.rows;
}

const CQor3DAnimationSimulStep* CAnimationGridCells::StepOf(const CQor3DAnimationSequence* sequence,
                                                            ROWCOL row, const CQor3DObject* object) const {
  if (!sequence) return nullptr;
  // ComposeCell calls this only when there is a current animation; row must be 1..RowCount, one
  // slot per row.
  const std::vector<unsigned>& positions = PositionsIn(*m_doc->GetCurrentAnimation(), sequence);
  const unsigned p = positions[row - 1];
  // The cached position is used only while its step still refers to the object; otherwise FindStep
  // searches the sequence.
  if (p != kNowhere && p < sequence->m_steps.size()) {
    const CQor3DAnimationSimulStep* step = sequence->m_steps[p];
    if (step && step->RefersTo(object)) return step;
  }
  return sequence->FindStep(object);
}

const CQor3DAnimationInitialSpot* CAnimationGridCells::SpotOf(ROWCOL row, const CQor3DObject* object) const {
  const CQor3DAnimation& animation = *m_doc->GetCurrentAnimation();
  const std::vector<unsigned>& positions = PositionsIn(animation, nullptr);
  const unsigned p = positions[row - 1];
  if (p != kNowhere && p < animation.m_spots.size()) {
    const CQor3DAnimationInitialSpot* spot = animation.m_spots[p];
    // A position that no longer names the object falls back to FindSpot's search.
    if (spot && spot->m_object == object) return spot;
  }
  return animation.FindSpot(object);
}

void CAnimationGridCells::ColumnInserted(ROWCOL col) {
  // Before the first paint there are no painted columns to move.
  if (!m_paint.valid) return;
  for (ROWCOL* painted : {&m_paint.column, &m_paint.header})
    if (*painted != kNoColumn && *painted >= col) ++*painted;
  ++m_paint.cols;
}

void CAnimationGridCells::ColumnRemoved(ROWCOL col) {
  if (!m_paint.valid) return;
  for (ROWCOL* painted : {&m_paint.column, &m_paint.header})
    if (*painted != kNoColumn) *painted = *painted == col ? kNoColumn : *painted - (*painted > col ? 1 : 0);
  if (m_paint.cols > 0) --m_paint.cols;
}

COLORREF CAnimationGridCells::Interior(ROWCOL row, ROWCOL col) const {
  const size_t i = row - 1;
  // A row beyond the painted selection counts as unselected.
  const bool selected = m_paint.valid && row >= 1 && i < m_paint.selected.size() && m_paint.selected[i];
  // The painted column wins over the name column: selected rows are yellow there, the others
  // white.
  if (m_paint.valid && row >= 1 && col == m_paint.column) return selected ? kSelectedCell : kWhite;
  // Column 1 is the name column: cyan when selected, grey otherwise.
  if (col == 1) return selected ? kSelectedName : kNameColumn;
  return kWhite;
}

void CAnimationGridCells::ComposeCell(ROWCOL row, ROWCOL col, CGXStyle& style) const {
  // With no document, a cell shows only Keep's snapshot or its paint colour.
  if (!m_doc) {
    auto kept = m_kept.find((static_cast<unsigned long long>(row) << 32) | col);
    if (kept != m_kept.end())
      style.ChangeStyle(kept->second, gxOverride);
    else
      style.SetInterior(Interior(row, col));
    return;
  }
  const COLORREF interior = Interior(row, col);
  const CQor3DObject* object = RowObject(row);
  CQor3DAnimation* animation = m_doc ? m_doc->GetCurrentAnimation() : nullptr;
  CString text;
  // Column 1 shows the object's name.
  if (object && col == 1) {
    style.ChangeStyle(CellStyle(interior).SetValue(object->GetName()), gxOverride);
    return;
  }
  if (object && animation && col >= static_cast<ROWCOL>(CSequenceColumns::kInitialColumn)) {
    // i counts sequences from the first sequence column; a negative i is the initial column, which
    // Text shows as the spot.
    const int i = static_cast<int>(col) - CSequenceColumns::kFirstSequenceColumn;
    auto sequenceAt = [&](int k) {
      return k >= 0 && k < animation->GetSequenceCount() ? animation->GetSequenceAt(k) : nullptr;
    };
    // Columns past the last sequence stay empty.
    if (i < animation->GetSequenceCount()) {
      const CQor3DAnimationSequence* sequence = sequenceAt(i);
      const CQor3DAnimationSequence* previous = sequenceAt(i - 1);
      const CQor3DAnimationSimulStep* step = StepOf(sequence, row, object);
      // The spot is needed for the initial column, and for the first sequence when it has a step;
      // later sequences use the previous step instead.
      const bool needsSpot = i < 0 || (i == 0 && step);
      text = Text(needsSpot ? SpotOf(row, object) : nullptr, step,
                  i > 0 && step ? StepOf(previous, row, object) : nullptr, i);
    }
  }
  // A cell that shows nothing has only the colour the paint gave it.
  if (text.IsEmpty())
    style.SetInterior(interior);
  else
    style.ChangeStyle(CellStyle(interior).SetValue(text), gxOverride);
}
