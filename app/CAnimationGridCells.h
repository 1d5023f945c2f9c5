#pragma once
// The Animation Controller's cells, given to its grid when the grid shows
// them: a row for each of the scene's objects, its name, its initial spot
// and its move in each sequence of the current animation, read from the
// records at that moment, with the colours the last paint of the selection
// gave. Nothing of a cell is stored: an edit of a column costs the cells on
// the screen, whatever the number of rows.

#include <unordered_map>
#include <vector>

#include "CGXCellSource.h"
#include "CString.h"

class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;
class CDocumentReader;

class CAnimationGridCells : public CGXCellSource {
 public:
  static constexpr COLORREF kHeaderRow = RGB(230, 230, 230);
  static constexpr COLORREF kNameColumn = RGB(200, 200, 200);
  static constexpr COLORREF kWhite = RGB(255, 255, 255);
  static constexpr COLORREF kSelectedHeader = RGB(250, 0, 250);
  static constexpr COLORREF kSelectedName = RGB(0, 250, 250);
  static constexpr COLORREF kSelectedCell = RGB(250, 250, 0);
  // A column of no sequence: nothing is painted there.
  static constexpr ROWCOL kNoColumn = static_cast<ROWCOL>(-1);

  // The cell look of the object rows, with the interior given.
  static CGXStyle CellStyle(COLORREF interior);
  // What a cell of a sequence (-1: the initial column) shows for an object:
  // its initial spot, or its move since the sequence before (the spot for
  // the first) and its own turns. Empty when it shows nothing: no spot, or
  // no step in the sequence or the one before.
  static CString Text(const CQor3DAnimationInitialSpot* spot, const CQor3DAnimationSimulStep* step,
                      const CQor3DAnimationSimulStep* before, int sequence);

  // The document whose current animation's records the cells show; its
  // scene and animation are read anew for each cell drawn.
  void SetDocument(const CDocumentReader* doc);
  // The cells of rows top to bottom, in columns 1 to cols, kept as they are
  // now, and the document let go: the table keeps what it shows while no
  // document is there (its records may be gone); other cells show only
  // their colours. Until a document is set again.
  void Keep(ROWCOL top, ROWCOL bottom, ROWCOL cols);
  // The rows: the scene's objects that are there, in the list's order.
  // False when they are the rows there were. New rows forget where each
  // object's records are. While the list has not changed since the rows
  // were read, they are not read again.
  bool SetRows();
  const std::vector<CQor3DObject*>& Rows() const { return m_rows; }
  ROWCOL RowCount() const { return static_cast<ROWCOL>(m_rows.size()); }
  // Forgets where the objects' records were in sequences that are no
  // longer the current animation's. Where the records are is learnt again
  // for a sequence whose number of steps changed; a record that moved
  // otherwise is found all the same, more slowly.
  void ForgetGoneSequences();

  // What the last paint of the selection left: the selected column (with
  // its cells yellow for the selected objects) and header cell, the columns
  // there were, and whether each row's object was selected. Not valid
  // before the first paint.
  struct Paint {
    bool valid = false;
    ROWCOL column = 0;
    ROWCOL header = 0;
    // The columns the header row had.
    ROWCOL cols = 0;
    std::vector<bool> selected;
    // The list and the selection as they were when selected was read: while
    // neither changed, the rows' selection is read again from here.
    const void* list = nullptr;
    unsigned listChanges = 0;
    unsigned selectionChanges = 0;
  };
  const Paint& Painted() const { return m_paint; }
  void SetPainted(Paint paint) { m_paint = std::move(paint); }
  // Nothing painted yet: the next paint colours the whole table.
  void ForgetPainted() { m_paint = Paint(); }
  // A column was put in before col, or col went: the painted columns move
  // with theirs; a painted column that went is kNoColumn.
  void ColumnInserted(ROWCOL col);
  void ColumnRemoved(ROWCOL col);

  void ComposeCell(ROWCOL row, ROWCOL col, CGXStyle& style) const override;

 private:
  // The colour the last paint gave the cell.
  COLORREF Interior(ROWCOL row, ROWCOL col) const;
  // The row's object when it is still where it was in the list; null when
  // the list changed and the rows were not made anew yet.
  const CQor3DObject* RowObject(ROWCOL row) const;
  // Where each row's object has its first step (or spot, for sequence -1),
  // when looked for the first time; a position that no longer names the
  // object is looked for again.
  const CQor3DAnimationSimulStep* StepOf(const CQor3DAnimationSequence* sequence, ROWCOL row,
                                         const CQor3DObject* object) const;
  const CQor3DAnimationInitialSpot* SpotOf(ROWCOL row, const CQor3DObject* object) const;
  // The positions of the rows' records in the sequence, or of their spots
  // in the animation when sequence is null.
  const std::vector<unsigned>& PositionsIn(const CQor3DAnimation& animation,
                                           const CQor3DAnimationSequence* sequence) const;

  const CDocumentReader* m_doc = nullptr;
  // What Keep kept, by row and column.
  std::unordered_map<unsigned long long, CGXStyle> m_kept;
  std::vector<CQor3DObject*> m_rows;
  // The list the rows were read from, and its change count then.
  const void* m_rowsList = nullptr;
  unsigned m_rowsChanges = 0;
  // Each row's index in the object list.
  std::vector<double> m_listIndex;
  // By sequence (or the animation, for the spots), each row's record's
  // position, kNowhere for none, and the number of records then.
  static constexpr unsigned kNowhere = static_cast<unsigned>(-1);
  struct Positions {
    size_t records = 0;
    std::vector<unsigned> rows;
  };
  mutable std::unordered_map<const void*, Positions> m_positions;
  // Each row's object with its first row, made when first needed for the
  // rows there are.
  mutable std::unordered_map<const CQor3DObject*, unsigned> m_rowOf;
  mutable bool m_rowOfBuilt = false;
  Paint m_paint;
};
